/*
 * Edits the account masks of the obligations filter in a grid, holding the loaded charts in
 * m_planos until the dialog closes. The first show loads them and mostraPlano copies the active
 * chart into the grid; gradeParaPlano checks the grid and copies it back. That copy has to run
 * before another chart is activated and before the table is stored, or the edits on screen would
 * be lost. An empty m_planos stands for a table that was not loaded: the grid is then disabled and
 * nothing is stored.
 */
#include "rgf/anexo05/UParamObrigacoes.h"

#include "platform/ui/Messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace rgf;

TFrmParamObrigacoes::TFrmParamObrigacoes(rreo::TContextoAnexo &contexto, QWidget *parent) : QDialog(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("FrmParamObrigacoes"));
    setWindowTitle(QStringLiteral("Portaria 249"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Filtros das Obrigações Financeiras"), this));
    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo Plano"), this);
    auto *lr = new QHBoxLayout(RadioGroup1);
    tipoPlano = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(i == 0 ? QStringLiteral("Plano PCASP") : QStringLiteral("Plano SIAFI"), RadioGroup1);
        // The ids 0 and 1 are what RadioGroup1Click receives and what mostraPlano looks up, so
        // they must keep this order.
        tipoPlano->addButton(b, i);
        lr->addWidget(b);
    }
    l->addWidget(RadioGroup1);
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("TIPO"), QStringLiteral("CONTA")});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(DBGrid1);
    auto *botoes = new QHBoxLayout;
    auto *inclui = new QPushButton(QStringLiteral("Incluir"), this);
    auto *exclui = new QPushButton(QStringLiteral("Excluir"), this);
    auto *fecha = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(inclui);
    botoes->addWidget(exclui);
    botoes->addStretch();
    botoes->addWidget(fecha);
    l->addLayout(botoes);
    // idClicked comes from a user's click, not from setChecked, so mostraPlano and
    // RadioGroup1Click can set the button without calling the handler again.
    connect(tipoPlano, &QButtonGroup::idClicked, this, &TFrmParamObrigacoes::RadioGroup1Click);
    connect(inclui, &QPushButton::clicked, this, [this] {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        auto *tipo = new QComboBox(DBGrid1);
        tipo->addItems({kFiltra, kNaoFiltra});
        DBGrid1->setCellWidget(r, 0, tipo);
        DBGrid1->setItem(r, 1, new QTableWidgetItem);
    });
    connect(exclui, &QPushButton::clicked, this, [this] {
        // The current row is -1 when no cell is selected. Removing a row changes the grid alone;
        // the chart follows at the next gradeParaPlano.
        if (DBGrid1->currentRow() >= 0)
            DBGrid1->removeRow(DBGrid1->currentRow());
    });
    connect(fecha, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmParamObrigacoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt sends this event at each showing; loading again would replace the masks edited since the
    // first one.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmParamObrigacoes::FormShow()
{
    const QString est = m_ctx.cabecalho().est;
    RadioGroup1->setVisible(!UsaSiafi(est));
    m_planos = CarregaObrigacoes(m_ctx.tabelas(), est);
    mostraPlano();
}

void TFrmParamObrigacoes::mostraPlano()
{
    DBGrid1->setRowCount(0);
    if (!m_planos) {
        DBGrid1->setEnabled(false);
        return;
    }
    const PlanoObrigacoes *p = PlanoAtivo(*m_planos);
    // Without an active chart the first button is checked and the grid stays empty.
    tipoPlano->button(p && p->tipoplano == QLatin1String("SIAFI") ? 1 : 0)->setChecked(true);
    if (!p)
        return;
    DBGrid1->setRowCount(int(p->contas.size()));
    for (int i = 0; i < int(p->contas.size()); ++i) {
        auto *tipo = new QComboBox(DBGrid1);
        tipo->addItems({kFiltra, kNaoFiltra});
        // A stored text that matches neither entry leaves the combo on its first one, kFiltra.
        tipo->setCurrentText(p->contas.at(size_t(i)).first);
        DBGrid1->setCellWidget(i, 0, tipo);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(p->contas.at(size_t(i)).second));
    }
}

// The grid's masks into the chart in use. A mask the field cannot hold or
// that is not an account mask (digits and the LIKE wildcards) is told, the
// row selected, and the chart left as it was: nothing half-typed is stored
// and nothing is cut to the field's size behind the user's back.
bool TFrmParamObrigacoes::gradeParaPlano()
{
    if (!m_planos)
        return false;
    PlanoObrigacoes *p = PlanoAtivo(*m_planos);
    // No active chart means there is nothing to copy, which is no error: the caller may go on.
    if (!p)
        return true;
    // "211%" passes; "2.1.1" fails for its dots, and so does a run of 21 digits.
    static const QRegularExpression mascara(QStringLiteral("^[0-9%_]{1,20}$"));
    std::vector<std::pair<QString, QString>> contas;
    for (int i = 0; i < DBGrid1->rowCount(); ++i) {
        const auto *tipo = qobject_cast<QComboBox *>(DBGrid1->cellWidget(i, 0));
        const QTableWidgetItem *conta = DBGrid1->item(i, 1);
        const QString c = conta ? conta->text().trimmed() : QString();
        if (c.isEmpty())
            continue;
        if (!mascara.match(c).hasMatch()) {
            DBGrid1->setCurrentCell(i, 1);
            w284::ui::message(w284::ui::MessageKind::Atencao,
                              QStringLiteral("A conta \"") + c +
                                  QStringLiteral("\" não é uma máscara de conta válida.\rUse até 20 caracteres, só dígitos e "
                                                 "os curingas % e _ (por exemplo 211%).\rCorrija ou exclua a linha: nada "
                                                 "foi gravado."),
                              w284::ui::mbOK, QStringLiteral("Atenção"));
            return false;
        }
        // The masks gather in a local list that replaces the chart's after the last row has
        // passed, so a bad third row leaves the chart without the first two as well.
        contas.emplace_back(tipo ? tipo->currentText() : kFiltra, c);
    }
    p->contas = std::move(contas);
    return true;
}

void TFrmParamObrigacoes::RadioGroup1Click(int indice)
{
    if (!m_planos)
        return;
    // The click has already moved the radio button, so a refused grid puts it back on the chart
    // still active. The grid is not redrawn, which keeps the typed mask there to be corrected.
    if (!gradeParaPlano()) {
        const PlanoObrigacoes *p = PlanoAtivo(*m_planos);
        tipoPlano->button(p && p->tipoplano == QLatin1String("SIAFI") ? 1 : 0)->setChecked(true);
        return;
    }
    AtivaPlano(*m_planos, indice == 1 ? QStringLiteral("SIAFI") : QStringLiteral("ZORV"));
    mostraPlano();
}

bool TFrmParamObrigacoes::FormClose()
{
    if (!gradeParaPlano())
        return false;
    try {
        GravaObrigacoes(m_ctx.tabelas(), *m_planos);
    } catch (const std::exception &e) {
        w284::ui::message(w284::ui::MessageKind::Erro,
                          QStringLiteral("Os filtros das obrigações financeiras não puderam ser gravados.\r\n") +
                              QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// accept, reject and the window's close button all arrive here, so leaving with Esc stores the
// masks just as "Fechar" does.
void TFrmParamObrigacoes::done(int r)
{
    // A mask to correct keeps the dialog open.
    if (m_planos && !gradeParaPlano())
        return;
    // With no table loaded the check above is skipped, FormClose stores nothing and the dialog can
    // still be left.
    FormClose();
    QDialog::done(r);
}
