#pragma once
// RREO annex II dialog: the period and unit, the sixth bimester's
// empenhado-como-liquidado option and the print run, which lives in
// TRREO01Impressao; this form only mirrors its controls and shows what the
// run asks.
#include "rreo/anexo01/RREO01Impressao.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TfrmAguardeVista;

class TFrmRREO01 : public QDialog, private rreo::IAnnexUi {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRREO01(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO01() override;

    // --- the form-driving protocol
    int Tag = 0;
    bool FecharForm = false;
    int varMes = -1;

    rreo::TRREO01Impressao &impressao() { return *m_run; }

    QComboBox *combomes;
    QRadioButton *unidade1, *unidade1000;
    QCheckBox *ckms, *chValor, *chRecIntra, *chDespIntra;
    QPushButton *BtnImprimir, *btncancel;
    QProgressBar *progressoREC, *progressoDES;
    bool emExecucao() const { return m_executando; }

    void BtnImprimirClick();
    void btncancelClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void mostraAguarde(const QString &texto) override;
    void fechaAguarde() override;
    void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config) override;
    void fechaFormulario() override;
    void focaPeriodo() override;
    QString caminhoPlanilha() override;
    rreo::IWorkbookFiller *planilha() override;
    void cursorOcupado(bool ocupado) override;
    void progresso(int posicao, int total) override;

    void paraControles();
    void dosControles();

    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rreo::TRREO01Impressao> m_run;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    TfrmAguardeVista *m_aguarde = nullptr;
    bool m_mostrado = false;
    bool m_executando = false;
};

extern TFrmRREO01 *FrmRREO01;
