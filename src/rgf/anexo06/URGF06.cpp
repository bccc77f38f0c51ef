/*
 * Builds the annex VI dialog in code and hands its clicks to the print run it owns. The
 * constructor makes the run over the context, then the widgets, and calls the run's FormCreate
 * last. The print and choice buttons go through executa, which copies the widgets into the run's
 * control state, performs the click and then mirrors the new state back. What is visible or
 * enabled is therefore decided in that state `c`, not in the widgets.
 */
#include "rgf/anexo06/URGF06.h"

#include "rgf/anexo06/CaixaRGF06.h"

#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/EstadoPrincipal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace rgf;

// A caller may hand over its own context, which the dialog then owns; a null one is replaced by a
// TContextoTdm.
TFrmRGF06::TFrmRGF06(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFormControlesRGF(parent, QStringLiteral("FrmRGF06"), kTituloRGF06),
      m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    // The run is given the context and this dialog as its UI, so m_ctx has to be set already. In
    // the class m_ctx stands before m_run, so on destruction the run goes first.
    m_run = std::make_unique<TRGF06Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this), CaixaDoAnexoV(m_ctx->conexao()));

    auto *l = new QVBoxLayout(this);
    l->addLayout(criaTitulo(QStringLiteral("Demonstrativo dos Restos a Pagar"), 6));
    l->addWidget(new QLabel(QStringLiteral("PRAZO DE ENTREGA: \nAté 30 de janeiro do ano subsequente ao de referência"), this));
    l->addWidget(criaUnidade(Qt::Horizontal));
    l->addWidget(criaLayoutsPI({QStringLiteral("ANEXO 6 STN"), QStringLiteral("ANEXO 42 TCE-PI")}, Qt::Horizontal));
    l->addWidget(criaCaixaMS());
    l->addWidget(new QLabel(QStringLiteral("ATENÇÃO: \n\nAs Informações  deste  relatório são calculadas a partir do "
                                           "Processamento dos\nRestos a Pagar nos Modulos Balanço(exercício atual)  ou "
                                           "Orçamento (Novo exercício)\ne da disponibilidade de caixa da contabilidade. \n"
                                           "Portanto  caso houver divergências nos valores aqui demonstrados,\nverifique o "
                                           "processamento dos Restos a Pagar."),
                            this));

    pnlConsolidado = new QGroupBox(this);
    auto *lp = new QVBoxLayout(pnlConsolidado);
    lp->addWidget(new QLabel(QStringLiteral("O relatório está sendo executado pela PREFEITURA, escolha uma das \nopções abaixo:"),
                             pnlConsolidado));
    btnConsolidado = new QPushButton(QStringLiteral("Consolidado"), pnlConsolidado);
    btnPoder = new QPushButton(QStringLiteral("Entidade"), pnlConsolidado);
    lp->addWidget(btnConsolidado);
    lp->addWidget(btnPoder);
    // Hidden until paraControles finds c.pnlConsolidado set.
    pnlConsolidado->hide();
    l->addWidget(pnlConsolidado);

    progressoBarra = new QProgressBar(this);
    progressoBarra->setObjectName(QStringLiteral("progresso"));
    barraProgresso = progressoBarra;
    l->addWidget(progressoBarra);
    auto *lb = new QHBoxLayout;
    BitImpCA = new QPushButton(QStringLiteral("Imprimir por Código de Aplicação"), this);
    BitImpFR = new QPushButton(QStringLiteral("Imprimir por Fonte de Recurso"), this);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    lb->addWidget(BitImpCA);
    lb->addWidget(BitImpFR);
    lb->addStretch(1);
    lb->addWidget(btncancel);
    l->addLayout(lb);

    connect(BitImpCA, &QPushButton::clicked, this, [this] { executa([this] { return m_run->BitImpCAClick(); }); });
    connect(BitImpFR, &QPushButton::clicked, this, [this] { executa([this] { return m_run->BitImpFRClick(); }); });
    connect(btnConsolidado, &QPushButton::clicked, this, [this] { executa([this] { return m_run->btnConsolidadoClick(); }); });
    connect(btnPoder, &QPushButton::clicked, this, [this] { executa([this] { return m_run->btnPoderClick(); }); });
    // Closing does not pass through executa, the place where the run's Tag reaches the dialog, so
    // Tag is set here by hand before reject.
    connect(btncancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    m_run->FormCreate();
}

TFrmRGF06::~TFrmRGF06() = default;

// The caller's request is copied into the run first, so that FormShow already finds it there.
void TFrmRGF06::abreRun()
{
    m_run->chamada() = chamada();
    // The entity's kind is read here.
    m_run->FormShow();
}

void TFrmRGF06::paraControles()
{
    const auto &c = m_run->c;
    mostra(c);
    pnlConsolidado->setVisible(c.pnlConsolidado);
    // Printing by application code needs both flags, printing by source only the first: with
    // btnImprimirHabilitado true and bitImpCAHabilitado false, just BitImpFR can be clicked.
    BitImpCA->setEnabled(c.btnImprimirHabilitado && c.bitImpCAHabilitado);
    BitImpFR->setEnabled(c.btnImprimirHabilitado);
}

void TFrmRGF06::dosControles() { le(m_run->c); }

// The order matters: the run must see the current choices before the click, and the widgets must
// show what the click changed. The action's result is dropped, so a run that returns false
// refreshes the dialog too.
void TFrmRGF06::executa(const std::function<bool()> &acao)
{
    dosControles();
    acao();
    Tag = m_run->Tag;
    paraControles();
}
