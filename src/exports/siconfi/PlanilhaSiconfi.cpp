/*
 * Fills a copy of the SICONFI workbook with the exercise's accounts. ExportaPlanilhaSiconfi checks
 * the relations, reads everything it needs from the database, converts an old .xls if need be, and
 * only then opens the workbook for PreenchePlanilha, which needs no connection. Each annex sheet
 * is filled by the same walk, percorre, with one function turning column A into a key and another
 * turning the key into amounts. Totals are written after a sheet's walk because they read the
 * cells it has just filled. The model is not saved over: the result goes to a file with another
 * name.
 */
#include "exports/siconfi/PlanilhaSiconfi.h"

#include "exports/siconfi/ConsultaSiconfi.h"
#include "exports/siconfi/Relacionamentos.h"
#include "platform/workbook/Workbook.h"
#include "rreo/frame/ConsultaSql.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

namespace siconfi {

using w284::workbook::Sheet;
using w284::workbook::Workbook;
using w284::workbook::WorkbookError;

namespace {

// One cutting step: when the text from inicio, counted from 1, for tamanho characters equals
// mascara, only the first manter characters of the key are kept.
struct Mascara {
    int inicio, tamanho;
    const char *mascara;
    int manter;
};
// The steps go from the longest run of zeros to the shortest. Key "1.0.0.0.00.00.00" is cut to "1"
// by the first; with the shortest first it would become "1.0.0.0.00.00", which no longer step
// matches. Key "1.1.1.2.02.00.00" meets "00.00" at character 12 and becomes "1.1.1.2.02".
const Mascara kReceita[] = {{3, 15, "0.0.0.00.00.00", 1}, {5, 12, "0.0.00.00.00", 3}, {7, 10, "0.00.00.00", 5},
                            {9, 8, "00.00.00", 7},         {12, 5, "00.00", 10},       {15, 2, "00", 13}};
const Mascara kNatureza[] = {{3, 13, "0.00.00.00.00", 1}, {5, 11, "00.00.00.00", 3}, {8, 8, "00.00.00", 6},
                             {11, 5, "00.00", 9},          {14, 2, "00", 12}};

template <size_t N>
QString corta(QString chave, const Mascara (&mascaras)[N])
{
    // Each step works on the key as the steps before left it: cut after the last group that is not zero.
    for (const Mascara &m : mascaras)
        if (chave.mid(m.inicio - 1, m.tamanho) == QLatin1String(m.mascara))
            chave = chave.left(m.manter);
    return chave;
}

// A SUM over no rows is NULL in SQL; it counts here as zero.
double cel(TSQLQuery &q, int i) { return rreo::ValorOuZero(q.Fields().at(size_t(i)).get()); }

double dois(double v) { return ARREDONDA(2, v); }

// Writes a value the row must take: a protected cell stops the export (the copy is not saved).
void escreve(Sheet &s, int linha, int coluna, double valor)
{
    if (s.isProtected(linha, coluna))
        throw WorkbookError(QStringLiteral("A célula %1 da folha \"%2\" da planilha está protegida e não pode receber o valor. "
                                           "Desproteja a folha e exporte novamente.")
                                .arg(w284::workbook::cellName(linha, coluna), s.name()));
    s.setNumber(linha, coluna, dois(valor));
}

// A cell that holds no number reads as zero, so the totals can be taken over blank cells.
double lida(const Sheet &s, const char *celula) { return s.number(QString::fromLatin1(celula)).value_or(0.0); }

// One sheet's walk: rows from the first down to the used range's end or the
// first blank column A; value columns cleared (a protected cell is left as it
// is); the key's sums, when any line matches, written with their signs.
struct Passeio {
    int primeira;
    int colunas;  // value columns from B
    // An empty key means the row belongs to no account: its value columns are cleared and nothing
    // is written there.
    std::function<QString(const QString &)> chave;
    // The row's values for a key and column A; nothing when no line matches.
    std::function<std::optional<std::vector<double>>(const QString &chave, const QString &colunaA)> valores;
};

// Walks one sheet and returns the number of cells written, not of rows; the zeros put in to clear
// a row are not counted.
int percorre(Sheet &s, const QString &letras, const Passeio &p, IAndamentoPlanilha *andamento)
{
    int escritas = 0;
    const int ultima = s.lastUsedRow();
    ProgressoPlanilha pr{letras, 0, 0, std::max(0, ultima - p.primeira)};
    if (andamento)
        andamento->linha(pr);
    for (int linha = p.primeira; linha <= ultima; ++linha) {
        const QString a = s.text(linha, 1);
        if (a.trimmed().isEmpty())
            break;
        // Cleared before the lookup, so an amount from an earlier filling does not survive in a
        // row that no longer has any line. Protection is tolerated here but not in escreve: a
        // protected cell may keep what it has as long as no amount is due to it.
        for (int c = 0; c < p.colunas; ++c)
            if (!s.isProtected(linha, 2 + c))
                s.setNumber(linha, 2 + c, 0.0);
        const QString chave = p.chave(a);
        const auto v = chave.isEmpty() ? std::nullopt : p.valores(chave, a);
        // The vector may be shorter than p.colunas, in which case the remaining columns keep the
        // zero just written. It must not be longer, or it would write into columns that were not
        // cleared.
        if (v)
            for (int c = 0; c < int(v->size()); ++c) {
                escreve(s, linha, 2 + c, (*v)[size_t(c)]);
                ++escritas;
            }
        pr.linha = linha;
        ++pr.feitas;
        if (andamento)
            andamento->linha(pr);
    }
    return escritas;
}

// Sums of the lines of some groups whose SICONFI account begins with the key.
std::optional<std::vector<double>> somas(const std::vector<LinhaDCA> &linhas, const QStringList &nordes, const QString &chave,
                                         int colunas)
{
    // Matching by prefix is what gives the upper rows their totals: key "1.1" adds up the lines of
    // "1.1.1.2.02" and of "1.1.2.1.01" alike, while the longer key "1.1.1" takes only the first.
    std::vector<double> v(size_t(colunas), 0.0);
    // Tells "no line" from "lines that add up to zero": the second is still written and counted.
    bool algum = false;
    for (const LinhaDCA &l : linhas) {
        if (!nordes.contains(l.norde) || !l.siconfi.startsWith(chave))
            continue;
        algum = true;
        for (int c = 0; c < colunas; ++c)
            v[size_t(c)] += l.v(c);
    }
    if (!algum)
        return std::nullopt;
    return v;
}

std::vector<double> arredondados(std::vector<double> v)
{
    for (double &x : v)
        x = dois(x);
    return v;
}

} // namespace

// Gives "DCA-Anexo I-AB" for the 2014 model or for an exercise from 2015 on, and "Anexo I-AB"
// otherwise. The model flag has to be known before any sheet is asked for by name.
QString NomeFolha(const QString &letras, bool modelo2014, int exercicio)
{
    if (modelo2014)
        return QStringLiteral("DCA-Anexo I-") + letras;
    return (exercicio >= 2015 ? QStringLiteral("DCA-") : QString()) + QStringLiteral("Anexo I-") + letras;
}

// The code is the first 16 characters of column A; the description after it must not reach the
// cutting steps, which go by position.
QString ChaveReceita(const QString &a) { return corta(a.left(16).trimmed(), kReceita); }
QString ChaveNatureza(const QString &a) { return corta(a.left(15).trimmed(), kNatureza); }
// The code is what stands before the first hyphen: "10.301 - X" gives "10.301". A row without a
// hyphen gives an empty key, so percorre clears it and fills nothing.
QString ChaveFuncao(const QString &a)
{
    const qsizetype i = a.indexOf(u'-');
    return i < 0 ? QString() : a.left(i).trimmed();
}
// Not cut at its zeros, unlike the revenue and expense keys: an account here has to begin with the
// whole text.
QString ChaveConta(const QString &a) { return a.left(15).trimmed(); }

// Adds up the year's deductions for each SICONFI account. The sum's sign is turned on reading, so
// the values are ready for column C and must not be turned again when written.
std::vector<Deducao> LeDeducoes(TSQLConnection &c, int ano)
{
    std::vector<Deducao> out;
    const QString sql = QStringLiteral(
        "SELECT T.CONTA_SICONFI, SUM(E.VAREC) FROM RECEIT E JOIN RECORC_DEDUCOES R ON R.FICHA = E.FICHADEDUZ"
        " JOIN RECDIS D ON D.FICHA = R.FICHA JOIN RECTAB T ON T.CODRE = R.CODRE"
        " WHERE D.EXTRA = 'N' AND SUBSTRING(R.CODRE_REF FROM 1 FOR 4) = '9510' AND T.VALIDO = 'S'"
        " AND E.DTLAN BETWEEN %1 AND %2 GROUP BY T.CONTA_SICONFI")
                            .arg(rreo::DataSql(DataSql(1, 1, ano)), rreo::DataSql(DataSql(31, 12, ano)));
    rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) {
        out.push_back({TextoColuna(q, 0), -cel(q, 1)});
    });
    return out;
}

