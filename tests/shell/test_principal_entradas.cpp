// The statement inputs reached as the program reaches them, headless on the
// demo databases: the main window's item "Digitação para Preenchimento de
// Dados do Exercício Anterior" opens the data entry as the one MDI child and
// saves what is typed; the chamber's RCL items prepare the totals table (made
// when missing, given its monthly columns when it has none) and show the
// bimonthly and the monthly dialogs over it.

#include "JanelaPrincipalTeste.h"
#include "PrincipalFalso.h"

#include "inputs/digitacao/UDigita.h"
#include "inputs/rcl/ParamRCL.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo03/DigitacaoRCL.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/Handshake.h"
#include "shell/RegistroFormularios.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>

using namespace handshake;

namespace {

QAction *acao(QMenu *menu, const QString &texto)
{
    for (QAction *a : menu->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

// Triggers a menu item whose dialog runs modally, and looks at the dialog
// once it is up, before closing it.
template <typename Dialogo>
QString disparaModal(QAction *item, const std::function<void(Dialogo &)> &olha)
{
    QString visto;
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        auto *d = qobject_cast<Dialogo *>(w);
        if (!d) {
            visto = w ? w->objectName() : QStringLiteral("<nenhum>");
            if (auto *dl = qobject_cast<QDialog *>(w))
                dl->reject();
            return;
        }
        visto = d->objectName();
        olha(*d);
        d->FecharClick();
    });
    item->trigger();
    return visto;
}

} // namespace

class PrincipalEntradas : public JanelaPrincipalTeste<PrincipalEntradas>
{
protected:
    void SetUp() override
    {
        JanelaPrincipalTeste::SetUp();
        entidadePadrao();
        // What the program registers at start-up for these items.
        rreo::RegistraDigitacaoRCL();
        formularios::REGISTRA_MDI(QStringLiteral("FrmDigita"), inputs::CriaFrmDigita);
        abrePrincipal();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        JanelaPrincipalTeste::TearDown();
        EntidadeSelecionada.clear();
        NomeEntidadeSelecionada.clear();
        EntidadeTipoCamara = false;
    }

    // The chamber chosen on the main window: the RCL items are offered.
    void escolheCamara()
    {
        const QString nome = amb->consulta(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2"));
        janela->escolheEntidade = [nome](QWidget *) { return std::make_optional(std::make_pair(QStringLiteral("2"), nome)); };
        janela->BitEmpresaClick();
    }

};

TEST_F(PrincipalEntradas, DataEntryOpensFromItsMenuItemAndSavesWhatIsTyped)
{
    QAction *item = acao(janela->menuDigitacao, QStringLiteral("Digitação para Preenchimento de Dados do Exercício Anterior"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    QApplication::processEvents();
    ASSERT_EQ(janela->mdi->subWindowList().size(), 1);
    EXPECT_TRUE(janela->mdi->subWindowList().first()->isMaximized());
    QPointer<inputs::TFrmDigita> f = qobject_cast<inputs::TFrmDigita *>(janela->filhoAtivo());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), QStringLiteral("FrmDigita"));
    ASSERT_EQ(f->cmbAnexos->count(), 4); // an executive entity

    // Annex IV: the year's table, a typed value, saved.
    f->cmbAnexos->setCurrentIndex(2);
    f->cmbAnexosChange();
    f->cmbAno->setCurrentIndex(0);
    f->cmbAnoChange();
    ASSERT_TRUE(f->cdsDigita.Active()) << gravador->texts().join(QStringLiteral(" | ")).toStdString();
    // A line of typed values (no formula of its own).
    for (f->cdsDigita.First(); !f->cdsDigita.Eof(); f->cdsDigita.Next())
        if (f->cdsDigita.FieldByName(QStringLiteral("CALCULO"))->AsString().trimmed().isEmpty())
            break;
    ASSERT_FALSE(f->cdsDigita.Eof());
    const int seq = int(f->cdsDigita.FieldByName(QStringLiteral("SEQ"))->AsInteger());
    f->cdsDigita.Edit();
    f->cdsDigita.FieldByName(QStringLiteral("VALOR03"))->SetAsFloat(4321.5);
    f->btnSalvarClick();
    const QString chave = inputs::TabelaDoAnexo(inputs::AnexoDigitacao::RreoPrevidencia, RETORNA_DIRETORIO("D"), "").caminho;
    TClientDataSet lida(QStringLiteral("cdsLida"));
    ASSERT_TRUE(dm->LOAD_XML_DB(lida, chave));
    ASSERT_TRUE(lida.Locate(QStringLiteral("SEQ"), {seq}));
    EXPECT_DOUBLE_EQ(lida.FieldByName(QStringLiteral("VALOR03"))->AsFloat(), 4321.5);

    // The item again: the open form is closed and a new one takes its place.
    item->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    ASSERT_EQ(janela->mdi->subWindowList().size(), 1);
    EXPECT_EQ(janela->filhoAtivo()->objectName(), QStringLiteral("FrmDigita"));
}

TEST_F(PrincipalEntradas, RclItemsPrepareTheTotalsTableAndShowTheirDialogs)
{
    escolheCamara();
    ASSERT_TRUE(janela->RCL1->menuAction()->isVisible());
    QAction *bim = acao(janela->RCL1, QStringLiteral("Digitação da Receita Corrente Líquida"));
    QAction *mes = acao(janela->RCL1, QStringLiteral("Digitação da Receita Corrente Líquida - Quadro Mensal"));
    ASSERT_TRUE(bim && mes);
    rreo::TTabelasTdm store;
    store.remove(rreo::kAnx3Tot);
    const int exercicio = inputs::ExercicioCabecalho();
    ASSERT_GT(exercicio, 2000);

    // No table: the annex III engine makes it, then the bimonthly dialog
    // shows its rows, the exercise's among them.
    int linhas = 0;
    bool temExercicio = false;
    const QString bimVisto = disparaModal<inputs::TfrmparamRCL>(bim, [&](inputs::TfrmparamRCL &d) {
        w284::ui::DataSetModel &m = *d.gridpesquisa->Model();
        linhas = m.rowCount();
        TClientDataSet &t = d.Edicao().cdsRecCorLiq;
        temExercicio = t.Locate(QStringLiteral("ANO"), {exercicio});
        EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("1º Bimestre"));
    });
    EXPECT_EQ(bimVisto, QStringLiteral("FrmparamRCL")) << gravador->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_GE(linhas, 1);
    EXPECT_TRUE(temExercicio);
    TClientDataSet tot(QStringLiteral("cdsTot"));
    ASSERT_TRUE(store.load(rreo::kAnx3Tot, tot));
    EXPECT_TRUE(tot.FindField(QStringLiteral("MES1")));
    tot.Close();

