#pragma once
// The previous exercise's data entry without widgets: which stored table each
// annex edits, opening it (built with its default lines when needed), saving
// it with its two formula passes, and recreating it.
//
// The passes run on a copy in memory and the table is stored once: first the
// typed values as they are, then, when every formula could be evaluated, the
// table with its computed lines. A formula that cannot be read stores none of
// the computed lines and is told naming its line; what was typed is kept.

#include "platform/data/ClientDataSet.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace inputs {

// Positions of the annex choice.
enum class AnexoDigitacao { RgfPessoal = 0, RreoRcl = 1, RreoPrevidencia = 2, RreoResultado = 3 };

struct TabelaDigitacao {
    AnexoDigitacao anexo = AnexoDigitacao::RgfPessoal;
    QString caminho;   // data folder + key
    QString filtro;    // the grid's filter ("SEQ < 30"); empty: none
    int colunas = 12;  // VALOR01 ... VALORnn that the passes compute (6 or 24)
};

// The table of an annex; `entidade` is the entity code for RGF annex I.
// `tabelaExistia` tells whether the primary result's table was stored before
// (its filter applies only then).
TabelaDigitacao TabelaDoAnexo(AnexoDigitacao anexo, const QString &pastaDados, const QString &entidade,
                              bool tabelaExistia = true);

// "Choosing the year": loads the annex's table into `ds` (building it or its
// default lines when needed), filtered as the grid shows it and ordered by
// SEQ. False when it could not be opened (the user already told).
bool AbreTabelaDigitacao(TClientDataSet &ds, AnexoDigitacao anexo, const QString &pastaDados,
                         const QString &entidade, TabelaDigitacao *tabela = nullptr);

// A formula that cannot be evaluated; the message names the line.
class EFormulaDigitacao : public std::runtime_error {
public:
    explicit EFormulaDigitacao(const QString &m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

// Both passes over an open, unfiltered copy of the table, in memory.
// Pass 1: lines with a formula whose TPEM is not "TI", in SEQ order, row
// numbers may carry a decimal part ("1,5" or "1.5"). Pass 2: lines with a
// formula whose TPEM is "TI" among those that pass `filtro`. Operands are the
// lines that pass `filtro`, as they stood before each pass; a line not found
// is skipped; each column tests its own divisor. Throws EFormulaDigitacao.
void CalculaPassesDigitacao(TClientDataSet &tabela, const QString &filtro, int colunas);

// "Salvar": posts the pending edit, stores the typed values, runs the passes
// on a copy and stores the computed table. The user is told of a failure;
// true when both were stored.
bool SalvaDigitacao(TClientDataSet &ds, const TabelaDigitacao &tabela);

// "Recriar Arquivos para Digitação!" once confirmed: deletes the annex's
// stored table. False when it could not be deleted.
bool RecriaDigitacao(const TabelaDigitacao &tabela);

} // namespace inputs
