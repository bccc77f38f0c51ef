/*
 * Shows the revenue totals table in an editable grid and ties the dialog's buttons and ways of
 * closing to TEdicaoRCL. MostraParamRCL builds the bimester or month variant, calls Prepara to
 * open the table and lay out the grid, and runs the dialog only if that worked. The variants
 * differ by the QuadroRCL value they pass, which picks the help text, the columns and the starting
 * width. Button, Esc and window close all end in TEdicaoRCL::Fecha, and m_fechando marks that it
 * has already succeeded, so the closing steps that follow do not store the table again.
 */
#include "inputs/rcl/ParamRCL.h"

#include "platform/ui/DBGrid.h"
#include "shell/BaseDados.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace inputs {

namespace {

const QString kExplicaBim = QStringLiteral(
    "Preencha o Quadro abaixo com os valores correspondentes em suas colunas por Bimestre.\n"
    "O valor do Bimestre deve ser o valor da RCL acumulado até o Bimestre, ou seja:\n\n"
    "1º BIM = valor acumulado dos últimos 12 meses (03/\"Ano Anterior\"  até  02/\"Ano Atual\")\n"
    "2º BIM = valor acumulado dos últimos 12 meses (05/\"Ano Anterior\"  até  04/\"Ano Atual\")\n\n"
    "e assim por diante.");
const QString kExplicaMes = QStringLiteral(
    "Preencha o Quadro abaixo com os valores correspondentes em suas colunas por Mês de Referência.\n"
    "O valor do MÊS dever o valor da RCL do mês e não o ACUMULADO até o mês, ou seja:\n\n"
    "JAN = valor da RCL do Mês de Janeiro do Ano de Referência \n"
    "FEV = valor da RCL do Mês de Fevereiro do Ano de Referência \n\n"
    "e assim por diante.");
const QString kAtencao = QStringLiteral(
    "\nATENÇÃO: O preenchimento dessa tabela é obrigatório sempre que a Entidade for do LEGISLATIVO \n"
    "                  ou para o EXECUTIVO que não tenha os dados do ano anterior.");

const QColor kLinhaImpar{239, 239, 230};
const QColor kLinhaPar{247, 247, 239};
const QColor kLinhaAtual{247, 222, 156};

} // namespace

// Leaves the header dataset as it was found on the normal path: it is closed again only if it was
// opened here. When reading throws, the exercise of the connection is used instead; without a data
// module the answer is 0.
int ExercicioCabecalho()
{
    if (!dm)
        return 0;
    try {
        const bool aberto = dm->cdsCabRel.Active();
        if (!aberto)
            dm->cdsCabRel.Open();
        // Text that is empty or not a number gives 0 here without an exception, so the fallback
        // below is not used for it.
        const int ano = dm->cdsCabRel.FieldByName(QStringLiteral("MEXER"))->AsString().trimmed().toInt();
        if (!aberto)
            dm->cdsCabRel.Close();
        return ano;
    } catch (...) {
        return ExercicioConexao.trimmed().toInt();
    }
}

