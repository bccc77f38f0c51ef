/*
 * Drives the dialog that prints the credit-operations statement, leaving the calculation to the
 * run object m_run. The constructor builds the widgets, joins the run to the screen with callbacks
 * and then shows the run's control state. From there state moves both ways: dosControles reads the
 * widgets into m_run->c before an action, and paraControles writes it back to them. The parameter
 * grid has its own path, from m_run->parametros to text cells and back through
 * gradeParaParametros, which must succeed before a print while the panel is open.
 */
#include "rgf/anexo04/URGF04.h"

#include "inputs/contas/UConfSQL.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "rgf/frame/UMenuRGF.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLocale>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace rgf;

TFrmRGF04::TFrmRGF04(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFormControlesRGF(parent, QStringLiteral("FrmRGF04"), kTituloRGF04),
      m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    // The run receives *m_ctx, so the context must exist first. The header declares m_ctx before
    // m_run, and members are destroyed in reverse order, so the run also goes before the context.
    m_run = std::make_unique<TRGF04Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    // Without a data module the answer is false, the same as for a table that does not exist.
    m_run->importaAnterior = [](const QString &chave) {
        return dm && dm->XML_DB_EXISTE(RETORNA_DIRETORIO(QStringLiteral("DA")) + chave);
    };
    m_run->abreFormulario = [this](const QString &nome) {
        if (TFrmMenuRGF::AbreFormulario)
            TFrmMenuRGF::AbreFormulario(nome, this);
    };
    // The connection is asked of the context at each call, not once when the form is built.
    mostraContas = [this](const QList<inputs::LinhaConfSQL> &linhas, const QDate &dti, const QDate &dtf) {
        MOSTRA_CONF_SQL(m_ctx->conexao(), QStringLiteral("Operações de Crédito"), linhas, dti, dtf, this);
    };

    auto *l = new QVBoxLayout(this);
    l->addLayout(criaTitulo(QStringLiteral("Demonstrativo das Operações de Crédito"), 4));
    auto *memo = new QLabel(QStringLiteral("ATENÇÃO: \nOs valores deste anexo são calculados a partir dos lançamentos "
                                           "contábeis e da Receita Corrente Líquida do Anexo III do RREO.\nQuando "
                                           "divergirem, calcule novamente aquele anexo."),
                            this);
    memo->setWordWrap(true);
    l->addWidget(memo);

    // The order of the two labels matters: colunasParametros takes button id 1 as the semester.
    QHBoxLayout *linha = criaLinhaPeriodo({QStringLiteral("Quadrimestre"), QStringLiteral("Semestre")});
    grupoRG = criaLayoutsPI({QStringLiteral("ANEXO 4 STN"), QStringLiteral("ANEXO 40 TCE-PI")}, Qt::Vertical);
    linha->addWidget(grupoRG);
    l->addLayout(linha);
    l->addWidget(criaCaixaMS());

    pnlParametros = new QGroupBox(QStringLiteral("\rDigite os Valores para Operações Vedadas").trimmed(), this);
    auto *lp = new QVBoxLayout(pnlParametros);
    // The grid starts without rows; BitBtn3Click fills it when the panel is first opened.
    gridParOPC = new QTableWidget(0, 4, pnlParametros);
    gridParOPC->setHorizontalHeaderLabels(
        {QStringLiteral("Descrição"), QStringLiteral("1º Quad."), QStringLiteral("2º Quad."), QStringLiteral("3º Quad.")});
    gridParOPC->horizontalHeader()->setStretchLastSection(true);
    lp->addWidget(gridParOPC);
    // The panel's visibility also serves as state: BitBtn3Click and BtnImprimirClick read the grid
    // back only while it is shown.
    pnlParametros->hide();
    l->addWidget(pnlParametros);

    barraProgresso = new QProgressBar(this);
    l->addWidget(barraProgresso);
    auto *botoes = new QHBoxLayout;
    BtnContas = new QPushButton(QStringLiteral("Contas"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Parâmetros"), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnCancel = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(BtnContas);
    botoes->addWidget(BitBtn3);
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btnCancel);
    l->addLayout(botoes);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGF04::BtnImprimirClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmRGF04::BitBtn3Click);
    connect(BtnContas, &QPushButton::clicked, this, &TFrmRGF04::BtnContasClick);
    // Tag gets 33 before reject(), so it is already set when the dialog announces that it has
    // finished.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_run->btnCancelClick();
        Tag = 33;
        reject();
    });
    // The widgets are read into the run first; the other way round, paraControles would put the
    // old period kind back over the user's click. idClicked comes from clicks only, so the checks
    // made by paraControles do not start this again.
    connect(OP, &QButtonGroup::idClicked, this, [this](int) {
        dosControles();
        paraControles();
        colunasParametros();
    });
    // Comes before paraControles so that the widgets show the state the run starts with.
    m_run->FormCreate();
    paraControles();
}

TFrmRGF04::~TFrmRGF04() = default;

void TFrmRGF04::abreRun()
{
    // The call data is handed over before FormShow, so the run opens with the values of this call
    // and not those of an earlier one.
    m_run->chamada() = chamada();
    m_run->FormShow();
}

void TFrmRGF04::paraControles() { mostra(m_run->c); }

void TFrmRGF04::dosControles() { le(m_run->c); }