// Reads the balances up to 31 December of the year in two queries: one for the financial and
// permanent assets and liabilities, one for the four groups at the foot of I-HI.
SaldosRazao LeSaldosRazao(TSQLConnection &c, int ano)
{
    SaldosRazao r;
    const QString fim = rreo::DataSql(DataSql(31, 12, ano));
    // The indicator on the entry itself wins; the account plan's is used only when the entry has
    // none.
    const QString ind = QStringLiteral("COALESCE(C.ISF, P.IDENTIFICADOR_SUP_FINAN)");
    // The four balances in one read: each a sum over its own accounts.
    const QString sql =
        QStringLiteral("SELECT SUM(CASE WHEN C.BALCO LIKE '1%' AND %1 = 'F' THEN C.DEBIT - C.CREDI END),"
                       " SUM(CASE WHEN C.BALCO LIKE '1%' AND %1 = 'P' THEN C.DEBIT - C.CREDI END),"
                       " SUM(CASE WHEN C.BALCO LIKE '2%' AND %1 = 'F' THEN C.CREDI - C.DEBIT END),"
                       " SUM(CASE WHEN C.BALCO LIKE '6311%' OR C.BALCO LIKE '6317%' THEN C.CREDI - C.DEBIT END),"
                       " SUM(CASE WHEN C.BALCO LIKE '2%' AND C.BALCO NOT LIKE '23%' AND %1 = 'P' THEN C.CREDI - C.DEBIT END)"
                       " FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO JOIN TABEMPRESA E ON E.EMPRESA = C.UG"
                       " WHERE C.IE <= 34 AND C.DATAE <= %2 AND (C.UG <> 0 OR C.UG IS NULL)")
            .arg(ind, fim);
    rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) {
        r.ativoFinanceiro = cel(q, 0);
        r.ativoPermanente = cel(q, 1);
        // The financial liability has two parts, the '2%' accounts marked F and the 6311 and 6317
        // accounts. They are read as separate columns and each null becomes zero, so a missing
        // part does not wipe out the other.
        r.passivoFinanceiro = cel(q, 2) + cel(q, 3);
        r.passivoPermanente = cel(q, 4);
    });
    // EXISTS rather than a join, so that an entry counts once even when several commitments match
    // it. The numbers are compared on their last 8 characters after zeros are put in front: 123
    // and 00123 both become 00000123.
    auto empenho = [](const char *naturezas) {
        return QStringLiteral("EXISTS (SELECT 1 FROM DESPES D JOIN DESDIS S ON S.FICHA = D.FICHA WHERE S.BALCO LIKE '3211%'"
                              " AND S.EMPRESA = C.UG AND (%1) AND RIGHT('00000' || D.NEMPG, 8) = RIGHT('00000' || C.NDOC, 8)"
                              " AND D.ANO_RESTO = C.ANO_DOC)")
            .arg(QLatin1String(naturezas));
    };
    // Takes entries by two ways. The 62213 accounts carry the category themselves and are tested
    // on CDCATEC; the 6312, 6313 and 6314 accounts are tested through the category of the
    // commitment they refer to. The brackets around the OR lists are needed, since AND binds
    // tighter.
    auto grupoIncorporacao = [&](const char *cdcatec, const char *catecAnt) {
        return QStringLiteral("((C.UG <> 0 OR C.UG IS NULL) AND (((%1) AND C.IE > 2 AND C.IE < 33 AND (C.BALCO LIKE '6221302%'"
                              " OR C.BALCO LIKE '6221303%' OR C.BALCO LIKE '6221304%')) OR ((C.BALCO LIKE '6312%' OR"
                              " C.BALCO LIKE '6313%' OR (C.BALCO LIKE '6314%' AND C.IE > 2 AND C.IE < 33)) AND %2)))")
            .arg(QLatin1String(cdcatec), empenho(catecAnt));
    };
    // The order is a contract with PreenchePlanilha: the first entry becomes key 1 of gruposHI,
    // and the key decides the row of I-HI that gets the amount.
    const QString grupos[4] = {
        grupoIncorporacao("C.CDCATEC LIKE '4.4%' OR C.CDCATEC LIKE '4.5%'", "D.CATEC_ANT LIKE '4.4%' OR D.CATEC_ANT LIKE '4.5%'"),
        grupoIncorporacao("C.CDCATEC LIKE '4.6%'", "D.CATEC_ANT LIKE '4.6%'"),
        QStringLiteral("(C.CODRE LIKE '21%' AND C.BALCO LIKE '6212%' AND C.IE > 2 AND C.IE <= 33)"),
        QStringLiteral("((C.UG <> 0 OR C.UG IS NULL) AND (C.CODRE LIKE '22%' OR C.CODRE LIKE '23%') AND C.BALCO LIKE '6212%'"
                       " AND C.IE > 2 AND C.IE <= 33)"),
    };
    QStringList cols;
    for (const QString &g : grupos)
        cols << QStringLiteral("SUM(CASE WHEN %1 THEN C.CREDI - C.DEBIT END), COUNT(CASE WHEN %1 THEN 1 END)").arg(g);
    rreo::PercorreConsulta(c, QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM CONDIA_TCE C WHERE C.DATAE <= ") + fim,
                           static_cast<int *>(nullptr), [&](TSQLQuery &q) {
                               // Each group has two columns, the sum at 2g and the count at 2g +
                               // 1; for g = 2 these are columns 4 and 5, stored under key 3. A
                               // group without entries stays out of the map and its cell is not
                               // written, while one that adds up to zero is.
                               for (int g = 0; g < 4; ++g)
                                   if (q.Fields().at(size_t(2 * g + 1))->AsInteger() > 0)
                                       r.gruposHI[g + 1] = cel(q, 2 * g);
                           });
    return r;
}

