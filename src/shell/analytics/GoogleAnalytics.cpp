/*
 * Reads the analytics settings from an INI file, builds measurement hits from them and sends each
 * as a GET request on a thread of its own. The public commands fill a Hit and pass it to send,
 * which fixes the parameter list on the caller's thread, applies the user and online tests, and
 * hands the finished URL to dispatch. The hit counter, the last-hit time and the thread list are
 * shared under one mutex. CONFIGURA_ANALYTICS must run before GetGoogleAnalytics gives a client,
 * and ENCERRA_ANALYTICS destroys that client, waiting briefly for requests still running.
 */
#include "shell/analytics/GoogleAnalytics.h"

#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QScreen>
#include <QSysInfo>

namespace analytics {

AnalyticsSettings LE_CONFIG_ANALYTICS(w284::ini::IniFile &ini, const QString &cidadeEntidade,
                                      const QString &estadoEntidade)
{
    const QString sec = QStringLiteral("analytics");
    AnalyticsSettings s;
    // Writes the default first when the key is missing, then reads the key back, so the file ends
    // up holding a value the user can edit. The try block is per key: a failure on one leaves it
    // empty and the next is still read.
    auto keyWithDefault = [&](const char *key, const QString &def) {
        try {
            if (!ini.valueExists(sec, QLatin1String(key)))
                ini.writeString(sec, QLatin1String(key), def);
            return ini.readString(sec, QLatin1String(key), def);
        } catch (...) {
            return QString();  // an unreadable value is reported empty
        }
    };
    s.city = keyWithDefault("cidade", cidadeEntidade);
    s.region = keyWithDefault("estado", estadoEntidade);
    s.country = keyWithDefault("pais", QStringLiteral("Brasil"));
    try {
        if (!ini.valueExists(sec, QStringLiteral("first_open"))) {
            ini.writeString(sec, QStringLiteral("first_open"), QStringLiteral("N"));
            // Only the run that finds the key missing gets the flag this way. That run stores "N",
            // so the next one takes the other branch and gets false unless the file has been
            // changed to "S".
            s.firstOpen = true;
        } else {
            s.firstOpen = ini.readString(sec, QStringLiteral("first_open")) == QLatin1String("S");
        }
    } catch (...) {
        // A failed read or write counts as a first opening.
        s.firstOpen = true;
    }
    const AnalyticsSettings defaults;
    s.endpoint = ini.readString(sec, QStringLiteral("endpoint"), defaults.endpoint).trimmed();
    // No default is passed here, and trimming makes a value of blanks count as empty, which leaves
    // enabled() false.
    s.propertyId = ini.readString(sec, QStringLiteral("property_id")).trimmed();
    s.appName = ini.readString(sec, QStringLiteral("app_name"), defaults.appName);
    return s;
}

static QString randomClientDigits()
{
    auto *rng = QRandomGenerator::global();
    // The upper limit of bounded is excluded, so the first digit runs from 1 to 7 and the nine
    // that follow from 0 to 8. The result has ten digits and no leading zero.
    QString s = QString::number(rng->bounded(1, 8));
    for (int i = 0; i < 9; ++i)
        s += QString::number(rng->bounded(0, 9));
    return s;
}

qint64 TGoogleAnalytics::nowSecs() { return QDateTime::currentSecsSinceEpoch(); }

TGoogleAnalytics::TGoogleAnalytics(const AnalyticsSettings &settings) : m_settings(settings)
{
    // One clock reading serves both ids: at second 1700000000 the client id is ten random digits,
    // a dot and 1700000000, and the session id is that same number. Both are new for each client
    // object, as nothing stores them.
    const qint64 now = nowSecs();
    m_clientId = randomClientDigits() + QLatin1Char('.') + QString::number(now);
    m_sessionId = now;
    m_platformName = QSysInfo::productType();
    m_platformVersion = QSysInfo::kernelVersion();
    // Without a primary screen both texts stay empty, and PrepareParams still sends them as empty
    // values.
    if (QScreen *scr = QGuiApplication::primaryScreen()) {
        m_screenResolution = QStringLiteral("%1x%2").arg(scr->size().width()).arg(scr->size().height());
        m_colourDepth = QString::number(scr->depth()) + QStringLiteral("-bits");
    }
    QString base = m_settings.endpoint;
    // A base address ending in one or more slashes would otherwise give a doubled slash before the
    // path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    m_url = base + QStringLiteral("/g/collect");
    // The network information is looked up again at each call, so a backend loaded after this
    // constructor still counts. With no backend the answer is online.
    m_online = [] {
        QNetworkInformation *ni = QNetworkInformation::instance();
        if (!ni)
            return true;
        return ni->reachability() != QNetworkInformation::Reachability::Disconnected;
    };
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    // Hits still on their threads get half a second to leave; then they are
    // told to stop, so no thread outlives the client.
    QList<QPointer<QThread>> threads;
    {
        // The list is taken out under the lock and waited on without it, so the mutex is not held
        // during the waits.
        QMutexLocker l(&m_lock);
        threads = m_threads;
        m_threads.clear();
    }
    // One deadline is shared by the whole loop: if the first thread uses 400 ms, the rest have 100
    // ms between them.
    QDeadlineTimer deadline(500);
    for (const QPointer<QThread> &t : threads)
        if (t)
            t->wait(deadline);
    for (const QPointer<QThread> &t : threads) {
        if (t && t->isRunning()) {
            // quit also ends the local event loop inside the thread, after which the request is
            // aborted and the thread function returns.
            t->quit();
            t->wait(2000);
        }
    }
}

void TGoogleAnalytics::setAppInfo(const QString &name, const QString &version)
{
    // The mutex does not cover the settings, so change them on the thread that makes the hits.
    m_settings.appName = name;
    m_settings.appVersion = version;
}

Params TGoogleAnalytics::PrepareParams(const Hit &hit)
{
    qint64 seg = 0;
    bool newSecond = false;
    {
        QMutexLocker l(&m_lock);
        seg = ++m_hitCounter;
        // Compares whole seconds: with the last hit at 1000, another hit at 1000 gives "_ss" 0 and
        // one at 1001 gives 1. The initial last-hit time of 0 makes the first hit give 1.
        newSecond = nowSecs() > m_lastHit;
    }
    Params p;
    auto add = [&p](const QString &n, const QString &v) { p.append({n, v}); };
    add(QStringLiteral("v"), QStringLiteral("2"));
    add(QStringLiteral("tid"), m_settings.propertyId.trimmed());
    add(QStringLiteral("cid"), m_clientId);
    if (!m_settings.userId.isEmpty())
        add(QStringLiteral("uid"), m_settings.userId);
    add(QStringLiteral("ul"), QStringLiteral("pt-br"));
    add(QStringLiteral("sr"), m_screenResolution);
    add(QStringLiteral("uap"), m_platformName);
    add(QStringLiteral("uapv"), m_platformVersion);
    add(QStringLiteral("an"), m_settings.appName + QLatin1Char(' ') + m_settings.appVersion);
    add(QStringLiteral("ds"), QStringLiteral("app"));
    add(QStringLiteral("geoid"), m_settings.city + QLatin1Char(',') + m_settings.region + QLatin1Char(',') + m_settings.country);
    add(QStringLiteral("de"), QStringLiteral("UTF-8"));
    add(QStringLiteral("sd"), m_colourDepth);
    add(QStringLiteral("gtm"), QStringLiteral("9yow45"));
    add(QStringLiteral("uaw"), QStringLiteral("0"));
    add(QStringLiteral("_s"), QStringLiteral("1"));
    add(QStringLiteral("sid"), QString::number(m_sessionId));
    add(QStringLiteral("sct"), QStringLiteral("1"));
    add(QStringLiteral("seg"), QString::number(seg));
    add(QStringLiteral("_ee"), QStringLiteral("1"));
    add(QStringLiteral("_ss"), newSecond ? QStringLiteral("1") : QStringLiteral("0"));
    add(QStringLiteral("en"), hit.eventName);
    if (hit.hasPage) {
        add(QStringLiteral("dl"), hit.page);
        add(QStringLiteral("dt"), hit.title);
    }
    for (const auto &ep : hit.eventParams)
        add(QStringLiteral("ep.") + ep.first, ep.second);
    return p;
}

QString TGoogleAnalytics::encodeQuery(const Params &params)
{
    // Names and values are encoded one by one; encoding the whole URL would
    // also turn the "?" and "&" separators into data.
    QStringList parts;
    for (const auto &kv : params)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(kv.first)) + QLatin1Char('=')
                     + QString::fromLatin1(QUrl::toPercentEncoding(kv.second));
    return parts.join(QLatin1Char('&'));
}

