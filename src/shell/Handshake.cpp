/*
 * Asks the family's main module whether this process may run, and keeps the user named in the
 * reply. MODULO_LIBERADO builds the request and hands it to the transport, which frames it and
 * collects the reply; WMCopyData then decodes that reply, checks it and stores the user. Both
 * records have fixed offsets and go through gravaCampo and leCampo, so the two programs must agree
 * on layout and cipher key. The stored user is one static for the whole process, which
 * USUARIO_COM_DIREITOS later consults.
 */
#include "shell/Handshake.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/Messages.h"
#include "shell/ConfigPastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>

namespace handshake {

namespace {

// The family's values; an installation may set its own in ZORV.INI [W284].
const char kChavePadrao[] = "QVN8MODULOZORV2014";
const char16_t kChaveCriptoPadrao[] = u"*!?@";

// Place of one field in the reply. A largura of 11 means one length byte and up to 10 hexadecimal
// characters, while mantidos limits the text after deciphering. The field at 747 ends at 757 and
// the next starts at 859; the 101 bytes between are written as zeros and not read.
struct Campo
{
    int offset;
    int largura; // length byte included
    int mantidos;
};

// Incoming fields in record order; the last one runs to the record's end.
const Campo kCampos[] = {
    {0, 121, 120}, {121, 101, 100}, {222, 121, 120}, {343, 101, 100}, {444, 101, 3},
    {545, 101, 100}, {646, 101, 100}, {747, 11, 10}, {859, 31, 30}, {890, 101, 11},
};

// Empty text passes, so a field whose length byte is zero is valid and empty.
bool soHexadecimal(const QByteArray &texto)
{
    for (char c : texto) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!ok)
            return false;
    }
    return true;
}

void gravaCampo(QByteArray &registro, int offset, int largura, const QString &texto, const TEvCriptografa &cripto)
{
    // Text too long for the field is cut without notice: a width of 101 keeps 100 hexadecimal
    // characters. The widest field, 121, still has a length that fits in one byte. Bytes after the
    // text keep what the caller put there, zeros in both builders.
    const QByteArray hex = cripto.TextToCriptoHex(texto).toLatin1().left(largura - 1);
    registro[offset] = char(quint8(hex.size()));
    for (int i = 0; i < hex.size(); ++i)
        registro[offset + 1 + i] = hex[i];
}

// The field's hexadecimal text, or nullopt when its length byte passes the
// field or the record, or it holds other characters.
std::optional<QByteArray> leCampo(const QByteArray &registro, int offset, int largura)
{
    if (offset >= registro.size())
        return std::nullopt;
    // Without the unsigned cast, a length byte above 127 could turn negative where char is signed
    // and slip under the width test.
    const int tamanho = quint8(registro[offset]);
    // The second test matters for a record cut short: in an 891-byte reply the last field starts
    // at 890, so only length 0 is accepted there.
    if (tamanho > largura - 1 || offset + 1 + tamanho > registro.size())
        return std::nullopt;
    const QByteArray texto = registro.mid(offset + 1, tamanho);
    if (!soHexadecimal(texto))
        return std::nullopt;
    return texto;
}

QString decifra(const QByteArray &hex, const TEvCriptografa &cripto, int mantidos)
{
    return cripto.CriptoHexToText(QString::fromLatin1(hex)).left(mantidos);
}

UsuarioAutenticado &usuarioDaExecucao()
{
    // Created on first use with valido false, so no user holds rights before a handshake stores
    // one.
    static UsuarioAutenticado usuario;
    return usuario;
}

} // namespace

Chaves chavesHandshake()
{
    const w284::ini::IniFile ini(PASTA_INI(QStringLiteral("ZORV.INI")) + QStringLiteral("ZORV.INI"));
    Chaves c;
    // The handshake key is trimmed, so a blank setting falls back to the default. The cipher key
    // is not: spaces in it count as part of the key.
    c.chave = ini.readString(QStringLiteral("W284"), QStringLiteral("CHAVE_HANDSHAKE")).trimmed();
    c.chaveCripto = ini.readString(QStringLiteral("W284"), QStringLiteral("CHAVE_CRIPTO_HANDSHAKE"));
    if (c.chave.isEmpty())
        c.chave = QString::fromLatin1(kChavePadrao);
    if (c.chaveCripto.isEmpty())
        c.chaveCripto = QString::fromUtf16(kChaveCriptoPadrao);
    return c;
}

