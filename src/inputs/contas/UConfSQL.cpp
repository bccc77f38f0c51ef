/*
 * Lists the lines of a statement and opens the account list of the one double-clicked. The opening
 * function at the end builds the form, fills its lines table and dates, shows it modally and
 * deletes it. The line's fields and the dates are handed on to the filter dialog, which works on
 * the same connection. In developer mode an extra button gathers the delivered accounts of the
 * lines into a temporary table, saves it to a folder and previews it as a report.
 */
#include "inputs/contas/UConfSQL.h"

#include "inputs/contas/MensagemErro.h"
#include "inputs/contas/RelListaContas.h"
#include "inputs/contas/UConfFiltro.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"
#include "shell/Dialogos.h"
#include "shell/Fundo.h"
#include "shell/SaidaRelatorio.h"
#include "shell/TrataErro.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConfSQL *frmConfSQL = nullptr;

namespace {

const QColor kLinhaImparSql{215, 232, 227};
const QColor kLinhaParSql{245, 250, 248};
const QColor kTituloFundo{64, 128, 128};
const QColor kSelecionadaSql{247, 222, 156};

} // namespace

// Position 0 is the program, so "design" must be the second argument after it: "app x design"
// turns the mode on, "app design" does not. value() returns a default string when the list is
// shorter, so missing arguments need no check.
bool TfrmConfSQL::ModoDesenvolvedor(const QStringList &argumentos)
{
    return argumentos.value(2) == QLatin1String("design");
}

TfrmConfSQL::TfrmConfSQL(TSQLConnection &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmConfSQL"));
    setWindowTitle(QStringLiteral("Configurações do Relatório"));
    resize(760, 520);
    frmConfSQL = this;
    // The listing's folder of the original installations, on this system.
    pastaListagem = QDir::tempPath() + QStringLiteral("/LC101/");
    // Kept in a replaceable function so that the filter dialog can be driven without being shown
    // modally.
    mostraFiltro = [](TfrmConfFiltro &f) {
        QDialog *d = &f;
        MOSTRA_MODAL_FUNDO(d);
    };
    // The fields must exist before any line is appended, which the opening function does right
    // after construction.
    inputs::CriaTabelaLinhas(cdsDADOS);

    auto *raiz = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("Resultado Nominal"), this);
    PnTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    raiz->addWidget(PnTitulo);

    grid = new w284::ui::DBGrid(this);
    grid->SetDataSet(&cdsDADOS);
    grid->SetReadOnly(true);
    grid->SetColumns({{QStringLiteral("DESCRICAO"), QStringLiteral(" DESCRIÇÃO DA CONTA"), 680}});
    // A heading keeps its dark background even when current, and only its text turns from white to
    // black. Account lines change background instead and otherwise alternate by record number.
    grid->SetRowStyle([](const w284::ui::DBGridRow &linha, w284::ui::DBGridRowStyle &estilo) {
        const bool titulo = linha.AsString(QStringLiteral("TITULO")) == QLatin1String("S");
        if (titulo) {
            estilo.Background = kTituloFundo;
            estilo.Foreground = linha.IsCurrent() ? QColor(Qt::black) : QColor(Qt::white);
        } else {
            estilo.Background = linha.IsCurrent() ? kSelecionadaSql : (linha.RecNo() % 2 ? kLinhaImparSql : kLinhaParSql);
            estilo.Foreground = Qt::black;
        }
    });
    raiz->addWidget(grid, 1);
    raiz->addWidget(new QLabel(QStringLiteral("*Dê um duplo clique na Lista para Visualizar as Contas do Filtro"), this));

    auto *rodape = new QHBoxLayout;
    pnAdm = new QGroupBox(QStringLiteral(" Imprimir - ADM"), this);
    auto *adm = new QHBoxLayout(pnAdm);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), pnAdm);
    adm->addWidget(btnImprimir);
    pnAdm->setVisible(ModoDesenvolvedor(QCoreApplication::arguments()));
    rodape->addWidget(pnAdm);
    rodape->addStretch(1);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    rodape->addWidget(btnFechar);
    raiz->addLayout(rodape);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { AbreListaLinha(); });
}

