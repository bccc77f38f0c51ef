/*
 * Lets a user type a number or work it out in a pop-up calculator. The text itself is the value:
 * Value parses it on each call and setValue writes it back with m_decimals places. Typed
 * characters go through filterKey, which works on a snapshot of text and cursor and tells
 * keyPressEvent what to do, while pasted text goes through pasteText with the same options. Out of
 * focus the field paints a formatted string and leaves its text alone. The shared calculator
 * dialog is bound to an edit by openFor and writes its display back on OK.
 */
#include "shell/controls/ENumEd.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Small calculator glyph drawn in place of a bitmap resource.
QIcon calculatorGlyph()
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(1, 0, 9, 11);
    p.fillRect(3, 2, 6, 2, QColor(60, 90, 140));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.fillRect(3 + c * 2, 5 + r * 2, 1, 1, Qt::black);
    return QIcon(pm);
}

} // namespace

// ------------------------------------------------------------------ button

TEvBtnNumEdit::TEvBtnNumEdit(QWidget *parent) : QToolButton(parent)
{
    // A click must not take the focus from the edit, or the edit's checks on leaving would run
    // before the button acts.
    setFocusPolicy(Qt::NoFocus);
    // Without a cursor of its own the button would inherit the text beam of the line edit it sits
    // in.
    setCursor(Qt::ArrowCursor);
    setAutoRaise(false);
}

