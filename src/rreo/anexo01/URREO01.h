#pragma once
// RREO annex I dialog: the period and unit, the sixth bimester's
// empenhado-como-liquidado option, the intra-budget detail boxes and the
// print run, which lives in TRREO01Impressao; this form only mirrors its
// controls and shows what the run asks.
#include "rreo/anexo01/RREO01Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class TFrmRREO01 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO01(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO01() override;

    rreo::TRREO01Impressao &impressao() { return *m_run; }

    QCheckBox *chRecIntra, *chDespIntra;
    QProgressBar *progressoREC, *progressoDES;

protected:
    void dosControles() override;    // widgets -> run
    void progresso(int posicao, int total) override;

private:
    rreo::TRREO01Impressao *m_run;
};

extern TFrmRREO01 *FrmRREO01;
