/*
 * Builds the annex's dialog in code and keeps it a view over TRGF01Impressao, which holds the
 * choices in c and does the work. An action copies the widgets to c with dosControles, lets the
 * run act, and copies c back with paraControles; without the first step the run would work on old
 * choices, without the last the screen would show them. The run's setup comes in two steps,
 * FormCreate at the end of the constructor and FormShow at the first display. The form is also the
 * run's user interface, called back for the wait notice, progress, preview, workbook and closing.
 */
#include "rgf/anexo01/URGF01.h"

#include "platform/ui/JanelaEspera.h"
#include "platform/ui/LarguraTitulo.h"
#include "rgf/frame/FormAnexoRGF.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/UMenuRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/BaseDados.h"
#include "shell/Dialogos.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include "platform/ui/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QLocale>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace rgf;

namespace {

// The history's period is picked from its three values.
class DelegadoQuadrimestreRGF01 : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The box is a child of the view's widget that Qt passes in, so it needs no owner here.
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *cb = new QComboBox(pai);
        cb->addItems({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
        return cb;
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        auto *cb = static_cast<QComboBox *>(editor);
        // findText gives -1 for a text outside the list, and the editor then opens on 01 instead
        // of blank.
        cb->setCurrentIndex(std::max(0, cb->findText(i.data().toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        // Writing to the model raises cellChanged, so a picked period goes through
        // historicoEditado like a typed cell.
        m->setData(i, static_cast<QComboBox *>(editor)->currentText());
    }
};

} // namespace

// A caller may supply its own context; otherwise the form creates the standard one. The run is
// built on a reference to it, so m_ctx must be set before m_run and stay in place as long as the
// run is used.
TFrmRGF01::TFrmRGF01(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(QStringLiteral("FrmRGF01"));
    setWindowTitle(kTituloRGF01);
    // With no close hint the title bar offers no close button, which leads the user to Fechar,
    // where the run is told and Tag is set.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_run = std::make_unique<TRGF01Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    // The static hook is tested when the run asks for a form, not now, so it may be installed
    // later. While it is empty the request does nothing.
    m_run->abreFormulario = [this](const QString &nome) {
        if (TFrmMenuRGF::AbreFormulario)
            TFrmMenuRGF::AbreFormulario(nome, this);
    };
    // Asked of the menu at the moment of use, so a change made there counts. With no menu open the
    // answer is no.
    m_run->populacaoAcima50Mil = [] { return FrmMenuRGF && FrmMenuRGF->populacao() == 1; };

    auto *raiz = new QVBoxLayout(this);
    m_paginas = new QStackedWidget(this);
    raiz->addWidget(m_paginas, 1);
    auto *principal = new QWidget(m_paginas);
    m_paginas->addWidget(principal);
    auto *l = new QVBoxLayout(principal);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(CriaTituloRGF(this, QStringLiteral("Demonstrativo da Despesa com Pessoal"), 1, &spHelp));

    auto *linhaPeriodo = new QHBoxLayout;
    auto *grupoOp = new QGroupBox(this);
    auto *lo = new QVBoxLayout(grupoOp);
    OP = new QButtonGroup(this);
    const QStringList kinds = {QStringLiteral("Mensal"), QStringLiteral("Quadrimestral"), QStringLiteral("Semestral")};
    // The ids 0, 1 and 2 are the values of c.op. They choose the visible combo and are cast to
    // TipoPeriodoRGF for the caption, so the order of these names cannot change alone.
    for (int i = 0; i < kinds.size(); ++i) {
        auto *b = new QRadioButton(kinds.at(i), grupoOp);
        OP->addButton(b, i);
        lo->addWidget(b);
    }
    linhaPeriodo->addWidget(grupoOp);
    auto *lc = new QVBoxLayout;
    PnlRef = new QLabel(LegendaPeriodoRGF(TipoPeriodoRGF::Quadrimestral), this);
    PnlRef->setObjectName(QStringLiteral("PnlRef"));
    comboQ = new QComboBox(this);
    comboQ->addItems(ItensQuadrimestre());
    comboS = new QComboBox(this);
    comboS->addItems(ItensSemestre());
    comboM = new QComboBox(this);
    comboM->addItems(ItensMes());
    // Nothing is selected until paraControles brings the run's choice.
    for (QComboBox *cb : {comboQ, comboS, comboM}) {
        cb->setCurrentIndex(-1);
        lc->addWidget(cb);
    }
    lc->insertWidget(0, PnlRef);
    linhaPeriodo->addLayout(lc, 1);
    auto *grupoUnid = new QGroupBox(QStringLiteral("Unidade"), this);
    auto *lu = new QVBoxLayout(grupoUnid);
    // The ids 0 and 1 are stored as c.grunid, as those of RG are stored as c.rg.
    grunid = new QButtonGroup(this);
    auto *u1 = new QRadioButton(QStringLiteral("R$1"), grupoUnid);
    auto *u1000 = new QRadioButton(QStringLiteral("R$1000"), grupoUnid);
    grunid->addButton(u1, 0);
    grunid->addButton(u1000, 1);
    lu->addWidget(u1);
    lu->addWidget(u1000);
    linhaPeriodo->addWidget(grupoUnid);
    grpRG = new QGroupBox(this);
    auto *lr = new QVBoxLayout(grpRG);
    RG = new QButtonGroup(this);
    const QStringList layouts = {QStringLiteral("ANEXO 1 STN"), QStringLiteral("ANEXO 37 TCE-PI")};
    for (int i = 0; i < layouts.size(); ++i) {
        auto *b = new QRadioButton(layouts.at(i), grpRG);
        RG->addButton(b, i);
        lr->addWidget(b);
    }
    linhaPeriodo->addWidget(grpRG);
    l->addLayout(linhaPeriodo);

    auto *grupoEnt = new QGroupBox(QStringLiteral("Selecione a Entidade Caso DIGITADO a Despesa com Pessoal do Exercício Anterior"), this);
    auto *le = new QVBoxLayout(grupoEnt);
    cmbEntidade = new QComboBox(grupoEnt);
    cmbEntidade->setEditable(false);
    le->addWidget(cmbEntidade);
    l->addWidget(grupoEnt);

    chPasep = new QCheckBox(QStringLiteral("Considerar PASEP"), this);
    chApuracao = new QCheckBox(QStringLiteral("Conforme Layout AUDESP"), this);
    chFundeb = new QCheckBox(QStringLiteral("RCL - Dedução do FUNDEB \nConforme Layout AUDESP"), this);
    chRO = new QCheckBox(QStringLiteral("Apuração Conforme TCE/RO"), this);
    chResumo = new QCheckBox(QStringLiteral("Mostrar Resumo com Indice da Apuração Mensal"), this);
    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    for (QCheckBox *cb : {chPasep, chApuracao, chFundeb, chRO, chResumo, ckms})
        l->addWidget(cb);
    lblPACS = new QLabel(this);
    lblPACS->setObjectName(QStringLiteral("lblPACS"));
    lblPACS->setTextFormat(Qt::RichText);
    lblPACS->hide();
    // The link goes directly under its check box. The check boxes must already be in the layout:
    // for an absent widget indexOf gives -1, and the link would land at the top.
    l->insertWidget(l->indexOf(chRO) + 1, lblPACS);
    Memo1 = new QLabel(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAlignment(Qt::AlignCenter);
    Memo1->setFrameShape(QFrame::StyledPanel);
    l->addWidget(Memo1);
    l->addWidget(new QLabel(QStringLiteral("\nPRAZO DE ENTREGA: QUADRIMESTRAL - SEMESTRAL\nAté 30 dias após o quadrimestre de "
                                           "referência\nAté 30 dias após o semestre de referência"),
                            this));

    // Hidden here and shown by paraControles when the run sets c.pnlConsolidado. Its two buttons
    // both end in a print run, through escolheEntidade.
    pnlConsolidado = new QGroupBox(this);
    auto *lp = new QVBoxLayout(pnlConsolidado);
    lp->addWidget(new QLabel(QStringLiteral("O relatório está sendo executado pela PREFEITURA, escolha uma das \nopções abaixo:"),
                             pnlConsolidado));
    btnConsolidado = new QPushButton(QStringLiteral("Imprimir Consolidado"), pnlConsolidado);
    btnPoder = new QPushButton(QStringLiteral("Imprimir por Entidade"), pnlConsolidado);
    lp->addWidget(btnConsolidado);
    lp->addWidget(btnPoder);
    pnlConsolidado->hide();
    l->addWidget(pnlConsolidado);

    Panel3 = new QGroupBox(this);
    auto *lh = new QVBoxLayout(Panel3);
    LMT = new QLabel(Panel3);
    lh->addWidget(LMT);
    lh->addWidget(new QLabel(QStringLiteral("Limite Prudencial ( § único, Art. 22 da LRF)            ---->  95% Limite Máximo"), Panel3));
    // The column positions are used by number elsewhere: 1 has the period list, 3 to 5 are the
    // right-aligned figures, 6 is the clickable mark, and historicoEditado maps 0 to 5 to the
    // run's columns.
    DBGrid1 = new QTableWidget(0, 7, Panel3);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("ANO"), QStringLiteral("QUADRIMESTRE"), QStringLiteral("PODER"),
                                        QStringLiteral("TOTAL RCL"), QStringLiteral("TOTAL TDP"), QStringLiteral("%"),
                                        QStringLiteral("EXCEDEU")});
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The grid becomes the parent of the delegate, because setItemDelegateForColumn does not take
    // ownership.
    DBGrid1->setItemDelegateForColumn(1, new DelegadoQuadrimestreRGF01(DBGrid1));
    DBGrid1->setAlternatingRowColors(true);
    QPalette pg = DBGrid1->palette();
    pg.setColor(QPalette::AlternateBase, QColor(223, 239, 255));
    DBGrid1->setPalette(pg);
    lh->addWidget(DBGrid1);
    Panel3->hide();
    l->addWidget(Panel3);

    // The programmes' links panel, in place of the choices while it is open.
    rzPanelRO = new QWidget(m_paginas);
    rzPanelRO->setObjectName(QStringLiteral("rzPanelRO"));
    auto *lro = new QVBoxLayout(rzPanelRO);
    lblTituloAcordao = new QLabel(rzPanelRO);
    QFont ft = lblTituloAcordao->font();
    ft.setBold(true);
    lblTituloAcordao->setFont(ft);
    lro->addWidget(lblTituloAcordao);
    DBGInduso = new QTableWidget(0, 2, rzPanelRO);
    DBGInduso->setObjectName(QStringLiteral("DBGInduso"));
    DBGInduso->setHorizontalHeaderLabels({QStringLiteral("DESCRICAO"), QStringLiteral("VINCULO DE APLICAÇÃO")});
    DBGInduso->horizontalHeader()->setStretchLastSection(true);
    DBGInduso->verticalHeader()->hide();
    lro->addWidget(DBGInduso, 1);
    lblObsAcordao = new QLabel(rzPanelRO);
    lblObsAcordao->setWordWrap(true);
    lro->addWidget(lblObsAcordao);
    btnFechar = new QPushButton(QStringLiteral("Voltar"), rzPanelRO);
    auto *lv = new QHBoxLayout;
    lv->addStretch(1);
    lv->addWidget(btnFechar);
    lro->addLayout(lv);
    m_paginas->addWidget(rzPanelRO);

    progressoBarra = new QProgressBar(this);
    progressoBarra->setObjectName(QStringLiteral("progresso"));
    raiz->addWidget(progressoBarra);
    auto *lb = new QHBoxLayout;
    BitBtn3 = new QPushButton(QStringLiteral("Parâmetros"), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnCancel = new QPushButton(QStringLiteral("Fechar"), this);
    lb->addWidget(BitBtn3);
    lb->addStretch(1);
    lb->addWidget(BtnImprimir);
    lb->addWidget(btnCancel);
    raiz->addLayout(lb);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGF01::BtnImprimirClick);
    // The run is told first, while the dialog is still open; Tag is set before reject so that it
    // is in place when the caller gets control back.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmRGF01::BitBtn3Click);
    connect(btnConsolidado, &QPushButton::clicked, this, [this] { escolheEntidade(true); });
    connect(btnPoder, &QPushButton::clicked, this, [this] { escolheEntidade(false); });
    // Follows a click at once, without a round through the run. isVisible is false while the
    // window is not yet shown, so at that stage paraControles decides from c instead.
    connect(chRO, &QCheckBox::toggled, this, [this](bool marcado) { lblPACS->setVisible(marcado && chRO->isVisible()); });
    connect(lblPACS, &QLabel::linkActivated, this, [this](const QString &) { lblPACSClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &TFrmRGF01::btnFecharClick);
    // This signal also comes when the program fills a cell, which is why mostraHistorico raises a
    // flag that historicoEditado tests.
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TFrmRGF01::historicoEditado);
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        // EXCEDEU turns over with a click instead of being typed.
        if (coluna != 6 || linha < 0)
            return;
        // The grid row is the index in the run's history, which holds as long as the grid is
        // filled in that order and not sorted.
        m_run->alternaSit(size_t(linha));
        mostraHistorico();
    });
    // idClicked comes from the user's click and not from setChecked, so paraControles can set the
    // buttons in here without starting the handler again.
    connect(OP, &QButtonGroup::idClicked, this, [this](int) {
        dosControles();
        m_run->OPClick();
        paraControles();
    });
    // activated, unlike currentIndexChanged, is sent for the user's choice only; setting the index
    // in paraControles therefore does not come back here.
    for (QComboBox *cb : {comboQ, comboS, comboM})
        connect(cb, &QComboBox::activated, this, [this](int) {
            dosControles();
            m_run->comboChange();
            paraControles();
        });
    // Last, when the widgets, the connections and the run's two callbacks exist. What it sets in c
    // reaches the screen at the first display.
    m_run->FormCreate();
}