// The columns follow the period kind: a semester reads QUAD2 and QUAD3.
void TFrmRGF04::colunasParametros()
{
    const bool semestre = OP->checkedId() == 1;
    // The description takes the room of the hidden column: 337 pixels for a semester against 256
    // for a four-month period.
    gridParOPC->setColumnWidth(0, semestre ? 337 : 256);
    // Hiding a column does not renumber the others. gradeParaParametros still reads column 1, so
    // quad1 survives a switch to semesters and back.
    gridParOPC->setColumnHidden(1, semestre);
    gridParOPC->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("1º Quad."),
                                           semestre ? QStringLiteral("1º Sem.") : QStringLiteral("2º Quad."),
                                           semestre ? QStringLiteral("2º Se.") : QStringLiteral("3º Quad.")});
}

// Works as a toggle: a hidden panel is filled if needed and shown, while an open one is read back
// and closes only when each cell was accepted.
void TFrmRGF04::BitBtn3Click()
{
    colunasParametros();
    if (pnlParametros->isVisible()) {
        if (gradeParaParametros())
            pnlParametros->hide();
        return;
    }
    // Once the parameters are loaded the cells are not rebuilt, so reopening the panel shows the
    // text as the user left it.
    if (!m_run->parametrosCarregados) {
        m_run->BitBtn3Click();
        gridParOPC->setRowCount(int(m_run->parametros.size()));
        for (int i = 0; i < int(m_run->parametros.size()); ++i) {
            const LimiteOPR &p = m_run->parametros.at(size_t(i));
            auto *desc = new QTableWidgetItem(p.discricao);
            // The description is only a label and is not read back, so typing in it would have no
            // effect.
            desc->setFlags(desc->flags() & ~Qt::ItemIsEditable);
            gridParOPC->setItem(i, 0, desc);
            // The text uses the user's locale, the same one gradeParaParametros parses with. In a
            // Brazilian locale 1234.5 shows as "1.234,50" and is read back as 1234.5.
            gridParOPC->setItem(i, 1, new QTableWidgetItem(QLocale().toString(p.quad1, 'f', 2)));
            gridParOPC->setItem(i, 2, new QTableWidgetItem(QLocale().toString(p.quad2, 'f', 2)));
            gridParOPC->setItem(i, 3, new QTableWidgetItem(QLocale().toString(p.quad3, 'f', 2)));
        }
    }
    pnlParametros->show();
}

// What was typed in the grid, kept in the open form. An empty cell is 0. A
// cell that is not a number in the user's notation is told and nothing of
// the grid is taken: stripping the group separators would read "1234.56" as
// 123456 in a Brazilian locale, and keeping the previous value would print
// an amount the user no longer sees.
bool TFrmRGF04::gradeParaParametros()
{
    const QLocale loc;
    // Works on a copy, so an error in a later row leaves the run's parameters untouched. Before
    // the first load the grid has no rows and the copy goes back unchanged.
    std::vector<LimiteOPR> lidos = m_run->parametros;
    for (int i = 0; i < gridParOPC->rowCount() && i < int(lidos.size()); ++i) {
        LimiteOPR &p = lidos.at(size_t(i));
        // Entry k belongs to grid column k + 1, because column 0 holds the description.
        double *col[] = {&p.quad1, &p.quad2, &p.quad3};
        for (int k = 0; k < 3; ++k) {
            const QTableWidgetItem *it = gridParOPC->item(i, k + 1);
            const QString texto = it ? it->text().trimmed() : QString();
            if (texto.isEmpty()) {
                *col[k] = 0;
                continue;
            }
            bool ok = false;
            const double v = loc.toDouble(texto, &ok);
            // The ok flag is not enough: Qt also accepts "inf" and "nan" as numbers, and neither
            // can be printed as an amount.
            if (!ok || !std::isfinite(v)) {
                const QString coluna = gridParOPC->horizontalHeaderItem(k + 1)
                                           ? gridParOPC->horizontalHeaderItem(k + 1)->text()
                                           : QString();
                gridParOPC->setCurrentCell(i, k + 1);
                w284::ui::message(w284::ui::MessageKind::Atencao,
                                  QStringLiteral("O valor \"") + texto + QStringLiteral("\" digitado em \"") + p.discricao +
                                      QStringLiteral("\" (") + coluna +
                                      QStringLiteral(") não é um número.\rDigite o valor como em ") +
                                      loc.toString(1234.56, 'f', 2) + QStringLiteral(" ou deixe a célula vazia para zero."));
                return false;
            }
            *col[k] = v;
        }
    }
    m_run->parametros = std::move(lidos);
    return true;
}

void TFrmRGF04::BtnContasClick()
{
    // The run works from its control state, so the period on the screen must reach it before the
    // lists are made.
    dosControles();
    QDate dti, dtf;
    const auto linhas = m_run->BtnContasClick(&dti, &dtf);
    if (linhas && mostraContas)
        mostraContas(*linhas, dti, dtf);
}

void TFrmRGF04::BtnImprimirClick()
{
    // A hidden panel was already accepted when it was closed, or was never opened. An open one may
    // hold new text, and a refused cell stops the print here with that cell selected.
    if (pnlParametros->isVisible() && !gradeParaParametros())
        return;
    dosControles();
    m_run->BtnImprimirClick();
    // The run keeps its own Tag; it is copied so that whoever opened the form can read the result
    // from the form.
    Tag = m_run->Tag;
}
