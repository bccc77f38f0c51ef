/*
 * Turns grouped sums from the database into the annex's rows, and the rows into tables. Le fills
 * DadosAnx8 with undivided sums keyed by attributes; Monta hands them to Montagem, which walks
 * kLinhas block by block, lets Atende pick the groups that belong to a row, and works the formula
 * rows out of the results already kept in `loja`. The order of the blocks matters, because
 * indicators, limits and totals read rows stored before them. The Preenche methods then copy the
 * finished rows to client datasets.
 */
#include "rreo/anexo08/RREO_ANX8.h"

#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/Formulas.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <cmath>

// Query plan: the rows' conditions are applied here to grouped sums, never
// one statement per row. Revenue comes from one read of RECEITA_NIVEL grouped
// by the line's code, kind and resource link; the deductions of a tax from
// one read of the deduction entries grouped by the deducted line; the FUNDEB
// contributions from DEDUCOES_FUNDEB, once per pattern (six, fixed); expense
// from one read of the appropriations and their changes (forecast), one of the commitments or the
// liquidations (realised) and one of CALCULA_APAGAR at the end date (the
// sixth bimester's unpaid commitments and the carried-over ones), each
// grouped by the line's attributes and the pair of resource links; the single-value rows from a handful of sums. The number of
// statements does not depend on the number of lines or postings.

namespace rreo {

namespace {

// The order of this list matters as well as its content: Montagem walks it from top to bottom
// inside each block, and rows such as 102, 107 and 113 read results left by rows that must come
// before them.
const std::vector<DefLinhaAnx8> kLinhas = {
#include "rreo/anexo08/LinhasAnx8.inc"
};

// In a Qt date format two single quotes stand for one literal quote, so the result already carries
// the quotes of an SQL literal and must not be quoted again.
QString sqlData(const QDate &d) { return d.toString(QStringLiteral("''dd.MM.yyyy''")); }

// ------------------------------------------------------------------ conditions

enum class Vinculo { Qualquer, R, U, O, RouNenhum, PresenteNaoR };

// What a row asks of a group of sums. The fields that are filled must hold together, and an empty
// list or text asks for nothing. `vazia` is the exception: while it is true the condition matches
// no group at all, so a row number unknown to condicao sums to zero instead of taking everything.
struct Condicao {
    QStringList codigos, codigosFora;   // revenue code prefixes
    QStringList tipos;                  // resource kinds
    Vinculo vinculo = Vinculo::Qualquer;
    QStringList classes, classesFora;   // CFPRO prefixes
    bool creche = false, preEscola = false;
    QString funcao, subfuncao;
    bool extraNaoS = false;
    QStringList parEntreReceitas;       // pair among the pairs of revenue lines with these codes
    QStringList parForaReceitas;        // pair not among them
    bool parEntreDespesasR = false;     // pair among the pairs of expense lines whose link is R
    bool vazia = true;
};

// Clears `vazia`, as despesa does below. A condition built without one of these two helpers would
// stay empty and match nothing, whatever its other fields say.
Condicao receita(QStringList codigos, QStringList tipos, Vinculo v = Vinculo::Qualquer, QStringList fora = {})
{
    Condicao c;
    c.codigos = std::move(codigos);
    c.tipos = std::move(tipos);
    c.vinculo = v;
    c.codigosFora = std::move(fora);
    c.vazia = false;
    return c;
}

Condicao despesa(QStringList classes, QStringList tipos, Vinculo v = Vinculo::Qualquer)
{
    Condicao c;
    c.classes = std::move(classes);
    c.tipos = std::move(tipos);
    c.vinculo = v;
    c.vazia = false;
    return c;
}

const QStringList kEnsinoFund = {QStringLiteral("12.361"), QStringLiteral("12.366"), QStringLiteral("12.367")};
const QStringList kFundeb = {QStringLiteral("FM"), QStringLiteral("FO")};
const QStringList kImpostosInf = {QStringLiteral("EI"), QStringLiteral("ED")};
const QStringList kAdicionais = {QStringLiteral("ED"), QStringLiteral("EF"), QStringLiteral("EI"), QStringLiteral("QE")};
const QStringList kED = {QStringLiteral("ED")};
const QStringList kFU = {QStringLiteral("FU")};

// The single source of the rows' rules: Atende applies them to the sums and CondicaoTexto writes
// them out as text. A rule changed here changes both, but a new field in Condicao has to be added
// to the two of them by hand.
Condicao condicao(int seq)
{
    auto L = [](std::initializer_list<const char *> l) {
        QStringList r;
        for (const char *s : l)
            r << QString::fromLatin1(s);
        return r;
    };
    switch (seq) {
    // Two rows share one condition when the second is the deduction row of the same tax. They
    // differ in the source: receita reads rows 7, 15, 25, 35 and 45 from the deductions and the
    // others from the revenue, so 3 and 7 do not count the same money twice.
    case 3: case 7: return receita(L({"1112.02"}), kED);
    case 4: return receita(L({"1911.38"}), kED);
    case 5: return receita(L({"1931.11"}), kED);
    case 6: return receita(L({"1913.11"}), kED);
    case 11: case 15: return receita(L({"1112.08"}), kED);
    case 12: return receita(L({"1911.39"}), kED);
    case 13: return receita(L({"1931.12"}), kED);
    case 14: return receita(L({"1913.12"}), kED);
    case 21: case 25: return receita(L({"1113.05"}), kED);
    case 22: return receita(L({"1911.40"}), kED);
    case 23: return receita(L({"1931.13"}), kED);
    case 24: return receita(L({"1913.13"}), kED);
    case 31: return receita(L({"1112.04.31", "1112.04.34"}), kED);
    case 32: return receita(L({"1911.02.03"}), kED);
    case 33: return receita(L({"1931.01.03"}), kED);
    case 34: return receita(L({"1913.02.03"}), kED);
    case 35: return receita(L({"1112.04"}), kED);
    case 41: case 45: return receita(L({"1112.01"}), kED);
    case 42: return receita(L({"1911.08"}), kED);
    case 43: return receita(L({"1931.04"}), kED);
    case 44: return receita(L({"1913.08"}), kED);
    // The prefix 1721.01.02 also covers 1721.01.02.07, which has row 53 to itself. The exclusion
    // keeps those amounts from entering both rows.
    case 52: return receita(L({"1721.01.02"}), kED, Vinculo::Qualquer, L({"1721.01.02.07"}));
    case 53: return receita(L({"1721.01.02.07"}), kED);
    case 54: return receita(L({"1722.01.01"}), kED);
    case 55: return receita(L({"1721.36.00"}), kED);
    case 56: return receita(L({"1722.01.04"}), kED);
    case 57: return receita(L({"1721.01.05"}), kED);
    case 58: return receita(L({"1722.01.02"}), kED);
    case 59: return receita(L({"1721.01.32", "1722.22.20"}), kED);
    case 61: return receita(L({"1325"}), kAdicionais, Vinculo::R);
    case 63: return receita(L({"1721.35.01"}), kAdicionais, Vinculo::U);
    case 64: return receita(L({"1721.35.02"}), kAdicionais, Vinculo::U);
    case 65: return receita(L({"1721.35.03"}), kAdicionais, Vinculo::U);
    case 66: return receita(L({"1721.35.04"}), kAdicionais, Vinculo::U);
    // The remainder of 1721.35: what rows 63 to 66 take by their own codes is left out here. A new
    // row for another code of this family needs its code in this exclusion list too.
    case 67:
        return receita(L({"1721.35"}), kAdicionais, Vinculo::U, L({"1721.35.01", "1721.35.02", "1721.35.03", "1721.35.04"}));
    case 68: return receita(L({"1325"}), kAdicionais, Vinculo::U);
    case 71: return receita(L({"176", "247"}), L({"ED", "EF", "EI"}), Vinculo::O);
    case 72: return receita(L({"1325"}), kAdicionais, Vinculo::O);
    case 73: return receita(L({"2114.01.00", "2123.01.00"}), kAdicionais);
    case 88: return receita(L({"1724.01"}), kFU);
    case 89: return receita(L({"1724.02"}), kFU);
    case 90: return receita(L({"1325"}), kFU);
    // Revenue chosen through the expense side: on top of code and kind, the line's pair of links
    // must be one that some expense line with a link of kind R also uses.
    case 150: {
        Condicao c = receita(L({"1325.01.05"}), L({"EF", "EI", "ED", "QE"}));
        c.parEntreDespesasR = true;
        return c;
    }
    case 93: return despesa(L({"12.365"}), L({"FM"}));
    case 94: return despesa(kEnsinoFund, L({"FM"}));
    case 96: return despesa(L({"12.365"}), L({"FO"}));
    case 97: return despesa(kEnsinoFund, L({"FO"}));
    // Rows 122 and 125 have the same class and kinds and are told apart by the S mark alone, as
    // are 123 and 126. A line marked in neither column is in none of the four.
    case 122: case 125: {
        Condicao c = despesa(L({"12.365"}), kFundeb);
        (seq == 122 ? c.creche : c.preEscola) = true;
        return c;
    }
    case 123: case 126: {
        Condicao c = despesa(L({"12.365"}), kImpostosInf, Vinculo::RouNenhum);
        (seq == 123 ? c.creche : c.preEscola) = true;
        return c;
    }
    case 128: return despesa(kEnsinoFund, kFundeb);
    // Accepts commitments without a link as well as those of kind R, but leaves out the pairs used
    // by revenue 1325.01.05. That code is the one row 150 asks for on the revenue side.
    case 129: {
        Condicao c = despesa(kEnsinoFund, L({"EF", "ED"}), Vinculo::RouNenhum);
        c.parForaReceitas = L({"1325.01.05"});
        return c;
    }
    case 130: return despesa(L({"12.362"}), L({"NV"}));
    case 131: return despesa(L({"12.364"}), L({"NV"}));
    case 132: return despesa(L({"12.363"}), L({"NV"}));
    // Takes the rest of class 12: the listed classes are excluded here, and most of them have rows
    // of their own above. Unlike row 129, a missing link is not accepted, because the link must be
    // R.
    case 133: {
        Condicao c = despesa(L({"12"}), L({"EI", "EF", "ED"}), Vinculo::R);
        c.classesFora = L({"12.361", "12.362", "12.363", "12.364", "12.365", "12.366", "12.367"});
        return c;
    }
    // No class prefix is given, so function and subfunction choose the lines. CondicaoTexto
    // recognises such a row as expense by its function, which is why one of the two must be filled
    // in an expense condition.
    case 151: {
        Condicao c = despesa({}, L({"EF", "QE"}));
        c.funcao = QStringLiteral("12");
        c.subfuncao = QStringLiteral("361");
        c.parEntreReceitas = L({"1721.35.01"});
        return c;
    }
    case 152: {
        Condicao c = despesa({}, L({"EF", "EI", "ED", "NV"}));
        c.extraNaoS = true;
        c.funcao = QStringLiteral("12");
        c.parEntreReceitas = L({"2114.01.00", "2123.01.00"});
        return c;
    }
    // The link must exist and be of another kind than R. A commitment without a link is therefore
    // outside this row, whereas rows 123, 126 and 129 accept it.
    case 153: {
        Condicao c = despesa({}, L({"EF", "EI", "ED"}), Vinculo::PresenteNaoR);
        c.extraNaoS = true;
        c.funcao = QStringLiteral("12");
        return c;
    }
    default: return {};
    }
}

// A missing value begins with nothing, and an empty list gives false. Callers that require a
// prefix must first test that the list is not empty; callers that exclude by prefix can pass it as
// it is. The comparison is plain text, so "1325" accepts "1325.01.05".
bool comecaCom(const std::optional<QString> &v, const QStringList &prefixos)
{
    if (!v)
        return false;
    for (const QString &p : prefixos)
        if (v->startsWith(p))
            return true;
    return false;
}

// Compares whole values, not prefixes. The trim lets a padded column value match the short codes
// of the lists, and a null is in no list.
bool entre(const std::optional<QString> &v, const QStringList &lista)
{
    return v && lista.contains(v->trimmed());
}

// Tells whether some revenue line with one of these codes uses the pair. Revenue lines without a
// pair are passed over, so a null never matches another null.
bool parDasReceitas(const DadosAnx8 &d, const QString &par, const QStringList &codigos)
{
    for (const auto &[codre, p] : d.paresReceita)
        if (p && *p == par && comecaCom(codre, codigos))
            return true;
    return false;
}

QString listaSql(const QStringList &l)
{
    QStringList r;
    for (const QString &s : l)
        r << QLatin1Char('\'') + s + QLatin1Char('\'');
    return r.join(QStringLiteral(", "));
}

// Several prefixes are joined by OR inside parentheses, because CondicaoTexto joins the result to
// other conditions by AND; without them the AND would bind to the last prefix only. A single
// prefix needs none.
QString prefixosSql(const QString &coluna, const QStringList &l)
{
    QStringList r;
    for (const QString &s : l)
        r << coluna + QStringLiteral(" LIKE '") + s + QStringLiteral("%'");
    return r.size() == 1 ? r.front() : QStringLiteral("(") + r.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// Numeric columns as reais: exact from the fixed-point value.
double valor(const TField *f) { return ValorOuZero(f); }

// The map creates a group the first time it is asked for, so the forecast, the realised amounts
// and the unpaid commitments of equal attributes meet in one entry whichever query brings them
// first.
SomasAnx8 &soma(std::map<AtributosAnx8, SomasAnx8> &m, const AtributosAnx8 &a) { return m[a]; }

// One sum; 0 when null.
double escalarConsulta(TSQLConnection &c, const QString &sql, Anx8Estatisticas *est)
{
    // Stays 0 when the query gives no row. With more than one row the last would win, so it is
    // meant for a single aggregate.
    double r = 0;
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) { r = ValorOuZero(q.Fields()[0].get()); });
    return r;
}

} // namespace

