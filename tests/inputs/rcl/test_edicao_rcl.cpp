// The net current revenue typed by bimester and by month, on the demo
// database's store: the table made on first showing, the exercise's row,
// the years in order, what "OK" and "Fechar" keep, a save that the store
// refuses, and a typed value that is not a number.

#include "shell/ShellFixture.h"

#include "inputs/rcl/EdicaoRCL.h"
#include "inputs/rcl/ParamRCL.h"
#include "platform/ui/DBGrid.h"
#include "shell/ConfigPastas.h"
#include "shell/look/EXPStyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStyle>

#include <cmath>
#include <map>

using inputs::QuadroRCL;
using inputs::TEdicaoRCL;

namespace {

// Runs the revenue editor, first without a window and then inside its monthly dialog, against the
// demo database's stored table. Most tests prepare the store by deleting the table, writing rows
// with guarda or letting Abre create them, then edit through the object's own dataset. The results
// are read back by guardado into a separate dataset, so a value that exists only in memory cannot
// pass for a saved one. anosNaTela shows the other side, the rows as the open editor orders them.
// The colour helpers serve the dialog test, which measures drawn pixels instead of asking for
// palette values.
class EdicaoRcl : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
    }

    // ANO|BIM1|MES1 rows read back from the store.
    QStringList guardado()
    {
        TClientDataSet t;
        // A marker instead of an empty list, so that a missing table and a table without rows fail
        // a comparison differently.
        if (!dm->LOAD_XML_DB(t, inputs::CaminhoTotaisRcl()))
            return {QStringLiteral("<ausente>")};
        // Sorting here makes the result independent of the stored order: rows saved as 2013, 2011,
        // 2012 come back as 2011, 2012, 2013. The order on screen has to be checked with
        // anosNaTela.
        t.SetIndexFieldNames(QStringLiteral("ANO"));
        QStringList out;
        for (t.First(); !t.Eof(); t.Next()) {
            QString linha = t.FieldByName("ANO")->AsString() + "|" + t.FieldByName("BIM1")->AsString();
            if (TField *m = t.FindField("MES1"))
                linha += "|" + m->AsString();
            out << linha;
        }
        return out;
    }

    // A stored table with the rows given (ANO, BIM1), with or without MES.
    void guarda(const QList<int> &anos, bool comMes = true)
    {
        TClientDataSet t;
        inputs::DefineCamposTotaisRcl(t);
        if (!comMes)
            while (t.FieldDefs().size() > 9)
                t.FieldDefs().removeLast();
        t.CreateDataSet();
        for (int ano : anos) {
            t.Append();
            t.FieldByName("ANO")->SetAsInteger(ano);
            t.FieldByName("NOME")->SetAsString(inputs::kNomeLinhaRcl);
            // The year doubles as the amount, so a row can be recognised after a rebuild. The
            // months stay unset, which is why guardado later gives "2011|2011|" for such a row but
            // "2014|0|0" for one the editor added with zeros.
            t.FieldByName("BIM1")->SetAsCurrency(ano);
            t.Post();
        }
        dm->SAVE_XML_DB(t, inputs::CaminhoTotaisRcl());
    }

    // Relative luminance of a colour (sRGB), for a contrast ratio.
    static double luminancia(QRgb c)
    {
        // Undoes the gamma curve of one channel, giving 0 for 0 and 1 for 255. White therefore has
        // luminance 1 and black 0.
        auto canal = [](int v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
    }

    // Contrast between the commonest colour of an image (its background) and
    // the colour that stands out most from it (its text).
    static double contraste(const QImage &img)
    {
        std::map<QRgb, int> contagem;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ++contagem[img.pixel(x, y) | 0xFF000000u];
        // Alpha is forced to opaque so that pixels differing only in transparency count as one
        // colour.
        QRgb fundo = 0;
        int maior = -1;
        for (const auto &[cor, n] : contagem)
            if (n > maior)
                maior = n, fundo = cor;
        const double lf = luminancia(fundo);
        double melhor = 1;
        for (const auto &[cor, n] : contagem) {
            const double lt = luminancia(cor);
            // The lighter of the two goes on top, so light text on a dark face measures the same
            // as the reverse. Black on white gives 1.05 / 0.05 = 21, equal colours give 1, and the
            // 0.05 keeps a black background from dividing by zero.
            melhor = std::max(melhor, (std::max(lf, lt) + 0.05) / (std::min(lf, lt) + 0.05));
        }
        return melhor;
    }

    // Walks the editor's dataset in its current order and leaves the cursor at the end, so a
    // caller must position it again before editing.
    QStringList anosNaTela(TEdicaoRCL &e)
    {
        QStringList out;
        for (e.cdsRecCorLiq.First(); !e.cdsRecCorLiq.Eof(); e.cdsRecCorLiq.Next())
            out << e.cdsRecCorLiq.FieldByName("ANO")->AsString();
        return out;
    }
};