// Gathers the database side of the export in one value. The ledger balances are read only for
// PCASP; without it they keep their defaults, and PreenchePlanilha does not use them.
DadosPlanilha LeDadosPlanilha(TSQLConnection &c, const TabelasDCA &tabelas, int exercicio, bool pcasp)
{
    DadosPlanilha d;
    d.tabelas = tabelas;
    d.exercicio = exercicio;
    d.pcasp = pcasp;
    d.deducoes = LeDeducoes(c, exercicio);
    if (pcasp)
        d.razao = LeSaldosRazao(c, exercicio);
    return d;
}

// Fills the sheets in place and returns what it recognised in the workbook and how many cells each
// walk wrote. Any protected cell that is due an amount ends it by an exception with the workbook
// half filled, so the caller must not save after a failure.
ResultadoPlanilha PreenchePlanilha(Workbook &wb, const DadosPlanilha &d, IAndamentoPlanilha *andamento)
{
    ResultadoPlanilha res;
    // Read from the sheet that is active on opening, and before the first use of folha, whose
    // sheet names depend on it.
    res.modelo2014 = wb.sheet(wb.activeSheetIndex()).text(QStringLiteral("A10")).contains(QLatin1String("2014"));
    auto folha = [&](const char *letras) -> Sheet & {
        return wb.sheet(NomeFolha(QLatin1String(letras), res.modelo2014, d.exercicio));
    };
    Sheet &ab = folha("AB");
    res.qdcc = ab.text(QStringLiteral("A3")).trimmed().contains(QLatin1String("(QDCC)"));
    // A QDCC workbook or a plan other than PCASP leaves I-AB unfilled and I-HI untouched; the
    // other annexes are filled all the same.
    const bool patrimonio = !res.qdcc && d.pcasp;
    const TabelasDCA &t = d.tabelas;
    // Records only what the walks wrote. Totals and closing balances go through escreve directly
    // and are not in the counts.
    auto conta = [&](Sheet &s, int n) { res.celulas.emplace_back(s.name(), n); };
    // A "(-)" in the row's own description means the sheet shows that account as a reduction, so
    // its amounts change sign.
    auto sinal = [](std::vector<double> v, const QString &a) {
        if (a.contains(QLatin1String("(-)")))
            for (double &x : v)
                x = -x;
        return v;
    };
    auto patrimonial = [&](Sheet &s, const char *letras, const QStringList &nordes) {
        return percorre(s, QLatin1String(letras), {21, 1, ChaveConta,
                            [&](const QString &k, const QString &a) -> std::optional<std::vector<double>> {
                                auto v = somas(t.patrimonial, nordes, k, 1);
                                return v ? std::optional(sinal(arredondados(*v), a)) : std::nullopt;
                            }},
                        andamento);
    };

    if (patrimonio) {
        conta(ab, patrimonial(ab, "AB", {QStringLiteral("310"), QStringLiteral("311")}));
        const SaldosRazao &r = d.razao;
        const char *const celulas[2][5] = {{"B667", "B668", "B669", "B670", "B671"}, {"B684", "B685", "B686", "B687", "B688"}};
        // The same five cells sit 17 rows lower in the 2014 model: four balances and then the net
        // amount, B667 to B671 against B684 to B688.
        const auto &cc = celulas[res.modelo2014 ? 1 : 0];
        const double valores[4] = {r.ativoFinanceiro, r.ativoPermanente, r.passivoFinanceiro, r.passivoPermanente};
        for (int i = 0; i < 4; ++i) {
            const auto ref = w284::workbook::parseCellRef(QLatin1String(cc[i]));
            escreve(ab, ref->row, ref->col, valores[i]);
        }
        // Read back from the sheet, so the net agrees with the rounded amounts shown above it
        // rather than with the unrounded balances.
        const double liquido = (lida(ab, cc[0]) + lida(ab, cc[1])) - (lida(ab, cc[2]) + lida(ab, cc[3]));
        const auto ref = w284::workbook::parseCellRef(QLatin1String(cc[4]));
        escreve(ab, ref->row, ref->col, liquido);
    }

    // I-C: the revenue, and its deductions in column C.
    Sheet &ic = folha("C");
    conta(ic, percorre(ic, QStringLiteral("C"), {21, 2, ChaveReceita,
                            [&](const QString &k, const QString &a) -> std::optional<std::vector<double>> {
                                const auto rec = somas(t.receita, {QStringLiteral("300")}, k, 1);
                                bool deduz = false;
                                double ded = 0;
                                // More than one deduction may begin with the key, so an upper row
                                // gets the sum of those below it.
                                for (const Deducao &x : d.deducoes)
                                    if (x.siconfi.startsWith(k)) {
                                        deduz = true;
                                        ded += x.valor;
                                    }
                                if (!rec && !deduz)
                                    return std::nullopt;
                                // A single value fills only column B; column C keeps the zero from
                                // the clearing.
                                if (!deduz)
                                    return sinal({dois(rec->at(0))}, a);
                                // The revenue keeps its zero when only deductions match.
                                const double b = rec ? sinal({dois(rec->at(0))}, a)[0] : 0.0;
                                // The deduction does not go through sinal because LeDeducoes has
                                // already given it its sign.
                                return std::vector<double>{b, dois(ded)};
                            }},
                       andamento));
    // Row 20 lies above the walk's first row, so it is filled here, for B and C, from the fixed
    // rows 21, 212, 276 and 302. Inserting or removing rows in the model would call for changing
    // these numbers.
    for (int c = 2; c <= 3; ++c) {
        const QString col = w284::workbook::columnName(c);
        double s = 0;
        for (const char *r : {"21", "212", "276", "302"})
            s += ic.number(col + QLatin1String(r)).value_or(0.0);
        escreve(ic, 20, c, s);
    }

    // I-D and I-E: committed, liquidated, paid and the two unpaid amounts.
    auto despesa = [&](Sheet &s, const char *letras, int primeira, const std::vector<LinhaDCA> &linhas, const char *norde,
                       QString (*chave)(const QString &)) {
        return percorre(s, QLatin1String(letras), {primeira, 5, chave,
                            [&, norde](const QString &k, const QString &a) -> std::optional<std::vector<double>> {
                                auto v = somas(linhas, {QLatin1String(norde)}, k, 5);
                                return v ? std::optional(sinal(arredondados(*v), a)) : std::nullopt;
                            }},
                        andamento);
    };
    Sheet &id = folha("D");
    // The expense lines by nature, group 301, are in t.receita together with the revenue;
    // t.despesa serves the lines by function, group 302.
    conta(id, despesa(id, "D", 21, t.receita, "301", ChaveNatureza));
    // Kept because I-E repeats it: row 19 of that sheet takes the total of I-D, rows 21 plus 168,
    // column by column, and not a sum of its own rows.
    std::vector<double> totalD;
    for (int c = 2; c <= 6; ++c) {
        const QString col = w284::workbook::columnName(c);
        totalD.push_back(id.number(col + QStringLiteral("21")).value_or(0.0) + id.number(col + QStringLiteral("168")).value_or(0.0));
        escreve(id, 20, c, totalD.back());
    }
    Sheet &ie = folha("E");
    conta(ie, despesa(ie, "E", 20, t.despesa, "302", ChaveFuncao));
    for (int c = 2; c <= 6; ++c)
        escreve(ie, 19, c, totalD[size_t(c - 2)]);

    // I-F and I-G: unpaid commitments; the cancellations (C and E) always negative.
    auto restos = [&](Sheet &s, const char *letras, int primeira, const char *norde, QString (*chave)(const QString &)) {
        return percorre(s, QLatin1String(letras), {primeira, 4, chave,
                            [&, norde](const QString &k, const QString &) -> std::optional<std::vector<double>> {
                                auto v = somas(t.receita, {QLatin1String(norde)}, k, 4);
                                if (!v)
                                    return std::nullopt;
                                auto r = arredondados(*v);
                                // Positions 1 and 3 are columns C and E. The sign is turned after
                                // rounding and does not depend on a "(-)" in column A, which this
                                // function does not look at.
                                r[1] = -r[1];
                                r[3] = -r[3];
                                return r;
                            }},
                        andamento);
    };
    Sheet &iff = folha("F");
    conta(iff, restos(iff, "F", 21, "303", ChaveNatureza));
    std::vector<double> totalF;
    for (int c = 2; c <= 5; ++c) {
        const QString col = w284::workbook::columnName(c);
        // Rows 21 and 168 again, as in I-D, for columns B to E; I-G repeats these totals in its
        // row 19.
        totalF.push_back(dois(iff.number(col + QStringLiteral("21")).value_or(0.0) + iff.number(col + QStringLiteral("168")).value_or(0.0)));
        escreve(iff, 20, c, totalF.back());
    }
    Sheet &ig = folha("G");
    conta(ig, restos(ig, "G", 20, "304", ChaveFuncao));
    for (int c = 2; c <= 5; ++c)
        escreve(ig, 19, c, totalF[size_t(c - 2)]);

    if (patrimonio) {
        Sheet &hi = folha("HI");
        conta(hi, patrimonial(hi, "HI", {QStringLiteral("410"), QStringLiteral("411")}));
        if (res.modelo2014) {
            // Must come before the next line, which reads B698 back to take B699 from it.
            escreve(hi, 698, 2, lida(hi, "B432") - lida(hi, "B21"));
            escreve(hi, 700, 2, lida(hi, "B698") - lida(hi, "B699"));
        } else {
            escreve(hi, 694, 2, lida(hi, "B428") - lida(hi, "B21"));
        }
        // Group 1 goes to the base row and group 4 three rows below: 703 to 706 in the 2014 model,
        // 697 to 700 otherwise. Groups absent from the map leave their row as it was.
        const int base = res.modelo2014 ? 703 : 697;
        for (const auto &[g, v] : d.razao.gruposHI)
            escreve(hi, base + g - 1, 2, v);
    }
    // Makes I-AB the sheet shown on opening, where the user is told to look for the validation
    // button.
    wb.select(ab);
    return res;
}

