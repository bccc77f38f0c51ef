/*
 * Writes one year of demo bookkeeping: a short list of account codes, then balanced debit and
 * credit pairs for a pension regime and a prefecture. All rows go through one transaction that is
 * committed at the very end. The amounts and the yield days come from a single generator seeded
 * from the arguments and a salt, and the document numbers from one running counter. Adding,
 * removing or reordering entries therefore changes the values of those that follow.
 */
#include "sqlset/demo/DemoAnexo05.h"
#include "sqlset/demo/DemoRng.h"

#include "sqlset/fb/FbClient.h"

#include <QDate>

#include <cstdint>

namespace sqlset::demo {

namespace {

constexpr int kSaltAnexo05 = 50;
constexpr int kPrevidencia = 3; // the entity of TABEMPRESA.TIPO 8
constexpr int kPrefeituraAnexo05 = 1;


} // namespace

void writeAnexo05(fb::Attachment &att, int year, int scale, const QString &state)
{
    Rng rng(seedOf(year, scale, state, kSaltAnexo05));
    fb::Transaction tr(att);
    {
        fb::Statement lista(att, tr,
                            QStringLiteral("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) "
                                           "VALUES (NULL, 'RREO05', ?, ?, ?, 'S')"));
        // The pension lines: cash (the regime's bank), investments,
        // receivables, processed unpaid commitments, recognised liabilities.
        const std::pair<int, const char *> itens[] = {
            {24, "111110200"}, {25, "114110000"}, {26, "113410000"}, {27, "213110100"}, {29, "218910000"}};
        for (const auto &[item, balco] : itens) {
            // The item number is passed as a decimal with two places: 24 becomes 2400 with scale
            // 2, that is 24.00.
            lista.setParams({QString::number(year), QVariant::fromValue(fb::Decimal{qint64(item) * 100, 2}),
                             QString::fromLatin1(balco)});
            lista.execute(tr);
        }
    }

    fb::Statement st(att, tr,
                     QStringLiteral("INSERT INTO CONDIA_TCE (UG, EMPRESA, BALCO, DATAE, DEBIT, CREDI, IE, ISF, CODRE, "
                                    "NDOC, ANO_DOC, DISCRI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int doc = 900000;
    auto par = [&](int ug, const QDate &d, const char *deb, const char *cre, qint64 v, int ie, const QString &codre,
                   const QString &historico) {
        // A zero or negative amount writes nothing and uses up no document number.
        if (v <= 0)
            return;
        // Incremented before use, so the first pair is numbered 900001.
        ++doc;
        // Each call writes two rows under the same document number: first the debit account with v
        // in DEBIT and 0 in CREDI, then the credit account with the two swapped. This keeps every
        // document balanced.
        for (int lado = 0; lado < 2; ++lado) {
            // ug fills both UG and EMPRESA, and an empty codre is stored as NULL.
            st.setParams({ug, ug, QString::fromLatin1(lado == 0 ? deb : cre), d, valorDemo(lado == 0 ? v : 0),
                          valorDemo(lado == 0 ? 0 : v), ie, QStringLiteral("F"), codre.isEmpty() ? QVariant() : codre, doc,
                          QString::number(year), historico});
            st.execute(tr);
        }
    };

    const QDate jan1(year, 1, 1);
    const QString prior = QString::number(year - 1);
    // Openings of the pension regime, with the year they come from in the history.
    par(kPrevidencia, jan1, "113410000", "237110000", 1240000000 + rng.range(0, 9999) * 100, 1, {},
        QStringLiteral("ABERTURA - HAVERES DO RPPS ") + prior);
    // This opening must cover the four payments made from January to April. They take at most
    // about 12.8 million of these units from at least 18.5 million, so a balance remains.
    par(kPrevidencia, jan1, "237110000", "213110100", 18500000 + rng.range(0, 9999) * 10, 2, {},
        QStringLiteral("ABERTURA - RESTOS PROCESSADOS DO RPPS ") + prior);
    // Twelve instalments of roughly 400000 to 410000 take about 4.9 million at most from this
    // opening of at least 9.6 million, so the liability is not used up within the year.
    par(kPrevidencia, jan1, "237110000", "218910000", 9600000 + rng.range(0, 9999) * 10, 1, {},
        QStringLiteral("ABERTURA - PASSIVOS RECONHECIDOS DO RPPS ") + prior);

    // A scale of 0 or less counts as 1: that gives 4 yields a month and 48 a year, while scale 3
    // gives 12 and 144.
    const int porMes = std::max(1, scale) * 4;
    for (int mes = 1; mes <= 12; ++mes) {
        const int dias = QDate(year, mes, 1).daysInMonth();
        // The yield of the investments, credited on days of the month.
        for (int i = 0; i < porMes; ++i) {
            // The day is drawn in its own statement, before the amount. With both draws inside one
            // call, C++ would leave their order open and the data could differ between compilers.
            const QDate d(year, mes, rng.range(1, dias));
            par(kPrevidencia, d, "114110000", "621200000", 250000 + rng.range(0, 500000), 10, QStringLiteral("1321000000"),
                QStringLiteral("RENDIMENTO DE APLICAÇÕES DO RPPS ") + QString::number(year));
        }
        const QDate fim(year, mes, dias);
        // The monthly receipt of at least 6.5 million exceeds that month's payments, about 3.6
        // million at most, so the regime's cash account does not go negative.
        par(kPrevidencia, fim, "111110200", "113410000", 6500000 + rng.range(0, 99999), 10, {},
            QStringLiteral("RECEBIMENTO DE HAVERES DO RPPS ") + QString::number(year));
        if (mes <= 4)
            par(kPrevidencia, fim, "213110100", "111110200", 3100000 + rng.range(0, 99999), 10, {},
                QStringLiteral("PAGAMENTO DE RESTOS DO RPPS ") + prior);
        par(kPrevidencia, fim, "218910000", "111110200", 400000 + rng.range(0, 9999), 10, {},
            QStringLiteral("PARCELA DE PASSIVO RECONHECIDO DO RPPS ") + QString::number(year));
        // The prefecture's recognised liabilities: half of this year's
        // instalments say the year in their history (São Paulo counts only those).
        par(kPrefeituraAnexo05, fim, "218910000", "111110200", 150000 + rng.range(0, 9999), 10, {},
            mes % 2 ? QStringLiteral("PASSIVO RECONHECIDO - PARCELA ") + QString::number(year)
                    : QStringLiteral("PASSIVO RECONHECIDO - PARCELA DO MÊS"));
    }
    // A municipal building sold in March and a vehicle in November.
    par(kPrefeituraAnexo05, QDate(year, 3, 18), "111110200", "621200000", 85000000, 10, QStringLiteral("2211010100"),
        QStringLiteral("ALIENAÇÃO DE IMÓVEL - LEI MUNICIPAL"));
    par(kPrefeituraAnexo05, QDate(year, 11, 9), "111110200", "621200000", 4800000 + rng.range(0, 99999), 10,
        QStringLiteral("2211010200"), QStringLiteral("ALIENAÇÃO DE VEÍCULO"));
    // Nothing is committed before this point, so an exception in any insert skips the commit for
    // the list and the movements alike.
    tr.commit();
}

} // namespace sqlset::demo
