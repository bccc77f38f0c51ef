#include "web/WebStn.h"

#include "exports/siconfi/PaginasPublicacao.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/Messages.h"
#include "shell/Dialogos.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/RegistroFormularios.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cerrno>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace web {

namespace {

// Reports every navigation before it happens and lets it go on (but to a
// PDF that is not there).
class PaginaStn : public QWebEnginePage {
public:
    PaginaStn(QWebEngineProfile *perfil, TFormWEB *form, QObject *parent) : QWebEnginePage(perfil, parent), m_form(form) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        m_form->WebBrowser1BeforeNavigate2(url);
        return m_form->PermiteNavegacao(url);
    }

private:
    TFormWEB *m_form;
};

bool ehPdf(const QUrl &url) { return url.path().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }

QString nomeLocal(const QUrl &url) { return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString(); }

} // namespace

namespace {

// Whether this machine lets a process make a user namespace, which the
// engine's sandbox is built on (a container may not).
bool temNamespaceDeUsuario()
{
    const pid_t filho = ::fork();
    if (filho < 0)
        return true;  // cannot tell: leave the engine to its own choice
    if (filho == 0)
        ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int estado = 0;
    while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

} // namespace

void PreparaMotorWeb()
{
    // The engine's sandbox refuses to run as root, and cannot start where no
    // user namespace can be made; either way it takes the whole program down
    // with it. There the engine runs without it, as it allows: it only shows
    // the pages this program wrote.
    static const bool semSandbox = ::geteuid() == 0 || !temNamespaceDeUsuario();
    if (semSandbox && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool MotorWebInstalado(QString *motivo)
{
    // Where the engine looks for its helper process; when it finds none it
    // ends the program.
    QStringList candidatos;
    const QString env = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!env.isEmpty())
        candidatos << env;
    else
        candidatos << QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)).filePath(QStringLiteral("QtWebEngineProcess"))
                   << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QtWebEngineProcess"));
    for (const QString &c : candidatos)
        if (QFileInfo(c).isExecutable())
            return true;
    if (motivo)
        *motivo = QDir::toNativeSeparators(candidatos.first());
    return false;
}

TFormWEB::TFormWEB(QString raiz, std::function<QString()> exercicio, QWidget *parent)
    : QWidget(parent), m_raiz(std::move(raiz)), m_exercicio(std::move(exercicio))
{
    setObjectName(QStringLiteral("FormWEB"));
    setWindowTitle(QStringLiteral("Navegador ZORV 8.0"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Endereço"), this));
    URLs = new QComboBox(this);
    URLs->setEditable(true);
    URLs->setToolTip(QStringLiteral("URL"));
    URLs->setInsertPolicy(QComboBox::NoInsert);
    topo->addWidget(URLs, 1);
    auto botao = [&](QStyle::StandardPixmap icone, const QString &dica) {
        auto *b = new QToolButton(this);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        topo->addWidget(b);
        return b;
    };
    btnPrincipal = botao(QStyle::SP_DirHomeIcon, QStringLiteral("Página principal"));
    btnVolta = botao(QStyle::SP_ArrowBack, QStringLiteral("Voltar"));
    btnAvanca = botao(QStyle::SP_ArrowForward, QStringLiteral("Avançar"));
    btnSair = botao(QStyle::SP_DialogCloseButton, QStringLiteral("Sair"));
    v->addLayout(topo);
    PreparaMotorWeb();
    WebBrowser1 = new QWebEngineView(this);
    // The form's own profile, made after the view so that it outlives the
    // view's page; PDFs in the engine's viewer.
    auto *perfil = new QWebEngineProfile(this);
    perfil->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    perfil->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    auto *pagina = new PaginaStn(perfil, this, WebBrowser1);
    WebBrowser1->setPage(pagina);
    v->addWidget(WebBrowser1, 1);
    abreNoSistema = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    connect(perfil, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest *d) {
        const QUrl url = d->url();
        d->cancel();
        EntregaAoSistema(url);
    });
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this] { PaginaCarregada(); });
    connect(pagina, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int codigo) {
                fechaEspera();
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                ProcessoDaPaginaParou(status == QWebEnginePage::KilledTerminationStatus ? QStringLiteral("interrompido")
                                                                                        : QStringLiteral("código %1").arg(codigo));
            });
    StatusBar1 = new QStatusBar(this);
    v->addWidget(StatusBar1);

    connect(btnPrincipal, &QToolButton::clicked, this, [this] { btnPrincipalClick(); });
    connect(btnVolta, &QToolButton::clicked, this, [this] { btnVoltaClick(); });
    connect(btnAvanca, &QToolButton::clicked, this, [this] { btnAvancaClick(); });
    connect(btnSair, &QToolButton::clicked, this, [this] { close(); });
    connect(URLs, &QComboBox::activated, this, [this] { NavegaURL(); });
    // The keys reach the combo box, which hands them to its line edit
    // without passing that one's filters.
    URLs->installEventFilter(this);
    URLs->lineEdit()->installEventFilter(this);
}

