#pragma once
// The resource links as the lookup shows them: groups (VINGRUPO) with their
// codes (VINCODIGO) below, in group and code order, found by a search over
// the codes' names or limited to the links some ficha or account uses.
// Headless: the dialog (ULocalizaVinculo) draws the tree.
#include <QString>

#include <vector>

class TSQLConnection;

namespace rreo {

struct VinculoEncontrado {
    QString vingrupo, vincodigo, vinGRUPONOME, vinCODIGONOME;
};

struct GrupoVinculos {
    QString vingrupo, nome;
    std::vector<VinculoEncontrado> codigos;
};

// The search text is split at ";": the first term is the beginning of the
// code's name, every further term a part of it (upper-cased, bound values).
// Without a search, `somenteUsados` keeps the codes of an existing group used
// by a revenue ficha, an expense ficha or a ledger account.
std::vector<GrupoVinculos> CarregaVinculos(TSQLConnection &conexao, const QString &busca, bool somenteUsados);

// Texts of the tree's nodes.
QString TextoNoGrupo(const GrupoVinculos &g);
QString TextoNoCodigo(const VinculoEncontrado &v);

} // namespace rreo
