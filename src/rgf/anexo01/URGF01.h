#pragma once
// The RGF annex I dialog: period kind and period, unit, the entity whose
// typed values apply, the state options (PASEP, AUDESP, FUNDEB, TCE-RO/PI),
// the entity choice at the year's last period, the history panel, and the
// print run (TRGF01Impressao), which holds the logic.
#include "rgf/anexo01/RGF01Impressao.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TfrmAguardeVista;

class TFrmRGF01 : public QDialog, public rgf::ChamadaRGF, protected rreo::IAnnexUi {
    Q_OBJECT
public:
    // The context defaults to the program's (`Tdm`).
    explicit TFrmRGF01(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF01() override;

    rgf::TRGF01Impressao &run() { return *m_run; }

    QButtonGroup *OP = nullptr, *grunid = nullptr, *RG = nullptr;
    QComboBox *comboQ = nullptr, *comboS = nullptr, *comboM = nullptr, *cmbEntidade = nullptr;
    QLabel *PnlRef = nullptr, *LMT = nullptr, *Memo1 = nullptr;
    // The programmes' links (RO, PI): the link under chRO, and the panel it
    // opens in place of the choices, with its grid and "Voltar".
    QLabel *lblPACS = nullptr, *lblTituloAcordao = nullptr, *lblObsAcordao = nullptr;
    QWidget *rzPanelRO = nullptr;
    QTableWidget *DBGInduso = nullptr;
    QPushButton *btnFechar = nullptr;
    QCheckBox *chPasep = nullptr, *chApuracao = nullptr, *chFundeb = nullptr, *chRO = nullptr, *chResumo = nullptr,
              *ckms = nullptr;
    QGroupBox *pnlConsolidado = nullptr, *Panel3 = nullptr, *grpRG = nullptr;
    QPushButton *btnConsolidado = nullptr, *btnPoder = nullptr, *BtnImprimir = nullptr, *btnCancel = nullptr,
                *BitBtn3 = nullptr;
    QProgressBar *progressoBarra = nullptr;
    QToolButton *spHelp = nullptr;
    QTableWidget *DBGrid1 = nullptr;

    void BtnImprimirClick();
    void BitBtn3Click();
    void lblPACSClick();
    void btnFecharClick();

protected:
    void showEvent(QShowEvent *e) override;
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

private:
    void paraControles();
    void dosControles();
    void executa(const std::function<bool()> &acao);
    void escolheEntidade(bool consolidado);
    void mostraHistorico();
    void historicoEditado(int linha, int coluna);
    QStackedWidget *m_paginas = nullptr;
    bool m_preenchendoHistorico = false;
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rgf::TRGF01Impressao> m_run;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    TfrmAguardeVista *m_aguarde = nullptr;
    bool m_mostrado = false;
};
