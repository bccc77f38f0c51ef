#pragma once
// What the tables the RGF statements store have in common: their columns
// declared as data, a dataset made ready to take a statement's rows, the
// columns of the current row read by name (a column the table lacks, or a
// null, reads empty or 0, so that a table stored by an older version still
// reads), and the columns the period tables of annexes II and III share.

#include "platform/data/DataSet.h"

#include <QString>

#include <initializer_list>

class TClientDataSet;

namespace rgf {

struct ColunaTabela {
    const char *nome;
    TFieldType tipo;
    int tamanho = 0;
};

// `cds` closed and made again with these columns, in this order, empty and open.
void DefineColunas(TClientDataSet &cds, std::initializer_list<ColunaTabela> colunas);

// `cds` ready to take a statement's rows: its columns made by `define` when
// it has none or lacks `coluna`, else opened, or emptied when open.
void PreparaTabela(TClientDataSet &cds, const QString &coluna, void (*define)(TClientDataSet &));

QString TextoColuna(const TDataSet &t, const char *coluna);
double NumeroColuna(const TDataSet &t, const char *coluna);
int InteiroColuna(const TDataSet &t, const char *coluna);

// The period columns of the tables of annexes II and III: the balance of the
// previous exercise, then one a period.
inline constexpr const char *kColunasPeriodoRGF[4] = {"EXER_ANT", "QUADR1", "QUADR2", "QUADR3"};

// The columns a row of those tables has in common, from a statement line:
// GRUPO, LINHAMA, NOME, EXPORTAR, the period columns (`v`), SIGAPLRF_RO and
// FILTRO. The table's own columns are the caller's.
template <typename Linha>
void EscreveLinhaPeriodo(TDataSet &t, const Linha &l)
{
    t.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
    t.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhama);
    t.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
    t.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
    for (size_t k = 0; k < 4; ++k)
        t.FieldByName(QString::fromLatin1(kColunasPeriodoRGF[k]))->SetAsFloat(l.v[k]);
    t.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
    t.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
}

} // namespace rgf
