/*
 * Lets a user type a date or pick it from a calendar. The edit keeps the date as a day count in
 * m_date: typing runs from textChanged through normalize and textToDate into m_date, while the
 * setters store m_date first and let display write the text. m_settingText is raised around such
 * writes so that they do not flow back into the date. Leaving the field completes, accepts or
 * refuses the entry. The shared calendar dialog is bound to an edit by openFor, runs modally and
 * hands the picked date back through setDateValue.
 */
#include "shell/controls/EDateEd.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QIcon calendarGlyph()
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(0, 1, 11, 10);
    p.fillRect(1, 2, 10, 2, QColor(160, 40, 40));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.fillRect(2 + c * 2, 5 + r * 2, 1, 1, Qt::black);
    return QIcon(pm);
}

const QColor kNavy(0, 0, 64);          // form colour 4194304
const QColor kSlate(43, 68, 83);       // active month panel 5456939

} // namespace

// ---------------------------------------------------------------- calendar

TFrmDateEdCal::TFrmDateEdCal(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    setWindowTitle(QStringLiteral("..."));
    setFixedSize(179, 131);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kNavy);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    m_panMonth = new QWidget(this);
    m_panMonth->setObjectName(QStringLiteral("PanMonth"));
    m_panMonth->setFixedHeight(16);
    m_panMonth->setAutoFillBackground(true);
    auto *ml = new QHBoxLayout(m_panMonth);
    ml->setContentsMargins(3, 0, 0, 0);
    ml->setSpacing(0);
    m_monthLabel = new QLabel(QStringLiteral("Janeiro/2000"), m_panMonth);
    ml->addWidget(m_monthLabel, 1);
    auto addBtn = [&](const char *name, Qt::ArrowType arrow, const QString &text) {
        auto *b = new QToolButton(m_panMonth);
        b->setObjectName(QLatin1String(name));
        if (arrow != Qt::NoArrow)
            b->setArrowType(arrow);
        else
            b->setText(text);
        b->setFixedSize(16, 15);
        // A click here leaves the focus where it was, so the grid goes on receiving the keys.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        ml->addWidget(b);
        return b;
    };
    QToolButton *left = addBtn("UpDownMonthLeft", Qt::LeftArrow, {});
    QToolButton *right = addBtn("UpDownMonthRight", Qt::RightArrow, {});
    QToolButton *close = addBtn("BtnClose", Qt::NoArrow, QString(QChar(0x00D7)));
    connect(left, &QToolButton::clicked, this, [this] { UpDownMonthClick(-1); });
    connect(right, &QToolButton::clicked, this, [this] { UpDownMonthClick(1); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    lay->addWidget(m_panMonth);

    m_grid = new QTableWidget(6, 7, this);
    m_grid->setObjectName(QStringLiteral("StrGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Six rows share about 98 pixels: 131 less 2 of margins, 16 of month panel and 15 of header.
    // That is 16 each, so the minimum has to lie below it, or rows would be cut off with the
    // scroll bars disabled.
    m_grid->horizontalHeader()->setMinimumSectionSize(10);
    m_grid->verticalHeader()->setMinimumSectionSize(10);
    m_grid->horizontalHeader()->setFixedHeight(15);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setShowGrid(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(true);
    // Sunday first, in the locale's short day names.
    const QLocale loc;
    for (int c = 0; c < 7; ++c) {
        // Qt counts Monday as 1 and Sunday as 7, so column 0 asks for 7.
        const int qtDay = c == 0 ? 7 : c;
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(loc.dayName(qtDay, QLocale::ShortFormat)));
    }
    // The 42 items are created once and owned by the grid; FillGrid only rewrites them and relies
    // on each being there.
    for (int i = 0; i < 42; ++i) {
        auto *it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(i / 7, i % 7, it);
    }
    connect(m_grid, &QTableWidget::cellClicked, this, &TFrmDateEdCal::StrGridClick);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        // FillGrid raises m_changingCel while it selects a cell itself; a negative row or column
        // means that no cell is current.
        if (!m_changingCel && r >= 0 && c >= 0)
            m_page.setActive(m_page.cellDate(r * 7 + c));
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { StrGridDblClick(); });
    // Keys reach the table itself but mouse events reach its viewport, so both need the filter.
    m_grid->installEventFilter(this);
    m_panMonth->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    lay->addWidget(m_grid, 1);
}

QString TFrmDateEdCal::monthCaption() const { return m_monthLabel->text(); }

void TFrmDateEdCal::openFor(TEvDateEdit *owner)
{
    m_owner = owner;
    m_page.setActive(owner && !owner->DateEmpty() ? owner->date() : QDate::currentDate());
    FillGrid();
}

void TFrmDateEdCal::FillGrid()
{
    for (int i = 0; i < 42; ++i) {
        const QDate d = m_page.cellDate(i);
        QTableWidgetItem *it = m_grid->item(i / 7, i % 7);
        it->setText(QString::number(d.day()));
        it->setData(Qt::UserRole, d);
        it->setForeground(m_page.inActiveMonth(d) ? palette().color(QPalette::WindowText)
                                                  : palette().color(QPalette::Disabled, QPalette::WindowText));
    }
    m_monthLabel->setText(m_page.caption());
    // The 1st lies at cell 6 at the latest, so the active day is at cell 36 at most and its row
    // stays below 6.
    const int cell = m_page.cellOf(m_page.active());
    m_changingCel = true;
    m_grid->setCurrentCell(cell / 7, cell % 7);
    m_changingCel = false;
}

void TFrmDateEdCal::StrGridClick(int row, int col)
{
    if (m_changingCel)
        return;
    if (m_page.click(row * 7 + col))
        FillGrid();
}

void TFrmDateEdCal::StrGridDblClick()
{
    if (m_owner) {
        m_owner->setDateValue(dateedit::toDateValue(m_page.active()));
        m_owner->setFocus();
        m_owner->selectAll();
    }
    accept();
}

void TFrmDateEdCal::UpDownMonthClick(int delta)
{
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    // The modifiers are read while the click is handled; step tests Shift first, so Shift with
    // Ctrl moves one year.
    m_page.step(delta, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    FillGrid();
}

void TFrmDateEdCal::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        StrGridDblClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFrmDateEdCal::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o == m_grid) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The grid has the focus and would get these keys first; returning true keeps it from
        // handling them as well.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonPress && (o == m_panMonth || o == m_grid->viewport())) {
        m_dragStart = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
    } else if (e->type() == QEvent::MouseMove && o == m_panMonth) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->buttons() & Qt::LeftButton) {
            const QPoint now = m->globalPosition().toPoint();
            // Each move adds only the distance since the last one: a press at 100, then 104 and
            // 107, shifts the window by 4 and 3.
            move(pos() + now - m_dragStart);
            m_dragStart = now;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmDateEdCal::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    QPalette pal = m_panMonth->palette();
    if (isActiveWindow()) {
        pal.setColor(QPalette::Window, kSlate);
        pal.setColor(QPalette::WindowText, Qt::white);
    } else {
        pal.setColor(QPalette::Window, palette().color(QPalette::Inactive, QPalette::Highlight));
        pal.setColor(QPalette::WindowText, palette().color(QPalette::Inactive, QPalette::HighlightedText));
    }
    m_panMonth->setPalette(pal);
    m_monthLabel->setPalette(pal);
    // Closing also takes the activation away, by then with isVisible false, so reject does not run
    // twice. A rejected calendar leaves the edit's date as it was.
    if (isVisible() && !isActiveWindow() && m_owner && m_owner->AutoHideCalendar())
        reject();
}

