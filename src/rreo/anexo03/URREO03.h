#pragma once
// RREO annex III dialog: the period and unit, the layout choice of Piauí,
// the FUNDEB option (SP), the audit court's method with its link panel (RO,
// PI), the help button and the print run, which lives in TRREO03Impressao;
// this form only mirrors its controls and shows what the run asks.
#include "rreo/anexo03/RREO03Impressao.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class TfrmAguardeVista;
namespace w284::ui {
class DBGrid;
}

class TFrmRREO03 : public QDialog, private rreo::IAnnexUi {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO03(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO03() override;

    // --- the form-driving protocol
    int Tag = 0;
    bool FecharForm = false;
    int varMes = -1;

    rreo::TRREO03Impressao &impressao() { return *m_run; }

    QComboBox *combomes;
    QRadioButton *unidade1, *unidade1000;
    QGroupBox *RG;                       // layout choice (state PI)
    QRadioButton *rgSTN, *rgTCE;
    QCheckBox *ckms, *chFundeb, *chRO;
    QLabel *lblPACS;
    QPushButton *BtnImprimir, *btncancel;
    QToolButton *spHelp;
    QProgressBar *progressoREC;
    // The link panel over the whole form.
    QWidget *rzPanelRO;
    QLabel *lblTituloAcordao, *lblObsAcordao;
    w284::ui::DBGrid *gridPAR;           // over cdsPAR: DESCRICAO (read-only), CONTAS
    QPushButton *btnFechar;              // "Voltar"
    // The wait form while a print runs (null otherwise).
    TfrmAguardeVista *aguarde() const { return m_aguarde; }
    bool emExecucao() const { return m_executando; }

    void BtnImprimirClick();
    void btncancelClick();
    void spHelpClick();
    void lblPACSClick();
    void btnFecharClick();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    // IAnnexUi
    void mostraAguarde(const QString &texto) override;
    void fechaAguarde() override;
    void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config) override;
    void fechaFormulario() override;
    void focaPeriodo() override;
    QString caminhoPlanilha() override;
    rreo::IWorkbookFiller *planilha() override;
    void cursorOcupado(bool ocupado) override;
    void progresso(int posicao, int total) override;
    void mostraAjuda(const QString &topico) override;

    void paraControles();   // run -> widgets
    void dosControles();    // widgets -> run

    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rreo::TRREO03Impressao> m_run;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    std::unique_ptr<TClientDataSet> m_cdsPAR;
    TfrmAguardeVista *m_aguarde = nullptr;
    bool m_mostrado = false;
    bool m_executando = false;
};

extern TFrmRREO03 *FrmRREO03;
