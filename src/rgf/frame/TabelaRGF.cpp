/*
 * Prepares datasets to take rows and reads columns by name with a fallback value. The readers look
 * at the current row, so the caller positions the dataset first.
 */
#include "rgf/frame/TabelaRGF.h"

#include "platform/data/ClientDataSet.h"

namespace rgf {

void DefineColunas(TClientDataSet &cds, std::initializer_list<ColunaTabela> colunas)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    for (const ColunaTabela &c : colunas)
        d.Add(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    cds.CreateDataSet();
}

void PreparaTabela(TClientDataSet &cds, const QString &coluna, void (*define)(TClientDataSet &))
{
    // A table that lacks `coluna` is rebuilt instead of emptied, since emptying keeps the old
    // columns and later writes to the new one would not find it.
    if (cds.FieldDefs().isEmpty() || !cds.FindField(coluna))
        define(cds);
    else if (!cds.Active())
        cds.CreateDataSet();
    else
        cds.EmptyDataSet();
}

QString TextoColuna(const TDataSet &t, const char *coluna)
{
    const TField *f = t.FindField(QString::fromLatin1(coluna));
    return f ? f->AsString() : QString();
}

double NumeroColuna(const TDataSet &t, const char *coluna)
{
    const TField *f = t.FindField(QString::fromLatin1(coluna));
    // A missing column, a null and a stored zero all give 0, so callers cannot tell them apart.
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

int InteiroColuna(const TDataSet &t, const char *coluna)
{
    const TField *f = t.FindField(QString::fromLatin1(coluna));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace rgf
