/*
 * Shows an annex's print dialog and serves as the screen of the run behind it. The run's state
 * lives in its `c` record: dosControles() copies the widgets into it before a handler runs, and
 * paraControles() copies it back where the handler may have changed it. A form is built by
 * criaControles(), then its own options and bars, then concluiControles(), which starts the run's
 * FormCreate. While a print is going, m_executando keeps the form open and refuses a second print.
 */
#include "rreo/frame/UFrmAnexoRREO.h"

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"

#include "platform/ui/LarguraTitulo.h"
#include "shell/BaseDados.h"
#include "shell/Dialogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


// The form owns its context; when the caller gives none, it makes a TContextoTdm.
TFrmAnexoRREO::TFrmAnexoRREO(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto, const QString &nome,
                             const QString &titulo)
    : QDialog(parent), m_titulo(titulo),
      m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(nome);
    setWindowTitle(titulo);
}

TFrmAnexoRREO::~TFrmAnexoRREO() { delete m_aguarde; }

// Lets pending paints and timers through while a print occupies the thread. Clicks and keys are
// not lost: Qt holds them until events are next processed without this flag.
void TFrmAnexoRREO::redesenha() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TFrmAnexoRREO::criaControles(const QString &tituloPainel, bool comAjuda)
{
    auto *titulo = new QLabel(tituloPainel, this);
    titulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);

    // The layout is made here, so adicionaOpcao() and concluiControles() can only be called
    // afterwards.
    m_corpo = new QVBoxLayout(this);
    if (comAjuda) {
        spHelp = new QToolButton(this);
        spHelp->setObjectName(QStringLiteral("spHelp"));
        spHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
        spHelp->setToolTip(QStringLiteral("Ajuda"));
        auto *topo = new QHBoxLayout;
        topo->addWidget(titulo, 1);
        topo->addWidget(spHelp);
        m_corpo->addLayout(topo);
        connect(spHelp, &QToolButton::clicked, this, &TFrmAnexoRREO::spHelpClick);
    } else {
        m_corpo->addWidget(titulo);
    }

    auto *grpPeriodo = new QGroupBox(QStringLiteral("Bimestre de Referência"), this);
    combomes = new QComboBox(grpPeriodo);
    combomes->setObjectName(QStringLiteral("combomes"));
    combomes->addItems(run().itensPeriodo());
    // An index of -1 leaves the period blank until the run or the user sets one.
    combomes->setCurrentIndex(-1);
    (new QVBoxLayout(grpPeriodo))->addWidget(combomes);
    m_corpo->addWidget(grpPeriodo);

    auto *grunid = new QGroupBox(QStringLiteral("Unidade"), this);
    grunid->setObjectName(QStringLiteral("grunid"));
    unidade1 = new QRadioButton(QStringLiteral("R$1"), grunid);
    unidade1000 = new QRadioButton(QStringLiteral("R$1000"), grunid);
    unidade1->setChecked(true);
    auto *lu = new QHBoxLayout(grunid);
    lu->addWidget(unidade1);
    lu->addWidget(unidade1000);
    m_corpo->addWidget(grunid);

    // Only created here; concluiControles() puts it in the layout, so that a form's own options
    // come above it.
    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    ckms->setObjectName(QStringLiteral("ckms"));
}

// The caller must place the box with adicionaOpcao(). It is optional, which is why paraControles()
// and dosControles() test chValor for null.
QCheckBox *TFrmAnexoRREO::criaChValor()
{
    chValor = new QCheckBox(QStringLiteral("Considerar o Empenhado como Liquidado"), this);
    chValor->setObjectName(QStringLiteral("chValor"));
    return chValor;
}

QProgressBar *TFrmAnexoRREO::criaBarra(const QString &nome, int maximo)
{
    auto *barra = new QProgressBar(this);
    barra->setObjectName(nome);
    barra->setRange(0, maximo);
    barra->setValue(0);
    return barra;
}

void TFrmAnexoRREO::adicionaOpcao(QWidget *w) { m_corpo->addWidget(w); }

void TFrmAnexoRREO::concluiControles(std::initializer_list<QProgressBar *> barras, QProgressBar *barra)
{
    // Every bar in `barras` is laid out, but progresso() moves only this one; with null it does
    // nothing.
    m_barra = barra;
    m_corpo->addWidget(ckms);
    for (QProgressBar *b : barras)
        m_corpo->addWidget(b);

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    m_corpo->addLayout(botoes);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmAnexoRREO::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, &TFrmAnexoRREO::btncancelClick);
    // Only the user's choice of a period runs the change handler.
    connect(combomes, &QComboBox::activated, this, [this](int) {
        // The handler must see the period just picked, so the widgets are read first; what it
        // changes in `c` is then shown. Setting the index from code does not emit activated, so
        // paraControles() cannot start the handler again.
        dosControles();
        run().combomesChange();
        paraControles();
    });

    // Comes last because paraControles() uses the period, unit and export controls without testing
    // them.
    run().FormCreate();
    paraControles();
}

