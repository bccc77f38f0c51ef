// The data-entry window offscreen on the demo database: the annexes a chamber
// and an executive see, annex I refused without an entity, the edit state
// after the year is chosen, a save that computes the total lines and returns
// to the table, and "Recriar" that asks first.

#include "shell/ShellFixture.h"

#include "inputs/digitacao/UDigita.h"
#include "inputs/rcl/ParamRCL.h"
#include "platform/ui/DBGrid.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"

#include <QComboBox>
#include <QPushButton>

namespace {

class FrmDigita : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        EntidadeCamara = false;
    }
    void TearDown() override
    {
        EntidadeCamara = false;
        ShellFixture::TearDown();
    }
};

TEST_F(FrmDigita, AnnexesByEntityKindAndAnnexIRefusedWithoutEntity)
{
    {
        inputs::TFrmDigita f;
        f.FormShow();
        EXPECT_EQ(f.cmbAnexos->count(), 4);
        EXPECT_EQ(f.cmbEntidade->count(), 3);
        EXPECT_EQ(f.cmbEntidade->itemText(1), "2  -  CÂMARA MUNICIPAL DE SANTA AURORA");
        f.cmbAnexos->setCurrentIndex(0);
        f.cmbAnexosChange();
        EXPECT_EQ(f.cmbAno->itemText(0), "2013");
        f.cmbAnoChange();
        EXPECT_EQ(recorder->texts().value(0), "Selecione uma Entidade Antes de Continuar.");
        EXPECT_FALSE(f.cdsDigita.Active());
        EXPECT_FALSE(f.btnSalvar->isEnabled());
    }
    EntidadeSelecionada = "2";
    inputs::TFrmDigita camara;
    camara.FormShow();
    ASSERT_EQ(camara.cmbAnexos->count(), 1);
    EXPECT_EQ(camara.cmbAnexos->itemText(0), "I   -   Despesa com Pessoal  (P.637)");
}

TEST_F(FrmDigita, ChoosingTheYearEditsSavingComputesAndReloads)
{
    inputs::TFrmDigita f;
    f.FormShow();
    f.cmbAnexos->setCurrentIndex(0);
    f.cmbAnexosChange();
    f.cmbEntidade->setCurrentIndex(0);
    EXPECT_EQ(f.EntidadeEscolhida(), "1");
    f.cmbAno->setCurrentIndex(0);
    f.cmbAnoChange();
    ASSERT_TRUE(f.cdsDigita.Active());
    EXPECT_TRUE(f.btnSalvar->isEnabled());
    EXPECT_FALSE(f.cmbAno->isEnabled());
    const auto cols = f.grid->Model()->Columns();
    ASSERT_GE(cols.size(), 16);
    EXPECT_EQ(cols[1].Title, "LINHA");
    EXPECT_EQ(cols[3].Title, "JANEIRO");

    ASSERT_TRUE(f.cdsDigita.Locate("SEQ", {3}));
    f.cdsDigita.Edit();
    f.cdsDigita.FieldByName("VALOR02")->SetAsCurrency(250);
    f.btnSalvarClick();
    ASSERT_TRUE(f.cdsDigita.Active()); // chosen again: the table is back
    ASSERT_TRUE(f.cdsDigita.Locate("SEQ", {1}));
    EXPECT_DOUBLE_EQ(f.cdsDigita.FieldByName("VALOR02")->AsFloat(), 250);

    f.btnCancelaClick();
    EXPECT_FALSE(f.cdsDigita.Active());
    EXPECT_TRUE(f.cmbAno->isEnabled());
}

TEST_F(FrmDigita, RecreateAsksFirstAndNeedsAnAnnex)
{
    inputs::TFrmDigita f;
    f.FormShow();
    f.btnRecriarClick();
    EXPECT_EQ(recorder->texts().value(0), "Selecione um Tipo de Anexo Antes de Recriar o Arquivo!");
    f.cmbAnexos->setCurrentIndex(2);
    f.cmbAnexosChange();
    recorder->answerNext(w284::ui::mrNo);
    f.btnRecriarClick();
    ASSERT_EQ(recorder->count(), 2u);
    EXPECT_TRUE(recorder->last().text.endsWith("\"IV  - Receita e Despesa Previdenciárias (P.637)\""));
    EXPECT_TRUE(dm->XML_DB_EXISTE(inputs::TabelaDoAnexo(inputs::AnexoDigitacao::RreoPrevidencia,
                                                        RETORNA_DIRETORIO("D"), "").caminho));
}

TEST_F(FrmDigita, RclDialogShowsTheTableWithItsColumns)
{
    for (inputs::QuadroRCL q : {inputs::QuadroRCL::Bimestral, inputs::QuadroRCL::Mensal}) {
        std::unique_ptr<inputs::TParamRCLBase> d;
        if (q == inputs::QuadroRCL::Mensal)
            d = std::make_unique<inputs::TfrmparamRCL_mes>();
        else
            d = std::make_unique<inputs::TfrmparamRCL>();
        ASSERT_TRUE(d->Prepara());
        const auto cols = d->gridpesquisa->Model()->Columns();
        ASSERT_EQ(cols.size(), q == inputs::QuadroRCL::Mensal ? 14 : 9);
        EXPECT_EQ(cols[2].Title, q == inputs::QuadroRCL::Mensal ? "JAN" : "1º Bimestre");
        d->OkClick();
        EXPECT_EQ(recorder->texts().last(), "Valores da RCL salvos com Sucesso!");
        d->FecharClick();
        EXPECT_FALSE(d->Edicao().cdsRecCorLiq.Active());
    }
}

} // namespace