QString classeModuloPrincipal(const QString &parametro1)
{
    return parametro1 == QLatin1String("VRET") ? QStringLiteral("TFrmPrincipalVR")
                                                : QStringLiteral("TFrmPrincipalZORV8");
}

QString nomeCanal(const QString &classe)
{
    // The first folder that is not empty wins: the environment variable, the runtime folder, then
    // the temporary folder. The main module must arrive at the same folder, or the connection
    // fails.
    QString pasta = qEnvironmentVariable("W284_HANDSHAKE_DIR");
    if (pasta.isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    return QDir(pasta).filePath(QStringLiteral("w284-") + classe);
}

int NUMERO_MODULO(const QString &arquivoExecutavel)
{
    // The family's modules by executable name. Only the first match counts.
    struct Item { const char *nome; int numero; };
    static const Item tabela[] = {
        {"ZORVCONTABIL.EXE", 1}, {"ZORVORCAMENTO.EXE", 2}, {"ZORVPPA.EXE", 3},
        {"ZORVTESOURARIA.EXE", 4}, {"ZORVCOMPRAS.EXE", 5}, {"ZORVPATRIMONIO.EXE", 6},
        {"ZORVALMOXARIFADO.EXE", 7}, {"ZORVFOLHA.EXE", 8}, {"ZORVTRIBUTOS.EXE", 9},
        {"ZORVFROTA.EXE", 10}, {"ZORVCONVENIOS.EXE", 11}, {"ZORVPORTAL.EXE", 12},
    };
    // The table is in upper case to match this conversion, and the extension counts:
    // "zorvfolha.exe" in whatever folder gives 8, but "zorvfolha" gives 0.
    const QString nome = QFileInfo(arquivoExecutavel).fileName().toUpper();
    for (const Item &item : tabela)
        if (nome == QLatin1String(item.nome))
            return item.numero;
    return 0;
}

QByteArray montaPedido(const Pedido &pedido, const TEvCriptografa &cripto)
{
    // Three fields of 101 bytes at 0, 101 and 202 fill the 303 bytes exactly. Zero filling leaves
    // unused bytes defined.
    QByteArray r(TamanhoPedido, '\0');
    gravaCampo(r, 0, 101, pedido.identificador, cripto);
    gravaCampo(r, 101, 101, pedido.autenticacao, cripto);
    gravaCampo(r, 202, 101, pedido.modulo, cripto);
    return r;
}

std::optional<Pedido> lePedido(const QByteArray &dados, const TEvCriptografa &cripto)
{
    // A longer record is accepted and its extra bytes ignored.
    if (dados.size() < TamanhoPedido)
        return std::nullopt;
    auto a = leCampo(dados, 0, 101), b = leCampo(dados, 101, 101), c = leCampo(dados, 202, 101);
    if (!a || !b || !c)
        return std::nullopt;
    return Pedido{decifra(*a, cripto, 100), decifra(*b, cripto, 100), decifra(*c, cripto, 100)};
}

QByteArray montaResposta(const Resposta &r, const TEvCriptografa &cripto)
{
    QByteArray d(TamanhoResposta, '\0');
    // The order must follow kCampos, since value i is written to field i; leResposta keeps the
    // same order for reading.
    const QString *valores[] = {&r.usuario, &r.nomeUsuario, &r.usuario2, &r.dados2, &r.codigoCurto,
                                &r.dados3, &r.eco, &r.logado, &r.permissao, &r.contexto};
    for (int i = 0; i < 10; ++i)
        gravaCampo(d, kCampos[i].offset, kCampos[i].largura, *valores[i], cripto);
    return d;
}

std::optional<Resposta> leResposta(const QByteArray &dados, const TEvCriptografa &cripto)
{
    // Shorter than the full 991 bytes is allowed because the last field may end early; leCampo
    // then checks its length against the bytes present.
    if (dados.size() < TamanhoRespostaMinimo)
        return std::nullopt;
    Resposta r;
    QString *destinos[] = {&r.usuario, &r.nomeUsuario, &r.usuario2, &r.dados2, &r.codigoCurto,
                           &r.dados3, &r.eco, &r.logado, &r.permissao, &r.contexto};
    for (int i = 0; i < 10; ++i) {
        const Campo &c = kCampos[i];
        const auto hex = leCampo(dados, c.offset, c.largura);
        if (!hex)
            return std::nullopt;
        *destinos[i] = decifra(*hex, cripto, c.mantidos);
    }
    return r;
}

QByteArray enquadra(const QByteArray &registro)
{
    QByteArray cabecalho(4, '\0');
    // A 303-byte request gets the header 00 00 01 2F.
    qToBigEndian<quint32>(quint32(registro.size()), cabecalho.data());
    return cabecalho + registro;
}

void QuadroRecebido::acrescenta(const QByteArray &bytes)
{
    // Nothing past the record is kept: a sender that goes on cannot grow it.
    if (completo())
        return;
    m_recebido += bytes;
    // The length is read once, when four bytes are in. Pieces of 3 and then 10 bytes leave
    // m_esperado at -1 after the first and set it after the second. Being 64-bit, it holds every
    // 32-bit length without clashing with -1.
    if (m_esperado < 0 && temCabecalho())
        m_esperado = qFromBigEndian<quint32>(m_recebido.constData());
}

QByteArray QuadroRecebido::registro() const
{
    if (!temCabecalho())
        return {};
    // With a length of 991 and 504 bytes received, this returns the 500 that followed the header.
    return m_recebido.mid(4, qsizetype(std::min<qint64>(m_esperado, m_recebido.size() - 4)));
}

Transporte::Retorno TransporteLocal::envia(const QString &classe, const QByteArray &pedido)
{
    Retorno ret;
    QLocalSocket socket;
    socket.connectToServer(nomeCanal(classe));
    // Every connection failure, a timeout included, is reported as the main module not being
    // there.
    if (!socket.waitForConnected(m_esperaMs)) {
        ret.estado = Estado::SemModuloPrincipal;
        return ret;
    }
    socket.write(enquadra(pedido));
    if (!socket.waitForBytesWritten(m_esperaMs)) {
        ret.estado = Estado::SemResposta;
        return ret;
    }
    // The reply: a length, then as many bytes, or what came before the main
    // module hung up or the wait ran out.
    QuadroRecebido quadro;
    QElapsedTimer relogio;
    relogio.start();
    while (true) {
        quadro.acrescenta(socket.readAll());
        if (quadro.completo())
            break;
        // Each pass waits only for what is left of the limit: after 4000 of 10000 ms, at most 6000
        // more. A sender that trickles bytes therefore cannot stretch the total wait.
        const qint64 resta = m_esperaMs - relogio.elapsed();
        if (resta <= 0 || socket.state() != QLocalSocket::ConnectedState)
            break;
        // A hang-up also makes the wait fail, yet its last bytes may still be buffered, so they
        // are read before leaving. A failure while still connected goes round again and ends on
        // the time test.
        if (!socket.waitForReadyRead(int(resta)) && socket.state() != QLocalSocket::ConnectedState) {
            quadro.acrescenta(socket.readAll());
            break;
        }
    }
    // Without the four length bytes there is no reply at all. A partial record still counts as
    // answered, and leResposta decides whether it is usable.
    if (!quadro.temCabecalho()) {
        ret.estado = Estado::SemResposta;
        return ret;
    }
    ret.estado = Estado::Respondido;
    ret.resposta = quadro.registro();
    return ret;
}

const UsuarioAutenticado &USUARIO_HANDSHAKE()
{
    return usuarioDaExecucao();
}

void DEFINE_USUARIO_HANDSHAKE(const UsuarioAutenticado &usuario)
{
    usuarioDaExecucao() = usuario;
}

void LIMPA_USUARIO_HANDSHAKE()
{
    usuarioDaExecucao() = UsuarioAutenticado();
}

QString USUARIO_COM_DIREITOS(const QString &codigoLinhaComando)
{
    const UsuarioAutenticado &u = usuarioDaExecucao();
    const QString codigo = codigoLinhaComando.trimmed();
    // The result is the trimmed command-line code in its own letter case: " abc " against a stored
    // "ABC" gives "abc".
    if (!u.valido || codigo.isEmpty())
        return QString();
    return codigo.compare(u.codigo.trimmed(), Qt::CaseInsensitive) == 0 ? codigo : QString();
}

} // namespace handshake

