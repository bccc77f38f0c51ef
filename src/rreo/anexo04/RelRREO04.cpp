/*
 * Lays out the printed annex as one report whose single detail band serves seven tables of
 * different widths. The column descriptions drive both halves: they choose which amount of a row
 * fills each of the generic fields V1 to V7, and they draw each table's heading. The headings are
 * built in advance as overlapping regions of the group header, and callbacks run before a band
 * prints show the region and the vertical rules that fit the current table. The report is run
 * before returning, while the elements those callbacks point to still exist.
 */
#include "rreo/anexo04/RelRREO04.h"

#include "rreo/anexo04/RREO04Impressao.h"
#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

constexpr double kLargNome = 95;
constexpr double kLargValor = 27;
constexpr int kColunas = 7;
constexpr double kLinha = 3.6;
constexpr double kCabecalho = 16;
const QString kMascara = QStringLiteral("#,0.00;-#,0.00");

// Left edge of printed column i, counted from 0; i = 7 gives the right edge of the widest table,
// 95 + 7 * 27 = 284.
double xCol(int i) { return kLargNome + i * kLargValor; }

// One printed column; campo indexes LinhaAnx4::v, so columns may print in another order than the
// amounts are stored in.
struct ColunaRel {
    int campo;            // ColunaAnx4
    QStringList cabecalho;
};
// A heading band over neighbouring columns. Its bounds count the table's own printed columns from
// 0; they are not ColunaAnx4 values.
struct GrupoCab {
    int de, ate;          // printed columns, inclusive
    QStringList texto;
};
struct TabelaRel {
    QString titulo;
    std::vector<ColunaRel> colunas;
    std::vector<GrupoCab> grupos;
};

