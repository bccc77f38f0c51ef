/*
 * Pairs a line edit that keeps the date with a frameless dialog that only picks one. The edit
 * holds the day count and a few flags that tell typing from programmatic text and a real leave
 * from a short loss of focus. The dialog holds the page being browsed and a pointer to the edit
 * that opened it; no date reaches the edit until a choice is confirmed.
 */
#pragma once
// TEvDateEdit: masked edit for a day/month/year date with its own date value,
// completion of what the user left out, and the calendar TFrmDateEdCal.

#include "shell/controls/DateEditLogic.h"
#include "shell/controls/ENumEd.h"

#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

class QLabel;
class QTableWidget;
class TEvDateEdit;

// The same button as the numeric edit's, under its own name.
class TEvBtnDateEdit : public TEvBtnNumEdit
{
    Q_OBJECT
public:
    using TEvBtnNumEdit::TEvBtnNumEdit;
};

class TFrmDateEdCal : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDateEdCal(QWidget *parent = nullptr);

    void openFor(TEvDateEdit *owner);
    // Changes made through this reference do not show until FillGrid runs.
    dateedit::CalendarPage &page() { return m_page; }
    QTableWidget *grid() const { return m_grid; }
    QString monthCaption() const;

    void FillGrid();
    void StrGridClick(int row, int col);
    void StrGridDblClick();
    void UpDownMonthClick(int delta);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    dateedit::CalendarPage m_page;
    // Borrowed, not owned; each openFor replaces it, and null is accepted.
    TEvDateEdit *m_owner = nullptr;
    QWidget *m_panMonth = nullptr;
    QLabel *m_monthLabel = nullptr;
    QTableWidget *m_grid = nullptr;
    // Raised while FillGrid selects the active cell, so that the grid's signals do not feed back
    // into the page.
    bool m_changingCel = false;
    // Last mouse position during a drag, in screen coordinates.
    QPoint m_dragStart;
};

class TEvDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget *parent = nullptr);

    double DateValue() const { return m_date; }
    void setDateValue(double v);
    QDate date() const { return dateedit::fromDateValue(m_date); }
    // An invalid QDate clears the edit, since it converts to EmptyDate.
    void setDate(const QDate &d) { setDateValue(dateedit::toDateValue(d)); }
    QString DateText() const;
    void setDateText(const QString &t);
    bool DateEmpty() const { return dateedit::isEmptyDate(m_date); }

    bool AssumeDefault() const { return m_assumeDefault; }
    void setAssumeDefault(bool b) { m_assumeDefault = b; }
    bool AutoHideCalendar() const { return m_autoHide; }
    void setAutoHideCalendar(bool b) { m_autoHide = b; }
    QChar BaseChar() const { return m_baseChar; }
    void setBaseChar(QChar c);
    bool Century() const { return m_format.century; }
    void setCentury(bool b);
    int OverCentury() const { return m_overCentury; }
    // 0 turns the previous-century rule in normalize off.
    void setOverCentury(int v) { m_overCentury = std::clamp(v, 0, 99); }
    bool EnabledBtn() const;
    void setEnabledBtn(bool b);
    bool ShowButton() const { return m_showButton; }
    void setShowButton(bool b);
    QString HintBtn() const { return m_hintBtn; }
    void setHintBtn(const QString &h);

    // When set, runs instead of opening the calendar.
    std::function<void(TEvDateEdit *)> OnBtnClick;
    // When set, replaces the beep; the focus returns to the edit either way.
    std::function<void(TEvDateEdit *)> OnDateError;

    void ShowCalendar();
    static TFrmDateEdCal *calendarForm();
    // The text with the mask's blanks as spaces, literals kept.
    QString maskedText() const;
    // "Today" for completion; a test may pin it.
    void setToday(const QDate &d) { m_today = d; }
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }

signals:
    void changed();  // OnChange
    void entered();  // OnEnter
    void exited();   // OnExit

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void display();
    void reapplyMask();
    void onTextChanged();
    void buttonAction();
    void dateError();
    void layoutButton();

    dateedit::Format m_format;
    // The count that the getters report; typing feeds it, and display writes the text from it.
    double m_date = dateedit::EmptyDate;
    QChar m_baseChar = QLatin1Char('_');
    int m_overCentury = 0;
    bool m_assumeDefault = true;
    bool m_autoHide = true;
    // Stays true through a popup, a window switch or a refused date, so that coming back does not
    // rebuild the mask.
    bool m_focused = false;
    bool m_settingMask = false;
    bool m_settingText = false;
    bool m_showButton = false;
    bool m_focusByMouse = false;
    QString m_hintBtn;
    QDate m_today;
    TEvBtnDateEdit *m_button = nullptr;
};