using namespace handshake;

// The cipher key is read once, here, whereas MODULO_LIBERADO reads the handshake key at each call.
TfrmQVNModulo::TfrmQVNModulo(const QStringList &argumentos, std::shared_ptr<Transporte> transporte)
    : m_argumentos(argumentos), m_transporte(std::move(transporte)),
      m_cripAutentica(chavesHandshake().chaveCripto)
{
    if (!m_transporte)
        m_transporte = std::make_shared<TransporteLocal>();
}

QString TfrmQVNModulo::classeAlvo() const
{
    // value(1) gives an empty string when there is no parameter, which selects the ZORV8 class.
    return classeModuloPrincipal(m_argumentos.value(1));
}

bool TfrmQVNModulo::MODULO_LIBERADO()
{
    // m_liberado needs no reset: it is consulted only once m_respondido is true, and each path
    // that sets that also sets m_liberado.
    m_respondido = false;
    m_permitido = false;
    try {
        Pedido pedido;
        pedido.identificador = QString::number(QCoreApplication::applicationPid());
        // Adding the process identifier ties the text to this run. WMCopyData compares it with the
        // echo, so it must be saved in m_autenticacao before sending.
        pedido.autenticacao = chavesHandshake().chave + pedido.identificador;
        pedido.modulo = QString::number(NUMERO_MODULO(m_argumentos.value(0)));
        m_autenticacao = pedido.autenticacao;

        const Transporte::Retorno ret = m_transporte->envia(classeAlvo(), montaPedido(pedido, m_cripAutentica));
        if (ret.estado == Transporte::Estado::SemModuloPrincipal) {
            m_liberado = false;
            w284::ui::aviso(mensagens::SoPeloPrincipal);
            // Marked as answered to skip the update message below. The permission test then fails,
            // so its message follows this one and the result is false.
            m_respondido = true;
        } else if (ret.estado == Transporte::Estado::Respondido) {
            WMCopyData(ret.resposta);
        }

        // Reached when the connection worked but no length header came back.
        if (!m_respondido) {
            w284::ui::aviso(mensagens::Atualizar);
            return false;
        }
        if (!m_liberado || !m_permitido) {
            w284::ui::aviso(mensagens::SemPermissao);
            return false;
        }
        return true;
    } catch (...) {
        // Any exception in the exchange refuses the module instead of leaving the caller.
        w284::ui::aviso(mensagens::SoPeloPrincipal);
        return false;
    }
}

