// Launch handshake: byte records, reading a reply only as far as it is long,
// the decisions and their messages, and the user whose rights apply.

#include "shell/Handshake.h"

#include "platform/ui/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

using namespace handshake;

namespace {

// Tests and fake transport build their cipher from the same key; with different keys neither side
// could read the other's fields.
TEvCriptografa cifra()
{
    return TEvCriptografa(chavesHandshake().chaveCripto);
}

// A reply that is accepted as it stands: the echo equals the authentication text sent, and both
// flags are "T". Refusal cases start from it and spoil only what they are about.
Resposta respostaBoa(const QString &autenticacao)
{
    Resposta r;
    r.usuario = QStringLiteral("CONTADOR");
    r.nomeUsuario = QStringLiteral("CONTADOR");
    r.usuario2 = QStringLiteral("CONTADOR");
    r.codigoCurto = QStringLiteral("CONTADOR");
    r.eco = autenticacao;
    r.logado = QStringLiteral("T");
    r.permissao = QStringLiteral("T");
    r.contexto = QStringLiteral("-1");
    return r;
}

// Answers like the family main module, with a chance to spoil the reply.
class TransporteFalso : public Transporte
{
public:
    Estado estado = Estado::Respondido;
    // Runs on the fields before they are encoded, so the record stays well formed and only its
    // content is wrong. An empty function is skipped.
    std::function<void(Resposta &)> altera;
    // Runs on the finished record, for damage that no field value could produce, such as a cut
    // reply.
    std::function<void(QByteArray &)> alteraBytes;
    QString classeRecebida;
    QByteArray pedidoRecebido;

    // Decodes the request and sends its authentication text back as the echo, as a genuine answer
    // needs. A request that cannot be decoded gets an empty echo, so a badly built request shows
    // up as a refusal.
    Retorno envia(const QString &classe, const QByteArray &pedido) override
    {
        // Recorded before the early return, so the class asked for can be checked even when the
        // case gives no reply.
        classeRecebida = classe;
        pedidoRecebido = pedido;
        Retorno ret;
        ret.estado = estado;
        if (estado != Estado::Respondido)
            return ret;
        const auto p = lePedido(pedido, cifra());
        Resposta r = respostaBoa(p ? p->autenticacao : QString());
        if (altera)
            altera(r);
        ret.resposta = montaResposta(r, cifra());
        if (alteraBytes)
            alteraBytes(ret.resposta);
        return ret;
    }
};

} // namespace

// Each field takes 101 bytes, a length byte and room for 100 characters, so the fields start at 0,
// 101 and 202 and the record ends at 303. The length counts hexadecimal characters, two for each
// character of text: ten digits give 20, and "0" gives 2.
TEST(Handshake, RequestRecordIsThreeLengthPrefixedHexFields)
{
    const TEvCriptografa c = cifra();
    Pedido p{QStringLiteral("4294967295"), chavesHandshake().chave + QStringLiteral("4294967295"), QStringLiteral("0")};
    const QByteArray r = montaPedido(p, c);
    ASSERT_EQ(r.size(), 303);
    // A ten-digit identifier: the authentication text is 28 characters, 56 in hexadecimal.
    EXPECT_EQ(quint8(r[101]), 56);
    // Starts at 102 to step over the length byte at 101.
    EXPECT_EQ(QString::fromLatin1(r.mid(102, 56)), c.TextToCriptoHex(p.autenticacao));
    EXPECT_EQ(quint8(r[0]), 20);
    EXPECT_EQ(quint8(r[202]), 2);
    const auto lido = lePedido(r, c);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->identificador, p.identificador);
    EXPECT_EQ(lido->autenticacao, p.autenticacao);
    EXPECT_EQ(lido->modulo, QStringLiteral("0"));
}

// Encodes and decodes with the same cipher. The short code is the one field expected to come back
// changed: "ADMIN" is longer than its room and returns as "ADM".
TEST(Handshake, ReplyRoundTripKeepsTheStatedLengths)
{
    const TEvCriptografa c = cifra();
    Resposta r = respostaBoa(QStringLiteral("X"));
    r.codigoCurto = QStringLiteral("ADMIN");
    r.logado = QStringLiteral("T");
    const QByteArray d = montaResposta(r, c);
    ASSERT_GE(d.size(), TamanhoRespostaMinimo);
    const auto lido = leResposta(d, c);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->usuario, r.usuario);
    EXPECT_EQ(lido->codigoCurto, QStringLiteral("ADM")); // three characters kept
    EXPECT_EQ(lido->eco, QStringLiteral("X"));
    EXPECT_EQ(lido->permissao, QStringLiteral("T"));
    EXPECT_EQ(lido->contexto, QStringLiteral("-1"));
}

