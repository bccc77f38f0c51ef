#pragma once
// RREO annex VI dialog: the period and unit, the sixth bimester's option, the
// goal panel ("Parâmetros") and the print run, which lives in
// TRREO06Impressao; this form only mirrors its controls and shows what the
// run asks.
#include "rreo/anexo06/RREO06Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class QGroupBox;
class QLineEdit;
class QWidget;

class TFrmRREO06 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO06(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO06() override;

    rreo::TRREO06Impressao &impressao() { return *m_run; }

    QGroupBox *RG;          // layout choice (state PI)
    QRadioButton *rgSTN, *rgTCE;
    QPushButton *BitBtn1;   // "Parâmetros"
    QWidget *Panel4;        // the goal panel
    QLabel *lblMeta, *lblTextoMeta;
    QLineEdit *edMeta;      // the goal, in the unit chosen
    QPushButton *BitBtn2, *BitBtn3; // "Confirmar", "Fechar"
    QProgressBar *progresso;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void paraControles() override; // run -> widgets
    void dosControles() override;  // widgets -> run

private:
    rreo::TRREO06Impressao *m_run;
};

extern TFrmRREO06 *FrmRREO06;