TFrmRGF01::~TFrmRGF01() = default;

// A dialog can be shown more than once. The flag limits the setup to the first time; repeating it
// would refill the entities and lose the one chosen.
void TFrmRGF01::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(kTituloRGF01 + QStringLiteral(" - ") + TituloPortaria);
    w284::ui::cabeTitulo(*this);
    // Handed over before FormShow, so the run already has it during its setup.
    m_run->chamada() = chamada();
    m_run->FormShow();
    cmbEntidade->clear();
    // The blank first entry carries an invalid variant, which dosControles turns into an empty
    // entity code.
    cmbEntidade->addItem(QString(), QVariant());
    for (const auto &i : m_run->entidades)
        cmbEntidade->addItem(i.texto, i.codigo);
    paraControles();
}

// Copies the whole of c to the widgets, so it can be called after any action without knowing what
// changed. The entity box is not among them: its selection lives in the widget and is only read.
void TFrmRGF01::paraControles()
{
    const auto &c = m_run->c;
    // button() gives null for an id not in the group; the selection then stays as it was.
    if (QAbstractButton *b = OP->button(c.op))
        b->setChecked(true);
    for (QAbstractButton *b : OP->buttons())
        b->setEnabled(c.opHabilitado);
    // One combo is visible at a time, but all three keep their index, so going back to a kind of
    // period finds the earlier choice.
    comboQ->setVisible(c.op == 1);
    comboS->setVisible(c.op == 2);
    comboM->setVisible(c.op == 0);
    PnlRef->setText(LegendaPeriodoRGF(static_cast<TipoPeriodoRGF>(c.op)));
    comboQ->setCurrentIndex(c.comboQ);
    comboS->setCurrentIndex(c.comboS);
    comboM->setCurrentIndex(c.comboM);
    for (QComboBox *cb : {comboQ, comboS, comboM})
        cb->setEnabled(c.combosHabilitados);
    if (QAbstractButton *b = grunid->button(c.grunid))
        b->setChecked(true);
    for (QAbstractButton *b : grunid->buttons())
        b->setEnabled(c.grunidHabilitado);
    chPasep->setVisible(c.chPasepVisivel);
    chPasep->setChecked(c.chPasep);
    chApuracao->setVisible(c.chApuracaoVisivel);
    chApuracao->setChecked(c.chApuracao);
    chFundeb->setVisible(c.chFundebVisivel);
    chFundeb->setChecked(c.chFundeb);
    chRO->setText(c.chROCaption);
    chRO->setVisible(c.chROVisivel);
    chRO->setChecked(c.chRO);
    // The caption is escaped because the label shows rich text, and a < or & in it would be taken
    // as markup. The target # leads nowhere; it is there so that a click raises linkActivated.
    lblPACS->setText(QStringLiteral("<a href=\"#\">") + c.lblPACS.toHtmlEscaped() + QStringLiteral("</a>"));
    // Uses the flags in c and not isVisible, which would be false before the window is displayed.
    lblPACS->setVisible(c.chROVisivel && c.chRO);
    lblTituloAcordao->setText(c.tituloAcordao);
    lblObsAcordao->setText(TEXTO_TELA(c.obsAcordao));
    Memo1->setText(c.memo.join(QLatin1Char('\n')));
    grpRG->setVisible(c.rgVisivel);
    if (QAbstractButton *b = RG->button(c.rg))
        b->setChecked(true);
    // The monthly summary belongs to the monthly report, so its box shows for kind 0 alone; its
    // mark is kept while hidden.
    chResumo->setVisible(c.op == 0);
    chResumo->setChecked(c.chResumo);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setChecked(c.ckms);
    ckms->setEnabled(c.ckmsHabilitado);
    pnlConsolidado->setVisible(c.pnlConsolidado);
    BtnImprimir->setEnabled(c.btnImprimirHabilitado);
    LMT->setText(QStringLiteral("Limite Máximo (Incisos I, II e III - Art. 20 da LRF)    ---->  ") + c.lmt);
}

