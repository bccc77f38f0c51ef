/*
 * Builds the annex X dialog's controls and keeps them in step with the run object that m_run
 * points to. Values travel both ways: paraControles loads the run's balance and date into the
 * editors, and dosControles writes them back before the grid button, closing or Esc hands control
 * to the run. Whether the entry grid is open is asked of the run each time, not stored here, and
 * that answer decides if the form may print or close.
 */
#include "rreo/anexo10/URREO10.h"

#include "platform/ui/DBGrid.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmRREO10 *FrmRREO10 = nullptr;

TFrmRREO10::TFrmRREO10(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmAnexoRREO(parent, std::move(contexto), QStringLiteral("FrmRREO10"), QStringLiteral("RREO - Anexo X"))
{
    // Set before the controls exist because the handlers and both copy methods dereference m_run
    // without a check.
    m_run = criaRun<rreo::TRREO10Impressao>();
    criaControles(QStringLiteral("Projeção Atuarial do Regime Próprio de Previdência Social "), true);

    auto *linhaData = new QWidget(this);
    auto *ld = new QHBoxLayout(linhaData);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(new QLabel(QStringLiteral("Data da Avaliação:"), linhaData));
    EvDateEdit1 = new QDateEdit(QDate::currentDate(), linhaData);
    EvDateEdit1->setObjectName(QStringLiteral("EvDateEdit1"));
    EvDateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EvDateEdit1->setCalendarPopup(true);
    ld->addWidget(EvDateEdit1);
    adicionaOpcao(linhaData);

    auto *linhaSaldo = new QWidget(this);
    auto *ls = new QHBoxLayout(linhaSaldo);
    ls->setContentsMargins(0, 0, 0, 0);
    lblSaldo = new QLabel(linhaSaldo);
    ls->addWidget(lblSaldo);
    EvNumEdit1 = new QDoubleSpinBox(linhaSaldo);
    EvNumEdit1->setObjectName(QStringLiteral("EvNumEdit1"));
    // A QDoubleSpinBox stops at 99.99 by default and setValue clamps to the range, so without this
    // a balance of 1500.00 would load as 99.99.
    EvNumEdit1->setRange(-1e15, 1e15);
    EvNumEdit1->setDecimals(2);
    EvNumEdit1->setGroupSeparatorShown(true);
    ls->addWidget(EvNumEdit1);
    connect(EvNumEdit1, &QDoubleSpinBox::editingFinished, this, &TFrmRREO10::EvNumEdit1Exit);
    adicionaOpcao(linhaSaldo);

    BitBtn1 = new QPushButton(QStringLiteral("Parâmetros"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmRREO10::BitBtn1Click);
    adicionaOpcao(BitBtn1);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *lp = new QVBoxLayout(Panel4);
    lp->setContentsMargins(0, 0, 0, 0);
    DBGrid = new w284::ui::DBGrid(Panel4);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    lp->addWidget(DBGrid);
    Panel4->setVisible(false);
    adicionaOpcao(Panel4);

    barraProgresso = criaBarra(QStringLiteral("progresso"), 100);
    concluiControles({barraProgresso}, barraProgresso);
    FrmRREO10 = this;
}

TFrmRREO10::~TFrmRREO10()
{
    // Cleared only if it still points here: when a second form has taken over the global,
    // destroying the first leaves it alone.
    if (FrmRREO10 == this)
        FrmRREO10 = nullptr;
}

void TFrmRREO10::paraControles()
{
    TFrmAnexoRREO::paraControles();
    lblSaldo->setText(m_run->rotuloSaldo());
    // setValue does not emit editingFinished, so loading the balance does not trigger
    // saldoAlterado.
    EvNumEdit1->setValue(m_run->saldoAnterior);
    // With no valid date in the run the editor keeps its own, initially today's, and the next
    // dosControles stores that in the run.
    if (m_run->dataAvaliacao.isValid())
        EvDateEdit1->setDate(m_run->dataAvaliacao);
}

void TFrmRREO10::dosControles()
{
    TFrmAnexoRREO::dosControles();
    m_run->saldoAnterior = EvNumEdit1->value();
    m_run->dataAvaliacao = EvDateEdit1->date();
}

void TFrmRREO10::aoMostrar() { paraControles(); }

void TFrmRREO10::EvNumEdit1Exit()
{
    // Copies the balance alone, ahead of saldoAlterado, so the run reacts to the figure just
    // typed.
    m_run->saldoAnterior = EvNumEdit1->value();
    m_run->saldoAlterado();
}

// The grid shows ANO, RECEITA, DESPESA and RESULTADO; the year and the
// result in the annex's blue, the result computed from its row.
void TFrmRREO10::BitBtn1Click()
{
    dosControles();
    // A cell still being edited must reach the dataset before the run acts on the open grid.
    if (m_run->gradeAberta())
        DBGrid->CommitEdit();
    // On false the grid, panel and buttons stay as they were.
    if (!m_run->BitBtn1Click())
        return;
    // Asked again because the run's click may have changed the state tested above.
    const bool aberta = m_run->gradeAberta();
    if (aberta) {
        DBGrid->SetDataSet(&m_run->cdsAnx);
        w284::ui::DBGridColumn ano(QStringLiteral("ANO"), QStringLiteral("ANO"), 60);
        w284::ui::DBGridColumn resultado(QStringLiteral("RESULTADO"), QStringLiteral("RESULTADO"), 120);
        resultado.ReadOnly = true;
        resultado.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
        w284::ui::DBGridColumn receita(QStringLiteral("RECEITA"), QStringLiteral("RECEITA"), 120);
        receita.DisplayFormat = resultado.DisplayFormat;
        w284::ui::DBGridColumn despesa(QStringLiteral("DESPESA"), QStringLiteral("DESPESA"), 120);
        despesa.DisplayFormat = resultado.DisplayFormat;
        DBGrid->SetColumns({ano, receita, despesa, resultado});
        DBGrid->SetCellStyle([](const w284::ui::DBGridCell &cel, w284::ui::DBGridRowStyle &s) {
            if (cel.FieldName == QLatin1String("ANO") || cel.FieldName == QLatin1String("RESULTADO"))
                s.Background = QColor(0, 128, 192);
        });
    } else {
        DBGrid->SetDataSet(nullptr);
    }
    Panel4->setVisible(aberta);
    // Printing and cancelling are blocked for as long as the grid is open.
    BtnImprimir->setEnabled(!aberta);
    btncancel->setEnabled(!aberta);
    adjustSize();
}

void TFrmRREO10::closeEvent(QCloseEvent *e)
{
    if (m_run->gradeAberta()) {
        e->ignore();
        return;
    }
    // The editors are copied first so that FormClose works on the values on screen.
    dosControles();
    m_run->FormClose();
    TFrmAnexoRREO::closeEvent(e);
}

void TFrmRREO10::reject()
{
    if (m_run->gradeAberta())
        return;
    dosControles();
    m_run->FormClose();
    TFrmAnexoRREO::reject();
}
