/*
 * Ties rows of the entity's data to SICONFI accounts, one grid for a group of annexes, with the
 * rows themselves held by m_dados. The first show loads the active page; a later page change saves
 * pending edits, loads the new page and redraws it. The editing actions change m_dados and then
 * call mostraPagina, which rebuilds the grid from m_dados and the cached account list. The grids
 * are output only, so a value typed straight into a grid item would be lost at the next redraw.
 * Closing by button, Esc or close box ends in reject, where m_fechando tells whether the question
 * about unsaved edits is skipped.
 */
#include "exports/siconfi/URelacionar.h"

#include "exports/siconfi/GradeSiconfi.h"
#include "exports/siconfi/UListasiconfi.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/Messages.h"
#include "shell/Dialogos.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace siconfi {

namespace {

const QColor kImparRel{0xDF, 0xDF, 0xCE}, kParRel{0xF9, 0xF9, 0xF7}, kSemConta{0xFF, 0x80, 0x80}, kLinhaAtualRel{0xFF, 0xB1, 0x64};

// The wait form over the relationships while an action reads or writes them.
class Espera {
public:
    // The form is a child of the dialog that runs the action. The bar is set up after show()
    // because showing the form hides it; with the order reversed the bar would stay hidden.
    Espera(QWidget *dono, const QString &texto) : m_f(new TfrmAguardeVista(dono))
    {
        m_f->lblCaption->setText(TEXTO_TELA(texto));
        m_f->show();
        // A one-part bar (the form hides its bar as it shows).
        m_f->PROGRESS->setRange(0, 1);
        m_f->PROGRESS->setValue(0);
        m_f->PROGRESS->show();
        // The action's work does not return to the event loop.
        w284::ui::showAndPaint(m_f);
    }
    // Deleting here ties the wait form to the scope of the object. It goes away on an exception
    // too, and callers use an inner block so that it is gone before they show a message.
    ~Espera() { delete m_f; }
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;

private:
    TfrmAguardeVista *m_f;
};

// The number of titles sets the column count of the grid, and mostraPagina fills the cells in this
// same order. Column 0 has to stay the SICONFI account, because the red marking and the delegate
// test for it by index.
QStringList titulos(AnexoLista p)
{
    if (p == AnexoLista::EG)
        return {QStringLiteral("Código SICONFI [F2]"), QStringLiteral("FUNÇÃO"), QStringLiteral("NOME FUNÇÃO"),
                QStringLiteral("SUB-FUNÇÃO"), QStringLiteral("NOME SUB-FUNÇÃO")};
    return {QStringLiteral("Código SICONFI [F2]"), QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("TIPO")};
}

QString nomeAba(AnexoLista p) { return QStringLiteral("Anexo ") + Definicao(p).pagina; }

} // namespace

