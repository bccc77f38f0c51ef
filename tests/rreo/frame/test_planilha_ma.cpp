// The Maranhão court workbook filled through the annex forms' interface: the
// sheet of each annex, the cells and their kinds, the copy beside the court's
// workbook, the sheets of several runs adding up, and the refusals.

#include "support/LimiteTamanho.h"
#include "support/PlanilhaTeste.h"

#include "platform/ini/IniFile.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/PlanilhaMA.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rreo;
using testsupport::leCelula;

namespace {

// Outside a print run the copy is written at once.
struct ForaDeExecucao {
    TSQLConnection semBanco{QStringLiteral("Conexao")};
    TMemoryStoredTables store;
    TContextoAnexo ctx{semBanco, nullptr, store};
};

QString erroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(nenhum erro)");
}

class PlanilhaMA : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        original = dir.filePath(QStringLiteral("TCE MA RREO.xlsx"));
        testsupport::criaPlanilhaTeste(original, 19);
        copia = dir.filePath(QStringLiteral("TCE MA RREO - preenchida.xlsx"));
    }

    // One run as the annex print run makes it.
    void exporta(int folha, const std::function<void(IWorkbookFiller &)> &celulas)
    {
        TPlanilhaMA p([this](const QString &c) { mostradas << c; return true; });
        IWorkbookFiller &f = p;
        f.abre(original);
        f.selecionaPlanilha(folha);
        celulas(f);
        f.conclui(fora.ctx);
        EXPECT_EQ(p.caminhoPreenchida(), copia);
    }

    QTemporaryDir dir;
    QString original, copia;
    QStringList mostradas;
    ForaDeExecucao fora;
};

} // namespace

TEST(PlanilhaMASheets, SheetOfEachAnnex)
{
    const int esperado[15] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 0, 19};
    for (int anexo = 1; anexo <= 14; ++anexo)
        EXPECT_EQ(FolhaPlanilhaMA(anexo, 3), esperado[anexo]) << "anexo " << anexo;
    EXPECT_EQ(FolhaPlanilhaMA(12, 6), 15);
    EXPECT_EQ(FolhaPlanilhaMA(13, 6), 0);
}

