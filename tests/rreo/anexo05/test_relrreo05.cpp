// Annex V's report: the deductions line prints a dash for a value that is not
// above zero, the column headings follow the bimester, and the pension part
// is left out before 2006 though its rows are in the table.

#include "rreo/anexo05/RelRREO05.h"

#include <gtest/gtest.h>

using namespace rreo;

namespace {

// Builds the report's input by hand, with no database. The bimester counts from 1, while the list
// of bimesters counts from 0.
DadosRelRREO05 dados(int exercicio, int bimestre)
{
    DadosRelRREO05 d;
    d.cabecalho.clnt1 = QStringLiteral("PREFEITURA DE TESTE");
    d.rotuloPeriodo = QStringLiteral("PERIODO");
    d.rotuloUnidade = QStringLiteral("R$ 1");
    d.mascara = QStringLiteral("#,0.00;-#,0.00");
    d.titulos = TitulosColunasAnx5De(PeriodoBimestre::de(ItensBimestre().at(bimestre - 1), exercicio));
    // Only this flag depends on the year. The loop below adds the pension rows for 2005 too, so
    // their absence from that print is the report's doing.
    d.partePrevidenciaria = exercicio >= 2006;
    d.nomeMeta = QStringLiteral("META");
    d.valorMeta = 10;
    for (const DefinicaoAnx5 &def : TRREO_ANX5::Definicoes(QStringLiteral("SP"))) {
        LinhaAnx5 l;
        l.def = def;
        l.exerAnt = l.bimAnt = l.bimAtual = 1234.5;
        if (def.seq == 2) {
            l.exerAnt = 0;
            l.bimAnt = 77.25;
            l.bimAtual = 0;
        }
        d.linhas.push_back(l);
    }
    return d;
}

// Joins the texts of the pages in page order, so a line's values can be looked up right after its
// title.
QStringList textos(const rpt::Document &doc)
{
    QStringList t;
    for (int i = 0; i < doc.pageCount(); ++i)
        t << doc.pageTexts(i);
    return t;
}

} // namespace

TEST(RelRREO05, DeductionsDashHeadingsAndThePensionPartFrom2006)
{
    const QStringList t = textos(*MontaRelRREO05(dados(2014, 3)));
    const int i = t.indexOf(QStringLiteral("DEDUÇÕES (II)"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(t.mid(i + 1, 3), (QStringList{QStringLiteral("-"), QStringLiteral("77,25"), QStringLiteral("-")}));
    EXPECT_TRUE(t.contains(QStringLiteral("Em 31 Dez 2013\n(a)")) || t.contains(QStringLiteral("Em 31 Dez 2013")));
    // Bimester 3 ends on 30 June and the one before it on 30 April. Bimester 1 has no earlier one
    // in its year, hence the Bim Anterior heading checked for 2005.
    EXPECT_TRUE(t.join(QLatin1Char(' ')).contains(QStringLiteral("Em 30 Abr 2014")));
    EXPECT_TRUE(t.join(QLatin1Char(' ')).contains(QStringLiteral("Em 30 Jun 2014")));
    EXPECT_TRUE(t.contains(QStringLiteral("   Passivo Atuarial")));

    const QStringList antigo = textos(*MontaRelRREO05(dados(2005, 1)));
    EXPECT_FALSE(antigo.contains(QStringLiteral("   Passivo Atuarial")));
    EXPECT_TRUE(antigo.contains(QStringLiteral("RESULTADO NOMINAL")));
    EXPECT_TRUE(antigo.join(QLatin1Char(' ')).contains(QStringLiteral("Bim Anterior")));
}