// Builds the widgets only; the grid has no dataset or columns until Prepara succeeds.
TParamRCLBase::TParamRCLBase(QuadroRCL quadro, QWidget *parent) : QDialog(parent), m_edicao(quadro)
{
    setWindowTitle(QStringLiteral("Receita Corrente Líquida"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Parâmetros Necessários Para Calculo dos anexos"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(quadro == QuadroRCL::Mensal ? kExplicaMes : kExplicaBim, this));
    auto *atencao = new QLabel(kAtencao, this);
    atencao->setStyleSheet(QStringLiteral("color: #800000"));
    layout->addWidget(atencao);

    gridpesquisa = new w284::ui::DBGrid(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    // Titles in the grids' own look (dark on the light header face): a
    // light title colour of its own would stand on that light face.
    // Amounts of hundreds of millions show whole: columns follow their text.
    gridpesquisa->SetFitColumnsToContents(true);
    if (quadro == QuadroRCL::Mensal)
        gridpesquisa->setToolTip(QStringLiteral("Fichas da Receita Cadastradas"));
    // The current row's colour wins over the banding. Otherwise the record number decides: record
    // 3 leaves remainder 1 and takes kLinhaImpar, record 4 takes kLinhaPar.
    gridpesquisa->SetRowStyle([](const w284::ui::DBGridRow &row, w284::ui::DBGridRowStyle &s) {
        s.Foreground = Qt::black;
        s.Background = row.IsCurrent() ? kLinhaAtual : (row.RecNo() % 2 ? kLinhaImpar : kLinhaPar);
    });
    layout->addWidget(gridpesquisa, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharClick(); });
    resize(quadro == QuadroRCL::Mensal ? 1100 : 900, 420);
}

// The order matters: the table must be open before the grid is bound to it, and the columns must
// exist before ajustaLargura can add up their widths.
bool TParamRCLBase::Prepara()
{
    if (!m_edicao.Abre(ExercicioCabecalho()))
        return false;
    gridpesquisa->SetDataSet(&m_edicao.cdsRecCorLiq);
    montaColunas();
    ajustaLargura();
    return true;
}

void TParamRCLBase::ajustaLargura()
{
    // Wide enough for every column without scrolling, within the screen.
    int largura = gridpesquisa->verticalHeader()->isHidden() ? 0 : gridpesquisa->verticalHeader()->width();
    for (int c = 0; c < gridpesquisa->model()->columnCount(); ++c)
        largura += gridpesquisa->columnWidth(c);
    // Room for the vertical scroll bar is always counted, so that its appearing does not cover
    // part of the last column.
    largura += 2 * gridpesquisa->frameWidth() + gridpesquisa->verticalScrollBar()->sizeHint().width();
    const int margens = layout() ? layout()->contentsMargins().left() + layout()->contentsMargins().right() : 0;
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without a screen the limit equals the wanted width and so has no effect. On a screen 1366
    // wide the limit is 1350: a need of 1422 is cut to 1350, while a need of 800 leaves a 900 wide
    // dialog alone, because it is only ever widened.
    const int maximo = tela ? tela->availableGeometry().width() - 16 : largura + margens;
    const int desejada = std::min(largura + margens, maximo);
    if (desejada > width())
        resize(desejada, height());
}

// ANO is read-only in both layouts, as is NOME in the bimester one, because Abre finds the
// exercise's row by ANO. The amount columns stay editable and share one format; the field names
// are built from the loop number, so BIM3 is titled "3º Bimestre" and MES3 "MAR".
void TParamRCLBase::montaColunas()
{
    using w284::ui::DBGridColumn;
    const QString formato = QStringLiteral("###,##0.00");
    QList<DBGridColumn> colunas;
    DBGridColumn ano(QStringLiteral("ANO"), QStringLiteral("ANO"), 50);
    ano.ReadOnly = true;
    colunas << ano;
    if (m_edicao.Quadro() == QuadroRCL::Bimestral) {
        DBGridColumn nome(QStringLiteral("NOME"), QStringLiteral("NOME"), 230);
        nome.ReadOnly = true;
        colunas << nome;
        for (int b = 1; b <= 6; ++b) {
            DBGridColumn c(QStringLiteral("BIM%1").arg(b), QStringLiteral("%1º Bimestre").arg(b), 100);
            c.DisplayFormat = formato;
            colunas << c;
        }
        DBGridColumn saldo(QStringLiteral("SALD_ANT"), QStringLiteral("Saldo Anterior"), 100);
        saldo.DisplayFormat = formato;
        colunas << saldo;
    } else {
        // Titled "NOME", the line's description is calculated, whatever name
        // the row stores.
        DBGridColumn descricao(QStringLiteral("DESCRICAO"), QStringLiteral("NOME"), 200);
        descricao.Calculated = [](const w284::ui::DBGridRow &) { return kDescricaoRclMensal; };
        colunas << descricao;
        static const char *meses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
        for (int m = 1; m <= 12; ++m) {
            DBGridColumn c(QStringLiteral("MES%1").arg(m), QString::fromLatin1(meses[m - 1]), 80);
            c.DisplayFormat = formato;
            colunas << c;
        }
    }
    gridpesquisa->SetColumns(colunas);
}

// The text still in the cell editor has to reach the dataset first, or Salva would store the row
// without it. The dialog stays open whatever the result, as Salva itself tells the user.
void TParamRCLBase::OkClick()
{
    gridpesquisa->CommitEdit();
    m_edicao.Salva();
}

// Drops the unposted edit and stores the posted rows. If storing fails the dialog stays open with
// the rows still in it.
void TParamRCLBase::FecharClick()
{
    if (m_edicao.Fecha(true)) {
        // Raised before done(), so that a close event arriving from it finds the work finished.
        m_fechando = true;
        done(QDialog::Rejected);
    }
}

// Esc lands here. The first call goes through FecharClick so that the table is stored; once the
// flag is up, the plain QDialog behaviour may run.
void TParamRCLBase::reject()
{
    if (m_fechando) {
        QDialog::reject();
        return;
    }
    FecharClick();
}

void TParamRCLBase::closeEvent(QCloseEvent *event)
{
    // The flag is tested first, so Fecha is not called twice. It must also be up before
    // QDialog::closeEvent, which calls reject() on a visible dialog and would otherwise lead back
    // to FecharClick.
    if (m_fechando || m_edicao.Fecha(true)) {
        m_fechando = true;
        event->accept();
        QDialog::closeEvent(event);
    } else {
        // The rows could not be stored, so the window refuses to close and keeps them.
        event->ignore();
    }
}

TfrmparamRCL::TfrmparamRCL(QWidget *parent) : TParamRCLBase(QuadroRCL::Bimestral, parent)
{
    setObjectName(QStringLiteral("FrmparamRCL"));
}

TfrmparamRCL_mes::TfrmparamRCL_mes(QWidget *parent) : TParamRCLBase(QuadroRCL::Mensal, parent)
{
    setObjectName(QStringLiteral("FrmparamRCL_mes"));
}

// The unique_ptr deletes the dialog on return even though it has a parent; a QObject destroyed
// first removes itself from its parent, so it is not deleted twice.
void MostraParamRCL(QuadroRCL quadro, QWidget *dono)
{
    std::unique_ptr<TParamRCLBase> form;
    if (quadro == QuadroRCL::Mensal)
        form = std::make_unique<TfrmparamRCL_mes>(dono);
    else
        form = std::make_unique<TfrmparamRCL>(dono);
    if (!form->Prepara())
        return;
    form->exec();
}

} // namespace inputs
