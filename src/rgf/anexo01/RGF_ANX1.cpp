/*
 * Builds the lines of the personnel-expense statement from the accounting database, with twelve
 * months and an unpaid amount per line. A run reads the settings, loads the postings as grouped
 * sums held in memory, then makes a line by summing the groups that pass its conditions. One kind
 * of run gives the whole statement with subtotals; the other gives just the detail lines, seen
 * against a window start date. Settings come first because queries, entity tests and line choices
 * depend on them, and a subtotal must follow the lines it adds. The lines can then go into a
 * dataset and be stored.
 */
#include "rgf/anexo01/RGF_ANX1.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/Formulas.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QHash>

#include <functional>

namespace rgf {

using rreo::PercorreConsulta;
using rreo::ValorOuZero;

// The whole text has to match: '_' takes exactly one character, '%' any run including none, and
// case counts. Against "3.1.__.01%", the text "3.1.90.01.05" matches, while "3.1.90" ends before
// the pattern does and fails. An empty text matches only an empty pattern or one made of '%'.
bool ComoLike(const QString &texto, const QString &padrao)
{
    // Iterative match with backtracking on the last '%'.
    qsizetype t = 0, p = 0, estrela = -1, marca = 0;
    while (t < texto.size()) {
        if (p < padrao.size() && (padrao.at(p) == QLatin1Char('_') || padrao.at(p) == texto.at(t))) {
            ++t;
            ++p;
        } else if (p < padrao.size() && padrao.at(p) == QLatin1Char('%')) {
            // The '%' is first tried as matching nothing: its place is kept in estrela and the
            // text position in marca, so that a later mismatch can come back here.
            estrela = p++;
            marca = t;
        } else if (estrela >= 0) {
            // On a mismatch the last '%' swallows one more character and the rest of the pattern
            // starts over. For "3.1%1" against "3.121", the "1" fails on "2", so the '%' widens to
            // "2" and the final "1" then matches.
            p = estrela + 1;
            t = ++marca;
        } else {
            // With no '%' behind there is nothing to widen, so the mismatch is final.
            return false;
        }
    }
    // The text is used up, and any '%' still left can match nothing; this is why "3.1" satisfies
    // "3.1%".
    while (p < padrao.size() && padrao.at(p) == QLatin1Char('%'))
        ++p;
    // A remaining literal or '_' means that the text was too short.
    return p == padrao.size();
}

namespace {

using Meses = std::array<double, 12>;

// A group of liquidations (or commitments) as the grouped read returns it.
struct Grupo {
    // The year stays 0 when the query selects none, so a condition on the year can only be put to
    // groups whose query reads ANO.
    int mes = 0, ano = 0;
    // Null and unselected columns both end as empty text here; a condition cannot tell one from
    // the other.
    QString catec, catecAnt, tipoFicha, extra, tpem, vinculo;
    QString tipoEmpenho; // DESPES.TIPO
    // Unset means a posting without an entity, which is not the same as entity 0; entidadeValida
    // treats the two differently.
    std::optional<int> empresa;
    // Set just by the queries that look up the annulled commitment; groups from the other sources
    // keep false.
    bool reversao = false;
    bool vencido = false; // fell due before the monthly window
    double valor = 0;
};

// One list of category patterns used in two ways, to test groups in memory and to write the filter
// text kept with a line, so both come from the same codes.
struct Conjunto {
    QStringList padroes; // LIKE patterns over the category, without the '%'
    // The '%' is added here, so each pattern covers its subdivisions too: "3.1.__.91" takes in
    // "3.1.90.91.23". An empty set contains nothing.
    bool contem(const QString &catec) const
    {
        for (const QString &p : padroes)
            if (ComoLike(catec, p + QLatin1Char('%')))
                return true;
        return false;
    }
    // For the single pattern "3.1.__.91" over DESPES.CATEC this gives (DESPES.CATEC LIKE
    // '3.1.__.91%'). An empty set would give bare parentheses, which is no condition, so check
    // that there are patterns before asking for the text.
    QString sql(const QString &campo) const
    {
        QStringList c;
        for (const QString &p : padroes)
            c << campo + QStringLiteral(" LIKE '") + p + QStringLiteral("%'");
        return QLatin1Char('(') + c.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
};

const Conjunto kInativos{{QStringLiteral("3.1.__.01"), QStringLiteral("3.1.__.03"), QStringLiteral("3.1.__.05"),
                          QStringLiteral("3.1.__.09")}};
// Kept apart from kInativos because 08 alone does not decide: it counts as inactive expense only
// together with the kind "PR".
const Conjunto k08{{QStringLiteral("3.1.__.08")}};
// Line 9 of the AUDESP layout: the pension regime's categories.
const Conjunto kCategoriasAudesp9{{QStringLiteral("3.1.90.01"), QStringLiteral("3.1.90.03"), QStringLiteral("3.1.90.05"),
                                   QStringLiteral("3.1.90.91.23"), QStringLiteral("3.3.90.91.36"),
                                   QStringLiteral("3.3.90.91.45"), QStringLiteral("3.3.90.91.47"),
                                   QStringLiteral("3.3.90.91.53"), QStringLiteral("3.3.90.91.54"),
                                   QStringLiteral("3.3.90.91.56"), QStringLiteral("3.3.90.91.57"),
                                   QStringLiteral("3.3.90.92.02"), QStringLiteral("3.3.90.92.06"),
                                   QStringLiteral("3.3.90.92.12")}};
// RO: the income tax withheld on active personnel's pay, by revenue code from 2013 on.
const QStringList kIrrfDesde2013 = {QStringLiteral("1112.04.31.01"), QStringLiteral("1112.04.31.02"),
                                    QStringLiteral("1112.04.31.03"), QStringLiteral("1112.04.31.04"),
                                    QStringLiteral("1112.04.31.05")};
bool irrfRO(const Grupo &g);

// RO: the indemnity payments (holidays, bonuses, leave).
const Conjunto kVerbasIndenizatorias{{QStringLiteral("3.1.90.11.42"), QStringLiteral("3.1.90.11.44"),
                                      QStringLiteral("3.1.90.11.45"), QStringLiteral("3.1.90.11.47")}};

// These patterns move from the active personnel line to the outsourcing line when the PASEP option
// is on in SP. Only 2012 has the short list of five; any other year, earlier or later, gets the
// fourteen.
QStringList listaPasep(int ano)
{
    if (ano == 2012)
        return {QStringLiteral("3.1.90.16"), QStringLiteral("3.1.90.67"), QStringLiteral("3.1.90.96"),
                QStringLiteral("3.1.20.01.01"), QStringLiteral("3.1.20.03.01")};
    return {QStringLiteral("3.1.90.16"),    QStringLiteral("3.1.90.67"),    QStringLiteral("3.1.90.96"),
            QStringLiteral("3.1.95.16"),    QStringLiteral("3.1.95.67"),    QStringLiteral("3.1.95.96"),
            QStringLiteral("3.1.96.16"),    QStringLiteral("3.1.96.67"),    QStringLiteral("3.1.96.96"),
            QStringLiteral("3.3.90.47.12"), QStringLiteral("3.3.95.47.12"), QStringLiteral("3.3.96.47.12"),
            QStringLiteral("3.1.20.01.01"), QStringLiteral("3.1.20.03.01")};
}

// Trimming lets the one and two letter codes be compared directly even when a fixed-width column
// pads them with blanks; null becomes empty text.
QString texto(const TField *f) { return f->IsNull() ? QString() : f->AsString().trimmed(); }

// A posting of the income tax withheld on active personnel's pay (RO).
bool irrfRO(const Grupo &g)
{
    // Until 2012 the whole 1112.04.31 branch counts; from 2013 only its subdivisions 01 to 05. So
    // 1112.04.31.06 is taken in 2012 and refused in 2013. The group must carry its year, since a
    // year of 0 would fall under the older rule.
    if (g.ano < 2013)
        return g.catec.startsWith(QLatin1String("1112.04.31"));
    for (const QString &c : kIrrfDesde2013)
        if (g.catec.startsWith(c))
            return true;
    return false;
}

// What the engine knows of the database before reading the postings.
struct Contexto {
    // When true, the element 34 patterns are left out of the outsourcing line, which may leave
    // that line with no pattern at all.
    bool elemento34Desconsiderado = false;
    // Chooses the source of the lines made by linhaGenerica: commitments when true, liquidations
    // when false.
    bool empenhadoPR = false;
    bool pasep = false;
    QString uf;
    // A code that is not in the map reads as empty text, so it is neither a chamber ("2") nor a
    // pension entity ("8").
    QHash<int, QString> tipoEntidade; // TABEMPRESA.TIPO by code
};

// Holds the state of a single run. The group vectors and the lines are only appended to, so a
// second run on the same object would add to the first; Calcula and CalculaMensal therefore build
// a new one per call.
class Calculo {
public:
    // The connection and the parameters are held by reference and must outlive the object. The
    // progress pointer may be null and is tested before use.
    Calculo(TSQLConnection &c, const TAnx1Parametros &p, rreo::IProgresso *pr, Anx1Estatisticas *e)
        : con(c), par(p), progresso(pr), est(e)
    {
    }

