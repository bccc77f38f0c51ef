/*
 * Answers a print run's UI calls on behalf of the annex dialogs. The wait form and the workbook
 * filler are made at their first use and then kept for later runs of the same dialog. The progress
 * bar and the period box belong to the derived dialog, and calls that need them do nothing to them
 * while they are null.
 */
#include "rgf/frame/FormAnexoRGF.h"

#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/UMenuRGF.h"

#include "platform/ui/JanelaEspera.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/Dialogos.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace rgf {

QHBoxLayout *CriaTituloRGF(QWidget *dono, const QString &texto, int anexoAjuda, QToolButton **spHelp)
{
    auto *titulo = new QLabel(texto, dono);
    titulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    auto *linha = new QHBoxLayout;
    linha->addWidget(titulo, 1);
    if (anexoAjuda > 0) {
        auto *b = new QToolButton(dono);
        b->setObjectName(QStringLiteral("spHelp"));
        b->setIcon(dono->style()->standardIcon(QStyle::SP_DialogHelpButton));
        b->setToolTip(QStringLiteral("Ajuda"));
        // The entity's chart is read at the click: it may change while the form is open.
        QObject::connect(b, &QToolButton::clicked, dono,
                         [anexoAjuda] { MOSTRA_AJUDA(TopicoAjudaRGF(anexoAjuda, UsaPlanoTCE)); });
        linha->addWidget(b);
        if (spHelp)
            *spHelp = b;
    }
    return linha;
}

TFormAnexoRGF::TFormAnexoRGF(QWidget *parent, const QString &nome, const QString &titulo)
    : QDialog(parent), m_titulo(titulo)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    // With CustomizeWindowHint, the title bar gets just the parts named here: a caption, without
    // the system menu or close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TFormAnexoRGF::~TFormAnexoRGF() = default;

void TFormAnexoRGF::mostraAguarde(const QString &texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(this);
    m_aguarde->lblCaption->setText(TEXTO_TELA(texto));
    w284::ui::showAndPaint(m_aguarde);
}

void TFormAnexoRGF::fechaAguarde()
{
    if (m_aguarde)
        m_aguarde->hide();
}

void TFormAnexoRGF::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    // The wait form is hidden first, so that it does not stay on screen with the preview.
    fechaAguarde();
    VISUALIZA_RELATORIO(std::move(documento), config);
}

void TFormAnexoRGF::fechaFormulario()
{
    // The close waits for the event loop, so the run that asked for it can return first. With
    // `this` as context, the timer does nothing once the dialog is destroyed.
    QTimer::singleShot(0, this, [this] { done(Accepted); });
}

void TFormAnexoRGF::focaPeriodo()
{
    if (comboPeriodo)
        comboPeriodo->setFocus();
}

QString TFormAnexoRGF::caminhoPlanilha() { return FrmMenuRGF ? FrmMenuRGF->caminhoPlanilha() : QString(); }

rreo::IWorkbookFiller *TFormAnexoRGF::planilha()
{
    // The dialog owns the filler; the pointer returned is borrowed and ends with the dialog.
    if (!m_planilha)
        m_planilha = rreo::CRIA_PLANILHA();
    return m_planilha.get();
}

void TFormAnexoRGF::cursorOcupado(bool ocupado)
{
    // Override cursors stack up, so each call with true needs its own call with false.
    // ExecutaImpressao makes one such call at the end of a run.
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFormAnexoRGF::progresso(int posicao, int total)
{
    if (barraProgresso) {
        // The maximum goes first, because a QProgressBar ignores a value outside its range.
        barraProgresso->setMaximum(total);
        barraProgresso->setValue(posicao);
    }
    w284::ui::paintPending();
}

} // namespace rgf