// -------------------------------------------------------------------- edit

TEvDateEdit::TEvDateEdit(QWidget *parent) : QLineEdit(parent), m_format(dateedit::Format::fromLocale())
{
    m_button = new TEvBtnDateEdit(this);
    m_button->setIcon(calendarGlyph());
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] { buttonAction(); });
    connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
    layoutButton();
}

QString TEvDateEdit::maskedText() const
{
    if (inputMask().isEmpty())
        return text();
    // text() leaves out the mask's blanks, which would move later characters; displayText keeps
    // them, so a lone 5 still has its month and year fields in place after it.
    QString t = displayText();
    t.replace(m_baseChar, QLatin1Char(' '));
    return t;
}

void TEvDateEdit::onTextChanged()
{
    if (m_settingText)
        return;  // a programmatic display keeps the date it shows
    // The date is recomputed at every change and may be provisional: with today in 2024, "05/03/2"
    // already gives 5 March 2022.
    m_date = dateedit::textToDate(dateedit::normalize(maskedText(), m_format.sep, m_overCentury, today()), today());
    if (!m_settingMask)
        emit changed();
}

void TEvDateEdit::display()
{
    m_settingText = true;
    // An empty date has its mask removed as well, so that no separators remain in the text.
    if (DateEmpty()) {
        setInputMask(QString());
        setText(QString());
    } else {
        if (m_focused && inputMask().isEmpty())
            setInputMask(dateedit::inputMask(m_format, m_baseChar));
        setText(dateedit::dateToText(m_date, m_format));
    }
    m_settingText = false;
    if (hasFocus())
        selectAll();
    update();
}

