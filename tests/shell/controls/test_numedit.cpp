/*
 * Checks a number field from its text rules up to the widget. Key handling works on a plain state
 * of text, caret and selection: filterKey judges a key, may change the state itself, and leaves
 * the caller to insert a character only when the outcome says so. The calculator is likewise an
 * object fed one key at a time. The widget tests then send real key events, in a Brazilian locale,
 * through focus changes, paste and the calculator form.
 */
#include "shell/controls/ENumEd.h"
#include "shell/controls/NumEditLogic.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using namespace numedit;

namespace {
const QChar kComma(QLatin1Char(','));

struct ParseCase { const char *text; double value; };

TEST(NumEditText, ReadsNumberOutOfFreeText)
{
    // Dots are skipped and a second comma is ignored, so 12,3,4 reads as 12.34. A minus counts
    // only before the digits, and text without digits is 0.
    const ParseCase cases[] = {
        {"-1.234,56", -1234.56}, {"12,3,4", 12.34}, {"abc", 0}, {"", 0},
        {"R$ 1.000,00", 1000}, {"-0,00", 0}, {"5-", 5}, {"-", 0}, {",5", 0.5}, {"007", 7},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(textValue(QString::fromUtf8(c.text), kComma), c.value) << c.text;
}

TEST(NumEditText, FixedAndGroupedForms)
{
    const Separators br{QLatin1Char(','), QLatin1Char('.')};
    EXPECT_EQ(fixedText(1234.5, 2, kComma), "1234,50");
    EXPECT_EQ(groupedText(1234.5, 2, br), "1.234,50");
    EXPECT_EQ(groupedText(-1234567.891, 2, br), "-1.234.567,89");
    EXPECT_EQ(groupedText(999, 0, br), "999");
    // The value rounds to zero, and the minus sign goes with it.
    EXPECT_EQ(fixedText(-0.001, 2, kComma), "0,00");
    EXPECT_EQ(fixedText(3, 0, kComma), "3");
}

TEST(NumEditText, PlatformFloatToText)
{
    EXPECT_EQ(floatToText(8, kComma), "8");
    EXPECT_EQ(floatToText(2.5, kComma), "2,5");
    EXPECT_EQ(floatToText(-220, kComma), "-220");
    // Fifteen significant digits are kept. Below, 0,00002 is still written out in full, while 1E15
    // takes the exponent form.
    EXPECT_EQ(floatToText(1.0 / 3, kComma), "0,333333333333333");
    EXPECT_EQ(floatToText(0.00002, kComma), "0,00002");
    EXPECT_EQ(floatToText(1e15, kComma), "1E15");
}

// One key typed into a given state: text with "|" as caret, "[...]" as the
// selection.
struct KeyCase
{
    const char *before;
    char key;
    int decimals;
    const char *after;   // state after the key has been applied
    KeyOutcome outcome;
};

// Marks aren't counted in positions: 1|2 gives the text 12 with the caret at 1, and [5,00] gives a
// selection of length 4 with the caret at its end, 4.
EditState parseState(const QString &s)
{
    EditState st;
    QString t;
    for (QChar c : s) {
        if (c == QLatin1Char('|'))
            st.cursor = t.size();
        else if (c == QLatin1Char('['))
            st.selStart = t.size();
        else if (c == QLatin1Char(']'))
            st.selLength = t.size() - st.selStart;
        else
            t.append(c);
    }
    st.text = t;
    if (st.selLength > 0)
        st.cursor = st.selStart + st.selLength;
    return st;
}

QString show(const EditState &st)
{
    QString t = st.text;
    if (st.selLength > 0) {
        // The closing bracket goes in first, because inserting the opening one would shift its
        // position by one.
        t.insert(st.selStart + st.selLength, QLatin1Char(']'));
        t.insert(st.selStart, QLatin1Char('['));
    } else {
        t.insert(st.cursor, QLatin1Char('|'));
    }
    return t;
}

TEST(NumEditKeys, FilterTable)
{
    // At the decimal limit, a digit typed before the last decimal pushes that one out, so 12,|34
    // becomes 12,9|3, but at the end of the text it is refused. A separator typed amid digits cuts
    // what follows to two decimals. Where a comma already exists, the caret only moves behind it.
    const KeyCase cases[] = {
        // minus toggles the sign, keeping the caret with the digits
        {"0|", '-', 2, "0|", KeyOutcome::Dropped},
        {"5|", '-', 2, "-5|", KeyOutcome::Dropped},
        {"-5|", '-', 2, "5|", KeyOutcome::Dropped},
        {"1|2", '-', 2, "-1|2", KeyOutcome::Dropped},
        {"[5,00]", '-', 2, "-|", KeyOutcome::Insert},
        // decimal limit
        {"12,3|4", '9', 2, "12,39|", KeyOutcome::Insert},
        {"12,|34", '9', 2, "12,9|3", KeyOutcome::Insert},
        {"12,34|", '9', 2, "12,34|", KeyOutcome::Beep},
        {"12,3|4", '\b', 2, "12,|4", KeyOutcome::Insert},
        // separator
        {"12|", ',', 0, "12|", KeyOutcome::Beep},
        {"1|2,50", ',', 2, "12,|50", KeyOutcome::Dropped},
        {"1|2345", '.', 2, "1,|23", KeyOutcome::Insert},
        {"12|", '.', 2, "12,|", KeyOutcome::Insert},
        // nothing in front of the minus sign, letters refused
        {"|-5", '3', 2, "|-5", KeyOutcome::Beep},
        {"1|", 'x', 2, "1|", KeyOutcome::Beep},
        {"1|", 'c', 2, "1|", KeyOutcome::ButtonClick},
        {"1|", '\r', 2, "1|", KeyOutcome::PassToParent},
        {"1|", '7', 2, "17|", KeyOutcome::Insert},
    };
    for (const KeyCase &c : cases) {
        EditState st = parseState(QString::fromUtf8(c.before));
        KeyOptions opt;
        opt.decimals = c.decimals;
        const KeyResult r = filterKey(st, QLatin1Char(c.key), opt);
        // filterKey has already made its own changes in st, so even a Dropped key can alter the
        // text. r.ch is inserted and not the typed key, because a typed dot comes back as a comma.
        if (r.outcome == KeyOutcome::Insert)
            insertChar(st, r.ch);
        EXPECT_EQ(int(r.outcome), int(c.outcome)) << c.before << " key " << c.key;
        EXPECT_EQ(show(st).toStdString(), c.after) << c.before << " key " << c.key;
    }
}

TEST(NumEditKeys, CalculatorKeyRefusedWhenButtonDisabled)
{
    EditState st = parseState(QStringLiteral("1|"));
    KeyOptions opt;
    opt.buttonEnabled = false;
    EXPECT_EQ(int(filterKey(st, QLatin1Char('c'), opt).outcome), int(KeyOutcome::Beep));
}

TEST(NumEditKeys, FullTextAreaDropsSilently)
{
    EditState st = parseState(QStringLiteral("123456|"));
    KeyOptions opt;
    opt.fits = [](QChar) { return false; };
    EXPECT_EQ(int(filterKey(st, QLatin1Char('7'), opt).outcome), int(KeyOutcome::Dropped));
    EXPECT_EQ(st.text, "123456");
    // a negative value may still lose its sign
    EditState neg = parseState(QStringLiteral("-12|"));
    // Removing the sign shortens the text, so fits refusing every character doesn't stop it.
    filterKey(neg, QLatin1Char('-'), opt);
    EXPECT_EQ(neg.text, "12");
}

TEST(NumEditKeys, PasteKeepsNumberAndSign)
{
    KeyOptions opt;
    EXPECT_EQ(pasteText(QStringLiteral("R$ 1.234,5"), opt), "1234,5");
    EXPECT_EQ(pasteText(QStringLiteral("-7,25"), opt), "-7,25");
    // Extra decimals are cut, not rounded, or this would be 1,24. A dot in pasted text is dropped,
    // unlike a typed one, which becomes the comma.
    EXPECT_EQ(pasteText(QStringLiteral("1,239"), opt), "1,23");
    EXPECT_EQ(pasteText(QStringLiteral("abc"), opt), "0");
}

TEST(NumEditRange, ZeroBoundsDisableTheCheck)
{
    EXPECT_TRUE(rangeOk(-5, 0, 0));
    // It takes two zeros to switch the check off. With 1 and 0 the upper bound still holds, so 5
    // is refused.
    EXPECT_FALSE(rangeOk(5, 1, 0));
    EXPECT_TRUE(rangeOk(5, 1, 10));
    EXPECT_FALSE(rangeOk(11, 1, 10));
}

// Keys pressed on the calculator; "=" and the letters of the form's keys.
struct CalcCase { const char *keys; const char *display; bool ok; };

TEST(NumEditCalculator, Vectors)
{
    // Operators work from left to right, and a percentage is taken of the first number: 10% of 200
    // is 20, giving 220. Escape clears the entry but keeps the pending 5+, so a following 1= gives
    // 6. The square of 99999999 needs 16 digits, more than the 14 that can be entered, and shows
    // E. One string is split after \x1b because the 1 would otherwise be read as part of the hex
    // escape.
    const CalcCase cases[] = {
        {"5+3=", "8", false},
        {"5+3", "3", true},         // OK takes the display as it stands
        {"7/0=", "E", false},
        {"200+10%=", "220", false},
        {"123456789012345", "12345678901234", false},  // 15th digit ignored
        {"2*3+4=", "10", false},
        {"9-12=", "-3", false},
        {"1,5*2=", "3", false},
        {"5t", "-5", false},
        {"5+3=t", "-8", false},
        {"12\b", "1", false},
        {"1\b\b", "0", false},
        {"99999999*99999999=", "E", false},
        {"5+3\x1b", "0", false},    // Escape is CE
        {"5+3\x1b" "1=", "6", false},
        {"5+3l", "0", false},       // L is C
        {"1,2,3", "1,23", false},
        {"10/4=", "2,5", false},
    };
    for (const CalcCase &c : cases) {
        Calculator calc(kComma);
        calc.load(0);
        Calculator::Action last = Calculator::Action::None;
        for (const char *p = c.keys; *p; ++p)
            last = calc.key(QLatin1Char(*p));
        EXPECT_EQ(calc.display().toStdString(), c.display) << c.keys;
        (void)last;
        if (c.ok) {
            EXPECT_EQ(int(calc.key(QLatin1Char('o'))), int(Calculator::Action::Ok));
        }
    }
}

TEST(NumEditCalculator, LoadShowsValueAndStartsFromIt)
{
    Calculator calc(kComma);
    calc.load(12.5);
    EXPECT_EQ(calc.display(), "12,5");
    for (char k : std::string("+1="))
        calc.key(QLatin1Char(k));
    EXPECT_EQ(calc.display(), "13,5");
    // The letter C returns Cancel and is no clear key; L and Escape do the clearing.
    EXPECT_EQ(int(calc.key(QLatin1Char('C'))), int(Calculator::Action::Cancel));
}

// ---------------------------------------------------------------- widget

class NumEditWidget : public ::testing::Test
{
protected:
    // The locale is set before the edit is built. The form owns both children, and it must be the
    // active window for setFocus to give the edit the focus.
    void SetUp() override
    {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        form = std::make_unique<QWidget>();
        edit = new TEvNumEdit(form.get());
        edit->setGeometry(5, 5, 150, 24);
        other = new QLineEdit(form.get());
        other->setGeometry(5, 40, 150, 24);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        form.reset();
        QLocale::setDefault(saved);
    }
    QLocale saved;
    std::unique_ptr<QWidget> form;
    TEvNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(NumEditWidget, TypingSignAndDecimals)
{
    edit->setValue(0);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    // entering selects all: typing replaces the text
    QTest::keyClicks(edit, "12,345");
    EXPECT_EQ(edit->text(), "12,34");
    QTest::keyClicks(edit, "-");
    EXPECT_EQ(edit->text(), "-12,34");
    EXPECT_DOUBLE_EQ(edit->Value(), -12.34);
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->text(), "-12,34");
}

TEST_F(NumEditWidget, FocusSwitchesBetweenFixedAndGrouped)
{
    edit->setValue(1234.5);
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->unfocusedText(), "1.234,50");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->unfocusedText(), "1234,50");
    edit->setDecimals(0);
    // Without decimals 1234,5 rounds up to 1235, not to the even neighbour 1234.
    EXPECT_EQ(edit->text(), "1235");
    edit->setFocus();
    QTest::keyClicks(edit, ",");  // no decimals: refused
    EXPECT_EQ(edit->text(), "1235");
}

