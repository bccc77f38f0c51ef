#include "rreo/frame/OpcoesFerramenta.h"

namespace rreo {

QString LeOpcoesNomeadas(const QStringList &args, const QMap<QString, QString *> &destinos, bool &ajuda)
{
    for (int i = 0; i < args.size(); ++i) {
        QString nome = args.at(i), valor;
        const bool temIgual = nome.startsWith(QLatin1String("--")) && nome.contains(QLatin1Char('='));
        if (temIgual) {
            valor = nome.mid(nome.indexOf(QLatin1Char('=')) + 1);
            nome = nome.left(nome.indexOf(QLatin1Char('=')));
        }
        if (nome == QLatin1String("--help") || nome == QLatin1String("-h")) {
            ajuda = true;
            continue;
        }
        QString *destino = destinos.value(nome, nullptr);
        if (!destino)
            return QStringLiteral("opção desconhecida: \"%1\".").arg(args.at(i));
        if (!temIgual) {
            if (i + 1 >= args.size())
                return QStringLiteral("falta o valor de %1.").arg(nome);
            valor = args.at(++i);
        }
        *destino = valor;
    }
    return QString();
}

} // namespace rreo
