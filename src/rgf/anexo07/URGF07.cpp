#include "rgf/anexo07/URGF07.h"

#include "rgf/frame/UMenuRGF.h"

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
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace rgf;

TFrmRGF07::TFrmRGF07(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(QStringLiteral("FrmRGF07"));
    setWindowTitle(kTituloRGF07);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_run = std::make_unique<TRGF07Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    m_run->abreFormulario = [this](const QString &nome) {
        if (TFrmMenuRGF::AbreFormulario)
            TFrmMenuRGF::AbreFormulario(nome, this);
    };
    m_run->populacaoAcima50Mil = [] { return FrmMenuRGF && FrmMenuRGF->populacao() == 1; };

    auto *l = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Demonstrativo Simplificado do Relatório de Gestão Fiscal"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    l->addWidget(titulo);

    auto *linha = new QHBoxLayout;
    auto *grupoOp = new QGroupBox(this);
    auto *lo = new QVBoxLayout(grupoOp);
    OP = new QButtonGroup(this);
    const QStringList tipos = {QStringLiteral("Quadrimestre"), QStringLiteral("Semestre")};
    for (int i = 0; i < tipos.size(); ++i) {
        auto *b = new QRadioButton(tipos.at(i), grupoOp);
        OP->addButton(b, i);
        lo->addWidget(b);
    }
    linha->addWidget(grupoOp);
    auto *lc = new QVBoxLayout;
    PnlRef = new QLabel(QStringLiteral("Informe o Quadrimestre Desejado"), this);
    comboQ = new QComboBox(this);
    comboQ->addItems(ItensQuadrimestre());
    comboS = new QComboBox(this);
    comboS->addItems(ItensSemestre());
    lc->addWidget(PnlRef);
    for (QComboBox *cb : {comboQ, comboS}) {
        cb->setCurrentIndex(-1);
        lc->addWidget(cb);
    }
    linha->addLayout(lc, 1);
    auto *grupoUnid = new QGroupBox(QStringLiteral("Unidade"), this);
    auto *lu = new QVBoxLayout(grupoUnid);
    grunid = new QButtonGroup(this);
    const QStringList unidades = {QStringLiteral("R$1"), QStringLiteral("R$1000")};
    for (int i = 0; i < unidades.size(); ++i) {
        auto *b = new QRadioButton(unidades.at(i), grupoUnid);
        grunid->addButton(b, i);
        lu->addWidget(b);
    }
    linha->addWidget(grupoUnid);
    l->addLayout(linha);

    auto *grupoComo = new QGroupBox(QStringLiteral("Como Gerar os Anexos Citados Acima?"), this);
    auto *lcomo = new QHBoxLayout(grupoComo);
    opConsolidado = new QRadioButton(QStringLiteral("Consolidado"), grupoComo);
    opEntidade = new QRadioButton(QStringLiteral("Por Entidade"), grupoComo);
    opEntidade->setChecked(true);
    lcomo->addWidget(opConsolidado);
    lcomo->addWidget(opEntidade);
    l->addWidget(grupoComo);

    auto *grupoRG = new QGroupBox(this);
    auto *lrg = new QHBoxLayout(grupoRG);
    RG = new QButtonGroup(this);
    const QStringList layouts = {QStringLiteral("ANEXO 7 STN"), QStringLiteral("ANEXO 43 TCE-PI")};
    for (int i = 0; i < layouts.size(); ++i) {
        auto *b = new QRadioButton(layouts.at(i), grupoRG);
        RG->addButton(b, i);
        lrg->addWidget(b);
    }
    m_grupoRG = grupoRG;
    l->addWidget(grupoRG);

    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    l->addWidget(ckms);
    l->addWidget(new QLabel(QStringLiteral("ATENÇÃO: \n\nAs informações deste relatório são calculadas a partir dos Anexos I ao "
                                           "VI  RGF.\nCaso haja divergências nos valores recalcule os Anexos RGF para o "
                                           "periodo desejado."),
                            this));

    progressoBarra = new QProgressBar(this);
    progressoBarra->setObjectName(QStringLiteral("progresso"));
    l->addWidget(progressoBarra);
    auto *lb = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    lb->addStretch(1);
    lb->addWidget(BtnImprimir);
    lb->addWidget(btncancel);
    l->addLayout(lb);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGF07::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    connect(OP, &QButtonGroup::idClicked, this, [this](int) {
        if (m_run->Tag == 2)
            return paraControles();
        dosControles();
        m_run->OPClick();
        paraControles();
    });
    m_run->FormCreate();
}

TFrmRGF07::~TFrmRGF07() = default;

void TFrmRGF07::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(kTituloRGF07 + QStringLiteral(" - ") + TituloPortaria);
    m_run->Tag = Tag;
    m_run->varMes = varMes;
    m_run->FormShow();
    paraControles();
}

void TFrmRGF07::paraControles()
{
    const auto &c = m_run->c;
    if (QAbstractButton *b = OP->button(c.op))
        b->setChecked(true);
    for (QAbstractButton *b : OP->buttons())
        b->setEnabled(c.opHabilitado);
    comboQ->setVisible(c.op == 0);
    comboS->setVisible(c.op == 1);
    PnlRef->setText(c.op == 0 ? QStringLiteral("Informe o Quadrimestre Desejado") : QStringLiteral("Informe o Semestre Desejado"));
    comboQ->setCurrentIndex(c.comboQ);
    comboS->setCurrentIndex(c.comboS);
    for (QComboBox *cb : {comboQ, comboS})
        cb->setEnabled(c.combosHabilitados);
    if (QAbstractButton *b = grunid->button(c.grunid))
        b->setChecked(true);
    for (QAbstractButton *b : grunid->buttons())
        b->setEnabled(c.grunidHabilitado);
    m_grupoRG->setVisible(c.rgVisivel);
    if (QAbstractButton *b = RG->button(c.rg))
        b->setChecked(true);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setChecked(c.ckms);
    ckms->setEnabled(c.ckmsHabilitado);
    opConsolidado->setChecked(c.opConsolidado);
    opEntidade->setChecked(!c.opConsolidado);
}

void TFrmRGF07::dosControles()
{
    auto &c = m_run->c;
    c.op = OP->checkedId() < 0 ? 0 : OP->checkedId();
    c.comboQ = comboQ->currentIndex();
    c.comboS = comboS->currentIndex();
    c.grunid = grunid->checkedId() < 0 ? 0 : grunid->checkedId();
    c.rg = RG->checkedId() < 0 ? 0 : RG->checkedId();
    c.ckms = ckms->isChecked();
    c.opConsolidado = opConsolidado->isChecked();
}

void TFrmRGF07::BtnImprimirClick()
{
    dosControles();
    BtnImprimir->setEnabled(false);
    m_run->BtnImprimirClick();
    Tag = m_run->Tag;
    paraControles();
    BtnImprimir->setEnabled(true);
}

void TFrmRGF07::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmRGF07::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRGF07::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRGF07::fechaFormulario()
{
    QTimer::singleShot(0, this, [this] { done(Accepted); });
}

void TFrmRGF07::focaPeriodo() { (m_run->c.op == 0 ? comboQ : comboS)->setFocus(); }

QString TFrmRGF07::caminhoPlanilha() { return FrmMenuRGF ? FrmMenuRGF->caminhoPlanilha() : QString(); }

rreo::IWorkbookFiller *TFrmRGF07::planilha()
{
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmRGF07::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmRGF07::progresso(int posicao, int total)
{
    progressoBarra->setMaximum(total);
    progressoBarra->setValue(posicao);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
