/*
 * Builds the annex IX dialog around its print run and keeps a global pointer to the dialog built
 * last.
 */
#include "rreo/anexo09/URREO09.h"

TFrmRREO09 *FrmRREO09 = nullptr;

TFrmRREO09::TFrmRREO09(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO09"), QStringLiteral("RREO - Anexo IX"))
{
    m_run = criaRun<rreo::TRREO09Impressao>();
    criaControles(QStringLiteral("Receitas Op. Crédito e Despesa de Capital"), true);
    barraProgresso = criaBarra(QStringLiteral("progresso"), 90);
    concluiControles({barraProgresso}, barraProgresso);
    FrmRREO09 = this;
}

TFrmRREO09::~TFrmRREO09()
{
    // A dialog built later may have taken the pointer over, so it is cleared only if it still
    // names this one.
    if (FrmRREO09 == this)
        FrmRREO09 = nullptr;
}
