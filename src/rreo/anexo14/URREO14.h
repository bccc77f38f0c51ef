#pragma once
// RREO annex XIV dialog: the period, the unit, the TCE-PI layout choice, the
// TCE-MS box (TCE-MS runs only), the note that the other annexes must be
// printed first, and the print run, which lives in TRREO14Impressao; this
// form only mirrors its controls and shows what the run asks.
#include "rreo/anexo14/RREO14Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class TFrmRREO14 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO14(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO14() override;

    rreo::TRREO14Impressao &impressao() { return *m_run; }

    QProgressBar *ProgressoBar; // the whole print (27 parts)
    QProgressBar *progresso;    // annex XI's run inside the print

private:
    rreo::TRREO14Impressao *m_run;
};

extern TFrmRREO14 *FrmRREO14;