QString CaminhoCopiaPreenchida(const QString &modelo)
{
    // Only the last suffix is dropped, so "dca.2014.xls" gives "dca.2014 - preenchida.xlsx". An
    // .xlsm keeps its suffix, the one meant for workbooks with macros; anything else becomes
    // .xlsx.
    const QFileInfo fi(modelo);
    const QString ext = fi.suffix().compare(QLatin1String("xlsm"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".xlsm")
                                                                                           : QStringLiteral(".xlsx");
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(" - preenchida") + ext);
}

QString MensagemPlanilhaAusente(const QString &caminho)
{
    return QStringLiteral("Arquivo da Planilha SICONFI:\r\n(") + caminho +
           QStringLiteral(")\r\nNão Encontrado, Verfique!\r\nExportação Cancelada!");
}

QString MensagemQdcc()
{
    return QStringLiteral("Foi selecionado a Planilha SICONFI QDCC\r\nessa planilha não usa o plano PCASP em seu preenchimento, \r\n"
                          "por isso não foi exportado informações para as abas:\r\n[Anexo 1-AB]\r\n[Anexo 1-HI]");
}

QString MensagemValidar()
{
    return QStringLiteral("Assim que a Planilha Abrir Clique no Botão \"VALIDAR FÓRMULAS\" \r\nna aba \"Anexo I-AB\"\r\n\r\n"
                          "Clique em OK para visualizar a Planilha.");
}

