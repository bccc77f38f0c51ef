#pragma once
// RREO annex XII dialog: the period and unit, the SUS link of the health
// parameters with its lookup, the link lists' panel, the intra-budget and
// percentage options and "Parâmetros", which shows the minimum-percentage
// grid; the print run lives in TRREO12Impressao.
#include "rreo/anexo12/RREO12Impressao.h"
#include "rreo/frame/UFrmAnexoRREO.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
namespace w284::ui {
class DBGrid;
}

class TFrmRREO12 : public TFrmAnexoRREO {
    Q_OBJECT
public:
    explicit TFrmRREO12(QWidget *parent = nullptr, std::unique_ptr<rreo::TContextoAnexo> contexto = nullptr);
    ~TFrmRREO12() override;

    rreo::TRREO12Impressao &impressao() { return *m_run; }

    QGroupBox *PAINELVINCULO = nullptr;
    QLineEdit *editvincpre = nullptr, *editvinccod = nullptr;
    QLabel *LGRUPO = nullptr, *LCODIGO = nullptr;
    QPushButton *btnconsultaPre = nullptr, *RzBitBtn1 = nullptr, *BitBtn1 = nullptr;
    QCheckBox *chINTRA = nullptr, *ChPercentual = nullptr;
    QWidget *pnlVinculos = nullptr, *panelsaude = nullptr;
    QTabWidget *abas = nullptr;
    w284::ui::DBGrid *DBGridVinculo = nullptr, *DBGridAcoes = nullptr, *DBGrid = nullptr;
    QProgressBar *progresso = nullptr;

    void btnconsultaPreClick();
    void editvincpreExit();
    void RzBitBtn1Click();
    void RzBitBtn2Click(); // "Voltar"
    void RzBitBtn3Click(); // "Remover"
    void BitBtn1Click();   // "Parâmetros"
    // The lookup for a row of one of the lists.
    void reticencias(bool sus);

protected:
    void paraControles() override;
    void dosControles() override;
    void closeEvent(QCloseEvent *e) override;

private:
    rreo::TRREO12Impressao *m_run;
};

extern TFrmRREO12 *FrmRREO12;
