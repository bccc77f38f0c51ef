// The launch handshake records on arbitrary bytes: a reply or request is
// either read or refused (nullopt), never read past its end; and a record the
// module builds from Latin-1 texts that fit their fields reads back the same.

#include "shell/Handshake.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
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
