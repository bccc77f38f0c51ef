/*
 * Searches the court's chart of accounts and lets the user mark several accounts, leaving the
 * marks in the search object for the caller to read once the dialog closes. The query work belongs
 * to the search object, while the form passes it the dates and typed texts, shows its rows and
 * reports its failures. The caller sets the two dates before showing the form, because the first
 * show event opens the balances and then the chart. Grid, mark column and function memo follow the
 * same dataset, so its current row decides which account is toggled and whose function text
 * appears.
 */
#include "inputs/contas/PesConplaTce.h"

#include "inputs/contas/MensagemErro.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"
#include "shell/Dialogos.h"
#include "shell/TrataErro.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TFrmPesConplaTce *FrmPesConplaTce = nullptr;

namespace {

const QColor kSinteticaFundo{215, 232, 227};
const QString kMascara = QStringLiteral("#,0.00;-#,0.00");

// The search fields take upper case, as the chart is written.
void maiusculas(QLineEdit *e)
{
    // Listens to textEdited, which setText does not emit, so rewriting the text here cannot call
    // the handler again. setText moves the cursor to the end, hence the saved position: typing "x"
    // in the middle of "1.1" would otherwise throw the cursor to the end after that one character.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// The mark column: a box, ticked when the mark is "S", over the row's colour.
class MarcaDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base paint is not called, so the letter "S" or "N" stored in the field never shows as
    // text beside the box.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant fundo = index.data(Qt::BackgroundRole);
        if (fundo.canConvert<QBrush>())
            painter->fillRect(option.rect, fundo.value<QBrush>());
        QStyleOptionButton caixa;
        // The box leaves 2 pixels free above and below and stops growing at 14: a row 16 high gets
        // a box of 12, a row 24 high gets 14.
        const int lado = qMin(option.rect.height() - 4, 14);
        caixa.rect = QRect(option.rect.center().x() - lado / 2, option.rect.center().y() - lado / 2, lado, lado);
        caixa.state = QStyle::State_Enabled |
                      (index.data(Qt::DisplayRole).toString() == QLatin1String("S") ? QStyle::State_On : QStyle::State_Off);
        // Drawing with the grid's own style makes the box match it; the application's style serves
        // when the option carries no widget.
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, w);
    }
};

} // namespace