// Reverse of paraControles, for the values the user can change; visibility and enabled flags
// belong to the run and are not read back.
void TFrmRGF01::dosControles()
{
    auto &c = m_run->c;
    // checkedId is -1 when no button is marked. The kind then falls back to 1, the four-month
    // period, and the unit and layout further down to 0.
    c.op = OP->checkedId() < 0 ? 1 : OP->checkedId();
    c.comboQ = comboQ->currentIndex();
    c.comboS = comboS->currentIndex();
    c.comboM = comboM->currentIndex();
    c.grunid = grunid->checkedId() < 0 ? 0 : grunid->checkedId();
    c.chPasep = chPasep->isChecked();
    c.chApuracao = chApuracao->isChecked();
    c.chFundeb = chFundeb->isChecked();
    c.chRO = chRO->isChecked();
    c.chResumo = chResumo->isChecked();
    c.ckms = ckms->isChecked();
    c.rg = RG->checkedId() < 0 ? 0 : RG->checkedId();
    // A selected code 12 becomes "12". The blank entry, or an empty box, has no valid data and
    // gives an empty string.
    const QVariant codigo = cmbEntidade->currentData();
    c.entidade = codigo.isValid() ? QString::number(codigo.toInt()) : QString();
}

// Common frame of a print run: choices in, action, Tag and choices out. What the action returns is
// not used; the outcome shows in Tag and in c.
void TFrmRGF01::executa(const std::function<bool()> &acao)
{
    dosControles();
    // Keeps a second click from starting another run while this one works.
    BtnImprimir->setEnabled(false);
    acao();
    Tag = m_run->Tag;
    paraControles();
    // Has to follow paraControles, which sets the button from c and could leave it disabled.
    BtnImprimir->setEnabled(true);
}

