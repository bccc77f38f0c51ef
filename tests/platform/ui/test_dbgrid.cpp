#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "support/TitulosGrade.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace w284::ui;

namespace {

// A typed-values table as the data-entry forms show it: code, description,
// an amount and the flag of the total lines.
class DBGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cds.FieldDefs().Add("CODIGO", ftInteger);
        cds.FieldDefs().Add("DESCRICAO", ftString, 40);
        cds.FieldDefs().Add("VALOR", ftFMTBcd, 2).Precision = 15;
        cds.FieldDefs().Add("TOTAL", ftString, 1);
        cds.CreateDataSet();
        const struct { int codigo; const char *descricao; qint64 centavos; const char *total; } rows[] = {
            {1, "Receita Corrente", 123456750, "N"},
            {2, "Impostos", -123400, "N"},
            {3, "Taxas", 0, "N"},
            {4, "TOTAL", 123333350, "S"},
        };
        for (const auto &r : rows) {
            cds.Append();
            cds.FieldByName("CODIGO")->SetAsInteger(r.codigo);
            cds.FieldByName("DESCRICAO")->SetAsString(QString::fromUtf8(r.descricao));
            cds.FieldByName("VALOR")->SetAsBCD(Bcd(r.centavos, 2));
            cds.FieldByName("TOTAL")->SetAsString(QString::fromLatin1(r.total));
            cds.Post();
        }
        cds.MergeChangeLog();
        cds.First();
        cds.FieldByName("VALOR")->DisplayFormat = QStringLiteral("###,##0.00");
        cds.FieldByName("DESCRICAO")->DisplayLabel = QStringLiteral(" DESCRIÇÃO");

        grid = std::make_unique<DBGrid>();
        grid->resize(600, 300);
        grid->SetDataSet(&cds);
        grid->SetColumns({{"CODIGO", "Código"}, {"DESCRICAO"}, {"VALOR", " VALOR"}});
        grid->show();
        grid->setFocus();
        QApplication::processEvents();
    }

    DataSetModel &model() { return *grid->Model(); }
    QModelIndex cell(int row, int column) { return model().index(row, column); }
    QString text(int row, int column) { return model().data(cell(row, column)).toString(); }

    // Opens the cell's editor, types the text and ends with the key.
    void typeInCell(int row, int column, const QString &typed, Qt::Key key)
    {
        grid->setCurrentIndex(cell(row, column));
        if (!grid->IsEditingCell()) // Tab opens the next cell's editor itself
            grid->edit(cell(row, column));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->setText(typed);
        QTest::keyClick(editor, key);
        // The delegate commits in a queued call, and a message about the
        // cell waits for the commit to end: two rounds deliver both.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::shared_ptr<MessageRecorder> messages = std::make_shared<MessageRecorder>();
    ScopedMessageSink sink{messages};
    TClientDataSet cds{"cdsTeste"};
    std::unique_ptr<DBGrid> grid;
};

} // namespace

