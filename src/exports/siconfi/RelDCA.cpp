/*
 * Builds the printed annual-statement report as one document of nine sections, each laid out from
 * an entry of a static description table. The entry gives the titles, the value columns and the
 * grouping; a single layout routine turns it and its rows into a finished report. The sections are
 * run one after another and their pages appended, so sums and totals cover only their own
 * section's rows. Table and row sets are paired by position alone, so both must keep the same
 * order.
 */
#include "exports/siconfi/RelDCA.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace siconfi {

namespace {

const QString kFonte = QStringLiteral("Arial");
// Usable width in millimetres of a landscape A4 sheet between the 6.35 margins: 297 - 12.7 =
// 284.3. The margins given to the report must match it.
constexpr double kW = 297.0 - 2 * 6.35;
constexpr double kLinha = 4.0;
const QString kValor = QStringLiteral("#,0.00;-#,0.00");
// Both halves of the mask lack a minus, so -150 prints like 150. Only the display changes: the
// value stays negative in the sums.
const QString kSemSinal = QStringLiteral("#,0.00;#,0.00");

// One section as data. The texts are UTF-8 and hold accents, so they go through fromUtf8, while
// the plain ASCII field names can use fromLatin1.
struct Secao {
    // An empty subtitle means none, and must be "" and not null because its first character is
    // read. A filled one replaces the column heading and also brings the closing total.
    const char *anexo, *titulo, *subtitulo;
    // Simples prints detail rows only, Natureza adds four nested header levels and Funcao a single
    // one.
    enum Tipo { Simples, Natureza, Funcao } tipo;
    const char *codigo;                       // the code printed before NOCAT
    // At most five entries, since column c takes its value from the field at index c of kCampos.
    std::vector<std::pair<const char *, bool>> colunas;  // heading, printed without sign
    // Only the first entry is printed, and it is read even when a subtitle replaces it, so the
    // list can't be empty.
    std::vector<const char *> cabecalhos;
};

// The position of an entry here selects its rows in MontaRelDCA, so inserting or moving one means
// changing the row list there too.
const std::vector<Secao> &secoes()
{
    static const std::vector<Secao> s = {
        {"ANEXO I-A", "BALANÇO PATRIMONIAL - ATIVO", "", Secao::Simples, "CODIGO", {{"VALOR", false}}, {"DISCRIMINAÇÃO"}},
        {"ANEXO I-B", "BALANÇO PATRIMONIAL - PASSIVO", "", Secao::Simples, "CODIGO", {{"VALOR", false}}, {"DISCRIMINAÇÃO"}},
        {"ANEXO I-C", "BALANÇO ORÇAMENTÁRIO - RECEITAS E DESPESAS ORÇAMENTÁRIAS", "", Secao::Simples, "CODIGO",
         {{"ARRECADADA", false}}, {"RECEITAS"}},
        {"ANEXO I-D", "BALANÇO ORÇAMENTÁRIO - RECEITAS E DESPESAS ORÇAMENTÁRIAS - CATEGORIA", "", Secao::Natureza, "CODIGO4",
         {{"EMPENHADA", false}, {"LIQUIDADA", false}, {"PAGA", false}, {"INSC. RP NÃO\nPROCESSADOS", false}, {"INSC. RP\nPROCESSADOS", false}},
         {"DESPESAS"}},
        {"ANEXO I-E", "DESPESAS POR FUNÇÃO", "", Secao::Funcao, "CODIGO1",
         {{"EMPENHADA", false}, {"LIQUIDADA", false}, {"PAGA", false}, {"INSC. RP NÃO\nPROCESSADOS", false}, {"INSC. RP\nPROCESSADOS", false}},
         {"FUNÇÕES"}},
        {"ANEXO I-D", "BALANÇO ORÇAMENTÁRIO - RECEITAS E DESPESAS ORÇAMENTÁRIAS - CATEGORIA", "DESPESAS - RESTOS A PAGAR",
         Secao::Natureza, "CODIGO4",
         {{"NÃO PROCESSADOS\nPAGO", false}, {"NÃO PROCESSADOS\nCANCELADO", true}, {"PROCESSADOS\nPAGO", false}, {"PROCESSADOS\nCANCELADO", true}},
         {"DESPESAS - RESTOS A PAGAR"}},
        {"ANEXO I-E", "DESPESAS POR FUNÇÃO", "FUNÇÕES - RESTOS A PAGAR", Secao::Funcao, "CODIGO1",
         {{"NÃO PROCESSADOS\nPAGO", false}, {"NÃO PROCESSADOS\nCANCELADO", true}, {"PROCESSADOS\nPAGO", false}, {"PROCESSADOS\nCANCELADO", true}},
         {"FUNÇÕES - RESTOS A PAGAR"}},
        {"ANEXO I-H", "BALANÇO PATRIMONIAL - VARIAÇÕES PATRIMONIAIS", "", Secao::Simples, "CODIGO", {{"VALOR", false}}, {"DISCRIMINAÇÃO"}},
        {"ANEXO I-I", "BALANÇO PATRIMONIAL - RESULTADO PATRIMONIAL", "", Secao::Simples, "CODIGO", {{"VALOR", false}}, {"DISCRIMINAÇÃO"}},
    };
    return s;
}

// Field names by column index, shared by the detail cells and the sums, which keeps each total
// under the column it adds up.
const char *const kCampos[] = {"VALOR", "VALOR1", "VALOR2", "VALOR3", "VALOR4"};

rpt::Document secao(const Secao &s, const std::vector<LinhaDCA> &linhas, const CabecalhoDCA &cab)
{
    // Cells are matched to these names by position: the fifteen values added per row below must
    // follow this same order, v(0) landing in VALOR and v(4) in VALOR4.
    auto fonte = std::make_shared<rpt::RowsDataSource>(
        QStringList{QStringLiteral("CODIGO"), QStringLiteral("CODIGO1"), QStringLiteral("CODIGO2"), QStringLiteral("CODIGO3"),
                    QStringLiteral("CODIGO4"), QStringLiteral("CATEGORIA"), QStringLiteral("GRUPO"), QStringLiteral("MODALIDADE"),
                    QStringLiteral("ELEMENTO"), QStringLiteral("NOCAT"), QStringLiteral("VALOR"), QStringLiteral("VALOR1"),
                    QStringLiteral("VALOR2"), QStringLiteral("VALOR3"), QStringLiteral("VALOR4")});
    for (const LinhaDCA &l : linhas)
        fonte->addRow({l.codigo, l.codigo1, l.codigo2, l.codigo3, l.codigo4, l.categoria, l.grupo, l.modalidade, l.elemento,
                       l.nocat, l.v(0), l.v(1), l.v(2), l.v(3), l.v(4)});

    rpt::Report r;
    r.pageSize(QPageSize::A4).landscape().margins(6.35);
    r.documentTitle(QStringLiteral("BALANÇO ANUAL (DCA)")).dataSource(fonte);

    const int nv = int(s.colunas.size());
    const double larguraValor = 30;
    // The value columns are packed against the right edge and the text gets the rest. With five
    // columns they start at 284.3 - 150 = 134.3; with one, at 254.3.
    const double xValores = kW - nv * larguraValor;
    const double kCodigo = s.tipo == Secao::Simples ? 32 : 26;

    // The shaded heading box runs from 33 to 43, which leaves 1 mm of the band free before the
    // first row.
    auto &ph = r.pageHeader(44);
    ph.label(cab.entidade, {0, 0, kW, 6}).name(QStringLiteral("cli01")).font(kFonte, 14, true).center();
    ph.label(QString::fromUtf8(s.anexo), {0, 7, kW, 4}).font(kFonte, 9, true).center();
    ph.label(QStringLiteral("Quadro dos Dados Contábeis Consolidados Municipais"), {0, 11, kW, 4}).font(kFonte, 9).center();
    ph.label(cab.uf, {0, 15, kW, 4}).name(QStringLiteral("ppuf_01")).font(kFonte, 9).center();
    ph.label(cab.municipio, {0, 19, kW, 4}).name(QStringLiteral("pptit01")).font(kFonte, 9).center();
    ph.label(cab.exercicio, {0, 23, kW, 4}).name(QStringLiteral("PERI01")).font(kFonte, 9).center();
    ph.label(QString::fromUtf8(s.titulo), {0, 27, kW, 4}).font(kFonte, 9, true).center();
    ph.rect({0, 33, kW, 10}).fill(QColor(220, 220, 220)).pen(0.2);
    QString cabecalho = QString::fromUtf8(s.cabecalhos.front());
    if (*s.subtitulo)
        cabecalho = QString::fromUtf8(s.subtitulo);
    ph.label(cabecalho, {1, 33, xValores - 2, 10}).font(kFonte, 8, true).vcenter();
    // Each cell is 1 mm narrower than its column so that neighbours don't touch. Wrapping is
    // needed for the headings that carry a line break.
    for (int c = 0; c < nv; ++c)
        ph.label(QString::fromUtf8(s.colunas[size_t(c)].first), {xValores + c * larguraValor, 33, larguraValor - 1, 10})
            .font(kFonte, 7, true)
            .center()
            .vcenter()
            .wrap();

    // Adds one sum per value column to a band, at the same positions and with the same masks as
    // the detail. The offset y lets the closing total sit below its rule.
    auto somas = [&](rpt::Band &b, double y, double h, bool negrito) {
        for (int c = 0; c < nv; ++c)
            b.sum(QString::fromLatin1(kCampos[c]), {xValores + c * larguraValor, y, larguraValor - 1, h})
                .font(kFonte, 7.5, negrito)
                .mask(s.colunas[size_t(c)].second ? kSemSinal : kValor)
                .right();
    };
    if (s.tipo == Secao::Natureza) {
        // Category, group, modality and element, each header with its sums (computed ahead).
        const char *niveis[4][2] = {{"CODIGO", "CATEGORIA"}, {"CODIGO1", "GRUPO"}, {"CODIGO2", "MODALIDADE"}, {"CODIGO3", "ELEMENTO"}};
        for (int n = 0; n < 4; ++n) {
            auto &g = r.group(QString::fromLatin1(niveis[n][0]));
            g.keepWithDetail();
            auto &gh = g.header(kLinha);
            // Each level moves its code 2 mm to the right, at 1, 3, 5 and 7, while the description
            // keeps its place.
            gh.field(QString::fromLatin1(niveis[n][0]), {1 + n * 2.0, 0, kCodigo, kLinha}).font(kFonte, 7.5, true);
            gh.field(QString::fromLatin1(niveis[n][1]), {kCodigo + 2, 0, xValores - kCodigo - 4, kLinha})
                .font(kFonte, 7.5, true)
                .stretch();
            somas(gh, 0, kLinha, true);
            // Only the outermost level closes with a rule, so the inner ones follow each other
            // without lines.
            if (n == 0)
                g.footer(1).hline(0, kW, 0.5);
        }
    } else if (s.tipo == Secao::Funcao) {
        auto &g = r.group(QStringLiteral("CODIGO"));
        g.keepWithDetail();
        auto &gh = g.header(kLinha);
        gh.field(QStringLiteral("CODIGO"), {1, 0, kCodigo, kLinha}).font(kFonte, 7.5, true);
        gh.field(QStringLiteral("CATEGORIA"), {kCodigo + 2, 0, xValores - kCodigo - 4, kLinha}).font(kFonte, 7.5, true).stretch();
        somas(gh, 0, kLinha, true);
    }
    auto &det = r.detail(kLinha);
    // The code shown depends on the section: with groups it is a deeper one than those already
    // printed in the headers, CODIGO4 below four levels or CODIGO1 below one.
    det.field(QString::fromLatin1(s.codigo), {1, 0, kCodigo, kLinha}).font(kFonte, 7.5);
    det.field(QStringLiteral("NOCAT"), {kCodigo + 2, 0, xValores - kCodigo - 4, kLinha}).font(kFonte, 7.5).stretch();
    for (int c = 0; c < nv; ++c)
        det.field(QString::fromLatin1(kCampos[c]), {xValores + c * larguraValor, 0, larguraValor - 1, kLinha})
            .font(kFonte, 7.5)
            .mask(s.colunas[size_t(c)].second ? kSemSinal : kValor)
            .right();
    // The closing "TOTAL" of the function sections and of the unpaid
    // commitments'; section I-D ends with its last category's rule.
    if (s.tipo == Secao::Funcao || *s.subtitulo) {
        auto &sum = r.summary(6);
        sum.hline(0, kW, 0.5);
        sum.label(QStringLiteral("TOTAL"), {kCodigo + 2, 1, 60, kLinha}).font(kFonte, 8, true);
        somas(sum, 1, kLinha, true);
    }
    auto &pf = r.pageFooter(7);
    pf.hline(0, kW, 1);
    pf.label(QStringLiteral("FONTE: ZORV - Contabilidade"), {0, 2, kW / 2, 4}).font(kFonte, 7);
    pf.system(rpt::SystemVar::PageXofY, {kW - 40, 2, 40, 4}).font(kFonte, 7).right();
    return rpt::runReport(r);
}

} // namespace

