/*
 * Keeps the accounts that make up one annex line, stored in STN_SQL, shows them with their
 * balances and offers a picker for adding more. The TIPO column carries the state: 'U' is an
 * account added here, 'S' a standard one, 'E' a standard one taken off the list, and the list
 * shows 'U' and 'S'. The picker loads balances first, then searches the chart of accounts into a
 * table with a mark column; the marked codes can then be handed to the list. Each write to STN_SQL
 * runs in a transaction and is followed by a full reload, so the in-memory rows are a copy of the
 * database and are not edited to save changes. A last routine gathers the standard accounts of
 * many lines into one table.
 */
#include "inputs/contas/ListaContas.h"

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QMap>

#include <cmath>

namespace inputs {

namespace {

QString aspas(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// The entities whose postings count: the pension entity (TIPO 8), or every
// other one, those without a type included.
QString classeEntidade(bool previdencia)
{
    // Needs TABEMPRESA under the alias E in the surrounding query. The IS NULL arm is required
    // because in SQL NULL <> 8 is not true, so entities without a type would otherwise drop out of
    // both classes.
    return previdencia ? QStringLiteral("E.TIPO = 8") : QStringLiteral("(E.TIPO <> 8 OR E.TIPO IS NULL)");
}

QString texto(TDataSet &ds, const char *campo) { return ds.FieldByName(QString::fromLatin1(campo))->AsString(); }

// Reads a field by row number, so callers loop from 0 to RecordCount() - 1 instead of stepping
// with First and Next.
QVariant valor(TClientDataSet &c, int linha, const QString &campo)
{
    return c.RowValue(linha, c.FieldByName(campo)->Index());
}

// Sets only the connection and the text. The caller still has to bind the parameters and then call
// Open for a SELECT or ExecSQL for a write.
void abreConsulta(TSQLQuery &q, TSQLConnection &c, const QString &sql)
{
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
}

} // namespace

// Writes the item number as an SQL literal with "." and at most six decimals, so that a sum such
// as 0.1 + 0.2 compares as 0.3 and not with its binary residue.
QString ItemSql(double item)
{
    QString s = QString::number(item, 'f', 6);
    // The test for "." ends the loop once the point is gone, which protects the zeros of whole
    // numbers: 10 becomes "10.000000", then "10.", then "10", and stops there. 2.5 becomes
    // "2.500000" and then "2.5".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.0000001 prints as "-0.000000" and is cut down to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// Builds a fragment to append to an existing WHERE clause: it starts with AND and refers to
// CONDIA_TCE by its full name, so the outer query must expose that table without an alias. The
// year comes from the first CADCLI row, not from a parameter. Accounts of TIPO 'E' do not match,
// which keeps removed standard accounts out of the outer query too.
QString CondicaoListaContas(const QString &anexo, double item)
{
    return QStringLiteral(" AND (EXISTS (SELECT S.BALCO FROM STN_SQL S WHERE S.ANEXO = '") + anexo +
           QStringLiteral("' AND S.EXERCICIO = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI) AND S.ITEM = ") +
           ItemSql(item) + QStringLiteral(" AND S.BALCO = CONDIA_TCE.BALCO AND S.TIPO IN ('U','S') )) ");
}

// ---------------------------------------------------------------- lines

void CriaTabelaLinhas(TClientDataSet &cds)
{
    // Closed first because the field definitions are replaced and the table is created again; rows
    // from an earlier call are lost.
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("ANEXO"), ftString, 30);
    d.Add(QStringLiteral("EXERCICIO"), ftString, 4);
    d.Add(QStringLiteral("ITEM"), ftFloat);
    d.Add(QStringLiteral("DESCRICAO"), ftString, 250);
    d.Add(QStringLiteral("TITULO"), ftString, 1);
    d.Add(QStringLiteral("TIPO"), ftString, 2);
    cds.CreateDataSet();
    // Ordinary lines first, the pension-regime part after them.
    cds.SetIndexFieldNames(QStringLiteral("TIPO;ITEM"));
}

// The table must already have been created by CriaTabelaLinhas, which defines the fields written
// here.
void AcrescentaLinha(TClientDataSet &cds, const LinhaConfSQL &l)
{
    cds.Append();
    cds.FieldByName(QStringLiteral("ANEXO"))->SetAsString(l.anexo);
    cds.FieldByName(QStringLiteral("EXERCICIO"))->SetAsString(l.exercicio);
    cds.FieldByName(QStringLiteral("ITEM"))->SetAsFloat(l.item);
    cds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(l.descricao);
    cds.FieldByName(QStringLiteral("TITULO"))->SetAsString(l.titulo);
    cds.FieldByName(QStringLiteral("TIPO"))->SetAsString(l.tipo);
    cds.Post();
}

// ---------------------------------------------------------------- one line's list

TListaContas::TListaContas(TSQLConnection &conexao) : m_conexao(conexao) {}

// Reloads the list of the line given by VAR_ANEXO, VAR_EXERCICIO and VAR_ITEM. The writing methods
// call it after their change, so it tries to return to the account the cursor was on.
void TListaContas::Abrir()
{
    QString atual;
    if (cdsFILTROS.Active() && !cdsFILTROS.IsEmpty())
        atual = texto(cdsFILTROS, "BALCO");

    // SALDO is credits minus debits between VAR_DTI and VAR_DTF: 500 credited and 120 debited give
    // 380. SALDO_ANTERIOR uses the same sign but no dates, taking postings with IE up to 3. Both
    // count only the entity class chosen by Previdencia. The balances are subqueries, so an
    // account without postings still appears, with 0; the join to CONPLA_TCE, however, leaves out
    // codes the chart does not have.
    const QString cls = classeEntidade(Previdencia);
    const QString periodo = QStringLiteral("C.DATAE BETWEEN :DTI AND :DTF");
    const QString sql =
        QStringLiteral("SELECT S.ID, S.ANEXO, S.EXERCICIO, S.ITEM, S.BALCO, S.TIPO, P.TITCO, "
                       "(SELECT FIRST 1 E.TIPO FROM CONDIA_TCE C JOIN TABEMPRESA E ON E.EMPRESA = C.UG "
                       "  WHERE C.BALCO = S.BALCO AND %1 AND %2) AS TIPO_ENTIDADE, "
                       "(SELECT COALESCE(SUM(C.CREDI), 0) - COALESCE(SUM(C.DEBIT), 0) FROM CONDIA_TCE C "
                       "  JOIN TABEMPRESA E ON E.EMPRESA = C.UG WHERE C.BALCO = S.BALCO AND C.IE <= 3 AND %2) "
                       "  AS SALDO_ANTERIOR, "
                       "(SELECT CAST(COALESCE(SUM(C.CREDI), 0) - COALESCE(SUM(C.DEBIT), 0) AS NUMERIC(15,2)) "
                       "  FROM CONDIA_TCE C JOIN TABEMPRESA E ON E.EMPRESA = C.UG "
                       "  WHERE C.BALCO = S.BALCO AND %1 AND %2) AS SALDO "
                       "FROM STN_SQL S JOIN CONPLA_TCE P ON P.BALCO = S.BALCO "
                       "WHERE S.ANEXO = :ANEXO AND S.EXERCICIO = :EXERCICIO AND S.ITEM = %3 "
                       "AND S.TIPO IN ('U','S') ORDER BY S.BALCO, S.ID")
            .arg(periodo, cls, ItemSql(VAR_ITEM));

    cdsFILTROS.Close();
    // The filter of the previous load is switched off before the table is rebuilt and comes back
    // at the end only if SomenteComSaldo is still set.
    cdsFILTROS.SetFiltered(false);
    TFieldDefs &d = cdsFILTROS.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("ID"), ftInteger);
    d.Add(QStringLiteral("ANEXO"), ftString, 30);
    d.Add(QStringLiteral("EXERCICIO"), ftString, 4);
    d.Add(QStringLiteral("ITEM"), ftFloat);
    d.Add(QStringLiteral("BALCO"), ftString, 30);
    d.Add(QStringLiteral("TIPO"), ftString, 1);
    d.Add(QStringLiteral("TITCO"), ftString, 90);
    d.Add(QStringLiteral("SALDO_ANTERIOR"), ftFloat);
    d.Add(QStringLiteral("SALDO"), ftFloat);
    d.Add(QStringLiteral("TIPO_ENTIDADE"), ftInteger);
    cdsFILTROS.CreateDataSet();

