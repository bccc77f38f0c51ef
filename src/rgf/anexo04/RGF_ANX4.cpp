/*
 * Builds the annex's fixed list of lines, fills the ledger-fed ones from one grouped query,
 * derives the totals by formula, and moves the result to and from a dataset. Calcula does the
 * arithmetic without a dataset; GeraQuadro hands its lines to Preenche and saves the filled
 * dataset in the store, and DoDataSet rebuilds lines from such a dataset. ORDEM ties the steps
 * together: the items of the account lists, the operands and targets of the formulas and the
 * dataset's index use the same numbers. The formulas have to run after the ledger lines are
 * filled, since they read the amounts already in the vector.
 */
#include "rgf/anexo04/RGF_ANX4.h"

#include "rgf/frame/TabelaRGF.h"

#include "rreo/frame/Formulas.h"
#include "shell/Rotinas.h"
#include "platform/data/ClientDataSet.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace rgf {

namespace {

// A fixed line of the statement. The leading spaces in nome are the indentation the reader sees,
// and its text is UTF-8, while exportar and sigap are decoded as Latin-1, so keep those two to
// plain characters.
struct Def {
    int ordem, pagina, grupo;
    const char *nome, *exportar, *sigap;
    int linhama;
    // True when Calcula takes the amounts from the ledger. No target of kTotais has it set, so a
    // formula does not overwrite ledger figures; keep the two apart when adding a line.
    bool contas;
};

// ORDEM, PAGINA, GRUPO, NOME, EXPORTAR, SIGAP code, workbook row, fed from the ledger.
const Def kLinhas[] = {
    {1, 1, 1, "SUJEITAS AO LIMITE PARA FINS DE CONTRATAÇÃO (I)", "", "0204010000000000", 0, false},
    {2, 1, 1, "   Mobiliária", "", "0204010100000000", 0, false},
    {3, 1, 1, "      Externas", "MobExterna", "0204010101000000", 18, true},
    {4, 1, 1, "      Internas", "MobInterna", "0204010102000000", 17, true},
    {5, 1, 1, "   Contratual", "", "0204010200000000", 0, false},
    {6, 1, 1, "      Internas", "", "0204010201000000", 0, false},
    {7, 1, 1, "         Abertura de Crédito", "CIAbertCre", "0204010201010000", 21, true},
    {8, 1, 1, "         Aquisição Financiada de Bens e Arrendamento Mercantil Financeiro", "", "0204010201020000", 0, false},
    {9, 1, 1, "            Derivadas de PPP", "CIAFDerPPP", "0204010201020100", 23, true},
    {10, 1, 1, "            Demais Aquisições Financiadas", "CIAFDemais", "0204010201020200", 24, true},
    {11, 1, 1, "         Antecipação de Receita", "", "0204010201030000", 0, false},
    {12, 1, 1, "            Pela Venda a Termo de Bens e Serviços", "CIARPelaVB", "0204010201030100", 26, true},
    {13, 1, 1, "            Demais Antecipações de Receita", "CIAntRCDem", "0204010201030200", 27, true},
    {14, 1, 1, "         Assunção, Reconhecimento e Confissão de Dívidas (LRF, art. 29, § 1º)", "CIAssuncao",
     "0204010201040000", 28, true},
    {15, 1, 1, "         Outras Operações de Crédito", "CtrlOutras", "0204010201050000", 29, true},
    {16, 1, 1, "      Externa", "CtrExterna", "0204010202000000", 30, true},
    {20, 2, 1, "NÃO SUJEITAS AO LIMITE PARA FINS DE CONTRATAÇÃO (II)", "", "0204020000000000", 0, false},
    {21, 2, 1, "   Parcelamentos de Dívidas", "", "0204020100000000", 0, false},
    {22, 2, 1, "      De Tributos", "PrDivtribu", "0204020101000000", 34, true},
    {23, 2, 1, "      De Contribuições Sociais", "", "0204020102000000", 0, false},
    {24, 2, 1, "         Previdenciárias", "PrDivPrevi", "0204020102010000", 36, true},
    {25, 2, 1, "         Demais Contribuições Sociais", "PrDvDemais", "0204020102020000", 37, true},
    {26, 2, 1, "      Do FGTS", "PriDivFGTS", "0204020103000000", 38, true},
    {27, 2, 1, "    Melhoria da Administração de Receitas e da Gestão Fiscal, Financeira e Patrimonial", "MelhAdmRec",
     "0204020200000000", 39, true},
    {28, 2, 1, "    Programa de Iluminação Pública - RELUZ", "ProgrReluz", "0204020300000000", 40, true},
    {29, 2, 1, "    Outras Operações de Crédito Não Sujeitas ao Limite", "", "0000000000000000", 41, true},
    {30, 3, 2, "RECEITA CORRENTE LÍQUIDA - RCL", "", "0204030100000000", 45, false},
    {40, 3, 3, "OPERÇÕES VEDADAS", "OperVedada", "0204030200000000", 46, false},
    {41, 3, 4, "   Do Período de Referência (III)", "", "0000000000000000", 0, false},
    {42, 3, 5, "   Do Períodos Anteriores ao de Referência", "", "0000000000000000", 0, false},
    {50, 3, 6, "TOTAL CONSIDERADO PARA FINS DA APURAÇÃO DO CUMPRIMENTO DO LIMITE = (IV)=(Ia+III)", "", "0204030300000000", 0,
     false},
    {60, 3, 7,
     "LIMITE GERAL DEFINIDO POR RESOLUÇÃO DO SENADO FEDEREAL PARA AS OPERAÇÕES DE CRÉDITO INTERNAS E EXTERNAS", "",
     "0204030400000000", 0, false},
    {70, 3, 8, "LIMITE DE ALERTA (inciso III do §1º do art.59 da LRF)", "", "0000000000000000", 0, false},
    {80, 3, 9, "OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA", "OpCreAntRe", "0204030500000000", 50, false},
    {90, 3, 10,
     "LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL PARA AS OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA "
     "ORÇAMENTÁRIA",
     "", "0204030600000000", 51, false},
    {100, 4, 11, "TOTAL CONSIDERADO PARA CONTRATAÇÃO DE NOVAS OPERAÇÕES DE CRÉDITO IV = (IV + IIa)", "",
     "0204030800000000", 0, false},
};

// The totals, in the order they are evaluated (each after its operands).
const std::pair<int, const char *> kTotais[] = {
    {2, "3+4+"},   {8, "9+10+"},   {11, "12+13+"},    {6, "7+8+11+14+15+"}, {5, "6+16+"},
    {1, "2+5+"},   {23, "24+25+"}, {21, "22+23+26+"}, {20, "21+27+28+"},    {100, "1+20+"},
};

// Month padded to two digits for the SQL text: 4 gives "04", 12 stays "12".
QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

} // namespace

