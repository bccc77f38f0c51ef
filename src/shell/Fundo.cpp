/*
 * Shows a form modally on top of a dark frameless dialog by nesting two modal loops.
 * MOSTRA_MODAL_FUNDO takes the lowest free global slot and runs the backdrop's exec(); the
 * backdrop's timer then runs the form's exec() inside it, and the form's result comes back through
 * done(). The globals double as the record of which levels are in use. An exception from the form
 * waits in m_erro until both loops have ended.
 */
#include "shell/Fundo.h"

#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

TFrmFundo *FrmFundo = nullptr;
TFrmFundo *FrmFundo2 = nullptr;
TFrmFundo *FrmFundo3 = nullptr;
TFrmFundo *FrmFundo4 = nullptr;
TFrmFundo *FrmFundo5 = nullptr;

namespace {

TFrmFundo **instancia(int nivel)
{
    // Levels count from 1, so level 3 is index 2, &FrmFundo3. There is no range check: callers
    // must pass 1 to 5.
    static TFrmFundo **const niveis[] = {&FrmFundo, &FrmFundo2, &FrmFundo3, &FrmFundo4, &FrmFundo5};
    return niveis[nivel - 1];
}

} // namespace

TFrmFundo::TFrmFundo(int nivel, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_nivel(nivel), m_timer(new QTimer(this))
{
    setObjectName(nivel == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(nivel));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x53, 0x53, 0x53));
    setPalette(pal);
    setWindowOpacity(200.0 / 255.0);

    // The whole work area, from the screen's top-left corner.
    QRect area(0, 0, 1024, 768);
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect trabalho = tela->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1. A work area at (0, 25) of 1920x1055
        // ends at (1919, 1079) and gives 1920x1080 from the origin.
        area = trabalho.isValid() ? QRect(0, 0, trabalho.right() + 1, trabalho.bottom() + 1) : tela->geometry();
    }
    setGeometry(area);

    m_timer->setSingleShot(true);
    m_timer->setInterval(nivel <= 3 ? 100 : 50);
    connect(m_timer, &QTimer::timeout, this, &TFrmFundo::Timer1Timer);
}

TFrmFundo::~TFrmFundo()
{
    // The slot is cleared only while it still points here, so destroying this backdrop cannot free
    // a level held by another.
    TFrmFundo **global = instancia(m_nivel);
    if (*global == this)
        *global = nullptr;
}

void TFrmFundo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_nivel <= 3 && !m_mostrouX)
        m_timer->start();
}

void TFrmFundo::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Levels 4 and 5 start on activation; a platform that never activates
    // windows (headless) gets the start on showing instead.
    if (m_nivel > 3 && event->type() == QEvent::ActivationChange && isActiveWindow() && !m_mostrouX
        && !m_timer->isActive())
        m_timer->start();
}

void TFrmFundo::keyPressEvent(QKeyEvent *event)
{
    if (m_nivel == 1 && event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape) { // the backdrop itself never ends by Esc
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmFundo::closeEvent(QCloseEvent *event)
{
    // At level 1 a close from the window system is refused until Timer1Timer sets m_fechando;
    // closes made by the program pass.
    if (m_nivel == 1 && !m_fechando && event->spontaneous()) {
        event->ignore(); // Alt+F4 on the backdrop
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmFundo::Timer1Timer()
{
    m_timer->stop();
    if (m_mostrouX)
        return;
    // Set before exec(), whose nested event loop can deliver further show or activation events;
    // those would otherwise start the timer again and run the form twice.
    m_mostrouX = true;
    m_fechando = true;
    if (!X) {
        done(w284::ui::mrCancel);
        return;
    }
    int resultado = w284::ui::mrNone;
    try {
        resultado = X->exec();
    } catch (...) {
        // Held rather than thrown on, because exceptions must not cross Qt's event loop.
        m_erro = std::current_exception();
        done(w284::ui::mrCancel);
        return;
    }
    done(resultado == w284::ui::mrNone ? int(w284::ui::mrCancel) : resultado);
}

int MOSTRA_MODAL_FUNDO(QDialog *&form)
{
    int nivel = 0;
    for (int n = 1; n <= 5; ++n) {
        if (!*instancia(n)) {
            nivel = n;
            break;
        }
    }
    if (nivel == 0)
        return 0;

    // The slot is filled before exec(), so a form that calls this function again gets the next
    // level.
    auto *fundo = new TFrmFundo(nivel);
    *instancia(nivel) = fundo;
    fundo->X = form;
    int resultado = w284::ui::mrCancel;
    std::exception_ptr erro;
    try {
        // The zero timer fires once exec() is running its loop. Both tests are needed, since
        // activation may already have started the timer or shown the form.
        if (nivel > 3)
            QTimer::singleShot(0, fundo, [fundo] {
                if (!fundo->m_mostrouX && !fundo->m_timer->isActive())
                    fundo->m_timer->start();
            });
        resultado = fundo->exec();
        erro = fundo->m_erro;
    } catch (...) {
        erro = std::current_exception();
    }
    *instancia(nivel) = nullptr;
    delete fundo;
    // Thrown only after the slot is free and the backdrop deleted, so the caller can show another
    // form while handling it.
    if (erro)
        std::rethrow_exception(erro);
    return resultado;
}
