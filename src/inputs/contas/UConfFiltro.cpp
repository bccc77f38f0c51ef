/*
 * Shows and edits the account list of one statement line. The caller fills the VAR_ fields and
 * then shows the dialog; the first show sets the pension box and reads the list. Abrir copies
 * those fields and both boxes into the list object, which does the database work, and the totals,
 * the warning and the remove button are then refreshed from its dataset. Adding, removing and
 * restoring go through the same object and depend on the values copied by the last Abrir.
 */
#include "inputs/contas/UConfFiltro.h"

#include "inputs/contas/MensagemErro.h"
#include "inputs/contas/PesConplaTce.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"
#include "shell/Fundo.h"
#include "shell/TrataErro.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConfFiltro *frmConfFiltro = nullptr;

namespace {

const QString kMascaraFiltro = QStringLiteral("#,0.00;-#,0.00");
const QColor kLinhaImpar{215, 232, 227};
const QColor kLinhaPar{245, 250, 248};
const QColor kSelecionada{146, 201, 201};

// Returns nullopt when the search is cancelled and a list, possibly empty, when it is confirmed.
// The marks live in the search form's dataset, so they are read before the form is deleted.
std::optional<QStringList> pesquisaNoPlano(TfrmConfFiltro &f, TSQLConnection &conexao)
{
    auto *p = new TFrmPesConplaTce(conexao, &f);
    p->VAR_DTI = f.VAR_DTI;
    p->VAR_DTF = f.VAR_DTF;
    QDialog *d = p;
    const int r = MOSTRA_MODAL_FUNDO(d);
    std::optional<QStringList> escolha;
    if (r == QDialog::Accepted || r == 1)
        escolha = p->pesquisa.ContasMarcadas();
    delete p;
    return escolha;
}

} // namespace

