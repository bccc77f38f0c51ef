#pragma once
// Builders of the stored tables that hold values typed by users: the
// previous-exercise amounts of RREO annex VI ("RREO_ANEXO06_DIG.XML"), the
// pension-regime amounts of RREO annex IV ("RREO_ANEXO04_PREV.XML") and the
// net-current-revenue totals as the typing forms create them
// ("RREO_ANEXO03_TOT.XML").
//
// Every builder of a typed table follows the same rules: the table is created
// when the store lacks it, its default lines are written by SEQ (texts,
// codes and formulas refreshed, typed values and lines of other SEQs left as
// they are) and the table is stored once, after every line was written. A
// table that cannot be written line by line is reported with the structure
// message, one that cannot be read with the store's error, and the caller's
// operation stops (EAbort); the stored table keeps what it held, so nothing
// typed is lost.

#include "platform/data/DataSet.h"

#include <QString>

#include <functional>
#include <vector>

class TClientDataSet;

namespace inputs {

inline const QString kAnx6Dig = QStringLiteral("RREO_ANEXO06_DIG.XML");
inline const QString kAnx4Prev = QStringLiteral("RREO_ANEXO04_PREV.XML");
inline const QString kAnx3Tot = QStringLiteral("RREO_ANEXO03_TOT.XML");

// "Ocorreram erros na estrutura do arquivo XML …" naming the stored table.
QString textoErroEstrutura(const QString &tabela);

// --- the rules shared by every builder (also for the tables of other forms)

// The folder joined to the file name, with a separator between them.
QString caminhoTabela(const QString &pasta, const QString &arquivo);

// Creates the stored table at `caminho` with the fields `campos` defines when
// the store lacks it; the dataset is closed on return. True when created.
bool CriaTabelaSeAusente(TClientDataSet &dataset, const QString &caminho,
                         const std::function<void(TFieldDefs &)> &campos);

// Loads the stored table into the dataset (Tag 1 while it works), runs
// `escreve` over it and stores it once; the dataset is closed and its Tag 0 on
// return. A table that is not stored is made from `campos` first. A table
// that cannot be written line by line shows the structure message, one that
// cannot be read (or a database that cannot be reached) shows the error; both
// throw EAbort without storing anything. A failed save propagates as it came.
void EscreveLinhasPadrao(TClientDataSet &dataset, const QString &caminho,
                         const std::function<void(TFieldDefs &)> &campos,
                         const std::function<void(TClientDataSet &)> &escreve);

// Finds the line by SEQ and puts it in edit, or appends one with that SEQ.
void EditaOuAcrescentaSeq(TClientDataSet &dataset, double seq);

// --- RREO annex VI, primary result

struct LinhaAnx6Dig {
    double seq;
    QString norde, codre, tipo, calculo, nocat;
};
// The 56 default lines in the order they are written.
const std::vector<LinhaAnx6Dig> &linhasPadraoAnx6Dig();
void defineCamposAnx6Dig(TFieldDefs &defs);

void Cria_Tabela_Anx6_Dig(TClientDataSet &dataset, const QString &pasta);
void Carrega_Linhas_Anx6_Dig(TClientDataSet &dataset, const QString &pasta);
void Grava_Linha_Anx6_Dig(TClientDataSet &dataset, const QString &norde, const QString &codre,
                          const QString &calculo, const QString &tipo, const QString &nocat, double seq);

// --- RREO annex IV, pension regime by bimester

struct LinhaAnx4Prev {
    int seq;
    QString nocat, calculo;
};
// The 86 default lines in the order they are written.
const std::vector<LinhaAnx4Prev> &linhasPadraoAnx4Prev();
void defineCamposAnx4Prev(TFieldDefs &defs);

void Cria_Tabela_Anx4_Prev(TClientDataSet &dataset, const QString &pasta);
void Carrega_Linhas_Anx4_Prev(TClientDataSet &dataset, const QString &pasta);
void Grava_Linha_Anx4_Prev(TClientDataSet &dataset, int seq, const QString &nocat, const QString &calculo);

// --- net-current-revenue totals, as the typing forms create them

// The bimonthly form's order (ANO, NOME, BIM1-6, SALD_ANT, MES1-12) and the
// monthly form's (ANO, NOME, MES1-12, BIM1-6, SALD_ANT); readers go by name.
void defineCamposTotBim(TFieldDefs &defs);
void defineCamposTotMes(TFieldDefs &defs);

// Create the totals table in the data folder when the store lacks it, then
// give it a zero row for the report header's exercise and the year before.
void Cria_Tabela_Tot_Bim(TClientDataSet &dataset);
void Cria_Tabela_Tot_Mes(TClientDataSet &dataset);
// The same on a given path and exercise.
void Cria_Tabela_Tot_Bim(TClientDataSet &dataset, const QString &caminho, int exercicio);
void Cria_Tabela_Tot_Mes(TClientDataSet &dataset, const QString &caminho, int exercicio);

// Appends a row of zeros named "TOTAL RECEITA CORRENTE LIQUIDA" for the year
// before the exercise and for the exercise, each only when the table has no
// row of that year (so a second run never doubles a year, nor touches the
// totals already computed or typed), and stores the table.
void Conteudo_Tot_Bim(TClientDataSet &dataset, const QString &caminho, int exercicio);
void Conteudo_Tot_Mes(TClientDataSet &dataset, const QString &caminho, int exercicio);

} // namespace inputs
