/*
 * Wires annex II's run into the shared annex form, creating the run before the controls and giving
 * progress one bar of 100.
 */
#include "rreo/anexo02/URREO02.h"

#include <QCheckBox>

TFrmRREO02 *FrmRREO02 = nullptr;

TFrmRREO02::TFrmRREO02(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO02"), QStringLiteral("RREO - Anexo II"))
{
    m_run = criaRun<rreo::TRREO02Impressao>();
    criaControles(QStringLiteral("Demonstrativo das Depesas Função/ Subfunção"), true);
    adicionaOpcao(criaChValor());
    progressoDES = criaBarra(QStringLiteral("progressoDES"), 100);
    concluiControles({progressoDES}, progressoDES);
    FrmRREO02 = this;
}

TFrmRREO02::~TFrmRREO02()
{
    // A newer form may own the global by now; only its current owner clears it.
    if (FrmRREO02 == this)
        FrmRREO02 = nullptr;
}
