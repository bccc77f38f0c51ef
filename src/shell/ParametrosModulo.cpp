/*
 * Moves the report switches between two one-row tables and a struct of bools. Reading passes each
 * stored letter through one of two tests, because RD uses another pair of letters than the
 * PARAMORC columns. Writing first makes sure that both tables have a row and then updates column
 * by column, inside one transaction that is either the caller's or opened here.
 */
#include "shell/ParametrosModulo.h"

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

bool RD_MARCADO(const QString &valor)
{
    // Only the first character counts after trimming: " true" gives "T" and reads as ticked, while
    // a blank text gives an empty string and reads as clear.
    const QString v = valor.trimmed().left(1).toUpper();
    return v == QLatin1String("T") || v == QLatin1String("Y");
}

bool SN_MARCADO(const QString &valor)
{
    return valor == QLatin1String("S");
}

namespace {

QString primeiroValor(TSQLConnection &conexao, const QString &sql, const QString &campo)
{
    TSQLQuery q(QStringLiteral("qrParametros"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.Open();
    // Only the first row is looked at; no row gives an empty text, which RD_MARCADO reads as
    // clear.
    const QString v = q.Eof() ? QString() : q.FieldByName(campo)->AsString();
    q.Close();
    return v;
}

bool temLinha(TSQLConnection &conexao, const QString &tabela)
{
    TSQLQuery q(QStringLiteral("qrParametros"));
    q.SetSQLConnection(&conexao);
    // The table name is joined into the text because an SQL parameter cannot stand for an
    // identifier.
    q.SQL.SetText(QStringLiteral("SELECT FIRST 1 1 AS X FROM ") + tabela);
    q.Open();
    const bool tem = !q.Eof();
    q.Close();
    return tem;
}

} // namespace

ParametrosModulo LE_PARAMETROS_MODULO(TSQLConnection &conexao)
{
    ParametrosModulo p;
    p.rd = RD_MARCADO(primeiroValor(conexao, QStringLiteral("SELECT RD FROM PARAMEDU"), QStringLiteral("RD")));
    TSQLQuery q(QStringLiteral("qrParametros"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(QStringLiteral("SELECT EMPENHADOSTN, ANX_DP_ELEMENTO_34, EXPORTLRF, EMPENHADOSPR FROM PARAMORC"));
    q.Open();
    if (!q.Eof()) {
        p.empenhadoStn = SN_MARCADO(q.FieldByName(QStringLiteral("EMPENHADOSTN"))->AsString());
        p.elemento34 = SN_MARCADO(q.FieldByName(QStringLiteral("ANX_DP_ELEMENTO_34"))->AsString());
        p.exportLrf = SN_MARCADO(q.FieldByName(QStringLiteral("EXPORTLRF"))->AsString());
        p.empenhadoPr = SN_MARCADO(q.FieldByName(QStringLiteral("EMPENHADOSPR"))->AsString());
    }
    q.Close();
    return p;
}

void GRAVA_PARAMETROS_MODULO(TSQLConnection &conexao, const ParametrosModulo &p)
{
    auto sn = [](bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); };
    TDBXTransaction *propria = nullptr;
    // propria stays null when the caller already has a transaction, and then neither the commit
    // nor the rollback below runs: the caller decides the outcome.
    if (!conexao.InTransaction())
        propria = conexao.BeginTransaction();
    try {
        // An UPDATE on an empty table changes no row and raises no error, so both rows must exist
        // before the updates run.
        if (!temLinha(conexao, QStringLiteral("PARAMEDU")))
            conexao.ExecuteDirect(QStringLiteral("INSERT INTO PARAMEDU (ID) VALUES (1)"));
        if (!temLinha(conexao, QStringLiteral("PARAMORC")))
            conexao.ExecuteDirect(QStringLiteral("INSERT INTO PARAMORC (ID) VALUES (1)"));
        conexao.ExecutePositional(QStringLiteral("UPDATE PARAMEDU SET RD = ?"),
                                  {p.rd ? QStringLiteral("T") : QStringLiteral("F")});
        conexao.ExecutePositional(QStringLiteral("UPDATE PARAMORC SET EMPENHADOSTN = ?"), {sn(p.empenhadoStn)});
        conexao.ExecutePositional(QStringLiteral("UPDATE PARAMORC SET EMPENHADOSPR = ?"), {sn(p.empenhadoPr)});
        conexao.ExecutePositional(QStringLiteral("UPDATE PARAMORC SET ANX_DP_ELEMENTO_34 = ?"), {sn(p.elemento34)});
        conexao.ExecutePositional(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = ?"), {sn(p.exportLrf)});
    } catch (...) {
        if (propria)
            conexao.RollbackFreeAndNil(propria);
        throw;
    }
    if (propria)
        conexao.CommitFreeAndNil(propria);
}
