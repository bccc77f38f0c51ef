/*
 * Gives the lowest-numbered entity of type 8 a cash account with an opening balance and a year of
 * receipts and payments. It first reads the entity and the next free account number, and writes
 * nothing if there is no such entity. The account row in DESCON and the first ORDCAI entry share
 * one opening amount, so the two tables agree. The whole run is a single transaction.
 */
#include "sqlset/demo/DemoPrevidencia.h"
#include "sqlset/demo/DemoRng.h"

#include "sqlset/fb/FbClient.h"

#include <QDate>

#include <algorithm>
#include <cstdint>

namespace sqlset::demo {

namespace {

// Keeps this writer's random sequence distinct from the others; a new value would change the
// amounts and days it draws.
constexpr int kSaltPrevidencia = 40;


} // namespace

void writePrevidencia(fb::Attachment &att, int year, int scale, const QString &state)
{
    Rng rng(seedOf(year, scale, state, kSaltPrevidencia));
    fb::Transaction tr(att);
    int entidade = 0, conta = 0;
    {
        // RDB$DATABASE holds one row, so the two subqueries come back together as one row. MIN is
        // null when no entity has type 8, while the COALESCE makes the first account number 1 in
        // an empty DESCON.
        fb::Statement st(att, tr, QStringLiteral("SELECT (SELECT MIN(EMPRESA) FROM TABEMPRESA WHERE TIPO = 8),"
                                                 " (SELECT COALESCE(MAX(CONTA), 0) + 1 FROM DESCON) FROM RDB$DATABASE"));
        st.execute(tr);
        if (st.fetch()) {
            const QVariantList r = st.row();
            entidade = r.at(0).isNull() ? 0 : r.at(0).toInt();
            conta = r.at(1).toInt();
        }
    }
    if (entidade == 0) {
        tr.commit();
        return;
    }
    // Drawn once and used twice, for SALDOINICIAL and for the 1 January entry. The range is
    // 1500000 to 4500000 cents, or 15,000.00 to 45,000.00.
    const qint64 inicial = qint64(rng.range(150, 450)) * 10000;
    {
        fb::Statement st(att, tr, QStringLiteral("INSERT INTO DESCON (CONTA, NOME, EMPRESA, BALCO, BALCO_TCE, TIPO, VINGRUPO, VINCODIGO,"
                                                 " SALDOINICIAL) VALUES (?, 'TESOURARIA DO RPPS', ?, '311100003', '111110100', 'PR',"
                                                 " '003', '401', ?)"));
        st.setParams({conta, entidade, valorDemo(inicial)});
        st.execute(tr);
    }
    fb::Statement st(att, tr, QStringLiteral("INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT, HISTORICO) VALUES (?, ?, ?, ?, ?)"));
    // Receipts go in the credit column and payments in the debit column, and the unused side is
    // written as 0.00 rather than null.
    auto lanca = [&](const QDate &d, qint64 credito, qint64 debito, const QString &historico) {
        st.setParams({conta, d, valorDemo(credito), valorDemo(debito), historico});
        st.execute(tr);
    };
    lanca(QDate(year, 1, 1), inicial, 0, QStringLiteral("SALDO INICIAL"));
    for (int mes = 1; mes <= 12; ++mes) {
        const int dias = QDate(year, mes, 1).daysInMonth();
        // A scale below 1 still yields one receipt and one payment a month. At scale 1 a month
        // loses at most 850.00 less 200.00, so twelve months take at most 7,800.00 from an opening
        // balance of at least 15,000.00.
        for (int i = 0; i < std::max(1, scale); ++i) {
            lanca(QDate(year, mes, rng.range(1, dias)), qint64(rng.range(20, 90)) * 1000, 0,
                  QStringLiteral("RECEBIMENTOS EM ESPÉCIE"));
            lanca(QDate(year, mes, rng.range(1, dias)), 0, qint64(rng.range(20, 85)) * 1000,
                  QStringLiteral("PAGAMENTOS EM ESPÉCIE"));
        }
    }
    tr.commit();
}

} // namespace sqlset::demo
