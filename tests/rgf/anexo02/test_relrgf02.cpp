// The layout of RGF annex II: the pension regime's table on its own page,
// under the page heading only, its caption clear of what is above it.

#include "rgf/anexo02/RelRGF02.h"

#include "support/TextoRelatorio.h"

#include <gtest/gtest.h>

using namespace rgf;

namespace {

DadosRelRGF02 dadosRgf02()
{
    DadosRelRGF02 d;
    d.entidade = QStringLiteral("PREFEITURA MUNICIPAL DE SANTA AURORA");
    d.rotuloPeriodo = QStringLiteral("JANEIRO A AGOSTO DE 2014");
    d.rotuloUnidade = QStringLiteral("R$ 1");
    d.mascara = QStringLiteral("#,0.00;-#,0.00");
    d.ano = QStringLiteral("2014");
    d.periodo = PeriodoRGF::quadrimestre(2, 2014);
    auto linha = [&](int pagina, int grupo, int ordem, const QString &nome) {
        LinhaAnx2 l;
        l.pagina = pagina;
        l.grupo = grupo;
        l.ordem = ordem;
        l.nome = nome;
        l.v = {1000, 2000, 3000, 0};
        d.quadro.push_back(l);
    };
    for (int g = 1; g <= 5; ++g)
        for (int i = 0; i < 4; ++i)
            linha(1, g, 10 * g + i, QStringLiteral("LINHA %1.%2 DA DÍVIDA").arg(g).arg(i));
    linha(1, 6, 70, QStringLiteral("LIMITE DEFINIDO POR RES. DO SENADO FEDERAL - (120%)"));
    linha(2, 1, 80, QStringLiteral("DÍVIDA CONTRATUAL DE TESTE"));
    linha(3, 1, 90, QStringLiteral("PRECATÓRIOS ANTERIORES DE TESTE"));
    for (int i = 0; i < 5; ++i) {
        LinhaPrevAnx2 p;
        p.descricao = QStringLiteral("PASSIVO PREVIDENCIÁRIO %1").arg(i);
        p.v = {10, 20, 30, 0};
        d.previdencia.push_back(p);
    }
    return d;
}

TEST(RelRGF02, PensionPageCarriesOnlyItsOwnHeadingWithTheCaptionClearAbove)
{
    const auto doc = MontaRelRGF02(dadosRgf02());
    const auto caption = testsupport::procuraTexto(*doc, QStringLiteral("REGIME PREVIDENCIÁRIO"));
    ASSERT_TRUE(caption);
    ASSERT_GT(caption->pagina, 0) << "the pension regime starts a page of its own";
    const QStringList textos = doc->pageTexts(caption->pagina);
    // The main table's heading belongs to its rows, all on the pages before.
    EXPECT_FALSE(textos.contains(QStringLiteral("DÍVIDA CONSOLIDADA"))) << textos.join(" | ").toStdString();
    EXPECT_EQ(textos.count(QStringLiteral("SALDO DO EXERCÍCIO 2014")), 1) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("DÍVIDA CONSOLIDADA PREVIDENCIÁRIA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("PASSIVO PREVIDENCIÁRIO 4")));
    // Nothing drawn above the caption comes within 2 mm of it.
    double acima = 0;
    for (const rpt::DrawOp &o : doc->pages[size_t(caption->pagina)].ops) {
        const double fundo = std::max(o.rect.top(), o.rect.bottom());
        if (&o != caption->op && fundo <= caption->op->rect.top() + 0.01)
            acima = std::max(acima, fundo);
    }
    EXPECT_GE(caption->op->rect.top() - acima, 2.0) << acima;
    // The first page still heads the debt's rows.
    EXPECT_TRUE(doc->pageTexts(0).contains(QStringLiteral("DÍVIDA CONSOLIDADA")));
}

} // namespace
