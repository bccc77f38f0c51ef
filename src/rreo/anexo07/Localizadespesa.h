#pragma once
// The statements of the budget classification lookup ("Localizar..."): for a
// lookup kind (1-13: powers, organs, units, functions ... categories) the
// query of the rows whose code begins with what was typed, piece by piece as
// the kind cuts the code, or whose name matches the typed words. Typed text
// reaches the database only as bound values.
#include <QString>
#include <QVariantList>

namespace rreo {

struct ConsultaLocaliza {
    QString sql;          // "SELECT * FROM <table> WHERE ... ORDER BY ..."
    QVariantList valores; // bound in order as :V0, :V1 ...
};

// The table of a kind; empty for a kind outside 1-13.
QString TabelaLocaliza(int tipo);
// By code: blanks of the masked text match any one character; each piece
// must begin its column. An empty text lists the whole table.
ConsultaLocaliza ConsultaPorCodigo(int tipo, const QString &digitado);
// By name: the upper-cased text split at ";"; the first piece begins the
// name, every further piece occurs anywhere in it.
ConsultaLocaliza ConsultaPorNome(int tipo, const QString &digitado);
// The whole table in the kind's order (what the caller opens first).
ConsultaLocaliza ConsultaTudo(int tipo);

} // namespace rreo