// Builds the widgets and reads no relationships; the loading waits for FormShow. The connection is
// kept by reference, so it must outlive the form.
TFRelacionar::TFRelacionar(TSQLConnection &conexao, int exercicio, const QString &pastaTD, bool pcasp, QWidget *parent)
    : QDialog(parent), m_c(conexao), m_dados(conexao, exercicio), m_pastaTD(pastaTD), m_pcasp(pcasp)
{
    setObjectName(QStringLiteral("FRelacionar"));
    setWindowTitle(QStringLiteral("(ZORV - SICONFI)"));
    resize(980, 640);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Relacionamento da Planilha do SICONFI"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    v->addWidget(titulo);

    RzPageControlR = new QTabWidget(this);
    for (const DefinicaoLista &d : Definicoes()) {
        auto *g = new QTableWidget(0, int(titulos(d.anexo).size()), RzPageControlR);
        g->setHorizontalHeaderLabels(titulos(d.anexo));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        AjustaGradeCodigos(g);
        // The long text columns take the spare width: 2 and 4 are the two names on the EG page, 2
        // is the description on the others.
        for (int col : d.anexo == AnexoLista::EG ? std::vector<int>{2, 4} : std::vector<int>{2})
            g->horizontalHeader()->setSectionResizeMode(col, QHeaderView::Stretch);
        // The row in hand in bold on orange; its account cell keeps the red of a missing or unknown account.
        g->setItemDelegate(new TDelegadoLinhaAtual(
            [](QStyleOptionViewItem &opt, const QModelIndex &i) {
                opt.font.setBold(true);
                // The test reads back the colour that mostraPagina gave the cell, so both places
                // must go on using kSemConta. Column 2 can be red as well, but it turns orange
                // while its row is the current one.
                const bool vermelha = i.column() == 0 && opt.backgroundBrush.color() == kSemConta;
                opt.backgroundBrush = vermelha ? kSemConta : kLinhaAtualRel;
                opt.palette.setColor(QPalette::Text, Qt::black);
            },
            g));
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *limpa = new QAction(QStringLiteral("Limpar Campo [Código SICONFI]"), g);
        auto *todos = new QAction(QStringLiteral("Limpar Todos  [Código SICONFI]"), g);
        connect(limpa, &QAction::triggered, this, [this] { LimparCampo(); });
        connect(todos, &QAction::triggered, this, [this] { LimparTodos(); });
        g->addAction(limpa);
        g->addAction(todos);
        // The filter sees a key before the table does, which is how F2 and the PCASP note take
        // priority over the table's own key handling.
        g->installEventFilter(this);
        // Indexed by the annex value, not by the order of creation. The array has five places, so
        // a further annex needs m_grades and m_listas enlarged.
        m_grades[size_t(d.anexo)] = g;
        RzPageControlR->addTab(g, nomeAba(d.anexo));
    }
    v->addWidget(RzPageControlR, 1);

    auto *baixo = new QHBoxLayout;
    baixo->addWidget(new QLabel(QStringLiteral("F2 - Localizar a Conta do SICONFI"), this));
    lblRegistros = new QLabel(this);
    baixo->addWidget(lblRegistros);
    baixo->addStretch();
    BitRelacionar = new QPushButton(QStringLiteral("Executar o Relacionamento Automático"), this);
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btncancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {BitRelacionar, btnOK, btncancelar}) {
        // In a QDialog a push button is auto-default, and Enter pressed in a grid would click one
        // of these.
        b->setAutoDefault(false);
        baixo->addWidget(b);
    }
    v->addLayout(baixo);

    connect(BitRelacionar, &QPushButton::clicked, this, [this] { BitRelacionarClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { reject(); });
    // Connected after the tabs exist, since adding the first tab already emits currentChanged.
    connect(RzPageControlR, &QTabWidget::currentChanged, this, [this] { RzPageControlRChange(); });
}

TFRelacionar::~TFRelacionar() = default;

// The tab index is cast straight to the annex, so the tabs must be added in the order of the
// AnexoLista values. Any other order would show one annex and edit another.
AnexoLista TFRelacionar::PaginaAtual() const { return AnexoLista(RzPageControlR->currentIndex()); }

void TFRelacionar::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    FormShow();
}

// Runs its body once, however often the dialog is hidden and shown again. m_mostrado is set before
// the load, which also opens the way for RzPageControlRChange.
void TFRelacionar::FormShow()
{
    if (m_mostrado)
        return;
    m_mostrado = true;
    {
        Espera espera(this, QStringLiteral("Aguarde...\rCarregando Relacionamentos"));
        m_dados.Prepara();
        m_pagina = PaginaAtual();
        m_dados.Carrega(m_pagina);
        mostraPagina(m_pagina);
    }
    // Asked after the block, so the wait form no longer covers the message. The page stays usable
    // for viewing and clearing without its list.
    if (!lista(m_pagina))
        w284::ui::informacao(MensagemListaAusente());
}