TEST_F(EdicaoRcl, FirstShowingMakesBothYearsWithZerosAndStoresThem)
{
    for (QuadroRCL q : {QuadroRCL::Bimestral, QuadroRCL::Mensal}) {
        // Deleted on each pass, otherwise the monthly editor would find the table the bimester one
        // has just made and its own creation would go untested.
        dm->XML_DB_DELETE(inputs::CaminhoTotaisRcl());
        TEdicaoRCL e(q);
        ASSERT_TRUE(e.Abre(2014));
        EXPECT_EQ(inputs::ExercicioRCL, 2014);
        EXPECT_EQ(anosNaTela(e), (QStringList{"2013", "2014"}));
        // Read before Fecha, which shows that Abre itself writes the new rows.
        EXPECT_EQ(guardado(), (QStringList{"2013|0|0", "2014|0|0"}));
        EXPECT_TRUE(e.Fecha(false));
    }
    EXPECT_TRUE(recorder->texts().isEmpty());
}

TEST_F(EdicaoRcl, ExerciseRowIsAddedAndStoredAtOnceYearsInOrderByMonth)
{
    // Deliberately out of order: 2013, 2011, 2012. The bimester editor keeps that order and puts
    // 2014 at the end, while the monthly one sorts by year.
    guarda({2014 - 1, 2011, 2012});
    {
        TEdicaoRCL e(QuadroRCL::Bimestral);
        ASSERT_TRUE(e.Abre(2014));
        EXPECT_EQ(anosNaTela(e), (QStringList{"2013", "2011", "2012", "2014"}));
        EXPECT_EQ(guardado(), (QStringList{"2011|2011|", "2012|2012|", "2013|2013|", "2014|0|0"}));
        e.Fecha(true);
    }
    TEdicaoRCL m(QuadroRCL::Mensal);
    ASSERT_TRUE(m.Abre(2014));
    EXPECT_EQ(anosNaTela(m), (QStringList{"2011", "2012", "2013", "2014"}));
    m.cdsRecCorLiq.First();
    EXPECT_EQ(m.cdsRecCorLiq.FieldByName("NOME")->AsString(), inputs::kNomeLinhaRcl);
}