void TEvDateEdit::reapplyMask()
{
    // Read before the text is cleared, and by separators rather than widths, so it works whether
    // the old mask had two or four year digits.
    const double d = dateedit::textToDate(dateedit::normalize(maskedText(), m_format.sep, m_overCentury, today()), today());
    // Saved and restored, so that a flag already raised by the caller stays up.
    const bool wasSetting = m_settingText;
    m_settingText = true;
    setText(QString());
    setInputMask(dateedit::inputMask(m_format, m_baseChar));
    setText(dateedit::isEmptyDate(d) ? QString() : dateedit::dateToText(d, m_format));
    m_settingText = wasSetting;
}

void TEvDateEdit::setDateValue(double v)
{
    m_date = v;
    // display raises m_settingText, so a date set from code, the calendar's pick included, emits
    // no changed.
    display();
}

QString TEvDateEdit::DateText() const { return dateedit::dateToText(m_date, m_format); }

void TEvDateEdit::setDateText(const QString &t)
{
    m_date = dateedit::textToDate(dateedit::normalize(t, m_format.sep, m_overCentury, today()), today());
    display();
}

void TEvDateEdit::setBaseChar(QChar c)
{
    if (c == m_baseChar || c.isNull())
        return;
    m_baseChar = c;
    if (!inputMask().isEmpty() || m_focused)
        reapplyMask();
    display();
}

void TEvDateEdit::setCentury(bool b)
{
    if (b == m_format.century)
        return;
    m_format.century = b;
    if (!inputMask().isEmpty() || m_focused)
        reapplyMask();
    display();
}

bool TEvDateEdit::EnabledBtn() const { return m_button && m_button->isEnabled(); }
void TEvDateEdit::setEnabledBtn(bool b) { if (m_button) m_button->setEnabled(b); }

void TEvDateEdit::setShowButton(bool b)
{
    m_showButton = b;
    layoutButton();
}

void TEvDateEdit::setHintBtn(const QString &h)
{
    m_hintBtn = h;
    m_button->setToolTip(h);
}