TEST_F(DBGridTest, CurrencyShowsThroughTheDisplayFormatRightAligned)
{
    ASSERT_EQ(model().rowCount(), 4);
    ASSERT_EQ(model().columnCount(), 3);
    EXPECT_EQ(text(0, 2), "1.234.567,50");
    EXPECT_EQ(text(1, 2), "-1.234,00");
    EXPECT_EQ(text(2, 2), "0,00");
    EXPECT_EQ(text(0, 1), "Receita Corrente");
    EXPECT_EQ(text(0, 0), "1");
    // the editor starts from the plain amount with a decimal comma
    EXPECT_EQ(model().data(cell(0, 2), Qt::EditRole).toString(), "1234567,50");

    const auto align = [&](int c) { return model().data(cell(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>(); };
    EXPECT_TRUE(align(2) & Qt::AlignRight);
    EXPECT_TRUE(align(0) & Qt::AlignRight);
    EXPECT_TRUE(align(1) & Qt::AlignLeft);

    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(model().headerData(1, Qt::Horizontal).toString(), " DESCRIÇÃO"); // the field's label
    EXPECT_EQ(model().headerData(2, Qt::Horizontal).toString(), " VALOR");

    // a column's own format wins over the field's; a null amount shows empty
    DBGridColumn valor{"VALOR"};
    valor.DisplayFormat = QStringLiteral("#,0.00;(#,0.00)");
    valor.Width = 123;
    grid->SetColumns({valor});
    EXPECT_EQ(text(1, 0), "(1.234,00)");
    EXPECT_EQ(grid->columnWidth(0), 123);
    cds.Edit();
    cds.FieldByName("VALOR")->Clear();
    EXPECT_EQ(text(0, 0), "");
}

// Widths given for the data never cut a title: without the sort arrow while
// no title can show one, with it on the column the rows are ordered by, and on
// every column once a title click orders the rows. A given width stays the
// floor.
TEST_F(DBGridTest, ColumnsMakeRoomForTheirTitlesAndTheSortArrow)
{
    grid->SetColumns({{"CODIGO", "COD. LOC. ANT - F2", 40}, {"TOTAL", "GRUPO-C.A", 30}, {"DESCRICAO", "TPEM", 30},
                      {"VALOR", "VALOR", 300}});
    QApplication::processEvents();
    EXPECT_EQ(testsupport::titulosCortados(*grid, false), "");
    EXPECT_EQ(grid->columnWidth(3), 300);

    cds.SetIndexFieldNames("DESCRICAO");
    QApplication::processEvents();
    ASSERT_EQ(grid->SortedColumn(), 2);
    EXPECT_EQ(testsupport::titulosCortados(*grid, false), "");

    QObject::connect(grid.get(), &DBGrid::titleClick, grid.get(), [this](const QString &campo) { cds.SetIndexFieldNames(campo); });
    EXPECT_EQ(testsupport::titulosCortados(*grid, true), "");
    // Columns set again, and a larger font, keep the titles whole.
    grid->SetColumns({{"CODIGO", "CODIGO", 20}, {"TOTAL", "MODALIDADE", 20}});
    QFont maior = grid->font();
    maior.setPointSize(maior.pointSize() + 4);
    grid->setFont(maior);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::titulosCortados(*grid, true), "");
}

TEST_F(DBGridTest, EnterPostsTheTypedAmountExactly)
{
    typeInCell(1, 2, QStringLiteral("1.234,56"), Qt::Key_Return);
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.RecNo(), 2);
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD(), Bcd(123456, 2));
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD().toString(), "1234.56");
    EXPECT_EQ(cds.ChangeCount(), 1);
    EXPECT_EQ(text(1, 2), "1.234,56");

    // more decimals than the field keeps round half away from zero, never through a double
    typeInCell(2, 2, QStringLiteral("0,005"), Qt::Key_Return);
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD(), Bcd(1, 2));
    typeInCell(2, 2, QStringLiteral("9999999999999.99"), Qt::Key_Return);
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD().toString(), "9999999999999.99");
    EXPECT_TRUE(messages->entries().empty());
}

TEST_F(DBGridTest, AnEditedRowPostsWhenTheCurrentRowChanges)
{
    // Tab leaves the edited cell for the next one in the same row: still editing
    typeInCell(0, 1, QStringLiteral("Receita Alterada"), Qt::Key_Tab);
    EXPECT_EQ(cds.State(), dsEdit);
    EXPECT_EQ(text(0, 1), "Receita Alterada"); // the buffer shows before the post

    grid->setCurrentIndex(cell(2, 1));
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.RecNo(), 3);
    cds.First();
    EXPECT_EQ(cds.FieldByName("DESCRICAO")->AsString(), "Receita Alterada");
    EXPECT_EQ(cds.ChangeCount(), 1);
}

