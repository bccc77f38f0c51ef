#include "rgf/anexo01/URGF01.h"

#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/UMenuRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/BaseDados.h"
#include "shell/Dialogos.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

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
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace rgf;

TFrmRGF01::TFrmRGF01(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(QStringLiteral("FrmRGF01"));
    setWindowTitle(kTituloRGF01);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_run = std::make_unique<TRGF01Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    m_run->abreFormulario = [this](const QString &nome) {
        if (TFrmMenuRGF::AbreFormulario)
            TFrmMenuRGF::AbreFormulario(nome, this);
    };
    m_run->populacaoAcima50Mil = [] { return FrmMenuRGF && FrmMenuRGF->populacao() == 1; };

    auto *l = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Demonstrativo da Despesa com Pessoal"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    l->addWidget(titulo);

    auto *linhaPeriodo = new QHBoxLayout;
    auto *grupoOp = new QGroupBox(this);
    auto *lo = new QVBoxLayout(grupoOp);
    OP = new QButtonGroup(this);
    const QStringList kinds = {QStringLiteral("Mensal"), QStringLiteral("Quadrimestral"), QStringLiteral("Semestral")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *b = new QRadioButton(kinds.at(i), grupoOp);
        OP->addButton(b, i);
        lo->addWidget(b);
    }
    linhaPeriodo->addWidget(grupoOp);
    auto *lc = new QVBoxLayout;
    PnlRef = new QLabel(QStringLiteral("Informe o Quadrimestre Desejado"), this);
    comboQ = new QComboBox(this);
    comboQ->addItems(ItensQuadrimestre());
    comboS = new QComboBox(this);
    comboS->addItems(ItensSemestre());
    comboM = new QComboBox(this);
    comboM->addItems(ItensMes());
    for (QComboBox *cb : {comboQ, comboS, comboM}) {
        cb->setCurrentIndex(-1);
        lc->addWidget(cb);
    }
    lc->insertWidget(0, PnlRef);
    linhaPeriodo->addLayout(lc, 1);
    auto *grupoUnid = new QGroupBox(QStringLiteral("Unidade"), this);
    auto *lu = new QVBoxLayout(grupoUnid);
    grunid = new QButtonGroup(this);
    auto *u1 = new QRadioButton(QStringLiteral("R$1"), grupoUnid);
    auto *u1000 = new QRadioButton(QStringLiteral("R$1000"), grupoUnid);
    grunid->addButton(u1, 0);
    grunid->addButton(u1000, 1);
    lu->addWidget(u1);
    lu->addWidget(u1000);
    linhaPeriodo->addWidget(grupoUnid);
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
    l->addWidget(new QLabel(QStringLiteral("\nPRAZO DE ENTREGA: QUADRIMESTRAL - SEMESTRAL\nAté 30 dias após o quadrimestre de "
                                           "referência\nAté 30 dias após o semestre de referência"),
                            this));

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
    DBGrid1 = new QTableWidget(0, 7, Panel3);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("ANO"), QStringLiteral("QUADRIMESTRE"), QStringLiteral("PODER"),
                                        QStringLiteral("TOTAL RCL"), QStringLiteral("TOTAL TDP"), QStringLiteral("%"),
                                        QStringLiteral("EXCEDEU")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lh->addWidget(DBGrid1);
    Panel3->hide();
    l->addWidget(Panel3);

    progressoBarra = new QProgressBar(this);
    progressoBarra->setObjectName(QStringLiteral("progresso"));
    l->addWidget(progressoBarra);
    auto *lb = new QHBoxLayout;
    BitBtn3 = new QPushButton(QStringLiteral("Parâmetros"), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnCancel = new QPushButton(QStringLiteral("Fechar"), this);
    lb->addWidget(BitBtn3);
    lb->addStretch(1);
    lb->addWidget(BtnImprimir);
    lb->addWidget(btnCancel);
    l->addLayout(lb);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGF01::BtnImprimirClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmRGF01::BitBtn3Click);
    connect(btnConsolidado, &QPushButton::clicked, this, [this] { executa([this] { return m_run->btnConsolidadoClick(); }); });
    connect(btnPoder, &QPushButton::clicked, this, [this] { executa([this] { return m_run->btnPoderClick(); }); });
    connect(OP, &QButtonGroup::idClicked, this, [this](int) {
        dosControles();
        m_run->OPClick();
        paraControles();
    });
    for (QComboBox *cb : {comboQ, comboS, comboM})
        connect(cb, &QComboBox::activated, this, [this](int) {
            dosControles();
            m_run->comboChange();
            paraControles();
        });
    m_run->FormCreate();
}

