/*
 * Runs the consolidated net debt annex for one period, from a single ledger read to the stored
 * tables, the report, the spreadsheet, the text file and the limits summary. imprime drives the
 * run: two engines turn the read into a main table and a pension table, then the RCL fills the
 * rows that depend on it. Both tables are kept twice as members, in the printed unit for the
 * report and spreadsheet and in reais for the text file and summary. AplicaRcl must come before
 * Limites, which reads the RCL row it writes, and both must finish before the final tables are
 * stored.
 */
#include "rgf/anexo02/RGF02Impressao.h"

#include "rgf/anexo02/RelRGF02.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/ArquivosRGF.h"
#include "rgf/frame/TabelaRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/BaseDados.h"
#include "shell/EstadoPrincipal.h"
#include "shell/Rotinas.h"


namespace rgf {

namespace {

// The RCL row, the percentages and the limits all pass through here, so the stored, printed and
// exported figures share one rounding.
double r4(double v) { return ARREDONDA(4, v); }

// Four-month periods as the RCL question names them.
const QStringList kNomesQuadrimestre = {QStringLiteral("1º Quadrimestre"), QStringLiteral("2º Quadrimestre"),
                                        QStringLiteral("3º Quadrimestre")};
const QStringList kNomesSemestre = {QStringLiteral("1º Semestre"), QStringLiteral("2º Semestre")};

// Rows are found by their order number, not by position. The pointer goes straight into the
// vector, so writing through it changes the table, and it is valid only until the vector is
// resized or reassigned. Callers must handle null, returned when no row has that number.
LinhaAnx2 *busca(std::vector<LinhaAnx2> &quadro, int ordem)
{
    for (LinhaAnx2 &l : quadro)
        if (l.ordem == ordem)
            return &l;
    return nullptr;
}

// Used with the printed divisor and again with 1, so both versions of the main table come from
// identical period settings.
TAnx2Consolidado consolidado(const PeriodoRGF &p, int divisor)
{
    TAnx2Consolidado cp;
    cp.dataFinal = p.dataFinal();
    cp.divisor = divisor;
    cp.semestral = p.semestral();
    cp.tipoGeracao = p.semestral() ? QStringLiteral("S") : QStringLiteral("Q");
    // The index counts from zero, so index 1 becomes period 2. The field is filled for four-month
    // periods too, despite its name.
    cp.semestre = p.indice + 1;
    return cp;
}

// The pension regime's table: the exercise for the previous balance, then
// every period of the run's kind, whatever period was chosen. `ultimo` and
// `pp` keep the last period's engine rows and inputs.
std::vector<LinhaPrevAnx2> tabelaPrevidencia(const LeituraAnx2 &leitura, const PeriodoRGF &p, int divisor,
                                             const QString &tipoGeracao, TAnx2Previdencia &pp, std::vector<LinhaAnx2Pr> &ultimo)
{
    pp = {};
    pp.dataInicial = QDate(p.exercicio, 1, 1);
    pp.dataFinal = QDate(p.exercicio, 12, 31);
    pp.divisor = divisor;
    pp.tipoGeracao = tipoGeracao;
    std::vector<LinhaPrevAnx2> prev;
    // The whole-year run decides which rows the table has and gives column 0, the previous
    // balance. The period runs below only fill columns 1 to 3 of these rows.
    const std::vector<LinhaAnx2Pr> ano = TRGF_ANX2_PR::Calcula(leitura, pp);
    for (const LinhaAnx2Pr &l : ano) {
        LinhaPrevAnx2 x;
        x.seq = l.seq;
        x.linhama = l.linhama;
        x.descricao = l.nome;
        x.exportar = l.exportar;
        x.sigap = l.sigap;
        x.tipoGeracao = tipoGeracao;
        x.v[0] = l.v[0];
        prev.push_back(x);
    }
    // A half-year run fills columns 1 and 2 only; column 3 is not assigned here.
    const int periodos = p.semestral() ? 2 : 3;
    ultimo = ano;
    for (int k = 0; k < periodos; ++k) {
        const PeriodoRGF pk = p.semestral() ? PeriodoRGF::semestre(k + 1, p.exercicio) : PeriodoRGF::quadrimestre(k + 1, p.exercicio);
        // For half-years the start month comes from 6 * k + 1: k = 0 gives 1 January and k = 1
        // gives 1 July. Four-month periods bring their own start date.
        pp.dataInicial = p.semestral() ? QDate(p.exercicio, 6 * k + 1, 1) : pk.dataInicial();
        pp.dataFinal = pk.dataFinal();
        ultimo = TRGF_ANX2_PR::Calcula(leitura, pp);
        // Matching by seq keeps the columns aligned even if a period returns its rows in another
        // order. A period row whose seq is missing from the year's run is dropped.
        for (LinhaPrevAnx2 &x : prev)
            for (const LinhaAnx2Pr &l : ultimo)
                if (l.seq == x.seq)
                    x.v[size_t(k + 1)] = l.v[2];
    }
    return prev;
}

} // namespace

// Builds the filter from group and code. Fewer than six characters means a partial code, which
// gets the % wildcard: "01" and "10" give "0110%", while "011000" stays exact. With both parts
// blank the result stays empty, without a wildcard.
QString TRGF02Impressao::vinculo() const
{
    QString v = vinGrupo.trimmed() + vinCodigo.trimmed();
    if (!v.isEmpty() && v.size() < 6)
        v += QLatin1Char('%');
    return v;
}

// Reads the table in the printed unit, not the one in reais. It returns null for an unknown order
// number and after esquece; the pointer must not be kept across another imprime or esquece, since
// both replace the rows.
const LinhaAnx2 *TRGF02Impressao::linha(int ordem) const
{
    for (const LinhaAnx2 &l : m_quadro)
        if (l.ordem == ordem)
            return &l;
    return nullptr;
}

QList<inputs::LinhaConfSQL> TRGF02Impressao::ItensContas(const QString &exercicio)
{
    struct Item {
        const char *anexo;
        // A double, because item 95.1 sits between 95 and 96.
        double item;
        const char *titulo, *descricao;
    };
    static const Item itens[] = {
        {"RGF02", 1, "S", "DÍVIDA CONSOLIDADA - DC (I)"},
        {"RGF02", 2, "N", " Dívida Mobiliária"},
        {"RGF02", 3, "S", " Dívida Contratual"},
        {"RGF02", 4, "N", "    Interna"},
        {"RGF02", 6, "N", " Precatórios posteriores a 05/05/2000 (inclusive)"},
        {"RGF02", 7, "N", " Outras Dívidas"},
        {"RGF02", 14, "S", "DEDUÇÕES (II)"},
        {"RGF02", 21, "N", "  Disponibilidade de Caixa Bruta"},
        {"RGF02", 22, "N", "  Demais Haveres Financeiros"},
        {"RGF02", 23, "N", "  (-) Restos a Pagar Processados"},
        {"RGF02", 90, "S", "PARCELAMENTO DE DÍVIDAS (VI)"},
        {"RGF02", 91, "N", "  De Tributos"},
        {"RGF02", 92, "S", "  De Contribuições Sociais"},
        {"RGF02", 93, "N", "      Previdenciárias"},
        {"RGF02", 94, "N", "      Demais Contribuições Sociais"},
        {"RGF02", 95, "N", "  Do FGTS"},
        {"RGF02", 95.1, "N", "  Com Instituição Não Financeira"},
        {"RGF02", 96, "S", "DÍVIDA COM INSTITUIÇÃO FINANCEIRA (VII)"},
        {"RGF02", 97, "N", "  Interna"},
        {"RGF02", 98, "N", "  Externa"},
        {"RGF02", 100, "N", "DEMAIS DÍVIDAS CONTRATUAIS (VIII)"},
        {"RGF02", 101, "S", "OUTROS VALORES NÃO INTEGRANTES DA DC"},
        {"RGF02", 120, "N", "PRECATÓRIOS ANTERIORES A 05/05/2000"},
        {"RGF02", 140, "N", "DEPÓSITOS"},
        {"RGF02", 150, "N", "RP PROCESSADOS DE EXERCÍCIOS ANTERIORES"},
        {"RGF02", 160, "N", "ANTECIPAÇÃO DE RECEITA ORÇAMENTÁRIA - ARO"},
        {"RGF02_PR", 1, "S", "DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (IX)"},
        {"RGF02_PR", 2, "N", "   Passivo Atuarial"},
        {"RGF02_PR", 3, "N", "   Outras Dívidas"},
        {"RGF02_PR", 4, "S", "DEDUÇÕES (X)"},
        {"RGF02_PR", 5, "N", "   Disponibilidade de Caixa Bruta"},
        {"RGF02_PR", 6, "N", "   Investimentos"},
        {"RGF02_PR", 7, "N", "   Demais Haveres Financeiros"},
        {"RGF02_PR", 8, "N", "   (-) Restos a Pagar Processados"},
    };
    QList<inputs::LinhaConfSQL> r;
    for (const Item &i : itens) {
        const QString anexo = QString::fromLatin1(i.anexo);
        // Item numbers 1 to 4, 6 and 7 occur in both annexes, so a row is identified by annex and
        // item together. Descriptions carry accents and are read as UTF-8; the other columns are
        // plain ASCII. Only pension rows get the "PR" mark.
        r << inputs::LinhaConfSQL{anexo, exercicio, i.item, QString::fromUtf8(i.descricao), QString::fromLatin1(i.titulo),
                                  anexo == QLatin1String("RGF02_PR") ? QStringLiteral("PR") : QString()};
    }
    return r;
}

// PreenchePrev finds these columns by name, so a rename must be made in both. The QUAD columns
// also hold half-years, with QUAD1 and QUAD2 as the first and second.
void TRGF02Impressao::DefineCamposPrev(TClientDataSet &cds)
{
    DefineColunas(cds, {{"DESCRICAO", ftString, 100},
                        {"EXPORTAR", ftString, 10},
                        {"EXERC_ANT", ftFloat},
                        {"QUAD1", ftFloat},
                        {"QUAD2", ftFloat},
                        {"QUAD3", ftFloat},
                        {"LINHAMA", ftInteger},
                        {"SIGAPLRF_RO", ftString, 40},
                        {"TIPOGERACAO", ftString, 2}});
}

void TRGF02Impressao::PreenchePrev(TClientDataSet &cds, const std::vector<LinhaPrevAnx2> &linhas)
{
    // The order must follow the value array: index 0 is the previous balance, 1 to 3 are the
    // periods.
    static const char *const colunas[] = {"EXERC_ANT", "QUAD1", "QUAD2", "QUAD3"};
    for (const LinhaPrevAnx2 &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(l.descricao);
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        for (size_t k = 0; k < 4; ++k)
            cds.FieldByName(QString::fromLatin1(colunas[k]))->SetAsFloat(l.v[k]);
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhama);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("TIPOGERACAO"))->SetAsString(l.tipoGeracao);
        cds.Post();
    }
}

