/*
 * Builds the annex VII dialog on the common annex form and opens the fixer of previous-year
 * classifications from its extra button, handing it the run's own connection together with the
 * state and the entity read from the run's header.
 */
#include "rreo/anexo07/URREO07.h"

#include "rreo/anexo07/URestosManutencao.h"

#include "shell/TrataErro.h"

#include <QPushButton>

TFrmRREO07 *FrmRREO07 = nullptr;

TFrmRREO07::TFrmRREO07(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO07"), QStringLiteral("RREO - Anexo VII"))
{
    m_run = criaRun<rreo::TRREO07Impressao>();
    criaControles(QStringLiteral("Restos a Pagar por Poder e Órgâo"), true);
    BitBtn1 = new QPushButton(QStringLiteral("Restos"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmRREO07::BitBtn1Click);
    adicionaOpcao(BitBtn1);
    progresso = criaBarra(QStringLiteral("progresso"), 100);
    concluiControles({progresso}, progresso);
    FrmRREO07 = this;
}

TFrmRREO07::~TFrmRREO07()
{
    // Only the form the global points to clears it, so destroying an older one leaves a newer
    // one's pointer in place.
    if (FrmRREO07 == this)
        FrmRREO07 = nullptr;
}

void TFrmRREO07::BitBtn1Click()
{
    try {
        rreo::TContextoAnexo &ctx = m_run->contexto();
        const rreo::CabecalhoAnexo cab = ctx.cabecalho();
        TfrmrestosManu f(ctx.conexao(), cab.est, cab.clnt1, this);
        TfrmrestosManu::MostraModal(f);
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
}
