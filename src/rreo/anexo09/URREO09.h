#pragma once
// RREO annex IX dialog: the period and unit, the TCE-MS box (shown only to
// entities of MS) and the print run, which lives in TRREO09Impressao; this
// form only mirrors its controls and shows what the run asks.
#include "rreo/anexo09/RREO09Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class TFrmRREO09 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO09(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO09() override;

    rreo::TRREO09Impressao &impressao() { return *m_run; }

    QProgressBar *barraProgresso; // the form's "progresso"

private:
    rreo::TRREO09Impressao *m_run;
};

extern TFrmRREO09 *FrmRREO09;
