#pragma once
// RREO annex II dialog: the period and unit, the sixth bimester's
// empenhado-como-liquidado option and the print run, which lives in
// TRREO02Impressao; this form only mirrors its controls and shows what the
// run asks.
#include "rreo/anexo02/RREO02Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class TFrmRREO02 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO02(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO02() override;

    rreo::TRREO02Impressao &impressao() { return *m_run; }

    QProgressBar *progressoDES;

private:
    rreo::TRREO02Impressao *m_run;
};

extern TFrmRREO02 *FrmRREO02;
