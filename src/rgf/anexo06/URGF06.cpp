#include "rgf/anexo06/URGF06.h"

#include "rgf/anexo06/CaixaRGF06.h"
#include "rgf/frame/UMenuRGF.h"

#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/Dialogos.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace rgf;

TFrmRGF06::TFrmRGF06(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : QDialog(parent), m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    setObjectName(QStringLiteral("FrmRGF06"));
    setWindowTitle(kTituloRGF06);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_run = std::make_unique<TRGF06Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this), CaixaDoAnexoV(m_ctx->conexao()));

    auto *l = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Demonstrativo dos Restos a Pagar"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    l->addWidget(titulo);
    l->addWidget(new QLabel(QStringLiteral("PRAZO DE ENTREGA: \nAté 30 de janeiro do ano subsequente ao de referência"), this));

    auto *grupoUnid = new QGroupBox(QStringLiteral("Unidade"), this);
    auto *lu = new QHBoxLayout(grupoUnid);
    grunid = new QButtonGroup(this);
    const QStringList unidades = {QStringLiteral("R$1"), QStringLiteral("R$1000")};
    for (int i = 0; i < unidades.size(); ++i) {
        auto *b = new QRadioButton(unidades.at(i), grupoUnid);
        grunid->addButton(b, i);
        lu->addWidget(b);
    }
    l->addWidget(grupoUnid);

    auto *grupoRG = new QGroupBox(this);
    auto *lrg = new QHBoxLayout(grupoRG);
    RG = new QButtonGroup(this);
    const QStringList layouts = {QStringLiteral("ANEXO 6 STN"), QStringLiteral("ANEXO 42 TCE-PI")};
    for (int i = 0; i < layouts.size(); ++i) {
        auto *b = new QRadioButton(layouts.at(i), grupoRG);
        RG->addButton(b, i);
        lrg->addWidget(b);
    }
    m_grupoRG = grupoRG;
    l->addWidget(grupoRG);

    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    l->addWidget(ckms);
    l->addWidget(new QLabel(QStringLiteral("ATENÇÃO: \n\nAs Informações  deste  relatório são calculadas a partir do "
                                           "Processamento dos\nRestos a Pagar nos Modulos Balanço(exercício atual)  ou "
                                           "Orçamento (Novo exercício)\ne da disponibilidade de caixa da contabilidade. \n"
                                           "Portanto  caso houver divergências nos valores aqui demonstrados,\nverifique o "
                                           "processamento dos Restos a Pagar."),
                            this));

    pnlConsolidado = new QGroupBox(this);
    auto *lp = new QVBoxLayout(pnlConsolidado);
    lp->addWidget(new QLabel(QStringLiteral("O relatório está sendo executado pela PREFEITURA, escolha uma das \nopções abaixo:"),
                             pnlConsolidado));
    btnConsolidado = new QPushButton(QStringLiteral("Consolidado"), pnlConsolidado);
    btnPoder = new QPushButton(QStringLiteral("Entidade"), pnlConsolidado);
    lp->addWidget(btnConsolidado);
    lp->addWidget(btnPoder);
    pnlConsolidado->hide();
    l->addWidget(pnlConsolidado);

    progressoBarra = new QProgressBar(this);
    progressoBarra->setObjectName(QStringLiteral("progresso"));
    l->addWidget(progressoBarra);
    auto *lb = new QHBoxLayout;
    BitImpCA = new QPushButton(QStringLiteral("Imprimir por Código de Aplicação"), this);
    BitImpFR = new QPushButton(QStringLiteral("Imprimir por Fonte de Recurso"), this);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    lb->addWidget(BitImpCA);
    lb->addWidget(BitImpFR);
    lb->addStretch(1);
    lb->addWidget(btncancel);
    l->addLayout(lb);

    connect(BitImpCA, &QPushButton::clicked, this, [this] { executa([this] { return m_run->BitImpCAClick(); }); });
    connect(BitImpFR, &QPushButton::clicked, this, [this] { executa([this] { return m_run->BitImpFRClick(); }); });
    connect(btnConsolidado, &QPushButton::clicked, this, [this] { executa([this] { return m_run->btnConsolidadoClick(); }); });
    connect(btnPoder, &QPushButton::clicked, this, [this] { executa([this] { return m_run->btnPoderClick(); }); });
    connect(btncancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    m_run->FormCreate();
}

TFrmRGF06::~TFrmRGF06() = default;

void TFrmRGF06::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(kTituloRGF06 + QStringLiteral(" - ") + TituloPortaria);
    m_run->Tag = Tag;
    m_run->FormShow();
    paraControles();
}

void TFrmRGF06::paraControles()
{
    const auto &c = m_run->c;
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
    pnlConsolidado->setVisible(c.pnlConsolidado);
    BitImpCA->setEnabled(c.btnImprimirHabilitado && c.bitImpCAHabilitado);
    BitImpFR->setEnabled(c.btnImprimirHabilitado);
}

void TFrmRGF06::dosControles()
{
    auto &c = m_run->c;
    c.grunid = grunid->checkedId() < 0 ? 0 : grunid->checkedId();
    c.rg = RG->checkedId() < 0 ? 0 : RG->checkedId();
    c.ckms = ckms->isChecked();
}

void TFrmRGF06::executa(const std::function<bool()> &acao)
{
    dosControles();
    acao();
    Tag = m_run->Tag;
    paraControles();
}

void TFrmRGF06::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    m_aguarde->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmRGF06::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFrmRGF06::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFrmRGF06::fechaFormulario()
{
    QTimer::singleShot(0, this, [this] { done(Accepted); });
}

QString TFrmRGF06::caminhoPlanilha() { return FrmMenuRGF ? FrmMenuRGF->caminhoPlanilha() : QString(); }

void TFrmRGF06::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmRGF06::progresso(int posicao, int total)
{
    progressoBarra->setMaximum(total);
    progressoBarra->setValue(posicao);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
