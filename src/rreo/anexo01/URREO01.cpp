#include "rreo/anexo01/URREO01.h"

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"

#include "shell/BaseDados.h"
#include "shell/Dialogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TFrmRREO01 *FrmRREO01 = nullptr;

namespace {
void redesenha() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
} // namespace

TFrmRREO01::TFrmRREO01(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(QStringLiteral("FrmRREO01"));
    setWindowTitle(QStringLiteral("RREO - Anexo I"));
    m_run.reset(new rreo::TRREO01Impressao(*m_ctx, static_cast<rreo::IAnnexUi &>(*this)));

    auto *titulo = new QLabel(QStringLiteral("Balanço Orçamentário"), this);
    titulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);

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

    chValor = new QCheckBox(QStringLiteral("Considerar o Empenhado como Liquidado"), this);
    chValor->setObjectName(QStringLiteral("chValor"));
    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    ckms->setObjectName(QStringLiteral("ckms"));
    chRecIntra = new QCheckBox(QStringLiteral("Detalhar Receita Intra-Orçamentárias"), this);
    chRecIntra->setObjectName(QStringLiteral("chRecIntra"));
    chDespIntra = new QCheckBox(QStringLiteral("Detalhar Despesa Intra-Orçamentárias"), this);
    chDespIntra->setObjectName(QStringLiteral("chDespIntra"));
    progressoREC = new QProgressBar(this);
    progressoREC->setObjectName(QStringLiteral("progressoREC"));
    progressoREC->setRange(0, 45);
    progressoREC->setValue(0);
    progressoDES = new QProgressBar(this);
    progressoDES->setObjectName(QStringLiteral("progressoDES"));
    progressoDES->setRange(0, 55);
    progressoDES->setValue(0);

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);

    auto *l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(grpPeriodo);
    l->addWidget(grunid);
    l->addWidget(chValor);
    l->addWidget(chRecIntra);
    l->addWidget(chDespIntra);
    l->addWidget(ckms);
    l->addWidget(progressoREC);
    l->addWidget(progressoDES);
    l->addLayout(botoes);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRREO01::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, &TFrmRREO01::btncancelClick);
    // Only the user's choice of a period runs the change handler.
    connect(combomes, &QComboBox::activated, this, [this](int) {
        dosControles();
        m_run->combomesChange();
        paraControles();
    });

    m_run->FormCreate();
    paraControles();
    FrmRREO01 = this;
}

TFrmRREO01::~TFrmRREO01()
{
    delete m_aguarde;
    if (FrmRREO01 == this)
        FrmRREO01 = nullptr;
}

void TFrmRREO01::paraControles()
{
    const auto &c = m_run->c;
    combomes->setCurrentIndex(c.combomes);
    combomes->setEnabled(c.combomesHabilitado);
    (c.grunid == 1 ? unidade1000 : unidade1)->setChecked(true);
    unidade1->setEnabled(c.grunidHabilitado);
    unidade1000->setEnabled(c.grunidHabilitado);
    ckms->setChecked(c.ckms);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setEnabled(c.ckmsHabilitado);
    chValor->setChecked(c.chValor);
    chValor->setVisible(c.chValorVisivel);
    chValor->setEnabled(c.chValorHabilitado);
}

void TFrmRREO01::dosControles()
{
    auto &c = m_run->c;
    c.combomes = combomes->currentIndex();
    c.grunid = unidade1000->isChecked() ? 1 : 0;
    c.ckms = ckms->isChecked();
    c.chValor = chValor->isChecked();
    m_run->chRecIntra = chRecIntra->isChecked();
    m_run->chDespIntra = chDespIntra->isChecked();
}

void TFrmRREO01::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(QStringLiteral("RREO - Anexo I - ") + TituloPortaria);
    dosControles();
    m_run->Tag = Tag;
    m_run->varMes = varMes;
    const bool imprimeAoMostrar = Tag == 1 && FecharForm;
    m_run->FecharForm = false;
    m_run->FormShow();
    paraControles();
    if (imprimeAoMostrar)
        QTimer::singleShot(0, this, [this] {
            BtnImprimirClick();
            fechaFormulario();
        });
}

void TFrmRREO01::closeEvent(QCloseEvent *e)
{
    if (m_executando) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmRREO01::reject()
{
    if (m_executando)
        return;
    Tag = 33;
    m_run->btncancelClick();
    QDialog::reject();
}

void TFrmRREO01::BtnImprimirClick()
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

void TFrmRREO01::btncancelClick() { reject(); }

void TFrmRREO01::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    m_aguarde->raise();
    redesenha();
    m_aguarde->repaint();
}

void TFrmRREO01::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRREO01::progresso(int posicao, int /*total*/)
{
    // The run's bar: revenue up to 45 parts, expense after it.
    progressoREC->setValue(std::min(posicao, 45));
    progressoDES->setValue(std::max(0, posicao - 45));
    progressoREC->repaint();
    progressoDES->repaint();
    redesenha();
}

void TFrmRREO01::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRREO01::fechaFormulario() { QTimer::singleShot(0, this, [this] { done(Tag == 33 ? Rejected : Accepted); }); }

void TFrmRREO01::focaPeriodo()
{
    combomes->setFocus();
    combomes->showPopup();
}

QString TFrmRREO01::caminhoPlanilha() { return FrmMenuRREO ? FrmMenuRREO->Edit1Texto() : QString(); }

rreo::IWorkbookFiller *TFrmRREO01::planilha()
{
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmRREO01::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
