#pragma once
// The dialog shared by RGF annexes II and III: title, period kind and
// period, unit, the TCE-MS box, the previous year's RCL (state RO), the
// TCE-PI layout, progress, "Imprimir" and "Fechar"; the print run
// (TImpressaoRGFPeriodo) holds the logic. An annex adds its own controls to
// `extras` and its buttons beside "Imprimir".
#include "rgf/frame/FormControlesRGF.h"
#include "rgf/frame/ImpressaoRGF.h"

#include <memory>

class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class TFrmRGFPeriodo : public rgf::TFormControlesRGF, public rgf::ChamadaRGF {
    Q_OBJECT
public:
    ~TFrmRGFPeriodo() override;

    QGroupBox *grpRCL = nullptr;
    QDoubleSpinBox *edRCL = nullptr;
    QPushButton *BtnImprimir = nullptr, *btncancel = nullptr;
    QProgressBar *progresso_ = nullptr;

    void BtnImprimirClick();

protected:
    // `anexo` the annex's number (its help topic), `titulo` the window's
    // caption, `painel` the title panel's text, `memo`
    // the note, `layoutsPI` the two layouts of the state PI.
    TFrmRGFPeriodo(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto, int anexo, const QString &nome,
                   const QString &titulo, const QString &painel, const QString &memo, const QStringList &layoutsPI);
    // Called once by the subclass after it made its run.
    void ligaRun(rgf::TImpressaoRGFPeriodo *run);

    void abreRun() override;
    void done(int r) override;
    void paraControles() override;
    virtual void dosControles();

    // The run's own closing (an export's print-and-close) ends the dialog
    // directly, past done()'s closing steps.
    void fechaFormulario() override;

    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    QVBoxLayout *extras = nullptr;
    QHBoxLayout *botoes = nullptr;

private:
    rgf::TImpressaoRGFPeriodo *m_run = nullptr;
};
