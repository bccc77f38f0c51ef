#pragma once
// RREO annex VIII dialog: the period and unit, the commitments option, the
// TCE-PI layout choice and "Parâmetros", which opens the early-education
// marking dialog; the print run lives in TRREO08Impressao.
#include "rreo/anexo08/RREO08Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class TFrmRREO08 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    explicit TFrmRREO08(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO08() override;

    rreo::TRREO08Impressao &impressao() { return *m_run; }

    QPushButton *BitBtn1 = nullptr;
    QProgressBar *progresso = nullptr;
    void BitBtn1Click();

private:
    rreo::TRREO08Impressao *m_run;
};

extern TFrmRREO08 *FrmRREO08;
