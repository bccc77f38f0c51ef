// A database file of the configured year's name whose own exercise
// (CADCLI.MEXER) is another year: every headless run refuses it before it
// reads or writes anything, naming both years, and ends with 1. Without the
// refusal each printed that other year's statements, full of zeros, with 0.
#include "support/DemoConexao.h"
#include "support/ProgramaAnexo.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

// Both tests set up a temporary demo installation, spoil one thing in it, and then run the built
// command-line programs on it as separate processes, one request after another. The damage is done
// once before the loop, so the requests share the same installation and output folder, and
// anything a run leaves behind also shows in the checks of later ones. A run is judged from
// outside, by its exit code and its two output streams. The first test also looks for traces in
// the output folder, the publication folder and the database.
TEST(ExercicioDaBase, EveryHeadlessRunRefusesAnotherYearsDatabase)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable() || !testsupport::FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-exporta or w284-anexo not built";
    testsupport::DemoInstallation inst(2014, true, QStringLiteral("RO"));
    QTemporaryDir modelos, saida;
    auto banco = testsupport::conectaArquivo(inst.databasePath(2014));
    // The workbook is made before the year is changed, while the database still agrees with the
    // 2014 passed here. It goes to a folder of its own because the output folder must still be
    // empty after every run.
    const QString planilha = siconfi::EscrevePlanilhaDemo(*banco, 2014, modelos.path());
    // Only the content changes: the file keeps the name ZORV2014.FDB, so the configured year still
    // leads to it.
    banco->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET MEXER = '2016'"));
    // The store's rows and the newest transaction that wrote one of them.
    auto armazenadas = [&] {
        TSQLQuery q;
        q.SetSQLConnection(banco.get());
        // The count alone would miss a row rewritten in place. RDB$RECORD_VERSION holds the
        // transaction that wrote a row, so such a rewrite turns, say, 12/340 into 12/355.
        q.SQL.SetText(QStringLiteral("SELECT COUNT(*), MAX(RDB$RECORD_VERSION) FROM XMLFORFILES"));
        q.Open();
        const QString r = q.Fields()[0]->AsString() + QLatin1Char('/') + q.Fields()[1]->AsString();
        q.Close();
        // Dropping the connection too makes the next call read in a new transaction, which sees
        // whatever a run has committed meanwhile.
        banco->Close();
        return r;
    };
    // Taken after the workbook and the year change, so the test's own writes are part of the
    // baseline.
    const QString antes = armazenadas();

    struct Caso {
        QString programa;
        QStringList args;
    };
    const QString pasta = saida.path();
    const Caso casos[] = {
        {testsupport::ProgramaFerramentaAnexo(),
         {QStringLiteral("--anexo"), QStringLiteral("RREO1"), QStringLiteral("--periodo"), QStringLiteral("6"),
          QStringLiteral("--saida"), pasta}},
        {testsupport::ProgramaExporta(),
         {QStringLiteral("sigap"), QStringLiteral("--tipo"), QStringLiteral("BIM"), QStringLiteral("--ref"),
          QStringLiteral("6"), QStringLiteral("--saida"), pasta}},
        {testsupport::ProgramaExporta(),
         {QStringLiteral("tcems"), QStringLiteral("--tipo"), QStringLiteral("QUA"), QStringLiteral("--ref"),
          QStringLiteral("1"), QStringLiteral("--saida"), pasta}},
        {testsupport::ProgramaExporta(),
         {QStringLiteral("siconfi"), QStringLiteral("--planilha"), planilha, QStringLiteral("--saida"), pasta}},
        {testsupport::ProgramaExporta(), {QStringLiteral("paginas")}},
    };
    for (const Caso &c : casos) {
        // Four of the five cases run the same program, so the first argument is needed to tell
        // which one failed.
        SCOPED_TRACE((QFileInfo(c.programa).fileName() + QLatin1Char(' ') + c.args.first()).toStdString());
        const testsupport::SaidaFerramenta r = testsupport::RodaProgramaDemo(c.programa, inst, c.args);
        ASSERT_TRUE(r.terminou);
        EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(QStringLiteral("O exercício da entidade (CADCLI.MEXER) é 2016")) &&
                    r.erros.contains(QStringLiteral("configurado para o exercício 2014 (ZORV2014.FDB)")))
            << r.erros.toStdString();
        EXPECT_TRUE(r.saida.isEmpty()) << r.saida.toStdString();
        EXPECT_TRUE(QDir(pasta).isEmpty()) << QDir(pasta).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(u' ').toStdString();
        // The paginas request takes no output folder, so the check above cannot catch its pages;
        // they are looked for under the installation.
        EXPECT_FALSE(QFileInfo::exists(inst.baseDir() + QStringLiteral("PAGINA"))) << "publication pages written";
        EXPECT_EQ(armazenadas(), antes);
    }
}

// Without ZORV.INI the tools cannot run; it is no wrong request: exit 1, the
// file and the key named, no usage.
TEST(ExercicioDaBase, AMissingIniIsToldWithItsKeyAndExitOne)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable() || !testsupport::FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-exporta or w284-anexo not built";
    testsupport::DemoInstallation inst;
    // An assertion, because with the file still in place the runs would not meet the failure
    // tested here.
    ASSERT_TRUE(QFile::remove(inst.iniPath()));
    QTemporaryDir saida;
    const std::pair<QString, QStringList> casos[] = {
        {testsupport::ProgramaFerramentaAnexo(),
         {QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("1"),
          QStringLiteral("--saida"), saida.path()}},
        {testsupport::ProgramaExporta(),
         {QStringLiteral("tcems"), QStringLiteral("--tipo"), QStringLiteral("BIM"), QStringLiteral("--ref"),
          QStringLiteral("1"), QStringLiteral("--saida"), saida.path()}},
        {testsupport::ProgramaExporta(), {QStringLiteral("paginas")}},
    };
    for (const auto &[programa, args] : casos) {
        SCOPED_TRACE((QFileInfo(programa).fileName() + QLatin1Char(' ') + args.first()).toStdString());
        const testsupport::SaidaFerramenta r = testsupport::RodaProgramaDemo(programa, inst, args);
        ASSERT_TRUE(r.terminou);
        EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
        // The path is still known after the removal, and the message must give it in full.
        EXPECT_TRUE(r.erros.contains(QStringLiteral("O arquivo de configuração %1 não foi encontrado").arg(inst.iniPath())))
            << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(QStringLiteral("seção [ZORV], chave Ano"))) << r.erros.toStdString();
        EXPECT_FALSE(r.erros.contains(QStringLiteral("uso:"))) << r.erros.toStdString();
        // The explanation belongs on the error stream; standard output stays empty even when the
        // run fails this early.
        EXPECT_TRUE(r.saida.isEmpty()) << r.saida.toStdString();
    }
}
