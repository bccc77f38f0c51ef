/*
 * Connects a dialog to its print run: the run's `c` holds the state, and the widgets are copied to
 * it before the run acts and from it afterwards. The subclass must call `ligaRun` before the
 * dialog is shown, since the show and the print button use the run without testing for null. The
 * call data goes to the run at the first show, and `Tag` comes back after each print.
 */
#include "rgf/frame/FormRGFPeriodo.h"

#include "rgf/frame/UMenuRGF.h"

#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/EstadoPrincipal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace rgf;

// A null `contexto` is replaced by a TContextoTdm. The dialog owns whichever it gets.
TFrmRGFPeriodo::TFrmRGFPeriodo(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto, int anexo, const QString &nome,
                               const QString &titulo, const QString &painel, const QString &memo,
                               const QStringList &layoutsPI)
    : TFormControlesRGF(parent, nome, titulo),
      m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    auto *l = new QVBoxLayout(this);
    l->addLayout(criaTitulo(painel, anexo));
    auto *m = new QLabel(memo, this);
    m->setObjectName(QStringLiteral("Memo1"));
    m->setWordWrap(true);
    m->setAlignment(Qt::AlignCenter);
    l->addWidget(m);

    l->addLayout(criaLinhaPeriodo({QStringLiteral("Quadrimestre"), QStringLiteral("Semestre")}));
    l->addWidget(criaLayoutsPI(layoutsPI, Qt::Vertical));

    grpRCL = new QGroupBox(this);
    auto *lrcl = new QHBoxLayout(grpRCL);
    edRCL = new QDoubleSpinBox(grpRCL);
    edRCL->setRange(0, 1e13);
    edRCL->setDecimals(2);
    edRCL->setToolTip(QStringLiteral("Se Deixar Zero (0) o Sistema ira Cálcular"));
    lrcl->addWidget(edRCL);
    l->addWidget(grpRCL);

    extras = new QVBoxLayout;
    l->addLayout(extras);
    l->addWidget(criaCaixaMS());
    l->addWidget(new QLabel(QStringLiteral("PRAZO DE ENTREGA: QUADRIMESTRAL - SEMESTRAL\nAté 30 dias após o quadrimestre de "
                                           "referência\nAté 30 dias após o semestre de referência"),
                            this));
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("progresso"));
    // The base class advances the bar through this pointer; without it the run's progress would
    // not show.
    barraProgresso = progresso_;
    l->addWidget(progresso_);
    botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addStretch(1);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    l->addLayout(botoes);
}

TFrmRGFPeriodo::~TFrmRGFPeriodo() = default;

void TFrmRGFPeriodo::ligaRun(TImpressaoRGFPeriodo *run)
{
    m_run = run;
    m_run->abreFormulario = [this](const QString &nome) {
        if (TFrmMenuRGF::AbreFormulario)
            TFrmMenuRGF::AbreFormulario(nome, this);
    };
    m_run->importaAnterior = ImportaAnteriorTdm();
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGFPeriodo::BtnImprimirClick);
    // reject() ends in done(), so a cancelled dialog still copies its controls and runs FormClose.
    connect(btncancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    // The round trip through the run's state swaps the period box and its caption for the kind
    // just clicked, and keeps what was already entered.
    connect(OP, &QButtonGroup::idClicked, this, [this](int) {
        dosControles();
        paraControles();
    });
    // Comes last, so the run is created with its callbacks already in place.
    m_run->FormCreate();
}

void TFrmRGFPeriodo::abreRun()
{
    m_run->chamada() = chamada();
    m_run->FormShow();
}

void TFrmRGFPeriodo::done(int r)
{
    // The controls are copied first, so that FormClose sees the user's last values.
    if (m_run) {
        dosControles();
        m_run->FormClose();
    }
    QDialog::done(r);
}

void TFrmRGFPeriodo::paraControles()
{
    const auto &c = m_run->c;
    mostra(c);
    grpRCL->setVisible(c.grpRCLVisivel);
    grpRCL->setTitle(c.grpRCLTitulo);
    edRCL->setValue(c.edRCL);
}

void TFrmRGFPeriodo::dosControles()
{
    auto &c = m_run->c;
    le(c);
    c.edRCL = edRCL->value();
}

void TFrmRGFPeriodo::BtnImprimirClick()
{
    dosControles();
    // Takes no second click while the run is working.
    BtnImprimir->setEnabled(false);
    m_run->BtnImprimirClick();
    Tag = m_run->Tag;
    paraControles();
    BtnImprimir->setEnabled(true);
}

void TFrmRGFPeriodo::fechaFormulario()
{
    // Naming QDialog::done bypasses the override above. The delay lets BtnImprimirClick finish
    // copying `Tag` and the controls before the dialog closes.
    QTimer::singleShot(0, this, [this] { QDialog::done(Accepted); });
}