TFormWEB::~TFormWEB()
{
    fechaEspera();
}

namespace {
// After the load, how long the view may take to paint before the wait goes anyway.
constexpr int kPinturaAposCargaMs = 500;
// The wait's limit when the engine never loads the first page.
constexpr int kLimiteEsperaMs = 30000;
} // namespace

void TFormWEB::MantemEsperaAteDesenhar(QWidget *espera)
{
    fechaEspera();
    m_espera = espera;
    if (espera)
        QTimer::singleShot(kLimiteEsperaMs, this, [this] { fechaEspera(); });
}

void TFormWEB::PaginaCarregada()
{
    if (!m_espera)
        return;
    // The page is drawn by the view's render widget, a frame or so after
    // the load: the wait goes with its first paint from now.
    if (QWidget *desenho = WebBrowser1->focusProxy())
        desenho->installEventFilter(this);
    QTimer::singleShot(kPinturaAposCargaMs, this, [this] { fechaEspera(); });
}

void TFormWEB::fechaEspera()
{
    if (QWidget *desenho = WebBrowser1 ? WebBrowser1->focusProxy() : nullptr)
        desenho->removeEventFilter(this);
    delete m_espera.data();
    m_espera.clear();
}

bool TFormWEB::PermiteNavegacao(const QUrl &url)
{
    if (!url.isLocalFile() || !ehPdf(url) || QFileInfo::exists(url.toLocalFile()))
        return true;
    w284::ui::aviso(QStringLiteral("O arquivo %1 não foi encontrado.\rO relatório ainda não foi impresso para publicação.")
                        .arg(nomeLocal(url)));
    return false;
}

void TFormWEB::EntregaAoSistema(const QUrl &url)
{
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        w284::ui::aviso(QStringLiteral("O arquivo %1 não foi encontrado.").arg(nomeLocal(url)));
        return;
    }
    if (!url.isLocalFile() || !abreNoSistema || !abreNoSistema(url))
        w284::ui::aviso(QStringLiteral("Não há neste computador um programa que abra o arquivo %1.").arg(nomeLocal(url)));
}

void TFormWEB::ProcessoDaPaginaParou(const QString &motivo)
{
    w284::ui::erro(QStringLiteral("O navegador parou ao mostrar a página (%1).\rAs páginas geradas continuam em %2.")
                       .arg(motivo, QDir::toNativeSeparators(m_raiz)));
}

QStringList TFormWEB::EnderecosSite() const
{
    const QString ex = m_exercicio ? m_exercicio() : QString();
    return {siconfi::EnderecoIndice(m_raiz), siconfi::EnderecoMenuRgf(m_raiz, ex), siconfi::EnderecoMenuRreo(m_raiz, ex)};
}

