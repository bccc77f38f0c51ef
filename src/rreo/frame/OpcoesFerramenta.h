#pragma once
// The batch tools read their options one way: "--nome valor" or
// "--nome=valor", with "--help"/"-h" asking for the usage text.

#include <QMap>
#include <QString>
#include <QStringList>

namespace rreo {

// Where each option a tool knows goes.
struct DestinosOpcoes {
    QMap<QString, QString *> valores; // "--nome valor": the last one given stays
    QMap<QString, bool *> chaves;     // "--nome" alone switches it on
    // "--nome valor" given any number of times, kept in order; the text names
    // the value's form in the message of an option left without one.
    QMap<QString, QPair<QStringList *, QString>> repetidas;
};

// Fills the destinations the options name; an empty result when all is well,
// else the reason (an unknown option, an option without its value).
QString LeOpcoesNomeadas(const QStringList &args, const DestinosOpcoes &destinos, bool &ajuda);

inline QString LeOpcoesNomeadas(const QStringList &args, const QMap<QString, QString *> &valores, bool &ajuda)
{
    return LeOpcoesNomeadas(args, DestinosOpcoes{valores, {}, {}}, ajuda);
}

} // namespace rreo