void TEvBtnNumEdit::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    if (isDown() || !isEnabled())
        return;
    QPainter p(this);
    QRect r = rect();
    const QPalette &pal = palette();
    auto frame3d = [&](QRect rr, const QColor &tl, const QColor &br) {
        p.setPen(tl);
        p.drawLine(rr.topLeft(), rr.topRight());
        p.drawLine(rr.topLeft(), rr.bottomLeft());
        // Drawn second, so the bottom and right colour wins at the two shared corners.
        p.setPen(br);
        p.drawLine(rr.bottomLeft(), rr.bottomRight());
        p.drawLine(rr.topRight(), rr.bottomRight());
    };
    frame3d(r, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
    frame3d(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

// -------------------------------------------------------------- calculator

TFrmNumEdCalc::TFrmNumEdCalc(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_calc(numedit::Separators::fromLocale().decimal)
{
    setObjectName(QStringLiteral("FrmNumEdCalc"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(124, 166);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    lay->setSpacing(2);
    m_panDisplay = new QLabel(QStringLiteral("0"), this);
    m_panDisplay->setObjectName(QStringLiteral("PanDisplay"));
    m_panDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_panDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panDisplay->setAutoFillBackground(true);
    m_panDisplay->setBackgroundRole(QPalette::Base);
    QFont bold = m_panDisplay->font();
    bold.setBold(true);
    m_panDisplay->setFont(bold);
    lay->addWidget(m_panDisplay);

    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    // Used for the caption alone; the button passes '.' to the calculator whatever the locale's
    // separator is.
    const QChar dec = numedit::Separators::fromLocale().decimal;
    // One row per button: object name, caption, grid cell, text colour and action; an empty colour
    // leaves the palette as it is.
    struct B { const char *name; QString text; int row, col; QColor color; std::function<void()> fn; };
    const QColor red(Qt::red), blue(Qt::blue), maroon(128, 0, 0);
    const std::vector<B> buttons = {
        {"BtnCE", "CE", 0, 0, red, [this] { BtnCEClick(); }},
        {"BtnC", "C", 0, 1, red, [this] { BtnCClick(); }},
        {"BtnSgn", QString(QChar(0x00B1)), 0, 2, blue, [this] { BtnSgnClick(); }},
        {"BtnPerc", "%", 0, 3, blue, [this] { BtnPercClick(); }},
        {"Btn7", "7", 1, 0, {}, [this] { BtnNumClick(QLatin1Char('7')); }},
        {"Btn8", "8", 1, 1, {}, [this] { BtnNumClick(QLatin1Char('8')); }},
        {"Btn9", "9", 1, 2, {}, [this] { BtnNumClick(QLatin1Char('9')); }},
        {"BtnMult", QString(numedit::Calculator::OpMul), 1, 3, {}, [this] { BtnBaseOpClick(numedit::Calculator::OpMul); }},
        {"Btn4", "4", 2, 0, {}, [this] { BtnNumClick(QLatin1Char('4')); }},
        {"Btn5", "5", 2, 1, {}, [this] { BtnNumClick(QLatin1Char('5')); }},
        {"Btn6", "6", 2, 2, {}, [this] { BtnNumClick(QLatin1Char('6')); }},
        {"BtnDiv", QString(numedit::Calculator::OpDiv), 2, 3, {}, [this] { BtnBaseOpClick(numedit::Calculator::OpDiv); }},
        {"Btn1", "1", 3, 0, {}, [this] { BtnNumClick(QLatin1Char('1')); }},
        {"Btn2", "2", 3, 1, {}, [this] { BtnNumClick(QLatin1Char('2')); }},
        {"Btn3", "3", 3, 2, {}, [this] { BtnNumClick(QLatin1Char('3')); }},
        {"BtnSub", QString(QChar(0x2212)), 3, 3, {}, [this] { BtnBaseOpClick(numedit::Calculator::OpSub); }},
        {"Btn0", "0", 4, 0, {}, [this] { BtnNumClick(QLatin1Char('0')); }},
        {"BtnSep", QString(dec), 4, 1, {}, [this] { BtnNumClick(QLatin1Char('.')); }},
        {"BtnRes", "=", 4, 2, maroon, [this] { BtnResClick(); }},
        {"BtnAdd", "+", 4, 3, {}, [this] { BtnBaseOpClick(numedit::Calculator::OpAdd); }},
    };
    for (const B &b : buttons) {
        auto *btn = new QToolButton(this);
        btn->setObjectName(QLatin1String(b.name));
        btn->setText(b.text);
        // Focus stays with the dialog, so digits typed after a mouse click still reach
        // keyPressEvent.
        btn->setFocusPolicy(Qt::NoFocus);
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (b.color.isValid()) {
            QPalette pal = btn->palette();
            pal.setColor(QPalette::ButtonText, b.color);
            btn->setPalette(pal);
        }
        // The connection keeps its own copy of the function, so it outlives the local list.
        connect(btn, &QToolButton::clicked, this, b.fn);
        grid->addWidget(btn, b.row, b.col);
    }
    lay->addLayout(grid, 1);
    auto *line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Raised);
    lay->addWidget(line);
    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    for (QPushButton *b : {cancel, ok}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(cancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    lay->addLayout(row);
    m_calc.clearState();
}

QString TFrmNumEdCalc::displayText() const { return m_panDisplay->text(); }

void TFrmNumEdCalc::refresh() { m_panDisplay->setText(m_calc.display()); }

void TFrmNumEdCalc::openFor(TEvNumEdit *owner)
{
    m_owner = owner;
    // A new Calculator drops whatever the previous use left pending and takes the owner's decimal
    // separator before the value is loaded.
    m_calc = numedit::Calculator(owner ? owner->separators().decimal : numedit::Separators::fromLocale().decimal);
    m_calc.load(owner ? owner->Value() : 0.0);
    refresh();
}

// Each button handler changes m_calc and then copies its display to the label, which holds no
// state of its own.
void TFrmNumEdCalc::BtnNumClick(QChar c) { m_calc.key(c); refresh(); }
void TFrmNumEdCalc::BtnBaseOpClick(QChar op) { m_calc.pressOperator(op); refresh(); }
void TFrmNumEdCalc::BtnResClick() { m_calc.pressEquals(); refresh(); }
void TFrmNumEdCalc::BtnCEClick() { m_calc.pressCE(); refresh(); }
void TFrmNumEdCalc::BtnCClick() { m_calc.pressC(); refresh(); }
void TFrmNumEdCalc::BtnSgnClick() { m_calc.pressSign(); refresh(); }
void TFrmNumEdCalc::BtnPercClick() { m_calc.pressPercent(); refresh(); }

void TFrmNumEdCalc::BtnOKClick()
{
    // The display is taken as it stands; a pending operation is not applied.
    if (!m_calc.isError() && m_owner) {
        // The display goes in as it is; rewriteFixed gives it the field's decimals when the edit
        // next gains or loses focus.
        m_owner->setText(m_calc.display());
        m_owner->setFocus();
        m_owner->selectAll();
    }
    // Closes as accepted even after an error or without an owner, when nothing was written.
    accept();
}

void TFrmNumEdCalc::BtnCancelClick() { reject(); }

void TFrmNumEdCalc::keyPressEvent(QKeyEvent *e)
{
    // Keys are reduced to one character for the calculator: 13 for Enter, 27 for Escape, 8 for
    // Backspace, otherwise the typed text. Shift or an arrow key yields no text, so k stays null
    // and the event is passed on.
    QChar k;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: k = QChar(13); break;
    case Qt::Key_Escape: k = QChar(27); break;
    case Qt::Key_Backspace: k = QChar(8); break;
    default:
        if (e->text().size() == 1)
            k = e->text().at(0);
    }
    if (k.isNull()) {
        e->ignore();
        return;
    }
    // The calculator decides what Enter and Escape mean; when it answers Ok or Cancel the dialog
    // closes, so the display needs no refresh.
    switch (m_calc.key(k)) {
    case numedit::Calculator::Action::Ok: BtnOKClick(); return;
    case numedit::Calculator::Action::Cancel: BtnCancelClick(); return;
    case numedit::Calculator::Action::None: break;
    }
    refresh();
    e->accept();
}

void TFrmNumEdCalc::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Losing activation cancels, and leaves the owner's text alone, if the owner asks for it. The
    // isVisible test keeps this from acting on a dialog that is already closing.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()
        && m_owner && m_owner->AutoHideCalculator())
        reject();
}

void TFrmNumEdCalc::mousePressEvent(QMouseEvent *e)
{
    m_dragStart = e->globalPosition().toPoint();
    QDialog::mousePressEvent(e);
}

void TFrmNumEdCalc::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() & Qt::LeftButton) {
        // Screen coordinates are used because the window moves under the mouse; m_dragStart then
        // advances, so each event adds only its own distance.
        const QPoint now = e->globalPosition().toPoint();
        move(pos() + now - m_dragStart);
        m_dragStart = now;
    }
    QDialog::mouseMoveEvent(e);
}

// -------------------------------------------------------------------- edit

TEvNumEdit::TEvNumEdit(QWidget *parent) : QLineEdit(parent), m_seps(numedit::Separators::fromLocale())
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_button = new TEvBtnNumEdit(this);
    m_button->setIcon(calculatorGlyph());
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] { buttonAction(); });
    layoutButton();
}