const std::vector<DefLinhaAnx8> &LinhasAnx8() { return kLinhas; }

// Uses a balance to cover an amount and returns the part left uncovered, with the balance that
// remains for the next step. A balance of 100 against 30 leaves 70 to carry on; 30 against 100
// gives a deduction of 70 and carries 0. A zero or negative balance covers nothing, so the full
// amount is deducted.
DeducaoLimite CalculaDeducaoLimite(double saldo, double valor)
{
    DeducaoLimite r;
    if (saldo <= 0)
        r.deducao = valor;
    else if (saldo < valor)
        r.deducao = valor - saldo;
    r.saldoRestante = saldo >= valor ? saldo - valor : 0.0;
    return r;
}

// The year in a row's name depends on nomeComExercicio: 1 puts the previous year in place of each
// bar, 2 appends the previous year and 3 the current one. For exercise 2020, kinds 1 and 2 give
// 2019. The leading blanks are the indentation and are added last.
QString TRREO_ANX8::NomeLinha(const DefLinhaAnx8 &d, int exercicio)
{
    QString n = QString::fromUtf8(d.nome);
    switch (d.nomeComExercicio) {
    case 1: n.replace(QLatin1Char('|'), QString::number(exercicio - 1)); break;
    case 2: n += QString::number(exercicio - 1); break;
    case 3: n += QString::number(exercicio); break;
    default: break;
    }
    return QString(d.brancos, QLatin1Char(' ')) + n;
}

// Decides whether one group of sums belongs to one row; the first test that fails ends it. It does
// the work of a WHERE clause in memory, so nulls need the same care as in SQL: a missing attribute
// fails a required value but is not caught by an exclusion.
bool TRREO_ANX8::Atende(int seq, const AtributosAnx8 &a, const DadosAnx8 &d)
{
    const Condicao c = condicao(seq);
    if (c.vazia)
        return false;
    if (!c.codigos.isEmpty() && !comecaCom(a.codre, c.codigos))
        return false;
    if (comecaCom(a.codre, c.codigosFora))
        return false;
    if (!c.tipos.isEmpty() && !entre(a.tipo, c.tipos))
        return false;
    // Null and a kind other than R must stay distinct here. Comparing an empty optional with "R"
    // gives unequal, so kinds R, U and O refuse a missing link; RouNenhum lets it pass, and
    // PresenteNaoR tests for it explicitly.
    const std::optional<QString> vt = a.tipoVinculo ? std::optional<QString>(a.tipoVinculo->trimmed()) : std::nullopt;
    switch (c.vinculo) {
    case Vinculo::Qualquer: break;
    case Vinculo::R: if (vt != QStringLiteral("R")) return false; break;
    case Vinculo::U: if (vt != QStringLiteral("U")) return false; break;
    case Vinculo::O: if (vt != QStringLiteral("O")) return false; break;
    case Vinculo::RouNenhum: if (vt && *vt != QLatin1String("R")) return false; break;
    case Vinculo::PresenteNaoR: if (!vt || *vt == QLatin1String("R")) return false; break;
    }
    if (!c.classes.isEmpty() && !comecaCom(a.cfpro, c.classes))
        return false;
    if (comecaCom(a.cfpro, c.classesFora))
        return false;
    // The mark must be exactly S. Both N and a null keep the line out.
    if (c.creche && a.edCreche != QStringLiteral("S"))
        return false;
    if (c.preEscola && a.edPreEscola != QStringLiteral("S"))
        return false;
    if (!c.funcao.isEmpty() && (!a.funcao || a.funcao->trimmed() != c.funcao))
        return false;
    if (!c.subfuncao.isEmpty() && (!a.subfuncao || a.subfuncao->trimmed() != c.subfuncao))
        return false;
    // A null EXTRA is refused along with S. The SQL text of this condition behaves the same way,
    // since a comparison with null is not true there.
    if (c.extraNaoS && (!a.extra || a.extra->trimmed() == QLatin1String("S")))
        return false;
    if (!c.parEntreReceitas.isEmpty() && (!a.par || !parDasReceitas(d, *a.par, c.parEntreReceitas)))
        return false;
    // A commitment without a link is not paid by any revenue line's pair.
    if (!c.parForaReceitas.isEmpty() && a.par && parDasReceitas(d, *a.par, c.parForaReceitas))
        return false;
    // Works on the set collected by Le, so the pair must already be known there. A group without a
    // pair cannot be in it.
    if (c.parEntreDespesasR && (!a.par || !d.paresDespesaR.count(*a.par)))
        return false;
    return true;
}