void TFrmRGF01::BtnImprimirClick()
{
    // Printed from the links panel: the links as typed are the ones the run reads.
    if (m_paginas->currentWidget() == rzPanelRO) {
        // Saves the links and goes back to the choices. If saving fails the links page stays
        // current, and the second test takes that as the sign not to print.
        btnFecharClick();
        if (m_paginas->currentWidget() == rzPanelRO)
            return;
    }
    executa([this] { return m_run->BtnImprimirClick(); });
}

// The notice is rewritten and shown before the run starts.
void TFrmRGF01::escolheEntidade(bool consolidado)
{
    // The choices are read before the run rewrites them and shown again afterwards; executa reads
    // the widgets once more and so gets the updated values.
    dosControles();
    m_run->escolheEntidade(consolidado);
    paraControles();
    // Paints at once. A queued update would wait until the run returns to the event loop, and the
    // notice would appear too late.
    repaint();
    executa([this] { return m_run->BtnImprimirClick(); });
    // executa re-enables the button but not the flag in c; left false, the next paraControles
    // would disable it again.
    m_run->c.btnImprimirHabilitado = true;
    BtnImprimir->setEnabled(true);
}

void TFrmRGF01::lblPACSClick()
{
    // Read again at each opening, so the table starts from what the run returns and not from
    // earlier typing.
    const auto linhas = m_run->carregaParametrosPACS();
    DBGInduso->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        auto *d = new QTableWidgetItem(linhas[size_t(i)].descricao);
        d->setFlags(d->flags() & ~Qt::ItemIsEditable);
        // The sequence number is hidden in the description item and identifies the row when the
        // links are saved. That item is read-only, so just the second column can be edited.
        d->setData(Qt::UserRole, linhas[size_t(i)].seq);
        DBGInduso->setItem(i, 0, d);
        DBGInduso->setItem(i, 1, new QTableWidgetItem(linhas[size_t(i)].contas));
    }
    m_paginas->setCurrentWidget(rzPanelRO);
    BtnImprimir->setVisible(true);
    btnCancel->setVisible(true);
}

