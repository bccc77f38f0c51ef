#pragma once
// RREO annex X dialog: the period (the whole exercise), the unit, the
// valuation date, the previous exercise's balance and the "Parâmetros"
// button that opens and closes the entry grid of the 75 projected years.
// The logic lives in TRREO10Impressao; this form mirrors it.
#include "rreo/anexo10/RREO10Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QWidget;
namespace w284::ui {
class DBGrid;
}

class TFrmRREO10 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    explicit TFrmRREO10(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO10() override;

    rreo::TRREO10Impressao &impressao() { return *m_run; }

    QLabel *lblSaldo;
    QDoubleSpinBox *EvNumEdit1;   // the previous exercise's balance
    QDateEdit *EvDateEdit1;       // the valuation date
    QPushButton *BitBtn1;         // "Parâmetros"
    QWidget *Panel4;              // holds the entry grid
    w284::ui::DBGrid *DBGrid;
    QProgressBar *barraProgresso;

    void BitBtn1Click();
    void EvNumEdit1Exit();

protected:
    void paraControles() override;
    void dosControles() override;
    void aoMostrar() override;
    void closeEvent(QCloseEvent *e) override;
    // Esc: refused while the grid is open (its closing settles the table),
    // otherwise the balance is kept as on closing.
    void reject() override;

private:
    rreo::TRREO10Impressao *m_run;
};

extern TFrmRREO10 *FrmRREO10;