void TGoogleAnalytics::send(const Hit &hit)
{
    if (!enabled())
        throw AnalyticsError(QStringLiteral("Google Property ID \"TID\" não informado!"));
    // The parameters are fixed on the caller's thread, so the counter and the
    // session flag follow the order in which hits were made.
    const Params params = PrepareParams(hit);
    {
        // Set only after PrepareParams has compared against the old time. The counter and this
        // time also advance for hits dropped by the two tests below, so the numbers sent can have
        // gaps.
        QMutexLocker l(&m_lock);
        m_lastHit = nowSecs();
    }
    if (m_settings.userId.trimmed() == QLatin1String("MASTER"))
        return;
    // A hit made while offline is dropped, not queued for later.
    if (m_online && !m_online())
        return;
    const QUrl url(m_url + QLatin1Char('?') + encodeQuery(params), QUrl::StrictMode);
    const QByteArray host = QUrl(m_url).host().toUtf8();
    const QByteArray ua = QStringLiteral("\"%1\";v=\"%2\"").arg(m_settings.appName, m_settings.appVersion).toUtf8();
    const QList<QPair<QByteArray, QByteArray>> headers = {
        {"authority", host},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua", ua},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Linux\""},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
    };
    dispatch(url, headers);
}

void TGoogleAnalytics::dispatch(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    // The URL and headers are captured by value because the caller returns before the request
    // ends. The network manager, reply and loop are created inside the function so that they
    // belong to the new thread.
    QThread *t = QThread::create([url, headers] {
        QNetworkAccessManager nam;
        QNetworkRequest req(url);
        for (const auto &h : headers)
            req.setRawHeader(h.first, h.second);
        // A stalled transfer is aborted after 15 seconds, which also emits finished and so ends
        // the loop below.
        req.setTransferTimeout(15000);
        QNetworkReply *reply = nam.get(req);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // If the reply had already finished, its signal would be gone and the loop would have
        // nothing to end it.
        if (!reply->isFinished())
            loop.exec();
        reply->abort();
        delete reply;  // the answer is not read; errors are of no interest
    });
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    {
        QMutexLocker l(&m_lock);
        // Finished threads delete themselves, which turns their QPointer null; those entries are
        // cleared here so the list does not grow with each hit.
        m_threads.removeAll(QPointer<QThread>());
        m_threads.append(t);
    }
    t->start();
}