TFrmRGF01::~TFrmRGF01() = default;

void TFrmRGF01::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(kTituloRGF01 + QStringLiteral(" - ") + TituloPortaria);
    m_run->chamada() = chamada();
    m_run->FormShow();
    cmbEntidade->clear();
    cmbEntidade->addItem(QString(), QVariant());
    for (const auto &i : m_run->entidades)
        cmbEntidade->addItem(i.texto, i.codigo);
    paraControles();
}

void TFrmRGF01::paraControles()
{
    const auto &c = m_run->c;
    if (QAbstractButton *b = OP->button(c.op))
        b->setChecked(true);
    for (QAbstractButton *b : OP->buttons())
        b->setEnabled(c.opHabilitado);
    comboQ->setVisible(c.op == 1);
    comboS->setVisible(c.op == 2);
    comboM->setVisible(c.op == 0);
    PnlRef->setText(c.op == 0 ? QStringLiteral("Informe o Mês Desejado")
                    : c.op == 1 ? QStringLiteral("Informe o Quadrimestre Desejado")
                                : QStringLiteral("Informe o Semestre Desejado"));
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
    chResumo->setVisible(c.op == 0);
    chResumo->setChecked(c.chResumo);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setChecked(c.ckms);
    ckms->setEnabled(c.ckmsHabilitado);
    pnlConsolidado->setVisible(c.pnlConsolidado);
    BtnImprimir->setEnabled(c.btnImprimirHabilitado);
    LMT->setText(QStringLiteral("Limite Máximo (Incisos I, II e III - Art. 20 da LRF)    ---->  ") + c.lmt);
}

void TFrmRGF01::dosControles()
{
    auto &c = m_run->c;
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
    const QVariant codigo = cmbEntidade->currentData();
    c.entidade = codigo.isValid() ? QString::number(codigo.toInt()) : QString();
}

void TFrmRGF01::executa(const std::function<bool()> &acao)
{
    dosControles();
    BtnImprimir->setEnabled(false);
    acao();
    Tag = m_run->Tag;
    paraControles();
    BtnImprimir->setEnabled(true);
}

void TFrmRGF01::BtnImprimirClick()
{
    executa([this] { return m_run->BtnImprimirClick(); });
}

void TFrmRGF01::BitBtn3Click()
{
    Panel3->setVisible(!Panel3->isVisible());
    if (!Panel3->isVisible())
        return;
    TClientDataSet h(QStringLiteral("cdsTPD"));
    try {
        CarregaHistorico(m_ctx->tabelas(), h);
    } catch (const std::exception &) {
        return;
    }
    const auto regs = LeHistorico(h);
    DBGrid1->setRowCount(int(regs.size()));
    for (int i = 0; i < int(regs.size()); ++i) {
        const auto &r = regs[size_t(i)];
        const QStringList cel = {QString::number(r.ano), QStringLiteral("%1").arg(r.quadrimestre, 2, 10, QLatin1Char('0')),
                                 r.poder, QString::number(r.trcl, 'f', 2), QString::number(r.tdp, 'f', 2),
                                 QString::number(r.perc, 'f', 2) + QLatin1Char('%'), r.sit ? QStringLiteral("Sim") : QStringLiteral("Não")};
        for (int j = 0; j < cel.size(); ++j)
            DBGrid1->setItem(i, j, new QTableWidgetItem(cel.at(j)));
    }
}

void TFrmRGF01::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmRGF01::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRGF01::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRGF01::fechaFormulario()
{
    QTimer::singleShot(0, this, [this] { done(Accepted); });
}

void TFrmRGF01::focaPeriodo()
{
    QComboBox *cb = m_run->c.op == 0 ? comboM : m_run->c.op == 1 ? comboQ : comboS;
    cb->setFocus();
}

QString TFrmRGF01::caminhoPlanilha() { return FrmMenuRGF ? FrmMenuRGF->caminhoPlanilha() : QString(); }

rreo::IWorkbookFiller *TFrmRGF01::planilha()
{
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmRGF01::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmRGF01::progresso(int posicao, int total)
{
    progressoBarra->setMaximum(total);
    progressoBarra->setValue(posicao);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
