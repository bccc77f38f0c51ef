// Nothing lost, nothing reported done that is not: the headless print of
// RREO annex I on a demo installation, on a full file system and killed at
// several moments of its run. Each time the previous PDF, import text file
// and stored tables must be found whole, and a run that could not write its
// files must say so and end non-zero.

#include "support/DemoConexao.h"
#include "support/DemoFixture.h"
#include "support/ProgramaAnexo.h"

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Every stored table of annex I, read on a connection of the test's own.
QMap<QString, QByteArray> tabelasAnexo1(const QString &banco)
{
    const std::unique_ptr<TSQLConnection> c = testsupport::conectaArquivo(banco, QStringLiteral("Verifica"));
    TSQLQuery q;
    q.SetSQLConnection(c.get());
    q.MaxBlobSize = -1;
    q.SQL.SetText(QStringLiteral("SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO LIKE 'RREO_ANEXO01%'"));
    q.Open();
    QMap<QString, QByteArray> r;
    for (; !q.Eof(); q.Next())
        r.insert(q.Fields()[0]->AsString().trimmed(), q.Fields()[1]->AsBytes());
    q.Close();
    c->Close();
    return r;
}

QByteArray conteudo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class ExecucaoDuravel : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::FerramentaAnexoConstruida())
            GTEST_SKIP() << "w284-anexo not built";
        saida = inst.root() + QStringLiteral("/saida");
        // The run whose files and tables must survive what follows.
        const testsupport::SaidaFerramenta r = roda({QStringLiteral("--saida"), saida});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        pdf = conteudo(saida + QStringLiteral("/STN_RREO_ANX012.PDF"));
        txt = conteudo(saida + QStringLiteral("/AN01-560.TXT"));
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        ASSERT_NE(txt, "<ausente>");
        tabelas = tabelasAnexo1(inst.databasePath(2014));
        ASSERT_TRUE(tabelas.contains(QStringLiteral("RREO_ANEXO01_REC.XML")));
    }

    testsupport::SaidaFerramenta roda(const QStringList &mais)
    {
        return testsupport::RodaFerramentaAnexo(
            inst, QStringList{QStringLiteral("--anexo"), QStringLiteral("RREO1"), QStringLiteral("--periodo"), QStringLiteral("2")} +
                      mais);
    }

    // The same run as roda's, left running for the test to end it.
    void iniciaExecucao(QProcess &p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("W284_CONFIG_DIR"));
        p.setProcessEnvironment(env);
        p.start(testsupport::ProgramaFerramentaAnexo(),
                {QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), QStringLiteral("RREO1"),
                 QStringLiteral("--periodo"), QStringLiteral("2"), QStringLiteral("--saida"), saida});
    }

    testsupport::DemoInstallation inst;
    QString saida;
    QByteArray pdf, txt;
    QMap<QString, QByteArray> tabelas;
};

