#pragma once
// The RGF annex VI dialog: the unit, the two print buttons (by application
// code, by source of funds), the chamber-choice panel of an executive, the
// TCE-MS box and the PI layout choice; the print run (TRGF06Impressao) holds
// the logic.
#include "rgf/anexo06/RGF06Impressao.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class TfrmAguardeVista;

class TFrmRGF06 : public QDialog, protected rreo::IAnnexUi {
    Q_OBJECT
public:
    explicit TFrmRGF06(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF06() override;

    int Tag = 0;
    rgf::TRGF06Impressao &run() { return *m_run; }

    QButtonGroup *grunid = nullptr, *RG = nullptr;
    QCheckBox *ckms = nullptr;
    QGroupBox *pnlConsolidado = nullptr;
    QPushButton *BitImpCA = nullptr, *BitImpFR = nullptr, *btnConsolidado = nullptr, *btnPoder = nullptr,
                *btncancel = nullptr;
    QProgressBar *progressoBarra = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void mostraAguarde(const QString &texto) override;
    void fechaAguarde() override;
    void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config) override;
    void fechaFormulario() override;
    void focaPeriodo() override {}
    QString caminhoPlanilha() override;
    rreo::IWorkbookFiller *planilha() override { return nullptr; }
    void cursorOcupado(bool ocupado) override;
    void progresso(int posicao, int total) override;

private:
    void paraControles();
    void dosControles();
    void executa(const std::function<bool()> &acao);
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rgf::TRGF06Impressao> m_run;
    TfrmAguardeVista *m_aguarde = nullptr;
    QWidget *m_grupoRG = nullptr;
    bool m_mostrado = false;
};