// Titles in section order, built once on first use. The subtitle is left out, so annexes I-D and
// I-E each appear twice with identical text; tell them apart by index, not by title.
const QStringList &TitulosSecoesDCA()
{
    static const QStringList t = [] {
        QStringList out;
        for (const Secao &s : secoes())
            out << QString::fromUtf8(s.anexo) + QStringLiteral(" - ") + QString::fromUtf8(s.titulo);
        return out;
    }();
    return t;
}

std::shared_ptr<rpt::Document> MontaRelDCA(const TabelasDCA &t, const CabecalhoDCA &cab)
{
    // Rows for each section, in the order of secoes(). The loop below runs to the size of that
    // table, so this array needs at least as many entries or it would be read past its end.
    const std::vector<LinhaDCA> dados[9] = {
        TGeraDCA::LinhasDoGrupo(t.patrimonial, {QStringLiteral("310")}),
        TGeraDCA::LinhasDoGrupo(t.patrimonial, {QStringLiteral("311")}),
        TGeraDCA::LinhasDoGrupo(t.receita, {QStringLiteral("300")}),
        TGeraDCA::LinhasDoGrupo(t.receita, {QStringLiteral("301")}),
        TGeraDCA::LinhasDoGrupo(t.despesa, {QStringLiteral("302")}),
        TGeraDCA::LinhasDoGrupo(t.receita, {QStringLiteral("303")}),
        TGeraDCA::LinhasDoGrupo(t.receita, {QStringLiteral("304")}),
        TGeraDCA::LinhasDoGrupo(t.patrimonial, {QStringLiteral("410")}),
        TGeraDCA::LinhasDoGrupo(t.patrimonial, {QStringLiteral("411")}),
    };
    auto doc = std::make_shared<rpt::Document>();
    for (size_t i = 0; i < secoes().size(); ++i) {
        rpt::Document d = secao(secoes()[i], dados[i], cab);
        // Page size and title come from the first section; they stand for the whole because the
        // layout sets the same ones in every section.
        if (i == 0) {
            doc->pageSize = d.pageSize;
            doc->title = d.title;
        }
        // The pages are moved, not copied, as the section's document is dropped at the end of the
        // pass.
        for (rpt::Page &p : d.pages)
            doc->pages.push_back(std::move(p));
    }
    return doc;
}

} // namespace siconfi