    TSQLQuery q(QStringLiteral("qrFiltros"));
    abreConsulta(q, m_conexao, sql);
    q.ParamByName(QStringLiteral("DTI")).SetAsDate(VAR_DTI);
    q.ParamByName(QStringLiteral("DTF")).SetAsDate(VAR_DTF);
    q.ParamByName(QStringLiteral("ANEXO")).SetAsString(VAR_ANEXO);
    q.ParamByName(QStringLiteral("EXERCICIO")).SetAsString(VAR_EXERCICIO);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        cdsFILTROS.Append();
        for (const char *c : {"ID", "ANEXO", "EXERCICIO", "ITEM", "BALCO", "TIPO", "TITCO", "SALDO_ANTERIOR", "SALDO",
                              "TIPO_ENTIDADE"}) {
            // Null columns are left unset so that they stay null in the copy, for example
            // TIPO_ENTIDADE when the account has no posting in the period.
            TField *origem = q.FieldByName(QString::fromLatin1(c));
            if (!origem->IsNull())
                cdsFILTROS.FieldByName(QString::fromLatin1(c))->SetValue(origem->AsVariant());
        }
        if (q.FieldByName(QStringLiteral("SALDO"))->IsNull())
            cdsFILTROS.FieldByName(QStringLiteral("SALDO"))->SetAsFloat(0);
        cdsFILTROS.Post();
    }
    q.Close();
    // The rows just read are not edits, so the change log is merged and they do not count as
    // pending changes.
    cdsFILTROS.MergeChangeLog();

