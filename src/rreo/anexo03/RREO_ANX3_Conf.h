#pragma once
// RREO annex III: the line list "RREO_ANEXO03_CONF.XML" (code, title, line
// number, formula and classification condition of every printed line) and
// the typed-data table "RREO_ANEXO03_DADOS.XML" (the same lines with one
// amount per month of two exercises, for what the database cannot give).

#include "inputs/tabelas/TabelasAnexo03.h"
#include "rreo/frame/StoredTables.h"

#include "platform/data/DataSet.h"

#include <QString>

#include <vector>

class TClientDataSet;

namespace rreo {

inline const QString kAnx3Conf = QStringLiteral("RREO_ANEXO03_CONF.XML");
inline const QString kAnx3Dados = QStringLiteral("RREO_ANEXO03_DADOS.XML");

// A table of the annex could not be written line by line. The text is the
// warning the user sees, naming the stored table to delete.
class EEstruturaXml : public EDatabaseError {
public:
    explicit EEstruturaXml(const QString &tabela);
    static QString texto(const QString &tabela);
};

// One line list for the annex and its data entry (the inputs layer keeps it).
using LinhaConfAnx3 = inputs::LinhaConfDigita;

// The default lines for a state (CADCLI.EST), in the order they are written:
// 30 lines for PR, 29 for RO, 28 for PI and 27 for MS and every other state.
std::vector<LinhaConfAnx3> linhasPadraoConfAnx3(const QString &uf);

void defineCamposConfAnx3(TFieldDefs &defs);
void defineCamposDadosAnx3(TFieldDefs &defs);

// Creates the line list when the store lacks it, then always rewrites it with
// the default lines of the state (Carrega_Conf_Padrao).
void Cria_Tabela_Conf(IStoredTables &store, TClientDataSet &dataset, const QString &uf);
// Empties the stored line list and writes the default lines of the state;
// stores it once, after every line was written. Throws EEstruturaXml when a
// line cannot be written (the stored table keeps what it had).
void Carrega_Conf_Padrao(IStoredTables &store, TClientDataSet &dataset, const QString &uf);
// Finds the line by SEQ and edits it (its FILTRO moves to FILTROANT), or
// appends it.
void Grava_Linha_Conf(TClientDataSet &dataset, const LinhaConfAnx3 &linha);

// Creates the typed-data table when the store lacks it, then always brings its
// lines in step with the line list (Atualiza_Dados_Conf).
void Cria_Tabela_Dados(IStoredTables &store, TClientDataSet &dataset);
// For every line of the stored line list: the typed line with its SEQ is
// updated (codes, title, formula; typed amounts never touched) or appended.
// Typed lines the list lacks stay. Stores once at the end; throws
// EEstruturaXml when a line cannot be written.
void Atualiza_Dados_Conf(IStoredTables &store, TClientDataSet &dataset);

} // namespace rreo
