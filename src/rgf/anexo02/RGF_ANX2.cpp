/*
 * Computes the two debt tables from ledger totals held in memory, so that adding a line or a
 * period column needs no new query. LeAnx2 runs first and returns the account lists with the
 * grouped postings. Each Calcula then walks a fixed table of line definitions in print order,
 * takes each ledger line's balance from those groups, and fires the subtotal formulas as soon as
 * their operands are in the vector. Preenche copies finished lines to a dataset whose columns
 * DefineCampos has created, and GeraQuadro chains these steps for the consolidated table and saves
 * it. The classes keep no state between calls: results travel in the returned vectors.
 */
#include "rgf/anexo02/RGF_ANX2.h"

#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/TabelaRGF.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <cmath>
#include <stdexcept>
#include <functional>

namespace rgf {

namespace {

// These codes select the list map and the EXISTS filter. kSqlListas repeats them as literals, so a
// change must be made in both places.
const QString kListas = QStringLiteral("RGF02");
const QString kListasPr = QStringLiteral("RGF02_PR");

// The exercise's account lists of the annex (standard and user's rows).
const QString kSqlListas = QStringLiteral(
    "SELECT S.ANEXO, S.ITEM, S.BALCO FROM STN_SQL S WHERE S.ANEXO IN ('RGF02', 'RGF02_PR') "
    "AND S.EXERCICIO = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI) AND S.TIPO IN ('U','S')");

// Keeps the ledger rows whose account appears in some item of the given list. EXISTS is used and
// not a join because an account listed under two items would otherwise have its postings summed
// twice.
QString existeLista(const QString &anexo, const QString &coluna)
{
    // The text opens with AND, so it has to follow a complete condition. It doesn't filter by
    // item: sharing accounts out among lines is done later, in soma.
    return QStringLiteral(" AND (EXISTS (SELECT S.BALCO FROM STN_SQL S WHERE S.ANEXO = '") + anexo +
           QStringLiteral("' AND S.EXERCICIO = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI) AND S.BALCO = ") + coluna +
           QStringLiteral(" AND S.TIPO IN ('U','S') )) ");
}

// Fund code of the ledger row, a missing part read as empty (so a row
// without a fund is never taken for the pension fund's, nor dropped).
const QString kFundoRazao = QStringLiteral("(COALESCE(C.VINGRUPO, '') || COALESCE(C.VINCODIGO, ''))");
// The same rule as kFundoRazao, applied to the fund columns of the bank account (alias D).
const QString kFundoCaixa = QStringLiteral("(COALESCE(D.VINGRUPO, '') || COALESCE(D.VINCODIGO, ''))");

// Only the statements that name the parameters take them.
void bind(TSQLQuery &q, const QString &sql, const TAnx2Parametros &p)
{
    // Emptiness is tested here just as LeAnx2 tests it when adding the LIKE clause. The two tests
    // must stay alike, or a parameter in the text would be left without a value.
    if (!p.vinculo.isEmpty() && sql.contains(QLatin1String(":VINCULO")))
        q.ParamByName(QStringLiteral("VINCULO")).SetAsString(p.vinculo);
    // Blank text counts as no entity, as in LeAnx2, which then leaves the :EMPRESA clause out.
    if (!p.entidade.trimmed().isEmpty() && sql.contains(QLatin1String(":EMPRESA")))
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(p.entidade.trimmed().toInt());
}

// Runs one statement and hands its rows to `linha`. The statistics are optional: with a null `est`
// the loop gets a null counter.
void le(TSQLConnection &c, const QString &sql, const TAnx2Parametros &p, Anx2Estatisticas *est,
        const std::function<void(TSQLQuery &)> &linha)
{
    TSQLQuery q(QStringLiteral("qrClasse"));
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    // Binding comes after the text is set, because the parameters are looked up by the names that
    // text contains.
    bind(q, sql, p);
    PercorreConsulta(q, est ? &est->consultas : nullptr, linha);
}

// A null amount or item counts as 0, so it can be added without a test at the call.
double num(const TField *f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

// Makes an item number usable as an exact map key: 2 gives 200 and 95.1 gives 9510. It rounds and
// doesn't truncate, since 95.1 has no exact binary form and a product just under 9510 would become
// 9509.
int chaveItem(double item) { return int(std::lround(item * 100.0)); }

double r2(double v) { return ARREDONDA(2, v); }

// Sum of the groups of a line's accounts that pass `cond`.
std::pair<double, double> soma(const std::vector<GrupoRazao> &gs, const QSet<QString> &contas,
                               const std::function<bool(const GrupoRazao &)> &cond)
{
    // `contas` is a set, so a group is added at most once per line, though the same account may
    // feed two lines that both list it. An empty set gives {0, 0}.
    double cr = 0, db = 0;
    for (const GrupoRazao &g : gs)
        if (contas.contains(g.balco) && cond(g)) {
            cr += g.credi;
            db += g.debit;
        }
    return {cr, db};
}

// The line's kind sets the sign. With credits of 100 and debits of 30, a "C" line shows 70 and a
// "D" line -70.
double saldo(const std::pair<double, double> &s, const QString &tipo)
{
    // Anything other than "D", an empty kind included, is treated as a credit balance.
    return tipo == QLatin1String("D") ? s.second - s.first : s.first - s.second;
}

// "SOMA(a:b)" -> "a+a+1+...+b+".
QString expandeSoma(const QString &formula)
{
    // A formula without SOMA passes through unchanged. One with it is replaced as a whole by the
    // expansion, so "SOMA(2:5)" becomes "2+3+4+5+" and text outside the brackets is lost.
    if (!formula.contains(QLatin1String("SOMA")))
        return formula;
    const int a = formula.mid(formula.indexOf(QLatin1Char('(')) + 1, formula.indexOf(QLatin1Char(':')) - formula.indexOf(QLatin1Char('(')) - 1).toInt();
    const int b = formula.mid(formula.indexOf(QLatin1Char(':')) + 1, formula.indexOf(QLatin1Char(')')) - formula.indexOf(QLatin1Char(':')) - 1).toInt();
    QString r;
    // A range whose start is above its end gives an empty formula, which avalia turns into zeros.
    for (int i = a; i <= b; ++i)
        r += QString::number(i) + QLatin1Char('+');
    return r;
}

// The totaliser shared by both tables: `chave(i)` the key of line i,
// `valores(i)` its columns.
template <typename Linha, size_t N>
std::array<double, N> avalia(std::vector<Linha> &linhas, const QString &formula,
                             const std::function<int(const Linha &)> &chave,
                             const std::function<std::array<double, N> &(Linha &)> &valores)
{
    std::array<double, N> tot{};
    QString numero;
    for (const QChar ch : expandeSoma(formula)) {
        if (ch.isDigit()) {
            numero += ch;
            continue;
        }
        // Blanks are refused too, so formulas must be written without spaces.
        if (ch != QLatin1Char('+') && ch != QLatin1Char('-') && ch != QLatin1Char('*') && ch != QLatin1Char('/'))
            throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(numero + ch).toStdString());
        const int n = numero.toInt();
        numero.clear();
        // Lines sharing a key are added together before the operator applies, which is how both
        // lines of ORDEM 95 enter one "95+". A key that no line has counts as 0.
        std::array<double, N> s{};
        for (Linha &l : linhas)
            if (chave(l) == n)
                for (size_t k = 0; k < N; ++k)
                    s[k] += valores(l)[k];
        // Operators act strictly left to right on the running total, with no precedence, and each
        // column is worked out independently except for the division test on column 0.
        for (size_t k = 0; k < N; ++k) {
            switch (ch.unicode()) {
            case '+': tot[k] += s[k]; break;
            case '-': tot[k] -= s[k]; break;
            case '*': tot[k] *= s[k]; break;
            default:
                if (s[0] == 0)
                    tot[k] = 0;
                else
                    tot[k] = s[k] == 0 ? 0 : tot[k] / s[k];
            }
        }
    }
    return tot;
}

// One fixed line of the consolidated table. `item` names the account list of a ledger line and
// usually equals `ordem`; it is separate because two lines share ORDEM 95 and need the distinct
// lists 95 and 95.1.
struct LinhaDef {
    int ordem, pagina, grupo;
    const char *tipo;
    int linhama;
    enum Valor { Razao, Zero, Formula } valor;
    const char *exportar, *nome, *sigap;
    double item = 0;
};

} // namespace

// The ledger and cash statements apply the lists inside SQL, so they don't depend on the maps
// being filled first. The maps serve Calcula, which uses them to assign each group to its lines.
LeituraAnx2 LeAnx2(TSQLConnection &conexao, const TAnx2Parametros &p, Anx2Estatisticas *est)
{
    LeituraAnx2 r;
    le(conexao, kSqlListas, p, est, [&](TSQLQuery &q) {
        // Fields are read by position, so the SELECT order must match. Accounts are trimmed here
        // and in `grupo` alike, because a padded code on one side would never match in the set
        // lookup.
        const QString anexo = q.Fields()[0]->AsString().trimmed();
        const int item = chaveItem(num(q.Fields()[1].get()));
        const QString balco = q.Fields()[2]->AsString().trimmed();
        (anexo == kListas ? r.contas : r.contasPr)[item].insert(balco);
    });
    const QString entidadeRazao = p.entidade.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (C.EMPRESA = :EMPRESA) ");
    // The three grouping keys must stay the first three columns, since the statements end in GROUP
    // BY 1, 2, 3. The text stops at WHERE and needs a condition without a leading AND next. A null
    // IE falls to the ELSE branch and isn't an opening entry.
    const QString agrupa = QStringLiteral(
        "SELECT C.BALCO, CASE WHEN C.IE <= 3 THEN 1 ELSE 0 END AS ABERTURA, EXTRACT(MONTH FROM C.DATAE) AS MES, "
        "CAST(COALESCE(SUM(C.CREDI), 0) AS DOUBLE PRECISION) AS CREDI, "
        "CAST(COALESCE(SUM(C.DEBIT), 0) AS DOUBLE PRECISION) AS DEBIT "
        "FROM CONDIA_TCE C INNER JOIN CONPLA_TCE P ON (P.BALCO = C.BALCO) "
        "INNER JOIN TABEMPRESA T ON (T.EMPRESA = C.UG) WHERE ");
    // Shared by both ledger statements and the cash book, which therefore have to return account,
    // opening flag, month, credit and debit in this order.
    auto grupo = [](TSQLQuery &q) {
        GrupoRazao g;
        g.balco = q.Fields()[0]->AsString().trimmed();
        g.abertura = q.Fields()[1]->AsInteger() == 1;
        g.mes = q.Fields()[2]->AsInteger();
        g.credi = num(q.Fields()[3].get());
        g.debit = num(q.Fields()[4].get());
        return g;
    };
    // Without the pension regime: its entities, and the pension fund's entries, left out.
    QString sql = agrupa + QStringLiteral("((T.TIPO <> 8) OR (T.TIPO IS NULL)) ");
    // This excludes the very entries that the pension statement below adds with the same LIKE. The
    // two conditions are complements, so a fund entry booked in an ordinary entity moves to the
    // pension table and isn't counted in both.
    if (!p.vinculo.isEmpty())
        sql += QStringLiteral(" AND NOT (") + kFundoRazao + QStringLiteral(" LIKE :VINCULO) ");
    sql += entidadeRazao + existeLista(kListas, QStringLiteral("C.BALCO")) + QStringLiteral(" GROUP BY 1, 2, 3");
    le(conexao, sql, p, est, [&](TSQLQuery &q) { r.razao.push_back(grupo(q)); });
    // The pension regime: its entities' entries and the pension fund's.
    sql = agrupa + QStringLiteral("((T.TIPO = 8)");
    if (!p.vinculo.isEmpty())
        sql += QStringLiteral(" OR (") + kFundoRazao + QStringLiteral(" LIKE :VINCULO)");
    // The bracket closes the OR group before the entity filter is appended. Without it, AND would
    // bind to the fund condition alone and pension entities would escape the entity filter.
    sql += QStringLiteral(") ") + entidadeRazao + existeLista(kListasPr, QStringLiteral("C.BALCO")) +
           QStringLiteral(" GROUP BY 1, 2, 3");
    le(conexao, sql, p, est, [&](TSQLQuery &q) { r.razaoPr.push_back(grupo(q)); });
    // The pension cash book, by the court account of its bank accounts.
    sql = QStringLiteral(
        "SELECT D.BALCO_TCE, CASE WHEN EXTRACT(DAY FROM G.DTLAN) <= 1 AND EXTRACT(MONTH FROM G.DTLAN) <= 1 THEN 1 ELSE 0 END, "
        "EXTRACT(MONTH FROM G.DTLAN), CAST(COALESCE(SUM(G.CREDI), 0) AS DOUBLE PRECISION), "
        "CAST(COALESCE(SUM(G.DEBIT), 0) AS DOUBLE PRECISION) "
        "FROM ORDCAI G INNER JOIN DESCON D ON (D.CONTA = G.CONTA) INNER JOIN TABEMPRESA T ON (T.EMPRESA = D.EMPRESA) "
        "WHERE ((T.TIPO = 8)");
    if (!p.vinculo.isEmpty())
        sql += QStringLiteral(" OR (") + kFundoCaixa + QStringLiteral(" LIKE :VINCULO)");
    sql += QStringLiteral(") ");
    if (!p.entidade.trimmed().isEmpty())
        sql += QStringLiteral(" AND (D.EMPRESA = :EMPRESA) ");
    // A bank account whose BALCO_TCE is null matches no list, so its movements stay out of the
    // table.
    sql += existeLista(kListasPr, QStringLiteral("D.BALCO_TCE")) + QStringLiteral(" GROUP BY 1, 2, 3");
    le(conexao, sql, p, est, [&](TSQLQuery &q) { r.caixaPr.push_back(grupo(q)); });
    return r;
}

// ------------------------------------------------------------ consolidated

void TRGF_ANX2::Soma_Linhas(std::vector<LinhaAnx2> &linhas, int alvo, const QString &formula, int)
{
    // The totals are complete before the target is written, so a formula may include its own
    // target among the operands.
    const std::array<double, 4> t = avalia<LinhaAnx2, 4>(
        linhas, formula, [](const LinhaAnx2 &l) { return l.ordem; },
        [](LinhaAnx2 &l) -> std::array<double, 4> & { return l.v; });
    for (LinhaAnx2 &l : linhas)
        if (l.ordem == alvo) {
            for (size_t k = 0; k < 4; ++k)
                l.v[k] = r2(t[k]);
            // Stops at the first line with the target ORDEM. If there is none, the lines are left
            // as they were.
            return;
        }
}

std::vector<LinhaAnx2> TRGF_ANX2::Calcula(const LeituraAnx2 &l, const TAnx2Consolidado &p, std::array<double, 4> *deducoesOut)
{
    using V = LinhaDef::Valor;
    static const LinhaDef defs[] = {
        {1, 1, 1, "", 0, V::Formula, "DIVCONSOLI", "DÍVIDA CONSOLIDADA - DC (I)", "0202010100000000"},
        {2, 1, 1, "C", 13, V::Razao, "DIVMOBILIA", "  Dívida Mobiliária", "0202010101000000", 2},
        {3, 1, 1, "C", 0, V::Formula, "DIVCONTRAT", "  Dívida Contratual", "0202010102000000"},
        {4, 1, 1, "C", 15, V::Razao, "INTERNA", "     Interna", "0202010102010000", 4},
        {5, 1, 1, "C", 16, V::Zero, "", "     Externa", "0202010102020000"},
        {6, 1, 1, "C", 17, V::Razao, "PRECATPOST", "  Precatórios posteriores a 05/05/2000 (inclusive)", "0202010103000000", 6},
        {7, 1, 1, "C", 18, V::Razao, "OUTRASDVI", "  Outras Dívidas", "0202010104000000", 7},
        {20, 1, 1, "D", 0, V::Formula, "", "DEDUÇÕES (II)", "0202010200000000"},
        {21, 1, 1, "D", 20, V::Razao, "ATIVODISPO", "  Disponibilidade de Caixa Bruta", "0202010201000000", 21},
        {22, 1, 1, "D", 21, V::Razao, "HAVERFINAN", "  Demais Haveres Financeiros", "0202010202000000", 22},
        {23, 1, 1, "C", 22, V::Razao, "RESTPSPGAR", "  (-) Restos a Pagar Processados", "0202010203000000", 23},
        {30, 1, 2, "D", 0, V::Formula, "", "DÍV. CONSOLID. LÍQUIDA (DCL) (III)=(I-II)", "0202010300000000"},
        {40, 1, 3, "D", 24, V::Zero, "", "RECEITA CORRENTE LÍQUIDA - RCL", "0202010400000000"},
        {50, 1, 4, "D", 0, V::Zero, "", "% DA DC SOBRE A RCL (I/RCL)", "0202010500000000"},
        {60, 1, 5, "D", 0, V::Zero, "", "% DA DCL SOBRE A RCL (III/RCL)", "0202010600000000"},
        {70, 1, 6, "D", 0, V::Zero, "", "LIMITE DEFINIDO POR RES. DO SENADO FEDERAL - (120%)", "0202010700000000"},
        {71, 1, 7, "D", 0, V::Zero, "", "LIMITE DE ALERTA - (108%)", "0202010800000000"},
        {80, 2, 1, "C", 0, V::Formula, "", "DÍVIDA CONTRATUAL (IV=V+VI+VII+VIII)", "0202020100000000"},
        {85, 2, 1, "C", 33, V::Zero, "DIVCONTPPP", "DÍVIDA DE PPP (V)", "0202020200000000"},
        {90, 2, 1, "C", 0, V::Formula, "", "PARCELAMENTO DE DÍVIDAS (VI)", "0202020300000000"},
        {91, 2, 1, "C", 35, V::Razao, "FEDERAIS", "   De Tributos", "0202020301000000", 91},
        {92, 2, 1, "C", 0, V::Formula, "", "   De Contribuições Sociais", "0202020302000000"},
        {93, 2, 1, "C", 37, V::Razao, "INSS", "      Previdenciárias", "0202020302010000", 93},
        {94, 2, 1, "C", 38, V::Razao, "D+ SOCIAIS", "      Demais Contribuições Sociais", "0202020302020000", 94},
        {95, 2, 1, "C", 39, V::Razao, "FGTS", "   Do FGTS", "0202020304000000", 95},
        {95, 2, 1, "C", 40, V::Razao, "", "   Com Instituição Não Financeira", "0202020305000000", 95.1},
        {96, 2, 1, "C", 0, V::Formula, "DIVINST", "DÍVIDA COM INSTITUIÇÃO FINANCEIRA (VII)", "0202020400000000"},
        {97, 2, 1, "C", 42, V::Razao, "", "  Interna", "0202020401000000", 97},
        {98, 2, 1, "C", 43, V::Razao, "", "  Externa", "0202020402000000", 98},
        {100, 2, 1, "C", 44, V::Razao, "", "DEMAIS DÍVIDAS CONTRATUAIS (VIII)", "0202020500000000", 100},
        {120, 3, 1, "C", 48, V::Razao, "PRECATANTE", "PRECATÓRIOS ANTERIORES A 05/05/2000", "0202030100000000", 120},
        {130, 3, 1, "C", 49, V::Zero, "", "INSUFICIÊNCIA FINANCEIRA", "0202030200000000"},
        {140, 3, 1, "C", 50, V::Razao, "OUTOBRIGAC", "DEPÓSITOS", "0202030300000000", 140},
        {150, 3, 1, "C", 51, V::Razao, "", "RP PROCESSADOS DE EXERCÍCIOS ANTERIORES", "0202030400000000", 150},
        {160, 3, 1, "C", 52, V::Razao, "", "ANTECIPAÇÃO DE RECEITA ORÇAMENTÁRIA - ARO", "0202030500000000", 160},
    };
    // The months each column reaches (0: the column stays 0).
    const int m = p.dataFinal.month();
    // Four-month example: April gives {4, 0, 0}, August {4, 8, 0} and December {4, 8, 12}. By
    // semester, June gives {6, 0, 0} and December {6, 12, 0}. The first limit doesn't depend on
    // the month.
    std::array<int, 3> limite{};
    if (p.semestral) {
        limite = {6, m == 12 ? 12 : 0, 0};
    } else {
        limite = {4, (m == 8 || m == 12) ? 8 : 0, m == 12 ? 12 : 0};
    }
    // A divisor of 0 means no scaling and avoids dividing by zero.
    const int divisor = p.divisor == 0 ? 1 : p.divisor;
    std::vector<LinhaAnx2> linhas;
    std::array<double, 4> deducoes{};
    auto formula = [&](int alvo, const QString &f) {
        Soma_Linhas(linhas, alvo, f);
        if (alvo != 20)
            return;
        for (LinhaAnx2 &x : linhas)
            if (x.ordem == 20) {
                deducoes = x.v;
                for (double &v : x.v)
                    if (v < 0)
                        v = 0;
            }
    };
    for (const LinhaDef &d : defs) {
        LinhaAnx2 x;
        x.pagina = d.pagina;
        x.grupo = d.grupo;
        x.ordem = d.ordem;
        x.linhama = d.linhama;
        x.tipo = QString::fromLatin1(d.tipo);
        x.nome = QString::fromUtf8(d.nome);
        x.exportar = QString::fromUtf8(d.exportar);
        x.sigap = QString::fromLatin1(d.sigap);
        if (d.valor == V::Razao) {
            // An item without accounts gives an empty set, and the line then shows 0 instead of
            // failing.
            const QSet<QString> contas = l.contas.value(chaveItem(d.item));
            auto col = [&](const std::function<bool(const GrupoRazao &)> &cond) {
                // Each line is scaled and rounded before any subtotal is taken, so subtotals add
                // the amounts as printed and not the exact ones.
                return r2(saldo(soma(l.razao, contas, cond), x.tipo) / divisor);
            };
            x.v[0] = col([](const GrupoRazao &g) { return g.abertura; });
            // The test looks at the month alone, so opening entries belong to the period balance
            // as well. An opening balance of 100 in January and a movement of 40 in March give 140
            // for limit 4. Columns with limit 0 keep their initial 0.
            for (size_t k = 0; k < 3; ++k)
                if (limite[k] > 0)
                    x.v[k + 1] = col([lim = limite[k]](const GrupoRazao &g) { return g.mes <= lim; });
            // Format 'g' drops needless decimals, so the item reads "2" or "95.1" in the text.
            // That text is stored with the line as information; nothing in this function runs it.
            const QString item = QString::number(d.item, 'g', 6);
            x.filtro = QStringLiteral("SELECT COALESCE(SUM(CONDIA_TCE.CREDI),0) AS CREDI, COALESCE(SUM(CONDIA_TCE.DEBIT),0) AS DEBIT "
                                      "FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON (CONPLA_TCE.BALCO = CONDIA_TCE.BALCO) "
                                      "INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = CONDIA_TCE.UG) WHERE "
                                      "((TABEMPRESA.TIPO <> 8) OR (TABEMPRESA.TIPO IS NULL)) "
                                      "  AND (EXTRACT(MONTH FROM CONDIA_TCE.DATAE) <= %1) "
                                      " AND (EXISTS (SELECT S.BALCO FROM STN_SQL S WHERE S.ANEXO = 'RGF02' AND S.EXERCICIO = "
                                      "(SELECT FIRST 1 CADCLI.MEXER FROM CADCLI) AND S.ITEM = %2 AND S.BALCO = CONDIA_TCE.BALCO "
                                      "AND S.TIPO IN ('U','S') )) ")
                           .arg(limite[0])
                           .arg(item);
        } else if (d.ordem == 130) {
            for (size_t k = 0; k < 4; ++k)
                x.v[k] = deducoes[k] < 0 ? -deducoes[k] : 0;
        }
        linhas.push_back(x);
        // Two rows carry ORDEM 95, and subtotal 90 has to wait for the second, or the balance of
        // list 95.1 would be left out.
        const bool segunda95 = d.ordem == 95 && d.item > 95.0;
        if (d.ordem == 23)
            formula(20, QStringLiteral("21+22+23-"));
        else if (d.ordem == 94)
            formula(92, QStringLiteral("93+94+"));
        else if (segunda95)
            formula(90, QStringLiteral("91+92+95+"));
        else if (d.ordem == 98)
            formula(96, QStringLiteral("97+98+"));
        else if (d.ordem == 100) {
            formula(80, QStringLiteral("85+90+96+100+"));
            formula(3, QStringLiteral("4+5+"));
            formula(1, QStringLiteral("2+3+6+7+"));
            formula(30, QStringLiteral("1+20-"));
        }
    }
    // The caller receives the signed deductions, before negatives were raised to 0, and may pass
    // null if it doesn't want them.
    if (deducoesOut)
        *deducoesOut = deducoes;
    return linhas;
}

void TRGF_ANX2::DefineCampos(TClientDataSet &cds)
{
    DefineColunas(cds, {{"PAGINA", ftInteger},
                        {"GRUPO", ftInteger},
                        {"ORDEM", ftInteger},
                        {"LINHAMA", ftInteger},
                        {"NOME", ftString, 80},
                        {"EXPORTAR", ftString, 10},
                        {"EXER_ANT", ftFloat},
                        {"QUADR1", ftFloat},
                        {"QUADR2", ftFloat},
                        {"QUADR3", ftFloat},
                        {"TIPOGERACAO", ftString, 1},
                        {"SEMESTRE", ftInteger},
                        {"UNIDADE", ftInteger},
                        {"SIGAPLRF_RO", ftString, 40},
                        {"FILTRO", ftString, 1024}});
}

// Appends to whatever the dataset holds, so the columns must exist beforehand; GeraQuadro creates
// them with DefineCampos.
void TRGF_ANX2::Preenche(TClientDataSet &cds, const std::vector<LinhaAnx2> &linhas, const TAnx2Consolidado &p)
{
    for (const LinhaAnx2 &l : linhas) {
        cds.Append();
        // Columns not set explicitly below are left to this shared writer, which must run while
        // the appended row is still open.
        EscreveLinhaPeriodo(cds, l);
        cds.FieldByName(QStringLiteral("PAGINA"))->SetAsInteger(l.pagina);
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        cds.FieldByName(QStringLiteral("TIPOGERACAO"))->SetAsString(p.tipoGeracao);
        cds.FieldByName(QStringLiteral("SEMESTRE"))->SetAsInteger(p.semestre);
        // Stores the divisor as given: a 0 stays 0 here, although Calcula treated it as 1.
        cds.FieldByName(QStringLiteral("UNIDADE"))->SetAsInteger(p.divisor);
        cds.Post();
    }
}

void TRGF_ANX2::GeraQuadro(rreo::IStoredTables &store, const LeituraAnx2 &l, const TAnx2Consolidado &p, TClientDataSet &CDS)
{
    DefineCampos(CDS);
    Preenche(CDS, Calcula(l, p), p);
    store.save(kAnx2Engine, CDS);
}

// ------------------------------------------------------------ pension regime

std::vector<LinhaAnx2Pr> TRGF_ANX2_PR::Calcula(const LeituraAnx2 &l, const TAnx2Previdencia &p)
{
    // A smaller counterpart of LinhaDef. It has no item field because here the list number is
    // always the line's own `seq`.
    struct Def {
        int seq, grupo;
        const char *tipo;
        int linhama;
        int valor; // 0 ledger, 1 cash book, 2 formula
        const char *exportar, *nome, *sigap;
    };
    static const Def defs[] = {
        {1, 1, "C", 0, 2, "", "DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (IX)", "0202050100000000"},
        {2, 1, "C", 58, 0, "PASSATUAPS", "   Passivo Atuarial", "0202050101000000"},
        {3, 1, "C", 59, 0, "DEMDIVIDPS", "   Outras Dívidas", "0202050102000000"},
        {4, 1, "D", 0, 2, "", "DEDUÇÕES (X)", "0202050200000000"},
        {5, 1, "D", 0, 1, "ATVDISPOPS", "   Disponibilidade de Caixa Bruta", "0202050201000000"},
        {6, 1, "D", 62, 0, "INVESTIMPS", "   Investimentos", "0202050202000000"},
        {7, 1, "D", 63, 0, "HAVFINANPS", "   Demais Haveres Financeiros", "0202050203000000"},
        {8, 1, "C", 64, 0, "RESTOANOPS", "   (-) Restos a Pagar Processados", "0202050204000000"},
        {9, 3, "C", 0, 2, "", "DÍVIDA CONSOLIDADA LÍQUIDA PREVIDENCIÁRIA (XI)=(IX-X)", "0202050400000000"},
    };
    // Unlike the consolidated table, whose limits are fixed period ends, this one takes the
    // period's first and last months directly from the dates.
    const int s = p.dataInicial.month(), e = p.dataFinal.month();
    const int divisor = p.divisor == 0 ? 1 : p.divisor;
    std::vector<LinhaAnx2Pr> linhas;
    // Does the job of Soma_Linhas for three columns, with lines found by `seq`. No line is clamped
    // here: a debt of 200 with deductions of -50 gives a net debt of 250.
    auto formula = [&](int alvo, const QString &f) {
        const std::array<double, 3> t = avalia<LinhaAnx2Pr, 3>(
            linhas, f, [](const LinhaAnx2Pr &x) { return x.seq; },
            [](LinhaAnx2Pr &x) -> std::array<double, 3> & { return x.v; });
        for (LinhaAnx2Pr &x : linhas)
            if (x.seq == alvo)
                for (size_t k = 0; k < 3; ++k)
                    x.v[k] = r2(t[k]);
    };
    for (const Def &d : defs) {
        LinhaAnx2Pr x;
        x.seq = d.seq;
        x.grupo = d.grupo;
        x.tipo = QString::fromLatin1(d.tipo);
        x.linhama = d.linhama;
        x.nome = QString::fromUtf8(d.nome);
        x.exportar = QString::fromLatin1(d.exportar);
        x.sigap = QString::fromLatin1(d.sigap);
        if (d.valor != 2) {
            const QSet<QString> contas = l.contasPr.value(d.seq * 100);
            const bool caixa = d.valor == 1;
            const std::vector<GrupoRazao> &gs = caixa ? l.caixaPr : l.razaoPr;
            // The cash book's balance is money in less money out, whatever the line's kind.
            const QString tipo = caixa ? QStringLiteral("C") : x.tipo;
            auto col = [&](const std::function<bool(const GrupoRazao &)> &cond) {
                return r2(saldo(soma(gs, contas, cond), tipo) / divisor);
            };
            x.v[0] = col([](const GrupoRazao &g) { return g.abertura; });
            // A period starting in January has no earlier months, and the month test would give 0,
            // so the opening balance is used. For a period starting in May, months 1 to 4 are
            // summed, opening entries among them.
            x.v[1] = s < 2 ? x.v[0] : col([s](const GrupoRazao &g) { return g.mes < s; });
            // Cumulative from the start of the year to the end month, not the movement of the
            // period alone.
            x.v[2] = col([e](const GrupoRazao &g) { return g.mes <= e; });
            x.filtro = caixa ? QStringLiteral("ORDCAI G INNER JOIN DESCON ON DESCON.CONTA = G.CONTA: "
                                              "EXTRACT(MONTH FROM G.DTLAN) <= %1, RGF02_PR item %2")
                                   .arg(e)
                                   .arg(d.seq)
                             : QStringLiteral("CONDIA_TCE: EXTRACT(MONTH FROM CONDIA_TCE.DATAE) <= %1, RGF02_PR item %2")
                                   .arg(e)
                                   .arg(d.seq);
        }
        linhas.push_back(x);
        if (d.seq == 3)
            formula(1, QStringLiteral("2+3+"));
        else if (d.seq == 8)
            formula(4, QStringLiteral("5+6+7+8-"));
        else if (d.seq == 9)
            formula(9, QStringLiteral("1+4-"));
    }
    return linhas;
}

// TIPO has two characters because Preenche writes "PR" in it.
void TRGF_ANX2_PR::DefineCampos(TClientDataSet &cds)
{
    DefineColunas(cds, {{"SEQ", ftInteger},
                        {"LINHAMA", ftInteger},
                        {"GRUPO", ftInteger},
                        {"TIPO", ftString, 2},
                        {"NOME", ftString, 80},
                        {"EXPORTAR", ftString, 10},
                        {"TIPOGERACAO", ftString, 1},
                        {"EXER_ANT", ftFloat},
                        {"BIM_ANT", ftFloat},
                        {"BIM_ATUAL", ftFloat},
                        {"SIGAPLRF_RO", ftString, 40},
                        {"FILTRO", ftString, 1024}});
}

// Like its consolidated counterpart, it appends without clearing and expects the columns to be
// there.
void TRGF_ANX2_PR::Preenche(TClientDataSet &cds, const std::vector<LinhaAnx2Pr> &linhas, const TAnx2Previdencia &p)
{
    for (const LinhaAnx2Pr &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhama);
        cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        // The same mark goes on each row; the line's own "C" or "D" is used for the sign in
        // Calcula and isn't stored.
        cds.FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("PR"));
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        cds.FieldByName(QStringLiteral("TIPOGERACAO"))->SetAsString(p.tipoGeracao);
        cds.FieldByName(QStringLiteral("EXER_ANT"))->SetAsFloat(l.v[0]);
        cds.FieldByName(QStringLiteral("BIM_ANT"))->SetAsFloat(l.v[1]);
        cds.FieldByName(QStringLiteral("BIM_ATUAL"))->SetAsFloat(l.v[2]);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        cds.Post();
    }
}

} // namespace rgf
