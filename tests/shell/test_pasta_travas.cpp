// The engine's lock folder after a process died inside the engine's lock:
// a start in the default folder works, one in a folder the user named ends
// within a minute with a message naming the folder and who still uses it,
// and the folders of ended processes do not pile up.
//
// A stuck folder is made as a killed process leaves it: a process stays
// attached (isql-fb), and the mutex of the shared trace file is marked as
// held by a thread that no longer exists.

#include "AmbienteShell.h"

#include "sqlset/fb/LockFolder.h"
#include "support/ProgramaAnexo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <memory>

namespace {

QString binarioTravas(const QString &relativo)
{
    return qEnvironmentVariable("W284_BINARY_DIR") + QLatin1Char('/') + relativo;
}

// The pid of a process that has ended: no thread has that id now.
qint32 idMorto()
{
    QProcess p;
    p.start(QStringLiteral("true"));
    p.waitForStarted();
    const qint32 id = qint32(p.processId());
    p.waitForFinished();
    return id;
}

// Marks the mutex of the trace file (after the 16-byte header: lock word,
// count, owner) as held by a dead thread, the waiters' bit set.
bool prendeTrace(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(16))
        return false;
    const qint32 palavras[3] = {2, 0, idMorto()};
    return f.write(reinterpret_cast<const char *>(palavras), sizeof palavras) == qint64(sizeof palavras);
}

// A process that stays attached to a database through `pasta` (isql-fb
// waiting on its input) until the object goes.
class ProcessoAnexado
{
public:
    ProcessoAnexado(const QString &pasta, const QString &banco)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), pasta);
        m_p.setProcessEnvironment(env);
        m_p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), banco});
        m_p.waitForStarted();
        m_p.write("SELECT 1 FROM RDB$DATABASE;\n");
        m_p.waitForBytesWritten();
        // Attached once it answered.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && !m_p.readAllStandardOutput().contains('1') && m_p.state() == QProcess::Running)
            m_p.waitForReadyRead(500);
    }
    ~ProcessoAnexado()
    {
        m_p.kill();
        m_p.waitForFinished();
    }
    bool anexado() const { return m_p.state() == QProcess::Running; }

private:
    QProcess m_p;
};

// Holds a lock on a file (shared, as an engine still using it does; or
// exclusive, as a live owner does) until the object goes. Held by this
// process: a lock on its own open file stands against every other opening,
// this process's included, and nothing outlives the test.
class Trava
{
public:
    Trava(const QString &arquivo, int modo) : m_fd(::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CLOEXEC))
    {
        m_ok = m_fd >= 0 && ::flock(m_fd, modo | LOCK_NB) == 0;
    }
    ~Trava()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Trava(const Trava &) = delete;
    Trava &operator=(const Trava &) = delete;
    bool ok() const { return m_ok; }

private:
    int m_fd;
    bool m_ok = false;
};

struct Fim {
    bool terminou = false;
    int codigo = -1;
    qint64 ms = 0;
    QString erro;
};

// Runs a program and kills it if it has not ended after `limite` ms.
Fim roda(const QString &programa, const QStringList &args, const QProcessEnvironment &env, int limite)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    Fim f;
    f.terminou = p.waitForFinished(limite) && p.exitStatus() == QProcess::NormalExit;
    f.ms = t.elapsed();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    f.codigo = f.terminou ? p.exitCode() : -1;
    f.erro = QString::fromUtf8(p.readAllStandardError());
    return f;
}