    std::vector<LinhaAnx1> executa();
    std::vector<LinhaAnx1> executaMensal(const QDate &inicioJanela);

private:
    void leContexto();
    void leLiquidacoes();
    void leEmpenhos();
    void leAPagar();
    void leRazaoSP();
    void leReceitas();
    void leLiquidacoesMensal(const QDate &inicioJanela);
    void leAPagarMensal();
    void leReceitasMensal();

    // The entity condition of the run (none for a consolidated run; the
    // executive leaves out every chamber entity; a chosen chamber only itself).
    bool entidadeValida(const std::optional<int> &empresa) const;
    // Wider than previdenciaEntidade: a group also qualifies through the kind "PR" of its budget
    // allocation, whatever its entity.
    bool previdencia(const Grupo &g) const
    {
        return (g.empresa && ctx.tipoEntidade.value(*g.empresa) == QLatin1String("8")) || g.tipoFicha == QLatin1String("PR");
    }
    // An empty kind is refused as well as "RD", just as the SQL condition TPEM <> 'RD' drops a
    // null.
    bool tpemValido(const Grupo &g) const { return !g.tpem.isEmpty() && g.tpem != QLatin1String("RD"); }

    void linha(int pagina, int grupo, int ordem, const QString &nome, const QString &exportar, const QString &sigap,
               const Meses &m = {}, double restos = 0, const QString &filtro = {});
    void Soma_Linhas_(int alvo, const QString &formula) { TRGF_ANX1::Soma_Linhas(linhas, alvo, formula); }
    Meses somaGrupos(const std::vector<Grupo> &gs, const std::function<bool(const Grupo &)> &cond) const;
    // The generic line: liquidations (or commitments) by month, the unpaid
    // commitments where the period or the layout asks for them.
    void linhaGenerica(int ordem, const QString &nome, const QString &exportar, const QString &sigap,
                       const std::function<bool(const QString &catec, const Grupo &)> &cond, const QString &filtro);

