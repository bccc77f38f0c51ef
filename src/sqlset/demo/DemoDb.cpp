/*
 * Builds two linked demo accounting databases, one for the requested year and one for the year
 * before, from a fixed catalogue and seeded random numbers. Each year is first worked out in
 * memory as a YearModel and then written table by table, so budget, execution and ledger rows come
 * from the same figures. Models are built oldest first, because what one year leaves unpaid
 * becomes the carried-over commitments of the next; a third, older model serves that purpose and
 * is not written. Within a model, accounts come first, then receipts, carried-over commitments and
 * new commitments. Model amounts are integer cents, and rows refer to each other by number.
 */
#include "sqlset/demo/DemoDb.h"
#include "sqlset/demo/DemoRng.h"

#include "sqlset/demo/DemoAnexo05.h"
#include "sqlset/demo/DemoGarantias.h"
#include "sqlset/demo/DemoSiconfi.h"
#include "sqlset/demo/DemoLDO.h"
#include "sqlset/demo/DemoSigap.h"
#include "sqlset/demo/DemoAnexo11.h"
#include "sqlset/demo/DemoCatalog.h"
#include "sqlset/demo/DemoOperacoesCredito.h"
#include "sqlset/demo/DemoPrevidencia.h"
#include "sqlset/demo/DemoRestosAnx07.h"
#include "sqlset/fb/FbClient.h"
#include "sqlset/schema/FamilySchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace sqlset::demo {