// Linear search by ORDEM. The pointer refers to an element of the caller's vector, so it becomes
// invalid when the vector grows or is destroyed. The result is nullptr when no line has that
// number, and the first match when several do.
LinhaAnx4 *LinhaPorOrdem(std::vector<LinhaAnx4> &linhas, int ordem)
{
    for (LinhaAnx4 &l : linhas)
        if (l.ordem == ordem)
            return &l;
    return nullptr;
}

// Counterpart for callers that hold the lines as const; the same rules on lifetime and nullptr
// apply.
const LinhaAnx4 *LinhaPorOrdem(const std::vector<LinhaAnx4> &linhas, int ordem)
{
    for (const LinhaAnx4 &l : linhas)
        if (l.ordem == ordem)
            return &l;
    return nullptr;
}

// Returns a fresh copy on each call, in the order of kLinhas, so callers may change their lines
// freely. Fields that Def lacks (filtro, tipoGeracao and the amounts) keep their defaults.
std::vector<LinhaAnx4> TRGF_ANX4::LinhasPadrao()
{
    std::vector<LinhaAnx4> r;
    for (const Def &d : kLinhas) {
        LinhaAnx4 l;
        l.ordem = d.ordem;
        l.pagina = d.pagina;
        l.grupo = d.grupo;
        l.nome = QString::fromUtf8(d.nome);
        l.exportar = QString::fromLatin1(d.exportar);
        l.sigap = QString::fromLatin1(d.sigap);
        l.linhama = d.linhama;
        l.linhams = d.ordem == 40 ? 27 : 0;
        l.contas = d.contas;
        r.push_back(l);
    }
    return r;
}

