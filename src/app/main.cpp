// W284, the LC 101 module: builds the shared data module, the export and
// image data modules and the main window, then runs the message loop until
// the main window closes.
//
// W284_SCREENSHOT=path: once the main window is up, save a picture of it to
// that path and end (used to check the window on a headless X server).
// W284_MEDE_INICIO=1: print the start-up time once the main window is painted
// and end (the benchmark's figure).

#include "exports/tcems/ULRFTransparenciaMS.h"
#include "exports/sigap/USIGAP_RO.h"
#include "inputs/digitacao/UDigita.h"
#include "platform/ini/IniFile.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/MedicaoInicio.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SinaisEncerramento.h"
#include "rreo/anexo03/DigitacaoRCL.h"
#include "rreo/frame/PlanilhaMA.h"
#include "rreo/frame/UMenuRREO.h"
#include "exports/siconfi/Anexo101siconfi.h"
#include "web/WebStn.h"
#include "rgf/frame/UMenuRGF.h"
#include "rgf/ldo/UMenuLDO.h"
#include "shell/BaseDados.h"
#include "shell/ConexaoBanco.h"
#include "shell/ConfigPastas.h"
#include "shell/Exercicio.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/Fundo.h"
#include "shell/Handshake.h"
#include "shell/IconePrograma.h"
#include "shell/RegistroFormularios.h"
#include "shell/Rotinas.h"
#include "shell/SaidaRelatorio.h"
#include "shell/TrataErro.h"
#include "shell/analytics/FormInterceptor.h"
#include "shell/analytics/GoogleAnalytics.h"
#include "sqlset/fb/FbClient.h"
#include "sqlset/fb/LockFolder.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

#ifndef W284_VERSAO
#define W284_VERSAO "8.0.0.0"
#endif

// The export data module of the TCE-MS export and the image data module: they
// do no work at start; their content comes with the exports and the images.
class TDMMS
{
};
class TDMImg
{
};
TDMMS *DMMS = nullptr;
TDMImg *DMImg = nullptr;

namespace {

void configuraAnalytics()
{
    QString cidade, estado;
    if (dm && dm->CadCli) {
        cidade = dm->CadCli->CIDADE();
        estado = dm->CadCli->Estado();
    }
    try {
        w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
        analytics::AnalyticsSettings s = analytics::LE_CONFIG_ANALYTICS(ini, cidade, estado);
        s.appName = QStringLiteral("W284");
        s.appVersion = VERSAO_EXE();
        analytics::CONFIGURA_ANALYTICS(s);
    } catch (...) {
        // Usage analytics never stops the program.
    }
}

// W284_MENSAGENS=stderr: boxes are written to the standard error and answered
// with their default button (headless runs of the whole program).
class MensagensNoErroPadrao : public w284::ui::MessageSink
{
public:
    int show(const w284::ui::MessageRequest &r) override
    {
        QString texto = r.text;
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.caption), qPrintable(texto));
        std::fflush(stderr);
        if (r.defaultButton != w284::ui::mrNone)
            return r.defaultButton;
        const auto botoes = w284::ui::buttonsInOrder(r.buttons);
        return botoes.isEmpty() ? int(w284::ui::mrOk) : w284::ui::resultOf(botoes.first());
    }
};

// The report layers register their forms with the main window, which only
// knows them by name; the publication right follows the handshake's user.
void registraFormularios()
{
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRREO"), rreo::CriaMenuRREO);
    rgf::RegistraRGF();
    rgf::RegistraLDO();
    TFrmMenuRGF::MostraModal = [](QDialog *&form) { return MOSTRA_MODAL_FUNDO(form); };
    rgf::TFrmMenuLDO::MostraModal = [](QDialog *&form) { return MOSTRA_MODAL_FUNDO(form); };
    TFrmMenuRREO::MostraModal = [](QDialog *&form) { return MOSTRA_MODAL_FUNDO(form); };
    rreo::InstalaPlanilhaMA();
    rreo::RegistraDigitacaoRCL();
    tcems::RegistraExportacaoMS();
    sigap::RegistraFormulariosSigap();
    formularios::REGISTRA_MDI(QStringLiteral("FrmDigita"), inputs::CriaFrmDigita);
    siconfi::RegistraSiconfi();
    web::RegistraNavegador();
    DEFINE_USUARIO_PUBLICACAO(
        [] { return handshake::USUARIO_COM_DIREITOS(QCoreApplication::arguments().value(2)); });
}

// A print killed while it wrote a file left its temporary beside it: the
// next write into that folder clears it, and so does the start, in the
// exercise's publication folder and the export folder.
void limpaTemporarios()
{
    try {
        w284::io::removeStaleTemporaries(INCLUI_BARRA(RETORNA_DIRETORIO(QStringLiteral("AP"))) + QStringLiteral("PAGINA/") +
                                         ConexaoBanco::anoConfigurado());
        w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
        const QString exporta = ini.readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")).trimmed();
        if (!exporta.isEmpty())
            w284::io::removeStaleTemporaries(CAMINHO_LOCAL(exporta));
    } catch (...) {
        // Clearing is a courtesy: it never stops the program.
    }
}

