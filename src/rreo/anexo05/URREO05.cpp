/*
 * Builds the annex V dialog and passes its clicks on to the print run, which holds the goal and
 * the account lines. The handlers that need the run call dosControles first and then ask it, so
 * the run answers for what the controls show. The goal is edited in a panel that covers the form
 * instead of a second window: opening it loads the goal from the run, confirming hands the typed
 * text back, and the run decides whether that text is accepted.
 */
#include "rreo/anexo05/URREO05.h"

#include "inputs/contas/UConfSQL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Points to the dialog constructed last, or to nothing once that one is destroyed.
TFrmRREO05 *FrmRREO05 = nullptr;

TFrmRREO05::TFrmRREO05(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO05"), QStringLiteral("RREO - Anexo V"))
{
    m_run = criaRun<rreo::TRREO05Impressao>();
    criaControles(QStringLiteral("Resultado Nominal"));

    auto *botoes = new QWidget(this);
    auto *lb = new QHBoxLayout(botoes);
    lb->setContentsMargins(0, 0, 0, 0);
    BtnContas = new QPushButton(QStringLiteral("Contas"), botoes);
    BtnContas->setObjectName(QStringLiteral("BtnContas"));
    BitBtn1 = new QPushButton(QStringLiteral("Parâmetros"), botoes);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    lb->addWidget(BtnContas);
    lb->addWidget(BitBtn1);
    adicionaOpcao(botoes);

    Panel1 = new QLabel(QStringLiteral("PARTE PREVIDENCIÁRIA: calculada com os lançamentos da entidade de "
                                       "previdência própria (entidade do tipo 8)."),
                        this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setWordWrap(true);
    adicionaOpcao(Panel1);

    // The goal panel: laid over the whole form, outside the layout.
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // A child widget paints no background by default, so without this the controls underneath
    // would show through the panel.
    Panel4->setAutoFillBackground(true);
    auto *lp = new QVBoxLayout(Panel4);
    auto *cab = new QLabel(QStringLiteral("Informe o Valor Para  Meta  Fiscal"), Panel4);
    QFont f = cab->font();
    f.setBold(true);
    cab->setFont(f);
    lp->addWidget(cab);
    auto *nome = new QLabel(rreo::kNomeMetaAnx5, Panel4);
    nome->setWordWrap(true);
    lp->addWidget(nome);
    lblUnidadeMeta = new QLabel(Panel4);
    lblUnidadeMeta->setObjectName(QStringLiteral("lblUnidadeMeta"));
    lp->addWidget(lblUnidadeMeta);
    edMETA = new QLineEdit(Panel4);
    edMETA->setObjectName(QStringLiteral("edMETA"));
    edMETA->setToolTip(QStringLiteral("Se Deixar Zero (0) o Sistema ira Cálcular"));
    edMETA->setAlignment(Qt::AlignRight);
    lp->addWidget(edMETA);
    auto *lc = new QHBoxLayout;
    lc->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Confirmar"), Panel4);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Fechar"), Panel4);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    lc->addWidget(BitBtn2);
    lc->addWidget(BitBtn3);
    lp->addLayout(lc);
    lp->addStretch();
    // Hidden explicitly, or the panel would appear together with the dialog and cover it from the
    // start.
    Panel4->setVisible(false);

    connect(BtnContas, &QPushButton::clicked, this, &TFrmRREO05::BtnContasClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmRREO05::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmRREO05::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmRREO05::BitBtn3Click);
    connect(edMETA, &QLineEdit::returnPressed, this, &TFrmRREO05::BitBtn2Click);

    progresso = criaBarra(QStringLiteral("progresso"), 20);
    concluiControles({progresso}, progresso);
    FrmRREO05 = this;
}

TFrmRREO05::~TFrmRREO05()
{
    // A newer dialog may have taken the pointer over; it is cleared only when it still refers to
    // this one.
    if (FrmRREO05 == this)
        FrmRREO05 = nullptr;
}

void TFrmRREO05::aoMostrar() { Panel4->setGeometry(rect()); }

void TFrmRREO05::resizeEvent(QResizeEvent *e)
{
    // No layout manages Panel4, so its size has to follow the form by hand, here and when the form
    // is shown.
    QDialog::resizeEvent(e);
    Panel4->setGeometry(rect());
}

void TFrmRREO05::BtnContasClick()
{
    dosControles();
    QDate dti, dtf;
    // The run fills both dates and returns the lines; an empty result ends the click without a
    // dialog.
    const auto linhas = m_run->ItensContas(&dti, &dtf);
    if (!linhas)
        return;
    // An unset function object tests false, which leads to the real dialog.
    if (mostraContas)
        mostraContas(*linhas, dti, dtf);
    else
        MOSTRA_CONF_SQL(m_run->conexao(), QStringLiteral("Resultado Nominal"), *linhas, dti, dtf, this);
}

void TFrmRREO05::BitBtn1Click()
{
    // The button works as a toggle: with the panel open it closes it and leaves the goal alone.
    if (Panel4->isVisible()) {
        Panel4->hide();
        return;
    }
    dosControles();
    // The goal must be loaded before textoMeta is read, or the box could show an earlier value.
    m_run->CarregaMeta();
    lblUnidadeMeta->setText(QStringLiteral("Valor em %1").arg(m_run->rotuloUnidade()));
    edMETA->setText(m_run->textoMeta());
    Panel4->setGeometry(rect());
    Panel4->raise();
    Panel4->show();
    edMETA->setFocus();
    edMETA->selectAll();
}

void TFrmRREO05::BitBtn2Click()
{
    dosControles();
    // A value that is not a number keeps the panel open with the text typed.
    if (m_run->ConfirmaMeta(edMETA->text()))
        Panel4->hide();
    else
        edMETA->setFocus();
}

// Closing drops the typed text; the next opening fills the box again from the run.
void TFrmRREO05::BitBtn3Click() { Panel4->hide(); }