TEST_F(EdicaoRcl, OkStoresAndSaysSoFecharKeepsPostedRowsAndDropsThePendingEdit)
{
    TEdicaoRCL e(QuadroRCL::Bimestral);
    ASSERT_TRUE(e.Abre(2014));
    ASSERT_TRUE(e.cdsRecCorLiq.Locate("ANO", {2014}));
    e.cdsRecCorLiq.Edit();
    e.cdsRecCorLiq.FieldByName("BIM1")->SetAsCurrency(1234.5);
    // The row is still in edit here, with no Post before it, so Salva has to take the pending
    // 1234.5 as well.
    ASSERT_TRUE(e.Salva());
    EXPECT_TRUE(e.cdsRecCorLiq.Active());
    ASSERT_EQ(recorder->texts().size(), 1);
    EXPECT_EQ(recorder->texts().first(), "Valores da RCL salvos com Sucesso!");
    EXPECT_EQ(guardado(), (QStringList{"2013|0|0", "2014|1234.5|0"}));

    // A row posted by moving on is kept; the row still in edit is not.
    ASSERT_TRUE(e.cdsRecCorLiq.Locate("ANO", {2013}));
    e.cdsRecCorLiq.Edit();
    e.cdsRecCorLiq.FieldByName("BIM1")->SetAsCurrency(10);
    e.cdsRecCorLiq.Post();
    ASSERT_TRUE(e.cdsRecCorLiq.Locate("ANO", {2014}));
    e.cdsRecCorLiq.Edit();
    e.cdsRecCorLiq.FieldByName("BIM1")->SetAsCurrency(99);
    // The 10 was posted and the 99 was not. Closing must store the first and leave 2014 at the
    // 1234.5 of the earlier save, without a second message.
    ASSERT_TRUE(e.Fecha(true));
    EXPECT_FALSE(e.cdsRecCorLiq.Active());
    EXPECT_EQ(guardado(), (QStringList{"2013|10|0", "2014|1234.5|0"}));
    EXPECT_EQ(recorder->texts().size(), 1);
}

TEST_F(EdicaoRcl, AStoreThatRefusesTheSaveIsToldAndTheTypedRowsStay)
{
    TEdicaoRCL e(QuadroRCL::Mensal);
    ASSERT_TRUE(e.Abre(2014));
    // The order matters: the exception must exist before the trigger that names it, and both come
    // after Abre, which writes to the store itself and would be refused too.
    exec("CREATE EXCEPTION E_TESTE_RCL 'gravação recusada'");
    exec("CREATE TRIGGER T_TESTE_RCL FOR XMLFORFILES BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION E_TESTE_RCL; END");

    ASSERT_TRUE(e.cdsRecCorLiq.Locate("ANO", {2014}));
    e.cdsRecCorLiq.Edit();
    e.cdsRecCorLiq.FieldByName("MES3")->SetAsCurrency(777);
    EXPECT_FALSE(e.Salva());
    EXPECT_FALSE(e.Fecha(true)); // not closed: nothing typed is lost
    ASSERT_TRUE(e.cdsRecCorLiq.Active());
    ASSERT_TRUE(e.cdsRecCorLiq.Locate("ANO", {2014}));
    EXPECT_DOUBLE_EQ(e.cdsRecCorLiq.FieldByName("MES3")->AsFloat(), 777);
    for (const QString &m : recorder->texts())
        EXPECT_NE(m, "Valores da RCL salvos com Sucesso!");
    ASSERT_FALSE(recorder->texts().isEmpty());
    EXPECT_TRUE(recorder->texts().first().contains("NÃO foram salvos")) << recorder->texts().first().toStdString();

    // While it exists the trigger refuses any insert or update in XMLFORFILES, so it is removed
    // once the refusal has been checked.
    exec("DROP TRIGGER T_TESTE_RCL");
}