// Writes the row's condition as SQL text for the FILTRO column. The sums do not come from this
// text: they are picked by Atende, so the two must be kept in step for the column to describe what
// was added up.
QString TRREO_ANX8::CondicaoTexto(int seq)
{
    const Condicao c = condicao(seq);
    if (c.vazia)
        return {};
    // Revenue and expense share the TIPO test but in different tables. An expense condition is
    // recognised by its classes or its function; with neither, the text names RECDIS.
    const bool rec = c.classes.isEmpty() && c.funcao.isEmpty();
    const QString tab = rec ? QStringLiteral("RECDIS") : QStringLiteral("DESDIS");
    QStringList p;
    if (!c.codigos.isEmpty())
        p << prefixosSql(QStringLiteral("RECDIS.CODRE"), c.codigos);
    for (const QString &f : c.codigosFora)
        p << QStringLiteral("RECDIS.CODRE NOT LIKE '") + f + QStringLiteral("%'");
    if (!c.tipos.isEmpty())
        p << tab + QStringLiteral(".TIPO IN (") + listaSql(c.tipos) + QStringLiteral(")");
    switch (c.vinculo) {
    case Vinculo::Qualquer: break;
    case Vinculo::R: p << QStringLiteral("VINCODIGO.TIPO = 'R'"); break;
    case Vinculo::U: p << QStringLiteral("VINCODIGO.TIPO = 'U'"); break;
    case Vinculo::O: p << QStringLiteral("VINCODIGO.TIPO = 'O'"); break;
    case Vinculo::RouNenhum: p << QStringLiteral("(VINCODIGO.TIPO = 'R' OR VINCODIGO.TIPO IS NULL)"); break;
    case Vinculo::PresenteNaoR: p << QStringLiteral("VINCODIGO.TIPO <> 'R'"); break;
    }
    if (!c.classes.isEmpty())
        p << prefixosSql(QStringLiteral("DESDIS.CFPRO"), c.classes);
    for (const QString &f : c.classesFora)
        p << QStringLiteral("DESDIS.CFPRO NOT LIKE '") + f + QStringLiteral("%'");
    if (c.creche)
        p << QStringLiteral("DESDIS.EDCRECHE = 'S'");
    if (c.preEscola)
        p << QStringLiteral("DESDIS.EDPREESCOLA = 'S'");
    if (!c.funcao.isEmpty())
        p << QStringLiteral("DESDIS.FUNCAO = '") + c.funcao + QLatin1Char('\'');
    if (!c.subfuncao.isEmpty())
        p << QStringLiteral("DESDIS.SUBFUNCAO = '") + c.subfuncao + QLatin1Char('\'');
    if (c.extraNaoS)
        p << QStringLiteral("DESDIS.EXTRA <> 'S'");
    if (!c.parEntreReceitas.isEmpty())
        p << QStringLiteral("DESPES.VINGRUPO || DESPES.VINCODIGO IN (SELECT VINGRUPO || VINCODIGO FROM RECDIS WHERE ") +
                 prefixosSql(QStringLiteral("CODRE"), c.parEntreReceitas) + QStringLiteral(")");
    if (!c.parForaReceitas.isEmpty())
        p << QStringLiteral("DESPES.VINGRUPO || DESPES.VINCODIGO NOT IN (SELECT VINGRUPO || VINCODIGO FROM RECDIS WHERE ") +
                 prefixosSql(QStringLiteral("CODRE"), c.parForaReceitas) + QStringLiteral(")");
    // The subquery states the rule that Atende checks against paresDespesaR, the set that Le reads
    // with the same join.
    if (c.parEntreDespesasR)
        p << QStringLiteral("RECDIS.VINGRUPO || RECDIS.VINCODIGO IN (SELECT D.VINGRUPO || D.VINCODIGO FROM DESDIS D"
                            " JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO WHERE V.TIPO = 'R')");
    return p.join(QStringLiteral(" AND "));
}

// ------------------------------------------------------------------ the reads

namespace {

// Trims the text but keeps null as null. These values form the map keys, so without the trim a
// padded and an unpadded form of one code would make two groups.
std::optional<QString> texto(const TField *f)
{
    auto t = TextoOuNulo(f);
    if (t)
        *t = t->trimmed();
    return t;
}

// Attributes of an expense group from columns named as below.
AtributosAnx8 atributosDespesa(TSQLQuery &q)
{
    // Leaves codre unset, since an expense group has no revenue code. The query must name its
    // columns exactly as kColunasDespesa does, because they are looked up by name.
    AtributosAnx8 a;
    a.cfpro = texto(q.FieldByName(QStringLiteral("CFPRO")));
    a.tipo = texto(q.FieldByName(QStringLiteral("TIPO")));
    a.edCreche = texto(q.FieldByName(QStringLiteral("EDCRECHE")));
    a.edPreEscola = texto(q.FieldByName(QStringLiteral("EDPREESCOLA")));
    a.funcao = texto(q.FieldByName(QStringLiteral("FUNCAO")));
    a.subfuncao = texto(q.FieldByName(QStringLiteral("SUBFUNCAO")));
    a.extra = texto(q.FieldByName(QStringLiteral("EXTRA")));
    a.par = texto(q.FieldByName(QStringLiteral("PAR")));
    a.tipoVinculo = texto(q.FieldByName(QStringLiteral("VTIPO")));
    return a;
}

// The line's columns and the pair's link kind, for a grouped source G with
// FICHA, VINGRUPO and VINCODIGO.
const QString kColunasDespesa = QStringLiteral(
    "D.CFPRO, D.TIPO, D.EDCRECHE, D.EDPREESCOLA, D.FUNCAO, D.SUBFUNCAO, D.EXTRA,"
    " G.VINGRUPO || G.VINCODIGO AS PAR, V.TIPO AS VTIPO");
// The link is joined with LEFT so that a group without one keeps its amounts and arrives with
// VTIPO null. Joining two parts with a null among them gives null, so its PAR is null as well.
const QString kJuncaoDespesa = QStringLiteral(
    " JOIN DESDIS D ON D.FICHA = G.FICHA"
    " LEFT JOIN VINCODIGO V ON V.VINGRUPO = G.VINGRUPO AND V.VINCODIGO = G.VINCODIGO");
// The positions stand for the nine columns of kColunasDespesa, which must therefore open the
// SELECT. A column added there needs its number here and in the longer list used by the unpaid
// commitments.
const QString kGrupoDespesa = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9");

// The forecast: each expense line's appropriation and its changes up to the
// end date, grouped by the line's attributes.
void leDotacoes(TSQLConnection &c, const TAnx8Parametros &p, DadosAnx8 &d, Anx8Estatisticas *est)
{
    // The current forecast is the initial one plus its changes: 1000 with a change of -200 gives
    // 1000 initial and 800 current. The sums are added, not assigned, because trimming can bring
    // two database groups to one key.
    PercorreConsulta(c,
                     QStringLiteral("SELECT ") + kColunasDespesa +
                         QStringLiteral(", SUM(G.DOTAC) AS DOTAC, SUM(G.ALTDO) AS ALTDO FROM ") +
                         DotacoesAte(sqlData(p.dataFinal)) + QStringLiteral(" G") +
                         kJuncaoDespesa + kGrupoDespesa,
                     est, [&](TSQLQuery &q) {
                         SomasAnx8 &s = soma(d.despesas, atributosDespesa(q));
                         const double dotac = valor(q.FieldByName(QStringLiteral("DOTAC")));
                         s.prevInicial += dotac;
                         s.prevAtual += dotac + valor(q.FieldByName(QStringLiteral("ALTDO")));
                     });
}

// How the liquidations or payments up to the end date, grouped by
// commitment, meet their commitments. In the first half of the exercise they
// are a small part of the year's: each group looks its commitment up by key.
// From then on one read of every commitment, met in a hash join (the "+ 0"
// keeps the optimizer off DESPES's key), costs less than a lookup per group.
QString chaveEmpenho(const TAnx8Parametros &p)
{
    // The text follows the column name directly in both queries that use it, hence its leading
    // blank. Bimesters ending in February, April and June get the empty text, those ending in
    // August, October and December the other.
    return p.dataFinal.month() <= 6 ? QString() : QStringLiteral(" + 0");
}

} // namespace