TEST_F(NumEditWidget, CalculatorKeyRunsButtonAction)
{
    int clicks = 0;
    edit->OnBtnClick = [&](TEvNumEdit *) { ++clicks; };
    edit->setFocus();
    QTest::keyClicks(edit, "c");
    EXPECT_EQ(clicks, 1);
    edit->setEnabledBtn(false);
    QTest::keyClicks(edit, "C");
    EXPECT_EQ(clicks, 1);
}

TEST_F(NumEditWidget, CalculatorOkWritesDisplayIntoEdit)
{
    edit->setValue(5);
    TFrmNumEdCalc *calc = TEvNumEdit::calculatorForm();
    // openFor loads the edit's value and ties the calculator to that edit, which is where OK
    // writes the result.
    calc->openFor(edit);
    EXPECT_EQ(calc->displayText(), "5");
    QTest::keyClicks(calc, "*3=");
    EXPECT_EQ(calc->displayText(), "15");
    QTest::keyClicks(calc, "o");
    EXPECT_DOUBLE_EQ(edit->Value(), 15);

    // Dividing by zero leaves E on the display, and OK then leaves the edit alone, so the 15 from
    // the first pass stays.
    calc->openFor(edit);
    QTest::keyClicks(calc, "/0=");
    EXPECT_EQ(calc->displayText(), "E");
    calc->BtnOKClick();
    EXPECT_DOUBLE_EQ(edit->Value(), 15);
}

TEST_F(NumEditWidget, PasteGoesThroughTheFilter)
{
    edit->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("-R$ 2.500,759"));
    QTest::keySequence(edit, QKeySequence::Paste);
    // The letter, the currency sign, the space and the dot go, the leading minus stays, and 759 is
    // cut to 75 rather than rounded to 76.
    EXPECT_EQ(edit->text(), "-2500,75");
}

} // namespace