void TfrmQVNModulo::WMCopyData(const QByteArray &dados)
{
    // Set before decoding, so that even an unreadable reply counts as one and MODULO_LIBERADO does
    // not ask for an update.
    m_respondido = true;
    const std::optional<Resposta> resposta = leResposta(dados, m_cripAutentica);
    if (!resposta) {
        // A short or garbled reply cannot carry the echo: refused as a wrong one.
        m_liberado = false;
        m_permitido = false;
        w284::ui::aviso(mensagens::SoPeloPrincipal);
        return;
    }
    // The echo is tested before the login state, so a reply meant for another request gives only
    // the first message.
    if (resposta->eco != m_autenticacao) {
        m_liberado = false;
        w284::ui::aviso(mensagens::SoPeloPrincipal);
    } else if (resposta->logado == QLatin1String("F")) {
        m_liberado = false;
        w284::ui::aviso(mensagens::NaoLogado);
    } else {
        m_liberado = true;
    }

    UsuarioAutenticado usuario;
    usuario.valido = m_liberado;
    usuario.codigo = resposta->usuario;
    usuario.nome = resposta->nomeUsuario;
    usuario.codigoCurto = resposta->codigoCurto.left(3);
    usuario.contexto = resposta->contexto;
    usuario.resposta = *resposta;
    // Permission is separate from login: a logged-in user without "T" leaves m_liberado true, but
    // the module is still refused.
    m_permitido = resposta->permissao == QLatin1String("T");
    // This replaces the earlier value. A refused user is stored too, but with valido false, so
    // USUARIO_COM_DIREITOS returns empty for that code.
    usuario.valido = m_liberado && m_permitido;
    DEFINE_USUARIO_HANDSHAKE(usuario);
}
