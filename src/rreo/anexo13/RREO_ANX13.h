#pragma once
// RREO annex XIII, public-private partnerships: two fixed grids the user
// types (the partnerships table of 21 rows and the expense table of 5 rows
// over eleven years), stored as two tables and printed. Nothing is computed.
// A missing table is rebuilt with zeros on its own; the other keeps what was
// typed. A stored table that cannot be read is told and left as it is.
#include "rreo/frame/StoredTables.h"

#include "platform/data/ClientDataSet.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace rreo {

inline const QString kAnx13Esp = QStringLiteral("RREO_ANEXO13_ESP.XML");
inline const QString kAnx13Des = QStringLiteral("RREO_ANEXO13_DES.XML");
inline const QString kAnx13SemPeriodo = QStringLiteral("Selecione o mês de Referência...");

struct LinhaFixaAnx13 {
    int seq;
    const char *titulo; // UTF-8
    const char *sigap;
    bool negrito;
};

// The rows of the partnerships table (SEQ 1-21) and of the expense table (SEQ 1 each).
const std::vector<LinhaFixaAnx13> &LinhasEspAnx13();
const std::vector<LinhaFixaAnx13> &LinhasDesAnx13();

class ETabelaAnx13 : public std::runtime_error {
public:
    explicit ETabelaAnx13(const QString &texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString &texto() const { return m_texto; }

private:
    QString m_texto;
};

namespace anx13 {

// Empty tables with their columns, open; `cds` keeps refusing inserts
// (rows are fixed) unless `permiteInclusao` is set on it (see below).
void DefineEsp(TClientDataSet &cds);
void DefineDes(TClientDataSet &cds);
// The default rows with zero amounts into an empty table.
void PreencheEsp(TClientDataSet &cds);
void PreencheDes(TClientDataSet &cds);

// Stores each missing table with its default rows; a table already stored
// is not touched. Returns the keys it created.
QStringList CriaTabelas(IStoredTables &store);

// Loads a table into `cds` ordered by SEQ (the expense table keeps its
// insertion order). Throws ETabelaAnx13 naming the table when it cannot be
// read or lacks its columns; the store is not touched.
void Carrega(IStoredTables &store, const QString &chave, TClientDataSet &cds);

// The datasets refuse inserts from a grid (the rows are fixed).
void TravaInclusao(TClientDataSet &cds);

} // namespace anx13
} // namespace rreo
