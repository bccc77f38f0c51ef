// The whole program started by the family main-module stand-in on the demo
// databases: accepted, refused for each reason (with its message), run
// without any main module, and ended by a signal. Needs the built W284 and
// w284-familia programs.

#include "AmbienteShell.h"

#include "shell/Handshake.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <csignal>
#include <QProcessEnvironment>
#include <QThread>
#include <QRegularExpression>

namespace {

QString binario(const QString &relativo)
{
    const QString dir = qEnvironmentVariable("W284_BINARY_DIR");
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + relativo;
}

struct Execucao
{
    int codigo = -1;
    QString erro;
};

// The environment of a headless run on the installation: its configuration
// and handshake folders, message boxes written to the standard error.
QProcessEnvironment ambiente(const AmbienteShell &amb)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("W284_CONFIG_DIR"), amb.config());
    env.insert(QStringLiteral("W284_HANDSHAKE_DIR"), amb.canais());
    env.insert(QStringLiteral("W284_MENSAGENS"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

Execucao executa(const AmbienteShell &amb, const QString &programa, const QStringList &args,
                 const QString &imagem = QString())
{
    QProcess p;
    QProcessEnvironment env = ambiente(amb);
    if (!imagem.isEmpty())
        env.insert(QStringLiteral("W284_SCREENSHOT"), imagem);
    p.setProcessEnvironment(env);
    p.start(programa, args);
    Execucao e;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.erro = QString::fromLocal8Bit(p.readAllStandardError());
    return e;
}

QStringList caixas(const QString &erro)
{
    QStringList r;
    for (const QString &l : erro.split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1Char('[')))
            r << l;
    return r;
}

} // namespace

class Programa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        familia = binario(QStringLiteral("tools/w284-familia"));
        w284 = binario(QStringLiteral("src/W284"));
        if (!QFileInfo(familia).isExecutable() || !QFileInfo(w284).isExecutable())
            GTEST_SKIP() << "W284 and w284-familia are not built";
    }
    QString familia, w284;
};

TEST_F(Programa, StartsThroughTheMainModuleAndShowsTheWindow)
{
    AmbienteShell amb;
    const QString imagem = amb.config() + QStringLiteral("/janela.png");
    const Execucao e = executa(amb, familia, {QStringLiteral("--program"), w284}, imagem);
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(caixas(e.erro).isEmpty()) << e.erro.toStdString();
    QImage png(imagem);
    ASSERT_FALSE(png.isNull());
    EXPECT_GT(png.width(), 300);
}

// A logout, `kill` or Ctrl+C end the program as closing its window does:
// it exits normally, with code 0, not killed by the signal.
TEST_F(Programa, TermAndInterruptSignalsCloseTheProgramCleanly)
{
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        AmbienteShell amb;
        QProcess p;
        p.setProcessEnvironment(ambiente(amb));
        p.start(familia, {QStringLiteral("--program"), w284});
        ASSERT_TRUE(p.waitForStarted());
        // W284 is the family module's child; its window is up well within
        // the wait (the start-up takes under half a second).
        const QString filhos = QStringLiteral("/proc/%1/task/%1/children").arg(p.processId());
        pid_t modulo = 0;
        for (int i = 0; i < 200 && modulo == 0; ++i) {
            QFile f(filhos);
            if (f.open(QIODevice::ReadOnly))
                modulo = static_cast<pid_t>(f.readAll().trimmed().split(' ').value(0).toLongLong());
            if (modulo == 0)
                QThread::msleep(50);
        }
        ASSERT_GT(modulo, 0);
        // A signal that comes before the program has taken it over would kill
        // it, which is not what this test is about: wait, however loaded the
        // machine, until the program catches it (its SigCgt mask says so).
        // Until the child has become W284 it is a fork of the family module,
        // whose own handlers (the database client's) would pass for W284's.
        const QString programa = QFileInfo(w284).canonicalFilePath();
        const auto pega = [modulo, sinal, &programa] {
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(modulo)).symLinkTarget() != programa)
                return false;
            QFile st(QStringLiteral("/proc/%1/status").arg(modulo));
            if (!st.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &linha : st.readAll().split('\n'))
                if (linha.startsWith("SigCgt:"))
                    return ((linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (sinal - 1)) & 1ULL) != 0;
            return false;
        };
        for (int i = 0; i < 1200 && !pega(); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(pega());
        QThread::msleep(500);
        ASSERT_EQ(::kill(modulo, sinal), 0);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // The family module gives back W284's own code: 1 had it been killed.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}

TEST_F(Programa, RefusalsEndTheProgramWithTheirMessages)
{
    AmbienteShell amb;
    const QString so = QStringLiteral("[Atenção] Este Módulo só poderá ser aberto pelo Módulo Principal!!!");
    const QString sem = QStringLiteral("[Atenção] Usuário não tem permissão para abrir o Módulo!!!");
    const QString login = QStringLiteral("[Atenção] Entre com o Usuário e Senha no Módulo Principal!!!");
    struct Caso { const char *opcao; QStringList esperado; };
    const Caso casos[] = {
        {"--wrong-echo", {so, sem}},
        {"--not-logged-in", {login, sem}},
        {"--no-permission", {sem}},
        {"--short-reply", {so, sem}},
    };
    for (const Caso &c : casos) {
        const Execucao e = executa(amb, familia, {QString::fromLatin1(c.opcao), QStringLiteral("--program"), w284});
        EXPECT_EQ(e.codigo, 1) << c.opcao << e.erro.toStdString();
        EXPECT_EQ(caixas(e.erro), c.esperado) << c.opcao << e.erro.toStdString();
    }
    // No main module at all; and "VRET" while only the family main module runs.
    Execucao e = executa(amb, w284, {QStringLiteral("ZORV8"), QStringLiteral("ADMIN")});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_EQ(caixas(e.erro), (QStringList{so, sem})) << e.erro.toStdString();

    QProcess principal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("W284_CONFIG_DIR"), amb.config());
    env.insert(QStringLiteral("W284_HANDSHAKE_DIR"), amb.canais());
    // Killed below: with a lock folder of its own, whatever it is doing then.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), amb.config() + QStringLiteral("/travas-morta"));
    principal.setProcessEnvironment(env);
    principal.start(familia, {});
    ASSERT_TRUE(principal.waitForStarted());
    for (int i = 0; i < 100 && !QFileInfo::exists(handshake::nomeCanal(QStringLiteral("TFrmPrincipalZORV8"))); ++i)
        QThread::msleep(50);
    e = executa(amb, w284, {QStringLiteral("VRET"), QStringLiteral("ADMIN")});
    principal.kill();
    principal.waitForFinished();
    EXPECT_EQ(e.codigo, 1);
    EXPECT_EQ(caixas(e.erro), (QStringList{so, sem})) << e.erro.toStdString();
}