DadosAnx8 TRREO_ANX8::Le(TSQLConnection &c, const TAnx8Parametros &p, Anx8Estatisticas *est)
{
    // The sums stay undivided, so one read can serve several calls to Monta with different units.
    // The read does depend on the dates, on `empenhado` and on the state, so those must be the
    // same in the parameters later given to Monta.
    DadosAnx8 d;
    const QString di = DataSql(sqlData(p.dataInicial)), df = DataSql(sqlData(p.dataFinal));
    const QString ano = QString::number(p.exercicio());
    const QString dez31 = QStringLiteral("'31.12.") + ano + QLatin1Char('\'');
    const QString jan01 = QStringLiteral("'01.01.") + ano + QLatin1Char('\'');

    // Revenue by line attributes.
    PercorreConsulta(c,
                     QStringLiteral("SELECT R.CODRE, R.TIPO, V.TIPO AS VTIPO, R.VINGRUPO || R.VINCODIGO AS PAR,"
                                    " SUM(A.ORCADA_INICIAL) AS PI, SUM(A.ORCADA_ATUAL) AS PA, SUM(A.MES) AS MES,"
                                    " SUM(A.ATUAL) AS ATUAL"
                                    " FROM RECEITA_NIVEL(%1, %2) A JOIN RECDIS R ON R.FICHA = A.FICHA"
                                    " LEFT JOIN VINCODIGO V ON V.VINGRUPO = R.VINGRUPO AND V.VINCODIGO = R.VINCODIGO"
                                    " GROUP BY 1, 2, 3, 4")
                         .arg(di, df),
                     est, [&](TSQLQuery &q) {
                         // The group keeps its link kind and its pair, because rows 61 to 72
                         // choose by the first and row 150 by the second. The expense attributes
                         // are left unset.
                         AtributosAnx8 a;
                         a.codre = texto(q.FieldByName(QStringLiteral("CODRE")));
                         a.tipo = texto(q.FieldByName(QStringLiteral("TIPO")));
                         a.tipoVinculo = texto(q.FieldByName(QStringLiteral("VTIPO")));
                         a.par = texto(q.FieldByName(QStringLiteral("PAR")));
                         SomasAnx8 &s = soma(d.receitas, a);
                         s.prevInicial += valor(q.FieldByName(QStringLiteral("PI")));
                         s.prevAtual += valor(q.FieldByName(QStringLiteral("PA")));
                         s.periodo += valor(q.FieldByName(QStringLiteral("MES")));
                         s.acumulado += valor(q.FieldByName(QStringLiteral("ATUAL")));
                     });

    // One read of the revenue entries, grouped by line, deducted line and
    // account before the joins: the deductions of a tax's revenue by the
    // deducted line (FUNDEB and other 95/97/99 deductions left out) and the
    // FUNDEB cash receipts and applications by the account's kind.
    PercorreConsulta(c,
                     QStringLiteral("SELECT CASE WHEN F.FICHA IS NULL THEN 0 ELSE 1 END AS DEDUZ,"
                                    " CASE WHEN C.CONTA IS NOT NULL AND (R.CODRE LIKE '1724.01%' OR R.CODRE LIKE '1724.02%'"
                                    "   OR (R.CODRE LIKE '1922%' AND C.TIPO IN ('FA', 'FU'))) THEN 1 ELSE 0 END AS ING,"
                                    " CASE WHEN R.CODRE LIKE '1325%' AND C.TIPO IN ('FA', 'FU') THEN 1 ELSE 0 END AS APL,"
                                    " F.CODRE, F.TIPO, SUM(G.PER) AS PER, SUM(G.ACU) AS ACU"
                                    " FROM (SELECT FICHA, FICHADEDUZ, CONTA,"
                                    "   SUM(CASE WHEN DTLAN >= %1 THEN VAREC ELSE 0 END) AS PER, SUM(VAREC) AS ACU"
                                    "   FROM RECEIT WHERE DTLAN <= %2 GROUP BY 1, 2, 3) G"
                                    " JOIN RECDIS R ON R.FICHA = G.FICHA LEFT JOIN RECDIS F ON F.FICHA = G.FICHADEDUZ"
                                    "   AND R.CODRE LIKE '9%' AND R.CODRE NOT LIKE '95%' AND R.CODRE NOT LIKE '97%'"
                                    "   AND R.CODRE NOT LIKE '99%'"
                                    " LEFT JOIN DESCON C ON C.CONTA = G.CONTA GROUP BY 1, 2, 3, 4, 5")
                         .arg(di, df),
                     est, [&](TSQLQuery &q) {
                         // One result row can serve more than one purpose, so the flags are tested
                         // one after another. The receipts and applications are added before the
                         // return below, since most entries that feed them are no deduction.
                         const double acu = valor(q.FieldByName(QStringLiteral("ACU")));
                         if (q.FieldByName(QStringLiteral("ING"))->AsInteger() == 1)
                             d.ingressoFundeb += acu;
                         if (q.FieldByName(QStringLiteral("APL"))->AsInteger() == 1)
                             d.aplicacaoFundeb += acu;
                         // DEDUZ is 1 when the deducted line was found. The tests on the code
                         // stand in the ON part of the LEFT JOIN, so other entries are not lost:
                         // they come with that line null and still count as receipts or
                         // applications.
                         if (q.FieldByName(QStringLiteral("DEDUZ"))->AsInteger() != 1)
                             return;
                         // The key is the code and kind of the line deducted from, not of the
                         // deduction entry. That is what lets a deduction row use the same
                         // condition as its tax. No link is set, and those rows ask for none.
                         AtributosAnx8 a;
                         a.codre = texto(q.FieldByName(QStringLiteral("CODRE")));
                         a.tipo = texto(q.FieldByName(QStringLiteral("TIPO")));
                         SomasAnx8 &s = soma(d.deducoes, a);
                         // The sign is turned: entries adding up to 50 are kept as -50 in both
                         // columns.
                         s.periodo -= valor(q.FieldByName(QStringLiteral("PER")));
                         s.acumulado -= acu;
                     });

    // FUNDEB contributions: one call per pattern of the six rows.
    static const char *const kPadroes[] = {"9721.01.02%", "9722.01.01%", "9721.36.00%",
                                           "9722.01.04%", "9721.01.05%", "9722.01.02%"};
    // The patterns are also the keys of the two maps, and Montagem looks them up by the same text.
    // A pattern changed here must be changed in its kPadrao table too, or the row finds nothing
    // and stays at zero.
    for (const char *padrao : kPadroes) {
        PercorreConsulta(c,
                         QStringLiteral("SELECT PREV_INICIAL, PREV_ATUAL, PERIODO, ACUMULADO, PERC"
                                        " FROM DEDUCOES_FUNDEB(%1, %2, '%3')")
                             .arg(di, df, QString::fromLatin1(padrao)),
                         est, [&](TSQLQuery &q) {
                             SomasAnx8 &s = d.fundeb[QString::fromLatin1(padrao)];
                             // Absolute values are kept, so the contributions are positive
                             // whichever sign the procedure returns. They are assigned, not added,
                             // because one row is expected for each pattern.
                             s.prevInicial = std::abs(valor(q.FieldByName(QStringLiteral("PREV_INICIAL"))));
                             s.prevAtual = std::abs(valor(q.FieldByName(QStringLiteral("PREV_ATUAL"))));
                             s.periodo = std::abs(valor(q.FieldByName(QStringLiteral("PERIODO"))));
                             s.acumulado = std::abs(valor(q.FieldByName(QStringLiteral("ACUMULADO"))));
                             d.fundebPerc[QString::fromLatin1(padrao)] = std::abs(valor(q.FieldByName(QStringLiteral("PERC"))));
                         });
    }

    // Pairs of the revenue lines, and of the expense lines whose link is R.
    PercorreConsulta(c, QStringLiteral("SELECT CODRE, VINGRUPO || VINCODIGO AS PAR FROM RECDIS"), est, [&](TSQLQuery &q) {
        // A missing code becomes an empty text, which begins with none of the prefixes. The pair
        // stays optional so that parDasReceitas can pass over lines without one.
        d.paresReceita.emplace_back(texto(q.FieldByName(QStringLiteral("CODRE"))).value_or(QString()),
                                    texto(q.FieldByName(QStringLiteral("PAR"))));
    });
    PercorreConsulta(c,
                     QStringLiteral("SELECT DISTINCT D.VINGRUPO || D.VINCODIGO AS PAR FROM DESDIS D"
                                    " JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO"
                                    " WHERE V.TIPO = 'R'"),
                     est, [&](TSQLQuery &q) {
                         if (auto par = texto(q.FieldByName(QStringLiteral("PAR"))))
                             d.paresDespesaR.insert(*par);
                     });

    // Expense forecast (the education module's reserve option changes only
    // the executed columns of DESPESA_NIVEL, never the forecast).
    leDotacoes(c, p, d, est);

    // Realised: commitments (net of cancellations) or liquidations, grouped
    // by line and commitment pair before the join (the liquidations by
    // commitment first, then meeting their commitments as `chaveEmpenho`
    // tells).
    const QString realizado =
        p.empenhado
            ? QStringLiteral("SELECT FICHA, VINGRUPO, VINCODIGO, SUM(CASE WHEN DATAE >= %1 THEN VADEM ELSE 0 END) AS PER,"
                             " SUM(VADEM) AS ACU FROM DESPES WHERE DATAE <= %2 GROUP BY 1, 2, 3")
            : QStringLiteral("SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, SUM(L.PER) AS PER, SUM(L.ACU) AS ACU"
                             " FROM (SELECT PKEMP + 0 AS PKEMP, SUM(CASE WHEN DATAE >= %1 THEN VADEM ELSE 0 END) AS PER,"
                             " SUM(VADEM) AS ACU FROM VIEWLIQ WHERE DATAE <= %2 GROUP BY 1) L"
                             " JOIN DESPES E ON E.PKEMP") + chaveEmpenho(p) + QStringLiteral(" = L.PKEMP GROUP BY 1, 2, 3");
    PercorreConsulta(c,
                     QStringLiteral("SELECT ") + kColunasDespesa +
                         QStringLiteral(", SUM(G.PER) AS PER, SUM(G.ACU) AS ACU FROM (") + realizado.arg(di, df) +
                         QStringLiteral(") G") + kJuncaoDespesa + kGrupoDespesa,
                     est, [&](TSQLQuery &q) {
                         // Here the pair comes from the commitment, so a line's forecast and its
                         // realised amounts can lie in different groups. The rows still add up,
                         // since despesa goes through the whole map and adds each group that meets
                         // the condition.
                         SomasAnx8 &s = soma(d.despesas, atributosDespesa(q));
                         s.periodo += valor(q.FieldByName(QStringLiteral("PER")));
                         s.acumulado += valor(q.FieldByName(QStringLiteral("ACU")));
                     });

    // One read of the commitments still to pay at the end date, grouped by
    // line, pair, kind and reserve: the sixth bimester's unprocessed
    // commitments (the end date is then 31 December) and the carried-over
    // commitments of education both come from it. The procedure gives only
    // commitments dated up to the end date that cancel none (PKEMPA null), so
    // whether one is a reserve (RD) is its own TPEM.
    PercorreConsulta(
        c,
        QStringLiteral("SELECT ") + kColunasDespesa +
            QStringLiteral(", G.ETIPO, G.RD, CASE WHEN D.BALCO LIKE '3211%' THEN 1 ELSE 0 END AS RESTO,"
                           " SUM(G.NPROC) AS NPROC, SUM(G.APAGAR) AS APAGAR FROM (SELECT X.FICHA, X.VINGRUPO, X.VINCODIGO,"
                           " X.ETIPO, X.RD, SUM(X.NPROC) AS NPROC, SUM(X.APAGAR) AS APAGAR FROM (SELECT E.FICHA, E.VINGRUPO,"
                           " E.VINCODIGO, E.TIPO AS ETIPO, CASE WHEN E.TPEM = 'RD' THEN 1 ELSE 0 END AS RD,"
                           " A.NPROCESSADO AS NPROC, A.APAGAR FROM CALCULA_APAGAR(%1) A"
                           " JOIN DESPES E ON E.PKEMP = A.PKEMP) X GROUP BY 1, 2, 3, 4, 5) G")
                .arg(df) +
            kJuncaoDespesa + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12"),
        est, [&](TSQLQuery &q) {
            // Reserves are left out of the unpaid amounts that count as spent, and outside the
            // sixth bimester nothing is added at all.
            if (p.sextoBimestre() && q.FieldByName(QStringLiteral("RD"))->AsInteger() == 0)
                soma(d.despesas, atributosDespesa(q)).restos += valor(q.FieldByName(QStringLiteral("NPROC")));
            // The carried-over amounts are kept in every bimester and by the commitment's own
            // kind, not by the line's. A null kind goes under an empty key, which the rows do not
            // ask for.
            if (q.FieldByName(QStringLiteral("RESTO"))->AsInteger() == 1)
                d.apagarRestos[texto(q.FieldByName(QStringLiteral("ETIPO"))).value_or(QString())] +=
                    valor(q.FieldByName(QStringLiteral("APAGAR")));
        });

    // These three sums feed rows 101 and 102, which stay at zero in the other bimesters, so the
    // queries are spared there. Their dates differ: the balance is taken at the end date, the
    // unpaid FM commitments at 1 January and the FO amount at 31 December of the exercise.
    if (p.sextoBimestre()) {
        d.saldoFU = escalarConsulta(c,
                                    QStringLiteral("SELECT SUM(O.CREDI - O.DEBIT) FROM ORDCAI O"
                                                   " JOIN DESCON C ON C.CONTA = O.CONTA JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA"
                                                   " WHERE C.TIPO = 'FU' AND O.DTLAN <= %1")
                                        .arg(df),
                                    est);
        d.apagarFM0101 = escalarConsulta(c,
                                         QStringLiteral("SELECT SUM(A.APAGAR) FROM CALCULA_APAGAR(%1) A"
                                                        " JOIN DESDIS D ON D.FICHA = A.FICHA JOIN DESPES E ON E.PKEMP = A.PKEMP"
                                                        " WHERE D.BALCO LIKE '3211%' AND E.TIPO = 'FM'")
                                             .arg(jan01),
                                         est);
        d.situacaoFO = escalarConsulta(c,
                                       QStringLiteral("SELECT SUM(S.VADEM) FROM CALCULA_SITUACAO(%1) S"
                                                      " JOIN DESDIS D ON D.FICHA = S.FICHA"
                                                      " WHERE D.BALCO LIKE '32110%' AND COALESCE(D.TIPO, S.TIPO) = 'FO'")
                                           .arg(dez31),
                                       est);
    }

    // Payments of FUNDEB commitments made from the surplus account (FA),
    // grouped by commitment and account before the joins.
    PercorreConsulta(c,
                     QStringLiteral("SELECT E.TIPO AS ETIPO, D.TIPO AS DTIPO, SUM(R.VALOR) AS VALOR"
                                    " FROM (SELECT PKEMP, CONTA, SUM(VALOR) AS VALOR FROM RATEIO_PAGAMENTO"
                                    "   WHERE DTLAN <= %1 GROUP BY 1, 2) R"
                                    " JOIN DESCON C ON C.CONTA = R.CONTA JOIN DESPES E ON E.PKEMP = R.PKEMP"
                                    " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE C.TIPO = 'FA'"
                                    " AND (E.TIPO IN ('FM', 'FO') OR D.TIPO IN ('FM', 'FO')) GROUP BY 1, 2")
                         .arg(df),
                     est, [&](TSQLQuery &q) {
                         // Either side is enough: a payment counts as FM when its commitment or
                         // its line has that kind, and likewise for FO. A null on one side leaves
                         // the decision to the other.
                         const auto e = texto(q.FieldByName(QStringLiteral("ETIPO")));
                         const auto t = texto(q.FieldByName(QStringLiteral("DTIPO")));
                         const double v = valor(q.FieldByName(QStringLiteral("VALOR")));
                         if (e == QStringLiteral("FM") || t == QStringLiteral("FM"))
                             d.rateioFM += v;
                         if (e == QStringLiteral("FO") || t == QStringLiteral("FO"))
                             d.rateioFO += v;
                     });

    // Carried-over commitments cancelled.
    PercorreConsulta(c,
                     QStringLiteral("SELECT E.TIPO, SUM(E.VADEM) AS VALOR FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                    " WHERE E.VADEM < 0 AND E.DATAE <= %1 AND D.BALCO LIKE '3211%' GROUP BY 1")
                         .arg(df),
                     est, [&](TSQLQuery &q) {
                         // The query takes negative amounts only, so subtracting them stores the
                         // cancellations as positive: a sum of -300 becomes 300.
                         d.cancelRestos[texto(q.FieldByName(QStringLiteral("TIPO"))).value_or(QString())] -=
                             valor(q.FieldByName(QStringLiteral("VALOR")));
                     });

    // FUNDEB cash flow: the payments grouped by commitment before their
    // lines are joined (the receipts come with the deductions above).
    d.saldoInicialFundeb =
        escalarConsulta(c, QStringLiteral("SELECT SUM(SALDOINICIAL) FROM DESCON WHERE TIPO IN ('FA', 'FU')"), est);
    PercorreConsulta(c,
                     QStringLiteral("SELECT SUM(CASE WHEN D.TIPO IN ('FM', 'FO') AND D.EXTRA = 'N' THEN G.VAPAG ELSE 0 END) AS ORC,"
                                    " SUM(CASE WHEN G.ETIPO IN ('FM', 'FO') AND D.BALCO LIKE '3211%' THEN G.VAPAG ELSE 0 END) AS RP"
                                    " FROM (SELECT E.FICHA, E.TIPO AS ETIPO, SUM(P.VAPAG) AS VAPAG"
                                    " FROM (SELECT PKEMP + 0 AS PKEMP, SUM(VAPAG) AS VAPAG FROM VIEWVAPAG WHERE DTPAG <= %1 GROUP BY 1) P"
                                    " JOIN DESPES E ON E.PKEMP%2 = P.PKEMP GROUP BY 1, 2) G JOIN DESDIS D ON D.FICHA = G.FICHA")
                         .arg(df, chaveEmpenho(p)),
                     est, [&](TSQLQuery &q) {
                         // The query has no outer grouping and gives one row, so the values are
                         // assigned. The first sum goes by the line's kind with EXTRA N, the
                         // second by the commitment's kind on a carried-over line.
                         d.pagoOrcamento = valor(q.FieldByName(QStringLiteral("ORC")));
                         d.pagoRestos = valor(q.FieldByName(QStringLiteral("RP")));
                     });

    if (p.parana) {
        static const char *const kElementos =
            "'3002', '3005', '3006', '3007', '3008', '3009', '3010', '3011', '3012', '3013', '3015', '3018', '3027',"
            " '3028', '3032', '3033', '3034', '3036', '3037', '3038', '3040', '3043', '3201', '3203', '3204', '3502',"
            " '3609', '3612', '3623', '3624', '3630', '3631', '3632', '3634', '3636', '3637', '3689', '3703', '3906',"
            " '3921', '3923', '3941', '3942', '3950', '3951', '3952', '3953', '3956', '3960', '3961', '3962', '3967',"
            " '3968', '3971', '3976', '3977', '3985', '3987', '3989', '5102', '5202', '5204', '5208', '5214', '5220',"
            " '5222', '5224', '5228', '5244', '5246', '5250', '5253', '5254', '5256', '5258', '5260', '5283', '5289'";
        // The class is cut by position: in "12.361" characters 1 and 2 are "12" and characters 4
        // to 6 are "361". COALESCE keeps a missing DESDOBRO from turning the joined code into
        // null, which would match nothing. A commitment enters once even if it meets both the code
        // list and a product text, since the tests are joined by OR in one WHERE.
        d.ajusteParana = escalarConsulta(
            c,
            QStringLiteral("SELECT SUM(E.VADEM) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                           " WHERE E.DATAE <= %1 AND SUBSTRING(D.CFPRO FROM 1 FOR 2) = '12'"
                           " AND SUBSTRING(D.CFPRO FROM 4 FOR 3) IN ('122', '361', '365', '366', '367')"
                           " AND (COALESCE(E.ELEMENTO, '') || COALESCE(E.DESDOBRO, '') IN (%2)"
                           "   OR E.PRODU LIKE '%MERENDA%' OR E.PRODU LIKE '%BISCOITO%' OR E.PRODU LIKE '%CARNE%'"
                           "   OR E.PRODU LIKE '%MACARRÃO%' OR E.PRODU LIKE '%VALE TRANSPORTE%'"
                           "   OR E.PRODU LIKE '%ENSINO SUPERIOR%' OR E.PRODU LIKE '%DENTISTA%')")
                .arg(df, QString::fromLatin1(kElementos)),
            est);
    }
    return d;
}

// ------------------------------------------------------------------ the rows

namespace {

// Builds one set of rows and is used once, because executa moves the result out. It keeps
// references to the data and the parameters, which must outlive it. Each row exists twice: in
// m_r.linhas as it will be shown, and in m_r.loja, found by its number, as later rows read it.
class Montagem {
public:
    Montagem(const DadosAnx8 &d, const TAnx8Parametros &p, IProgresso *progresso) : m_d(d), m_p(p), m_prog(progresso)
    {
        // A divisor of zero or less is taken as 1, so the divisions below cannot fail on it.
        m_div = p.divisor > 0 ? double(p.divisor) : 1.0;
        const char *nomes[4] = {"16.1 - FUNDEB 60% (SALDO DA CONTA - RP FUNDEB 60%)",
                                "16.2 - FUNDEB 40% ((SALDO DA CONTA - RP FUNDEB 60%) - RP FUNDEB 40%)",
                                "17.1 - FUNDEB 60% (SALDO DA CONTA - PAGAMENTOS FUNDEB 60%)",
                                "17.2 - FUNDEB 40% ((SALDO DA CONTA - PAGAMENTOS FUNDEB 60%) - PAGAMENTOS FUNDEB 40%)"};
        const int seqs[4] = {101, 102, 106, 107};
        // The four steps get their number and name here, before any is worked out. The side table
        // therefore shows them even when rows 101 and 102 are skipped outside the sixth bimester.
        for (int i = 0; i < 4; ++i) {
            m_r.deduz[i].seq = seqs[i];
            m_r.deduz[i].nome = QString::fromUtf8(nomes[i]);
        }
        // The pointers lead into kLinhas, which is constant for the whole run of the program.
        for (const DefLinhaAnx8 &l : kLinhas)
            m_defs[l.seq] = &l;
    }

    // Works block by block: the rows of a block are added first, formula rows with zeros, and then
    // its formulas are evaluated. A formula needs its own row present to write to, and later
    // blocks need the finished totals, so neither the blocks nor the two steps can change places.
    ResultadoAnx8 executa()
    {
        auto faixa = [&](int de, int ate) {
            for (const DefLinhaAnx8 &l : kLinhas)
                if (l.seq >= de && l.seq <= ate)
                    inclui(l);
        };
        auto formulas = [&](std::initializer_list<int> seqs) {
            for (int s : seqs)
                totaliza(s);
        };
        faixa(1, 91);
        // The formulas run in the order written, not by number. Rows 2, 10, 20, 30 and 40 are
        // finished before row 1, and 51 before 50, so a later formula can use the earlier results.
        formulas({2, 10, 20, 30, 40, 1, 51, 50, 60, 62, 70, 75, 80, 87, 91});
        faixa(92, 98);
        formulas({92, 95, 98});
        // This block needs rows 101, 102, 106 and 107 in that order, because each balance comes
        // from a step before it.
        faixa(100, 108);
        formulas({100, 105, 108});
        faixa(110, 134);
        formulas({120, 121, 124, 127, 134});
        faixa(135, 144);
        formulas({143, 144});
        // Row 145 is kept apart from the block before it: its index divides by row 60 and reads
        // row 144, whose total exists only once the line above has run.
        faixa(145, 145);
        faixa(150, 155);
        formulas({154, 155});
        faixa(160, 162);
        formulas({160});
        faixa(165, 171);
        formulas({167, 171});
        // The rows for this state are added one group at a time, since a formula row holds zeros
        // until it is evaluated. Row 207 comes last because it is a percentage over row 205.
        if (m_p.parana) {
            faixa(200, 204);
            formulas({204});
            faixa(205, 205);
            formulas({205});
            faixa(206, 206);
            formulas({206});
            faixa(207, 207);
        }
        return std::move(m_r);
    }

private:
    // Gives the stored value, before rounding for ordinary rows and formulas. A row not yet added
    // reads as whatever the store was created with, so callers must come after it.
    double acum(int seq) const { return m_r.loja[seq][cAcumulado]; }

    // Expense columns' percentage: the unpaid commitments inscribed count as
    // spent, except when the realised columns already hold commitments.
    double restosNoIndice(double restos) const { return m_p.empenhado ? 0.0 : restos; }

    // Computes one row according to its kind, stores it for later rows and appends it to the
    // output. The storing has to happen before the row is moved into the list, because `v` refers
    // to the values inside it.
    void inclui(const DefLinhaAnx8 &l)
    {
        LinhaAnx8 r;
        r.seq = l.seq;
        r.quadro = l.quadro;
        r.nome = TRREO_ANX8::NomeLinha(l, m_p.exercicio());
        r.exportar = QString::fromLatin1(l.exportar).left(10);
        r.sigap = QString::fromLatin1(l.sigap);
        r.linhaMS = l.linhaMS;
        r.linhaMA = l.linhaMA;
        // Up to row 91 the line number is the one of linhaMS; after that it is two less, so 60
        // becomes 58. A 0 means no line and stays 0.
        r.linhaRR = l.seq <= 91 ? l.linhaMS : (l.linhaMS ? l.linhaMS - 2 : 0);
        ValoresAnx8 &v = r.v;
        // Starts from zeros, so a helper that returns early leaves a row of zeros and not stale
        // values.
        v.fill(0.0);
        switch (l.tipo) {
        case 'A': receita(l.seq, v, r.filtro); break;
        case 'B': fundeb(l.seq, v, r.filtro); break;
        case 'C': despesa(l.seq, v, r.filtro); break;
        case 'D': deducaoLimite(l.seq, v); break;
        case 'E': indicador(l.seq, v); break;
        case 'F':
            // Row 118 is of the formula kind but is in none of the lists of executa, so its values
            // are made here: a quarter of row 60, and how much of that row's forecast was
            // collected. With 1000 forecast and 800 collected, ACUMULADO is 200 and the percentage
            // 80.
            if (l.seq == 118) {
                for (int c : {cPrevInicial, cPrevAtual, cPeriodo, cAcumulado})
                    v[c] = m_r.loja[60][c] * 25 / 100;
                v[cPercentual] = acum(60) != 0 && m_r.loja[60][cPrevAtual] != 0
                                     ? acum(60) / m_r.loja[60][cPrevAtual] * 100
                                     : 0.0;
            }
            break; // formula rows get their values from totaliza
        case 'G': limite(l.seq, v); break;
        case 'H': {
            // Row 161 adds the tax kinds and the other rows of this kind the FUNDEB ones. PERIODO
            // receives what is still to pay and ACUMULADO what was cancelled, so the columns do
            // not have their usual meaning here.
            const QStringList tipos = l.seq == 161 ? QStringList{QStringLiteral("EI"), QStringLiteral("EF"), QStringLiteral("ED")}
                                                   : QStringList{QStringLiteral("FM"), QStringLiteral("FO")};
            double per = 0, acu = 0;
            for (const QString &t : tipos) {
                per += valorMapa(m_d.apagarRestos, t);
                acu += valorMapa(m_d.cancelRestos, t);
            }
            v[cPeriodo] = per / m_div;
            v[cAcumulado] = acu / m_div;
            break;
        }
        case 'I': {
            double x = 0;
            switch (l.seq) {
            case 165: x = m_d.saldoInicialFundeb; break;
            case 166: x = m_d.ingressoFundeb; break;
            case 168: x = m_d.pagoOrcamento; break;
            case 169: x = m_d.pagoRestos; break;
            case 170: x = m_d.aplicacaoFundeb; break;
            }
            v[cAcumulado] = x / m_div;
            break;
        }
        case 'J':
            if (l.seq == 200)
                v[cAcumulado] = m_d.ajusteParana / m_div;
            else if (l.seq == 207)
                v[cAcumulado] = acum(205) != 0 && acum(60) != 0 ? acum(205) / acum(60) * 100 : 0.0;
            break;
        default: break;
        }
        if (l.seq == 145) {
            // The 25 % index, one value in five columns.
            const double num = acum(144) + restosNoIndice(m_r.loja[144][cRestos]);
            const double x = num != 0 && acum(60) != 0 ? num / acum(60) * 100 : 0.0;
            v = {x, x, x, x, x, 0.0};
        }
        m_r.loja[l.seq] = v;
        m_indice[l.seq] = m_r.linhas.size();
        m_r.linhas.push_back(std::move(r));
        if (m_prog)
            m_prog->Avanca();
    }

    static double valorMapa(const std::map<QString, double> &m, const QString &k)
    {
        const auto it = m.find(k);
        return it == m.end() ? 0.0 : it->second;
    }

    void receita(int seq, ValoresAnx8 &v, QString &filtro)
    {
        filtro = TRREO_ANX8::CondicaoTexto(seq);
        // These rows read the deductions map, whose sums have no forecast, so the percentage of a
        // deduction row comes out as 0.
        const bool deducao = seq == 7 || seq == 15 || seq == 25 || seq == 35 || seq == 45;
        SomasAnx8 s;
        for (const auto &[a, x] : deducao ? m_d.deducoes : m_d.receitas) {
            if (!TRREO_ANX8::Atende(seq, a, m_d))
                continue;
            s.prevInicial += x.prevInicial;
            s.prevAtual += x.prevAtual;
            s.periodo += x.periodo;
            s.acumulado += x.acumulado;
        }
        if (deducao)
            s.prevInicial = s.prevAtual = 0;
        v[cPrevInicial] = s.prevInicial / m_div;
        v[cPrevAtual] = s.prevAtual / m_div;
        v[cPeriodo] = s.periodo / m_div;
        v[cAcumulado] = s.acumulado / m_div;
        double pct = 0;
        // The percentage uses the undivided sums, so it is the same in both units. When both
        // figures are negative the quotient would look like ordinary progress; the sign is turned,
        // and -50 over -200 gives -25.
        if (s.acumulado != 0 && s.prevAtual != 0) {
            pct = s.acumulado / s.prevAtual * 100;
            if (s.acumulado < 0 && s.prevAtual < 0)
                pct = -pct;
        }
        v[cPercentual] = pct;
    }

    void fundeb(int seq, ValoresAnx8 &v, QString &filtro)
    {
        static const std::map<int, QString> kPadrao = {
            {81, QStringLiteral("9721.01.02%")}, {82, QStringLiteral("9722.01.01%")}, {83, QStringLiteral("9721.36.00%")},
            {84, QStringLiteral("9722.01.04%")}, {85, QStringLiteral("9721.01.05%")}, {86, QStringLiteral("9722.01.02%")}};
        // at() throws for a number outside 81 to 86, so a new row of this kind needs an entry in
        // the table above.
        const QString padrao = kPadrao.at(seq);
        filtro = QStringLiteral("DEDUCOES_FUNDEB('%1', '%2', '%3')")
                     .arg(m_p.dataInicial.toString(QStringLiteral("dd.MM.yyyy")),
                          m_p.dataFinal.toString(QStringLiteral("dd.MM.yyyy")), padrao);
        const auto it = m_d.fundeb.find(padrao);
        if (it == m_d.fundeb.end())
            return;
        v[cPrevInicial] = it->second.prevInicial / m_div;
        v[cPrevAtual] = it->second.prevAtual / m_div;
        v[cPeriodo] = it->second.periodo / m_div;
        v[cAcumulado] = it->second.acumulado / m_div;
        const auto p = m_d.fundebPerc.find(padrao);
        // The percentage is the procedure's own and is not divided by the unit.
        v[cPercentual] = p == m_d.fundebPerc.end() ? 0.0 : p->second;
    }

    void despesa(int seq, ValoresAnx8 &v, QString &filtro)
    {
        filtro = TRREO_ANX8::CondicaoTexto(seq);
        SomasAnx8 s;
        for (const auto &[a, x] : m_d.despesas) {
            if (!TRREO_ANX8::Atende(seq, a, m_d))
                continue;
            s.prevInicial += x.prevInicial;
            s.prevAtual += x.prevAtual;
            s.periodo += x.periodo;
            s.acumulado += x.acumulado;
            s.restos += x.restos;
        }
        if (!m_p.sextoBimestre())
            s.restos = 0;
        v[cPrevInicial] = s.prevInicial / m_div;
        v[cPrevAtual] = s.prevAtual / m_div;
        v[cPeriodo] = s.periodo / m_div;
        v[cAcumulado] = s.acumulado / m_div;
        v[cRestos] = s.restos / m_div;
        // With 1000 forecast, 600 liquidated and 100 unpaid the result is 70; when the realised
        // columns hold commitments it is 60, as the unpaid part is already inside them. A forecast
        // or an amount that is not positive gives 0.
        v[cPercentual] = s.prevAtual > 0 && s.acumulado > 0
                             ? (s.acumulado + restosNoIndice(s.restos)) / s.prevAtual * 100
                             : 0.0;
    }

    LinhaDeduzLimite &lado(int seq)
    {
        for (LinhaDeduzLimite &l : m_r.deduz)
            if (l.seq == seq)
                return l;
        return m_r.deduz[0];
    }

    // Covers amounts from a balance in two chains: 101 hands what is left to 102, and 106 to 107.
    // With a balance of 100, 70 for row 101 and 50 for row 102, the first deducts nothing and
    // leaves 30, and the second deducts the 20 it cannot cover. Row 106 starts again from the
    // balance recorded for row 101, not from its remainder.
    void deducaoLimite(int seq, ValoresAnx8 &v)
    {
        double saldo = 0, valorV = 0;
        switch (seq) {
        case 101:
            if (!m_p.sextoBimestre())
                return;
            saldo = m_d.saldoFU / m_div;
            valorV = m_d.apagarFM0101 / m_div;
            break;
        case 102:
            if (!m_p.sextoBimestre())
                return;
            saldo = lado(102).saldo;
            valorV = m_d.situacaoFO / m_div;
            break;
        case 106:
            saldo = lado(101).saldo;
            valorV = m_d.rateioFM / m_div;
            break;
        case 107:
            saldo = lado(107).saldo;
            valorV = m_d.rateioFO / m_div;
            break;
        default: return;
        }
        const DeducaoLimite r = CalculaDeducaoLimite(saldo, valorV);
        v[cAcumulado] = r.deducao;
        LinhaDeduzLimite &l = lado(seq);
        l.saldo = ARREDONDA(2, saldo);
        l.valor = ARREDONDA(2, valorV);
        l.resultado = ARREDONDA(2, r.deducao);
        // The remainder is written into the next step's balance, where that step will read it.
        // This is why 101 must be added before 102, and 106 before 107.
        if (seq == 101)
            lado(102).saldo = ARREDONDA(2, r.saldoRestante);
        if (seq == 106)
            lado(107).saldo = ARREDONDA(2, r.saldoRestante);
    }

    // Rows 111 and 112 are shares of the amount received in row 87, and row 113 is what they leave
    // of 100. With 1000 received, 700 in row 92 and 50 deducted, row 111 is 65; if row 112 is 25,
    // row 113 is 10. The rounded shares are the ones stored, so row 113 agrees with the two
    // figures shown.
    void indicador(int seq, ValoresAnx8 &v)
    {
        double x = 0;
        const double recebido = acum(87);
        switch (seq) {
        case 110: x = acum(98) - acum(108); break;
        case 111: x = recebido != 0 ? (acum(92) - (acum(101) + acum(106))) / recebido * 100 : 0.0; break;
        case 112: x = recebido != 0 ? (acum(95) - (acum(102) + acum(107))) / recebido * 100 : 0.0; break;
        case 113: x = 100 - (acum(111) + acum(112)); break;
        }
        v[cAcumulado] = ARREDONDA(2, x);
    }

    // Repeats results of earlier blocks in the ACUMULADO column, already in the right unit, so
    // they are not divided again. Row 142 is built from the raw cancellations and does need the
    // division.
    void limite(int seq, ValoresAnx8 &v)
    {
        switch (seq) {
        case 135: v[cAcumulado] = acum(91); break;
        case 136: v[cAcumulado] = acum(89); break;
        case 137: v[cAcumulado] = acum(90); break;
        case 138: v[cAcumulado] = acum(105); break;
        case 140: v[cAcumulado] = acum(100); break;
        case 142: {
            double x = 0;
            for (const char *t : {"EI", "EF", "FM", "FO", "ED"})
                x += valorMapa(m_d.cancelRestos, QString::fromLatin1(t));
            v[cAcumulado] = x / m_div;
            break;
        }
        default: break;
        }
    }

    // Evaluates one formula over the stored rows and overwrites the zeros that inclui left in its
    // row. The shown values are rounded, while the store keeps the full result for the formulas
    // that follow.
    void totaliza(int seq)
    {
        const auto def = m_defs.find(seq);
        const auto idx = m_indice.find(seq);
        if (def == m_defs.end() || idx == m_indice.end())
            return; // a formula whose row is not in the table changes nothing
        const QString formula = QString::fromLatin1(def->second->formula);
        const std::vector<FormulaTerm> termos = parseRowFormula(formula);
        // The callback adds up a range of rows, both ends included, and cuts the range to 0 to
        // 210. The columns are summed separately; the summed percentages mean nothing and are
        // replaced below.
        FormulaValues res = evaluateRowFormula(termos, kColunasAnx8, [&](qint64 a, qint64 b) {
            FormulaValues s(kColunasAnx8, 0.0);
            for (qint64 k = std::max<qint64>(a, 0); k <= std::min<qint64>(b, 210); ++k)
                for (int c = 0; c < kColunasAnx8; ++c)
                    s[c] += m_r.loja[size_t(k)][c];
            return s;
        });
        LinhaAnx8 &linha = m_r.linhas[idx->second];
        ValoresAnx8 arred{};
        for (int c : {cPrevInicial, cPrevAtual, cPeriodo, cAcumulado, cRestos})
            arred[c] = ARREDONDA(2, res[c]);
        // The row's unpaid commitments count once: in the sixth bimester row
        // 144's ACUMULADO already holds them.
        bool restosNoAcumulado = false;
        if (seq == 144) {
            // With 500 and 40 unpaid in row 120, 300 and 10 in row 127 and 100 in row 143, the
            // sixth bimester gives 540 + 310 - 100 = 750 and the other bimesters 700. When the
            // figures are commitments restosNoIndice makes the unpaid part 0, so both cases give
            // 700.
            restosNoAcumulado = m_p.sextoBimestre();
            const double restos = restosNoAcumulado ? 1.0 : 0.0;
            arred[cAcumulado] = ARREDONDA(2, acum(120) + restosNoIndice(m_r.loja[120][cRestos]) * restos + acum(127) +
                                                 restosNoIndice(m_r.loja[127][cRestos]) * restos - acum(143));
        }
        const double restosPercentual = restosNoAcumulado ? 0.0 : restosNoIndice(arred[cRestos]);
        arred[cPercentual] = arred[cAcumulado] > 0 && arred[cPrevAtual] > 0
                                 ? (arred[cAcumulado] + restosPercentual) / arred[cPrevAtual] * 100
                                 : 0.0;
        // The title follows the sign of the result, and zero takes the wording for a decrease.
        if (seq == 91)
            linha.nome = arred[cAcumulado] <= 0
                             ? QStringLiteral("12. DECRÉSCIMO RESULTANTE DAS TRANSFERÊNCIAS DO FUNDEB (11.1 - 10)")
                             : QStringLiteral("12. ACRÉSCIMO RESULTANTE DAS TRANSFERÊNCIAS DO FUNDEB (11.1 - 10)");
        linha.v = arred;
        linha.filtro.clear();
        // The store receives `res`, not `arred`. For row 144 they differ in the sixth bimester:
        // the unpaid commitments are added to the shown total only, and row 145 adds them itself
        // when it reads the store. Storing `arred` would count them twice in the index.
        for (int c = 0; c < kColunasAnx8; ++c)
            m_r.loja[seq][c] = res[c];
    }

    const DadosAnx8 &m_d;
    const TAnx8Parametros &m_p;
    IProgresso *m_prog;
    double m_div = 1;
    ResultadoAnx8 m_r;
    std::map<int, const DefLinhaAnx8 *> m_defs;
    std::map<int, size_t> m_indice;
};

} // namespace

ResultadoAnx8 TRREO_ANX8::Monta(const DadosAnx8 &dados, const TAnx8Parametros &p, IProgresso *progresso)
{
    // The builder lives for this call alone, so calls with the same data and other parameters do
    // not affect each other.
    return Montagem(dados, p, progresso).executa();
}

// ------------------------------------------------------------------ tables

void TRREO_ANX8::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    // Clearing first lets the same dataset be filled again at the next print without defining its
    // fields twice.
    d.clear();
    d.Add(QStringLiteral("QUADRO"), ftInteger);
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("NOME"), ftString, 255);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "RESTOS", "PERCENTUAL"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("LINHARR"), ftInteger);
    d.Add(QStringLiteral("LINHAMS"), ftInteger);
    d.Add(QStringLiteral("BIM"), ftInteger);
    d.Add(QStringLiteral("UNIDADE"), ftInteger);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 40);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
}

