/*
 * Builds and drives the dialog of this annex: it creates the option widgets and a hidden link
 * panel, passes state between them and the run object, and lets the user edit the link table. The
 * run holds the state. paraControles pushes it into the widgets and dosControles takes back the
 * layout choice and the two check boxes, both after the base class has handled its own controls.
 * The panel has a cycle of its own: lblPACSClick loads a fresh dataset and shows it,
 * btnFecharClick cleans, saves and hides it.
 */
#include "rreo/anexo03/URREO03.h"

#include "platform/ui/DBGrid.h"

#include "shell/Dialogos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Holds the dialog constructed last. The destructor clears it only while it still holds that
// form's own address, so destroying an older form does not drop the pointer to a newer one.
TFrmRREO03 *FrmRREO03 = nullptr;

TFrmRREO03::TFrmRREO03(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO03"), QStringLiteral("RREO - Anexo III"))
{
    m_run = criaRun<rreo::TRREO03Impressao>();
    criaControles(QStringLiteral("Receita Corrente Líquida"), true);

    RG = new QGroupBox(this);
    RG->setObjectName(QStringLiteral("RG"));
    rgSTN = new QRadioButton(RG);
    rgTCE = new QRadioButton(RG);
    auto *lrg = new QHBoxLayout(RG);
    lrg->addWidget(rgSTN);
    lrg->addWidget(rgTCE);
    RG->setVisible(false);

    chFundeb = new QCheckBox(QStringLiteral("Dedução do FUNDEB Conforme Layout AUDESP"), this);
    chFundeb->setObjectName(QStringLiteral("chFundeb"));
    chRO = new QCheckBox(this);
    chRO->setObjectName(QStringLiteral("chRO"));
    lblPACS = new QLabel(this);
    lblPACS->setObjectName(QStringLiteral("lblPACS"));
    // The text set in paraControles is an HTML anchor; it has to be read as rich text for
    // linkActivated to fire on a click.
    lblPACS->setTextFormat(Qt::RichText);
    progressoREC = criaBarra(QStringLiteral("progressoREC"), 50);

    adicionaOpcao(RG);
    adicionaOpcao(chFundeb);
    adicionaOpcao(chRO);
    adicionaOpcao(lblPACS);

    // The link panel: laid over the whole form, outside the layout.
    rzPanelRO = new QWidget(this);
    rzPanelRO->setObjectName(QStringLiteral("rzPanelRO"));
    // The panel lies on top of the other widgets, so it paints its own background; otherwise the
    // controls beneath would show through.
    rzPanelRO->setAutoFillBackground(true);
    lblTituloAcordao = new QLabel(rzPanelRO);
    lblTituloAcordao->setObjectName(QStringLiteral("lblTituloAcordao"));
    QFont ft = lblTituloAcordao->font();
    ft.setBold(true);
    lblTituloAcordao->setFont(ft);
    gridPAR = new w284::ui::DBGrid(rzPanelRO);
    gridPAR->setObjectName(QStringLiteral("gridPAR"));
    w284::ui::DBGridColumn descricao(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 220);
    descricao.ReadOnly = true;
    gridPAR->SetColumns({descricao, w284::ui::DBGridColumn(QStringLiteral("CONTAS"), rreo::kTituloVinculo)});
    gridPAR->horizontalHeader()->setStretchLastSection(true);
    lblObsAcordao = new QLabel(rzPanelRO);
    lblObsAcordao->setObjectName(QStringLiteral("lblObsAcordao"));
    lblObsAcordao->setWordWrap(true);
    btnFechar = new QPushButton(QStringLiteral("Voltar"), rzPanelRO);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *lp = new QVBoxLayout(rzPanelRO);
    lp->addWidget(lblTituloAcordao);
    lp->addWidget(gridPAR, 1);
    lp->addWidget(lblObsAcordao);
    auto *lv = new QHBoxLayout;
    lv->addStretch();
    lv->addWidget(btnFechar);
    lp->addLayout(lv);
    rzPanelRO->setVisible(false);

    // Ticking the box shows or hides the link at once, without a round trip through the run.
    connect(chRO, &QCheckBox::toggled, lblPACS, &QLabel::setVisible);
    connect(lblPACS, &QLabel::linkActivated, this, [this] { lblPACSClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &TFrmRREO03::btnFecharClick);

    concluiControles({progressoREC}, progressoREC);
    // The court panel's "Voltar" comes first among the buttons; Enter prints
    // here as in the other annex forms.
    btnFechar->setAutoDefault(false);
    BtnImprimir->setDefault(true);
    FrmRREO03 = this;
}

TFrmRREO03::~TFrmRREO03()
{
    if (FrmRREO03 == this)
        FrmRREO03 = nullptr;
}

void TFrmRREO03::paraControles()
{
    TFrmAnexoRREO::paraControles();
    const auto &c = m_run->c;
    RG->setVisible(c.rgVisivel);
    if (c.rgItens.size() == 2) {
        rgSTN->setText(c.rgItens.at(0));
        rgTCE->setText(c.rgItens.at(1));
    }
    (c.rg == 1 ? rgTCE : rgSTN)->setChecked(true);
    const auto &c3 = m_run->c3;
    chFundeb->setChecked(c3.chFundeb);
    chFundeb->setVisible(c3.chFundebVisivel);
    chRO->setText(c3.textoChRO);
    chRO->setChecked(c3.chRO);
    chRO->setVisible(c3.chROVisivel);
    lblPACS->setText(QStringLiteral("<a href=\"#\">") + c3.textoLblPACS.toHtmlEscaped() + QStringLiteral("</a>"));
    // Has to follow the setChecked call on chRO: that call can emit toggled, which sets this
    // visibility from the box alone, and the run's own rule must have the last word.
    lblPACS->setVisible(c3.lblPACSVisivel());
    lblTituloAcordao->setText(c3.tituloAcordao);
    lblObsAcordao->setText(TEXTO_TELA(c3.obsAcordao));
}

void TFrmRREO03::dosControles()
{
    TFrmAnexoRREO::dosControles();
    m_run->c.rg = rgTCE->isChecked() ? 1 : 0;
    m_run->c3.chFundeb = chFundeb->isChecked();
    m_run->c3.chRO = chRO->isChecked();
}

void TFrmRREO03::aoMostrar() { rzPanelRO->setGeometry(rect()); }

void TFrmRREO03::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // With no layout to manage it, the panel is fitted to the form by hand, here, in aoMostrar and
    // in lblPACSClick.
    rzPanelRO->setGeometry(rect());
}

void TFrmRREO03::lblPACSClick()
{
    m_cdsPAR = std::make_unique<TClientDataSet>(QStringLiteral("cdsPAR"));
    m_run->CarregaTabelaVinculo(*m_cdsPAR);
    m_cdsPAR->First();
    gridPAR->SetDataSet(m_cdsPAR.get());
    rzPanelRO->setGeometry(rect());
    rzPanelRO->raise();
    rzPanelRO->show();
    gridPAR->setFocus();
}

void TFrmRREO03::btnFecharClick()
{
    if (m_cdsPAR) {
        // The cell still being typed in goes to the dataset first and the open record is posted
        // next, so the last edit takes part in the trimming and the save below.
        gridPAR->CommitEdit();
        TClientDataSet &par = *m_cdsPAR;
        if (par.State() == dsEdit || par.State() == dsInsert)
            par.Post();
        // The account lists are kept without the blanks typed around them.
        par.DisableControls();
        try {
            for (par.First(); !par.Eof(); par.Next()) {
                TField *contas = par.FieldByName(QStringLiteral("CONTAS"));
                const QString limpo = contas->AsString().trimmed();
                if (limpo != contas->AsString()) {
                    par.Edit();
                    contas->SetAsString(limpo);
                    par.Post();
                }
            }
        } catch (...) {
            // Display updates are switched back on before the error travels on. The save and the
            // hide below are then skipped, so the panel stays open with the typed data.
            par.EnableControls();
            throw;
        }
        par.EnableControls();
        // Saved and then read again, so the dataset left behind shows the table as the run loads
        // it and not as it was typed.
        m_run->SalvaTabelaVinculo(par);
        m_run->CarregaTabelaVinculo(par);
        par.First();
    }
    rzPanelRO->hide();
}
