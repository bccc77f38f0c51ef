#pragma once
// Usage analytics: page-view and event hits to a GA4 measurement endpoint
// ("/g/collect", protocol version 2). Each hit goes out on its own
// short-lived thread; the caller never waits for the network. With no
// property id configured nothing is ever sent.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <functional>
#include <memory>
#include <stdexcept>

namespace w284::ini { class IniFile; }

namespace analytics {

using Params = QList<QPair<QString, QString>>;

struct AnalyticsSettings
{
    QString endpoint = QStringLiteral("https://www.google-analytics.com");
    QString propertyId;             // empty: analytics off
    QString appName = QStringLiteral("W284");
    QString appVersion;
    QString userId;
    QString city;
    QString region;
    QString country = QStringLiteral("Brasil");
    bool firstOpen = false;
};

// Reads ZORV.INI [analytics]: cidade, estado and pais are written with their
// defaults when missing (the entity's city and state, "Brasil"); first_open
// is written "N" when missing and the first-open flag is then set for this
// run. endpoint, property_id and app_name are read only, with the defaults
// of AnalyticsSettings.
AnalyticsSettings LE_CONFIG_ANALYTICS(w284::ini::IniFile &ini, const QString &cidadeEntidade,
                                      const QString &estadoEntidade);

class AnalyticsError : public std::runtime_error
{
public:
    explicit AnalyticsError(const QString &msg) : std::runtime_error(msg.toStdString()), m_msg(msg) {}
    QString message() const { return m_msg; }

private:
    QString m_msg;
};

// One hit waiting to be sent: the event name and its own parameters.
struct Hit
{
    QString eventName;
    QString page;        // dl
    QString title;       // dt
    bool hasPage = false;
    Params eventParams;  // sent as ep.<name>
};

class TGoogleAnalytics
{
public:
    explicit TGoogleAnalytics(const AnalyticsSettings &settings);
    virtual ~TGoogleAnalytics();  // waits 500 ms for hits still on their way

    bool enabled() const { return !m_settings.propertyId.trimmed().isEmpty(); }
    const AnalyticsSettings &settings() const { return m_settings; }
    void setUserId(const QString &id) { m_settings.userId = id; }
    void setAppInfo(const QString &name, const QString &version);
    QString clientId() const { return m_clientId; }
    QString url() const { return m_url; }

    // "Online" test before each hit; the default asks the system's network
    // information and counts an unknown state as online.
    void setOnlineCheck(std::function<bool()> f) { m_online = std::move(f); }

    // The commands. Each throws AnalyticsError when no property id is set.
    void PageView(const QString &page, const QString &title);
    void FormOpen(const QString &formName);
    void FirstVisit(const QString &page, const QString &title);
    void ScreenView(const QString &screenName);
    void Event(const QString &action, const Params &params);
    void Exception(const QString &description, bool isFatal);
    void StartSession(const QString &page, const QString &title);
    void EndSession();

    // The full parameter list of a hit (counter incremented, session flag
    // taken against the last-hit time).
    Params PrepareParams(const Hit &hit);
    static QString encodeQuery(const Params &params);

protected:
    // Sends one GET on a thread of its own; tests may record instead.
    virtual void dispatch(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers);

private:
    void send(const Hit &hit);
    static qint64 nowSecs();

    AnalyticsSettings m_settings;
    QString m_clientId;
    qint64 m_sessionId = 0;
    QString m_platformName;
    QString m_platformVersion;
    QString m_screenResolution;
    QString m_colourDepth;
    QString m_url;
    std::function<bool()> m_online;

    QMutex m_lock;            // guards the counter, the last-hit time and the threads
    qint64 m_hitCounter = 0;
    qint64 m_lastHit = 0;
    QList<QPointer<QThread>> m_threads;
};

// The run's client: set up once from the settings, then shared.
void CONFIGURA_ANALYTICS(const AnalyticsSettings &settings);
TGoogleAnalytics *GetGoogleAnalytics();  // nullptr before CONFIGURA_ANALYTICS
void ENCERRA_ANALYTICS();                // at program end

} // namespace analytics
