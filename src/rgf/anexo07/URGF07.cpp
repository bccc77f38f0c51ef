/*
 * Connects the annex VII dialog's widgets to the print run m_run, which keeps the state in its
 * member c. Data moves in two directions: dosControles reads the widgets into c, and paraControles
 * shows c in the widgets again. Each user action follows the same order, reading first, then
 * calling the run, then showing what the run changed.
 */
#include "rgf/anexo07/URGF07.h"

#include "rgf/frame/UMenuRGF.h"

#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/EstadoPrincipal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace rgf;

TFrmRGF07::TFrmRGF07(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFormControlesRGF(parent, QStringLiteral("FrmRGF07"), kTituloRGF07),
      m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    // The run receives a reference to *m_ctx, so the context must exist first. The header declares
    // m_ctx before m_run, which also makes it the later of the two to be destroyed.
    m_run = std::make_unique<TRGF07Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    // When no AbreFormulario callback is installed, the request to open a form is dropped
    // silently.
    m_run->abreFormulario = [this](const QString &nome) {
        if (TFrmMenuRGF::AbreFormulario)
            TFrmMenuRGF::AbreFormulario(nome, this);
    };
    // Also answers false when there is no RGF menu object.
    m_run->populacaoAcima50Mil = [] { return FrmMenuRGF && FrmMenuRGF->populacao() == 1; };

    auto *l = new QVBoxLayout(this);
    l->addLayout(criaTitulo(QStringLiteral("Demonstrativo Simplificado do Relatório de Gestão Fiscal"), 0));

    l->addLayout(criaLinhaPeriodo({QStringLiteral("Quadrimestre"), QStringLiteral("Semestre")}));

    auto *grupoComo = new QGroupBox(QStringLiteral("Como Gerar os Anexos Citados Acima?"), this);
    auto *lcomo = new QHBoxLayout(grupoComo);
    opConsolidado = new QRadioButton(QStringLiteral("Consolidado"), grupoComo);
    opEntidade = new QRadioButton(QStringLiteral("Por Entidade"), grupoComo);
    opEntidade->setChecked(true);
    lcomo->addWidget(opConsolidado);
    lcomo->addWidget(opEntidade);
    l->addWidget(grupoComo);

    l->addWidget(criaLayoutsPI({QStringLiteral("ANEXO 7 STN"), QStringLiteral("ANEXO 43 TCE-PI")}, Qt::Horizontal));
    l->addWidget(criaCaixaMS());
    l->addWidget(new QLabel(QStringLiteral("ATENÇÃO: \n\nAs informações deste relatório são calculadas a partir dos Anexos I ao "
                                           "VI  RGF.\nCaso haja divergências nos valores recalcule os Anexos RGF para o "
                                           "periodo desejado."),
                            this));

    progressoBarra = new QProgressBar(this);
    progressoBarra->setObjectName(QStringLiteral("progresso"));
    barraProgresso = progressoBarra;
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
    // idClicked is emitted for clicks and not for setChecked, so paraControles can set the buttons
    // without starting this handler again. While the run's Tag is 2 the click is undone by showing
    // the stored state.
    connect(OP, &QButtonGroup::idClicked, this, [this](int) {
        if (m_run->Tag == 2)
            return paraControles();
        dosControles();
        m_run->OPClick();
        paraControles();
    });
    // Comes last, so that the controls already exist if the run calls back into the dialog.
    m_run->FormCreate();
}

TFrmRGF07::~TFrmRGF07() = default;

void TFrmRGF07::abreRun()
{
    // The call parameters are copied before FormShow, which can then rely on them.
    m_run->chamada() = chamada();
    m_run->FormShow();
}

void TFrmRGF07::paraControles()
{
    const auto &c = m_run->c;
    mostra(c);
    // Both buttons are set because Qt refuses to uncheck the checked button of an exclusive pair;
    // checking the other one is what clears it.
    opConsolidado->setChecked(c.opConsolidado);
    opEntidade->setChecked(!c.opConsolidado);
}

void TFrmRGF07::dosControles()
{
    auto &c = m_run->c;
    le(c);
    c.opConsolidado = opConsolidado->isChecked();
}

void TFrmRGF07::BtnImprimirClick()
{
    dosControles();
    // Disabled for the length of the run, so a second click cannot start another one.
    BtnImprimir->setEnabled(false);
    m_run->BtnImprimirClick();
    Tag = m_run->Tag;
    paraControles();
    BtnImprimir->setEnabled(true);
}