// Main rows come first, then pension rows. The lambda takes its row as auto because the two tables
// have different row types; RegistrosDoPeriodo supplies the previous and current values. No unit
// conversion happens here, so the caller passes the tables in reais.
QStringList TRGF02Impressao::RegistrosAN02(const std::vector<LinhaAnx2> &quadro, const std::vector<LinhaPrevAnx2> &prev,
                                           const PeriodoRGF &p)
{
    auto registro = [&](const auto &l, double anterior, double atual) {
        return RegistroAN02(l.exportar, p.dataFinal(), anterior, atual);
    };
    QStringList r;
    RegistrosDoPeriodo(r, quadro, p, registro);
    RegistrosDoPeriodo(r, prev, p, registro);
    return r;
}

// Drops the printed-unit results and the read's state. The tables in reais can stay, because
// imprime reassigns them before reading them.
void TRGF02Impressao::esquece()
{
    m_quadro.clear();
    m_prev.clear();
    m_est = {};
}

bool TRGF02Impressao::imprime(const PeriodoRGF &p)
{
    rreo::IStoredTables &store = m_ctx.tabelas();
    m_ui.mostraAguarde(QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 02"));

    // One read of the ledger for both tables, every column and every period.
    TAnx2Parametros par;
    par.vinculo = vinculo();
    par.entidade = m_ctx.entidadeSelecionada();
    const LeituraAnx2 leitura = LeAnx2(m_ctx.conexao(), par, &m_est);
    m_ui.progresso(100, 320);

    const TAnx2Consolidado cp = consolidado(p, divisor());
    m_quadro = TRGF_ANX2::Calcula(leitura, cp);
    TClientDataSet dcl(QStringLiteral("cdsDCL"));
    TRGF_ANX2::DefineCampos(dcl);
    TRGF_ANX2::Preenche(dcl, m_quadro, cp);
    // This copy holds the engine's rows before the RCL and the limits are applied; the finished
    // table is stored later under kAnx2DclMA.
    store.save(kAnx2Engine, dcl);
    if (store.exists(kAnx2DclAntigo))
        store.remove(kAnx2DclAntigo);

    // Both are filled by tabelaPrevidencia with its last period, and the stored engine table below
    // is built from them, not from the chosen period.
    TAnx2Previdencia pp;
    std::vector<LinhaAnx2Pr> ultimo;
    m_prev = tabelaPrevidencia(leitura, p, divisor(), cp.tipoGeracao, pp, ultimo);
    // The import text file and the summary carry reais whatever unit is
    // printed: the same tables in R$, from the same read.
    if (divisor() == 1) {
        // With a divisor of 1 the printed tables are already in reais, so a copy saves a second
        // calculation. The copy is taken before the RCL is applied, which is why AplicaRcl and
        // Limites run on both main tables afterwards.
        m_quadroReais = m_quadro;
        m_prevReais = m_prev;
    } else {
        m_quadroReais = TRGF_ANX2::Calcula(leitura, consolidado(p, 1));
        TAnx2Previdencia ppReais;
        std::vector<LinhaAnx2Pr> ultimoReais;
        m_prevReais = tabelaPrevidencia(leitura, p, 1, cp.tipoGeracao, ppReais, ultimoReais);
    }
    TClientDataSet prCds(QStringLiteral("cdsPREV"));
    TRGF_ANX2_PR::DefineCampos(prCds);
    TRGF_ANX2_PR::Preenche(prCds, ultimo, pp);
    store.save(kAnx2PrEngine, prCds);
    m_ui.progresso(300, 320);

    // Without the period's RCL nothing of the annex is stored or printed.
    const std::optional<ColunasRcl> r =
        rclDasColunas(p, QStringLiteral(" para o Período Desejado!!!"), p.semestral() ? kNomesSemestre : kNomesQuadrimestre);
    // Stopping here leaves the summary, the spreadsheet and the text file untouched, and the
    // caller learns of it through false.
    if (!r)
        return false;
    // The RCL columns arrive in reais, so each table passes its own divisor. The pension table has
    // no RCL rows and needs neither step.
    AplicaRcl(m_quadro, *r, divisor());
    AplicaRcl(m_quadroReais, *r, 1);
    Limites(m_quadro, p);
    Limites(m_quadroReais, p);

    TClientDataSet prev(QStringLiteral("CdsPrevTemp"));
    DefineCamposPrev(prev);
    PreenchePrev(prev, m_prev);
    // The dataset still holds the rows from before the RCL; it is emptied so that the finished
    // rows replace them.
    dcl.EmptyDataSet();
    TRGF_ANX2::Preenche(dcl, m_quadro, cp);
    store.save(kAnx2PrevMA, prev);
    store.save(kAnx2DclMA, dcl);
    if (m_ctx.geraSigap()) {
        // The period's key starts each name, keeping these copies apart from those of other
        // periods.
        const QString chave = p.parteSigap();
        store.save(chave + QStringLiteral("_RGF_ANEXO02_SIGAP.XML"), dcl);
        store.save(chave + QStringLiteral("_RGF_ANEXO02_SIGAP_PREV.XML"), prev);
        TClientDataSet lim(QStringLiteral("cdsParDCL"));
        DefineCamposLimitesSF(lim);
        // The limits table is shared with other types, so only the DCL rows are copied.
        for (const LinhaLimite &l : LeLimites(store, kLimites))
            if (l.tipo == QLatin1String("DCL"))
                Incluir_Limite(lim, kLimites, l.seq, l.tipo, l.discricao, l.saldAnt, l.quad1, l.quad2, l.quad3);
        store.save(chave + QStringLiteral("_RGF_ANEXO02_SIGAP_LIMITES.XML"), lim);
    }

    DadosRelRGF02 d;
    cabecalhoRel(d, p, true);
    d.audesp = UsaPlanoTCE == QLatin1String("S");
    d.quadro = m_quadro;
    d.previdencia = m_prev;
    visualizaEPublica(p, MontaRelRGF02(d), QStringLiteral("STN_RGF_ANX02_"), QStringLiteral("RGF_ANX2"),
                      QStringLiteral("Anexo 02 - Dívida Consolidada Líquida"));

    planilha(p);
    arquivoTexto(2, p, RegistrosAN02(m_quadroReais, m_prevReais, p));
    FazAnexoRGF[2] = c.ckms;

    // The summary, only now that the run is complete; always in reais.
    const size_t col = size_t(ColunaDoPeriodo(p));
    // Slot 4 takes row 30 in the chosen period's column, slot 5 the limit from row 70. If a row is
    // absent, its slot keeps its initial value.
    ResumoAnexo7 resumo;
    if (const LinhaAnx2 *l = busca(m_quadroReais, 30))
        resumo.valores01[4] = l->v[col];
    // The limit is kept in the first period column whatever the period.
    if (const LinhaAnx2 *l = busca(m_quadroReais, 70))
        resumo.valores01[5] = l->v[1];
    resumo.origem = {p.nomeMensagem().trimmed(), p.exercicio};
    Resumo_Limite_Valores(store, resumo);
    return true;
}

// Writes the RCL into row 40 and the shares of rows 1 and 30 in it into rows 50 and 60. With a
// divisor of 1000, an RCL of 50,000,000 becomes 50,000 in row 40, and a row 1 value of 30,000
// gives 60 percent in row 50. If one of the five rows is missing, nothing is changed.
void TRGF02Impressao::AplicaRcl(std::vector<LinhaAnx2> &quadro, const ColunasRcl &r, int divisor)
{
    const double u = divisor;
    LinhaAnx2 *l40 = busca(quadro, 40), *l50 = busca(quadro, 50), *l60 = busca(quadro, 60);
    const LinhaAnx2 *l1 = busca(quadro, 1), *l30 = busca(quadro, 30);
    if (!l40 || !l50 || !l60 || !l1 || !l30)
        return;
    for (size_t k = 0; k < 4; ++k) {
        // A column without an RCL keeps what the engine put there, rather than being set to zero.
        if (!r.preenchida[k])
            continue;
        const double rclK = r.v[k] / u;
        l40->v[k] = r4(rclK);
        // A zero or negative RCL gives 0 percent, which avoids dividing by zero.
        l50->v[k] = rclK > 0 ? r4(l1->v[k] / rclK * 100.0) : 0.0;
        l60->v[k] = rclK > 0 ? r4(l30->v[k] / rclK * 100.0) : 0.0;
    }
}

// Takes the RCL of the chosen period from row 40, already in the table's unit, and derives the
// limit and a second mark at 90 percent of it. An RCL of 50,000 gives 60,000 in row 70 and 54,000
// in row 71. Both go to column 1 whatever the period, and imprime reads the limit back from there.
void TRGF02Impressao::Limites(std::vector<LinhaAnx2> &quadro, const PeriodoRGF &p)
{
    const LinhaAnx2 *l40 = busca(quadro, 40);
    LinhaAnx2 *l70 = busca(quadro, 70), *l71 = busca(quadro, 71);
    if (!l40 || !l70 || !l71)
        return;
    const double r = l40->v[size_t(ColunaDoPeriodo(p))];
    l70->v[1] = r4(r * 120.0 / 100.0);
    l71->v[1] = r4(r * 108.0 / 100.0);
}

void TRGF02Impressao::planilha(const PeriodoRGF &p)
{
    // With no workbook to fill, the method just returns and the rest of the run goes on.
    rreo::IWorkbookFiller *w = abrePlanilha(6);
    if (!w)
        return;
    const bool quadrimestral = !p.semestral();
    for (const LinhaAnx2 &l : m_quadro) {
        // linhama is the row number in the sheet; 0 means the line has no place there.
        if (l.linhama == 0)
            continue;
        // Sheet row 22 takes the opposite sign: a value of 500 is written as -500 in each of its
        // columns. The stored and printed table keeps its own sign.
        const double s = l.linhama == 22 ? -1.0 : 1.0;
        const QString n = QString::number(l.linhama);
        w->escreve(QStringLiteral("B") + n, s * l.v[0]);
        w->escreve(QStringLiteral("E") + n, s * l.v[1]);
        w->escreve(QStringLiteral("H") + n, s * l.v[2]);
        // Column K is the third four-month period, so a half-year run leaves it untouched.
        if (quadrimestral)
            w->escreve(QStringLiteral("K") + n, s * l.v[3]);
    }
    // Pension rows use the same columns but keep their sign, so the reversal for row 22 is not
    // repeated here.
    for (const LinhaPrevAnx2 &l : m_prev) {
        if (l.linhama == 0)
            continue;
        const QString n = QString::number(l.linhama);
        w->escreve(QStringLiteral("B") + n, l.v[0]);
        w->escreve(QStringLiteral("E") + n, l.v[1]);
        w->escreve(QStringLiteral("H") + n, l.v[2]);
        if (quadrimestral)
            w->escreve(QStringLiteral("K") + n, l.v[3]);
    }
    w->escreve(QStringLiteral("A67"), m_cab.fonteRel);
    w->escreve(QStringLiteral("A106"), m_cab.fonteRel);
    // Must stay last, after every cell has been written.
    w->conclui(m_ctx);
}

} // namespace rgf
