/*
 * Builds the annex XII table in three stages: Le fills a DadosAnx12 with grouped sums, Monta walks
 * a fixed list of row definitions and turns those sums into rows, and PreencheTabela copies the
 * rows into a client dataset. The walk appends rows in ascending order number and evaluates the
 * total formulas between them, so a row can depend just on what was appended earlier. The totals
 * taken from row 124 are state shared by the later expense rows, which use them as percentage
 * denominators. AplicaPercentuais is a separate step on a finished result: it overwrites rows 180
 * and 190, and so belongs after Monta and before the table is filled.
 */
#include "rreo/anexo12/RREO_ANX12.h"

#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/Formulas.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <cmath>

// Query plan: the rows' conditions are applied here to grouped sums, never one
// statement per row. Revenue is read once grouped by code and kind (forecast,
// forecast changes, receipts), the tax deductions once grouped by the deducted
// line's code; expense once for the appropriations grouped by the ficha's
// classification and link, once for the commitments and once for the
// liquidations grouped by the ficha's classification and the commitment's
// link, and in the sixth bimester once for the unprocessed commitments; the
// previous-year unpaid commitments in one read grouped by year, the health
// subfunctions and the module's parameters in one read each. Nine statements
// at most, whatever the number of fichas and postings.

namespace rreo {

namespace {

// ------------------------------------------------------------------ rows

enum class Regra { Formula, Zero, Receita, Despesa, Sus, Credito, Acoes, Anos, Subfuncoes };

// Which revenue codes a row takes. Both lists hold code prefixes; an empty comeca accepts every
// code and an empty fora excludes none, so row 80 can be defined by exclusions alone.
struct CondReceita {
    QStringList comeca, fora;
    bool sd = false;
    bool deduz = false; // the five taxes: receipt deductions taken off
};

// Which expense groups a row takes. An empty catec or elementos means no restriction, but an empty
// cfpro matches nothing, so an expense row needs at least one cfpro prefix.
struct CondDespesa {
    QStringList cfpro, cfproFora, catec;
    QStringList elementos; // CATEC of the shape c.g.mm.ee with ee among these
    bool tipoNaoSD = false;
};

// The fixed part of one row. The order number is both the sort key of the table and the address
// that formulas use, so renumbering a row means changing kFormulas and the tests on d.ordem as
// well. The brancos field is the number of spaces put before the caption.
struct DefLinha12 {
    int ordem, pagina, grupo;
    const char *natu;
    int brancos;
    const char *nome;
    const char *sigap;
    int linhaMA, linhaRN;
    Regra regra;
    const char *exportar = "";
    CondReceita rec{};
    CondDespesa des{};
};

// The literals are decoded as UTF-8.
QStringList L(std::initializer_list<const char *> l)
{
    QStringList r;
    for (const char *s : l)
        r << QString::fromUtf8(s);
    return r;
}

// The braces fill CondReceita by position (comeca, fora, sd, deduz), which differs from the
// parameter order here; reordering the struct's fields would change the meaning of both this
// helper and the next one.
CondReceita rec(QStringList comeca, bool deduz = false, QStringList fora = {})
{
    return {std::move(comeca), std::move(fora), false, deduz};
}
// Same as rec, but restricted to revenue of kind SD and without the deduction step.
CondReceita sd(QStringList comeca, QStringList fora = {})
{
    return {std::move(comeca), std::move(fora), true, false};
}
// Covers the usual case of a cfpro beginning with 10 and one catec prefix. Rows 130, 131 and 134
// need more and get their conditions at the end of Linhas12.
CondDespesa des(const char *catec)
{
    CondDespesa c;
    c.cfpro = L({"10"});
    c.catec = L({catec});
    return c;
}

// The union of the prefixes of rows 51 to 54, 60 and 70. Row 80 takes the SD revenue outside this
// list, so a prefix added to one of those rows has to be added here too; otherwise the same
// revenue counts twice in row 90.
const QStringList kForaSD = L({"1721.33", "2421", "1722", "2422", "1723", "2423", "16", "19", "1325", "1761", "1762",
                               "2471", "2472", "1763", "2473", "2114", "2123"});

// Returns the row definitions in the order in which the walk appends them. Formulas are fired by
// the order number of the next row, so the vector has to stay in ascending order.
const std::vector<DefLinha12> &Linhas12()
{
    // Built once, on the first call, and shared by later calls as a constant.
    static const std::vector<DefLinha12> v = [] {
        using R = Regra;
        // The gaps in the numbering are used: the years become rows 201, 202 and so on, and the
        // subfunctions 401, 402 and so on. The SOMA ranges 200:249 and 400:449 pick them up, which
        // leaves room for 49 generated rows in each block.
        std::vector<DefLinha12> l = {
            {1, 1, 1, "R", 0, "RECEITAS DE IMPOSTOS LÍQUIDA (I)", "0116010100000000", 0, 1, R::Formula},
            {2, 1, 1, "R", 2, "Imposto Predial e Territorial Urbano - IPTU", "0116010101000000", 14, 2, R::Receita, "", rec(L({"1112.02"}), true)},
            {3, 1, 1, "R", 2, "Imposto sobre Transmissão de Bens Intervivos - ITBI", "0116010102000000", 15, 0, R::Receita, "", rec(L({"1112.08"}), true)},
            {4, 1, 1, "R", 2, "Imposto sobre Serviços de Qualquer Natureza - ISS", "0116010103000000", 16, 0, R::Receita, "", rec(L({"1113.05"}), true)},
            {5, 1, 1, "R", 2, "Imposto de Renda Retido na Fonte - IRRF", "0116010104000000", 17, 0, R::Receita, "", rec(L({"1112.04"}), true)},
            {6, 1, 1, "R", 2, "Imposto Territorial Rural - ITR", "0116010105000000", 18, 0, R::Receita, "", rec(L({"1112.01"}), true)},
            {7, 1, 1, "R", 2, "Multas, Juros de Mora e Outros Encargos dos Impostos", "0116010106000000", 19, 3, R::Receita, "",
             rec(L({"1911.38", "1911.39", "1911.40", "1911.02"}), false, L({"1913.09", "1913.16"}))},
            {8, 1, 1, "R", 2, "Dívida Ativa dos Impostos", "0116010107000000", 20, 0, R::Receita, "",
             rec(L({"1931.11", "1931.12", "1931.13", "1931.01"}), false, L({"1913.09", "1913.16", "1913.02"}))},
            {9, 1, 1, "R", 2, "Multas, Juros de Mora e Outros Encargos da Dívida Ativa", "0116010108000000", 21, 0, R::Receita, "",
             rec(L({"1913.11", "1913.12", "1913.13", "1913.02"}), false, L({"1913.09", "1913.16"}))},
            {10, 1, 1, "C", 2, "(-)Deduções da Receita de Multas, Juros e Dívida Ativa de Impostos", "", 0, 0, R::Zero},
            {20, 1, 1, "R", 0, "RECEITA DE TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS (II)", "0116010200000000", 0, 4, R::Formula},
            {21, 1, 1, "R", 2, "Cota-Parte do FPM", "0116010201000000", 23, 0, R::Receita, "", rec(L({"1721.01.02"}), false, L({"1721.01.02.07"}))},
            {22, 1, 1, "R", 2, "Cota Parte do ITR", "0116010202000000", 24, 0, R::Receita, "", rec(L({"1721.01.05"}))},
            {23, 1, 1, "R", 2, "Cota-Parte do IPVA", "0116010203000000", 25, 0, R::Receita, "", rec(L({"1722.01.02"}))},
            {24, 1, 1, "R", 2, "Cota-Parte do ICMS", "0116010204000000", 26, 0, R::Receita, "", rec(L({"1722.01.01"}))},
            {25, 1, 1, "R", 2, "Cota-Parte IPI-Exportação", "0116010205000000", 27, 0, R::Receita, "", rec(L({"1722.01.04"}))},
            {30, 1, 1, "R", 2, "Compensação Financeiras Provinientes de Impostos e Transf. Constitucionais", "0116010206000000", 0, 0, R::Formula},
            {31, 1, 1, "R", 4, "Desoneração ICMS (LC 87/96)", "0116010206010000", 29, 0, R::Receita, "", rec(L({"1721.36"}))},
            {32, 1, 1, "R", 4, "Outras", "0116010206020000", 30, 0, R::Zero},
            {40, 1, 2, "R", 0, "TOTAL DAS RECEITAS PARA APURAÇÃO DA APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE (III) = I+II",
             "0116010300000000", 0, 0, R::Formula},
            {50, 2, 3, "R", 0, "TRANSFERÊNCIA DE RECURSOS DO SISTEMA ÚNICO DE SAÚDE-SUS", "", 0, 7, R::Formula},
            {51, 2, 3, "R", 3, "Provenientes da União", "", 37, 8, R::Receita, "", sd(L({"1721.33", "2421"}))},
            {52, 2, 3, "R", 3, "Provenientes dos Estados", "", 38, 9, R::Receita, "", sd(L({"1722", "2422"}))},
            {53, 2, 3, "R", 3, "Proveniente de Outros Municípios", "", 39, 10, R::Receita, "", sd(L({"1723", "2423"}))},
            {54, 2, 3, "R", 3, "Outras Receitas do SUS", "", 40, 11, R::Receita, "", sd(L({"16", "19", "1325"}))},
            {60, 2, 3, "R", 0, "TRANSFERÊNCIA VOLUNTÁRIAS", "", 41, 0, R::Receita, "",
             sd(L({"1761", "1762", "2471", "2472", "1763", "2473"}))},
            {70, 2, 3, "R", 0, "RECEITAS DE OPERAÇÕES DE CRÉDITO VINCULADAS À SAÚDE", "", 42, 12, R::Receita, "", sd(L({"2114", "2123"}))},
            {80, 2, 3, "R", 0, "OUTRAS RECEITAS PARA FINANCIAMENTO DA SAÚDE", "", 43, 13, R::Receita, "", sd({}, kForaSD)},
            {90, 2, 4, "R", 0, "TOTAL RECEITAS ADICIONAIS PARA FINANCIAMENTO DA SAÚDE", "", 0, 15, R::Formula},
            {100, 3, 5, "D", 0, "DESPESAS CORRENTE", "0116020100000000", 0, 16, R::Formula},
            {101, 3, 5, "D", 3, "Pessoal e Encargos Sociais (inclui Patronal)", "0116020101000000", 50, 17, R::Despesa, "Pess Encar", {}, des("3.1")},
            {102, 3, 5, "D", 3, "Juros e Encargos da Dívida", "0116020102000000", 51, 18, R::Despesa, "Juro Encar", {}, des("3.2")},
            {103, 3, 5, "D", 3, "Outras Despesas Correntes ", "0116020103000000", 52, 19, R::Despesa, "Outr Despe", {}, des("3.3")},
            {110, 3, 5, "D", 0, "DESPESAS DE CAPITAL", "0116020200000000", 0, 20, R::Formula},
            {111, 3, 5, "D", 3, "Investimentos", "0116020201000000", 54, 21, R::Despesa, "Investimen", {}, des("4.4")},
            {112, 3, 5, "D", 3, "Inversões Financeiras", "0116020202000000", 55, 22, R::Despesa, "Inver Fina", {}, des("4.5")},
            {113, 3, 5, "D", 3, "Amortização da Dívida", "0116020203000000", 56, 23, R::Despesa, "Amort Divi", {}, des("4.6")},
            {124, 3, 6, "D", 0, "TOTAL DAS DESPESAS COM SAÚDE (IV)", "0116020300000000", 0, 24, R::Formula},
            {130, 4, 7, "D", 0, "DESPESAS COM INATIVOS E PENSIONISTAS", "0116030100000000", 62, 26, R::Despesa},
            {131, 4, 7, "D", 0, "DESPESA COM ASSISTÊNCIA À SAÚDE QUE NÃO ATENDE AO PRINCÍPIO DE ACESSO UNIVERSAL",
             "0116030200000000", 63, 0, R::Despesa},
            {132, 4, 7, "D", 0, "DESPESAS CUSTEADAS COM OUTROS RECURSOS", "0116030300000000", 0, 27, R::Formula},
            {133, 4, 7, "D", 3, "Recursos de Transferência do Sistema Único de Saúde - SUS", "0116030301000000", 65, 28, R::Sus},
            {134, 4, 7, "D", 3, "Recursos de Operações de Crédito", "0116030302000000", 66, 29, R::Credito},
            {135, 4, 7, "D", 3, "Outros Recursos", "0116030303000000", 67, 30, R::Zero},
            {140, 4, 8, "D", 0, "OUTRAS AÇÕES E SERVIÇOS NÃO COMPUTADOS", "0116030400000000", 68, 0, R::Acoes},
            {145, 4, 9, "D", 0,
             "RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS INDEVIDAMENTE NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA",
             "0116030500000000", 69, 31, R::Zero},
            {150, 4, 10, "D", 0, "DESPESAS CUSTEADAS COM DISPONIBILIDADE DE CAIXA VINCULADA AOS RESTOS A PAGAR CANCELADOS",
             "0116030600000000", 70, 0, R::Zero},
            {155, 4, 11, "D", 0,
             "DESPESAS CUSTEADAS COM RECURSOS VINCULADOS À PARCELA DO PERCENTUAL MÍNIMO QUE NÃO FOI APLICADA EM AÇÕES E "
             "SERVIÇOS DE SAÚDE EM EXERCÍCIOS ANTERIORES",
             "0116030700000000", 71, 0, R::Zero},
            {160, 4, 12, "D", 0, "TOTAL DAS DESPESAS COM SAÚDE NÃO COMPUTADAS (V)", "0116030800000000", 0, 0, R::Formula},
            {170, 5, 20, "D", 0, "TOTAL DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE (VI) = (IV-V)", "0116040000000000", 0, 32,
             R::Formula},
            {180, 6, 30, "D", 0, "", "0116050000000000", 0, 0, R::Formula},
            {190, 7, 40, "D", 0,
             "VALOR REFERENTE À DIFERENÇA ENTRE O VALOR EXECUTADO E O LIMITE MÍNIMO CONSTITUCIONAL [VIi - (15 x IIIb)/100]",
             "0116060000000000", 0, 34, R::Formula},
            {200, 8, 50, "D", 0, "Inscritos em ...", "0116070100000000", 0, 0, R::Anos},
            {250, 8, 51, "D", 0, "Total", "0116070600000000", 82, 0, R::Formula},
            {260, 9, 60, "D", 0, "Restos a Pagar Cancelados ou Prescritos em ...", "0116080100000000", 100, 0, R::Zero},
            {300, 9, 61, "D", 0, "Total (VIII)", "0116080600000000", 0, 0, R::Formula},
            {301, 10, 70, "D", 0, "Diferença de limites não cumprido em ...", "0116090100000000", 118, 0, R::Zero},
            {350, 10, 71, "D", 0, "Total (IX)", "0116090500000000", 0, 0, R::Formula},
            {400, 11, 80, "B", 0, "Relecione Despesas por Subfunção", "0116100100000000", 0, 0, R::Subfuncoes},
            {450, 11, 81, "B", 0, "TOTAL", "0116100800000000", 0, 0, R::Formula},
        };
        // Gives the three rows whose conditions don't fit des() their own; the match is by order
        // number, so it has to follow any renumbering.
        for (DefLinha12 &d : l) {
            if (d.ordem == 130) {
                d.des.cfpro = L({"10"});
                d.des.elementos = L({"01", "03"});
            } else if (d.ordem == 131) {
                // Row 131 takes what begins with 10 but lies outside the listed subfunctions;
                // despesa() additionally removes the SUS links from it.
                d.des.cfpro = L({"10"});
                d.des.cfproFora = L({"10.122", "10.301", "10.302", "10.303", "10.304", "10.305", "10.306"});
            } else if (d.ordem == 134) {
                // Row 134 takes catec 4.6.90 of a kind other than SD; the SD kind is left out by
                // tipoNaoSD.
                d.des.cfpro = L({"10"});
                d.des.catec = L({"4.6.90"});
                d.des.tipoNaoSD = true;
            }
        }
        return l;
    }();
    return v;
}

// The formulas, each evaluated right before the row `antesDe` is appended
// (0: after the last row).
struct DefFormula12 {
    // The row that receives the result. It must have been appended before the formula runs,
    // because totaliza writes into an existing row and does nothing when there is none.
    int alvo;
    // Order numbers, each followed by its sign: "124+160-" is row 124 less row 160. SOMA(a:b) adds
    // the rows numbered from a to b.
    const char *formula;
    int antesDe;
};

// Entries with the same antesDe run in list order, which matters for row 30: it has to be ready
// before row 20 adds it, and both before row 40 adds row 20. Row 1 has its own number among its
// terms, which adds nothing because the row is still zero then; evaluating it a second time would
// count it twice.
const std::vector<DefFormula12> kFormulas = {
    {1, "1+2+3+4+5+6+7+8+9+10-", 20}, {30, "31+32-", 40},         {20, "21+22+23+24+25+30+", 40},
    {40, "01+20+", 50},               {50, "51+52+53+54+", 60},   {90, "50+60+70+80+", 100},
    {100, "101+102+103+", 110},       {110, "111+112+113+", 124}, {124, "100+110+", 130},
    {132, "133+134+135+", 140},       {160, "130+131+132+140+145+150+155+", 170},
    {170, "124+160-", 180},           {180, "124+", 190},         {190, "124+", 200},
    {250, "SOMA(200:249)", 260},      {300, "SOMA(260:299)", 301}, {350, "SOMA(301:349)", 400},
    {450, "SOMA(400:449)", 0},
};

// Workbook lines and SIGAP code for a known subfunction; subfuncoes() has the defaults for the
// others.
struct CodigoSubfuncao {
    const char *subfuncao;
    int linhaMA, linhaRN;
    const char *sigap;
};
const CodigoSubfuncao kSubfuncoes[] = {
    {"301", 133, 35, "0116100100000000"}, {"302", 134, 36, "0116100200000000"}, {"303", 135, 37, "0116100300000000"},
    {"304", 136, 38, "0116100400000000"}, {"305", 137, 39, "0116100500000000"}, {"306", 138, 40, "0116100600000000"},
};

// SIGAP codes of rows 50 to 90, which differ between the 2013 and 2014 exercises. The three arrays
// are parallel: row 60 is at index 5, so it gives 0116010402000000 for 2014 and 0116010500000000
// for 2013.
QString sigapPorExercicio(int ordem, int exercicio)
{
    static const int ordens[] = {50, 51, 52, 53, 54, 60, 70, 80, 90};
    static const char *const c2014[] = {"0116010401000000", "0116010401010000", "0116010401020000",
                                        "0116010401030000", "0116010401040000", "0116010402000000",
                                        "0116010403000000", "0116010404000000", "0116010405000000"};
    static const char *const c2013[] = {"0116010400000000", "0116010401000000", "0116010402000000",
                                        "0116010403000000", "0116010404000000", "0116010500000000",
                                        "0116010600000000", "0116010700000000", "0116010800000000"};
    for (int i = 0; i < 9; ++i)
        if (ordens[i] == ordem) {
            if (exercicio == 2014)
                return QString::fromLatin1(c2014[i]);
            if (exercicio == 2013)
                return QString::fromLatin1(c2013[i]);
            // For another exercise these rows carry an empty SIGAP code.
            return {};
        }
    // Reached for an order number outside the list.
    return {};
}

// ------------------------------------------------------------------ conditions

bool comecaCom(const std::optional<QString> &v, const QStringList &prefixos)
{
    // A null value matches no prefix, and neither does any value against an empty list. Callers
    // for whom an empty list means "no restriction" therefore test isEmpty() first.
    if (!v)
        return false;
    for (const QString &p : prefixos)
        if (v->startsWith(p))
            return true;
    return false;
}

// The kind is compared in upper case because the revenue query already applies UPPER to it.
// Deduction entries are tested with an empty kind, which works because the rows that deduct don't
// ask for SD.
bool atendeReceita(const CondReceita &c, const QString &codre, const QString &tipo)
{
    if (c.sd && tipo != QLatin1String("SD"))
        return false;
    if (!c.comeca.isEmpty() && !comecaCom(codre, c.comeca))
        return false;
    // Exclusions win over inclusions: row 21 accepts 1721.01.02 but drops 1721.01.02.07.
    return !comecaCom(codre, c.fora);
}

bool elementoEntre(const std::optional<QString> &catec, const QStringList &elementos)
{
    if (!catec || catec->size() < 9)
        return false;
    const QString &c = *catec;
    return c.at(1) == QLatin1Char('.') && c.at(3) == QLatin1Char('.') && c.at(6) == QLatin1Char('.') &&
           elementos.contains(c.mid(7, 2));
}

// All the row's conditions must hold together. A null cfpro fails at once, whatever the other
// attributes are.
bool atendeDespesa(const CondDespesa &c, const AtributosDespesa12 &a)
{
    if (!a.cfpro || !comecaCom(a.cfpro, c.cfpro) || comecaCom(a.cfpro, c.cfproFora))
        return false;
    if (!c.catec.isEmpty() && !comecaCom(a.catec, c.catec))
        return false;
    if (!c.elementos.isEmpty() && !elementoEntre(a.catec, c.elementos))
        return false;
    // A null kind counts as not SD, so such a ficha stays in row 134.
    if (c.tipoNaoSD && a.tipo.value_or(QString()).toUpper() == QLatin1String("SD"))
        return false;
    return true;
}

// A ficha without modality is no intra-budget ficha: it counts.
bool atendeIntra(const TAnx12Parametros &p, const AtributosDespesa12 &a)
{
    // Only modality 91 is held back, and just when intra-budget expenses are not to be counted.
    return p.intra || a.modalidade.value_or(QString()) != QLatin1String("91");
}

// One matching pair is enough, and an empty list matches nothing.
bool atendeLista(const std::vector<ParVinculo> &lista, const AtributosDespesa12 &a)
{
    for (const ParVinculo &v : lista)
        if (v.atende(a.grupo, a.codigo))
            return true;
    return false;
}

// Inclusions are joined with OR inside parentheses, exclusions with AND without them, so that
// either text can be joined to further conditions with AND. For 1721.33 and 2421 the first form
// gives (X LIKE '1721.33%' OR X LIKE '2421%').
QString prefixosTexto(const QString &coluna, const QStringList &l, bool negado = false)
{
    QStringList p;
    for (const QString &s : l)
        p << coluna + (negado ? QStringLiteral(" NOT LIKE '") : QStringLiteral(" LIKE '")) + s + QStringLiteral("%'");
    return negado ? p.join(QStringLiteral(" AND ")) : QStringLiteral("(") + p.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The three arguments are replaced in a single pass, so a percent sign inside a link is not taken
// for a place marker. A pair with group 02 and a blank code reads (DESPES.VINGRUPO LIKE '02%' AND
// DESPES.VINCODIGO LIKE '%').
QString textoLista(const QString &tabela, const std::vector<ParVinculo> &l)
{
    QStringList p;
    for (const ParVinculo &v : l)
        p << QStringLiteral("(%1.VINGRUPO LIKE '%2%' AND %1.VINCODIGO LIKE '%3%')").arg(tabela, v.grupo, v.codigo);
    return QStringLiteral("(") + p.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The row's condition as the table's FILTRO shows it.
QString filtroLinha(const DefLinha12 &d, const TAnx12Parametros &p, const std::optional<std::vector<ParVinculo>> &sus,
                    const std::optional<std::vector<ParVinculo>> &acoes)
{
    // This text only describes the row; the amounts are selected by the atende functions. A change
    // to a condition has to be made in both places, or the table will show a filter other than the
    // one applied. The fragment starts with AND because it is appended after the other conditions.
    const QString intra = p.intra ? QString() : QStringLiteral(" AND DESDIS.MODALIDADE <> '91'");
    switch (d.regra) {
    case Regra::Receita: {
        QStringList t;
        if (!d.rec.comeca.isEmpty())
            t << prefixosTexto(QStringLiteral("RECDIS.CODRE"), d.rec.comeca);
        if (!d.rec.fora.isEmpty())
            t << prefixosTexto(QStringLiteral("RECDIS.CODRE"), d.rec.fora, true);
        if (d.rec.sd)
            t << QStringLiteral("UPPER(RECDIS.TIPO) = 'SD'");
        return t.join(QStringLiteral(" AND "));
    }
    case Regra::Despesa:
    // Credit rows share the text of expense rows because credito() tests the same CondDespesa.
    case Regra::Credito: {
        QStringList t;
        t << prefixosTexto(QStringLiteral("DESDIS.CFPRO"), d.des.cfpro);
        if (!d.des.cfproFora.isEmpty())
            t << prefixosTexto(QStringLiteral("DESDIS.CFPRO"), d.des.cfproFora, true);
        if (!d.des.catec.isEmpty())
            t << prefixosTexto(QStringLiteral("DESDIS.CATEC"), d.des.catec);
        if (!d.des.elementos.isEmpty()) {
            QStringList e;
            for (const QString &x : d.des.elementos)
                e << QStringLiteral("DESDIS.CATEC LIKE '_._.__.%1%'").arg(x);
            t << QStringLiteral("(") + e.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        if (d.des.tipoNaoSD)
            t << QStringLiteral("COALESCE(DESDIS.TIPO, '') <> 'SD'");
        // Mirrors the exclusion in despesa(): row 131 leaves out the SUS links, but just when
        // there is a SUS condition.
        if (d.ordem == 131 && sus)
            t << QStringLiteral("NOT ") + textoLista(QStringLiteral("DESPES"), *sus);
        return t.join(QStringLiteral(" AND ")) + intra;
    }
    case Regra::Sus:
        // Without a SUS condition the text stays empty, in step with the zeroed row.
        return sus ? QStringLiteral("DESDIS.FUNCAO = '10' AND ") + textoLista(QStringLiteral("DESPES"), *sus) + intra : QString();
    case Regra::Acoes:
        return acoes ? QStringLiteral("DESDIS.FUNCAO = '10' AND ") + textoLista(QStringLiteral("DESPES"), *acoes) + intra
                     : QString();
    default: return {};
    }
}

double r2(double v) { return ARREDONDA(2, v); }
// A zero numerator or denominator gives 0, which avoids the division; this also covers rows
// without any forecast. 50 over 200 gives 25.
double pct(double num, double den) { return num == 0 || den == 0 ? 0.0 : r2(num / den * 100); }

// ------------------------------------------------------------------ the walk

class Montagem {
public:
    // Data and parameters are held by reference and must outlive the walk. The two link conditions
    // are settled once here; an empty optional means there is no condition, which is different
    // from a condition that matches nothing.
    Montagem(const DadosAnx12 &d, const TAnx12Parametros &p, IProgresso *progresso)
        : m_d(d), m_p(p), m_progresso(progresso), m_sus(TRREO_ANX12::CondicaoSus(p, d)),
          m_acoes(TRREO_ANX12::CondicaoAcoes(p))
    {
    }

    // Formulas due before a row run even if inclui() then leaves that row out. Row 132 relies on
    // this: its total is due before row 140, which may not exist. The result is moved out, so an
    // instance serves for one run.
    ResultadoAnx12 executa()
    {
        for (const DefLinha12 &d : Linhas12()) {
            formulasAntesDe(d.ordem);
            inclui(d);
        }
        // Order 0 stands for the end of the list and totals the subfunction rows into row 450.
        formulasAntesDe(0);
        return std::move(m_r);
    }

private:
    // Progress is optional; a null pointer just means no steps are reported. A step is given for
    // each appended row and each formula.
    void avanca()
    {
        if (m_progresso)
            m_progresso->Avanca();
    }

    void formulasAntesDe(int ordem)
    {
        for (const DefFormula12 &f : kFormulas)
            if (f.antesDe == ordem) {
                totaliza(f.alvo, QString::fromLatin1(f.formula));
                avanca();
            }
    }

    // Copies the fixed part of a definition. The amounts are left to the caller, and generated
    // rows overwrite the order number, the caption and the codes afterwards.
    LinhaAnx12 nova(const DefLinha12 &d)
    {
        LinhaAnx12 l;
        l.pagina = d.pagina;
        l.grupo = d.grupo;
        l.ordem = d.ordem;
        l.natu = QString::fromLatin1(d.natu);
        l.nome = QString(d.brancos, QLatin1Char(' ')) + QString::fromUtf8(d.nome);
        l.exportar = QString::fromLatin1(d.exportar);
        l.sigap = QString::fromLatin1(d.sigap);
        // The definitions leave these codes blank because they depend on the exercise.
        if (d.ordem >= 50 && d.ordem <= 90)
            l.sigap = sigapPorExercicio(d.ordem, m_p.exercicio());
        l.linhaMA = d.linhaMA;
        l.linhaRN = d.linhaRN;
        return l;
    }

    // Converts reais to the table's unit and rounds to two places. It is applied to finished sums,
    // not to each entry, so rounding doesn't build up: with a divisor of 1000, 1234567.89 becomes
    // 1234.57. The divisor must not be zero.
    double u(double reais) const { return r2(reais / m_p.divisor); }

    void guarda(LinhaAnx12 l)
    {
        m_r.linhas.push_back(std::move(l));
        avanca();
    }

    void inclui(const DefLinha12 &d)
    {
        // Row 10 exists for the state PR alone. The formula of row 1 names it regardless; a row
        // that was not appended adds nothing.
        if (d.ordem == 10 && m_p.estado != QLatin1String("PR"))
            return;
        // The test is on the list itself: with an empty list row 140 still appears, but with
        // zeros, because CondicaoAcoes gives no condition for an empty one.
        if (d.regra == Regra::Acoes && !m_p.listaAcoes)
            return;
        LinhaAnx12 l = nova(d);
        if (d.ordem == 180)
            l.nome = nomeLinha180();
        l.filtro = filtroLinha(d, m_p, m_sus, m_acoes);
        switch (d.regra) {
        case Regra::Formula:
        case Regra::Zero: l.filtro.clear(); break;
        case Regra::Receita: receita(d, l); break;
        case Regra::Despesa: despesa(d, l); break;
        case Regra::Sus:
            // The final argument lets unprocessed commitments count in the SUS row; the actions
            // row below passes false.
            if (m_sus)
                porFuncao(l, [&](const AtributosDespesa12 &a) { return atendeLista(*m_sus, a); }, true);
            else
                zera(l);
            break;
        case Regra::Credito: credito(d, l); break;
        case Regra::Acoes:
            if (m_acoes)
                porFuncao(l, [&](const AtributosDespesa12 &a) { return atendeLista(*m_acoes, a); }, false);
            else
                zera(l);
            break;
        // This rule and the next append rows of their own, any number of them, so they return
        // before the shared guarda(); the row prepared above is dropped.
        case Regra::Anos: anos(d); return;
        case Regra::Subfuncoes: subfuncoes(d); return;
        }
        // Formula rows go in with zeros and receive their values later from totaliza(). Until then
        // they have to be zero, since a formula may already read them.
        if (d.regra == Regra::Formula || d.regra == Regra::Zero)
            zera(l);
        guarda(std::move(l));
    }

    // The caption names the column the percentage is based on: VIh in the sixth bimester or when
    // the percentage over commitments was asked for, VIi otherwise.
    QString nomeLinha180() const
    {
        const bool h = m_p.sextoBimestre() || m_p.percentualEmpenhado;
        return QStringLiteral("PERCENTUAL DE APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE SOBRE A RECEITA DE IMPOSTOS "
                              "LÍQUIDA E TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS (VII%) = (") +
               (h ? QStringLiteral("VIh") : QStringLiteral("VIi")) +
               QStringLiteral(" / IIIb x 100) – LIMITE CONSTITUCIONAL 15%");
    }

    static void zera(LinhaAnx12 &l)
    {
        for (double &x : l.v)
            x = 0;
        l.perc = 0;
        // Left without a value instead of 0, so PERC_EMP is not written for such a row.
        l.percEmp.reset();
    }

    // Adds up every code and kind group that meets the row's condition. The same group may serve
    // several rows, since nothing is marked as used.
    void receita(const DefLinha12 &d, LinhaAnx12 &l)
    {
        SomasReceita12 s;
        for (const auto &[chave, v] : m_d.receitas)
            if (atendeReceita(d.rec, chave.first, chave.second)) {
                s.prevInicial += v.prevInicial;
                s.alteracao += v.alteracao;
                s.periodo += v.periodo;
                s.acumulado += v.acumulado;
            }
        // Deductions touch the receipts of the period and the accumulated receipts; the forecast
        // columns stay gross.
        if (d.rec.deduz)
            for (const auto &[codre, v] : m_d.deducoes)
                if (atendeReceita(d.rec, codre, QString())) {
                    // The deduction entries are negative: adding them takes them off.
                    s.periodo += v.periodo;
                    s.acumulado += v.acumulado;
                }
        const double prevAtual = s.prevInicial + s.alteracao;
        l.v[c12PrevInicial] = u(s.prevInicial);
        l.v[c12Alteracao] = u(s.alteracao);
        l.v[c12PrevAtual] = u(prevAtual);
        l.v[c12Periodo] = u(s.periodo);
        l.v[c12Acumulada] = u(s.acumulado);
        // The percentages use the sums in reais before rounding to the table's unit, so a large
        // divisor doesn't distort them.
        l.percEmp = pct(s.periodo, prevAtual);
        l.perc = pct(s.acumulado, prevAtual);
    }

    // Percentages over the row-124 totals (rows of group 7 and the rows
    // of other resources), numerators in the table's unit.
    void percentuaisTotais(LinhaAnx12 &l) const
    {
        // Works because row 124 is totalled before row 130 is appended; moving either one would
        // leave the denominator at zero and the percentage at 0. With 30 committed out of a total
        // of 120 the row shows 25.
        l.percEmp = pct(l.v[c12Periodo], m_r.totalEmpenhado);
        // Unprocessed commitments enter the numerator under the same condition as they enter
        // totalLiquidado, so both sides of the division cover the same thing.
        const double liq = l.v[c12Acumulada] + (m_p.sextoBimestre() ? l.v[c12NProcessado] : 0.0);
        l.perc = pct(liq, m_r.totalLiquidado);
    }

    // Rows defined by classification. Appropriations are matched by the link of the ficha and
    // execution by the link of the commitment, so with the SUS exclusion of row 131 the two sides
    // may take different links for one ficha.
    void despesa(const DefLinha12 &d, LinhaAnx12 &l)
    {
        const bool restringeSus = d.ordem == 131 && m_sus.has_value();
        // With comVinculo false the SUS exclusion of row 131 is skipped; for the other rows the
        // flag makes no difference.
        auto atende = [&](const AtributosDespesa12 &a, bool comVinculo) {
            if (!atendeDespesa(d.des, a) || !atendeIntra(m_p, a))
                return false;
            return !(comVinculo && restringeSus && atendeLista(*m_sus, a));
        };
        double dot = 0, alt = 0, emp = 0, empPer = 0, empAcu = 0, liq = 0, nproc = 0;
        for (const auto &[a, s] : m_d.dotacoes)
            if (atende(a, true)) {
                dot += s.dotacao;
                alt += s.alteracao;
            }
        for (const auto &[a, s] : m_d.execucao) {
            if (atende(a, true)) {
                emp += s.empenhado;
                liq += s.liquidado;
                nproc += s.naoProcessado;
            }
            // These two sums ignore the SUS exclusion and are used just in the sixth bimester with
            // the EMPENHADOSTN parameter on.
            if (atende(a, false)) {
                empPer += s.empenhadoPeriodo;
                empAcu += s.empenhado;
            }
        }
        // Outside the sixth bimester there are no unprocessed commitments to show. In the sixth,
        // with EMPENHADOSTN set to S, the period column takes what was committed in the period and
        // the accumulated column what was committed to date.
        if (!m_p.sextoBimestre())
            nproc = 0;
        else if (m_d.empenhadoStn) {
            emp = empPer;
            liq = empAcu;
        }
        const double prevAtual = dot + alt;
        l.v[c12PrevInicial] = u(dot);
        l.v[c12Alteracao] = u(alt);
        l.v[c12PrevAtual] = u(prevAtual);
        l.v[c12Periodo] = u(emp);
        l.v[c12Acumulada] = u(liq);
        l.v[c12NProcessado] = u(nproc);
        // Group 7 rows are measured against the whole of health spending; the others, such as row
        // 101, against their own updated appropriation.
        if (d.grupo == 7) {
            percentuaisTotais(l);
        } else {
            l.percEmp = pct(emp, prevAtual);
            l.perc = pct(liq + nproc, prevAtual);
        }
    }

    // The rows over fichas of function 10 with a condition on the link (the
    // ficha's for the appropriation, the commitment's for the execution).
    template <typename F>
    void porFuncao(LinhaAnx12 &l, F &&vinculo, bool comNaoProcessado)
    {
        // Here the function must be exactly 10 and a null function fails, whereas the
        // classification rows test the beginning of cfpro instead.
        auto saude = [&](const AtributosDespesa12 &a) {
            return a.funcao.value_or(QString()) == QLatin1String("10") && atendeIntra(m_p, a) && vinculo(a);
        };
        double dot = 0, alt = 0, emp = 0, liq = 0, nproc = 0;
        for (const auto &[a, s] : m_d.dotacoes)
            if (saude(a)) {
                dot += s.dotacao;
                alt += s.alteracao;
            }
        for (const auto &[a, s] : m_d.execucao)
            if (saude(a)) {
                emp += s.empenhado;
                liq += s.liquidado;
                nproc += s.naoProcessado;
            }
        // Unprocessed commitments are passed on when both the row and the bimester allow it;
        // otherwise the column is 0.
        fixa(l, dot, alt, emp, liq, comNaoProcessado && m_p.sextoBimestre() ? nproc : 0.0);
    }

    // Stores a row whose changes are merged into the updated appropriation while the change column
    // stays 0: an appropriation of 100 with changes of 20 gives 100, 120 and 0. Its percentages
    // are taken over the row 124 totals, so it has to run after that row is totalled.
    void fixa(LinhaAnx12 &l, double dot, double alt, double emp, double liq, double nproc)
    {
        l.v[c12PrevInicial] = u(dot);
        l.v[c12PrevAtual] = u(dot + alt);
        l.v[c12Alteracao] = 0;
        l.v[c12Periodo] = u(emp);
        l.v[c12Acumulada] = u(liq);
        l.v[c12NProcessado] = u(nproc);
        percentuaisTotais(l);
    }

    // Selects by classification as despesa() does, but stores through fixa(), so the percentages
    // have the totals as denominator; unprocessed commitments are left at 0.
    void credito(const DefLinha12 &d, LinhaAnx12 &l)
    {
        auto atende = [&](const AtributosDespesa12 &a) { return atendeDespesa(d.des, a) && atendeIntra(m_p, a); };
        double dot = 0, alt = 0, emp = 0, liq = 0;
        for (const auto &[a, s] : m_d.dotacoes)
            if (atende(a)) {
                dot += s.dotacao;
                alt += s.alteracao;
            }
        for (const auto &[a, s] : m_d.execucao)
            if (atende(a)) {
                emp += s.empenhado;
                liq += s.liquidado;
            }
        fixa(l, dot, alt, emp, liq, 0);
    }

    // Appends one row per year found, in the order of the list. The general columns take on
    // another meaning here: initial forecast holds the amount inscribed, updated forecast the
    // amount cancelled, period the amount paid and accumulated the amount still unpaid.
    void anos(const DefLinha12 &d)
    {
        int n = 0;
        for (const AnoRestos12 &a : m_d.anos) {
            ++n;
            LinhaAnx12 l = nova(d);
            l.ordem = d.ordem + n;
            l.nome = QStringLiteral("Inscritos em ") + QString::number(a.ano);
            l.v[c12PrevInicial] = u(a.inscritos);
            l.v[c12PrevAtual] = u(a.cancelados);
            l.v[c12Periodo] = u(a.pagos);
            l.v[c12Acumulada] = u(a.apagar);
            // The second year gives 0116070200000000. The zeros go in as an argument because
            // digits written straight after %1 would be read as part of the place marker.
            l.sigap = QStringLiteral("011607%1%2").arg(n, 2, 10, QLatin1Char('0')).arg(QStringLiteral("00000000"));
            // For the years this is a position counted from 0, not a sheet line as in the fixed
            // rows.
            l.linhaMA = n - 1;
            l.linhaRN = 0;
            l.filtro = QStringLiteral("DESDIS.EXTRA = 'S' AND DESDIS.BALCO LIKE '3211%' AND DESDIS.RPROC = 'N'"
                                      " AND DESPES.CFPRO_ANT LIKE '10%' AND COALESCE(DESPES.ANO_RESTO, EXTRACT(YEAR FROM "
                                      "DESPES.DATAE)) = ") +
                       QString::number(a.ano);
            guarda(std::move(l));
        }
    }

    // Appends one row per subfunction and then a closing row with zeros, numbered right after
    // them: with six subfunctions these are 401 to 406 and 407.
    void subfuncoes(const DefLinha12 &d)
    {
        int n = 0;
        for (const auto &[codigo, nome] : m_d.subfuncoes) {
            ++n;
            LinhaAnx12 l = nova(d);
            l.ordem = d.ordem + n;
            l.nome = nome;
            // Defaults for a subfunction missing from kSubfuncoes; the loop below replaces them
            // when the code is known.
            l.linhaMA = 139;
            l.linhaRN = 0;
            l.sigap = QStringLiteral("0116100700000000");
            for (const CodigoSubfuncao &c : kSubfuncoes)
                if (codigo == QLatin1String(c.subfuncao)) {
                    l.linhaMA = c.linhaMA;
                    l.linhaRN = c.linhaRN;
                    l.sigap = QString::fromLatin1(c.sigap);
                }
            l.filtro = QStringLiteral("DESDIS.FUNCAO = '10' AND DESDIS.SUBFUNCAO = '%1'").arg(codigo) +
                       (m_p.intra ? QString() : QStringLiteral(" AND DESDIS.MODALIDADE <> '91'"));
            // The condition is an exact match on the subfunction. The link plays no part, so SUS
            // spending is included.
            porFuncao(l, [&](const AtributosDespesa12 &a) { return a.subfuncao.value_or(QString()) == codigo; }, true);
            guarda(std::move(l));
        }
        // The closing row is written even when no subfunction was found, so row 450 has at least
        // this one to add.
        LinhaAnx12 o = nova(d);
        o.ordem = d.ordem + n + 1;
        o.nome = QStringLiteral("Outras Subfunções(inclui contr. Patronal)");
        zera(o);
        o.linhaMA = 0;
        o.linhaRN = 41;
        o.sigap = QStringLiteral("0116100700000000");
        guarda(std::move(o));
    }

    // Evaluates one formula for all columns at once and stores the result in the target row. It
    // works on amounts already rounded to the table's unit, so a total equals the sum of the rows
    // as shown.
    void totaliza(int alvo, const QString &formula)
    {
        const auto termos = parseRowFormula(formula);
        // The callback supplies the column sums of the rows numbered a to b that exist so far; a
        // number without a row gives zeros.
        const FormulaValues v = evaluateRowFormula(termos, kColunasAnx12, [&](qint64 a, qint64 b) {
            FormulaValues s(kColunasAnx12, 0.0);
            for (const LinhaAnx12 &l : m_r.linhas)
                if (l.ordem >= a && l.ordem <= b)
                    for (int i = 0; i < kColunasAnx12; ++i)
                        s[size_t(i)] += l.v[i];
            return s;
        });
        LinhaAnx12 *l = m_r.linha(alvo);
        if (!l)
            return;
        // Rounding again removes the binary residue left by adding decimal amounts.
        for (int i = 0; i < kColunasAnx12; ++i)
            l->v[i] = r2(v[size_t(i)]);
        const double realizado = l->v[c12NProcessado] + l->v[c12Acumulada];
        // Rows 132, 160 and 170 follow row 124 and are measured against its totals, like the
        // detail rows of group 7. The other totals use their own updated amount.
        if (alvo == 132 || alvo == 160 || alvo == 170) {
            l->percEmp = pct(l->v[c12Periodo], m_r.totalEmpenhado);
            l->perc = pct(realizado, m_r.totalLiquidado);
        } else {
            l->percEmp = pct(l->v[c12Periodo], l->v[c12PrevAtual]);
            l->perc = pct(realizado, l->v[c12PrevAtual]);
        }
        // Captured as soon as row 124 is ready, for use by the rows and formulas that follow. In
        // the sixth bimester totalLiquidado also contains the unprocessed commitments.
        if (alvo == 124) {
            m_r.totalAtualizado = l->v[c12PrevAtual];
            m_r.totalEmpenhado = l->v[c12Periodo];
            m_r.totalLiquidado =
                r2(l->v[c12Acumulada] + (m_p.sextoBimestre() ? l->v[c12NProcessado] : 0.0));
        }
    }

    const DadosAnx12 &m_d;
    const TAnx12Parametros &m_p;
    IProgresso *m_progresso;
    // Set in the constructor and not changed during the walk.
    std::optional<std::vector<ParVinculo>> m_sus, m_acoes;
    ResultadoAnx12 m_r;
};

// ------------------------------------------------------------------ the reads

std::optional<QString> texto(const TField *f)
{
    // Trimming drops the padding of fixed-length columns, so that prefix and equality tests hold.
    // Null stays null, apart from a blank value.
    auto t = TextoOuNulo(f);
    if (t)
        *t = t->trimmed();
    return t;
}

double valor(TSQLQuery &q, const char *campo) { return ValorOuZero(q.FieldByName(QString::fromLatin1(campo))); }

// Health fichas: every row's expense condition asks for function 10 or a
// classification beginning with 10.
const QString kFichasSaude = QStringLiteral("(D.CFPRO LIKE '10%' OR D.FUNCAO = '10')");
// The statements that use these six columns add VINGRUPO and VINCODIGO next and group by positions
// 1 to 8; a column added here shifts those positions.
const QString kColunasFicha =
    QStringLiteral("D.CFPRO, D.CATEC, D.MODALIDADE, D.FUNCAO, D.SUBFUNCAO, D.TIPO");

// Builds the map key from the current record. A statement using it must return all eight columns
// under these names. Because the texts are trimmed, two records can give the same key, which is
// why the callers add to an entry instead of assigning it.
AtributosDespesa12 atributos(TSQLQuery &q)
{
    AtributosDespesa12 a;
    a.cfpro = texto(q.FieldByName(QStringLiteral("CFPRO")));
    a.catec = texto(q.FieldByName(QStringLiteral("CATEC")));
    a.modalidade = texto(q.FieldByName(QStringLiteral("MODALIDADE")));
    a.funcao = texto(q.FieldByName(QStringLiteral("FUNCAO")));
    a.subfuncao = texto(q.FieldByName(QStringLiteral("SUBFUNCAO")));
    a.tipo = texto(q.FieldByName(QStringLiteral("TIPO")));
    a.grupo = texto(q.FieldByName(QStringLiteral("VINGRUPO")));
    a.codigo = texto(q.FieldByName(QStringLiteral("VINCODIGO")));
    return a;
}

} // namespace

// Both parts are compared as prefixes, and a blank part accepts any value that isn't null. The
// pair 02 with a blank code takes every commitment whose group begins with 02 and whose code is
// filled in.
bool ParVinculo::atende(const std::optional<QString> &g, const std::optional<QString> &c) const
{
    return g && c && g->startsWith(grupo) && c->startsWith(codigo);
}

// Linear search by order number; null when the row was not appended, as row 140 may be. The
// pointer goes into the vector and doesn't survive a later append.
const LinhaAnx12 *ResultadoAnx12::linha(int ordem) const
{
    for (const LinhaAnx12 &l : linhas)
        if (l.ordem == ordem)
            return &l;
    return nullptr;
}

LinhaAnx12 *ResultadoAnx12::linha(int ordem)
{
    // Going through as_const selects the constant overload; without it the method would call
    // itself without end. Casting the result back is valid because this object is not constant.
    return const_cast<LinhaAnx12 *>(std::as_const(*this).linha(ordem));
}

// Settles which links count as SUS. A list with entries wins; otherwise a filled-in pair switches
// on the pair read from PARAMORC, whose values are the ones applied. With neither, row 133 is zero
// and row 131 excludes no links.
std::optional<std::vector<ParVinculo>> TRREO_ANX12::CondicaoSus(const TAnx12Parametros &p, const DadosAnx12 &d)
{
    if (p.listaSus && !p.listaSus->empty())
        return *p.listaSus;
    if ((!p.susGrupo.trimmed().isEmpty() || !p.susCodigo.trimmed().isEmpty()) && d.parSus)
        return std::vector<ParVinculo>{*d.parSus};
    return std::nullopt;
}

// An absent list and an empty one both give no condition; inclui() tells them apart by looking at
// the list itself.
std::optional<std::vector<ParVinculo>> TRREO_ANX12::CondicaoAcoes(const TAnx12Parametros &p)
{
    if (p.listaAcoes && !p.listaAcoes->empty())
        return *p.listaAcoes;
    return std::nullopt;
}

// Reads everything the walk needs, so that Monta runs without the database. The expense execution
// comes from separate statements that meet in one map, where each fills its own fields of an
// entry.
DadosAnx12 TRREO_ANX12::Le(TSQLConnection &c, const TAnx12Parametros &p, Anx12Estatisticas *est)
{
    DadosAnx12 d;
    const QVariant di(p.dataInicial), df(p.dataFinal);

    // Takes the record with the lowest ID when there are several.
    PercorreConsulta(c, QStringLiteral("SELECT FIRST 1 EMPENHADOSTN, VINGRUPO_SUS, VINCODIGO_SUS FROM PARAMORC ORDER BY ID"), est,
                     [&](TSQLQuery &q) {
                         d.empenhadoStn = texto(q.Fields()[0].get()).value_or(QString()) == QLatin1String("S");
                         const auto g = texto(q.Fields()[1].get()), k = texto(q.Fields()[2].get());
                         // One filled column is enough for a pair. The null one becomes blank and
                         // then accepts any value that isn't null.
                         if (g || k)
                             d.parSus = ParVinculo{g.value_or(QString()), k.value_or(QString())};
                     });

    // Revenue by code and kind.
    PercorreConsulta(
        c,
        QStringLiteral("SELECT R.CODRE, UPPER(R.TIPO) AS TIPO, SUM(R.TOTOR) AS TOTOR, SUM(A.ALT) AS ALT,"
                       " SUM(E.PER) AS PER, SUM(E.ACU) AS ACU FROM RECDIS R"
                       " LEFT JOIN (SELECT FICHA, SUM(VALOR) AS ALT FROM RECALP WHERE DTLAN <= :DF1 GROUP BY FICHA) A"
                       "   ON A.FICHA = R.FICHA"
                       " LEFT JOIN (SELECT FICHA, SUM(CASE WHEN DTLAN >= :DI THEN VAREC ELSE 0 END) AS PER,"
                       "   SUM(VAREC) AS ACU FROM RECEIT WHERE DTLAN <= :DF2 GROUP BY FICHA) E ON E.FICHA = R.FICHA"
                       " GROUP BY 1, 2"),
        {{QStringLiteral("DF1"), df}, {QStringLiteral("DI"), di}, {QStringLiteral("DF2"), df}}, est, [&](TSQLQuery &q) {
            // The changes and the receipts arrive already summed by ficha, so the two joins can't
            // multiply TOTOR. The accumulated receipts have no lower date limit: they cover
            // everything up to the final date, while PER starts at the initial date.
            SomasReceita12 &s = d.receitas[{texto(q.FieldByName(QStringLiteral("CODRE"))).value_or(QString()),
                                            texto(q.FieldByName(QStringLiteral("TIPO"))).value_or(QString())}];
            s.prevInicial += valor(q, "TOTOR");
            s.alteracao += valor(q, "ALT");
            s.periodo += valor(q, "PER");
            s.acumulado += valor(q, "ACU");
        });

    // Deduction entries of the taxes, by the deducted line's code.
    PercorreConsulta(
        c,
        QStringLiteral("SELECT F.CODRE, SUM(G.PER) AS PER, SUM(G.ACU) AS ACU"
                       " FROM (SELECT FICHA, FICHADEDUZ, SUM(CASE WHEN DTLAN >= :DI THEN VAREC ELSE 0 END) AS PER,"
                       "   SUM(VAREC) AS ACU FROM RECEIT WHERE DTLAN <= :DF AND FICHADEDUZ IS NOT NULL GROUP BY 1, 2) G"
                       " JOIN RECDIS R ON R.FICHA = G.FICHA JOIN RECDIS F ON F.FICHA = G.FICHADEDUZ"
                       " WHERE R.CODRE LIKE '9%' AND R.CODRE NOT LIKE '95%' AND R.CODRE NOT LIKE '97%'"
                       " AND R.CODRE NOT LIKE '99%' GROUP BY 1"),
        {{QStringLiteral("DI"), di}, {QStringLiteral("DF"), df}}, est, [&](TSQLQuery &q) {
            // The key is the code of the line being reduced, not that of the deduction entry, so a
            // tax row finds its deductions with the same prefixes it uses for its revenue.
            SomasReceita12 &s = d.deducoes[texto(q.FieldByName(QStringLiteral("CODRE"))).value_or(QString())];
            s.periodo += valor(q, "PER");
            s.acumulado += valor(q, "ACU");
        });

    // Appropriations of the health fichas by classification and the ficha's link.
    PercorreConsulta(c,
                     QStringLiteral("SELECT ") + kColunasFicha +
                         QStringLiteral(", D.VINGRUPO, D.VINCODIGO, SUM(D.DOTAC) AS DOTAC, SUM(A.ALT) AS ALT FROM DESDIS D"
                                        " LEFT JOIN (SELECT FICHA, SUM(VALOR) AS ALT FROM DESALD WHERE DTLAN <= :DF"
                                        "   GROUP BY FICHA) A ON A.FICHA = D.FICHA WHERE ") +
                         kFichasSaude + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"),
                     {{QStringLiteral("DF"), df}}, est, [&](TSQLQuery &q) {
                         // Keyed by the link of the ficha, whereas the execution below is keyed by
                         // the link of the commitment; the two maps can't be joined entry by
                         // entry.
                         SomasDespesa12 &s = d.dotacoes[atributos(q)];
                         s.dotacao += valor(q, "DOTAC");
                         s.alteracao += valor(q, "ALT");
                     });

    // Commitments and liquidations by the ficha's classification and the
    // commitment's link, each grouped by ficha and link before the join.
    PercorreConsulta(c,
                     QStringLiteral("SELECT ") + kColunasFicha +
                         QStringLiteral(", G.VINGRUPO, G.VINCODIGO, SUM(G.EMP) AS EMP, SUM(G.EMPP) AS EMPP FROM"
                                        " (SELECT FICHA, VINGRUPO, VINCODIGO, SUM(CAST(VADEM AS DOUBLE PRECISION)) AS EMP,"
                                        "   SUM(CASE WHEN DATAE >= :DI THEN VADEM ELSE 0 END) AS EMPP FROM DESPES"
                                        "   WHERE DATAE <= :DF GROUP BY 1, 2, 3) G JOIN DESDIS D ON D.FICHA = G.FICHA WHERE ") +
                         kFichasSaude + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"),
                     {{QStringLiteral("DI"), di}, {QStringLiteral("DF"), df}}, est, [&](TSQLQuery &q) {
                         // Empenhado runs from the beginning up to the final date and
                         // empenhadoPeriodo from the initial date on.
                         SomasDespesa12 &s = d.execucao[atributos(q)];
                         s.empenhado += valor(q, "EMP");
                         s.empenhadoPeriodo += valor(q, "EMPP");
                     });
    // The liquidations by commitment first, meeting the commitments in one
    // hash join (the "+ 0" on DESPES's key).
    PercorreConsulta(c,
                     QStringLiteral("SELECT ") + kColunasFicha +
                         QStringLiteral(", G.VINGRUPO, G.VINCODIGO, SUM(G.LIQ) AS LIQ FROM"
                                        " (SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, SUM(L.VADEM) AS LIQ FROM"
                                        "   (SELECT PKEMP + 0 AS PKEMP, SUM(VADEM) AS VADEM FROM VIEWLIQ WHERE DATAE <= :DF GROUP BY 1) L"
                                        "   JOIN DESPES E ON E.PKEMP + 0 = L.PKEMP GROUP BY 1, 2, 3) G"
                                        " JOIN DESDIS D ON D.FICHA = G.FICHA WHERE ") +
                         kFichasSaude + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"),
                     {{QStringLiteral("DF"), df}}, est, [&](TSQLQuery &q) {
                         // Limited by the date of the liquidation, not that of the commitment. An
                         // entry is created when the key is new.
                         d.execucao[atributos(q)].liquidado += valor(q, "LIQ");
                     });

    // The exercise's unprocessed commitments at 31 December (sixth bimester).
    // A commitment whose link is missing from VINCODIGO still counts: it was
    // committed and left unprocessed all the same.
    if (p.sextoBimestre()) {
        // The balance is asked for at 31 December of the exercise, while the commitments
        // themselves are limited by the final date. Without this read naoProcessado keeps its
        // initial value.
        PercorreConsulta(c,
                         QStringLiteral("SELECT ") + kColunasFicha +
                             QStringLiteral(", G.VINGRUPO, G.VINCODIGO, SUM(G.NPROC) AS NPROC FROM"
                                            " (SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, SUM(A.NPROCESSADO) AS NPROC"
                                            "   FROM CALCULA_APAGAR(:DEZ31) A JOIN DESPES E ON E.PKEMP = A.PKEMP"
                                            "   WHERE E.DATAE <= :DF GROUP BY 1, 2, 3) G JOIN DESDIS D ON D.FICHA = G.FICHA"
                                            " WHERE ") +
                             kFichasSaude + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"),
                         {{QStringLiteral("DEZ31"), QVariant(QDate(p.exercicio(), 12, 31))}, {QStringLiteral("DF"), df}},
                         est, [&](TSQLQuery &q) { d.execucao[atributos(q)].naoProcessado += valor(q, "NPROC"); });
    }

    // Previous-year unprocessed unpaid health commitments, by year. The
    // amount inscribed is what was carried (the positive entries): carried
    // commitments are registered in the exercise, on the day they were
    // carried, so a test on the year of their date would find none. The
    // payments are summed by commitment before they meet the commitments
    // (one hash join, the "+ 0" on DESPES's key), as the liquidations above.
    const QString restos = QStringLiteral(
        " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.EXTRA = 'S' AND D.BALCO LIKE '3211%' AND D.RPROC = 'N'"
        " AND E.CFPRO_ANT LIKE '10%'");
    // ANO_RESTO is text: when it is null or blank the year of the commitment's date is used,
    // otherwise it must hold a whole number for the cast.
    const QString ano = QStringLiteral(
        "CASE WHEN COALESCE(TRIM(E.ANO_RESTO), '') = '' THEN EXTRACT(YEAR FROM E.DATAE)"
        " ELSE CAST(TRIM(E.ANO_RESTO) AS INTEGER) END");
    // Each branch of the union fills its own columns and puts zero in the rest, so summing by year
    // combines commitments, payments and balances without one multiplying another. The final date
    // is bound under four names, one for each use.
    PercorreConsulta(
        c,
        QStringLiteral("SELECT X.ANO, SUM(X.INSC) AS INSC, SUM(X.CANC) AS CANC, SUM(X.PAGO) AS PAGO, SUM(X.APAGAR) AS APAGAR"
                       " FROM (SELECT ") +
            ano +
            QStringLiteral(" AS ANO, CASE WHEN E.VADEM > 0 AND E.DATAE <= :DF0 THEN E.VADEM ELSE 0 END AS INSC,"
                           " CASE WHEN E.VADEM < 0 AND E.DATAE <= :DF1 THEN -E.VADEM ELSE 0 END AS CANC,"
                           " CAST(0 AS NUMERIC(15,2)) AS PAGO, CAST(0 AS NUMERIC(15,2)) AS APAGAR FROM DESPES E") +
            restos + QStringLiteral(" UNION ALL SELECT ") + ano +
            QStringLiteral(", 0, 0, P.VAPAG, 0 FROM (SELECT PKEMP + 0 AS PKEMP, SUM(VAPAG) AS VAPAG FROM VIEWVAPAG"
                           " WHERE DTPAG <= :DF2 GROUP BY 1) P JOIN DESPES E ON E.PKEMP + 0 = P.PKEMP") +
            restos + QStringLiteral(" UNION ALL SELECT ") + ano +
            QStringLiteral(", 0, 0, 0, A.APAGAR FROM CALCULA_APAGAR(:DF3) A JOIN DESPES E ON E.PKEMP = A.PKEMP") + restos +
            QStringLiteral(") X GROUP BY 1 ORDER BY 1"),
        {{QStringLiteral("DF0"), df},
         {QStringLiteral("DF1"), df},
         {QStringLiteral("DF2"), df},
         {QStringLiteral("DF3"), df}},
        est, [&](TSQLQuery &q) {
            AnoRestos12 a;
            a.ano = q.FieldByName(QStringLiteral("ANO"))->AsInteger();
            a.inscritos = valor(q, "INSC");
            a.cancelados = valor(q, "CANC");
            a.pagos = valor(q, "PAGO");
            a.apagar = valor(q, "APAGAR");
            // The years arrive in ascending order, and anos() numbers its rows by their position
            // here.
            d.anos.push_back(a);
        });

    // Subfunctions 301 to 306 are listed even without any ficha, provided the table has them;
    // another one appears when a ficha of function 10 uses it.
    PercorreConsulta(c,
                     QStringLiteral("SELECT DISTINCT S.SUBFUNCAO, S.NOME FROM TABSUBFUNCAO S"
                                    " WHERE S.SUBFUNCAO IN ('301', '302', '303', '304', '305', '306')"
                                    " OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.FUNCAO = '10' AND D.SUBFUNCAO = S.SUBFUNCAO)"
                                    " ORDER BY 1"),
                     est, [&](TSQLQuery &q) {
                         d.subfuncoes.emplace_back(texto(q.Fields()[0].get()).value_or(QString()),
                                                   q.Fields()[1]->IsNull() ? QString() : q.Fields()[1]->AsString().trimmed());
                     });
    return d;
}

// Runs a fresh walk for each call, so results don't mix. Rows 180 and 190 hold just the copy of
// row 124 at this point, and the percentages still have to be applied.
ResultadoAnx12 TRREO_ANX12::Monta(const DadosAnx12 &dados, const TAnx12Parametros &p, IProgresso *progresso)
{
    return Montagem(dados, p, progresso).executa();
}

// Replaces the provisional content of rows 180 and 190 with the percentage applied and the
// difference from the 15% minimum. It returns false and leaves both rows as they were when row 170
// or 40 is missing or when either amount isn't above zero.
bool TRREO_ANX12::AplicaPercentuais(ResultadoAnx12 &r, bool usaEmpenhado)
{
    const LinhaAnx12 *l170 = r.linha(170), *l40 = r.linha(40);
    if (!l170 || !l40)
        return false;
    // The spending comes from the committed column or the liquidated one, as the caller chooses;
    // the revenue is the accumulated one in both cases.
    const double vi = r2(usaEmpenhado ? l170->v[c12Periodo] : l170->v[c12Acumulada]);
    const double iii = l40->v[c12Acumulada];
    // Written as a negated test so that a value that is not a number is turned away too.
    if (!(vi > 0 && iii > 0))
        return false;
    if (LinhaAnx12 *l = r.linha(180)) {
        for (double &x : l->v)
            x = 0;
        // Spending of 180 over revenue of 1000 gives 18.
        l->v[c12Acumulada] = r2(vi / iii * 100);
        // The change column carries the spending amount itself, the numerator of the percentage,
        // since this row has no change of its own.
        l->v[c12Alteracao] = vi;
        l->perc = 0;
    }
    if (LinhaAnx12 *l = r.linha(190)) {
        for (double &x : l->v)
            x = 0;
        // With 180 spent on revenue of 1000 the minimum is 150 and the row shows 30; with 120
        // spent it shows -30, so a negative value means the minimum was not reached.
        l->v[c12Acumulada] = r2(vi - r2(iii * 15 / 100));
        l->perc = 0;
    }
    return true;
}

// Clearing first lets the same dataset be defined again on each run without duplicate columns. The
// sizes of NOME and FILTRO have to agree with the cuts made in PreencheTabela.
void TRREO_ANX12::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("PAGINA"), ftInteger);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("NATU"), ftString, 2);
    d.Add(QStringLiteral("CODIGO"), ftString, 25);
    d.Add(QStringLiteral("NOME"), ftString, 250);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "NPROCESSADO", "PERC", "PERC_EMP", "ALTERACAO"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("BIM"), ftString, 2);
    d.Add(QStringLiteral("UNIDADE"), ftInteger);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("LINHARN"), ftInteger);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 40);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
}

