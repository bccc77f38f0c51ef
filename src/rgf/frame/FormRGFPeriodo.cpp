#include "rgf/frame/FormRGFPeriodo.h"

#include "rgf/frame/UMenuRGF.h"

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/BaseDados.h"
#include "shell/Dialogos.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace rgf;

TFrmRGFPeriodo::TFrmRGFPeriodo(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto, const QString &nome,
                               const QString &titulo, const QString &painel, const QString &memo,
                               const QStringList &layoutsPI)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>()), m_titulo(titulo)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *l = new QVBoxLayout(this);
    auto *pn = new QLabel(painel, this);
    pn->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = pn->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    pn->setFont(f);
    l->addWidget(pn);
    auto *m = new QLabel(memo, this);
    m->setObjectName(QStringLiteral("Memo1"));
    m->setWordWrap(true);
    m->setAlignment(Qt::AlignCenter);
    l->addWidget(m);

    auto *linha = new QHBoxLayout;
    auto *grupoOp = new QGroupBox(this);
    auto *lo = new QVBoxLayout(grupoOp);
    OP = new QButtonGroup(this);
    const QStringList tipos = {QStringLiteral("Quadrimestral"), QStringLiteral("Semestral")};
    for (int i = 0; i < tipos.size(); ++i) {
        auto *b = new QRadioButton(tipos.at(i), grupoOp);
        OP->addButton(b, i);
        lo->addWidget(b);
    }
    linha->addWidget(grupoOp);
    auto *lc = new QVBoxLayout;
    comboQ = new QComboBox(this);
    comboQ->addItems(ItensQuadrimestre());
    comboS = new QComboBox(this);
    comboS->addItems(ItensSemestre());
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

    grpRG = new QGroupBox(this);
    auto *lr = new QVBoxLayout(grpRG);
    RG = new QButtonGroup(this);
    for (int i = 0; i < layoutsPI.size(); ++i) {
        auto *b = new QRadioButton(layoutsPI.at(i), grpRG);
        RG->addButton(b, i);
        lr->addWidget(b);
    }
    l->addWidget(grpRG);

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
    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    l->addWidget(ckms);
    l->addWidget(new QLabel(QStringLiteral("PRAZO DE ENTREGA: QUADRIMESTRAL - SEMESTRAL\nAté 30 dias após o quadrimestre de "
                                           "referência\nAté 30 dias após o semestre de referência"),
                            this));
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("progresso"));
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

void TFrmRGFPeriodo::ligaRun(TImpressaoRGFPeriodo *run, std::function<bool()> imprime)
{
    m_run = run;
    m_imprime = std::move(imprime);
    m_run->abreFormulario = [this](const QString &nome) {
        if (TFrmMenuRGF::AbreFormulario)
            TFrmMenuRGF::AbreFormulario(nome, this);
    };
    m_run->importaAnterior = ImportaAnteriorTdm();
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGFPeriodo::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    connect(OP, &QButtonGroup::idClicked, this, [this](int) {
        dosControles();
        paraControles();
    });
    m_run->FormCreate();
}

void TFrmRGFPeriodo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado || !m_run)
        return;
    m_mostrado = true;
    setWindowTitle(m_titulo + QStringLiteral(" - ") + TituloPortaria);
    m_run->Tag = Tag;
    m_run->varMes = varMes;
    try {
        m_run->FormShow();
    } catch (const EAbort &) {
    } catch (const std::exception &ex) {
        w284::ui::message(w284::ui::MessageKind::Erro, QString::fromUtf8(ex.what()));
    }
    paraControles();
}

void TFrmRGFPeriodo::done(int r)
{
    if (m_run) {
        dosControles();
        m_run->FormClose();
    }
    QDialog::done(r);
}

void TFrmRGFPeriodo::paraControles()
{
    const auto &c = m_run->c;
    if (QAbstractButton *b = OP->button(c.op))
        b->setChecked(true);
    for (QAbstractButton *b : OP->buttons())
        b->setEnabled(c.opHabilitado);
    comboQ->setVisible(c.op == 0);
    comboS->setVisible(c.op == 1);
    comboQ->setCurrentIndex(c.comboQ);
    comboS->setCurrentIndex(c.comboS);
    for (QComboBox *cb : {comboQ, comboS})
        cb->setEnabled(c.combosHabilitados);
    if (QAbstractButton *b = grunid->button(c.grunid))
        b->setChecked(true);
    for (QAbstractButton *b : grunid->buttons())
        b->setEnabled(c.grunidHabilitado);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setChecked(c.ckms);
    ckms->setEnabled(c.ckmsHabilitado);
    grpRG->setVisible(c.rgVisivel);
    if (QAbstractButton *b = RG->button(c.rg))
        b->setChecked(true);
    grpRCL->setVisible(c.grpRCLVisivel);
    grpRCL->setTitle(c.grpRCLTitulo);
    edRCL->setValue(c.edRCL);
}

void TFrmRGFPeriodo::dosControles()
{
    auto &c = m_run->c;
    c.op = OP->checkedId() < 0 ? 0 : OP->checkedId();
    c.comboQ = comboQ->currentIndex();
    c.comboS = comboS->currentIndex();
    c.grunid = grunid->checkedId() < 0 ? 0 : grunid->checkedId();
    c.ckms = ckms->isChecked();
    c.rg = RG->checkedId() < 0 ? 0 : RG->checkedId();
    c.edRCL = edRCL->value();
}

void TFrmRGFPeriodo::BtnImprimirClick()
{
    dosControles();
    BtnImprimir->setEnabled(false);
    m_imprime();
    Tag = m_run->Tag;
    paraControles();
    BtnImprimir->setEnabled(true);
}

void TFrmRGFPeriodo::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmRGFPeriodo::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRGFPeriodo::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRGFPeriodo::fechaFormulario()
{
    QTimer::singleShot(0, this, [this] { QDialog::done(Accepted); });
}

void TFrmRGFPeriodo::focaPeriodo() { (m_run->c.op == 0 ? comboQ : comboS)->setFocus(); }

QString TFrmRGFPeriodo::caminhoPlanilha() { return FrmMenuRGF ? FrmMenuRGF->caminhoPlanilha() : QString(); }

rreo::IWorkbookFiller *TFrmRGFPeriodo::planilha()
{
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmRGFPeriodo::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmRGFPeriodo::progresso(int posicao, int total)
{
    progresso_->setMaximum(total);
    progresso_->setValue(posicao);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