void TGoogleAnalytics::PageView(const QString &page, const QString &title)
{
    Hit h{QStringLiteral("page_view"), page, title, true, {}};
    send(h);
}

void TGoogleAnalytics::FormOpen(const QString &formName)
{
    // The title is empty but hasPage is true, so "dt" is still sent, without a value.
    Hit h{QStringLiteral("page_view"), formName, QString(), true, {}};
    send(h);
}

void TGoogleAnalytics::FirstVisit(const QString &page, const QString &title)
{
    Hit h{QStringLiteral("first_visit"), page, title, true, {}};
    send(h);
}

void TGoogleAnalytics::ScreenView(const QString &screenName)
{
    // With hasPage false no "dl" or "dt" goes out; the screen name travels as "ep.screen_name".
    Hit h{QStringLiteral("screen_view"), {}, {}, false,
          {{QStringLiteral("app_name"), m_settings.appName}, {QStringLiteral("screen_name"), screenName}}};
    send(h);
}

void TGoogleAnalytics::Event(const QString &action, const Params &params)
{
    Hit h{action, {}, {}, false, params};
    send(h);
}

void TGoogleAnalytics::Exception(const QString &description, bool isFatal)
{
    Hit h{QStringLiteral("error"), {}, {}, false,
          {{QStringLiteral("description"), description},
           {QStringLiteral("fatal"), isFatal ? QStringLiteral("-1") : QStringLiteral("0")}}};
    send(h);
}

void TGoogleAnalytics::StartSession(const QString &page, const QString &title)
{
    Event(QStringLiteral("session_start"),
          {{QStringLiteral("user_city"), m_settings.city},
           {QStringLiteral("user_region"), m_settings.region},
           {QStringLiteral("user_country"), m_settings.country},
           {QStringLiteral("app_version"), m_settings.appVersion},
           {QStringLiteral("user_login"), m_settings.userId}});
    // The first-visit hit follows the session start, at most once per client. If either hit
    // throws, the flag stays set.
    if (m_settings.firstOpen) {
        FirstVisit(page, title);
        m_settings.firstOpen = false;
    }
}

void TGoogleAnalytics::EndSession()
{
    Event(QStringLiteral("session_end"), {});
    // Lock only after Event has returned: send takes the same non-recursive mutex and would
    // deadlock. The reset must also come last, since send stores the current time; with 0 stored,
    // the next hit is marked with "_ss" 1 again.
    QMutexLocker l(&m_lock);
    m_lastHit = 0;
}

// ------------------------------------------------------------- the run's client

static std::unique_ptr<TGoogleAnalytics> &runClient()
{
    static std::unique_ptr<TGoogleAnalytics> client;
    return client;
}

void CONFIGURA_ANALYTICS(const AnalyticsSettings &settings)
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    // The new client is built before the old one is destroyed. A pointer obtained earlier from
    // GetGoogleAnalytics is invalid afterwards, so fetch it anew for each use.
    runClient() = std::make_unique<TGoogleAnalytics>(settings);
}

TGoogleAnalytics *GetGoogleAnalytics() { return runClient().get(); }

void ENCERRA_ANALYTICS() { runClient().reset(); }

} // namespace analytics
