/*
 * Calculates total rows of a dataset from short text formulas in which the operator follows its
 * row number, as in "10+20-". Parsing turns the text into a list of terms, and the evaluators
 * apply them from left to right to a row of values that starts at zero, with no precedence.
 * Operands come from one of three sources: the live table (`Totalizar_Conta`), a snapshot taken
 * before the pass (`calculaFormulasTabela`), or lines in memory updated as they are calculated
 * (`calculaFormulasSequenciais`). These functions move the table's cursor, and a formula that
 * cannot be read throws before a row is written.
 */
#include "rreo/frame/Formulas.h"

#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <limits>

namespace rreo {

namespace {

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

QString invalidInteger(const QString &text)
{
    return QStringLiteral("'%1' não é um valor inteiro válido").arg(text);
}

// `parseTerms` passes only ASCII digits here, so the conversion fails just for a number beyond
// 9223372036854775807. Empty text means an operator with nothing before it, as in "10++".
qint64 readRowNumber(const QString &text, const QString &formula)
{
    if (text.isEmpty())
        throw EFormulaError(
            QStringLiteral("Fórmula \"%1\" inválida: operador sem número de linha").arg(formula));
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        throw EFormulaError(invalidInteger(text));
    return n;
}

// Reads a bound of SOMA(a:b); blanks around the number are tolerated.
qint64 readRangeBound(const QString &text)
{
    // The number is read without its blanks, but the error quotes the text as written. Unlike the
    // row numbers of a plain formula, a bound may carry a sign.
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        throw EFormulaError(invalidInteger(text));
    return n;
}

// Reads digits into `current` and closes a term at each operator: "10+20-" gives row 10 with Add
// and row 20 with Sub. In "10+20" the 20 has no operator after it and is dropped. With
// `decimalKeys`, "10.5+" is accepted as well.
std::vector<FormulaTerm> parseTerms(const QString &formula, bool decimalKeys = false)
{
    std::vector<FormulaTerm> terms;
    QString current;
    for (QChar c : formula) {
        if (isOperator(c)) {
            FormulaOp op = FormulaOp(c.toLatin1());
            if (decimalKeys && current.contains(u'.')) {
                // A SEQ with decimals: its own value is the key.
                bool ok = false;
                const double key = current.toDouble(&ok);
                // The key also stands as a row number: one past what a row
                // number can hold is as unreadable as a malformed one.
                if (!ok || current.startsWith(u'.') || current.endsWith(u'.') || !(key < 0x1p63))
                    throw EFormulaError(QStringLiteral("'%1' não é um valor válido").arg(current));
                // `first` and `last` keep the whole part and `key` the exact value: "10.5+" gives
                // 10, 10 and 10.5. A lookup that must tell 10.5 from 10 has to use `key`.
                terms.push_back({qint64(key), qint64(key), op, key});
            } else {
                const qint64 row = readRowNumber(current, formula);
                terms.push_back({row, row, op, double(row)});
            }
            current.clear();
        } else if ((c.isDigit() && c.unicode() < 128) || (decimalKeys && c == u'.' && !current.contains(u'.'))) {
            // `isDigit` also accepts digits of other scripts, hence the limit to ASCII. A second
            // point in the same number fails this test and ends in the error below.
            current.append(c);
        } else {
            // Any other character makes the pending row number unreadable.
            throw EFormulaError(invalidInteger(current + c));
        }
    }
    // A trailing row number without an operator is ignored on purpose.
    return terms;
}

double roundTo(double value, int decimals)
{
    return w284::text::roundedToDecimals(value, decimals);
}

// Applies one operand to one column. Division by zero gives 0, so no infinity or NaN reaches a
// later term or the table. As results start at 0, a formula whose first operator is "*" or "/"
// keeps 0 for that term.
void applyColumn(double &result, double operand, FormulaOp op)
{
    switch (op) {
    case FormulaOp::Add: result += operand; break;
    case FormulaOp::Sub: result -= operand; break;
    case FormulaOp::Mul: result *= operand; break;
    case FormulaOp::Div: result = operand == 0.0 ? 0.0 : result / operand; break;
    }
}

} // namespace

// --- Row evaluator ----------------------------------------------------------

std::vector<FormulaTerm> parseRowFormula(const QString &formula)
{
    return parseRowFormula(formula, FormulaOptions{});
}

// With `options.soma`, "SOMA(3:7)" becomes a single Add term covering rows 3 to 7, both included.
// Without that option the letter "S" is an unreadable character and the formula throws.
std::vector<FormulaTerm> parseRowFormula(const QString &formula, const FormulaOptions &options)
{
    if (options.soma && formula.contains(QLatin1String("SOMA"))) {
        const int open = formula.indexOf(u'(');
        const int colon = formula.indexOf(u':');
        const int close = formula.indexOf(u')');
        // `indexOf` gives -1 for a missing mark. The order is checked too, since the lengths
        // passed to `mid` below come from the distances between the three marks.
        if (open < 0 || colon < 0 || close < 0 || colon < open || close < colon)
            throw EFormulaError(
                QStringLiteral("Fórmula \"%1\" inválida: use SOMA(inicial:final)").arg(formula));
        const qint64 a = readRangeBound(formula.mid(open + 1, colon - open - 1));
        const qint64 b = readRangeBound(formula.mid(colon + 1, close - colon - 1));
        // Whatever else the formula holds is dropped: the range stands for the
        // whole formula, as "a+a+1+...+b+".
        if (b < a)
            return {};
        return {FormulaTerm{a, b, FormulaOp::Add, double(a)}};
    }
    return parseTerms(formula, options.decimalKeys);
}

FormulaValues evaluateRowFormula(const std::vector<FormulaTerm> &terms, int columns,
                                 const RowSumLookup &rowSum)
{
    return evaluateRowFormula(terms, columns, rowSum, DivisionRule::FirstColumn);
}

// Works strictly from left to right: for rows holding 5, 3 and 2, the terms "1+2+3*" give (5 + 3)
// * 2 = 16. No terms at all, as from an inverted SOMA range, give a row of zeros.
FormulaValues evaluateRowFormula(const std::vector<FormulaTerm> &terms, int columns,
                                 const RowSumLookup &rowSum, DivisionRule division)
{
    FormulaValues result(size_t(columns), 0.0);
    for (const FormulaTerm &term : terms) {
        FormulaValues operand = rowSum(term.first, term.last);
        // The loop below indexes `columns` entries, so a shorter operand is filled up with zeros.
        operand.resize(size_t(columns), 0.0);
        // With a result of 8 and 12 and a divisor row of 0 and 4, this rule gives 0 and 0. Under
        // the other rule each column divides alone and gives 0 and 3.
        if (division == DivisionRule::FirstColumn && term.op == FormulaOp::Div && columns > 0 && operand[0] == 0.0) {
            // The first value column decides for the whole row.
            std::fill(result.begin(), result.end(), 0.0);
            continue;
        }
        for (int c = 0; c < columns; ++c)
            applyColumn(result[size_t(c)], operand[size_t(c)], term.op);
    }
    return result;
}

// Thirteen names, the months without a leading zero ("VALOR1"), unlike the names `camposTabela`
// builds ("VALOR01").
QStringList camposValorAnx3()
{
    QStringList campos;
    for (int m = 1; m <= 12; ++m)
        campos << QStringLiteral("VALOR%1").arg(m);
    campos << QStringLiteral("PREV_ATUAL");
    return campos;
}

// Writes the formula's result, rounded to 2 decimals, into the first row whose key is `targetRow`.
// When no row has that key nothing is written and nothing is reported.
void Totalizar_Conta(TDataSet &table, const QString &keyField, qint64 targetRow,
                     const QString &formula, const QStringList &valueFields)
{
    const std::vector<FormulaTerm> terms = parseRowFormula(formula);
    TField *key = table.FieldByName(keyField);
    std::vector<TField *> fields;
    for (const QString &name : valueFields)
        fields.push_back(table.FieldByName(name));
    const int columns = int(fields.size());

    // Operands are read from the live table, so a total refers correctly to
    // totals written before it.
    auto rowSum = [&](qint64 first, qint64 last) {
        // Adds up the rows whose key lies in the range, so duplicate keys count together and a
        // missing row counts as zeros. The whole table is walked once per term.
        FormulaValues sum(size_t(columns), 0.0);
        for (table.First(); !table.Eof(); table.Next()) {
            if (key->IsNull())
                continue;
            const qint64 k = key->AsLargeInt();
            if (k < first || k > last)
                continue;
            for (int c = 0; c < columns; ++c)
                sum[size_t(c)] += fields[size_t(c)]->IsNull() ? 0.0 : fields[size_t(c)]->AsFloat();
        }
        return sum;
    };
    const FormulaValues result = evaluateRowFormula(terms, columns, rowSum);

    for (table.First(); !table.Eof(); table.Next()) {
        if (!key->IsNull() && key->AsLargeInt() == targetRow) {
            table.Edit();
            for (int c = 0; c < columns; ++c)
                fields[size_t(c)]->SetAsFloat(roundTo(result[size_t(c)], 2));
            table.Post();
            // Stops at the first match: later rows with the same key keep their values, and the
            // cursor stays on the row written.
            return;
        }
    }
}

// A negative `decimals` leaves the values unrounded.
FormulaValues roundFormulaResult(FormulaValues values, int decimals)
{
    if (decimals >= 0)
        for (double &v : values)
            v = roundTo(v, decimals);
    return values;
}

// Finds the row to write by several fields instead of the key alone, and returns the result before
// rounding while the table receives the rounded one. `nullopt` means no row matched and nothing
// was written.
std::optional<FormulaValues> Totalizar_Conta(TDataSet &table, const QString &keyField, const FormulaTarget &target,
                                             const QString &formula, const QStringList &valueFields,
                                             const FormulaOptions &options)
{
    const std::vector<FormulaTerm> terms = parseRowFormula(formula, options);
    TField *key = table.FieldByName(keyField);
    std::vector<TField *> fields;
    for (const QString &name : valueFields)
        fields.push_back(table.FieldByName(name));
    std::vector<TField *> targetFields;
    for (const QString &name : target.fields)
        targetFields.push_back(table.FieldByName(name));
    const int columns = int(fields.size());

    auto rowSum = [&](qint64 first, qint64 last) {
        FormulaValues sum(size_t(columns), 0.0);
        for (table.First(); !table.Eof(); table.Next()) {
            if (key->IsNull())
                continue;
            const qint64 k = key->AsLargeInt();
            if (k < first || k > last)
                continue;
            for (int c = 0; c < columns; ++c)
                sum[size_t(c)] += fields[size_t(c)]->IsNull() ? 0.0 : fields[size_t(c)]->AsFloat();
        }
        return sum;
    };
    const FormulaValues result = evaluateRowFormula(terms, columns, rowSum, options.division);
    const FormulaValues written = roundFormulaResult(result, options.decimals);

    for (table.First(); !table.Eof(); table.Next()) {
        bool found = true;
        // All the target fields must match; a null field, or one with no value at its position in
        // `target.values`, rules the row out.
        for (size_t i = 0; i < targetFields.size() && found; ++i)
            found = !targetFields[i]->IsNull() && i < size_t(target.values.size()) &&
                    targetFields[i]->AsLargeInt() == target.values[qsizetype(i)];
        if (!found)
            continue;
        table.Edit();
        for (int c = 0; c < columns; ++c)
            fields[size_t(c)]->SetAsFloat(written[size_t(c)]);
        table.Post();
        return result;
    }
    return std::nullopt;
}

void Totalizar_Conta_Anx3(const QString &keyField, qint64 targetRow, const QString &formula,
                          TDataSet &table)
{
    Totalizar_Conta(table, keyField, targetRow, formula, camposValorAnx3());
}

// --- Table evaluator --------------------------------------------------------

std::vector<FormulaTerm> parseTableFormula(const QString &formula)
{
    return parseTerms(formula);
}

FormulaValues evaluateTableFormula(const std::vector<FormulaTerm> &terms, int columns,
                                   const TableLineLookup &lineValues,
                                   const std::vector<bool> &addSubOnly)
{
    return evaluateTableFormula(
        terms, columns, [&](const FormulaTerm &term) { return lineValues(term.first); }, addSubOnly);
}

FormulaValues evaluateTableFormula(const std::vector<FormulaTerm> &terms, int columns,
                                   const TableTermLookup &lineValues,
                                   const std::vector<bool> &addSubOnly)
{
    FormulaValues result(size_t(columns), 0.0);
    for (const FormulaTerm &term : terms) {
        const std::optional<FormulaValues> line = lineValues(term);
        if (!line)
            continue; // a line that does not exist leaves the result as it is
        for (int c = 0; c < columns; ++c) {
            // Columns beyond the end of `addSubOnly` are unrestricted, so an empty vector limits
            // none. A restricted column passes over the multiplication or division and keeps its
            // value so far.
            const bool limited = size_t(c) < addSubOnly.size() && addSubOnly[size_t(c)];
            if (limited && (term.op == FormulaOp::Mul || term.op == FormulaOp::Div))
                continue;
            const double operand = size_t(c) < line->size() ? (*line)[size_t(c)] : 0.0;
            applyColumn(result[size_t(c)], operand, term.op);
        }
    }
    return result;
}

namespace {

QStringList camposTabela()
{
    QStringList campos;
    for (int m = 1; m <= 24; ++m)
        campos << QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0'));
    campos << QStringLiteral("PREV_ATUAL");
    return campos;
}

struct SnapshotLine {
    qint64 seq = 0;
    QString tpem;
    FormulaValues values;
};

} // namespace

// Runs one pass, over title rows ("TI") or over the others. Operands come from the snapshot, so a
// formula never sees a result of its own pass, whatever the row order. Rows are found again by
// position, so both walks must visit the table in the same order.
void calculaFormulasTabela(TDataSet &table, FormulaPass pass)
{
    const QStringList nomes = camposTabela();
    const int columns = int(nomes.size());
    std::vector<TField *> fields;
    for (const QString &n : nomes)
        fields.push_back(table.FieldByName(n));
    TField *seq = table.FieldByName(QStringLiteral("SEQ"));
    TField *tpem = table.FieldByName(QStringLiteral("TPEM"));
    TField *calculo = table.FieldByName(QStringLiteral("CALCULO"));

    // Snapshot of the table before the pass: every operand comes from here.
    std::vector<SnapshotLine> snapshot;
    struct Target { int position; qint64 seq; QString formula; };
    std::vector<Target> targets;
    int position = 0;
    for (table.First(); !table.Eof(); table.Next(), ++position) {
        SnapshotLine line;
        // A null SEQ takes the lowest integer. Formula row numbers hold digits only and are never
        // negative, so no formula can reach such a line.
        line.seq = seq->IsNull() ? std::numeric_limits<qint64>::min() : seq->AsLargeInt();
        line.tpem = tpem->AsString();
        line.values.reserve(size_t(columns));
        for (TField *f : fields)
            line.values.push_back(f->IsNull() ? 0.0 : f->AsFloat());
        snapshot.push_back(std::move(line));

        const QString formula = calculo->AsString().trimmed();
        if (formula.isEmpty())
            continue;
        const bool titulo = tpem->AsString().trimmed() == QLatin1String("TI");
        if ((pass == FormulaPass::Titles) == titulo)
            targets.push_back({position, seq->IsNull() ? 0 : seq->AsLargeInt(), formula});
    }
    if (pass == FormulaPass::Titles) {
        // The lookup takes the first line with a SEQ, so the order settles duplicates: by TPEM for
        // titles, by table order for the other pass. Sorting does not disturb the targets, which
        // hold their own table positions.
        std::stable_sort(snapshot.begin(), snapshot.end(), [](const SnapshotLine &a, const SnapshotLine &b) {
            return a.seq != b.seq ? a.seq < b.seq : a.tpem < b.tpem;
        });
    }
    auto lookup = [&](qint64 key) -> std::optional<FormulaValues> {
        for (const SnapshotLine &l : snapshot)
            if (l.seq == key)
                return l.values;
        return std::nullopt;
    };
    std::vector<bool> addSubOnly(size_t(columns), false);
    if (pass == FormulaPass::Titles)
        addSubOnly.back() = true; // PREV_ATUAL

    // Compute everything before writing anything: a formula that cannot be
    // read leaves the table exactly as it was.
    std::vector<std::pair<int, FormulaValues>> results;
    for (const Target &t : targets) {
        std::vector<FormulaTerm> terms;
        try {
            terms = parseTableFormula(t.formula);
        } catch (const EFormulaError &e) {
            throw EFormulaError(QStringLiteral("Linha %1: %2").arg(t.seq).arg(e.message()));
        }
        results.emplace_back(t.position, evaluateTableFormula(terms, columns, lookup, addSubOnly));
    }

    // The results were gathered in table order, so their positions rise and a single walk with one
    // index is enough.
    size_t next = 0;
    position = 0;
    for (table.First(); !table.Eof() && next < results.size(); table.Next(), ++position) {
        if (results[next].first != position)
            continue;
        table.Edit();
        for (int c = 0; c < columns; ++c)
            fields[size_t(c)]->SetAsCurrency(roundTo(results[next].second[size_t(c)], 4));
        table.Post();
        ++next;
    }
}

// Calculates on lines in memory, where a formula reads results already reached in this call, and
// returns how many rows it wrote. A line without a SEQ is never calculated, though its formula is
// still parsed and can raise the error.
int calculaFormulasSequenciais(TDataSet &table, const QStringList &valueFields)
{
    const int columns = int(valueFields.size());
    std::vector<TField *> fields;
    for (const QString &n : valueFields)
        fields.push_back(table.FieldByName(n));
    TField *seq = table.FieldByName(QStringLiteral("SEQ"));
    TField *tpem = table.FieldByName(QStringLiteral("TPEM"));
    TField *calculo = table.FieldByName(QStringLiteral("CALCULO"));

    struct Line {
        std::optional<double> seq;
        bool titulo = false;
        QString formula;
        std::vector<FormulaTerm> terms;
        FormulaValues values;
        bool written = false;
    };
    std::vector<Line> lines;
    // The parser alone reads these options here. Evaluation goes through `evaluateTableFormula`,
    // which divides column by column, and the rounding to 4 is passed explicitly below.
    const FormulaOptions options{false, DivisionRule::EachColumn, 4, true};
    for (table.First(); !table.Eof(); table.Next()) {
        Line l;
        if (!seq->IsNull())
            l.seq = seq->AsFloat();
        l.titulo = tpem->AsString().trimmed() == QLatin1String("TI");
        l.formula = calculo->AsString().trimmed();
        for (TField *f : fields)
            l.values.push_back(f->IsNull() ? 0.0 : f->AsFloat());
        if (!l.formula.isEmpty()) {
            try {
                l.terms = parseRowFormula(l.formula, options);
            } catch (const EFormulaError &e) {
                const QString onde = l.seq ? QString::number(*l.seq) : QStringLiteral("?");
                throw EFormulaError(QStringLiteral("Linha %1: %2").arg(onde, e.message()));
            }
        }
        lines.push_back(std::move(l));
    }
    // The first line with the SEQ, as a lookup by SEQ finds it.
    auto lineOf = [&](double key) -> Line * {
        for (Line &l : lines)
            if (l.seq && *l.seq == key)
                return &l;
        return nullptr;
    };

    // Titles come second, so they read the finished values of the other lines. A non-title formula
    // that names a title gets the value stored in the table before this call.
    for (const bool titulos : {false, true}) {
        std::vector<size_t> pending;
        for (size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].formula.isEmpty() && lines[i].titulo == titulos && lines[i].seq)
                pending.push_back(i);
        std::stable_sort(pending.begin(), pending.end(),
                         [&](size_t a, size_t b) { return *lines[a].seq < *lines[b].seq; });
        // True while the formula reads another line still pending in this round. A reference to
        // the line itself does not count: it reads the value the line already holds.
        auto waitsFor = [&](size_t i) {
            for (const FormulaTerm &t : lines[i].terms) {
                const Line *src = lineOf(t.key);
                if (src && src != &lines[i] && std::find_if(pending.begin(), pending.end(), [&](size_t p) {
                        return &lines[p] == src;
                    }) != pending.end())
                    return true;
            }
            return false;
        };
        while (!pending.empty()) {
            auto next = std::find_if(pending.begin(), pending.end(), [&](size_t i) { return !waitsFor(i); });
            if (next == pending.end())
                next = pending.begin(); // a cycle: SEQ order decides
            // The index is copied out first because `erase` invalidates the iterator.
            const size_t i = *next;
            pending.erase(next);
            const FormulaValues result =
                evaluateTableFormula(lines[i].terms, columns, [&](const FormulaTerm &t) -> std::optional<FormulaValues> {
                    if (const Line *src = lineOf(t.key))
                        return src->values;
                    return std::nullopt; // a SEQ no line carries leaves the result as it is
                });
            // Stored already rounded, so formulas that read this line use the same figure the
            // table will show.
            lines[i].values = roundFormulaResult(result, 4);
            lines[i].written = true;
        }
    }

    int count = 0;
    size_t i = 0;
    // `i` counts every row, written or not, to stay level with `lines`; the walk must follow the
    // order of the reading one.
    for (table.First(); !table.Eof() && i < lines.size(); table.Next(), ++i) {
        if (!lines[i].written)
            continue;
        table.Edit();
        for (int c = 0; c < columns; ++c)
            fields[size_t(c)]->SetAsCurrency(lines[i].values[size_t(c)]);
        table.Post();
        ++count;
    }
    return count;
}

// The passes depend on this order: the titles take a new snapshot after the lines were written,
// and so add up the recalculated values.
void calculaFormulasTabela(TDataSet &table)
{
    calculaFormulasTabela(table, FormulaPass::Lines);
    calculaFormulasTabela(table, FormulaPass::Titles);
}

} // namespace rreo
