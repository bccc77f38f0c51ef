#include "shell/analytics/FormInterceptor.h"

#include <QEvent>
#include <QWidget>

namespace analytics {

static const char kReported[] = "w284PageViewReported";

TFormInterceptor::TFormInterceptor(QObject *parent) : QObject(parent) {}

const QStringList &TFormInterceptor::exclusionList()
{
    // The module's wait form and backdrops, the entity picker, and the edit
    // controls' own popups.
    static const QStringList list = {
        QStringLiteral("TfrmAguardeVista"), QStringLiteral("TFrmFundo"),  QStringLiteral("TFrmFundo2"),
        QStringLiteral("TFrmFundo3"),       QStringLiteral("TFrmFundo4"), QStringLiteral("TFrmFundo5"),
        QStringLiteral("TFrmPesquisaEmpresa"), QStringLiteral("TFrmNumEdCalc"), QStringLiteral("TFrmDateEdCal"),
    };
    return list;
}

bool TFormInterceptor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    if (w->property(kReported).toBool())
        return false;
    w->setProperty(kReported, true);
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    // Qt's own windows (message boxes, file dialogs) are not forms of the module.
    if (cls.startsWith(QLatin1Char('Q')) || exclusionList().contains(cls))  // exact, case-sensitive
        return false;
    TGoogleAnalytics *client = m_client ? m_client : GetGoogleAnalytics();
    if (!client || !client->enabled())
        return false;
    try {
        client->PageView(cls, cls);
    } catch (...) {
        // Analytics never gets in the way of showing a form.
    }
    return false;
}

} // namespace analytics