TEST_F(DBGridTest, APostErrorKeepsTheTypedValuesAndReachesTheHandler)
{
    cds.FieldByName("DESCRICAO")->Required = true;
    QStringList handled;
    cds.OnPostError = [&](TDataSet &, const EDatabaseError &e, TDataAction &action) {
        handled << e.message();
        action = daAbort; // as the shell's handler: it told the user, the record stays in edit
    };

    typeInCell(1, 1, QString(), Qt::Key_Tab); // on to the amount of the same row
    typeInCell(1, 2, QStringLiteral("77,10"), Qt::Key_Return);
    ASSERT_EQ(handled.size(), 1);
    EXPECT_TRUE(handled.front().contains("DESCRIÇÃO")) << handled.front().toStdString();
    EXPECT_EQ(cds.State(), dsEdit);
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD(), Bcd(7710, 2));
    EXPECT_EQ(text(1, 2), "77,10");

    // leaving the row tries again, and the grid stays on the record in edit
    grid->setCurrentIndex(cell(3, 1));
    EXPECT_EQ(handled.size(), 2);
    EXPECT_EQ(cds.State(), dsEdit);
    EXPECT_EQ(cds.RecNo(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(messages->entries().empty()); // the handler spoke, the grid did not

    // with the value typed, Enter posts it
    typeInCell(1, 1, QStringLiteral("Impostos"), Qt::Key_Return);
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD(), Bcd(7710, 2));
    EXPECT_EQ(handled.size(), 2);
}

TEST_F(DBGridTest, APostErrorWithoutHandlerIsShownAndTheRecordStaysInEdit)
{
    cds.FieldByName("DESCRICAO")->Required = true;
    typeInCell(2, 1, QString(), Qt::Key_Return);
    ASSERT_EQ(messages->count(), 1u);
    EXPECT_EQ(messages->last().kind, MessageKind::Erro);
    EXPECT_TRUE(messages->last().text.contains("DESCRIÇÃO"));
    EXPECT_EQ(cds.State(), dsEdit);
}

TEST_F(DBGridTest, EscCancelsTheRecordBeingEdited)
{
    typeInCell(0, 2, QStringLiteral("5,00"), Qt::Key_Escape);
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD(), Bcd(123456750, 2));

    // after the cells were left for another one of the row
    typeInCell(0, 2, QStringLiteral("5,00"), Qt::Key_Backtab);
    typeInCell(0, 1, QStringLiteral("Outra"), Qt::Key_Return);
    ASSERT_EQ(cds.State(), dsBrowse); // Enter posted
    typeInCell(0, 2, QStringLiteral("6,00"), Qt::Key_Backtab);
    grid->setCurrentIndex(cell(0, 0));
    ASSERT_FALSE(grid->IsEditingCell());
    ASSERT_EQ(cds.State(), dsEdit);
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(text(0, 2), "5,00");
    EXPECT_EQ(text(0, 1), "Outra");
    EXPECT_EQ(cds.ChangeCount(), 1);
}

