#pragma once
// The DCA form "Preencher Planilha do  SICONFI": the workbook's path, the two
// boxes (preview, export) and the run; "Relacionamentos SICONFI" opens the
// relationships form. The main window's SICONFI items drive it.

#include "exports/siconfi/ExecucaoDCA.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class TfrmAguardeVista;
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
    ~TFrmAnexo101siconfi() override;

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
    // Hands the filled copy to the desktop; false when nothing took it (tests replace it).
    std::function<bool(const QString &)> abreNoDesktop;

    void FormShow();
    ResultadoDCA btncalculaClick();
    void spArquivoClick();
    void BtnOpcoesClick();
    // Writes the path to ZORV.INI [PLANILHA] SICONFI.
    void gravaCaminho();

protected:
    void inicio() override;
    bool perguntaRecalcular() override;
    void calculando(bool inicio) override;
    void visualiza(std::shared_ptr<const rpt::Document> doc) override;
    void estado(const QString &t) override;
    void verificando(bool inicio) override;
    void linha(const ProgressoPlanilha &p) override;
    void abrePlanilha(const QString &caminho) override;
    void showEvent(QShowEvent *ev) override;

private:
    void habilita(bool sim);

    TSQLConnection &m_c;
    rreo::IStoredTables &m_tabelas;
    bool m_cursor = false;
    std::unique_ptr<QWidget> m_calculando;       // "Aguarde por favor!"
    std::unique_ptr<TfrmAguardeVista> m_aguarde; // while the relationships are checked
};

// Registers the form with the main window's SICONFI items, the DCA print with
// the headless print tool and the publication pages with "Paginas".
void RegistraSiconfi();

} // namespace siconfi
