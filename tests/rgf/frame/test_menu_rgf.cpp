// The RGF list on the demo database: the one chamber test, the notice page
// for a chamber's annexes II to IV, annex I opening its form, the export
// folder kept only when the box holds one, the population choice that a
// damaged configuration cannot break, and the workbooks the box offers.

#include "shell/ShellFixture.h"

#include "platform/ini/IniFile.h"
#include "rgf/anexo01/URGF01.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/MenuRGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "rgf/ldo/UMenuLDO.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QTemporaryDir>

namespace {

// Stands in for the report viewer. It opens nothing and records how many documents it was handed
// and the last of them, so a test can tell that a page was shown.
struct VisualizadorFalso : IVisualizadorRelatorio {
    int vezes = 0;
    std::shared_ptr<const rpt::Document> ultimo;
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &, const QString &) override
    {
        ++vezes;
        ultimo = std::move(d);
    }
};

// Puts the fake viewer and the form factory in place around each test. Both are program-wide
// hooks, so they are undone in TearDown.
class MenuRgf : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        vis = std::make_shared<VisualizadorFalso>();
        // The fixture keeps its own pointer to the viewer it installs, and the tests read the
        // count through it.
        DEFINE_VISUALIZADOR_RELATORIO(vis);
    }
    void TearDown() override
    {
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        // A test's factory lambda may capture its local variables by reference, so it must not
        // stay installed once the test body has ended.
        TFrmMenuRGF::CriaAnexo = criaOriginal;
        ShellFixture::TearDown();
    }
    std::shared_ptr<VisualizadorFalso> vis;
    // Copied when the fixture object is constructed, before SetUp and the test body, so it holds
    // the factory as it was before the test replaced it.
    std::function<QDialog *(const QString &, QWidget *)> criaOriginal = TFrmMenuRGF::CriaAnexo;
};

TEST_F(MenuRgf, OneChamberTestForChosenAndOwnEntities)
{
    // A null sql leaves the database as it is; an empty codigo asks about the installation's own
    // entity instead of a chosen one.
    struct Caso {
        const char *sql;
        const char *codigo;
        bool camara;
    };
    // The updates add up in row order. The last case still has the name CONSORCIO from the one
    // before, but with TIPO back at 1 the type decides and the initial C no longer counts.
    const std::vector<Caso> casos = {
        {nullptr, "2", true},
        {nullptr, "1", false},
        {nullptr, "3", false},
        {nullptr, "", false},
        {nullptr, "99", false},
        // Untyped entities: by the name's first letter.
        {"UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 1", "1", false},
        {"UPDATE TABEMPRESA SET TIPO = NULL, NOME = 'CONSORCIO' WHERE EMPRESA = 1", "", true},
        {"UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1", "", false},
    };
    for (const Caso &c : casos) {
        if (c.sql)
            exec(QString::fromLatin1(c.sql));
        // googletest prints a null sql as "(null)", so the cases without an update can use the
        // same message.
        EXPECT_EQ(rgf::EhCamara(modulo->Conexao, QString::fromLatin1(c.codigo)), c.camara) << c.sql << " " << c.codigo;
    }
}

TEST_F(MenuRgf, ChamberGetsTheNoticeForAnnexesTwoToFourAndAnnexOneItsForm)
{
    QStringList criados;
    TFrmMenuRGF::CriaAnexo = [&](const QString &nome, QWidget *) -> QDialog * {
        criados << nome;
        return new QDialog();
    };
    // Returns at once instead of running the dialog, which would otherwise wait for a user.
    TFrmMenuRGF::MostraModal = [](QDialog *&) { return 0; };
    // Entity 2 is the chamber of the demo data, as the table of the test above shows.
    EntidadeSelecionada = QStringLiteral("2");
    auto *lista = new TFrmMenuRGF(nullptr, &modulo->Conexao);
    // isVisibleTo answers for the panel as if the list were on screen, so the list need not be
    // shown.
    EXPECT_FALSE(lista->pnlVisXLS->isVisibleTo(lista));
    // The index is the annex number less one: 1 is annex II, which for a chamber goes to the
    // viewer and not through CriaAnexo.
    lista->ListView1Click(1);
    EXPECT_TRUE(rgf::RGFCamara);
    ASSERT_EQ(vis->vezes, 1);
    lista->ListView1Click(0);
    lista->ListView1Click(4);
    EXPECT_EQ(criados, (QStringList{QStringLiteral("FrmRGF01"), QStringLiteral("FrmRGF05")}));
    // The same list goes on in use: the next click works out the chamber test again, so annex III
    // now opens a form and the viewer's count stays at 1.
    EntidadeSelecionada.clear();
    lista->ListView1Click(2);
    EXPECT_FALSE(rgf::RGFCamara);
    EXPECT_EQ(criados.size(), 3);
    EXPECT_EQ(vis->vezes, 1);
    // Deleted by hand because the test also checks that destroying the list clears the global
    // pointer to it.
    delete lista;
    EXPECT_EQ(FrmMenuRGF, nullptr);
}