void TFRelacionar::RzPageControlRChange()
{
    if (!m_mostrado)
        return;
    {
        // Whatever any page has unsaved goes in first, without a message.
        Espera espera(this, QStringLiteral("Aguarde...\rGravando Relacionamentos"));
        if (m_dados.AlgumaPendente())
            m_dados.GravaTodas();
        m_pagina = PaginaAtual();
        m_dados.Carrega(m_pagina);
        mostraPagina(m_pagina);
    }
    if (!lista(m_pagina))
        w284::ui::informacao(MensagemListaAusente());
}

// Reads the list on first use and keeps it for the life of the form. When the file is missing the
// entry stays empty, so the next call looks for the file again and a list copied in meanwhile is
// found.
const std::optional<std::vector<ContaSiconfi>> &TFRelacionar::lista(AnexoLista p)
{
    auto &l = m_listas[size_t(p)];
    if (!l) {
        if (const auto arq = ArquivoLista(m_pastaTD, p))
            l = CarregaLista(*arq);
    }
    return l;
}

// True means the action may go on. With a chart that is not PCASP, AB and HI show the note and
// give false, so the callers just return without a message of their own; the other pages pass
// whatever the chart.
bool TFRelacionar::exigePcasp(AnexoLista p)
{
    if ((p != AnexoLista::AB && p != AnexoLista::HI) || m_pcasp)
        return true;
    w284::ui::informacao(QStringLiteral("Não será necessário correlacionar os códigos da aba \"") +
                         (p == AnexoLista::AB ? QStringLiteral("Anexo1-AB") : QStringLiteral("Anexo1-HI")) +
                         QStringLiteral("\" pois os mesmos só serão exportados se o plano for PCASP!"));
    return false;
}

// Rebuilds the whole grid of the page and marks in red what does not fit the list. It must run
// after each change to the rows, as nothing else copies them to the grid.
void TFRelacionar::mostraPagina(AnexoLista p)
{
    QTableWidget *g = Grade(p);
    const auto &linhas = m_dados.Linhas(p);
    const auto &l = lista(p);
    // Type by trimmed code, so that a row is checked with one look-up instead of a pass over the
    // list. If a code came twice, the type of its last entry would count.
    QHash<QString, QString> tipoNaLista;
    if (l)
        for (const ContaSiconfi &c : *l)
            tipoNaLista.insert(c.codigo.trimmed(), c.tipo.trimmed());
    const int colunas = g->columnCount();
    // Taken before the row count changes, because shrinking the table can move the current cell.
    const int atual = g->currentRow();
    g->setRowCount(int(linhas.size()));
    for (int r = 0; r < int(linhas.size()); ++r) {
        const LinhaRelacao &x = linhas[size_t(r)];
        const QStringList textos = p == AnexoLista::EG ? QStringList{x.conta, x.codigo, x.descricao, x.subfuncao, x.descricao2}
                                                        : QStringList{x.conta, x.codigo, x.descricao, x.tipo};
        // A blank account is red even without a list. A filled one can be judged only against a
        // list, so it keeps the normal colour when the file is missing.
        bool contaRuim = x.conta.trimmed().isEmpty();
        bool tipoRuim = false;
        if (!contaRuim && l) {
            if (p == AnexoLista::EG) {
                contaRuim = true;
                // On the EG page the account may be the beginning of a list code: "10" passes if
                // the list has "10.301", while "10.9" is red if no code starts that way. The other
                // pages need an exact match.
                for (const ContaSiconfi &c : *l)
                    if (c.codigo.trimmed().startsWith(x.conta.trimmed())) {
                        contaRuim = false;
                        break;
                    }
            } else {
                const auto it = tipoNaLista.constFind(x.conta.trimmed());
                contaRuim = it == tipoNaLista.cend();
                // The type is compared on C and DF alone, and only for an account that was found,
                // since the iterator may not be read otherwise.
                tipoRuim = !contaRuim && (p == AnexoLista::C || p == AnexoLista::DF) && *it != x.tipo.trimmed();
            }
        }
        for (int col = 0; col < colunas; ++col) {
            auto *it = new QTableWidgetItem(textos.value(col));
            // Rows count from 0 here, so the first line on screen takes the "odd" colour and the
            // second the "even" one.
            QColor fundo = r % 2 == 0 ? kImparRel : kParRel;
            if ((col == 0 && contaRuim) || (col == 2 && tipoRuim))
                fundo = kSemConta;
            it->setBackground(fundo);
            it->setForeground(Qt::black);
            // The table takes ownership of the new item and deletes the one it replaces.
            g->setItem(r, col, it);
        }
    }
    // Keeps the user on the same row where possible: with row 9 current and 3 rows left, row 2 is
    // chosen; with no current row (-1), row 0. An empty page is left out because clamp needs a
    // lower bound not above the upper one.
    if (!linhas.empty())
        g->setCurrentCell(std::clamp(atual, 0, int(linhas.size()) - 1), 0);
    lblRegistros->setText(QString::number(linhas.size()) + QStringLiteral(" Registro Encontrados..."));
}

