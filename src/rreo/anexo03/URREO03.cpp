#include "rreo/anexo03/URREO03.h"

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"
#include "platform/ui/DBGrid.h"

#include "shell/BaseDados.h"
#include "shell/Dialogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFrmRREO03 *FrmRREO03 = nullptr;

namespace {
// Lets the wait form and the bar repaint while the run holds the main
// thread; clicks and keys wait until the run ends.
void redesenha() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
} // namespace

TFrmRREO03::TFrmRREO03(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(QStringLiteral("FrmRREO03"));
    setWindowTitle(QStringLiteral("RREO - Anexo III"));
    m_run.reset(new rreo::TRREO03Impressao(*m_ctx, static_cast<rreo::IAnnexUi &>(*this)));

    auto *titulo = new QLabel(QStringLiteral("Receita Corrente Líquida"), this);
    titulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    spHelp = new QToolButton(this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    spHelp->setToolTip(QStringLiteral("Ajuda"));
    auto *topo = new QHBoxLayout;
    topo->addWidget(titulo, 1);
    topo->addWidget(spHelp);

    auto *grpPeriodo = new QGroupBox(QStringLiteral("Bimestre de Referência"), this);
    combomes = new QComboBox(grpPeriodo);
    combomes->setObjectName(QStringLiteral("combomes"));
    combomes->addItems(m_run->itensPeriodo());
    combomes->setCurrentIndex(-1);
    (new QVBoxLayout(grpPeriodo))->addWidget(combomes);

    auto *grunid = new QGroupBox(QStringLiteral("Unidade"), this);
    grunid->setObjectName(QStringLiteral("grunid"));
    unidade1 = new QRadioButton(QStringLiteral("R$1"), grunid);
    unidade1000 = new QRadioButton(QStringLiteral("R$1000"), grunid);
    unidade1->setChecked(true);
    auto *lu = new QHBoxLayout(grunid);
    lu->addWidget(unidade1);
    lu->addWidget(unidade1000);

    RG = new QGroupBox(this);
    RG->setObjectName(QStringLiteral("RG"));
    rgSTN = new QRadioButton(RG);
    rgTCE = new QRadioButton(RG);
    auto *lrg = new QHBoxLayout(RG);
    lrg->addWidget(rgSTN);
    lrg->addWidget(rgTCE);
    RG->setVisible(false);

    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    ckms->setObjectName(QStringLiteral("ckms"));
    chFundeb = new QCheckBox(QStringLiteral("Dedução do FUNDEB Conforme Layout AUDESP"), this);
    chFundeb->setObjectName(QStringLiteral("chFundeb"));
    chRO = new QCheckBox(this);
    chRO->setObjectName(QStringLiteral("chRO"));
    lblPACS = new QLabel(this);
    lblPACS->setObjectName(QStringLiteral("lblPACS"));
    lblPACS->setTextFormat(Qt::RichText);
    progressoREC = new QProgressBar(this);
    progressoREC->setObjectName(QStringLiteral("progressoREC"));
    progressoREC->setRange(0, 50);
    progressoREC->setValue(0);

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);

    auto *l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(grpPeriodo);
    l->addWidget(grunid);
    l->addWidget(RG);
    l->addWidget(chFundeb);
    l->addWidget(chRO);
    l->addWidget(lblPACS);
    l->addWidget(ckms);
    l->addWidget(progressoREC);
    l->addLayout(botoes);

    // The link panel: laid over the whole form, outside the layout.
    rzPanelRO = new QWidget(this);
    rzPanelRO->setObjectName(QStringLiteral("rzPanelRO"));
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

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRREO03::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, &TFrmRREO03::btncancelClick);
    connect(spHelp, &QToolButton::clicked, this, &TFrmRREO03::spHelpClick);
    connect(chRO, &QCheckBox::toggled, lblPACS, &QLabel::setVisible);
    connect(lblPACS, &QLabel::linkActivated, this, [this] { lblPACSClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &TFrmRREO03::btnFecharClick);

    m_run->FormCreate();
    paraControles();
    FrmRREO03 = this;
}

TFrmRREO03::~TFrmRREO03()
{
    delete m_aguarde;
    if (FrmRREO03 == this)
        FrmRREO03 = nullptr;
}