void TFrmRGF01::btnFecharClick()
{
    // A cell still being typed is taken as it stands.
    DBGInduso->setCurrentIndex(QModelIndex());
    std::vector<rgf::TRGF01Impressao::ParametroPACS> linhas;
    // Sends all the rows, changed or not. A missing item counts as sequence 0 or an empty link
    // instead of being dereferenced.
    for (int i = 0; i < DBGInduso->rowCount(); ++i) {
        rgf::TRGF01Impressao::ParametroPACS p;
        p.seq = DBGInduso->item(i, 0) ? DBGInduso->item(i, 0)->data(Qt::UserRole).toInt() : 0;
        p.contas = DBGInduso->item(i, 1) ? DBGInduso->item(i, 1)->text() : QString();
        linhas.push_back(p);
    }
    // On failure the message is shown and the function leaves before changing page, so the typed
    // links stay on screen to be corrected.
    try {
        m_run->gravaParametrosPACS(linhas);
    } catch (const std::exception &ex) {
        w284::ui::message(w284::ui::MessageKind::Atencao, QString::fromUtf8(ex.what()), w284::ui::mbOK,
                          QStringLiteral("Atenção"));
        return;
    }
    m_paginas->setCurrentIndex(0);
}

void TFrmRGF01::BitBtn3Click()
{
    // Moving the current cell away closes an open editor and takes its text before the panel is
    // hidden.
    DBGrid1->setCurrentIndex(QModelIndex());
    Panel3->setVisible(!Panel3->isVisible());
    if (!Panel3->isVisible())
        return;
    // The history is loaded at each opening. When the run answers false the panel is hidden again
    // and the grid is not filled.
    if (!m_run->abreHistorico())
        Panel3->hide();
    else
        mostraHistorico();
}

