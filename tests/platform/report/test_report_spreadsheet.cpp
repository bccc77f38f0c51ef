// A laid-out report exported to a spreadsheet: cells where the texts stand,
// amounts as numbers, bold kept, shapes left out.

#include "platform/report/ReportSpreadsheet.h"
#include "platform/workbook/Workbook.h"
#include "support/PlanilhaTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rpt;
using testsupport::leCelula;

namespace {

DrawOp texto(double x, double y, double w, const QString &t, int align = Qt::AlignLeft, bool bold = false)
{
    DrawOp op;
    op.type = DrawOp::Text;
    op.rect = QRectF(x, y, w, 4);
    op.text = t;
    op.flags = align | Qt::AlignVCenter;
    op.font.bold = bold;
    return op;
}

// Two pages of a small statement: a centred bold title, account names on the
// left and amounts right-aligned on one edge, a rule and a frame.
Document demonstrativo()
{
    Document d;
    d.pageSize = QSizeF(297, 210);
    d.title = "ZORV";
    Page p1;
    p1.ops.push_back(texto(50, 10, 197, QString::fromUtf8("RECEITA CORRENTE LÍQUIDA"), Qt::AlignHCenter, true));
    DrawOp linha;
    linha.type = DrawOp::Line;
    linha.rect = QRectF(QPointF(10, 16), QPointF(287, 16));
    p1.ops.push_back(linha);
    p1.ops.push_back(texto(10, 20, 80, QString::fromUtf8("Impostos, Taxas e Contribuições")));
    p1.ops.push_back(texto(200, 20.4, 60, "1.234.567,89", Qt::AlignRight)); // a hair lower: same line
    p1.ops.push_back(texto(10, 26, 80, QString::fromUtf8("Deduções")));
    p1.ops.push_back(texto(200, 26, 60, "(10,00)", Qt::AlignRight));
    p1.ops.push_back(texto(201, 32, 59, "2014", Qt::AlignRight)); // within the tolerance of the amounts' edge
    Page p2;
    DrawOp quadro;
    quadro.type = DrawOp::Rect;
    quadro.rect = QRectF(5, 5, 287, 200);
    p2.ops.push_back(quadro);
    p2.ops.push_back(texto(10, 20, 40, "TOTAL", Qt::AlignLeft, true));
    p2.ops.push_back(texto(30, 20, 20, "(I)"));
    p2.ops.push_back(texto(200, 20, 60, "1.234.557,89", Qt::AlignRight, true));
    d.pages = {p1, p2};
    return d;
}

} // namespace

TEST(ReportSpreadsheet, AmountsAreNumbersOnlyInTheReportsFormat)
{
    struct Caso {
        const char *texto;
        bool valor;
        double esperado;
        int casas;
    } casos[] = {
        {"1.234,56", true, 1234.56, 2},     {"(1.234,56)", true, -1234.56, 2}, {"-0,50", true, -0.5, 2},
        {"0,00", true, 0, 2},               {"12,5", true, 12.5, 1},           {"1234,56", true, 1234.56, 2},
        {"2014", false, 0, 0},              {"1.1.1.00.00", false, 0, 0},     {"12,5%", false, 0, 0},
        {"(1.234,56", false, 0, 0},         {"1.23,45", false, 0, 0},         {"03/05/2024", false, 0, 0},
    };
    for (const Caso &c : casos) {
        double v = -99;
        int casas = -1;
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.texto), &v, &casas), c.valor) << c.texto;
        if (c.valor) {
            EXPECT_DOUBLE_EQ(v, c.esperado) << c.texto;
            EXPECT_EQ(casas, c.casas) << c.texto;
        }
    }
}

TEST(ReportSpreadsheet, TextsLandInRowsAndColumnsAsOnThePage)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("anexo.xlsx");
    exportSpreadsheet(demonstrativo(), arq);

    // Columns by edge: names at 10 mm (A), "(I)" at 30 mm (B), amounts ending
    // at 260 mm (C), the title's centre at 148.5 mm lies between (so B and C
    // shift): left edges 10, 30; centre 148.5; right edge 260.
    const auto a1 = leCelula(arq, 1, "C1");
    EXPECT_EQ(a1.valor, "RECEITA CORRENTE LÍQUIDA");
    EXPECT_EQ(a1.estilo, "1"); // bold
    EXPECT_EQ(leCelula(arq, 1, "A2").valor, "Impostos, Taxas e Contribuições");
    const auto valor = leCelula(arq, 1, "D2");
    EXPECT_EQ(valor.tipo, "");  // a number
    EXPECT_EQ(valor.valor, "1234567.89");
    EXPECT_EQ(valor.estilo, "2");
    EXPECT_EQ(leCelula(arq, 1, "D3").valor, "-10");
    const auto ano = leCelula(arq, 1, "D4");
    EXPECT_EQ(ano.tipo, "inlineStr"); // a year is not an amount
    EXPECT_EQ(ano.valor, "2014");
    // The second page follows on the next row; the frame and the rule are not cells.
    EXPECT_EQ(leCelula(arq, 1, "A5").valor, "TOTAL");
    EXPECT_EQ(leCelula(arq, 1, "A5").estilo, "1");
    EXPECT_EQ(leCelula(arq, 1, "B5").valor, "(I)");
    EXPECT_EQ(leCelula(arq, 1, "D5").valor, "1234557.89");
    EXPECT_EQ(leCelula(arq, 1, "D5").estilo, "3"); // bold amount
    EXPECT_FALSE(leCelula(arq, 1, "A6").existe);
    EXPECT_FALSE(leCelula(arq, 1, "A1").existe);

    // The workbook opens again as an ordinary workbook.
    w284::workbook::Workbook book(arq);
    EXPECT_EQ(book.sheetNames(), QStringList{QString::fromUtf8("Relatório")});
}

TEST(ReportSpreadsheet, KindsLeftOutAndFailures)
{
    QTemporaryDir dir;
    // Without texts among the kinds the sheet stays empty.
    const QString vazia = dir.filePath("vazia.xlsx");
    exportSpreadsheet(demonstrativo(), vazia, {"Image", "Line"});
    EXPECT_FALSE(leCelula(vazia, 1, "A2").existe);
    try {
        exportSpreadsheet(demonstrativo(), dir.filePath("nao-existe/anexo.xlsx"));
        FAIL() << "a folder that does not exist was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("a pasta não existe")) << e.what();
    }
}
