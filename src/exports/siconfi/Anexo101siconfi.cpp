/*
 * Runs the SICONFI annual balance (DCA Annex I) from a dialog or from the batch print, both
 * through ExecutaDCA. The dialog copies its controls into an options record and passes itself as
 * the run's user interface, so questions, progress, preview and the finished workbook come back as
 * calls on the form. Plan, PCASP and folder fields must be set after construction and before a
 * run. The batch path has no window: it passes UiSemJanelaDCA and keeps its table changes in an
 * atomic execution that is concluded at the end.
 */
#include "exports/siconfi/Anexo101siconfi.h"

#include "exports/siconfi/URelacionar.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogoArquivo.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/Messages.h"
#include "platform/workbook/DesktopOpen.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Dialogos.h"
#include "shell/Fundo.h"
#include "shell/EstadoPrincipal.h"
#include "shell/RegistroFormularios.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace siconfi {

using w284::ini::IniFile;

namespace {

QString arquivoIni() { return PASTA_INI() + QStringLiteral("ZORV.INI"); }

} // namespace

TFrmAnexo101siconfi::~TFrmAnexo101siconfi() = default;

// The form works on the caller's connection and tables, so both must outlive it. It reads no
// settings here; the stored path arrives in FormShow.
TFrmAnexo101siconfi::TFrmAnexo101siconfi(TSQLConnection &conexao, rreo::IStoredTables &tabelas, QWidget *parent)
    : QDialog(parent), m_c(conexao), m_tabelas(tabelas)
{
    setObjectName(QStringLiteral("FrmAnexo101siconfi"));
    setWindowTitle(QStringLiteral("SICONFI"));
    // With CustomizeWindowHint, Qt draws only the decorations named here: a title, but no close
    // button or system menu. The Fechar button is the visible way out, and habilita can disable
    // it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(640, 360);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Preencher Planilha do  SICONFI"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    v->addWidget(titulo);
    auto *faixa = new QHBoxLayout;
    for (const char *t : {"BALANÇO ANUAL (DCA)", "VERSÃO: v3", "Periodo único anual"})
        faixa->addWidget(new QLabel(QString::fromUtf8(t), this));
    v->addLayout(faixa);

    auto *grupo = new QGroupBox(QStringLiteral(" Informe o Caminho da Planilha do SICONFI"), this);
    auto *g = new QHBoxLayout(grupo);
    // A starting text only: FormShow replaces it when the INI file exists. The direct print never
    // shows the form, so there it stays as it is.
    edCaminho = new QLineEdit(QStringLiteral("C:\\"), grupo);
    spArquivo = new QToolButton(grupo);
    spArquivo->setText(QStringLiteral("..."));
    g->addWidget(edCaminho, 1);
    g->addWidget(spArquivo);
    v->addWidget(grupo);

    RzProgressBar1 = new QProgressBar(this);
    v->addWidget(RzProgressBar1);
    auto *estados = new QHBoxLayout;
    lblStatus = new QLabel(QStringLiteral("..."), this);
    lblLinha = new QLabel(QStringLiteral("..."), this);
    QFont n = lblStatus->font();
    n.setBold(true);
    lblStatus->setFont(n);
    lblLinha->setFont(n);
    // Room for a workbook's last row: the row is shown while the layout
    // has no chance to widen the label to it.
    lblLinha->setMinimumWidth(QFontMetrics(n).horizontalAdvance(QStringLiteral("0000000")));
    lblLinha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    estados->addWidget(lblStatus, 1);
    estados->addWidget(lblLinha);
    v->addLayout(estados);
    chPrint = new QCheckBox(QStringLiteral("Visualizar Impressão do Relatório"), this);
    chExportar = new QCheckBox(QStringLiteral("Exportar para Planilha do SICONFI"), this);
    v->addWidget(chPrint);
    v->addWidget(chExportar);
    auto *botoes = new QHBoxLayout;
    btncalcula = new QPushButton(QStringLiteral("Preencher Planilha"), this);
    BtnOpcoes = new QPushButton(QStringLiteral("Relacionamentos SICONFI"), this);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(btncalcula);
    botoes->addWidget(BtnOpcoes);
    botoes->addStretch();
    botoes->addWidget(btncancel);
    v->addLayout(botoes);

    // Opening the workbook goes through a replaceable function; abrePlanilha counts an empty one
    // as "not opened".
    abreNoDesktop = [](const QString &caminho) { return w284::workbook::openWithDesktop(caminho); };

    connect(btncalcula, &QPushButton::clicked, this, [this] { btncalculaClick(); });
    connect(BtnOpcoes, &QPushButton::clicked, this, [this] { BtnOpcoesClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(spArquivo, &QToolButton::clicked, this, [this] { spArquivoClick(); });
}

// Qt sends a show event on each showing, so FormShow can run more than once and must stand
// repetition.
void TFrmAnexo101siconfi::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    FormShow();
}

void TFrmAnexo101siconfi::FormShow()
{
    if (!QFileInfo(arquivoIni()).isFile())
        return;
    const QString caminho = IniFile(arquivoIni()).readString(QStringLiteral("PLANILHA"), QStringLiteral("SICONFI"));
    edCaminho->setText(caminho);
    // The box is only ever ticked here, never cleared, so a choice made by the caller before exec
    // survives a missing workbook.
    if (!caminho.isEmpty() && QFileInfo(caminho).isFile())
        chExportar->setChecked(true);
}

// Called only after a file is picked in the dialog; a path typed by hand is used by the run but
// not stored by it.
void TFrmAnexo101siconfi::gravaCaminho()
{
    IniFile ini(arquivoIni());
    ini.writeString(QStringLiteral("PLANILHA"), QStringLiteral("SICONFI"), edCaminho->text());
}

void TFrmAnexo101siconfi::spArquivoClick()
{
    const QString arq = w284::ui::arquivoParaAbrir(this, QStringLiteral("Planilha do SICONFI"), edCaminho->text(),
                                                   w284::ui::kFiltroPlanilhasExcel);
    // An empty name means the choice was cancelled: the text and the INI keep the earlier path.
    if (arq.isEmpty())
        return;
    edCaminho->setText(arq);
    edCaminho->setEnabled(true);
    gravaCaminho();
    if (QFileInfo(arq).isFile())
        chExportar->setChecked(true);
    edCaminho->setFocus();
}

void TFrmAnexo101siconfi::BtnOpcoesClick()
{
    if (const auto p = VerificaFinalizacao(m_c, pcasp)) {
        w284::ui::message(w284::ui::MessageKind::Erro, p->texto, w284::ui::mbOK, p->titulo);
        return;
    }
    int exercicio = 0;
    LeCabecalhoDCA(m_c, &exercicio);
    // The plain pointer is needed because MOSTRA_MODAL_FUNDO takes the pointer by reference. The
    // unique_ptr deletes the form when this method ends, rather than leaving one more child on
    // this dialog at each click; deleting a child also detaches it from its Qt parent.
    QDialog *f = new TFRelacionar(m_c, exercicio, pastaTD, pcasp, this);
    const std::unique_ptr<QDialog> dono(f);
    MOSTRA_MODAL_FUNDO(f);
}

// Only the buttons are switched. The path and the boxes stay enabled, but the run has already
// copied their values.
void TFrmAnexo101siconfi::habilita(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(btncalcula), static_cast<QWidget *>(BtnOpcoes), static_cast<QWidget *>(btncancel)})
        w->setEnabled(sim);
}

