/*
 * Builds the shell's shared dialogs entirely in code: wait boxes, a folder picker, the signature
 * editor, the entity picker, the help link and a placeholder. The pickers close with mrOk or
 * mrCancel, and the caller then reads the choice from the dialog object, which must still be
 * alive. The signature editor and the entity picker load their data each time they are shown, so a
 * reused dialog rereads the database. The signature editor works directly on the shared dataset
 * dm->cdsPARAM and carries its transaction in Transacao. Of the global form pointers,
 * frmParamentros and frmHelp are set by the constructors and cleared by the destructors of their
 * forms.
 */
#include "shell/Dialogos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

TfrmAguardeVista *frmAguardeVista = nullptr;
TfrmOpenDiretorio *frmOpenDiretorio = nullptr;
TfrmParamentros *frmParamentros = nullptr;
TfrmHelp *frmHelp = nullptr;

QString TEXTO_TELA(const QString &texto)
{
    QString t = texto;
    // Pairs go first: if single "\r" were replaced before them, "a\r\nb" would become two line
    // breaks instead of one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

bool DIRETORIO_EXISTE(const QString &pasta)
{
    return !pasta.isEmpty() && QFileInfo(pasta).isDir();
}

bool CRIA_DIRETORIO(const QString &pasta)
{
    // mkpath also creates missing parent folders and succeeds when the folder is already there, so
    // true means that the folder exists, not that it is new. NovaPastaClick therefore tests for an
    // existing folder beforehand.
    return !pasta.isEmpty() && QDir().mkpath(pasta);
}

namespace {

// Uses the size the window has now, so call it after the size is set. The available area leaves
// out task bars and panels; with no primary screen the window stays where it is.
void centraNaTela(QWidget *w)
{
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        w->move(r.topLeft());
    }
}

} // namespace

// ---------------------------------------------------------------- wait forms

