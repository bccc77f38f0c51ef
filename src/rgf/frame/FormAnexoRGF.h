#pragma once
// What the RGF annex dialogs do for their print runs: the wait form, the
// preview, closing themselves, the Maranhão workbook of the RGF list, the
// hourglass and the progress bar. An annex dialog derives from it, builds its
// widgets and hands itself to its run as the run's UI.
#include "rreo/frame/AnnexRun.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QHBoxLayout;
class QProgressBar;
class QToolButton;
class TfrmAguardeVista;

namespace rgf {

// An annex dialog's title panel ("PnTitulo", bold and larger) and, for
// annexes 1 to 6, the help button at its right ("spHelp", kept in `spHelp`):
// the shared help form, with the annex's topic read at each click.
QHBoxLayout *CriaTituloRGF(QWidget *dono, const QString &texto, int anexoAjuda, QToolButton **spHelp);

class TFormAnexoRGF : public QDialog, public rreo::IAnnexUi {
    Q_OBJECT
public:
    TFormAnexoRGF(QWidget *parent, const QString &nome, const QString &titulo);
    ~TFormAnexoRGF() override;

    QToolButton *spHelp = nullptr; // annexes with a help topic

protected:
    // The caption the dialog was made with ("RGF - Anexo IV").
    const QString &titulo() const { return m_titulo; }
    // The title row; `anexoAjuda` 0: no help button.
    QHBoxLayout *criaTitulo(const QString &texto, int anexoAjuda) { return CriaTituloRGF(this, texto, anexoAjuda, &spHelp); }
    void mostraAguarde(const QString &texto) override;
    void fechaAguarde() override;
    void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config) override;
    void fechaFormulario() override;
    void focaPeriodo() override;
    QString caminhoPlanilha() override;
    rreo::IWorkbookFiller *planilha() override;
    void cursorOcupado(bool ocupado) override;
    void progresso(int posicao, int total) override;

    // Set by the derived dialog: the bar the runs advance and the box that
    // takes the focus when no period was chosen.
    QProgressBar *barraProgresso = nullptr;
    QComboBox *comboPeriodo = nullptr;

private:
    QString m_titulo;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    TfrmAguardeVista *m_aguarde = nullptr;
};

} // namespace rgf
