// Nothing lost, nothing reported done that is not: the headless print of
// statements on a demo installation, on a full file system and killed at
// random moments of their runs. Each time every stored table and file must
// be found whole, either as the previous run left it or as the new run makes
// it, never missing; a run that could not write its files must say so, end
// non-zero and leave every previous table and file as it was.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoFixture.h"
#include "support/ProgramaAnexo.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray conteudo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The files of a folder: import files with their moment of issue masked, a
// PDF as "whole" or "broken", anything else as it is.
QMap<QString, QString> arquivos(const QString &pasta)
{
    QMap<QString, QString> r;
    for (const QFileInfo &fi : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString nome = fi.fileName();
        if (nome.endsWith(QLatin1String(".tmp")))
            continue; // a killed run's temporary, cleared by a later write

        if (nome.endsWith(QLatin1String(".PDF"))) {
            const QByteArray b = conteudo(fi.filePath());
            r.insert(nome, b.startsWith("%PDF-") && b.right(64).contains("%%EOF") ? QStringLiteral("whole") : QStringLiteral("broken"));
        } else if (nome.endsWith(QLatin1String(".TXT"))) {
            r.insert(nome, testsupport::arquivoSemMomento(fi.filePath()));
        } else {
            r.insert(nome, QString::fromLatin1(conteudo(fi.filePath()).toHex()));
        }
    }
    return r;
}

class ExecucaoDuravel : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::FerramentaAnexoConstruida())
            GTEST_SKIP() << "w284-anexo not built";
        saida = inst.root() + QStringLiteral("/saida");
    }

    testsupport::SaidaFerramenta roda(const QString &anexo, const QString &periodo, const QStringList &mais = {})
    {
        return testsupport::RodaFerramentaAnexo(
            inst, QStringList{QStringLiteral("--anexo"), anexo, QStringLiteral("--periodo"), periodo} + mais);
    }
    // A run into the output folder that must complete.
    void completa(const QString &anexo, const QString &periodo)
    {
        const testsupport::SaidaFerramenta r = roda(anexo, periodo, {QStringLiteral("--saida"), saida});
        ASSERT_EQ(r.codigo, 0) << anexo.toStdString() << " " << periodo.toStdString() << ": " << r.erros.toStdString();
    }
    QMap<QString, QByteArray> tabelasDe(const QString &prefixo)
    {
        return testsupport::tabelasArmazenadas(inst.databasePath(2014), prefixo);
    }

    // The same run as roda's into the output folder, left running for the test to end it.
    void iniciaExecucao(QProcess &p, const QString &anexo = QStringLiteral("RREO1"), const QString &periodo = QStringLiteral("2"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("W284_CONFIG_DIR"));
        // A run the test may kill gets a lock folder of its own: a kill inside
        // the engine's lock must not stall the tests beside it.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), inst.root() + QStringLiteral("/travas-morta-%1").arg(++mortas));
        p.setProcessEnvironment(env);
        p.start(testsupport::ProgramaFerramentaAnexo(),
                {QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), anexo, QStringLiteral("--periodo"), periodo,
                 QStringLiteral("--saida"), saida});
    }

    testsupport::DemoInstallation inst;
    QString saida;
    int mortas = 0;
};

