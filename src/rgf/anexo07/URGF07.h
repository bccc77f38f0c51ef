#pragma once
// The RGF annex VII dialog: period kind and period, unit, how the other
// annexes were produced (consolidated or by entity), the TCE-MS box, the
// PI layout choice; the print run (TRGF07Impressao) holds the logic.
#include "rgf/anexo07/RGF07Impressao.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TfrmAguardeVista;

class TFrmRGF07 : public QDialog, protected rreo::IAnnexUi {
    Q_OBJECT
public:
    explicit TFrmRGF07(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = {});
    ~TFrmRGF07() override;

    int Tag = 0;
    int varMes = -1;
    rgf::TRGF07Impressao &run() { return *m_run; }

    QButtonGroup *OP = nullptr, *grunid = nullptr, *RG = nullptr;
    QComboBox *comboQ = nullptr, *comboS = nullptr;
    QLabel *PnlRef = nullptr;
    QRadioButton *opConsolidado = nullptr, *opEntidade = nullptr;
    QCheckBox *ckms = nullptr;
    QPushButton *BtnImprimir = nullptr, *btncancel = nullptr;
    QProgressBar *progressoBarra = nullptr;

    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;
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
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rgf::TRGF07Impressao> m_run;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    TfrmAguardeVista *m_aguarde = nullptr;
    QWidget *m_grupoRG = nullptr;
    bool m_mostrado = false;
};