TEST_F(Programa, UnknownUserIsNotLoggedIn)
{
    AmbienteShell amb;
    const Execucao e = executa(amb, familia, {QStringLiteral("--user"), QStringLiteral("NINGUEM"),
                                              QStringLiteral("--program"), w284});
    EXPECT_EQ(e.codigo, 2);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("NINGUEM"))) << e.erro.toStdString();
}

TEST_F(Programa, AWrongExerciseIsOneMessageNamingTheYearAndTheFile)
{
    AmbienteShell amb;
    auto configuraAno = [&](const QString &ano) {
        const QString ini = amb.config() + QStringLiteral("/ZORV.INI");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString texto = QString::fromLatin1(f.readAll());
        f.close();
        texto.replace(QRegularExpression(QStringLiteral("(?m)^ano=[^\r\n]*")), QStringLiteral("ano=") + ano);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toLatin1());
    };

    // No database for the year: one box, then the end; the launcher says the
    // same instead of a database error.
    configuraAno(QStringLiteral("2099"));
    Execucao e = executa(amb, w284, {QStringLiteral("ZORV8"), QStringLiteral("ADMIN")});
    EXPECT_EQ(e.codigo, 1);
    QStringList boxes = caixas(e.erro);
    ASSERT_EQ(boxes.size(), 1) << e.erro.toStdString();
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("[Erro na Base de Dados] A Base de Dados do exercício 2099")));
    EXPECT_TRUE(e.erro.contains(QStringLiteral("ZORV2099.FDB"))) << e.erro.toStdString();

    e = executa(amb, familia, {QStringLiteral("--program"), w284});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("exercício 2099"))) << e.erro.toStdString();
    EXPECT_TRUE(e.erro.contains(QStringLiteral("ZORV2099.FDB"))) << e.erro.toStdString();

    // Years that are no years (the extremes of the integer range among them)
    // are a configuration error, never arithmetic.
    for (const char *ano : {"-2147483648", "-$80000000", "$7FFFFFFF", "20x4", "99999"}) {
        configuraAno(QString::fromLatin1(ano));
        e = executa(amb, w284, {QStringLiteral("ZORV8"), QStringLiteral("ADMIN")});
        EXPECT_EQ(e.codigo, 1) << ano;
        boxes = caixas(e.erro);
        ASSERT_EQ(boxes.size(), 1) << ano << e.erro.toStdString();
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("não é válido"))) << e.erro.toStdString();
        EXPECT_TRUE(boxes.first().contains(QString::fromLatin1(ano))) << e.erro.toStdString();
    }
}
