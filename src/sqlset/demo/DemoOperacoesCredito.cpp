/*
 * Adds demo credit operations in one transaction: three chart accounts, four rows that tie
 * statement items to accounts, then the contracted amounts. A contracted amount goes through one
 * lambda that splits it by scale and writes paired debit and credit rows to CONDIA_TCE. Days and
 * amounts come from a generator seeded for this writer, so its draws stay apart from those of
 * other writers. Nothing is visible to other transactions until the final commit, and an exception
 * before it rolls the rows back.
 */
#include "sqlset/demo/DemoOperacoesCredito.h"
#include "sqlset/demo/DemoRng.h"

#include "sqlset/fb/FbClient.h"

#include <QDate>

#include <algorithm>
#include <cstdint>

namespace sqlset::demo {

namespace {

// Mixed into the seed after year, scale and state. Changing it changes the days and amounts drawn
// here, and sharing it with another writer would give both the same random sequence.
constexpr int kSaltOperacoesCredito = 150;


} // namespace

void writeOperacoesCredito(fb::Attachment &att, int year, int scale, const QString &state)
{
    Rng rng(seedOf(year, scale, state, kSaltOperacoesCredito));
    fb::Transaction tr(att);
    {
        fb::Statement st(att, tr, QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, D_C, "
                                                 "IDENTIFICADOR_SUP_FINAN) VALUES (?, ?, 'A', '2', 'C', 'P')"));
        // The titles carry accented letters and need fromUtf8; the account codes are plain digits,
        // so fromLatin1 is enough.
        for (const auto &[balco, titulo] : {std::pair{"222110200", "EMPRÉSTIMOS INTERNOS - ABERTURA DE CRÉDITO"},
                                            std::pair{"222110300", "FINANCIAMENTOS INTERNOS - AQUISIÇÃO FINANCIADA"},
                                            std::pair{"621390000", "OPERAÇÕES DE CRÉDITO A RECEBER"}}) {
            st.setParams({QString::fromLatin1(balco), QString::fromUtf8(titulo)});
            st.execute(tr);
        }
    }
    {
        fb::Statement st(att, tr, QStringLiteral("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) "
                                                 "VALUES (NULL, 'RGF04', ?, ?, ?, 'S')"));
        // ITEM is a decimal with two places, so item 7 is sent as 700 units at scale 2, that is
        // 7.00. The two 222140 accounts are mapped here but not inserted by this function.
        for (const auto &[item, balco] : {std::pair{7, "222110200"}, std::pair{10, "222110300"}, std::pair{22, "222140100"},
                                          std::pair{26, "222140300"}}) {
            st.setParams({QString::number(year), QVariant::fromValue(fb::Decimal{qint64(item) * 100, 2}),
                          QString::fromLatin1(balco)});
            st.execute(tr);
        }
    }
    // The operations of the city hall: each contracted amount credited to the
    // loan account against the amount to receive; a larger scale splits the
    // same amount into more entries.
    fb::Statement st(att, tr, QStringLiteral("INSERT INTO CONDIA_TCE (UG, EMPRESA, BALCO, DATAE, DEBIT, CREDI, IE, ISF, NDOC, "
                                             "ANO_DOC, DISCRI) VALUES (1, 1, ?, ?, ?, ?, 10, 'P', ?, ?, ?)"));
    // Incremented before use, so the first document is 900001. Both rows of one entry share a
    // number; at scale 1 the five operations take 900001 to 900005.
    int doc = 900000;
    auto lanca = [&](const QString &conta, const QDate &d, qint64 valor, const QString &historico) {
        const int partes = std::max(1, scale);
        qint64 resto = valor;
        for (int i = 0; i < partes; ++i) {
            // The last part takes whatever is left, so the parts add up to valor exactly. 50000000
            // cents at scale 3 become 16666666, 16666666 and 16666668.
            const qint64 v = i + 1 == partes ? resto : valor / partes;
            resto -= v;
            ++doc;
            st.setParams({QStringLiteral("621390000"), d, valorDemo(v), valorDemo(0), doc, QString::number(year), historico});
            st.execute(tr);
            st.setParams({conta, d, valorDemo(0), valorDemo(v), doc, QString::number(year), historico});
            st.execute(tr);
        }
    };
    // Days 5 to 25 exist in every month. The factor gives 30000000 to 90000000 cents, or
    // 300,000.00 to 900,000.00 for each operation.
    for (int mes : {3, 7, 11})
        lanca(QStringLiteral("222110200"), QDate(year, mes, rng.range(5, 25)), qint64(rng.range(300, 900)) * 100000,
              QStringLiteral("OPERAÇÃO DE CRÉDITO - ABERTURA DE CRÉDITO"));
    for (int mes : {5, 9})
        lanca(QStringLiteral("222110300"), QDate(year, mes, rng.range(5, 25)), qint64(rng.range(100, 400)) * 100000,
              QStringLiteral("AQUISIÇÃO FINANCIADA DE EQUIPAMENTOS"));
    tr.commit();
}

} // namespace sqlset::demo
