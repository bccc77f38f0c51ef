// The launch handshake on arbitrary bytes: the reply's framing on the socket,
// cut into pieces of any size, gives at most the record its length says and
// only bytes that came, and a framed record comes back whole whatever the
// pieces; a reply or request is either read or refused (nullopt), never read
// past its end; and a record the module builds from Latin-1 texts that fit
// their fields reads back the same.

#include "shell/Handshake.h"

#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

// Feeds `dados` to a frame reader in pieces whose sizes come from `cortes`.
handshake::QuadroRecebido emPedacos(const QByteArray &dados, const QByteArray &cortes)
{
    handshake::QuadroRecebido q;
    qsizetype pos = 0;
    for (qsizetype i = 0; pos < dados.size(); ++i) {
        const qsizetype n = cortes.isEmpty() ? dados.size() : 1 + quint8(cortes.at(i % cortes.size())) % 64;
        q.acrescenta(dados.mid(pos, n));
        pos += n;
    }
    return q;
}

void confereQuadro(const QByteArray &bytes)
{
    // The first byte says how the rest is cut, the next ones the pieces' sizes.
    const int nCortes = bytes.isEmpty() ? 0 : quint8(bytes.at(0)) % 8;
    const QByteArray cortes = bytes.mid(1, nCortes);
    const QByteArray fluxo = bytes.mid(1 + nCortes);

    const handshake::QuadroRecebido q = emPedacos(fluxo, cortes);
    const QByteArray registro = q.registro();
    if (q.temCabecalho() != (fluxo.size() >= 4))
        fault("the length is taken from fewer than 4 bytes", QString::fromLatin1(fluxo.toHex()));
    if (!fluxo.mid(4).startsWith(registro))
        fault("the record holds bytes that did not come", QString::fromLatin1(fluxo.toHex()));
    if (q.temCabecalho()) {
        const quint32 n = qFromBigEndian<quint32>(fluxo.constData());
        if (quint64(registro.size()) > n)
            fault("the record runs past its length", QString::fromLatin1(fluxo.toHex()));
        if (q.completo() != (quint64(fluxo.size() - 4) >= n))
            fault("complete disagrees with the length", QString::fromLatin1(fluxo.toHex()));
        if (q.completo() && quint64(registro.size()) != n)
            fault("a complete record is not its length", QString::fromLatin1(fluxo.toHex()));
    } else if (!registro.isEmpty()) {
        fault("a record without its length", QString::fromLatin1(fluxo.toHex()));
    }
    // A framed record, followed by anything, comes back whole in any pieces.
    const QByteArray quadro = handshake::enquadra(fluxo) + cortes;
    const handshake::QuadroRecebido r = emPedacos(quadro, cortes);
    if (!r.completo() || r.registro() != fluxo)
        fault("a framed record does not come back whole", QString::fromLatin1(fluxo.toHex()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    confereQuadro(bytes);
    const TEvCriptografa cripto(QStringLiteral("*!?@"));
    (void)handshake::leResposta(bytes, cripto);
    (void)handshake::lePedido(bytes, cripto);
    if (bytes.size() > 4)
        (void)handshake::leResposta(bytes.mid(4), TEvCriptografa(QString::fromLatin1(bytes.left(4))));

    // Round trip: the input's bytes cut into ten Latin-1 texts.
    const QString texto = QString::fromLatin1(bytes);
    const QStringList partes = texto.split(QLatin1Char('|'));
    handshake::Resposta r;
    QString *campos[] = {&r.usuario, &r.nomeUsuario, &r.usuario2, &r.dados2, &r.codigoCurto,
                         &r.dados3, &r.eco, &r.logado, &r.permissao, &r.contexto};
    const int cabem[] = {60, 50, 60, 50, 50, 50, 50, 5, 15, 50}; // characters each field's hex holds
    const int mantidos[] = {120, 100, 120, 100, 3, 100, 100, 10, 30, 11};
    for (int i = 0; i < 10; ++i)
        *campos[i] = partes.value(i).left(cabem[i]);
    const auto lida = handshake::leResposta(handshake::montaResposta(r, cripto), cripto);
    if (!lida)
        fault("a built reply is refused", texto);
    const QString *lidos[] = {&lida->usuario, &lida->nomeUsuario, &lida->usuario2, &lida->dados2, &lida->codigoCurto,
                              &lida->dados3, &lida->eco, &lida->logado, &lida->permissao, &lida->contexto};
    for (int i = 0; i < 10; ++i)
        if (*lidos[i] != campos[i]->left(mantidos[i]))
            fault("a built reply reads back different", *campos[i] + QStringLiteral(" -> ") + *lidos[i]);

    handshake::Pedido p{partes.value(0).left(50), partes.value(1).left(50), partes.value(2).left(50)};
    const auto pedido = handshake::lePedido(handshake::montaPedido(p, cripto), cripto);
    if (!pedido || pedido->identificador != p.identificador || pedido->autenticacao != p.autenticacao
        || pedido->modulo != p.modulo)
        fault("a built request reads back different", texto);
    return 0;
}