    if (SomenteComSaldo) {
        // Only rows with both balances at zero are hidden: 250 before and 0 in the period stays
        // visible.
        cdsFILTROS.SetFilter(QStringLiteral("((SALDO <> 0) OR (SALDO_ANTERIOR <> 0))"));
        cdsFILTROS.SetFiltered(true);
    }
    // First gives the starting position; Locate then moves to the remembered account if it is
    // still listed.
    cdsFILTROS.First();
    if (!atual.isEmpty())
        cdsFILTROS.Locate(QStringLiteral("BALCO"), {atual});
}

// Sums the loaded rows, so it reflects the last Abrir; 0 while the list is closed.
double TListaContas::Total()
{
    double t = 0;
    if (!cdsFILTROS.Active())
        return t;
    for (int i = 0; i < cdsFILTROS.RecordCount(); ++i)
        t += valor(cdsFILTROS, i, QStringLiteral("SALDO")).toDouble();
    return t;
}

double TListaContas::TotalAnterior()
{
    double t = 0;
    if (!cdsFILTROS.Active())
        return t;
    for (int i = 0; i < cdsFILTROS.RecordCount(); ++i)
        t += valor(cdsFILTROS, i, QStringLiteral("SALDO_ANTERIOR")).toDouble();
    return t;
}

// Runs one write inside a transaction. If none is open it begins one, commits on success and rolls
// back on an exception; if one is already open, the write joins it and becomes permanent only when
// its owner commits.
void TListaContas::executa(const std::function<void(TSQLConnection &)> &escrita)
{
    // A transaction someone else began is theirs to end.
    const bool minha = !m_conexao.InTransaction();
    // Begun outside the try block: if this call throws, there is nothing to roll back.
    TDBXTransaction *t = minha ? m_conexao.BeginTransaction() : nullptr;
    try {
        escrita(m_conexao);
        if (minha)
            m_conexao.CommitFreeAndNil(t);
    } catch (...) {
        // A failing commit also lands here, not just a failing write.
        if (minha && t)
            m_conexao.RollbackFreeAndNil(t);
        // Rethrown in both cases, so the owner of an outer transaction learns of the failure and
        // the calling method skips its reload.
        throw;
    }
}

// Stores the accounts as 'U' rows of the current line and returns how many codes were passed. They
// share one executa call, so with its own transaction a failure on the third code also undoes the
// first two. An empty list returns 0 without a write or a reload.
int TListaContas::Adicionar(const QStringList &balcos)
{
    if (balcos.isEmpty())
        return 0;
    executa([&](TSQLConnection &c) {
        TSQLQuery q(QStringLiteral("qrInsereConta"));
        // The ID comes from the database's generator: numbering the rows of
        // one pick from 1 would collide with the keys already stored.
        abreConsulta(q, c, QStringLiteral("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) "
                                          "VALUES (NEXT VALUE FOR GEN_STN_SQL, :ANEXO, :EXERCICIO, %1, :BALCO, 'U')")
                               .arg(ItemSql(VAR_ITEM)));
        // The statement text is set once; each pass binds its values anew and inserts one row.
        for (const QString &b : balcos) {
            q.ParamByName(QStringLiteral("ANEXO")).SetAsString(VAR_ANEXO);
            q.ParamByName(QStringLiteral("EXERCICIO")).SetAsString(VAR_EXERCICIO);
            q.ParamByName(QStringLiteral("BALCO")).SetAsString(b);
            q.ExecSQL();
        }
    });
    Abrir();
    // Moves to the last account added. With SomenteComSaldo set, a new account whose balances are
    // both zero is filtered out by the reload and is not found.
    cdsFILTROS.Locate(QStringLiteral("BALCO"), {balcos.last()});
    return int(balcos.size());
}

