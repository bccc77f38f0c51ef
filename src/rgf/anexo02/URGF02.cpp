/*
 * Puts the annex II run behind the shared period dialog. The constructor creates the run, adds two
 * edits and a button to the base dialog's layouts and then hands the run to the base class. The
 * values of the edits travel through paraControles and dosControles, which extend the base
 * versions.
 */
#include "rgf/anexo02/URGF02.h"

#include "inputs/contas/UConfSQL.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace rgf;

TFrmRGF02::TFrmRGF02(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmRGFPeriodo(parent, std::move(contexto), 2, QStringLiteral("FrmRGF02"), kTituloRGF02,
                     QStringLiteral("Demonstrativo da Dívida Consolidada"),
                     QStringLiteral("Os valores deste demonstrativo são calculados a partir dos lançamentos contábeis e da "
                                    "Receita Corrente Líquida do Anexo III do RREO; se divergirem, recalcule o bimestre do "
                                    "Anexo III."),
                     {QStringLiteral("ANEXO 2 STN"), QStringLiteral("ANEXO 38 TCE-PI")})
{
    // The dialog owns the run, which receives the context and the dialog itself as its user
    // interface. As a member of the derived class, it is destroyed before the base class parts it
    // was given.
    m_run = std::make_unique<TRGF02Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    auto *painel = new QGroupBox(this);
    painel->setObjectName(QStringLiteral("PAINELVINCULO"));
    auto *lv = new QHBoxLayout(painel);
    lv->addWidget(new QLabel(QStringLiteral("Vinculo:\nPREVIDENCIÁRIO:"), painel));
    VINGRUPO = new QLineEdit(painel);
    VINCODIGO = new QLineEdit(painel);
    for (QLineEdit *e : {VINGRUPO, VINCODIGO}) {
        e->setMaxLength(3);
        lv->addWidget(e);
    }
    extras->addWidget(painel);
    BtnContas = new QPushButton(QStringLiteral("Contas"), this);
    botoes->insertWidget(0, BtnContas);
    connect(BtnContas, &QPushButton::clicked, this, &TFrmRGF02::BtnContasClick);
    // Comes last, so that the run and both edits exist: paraControles and dosControles use them
    // without a null check.
    ligaRun(m_run.get());
}

TFrmRGF02::~TFrmRGF02() = default;

void TFrmRGF02::paraControles()
{
    TFrmRGFPeriodo::paraControles();
    VINGRUPO->setText(m_run->vinGrupo);
    VINCODIGO->setText(m_run->vinCodigo);
}

void TFrmRGF02::dosControles()
{
    TFrmRGFPeriodo::dosControles();
    m_run->vinGrupo = VINGRUPO->text();
    m_run->vinCodigo = VINCODIGO->text();
}

void TFrmRGF02::BtnContasClick()
{
    // Copies the controls into the run first, because periodoEscolhido is asked of the run and
    // must see the current choice.
    dosControles();
    const std::optional<PeriodoRGF> p = m_run->periodoEscolhido();
    if (!p) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, m_run->c.op == 0 ? kInformeQuadrimestre : kInformeSemestre);
        return;
    }
    // The range goes from 1 January to the end of the chosen period, not just the period's own
    // months.
    MOSTRA_CONF_SQL(m_ctx->conexao(), QStringLiteral("Demonstrativo da Dívida Consolidada"),
                    TRGF02Impressao::ItensContas(ExercicioConexao), QDate(p->exercicio, 1, 1), p->dataFinal(), this);
}
