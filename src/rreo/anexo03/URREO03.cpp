#include "rreo/anexo03/URREO03.h"

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"

#include "shell/BaseDados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

TFrmRREO03 *FrmRREO03 = nullptr;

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

    auto *grpPeriodo = new QGroupBox(QStringLiteral("Bimestre de Referência"), this);
    combomes = new QComboBox(grpPeriodo);
    combomes->setObjectName(QStringLiteral("combomes"));
    combomes->addItems(rreo::ItensBimestre());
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

    ckms = new QCheckBox(QStringLiteral("Exportar arquivo LRF MS"), this);
    chFundeb = new QCheckBox(QStringLiteral("Dedução do FUNDEB Conforme Layout AUDESP"), this);
    chRO = new QCheckBox(this);
    lblPACS = new QLabel(this);
    lblPACS->setTextFormat(Qt::RichText);
    progressoREC = new QProgressBar(this);
    progressoREC->setRange(0, 50);
    progressoREC->setValue(0);

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);

    auto *l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(grpPeriodo);
    l->addWidget(grunid);
    l->addWidget(chFundeb);
    l->addWidget(chRO);
    l->addWidget(lblPACS);
    l->addWidget(ckms);
    l->addWidget(progressoREC);
    l->addLayout(botoes);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRREO03::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, &TFrmRREO03::btncancelClick);
    connect(chRO, &QCheckBox::toggled, lblPACS, &QLabel::setVisible);
    connect(lblPACS, &QLabel::linkActivated, this, [this] { lblPACSClick(); });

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
    ckms->setChecked(c.ckms);
    ckms->setVisible(c.ckmsVisivel);
    ckms->setEnabled(c.ckmsHabilitado);
    const auto &c3 = m_run->c3;
    chFundeb->setChecked(c3.chFundeb);
    chFundeb->setVisible(c3.chFundebVisivel);
    chRO->setText(c3.textoChRO);
    chRO->setChecked(c3.chRO);
    chRO->setVisible(c3.chROVisivel);
    const bool pi = c3.textoChRO.endsWith(QLatin1String("PI"));
    lblPACS->setText(QStringLiteral("<a href=\"#\">") +
                     (pi ? QStringLiteral("* Clique aqui para Configuração do Acordão 1.153/2014")
                         : QStringLiteral("* Clique aqui para Configurar PACS/PSF")) +
                     QStringLiteral("</a>"));
    lblPACS->setVisible(c3.chROVisivel && c3.chRO);
}

void TFrmRREO03::dosControles()
{
    auto &c = m_run->c;
    c.combomes = combomes->currentIndex();
    c.grunid = unidade1000->isChecked() ? 1 : 0;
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
    if (imprimeAoMostrar)
        QTimer::singleShot(0, this, [this] {
            BtnImprimirClick();
            fechaFormulario();
        });
}

void TFrmRREO03::BtnImprimirClick()
{
    dosControles();
    m_run->Tag = Tag;
    m_run->BtnImprimirClick();
    Tag = m_run->Tag;
}

void TFrmRREO03::btncancelClick()
{
    m_run->btncancelClick();
    Tag = 33;
    reject();
}

void TFrmRREO03::lblPACSClick()
{
    // The link list of the audit court's method, edited as one text.
    TClientDataSet par(QStringLiteral("cdsPAR"));
    m_run->CarregaTabelaVinculo(par);
    par.Locate(QStringLiteral("SEQ"), {1});
    QDialog dlg(this);
    dlg.setWindowTitle(m_run->c3.textoChRO.endsWith(QLatin1String("PI"))
                           ? QStringLiteral("  Exclusão para Apuração Conforme TCE/PI")
                           : QStringLiteral("  Exclusão para Apuração Conforme TCE/RO"));
    auto *edit = new QComboBox(&dlg);
    edit->setEditable(true);
    edit->setEditText(par.FieldByName(QStringLiteral("CONTAS"))->AsString());
    auto *ok = new QPushButton(QStringLiteral("Voltar"), &dlg);
    auto *l = new QVBoxLayout(&dlg);
    l->addWidget(new QLabel(par.FieldByName(QStringLiteral("DESCRICAO"))->AsString() +
                                QStringLiteral(" -  VINCULO DE APLICAÇÃO (000000; separados por ;)"),
                            &dlg));
    l->addWidget(edit);
    l->addWidget(ok);
    connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    dlg.exec();
    par.Edit();
    par.FieldByName(QStringLiteral("CONTAS"))->SetAsString(edit->currentText().trimmed());
    m_run->SalvaTabelaVinculo(par);
}

// ---------------------------------------------------------------- IAnnexUi

void TFrmRREO03::mostraAguarde(const QString &texto)
{
    if (!m_aguarde) {
        m_aguarde = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_aguardeTexto = new QLabel(m_aguarde);
        (new QVBoxLayout(m_aguarde))->addWidget(m_aguardeTexto);
    }
    m_aguardeTexto->setText(QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    m_aguarde->show();
    m_aguarde->repaint();
}

void TFrmRREO03::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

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
