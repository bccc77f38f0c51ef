#pragma once
// RREO annex VII dialog: the period and unit, the "Restos" button that opens
// the previous-year classification fixer, and the print run, which lives in
// TRREO07Impressao; this form only mirrors its controls and shows what the
// run asks.
#include "rreo/anexo07/RREO07Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class QPushButton;

class TFrmRREO07 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO07(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO07() override;

    rreo::TRREO07Impressao &impressao() { return *m_run; }

    QPushButton *BitBtn1; // "Restos"
    QProgressBar *progresso;

    // "Restos": the classification fixer, modal; nothing passes back.
    void BitBtn1Click();

private:
    rreo::TRREO07Impressao *m_run;
};

extern TFrmRREO07 *FrmRREO07;
