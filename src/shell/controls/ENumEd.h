#pragma once
// TEvNumEdit: single-line edit for amounts. The text is the number; while
// focused it shows the fixed form, unfocused it paints the grouped form.
// "C" or its button opens the calculator TFrmNumEdCalc.

#include "shell/controls/NumEditLogic.h"

#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

class QLabel;
class TEvNumEdit;

// Button at the right end of the edit, drawn with a double 3D frame at rest.
class TEvBtnNumEdit : public QToolButton
{
    Q_OBJECT
public:
    explicit TEvBtnNumEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

class TFrmNumEdCalc : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmNumEdCalc(QWidget *parent = nullptr);

    void openFor(TEvNumEdit *owner);  // clears the state and loads the edit's value
    numedit::Calculator &calculator() { return m_calc; }
    QString displayText() const;

    // Button handlers, named as the form's buttons are.
    void BtnNumClick(QChar c);
    void BtnBaseOpClick(QChar op);
    void BtnResClick();
    void BtnCEClick();
    void BtnCClick();
    void BtnSgnClick();
    void BtnPercClick();
    void BtnOKClick();
    void BtnCancelClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void refresh();

    numedit::Calculator m_calc;
    QLabel *m_panDisplay = nullptr;
    TEvNumEdit *m_owner = nullptr;
    QPoint m_dragStart;
};

class TEvNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
public:
    explicit TEvNumEdit(QWidget *parent = nullptr);

    double Value() const;
    void setValue(double v);
    int Decimals() const { return m_decimals; }
    void setDecimals(int d);
    bool ShowButton() const { return m_showButton; }
    void setShowButton(bool b);
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool b);
    bool EnabledBtn() const;
    void setEnabledBtn(bool b);
    QString HintBtn() const { return m_hintBtn; }
    void setHintBtn(const QString &h);
    bool AutoHideCalculator() const { return m_autoHide; }
    void setAutoHideCalculator(bool b) { m_autoHide = b; }
    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    void setMinValue(double v) { m_minValue = v; }
    void setMaxValue(double v) { m_maxValue = v; }
    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignment(Qt::Alignment a);

    // Replace the calculator when set (OnBtnClick); called on a failed range
    // check instead of the beep (OnOutOfRange).
    std::function<void(TEvNumEdit *)> OnBtnClick;
    std::function<void(TEvNumEdit *)> OnOutOfRange;

    void ShowCalculator();
    TEvBtnNumEdit *button() const { return m_button; }
    numedit::Separators separators() const { return m_seps; }
    // The text the edit shows while it has no focus.
    QString unfocusedText() const;
    // The single calculator of the run, created on first use.
    static TFrmNumEdCalc *calculatorForm();

signals:
    void entered();  // OnEnter
    void exited();   // OnExit, only after a passed range check

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void buttonAction();
    void pasteFiltered();
    void layoutButton();
    numedit::KeyOptions keyOptions() const;
    void rewriteFixed();

    numedit::Separators m_seps;
    int m_decimals = 2;
    bool m_showButton = false;
    bool m_showSeparator = true;
    bool m_autoHide = true;
    bool m_focusByMouse = false;
    QString m_hintBtn;
    double m_minValue = 0;
    double m_maxValue = 0;
    double m_originalValue = 0;
    TEvBtnNumEdit *m_button = nullptr;
};
