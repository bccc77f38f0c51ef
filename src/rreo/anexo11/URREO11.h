#pragma once
// RREO annex XI dialog: the single period of the whole exercise, the unit,
// the TCE-MS box (shown only to entities of MS) and the print run, which
// lives in TRREO11Impressao; this form only mirrors its controls and shows
// what the run asks.
#include "rreo/anexo11/RREO11Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class TFrmRREO11 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO11(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO11() override;

    rreo::TRREO11Impressao &impressao() { return *m_run; }

    QProgressBar *progresso; // the form's "progresso"

private:
    rreo::TRREO11Impressao *m_run;
};

extern TFrmRREO11 *FrmRREO11;
