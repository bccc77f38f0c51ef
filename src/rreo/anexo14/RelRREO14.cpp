/*
 * Turns rows already computed for the annex into a printable document. Summary rows are filtered
 * by section letter, sorted and copied into data sources; sections A, B, C, R and P feed the main
 * band, while the others are nested reports built by one shared helper. The nesting is a chain:
 * each section sits in the summary band of the one before it, so the order of the calls is the
 * order on paper, and the signatures go into the summary of the last one. The totals of the unpaid
 * commitments are the only amounts summed here, and the report is run once the whole chain is
 * described.
 */
#include "rreo/anexo14/RelRREO14.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

#include <cmath>

namespace rreo {

namespace {

// Geometry (mm, portrait A4 with 6 mm margins: 198 mm of body).
constexpr double kLarg = 198;
constexpr double kLinha = 4;
const QString kMascara = QStringLiteral("#,0.00;-#,0.00");

// Same order as the values fonteResumo hands to addRow; the two lists must change together, or a
// field would print another column's value. linhaMA and sigap are left out because this layout
// prints neither.
const QStringList kCampos = {QStringLiteral("NATU"),      QStringLiteral("GRUPO"),        QStringLiteral("ORDEM"),
                             QStringLiteral("DISCRICAO"), QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                             QStringLiteral("PERIODO"),   QStringLiteral("ACUMULADA"),    QStringLiteral("PERC"),
                             QStringLiteral("SALDO")};

// ORDEM is a double with one decimal, and a value such as 10.2 is not exact in binary.
// Neighbouring sub-rows differ by 0.1, so 1e-9 absorbs rounding without confusing 10.1 with 10.2.
bool ordemE(double ordem, double v) { return std::abs(ordem - v) < 1e-9; }

// The summary rows of the sections given, ordered by GRUPO and ORDEM.
std::shared_ptr<rpt::RowsDataSource> fonteResumo(const DadosRelRREO14 &d, const std::function<bool(const LinhaAnx14 &)> &filtro)
{
    std::vector<LinhaAnx14> l;
    // The filter is used up before this function returns, so callers may pass lambdas that capture
    // their locals by reference.
    for (const LinhaAnx14 &x : d.linhas)
        if (filtro(x))
            l.push_back(x);
    // Rows equal in both keys keep the order they had in d.linhas. For example GRUPO/ORDEM 2/5,
    // 1/10.2, 1/10 comes out as 1/10, 1/10.2, 2/5.
    std::stable_sort(l.begin(), l.end(), [](const LinhaAnx14 &a, const LinhaAnx14 &b) {
        return a.grupo != b.grupo ? a.grupo < b.grupo : a.ordem < b.ordem;
    });
    auto f = std::make_shared<rpt::RowsDataSource>(kCampos);
    for (const LinhaAnx14 &x : l)
        f->addRow({x.natu, x.grupo, x.ordem, x.discricao, x.prevInicial, x.prevAtual, x.periodo, x.acumulada, x.perc, x.saldo});
    return f;
}

// A section printed below the previous one: its title bar, the name column
// and the amount columns with their stacked headings.
struct Coluna {
    QString campo;
    QStringList titulo;
    // The default suits amounts; a column whose value is text passes an empty string, and secao
    // then sets no mask.
    QString mascara = kMascara;
};

// Adds the section to the band given and returns it, so that the caller can hang the next section
// from its summary. Each column's campo must be a field of fonte; hCab is the height of the
// stacked headings below the 5 mm title bar.
rpt::Report &secao(rpt::Band &onde, const QString &nome, const QString &titulo, const QString &tituloNome,
                   std::shared_ptr<rpt::ReportDataSource> fonte, const QList<Coluna> &colunas, double hCab,
                   double largNome)
{
    // The 3 mm offset is the gap to the section above; the callers make the band kLinha + 3 = 7 mm
    // high to hold it.
    rpt::Report &s = onde.subReport({0, 3, kLarg, kLinha}, nome);
    s.dataSource(std::move(fonte));
    // The amount columns share evenly what the names leave: with 78 mm of names and four columns,
    // (198 - 78) / 4 = 30 mm each. The minimum of 1 avoids a division by zero when there are no
    // columns.
    const double larg = (kLarg - largNome) / std::max<qsizetype>(1, colunas.size());
    auto &t = s.title(5 + hCab);
    t.rect({0, 0, kLarg, 5}).border().pen(0.2).fill(QColor(230, 230, 230));
    t.label(titulo, {1, 0, kLarg - 2, 5}).font(kFonteRel, 7.5, true).vcenter();
    t.rect({0, 5, kLarg, hCab}).border().pen(0.2);
    t.label(tituloNome, {1, 5, largNome - 2, hCab}).font(kFonteRel, 6.5, true).vcenter();
    for (int i = 0; i < colunas.size(); ++i) {
        const double x = largNome + i * larg;
        t.vline(x, 5, 5 + hCab);
        const QStringList &linhas = colunas.at(i).titulo;
        // Each column divides the full heading height by its own number of lines: at 12 mm, four
        // lines get 3 mm each and three lines get 4 mm, so a shorter heading still fills the box.
        const double lh = hCab / std::max<qsizetype>(1, linhas.size());
        for (int j = 0; j < linhas.size(); ++j)
            t.label(linhas.at(j), {x, 5 + j * lh, larg, lh}).font(kFonteRel, 6, true).center().vcenter();
    }
    auto &det = s.detail(kLinha);
    // Sources made by fonteResumo call the name DISCRICAO, those of education and credit
    // operations NOME. The choice reads the section's own source, which therefore has to be set
    // before this point.
    det.field(s.source()->fieldNames().contains(QStringLiteral("DISCRICAO")) ? QStringLiteral("DISCRICAO") : QStringLiteral("NOME"),
              {1, 0, largNome - 2, kLinha})
        .font(kFonteRel, 7)
        .stretch();
    // A long name can stretch its field, so the rules of the row follow the height of the band
    // instead of staying at 4 mm.
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i < colunas.size(); ++i) {
        const double x = largNome + i * larg;
        det.vline(x, 0, kLinha).stretchWithBand();
        // The field is 1 mm narrower than its column, which keeps right-aligned digits off the
        // next rule.
        auto &e = det.field(colunas.at(i).campo, {x, 0, larg - 1, kLinha}).font(kFonteRel, 7).right();
        if (!colunas.at(i).mascara.isEmpty())
            e.mask(colunas.at(i).mascara);
    }
    det.vline(kLarg, 0, kLinha).stretchWithBand();
    det.hline(0, kLarg, kLinha).stretchWithBand();
    return s;
}

} // namespace