TfrmAguardeVista::TfrmAguardeVista(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    w284::ui::markWaitWindow(this);
    // 220 of 255 is about 86 percent opaque.
    setWindowOpacity(220.0 / 255.0);
    setFixedSize(386, 93);
    auto *lay = new QHBoxLayout(this);
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setFixedSize(48, 48);
    Img->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    auto *meio = new QVBoxLayout;
    lblCaption = new QLabel(TEXTO_TELA(QStringLiteral("Aguarde... \rCalculando Relatório")), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setWordWrap(true);
    QFont f = lblCaption->font();
    f.setBold(true);
    lblCaption->setFont(f);
    PROGRESS = new QProgressBar(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    meio->addWidget(lblCaption);
    meio->addWidget(PROGRESS);
    auto *segunda = new QLabel(this);
    segunda->setFixedSize(32, 32);
    segunda->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lay->addWidget(Img);
    lay->addLayout(meio, 1);
    lay->addWidget(segunda);
    centraNaTela(this);
}

void TfrmAguardeVista::showEvent(QShowEvent *event)
{
    // Hidden again at each show, even if an earlier use made it visible. A caller that wants the
    // bar must show it after the form is on screen.
    PROGRESS->hide();
    QDialog::showEvent(event);
}

void CRIA_AGUARDE(QWidget *&form)
{
    // The box has no parent and is handed over through form, so the caller owns it and must delete
    // it. The pointer that form held before is overwritten, not deleted.
    auto *d = new QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d->setWindowTitle(QStringLiteral("Aguarde por favor!"));
    w284::ui::markWaitWindow(d);
    d->setFixedSize(300, 80);
    auto *l = new QLabel(QStringLiteral("Calculando... "), d);
    QFont f = l->font();
    f.setPointSize(14);
    l->setFont(f);
    l->move(90, 10);
    l->adjustSize();
    centraNaTela(d);
    // The caller's work follows at once and does not return to the event
    // loop: the box must be on screen before it starts.
    w284::ui::showAndPaint(d);
    form = d;
}

// ---------------------------------------------------------------- desktop

bool ENTREGA_AO_DESKTOP(const QUrl &url, const QString &semPrograma, const std::function<bool(const QUrl &)> &abre)
{
    // A function passed in abre takes the place of the desktop service. On failure the user has
    // already seen semPrograma when false is returned, so callers need no message of their own.
    const bool aberto = abre ? abre(url) : QDesktopServices::openUrl(url);
    if (!aberto)
        w284::ui::message(w284::ui::MessageKind::Informacao, semPrograma, w284::ui::mbOK);
    return aberto;
}

// ---------------------------------------------------------------- folder picker

TfrmOpenDiretorio::TfrmOpenDiretorio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenDiretorio"));
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    resize(420, 460);
    auto *lay = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *btnNova = new QPushButton(QStringLiteral("Nova Pasta"), this);
    auto *btnDeletar = new QPushButton(QStringLiteral("Deletar Pasta"), this);
    topo->addWidget(btnNova);
    topo->addWidget(btnDeletar);
    topo->addStretch();
    lay->addLayout(topo);

    m_modelo = new QFileSystemModel(this);
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model starts reading the file system only once a root path is set; without this call the
    // tree would have nothing to show.
    m_modelo->setRootPath(QDir::rootPath());
    m_arvore = new QTreeView(this);
    m_arvore->setModel(m_modelo);
    // Column 0 is the folder name; the size, type and date columns are hidden.
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        m_arvore->hideColumn(c);
    m_arvore->setHeaderHidden(true);
    lay->addWidget(m_arvore, 1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_statusTexto = new QLabel(this);
    m_status->addWidget(m_statusTexto, 1);
    lay->addWidget(m_status);

    auto *baixo = new QHBoxLayout;
    auto *btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    auto *btnSair = new QPushButton(QStringLiteral("Sair"), this);
    baixo->addStretch();
    baixo->addWidget(btnSelecionar);
    baixo->addWidget(btnSair);
    lay->addLayout(baixo);

    // An empty optional means that the prompt was cancelled, as distinct from a name accepted
    // while blank. NovaPastaClick creates nothing in either case.
    pedeNomePasta = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString nome = QInputDialog::getText(this, QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"),
                                                   QLineEdit::Normal, QStringLiteral("Nova Pasta"), &ok);
        if (!ok)
            return std::nullopt;
        return nome;
    };

    // Must come after setModel, which creates the selection model used here. Setting another model
    // later would bring a new selection model, and the status text would stop following the tree.
    connect(m_arvore->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                QString p = m_modelo->filePath(atual);
                // The status text always gets a closing separator because NovaPastaClick appends
                // the new name directly: "/dados/" and "Nova" give "/dados/Nova".
                if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\')))
                    p += QLatin1Char('/');
                m_statusTexto->setText(p);
            });
    connect(btnNova, &QPushButton::clicked, this, &TfrmOpenDiretorio::NovaPastaClick);
    connect(btnDeletar, &QPushButton::clicked, this, &TfrmOpenDiretorio::DeletarPastaClick);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmOpenDiretorio::SelecionarClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmOpenDiretorio::SairClick);
    centraNaTela(this);
}

QString TfrmOpenDiretorio::pastaAtual() const
{
    // The status label is the only record of the current folder, so what the user reads is exactly
    // what the buttons act on. It is empty until a folder is picked in the tree or passed to
    // selecionaPasta.
    return m_statusTexto->text();
}

void TfrmOpenDiretorio::selecionaPasta(const QString &pasta)
{
    const QModelIndex i = m_modelo->index(pasta);
    // A folder the model cannot find leaves the tree as it was, but the status text below still
    // takes it.
    if (i.isValid()) {
        m_arvore->setCurrentIndex(i);
        m_arvore->scrollTo(i);
    }
    // Written even after setCurrentIndex, which signals nothing when the folder was already
    // current. The folder need not exist, since SelecionarClick checks that later; an empty
    // argument becomes "/".
    QString p = pasta;
    if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('/');
    m_statusTexto->setText(p);
}

