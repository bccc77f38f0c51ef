// The layout of annex I: the revenue section upright and the expense section
// landscape in one document, the TCE-PI heading in both sections, and the
// sixth bimester's note in the expense section's footer only when asked for.

#include "rreo/anexo01/RelRREO01.h"

#include "platform/report/ReportEngine.h"

#include <gtest/gtest.h>

using namespace rreo;

namespace {

// Feeds invented figures from dados() to MontaRelRREO01 and examines the pages and draw operations
// of the document it returns, so no database is involved. A page's section is recognised by its
// size, and its content by exact text, by prefix or by the position of a drawn text. The amounts
// are the same on each row, so the tests check layout and never sums.
DadosRelRREO01 dados(int receitas, int despesas)
{
    DadosRelRREO01 d;
    d.cabecalho.clnt1 = QStringLiteral("PREFEITURA MUNICIPAL DE SANTA AURORA");
    d.cabecalho.endCgc = QStringLiteral("RUA DAS FLORES, 10 - CNPJ 00.000.000/0001-00");
    d.cabecalho.fonteRel = QStringLiteral("Fonte: contabilidade");
    d.cabecalho.portariaRel = QStringLiteral("Portaria STN");
    d.rotuloPeriodo = QStringLiteral("JANEIRO A FEVEREIRO 2014/BIMESTRE JANEIRO-FEVEREIRO");
    d.rotuloUnidade = QStringLiteral("R$ 1");
    // The part after the semicolon formats negative amounts; both parts keep two decimals.
    d.mascara = QStringLiteral("#,0.00;-#,0.00");
    d.rotuloReferencia = QStringLiteral("Referência: Janeiro - Fevereiro/2014");
    d.rotuloAteBimestre = QStringLiteral("JAN A FEV 2014");
    for (int i = 0; i < receitas; ++i) {
        LinhaRelRREO01Rec l;
        // Integer division numbers pages by forty rows and groups by twenty: row 45 gets page 2
        // and group 3, and 120 rows end on page 3.
        l.pagina = 1 + i / 40;
        l.grupo = 1 + i / 20;
        l.nome = QStringLiteral("    Receita de teste número %1").arg(i);
        // A nine-digit amount makes the columns wide; the first test looks for it as
        // 987.654.321,98.
        for (auto &v : l.v)
            v = 987654321.98;
        d.receitas.push_back(l);
    }
    for (int i = 0; i < despesas; ++i) {
        LinhaRelRREO01Des l;
        l.grupo = 1 + i / 10;
        l.nome = QStringLiteral("     DESPESA DE TESTE %1").arg(i);
        for (auto &v : l.v)
            v = 123456789.01;
        d.despesas.push_back(l);
    }
    return d;
}

// Page sizes in millimetres, width first, so the two differ only in orientation.
const QSizeF kRetrato(210, 297), kPaisagem(297, 210);

// Matches a whole drawn text, not a part of one: "RECEITAS" is not found in a longer title that
// contains it.
bool temTexto(const rpt::Document &doc, int p, const QString &t)
{
    return doc.pageTexts(p).contains(t);
}

// For texts whose ending varies or is long, such as the note; only the beginning has to match.
bool comecaCom(const rpt::Document &doc, int p, const QString &t)
{
    for (const QString &s : doc.pageTexts(p))
        if (s.startsWith(t))
            return true;
    return false;
}

// Gives the first text operation equal to t, or null when the page has none. The pointer refers
// into doc, so it is valid only while the document lives, and p must be an existing page.
const rpt::DrawOp *op(const rpt::Document &doc, int p, const QString &t)
{
    for (const rpt::DrawOp &o : doc.pages[size_t(p)].ops)
        if (o.type == rpt::DrawOp::Text && o.text == t)
            return &o;
    return nullptr;
}

} // namespace

TEST(RelRREO01, RevenueUprightExpenseLandscapeEverythingOnItsPage)
{
    const auto doc = MontaRelRREO01(dados(120, 45));
    int retrato = 0, paisagem = 0;
    for (int p = 0; p < doc->pageCount(); ++p) {
        const QSizeF tam = doc->pageSizeOf(p);
        const bool receita = tam == kRetrato;
        ASSERT_TRUE(receita || tam == kPaisagem) << p;
        // paisagem still counts only the earlier pages here, so an upright page after any
        // landscape one stops the test.
        ASSERT_FALSE(receita && paisagem > 0) << "the revenue pages come first";
        (receita ? retrato : paisagem) += 1;
        // Comparing with receita checks both ways: the heading must be present on its own
        // section's pages and absent from the other's.
        EXPECT_EQ(temTexto(*doc, p, "RECEITAS"), receita) << p;
        EXPECT_EQ(temTexto(*doc, p, "DESPESAS"), !receita) << p;
        // p starts at zero and the printed number at one; the total covers both sections, so
        // numbering runs on across them.
        EXPECT_TRUE(temTexto(*doc, p, QStringLiteral("Página %1 de %2").arg(p + 1).arg(doc->pageCount()))) << p;
        // Nothing is drawn past the page's right margin.
        for (const rpt::DrawOp &o : doc->pages[size_t(p)].ops)
            EXPECT_LE(o.rect.right(), tam.width() - 5.9) << p << " " << o.text.toStdString();
    }
    EXPECT_GE(retrato, 2);
    EXPECT_GE(paisagem, 1);
    // The amounts fit their portrait columns whole.
    int valores = 0;
    for (const rpt::DrawOp &o : doc->pages[0].ops)
        if (o.text == QLatin1String("987.654.321,98")) {
            ++valores;
            // Measures the text in its own font against its box, which would reveal an amount too
            // wide for its column.
            EXPECT_LE(rpt::textWidthMm(o.text, o.font), o.rect.width());
        }
    // Without a match the loop above would check nothing and still pass.
    EXPECT_GT(valores, 0);
}