namespace {

fb::Decimal money(qint64 cents) { return fb::Decimal{cents, 2}; }
QVariant moneyVar(qint64 cents) { return QVariant::fromValue(money(cents)); }
// An empty string is stored as NULL, which is how the catalogue's "" entries reach the database.
QVariant text(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// The model uses 0 for "no reference" (pkempa, fichaDeduz); it becomes NULL here so that the
// column does not point at a record 0.
QVariant nullableInt(int v) { return v > 0 ? QVariant(v) : QVariant(); }

// Links have the fixed form "ggg/ccc": "001/110" gives group "001" here and code "110" below,
// where position 4 skips the slash.
QString linkGroup(const char *link) { return QString::fromLatin1(link).left(3); }
QString linkCode(const char *link) { return QString::fromLatin1(link).mid(4, 3); }

// Keeps a date produced by adding days inside the exercise: 20 December plus 30 days becomes 31
// December. Only the upper end is limited, so callers must start from a date in the year or later.
QDate clampToYear(const QDate &d, int year)
{
    const QDate last(year, 12, 31);
    return d > last ? last : d;
}

// ------------------------------------------------------------------ model
struct RevAccount {
    // Revenue and deduction accounts share one sequence starting at 1; postings and forecast
    // changes refer to an account by this number.
    int ficha;
    QString codre, nome, tipo, vg, vc;
    int empresa;
    qint64 forecast;     // TOTOR
    // Receipts add up to this figure exactly, because the last month and the last part of each
    // month take the remainders. It stays 0 on a deduction account.
    qint64 realised;     // target for the year
    // Zero marks an ordinary revenue account, and buildRevenue uses that test to decide which
    // accounts get postings of their own.
    int deducts = 0;     // for a deduction account: the revenue account it deducts
    int deductionPct = 0;
    int conta;
};

// An appropriation account. Those of the current budget are numbered from 1001 and those for
// carried-over commitments from 9001, so both kinds can sit in one list and be found by ficha. A
// carried-over account has no classification and a zero appropriation.
struct ExpAccount {
    int ficha;
    int empresa;
    QString poder, orgao, unidade, funcao, subfuncao, programa, projativ, catec, tipo, vg, vc;
    qint64 dotac;
    bool reserve = false;
    // carried-over accounts
    bool restos = false;
    // Has a meaning only when restos is true: the account holds amounts already liquidated in an
    // earlier year. It selects the BALCO and RPROC values in DESDIS.
    bool processed = false;
    int conta;
};

// An original commitment or a cancellation of one. A cancellation is a row of its own with a new
// pkemp, the original's nempg and a negative amount, so the net value is the sum of both. The last
// group of fields is filled for carried-over commitments; for the others the same data is read
// from the account when writing.
struct Commitment {
    int pkemp;
    // Holds the pkemp of the original. Zero marks an original, and code that must count a
    // commitment once filters on it.
    int pkempa = 0;      // cancellation of
    int ficha;
    int nempg;
    QString tpem;
    QDate date;
    qint64 cents;
    int codif;
    // carried-over data
    QString tipo, catec, vg, vc, codloAnt, catecAnt, cfproAnt, anoResto;
};

// A liquidation or, with negative cents, a partial or full reversal. A reversal takes a new pkliq
// but repeats the numsub of the liquidation it reduces.
struct Liquidation {
    int pkliq;
    int pkemp;
    int numsub;
    QDate date;
    qint64 cents;
};

// A payment tied to both its commitment and its liquidation. A reversed payment is a second row
// with negative cents, so sums over pkemp give what was really paid.
struct Payment {
    int pkpag;
    int pkemp;
    int pkliq;
    int conta;
    QDate date;
    qint64 cents;
};

// One receipt, or one deduction from a receipt. A deduction has negative cents, its own account in
// ficha and the revenue account it reduces in fichaDeduz.
struct RevPosting {
    int ficha;
    int fichaDeduz;  // 0 none
    QDate date;
    qint64 cents;
    int conta;
};

// A change to a forecast or to an appropriation, signed: positive raises it, negative lowers it.
// Forecast changes leave ie at 0 and it is not written for them.
struct AltRow {
    int ficha;
    int fichaDeduz;
    QDate date;
    qint64 cents;
    int ie;          // DESALD only
};

// Holds one complete exercise in memory. The writers take it as const, and maps of pointers into
// its account vectors stay valid as long as no account is added.
struct YearModel {
    int year = 0;
    std::vector<RevAccount> revenues;
    std::vector<ExpAccount> expenses;
    std::vector<RevPosting> receipts;
    std::vector<AltRow> forecastChanges;      // RECALP
    std::vector<AltRow> appropriationChanges; // DESALD
    std::vector<Commitment> commitments;      // originals and cancellations
    std::vector<Liquidation> liquidations;
    std::vector<Payment> payments;
    // The next free key of each kind, one past the last one used. Carried-over and new records
    // draw from the same counters, and the final values are also used to restart the database
    // sequences.
    int nextPkemp = 1, nextPkliq = 1, nextPkpag = 1;
};

// Picks the bank account for an entity's link: first one with exactly the same link, leaving out
// type FA and cash accounts (3111), then the entity's first 3112 account, then account 2. The
// first match wins, so the order of banks() matters when several accounts share a link.
int bankFor(int empresa, const QString &vg, const QString &vc)
{
    for (const BankDef &b : banks()) {
        if (b.empresa == empresa && linkGroup(b.link) == vg && linkCode(b.link) == vc && QString::fromLatin1(b.tipo) != QLatin1String("FA")
            && !QString::fromLatin1(b.balco).startsWith(QLatin1String("3111")))
            return b.conta;
    }
    for (const BankDef &b : banks()) {  // the entity's main account
        if (b.empresa == empresa && QString::fromLatin1(b.balco).startsWith(QLatin1String("3112")))
            return b.conta;
    }
    return 2;
}

// Must give the same text as the CODLO written to TABUNIDADE, which is the "ppoo" organ code
// followed by "01"; power 02, organ 05, unit 01 would give "020501".
QString codloOf(const ExpAccount &e) { return e.poder + e.orgao + e.unidade; }
QString cfproOf(const ExpAccount &e) { return e.funcao + "." + e.subfuncao + "." + e.programa + "." + e.projativ; }

// Turns the catalogue into numbered accounts. Amounts become cents, links are split, and each
// account gets its bank account. A revenue with a deduction code produces two accounts, the
// deduction directly after its revenue.
void buildAccounts(YearModel &m, Rng &rng)
{
    int ficha = 1;
    for (const RevenueDef &d : revenues()) {
        RevAccount a;
        a.ficha = ficha++;
        a.codre = QString::fromLatin1(d.codre);
        a.nome = QString::fromUtf8(d.nome);
        a.empresa = d.empresa;
        a.tipo = QString::fromLatin1(d.tipo);
        a.vg = linkGroup(d.link);
        a.vc = linkCode(d.link);
        const qint64 base = qint64(d.annual * 100.0);
        // Integer division drops what is below R$ 1,000: R$ 1,234,567 is 123456700 cents, divided
        // by 100000 gives 1234, and the forecast is R$ 1,234,000. The realised target is drawn
        // from the unrounded base.
        a.forecast = base / 100000 * 100000;  // round thousands of R$
        a.realised = rng.share(base, 92, 106);
        a.conta = bankFor(a.empresa, a.vg, a.vc);
        m.revenues.push_back(a);
        // An empty deduction code is a pointer to the terminating zero, so this is false when the
        // catalogue has no deduction.
        if (*d.deduction) {
            RevAccount ded;
            ded.ficha = ficha++;
            ded.codre = QString::fromLatin1(d.deduction);
            ded.nome = QStringLiteral("Dedução de ") + a.nome;
            ded.empresa = a.empresa;
            // Codes starting with 97 always become resource kind FU, whatever the kind of the
            // revenue; other deductions inherit it. The same prefix decides the reference code in
            // RECORC_DEDUCOES.
            ded.tipo = QString::fromLatin1(d.deduction).startsWith(QLatin1String("97")) ? QStringLiteral("FU") : a.tipo;
            ded.vg = a.vg;
            ded.vc = a.vc;
            ded.deducts = a.ficha;
            ded.deductionPct = d.deductionPct;
            // Deductions are negative from the forecast onwards: 20% of R$ 1,234,000 gives -R$
            // 246,800. Sums over revenue accounts are therefore already net.
            ded.forecast = -(a.forecast * d.deductionPct / 100);
            ded.realised = 0;  // follows the postings of the deducted revenue
            ded.conta = a.conta;
            m.revenues.push_back(ded);
        }
    }

    // Starts well above the revenue numbers and below the 9001 of carried-over accounts. Enlarging
    // the catalogue past either limit would make the numbers overlap.
    int eficha = 1001;
    int projects = 1, activities = 1;
    for (const ExpenseDef &d : expenses()) {
        ExpAccount e;
        e.ficha = eficha++;
        e.empresa = d.empresa;
        // Entity 2 gets power 01 and the others 02. The organ codes in the catalogue must agree
        // with this, since both form the CODLO.
        e.poder = d.empresa == 2 ? QStringLiteral("01") : QStringLiteral("02");
        e.orgao = QString::fromLatin1(d.orgao);
        e.unidade = QStringLiteral("01");
        e.funcao = QString::fromLatin1(d.funcao);
        e.subfuncao = QString::fromLatin1(d.subfuncao);
        e.programa = QString::fromLatin1(d.programa);
        e.catec = QString::fromLatin1(d.catec);
        const bool project = e.catec.startsWith(QLatin1String("4.4"));
        // Capital accounts (4.4) are numbered from 1001 and the rest from 2001, while reserves
        // share 9999. The first digit matters later: writeClassifications names a code starting
        // with 1 a project and any other an activity.
        e.projativ = d.reserve ? QStringLiteral("9999")
                               : QString::number(project ? 1000 + projects++ : 2000 + activities++);
        e.tipo = QString::fromLatin1(d.tipo);
        e.vg = linkGroup(d.link);
        e.vc = linkCode(d.link);
        e.dotac = qint64(d.dotacao * 100.0) / 100000 * 100000;
        e.reserve = d.reserve;
        e.conta = bankFor(e.empresa, e.vg, e.vc);
        m.expenses.push_back(e);
    }
}

// Larger revenues get more postings and scale multiplies them. An account of R$ 2.5 million at
// scale 2 has 3 x 2 = 6 postings a month, or 72 a year.
int postingsPerMonth(qint64 annualCents, int scale)
{
    const int base = annualCents >= 100000000 ? 3 : (annualCents >= 10000000 ? 2 : 1);  // >= 1M, >= 100k R$
    return std::max(1, base * scale);
}

// Splits total into n parts of random weight (the last takes the remainder).
std::vector<qint64> split(qint64 total, int n, Rng &rng)
{
    // Needs n of at least 1, since no part could take the remainder otherwise. Example: 100 cents
    // with weights 70, 100 and 130 (sum 300) give 23 and 33 after truncation, and the last part
    // takes 100 - 56 = 44, so no cent is lost.
    std::vector<qint64> w(static_cast<size_t>(n));
    qint64 sum = 0;
    for (auto &x : w) {
        x = rng.range(70, 130);
        sum += x;
    }
    std::vector<qint64> out(static_cast<size_t>(n));
    qint64 used = 0;
    for (int i = 0; i < n; ++i) {
        // The product is formed before the division to keep precision. Dividing first would turn
        // small totals into zero.
        out[size_t(i)] = (i == n - 1) ? total - used : total * w[size_t(i)] / sum;
        used += out[size_t(i)];
    }
    return out;
}

// Spreads each revenue's realised amount over months, then over postings within the month, and
// adds the matching deduction next to each posting. Deduction accounts are skipped as a starting
// point because their figures follow from the revenue they reduce.
void buildRevenue(YearModel &m, int scale, Rng &rng)
{
    const int year = m.year;
    // The pointers refer to elements of m.revenues, so nothing may be added to that vector while
    // this function runs.
    std::map<int, const RevAccount *> dedOf;  // revenue account -> its deduction account
    for (const RevAccount &a : m.revenues)
        if (a.deducts)
            dedOf[a.deducts] = &a;

    for (const RevAccount &a : m.revenues) {
        if (a.deducts)
            continue;
        // Monthly weights; the property tax is paid mostly in its first instalments.
        std::vector<qint64> weights(12);
        // With equal draws of 100, codes under 1112.02 get weights of 400 from February to April
        // and 100 in the other nine months, a total of 2100; each strong month then takes
        // 400/2100, about 19% of the year.
        for (int mo = 0; mo < 12; ++mo) {
            weights[size_t(mo)] = rng.range(80, 120);
            if (a.codre.startsWith(QLatin1String("1112.02")) && mo >= 1 && mo <= 3)
                weights[size_t(mo)] *= 4;
        }
        qint64 wsum = 0;
        for (qint64 w : weights)
            wsum += w;
        // Accumulates what the earlier months took, so that December can take the exact remainder
        // instead of its truncated share.
        qint64 used = 0;
        const int n = postingsPerMonth(a.realised, scale);
        const RevAccount *ded = dedOf.count(a.ficha) ? dedOf[a.ficha] : nullptr;
        for (int mo = 1; mo <= 12; ++mo) {
            const qint64 monthly = mo == 12 ? a.realised - used : a.realised * weights[size_t(mo - 1)] / wsum;
            used += monthly;
            const std::vector<qint64> parts = split(monthly, n, rng);
            std::vector<int> days(parts.size());
            // Days are drawn up to the real length of the month, February included, then sorted so
            // that an account's postings are stored in date order.
            for (int &d : days)
                d = rng.range(1, QDate(year, mo, 1).daysInMonth());
            std::sort(days.begin(), days.end());
            for (size_t i = 0; i < parts.size(); ++i) {
                const QDate date(year, mo, days[i]);
                m.receipts.push_back({a.ficha, 0, date, parts[i], a.conta});
                // The percentage is applied to each posting and truncated to a cent: 333 cents at
                // 20% deduct 66. The total deducted can thus fall slightly short of the percentage
                // applied to the year's total. Date and bank account are shared, so the bank
                // receives the net amount.
                if (ded)
                    m.receipts.push_back({ded->ficha, a.ficha, date, -(parts[i] * ded->deductionPct / 100), a.conta});
            }
        }
        // Forecast changes: the large transfers are re-estimated in July.
        if (a.forecast >= 2000000000 || (a.forecast > 0 && rng.chance(120))) {
            // Dividing and multiplying by 100 drops the cents, leaving changes in whole reais.
            const qint64 delta = rng.share(a.forecast, 2, 6) / 100 * 100;
            m.forecastChanges.push_back({a.ficha, 0, QDate(year, 7, rng.range(1, 20)), delta, 0});
            // The deduction forecast moves in proportion, dated the 21st so that it follows the
            // revenue's own change, which falls between the 1st and the 20th.
            if (ded)
                m.forecastChanges.push_back({ded->ficha, a.ficha, QDate(year, 7, 21), -(delta * ded->deductionPct / 100), 0});
        }
    }
}

// Takes one new commitment through cancellation, liquidation and payment, adding rows for each
// stage. What is left unliquidated or unpaid at the end is not recorded here: buildCarriedOver
// finds it by subtraction when the next year is built. Personnel commitments are not cancelled or
// reversed and have a single liquidation.
void addCommitmentLife(YearModel &m, Rng &rng, const ExpAccount &acc, Commitment c, int scale, bool personnel)
{
    const int year = m.year;
    const QDate yearEnd(year, 12, 31);
    m.commitments.push_back(c);
    const qint64 v = c.cents;

    // A part of the commitment may be cancelled later, never what is liquidated.
    qint64 cancelled = 0;
    if (!personnel && rng.chance(80)) {
        cancelled = rng.share(v, 5, 30);
        if (cancelled > 0) {
            Commitment an = c;
            // The copy keeps the account, number and supplier of the original; only the key, the
            // reference, the type, the date and the sign change.
            an.pkemp = m.nextPkemp++;
            an.pkempa = c.pkemp;
            an.tpem = QStringLiteral("AN");
            an.date = clampToYear(c.date.addDays(rng.range(5, 60)), year);
            an.cents = -cancelled;
            m.commitments.push_back(an);
        }
    }
    // Liquidations are taken from this net value, never from the original one, so a cancellation
    // cannot touch an amount that is also liquidated.
    const qint64 net = v - cancelled;

    // Liquidation: almost all of it during the year, less of what is committed late.
    const int month = c.date.month();
    // The chance of full liquidation falls in November and again in December, which makes late
    // commitments the main source of unprocessed amounts carried into the next year.
    int fullChance = month <= 10 ? 950 : (month == 11 ? 800 : 500);
    qint64 liquid = rng.chance(fullChance) ? net : rng.share(net, 0, 85);
    // Nothing liquidated means nothing can be paid. The whole net value stays open and is carried
    // over as not processed.
    if (liquid <= 0)
        return;
    const int pieces = personnel ? 1 : rng.range(1, 2);
    const std::vector<qint64> lparts = split(liquid, pieces, rng);
    QDate ldate = c.date;
    int numsub = 1;
    for (qint64 lp : lparts) {
        // The date accumulates from piece to piece, so the second liquidation is not earlier than
        // the first, and neither goes past 31 December.
        ldate = clampToYear(ldate.addDays(personnel ? rng.range(0, 3) : rng.range(0, 25)), year);
        Liquidation l{m.nextPkliq++, c.pkemp, numsub++, ldate, lp};
        m.liquidations.push_back(l);
        qint64 effective = lp;
        QDate payFrom = ldate;
        // A reversal may fall up to three days after the liquidation; this test leaves room for it
        // within the year, so its date needs no clamping.
        if (!personnel && rng.chance(30) && ldate.addDays(3) <= yearEnd) {
            const qint64 rev = rng.share(lp, 10, 50);
            if (rev > 0) {
                // Payment is counted from the reversal, not from the liquidation, so the reduced
                // amount is paid only after it has been reduced.
                payFrom = ldate.addDays(rng.range(1, 3));
                m.liquidations.push_back({m.nextPkliq++, c.pkemp, l.numsub, payFrom, -rev});
                // Limits the payment to what remains. A liquidation of 10000 with a reversal of
                // 2000 leaves 8000; if 5000 of it is paid, 3000 stays as processed and unpaid.
                effective -= rev;
            }
        }
        // Payment of what was liquidated.
        const int lm = ldate.month();
        const int payFull = lm <= 11 ? 960 : 600;
        qint64 paid = rng.chance(payFull) ? effective : rng.share(effective, 0, 70);
        // Leaves this piece unpaid but goes on with the next one, which may still be paid.
        if (paid <= 0)
            continue;
        int conta = acc.conta;
        if (acc.tipo == QLatin1String("FM") && rng.chance(100))
            conta = 6;  // FUNDEB surplus of the previous exercise
        // The payment date is at or after payFrom and is held at 31 December when the added days
        // would pass it.
        const QDate pdate = clampToYear(payFrom.addDays(personnel ? rng.range(0, 5) : rng.range(0, 20)), year);
        m.payments.push_back({m.nextPkpag++, c.pkemp, l.pkliq, conta, pdate, paid});
        // Reverses a payment on the next day and repeats it the day after. The three rows add up
        // to paid, so the balance is unchanged; the test keeps the last date inside the year.
        if (rng.chance(20) && pdate.addDays(2) <= yearEnd) {
            m.payments.push_back({m.nextPkpag++, c.pkemp, l.pkliq, conta, pdate.addDays(1), -paid});
            m.payments.push_back({m.nextPkpag++, c.pkemp, l.pkliq, conta, pdate.addDays(2), paid});
        }
    }
    (void)scale;
}

// Creates the year's appropriation changes and new commitments for each account of the current
// budget. It runs after buildCarriedOver, so m.expenses may already hold carried-over accounts,
// and these are skipped.
void buildExpense(YearModel &m, int scale, Rng &rng)
{
    const int year = m.year;
    const int suppliers = int(supplierNames().size());
    int nempg = 1;
    int rdCount = 0;
    const std::vector<ExpAccount> accounts = m.expenses;  // carried-over accounts may be added below
    for (const ExpAccount &acc : accounts) {
        if (acc.restos)
            continue;
        // Appropriation changes: supplementary credits and small reductions.
        if (rng.chance(350)) {
            // One increase gets IE 3, 4 or 1 by two successive draws. Reductions below use IE 1,
            // so the sign of the amount, not IE, tells an increase from a reduction.
            const int ie = rng.chance(400) ? 3 : (rng.chance(500) ? 4 : 1);
            m.appropriationChanges.push_back({acc.ficha, 0, QDate(year, rng.range(3, 11), rng.range(1, 28)),
                                              rng.share(acc.dotac, 5, 15) / 100 * 100, ie});
        }
        if (rng.chance(200))
            m.appropriationChanges.push_back({acc.ficha, 0, QDate(year, rng.range(2, 10), rng.range(1, 28)),
                                              -(rng.share(acc.dotac, 1, 4) / 100 * 100), 1});
        // Placed after the changes on purpose: a reserve account can be increased or reduced but
        // has no commitments.
        if (acc.reserve)
            continue;

        const bool personnel = acc.catec.startsWith(QLatin1String("3.1"));
        // Reserve of appropriation, cancelled before the year ends.
        if (!personnel && acc.empresa == 1 && acc.catec.startsWith(QLatin1String("3.3.90.39")) && rdCount < 3) {
            ++rdCount;
            Commitment rd{m.nextPkemp++, 0, acc.ficha, nempg++, QStringLiteral("RD"), QDate(year, 1, 2),
                          acc.dotac * 2 / 100, 1};
            m.commitments.push_back(rd);
            Commitment an = rd;
            an.pkemp = m.nextPkemp++;
            an.pkempa = rd.pkemp;
            an.tpem = QStringLiteral("AN");
            an.date = QDate(year, 11, 30);
            an.cents = -rd.cents;
            m.commitments.push_back(an);
        }

        // Executed share: leaves room for the reserve above and any reduction.
        const qint64 executed = rng.share(acc.dotac, 80, 92);
        const int perMonth = std::max(1, scale);
        qint64 used = 0;
        for (int mo = 1; mo <= 12; ++mo) {
            // The first eleven months vary around one twelfth and December takes the rest. The
            // rest can be negative: with 1200 to spend and eleven draws of 110%, the months use
            // 1210 and December gets -10.
            const qint64 monthly = mo == 12 ? executed - used : executed / 12 * rng.range(90, 110) / 100;
            used += monthly;
            const std::vector<qint64> parts = split(monthly, perMonth, rng);
            for (qint64 part : parts) {
                // Drops the empty or negative parts that a small or overdrawn month can yield, so
                // each new original commitment has a positive amount.
                if (part <= 0)
                    continue;
                Commitment c;
                c.pkemp = m.nextPkemp++;
                c.ficha = acc.ficha;
                c.nempg = nempg++;
                c.tpem = personnel ? QStringLiteral("ES") : (rng.chance(300) ? QStringLiteral("GL") : QStringLiteral("OR"));
                // Day 28 is the highest drawn because it exists in each month, so the date is
                // valid without checking the month's length. Personnel commitments are dated the
                // 1st, leaving the month for liquidation and payment.
                c.date = QDate(year, mo, personnel ? 1 : rng.range(1, 28));
                c.cents = part;
                // This is a position in supplierNames() counted from 1, the numbering
                // writeClassifications gives to DESFOR. The first name is kept for personnel, so
                // the list needs at least two names.
                c.codif = personnel ? 1 : rng.range(2, suppliers);
                addCommitmentLife(m, rng, acc, c, scale, personnel);
            }
        }
    }
}

// Commitments of the previous model still to pay at its year end become the
// carried-over commitments of this one: the processed part (liquidated, not
// paid) and the rest, each on its own carried-over account.
void buildCarriedOver(YearModel &m, const YearModel &prev, Rng &rng)
{
    // Works from sums per original commitment of the previous model. Cancellations, reversals and
    // repeated payments are signed rows, so adding them up gives the true balances. The older
    // model has no predecessor and therefore starts without carried-over commitments.
    const int year = m.year;
    std::map<int, qint64> cancelled, liquid, paid;
    for (const Commitment &c : prev.commitments)
        if (c.pkempa)
            cancelled[c.pkempa] += c.cents;
    for (const Liquidation &l : prev.liquidations)
        liquid[l.pkemp] += l.cents;
    for (const Payment &p : prev.payments)
        paid[p.pkemp] += p.cents;
    // Includes the previous year's own carried-over accounts, which lets a commitment still open
    // after one year be carried a second time.
    std::map<int, const ExpAccount *> prevAcc;
    for (const ExpAccount &a : prev.expenses)
        prevAcc[a.ficha] = &a;

    std::map<QString, int> restosFicha;  // empresa|tipo|processed -> account
    int nextFicha = 9001;
    // Returns the carried-over account for an entity, resource kind and processed flag, creating
    // it on first use. The first commitment to need it supplies its organ, link and bank account.
    // The orig reference points into the previous model, so adding to m.expenses here does not
    // invalidate it.
    auto accountFor = [&](const ExpAccount &orig, bool processed) {
        const QString key = QString::number(orig.empresa) + '|' + orig.tipo + '|' + (processed ? 'S' : 'N');
        auto it = restosFicha.find(key);
        if (it != restosFicha.end())
            return it->second;
        ExpAccount r;
        r.ficha = nextFicha++;
        r.empresa = orig.empresa;
        r.poder = orig.poder;
        r.orgao = orig.orgao;
        r.unidade = orig.unidade;
        r.tipo = orig.tipo;
        r.vg = orig.vg;
        r.vc = orig.vc;
        r.dotac = 0;
        r.restos = true;
        r.processed = processed;
        r.conta = orig.conta;
        m.expenses.push_back(r);
        restosFicha.emplace(key, r.ficha);
        return r.ficha;
    };

    // A separate range keeps carried-over numbers apart from the new commitments, which
    // buildExpense numbers from 1.
    int nempg = 90001;
    const QDate jan1(year, 1, 1);
    for (const Commitment &c : prev.commitments) {
        // Cancellations are already counted in the sums, and RD rows end at zero, so neither is
        // carried as a commitment.
        if (c.pkempa || c.tpem == QLatin1String("RD"))
            continue;
        // The cancelled sum is negative, hence the addition; a missing key reads as 0. Example:
        // 100000 committed, -10000 cancelled, 70000 liquidated and 50000 paid give net 90000,
        // processed 70000 - 50000 = 20000 and not processed 90000 - 70000 = 20000.
        const qint64 net = c.cents + cancelled[c.pkemp];
        const qint64 l = liquid[c.pkemp], p = paid[c.pkemp];
        const qint64 processed = l - p, notProcessed = net - l;
        const ExpAccount *orig = prevAcc[c.ficha];
        if (!orig)
            continue;
        for (int part = 0; part < 2; ++part) {
            const bool isProcessed = part == 0;
            const qint64 amount = isProcessed ? processed : notProcessed;
            // A fully settled part creates no commitment and, since accountFor is called later, no
            // empty account either.
            if (amount <= 0)
                continue;
            Commitment r;
            r.pkemp = m.nextPkemp++;
            r.ficha = accountFor(*orig, isProcessed);
            r.nempg = nempg++;
            r.tpem = c.tpem;
            r.date = jan1;
            r.cents = amount;
            r.codif = c.codif;
            // On a second carry-over the account no longer has the original classification, so
            // these values come from the commitment itself. That keeps the year of origin too:
            // anoResto is set on the first carry-over and then passed on unchanged.
            r.tipo = orig->restos ? c.tipo : orig->tipo;
            r.vg = orig->vg;
            r.vc = orig->vc;
            // The category "c.g.mm.ee.dd" is exactly 12 characters long, and writeExecution later
            // cuts the element from position 7 and its subdivision from position 10.
            r.catecAnt = orig->restos ? c.catecAnt : orig->catec.left(12);
            r.cfproAnt = orig->restos ? c.cfproAnt : cfproOf(*orig);
            r.codloAnt = orig->restos ? c.codloAnt : codloOf(*orig);
            r.anoResto = orig->restos ? c.anoResto : QString::number(prev.year);
            m.commitments.push_back(r);
            const int conta = orig->conta;
            if (isProcessed) {
                // Liquidated in an earlier exercise: the liquidation comes along.
                Liquidation lq{m.nextPkliq++, r.pkemp, 1, jan1, amount};
                m.liquidations.push_back(lq);
                // A processed amount is paid in the first half of the year, cancelled, or left
                // open. In the last case the next model finds it unpaid and carries it again.
                if (rng.chance(850)) {
                    m.payments.push_back({m.nextPkpag++, r.pkemp, lq.pkliq, conta,
                                          QDate(year, rng.range(1, 6), rng.range(2, 28)), amount});
                } else if (rng.chance(350)) {
                    const QDate d(year, rng.range(3, 11), rng.range(1, 28));
                    Commitment an = r;
                    an.pkemp = m.nextPkemp++;
                    an.pkempa = r.pkemp;
                    an.tpem = QStringLiteral("AN");
                    an.date = d;
                    an.cents = -amount;
                    m.commitments.push_back(an);
                    // The cancellation must take the liquidation back as well. Otherwise the next
                    // year would compute liquidated minus paid as the full amount and carry over
                    // something already cancelled.
                    m.liquidations.push_back({m.nextPkliq++, r.pkemp, 1, d, -amount});
                }
            } else {
                // An unprocessed amount must be liquidated before it can be paid. If it is
                // liquidated but not paid, the next year carries it as processed; if it is
                // cancelled, there is no liquidation to reverse.
                if (rng.chance(600)) {
                    const QDate ld(year, rng.range(1, 5), rng.range(2, 28));
                    Liquidation lq{m.nextPkliq++, r.pkemp, 1, ld, amount};
                    m.liquidations.push_back(lq);
                    if (rng.chance(900))
                        m.payments.push_back({m.nextPkpag++, r.pkemp, lq.pkliq, conta,
                                              clampToYear(ld.addDays(rng.range(0, 30)), year), amount});
                } else if (rng.chance(400)) {
                    Commitment an = r;
                    an.pkemp = m.nextPkemp++;
                    an.pkempa = r.pkemp;
                    an.tpem = QStringLiteral("AN");
                    an.date = QDate(year, rng.range(3, 11), rng.range(1, 28));
                    an.cents = -amount;
                    m.commitments.push_back(an);
                }
            }
        }
    }
}

// Runs the stages in the order their data requires. Each stage has its own generator, seeded with
// a different last number, so adding or leaving out the carried-over stage does not disturb the
// random numbers of the new commitments. It does shift their keys, because carried-over records
// take the first ones.
YearModel buildModel(int year, int scale, const QString &state, const YearModel *prev)
{
    YearModel m;
    m.year = year;
    Rng rng(seedOf(year, scale, state, 1));
    buildAccounts(m, rng);
    buildRevenue(m, scale, rng);
    if (prev) {
        Rng restosRng(seedOf(year, scale, state, 2));
        buildCarriedOver(m, *prev, restosRng);
    }
    Rng expRng(seedOf(year, scale, state, 3));
    buildExpense(m, scale, expRng);
    return m;
}

// ------------------------------------------------------------------ writing
class Writer {
public:
    // Keeps a reference to the attachment, which must stay open for as long as the Writer is used.
    explicit Writer(fb::Attachment &att) : m_att(att) {}

    // Runs fill with a function that inserts one row; one transaction for the batch.
    template <typename F>
    void batch(const QString &sql, F &&fill)
    {
        // The statement is prepared once and run for each row. If fill throws, the commit is not
        // reached. The list given to put must match the number and order of the question marks in
        // the SQL.
        fb::Transaction tr(m_att);
        {
            // The inner block ends the statement's life before the commit. The put function refers
            // to it, so fill must not keep put for later use.
            fb::Statement st(m_att, tr, sql);
            auto put = [&](const QVariantList &values) {
                st.setParams(values);
                st.execute(tr);
            };
            fill(put);
        }
        tr.commit();
    }

    // For statements without parameters; each call commits in its own transaction.
    void exec(const QString &sql)
    {
        fb::Transaction tr(m_att);
        fb::executeImmediate(m_att, tr, sql);
        tr.commit();
    }

private:
    fb::Attachment &m_att;
};

// Joins the state's two-digit prefix to a fixed ending, so SP gives "3512345". Two letters that
// are not in the table pass the earlier validation and fall back to prefix 35.
QString ibgeOf(const QString &uf)
{
    static const std::map<QString, QString> prefix = {
        {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
        {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
        {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
        {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"}};
    auto it = prefix.find(uf);
    return (it == prefix.end() ? QStringLiteral("35") : it->second) + QStringLiteral("12345");
}

// Writes the configuration rows: the client, its entities, options, users and signatories. Most
// values are constants; the year, the state and the encipher option are what vary.
void writeSettings(Writer &w, const YearModel &m, const DemoOptions &o)
{
    const QString year = QString::number(m.year);
    w.batch(QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, EST, ESTADO, CGC, CLNT1, CID, ENDERE, FONTE_REL, "
                           "SEMXML, CICLO_PPA, CONTROLE_RESERVA, PCASP, CIDADE_IBGE, CARREGA_XML, CHAVE, TRANSP_WEB, "
                           "BLOQBANCO, RD_DESPESANIVEL, RGF_DP_PASEP, DP_APURACAO_AUDESP, ANX10_PUBLICA_RO, DB) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            [&](auto put) {
                // Finds the first year of a four-year cycle: for 2025, (2025 - 2) % 4 = 3 gives
                // 2022, and for 2026 the remainder is 0 and the year itself starts the cycle.
                const int ppa = m.year - ((m.year - 2) % 4);
                put({1, year, o.state, o.state, QStringLiteral("12.345.678/0001-90"),
                     QStringLiteral("PREFEITURA MUNICIPAL DE SANTA AURORA"), QStringLiteral("SANTA AURORA"),
                     QStringLiteral("PRAÇA DA MATRIZ, 100 - CENTRO"),
                     QStringLiteral("Fonte: Sistema ZORV - Unidade Responsável: Departamento de Contabilidade"),
                     QStringLiteral("N"), ppa, QStringLiteral("N"), m.year >= 2014 ? QStringLiteral("S") : QStringLiteral("N"),
                     ibgeOf(o.state), QStringLiteral("N"), QStringLiteral("DEMO-") + year, QStringLiteral("S"),
                     QStringLiteral("N"), QStringLiteral("F"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), -1});
            });
    w.batch(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, CGC, TIPO, ADM, CODAUDESP) VALUES (?,?,?,?,?,?,?)"),
            [&](auto put) {
                for (const EntityDef &e : entities())
                    put({e.empresa, QString::fromUtf8(e.nome), QStringLiteral("PRAÇA DA MATRIZ, %1 - CENTRO").arg(100 + e.empresa),
                         QStringLiteral("12.345.678/000%1-9%2").arg(e.empresa).arg(e.empresa), e.tipo, QString::fromLatin1(e.adm),
                         QString::number(1000 + e.empresa)});
            });
    w.batch(QStringLiteral("INSERT INTO CONFIG_ZORV (MODULO, PARAMETRO, VALOR, DB) VALUES (?,?,?,-1)"), [&](auto put) {
        put({QStringLiteral("CONTABIL"), QStringLiteral("RECEITA_DETALHE"), QStringLiteral("S")});
        put({QStringLiteral("CONTABIL"), QStringLiteral("CTA_PAG_DESCO"), QStringLiteral("N")});
        put({QStringLiteral("LRF"), QStringLiteral("PORTARIA"), QStringLiteral("637")});
    });
    // Both the user code and the permission string pass through this function. Without one in the
    // options, demoUserCode leaves them as they are.
    auto encipher = o.encipher ? o.encipher : demoUserCode;
    w.batch(QStringLiteral("INSERT INTO SENHA (CODIGO, NOME, PERMISSAO, DB) VALUES (?,?,?,-1)"), [&](auto put) {
        // Character 20 of the permission string is the right to publish.
        put({encipher(QStringLiteral("ADMIN")), QStringLiteral("ADMINISTRADOR"), encipher(QString(30, QLatin1Char('S')))});
        put({encipher(QStringLiteral("CONTADOR")), QStringLiteral("CONTADOR"), encipher(QString(30, QLatin1Char('S')))});
        // Nineteen S put the first N at character 20, so this user lacks the right that the other
        // two have.
        put({encipher(QStringLiteral("CONSULTA")), QStringLiteral("CONSULTA"),
             encipher(QString(19, QLatin1Char('S')) + QString(11, QLatin1Char('N')))});
    });
    w.batch(QStringLiteral("INSERT INTO PARAMRELATORIO (ID, ASSINAR577, NOME1, CARGO1, NOME2, CARGO2, NOME3, CARGO3) "
                           "VALUES (1,'S',?,?,?,?,?,?)"),
            [&](auto put) {
                put({QStringLiteral("ANTÔNIO CARLOS FERREIRA"), QStringLiteral("PREFEITO MUNICIPAL"),
                     QStringLiteral("JOÃO BATISTA SOUZA"), QStringLiteral("SECRETÁRIO DE FINANÇAS"),
                     QStringLiteral("LUCIANA MARTINS"), QStringLiteral("CONTADORA - CRC 1SP123456")});
            });
    // The SQL has no parameters, so the row is inserted by one call with an empty list.
    w.batch(QStringLiteral("INSERT INTO PARAMORC (ID, EXPORTLRF, EMPENHADOSTN, EMPENHADOSPR, ANX_DP_ELEMENTO_34, "
                           "STN_ANX16_TIPO, VINGRUPO_SUS, VINCODIGO_SUS) VALUES (1,'S','N','N','N','D','002','212')"),
            [&](auto put) { put({}); });
    w.exec(QStringLiteral("INSERT INTO PARAMEDU (ID, RD) VALUES (1, 'F')"));
    w.exec(QStringLiteral("INSERT INTO FINAL (TIPO) VALUES (1)"));
}

// Fills the lookup tables. Fixed lists are copied from the catalogue, while combinations such as
// function with subfunction, and the revenue tree, are derived from the model's accounts so that
// the codes in use have a row.
void writeClassifications(Writer &w, const YearModel &m)
{
    // Table and column names are placed into the SQL text because they cannot be parameters; they
    // must be constants from this code. The rows themselves go in as parameters.
    auto named = [&](const QString &table, const QString &key, const std::vector<NamedCode> &rows) {
        w.batch(QStringLiteral("INSERT INTO %1 (%2, NOME) VALUES (?,?)").arg(table, key), [&](auto put) {
            for (const NamedCode &r : rows)
                put({QString::fromLatin1(r.code), QString::fromUtf8(r.nome)});
        });
    };
    named(QStringLiteral("TABFUNCAO"), QStringLiteral("FUNCAO"), functions());
    named(QStringLiteral("TABSUBFUNCAO"), QStringLiteral("SUBFUNCAO"), subfunctions());
    named(QStringLiteral("TABPROGRAMA"), QStringLiteral("PROGRAMA"), programs());
    named(QStringLiteral("TABCATEGORIA"), QStringLiteral("CATEGORIA"), categories());
    named(QStringLiteral("TABGRUPO"), QStringLiteral("GRUPO"), groups());
    named(QStringLiteral("TABMODALIDADE"), QStringLiteral("MODALIDADE"), modalities());
    named(QStringLiteral("TABELEMENTO"), QStringLiteral("ELEMENTO"), elements());

    w.batch(QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES (?,?)"), [&](auto put) {
        put({QStringLiteral("01"), QStringLiteral("PODER LEGISLATIVO")});
        put({QStringLiteral("02"), QStringLiteral("PODER EXECUTIVO")});
    });
    w.batch(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (?,?,?)"), [&](auto put) {
        for (const NamedCode &r : organs())
            put({QString::fromLatin1(r.code).left(2), QString::fromLatin1(r.code).mid(2), QString::fromUtf8(r.nome)});
    });
    w.batch(QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES (?,?,'01',?,?)"), [&](auto put) {
        for (const NamedCode &r : organs())
            put({QString::fromLatin1(r.code).left(2), QString::fromLatin1(r.code).mid(2),
                 QString::fromLatin1(r.code) + QStringLiteral("01"), QString::fromUtf8(r.nome)});
    });

    // The maps remove duplicates, since many accounts can share a code and each combination is to
    // be inserted once. Carried-over accounts are skipped because they have no classification.
    std::map<QString, QString> fsub;     // "ff|sss"
    std::map<QString, QString> projativ; // code -> name
    std::map<QString, const ExpAccount *> catecs;
    std::map<QString, QString> fname, sname;
    for (const NamedCode &f : functions())
        fname[QString::fromLatin1(f.code)] = QString::fromUtf8(f.nome);
    for (const NamedCode &s : subfunctions())
        sname[QString::fromLatin1(s.code)] = QString::fromUtf8(s.nome);
    for (const ExpAccount &e : m.expenses) {
        if (e.restos)
            continue;
        fsub[e.funcao + '|' + e.subfuncao] = e.funcao;
        projativ[e.projativ] = (e.projativ.startsWith('1') ? QStringLiteral("Projeto ") : QStringLiteral("Atividade ")) + e.projativ;
        catecs.emplace(e.catec, &e);
    }
    w.batch(QStringLiteral("INSERT INTO TABFUNCAOSUBFUNCAO (FUNCAO, SUBFUNCAO, NOMEFUNCAO, NOMESUBFUNCAO) VALUES (?,?,?,?)"),
            [&](auto put) {
                for (const auto &[key, f] : fsub) {
                    // The key is "ff|sss", so the subfunction starts at position 3; this relies on
                    // function codes having two digits.
                    const QString s = key.mid(3);
                    put({f, s, fname[f].left(60), sname[s].left(60)});
                }
            });
    w.batch(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES (?,?)"), [&](auto put) {
        for (const auto &[code, nome] : projativ)
            put({code, nome});
    });
    std::map<QString, QString> ename;
    for (const NamedCode &e : elements())
        ename[QString::fromLatin1(e.code)] = QString::fromUtf8(e.nome);
    w.batch(QStringLiteral("INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, TIPO_CAT, VALIDO) "
                           "VALUES (?,?,?,?,?,?,?,'A','S')"),
            [&](auto put) {
                // Cuts the fixed-width category: "3.3.90.39.00" gives 3, 3, 90, 39 and 00. The
                // name comes from the element alone, so categories that differ elsewhere can share
                // one.
                for (const auto &[c, e] : catecs)
                    put({c, c.mid(0, 1), c.mid(2, 1), c.mid(4, 2), c.mid(7, 2), c.mid(10, 2), ename[c.mid(7, 2)]});
            });

    w.batch(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES (?,?)"), [&](auto put) {
        put({QStringLiteral("001"), QStringLiteral("RECURSOS PRÓPRIOS")});
        put({QStringLiteral("002"), QStringLiteral("TRANSFERÊNCIAS E RECURSOS VINCULADOS")});
        put({QStringLiteral("003"), QStringLiteral("PREVIDÊNCIA PRÓPRIA")});
        put({QStringLiteral("004"), QStringLiteral("OUTROS RECURSOS")});
    });
    w.batch(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO, VINCODIGO_TCE) VALUES (?,?,?,?,?)"),
            [&](auto put) {
                for (const LinkDef &l : links())
                    put({QString::fromLatin1(l.grupo), QString::fromLatin1(l.codigo), QString::fromUtf8(l.nome),
                         text(QString::fromLatin1(l.tipo)), QString::fromLatin1(l.codigoTce)});
            });
    w.batch(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, NOME) VALUES (?,?)"), [&](auto put) {
        put({QStringLiteral("1"), QStringLiteral("RECURSOS DO EXERCÍCIO")});
        put({QStringLiteral("2"), QStringLiteral("RECURSOS DE EXERCÍCIOS ANTERIORES")});
    });
    w.batch(QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (?,?,?)"), [&](auto put) {
        put({QStringLiteral("00"), QStringLiteral("RECURSOS ORDINÁRIOS"), QStringLiteral("N")});
        put({QStringLiteral("01"), QStringLiteral("RECEITAS DE IMPOSTOS - EDUCAÇÃO"), QStringLiteral("S")});
        put({QStringLiteral("02"), QStringLiteral("RECEITAS DE IMPOSTOS - SAÚDE"), QStringLiteral("S")});
        put({QStringLiteral("03"), QStringLiteral("RPPS"), QStringLiteral("S")});
        put({QStringLiteral("05"), QStringLiteral("TRANSFERÊNCIAS VINCULADAS"), QStringLiteral("S")});
    });
    w.batch(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (?,?)"), [&](auto put) {
        put({QStringLiteral("1000"), QStringLiteral("RECURSOS LIVRES")});
        put({QStringLiteral("1001"), QStringLiteral("RECURSOS VINCULADOS")});
    });
    w.batch(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CGC) VALUES (?,?,?)"), [&](auto put) {
        // Numbers suppliers from 1 in list order. Commitments refer to them by this number, so it
        // must stay in step with the range drawn in buildExpense.
        int i = 1;
        for (const char *n : supplierNames()) {
            put({i, QString::fromUtf8(n).left(50), QStringLiteral("%1.111.222/0001-%2").arg(10 + i).arg(i % 90 + 10)});
            ++i;
        }
    });

    // Revenue classification tree: every code in use and its ancestors.
    std::map<QString, std::pair<int, QString>> tree;  // code -> (level, parent)
    // Holds two kinds of key: bare digit prefixes from the catalogue, such as "1112", and the
    // formatted codes added below, such as "1112.00.00". The first serve to find names, the second
    // are what the final insert looks up.
    std::map<QString, QString> levelName;
    for (const NamedCode &n : revenueLevelNames())
        levelName[QString::fromLatin1(n.code)] = QString::fromUtf8(n.nome);
    std::map<QString, QString> leafName;
    for (const RevAccount &a : m.revenues)
        leafName[a.codre] = a.nome;
    // Pads a prefix with zeros to the code's full width and adds the dots: "1112" with width 8
    // becomes "1112.00.00", and with width 10 "1112.00.00.00".
    auto format = [](const QString &digits, int width) {
        QString d = digits.leftJustified(width, '0');
        QString out = d.left(4) + '.' + d.mid(4, 2) + '.' + d.mid(6, 2);
        if (width > 8)
            out += '.' + d.mid(8, 2);
        return out;
    };
    for (const RevAccount &a : m.revenues) {
        QString digits = a.codre;
        digits.remove('.');
        const int width = digits.size() > 8 ? 10 : 8;
        const int prefixLen[] = {1, 2, 3, 4, 6, 8, 10};
        QString parent;
        // Walks from the shortest prefix to the code itself. "1112.02.00" yields 1000.00.00,
        // 1100.00.00, 1110.00.00 and 1112.00.00 as levels 1 to 4; at level 5 the prefix is 111202,
        // only zeros remain, and the account's own code closes the path.
        for (int level = 1; level <= 7; ++level) {
            const int len = prefixLen[level - 1];
            if (len > digits.size())
                break;
            const QString pre = digits.left(len);
            QString rest = digits.mid(len);
            // Also true when nothing remains, since zero characters equal zero zeros. Stopping
            // here avoids deeper levels that would repeat the same padded code.
            const bool last = rest.count('0') == rest.size();
            const QString code = last ? a.codre : format(pre, width);
            // Accounts share ancestors, so the first one to reach a code sets its level and parent
            // and later ones leave it alone.
            if (!tree.count(code))
                tree[code] = {level, parent};
            // Account names take precedence. Otherwise the name of the digit prefix is used, and a
            // code without one gets a generic name, so no row is left unnamed.
            if (!levelName.count(code) && !leafName.count(code))
                levelName[code] = levelName.count(pre) ? levelName[pre] : QStringLiteral("RECEITA ") + code;
            parent = code;
            if (last)
                break;
        }
    }
    w.batch(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, TIPO, VALIDO, NIVEL, CODRE_ORIGEM) VALUES (?,?,?,'S',?,?)"),
            [&](auto put) {
                for (const auto &[code, lp] : tree) {
                    const bool leaf = leafName.count(code) > 0;
                    // Codes with an account are marked A and the levels above them S. A level 1
                    // code has an empty parent, which text() turns into NULL.
                    put({code, leaf ? leafName[code] : levelName[code], leaf ? QStringLiteral("A") : QStringLiteral("S"),
                         lp.first, text(lp.second)});
                }
            });
}