TEST_F(PlanilhaMA, WritesTheCellsIntoACopyAndShowsIt)
{
    const QByteArray antes = [&] { QFile f(original); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    exporta(4, [](IWorkbookFiller &f) {
        f.escreve(QStringLiteral("A1"), QStringLiteral("PREFEITURA MUNICIPAL DE CAXIAS"));
        f.escreve(QStringLiteral("A7"), QStringLiteral("MAR/2022 A FEV/2023"));
        f.escreve(QStringLiteral("B12"), QStringLiteral("MAR/2022"));
        f.escreve(QStringLiteral("O12"), QStringLiteral("2023"));   // the exercise as text becomes a number
        f.escreve(QStringLiteral("M13"), 1234567.89);
        f.escreve(QStringLiteral("B2"), -5.5);                       // over a formula
        f.escreve(QStringLiteral("C13"), QStringLiteral("0102"));    // not a plain number: stays text
    });
    EXPECT_EQ(mostradas, QStringList{copia});
    const QByteArray depois = [&] { QFile f(original); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(antes, depois);

    auto a1 = leCelula(copia, 4, "A1");
    EXPECT_EQ(a1.tipo, "inlineStr");
    EXPECT_EQ(a1.valor, "PREFEITURA MUNICIPAL DE CAXIAS");
    EXPECT_EQ(a1.estilo, "1"); // the court's bold title style stays
    EXPECT_EQ(leCelula(copia, 4, "B12").valor, "MAR/2022");
    auto o12 = leCelula(copia, 4, "O12");
    EXPECT_EQ(o12.tipo, "");
    EXPECT_EQ(o12.valor, "2023");
    EXPECT_EQ(leCelula(copia, 4, "M13").valor, "1234567.89");
    EXPECT_EQ(leCelula(copia, 4, "C13").tipo, "inlineStr");
    auto b2 = leCelula(copia, 4, "B2");
    EXPECT_EQ(b2.valor, "-5.5");
    EXPECT_EQ(b2.formula, "");
    // Other sheets keep their formulas; the copy opens on the annex's sheet.
    EXPECT_EQ(leCelula(copia, 3, "B2").formula, "A2*3");
    EXPECT_NE(testsupport::leParteZip(copia, "xl/workbook.xml").find("activeTab=\"3\""), std::string::npos);
}

TEST_F(PlanilhaMA, LaterRunsAddUpInTheCopyUntilTheCourtSendsANewerWorkbook)
{
    exporta(5, [](IWorkbookFiller &f) { f.escreve(QStringLiteral("B10"), 1.0); });
    exporta(6, [](IWorkbookFiller &f) { f.escreve(QStringLiteral("B10"), 2.0); });
    EXPECT_EQ(leCelula(copia, 5, "B10").valor, "1");
    EXPECT_EQ(leCelula(copia, 6, "B10").valor, "2");

    // A new workbook from the court (newer than the copy) starts afresh.
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QFileInfo(copia).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    exporta(7, [](IWorkbookFiller &f) { f.escreve(QStringLiteral("B10"), 3.0); });
    EXPECT_FALSE(leCelula(copia, 5, "B10").existe);
    EXPECT_EQ(leCelula(copia, 7, "B10").valor, "3");

    // Choosing the copy itself as the workbook fills it again in place.
    EXPECT_EQ(CaminhoPlanilhaPreenchida(copia), copia);
    EXPECT_EQ(CaminhoPlanilhaPreenchida(dir.filePath(QStringLiteral("m.xlsm"))), dir.filePath(QStringLiteral("m - preenchida.xlsm")));
    EXPECT_EQ(CaminhoPlanilhaPreenchida(dir.filePath(QStringLiteral("m.xls"))), dir.filePath(QStringLiteral("m - preenchida.xlsx")));
}

TEST_F(PlanilhaMA, Refusals)
{
    // The copy open in a spreadsheet program.
    {
        QFile lock(dir.filePath(QStringLiteral(".~lock.TCE MA RREO - preenchida.xlsx#")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    TPlanilhaMA p;
    EXPECT_TRUE(erroDe([&] { p.abre(original); }).contains(QStringLiteral("está aberta em outro programa")));
    QFile::remove(dir.filePath(QStringLiteral(".~lock.TCE MA RREO - preenchida.xlsx#")));

    // The old format, a sheet the workbook lacks, cells before a sheet, a bad cell.
    const QString xls = dir.filePath(QStringLiteral("antiga.xls"));
    {
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    }
    EXPECT_EQ(erroDe([&] { p.abre(xls); }),
              QStringLiteral("A planilha %1 está no formato antigo do Excel (.xls). Salve-a como .xlsx e informe o novo arquivo.")
                  .arg(QDir::toNativeSeparators(xls)));
    p.abre(original);
    EXPECT_TRUE(erroDe([&] { p.escreve(QStringLiteral("A1"), 1.0); }).contains(QStringLiteral("Nenhuma folha")));
    EXPECT_TRUE(erroDe([&] { p.selecionaPlanilha(20); }).contains(QStringLiteral("não tem a folha 20 (tem 19 folhas)")));
    p.selecionaPlanilha(19);
    EXPECT_TRUE(erroDe([&] { p.escreve(QStringLiteral("B"), 1.0); }).contains(QStringLiteral("Célula inválida")));
    EXPECT_FALSE(QFileInfo::exists(copia)) << "nothing written before conclui";
}

// A full disk while the copy is written: the copy of the previous runs is
// kept whole, no temporary is left, and the message names the file and the
// cause. The same run goes through once there is room again.
TEST_F(PlanilhaMA, AFailedWriteKeepsThePreviousCopy)
{
    exporta(5, [](IWorkbookFiller &f) { f.escreve(QStringLiteral("B10"), 1.0); });
    const QByteArray antes = [&] { QFile f(copia); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_FALSE(antes.isEmpty());

    auto roda = [&] {
        TPlanilhaMA p;
        p.abre(original);
        p.selecionaPlanilha(6);
        p.escreve(QStringLiteral("B10"), 2.0);
        p.conclui(fora.ctx);
    };
    QString mensagem;
    {
        testsupport::LimiteTamanho limite(qMax<qint64>(512, antes.size() / 4));
        mensagem = erroDe(roda);
    }
    EXPECT_TRUE(mensagem.contains(copia)) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("excede o tamanho máximo"))) << mensagem.toStdString();
    const QByteArray depois = [&] { QFile f(copia); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());

    roda();
    EXPECT_EQ(leCelula(copia, 5, "B10").valor, "1");
    EXPECT_EQ(leCelula(copia, 6, "B10").valor, "2");
}

TEST(PlanilhaMAConfig, PathsFromDozezizIni)
{
    QTemporaryDir dir;
    const QByteArray antes = qgetenv("W284_CONFIG_DIR");
    qputenv("W284_CONFIG_DIR", QFile::encodeName(dir.path()));
    EXPECT_EQ(LeCaminhoPlanilhaMA_RREO(), QString());
    w284::ini::IniFile ini(dir.filePath(QStringLiteral("dozeziz.ini")));
    ini.writeString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA"), QStringLiteral("/dados/TCE MA RREO.xlsx"));
    ini.writeString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA_P632"), QStringLiteral(" /dados/rgf.xlsx "));
    EXPECT_EQ(LeCaminhoPlanilhaMA_RREO(), QStringLiteral("/dados/TCE MA RREO.xlsx"));
    EXPECT_EQ(LeCaminhoPlanilhaMA_RGF(), QStringLiteral("/dados/rgf.xlsx"));
    if (antes.isNull())
        qunsetenv("W284_CONFIG_DIR");
    else
        qputenv("W284_CONFIG_DIR", antes);
}

TEST(PlanilhaMAFactory, InstalledAutomationIsTheWorkbookFiller)
{
    InstalaPlanilhaMA();
    auto p = CRIA_PLANILHA();
    ASSERT_TRUE(p);
    EXPECT_NE(dynamic_cast<TPlanilhaMA *>(p.get()), nullptr);
    DEFINE_FABRICA_PLANILHA({});
}
