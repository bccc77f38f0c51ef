#pragma once
// The RGF annex IV dialog: period kind and period, unit, the TCE-PI layout
// choice, the "Parâmetros" grid of the prohibited and anticipation
// operations, and the print run (TRGF04Impressao), which holds the logic.
#include "rgf/anexo04/RGF04Impressao.h"
#include "rgf/frame/FormControlesRGF.h"

#include <functional>
#include <memory>

class QGroupBox;
class QPushButton;
class QTableWidget;

class TFrmRGF04 : public rgf::TFormControlesRGF, public rgf::ChamadaRGF {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRGF04(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF04() override;

    rgf::TRGF04Impressao &run() { return *m_run; }

    QGroupBox *pnlParametros = nullptr;
    QGroupBox *grupoRG = nullptr; // the box of the TCE-PI layouts (grpRG)
    QTableWidget *gridParOPC = nullptr;
    QPushButton *BtnImprimir = nullptr, *BitBtn3 = nullptr, *btnCancel = nullptr, *BtnContas = nullptr;

    void BtnImprimirClick();
    void BitBtn3Click();
    // "Contas": the account lists of the statement's lines for the year up
    // to the chosen period's end.
    void BtnContasClick();
    // Shows the account-list dialog; a test may replace it.
    std::function<void(const QList<inputs::LinhaConfSQL> &, const QDate &, const QDate &)> mostraContas;

protected:
    void abreRun() override;
    void paraControles() override;

private:
    void dosControles();
    bool gradeParaParametros();
    void colunasParametros();
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rgf::TRGF04Impressao> m_run;
};