void TfrmOpenDiretorio::NovaPastaClick()
{
    // Cancelling the name creates nothing.
    const std::optional<QString> nome = pedeNomePasta ? pedeNomePasta() : std::nullopt;
    if (!nome || nome->trimmed().isEmpty())
        return;
    // The name is joined as typed, so "a/b" creates both levels below the current folder.
    const QString nova = pastaAtual() + nome->trimmed();
    if (DIRETORIO_EXISTE(nova))
        w284::ui::aviso(QStringLiteral("Diretório Já Existe!"));
    else if (!CRIA_DIRETORIO(nova))
        w284::ui::aviso(QStringLiteral("Não é possível criar o diretório: ") + nova);
    m_status->repaint();
}

void TfrmOpenDiretorio::DeletarPastaClick()
{
    const QString p = pastaAtual();
    if (DIRETORIO_EXISTE(p))
        QDir().rmdir(p); // an empty folder only; a failure is silent
    else
        w284::ui::aviso(QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!"));
}

void TfrmOpenDiretorio::SelecionarClick()
{
    const QString p = pastaAtual();
    // A lone backslash is refused even if a folder answers to it. On any refusal the dialog stays
    // open and DiretorioSelecionado keeps its value.
    if (p != QLatin1String("\\") && DIRETORIO_EXISTE(p)) {
        DiretorioSelecionado = p;
        done(w284::ui::mrOk);
    } else {
        w284::ui::aviso(QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!"));
    }
}

void TfrmOpenDiretorio::SairClick()
{
    // Cleared so that a caller reusing the dialog cannot take an earlier choice for the current
    // one.
    DiretorioSelecionado.clear();
    done(w284::ui::mrCancel);
}

// ---------------------------------------------------------------- signatures

namespace {
// Index i ties these field names to edNome[i], edCargo[i] and the row labels in the constructor,
// so all of them must keep the same order and length.
const char *const kNomes[3] = {"NOME1", "NOME2", "NOME3"};
const char *const kCargos[3] = {"CARGO1", "CARGO2", "CARGO3"};
} // namespace

TfrmParamentros::TfrmParamentros(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParamentros"));
    setWindowTitle(QStringLiteral("Cadastro de Parametros"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *lay = new QVBoxLayout(this);
    auto *cab = new QLabel(QStringLiteral("Cadastro de Nomes e Cargos,  para o Módulo ."), this);
    QFont f = cab->font();
    f.setBold(true);
    cab->setFont(f);
    lay->addWidget(cab);
    chAssinar = new QCheckBox(QStringLiteral("Marque esse Opção para Mostrar Assinaturas nos Demonstrativos."), this);
    lay->addWidget(chAssinar);
    auto *form = new QFormLayout;
    const QString rotNomes[3] = {QStringLiteral("Nome da Primeira Assinatura:"), QStringLiteral("Nome da Segunda Assinatura:"),
                                 QStringLiteral("Nome da Terceira Assinatura:")};
    const QString rotCargos[3] = {QStringLiteral("Nome do Primeiro Cargo:"), QStringLiteral("Nome do Segundo Cargo:"),
                                  QStringLiteral("Nome do Terceiro Cargo:")};
    for (int i = 0; i < 3; ++i) {
        edNome[i] = new QLineEdit(this);
        edNome[i]->setMaxLength(80);
        edCargo[i] = new QLineEdit(this);
        edCargo[i]->setMaxLength(80);
        form->addRow(rotNomes[i], edNome[i]);
        form->addRow(rotCargos[i], edCargo[i]);
    }
    lay->addLayout(form);
    auto *botoes = new QHBoxLayout;
    btnok = new QPushButton(QStringLiteral("Ok"), this);
    btncancel = new QPushButton(QStringLiteral("Cancela"), this);
    botoes->addStretch();
    botoes->addWidget(btnok);
    botoes->addWidget(btncancel);
    lay->addLayout(botoes);
    resize(520, sizeHint().height());
    connect(btnok, &QPushButton::clicked, this, &TfrmParamentros::btnokClick);
    connect(btncancel, &QPushButton::clicked, this, &TfrmParamentros::btncancelClick);
    frmParamentros = this;
}

TfrmParamentros::~TfrmParamentros()
{
    // If a second form was created meanwhile, the global points to that one, and destroying the
    // older form must not clear it.
    if (frmParamentros == this)
        frmParamentros = nullptr;
}

void TfrmParamentros::carregaTela()
{
    TClientDataSet &cds = dm->cdsPARAM;
    // Only "S" ticks the box; an empty field or any other value leaves it clear. The dataset must
    // already be open on its row, which showEvent and btnokClick see to before calling.
    chAssinar->setChecked(cds.FieldByName(QStringLiteral("ASSINAR577"))->AsString() == QLatin1String("S"));
    for (int i = 0; i < 3; ++i) {
        edNome[i]->setText(cds.FieldByName(QLatin1String(kNomes[i]))->AsString());
        edCargo[i]->setText(cds.FieldByName(QLatin1String(kCargos[i]))->AsString());
    }
}

void TfrmParamentros::gravaTela()
{
    TClientDataSet &cds = dm->cdsPARAM;
    auto poe = [&](const char *campo, const QString &valor) {
        TField *f = cds.FieldByName(QLatin1String(campo));
        // Fields whose text already matches are not assigned, so a null that reads as empty text
        // is not turned into an empty string by merely pressing Ok. The caller must have the
        // dataset in edit or insert state.
        if (f->AsString() != valor)
            f->SetAsString(valor);
    };
    poe("ASSINAR577", chAssinar->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    for (int i = 0; i < 3; ++i) {
        poe(kNomes[i], edNome[i]->text());
        poe(kCargos[i], edCargo[i]->text());
    }
}

void TfrmParamentros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without the data module the form still opens, with nothing loaded, and Ok does nothing.
    if (!dm)
        return;
    TClientDataSet &cds = dm->cdsPARAM;
    // Reopening discards what an earlier use left in the shared dataset. The row is then put in
    // insert or edit state, which btnokClick requires before it copies the screen into the fields.
    cds.Close();
    cds.Open();
    if (cds.Eof()) { // the single row is missing: start it with its key
        cds.Append();
        cds.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    } else {
        cds.Edit();
    }
    carregaTela();
}

void TfrmParamentros::btnokClick()
{
    if (!dm)
        return;
    TClientDataSet &cds = dm->cdsPARAM;
    if (cds.State() == dsEdit || cds.State() == dsInsert) {
        gravaTela();
        // Post only records the row in the client dataset; ApplyUpdates below sends it to the
        // database.
        cds.Post();
    }
    // A transaction is started only when none is open. The commit further down runs only if
    // Transacao is held, so a transaction opened elsewhere is left for its owner to finish.
    if (!dm->Conexao.InTransaction())
        Transacao = dm->Conexao.BeginTransaction();
    int erros = 0;
    try {
        // The argument 0 tolerates no failed record. The result is the number of errors, and
        // anything but zero leads to the rollback below instead of the commit.
        if (cds.ChangeCount() > 0)
            erros = cds.ApplyUpdates(0);
    } catch (...) {
        if (Transacao)
            dm->Conexao.RollbackFreeAndNil(Transacao);
        // Rethrown after the rollback so that the error still reaches the caller's handling
        // instead of looking like a successful save.
        throw;
    }
    if (erros != 0) {
        dm->Conexao.RollbackFreeAndNil(Transacao);
        return;
    }
    if (Transacao)
        dm->Conexao.CommitFreeAndNil(Transacao);
    // The form stays open after saving: the stored values are read back and the row returns to
    // edit state, so a further Ok can save again. The other button then reads "Fechar", since the
    // saved values can no longer be cancelled.
    cds.Close();
    cds.Open();
    cds.Edit();
    carregaTela();
    btncancel->setText(QStringLiteral("Fechar"));
}

void TfrmParamentros::btncancelClick()
{
    if (dm) {
        TClientDataSet &cds = dm->cdsPARAM;
        // The undo goes from the inside out: first the edit in progress, then changes posted but
        // not applied, and last the transaction. Cancel comes first because CancelUpdates deals
        // with the changes already posted.
        if (cds.State() == dsEdit || cds.State() == dsInsert)
            cds.Cancel();
        if (cds.Active() && cds.ChangeCount() > 0)
            cds.CancelUpdates();
        if (Transacao)
            dm->Conexao.RollbackFreeAndNil(Transacao);
    }
    // Closes through done and not through reject, which in this class calls this method again and
    // would never end.
    QDialog::done(w284::ui::mrCancel);
}

void TfrmParamentros::reject()
{
    // Esc and the window's close button arrive here, so they discard pending changes just as the
    // button does.
    btncancelClick();
}

// ---------------------------------------------------------------- entity picker

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(TSQLConnection &conexao, QWidget *parent)
    : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Selecione a Entidade"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(520, 380);
    auto *lay = new QVBoxLayout(this);
    grid = new QTableWidget(0, 2, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("EMPRESA"), QStringLiteral("NOME")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    // Text and backgrounds are fixed together: the pale rows would be hard to read with the light
    // text of a dark desktop theme.
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, QColor(0xEF, 0xF7, 0xF7));
    pal.setColor(QPalette::AlternateBase, QColor(0xE6, 0xEF, 0xEF));
    pal.setColor(QPalette::Highlight, QColor(0x9C, 0xDE, 0xF7));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    grid->setPalette(pal);
    grid->setAlternatingRowColors(true);
    lay->addWidget(grid, 1);
    auto *nota = new QLabel(TEXTO_TELA(QStringLiteral(
                                "Esse filtro só terá efeito caso a Entidade selecionada seja \rreconhecida como Câmara, "
                                "ou sejo no cadastro de Entidades \ro tipo deve ser \"2\"")),
                            this);
    lay->addWidget(nota);
    auto *botoes = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    auto *cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    lay->addLayout(botoes);
    // Neither Ok nor a double click checks the selection. With an empty grid the result is still
    // mrOk, so callers must be ready for an empty empresa().
    connect(ok, &QPushButton::clicked, this, [this] { done(w284::ui::mrOk); });
    connect(cancela, &QPushButton::clicked, this, [this] { done(w284::ui::mrCancel); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { done(w284::ui::mrOk); });
}

void TFrmPesquisaEmpresa::carrega()
{
    // Loading runs at each show; without this reset, the rows would be added again below the old
    // ones.
    grid->setRowCount(0);
    TSQLQuery q(QStringLiteral("cdsEntidade"));
    q.SetSQLConnection(&m_conexao);
    q.SQL.SetText(QStringLiteral("select A.EMPRESA, A.NOME \r\nfrom TABEMPRESA A \r\norder by A.NOME"));
    q.Open();
    while (!q.Eof()) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        // The grid takes ownership of the items and deletes them with their rows.
        grid->setItem(r, 0, new QTableWidgetItem(q.FieldByName(QStringLiteral("EMPRESA"))->AsString()));
        grid->setItem(r, 1, new QTableWidgetItem(q.FieldByName(QStringLiteral("NOME"))->AsString()));
        q.Next();
    }
    q.Close();
    // Preselects the first entity by name, so pressing Ok at once returns that one.
    if (grid->rowCount() > 0)
        grid->selectRow(0);
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    carrega();
}

QString TFrmPesquisaEmpresa::empresa() const
{
    const int r = grid->currentRow();
    // currentRow is -1 when nothing is selected, and a cell may have no item; both give an empty
    // string.
    return r >= 0 && grid->item(r, 0) ? grid->item(r, 0)->text() : QString();
}

QString TFrmPesquisaEmpresa::nome() const
{
    const int r = grid->currentRow();
    return r >= 0 && grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
}

// ---------------------------------------------------------------- help form

TfrmHelp::TfrmHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Download do Arquivo de Ajuda"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Clique no Link abaixo e Faça Download o Arquivo de Ajuda!"), this));
    // Read once here, so the text, the link and the failure message of one form share the same
    // address.
    m_endereco = enderecoAjuda();
    lblLink = new QLabel(QStringLiteral("<a href=\"%1\">Arquivo de Ajuda no Formato XLS (Excel)</a>")
                             .arg(m_endereco.toHtmlEscaped()),
                         this);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    lblLink->setTextFormat(Qt::RichText);
    // Opened here rather than by the label, which says nothing when the
    // desktop has no program for the address.
    lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblLink->setOpenExternalLinks(false);
    connect(lblLink, &QLabel::linkActivated, this, [this] { LinkClick(); });
    lay->addWidget(lblLink);
    frmHelp = this;
}