TfrmConfSQL::~TfrmConfSQL()
{
    if (frmConfSQL == this)
        frmConfSQL = nullptr;
}

void TfrmConfSQL::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filling the table can leave it on the last line appended, so each show starts again from the
    // top.
    cdsDADOS.First();
}

void TfrmConfSQL::AbreListaLinha()
{
    if (!cdsDADOS.Active() || cdsDADOS.IsEmpty())
        return;
    // Headings carry no list, so the user gets a notice and no filter dialog is created.
    if (cdsDADOS.FieldByName(QStringLiteral("TITULO"))->AsString() == QLatin1String("S")) {
        w284::ui::aviso(QStringLiteral("Linha Referente à Título!"));
        return;
    }
    // Having this form as parent would keep each filter dialog in memory until the form itself
    // goes, so it is deleted after every use. Its fields are filled before it is shown, because
    // its show event already reads the list with them.
    auto *f = new TfrmConfFiltro(m_conexao, this);
    f->VAR_ANEXO = cdsDADOS.FieldByName(QStringLiteral("ANEXO"))->AsString();
    f->VAR_EXERCICIO = cdsDADOS.FieldByName(QStringLiteral("EXERCICIO"))->AsString();
    f->VAR_ITEM = cdsDADOS.FieldByName(QStringLiteral("ITEM"))->AsFloat();
    f->lblCONTA->setText(cdsDADOS.FieldByName(QStringLiteral("DESCRICAO"))->AsString());
    f->VAR_DTI = VAR_DTI;
    f->VAR_DTF = VAR_DTF;
    f->VAR_TIPO = cdsDADOS.FieldByName(QStringLiteral("TIPO"))->AsString();
    try {
        mostraFiltro(*f);
    } catch (...) {
        delete f;
        throw;
    }
    delete f;
}

void TfrmConfSQL::ImprimirClick()
{
    // The folder comes first: without it there is nowhere to save the table, and the listing is
    // not built at all.
    if (!CRIA_DIRETORIO(pastaListagem)) {
        w284::ui::erro(QStringLiteral("Não foi possível criar a pasta ") + pastaListagem);
        return;
    }
    TClientDataSet temp(QStringLiteral("cdsTemp"));
    try {
        // The listing is given the very table the grid shows and goes through its lines, so the
        // user's row is noted and put back afterwards.
        const int atual = cdsDADOS.RecNo();
        inputs::MontaListagemContas(m_conexao, cdsDADOS, temp);
        cdsDADOS.SetRecNo(atual);
        temp.SaveToFile(pastaListagem + QStringLiteral("TEMP.XML"));
        // The report is built from the table in memory, not from the saved file.
        VISUALIZA_RELATORIO(inputs::MontaRelListaContas(temp));
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(inputs::mensagemErro(e));
    }
}

// Returns when the user closes the form. The lines are appended in the order given, which is the
// order the grid shows, and the dates must be set before the modal call because the filter dialogs
// opened during it take them from the form.
void MOSTRA_CONF_SQL(TSQLConnection &conexao, const QString &titulo, const QList<inputs::LinhaConfSQL> &linhas,
                     const QDate &dti, const QDate &dtf, QWidget *dono)
{
    auto *f = new TfrmConfSQL(conexao, dono);
    for (const inputs::LinhaConfSQL &l : linhas)
        inputs::AcrescentaLinha(f->cdsDADOS, l);
    f->VAR_DTI = dti;
    f->VAR_DTF = dtf;
    f->PnTitulo->setText(titulo);
    QDialog *d = f;
    try {
        MOSTRA_MODAL_FUNDO(d);
    } catch (...) {
        delete f;
        throw;
    }
    delete f;
}