// A file system of its own, too small for the run, mounted in a private
// namespace for the program only (no privilege needed where user namespaces
// are allowed). The previous run's files are copied into it before it is
// filled. Each statement is printed for one period, then for another into
// the full folder: the run ends non-zero naming the file and the cause, and
// every stored table of the statement and every file in the folder are the
// previous run's. For annex I, then, only the import file's folder is full
// (the PDF has room): the same.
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
        "cp \"$ANTES\"/* \"$D\"/\n"
        "dd if=/dev/zero of=\"$D/enche\" bs=4k >/dev/null 2>&1\n"
        "\"$@\"; echo \"codigo=$?\"\n"
        "for f in \"$ANTES\"/*; do n=$(basename \"$f\"); cmp -s \"$f\" \"$D/$n\" || echo \"mudou=$n\"; done\n"
        "for f in \"$D\"/*; do n=$(basename \"$f\"); [ \"$n\" = enche ] || [ -e \"$ANTES/$n\" ] || echo \"novo=$n\"; done\n"
        "echo \"temporarios=$(ls -a \"$D\" | grep -c '\\.tmp$')\"\n");
    auto rodaCheio = [&](const QStringList &argumentos) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("W284_CONFIG_DIR"));
        env.insert(QStringLiteral("ANTES"), saida);
        // The database's lock files of its own: those of the test's folder
        // belong to a user that the namespace does not know. The test holds
        // no connection while the program runs.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), inst.root() + QStringLiteral("/travas"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("unshare"),
                QStringList{QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), cheio,
                            testsupport::ProgramaFerramentaAnexo(), QStringLiteral("--config"), inst.configDir()} +
                    argumentos);
        EXPECT_TRUE(p.waitForFinished(180000));
        return std::make_pair(QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()));
    };
    auto confere = [&](const QString &out, const QString &err, const QString &arquivo) {
        EXPECT_TRUE(out.contains(QStringLiteral("codigo=1"))) << out.toStdString() << err.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("mudou="))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("novo="))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("temporarios=0"))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("PDF: "))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("Arquivo: "))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("Tabela: "))) << out.toStdString();
        EXPECT_TRUE(err.contains(arquivo)) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("não há espaço livre no disco"))) << err.toStdString();
    };

    struct Caso {
        const char *anexo, *anterior, *periodo, *prefixo, *primeiro;
    };
    // RGF III, printed for the first time, reads the net current revenue
    // annex III of the RREO stores.
    completa(QStringLiteral("RREO3"), QStringLiteral("6"));
    for (const Caso &c : {Caso{"RREO1", "2", "3", "RREO_ANEXO01", "STN_RREO_ANX013.PDF"},
                          Caso{"RREO8", "1", "2", "RREO_ANEXO08", "STN_RREO_ANX082.PDF"},
                          Caso{"RGF3", nullptr, "3", "RGF_", "STN_RGF_ANX03_3QUAD.PDF"}}) {
        SCOPED_TRACE(c.anexo);
        if (c.anterior)
            completa(QString::fromLatin1(c.anexo), QString::fromLatin1(c.anterior));
        const QMap<QString, QByteArray> antes = tabelasDe(QString::fromLatin1(c.prefixo));
        auto [out, err] = rodaCheio({QStringLiteral("--anexo"), QString::fromLatin1(c.anexo), QStringLiteral("--periodo"),
                                     QString::fromLatin1(c.periodo), QStringLiteral("--saida"), cheio});
        if (out.isEmpty() && err.contains(QStringLiteral("mount")))
            GTEST_SKIP() << "tmpfs cannot be mounted here: " << err.toStdString();
        confere(out, err, QString::fromLatin1(c.primeiro));
        EXPECT_EQ(tabelasDe(QString::fromLatin1(c.prefixo)), antes);
    }

    // Annex I's PDF in the program's own folder, where there is room; its
    // import file into the full export folder.
    completa(QStringLiteral("RREO1"), QStringLiteral("2"));
    const QMap<QString, QByteArray> antes = tabelasDe(QStringLiteral("RREO_ANEXO01"));
    inst.writeIni(QStringLiteral("2014"), QStringLiteral("[EXPORTACAO]\r\nPUBLICA=") + cheio + QLatin1Char('/'));
    auto [out, err] = rodaCheio({QStringLiteral("--anexo"), QStringLiteral("RREO1"), QStringLiteral("--periodo"), QStringLiteral("3")});
    confere(out, err, QStringLiteral("AN01-560.TXT"));
    EXPECT_EQ(tabelasDe(QStringLiteral("RREO_ANEXO01")), antes);
    QStringList pdfs;
    for (QDirIterator it(inst.root(), {QStringLiteral("STN_RREO_ANX013.PDF*")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pdfs << it.next();
    EXPECT_EQ(pdfs, QStringList()) << "the PDF that had room is not put in place either";
}

// Killed at random moments of its run, the program leaves every stored table
// of the statement and every file of its output folder whole, as the
// previous run left it or as the interrupted run makes it, never missing nor
// broken. Each statement's previous run is for one period and the killed
// runs for another, so that the two versions differ.
TEST_F(ExecucaoDuravel, KilledRunLeavesEveryTableAndFileWhole)
{
    const quint32 semente = QRandomGenerator::global()->generate();
    SCOPED_TRACE(semente);
    QRandomGenerator aleatorio(semente);
    struct Caso {
        const char *anexo, *anterior, *periodo, *prefixo;
    };
    for (const Caso &c : {Caso{"RREO1", "2", "3", "RREO_ANEXO01"}, Caso{"RREO8", "1", "2", "RREO_ANEXO08"}}) {
        SCOPED_TRACE(c.anexo);
        const QString anexo = QString::fromLatin1(c.anexo), periodo = QString::fromLatin1(c.periodo),
                      prefixo = QString::fromLatin1(c.prefixo);
        // The new version, and how long its run takes.
        QElapsedTimer relogio;
        relogio.start();
        completa(anexo, periodo);
        const qint64 duracao = relogio.elapsed();
        const QMap<QString, QByteArray> novas = tabelasDe(prefixo);
        const QMap<QString, QString> arquivosNovos = arquivos(saida);
        // The previous version, over it.
        completa(anexo, QString::fromLatin1(c.anterior));
        QMap<QString, QByteArray> anteriores = tabelasDe(prefixo);
        QMap<QString, QString> arquivosAnteriores = arquivos(saida);
        ASSERT_NE(anteriores, novas);

        for (int vez = 0; vez < 5; ++vez) {
            const double fracao = 0.2 + 0.9 * aleatorio.generateDouble();
            SCOPED_TRACE(fracao);
            QProcess p;
            iniciaExecucao(p, anexo, periodo);
            ASSERT_TRUE(p.waitForStarted());
            QThread::msleep(static_cast<unsigned long>(double(duracao) * fracao));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            p.waitForFinished(30000);

            const QMap<QString, QByteArray> depois = tabelasDe(prefixo);
            EXPECT_EQ(depois.keys(), anteriores.keys());
            for (auto it = depois.cbegin(); it != depois.cend(); ++it)
                EXPECT_TRUE(it.value() == anteriores.value(it.key()) || it.value() == novas.value(it.key()))
                    << it.key().toStdString();
            const QMap<QString, QString> agora = arquivos(saida);
            for (auto it = arquivosAnteriores.cbegin(); it != arquivosAnteriores.cend(); ++it)
                EXPECT_TRUE(agora.contains(it.key())) << it.key().toStdString() << " missing";
            for (auto it = agora.cbegin(); it != agora.cend(); ++it)
                EXPECT_TRUE(it.value() == arquivosAnteriores.value(it.key()) || it.value() == arquivosNovos.value(it.key()))
                    << it.key().toStdString() << ": " << it.value().left(200).toStdString();
            // Whatever the killed run left is the previous version of the next.
            anteriores = depois;
            arquivosAnteriores = agora;
        }
    }
}

// Once a run has the database open the client library has taken SIGTERM and
// SIGINT over; the run still ends killed by the signal, never with the code
// of a success, and what it stores stays whole.
TEST_F(ExecucaoDuravel, TermOrInterruptEndsTheRunAsKilled)
{
    completa(QStringLiteral("RREO1"), QStringLiteral("2"));
    const QMap<QString, QByteArray> antes = tabelasDe(QStringLiteral("RREO_ANEXO01"));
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
        EXPECT_EQ(tabelasDe(QStringLiteral("RREO_ANEXO01")).keys(), antes.keys());
    }
}

} // namespace