TEST_F(DBGridTest, ReadOnlyColumnsRefuseEdits)
{
    cds.FieldByName("CODIGO")->ReadOnly = true;
    DBGridColumn descricao{"DESCRICAO"};
    descricao.ReadOnly = true;
    grid->SetColumns({{"CODIGO"}, descricao, {"VALOR"}});

    for (int c : {0, 1}) {
        EXPECT_FALSE(model().flags(cell(0, c)) & Qt::ItemIsEditable) << c;
        EXPECT_FALSE(model().setData(cell(0, c), QStringLiteral("9"))) << c;
    }
    EXPECT_TRUE(model().flags(cell(0, 2)) & Qt::ItemIsEditable);
    grid->setCurrentIndex(cell(0, 1));
    QTest::keyClicks(grid.get(), "xyz");
    EXPECT_FALSE(grid->IsEditingCell());
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.FieldByName("DESCRICAO")->AsString(), "Receita Corrente");

    // the whole grid, and a read-only dataset
    grid->SetReadOnly(true);
    EXPECT_FALSE(model().flags(cell(0, 2)) & Qt::ItemIsEditable);
    grid->SetReadOnly(false);
    cds.ReadOnly = true;
    EXPECT_FALSE(model().setData(cell(0, 2), QStringLiteral("1")));
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(DBGridTest, TextThatIsNotAValueIsRefusedWithAMessage)
{
    const struct { int column; const char *typed; } cases[] = {{2, "abc"}, {2, "1,2,3"}, {0, "1,5"}, {0, "99999999999"}};
    for (const auto &c : cases) {
        messages->clear();
        EXPECT_FALSE(model().setData(cell(0, c.column), QString::fromLatin1(c.typed))) << c.typed;
        ASSERT_EQ(messages->count(), 1u) << c.typed;
        EXPECT_TRUE(messages->last().text.contains(QString::fromLatin1(c.typed)));
        EXPECT_TRUE(messages->last().text.contains(QStringLiteral("não é"))) << messages->last().text.toStdString();
    }
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST(DBGridTexto, TheRefusalNamesWhatTheFieldTakesInAgreement)
{
    TClientDataSet cds("cdsTipos");
    cds.FieldDefs().Add("VALOR", ftFloat);
    cds.FieldDefs().Add("CODIGO", ftInteger);
    cds.FieldDefs().Add("DATA", ftDate);
    cds.FieldDefs().Add("HORA", ftTime);
    cds.FieldDefs().Add("ATIVO", ftBoolean);
    cds.CreateDataSet();
    const struct { const char *campo, *digitado, *mensagem; } casos[] = {
        {"VALOR", "abc", "'abc' não é um valor numérico válido para o campo VALOR."},
        {"CODIGO", "1,5", "'1,5' não é um valor inteiro válido para o campo Código."},
        {"DATA", "31/02/2014", "'31/02/2014' não é uma data válida para o campo DATA."},
        {"HORA", "25:00", "'25:00' não é uma hora válida para o campo HORA."},
        {"ATIVO", "talvez", "'talvez' não é um valor lógico válido para o campo ATIVO."},
    };
    for (const auto &c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        try {
            DataSetModel::ParseText(*cds.FieldByName(campo), QString::fromUtf8(c.digitado),
                                    campo == u"CODIGO" ? QStringLiteral("Código") : QString());
            ADD_FAILURE() << c.digitado;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST_F(DBGridTest, RowStyleCallbackAndZebraStripes)
{
    grid->SetRowStyle([](const DBGridRow &row, DBGridRowStyle &style) {
        if (row.AsString("TOTAL") == "S") {
            style.Bold = true;
            style.Foreground = Qt::blue;
            style.Background = Qt::yellow;
        }
    });
    const auto background = [&](int r) { return model().data(cell(r, 1), Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(background(0), kGridOddRow); // record 1
    EXPECT_EQ(background(1), kGridEvenRow);
    EXPECT_EQ(background(2), kGridOddRow);
    EXPECT_EQ(model().data(cell(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(model().data(cell(0, 1), Qt::FontRole).isValid());

    EXPECT_EQ(background(3), QColor(Qt::yellow));
    EXPECT_EQ(model().data(cell(3, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_TRUE(model().data(cell(3, 0), Qt::FontRole).value<QFont>().bold());

    // the callback reads the edit buffer of the row being edited
    cds.SetRecNo(2);
    cds.Edit();
    cds.FieldByName("TOTAL")->SetAsString("S");
    EXPECT_TRUE(model().data(cell(1, 0), Qt::FontRole).value<QFont>().bold());
    cds.Cancel();
    EXPECT_FALSE(model().data(cell(1, 0), Qt::FontRole).isValid());
}

// Cell colours start from the row's, differ per column and mark the current
// cell, which then shows them (not the selection's) and so does its editor.
TEST_F(DBGridTest, CellStyleColoursColumnsAndTheCurrentCell)
{
    grid->SetRowStyle([](const DBGridRow &row, DBGridRowStyle &style) {
        if (row.AsString("TOTAL") == "S")
            style.Bold = true;
    });
    grid->SetCellStyle([](const DBGridCell &c, DBGridRowStyle &style) {
        if (c.IsCurrent)
            style.Background = QColor(255, 128, 64);
        else if (c.FieldName == "DESCRICAO")
            style.Background = Qt::blue;
    });
    const auto background = [&](int r, int c) { return model().data(cell(r, c), Qt::BackgroundRole).value<QColor>(); };
    grid->setCurrentIndex(cell(0, 0));
    EXPECT_EQ(background(0, 0), QColor(255, 128, 64));
    EXPECT_EQ(background(0, 1), QColor(Qt::blue));
    EXPECT_EQ(background(1, 1), QColor(Qt::blue));
    EXPECT_EQ(background(1, 2), kGridEvenRow); // the row's colour where the cell has none
    EXPECT_TRUE(model().data(cell(3, 2), Qt::FontRole).value<QFont>().bold());

    grid->setCurrentIndex(cell(2, 2));
    EXPECT_EQ(background(0, 0), kGridOddRow);
    EXPECT_EQ(background(2, 2), QColor(255, 128, 64));
    QStyleOptionViewItem option;
    auto *delegate = static_cast<DBGridDelegate *>(grid->itemDelegate());
    option.state = QStyle::State_Selected | QStyle::State_Enabled;
    delegate->initStyleOption(&option, cell(2, 2));
    EXPECT_FALSE(option.state & QStyle::State_Selected);
    EXPECT_EQ(option.backgroundBrush.color(), QColor(255, 128, 64));

    grid->edit(cell(2, 2));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(255, 128, 64));
}

// Without a cell style nothing changes: the selection paints the current cell.
TEST_F(DBGridTest, WithoutCellStyleTheSelectionPaintsTheCurrentCell)
{
    grid->setCurrentIndex(cell(1, 1));
    QStyleOptionViewItem option;
    option.state = QStyle::State_Selected | QStyle::State_Enabled;
    static_cast<DBGridDelegate *>(grid->itemDelegate())->initStyleOption(&option, cell(1, 1));
    EXPECT_TRUE(option.state & QStyle::State_Selected);
    EXPECT_EQ(model().data(cell(1, 1), Qt::BackgroundRole).value<QColor>(), kGridEvenRow);
}

// A calculated column shows what the form computes for its row and is never
// edited, though no field of the dataset bears its name.
TEST_F(DBGridTest, CalculatedColumnShowsItsTextAndRefusesEdits)
{
    DBGridColumn calc("SITUACAO", "Situação", 80);
    calc.Calculated = [](const DBGridRow &row) {
        return row.AsString("TOTAL") == "S" ? QStringLiteral("Total") : QStringLiteral("Linha %1").arg(row.RecNo());
    };
    grid->SetColumns({{"CODIGO", "Código"}, calc, {"VALOR", " VALOR"}});
    EXPECT_EQ(text(0, 1), "Linha 1");
    EXPECT_EQ(text(3, 1), "Total");
    EXPECT_EQ(model().headerData(1, Qt::Horizontal).toString(), "Situação");
    EXPECT_FALSE(model().flags(cell(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model().setData(cell(0, 1), "x"));
    EXPECT_EQ(cds.State(), dsBrowse);
}

TEST_F(DBGridTest, TheViewFollowsFiltersRangesAndRowsAddedByCode)
{
    cds.SetFilter(QStringLiteral("TOTAL = 'N'"));
    cds.SetFiltered(true);
    EXPECT_EQ(model().rowCount(), 3);
    cds.SetFilter(QStringLiteral("CODIGO > 2"));
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(text(0, 1), "Taxas");
    cds.SetFiltered(false);
    EXPECT_EQ(model().rowCount(), 4);

    EXPECT_EQ(grid->SortedColumn(), -1);
    cds.SetIndexFieldNames("codigo");
    EXPECT_EQ(grid->SortedColumn(), 0); // the title shows the order
    EXPECT_TRUE(grid->horizontalHeader()->isSortIndicatorShown());
    cds.SetRange({2}, {3});
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(text(1, 1), "Taxas");
    cds.CancelRange();
    EXPECT_EQ(model().rowCount(), 4);

    // an append from code shows its line while inserting, and stays after the post
    cds.Append();
    EXPECT_EQ(model().rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    cds.FieldByName("CODIGO")->SetAsInteger(0);
    cds.FieldByName("DESCRICAO")->SetAsString("Nova");
    cds.FieldByName("VALOR")->SetAsBCD(Bcd(250, 2));
    EXPECT_EQ(text(4, 1), "Nova");
    cds.Post();
    ASSERT_EQ(model().rowCount(), 5);
    EXPECT_EQ(text(0, 1), "Nova"); // the order placed it first
    EXPECT_EQ(text(0, 2), "2,50");
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // a walk between DisableControls and EnableControls tells the grid once
    QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
    cds.DisableControls();
    for (int i = 10; i < 20; ++i) {
        cds.Append();
        cds.FieldByName("CODIGO")->SetAsInteger(i);
        cds.Post();
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model().rowCount(), 5);
    cds.EnableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model().rowCount(), 15);

    cds.AddIndex("VALOR_DESC", "VALOR", ixDescending);
    cds.SetIndexName("VALOR_DESC");
    bool descending = false;
    EXPECT_EQ(grid->SortedColumn(&descending), 2);
    EXPECT_TRUE(descending);
    EXPECT_EQ(text(0, 1), "Receita Corrente");

    cds.Delete();
    EXPECT_EQ(model().rowCount(), 14);
    cds.EmptyDataSet();
    EXPECT_EQ(model().rowCount(), 0);
    cds.Close();
    EXPECT_EQ(model().columnCount(), 3); // the form's columns stay
    EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(DBGridTest, CurrentRowFollowsTheCursorBothWays)
{
    cds.SetRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    ASSERT_TRUE(cds.Locate("CODIGO", {4}));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    cds.First();
    EXPECT_EQ(grid->currentIndex().row(), 0);

    grid->setCurrentIndex(cell(2, 1));
    EXPECT_EQ(cds.RecNo(), 3);
    EXPECT_EQ(cds.FieldByName("DESCRICAO")->AsString(), "Taxas");
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(cds.RecNo(), 4);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(cds.RecNo(), 2);

    // a form's scroll handler sees each move
    int scrolls = 0;
    cds.AfterScroll = [&](TDataSet &) { ++scrolls; };
    grid->setCurrentIndex(cell(0, 0));
    EXPECT_EQ(scrolls, 1);
}

// The indicator column: shown by default, a chevron on the current row only,
// following the cursor; a form may hide it.
TEST_F(DBGridTest, IndicatorColumnMarksTheCurrentRow)
{
    EXPECT_TRUE(grid->Indicator());
    auto marcas = [&] {
        QList<int> r;
        for (int i = 0; i < model().rowCount(); ++i)
            if (!model().headerData(i, Qt::Vertical).toString().isEmpty())
                r << i;
        return r;
    };
    cds.SetRecNo(3);
    EXPECT_EQ(marcas(), QList<int>{2});
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(marcas(), QList<int>{3});
    EXPECT_EQ(model().headerData(3, Qt::Vertical).toString(), QStringLiteral("\u25B8"));
    grid->SetIndicator(false);
    EXPECT_FALSE(grid->Indicator());
}

TEST_F(DBGridTest, InsertionAndDeletionOnlyWhereAllowed)
{
    grid->setCurrentIndex(cell(3, 1));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Insert);
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(model().rowCount(), 4);

    grid->AllowInsert = true;
    grid->AllowDelete = true;
    // Down on the last row opens a new line; leaving it untouched drops it
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(cds.State(), dsInsert);
    EXPECT_EQ(model().rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    grid->setCurrentIndex(cell(1, 1));
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(cds.RecNo(), 2);

    // Insert opens a line before the current one; typing and Enter keep it
    QTest::keyClick(grid.get(), Qt::Key_Insert);
    ASSERT_EQ(cds.State(), dsInsert);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    typeInCell(1, 1, QStringLiteral("Inserida"), Qt::Key_Return);
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(model().rowCount(), 5);
    EXPECT_EQ(text(1, 1), "Inserida");
    EXPECT_EQ(text(2, 1), "Impostos");

    // Ctrl+Delete asks first
    messages->answerNext(mrNo);
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(model().rowCount(), 5);
    messages->answerNext(mrYes);
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(text(1, 1), "Impostos");
    EXPECT_EQ(cds.ChangeCount(), 0); // an inserted row deleted leaves nothing pending
}

TEST_F(DBGridTest, AGridOutlivesItsDataSet)
{
    auto other = std::make_unique<TClientDataSet>();
    other->FieldDefs().Add("A", ftString, 5);
    other->CreateDataSet();
    other->Append();
    other->FieldByName("A")->SetAsString("x");
    other->Post();
    grid->SetColumns({});
    grid->SetDataSet(other.get());
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(model().columnCount(), 1);
    other.reset();
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(grid->DataSet(), nullptr);
    grid->repaint();
}

TEST(DBGridEditMask, DelphiMasksBecomeInputMasks)
{
    const struct { const char *edit; const char *qt; bool save; const char *typed; const char *stored; } cases[] = {
        {"!99/99/0000;1;_", "00/00/9999;_", true, "01/02/2026", "01/02/2026"},
        {"000.000.000-00;0;_", "999.999.999-99;_", false, "123.456.789-01", "12345678901"},
        {">LL;1; ", ">AA; ", true, "MS", "MS"},
        {"\\(00\\) 0000-0000;0;_", "(99) 9999-9999;_", false, "(67) 3333-4444", "6733334444"},
    };
    for (const auto &c : cases) {
        const QtInputMask m = convertEditMask(QString::fromLatin1(c.edit));
        EXPECT_EQ(m.mask, QString::fromLatin1(c.qt)) << c.edit;
        EXPECT_EQ(m.saveLiterals, c.save) << c.edit;
        EXPECT_EQ(stripMaskLiterals(m, QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.edit;
    }
}

namespace {

// Shows each message as a real modal box that closes itself, as a user's
// click would: the focus moves away from the grid while the box is up.
class ModalBoxSink : public MessageSink
{
public:
    int show(const MessageRequest &request) override
    {
        texts << request.text;
        QDialog box;
        auto *ok = new QPushButton(QStringLiteral("OK"), &box);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        QTimer::singleShot(0, ok, [ok] { QTest::keyClick(ok, Qt::Key_Space); });
        box.exec();
        return mrOk;
    }
    QStringList texts;
};

} // namespace

// A bad number typed in a cell: the message names the column as the user
// sees it, and afterwards the keyboard still works on the grid.
TEST_F(DBGridTest, TheKeyboardStaysOnTheGridAfterABadNumber)
{
    auto caixas = std::make_shared<ModalBoxSink>();
    ScopedMessageSink modal{caixas};
    grid->SetColumns({{"CODIGO", "Código"}, {"DESCRICAO"}, {"VALOR", "JANEIRO"}});
    grid->activateWindow();
    QApplication::processEvents();

    typeInCell(1, 2, QStringLiteral("12x"), Qt::Key_Return);
    ASSERT_EQ(caixas->texts.size(), 1);
    EXPECT_TRUE(caixas->texts.first().contains(QStringLiteral("JANEIRO"))) << caixas->texts.first().toStdString();
    EXPECT_FALSE(caixas->texts.first().contains(QStringLiteral("VALOR")));
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD(), Bcd(-123400, 2));

    // The grid has the keyboard again, on the same cell: typing corrects it.
    QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 500);
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(foco == grid.get() || grid->isAncestorOf(foco));
    EXPECT_EQ(grid->currentIndex(), cell(1, 2));
    QTest::keyClick(foco, Qt::Key_5);
    QApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD(), Bcd(5, 0));
    EXPECT_EQ(caixas->texts.size(), 1);
}
