#pragma once
// The dialog shared by RGF annexes II and III: title, period kind and
// period, unit, the TCE-MS box, the previous year's RCL (state RO), the
// TCE-PI layout, progress, "Imprimir" and "Fechar"; the print run
// (TImpressaoRGFPeriodo) holds the logic. An annex adds its own controls to
// `extras` and its buttons beside "Imprimir".
#include "rgf/frame/ImpressaoRGF.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class TfrmAguardeVista;

class TFrmRGFPeriodo : public QDialog, protected rreo::IAnnexUi {
    Q_OBJECT
public:
    ~TFrmRGFPeriodo() override;

    int Tag = 0;
    int varMes = -1;

    QButtonGroup *OP = nullptr, *grunid = nullptr, *RG = nullptr;
    QComboBox *comboQ = nullptr, *comboS = nullptr;
    QCheckBox *ckms = nullptr;
    QGroupBox *grpRCL = nullptr, *grpRG = nullptr;
    QDoubleSpinBox *edRCL = nullptr;
    QPushButton *BtnImprimir = nullptr, *btncancel = nullptr;
    QProgressBar *progresso_ = nullptr;

    void BtnImprimirClick();

protected:
    // `titulo` the window's caption, `painel` the title panel's text, `memo`
    // the note, `layoutsPI` the two layouts of the state PI.
    TFrmRGFPeriodo(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto, const QString &nome,
                   const QString &titulo, const QString &painel, const QString &memo, const QStringList &layoutsPI);
    // Called once by the subclass after it made its run.
    void ligaRun(rgf::TImpressaoRGFPeriodo *run, std::function<bool()> imprime);

    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    virtual void paraControles();
    virtual void dosControles();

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

    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    QVBoxLayout *extras = nullptr;
    QHBoxLayout *botoes = nullptr;

private:
    rgf::TImpressaoRGFPeriodo *m_run = nullptr;
    std::function<bool()> m_imprime;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    TfrmAguardeVista *m_aguarde = nullptr;
    QString m_titulo;
    bool m_mostrado = false;
};