// Builds text for the record: Calcula runs its own grouped statement and keeps this one in filtro.
// The entity code goes into the text as given, so it has to be a number, which Calcula checks
// before calling. The result must fit the 1024 characters of the FILTRO column.
QString TRGF_ANX4::TextoFiltro(int ordem, int mesFinal, const QString &entidade)
{
    // Without an entity the condition disappears and the sum covers all of them.
    const QString condEntidade =
        entidade.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (CONDIA_TCE.EMPRESA = ") + entidade.trimmed() + QStringLiteral(") ");
    // Ties the postings to the line through the account list: an account counts when it is listed
    // under this ORDEM for the current exercise with type U or S.
    const QString condContas =
        QStringLiteral(" AND (EXISTS (SELECT S.BALCO FROM STN_SQL S WHERE S.ANEXO = 'RGF04' AND S.EXERCICIO = (SELECT "
                       "FIRST 1 CADCLI.MEXER FROM CADCLI) AND S.ITEM = ") +
        QString::number(ordem) + QStringLiteral(" AND S.BALCO = CONDIA_TCE.BALCO AND S.TIPO IN ('U','S') )) ");
    // The month has an upper bound only, so the text describes the accumulated figure, not the
    // period's.
    return QStringLiteral("SELECT   (COALESCE(SUM(CONDIA_TCE.CREDI),0)- COALESCE(SUM(CONDIA_TCE.DEBIT),0)) AS \"VALOR\" FROM "
                          "CONDIA_TCE   INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO   = CONDIA_TCE.BALCO   INNER JOIN "
                          "TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG WHERE (EXTRACT(MONTH FROM CONDIA_TCE.DATAE) <= ") +
           mes2(mesFinal) + QStringLiteral(") ") + condContas + condEntidade;
}

