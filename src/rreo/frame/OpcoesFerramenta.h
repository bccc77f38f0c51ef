#pragma once
// The batch tools read their options one way: "--nome valor" or
// "--nome=valor", with "--help"/"-h" asking for the usage text.

#include <QMap>
#include <QString>
#include <QStringList>

namespace rreo {

// Fills the text each option names; an empty result when all is well, else
// the reason (an unknown option, an option without its value).
QString LeOpcoesNomeadas(const QStringList &args, const QMap<QString, QString *> &destinos, bool &ajuda);

} // namespace rreo