void TfrmHelp::LinkClick()
{
    // fromUserInput accepts a web address as well as a local file path, so the setting may hold
    // either. If nothing opens it, the message shows the address for the user to copy.
    ENTREGA_AO_DESKTOP(QUrl::fromUserInput(m_endereco, QString(), QUrl::AssumeLocalFile),
                       QStringLiteral("Não há neste computador um programa que abra o Arquivo de Ajuda:\r%1\r\r"
                                      "Copie o endereço e abra-o no seu navegador para fazer o download.")
                           .arg(m_endereco));
}

TfrmHelp::~TfrmHelp()
{
    if (frmHelp == this)
        frmHelp = nullptr;
}

QString TfrmHelp::enderecoAjuda()
{
    const QString v = w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
                          .readString(QStringLiteral("W284"), QStringLiteral("URL_AJUDA"))
                          .trimmed();
    // A setting that is missing or holds only blanks falls back to the built-in address.
    return v.isEmpty() ? QStringLiteral("https://ajuda.quorvane.com.br/zorv8/W284/LC101.xls") : v;
}

void MOSTRA_AJUDA(const QString &)
{
    // A help form that already exists is reused, yet it is deleted below all the same, so no one
    // else may keep a pointer to it. Its destructor clears frmHelp, and the next call builds a new
    // form.
    TfrmHelp *f = frmHelp ? frmHelp : new TfrmHelp;
    f->exec();
    delete f;
}

// ---------------------------------------------------------------- placeholder

TFrmEmConstrucao::TFrmEmConstrucao(const QString &nome, const QString &descricao, QWidget *parent) : QDialog(parent)
{
    setObjectName(nome);
    // Closing only hides the form; whoever created it must delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The first line becomes the window title, while the label shows the whole text:
    // "Balancete\nMensal" is titled "Balancete". Without a line break the whole description is the
    // title.
    const QString titulo = descricao.section(QLatin1Char('\n'), 0, 0);
    setWindowTitle(titulo);
    auto *lay = new QVBoxLayout(this);
    auto *texto = new QLabel(descricao + QStringLiteral("\n\n(Em construção nesta versão do módulo.)"), this);
    texto->setObjectName(QStringLiteral("lblDescricao"));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    QFont f = texto->font();
    f.setPointSize(f.pointSize() + 2);
    texto->setFont(f);
    lay->addStretch();
    lay->addWidget(texto);
    lay->addStretch();
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(fechar);
    lay->addLayout(linha);
    connect(fechar, &QPushButton::clicked, this, [this] { done(w284::ui::mrCancel); });
    resize(520, 260);
}
