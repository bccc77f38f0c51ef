#include "rreo/anexo01/URREO01.h"

#include <QCheckBox>
#include <QProgressBar>

#include <algorithm>

TFrmRREO01 *FrmRREO01 = nullptr;

TFrmRREO01::TFrmRREO01(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO01"), QStringLiteral("RREO - Anexo I"))
{
    m_run = criaRun<rreo::TRREO01Impressao>();
    criaControles(QStringLiteral("Balanço Orçamentário"), true);

    adicionaOpcao(criaChValor());
    chRecIntra = new QCheckBox(QStringLiteral("Detalhar Receita Intra-Orçamentárias"), this);
    chRecIntra->setObjectName(QStringLiteral("chRecIntra"));
    chDespIntra = new QCheckBox(QStringLiteral("Detalhar Despesa Intra-Orçamentárias"), this);
    chDespIntra->setObjectName(QStringLiteral("chDespIntra"));
    adicionaOpcao(chRecIntra);
    adicionaOpcao(chDespIntra);
    progressoREC = criaBarra(QStringLiteral("progressoREC"), 45);
    progressoDES = criaBarra(QStringLiteral("progressoDES"), 55);

    // The two bars share the run's progress, so neither is the base's bar.
    concluiControles({progressoREC, progressoDES}, nullptr);
    FrmRREO01 = this;
}

TFrmRREO01::~TFrmRREO01()
{
    // Another instance may have taken over the global pointer since, so it is cleared only while
    // it still points here.
    if (FrmRREO01 == this)
        FrmRREO01 = nullptr;
}

void TFrmRREO01::dosControles()
{
    TFrmAnexoRREO::dosControles();
    m_run->chRecIntra = chRecIntra->isChecked();
    m_run->chDespIntra = chDespIntra->isChecked();
}

void TFrmRREO01::progresso(int posicao, int /*total*/)
{
    // The run's bar: revenue up to 45 parts, expense after it.
    progressoREC->setValue(std::min(posicao, 45));
    // At position 60 the first bar is full at 45 and this one shows 15; up to 45 this one stays at
    // 0.
    progressoDES->setValue(std::max(0, posicao - 45));
    progressoREC->repaint();
    progressoDES->repaint();
    redesenha();
}
