#pragma once
// The DCA form "Preencher Planilha do  SICONFI": the workbook's path, the two
// boxes (preview, export) and the run; "Relacionamentos SICONFI" opens the
// relationships form. The main window's SICONFI items drive it.

#include "exports/siconfi/ExecucaoDCA.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TSQLConnection;

namespace siconfi {

class TFrmAnexo101siconfi : public QDialog, protected IExecucaoDCAUi {
public:
    TFrmAnexo101siconfi(TSQLConnection &conexao, rreo::IStoredTables &tabelas, QWidget *parent = nullptr);

    QLineEdit *edCaminho;
    QToolButton *spArquivo;
    QProgressBar *RzProgressBar1;
    QLabel *lblStatus;
    QLabel *lblLinha;
    QCheckBox *chPrint;
    QCheckBox *chExportar;
    QPushButton *btncalcula;
    QPushButton *BtnOpcoes;
    QPushButton *btncancel;

    // The run's choices that the main window's items fix.
    bool usaPlanoTCE = false;
    bool pcasp = false;
    QString pastaTD;

    void FormShow();
    ResultadoDCA btncalculaClick();
    void spArquivoClick();
    void BtnOpcoesClick();
    // Writes the path to ZORV.INI [PLANILHA] SICONFI.
    void gravaCaminho();

protected:
    bool perguntaRecalcular() override;
    void visualiza(std::shared_ptr<const rpt::Document> doc) override;
    void estado(const QString &t) override;
    void linha(const QString &folha, int linha) override;
    void abrePlanilha(const QString &caminho) override;
    void showEvent(QShowEvent *ev) override;

private:
    TSQLConnection &m_c;
    rreo::IStoredTables &m_tabelas;
};

// Registers the form with the main window's SICONFI items, the DCA print with
// the headless print tool and the publication pages with "Paginas".
void RegistraSiconfi();

} // namespace siconfi
