/*
 * Lays out the printed projection and runs it into a document: one detail row per year under boxed
 * column heads, then the notes and the signatures. The amounts arrive already in the printed unit
 * and are only formatted here. The rows go into a data source whose column names the detail fields
 * look up, so a name changed in one place must change in the other. Heads and rows take their
 * horizontal positions from the same constants, which keeps their lines aligned.
 */
#include "rreo/anexo10/RelRREO10.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Portrait A4 with 6 mm margins: 198 mm of body, the year and four amounts.
constexpr double kLarg = 198;
constexpr double kLargAno = 30;
// (198 − 30) / 4 gives 42 mm for each amount column.
constexpr double kCol = (kLarg - kLargAno) / 4;
constexpr double kLinha = 4;
const QString kMascara = QStringLiteral("#,0.00;-#,0.00");

} // namespace

QString NotaAvaliacaoAnx10(const QDate &data)
{
    // The fifth of March 2024 prints as 05/03/2024. An invalid date would leave a blank in the
    // sentence, so the caller has to supply a valid one.
    return QStringLiteral("1. Projeção atuarial elaborada em ") + data.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" e oficialmente enviada para o Ministério da Previdência Social - MPS.");
}

std::shared_ptr<rpt::Document> MontaRelRREO10(const DadosRelRREO10 &d)
{
    // The order of these names must match the order of the values in addRow below.
    auto fonte = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("ANO"), QStringLiteral("RECEITA"),
                                                                   QStringLiteral("DESPESA"), QStringLiteral("RESULTADO"),
                                                                   QStringLiteral("SALDO")});
    for (const AnoProjecaoAnx10 &a : d.anos)
        fonte->addRow({a.ano, a.receita, a.despesa, a.resultado, a.saldo});

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6, 6, 6, 6);
    r.documentTitle(QStringLiteral("RREO - Anexo X")).dataSource(fonte);

    // The TCE-PI region takes 12 mm at the top: the header grows from 26 to 38 mm and the entity
    // heading starts at y = 12 instead of 0.
    auto &ph = r.pageHeader(d.layoutPI ? 38 : 26);
    double y = 0;
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, kLarg, 12,
                          {QStringLiteral("ANEXO XXXIII"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("DEMONS. DA PROJEÇÃO ATUARIAL DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL DOS SERV. PÚBLICOS"),
                           QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                          d.cabecalho, d.rotuloReferencia);
        y = 12;
    }
    CabecalhoEntidadeRel(ph, y, kLarg, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DA PROJEÇÃO ATUARIAL DO REGIME PRÓPRIO DE PREVIDENCIA"),
                          QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – ANEXO 10 (LRF, art. 53, § 1º, inciso II)")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    constexpr double h = 13;
    auto &ch = r.columnHeader(h);
    ch.rect({0, 0, kLarg, h}).border().pen(0.2);
    ch.label(QStringLiteral("EXERCÍCIO"), {0, 0, kLargAno, h}).font(kFonteRel, 7, true).center().vcenter();
    const QList<QStringList> colunas = {
        {QStringLiteral("RECEITA"), QStringLiteral("PREVIDENCIÁRIA"), QStringLiteral("(a)")},
        {QStringLiteral("DESPESA"), QStringLiteral("PREVIDENCIÁRIA"), QStringLiteral("(b)")},
        {QStringLiteral("RESULTADO"), QStringLiteral("PREVIDENCIÁRIO"), QStringLiteral("(c) = (a-b)")},
        {QStringLiteral("SALDO FINANCEIRO"), QStringLiteral("DO EXERCÍCIO"), QStringLiteral("(d) = (\"d\" exercício "),
         QStringLiteral("             anterior) + (c)")}};
    for (int i = 0; i < colunas.size(); ++i) {
        const double x = kLargAno + i * kCol;
        ch.vline(x, 0, h);
        const QStringList &linhas = colunas.at(i);
        // The height is shared by the lines of each head: 13 / 3, about 4.33 mm, for the
        // three-line ones and 13 / 4 = 3.25 mm for the balance, which has four.
        const double lh = h / linhas.size();
        for (int j = 0; j < linhas.size(); ++j)
            ch.label(linhas.at(j), {x, j * lh, kCol, lh}).font(kFonteRel, 6.5, true).center().vcenter();
    }

    auto &det = r.detail(kLinha);
    // Each row draws its own side lines and bottom rule, so the table is closed wherever a page
    // ends.
    det.vline(0, 0, kLinha);
    det.field(QStringLiteral("ANO"), {1, 0, kLargAno - 2, kLinha}).font(kFonteRel, 7).center();
    const QStringList campos = {QStringLiteral("RECEITA"), QStringLiteral("DESPESA"), QStringLiteral("RESULTADO"),
                                QStringLiteral("SALDO")};
    for (int i = 0; i < campos.size(); ++i) {
        const double x = kLargAno + i * kCol;
        det.vline(x, 0, kLinha);
        // The field stops 1 mm short of the column's right line, so right-aligned figures do not
        // touch it.
        det.field(campos.at(i), {x, 0, kCol - 1, kLinha}).font(kFonteRel, 7).mask(kMascara).right();
    }
    det.vline(kLarg, 0, kLinha);
    det.hline(0, kLarg, kLinha);

    // The fixed 14 mm hold the notes, the last of which ends at 2 + 7 + 3.5 = 12.5 mm. The
    // signatures start at 2 + 12 = 14 mm, in the 22 mm added only when the report is to be signed.
    const double hAss = d.assinaturas.assinar ? 22 : 0;
    auto &sum = r.summary(hAss + 14);
    double yn = 2;
    sum.label(QStringLiteral("Notas:"), {0, yn, kLarg, 3.5}).font(kFonteRel, 7, true);
    sum.label(NotaAvaliacaoAnx10(d.dataAvaliacao), {0, yn + 3.5, kLarg, 3.5}).font(kFonteRel, 7);
    sum.label(QStringLiteral("2. Este demonstrativo utiliza as seguintes hipóteses:"), {0, yn + 7, kLarg, 3.5})
        .font(kFonteRel, 7);
    RegiaoAssinaturasRel(sum, d.assinaturas, yn + 12, kLarg);

    RodapeAnexoRel(r, d.cabecalho, kLarg);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