// Takes the current account off the line. A standard row ('S') is kept and changed to 'E', so that
// VoltarPadrao can bring it back; a 'U' row is deleted for good. Returns false when there is no
// current row.
bool TListaContas::RemoverAtual()
{
    if (!cdsFILTROS.Active() || cdsFILTROS.IsEmpty())
        return false;
    // Read before the write, while the cursor still stands on the chosen row; Abrir rebuilds the
    // table afterwards.
    const int id = cdsFILTROS.FieldByName(QStringLiteral("ID"))->AsInteger();
    const bool padrao = texto(cdsFILTROS, "TIPO") == QLatin1String("S");
    executa([&](TSQLConnection &c) {
        TSQLQuery q(QStringLiteral("qrRemoveConta"));
        abreConsulta(q, c, padrao ? QStringLiteral("UPDATE STN_SQL SET TIPO = 'E' WHERE ID = :ID")
                                  : QStringLiteral("DELETE FROM STN_SQL WHERE ID = :ID"));
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        q.ExecSQL();
    });
    Abrir();
    return true;
}

// Turns the 'E' rows of this line back into 'S'. Accounts added as 'U' stay, so the result is the
// standard list plus those additions.
void TListaContas::VoltarPadrao()
{
    executa([&](TSQLConnection &c) {
        TSQLQuery q(QStringLiteral("qrPadrao"));
        abreConsulta(q, c, QStringLiteral("UPDATE STN_SQL SET TIPO = 'S' WHERE ANEXO = :ANEXO AND EXERCICIO = :EXERCICIO "
                                          "AND ITEM = %1 AND TIPO = 'E'")
                               .arg(ItemSql(VAR_ITEM)));
        q.ParamByName(QStringLiteral("ANEXO")).SetAsString(VAR_ANEXO);
        q.ParamByName(QStringLiteral("EXERCICIO")).SetAsString(VAR_EXERCICIO);
        q.ExecSQL();
    });
    Abrir();
}

// ---------------------------------------------------------------- picker

TPesquisaConplaTce::TPesquisaConplaTce(TSQLConnection &conexao) : m_conexao(conexao) {}

// Loads one balance per account for the period. Call it before Pesquisar, which copies the values
// into its result; when the dates change, both have to run again.
void TPesquisaConplaTce::AbrirSaldos()
{
    CdsSaldo.Close();
    TFieldDefs &d = CdsSaldo.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("BALCO"), ftString, 18);
    d.Add(QStringLiteral("SALDO"), ftFloat);
    CdsSaldo.CreateDataSet();
    TSQLQuery q(QStringLiteral("qrSaldo"));
    // Debits minus credits here, the opposite sign of the list's SALDO: 500 credited and 120
    // debited show as -380. There is no entity filter. Accounts without postings in the period
    // have no row.
    abreConsulta(q, m_conexao,
                 QStringLiteral("SELECT BALCO, CAST(COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDI), 0) AS NUMERIC(15,2)) "
                                "AS SALDO FROM CONDIA_TCE WHERE DATAE BETWEEN :DTI AND :DTF GROUP BY BALCO ORDER BY BALCO"));
    q.ParamByName(QStringLiteral("DTI")).SetAsDate(VAR_DTI);
    q.ParamByName(QStringLiteral("DTF")).SetAsDate(VAR_DTF);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        CdsSaldo.Append();
        CdsSaldo.FieldByName(QStringLiteral("BALCO"))->SetAsString(q.FieldByName(QStringLiteral("BALCO"))->AsString());
        CdsSaldo.FieldByName(QStringLiteral("SALDO"))->SetAsFloat(q.FieldByName(QStringLiteral("SALDO"))->AsFloat());
        CdsSaldo.Post();
    }
    q.Close();
    CdsSaldo.MergeChangeLog();
    CdsSaldo.First();
}

