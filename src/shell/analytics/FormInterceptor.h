#pragma once
// The form interceptor: an application-wide event filter standing in for the
// form class that reported its own showing.

#include "shell/analytics/GoogleAnalytics.h"

#include <QObject>
#include <QStringList>

namespace analytics {

// Reports a page view the first time each top-level form of the module is
// shown. Forms of the exclusion list (exact class names) and Qt's own
// windows never report.
class TFormInterceptor : public QObject
{
    Q_OBJECT
public:
    explicit TFormInterceptor(QObject *parent = nullptr);
    // nullptr: the run's client from GetGoogleAnalytics().
    void setClient(TGoogleAnalytics *client) { m_client = client; }
    static const QStringList &exclusionList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TGoogleAnalytics *m_client = nullptr;
};

} // namespace analytics