    // A table without monthly columns gets them before the monthly dialog,
    // which titles its description "NOME" and shows it calculated.
    TClientDataSet antiga(QStringLiteral("cdsAntiga"));
    antiga.FieldDefs().Add(QStringLiteral("ANO"), ftInteger);
    antiga.FieldDefs().Add(QStringLiteral("NOME"), ftString, 40);
    for (int b = 1; b <= 6; ++b)
        antiga.FieldDefs().Add(QStringLiteral("BIM%1").arg(b), ftCurrency);
    antiga.FieldDefs().Add(QStringLiteral("SALD_ANT"), ftCurrency);
    antiga.CreateDataSet();
    antiga.Append();
    antiga.FieldByName(QStringLiteral("ANO"))->SetAsInteger(exercicio);
    antiga.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("TOTAL RECEITA CORRENTE LIQUIDA"));
    antiga.FieldByName(QStringLiteral("BIM1"))->SetAsFloat(1000);
    antiga.Post();
    store.save(rreo::kAnx3Tot, antiga);

    QStringList descricoes, titulos;
    const QString mesVisto = disparaModal<inputs::TfrmparamRCL_mes>(mes, [&](inputs::TfrmparamRCL_mes &d) {
        w284::ui::DataSetModel &m = *d.gridpesquisa->Model();
        for (int c = 0; c < m.columnCount(); ++c)
            titulos << m.headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m.rowCount(); ++r)
            descricoes << m.data(m.index(r, 1)).toString();
    });
    EXPECT_EQ(mesVisto, QStringLiteral("FrmparamRCL_mes"));
    ASSERT_EQ(titulos.size(), 14);
    EXPECT_EQ(titulos.mid(0, 3), (QStringList{QStringLiteral("ANO"), QStringLiteral("NOME"), QStringLiteral("JAN")}));
    EXPECT_EQ(titulos.last(), QStringLiteral("DEZ"));
    ASSERT_FALSE(descricoes.isEmpty());
    for (const QString &d : descricoes)
        EXPECT_EQ(d, QStringLiteral("TOTAL DA RCL"));
    ASSERT_TRUE(store.load(rreo::kAnx3Tot, tot));
    EXPECT_TRUE(tot.FindField(QStringLiteral("MES12")));
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {exercicio}));
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("BIM1"))->AsFloat(), 1000); // what was typed stays
}