// Writes the accounts with their initial amounts, the totals per code, and the changes made during
// the year. Changes stay in their own tables; the TOTOR and DOTAC columns keep the original
// figures.
void writeBudget(Writer &w, const YearModel &m)
{
    w.batch(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, TIPO, EXTRA, VINGRUPO, VINCODIGO, "
                           "BALCO_TCE, CONTA, CODIGO) VALUES (?,?,?,?,?,'N',?,?,?,?,?)"),
            [&](auto put) {
                for (const RevAccount &a : m.revenues)
                    put({a.ficha, a.codre, a.empresa, moneyVar(a.forecast), a.tipo, a.vg, a.vc,
                         QStringLiteral("621200000"), a.conta, a.codre});
            });
    // Adds accounts that have the same code and entity into one row. Deduction accounts have codes
    // and negative forecasts of their own, so they appear as negative totals.
    std::map<std::pair<QString, int>, qint64> orc;
    for (const RevAccount &a : m.revenues)
        orc[{a.codre, a.empresa}] += a.forecast;
    w.batch(QStringLiteral("INSERT INTO RECORC (CODRE, EMPRESA, TOTOR, TIPO) VALUES (?,?,?,?)"), [&](auto put) {
        for (const auto &[k, v] : orc)
            put({k.first, k.second, moneyVar(v), k.second == 3 ? QStringLiteral("PR") : QString()});
    });
    w.batch(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, CODRE_REF, VALOR) VALUES (?,?,?,?)"), [&](auto put) {
        for (const RevAccount &a : m.revenues) {
            if (!a.deducts)
                continue;
            // The search must succeed, as its result is used as an index without a check. It does
            // because buildAccounts adds the revenue just before the deduction that names it.
            const RevAccount &target = m.revenues[size_t(std::find_if(m.revenues.begin(), m.revenues.end(),
                                                                      [&](const RevAccount &r) { return r.ficha == a.deducts; })
                                                         - m.revenues.begin())];
            // Keyed by the record whose receipts it deducts (their FICHADEDUZ).
            put({target.ficha, target.codre,
                 a.codre.startsWith(QLatin1String("97")) ? QStringLiteral("9510.00.00") : QStringLiteral("9110.00.00"),
                 moneyVar(a.forecast)});
        }
    });

    std::map<QString, qint64> desorc;
    // Joins category and CODLO into one key that is split again on insert, which works because
    // neither contains the separator. Carried-over accounts are left out, having neither a
    // category nor an appropriation.
    for (const ExpAccount &e : m.expenses)
        if (!e.restos)
            desorc[e.catec + '|' + codloOf(e)] += e.dotac;
    w.batch(QStringLiteral("INSERT INTO DESORC (CATEC, CODLO, DOTAC) VALUES (?,?,?)"), [&](auto put) {
        for (const auto &[k, v] : desorc)
            put({k.section('|', 0, 0), k.section('|', 1, 1), moneyVar(v)});
    });
    w.batch(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, CFPRO, FUNCAO, SUBFUNCAO, "
                           "PROGRAMA, PROJATIV, CATEC, MODALIDADE, ELEMENTO, DOTAC, TIPO, EXTRA, BALCO, RPROC, VINGRUPO, "
                           "VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, EDCRECHE, EDPREESCOLA) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            [&](auto put) {
                for (const ExpAccount &e : m.expenses) {
                    const bool ownLink = e.vg == QLatin1String("001");
                    // The order of the tests matters: codes 110 and 120 are checked before the
                    // group. A link 001/110 therefore gets FONCODIGO 01 although its group is 001,
                    // while FONRO, which looks at the group alone, gets 1000.
                    const QString fon = e.vc == QLatin1String("110") ? QStringLiteral("01")
                                        : e.vc == QLatin1String("120") ? QStringLiteral("02")
                                        : e.vg == QLatin1String("003") ? QStringLiteral("03")
                                        : ownLink ? QStringLiteral("00") : QStringLiteral("05");
                    // Carried-over accounts leave the classification columns NULL and have a zero
                    // appropriation. EXTRA is S for them and N for the budget's own accounts,
                    // which is how the two are told apart in the table.
                    if (e.restos) {
                        put({e.ficha, e.empresa, e.poder, e.orgao, e.unidade, codloOf(e), QVariant(), QVariant(), QVariant(),
                             QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), moneyVar(0), e.tipo,
                             QStringLiteral("S"), e.processed ? QStringLiteral("321110000") : QStringLiteral("321100000"),
                             e.processed ? QStringLiteral("S") : QStringLiteral("N"), e.vg, e.vc, QStringLiteral("2"),
                             QStringLiteral("2"), fon, ownLink ? QStringLiteral("1000") : QStringLiteral("1001"), QVariant(), QVariant()});
                        continue;
                    }
                    const bool infantil = e.subfuncao == QLatin1String("365");
                    put({e.ficha, e.empresa, e.poder, e.orgao, e.unidade, codloOf(e), cfproOf(e), e.funcao, e.subfuncao,
                         e.programa, e.projativ, e.catec, e.catec.mid(4, 2), e.catec.mid(7, 2), moneyVar(e.dotac), e.tipo,
                         QStringLiteral("N"), QStringLiteral("292110000"), QVariant(), e.vg, e.vc, QStringLiteral("1"),
                         QStringLiteral("1"), fon, ownLink ? QStringLiteral("1000") : QStringLiteral("1001"),
                         infantil ? QStringLiteral("S") : QStringLiteral("N"), infantil ? QStringLiteral("S") : QStringLiteral("N")});
                }
            });
    w.batch(QStringLiteral("INSERT INTO RECALP (FICHA, FICHA_DEDUZ, VALOR, DTLAN) VALUES (?,?,?,?)"), [&](auto put) {
        for (const AltRow &a : m.forecastChanges)
            put({a.ficha, nullableInt(a.fichaDeduz), moneyVar(a.cents), a.date});
    });
    w.batch(QStringLiteral("INSERT INTO DESALD (FICHA, VALOR, IE, DTLAN) VALUES (?,?,?,?)"), [&](auto put) {
        for (const AltRow &a : m.appropriationChanges)
            put({a.ficha, moneyVar(a.cents), a.ie, a.date});
    });
}

