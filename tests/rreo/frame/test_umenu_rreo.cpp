// The RREO list's folder box against the configuration files, on a private
// installation: a click keeps the export folder in ZORV.INI [EXPORTACAO]
// PUBLICA only when the box is the export folder (PE with EXPORTLRF "S") and
// names an existing folder; the design text and the Maranhão workbook never
// reach PUBLICA.

#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"

#include "platform/ini/IniFile.h"
#include "rreo/frame/MenuRREO.h"
#include "rreo/frame/UMenuRREO.h"
#include "sqlset/SQLConnection.h"

#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::kAno;

class MenuPasta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pastas.isValid());
        conexao = std::make_unique<TSQLConnection>(QStringLiteral("Conexao"));
        conexao->SetConnectionName(QStringLiteral("FBConnection"));
        conexao->SetDriverName(QStringLiteral("Firebird"));
        conexao->Params.SetValue(QStringLiteral("Database"), inst.databasePath(kAno));
        conexao->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("QVNZORV8"));
        conexao->LoginPrompt = false;
        mostraAntes = TFrmMenuRREO::MostraModal;
        criaAntes = TFrmMenuRREO::CriaAnexo;
        TFrmMenuRREO::MostraModal = [this](QDialog *&) { return ++abertos; };
        TFrmMenuRREO::CriaAnexo = [](const QString &, QWidget *) -> QDialog * { return nullptr; };
    }
    void TearDown() override
    {
        TFrmMenuRREO::MostraModal = mostraAntes;
        TFrmMenuRREO::CriaAnexo = criaAntes;
    }
    void entidade(const char *uf, const char *exportLrf)
    {
        conexao->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QLatin1String(uf)));
        conexao->ExecuteDirect(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = '%1'").arg(QLatin1String(exportLrf)));
    }

    testsupport::DemoInstallation inst;
    QTemporaryDir pastas;
    std::unique_ptr<TSQLConnection> conexao;
    int abertos = 0;
    std::function<int(QDialog *&)> mostraAntes;
    std::function<QDialog *(const QString &, QWidget *)> criaAntes;
};

} // namespace

TEST_F(MenuPasta, ExportFolderIsKeptOnlyWhenChosenAndExisting)
{
    entidade("PE", "S");
    const QString anterior = pastas.path() + QStringLiteral("/anterior/");
    ASSERT_TRUE(QDir().mkpath(anterior));
    GravaPastaExportacao(anterior);
    TFrmMenuRREO menu(nullptr, conexao.get());
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(menu.modoPastaExportacao());
    EXPECT_TRUE(menu.RzGroupArq->isVisibleTo(&menu));
    EXPECT_EQ(menu.Edit1->text(), anterior); // the box opens with the kept folder

    const QString nova = pastas.path() + QStringLiteral("/nova/");
    ASSERT_TRUE(QDir().mkpath(nova));
    struct Caso {
        QString caixa;
        QString esperado;
    };
    const Caso casos[] = {
        {nova, nova},                                            // an existing folder is kept
        {pastas.path() + QStringLiteral("/nao-existe/"), nova},  // a missing one is not
        {kPastaPadraoLista, nova},                               // nor the design text
        {QString(), nova},
    };
    for (const Caso &c : casos) {
        menu.Edit1->setText(c.caixa);
        menu.ListView1Click(2);
        EXPECT_EQ(LePastaExportacao(), c.esperado) << c.caixa.toStdString();
    }
    EXPECT_EQ(abertos, 4); // every click still opens the annex
}

struct CasoSemPasta {
    const char *uf, *exportLrf;
};

class MenuSemPasta : public MenuPasta, public ::testing::WithParamInterface<CasoSemPasta> {};

// Outside export-folder mode the box is hidden or holds the workbook: PUBLICA
// keeps what it had, whatever the box shows.
TEST_P(MenuSemPasta, ClicksLeaveTheExportFolderAlone)
{
    entidade(GetParam().uf, GetParam().exportLrf);
    const QString publica = pastas.path() + QStringLiteral("/publica/");
    ASSERT_TRUE(QDir().mkpath(publica));
    GravaPastaExportacao(publica);
    TFrmMenuRREO menu(nullptr, conexao.get());
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(menu.modoPastaExportacao());
    for (const QString &caixa : {kPastaPadraoLista, pastas.path() + QStringLiteral("/"), QString()}) {
        menu.Edit1->setText(caixa);
        menu.ListView1Click(2);
        EXPECT_EQ(LePastaExportacao(), publica);
    }
}

INSTANTIATE_TEST_SUITE_P(Estados, MenuSemPasta,
                         ::testing::Values(CasoSemPasta{"SP", "S"}, CasoSemPasta{"PE", "N"}, CasoSemPasta{"MA", "S"}),
                         [](const ::testing::TestParamInfo<CasoSemPasta> &i) {
                             return std::string(i.param.uf) + "_EXPORTLRF_" + i.param.exportLrf;
                         });

TEST_F(MenuPasta, MaranhaoWorkbookLivesInItsOwnFileAndTheDesignTextMeansNone)
{
    entidade("MA", "S");
    const QString planilha = pastas.path() + QStringLiteral("/TCE MA.xlsx");
    GravaPlanilhaTCEMA(planilha);
    {
        TFrmMenuRREO menu(nullptr, conexao.get());
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(menu.Edit1->text(), planilha);
        EXPECT_EQ(menu.Edit1Texto(), planilha);
        menu.ListView1Click(0);
        EXPECT_TRUE(LePastaExportacao().isEmpty());
        menu.Edit1->setText(kPastaPadraoLista);
        EXPECT_TRUE(menu.Edit1Texto().isEmpty()); // no workbook step
    }
    EXPECT_EQ(LePlanilhaTCEMA(), planilha);
}
