#pragma once
// Account lists of the statement lines kept in STN_SQL: a line fed by a list
// takes the ledger rows (CONDIA_TCE) of the court-chart accounts that its
// "S" (delivered) and "U" (added by the user) rows name; "E" rows are
// delivered accounts the user removed, kept so that they can be restored.
//
// No widgets: the three dialogs drive these classes, and tests drive them on
// the demo databases.

#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TSQLConnection;

namespace inputs {

// The condition a report adds to its CONDIA_TCE query for a line fed by a list.
QString CondicaoListaContas(const QString &anexo, double item);
// The line number as the statements write it: a point as decimal separator,
// no exponent, no trailing zeros ("93.6", "12").
QString ItemSql(double item);

// One line of a statement that may carry a list (`cdsDADOS` of the lines dialog).
struct LinhaConfSQL {
    QString anexo;
    QString exercicio;
    double item = 0;
    QString descricao;
    QString titulo; // "S": heading line, no list of its own
    QString tipo;   // "PR": line of the pension-regime part
};
// Defines the fields of the lines table (ANEXO, EXERCICIO, ITEM, DESCRICAO,
// TITULO, TIPO) and creates it empty.
void CriaTabelaLinhas(TClientDataSet &cds);
void AcrescentaLinha(TClientDataSet &cds, const LinhaConfSQL &linha);

// The list of one line with each account's balances (`TfrmConfFiltro`).
class TListaContas {
public:
    explicit TListaContas(TSQLConnection &conexao);

    QString VAR_ANEXO;
    QString VAR_EXERCICIO;
    double VAR_ITEM = 0;
    QDate VAR_DTI;
    QDate VAR_DTF;
    QString VAR_TIPO; // "PR" for a pension-regime line

    // "Com Lançamentos Na Entidade Previdênciária": balances of the entities of
    // TIPO 8; otherwise those of every other entity, untyped ones included.
    bool Previdencia = false;
    // "Mostrar Somente as Contas com Saldo".
    bool SomenteComSaldo = false;

    // ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO, TITCO, SALDO_ANTERIOR, SALDO,
    // TIPO_ENTIDADE; ordered by BALCO.
    TClientDataSet cdsFILTROS{QStringLiteral("cdsFILTROS")};

    // Reads the list again (keeps the current account when it is still listed).
    void Abrir();
    double Total();         // sum of SALDO of the rows shown
    double TotalAnterior(); // sum of SALDO_ANTERIOR of the rows shown

    // Adds the accounts as "U" rows in one transaction (IDs from the
    // database's generator), then reloads positioned on the last one. Returns
    // how many rows were added. Throws with the database's message, nothing
    // added, when the insert fails.
    int Adicionar(const QStringList &balcos);
    // Removes the current account: a delivered one becomes "E", a user one is
    // deleted. Reloads. False when the list is empty.
    bool RemoverAtual();
    // Every "E" row of the line goes back to "S"; "U" rows stay. Reloads.
    void VoltarPadrao();

private:
    void executa(const std::function<void(TSQLConnection &)> &escrita);
    TSQLConnection &m_conexao;
};

// The multi-select search over CONPLA_TCE (`TFrmPesConplaTce`).
class TPesquisaConplaTce {
public:
    explicit TPesquisaConplaTce(TSQLConnection &conexao);

    QDate VAR_DTI;
    QDate VAR_DTF;
    // The typed search texts: the account code's beginning and a part of the
    // title. Passed to the query as values, never as SQL.
    QString Conta;
    QString Descricao;

    // ITEM (mark "S"/"N"), BALCO, TITCO, TIPO, GRUPO, D_C,
    // IDENTIFICADOR_SUP_FINAN, FUNCAO (first 400 characters), SALDO.
    TClientDataSet CdsBalco{QStringLiteral("CdsBalco")};
    // BALCO, SALDO = debits minus credits of the account between the dates.
    TClientDataSet CdsSaldo{QStringLiteral("CdsSaldo")};

    void AbrirSaldos();
    void Pesquisar();
    void AlternaMarca(); // current row
    void MarcaTodos(bool marca);
    // The marked analytic accounts, in the list's order (synthetic ones are
    // never added to a list).
    QStringList ContasMarcadas();

private:
    TSQLConnection &m_conexao;
};

// The developer listing: the delivered accounts ("S") of every line of
// `linhas`, one row per account with the line's ANEXO, EXERCICIO, ITEM and
// DESCRICAO (fields ANEXO, EXERCICIO, ITEM, BALCO, TIPO, DESCRICAO), sorted
// by ANEXO, EXERCICIO, ITEM, BALCO. Heading lines have no accounts.
void MontaListagemContas(TSQLConnection &conexao, TClientDataSet &linhas, TClientDataSet &cdsTemp);

} // namespace inputs