int TFRelacionar::mostraLista(TFListasiconfi &dlg) { return dlg.exec(); }

// The PCASP rule comes before the list, so the user gets one message and not two. The pointer
// refers to the cached list in m_listas and must not be kept beyond the form.
const std::vector<ContaSiconfi> *TFRelacionar::listaParaAcao(AnexoLista p)
{
    if (!exigePcasp(p))
        return nullptr;
    const auto &l = lista(p);
    if (!l) {
        w284::ui::informacao(MensagemListaAusente());
        return nullptr;
    }
    return &*l;
}

void TFRelacionar::PickF2()
{
    const AnexoLista p = PaginaAtual();
    const auto l = listaParaAcao(p);
    if (!l)
        return;
    const int r = Grade(p)->currentRow();
    // An empty grid has current row -1, which would otherwise index outside the rows.
    if (r < 0 || r >= int(m_dados.Linhas(p).size()))
        return;
    const DefinicaoLista &d = Definicao(p);
    const TRelacionamentos::Consulta c = TRelacionamentos::ConsultaDe(p, m_dados.Linhas(p)[size_t(r)]);
    TFListasiconfi dlg(this);
    dlg.CarregaLista(*l);
    dlg.DefineTitulo(d.titulo);
    dlg.DefineMascara(d.mascara);
    dlg.mesmo_tipo = c.mesmoTipo;
    // Setting the code runs the search, so the list, the mask and the type rule are given to the
    // dialog before it.
    dlg.DefineCodigo(c.codigo, c.cursor);
    dlg.DefineStatus(c.status);
    // "&OK" alone is not enough: the filter may have left no row, and then ContaAtual is null. The
    // account belongs to the dialog, so it is used while dlg still exists.
    if (mostraLista(dlg) == QDialog::Accepted && dlg.ContaAtual()) {
        m_dados.DefineConta(p, r, dlg.ContaAtual()->codigo);
        mostraPagina(p);
    }
}

void TFRelacionar::LimparCampo()
{
    const AnexoLista p = PaginaAtual();
    m_dados.Limpa(p, Grade(p)->currentRow());
    mostraPagina(p);
}

void TFRelacionar::LimparTodos()
{
    const AnexoLista p = PaginaAtual();
    if (p == AnexoLista::AB && !exigePcasp(p))
        return;
    {
        Espera espera(this, QStringLiteral("Aguarde...\rLimpando Relacionamentos"));
        m_dados.LimpaTodas(p);
        mostraPagina(p);
        // mostraPagina keeps the current row, so the return to the top has to come after it.
        // BitRelacionarClick does the same.
        if (Grade(p)->rowCount() > 0)
            Grade(p)->setCurrentCell(0, 0);
    }
}

