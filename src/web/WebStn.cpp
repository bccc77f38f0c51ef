#include "web/WebStn.h"

#include "exports/siconfi/PaginasPublicacao.h"
#include "platform/ui/Messages.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/RegistroFormularios.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace web {

namespace {

// Reports every navigation before it happens and lets it go on.
class PaginaStn : public QWebEnginePage {
public:
    PaginaStn(TFormWEB *form, QObject *parent) : QWebEnginePage(parent), m_form(form) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        m_form->WebBrowser1BeforeNavigate2(url);
        return true;
    }

private:
    TFormWEB *m_form;
};

} // namespace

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
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setPage(new PaginaStn(this, WebBrowser1));
    v->addWidget(WebBrowser1, 1);
    StatusBar1 = new QStatusBar(this);
    v->addWidget(StatusBar1);

    connect(btnPrincipal, &QToolButton::clicked, this, [this] { btnPrincipalClick(); });
    connect(btnVolta, &QToolButton::clicked, this, [this] { btnVoltaClick(); });
    connect(btnAvanca, &QToolButton::clicked, this, [this] { btnAvancaClick(); });
    connect(btnSair, &QToolButton::clicked, this, [this] { close(); });
    connect(URLs, &QComboBox::activated, this, [this] { NavegaURL(); });
    URLs->lineEdit()->installEventFilter(this);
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
    if (obj == URLs->lineEdit() && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            NavegaURL();
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void RegistraNavegador()
{
    formularios::REGISTRA_MDI(QStringLiteral("FormWEB"),
                              [] { return new TFormWEB(siconfi::RaizPublicacao(), siconfi::ExercicioPublicacao); });
    formularios::REGISTRA_ACAO(QStringLiteral("BTN_NET"), [](QWidget *dono) {
        siconfi::ResultadoPaginas r;
        try {
            r = siconfi::GeradorDaInstalacao().Executa();
        } catch (const std::exception &e) {
            w284::ui::erro(QString::fromUtf8(e.what()));
            return;
        }
        if (!r.abreNavegador)
            return;
        if (auto *principal = dynamic_cast<TFrmPrincipalW284 *>(dono))
            principal->AbreFilhoMdi(QStringLiteral("FormWEB"));
    });
}

} // namespace web
