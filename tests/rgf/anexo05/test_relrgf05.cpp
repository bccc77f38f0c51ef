// The rows RGF annex V prints: one per destination of a class, however many
// branches hold it, and a destination without a registered name shown by its
// code, by application code and by source of funds.

#include "rgf/anexo05/RelRGF05.h"

#include "support/TextoRelatorio.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace rgf;
using testsupport::textosDaLinha;

namespace {

// Builds one input row. The net amount is derived here as cash less obligations, so a case can't
// supply an inconsistent one. Both source-of-funds codes start as "00", and a test that groups by
// source must overwrite them. Only the name is decoded as UTF-8, because it carries accents.
LinhaDispCaixa destino(const char *vinculado, const char *grupo, const char *codigo, const char *nome, const char *poder,
                       double caixa, double obrigacoes)
{
    LinhaDispCaixa l;
    l.vinculado = QString::fromLatin1(vinculado);
    l.vingrupo = QString::fromLatin1(grupo);
    l.vincodigo = QString::fromLatin1(codigo);
    l.vincodigonome = QString::fromUtf8(nome);
    l.poder = QString::fromLatin1(poder);
    l.fongrupo = l.foncodigo = QStringLiteral("00");
    l.caixa = caixa;
    l.obrigacoes = obrigacoes;
    l.liquido = caixa - obrigacoes;
    return l;
}

TEST(RelRGF05, OneRowPerDestinationAndTheCodeWhereTheNameIsMissing)
{
    DadosRelRGF05 d;
    d.entidade = QStringLiteral("PREFEITURA MUNICIPAL DE SANTA AURORA");
    d.titulo = QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DISPONIBILIDADE DE CAIXA");
    d.rotuloUnidade = QStringLiteral("R$ 1");
    // As the engine orders them: by name, the unnamed first.
    d.naoVinculados = {destino("B", "002", "100", "", "E", 0, 50),
                       destino("B", "001", "000", "(001.000) RECURSOS ORDINÁRIOS", "E", 1000, 100),
                       destino("B", "001", "000", "(001.000) RECURSOS ORDINÁRIOS", "L", 200, 20),
                       destino("B", "001", "120", "(001.120) SAÚDE", "E", 300, 0)};
    d.vinculados = {destino("A", "002", "118", "(002.118) FUNDEB", "E", 400, 40)};
    d.previdencia = {destino("C", "120", "510", "", "P", 0, 9)};
    const auto doc = MontaRelRGF05(d);

    int ordinarios = 0;
    QStringList nomes;
    // Anchored at the start, so it takes both a bare code such as (002.100) and a code followed by
    // its name, while headings and totals stay out of the list.
    const QRegularExpression codigo(QStringLiteral("^\\(\\d{3}\\.\\d{3}\\)"));
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const QString &t : doc->pageTexts(p)) {
            // Adds one for each exact match over all pages; a row left split between branches E
            // and L would make the count 2.
            ordinarios += t == QStringLiteral("(001.000) RECURSOS ORDINÁRIOS");
            if (codigo.match(t).hasMatch())
                nomes << t;
        }
    EXPECT_EQ(ordinarios, 1);
    // The E and L rows summed: 1000 + 200 = 1200 cash, 100 + 20 = 120 obligations, 1200 - 120 =
    // 1080 net.
    EXPECT_EQ(textosDaLinha(*doc, QStringLiteral("(001.000) RECURSOS ORDINÁRIOS")),
              (QStringList{"1.200,00", "120,00", "1.080,00"}));
    // With no name, the label is built from group and code, and a negative net is printed with its
    // sign: 0 - 50 = -50.
    EXPECT_EQ(textosDaLinha(*doc, QStringLiteral("(002.100)")), (QStringList{"0,00", "50,00", "-50,00"}));
    EXPECT_EQ(textosDaLinha(*doc, QStringLiteral("(120.510)")), (QStringList{"0,00", "9,00", "-9,00"}));
    // The unlinked block in the order of the printed names; the class totals unchanged.
    EXPECT_EQ(nomes, (QStringList{"(002.118) FUNDEB", "(001.000) RECURSOS ORDINÁRIOS", "(001.120) SAÚDE", "(002.100)",
                                  "(120.510)"}));
    // Cash 0 + 1000 + 200 + 300 = 1500, obligations 50 + 100 + 20 + 0 = 170, net 1330.
    EXPECT_EQ(textosDaLinha(*doc, QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (II)")),
              (QStringList{"1.500,00", "170,00", "1.330,00"}));
}

TEST(RelRGF05, BySourceOfFundsTheCodeHasItsFourParts)
{
    LinhaDispCaixa semNome = destino("B", "000", "000", "", "E", 10, 0);
    semNome.foninduso = 1;
    semNome.fongrupo = QStringLiteral("1");
    semNome.foncodigo = QStringLiteral("02");
    semNome.fonro = 3;
    LinhaDispCaixa camara = semNome;
    // Differs from the first row only in its branch, so both must fold into one.
    camara.poder = QStringLiteral("L");
    const std::vector<LinhaDispCaixa> r = LinhasImpressasRGF05({semNome, camara}, true);
    ASSERT_EQ(r.size(), 1u);
    // Single digits are padded to two: 1, "1", "02" and 3 give 01.01.02.03.
    EXPECT_EQ(r[0].vincodigonome, QStringLiteral("(01.01.02.03)"));
    EXPECT_EQ(r[0].caixa, 20);
}

} // namespace