void TEvDateEdit::layoutButton()
{
    if (m_showButton) {
        const QRect cr = contentsRect();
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

void TEvDateEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    layoutButton();
}

void TEvDateEdit::buttonAction()
{
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalendar();
}

TFrmDateEdCal *TEvDateEdit::calendarForm()
{
    // One parentless dialog is shared by the edits, so none of them destroys it; if it is deleted
    // elsewhere, the pointer turns null and the next call builds another.
    static QPointer<TFrmDateEdCal> form;
    if (!form)
        form = new TFrmDateEdCal(nullptr);
    return form;
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal *cal = calendarForm();
    const QPoint p = mapToGlobal(QPoint(0, 0));
    QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desk = scr ? scr->availableGeometry() : QRect(0, 0, 1024, 768);
    // The side is chosen by the dialog's size of 179 by 131: on a desk 1920 wide, a field at x
    // 1800 would need 1979, so the dialog is lined up with the field's right edge instead of its
    // left. Near the bottom it opens above the field.
    const int left = desk.right() + 1 < p.x() + 179 ? p.x() + width() - cal->width() - 2 : p.x() - 2;
    const int top = desk.bottom() + 1 < p.y() + 131 ? p.y() - cal->height() - 2 : p.y() + height() - 3;
    cal->move(left, top);
    cal->openFor(this);
    cal->exec();
}

void TEvDateEdit::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        e->ignore();
        return;
    default:
        break;
    }
    const QString t = e->text();
    if (t.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = t.at(0);
        // No date contains the letter, so C works as the button does, even when the button is
        // hidden but enabled.
        if ((c == QLatin1Char('C') || c == QLatin1Char('c')) && EnabledBtn()) {
            buttonAction();
            return;
        }
        if ((c == QLatin1Char('.') || c == m_format.sep) && !inputMask().isEmpty()) {
            // The separator moves on to the next field.
            const QString shown = displayText();
            // In "05/03/2024" with the cursor at 1 the search finds 2 and moves to 3; past the
            // last separator the key is swallowed.
            const int next = shown.indexOf(m_format.sep, cursorPosition());
            if (next >= 0)
                setCursorPosition(next + 1);
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TEvDateEdit::focusInEvent(QFocusEvent *e)
{
    m_settingMask = true;
    // m_focused is still true after a popup, a window switch or a refused date; rebuilding the
    // mask then would wipe text that is not yet a valid date.
    if (!m_focused)
        reapplyMask();
    QLineEdit::focusInEvent(e);
    m_focusByMouse = e->reason() == Qt::MouseFocusReason;
    emit entered();
    selectAll();
    m_focused = true;
    update();
    m_settingMask = false;
}

void TEvDateEdit::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    // The base class has just placed the cursor and so undone the selection from focusInEvent;
    // clearing the flag lets the next click place it normally.
    if (m_focusByMouse) {
        m_focusByMouse = false;
        selectAll();
    }
}

void TEvDateEdit::dateError()
{
    if (OnDateError)
        OnDateError(this);
    else
        QApplication::beep();
    // The focus is still on its way to another widget, so taking it back has to wait for the event
    // loop.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void TEvDateEdit::focusOutEvent(QFocusEvent *e)
{
    m_focusByMouse = false;
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) {
        update();
        return;  // the calendar or another window took the focus; not a leave
    }
    const QString norm = dateedit::normalize(maskedText(), m_format.sep, m_overCentury, today());
    const bool valid = dateedit::isValid(dateedit::split(norm, today()));
    // An empty entry is accepted untouched. An impossible one is repaired when m_assumeDefault is
    // set: with today in 2024 and a four-digit year, "31/02/" lacks a year and has too high a day,
    // and becomes 29/02/2024.
    if (valid || dateedit::isEmptyText(norm)) {
        if (valid)
            setText(dateedit::complete(norm, m_format, today()));
        m_focused = false;
    } else if (!m_assumeDefault) {
        // m_focused stays true and exited is not emitted, because a refused date does not count as
        // leaving the field.
        dateError();
        return;
    } else {
        // This setText counts as typing and emits changed when the completion alters the text.
        setText(dateedit::complete(norm, m_format, today()));
        m_focused = false;
    }
    m_date = dateedit::textToDate(maskedText(), today());
    update();
    emit exited();
}

void TEvDateEdit::paintEvent(QPaintEvent *e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Out of focus the edit paints itself, frame included, because the base class would show the
    // mask's blanks and separators.
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    if (DateEmpty())
        return;  // an empty date shows nothing
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    r.adjust(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
    p.setClipRect(r);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(alignment() | Qt::AlignVCenter), text());
}