// The monthly dialog as the program shows it (in the program's look): every
// amount whole in its column, also one typed later that is longer, and the
// column titles readable on their face.
TEST_F(EdicaoRcl, MonthlyDialogShowsWholeAmountsUnderReadableTitles)
{
    inputs::TfrmparamRCL_mes form;
    TEvXPStyle look;
    look.InitControls(&form);
    ASSERT_TRUE(form.Prepara());
    TClientDataSet &ds = form.Edicao().cdsRecCorLiq;
    ASSERT_TRUE(ds.Locate("ANO", {2014}));
    ds.Edit();
    // Adding the month number makes the twelve amounts differ, so a column bound to the wrong
    // month would show. January becomes 150253124.45.
    for (int m = 1; m <= 12; ++m)
        ds.FieldByName(QStringLiteral("MES%1").arg(m))->SetAsCurrency(150253123.45 + m);
    ds.Post();
    form.show();
    QApplication::processEvents();

    w284::ui::DBGrid *grid = form.gridpesquisa;
    const QAbstractItemModel *m = grid->model();
    // Room the style leaves on both sides of a cell's text, plus one pixel each: a style margin of
    // 2 gives 2 * (2 + 1) = 6. Without it a width equal to the bare text would pass although the
    // text is cut.
    const int margem = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    auto verificaInteiros = [&] {
        for (int c = 0; c < m->columnCount(); ++c)
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString texto = m->data(m->index(r, c)).toString();
                EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(texto) + margem)
                    << "column " << c << " cuts \"" << texto.toStdString() << "\"";
            }
    };
    // Row 1 is 2014, after 2013, and column 2 is January, after the year and the name. By the same
    // count July is column 8.
    ASSERT_EQ(m->data(m->index(1, 2)).toString(), QStringLiteral("150.253.124,45"));
    verificaInteiros();
    // No new Locate is needed, as the cursor is still on 2014 after the Post. The longer amount
    // arrives with the dialog already showing, so the column has to widen by itself.
    ds.Edit();
    ds.FieldByName("MES7")->SetAsCurrency(98765432109.87);
    ds.Post();
    EXPECT_EQ(m->data(m->index(1, 8)).toString(), QStringLiteral("98.765.432.109,87"));
    verificaInteiros();

    QHeaderView *titulos = grid->horizontalHeader();
    for (int c : {0, 2, 5}) {
        // The section's position in the viewport, not its logical one, since the picture is taken
        // of the header as it is on screen.
        const QRect r(titulos->sectionViewportPosition(c), 0, titulos->sectionSize(c), titulos->height());
        const QImage img = titulos->grab(r).toImage();
        EXPECT_GE(contraste(img), 4.5) << "title of column " << c;
    }
    form.hide();
}

TEST_F(EdicaoRcl, TypedValuesTakeAPointOrACommaAndATextIsRefusedInPortuguese)
{
    TEdicaoRCL e(QuadroRCL::Bimestral);
    ASSERT_TRUE(e.Abre(2014));
    TField *bim = e.cdsRecCorLiq.FieldByName("BIM2");
    EXPECT_DOUBLE_EQ(w284::ui::DataSetModel::ParseText(*bim, "1234.5").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(w284::ui::DataSetModel::ParseText(*bim, "1234,5").toDouble(), 1234.5);
    // Caught by hand because the wording matters as well as the type; the line after the call is
    // reached only if the text was accepted.
    try {
        w284::ui::DataSetModel::ParseText(*bim, "doze mil");
        ADD_FAILURE() << "a text was taken for a number";
    } catch (const EDatabaseError &x) {
        EXPECT_TRUE(x.message().contains("valor numérico")) << x.message().toStdString();
    }

    w284::ui::DataSetModel model;
    model.SetDataSet(&e.cdsRecCorLiq);
    model.SetColumns({w284::ui::DBGridColumn("BIM2"), w284::ui::DBGridColumn("BIM3")});
    model.Columns();
    e.cdsRecCorLiq.First();
    e.cdsRecCorLiq.Edit();
    e.cdsRecCorLiq.FieldByName("BIM2")->SetAsCurrency(1234.5);
    e.cdsRecCorLiq.FieldByName("BIM3")->Clear();
    e.cdsRecCorLiq.Post();
    e.cdsRecCorLiq.FieldByName("BIM2")->DisplayFormat = "###,##0.00";
    e.cdsRecCorLiq.FieldByName("BIM3")->DisplayFormat = "###,##0.00";
    // The pattern is written with a comma for thousands and a point for decimals, yet 1234.5 must
    // appear as "1.234,50". The cleared BIM3 stays blank instead of becoming "0,00".
    EXPECT_EQ(model.CellText(0, 0), "1.234,50");
    EXPECT_EQ(model.CellText(0, 1), "");
}

} // namespace