// Position matters: entry t - 1 describes table t as numbered by TabelaRelAnx4, so a table added
// or moved here needs the same change there.
std::vector<TabelaRel> tabelas(const DadosRelRREO04 &d)
{
    const QString atual = RotuloAcumuladoAnx4(d.bimestre, d.exercicio);
    const QString anterior = RotuloAcumuladoAnx4(d.bimestre, d.exercicio - 1);
    const QString emAtual = QStringLiteral("Em ") + QString::number(d.exercicio);
    const QString emAnterior = QStringLiteral("Em ") + QString::number(d.exercicio - 1);
    const QStringList rp = {QStringLiteral("INSCRITAS EM"), QStringLiteral("RESTOS A PAGAR"), QStringLiteral("NÃO"),
                            QStringLiteral("PROCESSADO")};
    auto receitas = [&](const QString &titulo) {
        return TabelaRel{titulo,
                         {{a4PrevInicial, {QStringLiteral("PREVISÃO"), QStringLiteral("INICIAL")}},
                          {a4PrevAtual, {QStringLiteral("PREVISÃO"), QStringLiteral("ATUALIZADA")}},
                          {a4Periodo, {QStringLiteral("No Bimestre")}},
                          {a4Acumulado, {atual}},
                          {a4AcumuladoAnt, {anterior}}},
                         {{2, 4, {QStringLiteral("RECEITAS REALIZADAS")}}}};
    };
    // The expenses table prints a4RpNaoProc before a4AcumuladoAnt so that each band covers one
    // exercise: columns 2 to 4 the current one, 5 and 6 the previous. The assets table takes its
    // first-month column from a4PrevAtual.
    return {
        receitas(QStringLiteral("RECEITAS PREVIDENCIÁRIAS ")),
        {QStringLiteral("DESPESAS PREVIDENCIÁRIAS"),
         {{a4PrevInicial, {QStringLiteral("DOTAÇÃO"), QStringLiteral("INICIAL")}},
          {a4PrevAtual, {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA")}},
          {a4Periodo, {d.tituloExecucao, QStringLiteral("No Bimestre")}},
          {a4Acumulado, {d.tituloExecucao, atual}},
          {a4RpNaoProc, rp},
          {a4AcumuladoAnt, {d.tituloExecucao, anterior}},
          {a4RpNaoProcAnt, rp}},
         {{2, 4, {QStringLiteral("DESPESAS EXECUTADAS - ") + emAtual}}, {5, 6, {emAnterior}}}},
        receitas(QStringLiteral("APORTES DE RECURSOS PARA O REGIME PRÓPRIO DE PREVIDÊNCIA DO SERVIDOR")),
        {QStringLiteral("RESERVA ORÇAMENTÁRIA DO RPPS"), {{a4Acumulado, {QStringLiteral("PREVISÃO"), QStringLiteral("ORÇAMENTÁRIA")}}}, {}},
        {QStringLiteral("BENS E DIREITOS DO RPPS"),
         {{a4PrevAtual, {RotuloPrimeiroMesAnx4(d.bimestre, d.exercicio)}}, {a4Acumulado, {emAtual}}, {a4AcumuladoAnt, {emAnterior}}},
         {{0, 1, {QStringLiteral("PERÍODO DE REFERÊNCIA")}}}},
        receitas(QStringLiteral("RECEITAS INTRA-ORÇAMENTÁRIAS - RPPS")),
        {QStringLiteral("DESPESAS INTRA-ORÇAMENTÁRIAS - RPPS"),
         {{a4PrevInicial, {QStringLiteral("DOTAÇÃO"), QStringLiteral("INICIAL")}},
          {a4PrevAtual, {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA")}},
          {a4Periodo, {QStringLiteral("No Bimestre")}},
          {a4Acumulado, {atual}},
          {a4AcumuladoAnt, {anterior}}},
         {{2, 4, {QStringLiteral("DESPESAS ") + d.tituloExecucao}}}},
    };
}

} // namespace

// Values outside 1 to 7, block 8 among them, fall to table 7, so the result less 1 is a valid
// index into the list of tables.
int TabelaRelAnx4(int quadro)
{
    switch (quadro) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    default: return 7;
    }
}

// Rows are passed on in the order of d.linhas without sorting, so the rows of one table must
// arrive together to print under one heading.
std::shared_ptr<rpt::Document> MontaRelRREO04(const DadosRelRREO04 &d)
{
    const std::vector<TabelaRel> tabs = tabelas(d);
    QStringList campos = {QStringLiteral("TABELA"), QStringLiteral("SEQ"), QStringLiteral("NOME")};
    for (int i = 1; i <= kColunas; ++i)
        campos << QStringLiteral("V%1").arg(i);
    auto fonte = std::make_shared<rpt::RowsDataSource>(campos);
    // A zero or negative divisor counts as 1. Only the printed copy is divided; d.linhas stays in
    // reais.
    const double div = d.divisor > 0 ? double(d.divisor) : 1.0;
    for (const LinhaAnx4 &l : d.linhas) {
        const int t = TabelaRelAnx4(l.quadro);
        QVariantList row = {t, l.seq, l.nome};
        const TabelaRel &tab = tabs[size_t(t - 1)];
        for (int i = 0; i < kColunas; ++i) {
            // The data source has seven fixed value columns, so narrower tables fill the rest with
            // nulls: table 4 sets V1 and leaves V2 to V7 empty.
            if (i >= int(tab.colunas.size())) {
                row << QVariant();
                continue;
            }
            const int campo = tab.colunas[size_t(i)].campo;
            const bool rp = campo == a4RpNaoProc || campo == a4RpNaoProcAnt;
            // Tested before the bimester, so these two rows show the dash in any period, while
            // other rows leave the RP columns empty until the sixth.
            if (rp && (l.seq == 47 || l.seq == 50))
                row << QStringLiteral("-");
            else if (rp && !d.sextoBimestre)
                row << QVariant();
            else
                row << l.v[size_t(campo)] / div;
        }
        fonte->addRow(row);
    }

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo IV"), fonte);
    const double w = xCol(kColunas);
    const QString &fam = kFonteRel;

    // --- page heading
    const double hPI = d.layoutPI ? 11 + 3.5 * 6 : 0;
    // The TCE-PI block adds 11 + 3.5 * 6 = 32 to the 25 of the ordinary heading, which is then
    // drawn below it.
    auto &ph = r.pageHeader(hPI + 25);
    if (d.layoutPI)
        RegiaoLayoutPIRel(ph, w, hPI,
                          {d.cabecalho.clnt1, d.cabecalho.endCgc, QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"),
                           QStringLiteral("ANEXO XXVIII"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("DEMONSTRATIVO DAS RECEITAS E DESP. PREVIDENCIÁRIAS DO REGIME PRÓPRIO DOS SERV. PÚBLICOS")},
                          d.cabecalho, d.rotuloReferencia);
    CabecalhoEntidadeRel(ph, hPI, w, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVOS DAS RECEITAS E DESPESAS PREVIDENCIÁRIAS"),
                          QStringLiteral("DO REGIME PRÓPRIO DOS SERVIDORES PÚBLICOS"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – ANEXO 4 (LRF, art. 53, inciso II)")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    // --- one table per group: its own column heads
    auto &g = r.group(QStringLiteral("TABELA"));
    g.reprintHeader().keepWithDetail().gapAfter(3);
    auto &gh = g.header(kCabecalho);
    std::vector<rpt::Element *> regioes;
    for (size_t t = 0; t < tabs.size(); ++t) {
        const TabelaRel &tab = tabs[t];
        const double largura = xCol(int(tab.colunas.size()));
        // The seven regions occupy the same place, so without the callback below they would print
        // over one another.
        auto &reg = gh.region(QStringLiteral("ppTabela%1").arg(t + 1), {0, 0, w, kCabecalho});
        reg.rect({0, 0, largura, kCabecalho}).border().pen(0.2);
        reg.label(tab.titulo, {0.8, 0, kLargNome - 1.6, kCabecalho}).font(fam, 7, true).vcenter().wrap();
        std::vector<bool> agrupada(tab.colunas.size(), false);
        for (const GrupoCab &gc : tab.grupos) {
            reg.label(gc.texto.join(QLatin1Char(' ')), {xCol(gc.de), 0, (gc.ate - gc.de + 1) * kLargValor, 4})
                .font(fam, 6, true)
                .center()
                .vcenter();
            reg.hline(xCol(gc.de), xCol(gc.ate + 1), 4);
            for (int i = gc.de; i <= gc.ate; ++i)
                agrupada[size_t(i)] = true;
        }
        for (size_t i = 0; i < tab.colunas.size(); ++i) {
            const double y0 = agrupada[i] ? 4 : 0;
            const QStringList &linhasCab = tab.colunas[i].cabecalho;
            // The lines share the height left under the band: the four-line RP head gets (16 - 4)
            // / 4 = 3 each. The minimum of 1 avoids a division by zero for an empty head.
            const double lh = (kCabecalho - y0) / double(std::max<qsizetype>(1, linhasCab.size()));
            for (int k = 0; k < linhasCab.size(); ++k)
                reg.label(linhasCab.at(k), {xCol(int(i)), y0 + k * lh, kLargValor, lh}).font(fam, 6, true).center().vcenter();
            // Between two banded columns the rule starts at 4, below the band, so that it does not
            // cut through the band's text.
            reg.vline(xCol(int(i)), agrupada[i] && i > 0 && agrupada[i - 1] ? 4 : 0, kCabecalho);
        }
        regioes.push_back(&reg);
    }
    // The pointer list is captured by value because the callback runs later, inside runReport; the
    // elements belong to r, which is still alive then.
    gh.onBeforePrint([regioes](rpt::Band &, const rpt::RecordContext &ctx) {
        const int t = ctx.value(QStringLiteral("TABELA")).toInt();
        for (size_t i = 0; i < regioes.size(); ++i)
            regioes[i]->setVisible(int(i) + 1 == t);
    });
    g.footer(0.5).hline(0, w, 0);

    // --- the rows
    auto &det = r.detail(kLinha);
    // A long name can stretch the row, which is why the vertical rules below stretch with the
    // band.
    det.field(QStringLiteral("NOME"), {0.8, 0, kLargNome - 1.6, kLinha}).font(fam, 6.5).stretch();
    std::vector<rpt::Element *> regras;
    for (int i = 0; i < kColunas; ++i)
        det.field(QStringLiteral("V%1").arg(i + 1), {xCol(i), 0, kLargValor - 0.8, kLinha}).font(fam, 6.5).mask(kMascara).right();
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i <= kColunas; ++i)
        regras.push_back(&det.vline(xCol(i), 0, kLinha).stretchWithBand());
    std::vector<size_t> larguras;
    for (const TabelaRel &t : tabs)
        larguras.push_back(t.colunas.size());
    // A table of n columns needs n + 1 rules, counting the one that closes the name: table 4 has n
    // = 1 and keeps those at 95 and 122. A table number out of range shows them all.
    det.onBeforePrint([regras, larguras](rpt::Band &, const rpt::RecordContext &ctx) {
        const int t = ctx.value(QStringLiteral("TABELA")).toInt();
        const size_t n = t >= 1 && t <= int(larguras.size()) ? larguras[size_t(t - 1)] : kColunas;
        for (size_t i = 0; i < regras.size(); ++i)
            regras[i]->setVisible(i <= n);
    });

    // --- the note of the sixth bimester, the signatures, the footer
    const double hNota = d.nota ? 16 : 0;
    // The height is the sum of what is drawn below: a margin of 2, the note's 16 and the
    // signatures' 22. The signatures start at 2 + hNota, so both places must change together.
    auto &sum = r.summary(2 + hNota + (d.assinaturas.assinar ? 22 : 0));
    if (d.nota)
        sum.label(kNotaAnx4, {0, 1, w, hNota}).name(QStringLiteral("ppMemoNota")).font(fam, 6.5).wrap();
    RegiaoAssinaturasRel(sum, d.assinaturas, 2 + hNota, w);
    RodapeAnexoRel(r, d.cabecalho, w);

    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
