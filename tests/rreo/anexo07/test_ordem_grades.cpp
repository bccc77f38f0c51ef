// A click on a column's title of the fixer's grid and of the classification
// look-up orders the rows by that column's field and goes to the first row;
// the titles show whole beside the arrow that marks the order.

#include "support/DemoConexao.h"
#include "support/TitulosGrade.h"

#include "platform/ui/DBGrid.h"
#include "rreo/anexo07/URestosManutencao.h"
#include "rreo/anexo07/Upesquisa.h"
#include "sqlset/SQLConnection.h"

#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Clicks the title of the grid's column showing `campo`.
void clicaTitulo(w284::ui::DBGrid &grade, const QString &campo)
{
    const QList<w284::ui::DBGridColumn> colunas = grade.Model()->Columns();
    int secao = -1;
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].FieldName == campo)
            secao = i;
    ASSERT_GE(secao, 0) << campo.toStdString();
    QHeaderView *titulos = grade.horizontalHeader();
    grade.scrollTo(grade.Model()->index(0, secao));
    const QPoint ponto(titulos->sectionViewportPosition(secao) + titulos->sectionSize(secao) / 2, titulos->height() / 2);
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, ponto);
}

// The dataset is on its first row and its rows follow `campo`.
void ordenadoPor(TClientDataSet &ds, const QString &campo)
{
    ASSERT_GT(ds.RecordCount(), 1);
    EXPECT_EQ(ds.RecNo(), 1);
    QVariant anterior;
    int fora = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QVariant v = ds.FieldByName(campo)->AsVariant();
        if (anterior.isValid() && QVariant::compare(anterior, v) == QPartialOrdering::Greater)
            ++fora;
        anterior = v;
    }
    EXPECT_EQ(fora, 0) << campo.toStdString();
    ds.First();
}

TEST(OrdemDasGrades, TitleClickOrdersTheFixerAndTheLookUp)
{
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(2014, &copia);
    {
        TfrmrestosManu f(*c, QStringLiteral("SP"), QStringLiteral("PREFEITURA"));
        f.show();
        ASSERT_TRUE(f.restos.Query1.Active());
        for (const QString campo : {QStringLiteral("NOME"), QStringLiteral("NEMPG")}) {
            f.restos.Query1.Last();
            clicaTitulo(*f.DBGrid1, campo);
            ordenadoPor(f.restos.Query1, campo);
        }
    }
    TFrmLocalizadespesa l(*c);
    l.Tag = 13;
    l.show();
    ASSERT_TRUE(l.cdsLocaliza.Active());
    l.cdsLocaliza.Last();
    clicaTitulo(*l.gridpesquisa, QStringLiteral("NOME"));
    ordenadoPor(l.cdsLocaliza, QStringLiteral("NOME"));
}

// Both grids order their rows by a title click, so every title keeps the
// sort arrow's room: the fixer's narrow given widths ("COD. LOC. ANT - F1",
// "GRUPO-C.A.", "TPEM") and the look-up's columns sized for short codes
// ("MODALIDADE"), in every table the look-up shows.
TEST(OrdemDasGrades, TitlesShowWholeBesideTheSortArrow)
{
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(2014, &copia);
    {
        TfrmrestosManu f(*c, QStringLiteral("SP"), QStringLiteral("PREFEITURA"));
        f.show();
        ASSERT_TRUE(f.restos.Query1.Active());
        EXPECT_EQ(testsupport::titulosCortados(*f.DBGrid1, true), "");
        clicaTitulo(*f.DBGrid1, QStringLiteral("TPEM"));
        EXPECT_EQ(testsupport::titulosCortados(*f.DBGrid1, true), "");
    }
    for (int tabela = 1; tabela <= 13; ++tabela) {
        TFrmLocalizadespesa l(*c);
        l.Tag = tabela;
        l.show();
        ASSERT_TRUE(l.cdsLocaliza.Active()) << tabela;
        EXPECT_EQ(testsupport::titulosCortados(*l.gridpesquisa, true), "") << tabela;
    }
}

} // namespace