ResultadoDCA TFrmAnexo101siconfi::btncalculaClick()
{
    OpcoesDCA o;
    o.imprimir = chPrint->isChecked();
    o.exportar = chExportar->isChecked();
    o.planilha = edCaminho->text();
    const ResultadoDCA r = ExecutaDCA(m_c, m_tabelas, usaPlanoTCE, pcasp, o, *this);
    // The cursor is popped only if inicio pushed one. A run refused before that point would
    // otherwise take away a cursor set by someone else.
    if (m_cursor)
        QApplication::restoreOverrideCursor();
    m_cursor = false;
    habilita(true);
    return r;
}

void TFrmAnexo101siconfi::inicio()
{
    // The closing check has passed: from here to the run's end the form cannot be left.
    habilita(false);
    // Qt stacks override cursors: this push is undone by btncalculaClick, with m_cursor as the
    // reminder. Callbacks that show a window in between must pop and push in pairs to keep the
    // depth at one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursor = true;
}

bool TFrmAnexo101siconfi::perguntaRecalcular()
{
    // The wait cursor is lifted while the user answers. Anything but Yes, including a closed box,
    // counts as no.
    QApplication::restoreOverrideCursor();
    const int r = w284::ui::message(w284::ui::MessageKind::Confirmacao, QStringLiteral("Deseja recalcular Relatório?"),
                                    w284::ui::mbYes | w284::ui::mbNo, QStringLiteral("Calcular?"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return r == w284::ui::mrYes;
}

void TFrmAnexo101siconfi::calculando(bool inicio)
{
    if (!inicio) {
        m_calculando.reset();
        return;
    }
    // CRIA_AGUARDE hands the box back through the pointer, and m_calculando then owns it until the
    // call with false.
    QWidget *caixa = nullptr;
    CRIA_AGUARDE(caixa);
    m_calculando.reset(caixa);
}

void TFrmAnexo101siconfi::visualiza(std::shared_ptr<const rpt::Document> doc)
{
    QApplication::restoreOverrideCursor();
    // A local copy, so the PDF name set for this report does not reach other previews.
    ConfiguracaoVisualizacao config = CONFIGURACAO_VISUALIZACAO();
    config.arquivoPdf = QStringLiteral("DCA_ANEXO_I.PDF");
    VISUALIZA_RELATORIO(std::move(doc), config);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFrmAnexo101siconfi::estado(const QString &t)
{
    lblStatus->setText(t);
    w284::ui::paintPending();
}

void TFrmAnexo101siconfi::verificando(bool inicio)
{
    if (!inicio) {
        m_aguarde.reset();
        w284::ui::paintPending(); // the form where the wait form was
        return;
    }
    m_aguarde = std::make_unique<TfrmAguardeVista>(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(QStringLiteral("Aguarde...\rVerificando Relacionamentos")));
    w284::ui::showAndPaint(m_aguarde.get());
}

void TFrmAnexo101siconfi::linha(const ProgressoPlanilha &p)
{
    // Painted as it changes: the filling itself never returns to the event loop.
    if (p.feitas == 0) {
        lblStatus->setText(QStringLiteral("Exportando DCA-Anexo I-") + p.letras);
        // A range of 0 to 0 would turn the bar into Qt's endless busy display, so an empty sheet
        // gets 0 to 1.
        RzProgressBar1->setRange(0, std::max(1, p.total));
        RzProgressBar1->setValue(0);
    } else {
        lblLinha->setText(QString::number(p.linha));
        // QProgressBar ignores a value above its maximum, so it is capped: with a total of 40, a
        // count of 41 shows 40 instead of leaving the bar where it was.
        RzProgressBar1->setValue(std::min(p.feitas, RzProgressBar1->maximum()));
    }
    w284::ui::paintPending();
}

void TFrmAnexo101siconfi::abrePlanilha(const QString &caminho)
{
    RzProgressBar1->setValue(RzProgressBar1->maximum());
    // The callback holds the path by reference, so it is valid only until this method returns. It
    // opens the local path and ignores the URL it is given.
    ENTREGA_AO_DESKTOP(QUrl::fromLocalFile(caminho),
                       QStringLiteral("A planilha do SICONFI foi preenchida e gravada em:\r%1\r\r"
                                      "Abra-a no seu programa de planilhas para conferir.")
                           .arg(QDir::toNativeSeparators(caminho)),
                       [this, &caminho](const QUrl &) { return abreNoDesktop && abreNoDesktop(caminho); });
}

namespace {

// The main window's items: the variant and the trial balance were checked there.
void abreDca(QWidget *dono, bool imprimir)
{
    if (!dm)
        return;
    TSQLConnection &c = dm->Conexao;
    // Static, so one object serves every opening and outlives each form that refers to it.
    static rreo::TTabelasTdm tabelas;
    TFrmAnexo101siconfi f(c, tabelas, dono);
    f.usaPlanoTCE = UsaPlanoTCE == QLatin1String("S");
    f.pcasp = dm->PLANO_PCASP();
    f.pastaTD = RETORNA_DIRETORIO(QStringLiteral("TD"));
    // Printing clicks the button on a form that is never shown. FormShow therefore does not run
    // and cannot tick the export box again.
    if (imprimir) {
        f.chPrint->setChecked(true);
        f.chExportar->setChecked(false);
        f.btncalculaClick();
        return;
    }
    f.chPrint->setChecked(false);
    f.chExportar->setChecked(true);
    f.exec();
}

} // namespace

// Must run before the menu items or the batch print look these names up; the strings are the keys
// and must match the callers' spelling.
void RegistraSiconfi()
{
    formularios::REGISTRA_ACAO(QStringLiteral("FrmAnexo101siconfi.Imprimir"), [](QWidget *dono) { abreDca(dono, true); });
    formularios::REGISTRA_ACAO(QStringLiteral("FrmAnexo101siconfi.Planilha"), [](QWidget *dono) { abreDca(dono, false); });
    // The batch print: rebuilt without asking, the PDF in the exercise's publication folder.
    rreo::RegistraExecucaoAnexo(QStringLiteral("DCA"), [](const rreo::PedidoAnexo &, rreo::TContextoAnexo &ctx, rreo::IAnnexUi &) {
        // Returned untouched when a check below refuses the run.
        rreo::ResultadoAnexo r;
        TSQLConnection &c = ctx.conexao();
        int exercicio = 0;
        LeCabecalhoDCA(c, &exercicio);
        const QString pasta = ctx.pastaPdf(QString::number(exercicio));
        QDir().mkpath(pasta);
        OpcoesDCA o;
        o.recalcular = true;
        o.pdf = pasta + QStringLiteral("DCA_ANEXO_I.PDF");
        UiSemJanelaDCA ui;
        const bool usaTce = UsaPlanoTceDe(c);
        // The dialog leaves this check to the main window; the batch print does not pass there, so
        // it checks for itself before any table work starts.
        if (usaTce && !TemBalancete14(c)) {
            w284::ui::informacao(MensagemSemBalancete14());
            return r;
        }
        // Stays false when CADCLI has no row. Trimming lets a padded "S " count as "S"; any other
        // text, or an empty one, gives false.
        bool pcasp = false;
        rreo::PercorreConsulta(c, QStringLiteral("SELECT FIRST 1 PCASP FROM CADCLI"), static_cast<int *>(nullptr),
                               [&](TSQLQuery &q) { pcasp = q.Fields().at(0)->AsString().trimmed() == u"S"; });
        // Created after the checks, so a refusal leaves no execution open. The run writes to
        // alteracoes() instead of the stored tables, and conclui is left to ConcluiDCA.
        rreo::TExecucaoAtomica execucao(ctx);
        ResultadoDCA d = ExecutaDCA(c, execucao.alteracoes(), usaTce, pcasp, o, ui);
        ConcluiDCA(d, [&] { execucao.conclui(); });
        // Read after ConcluiDCA, so the result is not reported before the concluding step has had
        // its turn. The PDF path is filled in only for a completed run.
        r.concluido = d.concluido;
        if (d.concluido)
            r.pdf = o.pdf;
        return r;
    });
}

} // namespace siconfi
