#pragma once
// The RGF annex VII dialog: period kind and period, unit, how the other
// annexes were produced (consolidated or by entity), the TCE-MS box, the
// PI layout choice; the print run (TRGF07Impressao) holds the logic.
#include "rgf/anexo07/RGF07Impressao.h"
#include "rgf/frame/FormControlesRGF.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TFrmRGF07 : public rgf::TFormControlesRGF, public rgf::ChamadaRGF {
    Q_OBJECT
public:
    explicit TFrmRGF07(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF07() override;

    rgf::TRGF07Impressao &run() { return *m_run; }

    QRadioButton *opConsolidado = nullptr, *opEntidade = nullptr;
    QPushButton *BtnImprimir = nullptr, *btncancel = nullptr;
    QProgressBar *progressoBarra = nullptr;

    void BtnImprimirClick();

protected:
    void abreRun() override;
    void paraControles() override;

private:
    void dosControles();
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rgf::TRGF07Impressao> m_run;
};
