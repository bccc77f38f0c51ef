/*
 * Builds the annex XI dialog on the common annex form: it creates the print run, the controls and
 * a progress bar, and publishes itself in a global pointer.
 */
#include "rreo/anexo11/URREO11.h"

TFrmRREO11 *FrmRREO11 = nullptr;

TFrmRREO11::TFrmRREO11(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO11"), QStringLiteral("RREO - Anexo XI"))
{
    m_run = criaRun<rreo::TRREO11Impressao>();
    criaControles(QStringLiteral("Rec. Alienação de Ativos e Aplic. Recur."), true);
    progresso = criaBarra(QStringLiteral("progresso"), 20);
    concluiControles({progresso}, progresso);
    FrmRREO11 = this;
}

TFrmRREO11::~TFrmRREO11()
{
    // A form created later may have taken the pointer over, and closing this one must leave that
    // in place.
    if (FrmRREO11 == this)
        FrmRREO11 = nullptr;
}
