/*
 * Fills the revenue table from one grouped reading of the database. Static definitions become
 * typed lines in Linhas, each with prefix conditions, a formula or a special role told by its
 * source text. GeraQuadro sums the groups into the data lines, then resolves totals, deficit and
 * balances on demand, each line calculating its operands first, so the definitions may come in any
 * order. A line marked ready is not calculated again, and a formula that leads back to itself
 * raises an error. The rows are appended at the end, when their values are final.
 */
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "rreo/anexo01/TabelaAnx1.h"

#include "rreo/frame/Formulas.h"

#include "platform/data/ClientDataSet.h"
#include "platform/text/NumberFormat.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>

// The amounts of every line are summed from the reading's groups (the
// revenue postings by record and deducted record, the forecast changes, the
// initial forecast, the liquidations and commitments not liquidated of the
// deficit): the line conditions are applied to the groups exactly as SQL
// would apply them to each posting (three-valued logic over the codes), so
// the amounts are those of the per-line sums.

namespace rreo {

using namespace anx1;

namespace {

// One definition as written in the included list. quando holds letters that restrict when the line
// appears, and fonte says where its amounts come from; montaLinha reads the latter.
struct DefRec {
    int ordem;
    const char *quando;
    int pagina, grupo;
    const char *nome, *codigo, *fonte;
    int linhama, linhams;
    const char *sigap;
};

// The order of this list is the order in which rows are appended; the order of display comes from
// the index set at the end.
const DefRec kLinhas[] = {
#include "rreo/anexo01/LinhasAnx1Rec.inc"
};

// Has no page, group or LINHAMA, because Linhas gives these lines the same page and group and sets
// LINHAMA by their order number.
struct DefIntra {
    int ordem;
    const char *nome, *codigo, *fonte;
    int linhams;
};

const DefIntra kIntra[] = {
#include "rreo/anexo01/LinhasAnx1Intra.inc"
};

// Lets two registration numbers be compared whatever their punctuation: "12.345/6" and "123456"
// give the same digits.
QString digitos(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d.append(c);
    return d;
}

// "p:111|1112.02,1113.05" -> included and excepted prefixes.
std::pair<QStringList, QStringList> lePrefixos(const QString &fonte)
{
    // Without a colon indexOf gives -1 and the text is read from its start; without a bar nothing
    // is excepted. Empty items are dropped, so a trailing comma adds no empty prefix, which would
    // match every code.
    const QString corpo = fonte.mid(fonte.indexOf(QLatin1Char(':')) + 1);
    const QStringList partes = corpo.split(QLatin1Char('|'));
    const QStringList inclui = partes.value(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList exclui = partes.size() > 1 ? partes[1].split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    return {inclui, exclui};
}

// The start of fonte chooses the type: "f:" a formula, "pp:" and "p:" data, "deficit" and "saldo"
// the special lines. Any other text gives a line of zeros, so a misspelt source shows up as zeros
// and not as an error.
LinhaAnx1Rec montaLinha(int ordem, int pagina, int grupo, const QString &nome, const QString &codigo,
                        const QString &fonte, int linhama, int linhams, const QString &sigap, bool entidade22)
{
    LinhaAnx1Rec l;
    l.ordem = ordem;
    l.pagina = pagina;
    l.grupo = grupo;
    l.nome = nome;
    l.codigo = codigo;
    l.linhama = linhama;
    l.linhams = linhams;
    l.sigap = sigap;
    if (fonte.startsWith(QLatin1String("f:"))) {
        l.tipo = LinhaAnx1Rec::Formula;
        l.formula = fonte.mid(2);
    } else if (fonte.startsWith(QLatin1String("pp:"))) {
        // An entry on a deduction account counts with the revenue it deducts.
        const QString p = fonte.mid(3) + QLatin1Char('%');
        l.tipo = LinhaAnx1Rec::Dados;
        // Two alternatives: the posting's own account or the account it deducts. The forecast has
        // no deducted account, so its condition keeps the first alternative alone.
        l.condicao = {{{0, Op::Like, p}}, {{1, Op::Like, p}}};
        l.condicaoPrev = {{{0, Op::Like, p}}};
        if (ordem == 22 && entidade22) {
            l.condicao.push_back({{0, Op::Like, QStringLiteral("91%")}});
            l.condicaoPrev.push_back({{0, Op::Like, QStringLiteral("91%")}});
        }
    } else if (fonte.startsWith(QLatin1String("p:"))) {
        const auto [inclui, exclui] = lePrefixos(fonte);
        l.tipo = LinhaAnx1Rec::Dados;
        l.condicao = prefixos(inclui, exclui, 0);
        l.condicaoPrev = l.condicao;
        // Only these lines add, besides their own postings, the deductions made from the revenue
        // they cover.
        l.deducoes = ordem == 4 || (ordem >= 4001 && ordem <= 4004);
    } else if (fonte == QLatin1String("deficit")) {
        l.tipo = LinhaAnx1Rec::Deficit;
    } else if (fonte.startsWith(QLatin1String("saldo"))) {
        // A balance line may carry a formula after "saldo:". resolve then applies it over the
        // values the balance rule has set.
        l.tipo = LinhaAnx1Rec::Saldo;
        if (fonte.startsWith(QLatin1String("saldo:")))
            l.formula = fonte.mid(6);
    } else {
        l.tipo = LinhaAnx1Rec::Zero;
    }
    return l;
}

// Value columns of a row, in field order.
enum ColRec { PrevIni, PrevAtu, Periodo, Acumulada, Perc1, Perc2, Arealizar, NColsRec };
// Same order as ColRec and as the list assigned to l.v for the data lines; a column added to one
// must be added to all three.
const char *const kNomesColRec[NColsRec] = {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "PERC1", "PERC2", "AREALIZAR"};
// The columns a total line sums (PREV_INICIAL decides a division).
const ColRec kColsFormulaRec[] = {PrevIni, PrevAtu, Periodo, Acumulada, Arealizar};

// pronta tells that the values are final. resolve relies on it to stop, so it is set only after
// the last change to the row.
struct LinhaRec {
    LinhaAnx1Rec def;
    std::array<std::optional<double>, NColsRec> v{};
    QString filtro;
    bool pronta = false;
};

// An unset column counts as 0, so balance and deficit lines can be operands although they fill few
// columns.
double valRec(const LinhaRec &l, ColRec c) { return l.v[c].value_or(0.0); }

const QString kDeducaoPropria = QStringLiteral(
    "(D.CODRE LIKE '9%') AND (D.CODRE NOT LIKE '95%') AND (D.CODRE NOT LIKE '97%') AND (D.CODRE NOT LIKE '99%')");

// A code starting with 91 passes, one starting with 95, 97 or 99 does not. A missing code fails,
// as a null would in an SQL condition.
bool deducaoPropria(const std::optional<QString> &codre)
{
    if (!codre)
        return false;
    return codre->startsWith(QLatin1Char('9')) && !codre->startsWith(QLatin1String("95")) &&
           !codre->startsWith(QLatin1String("97")) && !codre->startsWith(QLatin1String("99"));
}

// Chooses the form of the stored statement. Only the form for these lines joins the deducted
// account as T, so a line whose condition tests that account has to be within this range.
bool patrimonial(int ordem) { return ordem >= 21 && ordem <= 27; }

// The line's condition tested on the deducted account (a tax line's deduction
// postings count when the revenue they deduct passes the line's condition).
Condicao sobreDeduzida(const Condicao &c)
{
    // Works on a copy, as the line still needs its own condition. A test that the posting's
    // account starts with 111 becomes the same test on the account being deducted.
    Condicao r = c;
    for (Grupo &g : r)
        for (Teste &t : g)
            t.coluna = 1;
    return r;
}

} // namespace

// Picks the definitions that apply to this run. A line with no letter in quando is in both
// layouts, and letters add up: one with 'd' and 'P' needs the detailed layout and the state PR.
std::vector<LinhaAnx1Rec> TRREO_ANX1_RECEITA::Linhas(const TAnx1RecParametros &p, bool entidade22)
{
    const bool detalhado = p.ANX1REC_Detalhar == QLatin1String("S");
    // Spaces and case in the state are ignored, while the detail option must be exactly "S".
    const bool pr = p.ANX1REC_UF.trimmed().toUpper() == QLatin1String("PR");
    std::vector<LinhaAnx1Rec> r;
    for (const DefRec &d : kLinhas) {
        const QString quando = QString::fromLatin1(d.quando);
        if (quando.contains(QLatin1Char('s')) && detalhado)
            continue;
        if (quando.contains(QLatin1Char('d')) && !detalhado)
            continue;
        if (quando.contains(QLatin1Char('P')) && !pr)
            continue;
        if (QString::fromLatin1(d.fonte) == QLatin1String("intra")) {
            for (const DefIntra &i : kIntra)
                r.push_back(montaLinha(i.ordem, 2, 2, QString::fromUtf8(i.nome), QString::fromUtf8(i.codigo),
                                       QString::fromLatin1(i.fonte), i.ordem == 1001 ? 74 : 0, i.linhams,
                                       i.ordem == 1001 ? QStringLiteral("0101010200000000")
                                                       : QStringLiteral("0000000000000000"),
                                       entidade22));
            continue;
        }
        r.push_back(montaLinha(d.ordem, d.pagina, d.grupo, QString::fromUtf8(d.nome), QString::fromUtf8(d.codigo),
                               QString::fromLatin1(d.fonte), d.linhama, d.linhams, QString::fromLatin1(d.sigap),
                               entidade22));
    }
    return r;
}

QString TRREO_ANX1_RECEITA::CondicaoRealizada(const LinhaAnx1Rec &l)
{
    if (patrimonial(l.ordem))
        return sql(l.condicao, {QStringLiteral("R.CODRE"), QStringLiteral("T.CODRE"), QString()});
    return sql(l.condicao, {QStringLiteral("RECDIS.CODRE"), QStringLiteral("T.CODRE"), QString()});
}

// Names the first column only, so condicaoPrev must never test the deducted account.
QString TRREO_ANX1_RECEITA::CondicaoPrevisao(const LinhaAnx1Rec &l)
{
    return sql(l.condicaoPrev, {QStringLiteral("CODRE"), QString(), QString()});
}

// Field names have to match those GeraQuadro looks up later. The amount fields come from
// kNomesColRec, the same list the writer receives.
void TRREO_ANX1_RECEITA::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("PAGINA"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("LINHAMS"), ftInteger);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("CODIGO"), ftString, 25);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    for (const char *n : kNomesColRec)
        d.Add(QString::fromLatin1(n), ftFloat);
    DefineColunasFinais(d);
}

