/*
 * Fills the expense table from one grouped reading of the database. Linhas lists the rows with
 * their conditions or formulas; GeraQuadro sums the groups into the data rows, then works out the
 * totals in a fixed order, the surplus and the grand total, and only then appends the rows to the
 * data set. Until then the rows live in a local vector, where totals read amounts already rounded
 * and divided. A total taken before its operands would count them as zero without any error. The
 * SQL built on the way is text handed over with the row and plays no part in the amounts.
 */
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/TabelaAnx1.h"

#include "rreo/frame/Formulas.h"

#include "shell/ParametrosModulo.h"

#include "platform/data/ClientDataSet.h"
#include "platform/text/NumberFormat.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <array>
#include <optional>

// The amounts of every line are summed from the reading's groups (the
// appropriation, its changes, the commitments, the liquidations and, in the
// sixth bimester, the commitments not liquidated, by class); the surplus
// from the realised revenue the reading groups for the revenue section.

namespace rreo {

using namespace anx1;

namespace {

// Positions of the tested columns in a group's reg. CondicaoSql passes its column names in this
// same order, so a change here must be made there too.
enum { CATEC = 0, TIPO = 1, ELEMENTO = 2 };

Condicao catec(std::initializer_list<const char *> inclui, std::initializer_list<const char *> exclui = {},
               std::initializer_list<Teste> extra = {})
{
    Condicao c;
    for (const char *p : inclui) {
        Grupo g{{CATEC, Op::Like, QString::fromLatin1(p)}};
        for (const char *e : exclui)
            g.push_back({CATEC, Op::NotLike, QString::fromLatin1(e)});
        for (const Teste &t : extra)
            g.push_back(t);
        c.push_back(g);
    }
    return c;
}

const char *const kNao91 = "_._.91%";

enum ColDes { DotIni, CredAdd, DotAtu, DempPer, DempAcum, DempPerc, DliqPer, DliqAcum, DliqPerc, Saldo, SaldoEmp, RpNao, NColsDes };
const char *const kNomesColDes[NColsDes] = {"DOT_INICIAL", "CRED_ADD", "DOT_ATUAL", "DEMP_PER", "DEMP_ACUM", "DEMP_PERC",
                                      "DLIQ_PER", "DLIQ_ACUM", "DLIQ_PERC", "SALDO", "SALDOEMP", "RP_NAO_PROCESSADO"};
// Columns a total adds up; the position here is the index in FormulaValues. The two percentages
// are absent because they must be worked out again from the summed amounts.
const ColDes kColsFormulaDes[] = {DotIni, CredAdd, DotAtu, DempPer, DempAcum, DliqPer, DliqAcum, Saldo, SaldoEmp, RpNao};

// A row being calculated. An unset value is not the same as 0: it goes to the writer without an
// amount, while sums read it as 0.
struct LinhaDes {
    LinhaAnx1Des def;
    std::array<std::optional<double>, NColsDes> v{};
    QString filtro;
};

double valDes(const LinhaDes &l, ColDes c) { return l.v[c].value_or(0.0); }

} // namespace

// Lists the rows in the order they are appended. The first number of a row is its ORDEM, the one
// that formulas name as operand, so renumbering a line means changing the formulas that use it and
// the orders named in GeraQuadro.
std::vector<LinhaAnx1Des> TRREO_ANX1_DESPESA::Linhas(const TAnx1DesParametros &p)
{
    const bool det = p.ANX1DES_Detalhar == QLatin1String("S");
    auto dados = [](int o, int g, const char *nome, const char *cod, Condicao c, int ma, const char *sig,
                    Condicao liq = {}) {
        LinhaAnx1Des l;
        l.ordem = o;
        l.grupo = g;
        l.nome = QString::fromUtf8(nome);
        l.codigo = QString::fromLatin1(cod);
        l.tipo = LinhaAnx1Des::Dados;
        // Without a condition of their own, the liquidations follow the line's main one. The copy
        // has to be taken here, before the next statement moves c away.
        l.condicaoLiq = liq.empty() ? c : liq;
        l.condicao = std::move(c);
        l.linhama = ma;
        l.sigap = QString::fromLatin1(sig);
        return l;
    };
    auto total = [](int o, int g, const char *nome, const char *cod, const char *f, int ma, const char *sig) {
        LinhaAnx1Des l;
        l.ordem = o;
        l.grupo = g;
        l.nome = QString::fromUtf8(nome);
        l.codigo = QString::fromLatin1(cod);
        l.tipo = LinhaAnx1Des::Formula;
        l.formula = QString::fromLatin1(f);
        l.linhama = ma;
        l.sigap = QString::fromLatin1(sig);
        return l;
    };
    // Leaves tipo at its default, Zero, so the row is filled with zeros and no group is tested for
    // it.
    auto zero = [](int o, int g, const char *nome, const char *cod, int ma, const char *sig) {
        LinhaAnx1Des l;
        l.ordem = o;
        l.grupo = g;
        l.nome = QString::fromUtf8(nome);
        l.codigo = QString::fromLatin1(cod);
        l.linhama = ma;
        l.sigap = QString::fromLatin1(sig);
        return l;
    };
    const Teste naoPR{TIPO, Op::Ne, QStringLiteral("PR")};
    const Teste ePR{TIPO, Op::Eq, QStringLiteral("PR")};
    const Teste el91{ELEMENTO, Op::Eq, QStringLiteral("91")};

    std::vector<LinhaAnx1Des> r;
    r.push_back(total(1, 1, "DESPESAS (EXCETO INTRA-ORÇAMENTÁRIAS)(VIII)", "0.0.00.00", "2+10+20+30+", 0, "0101020100000000"));
    r.push_back(total(2, 1, "DESPESAS CORRENTES", "0.0.00.00", "3+4+5+", 0, "0101020101000000"));
    r.push_back(dados(3, 1, "     PESSOAL E ENCARGOS SOCIAIS", "3.1.00.00", catec({"3.1%"}, {kNao91}), 95, "0101020101010000"));
    r.push_back(dados(4, 1, "     JUROS E ENCARGOS DA DíVIDA", "3.2.00.00", catec({"3.2%"}, {kNao91}), 96, "0101020101020000"));
    r.push_back(dados(5, 1, "     OUTRAS DESPESAS CORRENTES", "3.3.00.00", catec({"3.3%"}, {kNao91}), 97, "0101020101030000"));
    r.push_back(total(10, 1, "DESPESAS DE CAPITAL", "4.0.00.00", "11+12+13+", 0, "0101020102000000"));
    r.push_back(dados(11, 1, "     INVESTIMENTOS", "4.4.00.00", catec({"4.4%"}, {kNao91}), 99, "0101020102010000"));
    r.push_back(dados(12, 1, "     INVERSÕES FINANCEIRAS", "4.5.00.00", catec({"4.5%"}, {kNao91}), 100, "0101020102020000"));
    r.push_back(dados(13, 1, "     AMORTIZAÇÃO DA DÍVIDA", "4.6.00.00",
                      catec({"4.6%"}, {kNao91, "4.6.90.76%", "4.6.90.77%"}), 101, "0101020102030000"));
    r.push_back(dados(20, 1, "RESERVA DE CONTINGÊNCIA", "9.9.99.00", catec({"9.9%"}, {}, {naoPR}), 102, "0101020103000000"));
    {
        // Appropriation, credits and commitments take category 7 and also category 9 of type PR;
        // the liquidations are given category 7 alone, hence the separate last argument.
        Condicao c = catec({"7%"});
        c.push_back({{CATEC, Op::Like, QStringLiteral("9%")}, ePR});
        r.push_back(dados(30, 1, "RESERVA DO RPPS", "9.9.99.00", c, 103, "0101020104000000", catec({"7%"})));
    }
    if (!det) {
        r.push_back(dados(40, 2, "DESPESAS (INTRA-ORÇAMENTÁRIAS)(IX)", "9.9.99.99", catec({"_._.91%"}), 104, "0101020200000000"));
        r.push_back(total(50, 3, "SUBTOTAL DAS DESPESAS (X)=(VIII+IX)", "0.0.00.00", "1+40+", 0, "0101020300000000"));
    } else {
        const char *z = "0000000000000000";
        r.push_back(total(1001, 2, "DESPESAS (INTRA-ORÇAMENTÁRIAS)(IX)", "9.9.99.99", "1002+1010+1020+1030+", 104, "0101020200000000"));
        r.push_back(total(1002, 2, "DESPESAS CORRENTES", "0.0.00.00", "1003+1004+1005+", 0, z));
        r.push_back(dados(1003, 2, "     PESSOAL E ENCARGOS SOCIAIS", "3.1.91.00", catec({"3.1.91%"}), 0, z));
        r.push_back(dados(1004, 2, "     JUROS E ENCARGOS DA DíVIDA", "3.2.91.00", catec({"3.2.91%"}), 0, z));
        r.push_back(dados(1005, 2, "     OUTRAS DESPESAS CORRENTES", "3.3.91.00", catec({"3.3.91%"}), 0, z));
        r.push_back(total(1010, 2, "DESPESAS DE CAPITAL", "4.0.00.00", "1011+1012+1013+", 0, z));
        r.push_back(dados(1011, 2, "     INVESTIMENTOS", "4.4.91.00", catec({"4.4.91%"}), 0, z));
        r.push_back(dados(1012, 2, "     INVERSÕES FINANCEIRAS", "4.5.00.00", catec({"4.5.91%"}), 0, z));
        r.push_back(dados(1013, 2, "     AMORTIZAÇÃO DA DÍVIDA", "4.6.00.00", catec({"4.6.91%", "4.6.90.76%", "4.6.90.77%"}), 0, z));
        r.push_back(dados(1020, 2, "RESERVA DE CONTINGÊNCIA", "9.9.91.00", catec({"9.9%"}, {}, {naoPR, el91}), 0, z));
        r.push_back(dados(1030, 2, "RESERVA DO RPPS", "7.9.91.00", catec({"7%"}, {}, {el91}), 0, z));
        r.push_back(total(50, 3, "SUBTOTAL DAS DESPESAS (X)=(VIII+IX)", "0.0.00.00", "1+1001+", 0, z));
    }
    r.push_back(total(60, 4, "AMORTIZAÇÃO DA DÍVIDA - REFINANCIAMENTO (XI)", "0.0.00.00", "61+70+", 0, "0101020400000000"));
    r.push_back(total(61, 4, "   Amortização da Dívida Interna", "0.0.00.00", "62+63+", 0, "0101020401000000"));
    r.push_back(dados(62, 4, "     Dívida Mobiliária", "4.6.90.76", catec({"4.6.90.76%"}), 108, "0101020401010000"));
    r.push_back(dados(63, 4, "     Outras Dívidas", "4.6.90.77", catec({"4.6.90.77%"}), 109, "0101020401020000"));
    r.push_back(total(70, 4, "   Amortização da Dívida Externa", "0.0.00.00", "71+72+", 0, "0101020402000000"));
    r.push_back(zero(71, 4, "     Dívida Mobiliária", "4.6.90.76", 111, "0101020402010000"));
    r.push_back(zero(72, 4, "     Outras Dívidas", "4.6.90.77", 112, "0101020402020000"));
    r.push_back(total(80, 5, "SUBTOTAL COM REFINANCIAMENTO (XII)=(X+XI)", "0.0.00.00", "50+60+", 0, "0101020500000000"));
    {
        LinhaAnx1Des s = zero(90, 6, "SUPERÁVIT (XIII)", "0.0.00.00", 114, "0101020600000000");
        s.tipo = LinhaAnx1Des::Superavit;
        r.push_back(s);
    }
    r.push_back(total(100, 7, "TOTAL (XIV)=(XII + XIII)", "0.0.00.00", "80+90+", 0, "0101020700000000"));
    return r;
}

// Writes as SQL the same condition that avalia tests on the groups in memory. Both must keep the
// same meaning, or the filter stored with a row would no longer describe its amount.
QString TRREO_ANX1_DESPESA::CondicaoSql(const Condicao &c, const QString &catecCol, const QString &tipo,
                                        const QString &elemento)
{
    return sql(c, {catecCol, tipo, elemento});
}

// With 1000 initial, 200 of credits, 900 committed, 600 liquidated and 300 not liquidated, the
// sixth bimester executes 900 of 1200: balance 300 and 75%. In another bimester the 300 is
// ignored: balance 600 and 50%. The balance over commitments is 300 in both cases.
TRREO_ANX1_DESPESA::Saldos TRREO_ANX1_DESPESA::CalculaSaldos(double dotIni, double credAdd, double dempAcum,
                                                             double dliqAcum, double rpNaoProc, bool sexto)
{
    Saldos s{};
    s.dotAtual = arredonda(dotIni + credAdd);
    const double executado = sexto ? dliqAcum + rpNaoProc : dliqAcum;
    s.saldo = arredonda(s.dotAtual - executado);
    s.saldoEmp = arredonda(s.dotAtual - dempAcum);
    // A current appropriation of zero or less leaves both percentages at the 0 they were
    // initialised with, which also avoids dividing by zero.
    if (s.dotAtual > 0) {
        s.dliqPerc = arredonda(executado / s.dotAtual * 100);
        s.dempPerc = arredonda(dempAcum / s.dotAtual * 100);
    }
    return s;
}

// Handed to RecriaTabela as the layout of the table. The amount fields come from kNomesColDes, so
// they cannot drift from the names the writer is given.
void TRREO_ANX1_DESPESA::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("CODIGO"), ftString, 25);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    for (const char *n : kNomesColDes)
        d.Add(QString::fromLatin1(n), ftFloat);
    DefineColunasFinais(d);
}

