// The data-entry window offscreen on the demo database: the annexes a chamber
// and an executive see, annex I refused without an entity, the edit state
// after the year is chosen, a save that computes the total lines and returns
// to the table, "Recriar" that asks first, and titles and names shown whole.

#include "shell/ShellFixture.h"

#include "inputs/digitacao/UDigita.h"
#include "inputs/rcl/ParamRCL.h"
#include "platform/ui/DBGrid.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"
#include "shell/look/EXPStyle.h"
#include "support/TitulosGrade.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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
        f.show(); // its first showing fills the choices
        EXPECT_EQ(f.cmbAnexos->count(), 4);
        EXPECT_EQ(f.cmbEntidade->count(), 3);
        EXPECT_EQ(f.cmbEntidade->itemText(1), "2  -  CÂMARA MUNICIPAL DE SANTA AURORA");
        // Before a choice the window says what to choose, not a lone empty box.
        EXPECT_EQ(f.cmbAnexos->currentIndex(), -1);
        EXPECT_EQ(f.cmbAnexos->placeholderText(), "Escolha o anexo");
        EXPECT_TRUE(f.lblEscolha->isVisible());
        EXPECT_FALSE(f.pagina->isVisible());
        f.cmbAnexos->setCurrentIndex(0);
        f.cmbAnexosChange();
        EXPECT_FALSE(f.lblEscolha->isVisible());
        EXPECT_TRUE(f.pagina->isVisible());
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

// The description and line columns in blue tones with white text, the
// formula column in the button face, the current cell (and its editor) in
// orange with black text; the value cells keep the grid's row colours.
TEST_F(FrmDigita, GridColoursByColumnAndTheCurrentCell)
{
    inputs::TFrmDigita f;
    f.FormShow();
    f.show();
    f.cmbAnexos->setCurrentIndex(1); // annex III
    f.cmbAnexosChange();
    f.cmbAno->setCurrentIndex(0);
    f.cmbAnoChange();
    ASSERT_TRUE(f.cdsDigita.Active());
    w284::ui::DataSetModel &m = *f.grid->Model();
    const auto cols = m.Columns();
    auto coluna = [&](const QString &campo) {
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].FieldName == campo)
                return c;
        return -1;
    };
    const int nocat = coluna("NOCAT"), seq = coluna("SEQ"), calculo = coluna("CALCULO"), jan = coluna("VALOR01");
    ASSERT_TRUE(nocat >= 0 && seq >= 0 && calculo >= 0 && jan >= 0);
    ASSERT_GE(m.rowCount(), 3);
    f.grid->setCurrentIndex(m.index(0, jan));
    auto fundo = [&](int r, int c) { return m.data(m.index(r, c), Qt::BackgroundRole).value<QColor>(); };
    auto texto = [&](int r, int c) { return m.data(m.index(r, c), Qt::ForegroundRole).value<QColor>(); };
    const struct {
        int coluna;
        QColor fundo, texto;
    } casos[] = {
        {nocat, QColor(0, 128, 192), Qt::white},
        {seq, QColor(128, 128, 192), Qt::white},
        {calculo, f.grid->palette().color(QPalette::Button), Qt::black},
    };
    for (int r : {1, 2})
        for (const auto &c : casos) {
            EXPECT_EQ(fundo(r, c.coluna), c.fundo) << r << " " << c.coluna;
            EXPECT_EQ(texto(r, c.coluna), c.texto) << r << " " << c.coluna;
        }
    EXPECT_EQ(fundo(0, jan), QColor(255, 128, 64));
    EXPECT_EQ(texto(0, jan), QColor(Qt::black));
    EXPECT_NE(fundo(1, jan), QColor(255, 128, 64)); // the rest of the column: drawn normally
    EXPECT_NE(fundo(0, jan + 1), QColor(255, 128, 64)); // and the rest of the row

    // Moving on moves the colour; the editor of the cell wears it too.
    f.grid->setCurrentIndex(m.index(2, seq));
    EXPECT_EQ(fundo(2, seq), QColor(255, 128, 64));
    EXPECT_NE(fundo(0, jan), QColor(255, 128, 64));
    f.grid->setCurrentIndex(m.index(2, jan));
    f.grid->edit(m.index(2, jan));
    auto *editor = qobject_cast<QLineEdit *>(f.grid->indexWidget(m.index(2, jan)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(255, 128, 64));
    f.btnCancelaClick();
}

// In the program's look and a window as narrow as a maximised child on a
// small screen: every annex's grid shows its titles whole (the line column
// beside the arrow of the order it keeps), and the entity list its names.
TEST_F(FrmDigita, TitlesAndEntityNamesShowWhole)
{
    inputs::TFrmDigita f;
    TEvXPStyle look;
    look.InitControls(&f);
    f.resize(680, 480);
    f.show();
    QApplication::processEvents();
    for (int anexo = 0; anexo < f.cmbAnexos->count(); ++anexo) {
        SCOPED_TRACE(f.cmbAnexos->itemText(anexo).toStdString());
        f.cmbAnexos->setCurrentIndex(anexo);
        f.cmbAnexosChange();
        if (anexo == 0) {
            f.cmbEntidade->hidePopup(); // dropped down by the choice of annex I
            QApplication::processEvents();
            ASSERT_TRUE(f.cmbEntidade->isVisible());
            ASSERT_GE(f.cmbEntidade->count(), 2);
            EXPECT_EQ(testsupport::itensCortados(*f.cmbEntidade), "");
            f.cmbEntidade->setCurrentIndex(0);
        }
        f.cmbAno->setCurrentIndex(0);
        f.cmbAnoChange();
        ASSERT_TRUE(f.cdsDigita.Active());
        QApplication::processEvents();
        EXPECT_EQ(testsupport::titulosCortados(*f.grid, false), "");
        f.btnCancelaClick();
    }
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
        // The second column: the stored name by bimester, the calculated
        // description by month, read-only in both.
        w284::ui::DataSetModel &m = *d->gridpesquisa->Model();
        EXPECT_EQ(cols[1].Title, "NOME");
        ASSERT_GE(m.rowCount(), 2);
        for (int r = 0; r < m.rowCount(); ++r) {
            EXPECT_EQ(m.data(m.index(r, 1)).toString(),
                      q == inputs::QuadroRCL::Mensal ? "TOTAL DA RCL" : "TOTAL RECEITA CORRENTE LIQUIDA");
            EXPECT_FALSE(m.flags(m.index(r, 1)) & Qt::ItemIsEditable);
        }
        d->OkClick();
        EXPECT_EQ(recorder->texts().last(), "Valores da RCL salvos com Sucesso!");
        d->FecharClick();
        EXPECT_FALSE(d->Edicao().cdsRecCorLiq.Active());
    }
}

} // namespace