void TFrmAnexoRREO::paraControles()
{
    const auto &c = run().c;
    combomes->setCurrentIndex(c.combomes);
    combomes->setEnabled(c.combomesHabilitado);
    (c.grunid == 1 ? unidade1000 : unidade1)->setChecked(true);
    unidade1->setEnabled(c.grunidHabilitado);
    unidade1000->setEnabled(c.grunidHabilitado);
    ckms->setChecked(c.ckms);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setEnabled(c.ckmsHabilitado);
    if (chValor) {
        chValor->setChecked(c.chValor);
        chValor->setVisible(c.chValorVisivel);
        chValor->setEnabled(c.chValorHabilitado);
    }
}

// Reads back only what the user can change; visibility and enabling are decided by the run and
// flow one way, through paraControles().
void TFrmAnexoRREO::dosControles()
{
    auto &c = run().c;
    c.combomes = combomes->currentIndex();
    c.grunid = unidade1000->isChecked() ? 1 : 0;
    c.ckms = ckms->isChecked();
    if (chValor)
        c.chValor = chValor->isChecked();
}

void TFrmAnexoRREO::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog is shown again, but the run's FormShow must
    // happen once.
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(m_tituloComPortaria ? m_titulo + QStringLiteral(" - ") + TituloPortaria : m_titulo);
    w284::ui::cabeTitulo(*this);
    // Tag, varMes and the control values are handed over before FormShow, so that the run starts
    // from what the caller preset on the form.
    dosControles();
    run().Tag = Tag;
    run().varMes = varMes;
    // The print-and-close of a TCE-MS run happens once the dialog's loop runs.
    const bool imprimeAoMostrar = Tag == 1 && FecharForm;
    run().FecharForm = false;
    run().FormShow();
    paraControles();
    aoMostrar();
    if (imprimeAoMostrar)
        QTimer::singleShot(0, this, [this] {
            // BtnImprimirClick() returns when the run's print handler does, so closing is
            // requested only after that.
            BtnImprimirClick();
            fechaFormulario();
        });
}

int TFrmAnexoRREO::larguraTitulo() const { return w284::ui::larguraTitulo(*this); }

// While a print runs the form stays: its run holds the tables and the wait form.
void TFrmAnexoRREO::closeEvent(QCloseEvent *e)
{
    if (m_executando) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmAnexoRREO::reject()
{
    if (m_executando)
        return;
    // The value 33 marks a cancelled form: fechaFormulario() turns it into Rejected. It is set
    // before the run's handler, so a close requested from there already gives that result.
    Tag = 33;
    run().btncancelClick();
    QDialog::reject();
}

void TFrmAnexoRREO::BtnImprimirClick()
{
    if (m_executando)
        return;
    // Raised before the run starts, because redesenha() and the preview can process events in the
    // middle of a print, and a close or a second print could arrive then.
    m_executando = true;
    dosControles();
    run().Tag = Tag;
    run().BtnImprimirClick();
    // The run may change Tag while printing; the form takes it back since fechaFormulario() reads
    // the form's own copy.
    Tag = run().Tag;
    m_executando = false;
}

void TFrmAnexoRREO::btncancelClick() { reject(); }

void TFrmAnexoRREO::spHelpClick() { run().spHelpClick(); }

// ---------------------------------------------------------------- IAnnexUi

void TFrmAnexoRREO::mostraAguarde(const QString &texto)
{
    // Made on first use and only hidden by fechaAguarde(), so later prints reuse the same window.
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    m_aguarde->raise();
    // The print holds the thread, so without these two calls the text might not be drawn until it
    // ends.
    redesenha();
    m_aguarde->repaint();
}

void TFrmAnexoRREO::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmAnexoRREO::progresso(int posicao, int total)
{
    if (!m_barra)
        return;
    // A total of zero or less keeps the current range: after progresso(30, 120), a call of
    // progresso(31, 0) still shows 31 of 120.
    if (total > 0 && m_barra->maximum() != total)
        m_barra->setRange(0, total);
    m_barra->setValue(posicao);
    m_barra->repaint();
    redesenha();
}

void TFrmAnexoRREO::mostraAjuda(const QString &topico) { MOSTRA_AJUDA(topico); }

void TFrmAnexoRREO::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    // The wait window is hidden first so that it does not stay over the preview.
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmAnexoRREO::fechaFormulario()
{
    // The zero timer lets the calling handler finish before the dialog ends. Tag is read when the
    // timer fires, so a change made in between still counts.
    QTimer::singleShot(0, this, [this] { done(Tag == 33 ? Rejected : Accepted); });
}

void TFrmAnexoRREO::focaPeriodo()
{
    combomes->setFocus();
    combomes->showPopup();
}

QString TFrmAnexoRREO::caminhoPlanilha() { return FrmMenuRREO ? FrmMenuRREO->Edit1Texto() : QString(); }

rreo::IWorkbookFiller *TFrmAnexoRREO::planilha()
{
    // The form keeps ownership and returns the same filler on each call; callers must not delete
    // it or use it after the form is gone.
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmAnexoRREO::cursorOcupado(bool ocupado)
{
    // Qt stacks override cursors, so each call with true needs one with false.
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