// Writes receipts, commitments, liquidations and payments with the keys given in the model, so
// references between the tables hold without reading anything back.
void writeExecution(Writer &w, const YearModel &m)
{
    w.batch(QStringLiteral("INSERT INTO RECEIT (FICHA, FICHADEDUZ, VAREC, DTLAN, CONTA) VALUES (?,?,?,?,?)"), [&](auto put) {
        for (const RevPosting &r : m.receipts)
            put({r.ficha, nullableInt(r.fichaDeduz), moneyVar(r.cents), r.date, r.conta});
    });

    std::map<int, const ExpAccount *> acc;
    for (const ExpAccount &e : m.expenses)
        acc[e.ficha] = &e;
    w.batch(QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, SUBEM, TPEM, DATAE, VADEM, CODIF, TIPO, CATEC, "
                           "ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, FRI, FRG, FRC, FONRO, CODLO_ANT, CATEC_ANT, CFPRO_ANT, "
                           "ANO_RESTO) VALUES (?,?,?,?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            [&](auto put) {
                for (const Commitment &c : m.commitments) {
                    // Each commitment must have its account in the model, as the pointer is used
                    // without a check. Both kinds satisfy this because their builders take the
                    // ficha from an account already in the list.
                    const ExpAccount &e = *acc[c.ficha];
                    const bool own = e.vg == QLatin1String("001");
                    // A carried-over commitment brings its own kind, link and former
                    // classification, and leaves CATEC NULL in favour of CATEC_ANT. The other
                    // branch reads the account instead, since those fields are empty on a new
                    // commitment.
                    if (e.restos) {
                        put({c.pkemp, nullableInt(c.pkempa), c.ficha, c.nempg, c.tpem, c.date, moneyVar(c.cents), c.codif,
                             c.tipo, QVariant(), c.catecAnt.mid(7, 2), c.catecAnt.mid(10, 2), c.vg, c.vc, QStringLiteral("2"),
                             QStringLiteral("2"), own ? QStringLiteral("00") : QStringLiteral("05"),
                             own ? QStringLiteral("1000") : QStringLiteral("1001"), c.codloAnt, c.catecAnt, c.cfproAnt, c.anoResto});
                    } else {
                        put({c.pkemp, nullableInt(c.pkempa), c.ficha, c.nempg, c.tpem, c.date, moneyVar(c.cents), c.codif,
                             e.tipo, e.catec, e.catec.mid(7, 2), e.catec.mid(10, 2), e.vg, e.vc, QStringLiteral("1"),
                             QStringLiteral("1"), own ? QStringLiteral("00") : QStringLiteral("05"),
                             own ? QStringLiteral("1000") : QStringLiteral("1001"), QVariant(), QVariant(), QVariant(),
                             QVariant()});
                    }
                }
            });
    w.batch(QStringLiteral("INSERT INTO FRESPA (PKEMP, CODLO_ANT, TIPO, ANO, VALOR) VALUES (?,?,?,?,?)"), [&](auto put) {
        for (const Commitment &c : m.commitments)
            if (!c.pkempa && acc[c.ficha]->restos)
                put({c.pkemp, c.codloAnt, c.tipo, c.anoResto, moneyVar(c.cents)});
    });
    w.batch(QStringLiteral("INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VENCI, VADEM) VALUES (?,?,?,?,?,?)"),
            [&](auto put) {
                for (const Liquidation &l : m.liquidations)
                    put({l.pkliq, l.pkemp, l.numsub, l.date, l.date.addDays(30), moneyVar(l.cents)});
            });
    // Each payment gets its own order, numbered with pkpag. DESPAG and RATEIO_PAGAMENTO use the
    // same number, so the three tables agree on order, account, date and value, reversals
    // included.
    w.batch(QStringLiteral("INSERT INTO CHEQORD (ORDPG, CONTA, DTPAG, VALOR) VALUES (?,?,?,?)"), [&](auto put) {
        for (const Payment &p : m.payments)
            put({p.pkpag, p.conta, p.date, moneyVar(p.cents)});
    });
    w.batch(QStringLiteral("INSERT INTO DESPAG (PKPAG, PKEMP, PKLIQ, ORDPG, CONTA, DTPAG, VAPAG) VALUES (?,?,?,?,?,?,?)"),
            [&](auto put) {
                for (const Payment &p : m.payments)
                    put({p.pkpag, p.pkemp, p.pkliq, p.pkpag, p.conta, p.date, moneyVar(p.cents)});
            });
    w.batch(QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (PKEMP, ORDPG, CONTA, VALOR, DTLAN) VALUES (?,?,?,?,?)"),
            [&](auto put) {
                for (const Payment &p : m.payments)
                    put({p.pkemp, p.pkpag, p.conta, moneyVar(p.cents), p.date});
            });

    // Keys handed out by the database continue after the generated ones.
    w.exec(QStringLiteral("ALTER SEQUENCE GEN_DESPES RESTART WITH %1").arg(m.nextPkemp));
    w.exec(QStringLiteral("ALTER SEQUENCE GEN_DESLIQ RESTART WITH %1").arg(m.nextPkliq));
    w.exec(QStringLiteral("ALTER SEQUENCE GEN_DESPAG RESTART WITH %1").arg(m.nextPkpag));
}