QString MensagemCriterio()
{
    return QStringLiteral("Caso seja indicado alguma inconsistência na validação das\r\nformulas, a correção deve ser feita "
                          "diretamente na planilha ou\r\nverificando o relacionamento das contas siconfi realizados\r\n"
                          "anteriormente.\r\n\r\nFica a critério do usuário verificar e corrigir as informações,\r\n"
                          "pois essa exportação visa apenas ajuda-lo no preenchimento da \r\nplanilha, podendo não ficar 100%.");
}

// Stops by std::runtime_error at the first step that fails, and nothing is written before the last
// one. An empty pastaSaida puts the copy beside the model, and a given grava receives the path and
// bytes instead of the file being saved here.
ExportacaoSiconfi ExportaPlanilhaSiconfi(TSQLConnection &c, const QString &modelo, const QString &pastaSaida,
                                         const TabelasDCA &tabelas, int exercicio, bool pcasp, IAndamentoPlanilha *andamento,
                                         const std::function<void(const QString &, const QByteArray &)> &grava)
{
    if (!QFileInfo(modelo).isFile())
        throw std::runtime_error(MensagemPlanilhaAusente(modelo).toStdString());
    ResultadoVerificacao v;
    {
        if (andamento) {
            andamento->estado(QStringLiteral("Aguarde, Verificando Relacionamentos"));
            andamento->verificando(true);
        }
        // The window's wait screen goes however the checks end.
        const auto fim = qScopeGuard([andamento] {
            if (andamento)
                andamento->verificando(false);
        });
        v = VerificaRelacionamentos(c, exercicio, pcasp);
    }
    // A failed check ends the export before the amounts are read or the workbook is opened.
    if (!v.ok)
        throw std::runtime_error(v.mensagem.toStdString());

    const DadosPlanilha d = LeDadosPlanilha(c, tabelas, exercicio, pcasp);

    // Told before the opening, which is what takes the time (an old .xls is
    // converted first); the first sheet's filling follows at once.
    if (andamento)
        andamento->estado(QStringLiteral("Abrindo Planilha"));
    QString fonte = modelo;
    // Declared outside the .xls branch because the converted file is opened further down; the
    // folder and that file are deleted when this object goes out of scope.
    QTemporaryDir conversao;
    if (QFileInfo(modelo).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        // The old binary format is read through LibreOffice, when installed.
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            throw std::runtime_error(QStringLiteral("A planilha %1 está no formato antigo do Excel (.xls) e o LibreOffice não está "
                                                    "instalado para convertê-la.\r\nAbra-a no Excel ou no LibreOffice, salve-a como "
                                                    ".xlsx e informe o novo arquivo.")
                                         .arg(QDir::toNativeSeparators(modelo))
                                         .toStdString());
        QProcess p;
        // The arguments go as a list, without a shell, so blanks in the paths need no quoting.
        p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                          QStringLiteral("--outdir"), conversao.path(), modelo});
        const QString convertida = QDir(conversao.path()).filePath(QFileInfo(modelo).completeBaseName() + QStringLiteral(".xlsx"));
        // Waits up to two minutes. The output file is tested besides the exit code, since a normal
        // exit does not prove that a workbook was produced.
        if (!p.waitForFinished(120000) || p.exitCode() != 0 || !QFileInfo(convertida).isFile())
            throw std::runtime_error(QStringLiteral("O LibreOffice não conseguiu converter a planilha %1 para .xlsx.")
                                         .arg(QDir::toNativeSeparators(modelo))
                                         .toStdString());
        fonte = convertida;
    }
    try {
        Workbook wb(fonte);
        ExportacaoSiconfi r;
        r.resultado = PreenchePlanilha(wb, d, andamento);
        // Named after the user's model and not after fonte, which for an .xls lies in the
        // temporary folder.
        r.copia = CaminhoCopiaPreenchida(modelo);
        if (!pastaSaida.isEmpty())
            r.copia = QDir(pastaSaida).filePath(QFileInfo(r.copia).fileName());
        if (QFileInfo(r.copia).absoluteFilePath() == QFileInfo(modelo).absoluteFilePath())
            throw WorkbookError(QStringLiteral("A cópia preenchida não pode ter o nome da planilha original."));
        if (grava)
            grava(r.copia, wb.contentsAs(r.copia));
        else
            wb.saveAs(r.copia);
        return r;
    } catch (const WorkbookError &e) {
        // Workbook failures leave as std::runtime_error like the checks above, so the caller has
        // one type to catch.
        throw std::runtime_error(e.message().toStdString());
    }
}

} // namespace siconfi