void salvaImagem(QWidget *janela, const QString &arquivo)
{
    QPixmap imagem;
    if (QScreen *tela = janela->screen())
        imagem = tela->grabWindow(0);
    if (imagem.isNull() || imagem.width() < 50)
        imagem = janela->grab();
    if (!imagem.save(arquivo))
        std::fprintf(stderr, "W284: não foi possível gravar %s\n", qPrintable(arquivo));
}

} // namespace

namespace {

int executa(w284::ui::Application &app)
{
    QApplication::setApplicationName(QStringLiteral("LC 101 - Portária 637"));
    QApplication::setApplicationVersion(QStringLiteral(W284_VERSAO));
    QApplication::setWindowIcon(ICONE_PROGRAMA());
    app.installPortugueseTranslations();
    INICIA_CAMINHOS_MODULO();
    INSTALA_TRATADOR_EXCECAO();
    // Whatever a window's handler lets escape reaches the user here, and the
    // program goes on.
    w284::ui::Application::setExceptionHandler(MOSTRA_EXCECAO_NAO_TRATADA);
    if (qEnvironmentVariable("W284_MENSAGENS") == QLatin1String("stderr"))
        w284::ui::setMessageSink(std::make_shared<MensagensNoErroPadrao>());
    // A database that does not open because the engine's lock folder is
    // stuck: the engine's state in this process is stuck with it, so the
    // program tells why and ends at once rather than on a later wait. Boxes
    // belong to the GUI thread: a worker's attach fails and the box follows.
    fb::setStallHandler([](const QString &texto) {
        auto mostraEEncerra = [texto] {
            w284::ui::message(w284::ui::MessageKind::Erro, texto, w284::ui::mbOK,
                              QStringLiteral("Erro na Base de Dados"));
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(1);
        };
        if (QThread::currentThread() == qApp->thread())
            mostraEEncerra();
        else
            QMetaObject::invokeMethod(qApp, mostraEEncerra, Qt::QueuedConnection);
    });

    // A wrong exercise is told once, before anything tries to open it.
    if (const std::optional<QString> problema = PROBLEMA_EXERCICIO()) {
        w284::ui::message(w284::ui::MessageKind::Erro, *problema, w284::ui::mbOK,
                          QStringLiteral("Erro na Base de Dados"));
        return 1;
    }

    // Start-up may decide that the program ends (database not found, the
    // handshake refused): the message loop then ends at its first turn.
    AoSolicitarFinalizacao = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    // Asked to end from outside (a logout, kill, Ctrl+C): every message loop
    // ends — an open dialog answers as if closed — and the program shuts
    // down below as when its window closes. Run steps that were waiting on
    // a dialog go on without the user and store their work whole, or not at
    // all; nothing is stored half.
    // A signal met while start-up still waits (the launch handshake's own
    // loop) is kept, so that the program then ends cleanly instead of taking
    // the interrupted start-up for a refusal, or going on to show its window.
    static bool encerramentoPedido = false;
    if (w284::ui::encerraAoReceberSinal([] {
            encerramentoPedido = true;
            QCoreApplication::exit(0);
        }))
        fb::leaveSignalsToTheProgram();

    registraFormularios();
    auto tdm = std::make_unique<Tdm>();
    auto dmms = std::make_unique<TDMMS>();
    DMMS = dmms.get();
    auto dmimg = std::make_unique<TDMImg>();
    DMImg = dmimg.get();

    configuraAnalytics();
    limpaTemporarios();
    analytics::TFormInterceptor interceptor;
    app.installEventFilter(&interceptor);

    int codigo = 0;
    {
        TFrmPrincipalW284 principal(QCoreApplication::arguments());
        w284::ui::Application::setMainWindow(&principal);
        if (encerramentoPedido) {
            codigo = 0;
        } else if (principal.FinalizacaoPedida() || FinalizacaoSolicitada) {
            // Refused or without a database: the window is never shown.
            codigo = 1;
        } else {
            // Without a window manager "maximised" means nothing: take the work area.
            if (QScreen *tela = QGuiApplication::primaryScreen())
                principal.setGeometry(tela->availableGeometry());
            principal.showMaximized();
            w284::ui::instalaMedicaoInicio(&principal);
            const QString imagem = qEnvironmentVariable("W284_SCREENSHOT");
            if (!imagem.isEmpty())
                QTimer::singleShot(2500, &principal, [&principal, imagem] {
                    salvaImagem(&principal, imagem);
                    QCoreApplication::quit();
                });
            codigo = app.exec();
        }
        w284::ui::Application::setMainWindow(nullptr);
        app.removeEventFilter(&interceptor);
    }

    DMImg = nullptr;
    DMMS = nullptr;
    dmimg.reset();
    dmms.reset();
    tdm.reset();
    analytics::ENCERRA_ANALYTICS();
    return codigo;
}

} // namespace

int main(int argc, char *argv[])
{
    // The publication browser's web engine shares the widgets' GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    w284::ui::Application app(argc, argv);
    // Start-up and shutdown run outside the message loop: what they let
    // escape is shown the same way, and the program ends with an error code
    // instead of aborting.
    try {
        return executa(app);
    } catch (...) {
        w284::ui::Application::reportException(std::current_exception());
        return 1;
    }
}