TEST(Handshake, ShortOrMalformedRepliesAreNotRead)
{
    const TEvCriptografa c = cifra();
    const QByteArray boa = montaResposta(respostaBoa(QStringLiteral("X")), c);
    // Each function returns its own damaged copy, so the good record stays intact for the cases
    // after it and for the shortest record at the end.
    struct Caso { const char *nome; std::function<QByteArray()> dados; };
    const Caso casos[] = {
        {"empty", [] { return QByteArray(); }},
        {"one byte short of the context field", [&] { return boa.left(TamanhoRespostaMinimo - 1); }},
        {"length byte past its field", [&] { QByteArray d = boa; d[747] = char(11); return d; }},
        {"length byte past the record's end", [&] { QByteArray d = boa.left(TamanhoRespostaMinimo); d[890] = char(5); return d; }},
        {"non-hexadecimal characters", [&] { QByteArray d = boa; d[648] = 'G'; return d; }},
    };
    for (const Caso &caso : casos)
        EXPECT_FALSE(leResposta(caso.dados(), c).has_value()) << caso.nome;
    // The shortest acceptable record: the context field's length byte 0.
    QByteArray minima = boa.left(TamanhoRespostaMinimo);
    // With a length of 0 no context text has to follow, so a record cut right here is still
    // complete. A length of 5 at the same place is refused above, since those characters are not
    // there.
    minima[890] = 0;
    EXPECT_TRUE(leResposta(minima, c).has_value());
}

// Only the exact text "VRET" selects the VR class. Lower case and an empty parameter both fall to
// the other class, so a missing parameter still gives a usable name.
TEST(Handshake, MainModuleClassFollowsTheFirstParameter)
{
    EXPECT_EQ(classeModuloPrincipal(QStringLiteral("VRET")), QStringLiteral("TFrmPrincipalVR"));
    EXPECT_EQ(classeModuloPrincipal(QStringLiteral("ZORV8")), QStringLiteral("TFrmPrincipalZORV8"));
    EXPECT_EQ(classeModuloPrincipal(QStringLiteral("vret")), QStringLiteral("TFrmPrincipalZORV8"));
    EXPECT_EQ(classeModuloPrincipal(QString()), QStringLiteral("TFrmPrincipalZORV8"));
    EXPECT_EQ(NUMERO_MODULO(QStringLiteral("/opt/zorv/W284")), 0);
    EXPECT_EQ(NUMERO_MODULO(QStringLiteral("/opt/zorv/zorvcontabil.exe")), 1);
}

// Runs the whole decision against the fake transport, one table row for each outcome. The rows
// also fix the order of the tests: the echo comes before the login, and the login before the
// permission, since a reply failing both echo and login gives the echo's messages.
TEST(Handshake, OutcomesAndTheirMessages)
{
    namespace m = handshake::mensagens;
    using E = Transporte::Estado;
    struct Caso
    {
        const char *nome;
        E estado;
        std::function<void(Resposta &)> altera;
        std::function<void(QByteArray &)> alteraBytes;
        bool liberado;
        // Compared as a whole list, so an extra message or a different order fails the case.
        QStringList mensagens;
    };
    // A silent main module gives its own message alone, without the one about permission that ends
    // the other refusals. A reply cut to 400 bytes is too short to read and is treated like a
    // wrong echo.
    const Caso casos[] = {
        {"accepted", E::Respondido, nullptr, nullptr, true, {}},
        {"no main module", E::SemModuloPrincipal, nullptr, nullptr, false, {m::SoPeloPrincipal, m::SemPermissao}},
        {"main module silent", E::SemResposta, nullptr, nullptr, false, {m::Atualizar}},
        {"wrong echo, logged in", E::Respondido, [](Resposta &r) { r.eco += QLatin1Char('9'); }, nullptr, false,
         {m::SoPeloPrincipal, m::SemPermissao}},
        {"wrong echo tested before the login", E::Respondido,
         [](Resposta &r) { r.eco.clear(); r.logado = QStringLiteral("F"); }, nullptr, false,
         {m::SoPeloPrincipal, m::SemPermissao}},
        {"not logged in", E::Respondido, [](Resposta &r) { r.logado = QStringLiteral("F"); }, nullptr, false,
         {m::NaoLogado, m::SemPermissao}},
        {"no permission", E::Respondido, [](Resposta &r) { r.permissao = QStringLiteral("F"); }, nullptr, false,
         {m::SemPermissao}},
        {"permission in lower case", E::Respondido, [](Resposta &r) { r.permissao = QStringLiteral("t"); }, nullptr,
         false, {m::SemPermissao}},
        {"short reply", E::Respondido, nullptr, [](QByteArray &d) { d.truncate(400); }, false,
         {m::SoPeloPrincipal, m::SemPermissao}},
    };
    for (const Caso &caso : casos) {
        // A new recorder for each case keeps the messages of earlier rows out of the comparison.
        auto gravador = std::make_shared<w284::ui::MessageRecorder>();
        w284::ui::ScopedMessageSink escopo(gravador);
        auto t = std::make_shared<TransporteFalso>();
        t->estado = caso.estado;
        t->altera = caso.altera;
        t->alteraBytes = caso.alteraBytes;
        // The authenticated user outlives the handshake object. Without this, the user left by the
        // accepted row could make a later refusal look valid.
        LIMPA_USUARIO_HANDSHAKE();
        TfrmQVNModulo h(QStringList{QStringLiteral("W284"), QStringLiteral("ZORV8"), QStringLiteral("CONTADOR")}, t);
        EXPECT_EQ(h.MODULO_LIBERADO(), caso.liberado) << caso.nome;
        EXPECT_EQ(gravador->texts(), caso.mensagens) << caso.nome;
        for (const auto &e : gravador->entries())
            EXPECT_EQ(e.caption, QStringLiteral("Atenção")) << caso.nome;
        EXPECT_EQ(t->classeRecebida, QStringLiteral("TFrmPrincipalZORV8")) << caso.nome;
        // A user is stored only when the module is released; a refusal leaves none.
        EXPECT_EQ(USUARIO_HANDSHAKE().valido, caso.liberado) << caso.nome;
    }
    LIMPA_USUARIO_HANDSHAKE();
}