// Runs in three steps: read the ledger into a map by line and month, spread the map over the
// standard lines, then evaluate the totals. A failing query throws before any line is built.
std::vector<LinhaAnx4> TRGF_ANX4::Calcula(TSQLConnection &conexao, const TAnx4Parametros &p, int *consultas)
{
    // Only the month numbers of the two dates are used, so both are expected to lie in the same
    // year; the year does not reach the query. An invalid date has month 0, and a final month of 0
    // leaves the amounts at zero.
    const int mesInicial = p.ANX4_DataInicial.month(), mesFinal = p.ANX4_DataFinal.month();
    // Any value other than 1000 counts as 1, so a zero divisor cannot reach the divisions below.
    const int divisor = p.ANX4_Divisor == 1000 ? 1000 : 1;
    const QString entidade = p.EntidadeSelecionada.trimmed();
    bool entidadeOk = false;
    const int codigoEntidade = entidade.toInt(&entidadeOk);
    // An empty code means no entity filter. Anything else must be a whole number, and is refused
    // here before the database is asked.
    if (!entidade.isEmpty() && !entidadeOk)
        throw std::invalid_argument(QStringLiteral("Código de entidade inválido: %1").arg(entidade).toStdString());

    // Movements (credit less debit, in cents) of the listed accounts by line
    // and month, in one statement; an account listed twice under one line
    // counts once, as the line's EXISTS condition counts it. The lists are
    // the exercise's (CADCLI.MEXER), as the line's condition reads it. The
    // line's joins keep the postings whose account is in the chart and whose
    // entity is registered, each finding one row at most (both are keys): the
    // chart is asked once per listed account (the posting's account is the
    // list's) and the entities once per group of postings by line, entity and
    // month rather than once per posting; the groups of one line and month
    // are added here.
    std::map<std::pair<int, int>, qint64> mov; // (ORDEM, month)
    {
        TSQLQuery q;
        q.SetSQLConnection(&conexao);
        QString sql = QStringLiteral(
            "SELECT G.ITEM, G.MES, "
            "CAST(COALESCE(G.CREDITO, 0) - COALESCE(G.DEBITO, 0) AS NUMERIC(18,2)) AS VALOR "
            "FROM (SELECT S.ITEM, C.UG, EXTRACT(MONTH FROM C.DATAE) AS MES, "
            "SUM(C.CREDI) AS CREDITO, SUM(C.DEBIT) AS DEBITO "
            "FROM (SELECT DISTINCT L.ITEM, L.BALCO FROM STN_SQL L WHERE L.ANEXO = :ANEXO "
            "AND L.EXERCICIO = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI) "
            "AND L.TIPO IN ('U','S') "
            "AND EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = L.BALCO)) S "
            "INNER JOIN CONDIA_TCE C ON C.BALCO = S.BALCO "
            "WHERE EXTRACT(MONTH FROM C.DATAE) <= :MESFINAL");
        // The filter tests EMPRESA, while the grouping and the join to the registered entities use
        // UG. They are separate columns, and TextoFiltro keeps the same distinction.
        if (!entidade.isEmpty())
            sql += QStringLiteral(" AND C.EMPRESA = :EMPRESA");
        sql += QStringLiteral(" GROUP BY S.ITEM, C.UG, EXTRACT(MONTH FROM C.DATAE)) G "
                              "INNER JOIN TABEMPRESA T ON T.EMPRESA = G.UG");
        q.SQL.SetText(sql);
        q.ParamByName(QStringLiteral("ANEXO")).SetAsString(kAnexoContasRGF04);
        q.ParamByName(QStringLiteral("MESFINAL")).SetAsInteger(mesFinal);
        // Bound under the same condition that added :EMPRESA to the text; the parameter does not
        // exist otherwise.
        if (!entidade.isEmpty())
            q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigoEntidade);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const double item = q.Fields()[0]->AsFloat();
            // Only whole items name a line ("95.1" names none).
            if (std::fabs(item - std::round(item)) > 1e-9)
                continue;
            // Amounts become whole cents before they are added, so sums over groups and months
            // stay exact: 1234.56 becomes 123456.
            const qint64 centavos = qint64(std::llround(q.Fields()[2]->AsFloat() * 100.0));
            mov[{int(std::lround(item)), q.Fields()[1]->AsInteger()}] += centavos;
        }
        q.Close();
    }
    // Counted after the query has been read to its end, so a statement that throws is not
    // included. The pointer may be null.
    if (consultas)
        *consultas += 1;

    std::vector<LinhaAnx4> linhas = LinhasPadrao();
    for (LinhaAnx4 &l : linhas) {
        l.tipoGeracao = p.ANX4_TipoGeracao;
        // The remaining lines stay at zero here; the totals among them are filled by the formulas
        // below.
        if (!l.contas)
            continue;
        qint64 acumulado = 0, periodo = 0;
        // For a period from May to August, months 1 to 8 go into acumulado and months 5 to 8 also
        // into periodo. A month without postings has no entry in the map and is skipped.
        for (int m = 1; m <= mesFinal; ++m) {
            const auto it = mov.find({l.ordem, m});
            if (it == mov.end())
                continue;
            acumulado += it->second;
            if (m >= mesInicial)
                periodo += it->second;
        }
        // The division comes before the rounding: 123456 cents with divisor 1000 is 1.23456, kept
        // as 1.23. Since the totals add these rounded values, they agree with the lines shown
        // above them.
        l.acumulado = ARREDONDA(2, double(acumulado) / 100.0 / divisor);
        l.periodo = ARREDONDA(2, double(periodo) / 100.0 / divisor);
        l.filtro = TextoFiltro(l.ordem, mesFinal, entidade);
    }
    for (const auto &[alvo, formula] : kTotais)
        Soma_Linhas(linhas, alvo, QString::fromLatin1(formula), p.GeraSIGAP);
    return linhas;
}

// Evaluates the formula for three columns at once (period, accumulated, previous exercise) and
// writes the results into the target line after all operands have been read.
void TRGF_ANX4::Soma_Linhas(std::vector<LinhaAnx4> &linhas, int alvo, const QString &formula, bool geraSigap)
{
    std::vector<rreo::FormulaTerm> termos;
    // Ranges are expanded into single numbers that keep the range's operator, so 6:10 becomes the
    // five terms 6, 7, 8, 9 and 10, looked up one by one below.
    for (const rreo::FormulaTerm &t : rreo::parseRowFormula(formula))
        for (qint64 n = t.first; n <= t.last; ++n)
            termos.push_back({n, n, t.op});
    const rreo::FormulaValues r = rreo::evaluateTableFormula(termos, 3, [&](qint64 chave) {
        // Starting from zeros means that a number with no matching line counts as 0 instead of as
        // a missing value.
        rreo::FormulaValues v(3, 0.0);
        for (const LinhaAnx4 &l : linhas)
            if (l.ordem == chave) {
                v[0] += l.periodo;
                v[1] += l.acumulado;
                // Without geraSigap the third column adds up to zero, which then replaces the
                // target's exercAnt.
                if (geraSigap)
                    v[2] += l.exercAnt;
            }
        return std::optional<rreo::FormulaValues>(v);
    });
    // A target that is not in the list is passed over silently. perc is reset because a percentage
    // is not the sum of its operands' percentages.
    if (LinhaAnx4 *l = LinhaPorOrdem(linhas, alvo)) {
        l->periodo = ARREDONDA(2, r[0]);
        l->acumulado = ARREDONDA(2, r[1]);
        l->exercAnt = ARREDONDA(2, r[2]);
        l->perc = 0;
    }
}

