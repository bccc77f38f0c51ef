#pragma once
// RREO annex XIII dialog: the period, the two typed grids of the
// public-private partnerships (the partnership items and the expenses of the
// eleven years) and the print. No unit choice: the amounts are in reais. The
// logic lives in TRREO13Impressao; this form shows its datasets.
#include "rreo/anexo13/RREO13Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

namespace w284::ui {
class DBGrid;
}

class TFrmRREO13 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    explicit TFrmRREO13(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO13() override;

    rreo::TRREO13Impressao &impressao() { return *m_run; }

    w284::ui::DBGrid *DBGrid1; // the partnership items
    w284::ui::DBGrid *DBGrid2; // the expenses by year

protected:
    void dosControles() override;
    void aoMostrar() override;

private:
    rreo::TRREO13Impressao *m_run;
};

extern TFrmRREO13 *FrmRREO13;