TFrmPesConplaTce::TFrmPesConplaTce(TSQLConnection &conexao, QWidget *parent) : QDialog(parent), pesquisa(conexao)
{
    setObjectName(QStringLiteral("FrmPesConplaTce"));
    setWindowTitle(QStringLiteral("Pesquisa no Plano de Contas TCE"));
    resize(900, 600);
    // The global names the form created last; the destructor relies on this to know whether the
    // pointer is still its own.
    FrmPesConplaTce = this;

    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("   PESQUISA PLANO DE CONTAS (TCE)"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    raiz->addWidget(titulo);

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("CONTA"), this));
    edConta = new QLineEdit(this);
    edConta->setMaxLength(30);
    maiusculas(edConta);
    busca->addWidget(edConta, 1);
    busca->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), this));
    edDescricao = new QLineEdit(this);
    edDescricao->setMaxLength(90);
    maiusculas(edDescricao);
    busca->addWidget(edDescricao, 3);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    busca->addWidget(btnPesquisar);
    raiz->addLayout(busca);

    grid = new w284::ui::DBGrid(this);
    grid->SetDataSet(&pesquisa.CdsBalco);
    grid->SetReadOnly(true);
    w284::ui::DBGridColumn saldo(QStringLiteral("SALDO"), QStringLiteral("SALDO"), 110);
    saldo.DisplayFormat = kMascara;
    grid->SetColumns({{QStringLiteral("ITEM"), QStringLiteral("[ X ]"), 40},
                      {QStringLiteral("BALCO"), QStringLiteral(" BALCO TCE"), 110},
                      {QStringLiteral("TITCO"), QStringLiteral(" DESCRIÇÃO"), 330},
                      {QStringLiteral("TIPO"), QStringLiteral("TP"), 30},
                      {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), QStringLiteral("IDENT(P/F)"), 70},
                      {QStringLiteral("D_C"), QStringLiteral("D_C"), 35},
                      {QStringLiteral("GRUPO"), QStringLiteral("GRUPO"), 50},
                      saldo});
    // The current row is tested first, so it stands out whatever its type: red for a synthetic
    // account, orange for an analytic one. Other synthetic rows are blue on pale green, which
    // tells the user which accounts a selection will leave out.
    grid->SetRowStyle([this](const w284::ui::DBGridRow &linha, w284::ui::DBGridRowStyle &estilo) {
        const bool sintetica = linha.AsString(QStringLiteral("TIPO")) == QLatin1String("S");
        if (linha.IsCurrent()) {
            estilo.Background = sintetica ? QColor(Qt::red) : QColor(255, 204, 102);
            estilo.Foreground = sintetica ? palette().color(QPalette::Base) : QColor(Qt::black);
        } else if (sintetica) {
            estilo.Background = kSinteticaFundo;
            estilo.Foreground = Qt::blue;
        } else {
            estilo.Background = palette().color(QPalette::Base);
            estilo.Foreground = Qt::black;
        }
    });
    // The view does not take ownership of a delegate, so the grid is given as its parent. Column 0
    // is ITEM, and the two click handlers below test the same number: moving the mark column means
    // changing all three places.
    grid->setItemDelegateForColumn(0, new MarcaDelegate(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(grid, 1);

    memoFuncao = new QPlainTextEdit(this);
    memoFuncao->setReadOnly(true);
    memoFuncao->setMaximumHeight(80);
    raiz->addWidget(memoFuncao);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
    connect(edConta, &QLineEdit::returnPressed, this, [this] { PesquisarClick(); });
    connect(edDescricao, &QLineEdit::returnPressed, this, [this] { PesquisarClick(); });
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on an account takes the selection and closes the form, but on the mark column
    // it must not, since quick clicks there are meant for the boxes.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() != 0)
            accept();
    });
    // AlternaMarca works on the dataset's current row and not on the clicked index, so it relies
    // on the click having already made that row current.
    connect(grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            pesquisa.AlternaMarca();
    });
    // A scroll area reports this position in viewport coordinates, so it is the viewport and not
    // the grid that maps it to the screen; otherwise the menu would be displaced by the header.
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Marcar todos os Itens"), this, [this] { MarcarTodos(); });
        menu.addAction(QStringLiteral("Desmarcar todos os Itens"), this, [this] { DesmarcarTodos(); });
        menu.exec(grid->viewport()->mapToGlobal(p));
    });
    connect(grid->Model(), &w284::ui::DataSetModel::currentRowChanged, this, [this](int) { mostraFuncao(); });
}

TFrmPesConplaTce::~TFrmPesConplaTce()
{
    // A newer form may have taken over the global by now; clearing it without this test would drop
    // the pointer to a form still open.
    if (FrmPesConplaTce == this)
        FrmPesConplaTce = nullptr;
}

// Fields are read only when there is a record, so a closed or empty search clears the memo instead
// of leaving the previous account's text.
void TFrmPesConplaTce::mostraFuncao()
{
    TClientDataSet &c = pesquisa.CdsBalco;
    memoFuncao->setPlainText(c.Active() && !c.IsEmpty() ? c.FieldByName(QStringLiteral("FUNCAO"))->AsString() : QString());
}

void TFrmPesConplaTce::PesquisarClick()
{
    // The wait form goes whatever the search does.
    std::unique_ptr<TfrmAguardeVista> aguarde(new TfrmAguardeVista(this));
    frmAguardeVista = aguarde.get();
    aguarde->show();
    // The search blocks the event loop, so pending events are handled now to let the wait form
    // paint.
    QApplication::processEvents();
    try {
        pesquisa.Conta = edConta->text();
        pesquisa.Descricao = edDescricao->text();
        pesquisa.Pesquisar();
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(inputs::mensagemErro(e));
    }
    // The global is cleared before the form is destroyed, so it does not point to a deleted form
    // in between.
    frmAguardeVista = nullptr;
    aguarde.reset();
    // Called directly because a new search can put another account at the same row number, where a
    // row change signal cannot be counted on.
    mostraFuncao();
}

// A failure in the balances is reported and the chart is still searched. The Active test keeps an
// already loaded list, with its marks, when this runs again.
void TFrmPesConplaTce::Iniciar()
{
    try {
        pesquisa.VAR_DTI = VAR_DTI;
        pesquisa.VAR_DTF = VAR_DTF;
        pesquisa.AbrirSaldos();
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(inputs::mensagemErro(e));
    }
    if (!pesquisa.CdsBalco.Active())
        PesquisarClick();
    grid->setFocus();
}

void TFrmPesConplaTce::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_iniciado) {
        // Set before Iniciar, which handles events while searching: a show event arriving then
        // would otherwise start it a second time.
        m_iniciado = true;
        Iniciar();
    }
}
