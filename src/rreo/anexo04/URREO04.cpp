/*
 * Builds the annex IV dialog from the shared form's parts, creating the run before the controls,
 * and publishes the form in a global pointer.
 */
#include "rreo/anexo04/URREO04.h"

#include <QCheckBox>

TFrmRREO04 *FrmRREO04 = nullptr;

TFrmRREO04::TFrmRREO04(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO04"), QStringLiteral("RREO - Anexo IV"))
{
    m_run = criaRun<rreo::TRREO04Impressao>();
    criaControles(QStringLiteral("Receita e Despesa Previdenciária"), true);
    adicionaOpcao(criaChValor());
    progresso = criaBarra(QStringLiteral("progresso"), 88);
    concluiControles({progresso}, progresso);
    FrmRREO04 = this;
}

TFrmRREO04::~TFrmRREO04()
{
    // A later dialog may have taken over the pointer, so only its own entry is cleared.
    if (FrmRREO04 == this)
        FrmRREO04 = nullptr;
}