void TFRelacionar::BitRelacionarClick()
{
    const AnexoLista p = PaginaAtual();
    const auto l = listaParaAcao(p);
    if (!l)
        return;
    {
        Espera espera(this, QStringLiteral("Aguarde...\rRelacionando Contas"));
        m_dados.RelacionaAutomatico(p, *l);
        mostraPagina(p);
        if (Grade(p)->rowCount() > 0)
            Grade(p)->setCurrentCell(0, 0);
    }
    w284::ui::informacao(QStringLiteral("Relacionamento Automático Executado com Sucesso!"));
}

// Saves the page shown and no other; edits on other pages stay pending.
void TFRelacionar::btnOKClick()
{
    const AnexoLista p = PaginaAtual();
    try {
        Espera espera(this, QStringLiteral("Aguarde...\rGravando Relacionamentos"));
        m_dados.Grava({p});
    } catch (const std::exception &e) {
        // The wait form was already destroyed as the exception left the try block, so the error
        // box is not hidden behind it.
        PENDENTES = false;
        w284::ui::erro(QString::fromUtf8(e.what()));
        return;
    }
    if (!PENDENTES)
        w284::ui::message(w284::ui::MessageKind::Informacao,
                          QStringLiteral("Alteração Salva Com Sucesso [SICONFI ANEXO ") + Definicao(p).pagina + u']',
                          w284::ui::mbOK, QStringLiteral("Atenção"));
    PENDENTES = false;
}

// Tells whether the form may close. PENDENTES is true only while the question and the save it
// leads to are running, and is false again on every way out.
bool TFRelacionar::podeFechar()
{
    // Only the balance sheet's page offers to save; the other pages' edits
    // are saved by a page change or "&Salvar", and closing leaves them.
    PENDENTES = false;
    if (PaginaAtual() != AnexoLista::AB || !m_dados.Pendente(AnexoLista::AB))
        return true;
    PENDENTES = true;
    const int r = w284::ui::message(w284::ui::MessageKind::Confirmacao,
                                    QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"),
                                    w284::ui::mbYes | w284::ui::mbNo, QStringLiteral("Atenção"));
    // Any answer but Yes goes on to close and leaves the edits unsaved.
    if (r == w284::ui::mrYes) {
        try {
            Espera espera(this, QStringLiteral("Aguarde...\rGravando Relacionamentos"));
            m_dados.Grava({AnexoLista::AB});
        } catch (const std::exception &e) {
            PENDENTES = false;
            w284::ui::erro(QString::fromUtf8(e.what()));
            return false;  // nothing was written: the user stays with the edits
        }
    }
    PENDENTES = false;
    return true;
}

// "&Fechar", Esc and the close box all arrive here. Once m_fechando is set the question is not
// asked again.
void TFRelacionar::reject()
{
    if (m_fechando || podeFechar()) {
        m_fechando = true;
        QDialog::reject();
    }
}

void TFRelacionar::closeEvent(QCloseEvent *ev)
{
    // The window's close box leaves without saving anything.
    m_fechando = true;
    // For a visible dialog the base class calls reject(), so m_fechando must be set before this
    // line; otherwise the close box would raise the question too.
    QDialog::closeEvent(ev);
}

bool TFRelacionar::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        const AnexoLista p = PaginaAtual();
        // Keys from anything but the active page's grid go on to the base class untouched.
        if (obj == Grade(p)) {
            const int k = static_cast<QKeyEvent *>(ev)->key();
            // The balance-sheet pages answer any key with the PCASP note when the chart is not PCASP.
            if ((p == AnexoLista::AB || p == AnexoLista::HI) && !m_pcasp && k != Qt::Key_Escape) {
                // Esc is left out of this branch so that it still closes the dialog. F2 is caught
                // here as well and does not reach PickF2 on these pages.
                exigePcasp(p);
                return true;
            }
            if (k == Qt::Key_F2) {
                PickF2();
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

} // namespace siconfi
