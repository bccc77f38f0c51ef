// w284-familia [--user CODE] [--program PATH] [--vret] [refusal options] [-- extra arguments]
//
// Stands in for the family's main module: the user is "logged in" here (the
// code must exist in table SENHA of the exercise's database, found through
// the configuration folder W284_CONFIG_DIR), it listens for the module's
// launch handshake under its window class and answers it, and it starts the
// module with the user's code. It ends when the module ends, with its exit
// code; without --program it answers until stopped (or once, with --once).

#include "shell/ConfigPastas.h"
#include "shell/Criptografa.h"
#include "shell/Exercicio.h"
#include "shell/Handshake.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Messages.h"
#include "sqlset/demo/DemoDb.h"
#include "sqlset/fb/FbClient.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QtEndian>

#include <cstdio>
#include <memory>

namespace {

// Started from a desktop, the user looks at the screen, not at a terminal:
// a message that ends the start must then be shown in a box too. Batch and
// test runs (no display, offscreen, or messages asked on stderr) keep to the
// terminal, so nothing waits for an answer there.
bool temTela()
{
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.startsWith("offscreen") || plataforma.startsWith("minimal"))
        return false;
    if (qEnvironmentVariable("W284_MENSAGENS") == QLatin1String("stderr"))
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

int falha(const QString &msg, int codigo = 2)
{
    std::fprintf(stderr, "w284-familia: %s\n", msg.toLocal8Bit().constData());
    return codigo;
}

struct Opcoes
{
    QString usuario;
    QString nomeUsuario;
    bool ecoErrado = false;
    bool naoLogado = false;
    bool semPermissao = false;
    bool silencioso = false;
    bool respostaCurta = false;
    bool umaVez = false;
};

// The user's name when the code is in SENHA. The family keeps the code in the
// cipher's raw form; the demo generator may keep it as typed.
std::optional<QString> procuraUsuario(const QString &banco, const QString &codigo)
{
    fb::prepareEnvironment();
    fb::ConnectParams p;
    p.database = banco;
    fb::Attachment att = fb::Attachment::attach(p);
    TEvCriptografa cripto;
    // A raw cipher text may hold characters the database's code page lacks:
    // that candidate then simply finds nobody.
    for (const QString &candidato : {sqlset::demo::demoUserCode(codigo), cripto.TextToCriptoBin(codigo)}) {
        try {
            fb::Transaction tra(att);
            fb::Statement st(att, tra, QStringLiteral("SELECT NOME FROM SENHA WHERE CODIGO = ?"));
            st.setParams({candidato});
            st.execute(tra);
            std::optional<QString> nome;
            if (st.fetch())
                nome = st.value(0).toString().trimmed();
            st.closeCursor();
            tra.commit();
            if (nome)
                return nome;
        } catch (const fb::Error &) {
        }
    }
    return std::nullopt;
}

QByteArray resposta(const QByteArray &pedidoBytes, const Opcoes &o)
{
    const handshake::Chaves chaves = handshake::chavesHandshake();
    const TEvCriptografa cripto(chaves.chaveCripto);
    const std::optional<handshake::Pedido> pedido = handshake::lePedido(pedidoBytes, cripto);
    handshake::Resposta r;
    r.usuario = o.usuario;
    r.nomeUsuario = o.nomeUsuario;
    r.usuario2 = o.usuario;
    r.codigoCurto = o.usuario.left(3);
    r.eco = pedido && !o.ecoErrado ? pedido->autenticacao : chaves.chave + QStringLiteral("0");
    r.logado = o.naoLogado ? QStringLiteral("F") : QStringLiteral("T");
    r.permissao = o.semPermissao ? QStringLiteral("F") : QStringLiteral("T");
    r.contexto = QStringLiteral("-1");
    QByteArray dados = handshake::montaResposta(r, cripto);
    if (o.respostaCurta)
        dados.truncate(400);
    return dados;
}

} // namespace

