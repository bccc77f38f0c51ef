#pragma once
// Line conditions of annex I as data: an OR of AND-groups of tests on a
// record's columns (LIKE, NOT LIKE, =, <>). The same condition is written as
// SQL (for the line's FILTRO text and for anyone checking the line by hand)
// and evaluated on the grouped rows the engines read, with SQL's three-valued
// logic, so a Null column fails a test exactly as it does in the database.

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace rreo::anx1 {

enum class Op { Like, NotLike, Eq, Ne };

struct Teste {
    int coluna = 0;   // index into the record's columns
    Op op = Op::Like;
    QString valor;    // LIKE pattern ('%' and '_') or the compared text
};

using Grupo = std::vector<Teste>;      // AND
using Condicao = std::vector<Grupo>;   // OR; empty = no source

// A grouped record: up to three columns, any of them Null.
using Registro = std::array<std::optional<QString>, 3>;

// SQL LIKE with '%' and '_' (case-sensitive, no escape).
bool casaLike(const QString &texto, const QString &padrao);

// SQL truth of the condition (unknown counts as false, as in a WHERE).
bool avalia(const Condicao &c, const Registro &r);

// The condition as SQL, each column written as `nomes[coluna]`.
QString sql(const Condicao &c, const std::array<QString, 3> &nomes);

// Prefix tests: OR of `inclui` prefixes, each AND NOT LIKE every `exclui`
// prefix, all over column `coluna`.
Condicao prefixos(const QStringList &inclui, const QStringList &exclui = {}, int coluna = 0);

} // namespace rreo::anx1
