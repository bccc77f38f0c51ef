/*
 * Puts the dialog together: the run object is created first, then the controls, the note and the
 * two progress bars, which concluiControles receives last. FrmRREO14 is set to each form as its
 * construction ends.
 */
#include "rreo/anexo14/URREO14.h"

#include <QLabel>

TFrmRREO14 *FrmRREO14 = nullptr;

TFrmRREO14::TFrmRREO14(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO14"), QStringLiteral("RREO - Anexo XIV"))
{
    m_run = criaRun<rreo::TRREO14Impressao>();
    criaControles(QStringLiteral("Demonstrativo Simplificado do RREO"), true);
    auto *nota = new QLabel(QStringLiteral("ATENÇÃO:\nPara Imprimir  o  Anexo XIV\nDemonstrativo Simplificado do Relatório Resumido da "
                                           "Execução \nOrçamentária\nos Anexos anteriores devem estar calculados para o periodo de "
                                           "referência \ndesejado."),
                            this);
    nota->setObjectName(QStringLiteral("lblAtencao"));
    nota->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    adicionaOpcao(nota);
    ProgressoBar = criaBarra(QStringLiteral("ProgressoBar"), 27);
    progresso = criaBarra(QStringLiteral("progresso"), 1);
    concluiControles({ProgressoBar, progresso}, ProgressoBar);
    FrmRREO14 = this;
}

TFrmRREO14::~TFrmRREO14()
{
    // A later form may have taken over the pointer, so it is cleared only by the form it still
    // names; destroying an older one leaves the newer one reachable.
    if (FrmRREO14 == this)
        FrmRREO14 = nullptr;
}