int main(int argc, char **argv)
{
    const bool tela = temTela();
    const std::unique_ptr<QCoreApplication> app =
        tela ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("w284-familia"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Substitui o Módulo Principal: responde ao aperto de mão e abre o módulo W284."));
    parser.addHelpOption();
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("Código do usuário (tabela SENHA)."),
                                     QStringLiteral("CODIGO"), QStringLiteral("ADMIN"));
    const QCommandLineOption programOpt(QStringLiteral("program"), QStringLiteral("Executável do módulo W284."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption vretOpt(QStringLiteral("vret"),
                                     QStringLiteral("Atende como o outro Módulo Principal (parâmetro VRET)."));
    const QCommandLineOption wrongEchoOpt(QStringLiteral("wrong-echo"), QStringLiteral("Devolve a autenticação errada."));
    const QCommandLineOption notLoggedOpt(QStringLiteral("not-logged-in"), QStringLiteral("Usuário não logado."));
    const QCommandLineOption noPermOpt(QStringLiteral("no-permission"), QStringLiteral("Usuário sem permissão no módulo."));
    const QCommandLineOption silentOpt(QStringLiteral("silent"), QStringLiteral("Não responde."));
    const QCommandLineOption shortOpt(QStringLiteral("short-reply"), QStringLiteral("Responde com um registro curto."));
    const QCommandLineOption onceOpt(QStringLiteral("once"), QStringLiteral("Sem --program: termina após uma resposta."));
    parser.addOptions({userOpt, programOpt, vretOpt, wrongEchoOpt, notLoggedOpt, noPermOpt, silentOpt, shortOpt, onceOpt});
    parser.addPositionalArgument(QStringLiteral("args"), QStringLiteral("Parâmetros extras do módulo."));
    parser.process(*app);

    Opcoes o;
    o.usuario = parser.value(userOpt).trimmed();
    o.ecoErrado = parser.isSet(wrongEchoOpt);
    o.naoLogado = parser.isSet(notLoggedOpt);
    o.semPermissao = parser.isSet(noPermOpt);
    o.silencioso = parser.isSet(silentOpt);
    o.respostaCurta = parser.isSet(shortOpt);
    o.umaVez = parser.isSet(onceOpt);

    // The "login": the user must exist in the exercise's database.
    try {
        // A wrong exercise is the module's first message too: say it here,
        // where the user started, instead of a database error.
        if (const std::optional<QString> problema = PROBLEMA_EXERCICIO()) {
            if (tela)
                w284::ui::message(w284::ui::MessageKind::Erro, *problema, w284::ui::mbOK,
                                  QStringLiteral("Erro na Base de Dados"));
            QString texto = *problema;
            texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            return falha(texto, 1);
        }
        const w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
        const QString ano = ini.readString(QStringLiteral("ZORV"), QStringLiteral("ano")).trimmed();
        if (ano.isEmpty())
            return falha(QStringLiteral("exercício ([ZORV] ano) não configurado em %1ZORV.INI.").arg(PASTA_INI()));
        const QString banco = RETORNA_DIRETORIO(QStringLiteral("B")) + QStringLiteral("ZORV") + ano + QStringLiteral(".FDB");
        const std::optional<QString> nome = procuraUsuario(banco, o.usuario);
        if (!nome)
            return falha(QStringLiteral("usuário \"%1\" não encontrado na tabela SENHA.").arg(o.usuario));
        o.nomeUsuario = *nome;
    } catch (const fb::Error &e) {
        return falha(e.text());
    } catch (const std::exception &e) {
        return falha(QString::fromUtf8(e.what()));
    }

    const QString classe = handshake::classeModuloPrincipal(parser.isSet(vretOpt) ? QStringLiteral("VRET") : QString());
    const QString canal = handshake::nomeCanal(classe);
    QLocalServer servidor;
    QLocalServer::removeServer(canal);
    servidor.setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor.listen(canal))
        return falha(QStringLiteral("não foi possível escutar em %1: %2").arg(canal, servidor.errorString()));

    QObject::connect(&servidor, &QLocalServer::newConnection, [&]() {
        while (QLocalSocket *s = servidor.nextPendingConnection()) {
            auto recebido = std::make_shared<QByteArray>();
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, recebido, &o]() {
                *recebido += s->readAll();
                if (recebido->size() < 4)
                    return;
                const quint32 tamanho = qFromBigEndian<quint32>(recebido->constData());
                if (quint32(recebido->size() - 4) < tamanho)
                    return;
                if (o.silencioso)
                    return; // keeps the line open and says nothing
                s->write(handshake::enquadra(resposta(recebido->mid(4, tamanho), o)));
                s->flush();
                s->disconnectFromServer();
                if (o.umaVez)
                    QCoreApplication::exit(0);
            });
        }
    });

    if (!parser.isSet(programOpt))
        return app->exec();

    QProcess modulo;
    modulo.setProcessChannelMode(QProcess::ForwardedChannels);
    modulo.setInputChannelMode(QProcess::ForwardedInputChannel);
    QStringList args{parser.isSet(vretOpt) ? QStringLiteral("VRET") : QStringLiteral("ZORV8"), o.usuario};
    args += parser.positionalArguments();
    QObject::connect(&modulo, &QProcess::finished, app.get(),
                     [](int codigo, QProcess::ExitStatus status) {
                         QCoreApplication::exit(status == QProcess::NormalExit ? codigo : 1);
                     });
    QObject::connect(&modulo, &QProcess::errorOccurred, app.get(), [&](QProcess::ProcessError erro) {
        if (erro == QProcess::FailedToStart) {
            falha(QStringLiteral("não foi possível iniciar %1: %2").arg(parser.value(programOpt), modulo.errorString()));
            QCoreApplication::exit(2);
        }
    });
    modulo.start(parser.value(programOpt), args);
    return app->exec();
}