TEST(RelRREO01, TceHeadingInBothSectionsWithItsLabelsApart)
{
    DadosRelRREO01 d = dados(10, 10);
    d.layoutPI = true;
    const auto doc = MontaRelRREO01(d);
    // The joined text differs from clnt1 alone, so the exact search can tell this line from the
    // entity's ordinary heading.
    const QString entidade = d.cabecalho.clnt1 + QStringLiteral("  -  ") + d.cabecalho.endCgc;
    // The loop below indexes pages 0 and 1 directly, so any other count must stop the test here.
    ASSERT_EQ(doc->pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        for (const QString &t : {QStringLiteral("ANEXO XXV"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                                 QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), entidade, d.rotuloReferencia})
            EXPECT_TRUE(temTexto(*doc, p, t)) << p << " " << t.toStdString();
        // Each of the region's labels on a line or a side of its own.
        const rpt::DrawOp *orc = op(*doc, p, QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"));
        const rpt::DrawOp *ent = op(*doc, p, entidade);
        const rpt::DrawOp *ref = op(*doc, p, d.rotuloReferencia);
        // The rectangles are read through these pointers next, so a text not found has to end the
        // test first.
        ASSERT_TRUE(orc && ent && ref);
        EXPECT_FALSE(orc->rect.intersects(ent->rect)) << p;
        EXPECT_FALSE(ent->rect.intersects(ref->rect)) << p;
        // The entity's heading follows the region, below it.
        const rpt::DrawOp *cli = op(*doc, p, d.cabecalho.clnt1);
        ASSERT_TRUE(cli);
        // Vertical positions grow downwards; the 0.01 absorbs rounding where the two boxes touch.
        EXPECT_GE(cli->rect.top(), ent->rect.bottom() - 0.01) << p;
    }
    const auto semPI = MontaRelRREO01(dados(10, 10));
    for (int p = 0; p < semPI->pageCount(); ++p) {
        EXPECT_FALSE(temTexto(*semPI, p, "ANEXO XXV")) << p;
        EXPECT_FALSE(temTexto(*semPI, p, entidade)) << p;
    }
}

TEST(RelRREO01, NoteInTheExpenseFooterOnlyWhenAskedFor)
{
    for (bool nota : {false, true}) {
        DadosRelRREO01 d = dados(60, 80);
        // Stays true in both rounds, so only notaSextoBimestre can account for the note appearing.
        d.sextoBimestre = true;
        d.notaSextoBimestre = nota;
        const auto doc = MontaRelRREO01(d);
        int comNota = 0, paginasDespesa = 0;
        for (int p = 0; p < doc->pageCount(); ++p) {
            const bool despesa = doc->pageSizeOf(p) == kPaisagem;
            paginasDespesa += despesa;
            const bool tem = comecaCom(*doc, p, "Nota: Durante o exercício, somente as despesas liquidadas");
            comNota += tem;
            // With nota false no page may carry it; with nota true each landscape page must and no
            // upright page may.
            EXPECT_EQ(tem, nota && despesa) << p;
            if (tem) {
                // Above the source line, at the page's foot.
                const rpt::DrawOp *fonte = op(*doc, p, d.cabecalho.fonteRel);
                ASSERT_TRUE(fonte);
                for (const rpt::DrawOp &o : doc->pages[size_t(p)].ops)
                    if (o.text.startsWith("Nota: Durante")) {
                        EXPECT_LT(o.rect.bottom(), fonte->rect.top() + 0.01);
                    }
                // The second item may be drawn with or without its indentation, so either
                // beginning is accepted.
                EXPECT_TRUE(comecaCom(*doc, p, "b) Despesas empenhadas mas não liquidadas") ||
                            comecaCom(*doc, p, "    b) Despesas empenhadas"));
            }
        }
        // Two or more expense pages are needed to show that the note repeats on each one.
        EXPECT_GE(paginasDespesa, 2);
        EXPECT_EQ(comNota, nota ? paginasDespesa : 0);
    }
}