// Cash book, the court-chart ledger with its monthly balances, and the
// entity's own ledger of guarantees.
void writeLedgers(Writer &w, const YearModel &m)
{
    // Derives the bank and accounting books from the same receipts and payments as writeExecution,
    // summed by month. The ledger is first collected in memory, because the closing entries and
    // monthly balances are computed from the entries before them.
    const int year = m.year;
    // Money in and out of every bank account by month.
    std::map<std::pair<int, int>, qint64> in, out;  // (conta, month)
    // Deductions and payment reversals are negative, so both sums are net amounts per account and
    // month.
    for (const RevPosting &r : m.receipts)
        in[{r.conta, r.date.month()}] += r.cents;
    for (const Payment &p : m.payments)
        out[{p.conta, p.date.month()}] += p.cents;

    w.batch(QStringLiteral("INSERT INTO DESCON (CONTA, NOME, EMPRESA, BALCO, BALCO_TCE, TIPO, VINGRUPO, VINCODIGO, "
                           "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, SALDOINICIAL) VALUES (?,?,?,?,?,?,?,?,'1','1','00','1000',?)"),
            [&](auto put) {
                for (const BankDef &b : banks())
                    put({b.conta, QString::fromUtf8(b.nome), b.empresa, QString::fromLatin1(b.balco),
                         QString::fromLatin1(b.balcoTce), text(QString::fromLatin1(b.tipo)), linkGroup(b.link),
                         linkCode(b.link), moneyVar(qint64(b.saldoInicial * 100))});
            });
    w.batch(QStringLiteral("INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT, HISTORICO) VALUES (?,?,?,?,?)"), [&](auto put) {
        for (const BankDef &b : banks()) {
            put({b.conta, QDate(year, 1, 1), moneyVar(qint64(b.saldoInicial * 100)), moneyVar(0), QStringLiteral("SALDO INICIAL")});
            for (int mo = 1; mo <= 12; ++mo) {
                const QDate last(year, mo, QDate(year, mo, 1).daysInMonth());
                // Looking up a missing month adds a zero to the map, and the tests below then
                // leave out the row for a month without movement.
                const qint64 ci = in[{b.conta, mo}], co = out[{b.conta, mo}];
                if (ci)
                    put({b.conta, last, moneyVar(ci), moneyVar(0), QStringLiteral("RECEITAS DO MÊS")});
                if (co)
                    put({b.conta, last, moneyVar(0), moneyVar(co), QStringLiteral("PAGAMENTOS DO MÊS")});
            }
        }
    });

    // Court-chart ledger per entity.
    struct Entry {
        int ug;
        QString balco;
        QDate date;
        qint64 debit, credit;
        int ie;
        QString codre, catec, discri;
    };
    std::vector<Entry> entries;
    std::map<QString, QString> side;
    for (const ChartDef &c : courtChart())
        side[QString::fromLatin1(c.balco)] = QString::fromLatin1(c.dc);
    // Records a double entry: the same value as a debit on one account and a credit on the other.
    // The two must stay next to each other, since the document number is later worked out from
    // their position. Zero values add nothing, so callers need not test for them.
    auto pair = [&](int ug, const QDate &d, const QString &deb, const QString &cre, qint64 v, int ie, const QString &discri) {
        if (v == 0)
            return;
        entries.push_back({ug, deb, d, v, 0, ie, {}, {}, discri});
        entries.push_back({ug, cre, d, 0, v, ie, {}, {}, discri});
    };
    std::map<int, qint64> restosProcessed;  // by entity, carried over as processed
    std::map<int, const ExpAccount *> acc;
    for (const ExpAccount &e : m.expenses)
        acc[e.ficha] = &e;
    // Counts the amounts brought in on 1 January, without the cancellations made later in the
    // year, because this feeds an opening balance.
    for (const Commitment &c : m.commitments)
        if (!c.pkempa && acc[c.ficha]->restos && acc[c.ficha]->processed)
            restosProcessed[acc[c.ficha]->empresa] += c.cents;

    const QDate jan1(year, 1, 1);
    for (const EntityDef &ent : entities()) {
        const int ug = ent.empresa;
        // Opening assets are debited and opening debts credited, all against 237110000, which ends
        // up holding the difference between them.
        for (const BankDef &b : banks())
            if (b.empresa == ug)
                pair(ug, jan1, QString::fromLatin1(b.balcoTce), QStringLiteral("237110000"), qint64(b.saldoInicial * 100), 1,
                     QStringLiteral("ABERTURA - ") + QString::fromUtf8(b.nome));
        pair(ug, jan1, "237110000", "213110100", restosProcessed[ug], 2, QStringLiteral("ABERTURA - RESTOS PROCESSADOS"));
        if (ug == 1) {
            pair(ug, jan1, "113410000", "237110000", 185000000, 1, QStringLiteral("ABERTURA - HAVERES"));
            // Values are in cents, so 1850000000 is R$ 18,500,000. With the monthly entries below,
            // this debt falls by 12 x 145,000 and rises by 4 x 720,000, ending the year at R$
            // 19,640,000.
            pair(ug, jan1, "237110000", "222110100", 1850000000, 1, QStringLiteral("ABERTURA - DÍVIDA CONTRATUAL INTERNA"));
            pair(ug, jan1, "237110000", "222210100", 420000000, 1, QStringLiteral("ABERTURA - DÍVIDA CONTRATUAL EXTERNA"));
            pair(ug, jan1, "237110000", "222310000", 95000000, 1, QStringLiteral("ABERTURA - DÍVIDA MOBILIÁRIA"));
            pair(ug, jan1, "237110000", "221310000", 310000000, 1, QStringLiteral("ABERTURA - PRECATÓRIOS"));
            pair(ug, jan1, "237110000", "222140100", 120000000, 1, QStringLiteral("ABERTURA - PARCELAMENTO DE TRIBUTOS"));
            pair(ug, jan1, "237110000", "222140200", 260000000, 1, QStringLiteral("ABERTURA - PARCELAMENTO PREVIDENCIÁRIO"));
            pair(ug, jan1, "237110000", "222140300", 45000000, 1, QStringLiteral("ABERTURA - PARCELAMENTO DO FGTS"));
            pair(ug, jan1, "237110000", "218810100", 38000000, 1, QStringLiteral("ABERTURA - DEPÓSITOS"));
            pair(ug, jan1, "237110000", "218910000", 62000000, 1, QStringLiteral("ABERTURA - PASSIVOS RECONHECIDOS"));
        }
        if (ug == 3)
            pair(ug, jan1, "237110000", "227210000", 21500000000, 1, QStringLiteral("ABERTURA - PROVISÃO MATEMÁTICA"));

        for (int mo = 1; mo <= 12; ++mo) {
            const QDate last(year, mo, QDate(year, mo, 1).daysInMonth());
            for (const BankDef &b : banks()) {
                if (b.empresa != ug)
                    continue;
                const qint64 rin = in[{b.conta, mo}], rout = out[{b.conta, mo}];
                pair(ug, last, b.balcoTce, "621200000", rin, 10, QStringLiteral("RECEITA REALIZADA NO MÊS"));
                // The month's payments also serve as the amount liquidated: 213110200 is credited
                // here and debited by the same value in the next entry, so the pair leaves it
                // unchanged.
                pair(ug, last, "332100000", "213110200", rout, 10, QStringLiteral("DESPESA LIQUIDADA NO MÊS"));
                pair(ug, last, "213110200", b.balcoTce, rout, 10, QStringLiteral("PAGAMENTOS DO MÊS"));
            }
            // Cash is supplied and returned on the same date. Both accounts show movement, but
            // their balances do not change.
            pair(ug, last, "111110200", "111110100", 500000, 10, QStringLiteral("SUPRIMENTO DE CAIXA"));
            pair(ug, last, "111110100", "111110200", 500000, 10, QStringLiteral("RECOLHIMENTO DE CAIXA"));
            if (ug == 1) {
                pair(ug, last, "222110100", "111110200", 14500000, 10, QStringLiteral("AMORTIZAÇÃO DA DÍVIDA CONTRATUAL"));
                pair(ug, last, "221310000", "111110200", 2500000, 10, QStringLiteral("PAGAMENTO DE PRECATÓRIOS"));
                pair(ug, last, "222140200", "111110200", 2100000, 10, QStringLiteral("PARCELAMENTO PREVIDENCIÁRIO"));
                pair(ug, last, "111110200", "113410000", 900000, 10, QStringLiteral("RECEBIMENTO DE HAVERES"));
                if (mo % 3 == 0)
                    pair(ug, last, "111110200", "222110100", 72000000, 10, QStringLiteral("OPERAÇÃO DE CRÉDITO CONTRATADA"));
            }
            if (ug == 3)
                pair(ug, last, "331100000", "227210000", 18000000, 10, QStringLiteral("ATUALIZAÇÃO DA PROVISÃO MATEMÁTICA"));
        }
    }
    // Property donated to the executive, an increasing change in net assets
    // (after the entries above, which keep their document numbers).
    for (int mo = 4; mo <= 12; mo += 4)
        pair(1, QDate(year, mo, QDate(year, mo, 1).daysInMonth()), QStringLiteral("123210000"), QStringLiteral("473110000"),
             21000000 + 3500000 * qint64(mo), 10, QStringLiteral("DOAÇÃO DE BENS IMÓVEIS RECEBIDA"));
    // The year's closing (IE 33): each entity's changes in net assets carried
    // to its accumulated result, so that the 14th month shows them at zero.
    const QDate dez31(year, 12, 31);
    // The balances are gathered completely before any closing entry is added, because adding to
    // entries while looping over it would invalidate the loop.
    std::map<std::pair<int, QString>, qint64> variacoes;  // (ug, account) -> debit less credit
    for (const Entry &e : entries)
        if (e.balco.startsWith(u'3') || e.balco.startsWith(u'4'))
            variacoes[{e.ug, e.balco}] += e.debit - e.credit;
    for (const auto &[k, saldo] : variacoes) {
        const QString historico = QStringLiteral("ENCERRAMENTO DO EXERCÍCIO");
        // A debit balance is closed by a credit to the account and a credit balance by a debit,
        // with 237110000 taking the other side. Example: 500 debit and 200 credit leave 300, so
        // the account is credited with 300 and stands at zero.
        if (saldo > 0)
            pair(k.first, dez31, QStringLiteral("237110000"), k.second, saldo, 33, historico);
        else
            pair(k.first, dez31, k.second, QStringLiteral("237110000"), -saldo, 33, historico);
    }

    w.batch(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN) VALUES (?,?,'A',?,?,?)"),
            [&](auto put) {
                for (const ChartDef &c : courtChart())
                    put({QString::fromLatin1(c.balco), QString::fromUtf8(c.titulo), QString::fromLatin1(c.balco).left(1),
                         QString::fromLatin1(c.dc), QString::fromLatin1(c.supFin)});
            });
    std::map<QString, QString> supFin;
    for (const ChartDef &c : courtChart())
        supFin[QString::fromLatin1(c.balco)] = QString::fromLatin1(c.supFin);
    w.batch(QStringLiteral("INSERT INTO CONDIA_TCE (UG, EMPRESA, BALCO, DATAE, DEBIT, CREDI, IE, ISF, NDOC, ANO_DOC, DISCRI) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            [&](auto put) {
                int doc = 1;
                for (const Entry &e : entries)
                    put({e.ug, e.ug, e.balco, e.date, moneyVar(e.debit), moneyVar(e.credit), e.ie, supFin[e.balco],
                         (doc++ + 1) / 2, QString::number(year), e.discri});
            });
    // Month-end balances on the natural side of each account; 13 repeats
    // December and 14 adds the closing entries.
    std::map<std::tuple<QString, int, int>, qint64> moves;  // (balco, ug, month)
    // Lists the accounts with at least one entry per entity, so each gets all 14 monthly rows,
    // even for months without movement.
    std::map<std::pair<QString, int>, bool> used;
    for (const Entry &e : entries) {
        // Closing entries are dated in December but counted in month 14, which keeps the December
        // balance as it was before the closing.
        moves[{e.balco, e.ug, e.ie == 33 ? 14 : e.date.month()}] += e.debit - e.credit;
        used[{e.balco, e.ug}] = true;
    }
    w.batch(QStringLiteral("INSERT INTO CONPLA_TCE_MES (BALCO, MES, UG, SALDO_FINAL) VALUES (?,?,?,?)"), [&](auto put) {
        for (const auto &[k, on] : used) {
            qint64 bal = 0;
            // Sums are debit less credit, so accounts with a natural credit side are negated: a
            // credit of 500 gives -500 and is stored as 500. An account missing from the chart is
            // treated as a debit one.
            const int sign = side[k.first] == QLatin1String("C") ? -1 : 1;
            for (int mo = 1; mo <= 14; ++mo) {
                // The balance runs on from month to month. Nothing is entered under month 13, so
                // it repeats December.
                bal += moves[{k.first, k.second, mo}];
                put({k.first, mo, k.second, moneyVar(sign * bal)});
            }
        }
    });

    w.batch(QStringLiteral("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES (NULL,?,?,?,?,'S')"),
            [&](auto put) {
                for (const AccountListDef &a : accountLists())
                    put({QString::fromLatin1(a.anexo), QString::number(year),
                         QVariant::fromValue(fb::Decimal{qint64(a.item * 100 + 0.5), 2}), QString::fromLatin1(a.balco)});
            });

    w.batch(QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, SALDO) VALUES (?,?,?)"), [&](auto put) {
        put({QStringLiteral("812100000"), QStringLiteral("GARANTIAS CONCEDIDAS"), moneyVar(35000000)});
        put({QStringLiteral("812200000"), QStringLiteral("CONTRAGARANTIAS RECEBIDAS"), moneyVar(35000000)});
    });
    w.batch(QStringLiteral("INSERT INTO CONDIA (EMPRESA, BALCO, DATAE, DEBIT, CREDI) VALUES (1,?,?,?,?)"), [&](auto put) {
        // Covers February, July and December with values that follow the month number: R$ 100,000,
        // 350,000 and 600,000. Guarantee and counter-guarantee move by the same amount on opposite
        // sides.
        for (int mo = 2; mo <= 12; mo += 5) {
            put({QStringLiteral("812100000"), QDate(year, mo, 10), moneyVar(5000000 * mo), moneyVar(0)});
            put({QStringLiteral("812200000"), QDate(year, mo, 10), moneyVar(0), moneyVar(5000000 * mo)});
        }
    });
}

