/*
 * A modal picker shows accounts in a grid and lets the user choose one. The whole list stays in
 * m_lista; each search rebuilds m_visiveis, which holds positions in m_lista, and refills the
 * grid, so grid row r stands for m_lista[m_visiveis[r]]. The rules trava_analitica and mesmo_tipo
 * colour the rows when the grid is filled, so they need to be set before the list is loaded. They
 * are checked again on OK and on leaving.
 */
#include "exports/siconfi/UListasiconfi.h"

#include "exports/siconfi/GradeSiconfi.h"
#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace siconfi {

namespace {
const QColor kImpar{0xDA, 0xDA, 0xC5}, kPar{0xF9, 0xF9, 0xF7}, kSintetica{0x00, 0x80, 0x80}, kLinhaAtualLista{0xFF, 0xB6, 0x6C};
}

// Turns a family mask into a Qt input mask: keeps the part before the first ";", drops a leading
// "!" and makes each "9" a "0". Thus "!9.9.99;1;_" becomes "0.0.00;_". In Qt a "9" demands a digit
// while a "0" leaves it optional, and returnPressed is not emitted while the mask is unsatisfied,
// so with "9" Enter would do nothing on a partial code.
QString MascaraEdicao(const QString &mascaraFamilia)
{
    QString m = mascaraFamilia.section(u';', 0, 0);
    if (m.startsWith(u'!'))
        m.remove(0, 1);
    m.replace(u'9', u'0');
    return m + QStringLiteral(";_");
}

