#pragma once
// The form interceptor: an application-wide event filter standing in for the
// form class that reported its own showing.

#include "shell/analytics/GoogleAnalytics.h"

#include <QObject>
#include <QStringList>

namespace analytics {

// Reports a page view every time one of the module's intercepted forms is
// shown (the forms built over the reporting form class: the backdrops, the
// folder picker, the SICONFI account list and two never shown), unless its
// class is on the exclusion list. Class names compare exactly. Every other
// window, Qt's own included, never reports.
class TFormInterceptor : public QObject
{
    Q_OBJECT
public:
    explicit TFormInterceptor(QObject *parent = nullptr);
    // nullptr: the run's client from GetGoogleAnalytics().
    void setClient(TGoogleAnalytics *client) { m_client = client; }
    static const QStringList &exclusionList();
    static const QStringList &interceptedForms();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TGoogleAnalytics *m_client = nullptr;
};

} // namespace analytics