// Creates one database file, fills it from the model and returns the number of postings. If
// anything fails after creation, the file is discarded and the original error passed on.
DemoCounts writeDatabase(const QString &path, const YearModel &m, const DemoOptions &o)
{
    // Created outside the try block: if this fails, there is no attachment to clean up here.
    fb::Attachment att = createFamilyDatabase(path, false);
    try {
        Writer w(att);
        writeSettings(w, m, o);
        writeClassifications(w, m);
        writeBudget(w, m);
        writeExecution(w, m);
        writeLedgers(w, m);
        // The tests on the year limit some reports' data to the requested exercise; the previous
        // year's database is written without them.
        if (m.year == o.year)
            writeRestosAnx07(att, m.year, o.scale, o.state);
        writeAnexo05(att, m.year, o.scale, o.state);
        writePrevidencia(att, m.year, o.scale, o.state);
        writeGarantias(att, m.year, o.scale, o.state);
        writeOperacoesCredito(att, m.year, o.scale, o.state);
        writeLDO(att, m.year, o.scale, o.state);
        if (m.year == o.year)
            writeAnexo11(att, m.year, o.scale, o.state);
        writeSiconfi(att);
        if (m.year == o.year) {
            writeSigapRO(att, m.year, o.state);
            writeCourtMethodLinks(att, o.state);
        }
        // The attachment is closed before forced writes are switched on, so that setting is
        // changed once loading is over.
        att.detach();
        setForcedWrites(path, true);
    } catch (...) {
        // The attachment is already closed if the error came after the detach, and then the file
        // has to be deleted directly. While it is still open, the drop below removes the database.
        if (!att.isOpen())
            QFile::remove(path);
        try {
            // A failure while dropping is swallowed on purpose, so that the caller gets the error
            // that caused the clean-up rather than one from the clean-up itself.
            att.drop();
        } catch (...) {
        }
        throw;
    }
    DemoCounts c;
    c.revenuePostings = qint64(m.receipts.size());
    // Counts rows, not operations: cancellations, reversals and RD rows are included, so the
    // figure is higher than the number of original commitments and their payments.
    c.expensePostings = qint64(m.commitments.size() + m.liquidations.size() + m.payments.size());
    return c;
}

}  // namespace

