/*
 * Shows the export form and carries the user's choices to exportacao, which decides what is
 * enabled and drives the generation. The constructor builds the controls and gives exportacao the
 * callbacks through which it opens annex forms, shows the chamber notice, picks a folder and
 * generates the XML. Changes cascade downwards: population or period refills the reference list,
 * and the reference re-enables the annex links. While m_preenchendo is set the combo signals are
 * ignored, so code that fills them must call the change method itself afterwards.
 */
#include "exports/tcems/ULRFTransparenciaMS.h"

#include "exports/tcems/UDmMs.h"

#include "platform/ui/DialogoArquivo.h"
#include "platform/ui/Messages.h"
#include "rgf/frame/ControlesRGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/UFrmAnexoRREO.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Dialogos.h"
#include "shell/EstadoPrincipal.h"
#include "shell/Fundo.h"
#include "shell/RegistroFormularios.h"
#include "shell/Rotinas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmLRFTransparenciaMS::TFrmLRFTransparenciaMS(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLRFTransparenciaMS"));
    setWindowTitle(QStringLiteral("LRF Transparência - 2013"));
    auto *raiz = new QVBoxLayout(this);
    auto *faixa = new QLabel(QStringLiteral("LRF Transparência"), this);
    QFont f = faixa->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    faixa->setFont(f);
    raiz->addWidget(faixa);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Caminho onde o XML será Gerado"), this), 0, 0, 1, 3);
    EdtLocal = new QLineEdit(this);
    Sb = new QPushButton(QStringLiteral("..."), this);
    grade->addWidget(EdtLocal, 1, 0, 1, 2);
    grade->addWidget(Sb, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("População"), this), 2, 0);
    grade->addWidget(new QLabel(QStringLiteral("Periodo"), this), 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Periodo de Referência"), this), 2, 2);
    ComboPOP = new QComboBox(this);
    ComboPOP->addItems(tcems::TExportacaoMS::ItensPopulacao());
    ComboPER = new QComboBox(this);
    ComboPER->addItems(tcems::TExportacaoMS::ItensPeriodo());
    ComboREF = new QComboBox(this);
    grade->addWidget(ComboPOP, 3, 0);
    grade->addWidget(ComboPER, 3, 1);
    grade->addWidget(ComboREF, 3, 2);
    raiz->addLayout(grade);

    PanelTIPO = new QLabel(this);
    PanelTIPO->setFrameShape(QFrame::StyledPanel);
    PanelTIPO->setAlignment(Qt::AlignCenter);
    raiz->addWidget(PanelTIPO);
    auto *links = new QGridLayout;
    // The captured i makes each link open its own annex. Links fill two columns of seven: annex 8
    // has i = 7, so it lands in row 0, column 1.
    for (int i = 0; i < 14; ++i) {
        const QString romano = tcems::RomanoMS(i + 1);
        auto *l = new QLabel(QStringLiteral("<a href=\"#\">Anexo %1 (%2)</a>").arg(romano).arg(i + 1), this);
        l->setObjectName(QStringLiteral("LabAnexo") + romano);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(l, &QLabel::linkActivated, this, [this, i] { LabAnexoClick(i + 1); });
        LabAnexo[i] = l;
        links->addWidget(l, i % 7, i / 7);
    }
    raiz->addLayout(links);

    BtnImprimirTodos = new QPushButton(QStringLiteral("Imprimir os Anexos de uma vez."), this);
    BtnImprimirTodos->setToolTip(QStringLiteral("Visualiza os anexos habilitados todos de uma só vez.\nLogo apos poderá clicar em GERAR XML."));
    CheckClose = new QCheckBox(QStringLiteral(" Fechar Impressão Automaticamente"), this);
    CheckClose->setToolTip(QStringLiteral("Ignora a visualização dos relatorios dos anexos acima para somente \ngerar os arquivos XML."));
    CheckPular = new QCheckBox(QStringLiteral("Pular a Impressão e Gerar o XML."), this);
    CheckPular->setToolTip(QStringLiteral("Ignora a validação de geração dos anexos acima e gera o XML.\n\nObs.: Só habilite esta rotina "
                                          "se tiver certeza de ter gerado todos os\nrelatorios pedidos."));
    raiz->addWidget(BtnImprimirTodos);
    raiz->addWidget(CheckClose);
    raiz->addWidget(CheckPular);
    auto *botoes = new QHBoxLayout;
    BtnGerar = new QPushButton(QStringLiteral("Gerar &XML"), this);
    BtnGerar->setToolTip(QStringLiteral("Clique aqui para gerar o XML para validação na LRF Transparência.\n\nObs: Antes será "
                                        "preciso visualizar os anexos listados acima."));
    Btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(BtnGerar);
    botoes->addWidget(Btncancel);
    raiz->addLayout(botoes);

    connect(Sb, &QPushButton::clicked, this, [this] { SbClick(); });
    // The guard keeps programmatic changes from running the cascade on half-filled combos; the
    // same holds for the two connections below.
    connect(ComboPOP, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_preenchendo)
            ComboPOPChange();
    });
    connect(ComboPER, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_preenchendo)
            ComboPERChange();
    });
    connect(ComboREF, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_preenchendo)
            ComboREFChange();
    });
    // toggled also fires when code changes the box, so the uncheck in HabilitaAnexos reaches
    // exportacao too.
    connect(CheckPular, &QCheckBox::toggled, this, [this](bool v) { exportacao.pular = v; });
    connect(CheckClose, &QCheckBox::toggled, this, [this](bool v) { exportacao.fecharAutomaticamente = v; });
    connect(BtnImprimirTodos, &QPushButton::clicked, this, [this] { BtnImprimirTodosClick(); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(Btncancel, &QPushButton::clicked, this, &QDialog::reject);

    // Returns false when no factory is registered or it knows no form of that name, and true once
    // the form has been shown and closed. Annex 1 asks for "FrmRGF01".
    exportacao.abreAnexoRGF = [this](int anexo, int tag, int varMes) {
        QDialog *form = TFrmMenuRGF::CriaAnexo
                            ? TFrmMenuRGF::CriaAnexo(QStringLiteral("FrmRGF0%1").arg(anexo), this)
                            : nullptr;
        if (!form)
            return false;
        // Tag 1 four-month, 2 semester, and the period's index where the form takes one.
        if (auto *chamada = dynamic_cast<rgf::ChamadaRGF *>(form))
            chamada->chamaTceMs(tag, varMes);
        // Blocks until the annex form is closed, which is why the period has to be handed over
        // first and the form can be deleted right after.
        MOSTRA_MODAL_FUNDO(form);
        delete form;
        return true;
    };
    exportacao.abreAnexoRREO = [this](int anexo, bool fechar, int bimestre) {
        // The number is padded to two digits: annex 1 gives "FrmRREO01" and annex 10 gives
        // "FrmRREO10".
        QDialog *form = TFrmMenuRREO::CriaAnexo
                            ? TFrmMenuRREO::CriaAnexo(QStringLiteral("FrmRREO%1").arg(anexo, 2, 10, QLatin1Char('0')), this)
                            : nullptr;
        if (!form)
            return false;
        // These settings must be in place before the modal call, since nothing after it runs until
        // the form closes. A form of another class is still shown, just without them.
        if (auto *f = dynamic_cast<TFrmAnexoRREO *>(form)) {
            f->Tag = 1;
            f->FecharForm = fechar;
            // Annex I takes the bimester as varMes; X and XI cover the
            // exercise; the others have it chosen in their bimester box.
            if (anexo == 1)
                f->varMes = bimestre;
            else if (anexo != 10 && anexo != 11 && f->combomes)
                f->combomes->setCurrentIndex(bimestre);
        }
        MOSTRA_MODAL_FUNDO(form);
        delete form;
        return true;
    };
    exportacao.mostraAvisoCamara = [](const rreo::ItemMenuRREO &aviso) { rreo::VisualizaAvisoCamara(dm->Conexao, aviso); };
    exportacao.escolhePasta = [this] { SbClick(); };
    // CriandoXML runs on the interface thread, so events are processed once beforehand to let the
    // waiting window paint. That window goes away when the callback returns, after CriandoXML has
    // shown its messages.
    exportacao.gera = [this] {
        TfrmAguardeVista aguarde(this);
        aguarde.lblCaption->setText(QStringLiteral("Aguarde... Gerando XML"));
        aguarde.show();
        QApplication::processEvents();
        return tcems::DMMS().CriandoXML();
    };
}

// Qt sends this event again whenever the window is shown after being hidden. The flag limits
// FormShow to the first time, so later shows do not overwrite the user's choices with the stored
// ones.
void TFrmLRFTransparenciaMS::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmLRFTransparenciaMS::FormShow()
{
    setWindowTitle(QStringLiteral("Versão (") + VERSAO_EXE() + QLatin1Char(')'));
    exportacao.entidadeTipoCamara = EntidadeTipoCamara;
    // Without a data module the chamber flag keeps its previous value. It is copied to exportacao
    // before the parameters are read and the annexes enabled.
    if (dm)
        rreo::RREOCamara = rreo::EntidadeEhCamara(dm->Conexao, EntidadeSelecionada);
    exportacao.rreoCamara = rreo::RREOCamara;
    // Unreadable parameters do not stop the form: it opens with whatever values exportacao holds
    // at that point.
    try {
        exportacao.LeParametros();
    } catch (const std::exception &) {
    }
    EdtLocal->setText(exportacao.caminho);
    // Kept aside because ComboPERChange below selects the first reference and so overwrites
    // exportacao.referencia. With a stored 3, it would be 0 by the time the combo is set.
    const int ref = exportacao.referencia;
    m_preenchendo = true;
    ComboPOP->setCurrentIndex(exportacao.populacao);
    ComboPER->setCurrentIndex(exportacao.periodo);
    m_preenchendo = false;
    ComboPERChange();
    m_preenchendo = true;
    // A stored reference beyond the period's list selects nothing: index 3 in a list of two items
    // gives -1 rather than a wrong period.
    ComboREF->setCurrentIndex(ref < ComboREF->count() ? ref : -1);
    m_preenchendo = false;
    exportacao.referencia = ref;
    // Called by hand since the signal was held back; it brings the links and the title in line
    // with the restored reference.
    ComboREFChange();
}

// Going through ComboPERChange means a new population also returns the reference to the first item
// and clears the visited marks.
void TFrmLRFTransparenciaMS::ComboPOPChange()
{
    exportacao.populacao = ComboPOP->currentIndex();
    ComboPERChange();
}

void TFrmLRFTransparenciaMS::ComboPERChange()
{
    exportacao.periodo = ComboPER->currentIndex();
    // Clearing and refilling would each emit an index change. Holding them back makes
    // ComboREFChange run once, with the new list complete.
    m_preenchendo = true;
    ComboREF->clear();
    ComboREF->addItems(tcems::TExportacaoMS::ItensReferencia(exportacao.periodo));
    ComboREF->setCurrentIndex(0);
    m_preenchendo = false;
    ComboREFChange();
}

// Last step of the cascade. The index is stored first because both the enabling of annexes and the
// title are worked out from exportacao's current choices.
void TFrmLRFTransparenciaMS::ComboREFChange()
{
    exportacao.referencia = ComboREF->currentIndex();
    HabilitaAnexos();
    PanelTIPO->setText(exportacao.titulo());
}

void TFrmLRFTransparenciaMS::HabilitaAnexos()
{
    // The box is read before exportacao works out the annexes, so its decision rests on what the
    // user sees ticked.
    exportacao.pular = CheckPular->isChecked();
    exportacao.HabilitaAnexos();
    for (int n = 1; n <= 14; ++n) {
        // The link must be enabled or disabled before marca, which picks the look from that state.
        // Passing false drops the red of annexes visited under the earlier choice.
        LabAnexo[n - 1]->setEnabled(exportacao.habilitado(n));
        marca(n, false);
    }
    CheckPular->setEnabled(exportacao.anexos().pularPermitido);
    // Disabling the box would leave its tick in force, so it is removed as well when skipping is
    // not allowed for these choices.
    if (!exportacao.anexos().pularPermitido)
        CheckPular->setChecked(false);
}

// Takes the annex number from 1 to 14, one more than its index in LabAnexo. The text format is set
// along with the text because a link going from disabled to enabled must become rich text again.
void TFrmLRFTransparenciaMS::marca(int anexo, bool visitado)
{
    QLabel *l = LabAnexo[anexo - 1];
    const QString rotulo = QStringLiteral("Anexo %1 (%2)").arg(tcems::RomanoMS(anexo)).arg(anexo);
    if (!l->isEnabled()) {
        // A link keeps its link colour whatever its state: an annex the
        // period does not ask for is plain text, greyed like any disabled
        // control, with nothing to click.
        l->setStyleSheet(QString());
        l->setTextFormat(Qt::PlainText);
        l->setText(rotulo);
        return;
    }
    l->setTextFormat(Qt::RichText);
    l->setStyleSheet(visitado ? QStringLiteral("color: red") : QString());
    // The colour is repeated inside the link because the anchor is drawn in the link colour, not
    // in the label's own.
    l->setText(visitado ? QStringLiteral("<a href=\"#\"><span style=\"color:red\">%1</span></a>").arg(rotulo)
                        : QStringLiteral("<a href=\"#\">%1</a>").arg(rotulo));
}

void TFrmLRFTransparenciaMS::SbClick()
{
    const QString pasta = w284::ui::pastaEscolhida(this, QStringLiteral("Selecione onde o Arquivo será Gerado"),
                                                   CAMINHO_LOCAL(EdtLocal->text()));
    // Cancelling returns an empty folder and keeps the current path. The separator is added
    // because the XML file name is later appended to this path. Only the edit box changes here;
    // BtnGerarClick and done copy it to exportacao.
    if (!pasta.isEmpty())
        EdtLocal->setText(INCLUI_BARRA(pasta));
}

// The red mark appears only when exportacao reports the click as carried out, so a refused or
// failed opening leaves the link as it was.
void TFrmLRFTransparenciaMS::LabAnexoClick(int anexo)
{
    if (exportacao.ClicaAnexo(anexo))
        marca(anexo, true);
}

// Goes through LabAnexoClick just as the user would, in annex order, so marks and checks are the
// same. Annex forms are modal, so each is closed before the next opens.
void TFrmLRFTransparenciaMS::BtnImprimirTodosClick()
{
    for (int n = 1; n <= 14; ++n)
        if (LabAnexo[n - 1]->isEnabled())
            LabAnexoClick(n);
    w284::ui::message(w284::ui::MessageKind::Personalizada,
                      QStringLiteral("Relatórios gerados com Sucesso. Faça a Geração do XML!"));
}

void TFrmLRFTransparenciaMS::BtnGerarClick()
{
    // The path box has no change signal connected, so its text, typed or picked, has to be copied
    // now for exportacao to use it.
    exportacao.caminho = EdtLocal->text();
    exportacao.pular = CheckPular->isChecked();
    exportacao.Gera();
}

// Closing with the button, Esc or the window's own control ends up here, so the choices are saved
// however the form is left. A failed save is told but does not keep the window open.
void TFrmLRFTransparenciaMS::done(int r)
{
    exportacao.caminho = EdtLocal->text();
    try {
        exportacao.GravaParametros();
    } catch (const std::exception &e) {
        w284::ui::erro(QString::fromUtf8(e.what()));
    }
    QDialog::done(r);
}

namespace tcems {

void RegistraExportacaoMS()
{
    formularios::REGISTRA_ACAO(QStringLiteral("FrmLRFTransparenciaMS"), [](QWidget *dono) {
        // The form is built anew at each call and destroyed when exec returns, so every opening
        // runs FormShow and reads the saved parameters again.
        TFrmLRFTransparenciaMS f(dono);
        f.exec();
    });
}

} // namespace tcems