double TEvNumEdit::Value() const
{
    // A field named Total whose text is also Total counts as 0 instead of being parsed.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return numedit::textValue(text(), m_seps.decimal);
}

void TEvNumEdit::setValue(double v)
{
    // The text is the only store of the value, so Value later gives back just the digits written
    // here.
    setText(numedit::fixedText(v, m_decimals, m_seps.decimal));
    // setText drops the selection; a focused field gets it back so that the next key replaces the
    // number.
    if (hasFocus())
        selectAll();
    update();
}

void TEvNumEdit::setDecimals(int d)
{
    // The value must be read and written again, because the new count shows only once the text is
    // rebuilt.
    const double v = Value();
    m_decimals = std::clamp(d, 0, 255);
    setValue(v);
}

void TEvNumEdit::setShowButton(bool b)
{
    m_showButton = b;
    layoutButton();
}

void TEvNumEdit::setShowSeparator(bool b)
{
    if (m_showSeparator != b) {
        m_showSeparator = b;
        update();
    }
}

bool TEvNumEdit::EnabledBtn() const { return m_button && m_button->isEnabled(); }
void TEvNumEdit::setEnabledBtn(bool b) { if (m_button) m_button->setEnabled(b); }

void TEvNumEdit::setHintBtn(const QString &h)
{
    if (m_hintBtn != h) {
        m_hintBtn = h;
        m_button->setToolTip(h);
    }
}

