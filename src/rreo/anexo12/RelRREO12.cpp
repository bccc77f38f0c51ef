/*
 * Turns the finished table of the annex into a printable document in two stages. First, partes
 * lists the blocks with their headings and columns, and MontaRelRREO12 picks the lines of each
 * block by page number, writing headings and formatted values side by side into the rows of one
 * data source. Then it lays out page, header, bands, notes, signatures and footer and runs the
 * report. Amounts and percentages arrive computed; here they are only chosen, formatted and
 * placed.
 */
#include "rreo/anexo12/RelRREO12.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "platform/text/NumberFormat.h"

namespace rreo {

namespace {

const GradeBlocosRel kGrade{135, 25, 3.6, true};
// Must be at least six, the longest column list below, or the start index in MontaRelRREO12 would
// turn negative.
constexpr int kColunas = GradeBlocosRel::kColunas;

// The section after the semicolon is for negative amounts. kMilhares only drops the decimals: no
// amount is divided by a thousand here.
const QString kReais = QStringLiteral("#,0.00;-#,0.00");
const QString kMilhares = QStringLiteral("#,0;-#,0");

// Each value stands for a figure of the line, not for a heading. The block of page 8 reuses them
// under other heads, so PI prints there as INSCRITOS and NPROC as PARCELA CONSIDERADA NO LIMITE.
enum Coluna { PI, PA, PER, ACU, NPROC, PERC, PERC_EMP, VAZIA };

// cab and col run in parallel: cab[i] is the heading over the figure col[i], so both lists change
// together. paginas holds the values of LinhaAnx12::pagina that the block takes in.
struct Parte {
    QList<int> paginas;
    QString titulo;
    QStringList cab;
    QList<Coluna> col;
};

std::vector<Parte> partes(const DadosRelRREO12 &d)
{
    // The leading space lets this follow a heading directly: "Jan a Jun 2014" gives "DESPESAS
    // LIQUIDADAS Até o Bimestre (Jan a Jun 2014) (f)".
    const QString ate = QStringLiteral(" Até o Bimestre (") + d.ateBimestre + QLatin1Char(')');
    const QStringList cabRec = {QStringLiteral("PREVISÃO INICIAL"), QStringLiteral("PREVISÃO ATUALIZADA (a)"),
                                QStringLiteral("RECEITAS REALIZADAS") + ate + QStringLiteral(" (b)"),
                                QStringLiteral("% (b/a) x 100")};
    const QList<Coluna> colRec = {PI, PA, ACU, PERC};
    QStringList cabDes, cabNao, cabSub;
    QList<Coluna> colDes, colNao;
    // The sixth bimester has five columns with one percentage, PERC; the others have six, with
    // PERC_EMP beside the committed amount and PERC beside the liquidated one.
    if (d.sextoBimestre) {
        cabDes = {QStringLiteral("DOTAÇÃO INICIAL"), QStringLiteral("DOTAÇÃO ATUALIZADA (e)"),
                  QStringLiteral("DESPESAS LIQUIDADAS") + ate + QStringLiteral(" (f)"),
                  QStringLiteral("INSCRITAS EM RESTOS A PAGAR NÃO PROCESSADOS (g)"), QStringLiteral("((f+g)/e) x 100")};
        colDes = {PI, PA, ACU, NPROC, PERC};
        cabNao = {QStringLiteral("DOTAÇÃO INICIAL"), QStringLiteral("DOTAÇÃO ATUALIZADA"),
                  QStringLiteral("DESPESAS LIQUIDADAS") + ate, QStringLiteral("INSCRITAS EM RESTOS A PAGAR NÃO PROCESSADOS"),
                  QStringLiteral("%")};
        colNao = colDes;
        cabSub = cabNao;
    } else {
        cabDes = {QStringLiteral("DOTAÇÃO INICIAL"), QStringLiteral("DOTAÇÃO ATUALIZADA (e)"),
                  QStringLiteral("DESPESAS EMPENHADAS") + ate + QStringLiteral(" (f)"), QStringLiteral("( f/e ) x 100"),
                  QStringLiteral("DESPESAS LIQUIDADAS") + ate + QStringLiteral(" (g)"), QStringLiteral("( g/e ) x 100")};
        colDes = {PI, PA, PER, PERC_EMP, ACU, PERC};
        cabNao = {QStringLiteral("DOTAÇÃO INICIAL"), QStringLiteral("DOTAÇÃO ATUALIZADA"),
                  QStringLiteral("DESPESAS EMPENHADAS") + ate + QStringLiteral(" (h)"), QStringLiteral("(h/IVf) x 100"),
                  QStringLiteral("DESPESAS LIQUIDADAS") + ate + QStringLiteral(" (i)"), QStringLiteral("(i/IVg) x 100")};
        colNao = colDes;
        cabSub = {QStringLiteral("DOTAÇÃO INICIAL"), QStringLiteral("DOTAÇÃO ATUALIZADA"),
                  QStringLiteral("DESPESAS EMPENHADAS") + ate + QStringLiteral(" (l)"), QStringLiteral("(l/total) x 100"),
                  QStringLiteral("DESPESAS LIQUIDADAS") + ate + QStringLiteral(" (m)"), QStringLiteral("(m/total) x 100")};
    }
    // The index in this list becomes the block number in the rows. Ten entries cover pages 1 to
    // 11, because 6 and 7 share one title and a single value column.
    return {
        {{1}, QStringLiteral("RECEITAS PARA APURAÇÃO DA APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"), cabRec, colRec},
        {{2}, QStringLiteral("RECEITAS ADICIONAIS PARA FINANCIAMENTO DA SAÚDE"), cabRec, colRec},
        {{3}, QStringLiteral("DESPESAS COM SAÚDE (Por Grupo de Natureza da Despesa)"), cabDes, colDes},
        {{4}, QStringLiteral("DESPESAS COM SAÚDE NÃO COMPUTADAS PARA FINS DE APURAÇÃO DO PERCENTUAL MÍNIMO"), cabNao, colNao},
        {{5}, QStringLiteral("DESPESAS PRÓPRIAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"), cabNao, colNao},
        {{6, 7}, QStringLiteral("APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"), {QStringLiteral("VALOR")}, {ACU}},
        {{8},
         QStringLiteral("EXECUÇÃO DOS RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS COM DISPONIBILIDADE DE CAIXA"),
         {QStringLiteral("INSCRITOS"), QStringLiteral("CANCELADOS/ PRESCRITOS"), QStringLiteral("PAGOS"),
          QStringLiteral("A PAGAR"), QStringLiteral("PARCELA CONSIDERADA NO LIMITE")},
         {PI, PA, PER, ACU, NPROC}},
        {{9},
         QStringLiteral("CONTROLE DOS RESTOS A PAGAR CANCELADOS OU PRESCRITOS PARA FINS DE APLICAÇÃO DA DISPONIBILIDADE DE "
                        "CAIXA CONFORME ARTIGO 24, § 1º e 2º"),
         {QStringLiteral("SALDO INICIAL"), QStringLiteral("DESPESAS CUSTEADAS NO EXERCÍCIO DE REFERÊNCIA"),
          QStringLiteral("SALDO FINAL (NÃO APLICADO)")},
         {PI, PA, ACU}},
        {{10},
         QStringLiteral("CONTROLE DO VALOR REFERENTE AO PERCENTUAL MÍNIMO NÃO CUMPRIDO EM EXERCÍCIOS ANTERIORES PARA FINS "
                        "DE APLICAÇÃO DOS RECURSOS VINCULADOS CONFORME ARTIGOS 25 E 26"),
         {QStringLiteral("SALDO INICIAL"), QStringLiteral("DESPESAS CUSTEADAS NO EXERCÍCIO DE REFERÊNCIA"),
          QStringLiteral("SALDO FINAL (NÃO APLICADO)")},
         {PI, PA, ACU}},
        {{11}, QStringLiteral("DESPESAS COM SAÚDE (Por Subfunção)"), cabSub, colNao},
    };
}

} // namespace

std::shared_ptr<rpt::Document> MontaRelRREO12(const DadosRelRREO12 &d)
{
    auto fonte = kGrade.fonte();

    const QString dinheiro = d.milhares ? kMilhares : kReais;
    const std::vector<Parte> ps = partes(d);
    // Going block by block groups the rows whatever the order of pages in linhas, while lines
    // within a block keep their order. A line whose page is in no block is left out.
    for (int b = 0; b < int(ps.size()); ++b) {
        const Parte &pt = ps[size_t(b)];
        for (const LinhaAnx12 &l : d.linhas) {
            if (!pt.paginas.contains(l.pagina))
                continue;
            QStringList v(kColunas), cab(kColunas);
            // The values sit in the rightmost columns, so every part ends at
            // the page's right edge.
            const int inicio = kColunas - int(pt.col.size());
            for (int i = 0; i < int(pt.col.size()); ++i) {
                cab[inicio + i] = pt.cab.value(i);
                auto fmt = [](const QString &m, double x) { return w284::text::formatFloat(m, x); };
                QString &s = v[inicio + i];
                switch (pt.col[i]) {
                case PI: s = fmt(dinheiro, l.v[c12PrevInicial]); break;
                case PA: s = fmt(dinheiro, l.v[c12PrevAtual]); break;
                case PER: s = fmt(dinheiro, l.v[c12Periodo]); break;
                // The line with ordem 180 keeps two decimals even when the other amounts print
                // without them.
                case ACU: s = fmt(l.ordem == 180 ? kReais : dinheiro, l.v[c12Acumulada]); break;
                case NPROC: s = fmt(dinheiro, l.v[c12NProcessado]); break;
                case PERC: s = fmt(kReais, l.perc); break;
                // A line without a committed percentage prints zero, not a blank cell.
                case PERC_EMP: s = fmt(kReais, l.percEmp.value_or(0.0)); break;
                case VAZIA: break;
                }
            }
            QVariantList row = {b, pt.titulo, l.nome};
            // Unused columns go in as empty pairs, so every row has 3 + 2 * kColunas fields in the
            // same order.
            for (int i = 0; i < kColunas; ++i)
                row << cab[i] << v[i];
            fonte->addRow(row);
        }
    }

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo XII"), fonte);
    const double w = kGrade.largura();
    const QString &fam = kFonteRel;

    kGrade.cabecalho(r, QStringLiteral("ANEXO XII"), QStringLiteral("ANEXO XIX"),
                     {QStringLiteral("DEMONSTRATIVO DA RECEITA DE IMPOSTOS E DAS DESPESAS PRÓPRIAS COM SAÚDE"),
                      QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), QStringLiteral("ppPERI"),
                      QStringLiteral("RREO – ANEXO 12 (LC 141/2012, art. 35)")},
                     d);

    kGrade.bandas(r);

    const double hNotas = 9;
    // Without signatures the band is 2 + 9 = 11 high, with them 33. The notes fill 2 to 5.5 and
    // 5.5 to 9, and the signatures start at 11, below both.
    auto &sum = r.summary(2 + hNotas + (d.assinaturas.assinar ? 22 : 0));
    sum.hline(0, w, 0);
    sum.label(kNotaAnx12Ultimo, {0, 2, w, 3.5}).font(fam, 6).wrap();
    sum.label(kNotaAnx12Empenhadas, {0, 5.5, w, 3.5}).font(fam, 6).wrap();
    RegiaoAssinaturasRel(sum, d.assinaturas, 2 + hNotas, w);
    RodapeAnexoRel(r, d.cabecalho, w);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
