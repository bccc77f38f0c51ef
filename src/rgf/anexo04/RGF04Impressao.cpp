/*
 * Produces annex IV, the credit operations, from the chosen period to the stored tables, the PDF,
 * the spreadsheet and the text file. The engine's lines are kept in reais in m_linhas, the limits
 * block is calculated into those same lines, and impressas() derives a copy in the printed unit.
 * The limits need the RCL and the typed parameters first, and the annex VII summary is updated
 * last, from the lines in reais. A missing period or RCL ends the run early with false.
 */
#include "rgf/anexo04/RGF04Impressao.h"
#include "rgf/frame/Limites_SF.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo04/RelRGF04.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/ArquivosRGF.h"
#include "rreo/frame/FimImpressao.h"
#include "rgf/frame/PlanilhaRGF.h"
#include "rgf/frame/PublicacaoRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/io/AtomicFile.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDateTime>
#include <QFileInfo>

#include <stdexcept>

namespace rgf {

namespace {

// Share of the RCL in percent: 120 over 1000 gives 12. A zero RCL gives 0 instead of a division by
// zero.
double perc(double valor, double rcl) { return rcl != 0 ? valor / rcl * 100.0 : 0.0; }

// The currency type's four decimals.
double moeda(double v) { return ARREDONDA(4, v); }

} // namespace

// ---------------------------------------------------------------- limits table

double ValorLimiteOPR(const LimiteOPR &l, const PeriodoRGF &p)
{
    // The limits table has three columns, and a semester uses the last two: indice 0 reads quad2
    // and 1 reads quad3. A four-month period with indice 0, 1 or 2 reads quad1, quad2 or quad3.
    const int coluna = p.semestral() ? p.indice + 2 : p.indice + 1;
    return coluna == 1 ? l.quad1 : coluna == 2 ? l.quad2 : l.quad3;
}

void GaranteLimitesOPR(rreo::IStoredTables &store, const ImportaLimitesAnterior &importa)
{
    GaranteLimites(store, kLimitesOpr, importa);
}

std::vector<LimiteOPR> LeLimitesOPR(rreo::IStoredTables &store)
{
    std::vector<LimiteOPR> r;
    for (const LinhaLimite &t : LeLimites(store, kLimitesOpr)) {
        // The limits table is read through a general reader, so rows of another type are dropped
        // here; the seq numbers looked up later count within "OPR" alone.
        if (t.tipo != QLatin1String("OPR"))
            continue;
        LimiteOPR l;
        l.seq = t.seq;
        l.tipo = t.tipo;
        l.discricao = t.discricao;
        l.saldAnt = moeda(t.saldAnt);
        l.quad1 = moeda(t.quad1);
        l.quad2 = moeda(t.quad2);
        l.quad3 = moeda(t.quad3);
        r.push_back(l);
    }
    return r;
}

void CalculaLimitesAnx4(std::vector<LinhaAnx4> &linhas, double rcl, const std::vector<LimiteOPR> &parametros,
                        const PeriodoRGF &p)
{
    // Returns the chosen period's value of the first parameter with this seq. An absent parameter
    // gives nothing rather than 0, so the caller can leave its line untouched instead of
    // overwriting it with zero.
    auto seq = [&](int n) -> std::optional<double> {
        for (const LimiteOPR &l : parametros)
            if (l.seq == n)
                return moeda(ValorLimiteOPR(l, p));
        return std::nullopt;
    };
    // On the lines of the limits block periodo holds the amount and acumulado the percentage of
    // the RCL. An order number not in the table is skipped silently.
    auto grava = [&](int ordem, double valor, double percentual) {
        if (LinhaAnx4 *l = LinhaPorOrdem(linhas, ordem)) {
            l->periodo = moeda(valor);
            l->acumulado = moeda(percentual);
        }
    };
    auto valor = [&](int ordem, bool acumulado) {
        const LinhaAnx4 *l = LinhaPorOrdem(linhas, ordem);
        return l ? (acumulado ? l->acumulado : l->periodo) : 0.0;
    };
    rcl = moeda(rcl);
    grava(30, rcl, 100);
    const double ia = valor(1, true), iia = valor(20, true);
    const std::optional<double> s1 = seq(1), s2 = seq(2), s3 = seq(3);
    if (s1)
        grava(41, *s1, perc(*s1, rcl));
    if (s2)
        grava(42, *s2, perc(*s2, rcl));
    const double vedadas = s1.value_or(0) + s2.value_or(0);
    grava(40, vedadas, perc(vedadas, rcl));
    // (IV) = (Ia + III): the operations subject to the limit up to the period
    // plus the prohibited operations of the period itself.
    const double total = ia + s1.value_or(0);
    grava(50, total, perc(total, rcl));
    grava(60, rcl * 16.0 / 100.0, 16);
    grava(70, rcl * 14.4 / 100.0, 14.4);
    grava(90, rcl * 7.0 / 100.0, 7);
    if (s3)
        grava(80, *s3, perc(*s3, rcl));
    const double novas = valor(50, false) + iia;
    grava(100, novas, perc(novas, rcl));
}

void Resumo_Limite_Anx4(rreo::IStoredTables &store, const std::vector<LinhaAnx4> &linhas, const OrigemAnexo7 &calculado)
{
    TClientDataSet cds(QStringLiteral("cdsAnexo7"));
    CarregaAnexo7(store, cds);
    // Copies one annex IV line to the summary row with the given ORDEM, amount and percentage
    // together. When either side is missing the row keeps its earlier values and origin mark.
    auto copia = [&](int origem, int ordem) {
        const LinhaAnx4 *l = LinhaPorOrdem(linhas, origem);
        if (!l || !cds.Locate(QStringLiteral("ORDEM"), {ordem}))
            return;
        cds.Edit();
        cds.FieldByName(QStringLiteral("VALOR01"))->SetAsFloat(l->periodo);
        cds.FieldByName(QStringLiteral("VALOR02"))->SetAsFloat(l->acumulado);
        // The origin is marked within the same edit as the values, so a row never carries new
        // amounts with the mark of an older period.
        MarcaOrigemAnexo7(cds, calculado);
        cds.Post();
    };
    copia(50, 8);
    copia(80, 9);
    copia(60, 10);
    copia(90, 11);
    // One save after the four copies writes the other rows of the summary back as they were
    // loaded.
    store.save(kAnexo7, cds);
}

// ---------------------------------------------------------------- the run

std::optional<PeriodoRGF> TRGF04Impressao::periodoEscolhido() const
{
    return PeriodoEscolhido(c, m_cab.exercicio.toInt());
}

void TRGF04Impressao::FormCreate()
{
    m_cab = m_ctx.cabecalho();
    // The layout choice is offered only when the state is PI; rg = 0 starts with the ordinary
    // layout.
    c.rgVisivel = m_cab.est == QLatin1String("PI");
    c.rg = 0;
}

void TRGF04Impressao::aplicaModo() { AplicaModoExportacao(c, m_ctx.geraSigap(), chamada()); }

void TRGF04Impressao::FormShow()
{
    aplicaModo();
    try {
        GaranteLimitesOPR(m_ctx.tabelas(), importaAnterior);
    } catch (const EAbort &) {
        // The user was told which table to delete.
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
}

void TRGF04Impressao::BitBtn3Click()
{
    // Loads the limits once and then keeps the copy in memory, so a print does not overwrite
    // values changed there. The flag is set after the read, and a read that throws is tried again
    // on the next call.
    if (parametrosCarregados)
        return;
    parametros = LeLimitesOPR(m_ctx.tabelas());
    parametrosCarregados = true;
}

// The chosen period; nothing, the user told and the period box focused,
// when none is chosen.
std::optional<PeriodoRGF> TRGF04Impressao::confereperiodo()
{
    // The header is refreshed first because periodoEscolhido() takes the year from m_cab.
    m_cab = m_ctx.cabecalho();
    return ExigePeriodo(periodoEscolhido(), c.op, m_ui);
}

// ---------------------------------------------------------------- "Contas"

QList<inputs::LinhaConfSQL> TRGF04Impressao::ItensContas(const QString &exercicio)
{
    // "S": a heading line, whose amount the engine sums from the lines under it.
    static const struct {
        // The numbers are identifiers and not positions: they jump from 16 to 20 between the two
        // blocks.
        int item;
        const char *titulo, *descricao;
    } itens[] = {
        {1, "S", "SUJEITAS AO LIMITE PARA FINS DE CONTRATAÇÃO (I)"},
        {2, "S", "   Mobiliária"},
        {3, "N", "      Externas"},
        {4, "N", "      Internas"},
        {5, "S", "   Contratual"},
        {6, "S", "      Internas"},
        {7, "N", "         Abertura de Crédito"},
        {8, "S", "         Aquisição Financiada de Bens e Arrendamento Mercantil Financeiro"},
        {9, "N", "            Derivadas de PPP"},
        {10, "N", "            Demais Aquisições Financiadas"},
        {11, "S", "         Antecipação de Receita"},
        {12, "N", "            Pela Venda a Termo de Bens e Serviços"},
        {13, "N", "            Demais Antecipações de Receita"},
        {14, "N", "         Assunção, Reconhecimento e Confissão de Dívidas (LRF, art. 29, § 1º)"},
        {15, "N", "         Outras Operações de Crédito"},
        {16, "N", "      Externa"},
        {20, "S", "NÃO SUJEITAS AO LIMITE PARA FINS DE CONTRATAÇÃO (II)"},
        {21, "S", "   Parcelamentos de Dívidas"},
        {22, "N", "      De Tributos"},
        {23, "S", "      De Contribuições Sociais"},
        {24, "N", "         Previdenciárias"},
        {25, "N", "         Demais Contribuições Sociais"},
        {26, "N", "      Do FGTS"},
        {27, "N", "    Melhoria da Administração de Receitas e da Gestão Fiscal, Financeira e Patrimonial"},
        {28, "N", "    Programa de Iluminação Pública - RELUZ"},
        {29, "N", "    Outras Operações de Crédito Não Sujeitas ao Limite"},
    };
    // The leading blanks in the descriptions carry the indentation and must be kept; the accented
    // text needs fromUtf8, while the one-letter codes are plain Latin-1.
    QList<inputs::LinhaConfSQL> r;
    for (const auto &i : itens)
        r << inputs::LinhaConfSQL{kAnexoContasRGF04, exercicio, double(i.item), QString::fromUtf8(i.descricao),
                                  QString::fromLatin1(i.titulo), QString()};
    return r;
}

std::optional<QList<inputs::LinhaConfSQL>> TRGF04Impressao::BtnContasClick(QDate *dti, QDate *dtf)
{
    const std::optional<PeriodoRGF> p = confereperiodo();
    if (!p)
        return std::nullopt;
    // The range runs from 1 January to the end of the chosen period, not from the period's own
    // start. Either pointer may be null when the caller does not want that date.
    if (dti)
        *dti = QDate(p->exercicio, 1, 1);
    if (dtf)
        *dtf = p->dataFinal();
    return ItensContas(ExercicioConexao);
}

std::optional<double> TRGF04Impressao::rclDoPeriodo(const PeriodoRGF &p)
{
    return RclCalculadaDoPeriodo(m_ctx.tabelas(), p, abreFormulario);
}

bool TRGF04Impressao::BtnImprimirClick()
{
    const std::optional<PeriodoRGF> periodo = confereperiodo();
    if (!periodo)
        return false;
    m_ui.cursorOcupado(true);
    // Results of the previous print are cleared before the new one starts, so a run that fails
    // does not leave an old PDF, text file or RCL looking like its own.
    m_pdf.clear();
    m_arquivoTexto.clear();
    m_consultas = 0;
    m_rcl.reset();
    return rreo::ExecutaImpressao(m_ctx, m_ui, Tag, 100, [&] { return imprime(*periodo); });
}

std::vector<LinhaAnx4> TRGF04Impressao::impressas() const
{
    // Works on a copy, because m_linhas must stay in reais for the text file and the annex VII
    // summary.
    std::vector<LinhaAnx4> r = m_linhas;
    const double d = divisor();
    if (d == 1)
        return r;
    for (LinhaAnx4 &l : r) {
        // The checking block's second column holds percentages.
        const bool percentual = l.grupo > 1;
        // With a divisor of 1000, 1,234,567.89 becomes 1234.57 in group 1 and 1234.5679 in the
        // checking block. There acumulado is a percentage and is left undivided.
        l.periodo = percentual ? ARREDONDA(4, l.periodo / d) : ARREDONDA(2, l.periodo / d);
        if (!percentual)
            l.acumulado = ARREDONDA(2, l.acumulado / d);
    }
    return r;
}

bool TRGF04Impressao::imprime(const PeriodoRGF &p)
{
    m_peri = RotuloPeriodoRGF(p);
    const QString entidade = m_ctx.entidadeSelecionada().trimmed();
    m_rotuloEntidade = NomeEntidadeRGF(m_ctx.conexao(), entidade, m_cab.clnt1);
    m_ui.progresso(5, 100);
    m_ui.mostraAguarde(QStringLiteral("Aguarde...\rCalculando Anexo 04\rPode Demorar um Pouco!"));

    // The engine in reais; its table is stored in the printed unit.
    TAnx4Parametros e;
    e.ANX4_DataInicial = p.dataInicial();
    e.ANX4_DataFinal = p.dataFinal();
    e.ANX4_Divisor = 1;
    e.ANX4_TipoGeracao = p.semestral() ? QStringLiteral("S") : QStringLiteral("Q");
    e.EntidadeSelecionada = entidade;
    e.GeraSIGAP = m_ctx.geraSigap();
    m_linhas = TRGF_ANX4::Calcula(m_ctx.conexao(), e, &m_consultas);
    rreo::IStoredTables &store = m_ctx.tabelas();
    TClientDataSet cdsOPC(QStringLiteral("cdsOPC"));
    TRGF_ANX4::Preenche(cdsOPC, impressas());
    // The table is stored before the limits are known, so it is already replaced if the run stops
    // below for want of an RCL.
    store.save(kAnexo04, cdsOPC);
    m_ui.progresso(15, 100);

    m_rcl = rclDoPeriodo(p);
    if (!m_rcl)
        return false;
    m_ui.progresso(20, 100);
    // Makes sure the parameters are loaded even if the user never opened them; it does nothing
    // when they already are.
    BitBtn3Click();
    CalculaLimitesAnx4(m_linhas, *m_rcl, parametros, p);
    const std::vector<LinhaAnx4> impresso = impressas();
    // The same data set is filled again, now with the limits block, and it is this content that
    // the later saves write.
    TRGF_ANX4::Preenche(cdsOPC, impresso);
    store.save(kAnexo04Apuracao, cdsOPC);
    m_ui.progresso(30, 100);

    DadosRelRGF04 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.entidade = m_rotuloEntidade;
    d.rotuloPeriodo = m_peri;
    d.rotuloUnidade = RotuloUnidadeRGF(divisor());
    d.mascara = MascaraUnidadeRGF(divisor());
    d.semestre = p.semestral();
    // Both conditions are needed: the choice counts only where it is offered.
    d.layoutPI = c.rgVisivel && c.rg == 1;
    d.referenciaPI = ReferenciaPIRGF(p, false);
    d.audesp = UsaPlanoTCE == QLatin1String("S");
    d.linhas = impresso;
    std::shared_ptr<rpt::Document> doc = MontaRelRGF04(d);
    VisualizaRelatorioRGF(m_ctx, m_ui, doc, QStringLiteral("STN_RGF_ANX04_") + p.sufixoPdf());
    rreo::PublicaPdf(m_ctx, m_cab, *doc, QStringLiteral("STN_RGF_ANX04_") + p.sufixoPdf(),
                     {QStringLiteral("RGF_ANX4"), QStringLiteral("Anexo 04 - Operações de Crédito"), p.textoCombo()}, m_pdf);

    planilha(p);
    arquivoTexto(p);
    FazAnexoRGF[4] = c.ckms;
    // Without this option the stored annex keeps the engine's table from the first save, whose
    // limits block was not yet calculated.
    if (c.ckms)
        store.save(kAnexo04, cdsOPC);
    // The name starts with the period's own part, so the periods are stored side by side.
    if (m_ctx.geraSigap())
        store.save(p.parteSigap() + kSufixoSigapAnx4, cdsOPC);

    // The summary, only now that the run is complete; always in reais.
    Resumo_Limite_Anx4(store, m_linhas, {p.nomeMensagem().trimmed(), p.exercicio});
    return true;
}

void TRGF04Impressao::planilha(const PeriodoRGF &p)
{
    const PlanilhaMaranhao pm = EscolhePlanilhaMaranhao(m_cab, m_ui);
    // With no workbook chosen the spreadsheet is skipped and the rest of the print goes on.
    if (!pm)
        return;
    rreo::IWorkbookFiller *w = pm.w;
    const QString &local = pm.arquivo;
    w->abre(local);
    w->selecionaPlanilha(8);
    w->escreve(QStringLiteral("A3"), m_rotuloEntidade);
    w->escreve(QStringLiteral("A7"), m_peri);
    // A semester's rows sit one row below a four-month period's.
    const int desloca = p.semestral() ? 1 : 2;
    for (const LinhaAnx4 &l : impressas()) {
        // Group 1 fills columns C and D for linhama 1 to 41. The later groups fill C alone from 42
        // up, and a four-month sheet stops at 50. A linhama of 20 lands on row 19 for a semester
        // and on row 18 otherwise.
        if (l.grupo == 1 && l.linhama >= 1 && l.linhama <= 41) {
            w->escreve(QStringLiteral("C%1").arg(l.linhama - desloca), l.periodo);
            w->escreve(QStringLiteral("D%1").arg(l.linhama - desloca), l.acumulado);
        } else if (l.grupo > 1 && l.linhama > 41 && (p.semestral() || l.linhama < 51)) {
            w->escreve(QStringLiteral("C%1").arg(l.linhama - desloca), l.periodo);
        }
    }
    // The source note follows the same one-row difference between the two sheets.
    w->escreve(p.semestral() ? QStringLiteral("A53") : QStringLiteral("A52"), m_cab.fonteRel);
    w->conclui(m_ctx);
}

// AN04-559.TXT, in reais whatever unit was printed.
void TRGF04Impressao::arquivoTexto(const PeriodoRGF &p)
{
    // The records come from m_linhas and not from impressas(), which keeps the chosen unit out of
    // the file. Lines with a blank exportar give no record.
    GravaArquivoTextoRGF(m_ctx, 4, p.dataFinal(), m_arquivoTexto, [&] {
        QStringList registros;
        // Every record carries the ACUMULADO column, which on the checking
        // block's lines (OperVedada, OpCreAntRe) is the share of the RCL.
        for (const LinhaAnx4 &l : m_linhas)
            if (!l.exportar.trimmed().isEmpty())
                registros << RegistroAN04(l.exportar, p.dataFinal(), l.acumulado);
        return registros;
    });
}

} // namespace rgf
