#pragma once
// RREO annex III dialog: the period and unit, the layout choice of Piauí,
// the FUNDEB option (SP), the audit court's method with its link panel (RO,
// PI), the help button and the print run, which lives in TRREO03Impressao;
// this form only mirrors its controls and shows what the run asks.
#include "rreo/anexo03/RREO03Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class QGroupBox;
class QWidget;
namespace w284::ui {
class DBGrid;
}

class TFrmRREO03 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO03(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO03() override;

    rreo::TRREO03Impressao &impressao() { return *m_run; }

    QGroupBox *RG;                       // layout choice (state PI)
    QRadioButton *rgSTN, *rgTCE;
    QCheckBox *chFundeb, *chRO;
    QLabel *lblPACS;
    QProgressBar *progressoREC;
    // The link panel over the whole form.
    QWidget *rzPanelRO;
    QLabel *lblTituloAcordao, *lblObsAcordao;
    w284::ui::DBGrid *gridPAR;           // over cdsPAR: DESCRICAO (read-only), CONTAS
    QPushButton *btnFechar;              // "Voltar"

    void lblPACSClick();
    void btnFecharClick();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paraControles() override;   // run -> widgets
    void dosControles() override;    // widgets -> run
    void aoMostrar() override;

private:
    rreo::TRREO03Impressao *m_run;
    std::unique_ptr<TClientDataSet> m_cdsPAR;
};

extern TFrmRREO03 *FrmRREO03;
