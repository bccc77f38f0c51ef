/*
 * Builds and runs the main window of an MDI program: a top band, a column of grouped buttons,
 * menus, a status bar and an area for child forms. The constructor builds and styles the widgets,
 * then runs the start-up checks in FormCreate; the first show reads the entity's data and decides
 * which menus and groups appear. Clicks go through protegido to their handlers, from which forms
 * open by name, as MDI children in AbreFilhoMdi or as registered actions in executaAcao. The
 * handlers share dm, which may be null, and the globals that hold the selected entity.
 */
#include "shell/FrmPrincipalW284.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Dialogos.h"
#include "shell/Exercicio.h"
#include "shell/FrmParamEdu.h"
#include "shell/IconePrograma.h"
#include "shell/RegistroFormularios.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "shell/look/EXPStyle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

TFrmPrincipalW284 *FrmPrincipalW284 = nullptr;

namespace {

// marca stores this number in a widget's Tag property and the constructor hands the same number to
// EvXPStyle1, so both sides must use this constant. Widgets are marked while they are built
// because InitControls runs right after that.
constexpr int kSkipTag = 99;

const QString kCaptionProjeto = QStringLiteral("LEI COMPLEMENTAR 101");

void marca(QObject *o)
{
    o->setProperty("Tag", kSkipTag);
}

// Runs a handler the way the family's event dispatch did: an exception that
// no form caught reaches the application-wide handler.
template<typename F>
void protegido(F &&f)
{
    // Qt does not support exceptions leaving a slot or an event handler, so every type is stopped
    // here. std::current_exception has to be called inside the catch block, while the exception is
    // still being handled.
    try {
        f();
    } catch (...) {
        MOSTRA_EXCECAO_NAO_TRATADA(std::current_exception());
    }
}

// The logo: the family's mark drawn, so no image file is needed.
QPixmap logo()
{
    QPixmap p(150, 56);
    p.fill(Qt::black);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xF2, 0x8C, 0x28));
    g.drawEllipse(QRect(4, 6, 44, 44));
    g.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    g.setFont(f);
    g.drawText(QRect(4, 6, 44, 44), Qt::AlignCenter, QStringLiteral("Z"));
    f.setPointSize(15);
    g.setFont(f);
    g.drawText(QRect(54, 4, 96, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZORV 8"));
    f.setPointSize(8);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRect(54, 30, 96, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LC 101 - STN"));
    return p;
}

QToolButton *botaoGrupo(QWidget *pai, const char *nome, const QString &texto, const QString &dica,
                        QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    const QSize tamanho(32, 32);
    QIcon figura = pai->style()->standardIcon(icone);
    // Some of the style's figures exist only at 16 px and would stand small
    // among the others: those are enlarged to the buttons' size.
    const QSize tem = figura.actualSize(tamanho);
    // With a 16 px figure, 16 < 32 holds and the pixmap is scaled up to 32 px. An empty size means
    // the style offers no figure here; the icon is then left as it is, since there is no pixmap to
    // scale.
    if (tem.width() < tamanho.width() && !tem.isEmpty())
        figura = QIcon(figura.pixmap(tem).scaled(tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    b->setIcon(figura);
    b->setIconSize(tamanho);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumSize(96, 64);
    marca(b);
    return b;
}

QWidget *pagina(QWidget *pai, const char *nome, std::initializer_list<QToolButton *> botoes)
{
    auto *w = new QWidget(pai);
    w->setObjectName(QLatin1String(nome));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    for (QToolButton *b : botoes) {
        b->setParent(w);
        l->addWidget(b, 0, Qt::AlignHCenter);
    }
    l->addStretch();
    marca(w);
    return w;
}

// Closes the MDI frame around a child that closed or hid itself (its own
// "Fechar", the browser's ✕, a dialog's done(), close() from code): left
// open, the frame would stay maximised and empty, keep the child's caption and
// buttons in the menu bar, and take the first "Sair". A child hidden with its
// frame is not one that went away, and neither is one the frame hides while
// minimising (the frame is hidden first), so only an explicit hide while the
// frame still shows closes it.
class FechaMolduraComFilho : public QObject
{
public:
    FechaMolduraComFilho(QMdiSubWindow *moldura, QWidget *filho) : QObject(moldura), m_moldura(moldura)
    {
        filho->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // isHidden() is true for a widget hidden explicitly and false for one that merely vanished
        // with its parent, which tells the two kinds of Hide event apart. Returning false lets the
        // child go on handling the event as usual.
        if (evento->type() == QEvent::Hide && objeto->isWidgetType() && static_cast<QWidget *>(objeto)->isHidden()
            && m_moldura->isVisible())
            m_moldura->close();
        return false;
    }

private:
    QMdiSubWindow *m_moldura;
};

} // namespace

TFrmPrincipalW284::TFrmPrincipalW284(const QStringList &argumentos, std::shared_ptr<handshake::Transporte> transporte,
                                     QWidget *parent)
    : QMainWindow(parent), m_argumentos(argumentos), m_transporte(std::move(transporte))
{
    FrmPrincipalW284 = this;
    setObjectName(QStringLiteral("FrmPrincipalW284"));
    setWindowTitle(kCaptionProjeto);
    setWindowIcon(ICONE_PROGRAMA());
    // The default chooser for BitEmpresaClick. An empty result covers both a null dm and a dialog
    // closed without mrOk, so the caller treats the two alike, as no selection.
    escolheEntidade = [](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        if (!dm)
            return std::nullopt;
        TFrmPesquisaEmpresa picker(dm->Conexao, dono);
        if (picker.exec() != w284::ui::mrOk)
            return std::nullopt;
        return std::make_pair(picker.empresa(), picker.nome());
    };
    montaTela();
    montaMenus();
    // Styling waits until the widgets and menus exist, and the skip number is set before
    // InitControls is called. FormCreate comes last because it writes to the status panels and to
    // rzChMess.
    EvXPStyle1 = new TEvXPStyle(this);
    EvXPStyle1->setSkipTag(kSkipTag);
    EvXPStyle1->InitControls(this);
    FormCreate();
}

TFrmPrincipalW284::~TFrmPrincipalW284()
{
    if (FrmPrincipalW284 == this)
        FrmPrincipalW284 = nullptr;
}

void TFrmPrincipalW284::montaTela()
{
    auto *central = new QWidget(this);
    auto *vert = new QVBoxLayout(central);
    vert->setContentsMargins(0, 0, 0, 0);
    vert->setSpacing(0);

    // Black top band: logo, chosen chamber, "Sair".
    pnlTopo = new QFrame(central);
    pnlTopo->setObjectName(QStringLiteral("pnlTopo"));
    pnlTopo->setFixedHeight(70);
    pnlTopo->setAutoFillBackground(true);
    QPalette preto = pnlTopo->palette();
    preto.setColor(QPalette::Window, Qt::black);
    preto.setColor(QPalette::WindowText, Qt::white);
    preto.setColor(QPalette::ButtonText, Qt::white);
    preto.setColor(QPalette::Button, Qt::black);
    pnlTopo->setPalette(preto);
    auto *topo = new QHBoxLayout(pnlTopo);
    imgLogo = new QLabel(pnlTopo);
    imgLogo->setPixmap(logo());
    lblEntidade = new QLabel(pnlTopo);
    lblEntidade->setObjectName(QStringLiteral("lblEntidade"));
    lblEntidade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = lblEntidade->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    lblEntidade->setFont(negrito);
    btnfechar = new QToolButton(pnlTopo);
    btnfechar->setObjectName(QStringLiteral("btnfechar"));
    btnfechar->setText(QStringLiteral("Sair"));
    btnfechar->setIcon(ICONE_SAIR_CLARO());
    btnfechar->setIconSize(QSize(24, 24));
    btnfechar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnfechar->setAutoRaise(true);
    btnfechar->setPalette(preto);
    marca(btnfechar);
    topo->addWidget(imgLogo);
    topo->addStretch();
    topo->addWidget(lblEntidade);
    topo->addSpacing(12);
    topo->addWidget(btnfechar);
    vert->addWidget(pnlTopo);

    // Chamber-choice panel.
    pnlEmpresa = new QFrame(central);
    pnlEmpresa->setObjectName(QStringLiteral("pnlEmpresa"));
    pnlEmpresa->setMinimumHeight(58);
    pnlEmpresa->setAutoFillBackground(true);
    QPalette dica = pnlEmpresa->palette();
    dica.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    pnlEmpresa->setPalette(dica);
    auto *painel = new QHBoxLayout(pnlEmpresa);
    auto *texto = new QLabel(
        TEXTO_TELA(QStringLiteral(
            "Caso exista movimentação para entidades do tipo Câmara onde foi usada a mesma base de dados \rde "
            "outras entidades como Prefeitura, selecione a Entidade correspondente à Câmara para \rEmitir os "
            "Relatórios da RGF de maneira distinta. Deseja Selecionar a Entidade Câmara?")),
        pnlEmpresa);
    // BitEmpresa here and bitEntidade in the strip below run the same handler. This panel is
    // hidden after a choice or a cancel, so the strip's button is what lets the user choose again
    // later.
    BitEmpresa = new QPushButton(QStringLiteral("Selecionar"), pnlEmpresa);
    BitEmpresa->setObjectName(QStringLiteral("BitEmpresa"));
    BitCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlEmpresa);
    BitCancelar->setObjectName(QStringLiteral("BitCancelar"));
    rzChMess = new QCheckBox(QStringLiteral("Não Exibir esta opção novamente"), pnlEmpresa);
    rzChMess->setObjectName(QStringLiteral("rzChMess"));
    marca(BitEmpresa);
    marca(BitCancelar);
    painel->addWidget(texto, 1);
    auto *botoesPainel = new QVBoxLayout;
    auto *linha = new QHBoxLayout;
    linha->addWidget(BitEmpresa);
    linha->addWidget(BitCancelar);
    botoesPainel->addLayout(linha);
    botoesPainel->addWidget(rzChMess);
    painel->addLayout(botoesPainel);
    vert->addWidget(pnlEmpresa);

    // Left column (group bar and the strip below it) and the MDI area.
    auto *corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    auto *coluna = new QWidget(central);
    coluna->setObjectName(QStringLiteral("pnlEsquerdo"));
    coluna->setFixedWidth(121);
    auto *colLay = new QVBoxLayout(coluna);
    colLay->setContentsMargins(0, 0, 0, 0);
    colLay->setSpacing(0);
    Barra = new QToolBox(coluna);
    Barra->setObjectName(QStringLiteral("Barra"));
    marca(Barra);

    BTN3 = botaoGrupo(coluna, "BTN3", QStringLiteral("RREO"), QStringLiteral("Impressão dos Anexos"),
                      QStyle::SP_FileDialogDetailedView);
    BTN4 = botaoGrupo(coluna, "BTN4", QStringLiteral("RGF"), QStringLiteral("Impressão dos Anexos"),
                      QStyle::SP_FileDialogContentsView);
    BTN5 = botaoGrupo(coluna, "BTN5", QStringLiteral("SICONFI"), QStringLiteral("Impressão dos Anexos"),
                      QStyle::SP_DriveNetIcon);
    BTN_NET = botaoGrupo(coluna, "BTN_NET", QStringLiteral("Paginas"), QString(), QStyle::SP_DirHomeIcon);
    SpeedButton1 = botaoGrupo(coluna, "SpeedButton1", QStringLiteral("Transparência"), QString(),
                              QStyle::SP_ArrowUp);
    BTN1 = botaoGrupo(coluna, "BTN1", QStringLiteral("ARF"), QString(), QStyle::SP_MessageBoxWarning);
    BTN2 = botaoGrupo(coluna, "BTN2", QStringLiteral("AMF"), QString(), QStyle::SP_MessageBoxInformation);
    GroupLC101 = pagina(Barra, "GroupLC101", {BTN3, BTN4, BTN5});
    GroupInternet = pagina(Barra, "GroupInternet", {BTN_NET});
    GroupLRFMs = pagina(Barra, "GroupLRFMs", {SpeedButton1});
    GroupLDO = pagina(Barra, "GroupLDO", {BTN1, BTN2});
    // Each entry holds the page, its title and its fixed rank. mostraGrupo needs them because a
    // QToolBox keeps neither the title nor the place of a page once it has been removed.
    m_grupos = {{GroupLC101, QStringLiteral("LC 101"), 0},
                {GroupInternet, QStringLiteral("INTERNET"), 1},
                {GroupLRFMs, QStringLiteral("LRF - MS"), 2},
                {GroupLDO, QStringLiteral("LDO"), 3}};
    Barra->addItem(GroupLC101, QStringLiteral("LC 101"));
    Barra->addItem(GroupInternet, QStringLiteral("INTERNET"));
    // "LRF - MS" and "LDO" are hidden in the layout; the first showing decides.
    GroupLRFMs->hide();
    GroupLDO->hide();
    colLay->addWidget(Barra, 1);

    auto *faixa = new QFrame(coluna);
    faixa->setAutoFillBackground(true);
    faixa->setPalette(preto);
    faixa->setFixedHeight(44);
    auto *faixaLay = new QHBoxLayout(faixa);
    faixaLay->setContentsMargins(4, 2, 4, 2);
    bitEntidade = new QToolButton(faixa);
    bitEntidade->setObjectName(QStringLiteral("bitEntidade"));
    bitEntidade->setToolTip(QStringLiteral("Selecionar Entidade Quando Câmara"));
    bitEntidade->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    bitEntidade->setAutoRaise(true);
    BitHelp = new QToolButton(faixa);
    BitHelp->setObjectName(QStringLiteral("BitHelp"));
    BitHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    BitHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    BitHelp->setAutoRaise(true);
    marca(bitEntidade);
    marca(BitHelp);
    faixaLay->addWidget(bitEntidade);
    faixaLay->addStretch();
    faixaLay->addWidget(BitHelp);
    colLay->addWidget(faixa);
    corpo->addWidget(coluna);

    mdi = new QMdiArea(central);
    mdi->setObjectName(QStringLiteral("mdi"));
    mdi->setBackground(QColor(0x5A, 0x6E, 0x82));
    corpo->addWidget(mdi, 1);
    vert->addLayout(corpo, 1);
    setCentralWidget(central);

    // Status bar: exercise, version, entity, credit.
    const int larguras[4] = {108, 120, 300, 0};
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (larguras[i] > 0)
            StatusPanel[i]->setFixedWidth(larguras[i]);
        if (i < 2)
            StatusPanel[i]->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(StatusPanel[i], i == 3 ? 1 : 0);
    }
    StatusPanel[3]->setText(QStringLiteral("Quorvane Sistemas - Contabilidade Pública"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    connect(btnfechar, &QToolButton::clicked, this, [this] { protegido([this] { btnfecharClick(); }); });
    connect(BitEmpresa, &QPushButton::clicked, this, [this] { protegido([this] { BitEmpresaClick(); }); });
    connect(bitEntidade, &QToolButton::clicked, this, [this] { protegido([this] { BitEmpresaClick(); }); });
    connect(BitCancelar, &QPushButton::clicked, this, [this] { protegido([this] { BitCancelarClick(); }); });
    connect(BitHelp, &QToolButton::clicked, this, [this] { protegido([this] { BitHelpClick(); }); });
    connect(BTN3, &QToolButton::clicked, this, [this] { protegido([this] { BTN3Click(); }); });
    connect(BTN4, &QToolButton::clicked, this, [this] { protegido([this] { BTN4Click(); }); });
    connect(BTN5, &QToolButton::clicked, this, [this] { protegido([this] { BTN5Click(); }); });
    connect(BTN_NET, &QToolButton::clicked, this, [this] { protegido([this] { BTN_NETClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { protegido([this] { SpeedButton1Click(); }); });
    connect(BTN1, &QToolButton::clicked, this, [this] { protegido([this] { BTN1Click(); }); });
    connect(BTN2, &QToolButton::clicked, this, [this] { protegido([this] { BTN2Click(); }); });
}

void TFrmPrincipalW284::montaMenus()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("menu"));
    marca(barra);

    menuDigitacao = barra->addMenu(QStringLiteral("&Digitação     "));
    QAction *digita = menuDigitacao->addAction(QStringLiteral("Digitação para Preenchimento de Dados do Exercício Anterior"));
    connect(digita, &QAction::triggered, this, [this] { protegido([this] { DigitacaoAnteriorClick(); }); });

    menuConfiguracao = barra->addMenu(QStringLiteral("&Configuração    "));
    QAction *param = menuConfiguracao->addAction(QStringLiteral("Parâmetros do Módulo"));
    menuConfiguracao->addSeparator();
    QAction *assinatura = menuConfiguracao->addAction(QStringLiteral("Assinatura nos Relatórios"));
    connect(param, &QAction::triggered, this, [this] { protegido([this] { ParametrosModuloClick(); }); });
    connect(assinatura, &QAction::triggered, this, [this] { protegido([this] { AssinaturaClick(); }); });

    RCL1 = barra->addMenu(QStringLiteral("RCL   "));
    RCL1->setObjectName(QStringLiteral("RCL1"));
    QAction *rclBim = RCL1->addAction(QStringLiteral("Digitação da Receita Corrente Líquida"));
    QAction *rclMes = RCL1->addAction(QStringLiteral("Digitação da Receita Corrente Líquida - Quadro Mensal"));
    connect(rclBim, &QAction::triggered, this,
            [this] { protegido([this] { DigitaodaReceitaCorrenteLquida1Click(); }); });
    connect(rclMes, &QAction::triggered, this,
            [this] { protegido([this] { DigitaodaReceitaCorrenteLquidaQuadroMensal1Click(); }); });
    // What is hidden is the action that stands for the menu in the bar; the QMenu itself is just
    // the popup. The entry comes back when FormShow's decision or a chamber chosen in
    // BitEmpresaClick asks for it.
    RCL1->menuAction()->setVisible(false);

    LRFSIGAPRO1 = barra->addAction(QStringLiteral("LRF SIGAP - RO"));
    LRFSIGAPRO1->setObjectName(QStringLiteral("LRFSIGAPRO1"));
    connect(LRFSIGAPRO1, &QAction::triggered, this, [this] { protegido([this] { LRFSIGAPRO1Click(); }); });

    actSair = barra->addAction(QStringLiteral("&Sair     "));
    connect(actSair, &QAction::triggered, this, [this] { protegido([this] { btnfecharClick(); }); });

    popSICONFI = new QMenu(this);
    popSICONFI->setObjectName(QStringLiteral("popSICONFI"));
    marca(popSICONFI);
    actImprimindoBalanco = popSICONFI->addAction(QStringLiteral("Imprimindo  Balanço Anual"));
    popSICONFI->addSeparator();
    actPreencherPlanilha = popSICONFI->addAction(QStringLiteral("Preencher Planilha SICONFI (DCA- Anual)"));
    connect(actImprimindoBalanco, &QAction::triggered, this,
            [this] { protegido([this] { ImprimindoBalanoAnual1Click(); }); });
    connect(actPreencherPlanilha, &QAction::triggered, this,
            [this] { protegido([this] { PreencherPlanilhaSICONFIDCAAnual1Click(); }); });
}

bool TFrmPrincipalW284::grupoVisivel(QWidget *grupo) const
{
    // A group counts as visible when it is an item of the bar, even while another group is the
    // open one. isVisible() would not do, as it is false for the folded pages.
    return Barra->indexOf(grupo) >= 0;
}

// Shows or hides a group by inserting it into the bar or removing it. Asking for the state it
// already has does nothing, which keeps a page from being inserted twice.
void TFrmPrincipalW284::mostraGrupo(QWidget *grupo, bool visivel)
{
    const int atual = Barra->indexOf(grupo);
    if (visivel == (atual >= 0))
        return;
    if (!visivel) {
        // removeItem takes the page out without deleting it, so the same widget, with its buttons
        // and connections, can be inserted again later.
        Barra->removeItem(atual);
        grupo->hide();
        return;
    }
    // Keep the groups in their own order.
    int ordem = 0;
    QString titulo;
    for (const Grupo &g : m_grupos)
        if (g.pagina == grupo) {
            ordem = g.ordem;
            titulo = g.titulo;
        }
    // The position is the number of lower-ranked groups now in the bar. Showing LRF - MS (rank 2)
    // beside LC 101 and INTERNET gives 2; with INTERNET out it would give 1, so the rank cannot
    // serve as the index directly.
    int posicao = 0;
    for (const Grupo &g : m_grupos)
        if (g.ordem < ordem && Barra->indexOf(g.pagina) >= 0)
            ++posicao;
    Barra->insertItem(posicao, grupo, titulo);
    grupo->show();
}

// Records the wish to end and requests it, but does not stop its caller. FormCreate has no return
// after these calls, so its later steps must cope with a start that was refused or has no
// connection.
void TFrmPrincipalW284::pedeFinalizacao()
{
    m_finalizar = true;
    SOLICITA_FINALIZACAO();
}

void TFrmPrincipalW284::FormCreate()
{
    // 1. The launch handshake decides whether the module may open.
    {
        TfrmQVNModulo handshakeForm(m_argumentos, m_transporte);
        m_liberado = handshakeForm.MODULO_LIBERADO();
    }
    if (!m_liberado)
        pedeFinalizacao();

    // 2. (The family's help file does not exist here.)
    // 3. The exercise in status panel 0.
    const w284::ini::IniFile zorv(PASTA_INI() + QStringLiteral("ZORV.INI"));
    StatusPanel[0]->setText(zorv.readString(QStringLiteral("ZORV"), QStringLiteral("ano")));
    // 4. The chamber-choice preference.
    rzChMess->setChecked(LE_CAMARA_INI() == QLatin1String("1"));

    // 5. The current exercise's database.
    bool conectou = false;
    try {
        // A null dm is turned into an exception so that it takes the same path as a database that
        // does not open: one message and one request to finish.
        if (!dm)
            throw std::runtime_error("no data module");
        dm->Conexao.Open();
        conectou = true;
    } catch (...) {
        w284::ui::message(w284::ui::MessageKind::Erro,
                          QStringLiteral("Não foi possível conectar com a Base de Dados!\rO Módulo será Finalizado"),
                          w284::ui::mbOK, QStringLiteral("Erro"));
        pedeFinalizacao();
    }
    //    A file that holds another exercise under this year's name would
    //    make every statement that year's, full of zeros: the module does
    //    not open on it.
    bool divergente = false;
    if (conectou) {
        // Asked after a successful Open, so a failed connection does not bring a second error
        // message. A filled optional carries the text of the problem, to which the instructions
        // are appended; an empty one lets the start go on.
        if (const std::optional<QString> problema = EXERCICIO_DIVERGENTE(ExercicioConexao)) {
            divergente = true;
            w284::ui::message(w284::ui::MessageKind::Erro,
                              *problema + QStringLiteral("\r\rCorrija o exercício da entidade ou a configuração.\r\r"
                                                         "O Sistema será finalizado."),
                              w284::ui::mbOK, QStringLiteral("Erro na Base de Dados"));
            pedeFinalizacao();
        }
    }
    // 6. The previous exercise's database; its own handler tells the user
    //    when it is missing. One that exists but does not open is told here,
    //    with its file and cause: the reports that read it stop until it opens.
    if (dm && !divergente) {
        try {
            dm->ConexaoAnt.Open();
        } catch (const EBancoAnteriorIndisponivel &e) {
            w284::ui::message(w284::ui::MessageKind::Atencao, e.message(), w284::ui::mbOK,
                              QStringLiteral("Erro na Base de Dados"));
        } catch (...) {
        }
    }

    // 7. The version, when the program runs under its own name.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // The comparison ignores case and the last extension: w284.exe passes, while W284.old.exe has
    // the base name W284.old and keeps the plain caption and an empty version panel. The date in
    // the title is the file's last modification.
    if (exe.exists() && exe.completeBaseName().compare(QLatin1String("W284"), Qt::CaseInsensitive) == 0) {
        VersaoModulo = VERSAO_EXE();
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QDateTime quando = exe.lastModified();
        setWindowTitle(QStringLiteral("ZORV 8.0 - MODULO LC101-STN - Atualizado dia ")
                       + br.toString(quando.date(), QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                       + br.toString(quando.time(), QStringLiteral("HH:mm:ss")) + QStringLiteral(" - Versão : ")
                       + VersaoModulo);
        StatusPanel[1]->setText(QStringLiteral("Versão: ") + VersaoModulo);
    }
    // 8. The bar lays its groups out.
    Barra->update();
}

void TFrmPrincipalW284::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt can send show events again, for instance after the window was hidden, so the flag limits
    // FormShow to the first. It is set before the call, so an exception inside does not lead to a
    // second run.
    if (!m_mostrado) {
        m_mostrado = true;
        protegido([this] { FormShow(); });
    }
}

void TFrmPrincipalW284::FormShow()
{
    if (!dm)
        return;
    // Everything hidden first, so a failed read leaves nothing half-decided.
    EntidadeTipoCamara = false;
    RCL1->menuAction()->setVisible(false);

    const DadosEntidadePrincipal dados = LE_DADOS_PRINCIPAL(*dm);
    StatusPanel[2]->setText(dados.nomeEntidade);
    m_decisao = DECIDE_PRINCIPAL(dados, LE_CAMARA_INI());
    APLICA_DECISAO_PRINCIPAL(m_decisao, dados);

    RCL1->menuAction()->setVisible(m_decisao.mostraRCL);
    pnlEmpresa->setVisible(m_decisao.mostraPainelCamara);
    // The header stays open from here on.
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    // LDO is taken out whatever the decision says, while LRF - MS follows it. Neither call needs
    // to know the present state, since mostraGrupo ignores a group that is already as wanted.
    mostraGrupo(GroupLDO, false);
    LRFSIGAPRO1->setVisible(m_decisao.mostraSIGAP);
    mostraGrupo(GroupLRFMs, m_decisao.mostraLRFMS);
    BTN5->setEnabled(true);
    update();
}

void TFrmPrincipalW284::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TFrmPrincipalW284::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QWidget *TFrmPrincipalW284::filhoAtivo() const
{
    QMdiSubWindow *sub = mdi->currentSubWindow();
    if (!sub) {
        const auto lista = mdi->subWindowList();
        if (!lista.isEmpty())
            sub = lista.last();
    }
    // currentSubWindow() may be null although frames exist, hence the fallback to the last one
    // listed. A closed frame is deleted later by the event loop and can still be listed meanwhile;
    // the visibility test keeps it from passing for an open child.
    return sub && sub->isVisible() ? sub->widget() : nullptr;
}

// Picks the frame the same way as filhoAtivo and asks it to close. True means that a visible child
// was asked, even if it refused, so btnfecharClick then leaves the main window open for that
// click.
bool TFrmPrincipalW284::fechaFilhoAtivo()
{
    QMdiSubWindow *sub = mdi->currentSubWindow();
    if (!sub) {
        const auto lista = mdi->subWindowList();
        if (!lista.isEmpty())
            sub = lista.last();
    }
    if (!sub || !sub->isVisible())
        return false;
    sub->close(); // the child frees itself
    return true;
}

void TFrmPrincipalW284::MostraFilhoMdi(QWidget *filho)
{
    setUpdatesEnabled(false);
    // Child and frame both delete themselves on close, so no caller frees them. A pointer to the
    // child, such as the one AbreFilhoMdi returns, is valid until that close and must not be kept
    // beyond it.
    filho->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = mdi->addSubWindow(filho);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    new FechaMolduraComFilho(sub, filho);
    // Maximised, the child's icon sits in the menu bar's corner: the
    // program's, never the toolkit's own logo.
    sub->setWindowIcon(windowIcon());
    sub->showMaximized();
    mdi->setActiveSubWindow(sub);
    setUpdatesEnabled(true);
}

QWidget *TFrmPrincipalW284::AbreFilhoMdi(const QString &nome)
{
    // The panel goes away and its check box is saved before the form opens, then the current child
    // is asked to close so that the new one takes its place. BTN1 to BTN4 and the Digitação menu
    // share this path.
    BitCancelarClick();
    fechaFilhoAtivo();
    QWidget *filho = nullptr;
    if (const formularios::FabricaMdi fabrica = formularios::FABRICA_MDI(nome))
        filho = fabrica();
    // Reached both when no factory is registered under the name and when the factory gives null. A
    // dialog is a window of its own by default, so Qt::Widget turns it into a plain child that the
    // MDI frame can hold.
    if (!filho) {
        auto *d = new TFrmEmConstrucao(nome, formularios::DESCRICAO_FORMULARIO(nome));
        d->setWindowFlags(Qt::Widget);
        filho = d;
    }
    MostraFilhoMdi(filho);
    return filho;
}

void TFrmPrincipalW284::executaAcao(const QString &nome)
{
    // A registered action receives this window and does the rest. Without one the placeholder runs
    // modally and can live on the stack, unlike in AbreFilhoMdi, where it has to outlive the call
    // and is created with new.
    if (const formularios::Acao acao = formularios::ACAO(nome)) {
        acao(this);
        return;
    }
    TFrmEmConstrucao d(nome, formularios::DESCRICAO_FORMULARIO(nome), this);
    d.exec();
}

void TFrmPrincipalW284::BitCancelarClick()
{
    // Other handlers call this on their way to a form, so the preference is written on those
    // occasions too, whether or not the panel was showing.
    GRAVA_CAMARA_INI(rzChMess->isChecked());
    pnlEmpresa->hide();
    update();
}

void TFrmPrincipalW284::BitEmpresaClick()
{
    fechaFilhoAtivo();
    // Cleared before the chooser opens, so a cancel, an entity of another type or an exception on
    // the way leaves it false instead of keeping the state of an earlier choice.
    EntidadeTipoCamara = false;
    const auto escolha = escolheEntidade ? escolheEntidade(this) : std::nullopt;
    if (escolha) {
        EntidadeSelecionada = escolha->first;
        NomeEntidadeSelecionada = escolha->second;
    } else {
        EntidadeSelecionada.clear();
        NomeEntidadeSelecionada.clear();
    }
    // An entity is accepted as a chamber when its type is the text 2. Type 1, for example, goes to
    // the else branch, which empties the code and the name again, and the message test further
    // down relies on that emptiness.
    if (!EntidadeSelecionada.isEmpty() && dm && TIPO_EMPRESA(*dm, EntidadeSelecionada) == QLatin1String("2")) {
        EntidadeTipoCamara = true;
        RCL1->menuAction()->setVisible(true);
        lblEntidade->setText(EntidadeSelecionada + QStringLiteral(" - ") + NomeEntidadeSelecionada);
    } else {
        RCL1->menuAction()->setVisible(false);
        lblEntidade->clear();
        EntidadeSelecionada.clear();
        NomeEntidadeSelecionada.clear();
    }
    update();
    if (EntidadeSelecionada.isEmpty())
        w284::ui::informacao(
            QStringLiteral("Entidade Selecionada não é Câmara, portanto Não Existe a Necessidade de Selecioná-la!"),
            QStringLiteral("Operação Cancelada"));
    BitCancelarClick();
}

void TFrmPrincipalW284::btnfecharClick()
{
    // With a child open, the first click closes the child and a second one closes the window.
    // FECHA_BANCOS_SESSAO comes before either and runs on both clicks.
    FECHA_BANCOS_SESSAO();
    if (!fechaFilhoAtivo())
        close();
}

void TFrmPrincipalW284::BitHelpClick()
{
    MOSTRA_AJUDA(QStringLiteral("::/LC101.htm"));
}

void TFrmPrincipalW284::BTN3Click() { AbreFilhoMdi(QStringLiteral("FrmMenuRREO")); }
void TFrmPrincipalW284::BTN4Click() { AbreFilhoMdi(QStringLiteral("FrmMenuRGF")); }
void TFrmPrincipalW284::BTN1Click() { AbreFilhoMdi(QStringLiteral("FrmMenuARF")); }
void TFrmPrincipalW284::BTN2Click() { AbreFilhoMdi(QStringLiteral("FrmMenuAMF")); }
void TFrmPrincipalW284::DigitacaoAnteriorClick() { AbreFilhoMdi(QStringLiteral("FrmDigita")); }

void TFrmPrincipalW284::BTN5Click()
{
    // popup() returns at once; the chosen entry arrives later through the connections made in
    // montaMenus. The point (0, height) is the button's lower left corner, so the menu opens right
    // under it.
    popSICONFI->popup(BTN5->mapToGlobal(QPoint(0, BTN5->height())));
}

void TFrmPrincipalW284::BTN_NETClick()
{
    BitCancelarClick();
    // A registered action takes precedence over the FormWEB child. The panel is dismissed
    // beforehand because this path returns without passing through AbreFilhoMdi, which would have
    // done it.
    if (const formularios::Acao acao = formularios::ACAO(QStringLiteral("BTN_NET"))) {
        acao(this);
        return;
    }
    AbreFilhoMdi(QStringLiteral("FormWEB"));
}

void TFrmPrincipalW284::SpeedButton1Click()
{
    executaAcao(QStringLiteral("FrmLRFTransparenciaMS"));
}

void TFrmPrincipalW284::ParametrosModuloClick()
{
    if (!dm)
        return;
    // An instance already held by the global is reused, otherwise one is created. Either way it is
    // deleted once exec() returns, so no code may hold on to the dialog after this.
    TFrmParamEdu *f = FrmParamEdu ? FrmParamEdu : new TFrmParamEdu(dm->Conexao);
    f->exec();
    delete f;
}

void TFrmPrincipalW284::AssinaturaClick()
{
    TfrmParamentros *f = frmParamentros ? frmParamentros : new TfrmParamentros;
    f->exec();
    delete f;
}

void TFrmPrincipalW284::DigitaodaReceitaCorrenteLquida1Click()
{
    executaAcao(QStringLiteral("FrmparamRCL"));
}

void TFrmPrincipalW284::DigitaodaReceitaCorrenteLquidaQuadroMensal1Click()
{
    executaAcao(QStringLiteral("FrmparamRCL_mes"));
}

void TFrmPrincipalW284::LRFSIGAPRO1Click()
{
    BitCancelarClick();
    QString mexer;
    if (dm) {
        dm->cdsCabRel.Close();
        dm->cdsCabRel.Open();
        mexer = dm->cdsCabRel.FieldByName(QStringLiteral("MEXER"))->AsString();
        dm->cdsCabRel.Close();
    }
    bool ok = false;
    // Blanks around the number are accepted. With a null dm the text is empty, toInt fails and the
    // exception ends in protegido, so no form opens without a year. 2014 leads to FrmSigapRO2014
    // and 2013 to FrmSigapRO.
    const int ano = mexer.trimmed().toInt(&ok);
    if (!ok)
        throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(mexer));
    executaAcao(ano > 2013 ? QStringLiteral("FrmSigapRO2014") : QStringLiteral("FrmSigapRO"));
}

void TFrmPrincipalW284::itemSiconfi(bool imprimir)
{
    auto *aguarde = new TfrmAguardeVista;
    aguarde->lblCaption->setText(TEXTO_TELA(QStringLiteral("Aguarde...\rExecutando Verificações")));
    w284::ui::showAndPaint(aguarde); // the checks below do not return to the event loop
    std::unique_ptr<TfrmAguardeVista> libera(aguarde);

    // Set back to N on each run so the result of an earlier one does not linger; it becomes S when
    // CONDIA_TCE has at least one row. The global keeps its value after this method ends.
    UsaPlanoTCE = QStringLiteral("N");
    if (dm) {
        TSQLQuery &q = dm->QrAux;
        q.Close();
        q.SQL.SetText(QStringLiteral("SELECT COUNT(CONDIA_TCE.SEQUENCIA) AS \"SEQUENCIA\" FROM CONDIA_TCE"));
        q.Open();
        const qint64 n = q.FieldByName(QStringLiteral("SEQUENCIA"))->AsLargeInt();
        q.Close();
        if (n > 0) {
            dm->cdsCabRel.Close();
            dm->cdsCabRel.Open();
            UsaPlanoTCE = QStringLiteral("S");
        }
        if (UsaPlanoTCE == QLatin1String("S")) {
            // Looks for accounts with a non-zero final balance in MES 14. Eof right after Open
            // means there are none, so a month stored with nothing but zeros counts as missing
            // too, and the report is not started.
            q.SQL.SetText(QStringLiteral(
                "SELECT     A.BALCO, B.TITCO, B.D_C, B.TIPO, B.GRUPO, SUM(A.SALDO_FINAL) SALDO  FROM CONPLA_TCE_MES A "
                "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE A.MES=14 AND SALDO_FINAL<>0 GROUP BY 1,2,3,4,5 ORDER BY 1"));
            q.Open();
            const bool vazio = q.Eof();
            q.Close();
            if (vazio) {
                w284::ui::informacao(QStringLiteral("Não foi encontrado o Balancete do 14º Mês, Esse relátorio Precisa "
                                                    "dessa Informação para Ser Elaborado."));
                return;
            }
        }
    }
    BitCancelarClick();
    // The wait window goes before the action starts, since the placeholder, for one, runs a modal
    // dialog and the window would otherwise stay up until that ended. On the early return above,
    // the unique_ptr deletes it.
    libera.reset();
    executaAcao(imprimir ? QStringLiteral("FrmAnexo101siconfi.Imprimir") : QStringLiteral("FrmAnexo101siconfi.Planilha"));
}

void TFrmPrincipalW284::ImprimindoBalanoAnual1Click()
{
    // Both SICONFI entries run the same checks; the flag just picks the ending of the action's
    // name, Imprimir for true and Planilha for false.
    itemSiconfi(true);
}

void TFrmPrincipalW284::PreencherPlanilhaSICONFIDCAAnual1Click()
{
    itemSiconfi(false);
}
