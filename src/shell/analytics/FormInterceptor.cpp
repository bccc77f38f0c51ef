#include "shell/analytics/FormInterceptor.h"

#include <QEvent>
#include <QWidget>

namespace analytics {

TFormInterceptor::TFormInterceptor(QObject *parent) : QObject(parent) {}

const QStringList &TFormInterceptor::exclusionList()
{
    // The module's wait form, backdrops and entity picker; the family's other
    // modules add their own forms, which this module does not contain.
    static const QStringList list = {
        QStringLiteral("TfrmAguardeVista"), QStringLiteral("TFrmFundo"),  QStringLiteral("TFrmFundo2"),
        QStringLiteral("TFrmFundo3"),       QStringLiteral("TFrmFundo4"), QStringLiteral("TFrmFundo5"),
        QStringLiteral("TFrmPesquisaEmpresa"),
    };
    return list;
}

const QStringList &TFormInterceptor::interceptedForms()
{
    static const QStringList list = {
        QStringLiteral("TFrmFundo"),         QStringLiteral("TFrmFundo2"),     QStringLiteral("TFrmFundo3"),
        QStringLiteral("TFrmFundo4"),        QStringLiteral("TFrmFundo5"),     QStringLiteral("TfrmAppException"),
        QStringLiteral("TfrmQVNModulo"),     QStringLiteral("TfrmOpenDiretorio"), QStringLiteral("TFListasiconfi"),
    };
    return list;
}

bool TFormInterceptor::eventFilter(QObject *watched, QEvent *event)
{
    // A window the system shows again (restored from the task bar) is not a
    // new showing of the form.
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
        return false;
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    if (!interceptedForms().contains(cls) || exclusionList().contains(cls))  // exact, case-sensitive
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
