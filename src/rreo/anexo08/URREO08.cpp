/*
 * Sets up the annex VIII form on the shared annex frame, attaching its own print run, the value
 * option, a parameters button and the progress bar. The button opens the early-education dialog on
 * the connection of that print run.
 */
#include "rreo/anexo08/URREO08.h"

#include "rreo/anexo08/UEDInfantil.h"

#include <QCheckBox>
#include <QPushButton>

TFrmRREO08 *FrmRREO08 = nullptr;

TFrmRREO08::TFrmRREO08(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO08"), QStringLiteral("RREO - Anexo VIII"))
{
    m_run = criaRun<rreo::TRREO08Impressao>();
    criaControles(QStringLiteral("Demonstrativo das Receitas e Despesas com Manutenção e Desenvolvimento do Ensino"), true);
    adicionaOpcao(criaChValor());
    BitBtn1 = new QPushButton(QStringLiteral("Parâmetros"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    adicionaOpcao(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    progresso = criaBarra(QStringLiteral("progresso"), 113);
    concluiControles({progresso}, progresso);
    FrmRREO08 = this;
}

// Clears the global only if it still points here, since a form constructed later may have taken it
// over.
TFrmRREO08::~TFrmRREO08()
{
    if (FrmRREO08 == this)
        FrmRREO08 = nullptr;
}

void TFrmRREO08::BitBtn1Click()
{
    TfrmEDInfantil *f = findChild<TfrmEDInfantil *>(QStringLiteral("frmEDInfantil"));
    // Owns the dialog only when none was found; deleting it on return also detaches it from its Qt
    // parent, so it is not deleted twice.
    std::unique_ptr<TfrmEDInfantil> proprio;
    if (!f) {
        proprio = std::make_unique<TfrmEDInfantil>(m_run->conexao(), this);
        f = proprio.get();
    }
    f->exec();
}
