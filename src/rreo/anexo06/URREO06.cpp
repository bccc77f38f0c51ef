/*
 * Screen of the primary result annex: it builds the options and the goal panel, and hands the
 * decisions to the run object m_run. Settings travel from the run to the widgets in paraControles
 * and back in dosControles, which the parameter and confirm buttons call first so that the run
 * works on what is on screen. The goal panel stays hidden until the run asks for it.
 */
#include "rreo/anexo06/URREO06.h"

#include "platform/text/NumberFormat.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmRREO06 *FrmRREO06 = nullptr;

TFrmRREO06::TFrmRREO06(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO06"), QStringLiteral("RREO - Anexo VI"))
{
    m_tituloComPortaria = false;
    m_run = criaRun<rreo::TRREO06Impressao>();
    criaControles(QStringLiteral("Demonstrativo do Resultado Primário"), true);
    RG = new QGroupBox(this);
    RG->setObjectName(QStringLiteral("RG"));
    // The radio buttons start without text; paraControles supplies it from the run.
    rgSTN = new QRadioButton(RG);
    rgTCE = new QRadioButton(RG);
    auto *lrg = new QHBoxLayout(RG);
    lrg->addWidget(rgSTN);
    lrg->addWidget(rgTCE);
    RG->setVisible(false);
    adicionaOpcao(RG);
    adicionaOpcao(criaChValor());

    BitBtn1 = new QPushButton(QStringLiteral("Parâmetros"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    adicionaOpcao(BitBtn1);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    lblMeta = new QLabel(rreo::kTituloMetaAnx6, Panel4);
    QFont ft = lblMeta->font();
    ft.setBold(true);
    lblMeta->setFont(ft);
    edMeta = new QLineEdit(Panel4);
    edMeta->setObjectName(QStringLiteral("edMeta"));
    lblTextoMeta = new QLabel(rreo::kTextoMetaAnx6, Panel4);
    lblTextoMeta->setWordWrap(true);
    BitBtn2 = new QPushButton(QStringLiteral("Confirmar"), Panel4);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Fechar"), Panel4);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto *lp = new QVBoxLayout(Panel4);
    lp->addWidget(lblTextoMeta);
    lp->addWidget(lblMeta);
    lp->addWidget(edMeta);
    auto *lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(BitBtn2);
    lb->addWidget(BitBtn3);
    lp->addLayout(lb);
    Panel4->setVisible(false);
    adicionaOpcao(Panel4);

    progresso = criaBarra(QStringLiteral("progresso"), 132);
    concluiControles({progresso}, progresso);

    connect(BitBtn1, &QPushButton::clicked, this, &TFrmRREO06::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmRREO06::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmRREO06::BitBtn3Click);
    FrmRREO06 = this;
}

// Clears the global pointer only if it still refers to this form, since a form built later would
// have replaced it.
TFrmRREO06::~TFrmRREO06()
{
    if (FrmRREO06 == this)
        FrmRREO06 = nullptr;
}

// Captions are taken only when exactly two exist, which keeps at(1) in range. Any rg other than 1
// selects rgSTN.
void TFrmRREO06::paraControles()
{
    TFrmAnexoRREO::paraControles();
    const auto &c = m_run->c;
    RG->setVisible(c.rgVisivel);
    if (c.rgItens.size() == 2) {
        rgSTN->setText(c.rgItens.at(0));
        rgTCE->setText(c.rgItens.at(1));
    }
    (c.rg == 1 ? rgTCE : rgSTN)->setChecked(true);
}

// Testing one button is enough, as radio buttons under the same parent exclude each other.
void TFrmRREO06::dosControles()
{
    TFrmAnexoRREO::dosControles();
    m_run->c.rg = rgTCE->isChecked() ? 1 : 0;
}

// When the run returns false the panel stays as it was. Otherwise the goal is rewritten with two
// decimals, replacing any text left from an earlier opening.
void TFrmRREO06::BitBtn1Click()
{
    dosControles();
    if (!m_run->BitBtn1Click())
        return;
    Panel4->setVisible(m_run->painelMetaVisivel());
    if (m_run->painelMetaVisivel())
        edMeta->setText(w284::text::formatFloat(QStringLiteral("0.00"), m_run->metaExibida()));
}

void TFrmRREO06::BitBtn2Click()
{
    dosControles();
    // A refused goal keeps the panel open with the text as typed.
    if (m_run->BitBtn2Click(edMeta->text()))
        Panel4->setVisible(false);
}

// Skips dosControles and never passes on the typed goal, so closing discards it.
void TFrmRREO06::BitBtn3Click()
{
    m_run->BitBtn3Click();
    Panel4->setVisible(false);
}