void TRREO_ANX8::PreencheTabela(const ResultadoAnx8 &r, const TAnx8Parametros &p, TClientDataSet &cds)
{
    cds.Close();
    DefineCampos(cds);
    cds.CreateDataSet();
    for (const LinhaAnx8 &l : r.linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("QUADRO"))->SetAsInteger(l.quadro);
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome.left(255));
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar.left(10));
        auto v = [&](const char *campo, int col) {
            // Rounding to cents happens on the way into the table; the rows passed in keep their
            // precision.
            cds.FieldByName(QString::fromLatin1(campo))->SetAsFloat(ARREDONDA(2, l.v[col]));
        };
        v("PREV_INICIAL", cPrevInicial);
        v("PREV_ATUAL", cPrevAtual);
        v("PERIODO", cPeriodo);
        v("ACUMULADO", cAcumulado);
        v("RESTOS", cRestos);
        v("PERCENTUAL", cPercentual);
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        cds.FieldByName(QStringLiteral("LINHARR"))->SetAsInteger(l.linhaRR);
        cds.FieldByName(QStringLiteral("LINHAMS"))->SetAsInteger(l.linhaMS);
        // The parameters hold texts, so "03" is stored as 3 and "1000" as 1000.
        cds.FieldByName(QStringLiteral("BIM"))->SetAsInteger(p.bim.toInt());
        cds.FieldByName(QStringLiteral("UNIDADE"))->SetAsInteger(p.unidade.toInt());
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro.left(1024));
        cds.Post();
    }
    cds.SetIndexFieldNames(QStringLiteral("SEQ"));
    cds.First();
}