// Fills the grid from the run's history, also after a single edit, since the run may have changed
// other cells of the row.
void TFrmRGF01::mostraHistorico()
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // setText and setCheckState raise cellChanged; without the flag each cell written here would
    // count as an edit and call this function again.
    m_preenchendoHistorico = true;
    const auto &regs = m_run->historico;
    DBGrid1->setRowCount(int(regs.size()));
    for (int i = 0; i < int(regs.size()); ++i) {
        const auto &r = regs[size_t(i)];
        // Two digits, so that 2 shows as 02 and matches the delegate's list. Amounts use Brazilian
        // separators: 1234.5 shows as 1.234,50.
        const QStringList cel = {QString::number(r.ano), QStringLiteral("%1").arg(r.quadrimestre, 2, 10, QLatin1Char('0')),
                                 r.poder, br.toString(r.trcl, 'f', 2), br.toString(r.tdp, 'f', 2),
                                 br.toString(r.perc, 'f', 2) + QLatin1Char('%'), QString()};
        for (int j = 0; j < cel.size(); ++j) {
            // Items are reused, so a row can be shown again from its own edit.
            QTableWidgetItem *it = DBGrid1->item(i, j);
            if (!it) {
                it = new QTableWidgetItem;
                // Neither editable nor checkable by the user: the mark changes through cellClicked
                // alone, so one click cannot turn it twice.
                if (j == 6)
                    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (j >= 3 && j <= 5)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                DBGrid1->setItem(i, j, it);
            }
            it->setText(cel.at(j));
            // The column has no text; the mark alone shows r.sit.
            if (j == 6)
                it->setCheckState(r.sit ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_preenchendoHistorico = false;
}

// A typed cell: the run makes the row whole and stores it; the row shows
// what was kept (a refused value goes back to the stored one).
void TFrmRGF01::historicoEditado(int linha, int coluna)
{
    // Leaves out the program's own filling and the mark column, which has its own click handler.
    // It also keeps coluna within the six entries of the table below.
    if (m_preenchendoHistorico || coluna == 6 || linha < 0)
        return;
    const QTableWidgetItem *it = DBGrid1->item(linha, coluna);
    using C = rgf::TRGF01Impressao::ColunaHistorico;
    // Listed in grid order, so the position of a column is its index here.
    static const C colunas[] = {C::Ano, C::Quadrimestre, C::Poder, C::Trcl, C::Tdp, C::Perc};
    // The text goes as typed, with separators or percent sign; reading it is left to the run.
    m_run->editaHistorico(size_t(linha), colunas[coluna], it ? it->text() : QString());
    mostraHistorico();
}

void TFrmRGF01::mostraAguarde(const QString &texto)
{
    // Created at the first notice and then reused with a new text; as a child of the form it is
    // deleted with it.
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    w284::ui::showAndPaint(m_aguarde);
}

void TFrmRGF01::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRGF01::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    // The wait notice is hidden first, or it would stay up during the preview.
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRGF01::fechaFormulario()
{
    // The run asks for this from inside its own work, and executa still uses the widgets
    // afterwards. The zero timer puts off closing until control is back in the event loop, and
    // with this as context it is dropped if the form is gone by then.
    QTimer::singleShot(0, this, [this] { done(Accepted); });
}

void TFrmRGF01::focaPeriodo()
{
    // The visible combo, by the same rule as paraControles; a hidden one would not take the focus.
    QComboBox *cb = m_run->c.op == 0 ? comboM : m_run->c.op == 1 ? comboQ : comboS;
    cb->setFocus();
}

QString TFrmRGF01::caminhoPlanilha() { return FrmMenuRGF ? FrmMenuRGF->caminhoPlanilha() : QString(); }

rreo::IWorkbookFiller *TFrmRGF01::planilha()
{
    // Created at first use and kept for later calls. The form remains the owner, so the caller
    // must not delete the pointer.
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmRGF01::cursorOcupado(bool ocupado)
{
    // Qt stacks override cursors, so each call with true needs one with false; an unpaired one
    // leaves the wait cursor on.
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmRGF01::progresso(int posicao, int total)
{
    // The maximum goes first, because the bar ignores a value outside its range. A total of 0
    // turns it into a moving busy bar.
    progressoBarra->setMaximum(total);
    progressoBarra->setValue(posicao);
    w284::ui::paintPending();
}