// Fills CdsBalco with the accounts matching Conta (a prefix of the code) and Descricao (text
// anywhere in the title); blank criteria do not restrict. The table is rebuilt, so marks from an
// earlier search are lost and have to be collected with ContasMarcadas first.
void TPesquisaConplaTce::Pesquisar()
{
    QString sql = QStringLiteral("SELECT BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, "
                                 "CAST(SUBSTRING(FUNCAO FROM 1 FOR 400) AS VARCHAR(400)) AS FUNCAO "
                                 "FROM CONPLA_TCE WHERE BALCO IS NOT NULL");
    const QString conta = Conta.trimmed();
    const QString descricao = Descricao.trimmed();
    if (!conta.isEmpty())
        sql += QStringLiteral(" AND BALCO STARTING WITH :CONTA");
    if (!descricao.isEmpty())
        sql += QStringLiteral(" AND POSITION(:DESCRICAO IN TITCO) > 0");
    sql += QStringLiteral(" ORDER BY BALCO, TITCO");

    // Indexed by account code, to avoid scanning CdsSaldo for each account found. If AbrirSaldos
    // has not run, the map is empty and the search still works, without balances.
    QMap<QString, double> saldos;
    if (CdsSaldo.Active())
        for (int i = 0; i < CdsSaldo.RecordCount(); ++i)
            saldos.insert(valor(CdsSaldo, i, QStringLiteral("BALCO")).toString(),
                          valor(CdsSaldo, i, QStringLiteral("SALDO")).toDouble());

    CdsBalco.Close();
    TFieldDefs &d = CdsBalco.FieldDefs();
    d.clear();
    // The mark column. Pesquisar leaves it null, which counts as unmarked; only 'S' counts as
    // marked.
    d.Add(QStringLiteral("ITEM"), ftString, 1);
    d.Add(QStringLiteral("BALCO"), ftString, 18);
    d.Add(QStringLiteral("TITCO"), ftString, 90);
    d.Add(QStringLiteral("TIPO"), ftString, 1);
    d.Add(QStringLiteral("GRUPO"), ftString, 1);
    d.Add(QStringLiteral("D_C"), ftString, 1);
    d.Add(QStringLiteral("IDENTIFICADOR_SUP_FINAN"), ftString, 1);
    d.Add(QStringLiteral("FUNCAO"), ftString, 400);
    d.Add(QStringLiteral("SALDO"), ftFloat);
    CdsBalco.CreateDataSet();

    TSQLQuery q(QStringLiteral("qrConplaTce"));
    abreConsulta(q, m_conexao, sql);
    // Each parameter exists only if its condition was added to the text above, so these tests must
    // stay the same as those.
    if (!conta.isEmpty())
        q.ParamByName(QStringLiteral("CONTA")).SetAsString(conta);
    if (!descricao.isEmpty())
        q.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        CdsBalco.Append();
        for (const char *c : {"BALCO", "TITCO", "TIPO", "GRUPO", "D_C", "IDENTIFICADOR_SUP_FINAN", "FUNCAO"})
            CdsBalco.FieldByName(QString::fromLatin1(c))->SetAsString(q.FieldByName(QString::fromLatin1(c))->AsString());
        const QString balco = q.FieldByName(QStringLiteral("BALCO"))->AsString();
        // An account without postings keeps a null SALDO, distinct from one whose debits and
        // credits cancel out to 0.
        if (saldos.contains(balco))
            CdsBalco.FieldByName(QStringLiteral("SALDO"))->SetAsFloat(saldos.value(balco));
        CdsBalco.Post();
    }
    q.Close();
    CdsBalco.MergeChangeLog();
    CdsBalco.First();
}

// Flips the mark of the current row: null or 'N' becomes 'S', and 'S' becomes 'N'.
void TPesquisaConplaTce::AlternaMarca()
{
    if (!CdsBalco.Active() || CdsBalco.IsEmpty())
        return;
    const bool marcado = texto(CdsBalco, "ITEM") == QLatin1String("S");
    CdsBalco.Edit();
    CdsBalco.FieldByName(QStringLiteral("ITEM"))->SetAsString(marcado ? QStringLiteral("N") : QStringLiteral("S"));
    CdsBalco.Post();
}

