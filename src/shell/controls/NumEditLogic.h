#pragma once
// Widget-free rules of the numeric edit (TEvNumEdit) and its calculator
// (TFrmNumEdCalc): reading a number out of free text, the fixed and grouped
// forms, the key filter and the calculator's state machine. The widgets only
// translate Qt events into these calls, so the rules are tested without a UI.

#include <QChar>
#include <QString>
#include <functional>

namespace numedit {

// The locale's separators. The widgets take them from QLocale(); tests pass
// them explicitly.
struct Separators
{
    QChar decimal = QLatin1Char(',');
    QChar group = QLatin1Char('.');
    static Separators fromLocale();
};

// Text-to-number rule: digits and the first decimal separator are kept,
// everything else is ignored; a leading "-" negates a non-zero result.
double textValue(const QString &text, QChar decimal);

// Fixed form with `decimals` decimals and no grouping ("1234,50").
QString fixedText(double value, int decimals, QChar decimal);

// Grouped form used while the edit has no focus ("1.234,50").
QString groupedText(double value, int decimals, const Separators &seps);

// Platform-style float-to-text: general format, 15 significant digits,
// decimal separator of the locale, exponent written as "1E-5".
QString floatToText(double value, QChar decimal);

// What the edit looks like when a key arrives.
struct EditState
{
    QString text;
    int cursor = 0;
    int selStart = 0;
    int selLength = 0;
    bool hasSelection() const { return selLength > 0; }
    bool wholeSelected() const { return selLength > 0 && selLength >= text.size(); }
};

enum class KeyOutcome {
    Insert,        // hand `ch` on to the edit (replacing the selection)
    Dropped,       // key consumed silently (the state may have changed)
    Beep,          // key refused with a beep
    ButtonClick,   // run the button's action (calculator)
    PassToParent,  // Enter / Escape: let the form handle it
};

struct KeyResult
{
    KeyOutcome outcome = KeyOutcome::Dropped;
    QChar ch;
};

struct KeyOptions
{
    int decimals = 2;
    bool buttonEnabled = true;
    Separators seps;
    // Whether one more character of this kind still fits in the visible text
    // area; the widget measures it, the default says it always fits.
    std::function<bool(QChar)> fits;
};

// The key-press filter. May change `state` (sign toggle, caret moves,
// decimals giving way) before telling what to do with the key.
KeyResult filterKey(EditState &state, QChar key, const KeyOptions &opt);

// Applies an Insert outcome to the state as a line edit would.
void insertChar(EditState &state, QChar ch);

// Runs a pasted text through the key filter, character by character, on an
// emptied edit; returns the resulting text.
QString pasteText(const QString &clipboard, const KeyOptions &opt);

bool rangeOk(double value, double minValue, double maxValue);

// The calculator's state (TFrmNumEdCalc without its buttons).
class Calculator
{
public:
    static constexpr QChar OpNone = QChar(0);
    static constexpr QChar OpAdd = QLatin1Char('+');
    static constexpr QChar OpSub = QLatin1Char('-');
    static constexpr QChar OpMul = QChar(0x00D7);
    static constexpr QChar OpDiv = QChar(0x00F7);

    enum class Action { None, Cancel, Ok };

    explicit Calculator(QChar decimal = QLatin1Char(','));

    void clearState();                 // accumulator 0, nothing typed, no operator
    void load(double value);           // state cleared, accumulator = value, shown
    Action key(QChar k);               // the form's key dispatch
    void typeChar(QChar c);            // typing step (digits, separator, backspace)
    void pressOperator(QChar op);
    void pressEquals();
    void pressCE();
    void pressC();
    void pressSign();
    void pressPercent();

    QString display() const { return m_display; }
    bool isError() const { return m_display == QLatin1String("E"); }
    double accumulator() const { return m_acc; }
    QString typed() const { return m_lastEnter; }
    QChar pendingOperator() const { return m_operator; }

private:
    double typedValue() const;
    void apply();
    void showResult();

    QChar m_decimal;
    bool m_enterChanged = false;
    QString m_lastEnter;
    QChar m_operator = OpNone;
    double m_acc = 0;
    QString m_display = QStringLiteral("0");
};

} // namespace numedit
