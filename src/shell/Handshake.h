#pragma once

// The launch handshake with the family's main module, and the user it
// authenticated.
//
// The module may only run when the family main module started it for a
// logged-in user. On this system the two programs meet on a local socket
// named after the main module's window class ("TFrmPrincipalZORV8", or
// "TFrmPrincipalVR" when the first command-line parameter is "VRET"). The
// module connects, sends its request record and waits a bounded time for the
// reply record; the records are the family's byte records: length-prefixed
// single-byte fields, each holding the hexadecimal form of the family cipher
// under the handshake cipher key.
//
// Framing on the socket: each record travels as a 4-byte big-endian length
// followed by the record's bytes; the main module closes the connection after
// its reply.
//
// No widget here: the decisions run headless in tests; messages go through
// the message sink.

#include "shell/Criptografa.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace handshake {

// The handshake key (the fixed authentication text, 18 upper-case letters and
// digits) and its cipher key (four punctuation characters): settings shared
// with the family main module, read from ZORV.INI [W284] CHAVE_HANDSHAKE and
// CHAVE_CRIPTO_HANDSHAKE in the folder PASTA_INI gives, with the family's
// defaults. Secrets: never logged or shown.
struct Chaves
{
    QString chave;
    QString chaveCripto;
};
Chaves chavesHandshake();

// "TFrmPrincipalVR" for "VRET", else "TFrmPrincipalZORV8".
QString classeModuloPrincipal(const QString &parametro1);

// The local socket the main module of a class listens on: a path in
// W284_HANDSHAKE_DIR when that is set, else in the user's runtime folder.
QString nomeCanal(const QString &classe);

// Module number of an executable file name (folder ignored, case ignored); 0
// for a name the family does not list (this module's own name among them).
int NUMERO_MODULO(const QString &arquivoExecutavel);

constexpr int TamanhoPedido = 303;
// The reply must reach the length byte of its last field (the context number).
constexpr int TamanhoRespostaMinimo = 891;
constexpr int TamanhoResposta = 991;

// Outgoing record, as plain texts (enciphered when built).
struct Pedido
{
    QString identificador; // this process's identifier as a decimal number
    QString autenticacao;  // the handshake key followed by the identifier
    QString modulo;        // the module number as a decimal number
};

// Incoming record, deciphered and cut to the kept lengths. The family main
// module puts the user's login code in `usuario` and the user's name in
// `nomeUsuario`; the other user fields are its own and only kept here.
struct Resposta
{
    QString usuario;       // 0, 121 bytes, 120 kept
    QString nomeUsuario;   // 121, 101 bytes, 100 kept
    QString usuario2;      // 222, 121 bytes, 120 kept
    QString dados2;        // 343, 101 bytes, 100 kept
    QString codigoCurto;   // 444, 101 bytes, 3 kept
    QString dados3;        // 545, 101 bytes, 100 kept
    QString eco;           // 646, 101 bytes, 100 kept
    QString logado;        // 747, 11 bytes, 10 kept: "T" / "F"
    QString permissao;     // 859, 31 bytes, 30 kept: "T" when the user may open the module
    QString contexto;      // 890 to the end, 11 kept
};

QByteArray montaPedido(const Pedido &pedido, const TEvCriptografa &cripto);
// nullopt when the record is shorter than 303 bytes or a field is malformed.
std::optional<Pedido> lePedido(const QByteArray &dados, const TEvCriptografa &cripto);

QByteArray montaResposta(const Resposta &resposta, const TEvCriptografa &cripto);
// Reads the record only as far as it is long: nullopt when it is shorter than
// TamanhoRespostaMinimo, when a field's length byte passes its field or the
// record's end, or when a field holds anything but hexadecimal digits.
std::optional<Resposta> leResposta(const QByteArray &dados, const TEvCriptografa &cripto);

// Frames a record for the socket (4-byte big-endian length + bytes).
QByteArray enquadra(const QByteArray &registro);

// A framed record as it arrives on the socket, in pieces of any size.
class QuadroRecebido
{
public:
    void acrescenta(const QByteArray &bytes);
    // The length came.
    bool temCabecalho() const { return m_recebido.size() >= 4; }
    // The length came and at least as many bytes after it (more are ignored).
    bool completo() const { return m_esperado >= 0 && m_recebido.size() - 4 >= m_esperado; }
    // The bytes after the length, at most as many as it says: the whole
    // record when complete, what came when the sender hung up before.
    QByteArray registro() const;

private:
    QByteArray m_recebido;
    qint64 m_esperado = -1;
};

// How the request reaches the main module.
class Transporte
{
public:
    enum class Estado { SemModuloPrincipal, SemResposta, Respondido };
    struct Retorno
    {
        Estado estado = Estado::SemModuloPrincipal;
        QByteArray resposta; // as far as it came
    };
    virtual ~Transporte() = default;
    virtual Retorno envia(const QString &classe, const QByteArray &pedido) = 0;
};

// The local-socket transport; waits at most `esperaMs` for the connection and
// again for the reply (the bounded stand-in for the blocking send).
class TransporteLocal : public Transporte
{
public:
    explicit TransporteLocal(int esperaMs = 10000) : m_esperaMs(esperaMs) {}
    Retorno envia(const QString &classe, const QByteArray &pedido) override;

private:
    int m_esperaMs;
};

// The user the handshake authenticated, kept for the run.
struct UsuarioAutenticado
{
    bool valido = false;
    QString codigo;
    QString nome;
    QString codigoCurto;
    QString contexto;
    Resposta resposta;
};
const UsuarioAutenticado &USUARIO_HANDSHAKE();
void DEFINE_USUARIO_HANDSHAKE(const UsuarioAutenticado &usuario); // tests and the handshake
void LIMPA_USUARIO_HANDSHAKE();

// The user code whose rights (publication, from table SENHA) apply for a
// code given on the command line: that code when it is the user the
// handshake authenticated (blanks and letter case aside), otherwise empty,
// which grants nothing.
QString USUARIO_COM_DIREITOS(const QString &codigoLinhaComando);

} // namespace handshake

// The handshake "form": never shown; it sends the request and receives the
// reply. Messages appear as the family shows them.
class TfrmQVNModulo
{
public:
    // Arguments as the program received them (index 0 the program itself);
    // the transport defaults to the local socket.
    explicit TfrmQVNModulo(const QStringList &argumentos,
                           std::shared_ptr<handshake::Transporte> transporte = nullptr);

    // Runs the exchange once and says whether the module may open.
    bool MODULO_LIBERADO();
    // Receives the reply record.
    void WMCopyData(const QByteArray &dados);

    bool Respondido() const { return m_respondido; }
    bool Liberado() const { return m_liberado; }
    bool Permitido() const { return m_permitido; }
    QString classeAlvo() const;
    // The authentication text sent (key + identifier); kept for the echo test.
    QString autenticacao() const { return m_autenticacao; }

private:
    QStringList m_argumentos;
    std::shared_ptr<handshake::Transporte> m_transporte;
    TEvCriptografa m_cripAutentica;
    QString m_autenticacao;
    bool m_respondido = false;
    bool m_liberado = false;
    bool m_permitido = false;
};

// Messages of the handshake, as shown.
namespace handshake::mensagens {
inline const QString SoPeloPrincipal =
    QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
inline const QString Atualizar =
    QStringLiteral("Efetue a atualização do Módulo Principal para a Versão 8.21.14.418 ou superior!!!");
inline const QString SemPermissao = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
inline const QString NaoLogado =
    QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");
} // namespace handshake::mensagens