// Rights need a completed handshake and a code that matches its user. The code passed in is only
// compared and cannot grant anything by itself.
TEST(Handshake, RightsBelongToTheAuthenticatedUserOnly)
{
    LIMPA_USUARIO_HANDSHAKE();
    EXPECT_TRUE(USUARIO_COM_DIREITOS(QStringLiteral("ADMIN")).isEmpty()); // before any handshake

    auto gravador = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink escopo(gravador);
    auto t = std::make_shared<TransporteFalso>();
    TfrmQVNModulo h(QStringList{QStringLiteral("W284"), QStringLiteral("ZORV8"), QStringLiteral("CONTADOR")}, t);
    ASSERT_TRUE(h.MODULO_LIBERADO());
    // The full code is expected, so it cannot come from the reply's short code, which keeps three
    // characters.
    EXPECT_EQ(USUARIO_HANDSHAKE().codigo, QStringLiteral("CONTADOR"));
    EXPECT_EQ(USUARIO_COM_DIREITOS(QStringLiteral("CONTADOR")), QStringLiteral("CONTADOR"));
    // Spaces are trimmed and case is ignored in the comparison, but the result is the caller's
    // trimmed text, not the stored spelling.
    EXPECT_EQ(USUARIO_COM_DIREITOS(QStringLiteral(" contador ")), QStringLiteral("contador"));
    // Another user's code on the command line grants nothing.
    EXPECT_TRUE(USUARIO_COM_DIREITOS(QStringLiteral("ADMIN")).isEmpty());
    EXPECT_TRUE(USUARIO_COM_DIREITOS(QString()).isEmpty());
    // The developer mode grants nothing either.
    EXPECT_TRUE(USUARIO_COM_DIREITOS(QStringLiteral("design")).isEmpty());
    LIMPA_USUARIO_HANDSHAKE();
}

// Uses the real local transport with a folder that does not exist. The result must be the state
// for an absent main module, not the one for a module that gives no answer.
TEST(Handshake, LocalSocketWithoutMainModuleIsRefused)
{
    qputenv("W284_HANDSHAKE_DIR", QDir::tempPath().toLocal8Bit() + "/w284-sem-principal-nao-existe");
    TransporteLocal t(500);
    // The size is that of a real request record; its content does not matter, as nobody is there
    // to read it.
    const auto ret = t.envia(QStringLiteral("TFrmPrincipalZORV8"), QByteArray(303, '\0'));
    EXPECT_EQ(ret.estado, Transporte::Estado::SemModuloPrincipal);
    // The environment belongs to the whole process, so later tests would otherwise look in the
    // missing folder. The check above does not stop the test on failure, so this line is still
    // reached.
    qunsetenv("W284_HANDSHAKE_DIR");
}