TFListasiconfi::TFListasiconfi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FListasiconfi"));
    setWindowTitle(QStringLiteral("LISTA"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(760, 520);
    auto *v = new QVBoxLayout(this);
    pNome = new QLabel(this);
    QFont negrito = pNome->font();
    negrito.setBold(true);
    pNome->setFont(negrito);
    pNome->setAlignment(Qt::AlignCenter);
    v->addWidget(pNome);

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Código:"), this));
    edCodigo = new QLineEdit(this);
    edCodigo->setMaxLength(15);
    busca->addWidget(edCodigo);
    busca->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    edPesquisa = new QLineEdit(this);
    busca->addWidget(edPesquisa, 1);
    BitPesquisar = new QPushButton(QStringLiteral("Pesquisa"), this);
    busca->addWidget(BitPesquisar);
    v->addLayout(busca);

    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("TIPO")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    AjustaGradeCodigos(DBGrid1);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The row in hand on orange, or, where only analytic accounts may be
    // picked, a synthetic one in white bold on teal.
    DBGrid1->setItemDelegate(new TDelegadoLinhaAtual(
        [this](QStyleOptionViewItem &opt, const QModelIndex &i) {
            // The row is a position in the grid, so it goes through m_visiveis to reach the
            // account; the bounds test comes first because both vectors are indexed unchecked.
            // trava_analitica is read at each paint, not when the delegate is built.
            const int r = i.row();
            const bool sintetica = trava_analitica && r >= 0 && r < int(m_visiveis.size()) &&
                                   m_lista[size_t(m_visiveis[size_t(r)])].tipo.trimmed() == u"S";
            opt.backgroundBrush = sintetica ? kSintetica : kLinhaAtualLista;
            opt.palette.setColor(QPalette::Text, sintetica ? QColor(Qt::white) : QColor(Qt::black));
            opt.font.setBold(sintetica);
        },
        DBGrid1));
    v->addWidget(DBGrid1, 1);

    lblStatus = new QLabel(this);
    lblStatus->setFont(negrito);
    lblStatus->setStyleSheet(QStringLiteral("QLabel { color: yellow; background: #004040; padding: 3px; }"));
    v->addWidget(lblStatus);

    auto *botoes = new QHBoxLayout;
    spHelp = new QPushButton(QStringLiteral("?"), this);
    botoes->addWidget(spHelp);
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);
    v->addLayout(botoes);

    // Enter in the edits searches; it never presses a button of the dialog.
    for (QPushButton *b : {BitPesquisar, btnOK, btncancelar, spHelp})
        b->setAutoDefault(false);
    connect(BitPesquisar, &QPushButton::clicked, this, [this] { BitPesquisarClick(); });
    // The code filters at every change, including one made by DefineCodigo; the description waits
    // for Enter or the button.
    connect(edCodigo, &QLineEdit::textChanged, this, [this] { BitPesquisarClick(); });
    connect(edCodigo, &QLineEdit::returnPressed, this, [this] { BitPesquisarClick(); });
    connect(edPesquisa, &QLineEdit::returnPressed, this, [this] { BitPesquisarClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(spHelp, &QPushButton::clicked, this, [this] { spHelpClick(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { btnOKClick(); });
    for (QWidget *w : {static_cast<QWidget *>(edCodigo), static_cast<QWidget *>(edPesquisa), static_cast<QWidget *>(DBGrid1)})
        w->installEventFilter(this);
}

// The search must follow at once: the positions in m_visiveis belong to the previous list and
// could point past the end of the new one.
void TFListasiconfi::CarregaLista(std::vector<ContaSiconfi> lista)
{
    m_lista = std::move(lista);
    BitPesquisarClick();
}

void TFListasiconfi::DefineTitulo(const QString &titulo) { pNome->setText(titulo); }

void TFListasiconfi::DefineMascara(const QString &mascaraFamilia)
{
    // Without the blocker, a text change caused by the new mask would start a search. The grid
    // therefore keeps its rows until the next search.
    const QSignalBlocker b(edCodigo);
    edCodigo->setInputMask(MascaraEdicao(mascaraFamilia));
}

void TFListasiconfi::DefineCodigo(const QString &codigo, int cursor)
{
    edCodigo->setText(codigo);
    // Comes after setText, which moves the cursor to the end.
    edCodigo->setCursorPosition(cursor);
}

void TFListasiconfi::DefineStatus(const QString &texto) { lblStatus->setText(texto); }

// Null when no row is current, as with an empty result. The pointer goes into m_lista, so a new
// search leaves it valid but CarregaLista does not.
const ContaSiconfi *TFListasiconfi::ContaAtual() const
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= int(m_visiveis.size()))
        return nullptr;
    return &m_lista[size_t(m_visiveis[size_t(r)])];
}

void TFListasiconfi::BitPesquisarClick()
{
    // The edit's whole text as shown: typed digits, the mask's dots, "_" elsewhere.
    m_visiveis = FiltraLista(m_lista, edCodigo->displayText(), edPesquisa->text());
    preencheGrade();
}

void TFListasiconfi::preencheGrade()
{
    // Either rule turns synthetic rows teal here, while the delegate paints the current row by
    // trava_analitica alone.
    const bool regra = trava_analitica || !mesmo_tipo.isEmpty();
    DBGrid1->setRowCount(int(m_visiveis.size()));
    for (int r = 0; r < int(m_visiveis.size()); ++r) {
        const ContaSiconfi &c = m_lista[size_t(m_visiveis[size_t(r)])];
        const bool sintetica = regra && c.tipo.trimmed() == u"S";
        const QString textos[3] = {c.codigo, c.descricao, c.tipo};
        for (int col = 0; col < 3; ++col) {
            auto *it = new QTableWidgetItem(textos[col]);
            // Rows count from 0, so r = 0 is the first, odd line and takes kImpar.
            it->setBackground(sintetica ? kSintetica : (r % 2 == 0 ? kImpar : kPar));
            it->setForeground(sintetica ? QColor(Qt::white) : QColor(Qt::black));
            DBGrid1->setItem(r, col, it);
        }
    }
    // The first match becomes current, so OK right after a search picks it.
    if (!m_visiveis.empty())
        DBGrid1->setCurrentCell(0, 0);
}

void TFListasiconfi::btnOKClick()
{
    const QString msg = VerificaEscolha(ContaAtual(), trava_analitica, mesmo_tipo);
    if (!msg.isEmpty()) {
        w284::ui::informacao(msg);
        return;
    }
    // Released only once the choice is accepted; a refused one leaves the rule in force for the
    // next try. mesmo_tipo is not reset.
    trava_analitica = false;
    accept();
}

// Gives the reason the dialog must stay open, or an empty string when it may close. Whether a
// valid choice exists is asked of all of m_lista, not of the visible rows: a search that hides
// every valid account does not open the way out.
QString TFListasiconfi::impedeFechar() const
{
    const QString msg = VerificaEscolha(ContaAtual(), trava_analitica, mesmo_tipo);
    // A list with no row of the required type could never be left.
    if (msg.isEmpty() || !AlgumaEscolhaPossivel(m_lista, trava_analitica, mesmo_tipo))
        return {};
    return msg;
}

// The Voltar button and Esc both arrive here, so even cancelling needs an acceptable current row,
// unless the list has none to offer.
void TFListasiconfi::reject()
{
    const QString msg = impedeFechar();
    if (!msg.isEmpty()) {
        w284::ui::informacao(msg);
        return;
    }
    trava_analitica = false;
    QDialog::reject();
}

void TFListasiconfi::closeEvent(QCloseEvent *ev)
{
    if (!impedeFechar().isEmpty()) {
        ev->ignore();
        // The same check fails again inside reject, which shows the message and returns without
        // closing.
        reject();  // tells why
        return;
    }
    // QDialog's handler calls reject for a visible dialog, and that is where trava_analitica is
    // released.
    QDialog::closeEvent(ev);
}

void TFListasiconfi::spHelpClick()
{
    w284::ui::message(w284::ui::MessageKind::Informacao,
                      QStringLiteral("Atulize o Arquivo XML, faça o Download do Módulo:\r\rArquivos Auxiliares (Tabdef)\r\rInstale o Aplicativo "),
                      w284::ui::mbOK, QStringLiteral("ATENÇÃO"));
}

bool TFListasiconfi::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        if ((obj == edCodigo || obj == edPesquisa) && k->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
        // Return and the keypad's Enter are separate keys in Qt. Returning true consumes the key,
        // so the grid does not handle it as well.
        if (obj == DBGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

} // namespace siconfi