void TRREO_ANX8::PreencheDeduzLimite(const ResultadoAnx8 &r, TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("NOME"), ftString, 255);
    d.Add(QStringLiteral("SALDO"), ftFloat);
    d.Add(QStringLiteral("VALOR"), ftFloat);
    d.Add(QStringLiteral("RESULTADO"), ftFloat);
    cds.CreateDataSet();
    // The figures were already rounded when the steps were worked out, so they are copied as they
    // are.
    for (const LinhaDeduzLimite &l : r.deduz) {
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
        cds.FieldByName(QStringLiteral("SALDO"))->SetAsFloat(l.saldo);
        cds.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(l.valor);
        cds.FieldByName(QStringLiteral("RESULTADO"))->SetAsFloat(l.resultado);
        cds.Post();
    }
    cds.First();
}

void TRREO_ANX8::PreencheMde(TClientDataSet &anexo, TClientDataSet &mde)
{
    // Searches from the first row each time and moves the dataset's cursor. The flag tells a
    // missing row from one whose value is really 0.
    auto le = [&](int seq, const char *campo, bool &achou) {
        achou = false;
        for (anexo.First(); !anexo.Eof(); anexo.Next())
            if (anexo.FieldByName(QStringLiteral("SEQ"))->AsInteger() == seq) {
                achou = true;
                return anexo.FieldByName(QString::fromLatin1(campo))->AsFloat();
            }
        return 0.0;
    };
    mde.Close();
    TFieldDefs &d = mde.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("NOME"), ftString, 90);
    d.Add(QStringLiteral("ACUMULADO"), ftCurrency);
    d.Add(QStringLiteral("MINIMO"), ftString, 20);
    d.Add(QStringLiteral("APLICADO"), ftCurrency);
    mde.CreateDataSet();
    bool a1 = false, a2 = false, a3 = false, a4 = false;
    const double acu144 = le(144, "ACUMULADO", a1);
    const double pct145 = le(145, "PERCENTUAL", a2);
    const double acu92 = le(92, "ACUMULADO", a3);
    const double acu111 = le(111, "ACUMULADO", a4);
    // Without one of these rows the table would show a minimum of zero as if it had been
    // calculated. The exception reaches salvaTabelasAoFim, which tells the user and ends the run.
    if (!(a1 && a2 && a3 && a4))
        throw std::runtime_error("rows 92, 111, 144 and 145 missing from the stored annex table");
    mde.Append();
    mde.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(1);
    mde.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Mínimo Anual de <18% / 25%> das Receitas de Impostos em MDE"));
    mde.FieldByName(QStringLiteral("ACUMULADO"))->SetAsFloat(acu144);
    mde.FieldByName(QStringLiteral("MINIMO"))->SetAsString(QStringLiteral("<25%/18%>"));
    mde.FieldByName(QStringLiteral("APLICADO"))->SetAsFloat(pct145);
    mde.Post();
    mde.Append();
    mde.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(2);
    mde.FieldByName(QStringLiteral("NOME"))->SetAsString(
        QStringLiteral("Mínimo Anual de 60% do FUNDEB na Remun. Magistério Ensino  Infantil e Fundamental"));
    // The percentage applied comes from the ACUMULADO column of row 111, because indicador writes
    // its result there; the entry above takes its own from PERCENTUAL of row 145. The MINIMO
    // column is fixed text and is not compared with either.
    mde.FieldByName(QStringLiteral("ACUMULADO"))->SetAsFloat(acu92);
    mde.FieldByName(QStringLiteral("MINIMO"))->SetAsString(QStringLiteral("60%"));
    mde.FieldByName(QStringLiteral("APLICADO"))->SetAsFloat(acu111);
    mde.Post();
    mde.First();
}

} // namespace rreo
