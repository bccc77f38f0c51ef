#pragma once
// RREO annex IV dialog ("Receita e Despesa Previdenciária"): the period and
// unit, the sixth bimester's option (its note only) and the print run, which
// lives in TRREO04Impressao; this form only mirrors its controls and shows
// what the run asks.
#include "rreo/anexo04/RREO04Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class TFrmRREO04 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO04(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO04() override;

    rreo::TRREO04Impressao &impressao() { return *m_run; }

    QProgressBar *progresso;

private:
    rreo::TRREO04Impressao *m_run;
};

extern TFrmRREO04 *FrmRREO04;