// Rebuilds the dataset from nothing, so earlier content is lost. The order is required: close,
// define the columns, create, and then append.
void TRREO_ANX12::PreencheTabela(const ResultadoAnx12 &r, const TAnx12Parametros &p, TClientDataSet &cds)
{
    cds.Close();
    DefineCampos(cds);
    cds.CreateDataSet();
    for (const LinhaAnx12 &l : r.linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("PAGINA"))->SetAsInteger(l.pagina);
        cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        cds.FieldByName(QStringLiteral("NATU"))->SetAsString(l.natu);
        cds.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString());
        // Cut to the size of the column; the filter text below is cut to 1024 for the same reason,
        // since long link lists can exceed it.
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome.left(250));
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        auto v = [&](const char *campo, double x) { cds.FieldByName(QString::fromLatin1(campo))->SetAsFloat(x); };
        v("PREV_INICIAL", l.v[c12PrevInicial]);
        v("PREV_ATUAL", l.v[c12PrevAtual]);
        v("PERIODO", l.v[c12Periodo]);
        v("ACUMULADA", l.v[c12Acumulada]);
        v("NPROCESSADO", l.v[c12NProcessado]);
        v("ALTERACAO", l.v[c12Alteracao]);
        v("PERC", l.perc);
        // Left unassigned when the row has no such percentage, which keeps "none" apart from 0.
        if (l.percEmp)
            v("PERC_EMP", *l.percEmp);
        cds.FieldByName(QStringLiteral("BIM"))->SetAsString(p.bim);
        // Stored on every row, so a reader of the table can tell which unit the amounts are in.
        cds.FieldByName(QStringLiteral("UNIDADE"))->SetAsInteger(p.divisor);
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        cds.FieldByName(QStringLiteral("LINHARN"))->SetAsInteger(l.linhaRN);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro.left(1024));
        cds.Post();
    }
    // Keeps the rows in order number for whoever reads them, and First leaves the cursor on row 1
    // and not on the last one appended.
    cds.SetIndexFieldNames(QStringLiteral("ORDEM"));
    cds.First();
}

// Gives the minimum percentages of the four years after a first one of m. Up to 7 the ladder is
// fixed and equals the one computed for exactly 7; from 15 on it stays at 15.
std::array<double, 4> MinimosSaude(double m)
{
    if (m <= 7)
        return {8.6, 10.2, 11.8, 15};
    if (m >= 15)
        return {15, 15, 15, 15};
    auto cur = [](double x) { return std::round(x * 10000) / 10000; };
    // A fifth of the distance to 15 is added each year, except that the last year goes straight to
    // 15. For m = 10 the step is 1 and the result is 11, 12, 13 and 15.
    const double passo = (15 - m) / 5;
    // Rounded to four places: m = 7.3333 has a step of 1.53334, so the first value, 8.86664,
    // becomes 8.8666.
    return {cur(m + passo), cur(m + passo * 2), cur(m + passo * 3), 15};
}

} // namespace rreo
