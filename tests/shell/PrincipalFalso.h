#pragma once
// The family main module in process: answers the launch handshake as the real
// one does, refusing the user when told to.

#include "shell/Criptografa.h"
#include "shell/Handshake.h"

class PrincipalFalso : public handshake::Transporte
{
public:
    bool aceita = true;
    Retorno envia(const QString &, const QByteArray &pedido) override
    {
        using namespace handshake;
        const TEvCriptografa c(chavesHandshake().chaveCripto);
        const auto p = lePedido(pedido, c);
        Resposta r;
        r.usuario = QStringLiteral("ADMIN");
        r.nomeUsuario = QStringLiteral("ADMINISTRADOR");
        r.eco = p ? p->autenticacao : QString();
        r.logado = QStringLiteral("T");
        r.permissao = aceita ? QStringLiteral("T") : QStringLiteral("F");
        return {Estado::Respondido, montaResposta(r, c)};
    }
};
