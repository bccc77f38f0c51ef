#pragma once
// RREO annex III dialog: the period and unit, the FUNDEB option (SP), the
// audit court's method with its link panel (RO, PI) and the print run, which
// lives in TRREO03Impressao; this form only mirrors its controls.
#include "rreo/anexo03/RREO03Impressao.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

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
    QCheckBox *ckms, *chFundeb, *chRO;
    QLabel *lblPACS;
    QPushButton *BtnImprimir, *btncancel;
    QProgressBar *progressoREC;

    void BtnImprimirClick();
    void btncancelClick();
    void lblPACSClick();

protected:
    void showEvent(QShowEvent *e) override;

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

    void paraControles();   // run -> widgets
    void dosControles();    // widgets -> run

    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rreo::TRREO03Impressao> m_run;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    QWidget *m_aguarde = nullptr;
    QLabel *m_aguardeTexto = nullptr;
    bool m_mostrado = false;
};

extern TFrmRREO03 *FrmRREO03;
