#pragma once
// What every RREO annex dialog has in common: the title, the period box, the
// unit, the TCE-MS export box, the print and close buttons, the progress bar,
// the wait form and the form-driving protocol, all mirroring a print run
// (TAnnexRun), which holds the logic. An annex form adds its own options
// between the unit and the export box and mirrors their state in its
// paraControles / dosControles overrides.
#include "rreo/frame/AnnexRun.h"

#include <QDialog>

#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class TfrmAguardeVista;

class TFrmAnexoRREO : public QDialog, protected rreo::IAnnexUi {
    Q_OBJECT
public:
    ~TFrmAnexoRREO() override;

    // --- the form-driving protocol
    int Tag = 0;
    bool FecharForm = false;
    int varMes = -1;

    QComboBox *combomes = nullptr;
    QRadioButton *unidade1 = nullptr, *unidade1000 = nullptr;
    QCheckBox *ckms = nullptr;
    // The sixth-bimester option; null on forms without it.
    QCheckBox *chValor = nullptr;
    QPushButton *BtnImprimir = nullptr, *btncancel = nullptr;
    // The help button; null on forms without it.
    QToolButton *spHelp = nullptr;
    // The wait form while a print runs (null before the first).
    TfrmAguardeVista *aguarde() const { return m_aguarde; }
    bool emExecucao() const { return m_executando; }
    // The width the window's title needs in a title bar, its buttons included.
    int larguraTitulo() const;

    void BtnImprimirClick();
    void btncancelClick();
    void spHelpClick();

protected:
    // `titulo` is the window title before the regulation is appended
    // ("RREO - Anexo II"). The context defaults to the program's (`Tdm`).
    TFrmAnexoRREO(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto, const QString &nome,
                  const QString &titulo);

    // The form's run, made on this form's context and UI; the form keeps the
    // typed pointer.
    template <class Run>
    Run *criaRun()
    {
        auto run = std::make_unique<Run>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
        Run *tipado = run.get();
        m_runBase = std::move(run);
        return tipado;
    }

    // Building, in order: criaControles (title, period, unit and the layout up
    // to them), the form's own widgets (adicionaOpcao / layout()), then
    // concluiControles (export box, bars, buttons; the run's FormCreate).
    void criaControles(const QString &tituloPainel, bool comAjuda = false);
    QCheckBox *criaChValor();
    QProgressBar *criaBarra(const QString &nome, int maximo);
    void adicionaOpcao(QWidget *w);
    QVBoxLayout *corpo() const { return m_corpo; }
    // `barra` receives the run's progress in `progresso`.
    void concluiControles(std::initializer_list<QProgressBar *> barras, QProgressBar *barra);

    // run -> widgets and widgets -> run; overrides call these first.
    virtual void paraControles();
    virtual void dosControles();
    // After the first show applied the mode (the form's own placing).
    virtual void aoMostrar() {}
    // Whether the window title gets the regulation appended when shown
    // (annexes VI and XIII keep their own title).
    bool m_tituloComPortaria = true;

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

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
    void mostraAjuda(const QString &topico) override;

    // Lets the wait form and the bars repaint while the run holds the main
    // thread; clicks and keys wait until the run ends.
    static void redesenha();

private:
    rreo::TAnnexRun &run() { return *m_runBase; }

    QString m_titulo;
    std::unique_ptr<rreo::TContextoAnexo> m_ctx;
    std::unique_ptr<rreo::TAnnexRun> m_runBase;
    std::unique_ptr<rreo::IWorkbookFiller> m_planilha;
    QVBoxLayout *m_corpo = nullptr;
    QProgressBar *m_barra = nullptr;
    TfrmAguardeVista *m_aguarde = nullptr;
    bool m_mostrado = false;
    bool m_executando = false;
};
