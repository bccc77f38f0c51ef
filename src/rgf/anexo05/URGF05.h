#pragma once
// The RGF annex V dialog: the entity note, the chamber-choice panel
// ("Consolidado" / "Entidade"), the unit, the TCE-PI layout choice and the
// two print buttons (by application code, by source of funds); the print run
// (TRGF05Impressao) holds the logic. The obligations filter dialog opens from
// the panel's hidden button.
#include "rgf/anexo05/RGF05Impressao.h"
#include "rgf/frame/FormControlesRGF.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

class TFrmRGF05 : public rgf::TFormControlesRGF, public rgf::ChamadaRGF {
    Q_OBJECT
public:
    explicit TFrmRGF05(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF05() override;

    rgf::TRGF05Impressao &run() { return *m_run; }

    QLabel *Memo1 = nullptr;
    QGroupBox *pnlConsolidado = nullptr;
    QGroupBox *grupoRG = nullptr; // the box of the TCE-PI layouts (grpRG)
    QPushButton *BitImpCA = nullptr, *BitImpFR = nullptr, *btnConsolidado = nullptr, *btnPoder = nullptr,
                *RzBitBtn1 = nullptr, *btnCancel = nullptr;

    void RzBitBtn1Click();

protected:
    void abreRun() override;
    void paraControles() override;

private:
    void dosControles();
    void imprime(bool porFonte);
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rgf::TRGF05Impressao> m_run;
};