// Covers just the sections of the main band; the nested ones get their titles as literals passed
// to secao. Any other letter gives a null string, which would print as an empty title bar.
QString TituloSecaoAnx14(const QString &natu)
{
    if (natu == QLatin1String("A"))
        return QStringLiteral("BALANÇO ORÇAMENTÁRIO - RECEITAS");
    if (natu == QLatin1String("B"))
        return QStringLiteral("BALANÇO ORÇAMENTÁRIO - DESPESAS");
    if (natu == QLatin1String("C"))
        return QStringLiteral("DESPESAS POR FUNÇÃO / SUBFUNÇÃO");
    if (natu == QLatin1String("R"))
        return QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL");
    if (natu == QLatin1String("P"))
        return QStringLiteral("RECEITAS/DESPESAS DOS REGIMES DE PREVIDÊNCIA");
    return {};
}

std::shared_ptr<rpt::Document> MontaRelRREO14(const DadosRelRREO14 &d)
{
    const bool sexto = d.sextoBimestre;
    // Tests ORDEM alone, whatever the section: in the fourth bimester 10.2 is dropped and 10.1
    // stays, in the sixth both stay. The main band and the nested sections share this filter.
    const auto semNaoProcessados = [sexto](const LinhaAnx14 &x) {
        if (sexto)
            return true;
        for (double o : {10.2, 12.2, 16.2, 20.2, 36.2})
            if (ordemE(x.ordem, o))
                return false;
        return true;
    };

    rpt::Report r;
    r.pageSize(QPageSize::A4).landscape(false).margins(6, 6, 6, 6);
    r.documentTitle(QStringLiteral("RREO - Anexo XIV"));
    r.dataSource(fonteResumo(d, [&](const LinhaAnx14 &x) {
        // The isEmpty test is needed because QString::contains returns true for an empty string,
        // which would let a row without a section into the main band.
        return QStringLiteral("ABCRP").contains(x.natu) && !x.natu.isEmpty() && semNaoProcessados(x);
    }));

    // --- heading
    auto &ph = r.pageHeader(d.layoutPI ? 38 : 28);
    double y = 0;
    // The PI region takes the first 12 mm, so the entity heading starts at y = 12 instead of 0;
    // the band is 10 mm taller to make room.
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, kLarg, 12,
                          {QStringLiteral("ANEXO XXXVI"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                          d.cabecalho, d.rotuloReferencia);
        y = 12;
    }
    CabecalhoEntidadeRel(ph, y, kLarg, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                          QStringLiteral("DO REGIME PRÓPRIO DOS SERVIDORES PÚBLICOS"), QStringLiteral("PERI"),
                          QStringLiteral("LRF, Art. 48 – Anexo 14")},
                         d.rotuloPeriodo, QStringLiteral("R$ 1"));

    // --- main band: grouped by section, a rule closing each GRUPO
    constexpr double largNome = 118, larg = (kLarg - largNome) / 2;
    // The source is sorted by GRUPO and ORDEM, not by NATU, so a section stays in one piece only
    // while its GRUPO values do not interleave with another section's.
    auto &gNatu = r.group(QStringLiteral("NATU"));
    gNatu.keepWithDetail();
    auto &gh = gNatu.header(6);
    gh.rect({0, 1, kLarg, 5}).border().pen(0.2).fill(QColor(230, 230, 230));
    gh.expr([](const rpt::RecordContext &c) { return TituloSecaoAnx14(c.value(QStringLiteral("NATU")).toString()); },
            {1, 1, largNome - 2, 5})
        .name(QStringLiteral("Discricao"))
        .font(kFonteRel, 7.5, true)
        .vcenter();
    // Section R shows no amount for the bimester, so its heading is left blank over the dashes of
    // its rows.
    gh.expr([](const rpt::RecordContext &c) {
        return c.value(QStringLiteral("NATU")).toString() == QLatin1String("R") ? QString() : QStringLiteral("No Bimestre");
    },
            {largNome, 1, larg, 5})
        .name(QStringLiteral("ppNoBIM"))
        .font(kFonteRel, 7, true)
        .center()
        .vcenter();
    gh.label(QStringLiteral("Até Bimestre"), {largNome + larg, 1, larg, 5}).font(kFonteRel, 7, true).center().vcenter();
    auto &gGrupo = r.group(QStringLiteral("GRUPO"));
    gGrupo.footer(1).hline(0, kLarg, 0);

    auto &det = r.detail(kLinha);
    det.field(QStringLiteral("DISCRICAO"), {1, 0, largNome - 2, kLinha}).font(kFonteRel, 7);
    // An amount that is not printed leaves a "-" in its place; the two
    // regime headings are titles and stay blank.
    const auto tituloRegime = [](const rpt::RecordContext &c) {
        // Both conditions count: 14.1 in section P is an ordinary row, and so is ORDEM 14 or 18 in
        // another section.
        const double ordem = c.value(QStringLiteral("ORDEM")).toDouble();
        return c.value(QStringLiteral("NATU")).toString() == QLatin1String("P") && (ordemE(ordem, 14) || ordemE(ordem, 18));
    };
    const QVariant traco(QStringLiteral("-"));
    // PERIODO: in A, B and C only when not 0; in P but on the regime
    // headings; never in R, nor on 16.2 and 20.2.
    det.expr([=](const rpt::RecordContext &c) -> QVariant {
        if (tituloRegime(c))
            return {};
        const QString natu = c.value(QStringLiteral("NATU")).toString();
        const double ordem = c.value(QStringLiteral("ORDEM")).toDouble();
        const double v = c.value(QStringLiteral("PERIODO")).toDouble();
        // Has to come before the P branch, which would otherwise return the amount of a P row
        // numbered 16.2 or 20.2.
        if (ordemE(ordem, 16.2) || ordemE(ordem, 20.2) || natu == QLatin1String("R"))
            return traco;
        if (natu == QLatin1String("P"))
            return v;
        // A 0 in section A becomes the dash, while a 0 in section P has already been returned
        // above as a number.
        return v != 0 ? QVariant(v) : traco;
    },
             {largNome, 0, larg - 4, kLinha})
        .name(QStringLiteral("ppDBText3"))
        .font(kFonteRel, 7)
        .mask(kMascara)
        .right();
    // Unlike the bimester column, an accumulated 0 is passed on as a number; just the regime
    // headings are blank.
    det.expr([=](const rpt::RecordContext &c) -> QVariant {
        return tituloRegime(c) ? QVariant() : c.value(QStringLiteral("ACUMULADA"));
    },
             {largNome + larg, 0, larg - 4, kLinha})
        .name(QStringLiteral("ppDBText5"))
        .font(kFonteRel, 7)
        .mask(kMascara)
        .right();

    // --- the sections below, each under the previous one
    auto secaoResumo = [&](const char *natu) {
        const QString n = QString::fromLatin1(natu);
        // A letter without rows gives an empty source, yet its section is still added, so the
        // chain below it does not break.
        return fonteResumo(d, [&](const LinhaAnx14 &x) { return x.natu == n && semNaoProcessados(x); });
    };
    // Three columns of (198 - 90) / 3 = 36 mm. PERC comes ready in the row and is not derived here
    // from the other two.
    rpt::Report &np = secao(r.summary(kLinha + 3), QStringLiteral("SubNominalPrimario"),
                            QStringLiteral("RESULTADO NOMINAL E PRIMÁRIO"), QString(), secaoResumo("N"),
                            {{QStringLiteral("PREV_INICIAL"),
                              {QStringLiteral("Meta Fixada no"), QStringLiteral("Anexo de Metas"), QStringLiteral("Fiscais da LDO"),
                               QStringLiteral("(a)")}},
                             {QStringLiteral("ACUMULADA"),
                              {QStringLiteral("Resultado"), QStringLiteral("Apurado até"), QStringLiteral("o Bimestre"),
                               QStringLiteral("( b )")}},
                             {QStringLiteral("PERC"), {QStringLiteral("% em Relação"), QStringLiteral("à Meta"), QStringLiteral("(b/a)")}}},
                            12, 90);

    // The summary's amount fields take other meanings in this section: PERIODO holds the payments
    // up to the bimester, not those of the bimester alone, and PREV_ATUAL the cancellations.
    rpt::Report &pagar = secao(np.summary(kLinha + 3), QStringLiteral("SubRestos"),
                               QStringLiteral("MOVIMENTAÇÃO DOS RESTOS A PAGAR"), QString(), secaoResumo("U"),
                               {{QStringLiteral("PREV_INICIAL"), {QStringLiteral("Inscrição")}},
                                {QStringLiteral("PREV_ATUAL"), {QStringLiteral("Cancelamento"), QStringLiteral("Até o Bimestre")}},
                                {QStringLiteral("PERIODO"), {QStringLiteral("Pagamento"), QStringLiteral("Até o Bimestre")}},
                                {QStringLiteral("ACUMULADA"), {QStringLiteral("Saldo"), QStringLiteral("a Pagar")}}},
                               8, 78);
    {
        // Each group's title and its totals ahead of its rows.
        auto &g = pagar.group(QStringLiteral("GRUPO"));
        auto &h = g.header(kLinha);
        // GRUPO 6 is the processed group; every other number gets the unprocessed title, so a
        // third group in section U would be printed under the wrong heading.
        h.expr([](const rpt::RecordContext &c) {
            return c.value(QStringLiteral("GRUPO")).toInt() == 6 ? QStringLiteral("RESTOS A PAGAR PROCESSADOS")
                                                                 : QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS");
        },
               {1, 0, 76, kLinha})
            .name(QStringLiteral("PPRESTOS"))
            .font(kFonteRel, 7, true);
        // Repeats the geometry passed to secao above, 78 mm of names and four columns, so the
        // totals start at 78, 108, 138 and 168, over their own columns. A change in one place must
        // be made in the other.
        const double lc = (kLarg - 78) / 4;
        int i = 0;
        for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA"})
            h.sum(QString::fromLatin1(c), {78 + lc * i++, 0, lc - 1, kLinha}).font(kFonteRel, 7, true).mask(kMascara).right();
        h.hline(0, kLarg, kLinha);
    }

    // This source has field names of its own, ACUMULADO where the summary rows have ACUMULADA; the
    // columns below must use them.
    auto fonteMde = std::make_shared<rpt::RowsDataSource>(
        QStringList{QStringLiteral("SEQ"), QStringLiteral("NOME"), QStringLiteral("ACUMULADO"), QStringLiteral("MINIMO"),
                    QStringLiteral("APLICADO")});
    for (const MdeAnx14 &m : d.mde)
        fonteMde->addRow({m.seq, m.nome, m.acumulado, m.minimo, m.aplicado});
    // MINIMO arrives as text, so its column passes an empty mask; the other two keep the default
    // one.
    rpt::Report &mde = secao(pagar.summary(kLinha + 3), QStringLiteral("SubMDE"),
                             QStringLiteral("DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE"), QString(), fonteMde,
                             {{QStringLiteral("ACUMULADO"), {QStringLiteral("Valor Apurado"), QStringLiteral("até o Bimestre")}},
                              {QStringLiteral("MINIMO"), {QStringLiteral("% Mínimo a Aplicar"), QStringLiteral("no Exercício")}, QString()},
                              {QStringLiteral("APLICADO"), {QStringLiteral("% Aplicado"), QStringLiteral("até o Bimestre")}}},
                             8, 90);

    // Credit rows, like the education rows, print in the order of their vector; only fonteResumo
    // sorts.
    auto fonteCred = std::make_shared<rpt::RowsDataSource>(
        QStringList{QStringLiteral("SEQ"), QStringLiteral("NOME"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")});
    for (const CreditoAnx14 &c : d.creditos)
        fonteCred->addRow({c.seq, c.nome, c.acumulada, c.saldo});
    rpt::Report &cred = secao(mde.summary(kLinha + 3), QStringLiteral("SubCreditos"),
                              QStringLiteral("RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"), QString(), fonteCred,
                              {{QStringLiteral("ACUMULADA"), {QStringLiteral("Valor Apurado"), QStringLiteral("até o Bimestre")}},
                               {QStringLiteral("SALDO"), {QStringLiteral("Saldo Não"), QStringLiteral("Realizado")}}},
                              8, 118);

    // Here the four amount fields are years of the projection, not budget figures: ACUMULADA, for
    // instance, carries the 35th year.
    rpt::Report &atuarial = secao(cred.summary(kLinha + 3), QStringLiteral("SubAtuarial"),
                                  QStringLiteral("PROJEÇÃO ATUARIAL DOS REGIMES DE PREVIDÊNCIA"), QString(), secaoResumo("G"),
                                  {{QStringLiteral("PREV_INICIAL"), {QStringLiteral("Exercício em"), QStringLiteral("Referência")}},
                                   {QStringLiteral("PREV_ATUAL"), {QStringLiteral("10º Exercício")}},
                                   {QStringLiteral("PERIODO"), {QStringLiteral("20º Exercício")}},
                                   {QStringLiteral("ACUMULADA"), {QStringLiteral("35º Exercício")}}},
                                  8, 78);

    rpt::Report &ativos = secao(atuarial.summary(kLinha + 3), QStringLiteral("SubAtivos"),
                                QStringLiteral("RECEITA DA ALIENAÇÃO DE ATIVOS E APLICAÇÃO DOS RECURSOS"), QString(),
                                secaoResumo("H"),
                                {{QStringLiteral("ACUMULADA"), {QStringLiteral("Valor apurado"), QStringLiteral("até o Bimestre")}},
                                 {QStringLiteral("SALDO"), {QStringLiteral("Saldo Não"), QStringLiteral("Realizado")}}},
                                8, 118);

    // In this section PERC is the minimum percentage and SALDO the percentage applied, not a
    // balance.
    rpt::Report &saude = secao(ativos.summary(kLinha + 3), QStringLiteral("SubSaude"),
                               QStringLiteral("DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"), QString(), secaoResumo("S"),
                               {{QStringLiteral("ACUMULADA"), {QStringLiteral("Valor Apurado"), QStringLiteral("até o Bimestre")}},
                                {QStringLiteral("PERC"), {QStringLiteral("% Mínimo a Aplicar"), QStringLiteral("no Exercício")}},
                                {QStringLiteral("SALDO"), {QStringLiteral("% Aplicado"), QStringLiteral("até o Bimestre")}}},
                               8, 90);

    // --- signatures and the PPP block
    const double hAss = d.assinaturas.assinar ? 22 : 0;
    auto &fim = saude.summary(hAss + 18);
    RegiaoAssinaturasRel(fim, d.assinaturas, 1, kLarg);
    const double yp = 2 + hAss;
    fim.rect({0, yp, kLarg, 5}).border().pen(0.2).fill(QColor(230, 230, 230));
    fim.label(QStringLiteral("DESPESAS DE CARÁTER CONTINUADO DERIVADAS DE PPP"), {1, yp, 140, 5}).font(kFonteRel, 7.5, true).vcenter();
    fim.label(QStringLiteral("Valor Apurado no Exercício Corrente"), {140, yp, kLarg - 140, 5}).font(kFonteRel, 6.5, true).center().vcenter();
    fim.rect({0, yp + 5, kLarg, kLinha}).border().pen(0.2);
    fim.label(QStringLiteral("Total das Despesas/RCL (%)"), {1, yp + 5, 138, kLinha}).font(kFonteRel, 7);
    fim.label(QStringLiteral("0,00"), {140, yp + 5, kLarg - 141, kLinha}).font(kFonteRel, 7).right();

    // The footer goes on the outer report, which holds all the nested sections.
    RodapeAnexoRel(r, d.cabecalho, kLarg);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
