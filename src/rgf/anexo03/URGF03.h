#pragma once
// The RGF annex III dialog: the shared period dialog plus the "Parâmetros"
// panel where the Senate limit and the alert are typed as percentages of the
// RCL, one per column.
#include "rgf/anexo03/RGF03Impressao.h"
#include "rgf/frame/FormRGFPeriodo.h"

class QTableWidget;

class TFrmRGF03 : public TFrmRGFPeriodo {
    Q_OBJECT
public:
    explicit TFrmRGF03(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF03() override;

    rgf::TRGF03Impressao &run() { return *m_run; }
    QPushButton *BitBtn3 = nullptr;
    QGroupBox *Panel4 = nullptr;
    QTableWidget *DBGrid1 = nullptr;

    // Shows the panel with the guarantees' limits; a second click hides it
    // and stores what was typed.
    void BitBtn3Click();

private:
    std::unique_ptr<rgf::TRGF03Impressao> m_run;
    std::vector<rgf::LinhaLimite> m_limites;
};