// A file system of its own, too small for the run, mounted in a private
// namespace for the program only (no privilege needed where user namespaces
// are allowed): first the PDF's folder is full, then only the import file's.
TEST_F(ExecucaoDuravel, FullDiskKeepsThePreviousFilesAndTablesAndEndsNonZero)
{
    QProcess teste;
    teste.start(QStringLiteral("unshare"), {QStringLiteral("-Urm"), QStringLiteral("true")});
    if (!teste.waitForFinished(10000) || teste.exitStatus() != QProcess::NormalExit || teste.exitCode() != 0)
        GTEST_SKIP() << "no private mount namespace here; the full disk is covered by the writers' own test";

    const QString cheio = inst.root() + QStringLiteral("/cheio");
    ASSERT_TRUE(QDir().mkpath(cheio));
    // Mounts a 1 MB file system on the folder, puts the previous files in
    // it, fills what is left and runs the program; prints what it found, for
    // the folder is gone once the namespace ends.
    const QString script = QStringLiteral(
        "set -u; D=\"$1\"; shift; mount -t tmpfs -o size=1m tmpfs \"$D\" || exit 77\n"
        "cp \"$PREV_PDF\" \"$D/STN_RREO_ANX012.PDF\"; cp \"$PREV_TXT\" \"$D/AN01-560.TXT\"\n"
        "dd if=/dev/zero of=\"$D/enche\" bs=4k >/dev/null 2>&1\n"
        "\"$@\"; echo \"codigo=$?\"\n"
        "cmp -s \"$PREV_PDF\" \"$D/STN_RREO_ANX012.PDF\" && echo pdf-igual\n"
        "cmp -s \"$PREV_TXT\" \"$D/AN01-560.TXT\" && echo txt-igual\n"
        "echo \"temporarios=$(ls -a \"$D\" | grep -c '\\.tmp$')\"\n");
    auto rodaCheio = [&](const QStringList &argumentos) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("W284_CONFIG_DIR"));
        env.insert(QStringLiteral("PREV_PDF"), saida + QStringLiteral("/STN_RREO_ANX012.PDF"));
        env.insert(QStringLiteral("PREV_TXT"), saida + QStringLiteral("/AN01-560.TXT"));
        // The database's lock files of its own: those of the test's folder
        // belong to a user that the namespace does not know. The test holds
        // no connection while the program runs.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), inst.root() + QStringLiteral("/travas"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("unshare"),
                QStringList{QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), cheio,
                            testsupport::ProgramaFerramentaAnexo(), QStringLiteral("--config"), inst.configDir(),
                            QStringLiteral("--anexo"), QStringLiteral("RREO1"), QStringLiteral("--periodo"), QStringLiteral("2")} +
                    argumentos);
        EXPECT_TRUE(p.waitForFinished(180000));
        return std::make_pair(QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()));
    };

    // Everything into the full folder: the PDF is the first file and fails.
    auto [out, err] = rodaCheio({QStringLiteral("--saida"), cheio});
    if (out.isEmpty() && err.contains(QStringLiteral("mount")))
        GTEST_SKIP() << "tmpfs cannot be mounted here: " << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("codigo=1"))) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("pdf-igual"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("txt-igual"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("temporarios=0"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("PDF: "))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Tabela: "))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("STN_RREO_ANX012.PDF"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("não há espaço livre no disco"))) << err.toStdString();
    EXPECT_EQ(tabelasAnexo1(inst.databasePath(2014)), tabelas);

    // The PDF in the program's own folder, the import file into the full
    // export folder: the file is told as not written, the run ends non-zero.
    inst.writeIni(QStringLiteral("2014"), QStringLiteral("[EXPORTACAO]\r\nPUBLICA=") + cheio + QLatin1Char('/'));
    std::tie(out, err) = rodaCheio({});
    EXPECT_TRUE(out.contains(QStringLiteral("codigo=1"))) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("txt-igual"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("temporarios=0"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Arquivo: "))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("AN01-560.TXT"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("não há espaço livre no disco"))) << err.toStdString();
}

// Killed at several moments of its run, the program leaves every stored
// table of the annex as the previous run stored it (a run stores its tables
// in one transaction at its end, and the same request stores the same
// tables), and never one of them empty.
TEST_F(ExecucaoDuravel, KilledRunLeavesTheStoredTablesWhole)
{
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(roda({QStringLiteral("--saida"), saida}).codigo, 0);
    const qint64 duracao = relogio.elapsed();
    const QMap<QString, QByteArray> completas = tabelasAnexo1(inst.databasePath(2014));
    ASSERT_EQ(completas.keys(), tabelas.keys());

    for (const double fracao : {0.35, 0.55, 0.75, 0.9}) {
        SCOPED_TRACE(fracao);
        QProcess p;
        iniciaExecucao(p);
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(duracao * fracao));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(30000);
        const QMap<QString, QByteArray> depois = tabelasAnexo1(inst.databasePath(2014));
        ASSERT_EQ(depois.keys(), completas.keys());
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            EXPECT_TRUE(it.value() == completas.value(it.key()) || it.value() == tabelas.value(it.key()))
                << it.key().toStdString();
        // The PDF and the import file are whole, old or new.
        EXPECT_TRUE(conteudo(saida + QStringLiteral("/STN_RREO_ANX012.PDF")).startsWith("%PDF-"));
        EXPECT_EQ(conteudo(saida + QStringLiteral("/AN01-560.TXT")).count('\n'), txt.count('\n'));
    }
}

// Once a run has the database open the client library has taken SIGTERM and
// SIGINT over; the run still ends killed by the signal, never with the code
// of a success, and what it stores stays whole.
TEST_F(ExecucaoDuravel, TermOrInterruptEndsTheRunAsKilled)
{
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        QProcess p;
        iniciaExecucao(p);
        ASSERT_TRUE(p.waitForStarted());
        const QString base = QFileInfo(inst.databasePath(2014)).canonicalFilePath();
        const auto abriu = [&] {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(p.processId()));
            for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
                if (fd.symLinkTarget() == base)
                    return true;
            return false;
        };
        bool aberta = false;
        for (int i = 0; i < 3000 && !(aberta = abriu()) && p.state() == QProcess::Running; ++i)
            QThread::msleep(5);
        ASSERT_TRUE(aberta) << "the run never opened " << base.toStdString();
        ::kill(static_cast<pid_t>(p.processId()), sinal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "code " << p.exitCode();
        const QMap<QString, QByteArray> depois = tabelasAnexo1(inst.databasePath(2014));
        EXPECT_EQ(depois.keys(), tabelas.keys());
    }
}

} // namespace