void TFrmRREO03::paraControles()
{
    const auto &c = m_run->c;
    combomes->setCurrentIndex(c.combomes);
    combomes->setEnabled(c.combomesHabilitado);
    (c.grunid == 1 ? unidade1000 : unidade1)->setChecked(true);
    unidade1->setEnabled(c.grunidHabilitado);
    unidade1000->setEnabled(c.grunidHabilitado);
    RG->setVisible(c.rgVisivel);
    if (c.rgItens.size() == 2) {
        rgSTN->setText(c.rgItens.at(0));
        rgTCE->setText(c.rgItens.at(1));
    }
    (c.rg == 1 ? rgTCE : rgSTN)->setChecked(true);
    ckms->setChecked(c.ckms);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setEnabled(c.ckmsHabilitado);
    const auto &c3 = m_run->c3;
    chFundeb->setChecked(c3.chFundeb);
    chFundeb->setVisible(c3.chFundebVisivel);
    chRO->setText(c3.textoChRO);
    chRO->setChecked(c3.chRO);
    chRO->setVisible(c3.chROVisivel);
    lblPACS->setText(QStringLiteral("<a href=\"#\">") + c3.textoLblPACS.toHtmlEscaped() + QStringLiteral("</a>"));
    lblPACS->setVisible(c3.lblPACSVisivel());
    lblTituloAcordao->setText(c3.tituloAcordao);
    lblObsAcordao->setText(TEXTO_TELA(c3.obsAcordao));
}

void TFrmRREO03::dosControles()
{
    auto &c = m_run->c;
    c.combomes = combomes->currentIndex();
    c.grunid = unidade1000->isChecked() ? 1 : 0;
    c.rg = rgTCE->isChecked() ? 1 : 0;
    c.ckms = ckms->isChecked();
    m_run->c3.chFundeb = chFundeb->isChecked();
    m_run->c3.chRO = chRO->isChecked();
}

void TFrmRREO03::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(QStringLiteral("RREO - Anexo III - ") + TituloPortaria);
    dosControles();
    m_run->Tag = Tag;
    m_run->FecharForm = FecharForm;
    m_run->varMes = varMes;
    // The print-and-close of a TCE-MS run happens once the dialog's loop runs.
    const bool imprimeAoMostrar = Tag == 1 && FecharForm;
    m_run->FecharForm = false;
    m_run->FormShow();
    paraControles();
    rzPanelRO->setGeometry(rect());
    if (imprimeAoMostrar)
        QTimer::singleShot(0, this, [this] {
            BtnImprimirClick();
            fechaFormulario();
        });
}

void TFrmRREO03::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    rzPanelRO->setGeometry(rect());
}

// While a print runs the form stays: its run holds the tables and the wait form.
void TFrmRREO03::closeEvent(QCloseEvent *e)
{
    if (m_executando) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmRREO03::reject()
{
    if (m_executando)
        return;
    Tag = 33;
    m_run->btncancelClick();
    QDialog::reject();
}

void TFrmRREO03::BtnImprimirClick()
{
    if (m_executando)
        return;
    m_executando = true;
    dosControles();
    m_run->Tag = Tag;
    m_run->BtnImprimirClick();
    Tag = m_run->Tag;
    m_executando = false;
}

void TFrmRREO03::btncancelClick() { reject(); }

void TFrmRREO03::spHelpClick() { m_run->spHelpClick(); }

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
            par.EnableControls();
            throw;
        }
        par.EnableControls();
        m_run->SalvaTabelaVinculo(par);
        m_run->CarregaTabelaVinculo(par);
        par.First();
    }
    rzPanelRO->hide();
}

// ---------------------------------------------------------------- IAnnexUi

void TFrmRREO03::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    m_aguarde->raise();
    redesenha();
    m_aguarde->repaint();
}

void TFrmRREO03::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRREO03::progresso(int posicao, int total)
{
    if (total > 0 && progressoREC->maximum() != total)
        progressoREC->setRange(0, total);
    progressoREC->setValue(posicao);
    progressoREC->repaint();
    redesenha();
}

void TFrmRREO03::mostraAjuda(const QString &topico) { MOSTRA_AJUDA(topico); }

void TFrmRREO03::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRREO03::fechaFormulario() { QTimer::singleShot(0, this, [this] { done(Tag == 33 ? Rejected : Accepted); }); }

void TFrmRREO03::focaPeriodo()
{
    combomes->setFocus();
    combomes->showPopup();
}

QString TFrmRREO03::caminhoPlanilha() { return FrmMenuRREO ? FrmMenuRREO->Edit1Texto() : QString(); }

rreo::IWorkbookFiller *TFrmRREO03::planilha()
{
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmRREO03::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
