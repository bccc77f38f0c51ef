/*
 * Adds six carried commitments with awkward classification codes, plus the chart accounts and
 * categories their elements can be checked against. Existing carried commitments are read first,
 * because they supply the elements for the chart and serve as templates for the new rows; with
 * none, nothing is written. Keys continue from the highest ones in DESPES, and the key sequence is
 * moved past them once the rows are committed. The random draws follow sorted or ordered data,
 * which keeps them tied to the same rows.
 */
#include "sqlset/demo/DemoRestosAnx07.h"
#include "sqlset/demo/DemoRng.h"

#include "sqlset/fb/FbClient.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace sqlset::demo {

namespace {

// Seeds a sequence of its own for the choice of broken-down elements, template commitments and
// amounts.
constexpr int kSaltRestosAnx07 = 70;

// Reads the whole result into memory and closes the statement on return, so the caller can insert
// into the same tables without an open cursor over them.
std::vector<QVariantList> rows(fb::Attachment &att, fb::Transaction &tr, const QString &sql)
{
    std::vector<QVariantList> r;
    fb::Statement st(att, tr, sql);
    st.execute(tr);
    while (st.fetch())
        r.push_back(st.row());
    return r;
}

// Prepares and runs one statement within the caller's transaction; committing stays with the
// caller.
void exec(fb::Attachment &att, fb::Transaction &tr, const QString &sql, const QVariantList &values)
{
    fb::Statement st(att, tr, sql);
    st.setParams(values);
    st.execute(tr);
}

// Turns null into an empty string and strips padding, so codes can be compared and cut by
// position.
QString s(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

} // namespace

void writeRestosAnx07(fb::Attachment &att, int year, int scale, const QString &state)
{
    Rng rng(seedOf(year, scale, state, kSaltRestosAnx07));
    fb::Transaction tr(att);
    // Later code uses these columns by position: 0 key, 1 FICHA, 2 category, 3 unit, 4 programme,
    // 5 CODIF, 6 RPROC. The ORDER BY matters because templates are picked by random index, and
    // another row order would pick other commitments.
    const auto carried = rows(att, tr,
                              QStringLiteral("SELECT E.PKEMP, E.FICHA, E.CATEC_ANT, E.CODLO_ANT, E.CFPRO_ANT, E.CODIF, D.RPROC"
                                             " FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                             " WHERE D.BALCO LIKE '3211%' AND E.PKEMPA IS NULL ORDER BY E.PKEMP"));
    if (carried.empty()) {
        tr.commit();
        return;
    }

    // --- the court chart's expense accounts of the carried elements: some
    // elements are broken into sub-elements (the element's account is then
    // synthetic and "99" is a category of the exercise), the others are
    // accounts of their own.
    std::map<QString, bool> elements; // "c.g.mm.ee" -> broken into sub-elements
    for (const QVariantList &r : carried) {
        const QString e = s(r[2]).left(9);
        if (e.size() == 9 && !elements.count(e))
            elements[e] = false;
    }
    // Two of the variants below use this element, so it is present even if no carried commitment
    // has it, and the next loop breaks it into sub-elements unconditionally.
    elements[QStringLiteral("3.3.90.39")] = false;
    // The map iterates in key order, so each element meets the same draw on each run. The forced
    // element makes no draw because the || stops early; the others have a 35 percent chance.
    for (auto &[e, sub] : elements)
        sub = e == QLatin1String("3.3.90.39") || rng.chance(350);
    // The casts give the parameters a type, which the engine cannot infer in a select list. The
    // NOT EXISTS leaves an account that is already in the chart as it is, and for that test the
    // code is passed a second time as the last parameter.
    const QString insertAccount = QStringLiteral(
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, D_C) SELECT CAST(? AS VARCHAR(30)), CAST(? AS VARCHAR(90)),"
        " CAST(? AS VARCHAR(1)), '3', 'D' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE WHERE BALCO = ?)");
    const QString insertCatec = QStringLiteral(
        "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, TIPO_CAT, VALIDO)"
        " SELECT CAST(? AS VARCHAR(20)), ?, ?, ?, ?, '99', 'OUTROS DESDOBRAMENTOS', 'A', 'S' FROM RDB$DATABASE"
        " WHERE NOT EXISTS (SELECT 1 FROM TABCATEC WHERE CATEC = ?)");
    for (const auto &[e, sub] : elements) {
        const QString conta = QStringLiteral("3") + e.mid(0, 1) + e.mid(2, 1) + e.mid(4, 2) + e.mid(7, 2);
        exec(att, tr, insertAccount,
             {conta + QStringLiteral("00"), QStringLiteral("DESPESA ") + e, sub ? QStringLiteral("S") : QStringLiteral("A"),
              conta + QStringLiteral("00")});
        if (!sub)
            continue;
        exec(att, tr, insertAccount,
             {conta + QStringLiteral("99"), QStringLiteral("OUTROS DESDOBRAMENTOS ") + e, QStringLiteral("A"),
              conta + QStringLiteral("99")});
        // The sub-element's category keeps the dotted form, such as "3.3.90.39.99", while its
        // parts are also stored in separate columns.
        const QString catec = e + QStringLiteral(".99");
        exec(att, tr, insertCatec, {catec, e.mid(0, 1), e.mid(2, 1), e.mid(4, 2), e.mid(7, 2), catec});
    }

    // --- carried commitments whose codes need the fixer, on carried accounts
    // of unprocessed commitments (they come without liquidation), registered
    // on the exercise's second day: what was carried over on the first day
    // stays what the previous exercise left to pay
    std::vector<const QVariantList *> sources;
    // The pointers refer to rows inside carried, which must not be changed from here on or they
    // would dangle.
    for (const QVariantList &r : carried)
        if (s(r[6]) == QLatin1String("N"))
            sources.push_back(&r);
    if (sources.empty())
        for (const QVariantList &r : carried)
            sources.push_back(&r);
    // An aggregate query returns exactly one row, so maxRow[0] exists. The new commitments take
    // consecutive numbers after both maxima.
    const auto maxRow = rows(att, tr, QStringLiteral("SELECT MAX(PKEMP), MAX(NEMPG) FROM DESPES"));
    int pkemp = maxRow[0][0].toInt() + 1;
    int nempg = maxRow[0][1].toInt() + 1;
    QSet<QString> units;
    for (const QVariantList &r : rows(att, tr, QStringLiteral("SELECT CODLO FROM TABUNIDADE WHERE CODLO IS NOT NULL")))
        units.insert(s(r[0]));

    // One way in which a copied commitment differs from its template. tipo, vg, vc and frg replace
    // the template's values, while the two flags alter the unit or blank the programme
    // classification.
    struct Variant {
        const char *catec;  // null: the source's
        const char *tipo, *vg, *vc, *frg;
        bool badUnit, noCfpro;
    };
    const Variant variants[] = {
        {nullptr, "FO", "002", "100", "2", true, false},        // a unit the exercise does not have
        {"3.3.90.39", "SD", "001", "110", "1", false, false},   // no sub-element
        {"3.3.90.39.00", "EI", "001", "110", "1", false, false}, // a synthetic account in SP
        {nullptr, "FM", "002", "100", "2", false, true},        // no programme classification
        {nullptr, "FO", "999", "100", "8", false, false},       // invalid resource source and application code
        {"3.3.90.93", "EF", "001", "110", "1", false, false},   // no sub-element, and no "99" for it
    };
    // The literals in VALUES are the same for the six rows. PKEMP and PKEMPR both receive the new
    // key, so the parameter list starts with pkemp twice.
    const QString insert = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, PKEMPR, FICHA, NEMPG, SUBEM, TPEM, DATAE, VADEM, CODIF, TIPO, VINGRUPO, VINCODIGO,"
        " FRI, FRG, FRC, FONRO, CODLO_ANT, CATEC_ANT, CFPRO_ANT, ANO_RESTO)"
        " VALUES (?,?,?,?,0,'OR',?,?,?,?,?,?,'2',?,'05','1001',?,?,?,?)");
    for (const Variant &v : variants) {
        // range includes both ends, hence the size less one. The same template may serve several
        // variants.
        const QVariantList &src = *sources[size_t(rng.range(0, int(sources.size()) - 1))];
        QString codlo = s(src[3]);
        if (v.badUnit) {
            // Keeps the first four characters of the unit and tries endings from 99 down to 10
            // until one is missing from TABUNIDADE; a code beginning 0203 is tried as 020399, then
            // 020398. If all ninety are taken, the template's unit stays.
            for (int u = 99; u >= 10; --u) {
                const QString c = codlo.left(4) + QString::number(u);
                if (!units.contains(c)) {
                    codlo = c;
                    break;
                }
            }
        }
        const QString catec = v.catec ? QString::fromLatin1(v.catec) : s(src[2]);
        // Whole units from 500 to 9000 plus 0 to 99 cents, so between 500.00 and 9,000.99.
        const qint64 cents = qint64(rng.range(500, 9000)) * 100 + rng.range(0, 99);
        exec(att, tr, insert,
             {pkemp, pkemp, src[1], nempg, QDate(year, 1, 2), QVariant::fromValue(fb::Decimal{cents, 2}), src[5],
              QString::fromLatin1(v.tipo), QString::fromLatin1(v.vg), QString::fromLatin1(v.vc), QString::fromLatin1(v.frg),
              codlo, catec, v.noCfpro ? QVariant() : src[4], QString::number(year - 1)});
        // The matching FRESPA row repeats the key, unit, type, year and amount of the commitment
        // just written; they must stay equal for the two tables to agree.
        exec(att, tr, QStringLiteral("INSERT INTO FRESPA (PKEMP, CODLO_ANT, TIPO, ANO, VALOR) VALUES (?,?,?,?,?)"),
             {pkemp, codlo, QString::fromLatin1(v.tipo), QString::number(year - 1), QVariant::fromValue(fb::Decimal{cents, 2})});
        ++pkemp;
        ++nempg;
    }
    tr.commit();
    fb::Transaction t2(att);
    // pkemp is already one past the last key used. The restart runs in a second transaction after
    // the rows are committed, so a failure here does not undo them.
    fb::executeImmediate(att, t2, QStringLiteral("ALTER SEQUENCE GEN_DESPES RESTART WITH %1").arg(pkemp));
    t2.commit();
}

} // namespace sqlset::demo