TfrmConfFiltro::TfrmConfFiltro(TSQLConnection &conexao, QWidget *parent) : QDialog(parent), lista(conexao)
{
    setObjectName(QStringLiteral("frmConfFiltro"));
    setWindowTitle(QStringLiteral("Filtro"));
    resize(900, 560);
    frmConfFiltro = this;
    // The connection is captured by reference and used at each pick, so it must outlive this
    // dialog.
    escolheContas = [&conexao](TfrmConfFiltro &f) { return pesquisaNoPlano(f, conexao); };

    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Relação de Contas para o Filtro"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    raiz->addWidget(titulo);
    lblCONTA = new QLabel(this);
    lblCONTA->setWordWrap(true);
    raiz->addWidget(lblCONTA);

    auto *caixas = new QHBoxLayout;
    chSaldo = new QCheckBox(QStringLiteral("Mostrar Somente as Contas com Saldo"), this);
    chPrevidencia = new QCheckBox(QStringLiteral("Com Lançamentos Na Entidade Previdênciária"), this);
    caixas->addWidget(chSaldo);
    caixas->addWidget(chPrevidencia);
    caixas->addStretch(1);
    raiz->addLayout(caixas);

    grid = new w284::ui::DBGrid(this);
    grid->SetDataSet(&lista.cdsFILTROS);
    grid->SetReadOnly(true);
    w284::ui::DBGridColumn anterior(QStringLiteral("SALDO_ANTERIOR"), QStringLiteral(" ANTERIOR"), 120);
    anterior.DisplayFormat = kMascaraFiltro;
    w284::ui::DBGridColumn saldo(QStringLiteral("SALDO"), QStringLiteral(" SALDO"), 120);
    saldo.DisplayFormat = kMascaraFiltro;
    grid->SetColumns({{QStringLiteral("BALCO"), QStringLiteral(" CONTA"), 110},
                      {QStringLiteral("TITCO"), QStringLiteral(" DESCRIÇÃO"), 360},
                      {QStringLiteral("TIPO_ENTIDADE"), QStringLiteral("*TIPO"), 50},
                      anterior,
                      saldo});
    // Delivered accounts in blue, the user's in black.
    grid->SetRowStyle([](const w284::ui::DBGridRow &linha, w284::ui::DBGridRowStyle &estilo) {
        // The current row's colour wins over the stripes, which alternate by record number: rows 1
        // and 3 take the darker shade, row 2 the lighter.
        estilo.Background = linha.IsCurrent() ? kSelecionada : (linha.RecNo() % 2 ? kLinhaImpar : kLinhaPar);
        estilo.Foreground = linha.AsString(QStringLiteral("TIPO")) == QLatin1String("S") ? QColor(Qt::blue) : QColor(Qt::black);
    });
    raiz->addWidget(grid, 1);

    lblAviso = new QLabel(this);
    lblAviso->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblAviso->setVisible(false);
    raiz->addWidget(lblAviso);

    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("* TIPO = Quando 8 Entidade Previdenciária"), this));
    totais->addStretch(1);
    lblTotalAnt = new QLabel(this);
    lblTotal = new QLabel(this);
    lblTotalAnt->setMinimumWidth(120);
    lblTotal->setMinimumWidth(120);
    lblTotalAnt->setAlignment(Qt::AlignRight);
    lblTotal->setAlignment(Qt::AlignRight);
    totais->addWidget(lblTotalAnt);
    totais->addWidget(lblTotal);
    raiz->addLayout(totais);

    auto *botoes = new QHBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar Conta"), this);
    btnRemover = new QPushButton(QStringLiteral("Remover Conta"), this);
    btnPadrao = new QPushButton(QStringLiteral("Voltar Contas Padrão"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    botoes->addWidget(btnPadrao);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { AdicionarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { RemoverClick(); });
    connect(btnPadrao, &QPushButton::clicked, this, [this] { VoltarPadraoClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Both boxes reload the list, but not before Iniciar has run: until then the line and the
    // dates may not be set yet.
    connect(chSaldo, &QCheckBox::toggled, this, [this](bool) {
        if (m_iniciado)
            Abrir();
    });
    connect(chPrevidencia, &QCheckBox::toggled, this, [this](bool) {
        if (m_iniciado)
            Abrir();
    });
}

TfrmConfFiltro::~TfrmConfFiltro()
{
    if (frmConfFiltro == this)
        frmConfFiltro = nullptr;
}

void TfrmConfFiltro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again keeps its list and the user's boxes; Iniciar itself raises
    // the flag, so calling it before the show also counts.
    if (!m_iniciado)
        Iniciar();
}

void TfrmConfFiltro::Iniciar()
{
    const bool previdencia = VAR_TIPO == QLatin1String("PR");
    {
        // Without the blocker, a call to Iniciar after the first would read the list twice when
        // the tick changes: once from the toggled signal and once from the Abrir below.
        const QSignalBlocker bloqueio(chPrevidencia);
        chPrevidencia->setChecked(previdencia);
    }
    // On lines that are not "PR" the box is hidden and unticked, so their balances leave out the
    // entities of type 8 and the user has no way to switch that here.
    chPrevidencia->setVisible(previdencia);
    m_iniciado = true;
    Abrir();
}

// The one place where the fields and boxes reach the list object. Changing a VAR_ field later has
// no effect until this runs again, and that includes the line that additions and removals apply
// to.
void TfrmConfFiltro::Abrir()
{
    lista.VAR_ANEXO = VAR_ANEXO;
    lista.VAR_EXERCICIO = VAR_EXERCICIO;
    lista.VAR_ITEM = VAR_ITEM;
    lista.VAR_DTI = VAR_DTI;
    lista.VAR_DTF = VAR_DTF;
    lista.VAR_TIPO = VAR_TIPO;
    lista.Previdencia = chPrevidencia->isChecked();
    lista.SomenteComSaldo = chSaldo->isChecked();
    try {
        lista.Abrir();
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(inputs::mensagemErro(e));
    }
    // Runs after a failure too, so the totals and buttons match whatever the dataset now holds.
    atualizaTotais();
}

void TfrmConfFiltro::atualizaTotais()
{
    lblTotalAnt->setText(w284::text::formatFloat(kMascaraFiltro, lista.TotalAnterior()));
    lblTotal->setText(w284::text::formatFloat(kMascaraFiltro, lista.Total()));
    // A dataset that is not open counts as empty, which also disables removal. The two warnings
    // differ because an empty list may only be the effect of the balance box: with it ticked the
    // accounts may exist without balance, with it clear the line really lists none. When there are
    // rows the old text stays in the label, hidden.
    const bool vazia = !lista.cdsFILTROS.Active() || lista.cdsFILTROS.IsEmpty();
    if (vazia && lista.SomenteComSaldo)
        lblAviso->setText(QStringLiteral("Nenhuma conta desta linha tem saldo no período. Desmarque \"Mostrar Somente as "
                                         "Contas com Saldo\" para ver todas."));
    else if (vazia)
        lblAviso->setText(QStringLiteral("Esta linha não tem contas no filtro: o relatório não terá valores nela. "
                                         "Use \"Adicionar Conta\" ou \"Voltar Contas Padrão\"."));
    lblAviso->setVisible(vazia);
    btnRemover->setEnabled(!vazia);
}

void TfrmConfFiltro::AdicionarClick()
{
    // Goes through the replaceable picker. Cancelling and confirming without a mark are treated
    // alike: the database is not touched and the list is not read again.
    const std::optional<QStringList> escolha = escolheContas(*this);
    if (!escolha || escolha->isEmpty())
        return;
    try {
        lista.Adicionar(*escolha);
    } catch (const std::exception &e) {
        // Nothing of the pick was kept: the insertions share one transaction.
        TRATA_ERRO_BANCO(inputs::mensagemErro(e));
        // Reads the stored list again after the failure, so that the grid shows what the database
        // holds.
        Abrir();
        return;
    }
    // Only the totals need refreshing, since Adicionar has already reloaded the list and placed it
    // on the last account added.
    atualizaTotais();
}

void TfrmConfFiltro::RemoverClick()
{
    TClientDataSet &c = lista.cdsFILTROS;
    if (!c.Active() || c.IsEmpty())
        return;
    // The account code is taken for the question; RemoverAtual itself goes by the dataset's
    // current row, which must not move between the two.
    const QString balco = c.FieldByName(QStringLiteral("BALCO"))->AsString();
    if (w284::ui::confirma(QStringLiteral("Deseja remover da Lista a Conta ") + balco + QStringLiteral(" ?"),
                           QStringLiteral("Aviso"))) {
        try {
            lista.RemoverAtual();
        } catch (const std::exception &e) {
            TRATA_ERRO_BANCO(inputs::mensagemErro(e));
        }
    }
    // Reached after a removal, a failure or a refusal alike, so the list is read again even when
    // the user answers no.
    Abrir();
}

void TfrmConfFiltro::VoltarPadraoClick()
{
    try {
        lista.VoltarPadrao();
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(inputs::mensagemErro(e));
        Abrir();
        return;
    }
    // Shown whenever the update raised no error, also when the line had no removed account to
    // bring back. The totals are refreshed once the message has been shown.
    w284::ui::informacao(QStringLiteral("Contas Padrões Restauradas com Sucesso!"));
    atualizaTotais();
}