void TRREO_ANX1_RECEITA::GeraQuadro(TSQLConnection &conexao, IStoredTables *store, const TAnx1RecParametros &p,
                                    TClientDataSet &CDS, IProgresso *progresso, Anx1Estatisticas *est)
{
    // The statistics may be null; otherwise they start from zero for this reading.
    if (est)
        *est = {};
    GeraQuadro(LeAnx1(conexao, p.ANX1REC_DataInicial, p.ANX1REC_DataFinal, SecaoReceita, est), store, p, CDS, progresso);
}

void TRREO_ANX1_RECEITA::GeraQuadro(const LeituraAnx1 &leitura, IStoredTables *store, const TAnx1RecParametros &p,
                                    TClientDataSet &CDS, IProgresso *progresso)
{
    RecriaTabela(CDS, DefineCampos);
    // The table is saved while it still has no rows. The filled table is not saved by this method,
    // so keeping it is left to the caller.
    if (store)
        store->save(kAnx1Rec, CDS);

    const QString &di = p.ANX1REC_DataInicial;
    const QString &df = p.ANX1REC_DataFinal;
    const bool sexto = leitura.sexto;
    // Zero is taken as 1, so a parameter left at zero prints reais and does not divide by zero.
    const double divisor = p.ANX1REC_Divisor == 0 ? 1.0 : double(p.ANX1REC_Divisor);
    const QString &mexer = leitura.mexer;
    const std::vector<GrupoLido> &realizada = leitura.realizada, &alteracoes = leitura.alteracoes,
                                 &previsao = leitura.previsao;

    const QString cnpj22 = digitos(p.CnpjLinha22);
    const bool entidade22 = !cnpj22.isEmpty() && digitos(leitura.cgc) == cnpj22;

    std::vector<LinhaRec> linhas;
    for (const LinhaAnx1Rec &d : Linhas(p, entidade22))
        linhas.push_back({d, {}, {}, false});

    // Data lines.
    for (LinhaRec &l : linhas) {
        l.filtro = QString();
        // Zero lines are ready at once, with a 0 in every column and no unset cell.
        if (l.def.tipo == LinhaAnx1Rec::Zero) {
            for (int c = 0; c < NColsRec; ++c)
                l.v[size_t(c)] = 0.0;
            l.pronta = true;
            continue;
        }
        // Totals, deficit and balances wait for resolve, since they read other lines.
        if (l.def.tipo != LinhaAnx1Rec::Dados)
            continue;
        const bool patr = patrimonial(l.def.ordem);
        double prevIni = 0, alt = 0, per = 0, acu = 0, dedPer = 0, dedAcu = 0;
        for (const GrupoLido &g : previsao)
            if (avalia(l.def.condicaoPrev, g.reg))
                prevIni += g.a;
        // Non-patrimonial lines test the own account only; the T column of
        // their condition is never named.
        for (const GrupoLido &g : alteracoes)
            if (g.orcamentaria && avalia(l.def.condicao, g.reg))
                alt += g.a;
        // Needed for the lines with deducoes, whose second test looks at what a posting deducts
        // and not at its own account.
        const Condicao deduz = sobreDeduzida(l.def.condicao);
        for (const GrupoLido &g : realizada) {
            // Each group has two amounts, the bimester's and the one accumulated up to the last
            // day, and one test decides for both.
            if (g.orcamentaria && avalia(l.def.condicao, g.reg)) {
                per += g.a;
                acu += g.b;
            }
            // A posting on an account starting with 91 that deducts an account under 111 enters
            // the line of prefix 111 here, with the sign it has; by its own account it would not
            // pass that line's condition.
            if (l.def.deducoes && deducaoPropria(g.reg[0]) && avalia(deduz, g.reg)) {
                dedPer += g.a;
                dedAcu += g.b;
            }
        }
        (void)patr;
        const QString cond = CondicaoRealizada(l.def);
        // Text kept with the row; the amounts do not come from it. The condition, the first day
        // and the last day are replaced in one pass, so the percent signs of the LIKE patterns are
        // left as they are.
        l.filtro = patr ? QStringLiteral("SELECT CAST(COALESCE(SUM(RECEIT.VAREC), 0) AS DOUBLE PRECISION) AS PERIODO"
                                         " FROM RECEIT INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
                                         " LEFT OUTER JOIN RECDIS T ON (T.FICHA = RECEIT.FICHADEDUZ)"
                                         " WHERE (R.EXTRA = 'N')   AND %1 AND (RECEIT.DTLAN BETWEEN %2 AND %3) ")
                                .arg(cond, di, df)
                          : QStringLiteral("SELECT SUM(RECEIT.VAREC) AS PERIODO FROM RECEIT"
                                           " INNER JOIN RECDIS ON (RECDIS.FICHA = RECEIT.FICHA)"
                                           " WHERE (RECDIS.EXTRA = 'N')   AND %1 AND (RECEIT.DTLAN BETWEEN %2 AND %3) ")
                                .arg(cond, di, df);
        // Amounts are rounded in reais at each step, before the divisor. An initial forecast of
        // 1000 with changes of 200 gives 1200; 300 in the bimester and 600 accumulated are then
        // 25% and 50%, with 600 still to be collected.
        const double pi = arredonda(prevIni);
        const double pa = arredonda(pi + alt);
        const double pe = arredonda(per + arredonda(dedPer));
        const double ac = arredonda(acu + arredonda(dedAcu));
        double p1 = 0, p2 = 0;
        // With no current forecast, or a negative one, the percentages stay at 0.
        if (pa > 0) {
            p1 = arredonda(pe / pa * 100);
            p2 = arredonda(ac / pa * 100);
        }
        const double ar = arredonda(pa - ac);
        // The divisor applies to the amounts and not to the percentages, which were taken from the
        // undivided values.
        l.v = {arredonda(pi / divisor), arredonda(pa / divisor), arredonda(pe / divisor), arredonda(ac / divisor),
               p1, p2, arredonda(ar / divisor)};
        l.pronta = true;
    }

    // Deficit and balances. The deficit line's filter is the statement of
    // the amount it compares: the plain one of the liquidations, or the
    // commitments not liquidated in the sixth bimester.
    const double liquidado = leitura.liquidadoOrcamentario();
    const double naoProcessado = leitura.naoProcessadoOrcamentario();
    const double superavit = leitura.superavitFinanceiro;
    const QString sqlDeficit = sexto
        ? QStringLiteral("SELECT CAST(COALESCE(SUM(A.NPROCESSADO), 0) AS DOUBLE PRECISION) AS NPROCESSADO"
                         " FROM CALCULA_APAGAR('31.12.%1') A"
                         " INNER JOIN DESDIS ON (DESDIS.FICHA = A.FICHA)"
                         " WHERE (DESDIS.EXTRA = 'N')").arg(mexer)
        : QStringLiteral("SELECT COALESCE(SUM(VIEWLIQ.VADEM), 0) AS VADEM"
                         " FROM (SELECT PKEMP, SUM(VADEM) AS VADEM FROM VIEWLIQ WHERE DATAE <= %1 GROUP BY 1) VIEWLIQ"
                         " INNER JOIN DESPES ON (DESPES.PKEMP = VIEWLIQ.PKEMP)"
                         " INNER JOIN DESDIS ON (DESDIS.FICHA = DESPES.FICHA)"
                         " WHERE (DESDIS.EXTRA = 'N')").arg(df);

    // Totals, deficit and balances, each after the lines it uses.
    std::function<void(LinhaRec &)> resolve;
    // Resolves the lines of the range, both ends included, before adding them. It and resolve call
    // each other, which is why resolve is declared first and given its body afterwards. The values
    // are already divided, so totals agree with the printed lines.
    auto soma = [&](qint64 a, qint64 b) {
        FormulaValues s(std::size(kColsFormulaRec), 0.0);
        for (LinhaRec &o : linhas)
            if (o.def.ordem >= a && o.def.ordem <= b) {
                resolve(o);
                for (size_t i = 0; i < std::size(kColsFormulaRec); ++i)
                    s[i] += valRec(o, kColsFormulaRec[i]);
            }
        return s;
    };
    // The lines now being calculated, from the first one asked for down to the current operand.
    // Meeting one of them again means a circular formula, which would otherwise recurse without
    // end.
    std::set<const LinhaRec *> emCurso;
    resolve = [&](LinhaRec &l) {
        if (l.pronta)
            return;
        if (!emCurso.insert(&l).second)
            throw EFormulaError(QStringLiteral("A fórmula da linha %1 refere-se a si mesma.").arg(l.def.ordem));
        if (l.def.tipo == LinhaAnx1Rec::Deficit) {
            double r = 0;
            for (LinhaRec &o : linhas)
                if (o.def.grupo == 5 && o.def.ordem == 170) {
                    resolve(o);
                    r = valRec(o, Acumulada);
                }
            const double e = (liquidado + (sexto ? naoProcessado : 0.0)) / divisor;
            l.v = {};
            l.v[Acumulada] = arredonda(e > r ? e - r : 0.0);
            l.filtro = sqlDeficit;
        } else if (l.def.tipo == LinhaAnx1Rec::Saldo) {
            l.v = {};
            l.v[PrevAtu] = 0.0;
            l.v[Acumulada] = l.def.ordem == 201 ? arredonda(superavit / divisor) : 0.0;
        }
        // Tested apart from the type, since a balance line can have a formula too. The summed
        // columns replace what the balance rule wrote.
        if (!l.def.formula.isEmpty()) {
            const FormulaValues r = evaluateRowFormula(parseRowFormula(l.def.formula), int(std::size(kColsFormulaRec)), soma);
            // Only unset columns receive a 0 here; the summed ones are overwritten next and the
            // percentages after that.
            for (int c = 0; c < NColsRec; ++c)
                if (!l.v[size_t(c)])
                    l.v[size_t(c)] = 0.0;
            for (size_t i = 0; i < std::size(kColsFormulaRec); ++i)
                l.v[kColsFormulaRec[i]] = arredonda(r[i]);
            const double pa = valRec(l, PrevAtu);
            // Recalculated from the summed amounts, as the percentages of the operands cannot be
            // added. A zero forecast gives 0 and no division.
            l.v[Perc1] = (valRec(l, Periodo) != 0 && pa != 0) ? arredonda(valRec(l, Periodo) / pa * 100) : 0.0;
            l.v[Perc2] = (valRec(l, Acumulada) != 0 && pa != 0) ? arredonda(valRec(l, Acumulada) / pa * 100) : 0.0;
            if (l.def.ordem == 190) {
                l.v[Perc2].reset();
                l.v[Arealizar].reset();
            }
            if (l.def.ordem == 200) {
                for (ColRec c : {PrevIni, Periodo, Perc1, Perc2, Arealizar})
                    l.v[c].reset();
            }
        }
        // Marked ready before leaving the set, so a line shared by several totals is calculated
        // once and is not mistaken for a circular reference.
        l.pronta = true;
        emCurso.erase(&l);
    };
    // Resolves whatever no total has asked for; lines already ready return at once.
    for (LinhaRec &l : linhas)
        resolve(l);

    // The table, in the order of addition; then its index.
    const std::array<QString, 7> ident = {QStringLiteral("PAGINA"), QStringLiteral("ORDEM"), QStringLiteral("GRUPO"),
                                          QStringLiteral("LINHAMS"), QStringLiteral("LINHAMA"),
                                          QStringLiteral("CODIGO"), QStringLiteral("NOME")};
    // Looked up once for all rows. The positions follow ident, and the assignments in the loop
    // depend on that order.
    std::array<TField *, 7> fi{};
    for (size_t i = 0; i < ident.size(); ++i)
        fi[i] = CDS.FieldByName(ident[i]);
    const EscritaAnx1 escrita(CDS, kNomesColRec, int(divisor), p.ANX1REC_UnidadeImpressao, df);
    // Total, zero and balance lines go out with an empty filter; the deficit line carries the
    // statement set in resolve. Progress advances once per row and once after the loop.
    for (const LinhaRec &l : linhas) {
        CDS.Append();
        fi[0]->SetAsInteger(l.def.pagina);
        fi[1]->SetAsInteger(l.def.ordem);
        fi[2]->SetAsInteger(l.def.grupo);
        fi[3]->SetAsInteger(l.def.linhams);
        fi[4]->SetAsInteger(l.def.linhama);
        fi[5]->SetAsString(l.def.codigo);
        fi[6]->SetAsString(l.def.nome);
        escrita.Escreve(l.v, l.filtro, l.def.sigap);
        CDS.Post();
        if (progresso)
            progresso->Avanca();
    }
    // In the detailed layout LINHAMS decides the order within each group, so a detailed line with
    // a wrong LINHAMS is displayed out of place even if its ORDEM is right.
    CDS.SetIndexFieldNames(p.ANX1REC_Detalhar == QLatin1String("S") ? QStringLiteral("GRUPO;LINHAMS")
                                                                    : QStringLiteral("GRUPO;ORDEM"));
    CDS.First();
    if (progresso)
        progresso->Avanca();
}

} // namespace rreo