// The names here must match those used in Preenche and DoDataSet. The contas flag has no column of
// its own; DoDataSet derives it from FILTRO.
void TRGF_ANX4::DefineCampos(TClientDataSet &cds)
{
    DefineColunas(cds, {{"PAGINA", ftInteger},
                        {"ORDEM", ftInteger},
                        {"GRUPO", ftInteger},
                        {"LINHAMA", ftInteger},
                        {"LINHAMS", ftInteger},
                        {"NOME", ftString, 255},
                        {"EXPORTAR", ftString, 10},
                        {"PERIODO", ftFloat},
                        {"ACUMULADO", ftFloat},
                        {"PERC", ftFloat},
                        {"SIGAPLRF_RO", ftString, 30},
                        {"TIPOGERACAO", ftString, 1},
                        {"EXERC_ANT", ftFloat},
                        {"FILTRO", ftString, 1024}});
}

// Replaces the dataset's content with the given lines. DefineCampos is passed along so that a
// dataset without columns gets them before the first Append.
void TRGF_ANX4::Preenche(TClientDataSet &cds, const std::vector<LinhaAnx4> &linhas)
{
    PreparaTabela(cds, QStringLiteral("ACUMULADO"), DefineCampos);
    for (const LinhaAnx4 &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("PAGINA"))->SetAsInteger(l.pagina);
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhama);
        cds.FieldByName(QStringLiteral("LINHAMS"))->SetAsInteger(l.linhams);
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        cds.FieldByName(QStringLiteral("PERIODO"))->SetAsFloat(l.periodo);
        cds.FieldByName(QStringLiteral("ACUMULADO"))->SetAsFloat(l.acumulado);
        cds.FieldByName(QStringLiteral("PERC"))->SetAsFloat(l.perc);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("TIPOGERACAO"))->SetAsString(l.tipoGeracao);
        cds.FieldByName(QStringLiteral("EXERC_ANT"))->SetAsFloat(l.exercAnt);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        cds.Post();
    }
    // The index puts the rows in ORDEM order whatever the order of the vector, and the cursor is
    // left on the first one.
    cds.SetIndexFieldNames(QStringLiteral("ORDEM"));
    cds.First();
}

// Reads the rows in the dataset's current order and leaves its cursor at the end.
std::vector<LinhaAnx4> TRGF_ANX4::DoDataSet(TClientDataSet &cds)
{
    std::vector<LinhaAnx4> r;
    auto txt = [&](const char *c) { return TextoColuna(cds, c); };
    auto num = [&](const char *c) { return NumeroColuna(cds, c); };
    for (cds.First(); !cds.Eof(); cds.Next()) {
        LinhaAnx4 l;
        l.pagina = int(num("PAGINA"));
        l.ordem = int(num("ORDEM"));
        l.grupo = int(num("GRUPO"));
        l.linhama = int(num("LINHAMA"));
        l.linhams = int(num("LINHAMS"));
        l.nome = txt("NOME");
        l.exportar = txt("EXPORTAR");
        l.sigap = txt("SIGAPLRF_RO");
        l.tipoGeracao = txt("TIPOGERACAO");
        l.filtro = txt("FILTRO");
        l.periodo = num("PERIODO");
        l.acumulado = num("ACUMULADO");
        l.perc = num("PERC");
        l.exercAnt = num("EXERC_ANT");
        // Calcula writes a filter for the ledger-fed lines and for no others, so a filled FILTRO
        // identifies them.
        l.contas = !l.filtro.isEmpty();
        r.push_back(l);
    }
    return r;
}

// Calcula finishes before Preenche starts, so an error in the query or the entity code leaves both
// the dataset and the stored table as they were.
void TRGF_ANX4::GeraQuadro(TSQLConnection &conexao, rreo::IStoredTables &store, const TAnx4Parametros &p,
                           TClientDataSet &CDS, int *consultas)
{
    Preenche(CDS, Calcula(conexao, p, consultas));
    store.save(kAnexo04, CDS);
}

} // namespace rgf