// Marks or unmarks the rows of the search, whatever their TIPO; ContasMarcadas does the selection
// by TIPO later. The cursor ends on the first row, not where it was.
void TPesquisaConplaTce::MarcaTodos(bool marca)
{
    if (!CdsBalco.Active() || CdsBalco.IsEmpty())
        return;
    CdsBalco.DisableControls();
    try {
        for (CdsBalco.First(); !CdsBalco.Eof(); CdsBalco.Next()) {
            CdsBalco.Edit();
            CdsBalco.FieldByName(QStringLiteral("ITEM"))->SetAsString(marca ? QStringLiteral("S") : QStringLiteral("N"));
            CdsBalco.Post();
        }
    } catch (...) {
        // DisableControls needs its matching EnableControls on this path too, or bound views would
        // stay frozen after an error.
        CdsBalco.EnableControls();
        throw;
    }
    CdsBalco.EnableControls();
    CdsBalco.First();
}

// Returns the codes of marked rows with TIPO 'A', in the order of the search, in the form
// Adicionar takes. With two 'A' rows and one of another TIPO marked, two codes come back. Empty if
// no search was made.
QStringList TPesquisaConplaTce::ContasMarcadas()
{
    QStringList r;
    if (!CdsBalco.Active())
        return r;
    for (int i = 0; i < CdsBalco.RecordCount(); ++i)
        if (valor(CdsBalco, i, QStringLiteral("ITEM")).toString() == QLatin1String("S") &&
            valor(CdsBalco, i, QStringLiteral("TIPO")).toString() == QLatin1String("A"))
            r << valor(CdsBalco, i, QStringLiteral("BALCO")).toString();
    return r;
}

// ---------------------------------------------------------------- developer listing

void MontaListagemContas(TSQLConnection &conexao, TClientDataSet &linhas, TClientDataSet &cdsTemp)
{
    // Lists the standard accounts ('S') of each line in linhas, repeating the line's description
    // on each account. Lines without such accounts add no row, and added ('U') or removed ('E')
    // accounts are left out.
    cdsTemp.Close();
    TFieldDefs &d = cdsTemp.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("ANEXO"), ftString, 30);
    d.Add(QStringLiteral("EXERCICIO"), ftString, 4);
    d.Add(QStringLiteral("ITEM"), ftFloat);
    d.Add(QStringLiteral("BALCO"), ftString, 30);
    d.Add(QStringLiteral("TIPO"), ftString, 1);
    d.Add(QStringLiteral("DESCRICAO"), ftString, 80);
    cdsTemp.CreateDataSet();

    TSQLQuery q(QStringLiteral("qrListagem"));
    q.SetSQLConnection(&conexao);
    // Walks the caller's own cursor, which is left at the end of linhas.
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const double item = linhas.FieldByName(QStringLiteral("ITEM"))->AsFloat();
        // The item is part of the text, not a parameter, so the text is set again for each line
        // and the parameters are bound after it.
        q.SQL.SetText(QStringLiteral("SELECT BALCO, TIPO FROM STN_SQL WHERE ANEXO = :ANEXO AND EXERCICIO = :EXERCICIO "
                                     "AND ITEM = %1 AND TIPO = 'S' ORDER BY BALCO")
                          .arg(ItemSql(item)));
        q.ParamByName(QStringLiteral("ANEXO")).SetAsString(texto(linhas, "ANEXO"));
        q.ParamByName(QStringLiteral("EXERCICIO")).SetAsString(texto(linhas, "EXERCICIO"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            cdsTemp.Append();
            cdsTemp.FieldByName(QStringLiteral("ANEXO"))->SetAsString(texto(linhas, "ANEXO"));
            cdsTemp.FieldByName(QStringLiteral("EXERCICIO"))->SetAsString(texto(linhas, "EXERCICIO"));
            cdsTemp.FieldByName(QStringLiteral("ITEM"))->SetAsFloat(item);
            cdsTemp.FieldByName(QStringLiteral("BALCO"))->SetAsString(q.FieldByName(QStringLiteral("BALCO"))->AsString());
            cdsTemp.FieldByName(QStringLiteral("TIPO"))->SetAsString(q.FieldByName(QStringLiteral("TIPO"))->AsString());
            cdsTemp.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(texto(linhas, "DESCRICAO"));
            cdsTemp.Post();
        }
        q.Close();
    }
    cdsTemp.MergeChangeLog();
    // Orders the result across lines; within one line the query already sorts by BALCO.
    cdsTemp.SetIndexFieldNames(QStringLiteral("ANEXO;EXERCICIO;ITEM;BALCO"));
    cdsTemp.First();
}

} // namespace inputs