    TSQLConnection &con;
    const TAnx1Parametros &par;
    rreo::IProgresso *progresso;
    Anx1Estatisticas *est;
    Contexto ctx;
    // Which of these are filled depends on the run: commitments under their option, the ledger in
    // SP, the revenue by state and parameters. One that was not read stays empty, and a sum over
    // it is zero.
    std::vector<Grupo> liquidacoes, empenhos, apagar, razao, receitasPR, receitasRO, receitasVinculo;
    // Looks at the entity's type alone. A group without an entity does not qualify, even if its
    // allocation is of kind "PR".
    bool previdenciaEntidade(const Grupo &g) const
    {
        return g.empresa && ctx.tipoEntidade.value(*g.empresa) == QLatin1String("8");
    }
    // Kept in the order the lines are made; Soma_Linhas finds its operands and its target here by
    // their number.
    std::vector<LinhaAnx1> linhas;
};

// The tests go from widest to narrowest, and the first that applies decides. A group without an
// entity passes in a consolidated run or in a chamber run with no chosen entity, and fails
// elsewhere.
bool Calculo::entidadeValida(const std::optional<int> &empresa) const
{
    if (par.Anx1_Consolidado)
        return true;
    // An entity whose code is missing from the table has an empty type and so counts with the
    // executive; only type "2" is left out.
    if (par.Anx1_Poder != QLatin1String("C"))
        return empresa && ctx.tipoEntidade.value(*empresa) != QLatin1String("2");
    const QString escolhida = par.EntidadeSelecionada.trimmed();
    // No chosen entity means that the database is the chamber's own, so nothing needs to be
    // filtered.
    if (escolhida.isEmpty())
        return true;
    return empresa && *empresa == escolhida.toInt();
}

// Must run before any other read: the uf chooses the queries, and the entity types are needed by
// every entity test. The values stay fixed for the rest of the run.
void Calculo::leContexto()
{
    try {
        PercorreConsulta(con, QStringLiteral("SELECT COALESCE(ANX_DP_ELEMENTO_34, 'N') FROM PARAMORC"), est,
                         [&](TSQLQuery &q) { ctx.elemento34Desconsiderado = texto(q.Fields()[0].get()) == QLatin1String("S"); });
    } catch (const std::exception &) {
        // An older database without the option: element 34 counts.
        ctx.elemento34Desconsiderado = false;
    }
    // The PARAMORC option sits in a subselect so that the CADCLI row still comes back when
    // PARAMORC is empty; the option is then null, reads as empty text and stays off.
    PercorreConsulta(con,
                     QStringLiteral("SELECT (SELECT FIRST 1 COALESCE(P.EMPENHADOSPR, 'N') FROM PARAMORC P), "
                                    "C.RGF_DP_PASEP, C.EST FROM CADCLI C"),
                     est, [&](TSQLQuery &q) {
                         ctx.empenhadoPR = texto(q.Fields()[0].get()) == QLatin1String("S");
                         ctx.pasep = texto(q.Fields()[1].get()) == QLatin1String("S");
                         ctx.uf = texto(q.Fields()[2].get());
                     });
    // A state given in the parameters overrides the registered one, so this must follow the CADCLI
    // read that fills ctx.uf.
    if (!par.Anx1_UF.isEmpty())
        ctx.uf = par.Anx1_UF;
    PercorreConsulta(con, QStringLiteral("SELECT EMPRESA, TIPO FROM TABEMPRESA"), est, [&](TSQLQuery &q) {
        ctx.tipoEntidade.insert(q.Fields()[0]->AsInteger(), texto(q.Fields()[1].get()));
    });
}

// One reader serves all the grouped queries. MES and VALOR are taken without a check, so each
// query has to name them exactly so; the other columns are looked up and keep their default when
// the query leaves them out.
Grupo grupoDe(TSQLQuery &q)
{
    Grupo g;
    g.mes = q.FieldByName(QStringLiteral("MES"))->AsInteger();
    if (const TField *f = q.FindField(QStringLiteral("ANO")))
        g.ano = f->AsInteger();
    // The aliases in the SQL are the contract with this reader: a column selected under another
    // name is silently read as empty text.
    auto s = [&](const char *nome) {
        const TField *f = q.FindField(QString::fromLatin1(nome));
        return f ? texto(f) : QString();
    };
    g.catec = s("CATEC");
    g.catecAnt = s("CATEC_ANT");
    g.tipoFicha = s("TIPO");
    g.extra = s("EXTRA");
    g.tpem = s("TPEM");
    g.vinculo = s("VINCULO");
    g.tipoEmpenho = s("TIPO_EMP");
    if (const TField *f = q.FindField(QStringLiteral("VENCIDO")))
        g.vencido = f->AsInteger() != 0;
    // A null entity is left unset instead of becoming 0, so that entidadeValida can refuse it.
    if (const TField *f = q.FindField(QStringLiteral("EMPRESA")); f && !f->IsNull())
        g.empresa = f->AsInteger();
    if (const TField *f = q.FindField(QStringLiteral("REVERSAO")))
        g.reversao = f->AsInteger() != 0;
    g.valor = ValorOuZero(q.FieldByName(QStringLiteral("VALOR")));
    return g;
}

// The liquidations of the personnel expense by month, class, entity and
// kind, grouped by commitment and month before the commitments are joined
// (by a hash join, the "+ 0" on DESPES's key): one read of DESPES instead of
// a key lookup per liquidation; the line's class and the commitment a
// reversal annuls are then looked up per group. The reversal exclusion: a
// liquidation of a negative commitment that annuls a reserve commitment
// ('RD') is flagged, so the lines that leave it out can. `vinculo`: the
// commitment's link, or an empty text; `mensal`: the commitment's own kind
// and whether the liquidation fell due before `inicioJanela` too.
QString sqlLiquidacoes(const QString &vinculo, bool mensal, const QDate &inicioJanela = {})
{
    // In the monthly form the commitment's own kind is read beside the allocation's, under the
    // alias TIPO_EMP, because both columns are called TIPO.
    const QString tipoEmpenho = mensal ? QStringLiteral(" B.TIPO AS TIPO_EMP,") : QString();
    // The doubled quotes in the date format put literal quotes around the date, so 1 May 2023
    // becomes '01.05.2023' before DataSql gets it. The comparison is strict: a liquidation due on
    // the first day of the window is not overdue, and one with no due date gives 0.
    const QString vencido = mensal ? QStringLiteral(", CASE WHEN VENCI < %1 THEN 1 ELSE 0 END AS VENCIDO")
                                         .arg(rreo::DataSql(inicioJanela.toString(QStringLiteral("''dd.MM.yyyy''"))))
                                   : QString();
    // The grouping goes by column position, so these numbers must follow the select list. The
    // monthly form adds the commitment's kind and the overdue flag, which makes ten grouped
    // columns instead of eight; a new column in the inner select needs its position here.
    const QString grupos = mensal ? QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10") : QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8");
    // All the markers are filled by one arg call, so text already put in is not scanned again for
    // markers, and the '%' of LIKE '3.%' is left alone because no digit follows it. The join to
    // the annulled commitment is a LEFT JOIN, so a commitment that annuls none keeps its amount
    // with REVERSAO 0.
    return QStringLiteral("SELECT G.MES, G.ANO, G.CATEC, C.TIPO,%1 C.EMPRESA, C.EXTRA, G.TPEM,"
                          " CASE WHEN G.NEG = 1 AND Y.TPEM = 'RD' THEN 1 ELSE 0 END AS REVERSAO, G.VINCULO%2,"
                          " CAST(SUM(G.VADEM) AS DOUBLE PRECISION) AS VALOR"
                          " FROM (SELECT L.MES, L.ANO, B.CATEC, B.FICHA,%3 B.TPEM, B.PKEMPA,"
                          " CASE WHEN B.VADEM < 0 THEN 1 ELSE 0 END AS NEG, %4 AS VINCULO%5, SUM(L.VADEM) AS VADEM"
                          " FROM (SELECT PKEMP + 0 AS PKEMP, EXTRACT(MONTH FROM DATAE) AS MES, EXTRACT(YEAR FROM DATAE) AS ANO%6,"
                          " SUM(VADEM) AS VADEM FROM VIEWLIQ GROUP BY %7) L"
                          " INNER JOIN DESPES B ON B.PKEMP + 0 = L.PKEMP WHERE B.CATEC LIKE '3.%' GROUP BY %8) G"
                          " INNER JOIN DESDIS C ON C.FICHA = G.FICHA LEFT JOIN DESPES Y ON Y.PKEMP = G.PKEMPA"
                          " GROUP BY %9")
        .arg(mensal ? QStringLiteral(" G.TIPO_EMP,") : QString(), mensal ? QStringLiteral(", G.VENCIDO") : QString(),
             tipoEmpenho, vinculo, mensal ? QStringLiteral(", L.VENCIDO") : QString(), vencido,
             mensal ? QStringLiteral("1, 2, 3, 4") : QStringLiteral("1, 2, 3"), grupos,
             mensal ? QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11") : QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9"));
}

void Calculo::leLiquidacoes()
{
    // The link is read only for the TCE calculation, the one place that tests it. Otherwise a
    // constant empty text keeps the column in its position without splitting the sums into more
    // groups.
    const QString vinculo =
        par.Anx1_ApuracaoTCE ? QStringLiteral("B.VINGRUPO || B.VINCODIGO") : QStringLiteral("CAST('' AS VARCHAR(6))");
    PercorreConsulta(con, sqlLiquidacoes(vinculo, false), est, [&](TSQLQuery &q) { liquidacoes.push_back(grupoDe(q)); });
}

// These groups carry no year, commitment kind or reversal flag, so they fit only conditions on the
// month, category, allocation kind and entity, which is what linhaGenerica asks of them.
void Calculo::leEmpenhos()
{
    PercorreConsulta(con,
                     QStringLiteral("SELECT EXTRACT(MONTH FROM B.DATAE) AS MES, B.CATEC, C.TIPO, C.EMPRESA, "
                                    "CAST(SUM(B.VADEM) AS DOUBLE PRECISION) AS VALOR "
                                    "FROM DESPES B INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                                    "WHERE B.CATEC LIKE '3.%' GROUP BY 1, 2, 3, 4"),
                     est, [&](TSQLQuery &q) { empenhos.push_back(grupoDe(q)); });
}

// The balance is taken at 31 December of the registered exercise, for example '31.12.2023' when
// MEXER is 2023, and is always placed in month 12. Both categories are selected, because a
// commitment from an earlier exercise may have just the old one.
void Calculo::leAPagar()
{
    PercorreConsulta(con,
                     QStringLiteral("SELECT 12 AS MES, B.CATEC, B.CATEC_ANT, C.TIPO, C.EMPRESA, "
                                    "CAST(SUM(A.NPROCESSADO) AS DOUBLE PRECISION) AS VALOR "
                                    "FROM CALCULA_APAGAR('31.12.' || (SELECT MEXER FROM CADCLI)) A "
                                    "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                                    "WHERE COALESCE(B.CATEC, B.CATEC_ANT) LIKE '3.%' GROUP BY 1, 2, 3, 4, 5"),
                     est, [&](TSQLQuery &q) { apagar.push_back(grupoDe(q)); });
}

void Calculo::leRazaoSP()
{
    PercorreConsulta(con,
                     QStringLiteral("SELECT EXTRACT(MONTH FROM P.DATAE) AS MES, EXTRACT(YEAR FROM P.DATAE) AS ANO, "
                                    "P.UG AS EMPRESA, CAST(SUM(P.CREDI - P.DEBIT) AS DOUBLE PRECISION) AS VALOR "
                                    "FROM CONDIA_TCE P WHERE P.BALCO LIKE '451320101%' AND P.IE <= 33 "
                                    "GROUP BY 1, 2, 3"),
                     est, [&](TSQLQuery &q) { razao.push_back(grupoDe(q)); });
}

// Called after leContexto, since the state decides what is read. The PR sum has its whole filter
// in the SQL and depends on the state alone; the other two reads also need the TCE calculation.
void Calculo::leReceitas()
{
    if (ctx.uf == QLatin1String("PR"))
        PercorreConsulta(con,
                         QStringLiteral("SELECT EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, "
                                        "CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) AS VALOR "
                                        "FROM RECEIT INNER JOIN RECDIS R ON R.FICHA = RECEIT.FICHA "
                                        "WHERE R.EXTRA = 'S' AND R.BALCO_TCE LIKE '2188101040%' GROUP BY 1"),
                         est, [&](TSQLQuery &q) { receitasPR.push_back(grupoDe(q)); });
    if (!par.Anx1_ApuracaoTCE)
        return;
    if (ctx.uf == QLatin1String("RO"))
        PercorreConsulta(con,
                         QStringLiteral("SELECT EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, "
                                        "EXTRACT(YEAR FROM RECEIT.DTLAN) AS ANO, RECDIS.EMPRESA, "
                                        "RECDIS.CODRE AS CATEC, CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) AS VALOR "
                                        "FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                                        "WHERE RECDIS.EXTRA = 'N' AND RECDIS.CODRE LIKE '1112.04.31%' "
                                        "GROUP BY 1, 2, 3, 4"),
                         est, [&](TSQLQuery &q) { receitasRO.push_back(grupoDe(q)); });
    if (par.IndicadorRD != QLatin1String("D"))
        PercorreConsulta(con,
                         QStringLiteral("SELECT EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, "
                                        "R.VINGRUPO || R.VINCODIGO AS VINCULO, "
                                        "CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) AS VALOR "
                                        "FROM RECEIT INNER JOIN RECDIS R ON R.FICHA = RECEIT.FICHA GROUP BY 1, 2"),
                         est, [&](TSQLQuery &q) { receitasVinculo.push_back(grupoDe(q)); });
}

// Adds up unrounded amounts, leaving the rounding to linha. A group whose month is outside 1 to
// 12, such as the 0 of a missing month, is skipped, which also keeps the index inside the array.
Meses Calculo::somaGrupos(const std::vector<Grupo> &gs, const std::function<bool(const Grupo &)> &cond) const
{
    Meses m{};
    for (const Grupo &g : gs)
        if (g.mes >= 1 && g.mes <= 12 && cond(g))
            m[size_t(g.mes - 1)] += g.valor;
    return m;
}

// The single place where a line is added, so dividing and rounding happen once for each line. The
// subtotals are made later from these rounded amounts and therefore agree with what the lines
// show.
void Calculo::linha(int pagina, int grupo, int ordem, const QString &nome, const QString &exportar,
                    const QString &sigap, const Meses &m, double restos, const QString &filtro)
{
    LinhaAnx1 l;
    l.pagina = pagina;
    l.grupo = grupo;
    l.ordem = ordem;
    l.nome = nome;
    l.exportar = exportar;
    l.sigap = sigap;
    // Cut to the width of the FILTRO column in DefineCampos; the two numbers must change together.
    l.filtro = filtro.left(1024);
    // A divisor of zero or less is taken as 1, which avoids a division by zero. With 1000, an
    // amount of 1234567.89 becomes 1234.57.
    const double d = par.Anx1_Divisor > 0 ? par.Anx1_Divisor : 1;
    for (size_t i = 0; i < 12; ++i)
        l.valores[i] = ARREDONDA(2, m[i] / d);
    l.restos = ARREDONDA(2, restos / d);
    linhas.push_back(l);
    if (progresso)
        progresso->Avanca();
}

// The condition gets the category as a separate argument because, for unpaid commitments, it may
// have to be tested on the earlier exercise's category rather than on the group's own.
void Calculo::linhaGenerica(int ordem, const QString &nome, const QString &exportar, const QString &sigap,
                            const std::function<bool(const QString &, const Grupo &)> &cond, const QString &filtro)
{
    const bool dezembro = par.Anx1_MesFinal == 12;
    auto naCategoria = [&](const Grupo &g) { return entidadeValida(g.empresa) && cond(g.catec, g); };
    // The unpaid commitments: the category as the commitment has it, or as
    // the commitment of an earlier exercise had it.
    auto apagarComAnterior = [&] {
        // Falls back to the earlier category just when the current one is empty; a commitment that
        // has both is judged by the current one.
        double r = 0;
        for (const Grupo &g : apagar)
            if (entidadeValida(g.empresa) && cond(g.catec.isEmpty() ? g.catecAnt : g.catec, g))
                r += g.valor;
        return r;
    };
    auto apagarPelaCategoria = [&] {
        // The AUDESP variant has no fallback: a commitment known only by its earlier category is
        // left out.
        double r = 0;
        for (const Grupo &g : apagar)
            if (!g.catec.isEmpty() && entidadeValida(g.empresa) && cond(g.catec, g))
                r += g.valor;
        return r;
    };
    Meses m{};
    double restos = 0;
    // When commitments are the source, what was committed but not liquidated is already in the
    // months, so the unpaid amount is shown in its own column in December and never added to a
    // month.
    if (ctx.empenhadoPR) {
        m = somaGrupos(empenhos, naCategoria);
        if (dezembro)
            restos = apagarComAnterior();
    } else {
        m = somaGrupos(liquidacoes, naCategoria);
        // In the AUDESP layout these three lines show their unpaid commitments in any month, which
        // is why executa also loads them for that layout before December.
        const bool audesp = par.Anx1_AUDESP && (ordem == 2 || ordem == 4 || ordem == 7);
        if (audesp)
            restos = apagarPelaCategoria();
        else if (dezembro || par.Anx1_ExercicioAnterior)
            restos = apagarComAnterior();
        // The previous exercise's December also counts what was left
        // unliquidated at its end.
        if (par.Anx1_ExercicioAnterior)
            m[11] = ARREDONDA(2, m[11] + restos);
    }
    linha(1, 1, ordem, nome, exportar, sigap, m, restos, filtro);
}

std::vector<LinhaAnx1> Calculo::executa()
{
    leContexto();
    if (ctx.empenhadoPR)
        leEmpenhos();
    leLiquidacoes();
    // The unpaid commitments at the year's end count only at the year's end,
    // in the previous exercise's run, in the AUDESP layout, and in line 9's
    // December outside SP; an SP run before December never reads them.
    if (par.Anx1_MesFinal == 12 || par.Anx1_ExercicioAnterior || par.Anx1_AUDESP || ctx.uf != QLatin1String("SP"))
        leAPagar();
    if (ctx.uf == QLatin1String("SP"))
        leRazaoSP();
    leReceitas();

    const bool sp = ctx.uf == QLatin1String("SP");
    const bool pr = ctx.uf == QLatin1String("PR");
    const bool ro = ctx.uf == QLatin1String("RO");
    const bool pi = ctx.uf == QLatin1String("PI");
    // The additional TCE lines exist only for these two states, whatever the parameter says
    // elsewhere.
    const bool tce = par.Anx1_ApuracaoTCE && (ro || pi);
    const int ano = par.Anx1_Ano;

    // The outsourcing line's categories (and, with PASEP, the PASEP list
    // that the active personnel line then leaves out).
    Conjunto terceirizacao;
    QString sufixo;
    if (!ctx.elemento34Desconsiderado)
        terceirizacao.padroes << (sp ? QStringLiteral("3.3.90.34") : QStringLiteral("3.3.__.34"));
    Conjunto pasep;
    if (sp && ctx.pasep) {
        pasep.padroes = listaPasep(ano);
        terceirizacao.padroes << pasep.padroes;
        sufixo = QStringLiteral(" (PASEP)");
    }
    auto inativo = [](const QString &c, const Grupo &g) {
        return kInativos.contem(c) || (k08.contem(c) && g.tipoFicha == QLatin1String("PR"));
    };

    linha(1, 1, 1, QStringLiteral("DESPESA BRUTA COM PESSOAL (I)"), {}, QStringLiteral("0201010100000000"));
    linhaGenerica(2, QStringLiteral("   Pessoal Ativo"), QStringLiteral("PESS-ATIVO"), QStringLiteral("0201010101000000"),
                  [&](const QString &c, const Grupo &g) {
                      return ComoLike(c, QStringLiteral("3.1%")) && !inativo(c, g) && !pasep.contem(c);
                  },
                  QStringLiteral("DESPES.CATEC LIKE '3.1%' AND NOT (INATIVOS)"));
    linhaGenerica(3, QStringLiteral("   Pessoal Inativo e Pensionistas"), QStringLiteral("PESS-INATI"),
                  QStringLiteral("0201010102000000"), inativo, kInativos.sql(QStringLiteral("DESPES.CATEC")));
    const QString nome4 =
        QStringLiteral("   Outras desp. de pessoal decorrentes de contratos de terceirização ") + sufixo;
    // With no pattern the line is still added, with zeros, so that the statement keeps its fourth
    // line; asking the empty set for its filter text is avoided too.
    if (terceirizacao.padroes.isEmpty())
        linha(1, 1, 4, nome4, QStringLiteral("OUTRASDESP"), QStringLiteral("0201010103000000"));
    else
        linhaGenerica(4, nome4, QStringLiteral("OUTRASDESP"), QStringLiteral("0201010103000000"),
                      [&](const QString &c, const Grupo &) { return terceirizacao.contem(c); },
                      terceirizacao.sql(QStringLiteral("DESPES.CATEC")));
    Soma_Linhas_(1, QStringLiteral("2+3+4+"));

    linha(1, 1, 5, QStringLiteral("DESPESAS NÃO COMPUTADAS (§ 1º do art. 19 da LRF)(II)"), {},
          QStringLiteral("0201010200000000"));
    // SP deducts three exact subdivisions, one of them under element 13, where other states take
    // the whole of element 94.
    const Conjunto indenizacoes = sp ? Conjunto{{QStringLiteral("3.1.90.94.16"), QStringLiteral("3.1.90.13.11"),
                                                 QStringLiteral("3.1.90.94.15")}}
                                     : Conjunto{{QStringLiteral("3.1.__.94")}};
    linhaGenerica(6, QStringLiteral("   Indenizações por Demissão e Incentivos à Demissão Voluntária"),
                  QStringLiteral("INDDEMISSA"), QStringLiteral("0201010201000000"),
                  [&](const QString &c, const Grupo &) { return indenizacoes.contem(c); },
                  indenizacoes.sql(QStringLiteral("DESPES.CATEC")));
    const Conjunto judicial{{QStringLiteral("3.1.__.91")}};
    linhaGenerica(7, QStringLiteral("   Decorrentes Decisão Judicial de período anterior ao da apuração"),
                  QStringLiteral("PRECATORIO"), QStringLiteral("0201010202000000"),
                  [&](const QString &c, const Grupo &) { return judicial.contem(c); },
                  judicial.sql(QStringLiteral("DESPES.CATEC")));

    // Line 8: expense of earlier exercises liquidated in this one, reserve
    // commitments and their reversals left out.
    const Conjunto anteriores{{QStringLiteral("3.1.__.92")}};
    linha(1, 1, 8, QStringLiteral("   Despesas de Exercícios Anteriores de período anterior ao da apuração"),
          QStringLiteral("DESPEXANTE"), QStringLiteral("0201010203000000"),
          somaGrupos(liquidacoes,
                     [&](const Grupo &g) {
                         // Only postings of the run's own year enter, since the liquidation view
                         // may hold more than one year and the groups are kept by year.
                         return g.ano == ano && tpemValido(g) && !g.reversao && anteriores.contem(g.catec) &&
                                entidadeValida(g.empresa);
                     }),
          0, anteriores.sql(QStringLiteral("B.CATEC")) + QStringLiteral(" AND (B.TPEM <> 'RD')"));

    // Line 9: retirees and pensioners paid from linked resources.
    const Conjunto categorias9{{QStringLiteral("3.1.__.01"), QStringLiteral("3.1.__.03"), QStringLiteral("3.1.__.05"),
                                QStringLiteral("3.1.__.08"), QStringLiteral("3.1.__.09")}};
    Meses m9{};
    // In SP the month is the pension expense less the ledger's net credit of the same month.
    // Nothing holds it at zero: 500.00 of expense against 620.00 of credit gives -120.00.
    if (sp) {
        const Conjunto &categoriasSP = kCategoriasAudesp9;
        const Meses a = somaGrupos(liquidacoes, [&](const Grupo &g) {
            return g.ano == ano && categoriasSP.contem(g.catec) && previdencia(g) && g.extra == QLatin1String("N") &&
                   tpemValido(g) && !g.reversao && entidadeValida(g.empresa);
        });
        const Meses b = somaGrupos(razao, [&](const Grupo &g) { return g.ano == ano && entidadeValida(g.empresa); });
        for (size_t i = 0; i < 12; ++i)
            m9[i] = a[i] - b[i];
    } else {
        // Outside SP an allocation with an empty kind or the kind "NV" is left out, even when it
        // belongs to a pension entity.
        m9 = somaGrupos(liquidacoes, [&](const Grupo &g) {
            return g.ano == ano && entidadeValida(g.empresa) && categorias9.contem(g.catec) && previdencia(g) &&
                   !g.tipoFicha.isEmpty() && g.tipoFicha != QLatin1String("NV");
        });
        // What was left unliquidated goes straight into December in this line, not into RESTOS.
        // Only the commitment's current category is looked at; the earlier one is not used as a
        // fallback.
        for (const Grupo &g : apagar)
            if (!g.catec.isEmpty() && categorias9.contem(g.catec) && previdencia(g) && entidadeValida(g.empresa))
                m9[11] += g.valor;
    }
    linha(1, 1, 9, QStringLiteral("   Inativos e Pensionistas com Recursos Vinculados"), QStringLiteral("INATRECVIN"),
          QStringLiteral("0201010204000000"), m9, 0, categorias9.sql(QStringLiteral("DESPES.CATEC")));

    // In this run the line exists only for the chamber and has no amounts. The formula below may
    // name it in any case, as a missing line counts as zero.
    if (par.Anx1_Poder == QLatin1String("C"))
        linha(1, 1, 10, QStringLiteral("   Convocação Extraordinária (Inciso II, & 6º, art. 57 da CF"),
              QStringLiteral("CONVOCACAO"), QStringLiteral("0000000000000000"));
    Soma_Linhas_(5, QStringLiteral("6+7+8+9+10+"));

    const QString zeros = QStringLiteral("0000000000000000");
    // PR uses the numbers 13 and 14 for lines of its own; they cannot meet the RO and PI lines of
    // the same numbers, since a run has a single state.
    if (pr) {
        linha(1, 1, 11, QStringLiteral("   Despesas com Recursos Vinculados - Acórdão TCE/PR 1509/06"), {}, zeros);
        linha(1, 1, 12, QStringLiteral("  ACÓRDÃO TCE/PR 1568/06"), {}, zeros);
        linha(1, 1, 13, QStringLiteral("   Pensionistas"), {}, zeros);
        linha(1, 1, 14, QStringLiteral("   IRRF"), {}, zeros);
        Soma_Linhas_(12, QStringLiteral("13+14+"));
        linha(1, 1, 15, QStringLiteral("  INSTRUÇÃO NORMATIVA TCE/PR 56/2011"), {}, zeros);
        linha(1, 1, 16, QStringLiteral("   Despesas com Recursos Vinculados"), {}, zeros);
        linha(1, 1, 17, QStringLiteral("   Pensionistas"), {}, zeros);
        // The query has already picked the postings, so every group counts here.
        linha(1, 1, 18, QStringLiteral("   IRRF"), {}, zeros, somaGrupos(receitasPR, [](const Grupo &) { return true; }), 0,
              QStringLiteral(" AND (R.BALCO_TCE LIKE '2188101040%') "));
        Soma_Linhas_(15, QStringLiteral("16+17+18+"));
        // Soma_Linhas replaces the target, so this second sum does not add to the earlier one. It
        // names 12 and 15 but not 13, 14 or 16 to 18, which are already inside them.
        Soma_Linhas_(5, QStringLiteral("6+7+8+9+10+11+12+15+"));
    }
    // A link counts when it begins with one of the listed texts, so a short entry covers a whole
    // family. Blank entries are skipped, because any text begins with an empty one and everything
    // would match.
    auto noVinculo = [&](const QString &v) {
        for (const QString &p : par.Anx1_Vinculos)
            if (!p.trimmed().isEmpty() && v.startsWith(p.trimmed()))
                return true;
        return false;
    };
    // Shared by RO and PI, which differ only in the name of the line. With the indicator "D" the
    // amount is the expense paid from the listed links; with any other value it is the revenue
    // received in them.
    auto linha14 = [&](const QString &nome) {
        Meses m{};
        if (par.IndicadorRD == QLatin1String("D"))
            m = somaGrupos(liquidacoes, [&](const Grupo &g) {
                return ComoLike(g.catec, QStringLiteral("3.1%")) && g.extra == QLatin1String("N") && noVinculo(g.vinculo) &&
                       tpemValido(g) && !g.reversao;
            });
        else
            m = somaGrupos(receitasVinculo, [&](const Grupo &g) { return noVinculo(g.vinculo); });
        linha(1, 1, 14, nome, {}, QStringLiteral("0201010206000000"), m, 0, QStringLiteral("PARAM_TCE_RO_PAC_PSF"));
    };
    if (tce && ro) {
        linha(1, 1, 13, QStringLiteral("   IRRF Pessoal ativo(Parecer Prévio nº056/2002/TCE-RO)"), {},
              QStringLiteral("0201010205000000"),
              somaGrupos(receitasRO, [&](const Grupo &g) { return entidadeValida(g.empresa) && irrfRO(g); }));
        linha14(QStringLiteral("   PACS/PSF (Parecer Prévio nº177/2003/TCE-RO)"));
        const Conjunto &verbas = kVerbasIndenizatorias;
        linha(1, 1, 19, QStringLiteral("   Verbas Indenizadoras(férias, abonos, etc)"), {},
              QStringLiteral("0201010207000000"), somaGrupos(liquidacoes, [&](const Grupo &g) {
                  return g.extra == QLatin1String("N") && tpemValido(g) && !g.reversao && verbas.contem(g.catec) &&
                         entidadeValida(g.empresa);
              }),
              0, verbas.sql(QStringLiteral("B.CATEC")));
        Soma_Linhas_(5, QStringLiteral("6+7+8+9+10+13+14+19+"));
    } else if (tce && pi) {
        linha14(QStringLiteral("   Programas com Saúde(Acordão 1.153/2014 TCE-PI)"));
    }

    linha(1, 2, 30, QStringLiteral("DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)"), {}, QStringLiteral("0201020000000000"));
    linha(1, 3, 40, QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP (IV) = (IIIa + IIIb)"), {},
          QStringLiteral("0201030000000000"));
    linha(2, 1, 50, QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (V)"), {}, QStringLiteral("0201050000000000"));
    linha(2, 2, 60, QStringLiteral("% DA DESPESA TOTAL COM PESSOAL  - DTP sobre a RCL (VI) = (IV/V) * 100"), {},
          QStringLiteral("0201060000000000"));
    linha(2, 3, 70, QStringLiteral("LIMITE MÁXIMO (incisos I, II e III do art. 20 da LRF)"), {},
          QStringLiteral("0201070000000000"));
    linha(2, 4, 80, QStringLiteral("LIMITE PRUDENCIAL (parágrafo único do art. 22 da LRF)"), {},
          QStringLiteral("0201080000000000"));
    linha(2, 5, 90, QStringLiteral("LIMITE DE ALERTA (inciso II do § 1º da art. 59 da LRF)"), {},
          QStringLiteral("0201090000000000"));
    return linhas;
}


// ------------------------------------------------------------- monthly analysis

void Calculo::leLiquidacoesMensal(const QDate &inicioJanela)
{
    const QString vinculo =
        par.Anx1_ApuracaoTCE ? QStringLiteral("B.VINGRUPO || B.VINCODIGO") : QStringLiteral("CAST('' AS VARCHAR(6))");
    PercorreConsulta(con, sqlLiquidacoes(vinculo, true, inicioJanela), est,
                     [&](TSQLQuery &q) { liquidacoes.push_back(grupoDe(q)); });
}

// Besides what leAPagar reads, this takes the commitment's kind, the EXTRA flag and the reversal
// flag, because the monthly conditions test them on unpaid commitments too. There is still no year
// in these groups.
void Calculo::leAPagarMensal()
{
    PercorreConsulta(con,
                     QStringLiteral("SELECT 12 AS MES, B.CATEC, B.CATEC_ANT, C.TIPO, B.TIPO AS TIPO_EMP, C.EMPRESA, C.EXTRA, "
                                    "B.TPEM, CASE WHEN B.VADEM < 0 AND Y.TPEM = 'RD' THEN 1 ELSE 0 END AS REVERSAO, "
                                    "CAST(SUM(A.NPROCESSADO) AS DOUBLE PRECISION) AS VALOR "
                                    "FROM CALCULA_APAGAR('31.12.' || (SELECT MEXER FROM CADCLI)) A "
                                    "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                                    "LEFT JOIN DESPES Y ON Y.PKEMP = B.PKEMPA "
                                    "WHERE COALESCE(B.CATEC, B.CATEC_ANT) LIKE '3.%' GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9"),
                     est, [&](TSQLQuery &q) { apagar.push_back(grupoDe(q)); });
}

void Calculo::leReceitasMensal()
{
    // Line 11's withheld income tax (RO) and line 12's linked revenue, each
    // with the entity of its revenue allocation.
    PercorreConsulta(con,
                     QStringLiteral("SELECT EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, EXTRACT(YEAR FROM RECEIT.DTLAN) AS ANO, "
                                    "R.EMPRESA, R.CODRE AS CATEC, R.EXTRA, R.VINGRUPO || R.VINCODIGO AS VINCULO, "
                                    "CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) AS VALOR "
                                    "FROM RECEIT INNER JOIN RECDIS R ON R.FICHA = RECEIT.FICHA GROUP BY 1, 2, 3, 4, 5, 6"),
                     est, [&](TSQLQuery &q) { receitasVinculo.push_back(grupoDe(q)); });
}

// Gives detail lines only: no headings, subtotals, net expense, ratio or limits. The amounts are
// still those of the months of the run's own exercise; the window's start serves only to tell
// which liquidations were already overdue.
std::vector<LinhaAnx1> Calculo::executaMensal(const QDate &inicioJanela)
{
    leContexto();
    leLiquidacoesMensal(inicioJanela);
    // The unpaid commitments count only when this exercise's December is in
    // the window: the current exercise's at December, the previous one's otherwise.
    const bool dezembro = par.Anx1_ExercicioAnterior || par.Anx1_MesFinal == 12;
    if (dezembro)
        leAPagarMensal();
    const bool sp = ctx.uf == QLatin1String("SP");
    const bool ro = ctx.uf == QLatin1String("RO");
    const bool pi = ctx.uf == QLatin1String("PI");
    const bool tce = par.Anx1_ApuracaoTCE && (ro || pi);
    const bool audesp = sp && par.Anx1_AUDESP;
    if (audesp)
        leRazaoSP();
    if (tce)
        leReceitasMensal();
    const int ano = par.Anx1_Ano;

    // Element 34 and the outsourcing fragment T (over the category) and T*
    // (over the category or the earlier exercise's category).
    Conjunto t, tEstrela;
    QString sufixo;
    const QString f2 = QStringLiteral("3.3.90.34"), f3 = QStringLiteral("3.3.__.34");
    // Outside SP the outsourcing line knows only element 34, in any modality; SP narrows it to
    // modality 90 and may add the PASEP list.
    if (!sp) {
        if (!ctx.elemento34Desconsiderado)
            t.padroes << f3;
    } else if (!ctx.pasep) {
        if (!ctx.elemento34Desconsiderado)
            t.padroes << f2;
    } else {
        if (!ctx.elemento34Desconsiderado)
            t.padroes << f2;
        t.padroes << listaPasep(ano);
        sufixo = QStringLiteral(" (PASEP)");
    }
    // The pattern for unpaid commitments accepts any modality in SP as well, and never has the
    // PASEP list.
    if (!ctx.elemento34Desconsiderado)
        tEstrela.padroes << f3;

    // For unpaid commitments: the current category, or the earlier exercise's when there is none.
    auto cat = [](const Grupo &g) { return g.catec.isEmpty() ? g.catecAnt : g.catec; };
    auto ex = [](const Grupo &g) { return g.extra == QLatin1String("N"); };
    // The usual exclusion of reserve commitments: it drops the reserve itself, a commitment with
    // no kind, and a reversal that annuls a reserve.
    auto rdx = [&](const Grupo &g) { return tpemValido(g) && !g.reversao; };
    const Conjunto c01030509{{QStringLiteral("3.1.__.01"), QStringLiteral("3.1.__.03"), QStringLiteral("3.1.__.05"),
                              QStringLiteral("3.1.__.09")}};
    const Conjunto c0103050809{{QStringLiteral("3.1.__.01"), QStringLiteral("3.1.__.03"), QStringLiteral("3.1.__.05"),
                                QStringLiteral("3.1.__.08"), QStringLiteral("3.1.__.09")}};
    const Conjunto c34{{QStringLiteral("3.1.__.34")}};

    // Each line: its liquidations by month of the exercise, its unpaid
    // commitments (December in the window), and, in the previous exercise,
    // those added to December.
    auto linhaMensal = [&](int ordem, const QString &nome, const QString &exportar, const QString &sigap,
                           const std::function<bool(const Grupo &)> &liq, const std::function<bool(const Grupo &)> &rp,
                           bool somaDezembro = true) {
        // The year is tested here for liquidations, so the conditions passed in need not repeat
        // it. An empty condition yields zero months.
        Meses m = somaGrupos(liquidacoes, [&](const Grupo &g) {
            return g.ano == ano && entidadeValida(g.empresa) && liq && liq(g);
        });
        double restos = 0;
        if (dezembro && rp)
            for (const Grupo &g : apagar)
                if (entidadeValida(g.empresa) && rp(g))
                    restos += g.valor;
        // The unpaid amount is added to December only when the run is for the previous exercise; a
        // December run of the current one just shows it in its own column.
        if (par.Anx1_ExercicioAnterior && somaDezembro)
            m[11] = ARREDONDA(2, m[11] + restos);
        linha(1, 1, ordem, nome, exportar, sigap, m, restos);
    };

    linhaMensal(2, QStringLiteral("   Pessoal Ativo"), QStringLiteral("PESS-ATIVO"), QStringLiteral("0201010101000000"),
                [&](const Grupo &g) {
                    const QString &c = g.catec;
                    return ComoLike(c, QStringLiteral("3.1%")) && !c01030509.contem(c) &&
                           !(k08.contem(c) && g.tipoFicha == QLatin1String("PR")) && !t.contem(c);
                },
                [&](const Grupo &g) {
                    // The AUDESP form is stricter on unpaid commitments: it looks at the current
                    // category first and also applies the EXTRA and reserve tests, which the
                    // general form does not.
                    if (audesp)
                        return ComoLike(g.catec, QStringLiteral("3.1%")) && !c34.contem(g.catec) &&
                               !c0103050809.contem(g.catec) && ex(g) && !tEstrela.contem(cat(g)) && rdx(g);
                    const QString c = cat(g);
                    return ComoLike(c, QStringLiteral("3.1%")) && !c0103050809.contem(c) && !tEstrela.contem(c);
                });
    linhaMensal(3, QStringLiteral("   Pessoal Inativo e Pensionistas"), QStringLiteral("PESS-INATI"),
                QStringLiteral("0201010102000000"),
                [&](const Grupo &g) {
                    return ex(g) && rdx(g) &&
                           (c01030509.contem(g.catec) || (k08.contem(g.catec) && g.tipoEmpenho == QLatin1String("PR")));
                },
                [&](const Grupo &g) {
                    const QString c = cat(g);
                    return c01030509.contem(c) || (k08.contem(c) && g.tipoEmpenho == QLatin1String("PR"));
                });
    linhaMensal(4, QStringLiteral("   Outras desp. de pessoal decorrentes de contratos de terceirização ") + sufixo,
                QStringLiteral("OUTRASDESP"), QStringLiteral("0201010103000000"),
                [&](const Grupo &g) { return !t.padroes.isEmpty() && rdx(g) && t.contem(g.catec); },
                [&](const Grupo &g) { return !tEstrela.padroes.isEmpty() && tEstrela.contem(cat(g)); });

    const Conjunto indenizacoes = sp ? Conjunto{{QStringLiteral("3.1.90.94.16"), QStringLiteral("3.1.90.13.11"),
                                                 QStringLiteral("3.1.90.94.15")}}
                                     : Conjunto{{QStringLiteral("3.1.__.94")}};
    const Conjunto c94{{QStringLiteral("3.1.__.94")}};
    linhaMensal(6, QStringLiteral("   Indenizações por Demissão e Incentivos à Demissão Voluntária"),
                QStringLiteral("INDDEMISSA"), QStringLiteral("0201010201000000"),
                [&](const Grupo &g) {
                    // Commitments of kind "CE" are refused as well, a test that the other
                    // deduction lines do not make.
                    return indenizacoes.contem(g.catec) && ex(g) && rdx(g) && g.tpem != QLatin1String("CE");
                },
                [&](const Grupo &g) { return c94.contem(cat(g)); });
    const Conjunto c91{{QStringLiteral("3.1.__.91")}};
    linhaMensal(7, QStringLiteral("   Decorrentes Decisão Judicial de período anterior ao da apuração"),
                QStringLiteral("PRECATORIO"), QStringLiteral("0201010202000000"),
                [&](const Grupo &g) { return c91.contem(g.catec) && ex(g) && rdx(g); },
                [&](const Grupo &g) { return c91.contem(g.catec); });
    // Line 8 has no unpaid-commitment sum of its own: what is left unpaid of
    // an earlier exercise's expense is already of an earlier exercise.
    const Conjunto c92{{QStringLiteral("3.1.__.92")}};
    // The overdue flag decides, not the category alone: for a window starting on 1 May 2023, a
    // liquidation due on 30 April counts and one due on 1 May does not.
    linhaMensal(8, QStringLiteral("   Despesas de Exercícios Anteriores de período anterior ao da apuração"),
                QStringLiteral("DESPEXANTE"), QStringLiteral("0201010203000000"),
                [&](const Grupo &g) { return c92.contem(g.catec) && g.vencido && rdx(g); }, {});

    // Held as a std::function so that the AUDESP rule can take its place below before the line is
    // made.
    std::function<bool(const Grupo &)> liq9 = [&](const Grupo &g) {
        return c0103050809.contem(g.catec) && previdenciaEntidade(g) && !g.tipoFicha.isEmpty() &&
               g.tipoFicha != QLatin1String("NV") && ex(g) && rdx(g);
    };
    const Conjunto &categoriasSP = kCategoriasAudesp9;
    // AUDESP uses its own longer category list and accepts the allocation kind "PR" as well as the
    // pension entity.
    if (audesp)
        liq9 = [&](const Grupo &g) {
            return categoriasSP.contem(g.catec) && previdencia(g) && ex(g) && rdx(g);
        };
    linhaMensal(9, QStringLiteral("   Inativos e Pensionistas com Recursos Vinculados"), QStringLiteral("INATRECVIN"),
                QStringLiteral("0201010204000000"), liq9,
                [&](const Grupo &g) { return c0103050809.contem(g.catec) && previdenciaEntidade(g); });
    if (audesp) {
        // L - R: the ledger's pension-regime revenue of the month.
        const Meses r = somaGrupos(razao, [&](const Grupo &g) { return g.ano == ano && entidadeValida(g.empresa); });
        for (LinhaAnx1 &l : linhas)
            if (l.ordem == 9)
                for (size_t i = 0; i < 12; ++i)
                    l.valores[i] = ARREDONDA(2, l.valores[i] - r[i]);
    }

    // Unlike in the full statement, this line has amounts here. They come from pay, charges and
    // indemnity elements, and only from allocations of kind "CE".
    if (par.Anx1_Poder == QLatin1String("C")) {
        const Conjunto convocacao{{QStringLiteral("3.1.__.11"), QStringLiteral("3.1.__.13"), QStringLiteral("3.1.__.94")}};
        auto elementos = [&](const Grupo &g, const QString &c) {
            return ComoLike(c, QStringLiteral("3.1%")) && convocacao.contem(c) && g.tipoFicha == QLatin1String("CE");
        };
        linhaMensal(10, QStringLiteral("   Convocação Extraordinária (inciso II, § 6º, art. 57 da CF)"),
                    QStringLiteral("CONVOCACAO"), QStringLiteral("0000000000000000"),
                    [&](const Grupo &g) { return elementos(g, g.catec) && ex(g) && rdx(g); },
                    [&](const Grupo &g) { return elementos(g, g.catec) && rdx(g); });
    }

    if (tce) {
        // Blank entries must not be compared, because every link begins with an empty text.
        auto noVinculo = [&](const QString &v) {
            for (const QString &p : par.Anx1_Vinculos)
                if (!p.trimmed().isEmpty() && v.startsWith(p.trimmed()))
                    return true;
            return false;
        };
        if (ro) {
            linha(1, 1, 13, QStringLiteral("   IRRF Pessoal ativo(Parecer Prévio nº056/2002/TCE-RO)"), {},
                  QStringLiteral("0201010205000000"), somaGrupos(receitasVinculo, [&](const Grupo &g) {
                      // The read takes all revenue, so the year, the EXTRA flag and the code are
                      // all tested here.
                      return g.ano == ano && g.extra == QLatin1String("N") && entidadeValida(g.empresa) && irrfRO(g);
                  }));
        }
        Meses m12{};
        if (par.IndicadorRD == QLatin1String("D"))
            m12 = somaGrupos(liquidacoes, [&](const Grupo &g) {
                return g.ano == ano && entidadeValida(g.empresa) && ComoLike(g.catec, QStringLiteral("3.1%")) && ex(g) &&
                       noVinculo(g.vinculo) && rdx(g);
            });
        else
            m12 = somaGrupos(receitasVinculo, [&](const Grupo &g) {
                return g.ano == ano && entidadeValida(g.empresa) && noVinculo(g.vinculo);
            });
        linha(1, 1, 14,
              pi ? QStringLiteral("   Programas com Saúde(Acordão 1.153/2014 TCE-PI)")
                 : QStringLiteral("   PACS/PSF (Parecer Prévio nº177/2003/TCE-RO)"),
              {}, QStringLiteral("0201010206000000"), m12);
        if (ro) {
            const Conjunto &verbas = kVerbasIndenizatorias;
            linhaMensal(19, QStringLiteral("   Verbas Indenizadoras(férias, abonos, etc)"), {},
                        QStringLiteral("0201010207000000"),
                        [&](const Grupo &g) { return verbas.contem(g.catec) && ex(g) && rdx(g); },
                        [&](const Grupo &g) { return verbas.contem(g.catec); });
        }
    }
    return linhas;
}

} // namespace

// No progress is reported: the null pointer is passed on purpose and linha skips the step.
std::vector<LinhaAnx1> TRGF_ANX1::CalculaMensal(TSQLConnection &conexao, const TAnx1Parametros &p,
                                               const QDate &inicioJanela, Anx1Estatisticas *est)
{
    Calculo c(conexao, p, nullptr, est);
    return c.executaMensal(inicioJanela);
}

// The returned lines are independent of the run's object, which ends with this call.
std::vector<LinhaAnx1> TRGF_ANX1::Calcula(TSQLConnection &conexao, const TAnx1Parametros &p,
                                          rreo::IProgresso *progresso, Anx1Estatisticas *est)
{
    Calculo c(conexao, p, progresso, est);
    return c.executa();
}

// Rebuilds the layout from nothing, so a dataset that was open ends up empty with these columns.
void TRGF_ANX1::DefineCampos(TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("PAGINA"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("NOME"), ftString, 100);
    // Ten characters are just enough for the longest export keys, such as "PESS-ATIVO"; a longer
    // key needs a wider column.
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    for (int m = 1; m <= 12; ++m)
        d.Add(QStringLiteral("VALOR%1").arg(m), ftFloat);
    d.Add(QStringLiteral("RESTOS"), ftFloat);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    cds.CreateDataSet();
}

// Rows are appended to whatever an open dataset holds, so filling the same one twice doubles the
// lines; open it empty first.
void TRGF_ANX1::Preenche(TClientDataSet &cds, const std::vector<LinhaAnx1> &linhas)
{
    // A closed dataset that already has field definitions is created with those, so they must
    // include all the columns written below.
    if (!cds.Active()) {
        if (cds.FieldDefs().isEmpty())
            DefineCampos(cds);
        else
            cds.CreateDataSet();
    }
    for (const LinhaAnx1 &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("PAGINA"))->SetAsInteger(l.pagina);
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        // The array counts months from 0 and the columns from 1: index 0 is VALOR1 and index 11 is
        // VALOR12.
        for (int m = 0; m < 12; ++m)
            cds.FieldByName(QStringLiteral("VALOR%1").arg(m + 1))->SetAsFloat(l.valores[size_t(m)]);
        cds.FieldByName(QStringLiteral("RESTOS"))->SetAsFloat(l.restos);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.Post();
    }
    // Readers then get the lines by number, whatever the order in which they were added.
    cds.SetIndexFieldNames(QStringLiteral("ORDEM"));
}

void TRGF_ANX1::GeraQuadro(TSQLConnection &conexao, rreo::IStoredTables &store, const TAnx1Parametros &p,
                           TClientDataSet &CDS, rreo::IProgresso *progresso, Anx1Estatisticas *est)
{
    // The calculation is finished before the dataset is touched, so an exception during it leaves
    // both the dataset and the stored table as they were.
    const std::vector<LinhaAnx1> linhas = Calcula(conexao, p, progresso, est);
    Preenche(CDS, linhas);
    store.save(kAnx1Engine, CDS);
    // One more step after the store, besides the step taken for each line.
    if (progresso)
        progresso->Avanca();
}

// Replaces the target's months with the formula's result; its unpaid amount is not summed. Lines
// that share a number are added together when read as operands.
void TRGF_ANX1::Soma_Linhas(std::vector<LinhaAnx1> &linhas, int alvo, const QString &formula)
{
    // SOMA(a:b) ranges expand into single "+" steps; every step then reads the
    // lines of its number, missing lines counting as zero.
    std::vector<rreo::FormulaTerm> termos;
    // SOMA(2:4) becomes the three steps 2, 3 and 4, each with the operator of the range. A range
    // whose start is above its end gives no steps.
    for (const rreo::FormulaTerm &t : rreo::parseRowFormula(formula))
        for (qint64 n = t.first; n <= t.last; ++n)
            termos.push_back({n, n, t.op});
    // The result is complete before the target is written, so a formula that names its own target
    // would read the old amounts.
    const rreo::FormulaValues r = rreo::evaluateTableFormula(termos, 12, [&](qint64 chave) {
        rreo::FormulaValues v(12, 0.0);
        for (const LinhaAnx1 &l : linhas)
            if (l.ordem == chave)
                for (size_t i = 0; i < 12; ++i)
                    v[i] += l.valores[i];
        // A value is returned even when no line has the number, so the evaluator gets twelve zeros
        // and not a missing row.
        return std::optional<rreo::FormulaValues>(v);
    });
    for (LinhaAnx1 &l : linhas)
        if (l.ordem == alvo) {
            for (size_t i = 0; i < 12; ++i)
                l.valores[i] = ARREDONDA(2, r[i]);
            // Only the first line with the target's number is filled; if there is none, the result
            // is dropped without an error.
            return;
        }
}

} // namespace rgf
