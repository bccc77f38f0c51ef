/*
 * Builds the annex V form and passes its events to the print run, which holds the state and
 * decides what can be printed. That state is the run's c: paraControles copies it to the widgets,
 * and dosControles reads the user's choices back just before printing. Whatever changes c on the
 * run's side has to be followed by paraControles, or the form shows the old state.
 */
#include "rgf/anexo05/URGF05.h"

#include "rgf/anexo05/UParamObrigacoes.h"

#include "rreo/frame/ContextoTdm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace rgf;

// Takes ownership of the context it is given, or makes a TContextoTdm when there is none. m_ctx is
// declared before m_run, so the run, built on a reference to the context, is destroyed first.
TFrmRGF05::TFrmRGF05(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFormControlesRGF(parent, QStringLiteral("FrmRGF05"), kTituloRGF05),
      m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    m_run = std::make_unique<TRGF05Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    auto *l = new QVBoxLayout(this);
    l->addLayout(criaTitulo(QStringLiteral("Demonstrativo da Disponibilidade de Caixa"), 5));
    l->addWidget(new QLabel(QStringLiteral("PRAZO DE ENTREGA: \nAté 30 de janeiro do ano subsequente ao de referência"), this));
    Memo1 = new QLabel(this);
    l->addWidget(Memo1);

    pnlConsolidado = new QGroupBox(this);
    auto *lp = new QVBoxLayout(pnlConsolidado);
    lp->addWidget(new QLabel(QStringLiteral("O relatório está sendo executado pela PREFEITURA, escolha uma das \nopções abaixo:"),
                             pnlConsolidado));
    auto *lb = new QHBoxLayout;
    btnConsolidado = new QPushButton(QStringLiteral("Consolidado"), pnlConsolidado);
    btnPoder = new QPushButton(QStringLiteral("Entidade"), pnlConsolidado);
    btnConsolidado->setToolTip(QStringLiteral("Emitir o   relatório  incluindo  os  dados da\nda Entidade Câmara, assim "
                                              "Consolidando \no relatório."));
    btnPoder->setToolTip(QStringLiteral("Emitir o  relatório  excluindo os  dados  da \nda Entidade  Câmara, dessa maneira "
                                        "não \nserão incluidos   os   dados    do     Poder\nLegislativo"));
    lb->addWidget(btnConsolidado);
    lb->addWidget(btnPoder);
    lp->addLayout(lb);
    RzBitBtn1 = new QPushButton(QStringLiteral("Parâmetros (Obrigações Financeiras)"), pnlConsolidado);
    RzBitBtn1->hide();
    lp->addWidget(RzBitBtn1);
    l->addWidget(pnlConsolidado);

    auto *linha = new QHBoxLayout;
    linha->addWidget(criaUnidade(Qt::Vertical));
    grupoRG = criaLayoutsPI({QStringLiteral("ANEXO 5 STN"), QStringLiteral("ANEXO 41 TCE-PI")}, Qt::Vertical);
    linha->addWidget(grupoRG);
    l->addLayout(linha);
    l->addWidget(criaCaixaMS());
    barraProgresso = new QProgressBar(this);
    l->addWidget(barraProgresso);
    auto *botoes = new QHBoxLayout;
    BitImpCA = new QPushButton(QStringLiteral("Imprimir por Código de Aplicação"), this);
    BitImpFR = new QPushButton(QStringLiteral("Imprimir por Fonte de Recurso"), this);
    btnCancel = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(BitImpCA);
    botoes->addWidget(BitImpFR);
    botoes->addStretch();
    botoes->addWidget(btnCancel);
    l->addLayout(botoes);

    connect(BitImpCA, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(BitImpFR, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(btnConsolidado, &QPushButton::clicked, this, [this] {
        // The run changes its own state on this choice, so the widgets are refreshed after the
        // call, not before.
        m_run->btnConsolidadoClick();
        paraControles();
    });
    connect(btnPoder, &QPushButton::clicked, this, [this] {
        m_run->btnPoderClick();
        paraControles();
    });
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmRGF05::RzBitBtn1Click);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        // Tag is set before reject, so the value is already in place when the dialog ends.
        Tag = 33;
        reject();
    });
    // These two stay last: paraControles writes to widgets that must exist by then, and it shows
    // what FormCreate has prepared.
    m_run->FormCreate();
    paraControles();
}

TFrmRGF05::~TFrmRGF05() = default;

void TFrmRGF05::abreRun()
{
    // The call's data goes to the run first, so that FormShow already works with it.
    m_run->chamada() = chamada();
    m_run->FormShow();
}

void TFrmRGF05::paraControles()
{
    const auto &c = m_run->c;
    mostra(c);
    Memo1->setText(c.nota.join(QLatin1Char('\n')));
    pnlConsolidado->setVisible(c.pnlConsolidado);
    // Printing by application code needs both flags, by source only the general one: with
    // imprimirHabilitado true and bitImpCAHabilitado false, just the source button works.
    BitImpCA->setEnabled(c.imprimirHabilitado && c.bitImpCAHabilitado);
    BitImpFR->setEnabled(c.imprimirHabilitado);
}

void TFrmRGF05::dosControles() { le(m_run->c); }

void TFrmRGF05::imprime(bool porFonte)
{
    dosControles();
    if (porFonte)
        m_run->BitImpFRClick();
    else
        m_run->BitImpCAClick();
    // The run's outcome is copied to the form, where the caller can read it as it reads the 33 of
    // the close button.
    Tag = m_run->Tag;
}

void TFrmRGF05::RzBitBtn1Click()
{
    TFrmParamObrigacoes dlg(*m_ctx, this);
    // The result is not needed: the filter dialog stores its masks itself while closing.
    dlg.exec();
}
