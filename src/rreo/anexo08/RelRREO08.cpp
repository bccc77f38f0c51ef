/*
 * Turns the stored rows of the education annex into a printable document. Rows are regrouped from
 * their stored order into the printed blocks, and each becomes one record of text carrying its
 * block's title, column heads and formatted amounts. The page set-up, headings, block bands,
 * signatures, notes and footer are then added around that source, and the report is run last.
 * Amounts are formatted but not rescaled, so they must arrive in the unit that the thousands flag
 * announces.
 */
#include "rreo/anexo08/RelRREO08.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "platform/text/NumberFormat.h"

namespace rreo {

namespace {

const GradeBlocosRel kGrade{135, 25, 3.6, false};
constexpr int kColunas = GradeBlocosRel::kColunas;

// Both masks group thousands; only the first shows decimals. Percentages use the first in either
// unit, since a value such as 25.37 would lose its fraction under the second.
const QString kReais = QStringLiteral("#,0.00;-#,0.00");
const QString kMilhares = QStringLiteral("#,0;-#,0");

} // namespace

// The list order is the print order, which differs from the section numbers: section 2 comes after
// 7. The tipo of a block selects both its heads and the row fields that fill them, so the two
// switches in MontaRelRREO08 must agree on each value. The list is built on the first call and the
// returned reference stays valid afterwards.
const std::vector<BlocoRelAnx8> &BlocosRelAnx8()
{
    static const std::vector<BlocoRelAnx8> v = {
        {{1}, QStringLiteral("RECEITAS DO ENSINO - RECEITA RESULTANTE DE IMPOSTOS (caput do art. 212 da Constituição)"), 0},
        {{3}, QStringLiteral("RECEITAS ADICIONAIS PARA FINANCIAMENTO DO ENSINO"), 0},
        {{4, 5}, QStringLiteral("FUNDEB - RECEITAS DO FUNDEB"), 0},
        {{6}, QStringLiteral("DESPESAS DO FUNDEB"), 1},
        {{7}, QStringLiteral("DEDUÇÕES PARA FINS DE LIMITE DO FUNDEB"), 2},
        {{2}, QStringLiteral("INDICADORES DO FUNDEB"), 2},
        {{8}, QStringLiteral("CONTROLE DA UTILIZAÇÃO DE RECURSOS NO EXERCÍCIO SUBSEQÜENTE"), 2},
        {{9},
         QStringLiteral("MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - DESPESAS CUSTEADAS COM A RECEITA RESULTANTE DE IMPOSTOS E "
                        "RECURSOS DO FUNDEB - RECEITAS COM AÇÕES TÍPICAS DE MDE"),
         0},
        {{10}, QStringLiteral("DESPESAS COM AÇÕES TÍPICAS DE MDE"), 1},
        {{11}, QStringLiteral("DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE CONSTITUCIONAL"), 2},
        {{12},
         QStringLiteral("OUTRAS INFORMAÇÕES PARA CONTROLE - OUTRAS DESPESAS CUSTEADAS COM RECEITAS ADICIONAIS PARA "
                        "FINANCIAMENTO DO ENSINO"),
         1},
        {{13}, QStringLiteral("RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADE FINANCEIRA DE REUCURSOS DE IMPOSTOS VINCULADOS AO ENSINO"), 3},
        {{14}, QStringLiteral("FLUXO FINANCEIRO DOS RECURSOS"), 4},
        {{15}, QStringLiteral("AJUSTES NO CÁLCULO DO ÍNDICE"), 2},
    };
    return v;
}

std::shared_ptr<rpt::Document> MontaRelRREO08(const DadosRelRREO08 &d)
{
    auto fonte = kGrade.fonte();

    const QString dinheiro = d.milhares ? kMilhares : kReais;
    const auto &blocos = BlocosRelAnx8();
    for (int b = 0; b < int(blocos.size()); ++b) {
        const BlocoRelAnx8 &bl = blocos[size_t(b)];
        // Starts with every head blank, so the narrower kinds set only the columns they use.
        // Revenue and expense replace the whole list and must supply exactly kColunas entries,
        // blanks included, because the row loop below indexes all of them.
        QStringList cab(kColunas);
        switch (bl.tipo) {
        case 0:
            cab = {QStringLiteral("PREVISÃO INICIAL"), QStringLiteral("PREVISÃO ATUALIZADA (a)"),
                   QStringLiteral("RECEITAS REALIZADAS No Bimestre"), QStringLiteral("RECEITAS REALIZADAS Até o Bimestre (b)"),
                   QString(), QStringLiteral("(c) =(b/a)x100 (%)")};
            break;
        case 1:
            cab = {QStringLiteral("DOTAÇÃO INICIAL (d)"), QStringLiteral("DOTAÇÃO ATUALIZADA(d)"),
                   d.tituloDespesas + QStringLiteral(" No Bimestre"), d.tituloDespesas + QStringLiteral(" Até o Bimestre (e)"),
                   QStringLiteral("INSCRITAS EM RESTOS A PAGAR NÃO PROCESSADOS (f)"), QStringLiteral("(g)=((e+f)/d)x100 (%)")};
            break;
        case 2: cab[5] = bl.quadros.contains(15) ? QStringLiteral("VALOR") : QStringLiteral("Valor"); break;
        case 3:
            cab[4] = QStringLiteral("SALDO ATÉ O BIMESTRE");
            cab[5] = QStringLiteral("CANCELADO EM <ANO> (g)");
            break;
        case 4:
            cab[4] = QStringLiteral("FUNDEF");
            cab[5] = QStringLiteral("VALOR FUNDEB (h)");
            break;
        }
        // All rows are scanned again for each block, so rows keep their incoming order within it;
        // sections 4 and 5 are merged this way. A row whose quadro is in no block is not printed,
        // and a block without rows adds nothing to the source.
        for (const LinhaRelAnx8 &l : d.linhas) {
            if (!bl.quadros.contains(l.quadro))
                continue;
            QStringList v(kColunas);
            auto fmt = [](const QString &mascara, double x) { return w284::text::formatFloat(mascara, x); };
            switch (bl.tipo) {
            case 0:
            case 1:
                v[0] = fmt(dinheiro, l.prevInicial);
                v[1] = fmt(dinheiro, l.prevAtual);
                v[2] = fmt(dinheiro, l.periodo);
                v[3] = fmt(dinheiro, l.acumulado);
                // Revenue blocks leave this cell blank, matching their empty fifth head.
                if (bl.tipo == 1)
                    v[4] = fmt(dinheiro, l.restos);
                v[5] = fmt(kReais, l.percentual);
                break;
            case 2: {
                QString m = kReais;
                // Section 11 follows the unit's mask except for SEQ 145, which keeps two decimals
                // like the other single-value sections.
                if (l.quadro == 11 && l.seq != 145)
                    m = dinheiro;
                v[5] = fmt(m, l.acumulado);
                break;
            }
            case 3:
            case 4:
                v[4] = fmt(dinheiro, l.periodo);
                v[5] = fmt(kReais, l.acumulado);
                break;
            }
            // The order is positional: block index, title, row name, then six pairs of head and
            // value, 15 entries in all. It has to match the columns kGrade.fonte() sets up.
            QVariantList row = {b, bl.titulo, l.nome};
            for (int i = 0; i < kColunas; ++i)
                row << cab[i] << v[i];
            fonte->addRow(row);
        }
    }

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo VIII"), fonte);
    const double w = kGrade.largura();
    const QString &fam = kFonteRel;

    kGrade.cabecalho(r, QStringLiteral("ANEXO VIII"), QStringLiteral("ANEXO XVIII"),
                     {QStringLiteral("DEMONSTRATIVO DAS RECEITAS E DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - "
                                     "MUNICÍPIOS"),
                      QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), QStringLiteral("ppPERI"),
                      QStringLiteral("RREO – Anexo 8 (LDB, Art. 72)")},
                     d);

    // --- one block per section: its title and its column heads
    kGrade.bandas(r);

    // --- signatures, then the notes
    const double hNotas = 22;
    // The height is 46 with signatures and 24 without. The notes start below the same optional 22,
    // so both expressions must change together.
    auto &sum = r.summary(2 + (d.assinaturas.assinar ? 22 : 0) + hNotas);
    sum.hline(0, w, 0);
    RegiaoAssinaturasRel(sum, d.assinaturas, 2, w);
    double yn = 2 + (d.assinaturas.assinar ? 22 : 0);
    for (const QString &n : kNotasAnx8) {
        // Only the second note exceeds 200 characters, so the five take 4 x 3.5 + 6 = 20 of the 22
        // reserved. A longer or additional note needs hNotas raised.
        const double h = n.size() > 200 ? 6 : 3.5;
        sum.label(n, {0, yn, w, h}).font(fam, 6).wrap();
        yn += h;
    }
    RodapeAnexoRel(r, d.cabecalho, w);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
