#include "rreo/anexo02/URREO02.h"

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

TFrmRREO02 *FrmRREO02 = nullptr;

namespace {
void redesenha() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
} // namespace

TFrmRREO02::TFrmRREO02(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(QStringLiteral("FrmRREO02"));
    setWindowTitle(QStringLiteral("RREO - Anexo II"));
    m_run.reset(new rreo::TRREO02Impressao(*m_ctx, static_cast<rreo::IAnnexUi &>(*this)));

    auto *titulo = new QLabel(QStringLiteral("Demonstrativo das Depesas Função/ Subfunção"), this);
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
    progressoDES = new QProgressBar(this);
    progressoDES->setObjectName(QStringLiteral("progressoDES"));
    progressoDES->setRange(0, 100);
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
    l->addWidget(ckms);
    l->addWidget(progressoDES);
    l->addLayout(botoes);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRREO02::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, &TFrmRREO02::btncancelClick);
    // Only the user's choice of a period runs the change handler.
    connect(combomes, &QComboBox::activated, this, [this](int) {
        dosControles();
        m_run->combomesChange();
        paraControles();
    });

    m_run->FormCreate();
    paraControles();
    FrmRREO02 = this;
}

TFrmRREO02::~TFrmRREO02()
{
    delete m_aguarde;
    if (FrmRREO02 == this)
        FrmRREO02 = nullptr;
}

void TFrmRREO02::paraControles()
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

void TFrmRREO02::dosControles()
{
    auto &c = m_run->c;
    c.combomes = combomes->currentIndex();
    c.grunid = unidade1000->isChecked() ? 1 : 0;
    c.ckms = ckms->isChecked();
    c.chValor = chValor->isChecked();
}

void TFrmRREO02::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(QStringLiteral("RREO - Anexo II - ") + TituloPortaria);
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

void TFrmRREO02::closeEvent(QCloseEvent *e)
{
    if (m_executando) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmRREO02::reject()
{
    if (m_executando)
        return;
    Tag = 33;
    m_run->btncancelClick();
    QDialog::reject();
}

void TFrmRREO02::BtnImprimirClick()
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

void TFrmRREO02::btncancelClick() { reject(); }

void TFrmRREO02::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    m_aguarde->raise();
    redesenha();
    m_aguarde->repaint();
}

void TFrmRREO02::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRREO02::progresso(int posicao, int total)
{
    if (total > 0 && progressoDES->maximum() != total)
        progressoDES->setRange(0, total);
    progressoDES->setValue(posicao);
    progressoDES->repaint();
    redesenha();
}

void TFrmRREO02::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRREO02::fechaFormulario() { QTimer::singleShot(0, this, [this] { done(Tag == 33 ? Rejected : Accepted); }); }

void TFrmRREO02::focaPeriodo()
{
    combomes->setFocus();
    combomes->showPopup();
}

QString TFrmRREO02::caminhoPlanilha() { return FrmMenuRREO ? FrmMenuRREO->Edit1Texto() : QString(); }

rreo::IWorkbookFiller *TFrmRREO02::planilha()
{
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFrmRREO02::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