void TRREO_ANX1_DESPESA::GeraQuadro(TSQLConnection &conexao, const TAnx1DesParametros &p, TClientDataSet &CDS,
                                    IProgresso *progresso, Anx1Estatisticas *est)
{
    // The statistics are optional; when asked for, they are cleared before the reading receives
    // them.
    if (est)
        *est = {};
    GeraQuadro(LeAnx1(conexao, p.ANX1DES_DataInicial, p.ANX1DES_DataFinal, SecaoDespesa, est), p, CDS, progresso);
}

void TRREO_ANX1_DESPESA::GeraQuadro(const LeituraAnx1 &leitura, const TAnx1DesParametros &p, TClientDataSet &CDS,
                                    IProgresso *progresso)
{
    RecriaTabela(CDS, DefineCampos);

    const QString &df = p.ANX1DES_DataFinal;
    const bool sexto = leitura.sexto;
    // A divisor of 0 counts as 1, so amounts stay in reais instead of being divided by zero.
    const double divisor = p.ANX1DES_Divisor == 0 ? 1.0 : double(p.ANX1DES_Divisor);
    const QString &mexer = leitura.mexer;
    const bool mostraRD = leitura.mostraRD;
    // The lines' filters: a commitment of no type is an ordinary one: only
    // 'RD' and what refers to an 'RD' are left out. The commitment referred
    // to is joined once (X) rather than searched per row; PKEMP is the key,
    // so the test is that of a NOT IN over the 'RD' keys.
    const QString juntaRD = mostraRD ? QString()
        : QStringLiteral(" LEFT OUTER JOIN DESPES X ON (X.PKEMP = D.PKEMPA)");
    const QString semRD = mostraRD ? QString()
        : QStringLiteral(" AND (COALESCE(D.TPEM, '') <> 'RD') AND (COALESCE(X.TPEM, '') <> 'RD')");
    // CALCULA_APAGAR gives only commitments that refer to none (PKEMPA null):
    // there only the commitment's own type can make it a reserve.
    const QString semRDProprio = mostraRD ? QString() : QStringLiteral(" AND (COALESCE(D.TPEM, '') <> 'RD')");

    const std::vector<GrupoLido> &dotacao = leitura.dotacao, &creditos = leitura.creditos,
                                 &empenhos = leitura.empenhos, &liquidacoes = leitura.liquidacoes;
    // The commitments not liquidated of the expense lines: those committed up
    // to the last day, without the reserve ones unless they count.
    std::vector<GrupoLido> naoLiquidados;
    // Recast as ordinary groups, so that the same sum serves them. They have one amount only, and
    // the second is set to 0.
    for (const GrupoNaoLiquidado &g : leitura.naoLiquidados)
        if (g.ateFim && (mostraRD || !g.reserva))
            naoLiquidados.push_back({g.reg, g.orcamentaria, g.valor, 0});

    std::vector<LinhaDes> linhas;
    for (const LinhaAnx1Des &d : Linhas(p))
        linhas.push_back({d, {}, {}});

    for (LinhaDes &l : linhas) {
        if (l.def.tipo == LinhaAnx1Des::Zero) {
            for (int c = 0; c < NColsDes; ++c)
                l.v[size_t(c)] = 0.0;
            continue;
        }
        // Formula and surplus rows keep their values unset here, since they depend on rows that
        // may come later in the list.
        if (l.def.tipo != LinhaAnx1Des::Dados)
            continue;
        // Adds both amounts of the groups that pass the condition. Readings with a single useful
        // amount send the second one to nada, which is never read.
        auto soma = [&](const std::vector<GrupoLido> &gs, const Condicao &c, double &a, double &b) {
            for (const GrupoLido &g : gs)
                if (avalia(c, g.reg)) {
                    a += g.a;
                    b += g.b;
                }
        };
        double dot = 0, cred = 0, dempPer = 0, dempAcum = 0, rp = 0, dliqPer = 0, dliqAcum = 0, nada = 0;
        soma(dotacao, l.def.condicao, dot, nada);
        soma(creditos, l.def.condicao, cred, nada);
        soma(empenhos, l.def.condicao, dempPer, dempAcum);
        soma(naoLiquidados, l.def.condicao, rp, nada);
        soma(liquidacoes, l.def.condicaoLiq, dliqPer, dliqAcum);
        // Rounding comes first, in reais, and the balances and percentages start from these
        // rounded amounts; the divisor is applied only afterwards.
        const double di0 = arredonda(dot), ca = arredonda(cred), ep = arredonda(dempPer), ea = arredonda(dempAcum),
                     rpn = arredonda(rp), lp = arredonda(dliqPer), la = arredonda(dliqAcum);
        Saldos s = CalculaSaldos(di0, ca, ea, la, rpn, sexto);
        double lPer = lp, lAcum = la, lPerc = s.dliqPerc, saldo = s.saldo;
        // The RPPS reserve shows its whole current appropriation as balance, whatever was
        // executed. The option tested next comes later and so prevails over it, on this line as on
        // the others.
        if (l.def.ordem == 30)
            saldo = s.dotAtual;
        // With this option the liquidated columns show the commitments, and the percentage and the
        // balance are changed with them so that the row stays consistent.
        if (p.ANX1DES_EmpenhadoLiquidado) {
            lPer = ep;
            lAcum = ea;
            lPerc = s.dempPerc;
            saldo = s.saldoEmp;
        }
        // Applies to amounts only. With a divisor of 1000, 1200000 becomes 1200, while a
        // percentage of 75 must remain 75.
        auto u = [&](double v) { return arredonda(v / divisor); };
        l.v = {u(di0), u(ca), u(s.dotAtual), u(ep), u(ea), s.dempPerc, u(lPer), u(lAcum), lPerc, u(saldo),
               u(s.saldoEmp), u(rpn)};
        const QString cond = CondicaoSql(l.def.condicao, QStringLiteral("D.CATEC"), QStringLiteral("D.TIPO"),
                                         QStringLiteral("D.ELEMENTO"));
        // The stored statement is that of the commitments not liquidated in the sixth bimester and
        // of the accumulated commitments otherwise. A single arg call fills all the places in one
        // pass, so the percent signs of the LIKE patterns inside cond are not taken for places to
        // fill.
        l.filtro = sexto
            ? QStringLiteral("SELECT CAST(COALESCE(SUM(A.NPROCESSADO), 0) AS DOUBLE PRECISION) AS RP_NAO_PROCESSADO"
                             " FROM CALCULA_APAGAR('31.12.%1') A INNER JOIN DESPES D ON (D.PKEMP = A.PKEMP)"
                             " WHERE (D.DATAE <= %2)%3   AND %4").arg(mexer, df, semRDProprio, cond)
            : QStringLiteral("SELECT CAST(COALESCE(SUM(D.VADEM), 0) AS DOUBLE PRECISION) AS DEMP_ACUM"
                             " FROM DESPES D%4 WHERE (D.DATAE <= %1)%2   AND %3").arg(df, semRD, cond, juntaRD);
    }

    // Totals and the surplus, in the order of the list's dependencies.
    auto somaLinhas = [&](qint64 a, qint64 b) {
        // Both ends of the range are included. The amounts summed are the rounded and divided
        // ones, so a printed total agrees with the lines printed above it.
        FormulaValues s(std::size(kColsFormulaDes), 0.0);
        for (const LinhaDes &o : linhas)
            if (o.def.ordem >= a && o.def.ordem <= b)
                for (size_t i = 0; i < std::size(kColsFormulaDes); ++i)
                    s[i] += valDes(o, kColsFormulaDes[i]);
        return s;
    };
    // Returns null for a line the chosen layout lacks, and callers have to allow for it. The
    // pointer refers into the vector, which must not grow while it is held.
    auto linha = [&](int ordem) -> LinhaDes * {
        for (LinhaDes &l : linhas)
            if (l.def.ordem == ordem)
                return &l;
        return nullptr;
    };
    // Takes the operands as they stand and does not calculate them first, unlike the revenue
    // section; the sequence of calls further down supplies the order.
    auto totaliza = [&](int ordem) {
        LinhaDes *l = linha(ordem);
        if (!l)
            return;
        const FormulaValues r = evaluateRowFormula(parseRowFormula(l->def.formula), int(std::size(kColsFormulaDes)), somaLinhas);
        // Every column gets a value before the summed ones are written, so the percentages start
        // at 0 and not unset.
        for (int c = 0; c < NColsDes; ++c)
            l->v[size_t(c)] = 0.0;
        for (size_t i = 0; i < std::size(kColsFormulaDes); ++i)
            l->v[kColsFormulaDes[i]] = arredonda(r[i]);
        const double dot = valDes(*l, DotAtu), la = valDes(*l, DliqAcum), ea = valDes(*l, DempAcum), rp = valDes(*l, RpNao);
        // Percentages cannot be added: 50 of 100 and 90 of 900 are 50% and 10%, yet together they
        // make 140 of 1000, or 14%.
        l->v[DliqPerc] = (la != 0 && dot != 0) ? arredonda((sexto ? la + rp : la) / dot * 100) : 0.0;
        l->v[DempPerc] = (ea != 0 && dot != 0) ? arredonda(ea / dot * 100) : 0.0;
        // The grand total includes the surplus, which has neither percentages nor a balance, so
        // these cells are emptied again after the general calculation.
        if (ordem == 100) {
            l->v[DempPerc].reset();
            l->v[DliqPerc].reset();
            l->v[Saldo].reset();
        }
        if (sexto && ordem == 80) {
            const double liq = (p.ANX1DES_EmpenhadoLiquidado || p.ANX1DES_ExportaMS) ? arredonda(la) : arredonda(la + rp);
            l->v[DliqAcum] = liq;
            l->v[RpNao].reset();
            l->v[DliqPerc] = dot != 0 ? arredonda(liq / dot * 100) : 0.0;
            l->v[Saldo] = arredonda(dot - liq);
        }
        if (sexto && ordem == 100)
            l->v[RpNao].reset();
    };
    const bool det = p.ANX1DES_Detalhar == QLatin1String("S");
    for (int o : {2, 10, 1})
        totaliza(o);
    if (det)
        for (int o : {1002, 1010, 1001})
            totaliza(o);
    for (int o : {50, 61, 70, 60, 80})
        totaliza(o);

    // Surplus: budgetary revenue up to the last day over subtotal XII.
    const double receita = leitura.receitaOrcamentaria();
    if (LinhaDes *s = linha(90)) {
        const LinhaDes *l80 = linha(80);
        const double liq = l80 ? valDes(*l80, DliqAcum) : 0.0;
        const double v = receita / divisor;
        s->v = {};
        s->v[DliqAcum] = arredonda(v > liq ? v - liq : 0.0);
    }
    // Has to follow the surplus, which is one of its two operands.
    totaliza(100);

    TField *fOrdem = CDS.FieldByName(QStringLiteral("ORDEM"));
    TField *fGrupo = CDS.FieldByName(QStringLiteral("GRUPO"));
    TField *fMa = CDS.FieldByName(QStringLiteral("LINHAMA"));
    TField *fCod = CDS.FieldByName(QStringLiteral("CODIGO"));
    TField *fNome = CDS.FieldByName(QStringLiteral("NOME"));
    const EscritaAnx1 escrita(CDS, kNomesColDes, int(divisor), p.ANX1DES_UnidadeImpressao, df);
    // Totals, zero lines and the surplus are written with an empty filter, since no statement was
    // built for them. Progress advances once per row and once more at the end.
    for (const LinhaDes &l : linhas) {
        CDS.Append();
        fOrdem->SetAsInteger(l.def.ordem);
        fGrupo->SetAsInteger(l.def.grupo);
        fMa->SetAsInteger(l.def.linhama);
        fCod->SetAsString(l.def.codigo);
        fNome->SetAsString(l.def.nome);
        escrita.Escreve(l.v, l.filtro, l.def.sigap);
        CDS.Post();
        if (progresso)
            progresso->Avanca();
    }
    CDS.SetIndexFieldNames(QStringLiteral("GRUPO;ORDEM"));
    CDS.First();
    if (progresso)
        progresso->Avanca();
}

} // namespace rreo
