#pragma once
// The publication browser "Navegador ZORV 8.0" over Qt WebEngine: home, back,
// forward and close, and the address box that keeps the site's own pages.
// Kept in a library of its own so that only the program and its test load
// the web engine.
//
// The engine runs in helper processes; what goes wrong there (a page's
// process that stops, an engine that cannot start) is told to the user and
// never ends W284. A PDF is shown by the engine's own viewer; one the viewer
// does not take is handed to the desktop's program for it.

#include "exports/siconfi/HistoricoEnderecos.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QStatusBar;
class QToolButton;
class QUrl;
class QWebEngineView;

namespace siconfi {
struct ResultadoPaginas;
}

namespace web {

// Prepares the engine before its first use: run as root, or where no user
// namespace can be made, its sandbox cannot start and the engine runs
// without it (QTWEBENGINE_DISABLE_SANDBOX, unless the environment already
// says). Idempotent.
void PreparaMotorWeb();

// Whether the engine's helper process is installed; without it the engine
// would end the program when first used. `motivo` gets the path looked for.
bool MotorWebInstalado(QString *motivo = nullptr);

class TFormWEB : public QWidget {
public:
    // `raiz`: the publication root; `exercicio` gives the exercise at each
    // navigation (the menu pages are the exercise's).
    TFormWEB(QString raiz, std::function<QString()> exercicio, QWidget *parent = nullptr);
    ~TFormWEB() override;

    QComboBox *URLs;
    QStatusBar *StatusBar1;
    QToolButton *btnPrincipal, *btnVolta, *btnAvanca, *btnSair;
    QWebEngineView *WebBrowser1;
    siconfi::THistoricoEnderecos historico;

    // Opens a file with the desktop's program for it (QDesktopServices by
    // default); false when there is none.
    std::function<bool(const QUrl &)> abreNoSistema;

    void FormShow();
    void btnPrincipalClick() { FormShow(); }
    void btnVoltaClick();
    void btnAvancaClick();
    void NavegaURL();
    // Before each navigation (never cancels it).
    void WebBrowser1BeforeNavigate2(const QUrl &url);
    // Whether the engine goes to `url`: a PDF of the site that is not on disk
    // is told about instead (the engine would show an empty error page).
    bool PermiteNavegacao(const QUrl &url);
    // A file the engine does not show itself (a PDF without the viewer): the
    // desktop opens it, or the user is told that nothing can.
    void EntregaAoSistema(const QUrl &url);
    // The page's process stopped: told, and the next navigation starts another.
    void ProcessoDaPaginaParou(const QString &motivo);
    QStringList EnderecosSite() const;

    // Keeps `espera` (a wait window the form now owns) up until the first
    // page is on screen: the engine's start and first load take seconds in
    // which the view is black. It goes once the engine has loaded a page and
    // the view has painted since, when the page's process stops, after half
    // a minute at most, or with the form.
    void MantemEsperaAteDesenhar(QWidget *espera);
    // The engine finished loading a page (whether it was found or not).
    void PaginaCarregada();
    bool esperando() const { return !m_espera.isNull(); }

protected:
    void showEvent(QShowEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void fechaEspera();

    QString m_raiz;
    std::function<QString()> m_exercicio;
    bool m_mostrado = false;
    QPointer<QWidget> m_espera;
};

// "Paginas": the site written by `gera` and, when the run says so, the
// browser opened by `abre` (the main window's MDI child; nullptr when there
// is none), all under a wait window owned by `dono` that stays up until the
// browser has drawn its first page.
void AbrePaginas(QWidget *dono, const std::function<siconfi::ResultadoPaginas()> &gera,
                 const std::function<TFormWEB *()> &abre);

// Registers "FormWEB" with the main window and the "Paginas" button.
void RegistraNavegador();

} // namespace web