// Fixes the name by year, so 2024 gives ZORV2024.FDB. Both files of a run are named here, which is
// what makes an existing pair recognisable.
QString demoDatabasePath(const QString &dir, int year)
{
    return QDir(dir).filePath(QStringLiteral("ZORV%1.FDB").arg(year));
}

// Returns the text unchanged. It is the default used by writeSettings when the options supply no
// encipher function.
QString demoUserCode(const QString &plain)
{
    return plain;
}

// Checks the options, clears the way for the two files, builds the models and writes them. The
// checks come first, so an invalid option is refused before any existing file is touched.
DemoResult createDemoDatabases(const DemoOptions &o)
{
    if (o.year < 2001 || o.year > 2099)
        throw std::runtime_error(QStringLiteral("Exercício inválido: %1 (use um ano entre 2001 e 2099).").arg(o.year).toStdString());
    if (o.scale < 1 || o.scale > 1000)
        throw std::runtime_error(QStringLiteral("Escala inválida: %1 (use de 1 a 1000).").arg(o.scale).toStdString());
    // The state is trimmed and put in upper case because it seeds the random numbers and is looked
    // up in tables; " sp " must give the same data as "SP".
    const QString state = o.state.trimmed().toUpper();
    if (state.size() != 2 || !state.at(0).isLetter() || !state.at(1).isLetter())
        throw std::runtime_error(QStringLiteral("UF inválida: \"%1\" (use a sigla do estado, como SP).").arg(o.state).toStdString());
    if (o.dir.isEmpty() || !QDir().mkpath(o.dir))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(o.dir).toStdString());
    DemoOptions opt = o;
    opt.state = state;

    const QString prevPath = demoDatabasePath(o.dir, o.year - 1);
    const QString curPath = demoDatabasePath(o.dir, o.year);
    for (const QString &p : {prevPath, curPath}) {
        if (!QFileInfo::exists(p))
            continue;
        // Without replace, the first existing file stops the run and nothing has been removed.
        // With it, both old files are deleted before the models are built.
        if (!o.replace)
            throw std::runtime_error(QStringLiteral("O arquivo \"%1\" já existe.").arg(p).toStdString());
        if (!QFile::remove(p))
            throw std::runtime_error(QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(p).toStdString());
    }

    // The year before the previous one only feeds the previous one's
    // carried-over commitments.
    const YearModel older = buildModel(o.year - 2, o.scale, state, nullptr);
    const YearModel previous = buildModel(o.year - 1, o.scale, state, &older);
    const YearModel current = buildModel(o.year, o.scale, state, &previous);

    DemoResult r;
    r.previous = writeDatabase(prevPath, previous, opt);
    try {
        r.current = writeDatabase(curPath, current, opt);
    } catch (...) {
        // The two databases are delivered together or not at all. writeDatabase has already
        // discarded its own unfinished file, so the finished previous year is what remains to
        // remove.
        QFile::remove(prevPath);
        throw;
    }
    r.files = QStringList{prevPath, curPath};
    return r;
}

// A shorthand for callers that need only the basic options; the others, such as replace and
// encipher, keep the defaults of DemoOptions.
DemoResult createDemoDatabases(const QString &dir, int year, int scale, const QString &state)
{
    DemoOptions o;
    o.dir = dir;
    o.year = year;
    o.scale = scale;
    o.state = state;
    return createDemoDatabases(o);
}

}  // namespace sqlset::demo