void TEvNumEdit::setAlignment(Qt::Alignment a)
{
    QLineEdit::setAlignment(a | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TEvNumEdit::layoutButton()
{
    if (m_showButton) {
        const QRect cr = contentsRect();
        // A contents height of 20 gives a square button of 18 pixels and a right text margin of
        // 20, which keeps the text clear of it.
        const int h = std::max(0, cr.height() - 2);
        m_button->setGeometry(cr.right() - h - 1, cr.top() + 1, h, h);
        m_button->show();
        setTextMargins(0, 0, h + 2, 0);
    } else {
        m_button->setGeometry(0, 0, 0, 0);
        m_button->hide();
        setTextMargins(0, 0, 0, 0);
    }
}

void TEvNumEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    layoutButton();
}

numedit::KeyOptions TEvNumEdit::keyOptions() const
{
    numedit::KeyOptions o;
    o.decimals = m_decimals;
    o.buttonEnabled = EnabledBtn();
    o.seps = m_seps;
    // The check reads the edit when it is called, so the options must not outlive it. With 100
    // pixels of contents, a 16 pixel button and 60 pixels of text, 100 - 16 - 4 - 60 - 3 leaves 17
    // for the next character.
    o.fits = [this](QChar c) {
        const QFontMetrics fm(font());
        const int btn = m_showButton ? m_button->width() : 0;
        const int free = contentsRect().width() - btn - 2 * 2 - fm.horizontalAdvance(text()) - 3;
        return free >= fm.horizontalAdvance(c);
    };
    return o;
}

void TEvNumEdit::buttonAction()
{
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalculator();
}

TFrmNumEdCalc *TEvNumEdit::calculatorForm()
{
    // One calculator per run, owned by the application (never by an edit that
    // may go away with its form).
    static QPointer<TFrmNumEdCalc> form;
    if (!form)
        form = new TFrmNumEdCalc(nullptr);
    return form;
}

void TEvNumEdit::ShowCalculator()
{
    TFrmNumEdCalc *calc = calculatorForm();
    const QPoint p = mapToGlobal(QPoint(0, 0));
    QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desk = scr ? scr->availableGeometry() : QRect(0, 0, 1024, 768);
    // On a desk 1920 pixels wide, a field at x 1790 would need 1925, so the dialog is aligned with
    // the field's right edge; otherwise it starts just left of the field. The vertical test
    // likewise puts it above a field near the bottom.
    int left = desk.right() + 1 < p.x() + 135 ? p.x() + width() - calc->width() - 2 : p.x() - 2;
    int top = desk.bottom() + 1 < p.y() + 205 ? p.y() - calc->height() - 2 : p.y() + height() - 3;
    calc->move(left, top);
    calc->openFor(this);
    calc->exec();
}

void TEvNumEdit::rewriteFixed()
{
    const double v = Value();
    const QString t = numedit::fixedText(v, m_decimals, m_seps.decimal);
    // setText would clear the selection, the undo history and the modified flag, so an unchanged
    // text is left alone.
    if (t != text())
        setText(t);
}

QString TEvNumEdit::unfocusedText() const
{
    const double v = Value();
    return m_showSeparator ? numedit::groupedText(v, m_decimals, m_seps)
                           : numedit::fixedText(v, m_decimals, m_seps.decimal);
}

void TEvNumEdit::keyPressEvent(QKeyEvent *e)
{
    // Caught first, since the base class would paste without the filter.
    if (e->matches(QKeySequence::Paste)) {
        pasteFiltered();
        return;
    }
    QChar k;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        e->ignore();  // the form's default and cancel buttons take them
        return;
    case Qt::Key_Backspace:
        k = QChar(8);
        break;
    default:
        // Shortcuts such as Ctrl+C and keys without a printable character leave k null and go to
        // the base class.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && e->text().size() == 1 && e->text().at(0).isPrint())
            k = e->text().at(0);
    }
    if (k.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }

    numedit::EditState st;
    st.text = text();
    st.cursor = cursorPosition();
    // selectionStart is -1 without a selection, so the cursor stands in for it.
    st.selStart = hasSelectedText() ? selectionStart() : st.cursor;
    st.selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    // filterKey works on st; this copy shows afterwards whether the text itself changed.
    const numedit::EditState before = st;
    const numedit::KeyResult r = numedit::filterKey(st, k, keyOptions());

    auto applyState = [this, &before](const numedit::EditState &s) {
        // setText moves the cursor to the end, so the selection or cursor is set after it.
        if (s.text != before.text)
            setText(s.text);
        if (s.selLength > 0)
            setSelection(s.selStart, s.selLength);
        else
            setCursorPosition(s.cursor);
    };
    switch (r.outcome) {
    case numedit::KeyOutcome::PassToParent:
        e->ignore();
        return;
    case numedit::KeyOutcome::ButtonClick:
        buttonAction();
        return;
    case numedit::KeyOutcome::Beep:
        QApplication::beep();
        return;
    case numedit::KeyOutcome::Dropped:
        // The key itself is swallowed, but changes filterKey made to the text or cursor still
        // count.
        applyState(st);
        return;
    case numedit::KeyOutcome::Insert:
        // The filter's state comes first, so that QLineEdit then inserts or deletes at the cursor
        // or over the selection it chose.
        applyState(st);
        if (r.ch == QChar(8))
            backspace();
        else
            insert(QString(r.ch));
        return;
    }
}

