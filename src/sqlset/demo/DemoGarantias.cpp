/*
 * Adds the year's guarantee and counter-guarantee entries to CONDIA_TCE as balanced pairs of rows,
 * a debit and a credit of the same amount. One prepared insert serves every row, and a single
 * transaction holds them all until the final commit. Three opening entries on 1 January come
 * first, then the movements month by month. All amounts and days come from one random sequence, so
 * the order of the calls decides the figures.
 */
#include "sqlset/demo/DemoGarantias.h"
#include "sqlset/demo/DemoRng.h"

#include "sqlset/fb/FbClient.h"

#include <QDate>

#include <cstdint>

namespace sqlset::demo {

namespace {

constexpr int kSaltGarantias = 140;
constexpr int kPrefeituraGarantias = 1;


} // namespace

void writeGarantias(fb::Attachment &att, int year, int scale, const QString &state)
{
    Rng rng(seedOf(year, scale, state, kSaltGarantias));
    fb::Transaction tr(att);
    fb::Statement st(att, tr,
                     QStringLiteral("INSERT INTO CONDIA_TCE (UG, EMPRESA, BALCO, DATAE, DEBIT, CREDI, IE, ISF, NDOC, "
                                    "ANO_DOC, DISCRI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int doc = 950000;
    // One control entry: the guarantee (or counter-guarantee) account
    // credited, its counterpart debited.
    auto par = [&](const QDate &d, const char *deb, const char *cre, qint64 v, int ie, const QString &historico) {
        // Both rows of an entry carry the same NDOC. The number is raised before use, so the first
        // entry gets 950001; at scale 1 the 3 openings and 41 movements end at 950044.
        ++doc;
        for (int lado = 0; lado < 2; ++lado) {
            st.setParams({kPrefeituraGarantias, kPrefeituraGarantias, QString::fromLatin1(lado == 0 ? deb : cre), d, valorDemo(lado == 0 ? v : 0),
                          valorDemo(lado == 0 ? 0 : v), ie, QStringLiteral("P"), doc, QString::number(year), historico});
            st.execute(tr);
        }
    };
    const QDate jan1(year, 1, 1);
    const QString prior = QString::number(year - 1);
    par(jan1, "711110100", "811110100", 185000000 + rng.range(0, 9999) * 100, 1,
        QStringLiteral("ABERTURA - AVAL EM OPERAÇÕES DE CRÉDITO INTERNAS ") + prior);
    par(jan1, "812130100", "712130100", 96000000 + rng.range(0, 9999) * 100, 1,
        QStringLiteral("ABERTURA - CONTRAGARANTIAS INTERNAS RECEBIDAS ") + prior);
    par(jan1, "812140100", "712140100", 41000000 + rng.range(0, 9999) * 100, 1,
        QStringLiteral("ABERTURA - CONTRAGARANTIAS EXTERNAS RECEBIDAS ") + prior);
    // A scale of zero or less still gives one pass a month.
    const int porMes = std::max(1, scale);
    for (int mes = 1; mes <= 12; ++mes) {
        const int dias = QDate(year, mes, 1).daysInMonth();
        for (int i = 0; i < porMes; ++i) {
            // Starting at day 2 keeps 1 January for the openings alone; the day is drawn once for
            // all entries of this pass.
            const QDate d(year, mes, rng.range(2, dias));
            const QString ano = QString::number(year);
            par(d, "711110100", "811110100", 2500000 + rng.range(0, 99999) * 10, 10,
                QStringLiteral("AVAL CONCEDIDO EM OPERAÇÃO DE CRÉDITO ") + ano);
            // A write-off is at most 1,899,990 and the grant of the same pass at least 2,500,000,
            // so the balance never falls below the opening.
            if (mes % 2 == 0)
                par(d, "811110100", "711110100", 900000 + rng.range(0, 99999) * 10, 10,
                    QStringLiteral("BAIXA DE AVAL POR AMORTIZAÇÃO ") + ano);
            par(d, "812130200", "712130200", 1200000 + rng.range(0, 99999) * 10, 10,
                QStringLiteral("OUTRAS CONTRAGARANTIAS INTERNAS RECEBIDAS ") + ano);
            if (mes % 3 == 0) {
                par(d, "812130300", "712130300", 700000 + rng.range(0, 99999) * 10, 10,
                    QStringLiteral("CONTRAGARANTIA EM OUTRAS GARANTIAS INTERNAS ") + ano);
                par(d, "812140300", "712140300", 600000 + rng.range(0, 99999) * 10, 10,
                    QStringLiteral("CONTRAGARANTIA EM OUTRAS GARANTIAS EXTERNAS ") + ano);
            }
            if (mes % 4 == 1)
                par(d, "812140100", "712140100", 800000 + rng.range(0, 99999) * 10, 10,
                    QStringLiteral("CONTRAGARANTIA EXTERNA RECEBIDA ") + ano);
        }
    }
    tr.commit();
}

} // namespace sqlset::demo
