#pragma once
// The RGF annex VI dialog: the unit, the two print buttons (by application
// code, by source of funds), the chamber-choice panel of an executive, the
// TCE-MS box and the PI layout choice; the print run (TRGF06Impressao) holds
// the logic.
#include "rgf/anexo06/RGF06Impressao.h"
#include "rgf/frame/FormControlesRGF.h"

#include <memory>

class QGroupBox;
class QProgressBar;
class QPushButton;

class TFrmRGF06 : public rgf::TFormControlesRGF, public rgf::ChamadaRGF {
    Q_OBJECT
public:
    explicit TFrmRGF06(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF06() override;

    rgf::TRGF06Impressao &run() { return *m_run; }

    QGroupBox *pnlConsolidado = nullptr;
    QPushButton *BitImpCA = nullptr, *BitImpFR = nullptr, *btnConsolidado = nullptr, *btnPoder = nullptr,
                *btncancel = nullptr;
    QProgressBar *progressoBarra = nullptr;

protected:
    void abreRun() override;
    void paraControles() override;
    // Annex VI fills no workbook.
    rreo::IWorkbookFiller *planilha() override { return nullptr; }

private:
    void dosControles();
    void executa(const std::function<bool()> &acao);
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rgf::TRGF06Impressao> m_run;
};
