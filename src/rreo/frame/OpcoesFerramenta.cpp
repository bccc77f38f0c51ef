/*
 * Reads a tool's command line in one pass, writing each value through the pointers in
 * DestinosOpcoes. The first error stops it, and destinations already filled keep their values, so
 * a caller must test the returned text before using them.
 */
#include "rreo/frame/OpcoesFerramenta.h"

namespace rreo {

QString LeOpcoesNomeadas(const QStringList &args, const DestinosOpcoes &destinos, bool &ajuda)
{
    for (int i = 0; i < args.size(); ++i) {
        QString nome = args.at(i), valor;
        // Only the first "=" separates name and value: "--filtro=a=b" gives "--filtro" and "a=b".
        const bool temIgual = nome.startsWith(QLatin1String("--")) && nome.contains(QLatin1Char('='));
        if (temIgual) {
            valor = nome.mid(nome.indexOf(QLatin1Char('=')) + 1);
            nome = nome.left(nome.indexOf(QLatin1Char('=')));
        }
        if (nome == QLatin1String("--help") || nome == QLatin1String("-h")) {
            ajuda = true;
            continue;
        }
        // Switches are looked up before valued options and take no argument, so the next one is
        // read as an option.
        if (bool *chave = destinos.chaves.value(nome, nullptr)) {
            *chave = true;
            continue;
        }
        QString *destino = destinos.valores.value(nome, nullptr);
        const auto repetida = destinos.repetidas.constFind(nome);
        if (!destino && repetida == destinos.repetidas.cend())
            return QStringLiteral("opção desconhecida: \"%1\".").arg(args.at(i));
        if (!temIgual) {
            if (i + 1 >= args.size())
                return destino || repetida->second.isEmpty()
                           ? QStringLiteral("falta o valor de %1.").arg(nome)
                           : QStringLiteral("falta o valor de %1 (%2).").arg(nome, repetida->second);
            // Advancing i consumes the value, even one that begins with "--".
            valor = args.at(++i);
        }
        if (destino)
            *destino = valor;
        else
            repetida->first->append(valor);
    }
    return QString();
}

} // namespace rreo