void TFormWEB::showEvent(QShowEvent *ev)
{
    QWidget::showEvent(ev);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFormWEB::FormShow()
{
    URLs->setEditText(siconfi::EnderecoIndice(m_raiz));
    NavegaURL();
}

void TFormWEB::NavegaURL()
{
    const QString t = URLs->currentText().trimmed();
    if (t.isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(t, QString(), QUrl::AssumeLocalFile);
    WebBrowser1->load(url);
}

void TFormWEB::btnVoltaClick()
{
    if (WebBrowser1->history()->canGoBack())
        WebBrowser1->back();
    else
        w284::ui::message(w284::ui::MessageKind::Personalizada, QStringLiteral("Fim das páginas anteriores"), w284::ui::mbOK,
                          QStringLiteral("HomePage"));
}

void TFormWEB::btnAvancaClick()
{
    if (WebBrowser1->history()->canGoForward())
        WebBrowser1->forward();
    else
        w284::ui::message(w284::ui::MessageKind::Personalizada, QStringLiteral("Fim das páginas posteriores"), w284::ui::mbOK,
                          QStringLiteral("HomePage"));
}

void TFormWEB::WebBrowser1BeforeNavigate2(const QUrl &url)
{
    if (!historico.Registra(url.toString(), EnderecosSite()))
        return;
    const QSignalBlocker b(URLs);
    if (URLs->count() < historico.itens.size())
        URLs->addItem(historico.itens.last());
    URLs->setCurrentIndex(historico.selecionado);
    URLs->setEditText(historico.status);
    StatusBar1->showMessage(historico.status);
}

bool TFormWEB::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::Paint && m_espera && WebBrowser1 && obj == WebBrowser1->focusProxy()) {
        // Freed once this paint is through: the filter is the view's.
        QTimer::singleShot(0, this, [this] { fechaEspera(); });
        return false;
    }
    if ((obj == URLs || obj == URLs->lineEdit()) && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            NavegaURL();
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void AbrePaginas(QWidget *dono, const std::function<siconfi::ResultadoPaginas()> &gera,
                 const std::function<TFormWEB *()> &abre)
{
    // The pages and the engine's start block the event loop for seconds:
    // the wait window is on screen before either begins.
    auto espera = std::make_unique<TfrmAguardeVista>(dono);
    espera->lblCaption->setText(TEXTO_TELA(QStringLiteral("Aguarde...\rGerando Páginas")));
    w284::ui::showAndPaint(espera.get());
    siconfi::ResultadoPaginas r;
    try {
        r = gera();
    } catch (const std::exception &e) {
        espera.reset();
        w284::ui::erro(QString::fromUtf8(e.what()));
        return;
    }
    if (!r.abreNavegador)
        return;
    QString falta;
    if (!MotorWebInstalado(&falta)) {
        espera.reset();
        w284::ui::aviso(QStringLiteral("As páginas foram geradas em %1, mas o navegador interno não pode abri-las: "
                                       "falta o programa %2.")
                            .arg(QDir::toNativeSeparators(siconfi::RaizPublicacao()), falta));
        return;
    }
    espera->lblCaption->setText(TEXTO_TELA(QStringLiteral("Aguarde...\rAbrindo o Navegador")));
    w284::ui::paintPending();
    if (TFormWEB *navegador = abre ? abre() : nullptr)
        navegador->MantemEsperaAteDesenhar(espera.release());
}

void RegistraNavegador()
{
    PreparaMotorWeb();
    formularios::REGISTRA_MDI(QStringLiteral("FormWEB"),
                              [] { return new TFormWEB(siconfi::RaizPublicacao(), siconfi::ExercicioPublicacao); });
    formularios::REGISTRA_ACAO(QStringLiteral("BTN_NET"), [](QWidget *dono) {
        AbrePaginas(
            dono, [] { return siconfi::GeradorDaInstalacao().Executa(); },
            [dono]() -> TFormWEB * {
                auto *principal = dynamic_cast<TFrmPrincipalW284 *>(dono);
                return principal ? dynamic_cast<TFormWEB *>(principal->AbreFilhoMdi(QStringLiteral("FormWEB"))) : nullptr;
            });
    });
}

} // namespace web