QStringList pastasPrivadas(const QString &pai)
{
    return QDir(pai).entryList(QStringList{QStringLiteral("*-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

class PastaTravas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
            GTEST_SKIP() << "isql-fb is not installed";
        if (!testsupport::FerramentaAnexoConstruida())
            GTEST_SKIP() << "w284-anexo not built";
        // The attached process works on a database of its own: the run's are
        // opened by the program.
        outro = raiz.filePath(QStringLiteral("OUTRO.FDB"));
        ASSERT_TRUE(QFile::copy(amb.banco(2013), outro));
    }

    // A stuck folder: a process attached through it and the trace mutex held
    // by a dead thread.
    std::unique_ptr<ProcessoAnexado> prende(const QString &pasta)
    {
        QDir().mkpath(pasta);
        auto anexado = std::make_unique<ProcessoAnexado>(pasta, outro);
        EXPECT_TRUE(anexado->anexado());
        EXPECT_TRUE(prendeTrace(pasta + QStringLiteral("/fb12_trace")));
        return anexado;
    }

    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("W284_CONFIG_DIR"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        env.remove(QStringLiteral("W284_FIREBIRD_LOCK_PROPRIA"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao());
        return env;
    }
    QString execucao() const { return raiz.filePath(QStringLiteral("run")); }
    QString pai() const { return execucao() + QStringLiteral("/w284-firebird"); }
    QStringList anexoRreo1() const
    {
        return {QStringLiteral("--config"), amb.config(), QStringLiteral("--anexo"), QStringLiteral("RREO1"),
                QStringLiteral("--periodo"), QStringLiteral("2"), QStringLiteral("--saida"), raiz.filePath(QStringLiteral("saida"))};
    }

    QTemporaryDir raiz;
    AmbienteShell amb;
    QString outro;
};

// A start in the default folder: the folder the program used to share is
// stuck (a process attached, the mutex held by a dead thread), and so is the
// folder a killed run left behind, still held open by another process. The
// start works, and removes the dead run's folder and, at its end, its own.
TEST_F(PastaTravas, DefaultFolderStartsAfterAProcessDiedInTheEnginesLock)
{
    ASSERT_TRUE(QDir().mkpath(execucao()));
    const auto antigo = prende(pai());

    const QString morta = pai() + QStringLiteral("/1-1");
    ASSERT_TRUE(QDir().mkpath(morta));
    ASSERT_TRUE(QFile::copy(pai() + QStringLiteral("/fb12_trace"), morta + QStringLiteral("/fb12_trace")));
    for (const char *nome : {".w284-dono", "fb_trace_aBc123", "fb_trace_dEf456"}) {
        QFile f(morta + QLatin1Char('/') + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Trava segura(morta + QStringLiteral("/fb12_trace"), LOCK_SH);
    ASSERT_TRUE(segura.ok());

    const Fim f = roda(testsupport::ProgramaFerramentaAnexo(), anexoRreo1(), ambiente(), 120000);
    ASSERT_TRUE(f.terminou) << "the start waited on the stuck folder";
    EXPECT_EQ(f.codigo, 0) << f.erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(morta));
    EXPECT_TRUE(pastasPrivadas(pai()).isEmpty()) << pastasPrivadas(pai()).join(QLatin1Char(' ')).toStdString();
}

// A folder the user named is the user's: when it is stuck, the tool and the
// window end within a minute, with code 1 and a message naming the folder
// (and, from the tool, the process that still uses it).
TEST_F(PastaTravas, NamedStuckFolderEndsTheToolWithinAMinuteNamingItAndItsUsers)
{
    const QString pasta = raiz.filePath(QStringLiteral("nomeada"));
    const auto anexado = prende(pasta);
    QProcessEnvironment env = ambiente();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), pasta);

    const Fim f = roda(testsupport::ProgramaFerramentaAnexo(), anexoRreo1(), env, 90000);
    ASSERT_TRUE(f.terminou) << "the tool waited silently";
    EXPECT_LT(f.ms, 60000);
    EXPECT_EQ(f.codigo, 1);
    EXPECT_TRUE(f.erro.contains(pasta)) << f.erro.toStdString();
    EXPECT_TRUE(f.erro.contains(QStringLiteral("(isql-fb)"))) << f.erro.toStdString();
}

TEST_F(PastaTravas, NamedStuckFolderEndsTheWindowWithinAMinuteAfterItsMessage)
{
    const QString w284 = binarioTravas(QStringLiteral("src/W284"));
    if (!QFileInfo(w284).isExecutable())
        GTEST_SKIP() << "W284 not built";
    const QString pasta = raiz.filePath(QStringLiteral("nomeada"));
    const auto anexado = prende(pasta);
    QProcessEnvironment env = ambiente();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), pasta);
    env.insert(QStringLiteral("W284_CONFIG_DIR"), amb.config());
    env.insert(QStringLiteral("W284_HANDSHAKE_DIR"), amb.canais());
    env.insert(QStringLiteral("W284_MENSAGENS"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const Fim f = roda(w284, {QStringLiteral("ZORV8"), QStringLiteral("ADMIN")}, env, 90000);
    ASSERT_TRUE(f.terminou) << "the window waited silently";
    EXPECT_LT(f.ms, 60000);
    EXPECT_EQ(f.codigo, 1);
    EXPECT_TRUE(f.erro.contains(QStringLiteral("[Erro na Base de Dados]"))) << f.erro.toStdString();
    EXPECT_TRUE(f.erro.contains(pasta)) << f.erro.toStdString();
}

// Runs killed at random moments while another process stays attached
// through the same folder; then a start must finish: in the default folder
// it works, and no killed run's folder is left; in a named folder it works
// or, if a kill landed inside the engine's lock, ends within a minute naming
// the folder.
TEST_F(PastaTravas, StartFinishesAfterRunsKilledAtRandomMoments)
{
    ASSERT_TRUE(QDir().mkpath(execucao()));
    const QString nomeada = raiz.filePath(QStringLiteral("nomeada"));
    for (const bool padrao : {true, false}) {
        const QString pasta = padrao ? pai() : nomeada;
        QDir().mkpath(pasta);
        ProcessoAnexado anexado(pasta, outro);
        QProcessEnvironment env = ambiente();
        if (!padrao)
            env.insert(QStringLiteral("FIREBIRD_LOCK"), pasta);
        for (int i = 0; i < 8; ++i) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(testsupport::ProgramaFerramentaAnexo(), anexoRreo1());
            ASSERT_TRUE(p.waitForStarted());
            QThread::msleep(QRandomGenerator::global()->bounded(50, 1500));
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
        }
        const Fim f = roda(testsupport::ProgramaFerramentaAnexo(), anexoRreo1(), env, 90000);
        ASSERT_TRUE(f.terminou) << (padrao ? "default" : "named") << " folder: the start waited";
        EXPECT_LT(f.ms, 60000);
        if (padrao) {
            EXPECT_EQ(f.codigo, 0) << f.erro.toStdString();
            EXPECT_TRUE(pastasPrivadas(pai()).isEmpty()) << pastasPrivadas(pai()).join(QLatin1Char(' ')).toStdString();
        } else {
            EXPECT_TRUE(f.codigo == 0 || (f.codigo == 1 && f.erro.contains(pasta))) << f.erro.toStdString();
        }
    }
}

// The folders of ended processes go, whatever is left in them (the engine's
// trace files of killed processes among them); a live process's folder, one
// still being made, and anything else in the parent stay.
TEST(PastaTravasPrivadas, StartRemovesOnlyTheFoldersOfEndedProcesses)
{
    QTemporaryDir pai;
    auto pasta = [&](const QString &nome, const QStringList &arquivos) {
        QDir().mkpath(pai.filePath(nome));
        for (const QString &a : arquivos) {
            QFile f(pai.filePath(nome + QLatin1Char('/') + a));
            f.open(QIODevice::WriteOnly);
        }
    };
    pasta(QStringLiteral("111-222"), {QStringLiteral(".w284-dono"), QStringLiteral("fb_trace_x1"), QStringLiteral("fb12_trace")});
    pasta(QStringLiteral("333-444"), {QStringLiteral(".w284-dono")});
    pasta(QStringLiteral("999999999-1"), {QStringLiteral("fb_trace_x2")});  // no owner file, no such process
    // Being made by a live process: no owner file yet.
    QProcess fazendoProcesso;
    fazendoProcesso.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(fazendoProcesso.waitForStarted());
    QFile stat(QStringLiteral("/proc/%1/stat").arg(fazendoProcesso.processId()));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QByteArray linha = stat.readAll();
    const QString inicio = QString::fromLatin1(linha.mid(linha.lastIndexOf(')') + 2).split(' ').at(19));
    const QString fazendo = QStringLiteral("%1-%2").arg(fazendoProcesso.processId()).arg(inicio);
    pasta(fazendo, {});
    pasta(QStringLiteral("outra"), {QStringLiteral("x")});
    QFile solto(pai.filePath(QStringLiteral("fb12_trace")));
    ASSERT_TRUE(solto.open(QIODevice::WriteOnly));

    // 333-444's process lives: it holds its owner file locked.
    auto vivo = std::make_unique<Trava>(pai.filePath(QStringLiteral("333-444/.w284-dono")), LOCK_EX);
    ASSERT_TRUE(vivo->ok());

    EXPECT_EQ(fb::removeDeadLockFolders(pai.path()), 2);
    vivo.reset();
    fazendoProcesso.kill();
    fazendoProcesso.waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(pai.filePath(QStringLiteral("111-222"))));
    EXPECT_FALSE(QFileInfo::exists(pai.filePath(QStringLiteral("999999999-1"))));
    EXPECT_TRUE(QFileInfo::exists(pai.filePath(QStringLiteral("333-444/.w284-dono"))));
    EXPECT_TRUE(QFileInfo::exists(pai.filePath(fazendo)));
    EXPECT_TRUE(QFileInfo::exists(pai.filePath(QStringLiteral("outra/x"))));
    EXPECT_TRUE(QFileInfo::exists(pai.filePath(QStringLiteral("fb12_trace"))));
    // Their processes gone, the next start removes them.
    EXPECT_EQ(fb::removeDeadLockFolders(pai.path()), 2);
}

// Engines that share files between processes need one lock folder for all
// of them: the program then keeps to the per-user folder.
TEST(PastaTravasPrivadas, EngineModeThatSharesFilesIsRead)
{
    const struct {
        const char *conf;
        bool compartilha;
    } casos[] = {
        {"", false},
        {"#ServerMode = Super\n", false},
        {"ServerMode = Super\n", false},
        {"ServerMode = SuperClassic\n", true},
        {"servermode=classic # comment\n", true},
        {"ServerMode = ThreadedShared\n", true},
        {"ServerMode = MultiProcess\n", true},
        {"ServerMode = SuperClassic\nServerMode = Super\n", false},
        {"# ServerMode = SuperClassic\n", false},
    };
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("firebird.conf"));
    for (const auto &c : casos) {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conf);
        f.close();
        EXPECT_EQ(fb::engineSharesFiles(conf), c.compartilha) << c.conf;
    }
    EXPECT_FALSE(fb::engineSharesFiles(dir.filePath(QStringLiteral("none.conf"))));
}

} // namespace