TEST_F(MenuRgf, ExportFolderKeptOnlyWhenTheBoxHoldsOneAndABadPopulationValueReadsAsNone)
{
    w284::ini::IniFile zorv(PASTA_INI() + QStringLiteral("ZORV.INI"));
    zorv.writeString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA"), QStringLiteral("/pasta/do/usuario"));
    TFrmMenuRGF::MostraModal = [](QDialog *&) { return 0; };
    TFrmMenuRGF::CriaAnexo = [](const QString &, QWidget *) -> QDialog * { return new QDialog(); };
    {
        // State SP: the box keeps its design text, which never replaces the folder.
        TFrmMenuRGF lista(nullptr, &modulo->Conexao);
        lista.ListView1Click(0);
        EXPECT_EQ(w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
                      .readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")),
                  QStringLiteral("/pasta/do/usuario"));
    }
    // State PE exporting: a folder that exists is kept.
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'PE'"));
    // Lives until the test ends, so the folder really exists when the click looks at it.
    QTemporaryDir pasta;
    {
        TFrmMenuRGF lista(nullptr, &modulo->Conexao);
        EXPECT_TRUE(lista.modoPastaExportacao());
        lista.Edit1->setText(pasta.path());
        // -1 is no row of the list, yet the click still stores the folder typed in the box.
        lista.ListView1Click(-1);
        EXPECT_EQ(w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
                      .readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")),
                  pasta.path());
    }
    // "sim" is not a number; the read must give -1, and a later valid write must replace it.
    w284::ini::IniFile(PASTA_INI() + QStringLiteral("dozeziz.ini"))
        .writeString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA_HAB"), QStringLiteral("sim"));
    EXPECT_EQ(rgf::LePopulacaoRGF(), -1);
    rgf::GravaPopulacaoRGF(1);
    EXPECT_EQ(rgf::LePopulacaoRGF(), 1);
}

TEST_F(MenuRgf, AnnexOneFormShowsTheChoicesOfItsEntity)
{
    TFrmRGF01 form;
    form.show();
    // Thirteen characters cover exactly "RGF - Anexo I"; the rest of the title is left out of the
    // comparison.
    EXPECT_EQ(form.windowTitle().left(13), QStringLiteral("RGF - Anexo I"));
    EXPECT_EQ(form.cmbEntidade->count(), 4); // none chosen, then the three entities
    EXPECT_TRUE(form.chPasep->isVisibleTo(&form)); // state SP
    EXPECT_FALSE(form.chRO->isVisibleTo(&form));
    EXPECT_TRUE(form.LMT->text().endsWith(QStringLiteral("54%")));
    form.run().c.op = 1;
    form.run().c.comboQ = 2;
    // The choices were written straight into the run's fields, not through the widgets, so the
    // change handler is called by hand to update the panel flag.
    form.run().comboChange();
    EXPECT_TRUE(form.run().c.pnlConsolidado);
}

// The workbook box's button (not exporting): the RGF and AMF lists offer the
// same workbooks as the RREO list, the formats the fill takes first.
TEST_F(MenuRgf, WorkbookChoosersOfferEveryExcelFormat)
{
    // Keeps just the patterns, in their order: "Excel (*.xlsx *.xls)" gives "*.xlsx" and "*.xls",
    // whatever the label says.
    const auto padroes = [](const QString &filtro) {
        QStringList p;
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\*\\.\\w+")).globalMatch(filtro))
            p << m.captured();
        return p;
    };
    // Clicks the box's button and reads the file dialog that opens.
    const auto filtrosDe = [](const std::function<void()> &clica) {
        QStringList vistos;
        // Queued before the click, because the click does not return while the dialog is open; the
        // dialog's own event loop runs this.
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                vistos = d->nameFilters();
                // Cancels the dialog, which lets the click return with no file chosen.
                d->reject();
            }
        });
        clica();
        return vistos;
    };
    // Written before the three lists are built, so they find exporting off whenever they read it.
    exec(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = 'N'"));
    TFrmMenuRGF rgf;
    TFrmMenuAMF amf;
    TFrmMenuRREO rreo;
    const std::pair<const char *, std::function<void()>> listas[] = {
        {"RGF", [&] { rgf.spArquivoClick(); }},
        {"AMF", [&] { amf.spArquivoClick(); }},
        {"RREO", [&] { rreo.spArquivoClick(); }},
    };
    for (const auto &[nome, clica] : listas) {
        const QStringList filtros = filtrosDe(clica);
        // Stops the test here if no filter was read, since first() needs a non-empty list.
        ASSERT_EQ(filtros.size(), 1) << nome;
        // Compared as one joined string, so the order of the formats is checked as well as their
        // presence.
        EXPECT_EQ(padroes(filtros.first()).join(u' ').toStdString(), "*.xlsx *.xlsm *.xls") << nome;
    }
}

} // namespace