void TEvNumEdit::pasteFiltered()
{
    if (isReadOnly())
        return;
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty())
        return;
    // Replaces the whole text, not just the selection.
    setText(numedit::pasteText(clip, keyOptions()));
    setCursorPosition(text().size());
}

void TEvNumEdit::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createStandardContextMenu();
    // The menu's paste goes through the same filter as typed keys.
    if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        // The stock handler has to go, or both pastes would run.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteFiltered(); });
    }
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TEvNumEdit::focusInEvent(QFocusEvent *e)
{
    // Taken before rewriteFixed, so a value altered by the rewriting counts as modified on
    // leaving.
    m_originalValue = Value();
    rewriteFixed();
    QLineEdit::focusInEvent(e);
    m_focusByMouse = e->reason() == Qt::MouseFocusReason;
    emit entered();
    selectAll();
}

void TEvNumEdit::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    // The press that brought the focus has just placed the cursor and dropped the selection made
    // in focusInEvent; later clicks place it normally.
    if (m_focusByMouse) {
        m_focusByMouse = false;
        selectAll();
    }
}

void TEvNumEdit::focusOutEvent(QFocusEvent *e)
{
    m_focusByMouse = false;
    // Order matters: setText in rewriteFixed resets the modified flag, so setModified has to
    // follow it.
    rewriteFixed();
    setModified(Value() != m_originalValue);
    QLineEdit::focusOutEvent(e);
    // A popup of our own (the calculator) taking the focus is not a leave.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) {
        update();
        return;
    }
    // Only a value in range counts as a leave; otherwise exited is not emitted and the focus comes
    // back.
    if (numedit::rangeOk(Value(), m_minValue, m_maxValue)) {
        update();
        emit exited();
        return;
    }
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        QApplication::beep();
    // The focus goes back once the platform has finished moving it away.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void TEvNumEdit::paintEvent(QPaintEvent *e)
{
    // While focused the real text must be visible for editing; otherwise the field draws its frame
    // and the formatted value itself.
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    r.adjust(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
    p.setClipRect(r);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(QLineEdit::alignment() | Qt::AlignVCenter), unfocusedText());
}
