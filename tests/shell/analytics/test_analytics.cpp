/*
 * Checks the analytics client at two depths: once over a real loopback socket, to see the request
 * as it leaves, and otherwise through RecordingClient, which stops at the finished URL. The
 * interceptor tests put an application-wide event filter over small dialogs and look at which
 * shows become page views. The last test follows the settings through a configuration file across
 * successive reads. The online check is replaced wherever hits are attempted, so the results don't
 * depend on the machine's network.
 */
#include "platform/ini/IniFile.h"
#include "shell/analytics/FormInterceptor.h"
#include "shell/analytics/GoogleAnalytics.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace analytics;

namespace {

AnalyticsSettings testSettings(const QString &endpoint)
{
    AnalyticsSettings s;
    s.endpoint = endpoint;
    s.propertyId = QStringLiteral("G-TEST123");
    s.appName = QStringLiteral("W284");
    s.appVersion = QStringLiteral("8.0.0.0");
    s.city = QStringLiteral("São Bento");
    s.region = QStringLiteral("MS");
    s.country = QStringLiteral("Brasil");
    return s;
}

// Accepts one connection on loopback and returns the request line's target.
QString receiveOneRequest(QTcpServer &server, int timeoutMs, QByteArray *wholeRequest = nullptr)
{
    // The timeout applies to this wait and again to the read loop below, so a call can take about
    // twice timeoutMs. An empty result means that no connection came or that the request line had
    // no second word.
    if (!server.waitForNewConnection(timeoutMs))
        return QString();
    QTcpSocket *sock = server.nextPendingConnection();
    QByteArray req;
    QElapsedTimer t;
    t.start();
    // Reads until the blank line that ends the headers, as they may arrive in several pieces; the
    // waits of 100 ms let the elapsed time be checked in between.
    while (!req.contains("\r\n\r\n") && t.elapsed() < timeoutMs) {
        if (sock->waitForReadyRead(100))
            req += sock->readAll();
    }
    sock->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    sock->waitForBytesWritten(1000);
    sock->disconnectFromHost();
    if (wholeRequest)
        *wholeRequest = req;
    // The request line splits at spaces into method, target and version, so index 1 holds the path
    // with its query.
    const QList<QByteArray> first = req.left(req.indexOf("\r\n")).split(' ');
    return first.size() >= 2 ? QString::fromLatin1(first.at(1)) : QString();
}

TEST(Analytics, PageViewReachesCollectEndpointWithItsQuery)
{
    QTcpServer server;
    // No port is given, so the system picks a free one; the endpoint can be built only after
    // listen() succeeds.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString endpoint = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    QByteArray request;
    QString target;
    {
        TGoogleAnalytics ga(testSettings(endpoint));
        ga.setOnlineCheck([] { return true; });
        ga.PageView(QStringLiteral("TfrmOpenDiretorio"), QStringLiteral("TfrmOpenDiretorio"));
        // Received while the client is still alive. Neither this test nor the helper runs the
        // event loop, so the client has to get the hit out without help from here.
        target = receiveOneRequest(server, 5000, &request);
    }
    ASSERT_FALSE(target.isEmpty());
    const QUrl url(target);
    EXPECT_EQ(url.path(), "/g/collect");
    const QUrlQuery q(url);
    QStringList names;
    for (const auto &kv : q.queryItems())
        names << kv.first;
    // Compares the names in the order sent, so a parameter added, dropped, repeated or moved fails
    // here.
    EXPECT_EQ(names.join(','), "v,tid,cid,ul,sr,uap,uapv,an,ds,geoid,de,sd,gtm,uaw,_s,sid,sct,seg,_ee,_ss,en,dl,dt");
    auto val = [&](const char *n) { return q.queryItemValue(QLatin1String(n), QUrl::FullyDecoded); };
    EXPECT_EQ(val("v"), "2");
    EXPECT_EQ(val("tid"), "G-TEST123");
    EXPECT_EQ(val("en"), "page_view");
    EXPECT_EQ(val("dl"), "TfrmOpenDiretorio");
    EXPECT_EQ(val("dt"), "TfrmOpenDiretorio");
    EXPECT_EQ(val("an"), "W284 8.0.0.0");
    EXPECT_EQ(val("geoid"), "São Bento,MS,Brasil");
    EXPECT_EQ(val("seg"), "1");
    EXPECT_EQ(val("_ss"), "1");
    EXPECT_EQ(val("ul"), "pt-br");
    // Ten digits, the first from 1 to 7 and the others from 0 to 8, then a dot and a number. The
    // session id must equal the part after the dot: with cid 1234567801.1700000000, sid is
    // 1700000000.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-7][0-8]{9}\\.\\d+$")).match(val("cid")).hasMatch()) << val("cid").toStdString();
    EXPECT_EQ(val("sid"), val("cid").section('.', 1));
    EXPECT_TRUE(request.contains("sec-fetch-mode: no-cors")) << request.constData();
}

// Records the URLs instead of sending them.
class RecordingClient : public TGoogleAnalytics
{
public:
    using TGoogleAnalytics::TGoogleAnalytics;
    QList<QUrl> urls;

protected:
    // Only the sending step is replaced, so the counters, the refusals and the building of the URL
    // are still the real client's. The headers are dropped.
    void dispatch(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &) override { urls << url; }
};

// Decodes the value fully, so the tests compare plain text; a name that is not in the query gives
// a null string.
QString param(const QUrl &u, const char *n)
{
    return QUrlQuery(u).queryItemValue(QLatin1String(n), QUrl::FullyDecoded);
}

// The hit counter goes from 1 to 2 within one client, and the session flag, 1 on a first hit,
// falls to 0 on the second.
TEST(Analytics, CounterSessionFlagAndEventParameters)
{
    RecordingClient ga(testSettings(QStringLiteral("https://collect.example")));
    ga.setOnlineCheck([] { return true; });
    ga.PageView(QStringLiteral("A"), QStringLiteral("A"));
    ga.PageView(QStringLiteral("B"), QStringLiteral("B"));  // same second
    ga.Exception(QStringLiteral("falha & erro"), true);
    ASSERT_EQ(ga.urls.size(), 3);
    EXPECT_EQ(ga.urls[0].host(), "collect.example");
    EXPECT_EQ(param(ga.urls[0], "seg"), "1");
    EXPECT_EQ(param(ga.urls[1], "seg"), "2");
    EXPECT_EQ(param(ga.urls[1], "_ss"), "0");
    EXPECT_EQ(param(ga.urls[2], "en"), "error");
    // The ampersand has to be escaped in the URL, or the value would end at "falha " and the rest
    // would be read as another parameter.
    EXPECT_EQ(param(ga.urls[2], "ep.description"), "falha & erro");
    // A true fatal flag travels as -1, not as 1.
    EXPECT_EQ(param(ga.urls[2], "ep.fatal"), "-1");
    EXPECT_TRUE(param(ga.urls[2], "dl").isNull());

    ga.setUserId(QStringLiteral("MASTER"));
    ga.PageView(QStringLiteral("C"), QStringLiteral("C"));
    // The user is changed back before going offline, so only the online check can hold back page
    // D.
    ga.setUserId(QStringLiteral("ana"));
    ga.setOnlineCheck([] { return false; });
    ga.PageView(QStringLiteral("D"), QStringLiteral("D"));
    EXPECT_EQ(ga.urls.size(), 3);  // neither MASTER nor offline hits leave
}

TEST(Analytics, StartSessionSendsFirstVisitOnlyOnce)
{
    AnalyticsSettings s = testSettings(QStringLiteral("https://collect.example"));
    s.firstOpen = true;
    s.userId = QStringLiteral("ana");
    RecordingClient ga(s);
    ga.setOnlineCheck([] { return true; });
    ga.StartSession(QStringLiteral("Principal"), QStringLiteral("Principal"));
    ga.StartSession(QStringLiteral("Principal"), QStringLiteral("Principal"));
    // Two calls give three hits: session_start and first_visit from the first, session_start alone
    // from the second. The client therefore drops its first-open state after using it.
    ASSERT_EQ(ga.urls.size(), 3);
    EXPECT_EQ(param(ga.urls[0], "en"), "session_start");
    EXPECT_EQ(param(ga.urls[0], "uid"), "ana");
    EXPECT_EQ(param(ga.urls[0], "ep.user_country"), "Brasil");
    EXPECT_EQ(param(ga.urls[1], "en"), "first_visit");
    EXPECT_EQ(param(ga.urls[2], "en"), "session_start");
}

// The three dialogs differ only in name, so any difference in how the interceptor treats them
// comes from the class name. Q_OBJECT gives each its own meta-object name; without it className()
// would answer QDialog. Being declared in a .cpp, they need the .moc include at the end.
class TFrmTesteA : public QDialog { Q_OBJECT };
class TFListasiconfi : public QDialog { Q_OBJECT };
class TFrmFundo3 : public QDialog { Q_OBJECT };

TEST(Analytics, NoPropertyIdMeansNoHit)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    AnalyticsSettings s = testSettings(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    // Blanks alone count as no property id.
    s.propertyId = QStringLiteral("  ");
    TGoogleAnalytics ga(s);
    ga.setOnlineCheck([] { return true; });
    EXPECT_FALSE(ga.enabled());
    try {
        ga.PageView(QStringLiteral("X"), QStringLiteral("X"));
        FAIL() << "a hit without property id must be refused";
    } catch (const AnalyticsError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Google Property ID \"TID\" não informado!"));
    }

    // Through the interceptor a form simply shows, and nothing is sent.
    TFormInterceptor interceptor;
    // This client throws on PageView, as just seen, so showing the form also proves that the error
    // does not escape from the event filter.
    interceptor.setClient(&ga);
    qApp->installEventFilter(&interceptor);
    TFListasiconfi form;
    form.show();
    QApplication::processEvents();
    form.hide();
    qApp->removeEventFilter(&interceptor);
    // A pass always waits the full 300 ms, giving a stray hit time to arrive.
    EXPECT_FALSE(server.waitForNewConnection(300));
}

TEST(Analytics, InterceptorReportsEachShowOfTheInterceptedFormsOnly)
{
    RecordingClient ga(testSettings(QStringLiteral("https://collect.example")));
    ga.setOnlineCheck([] { return true; });
    TFormInterceptor interceptor;
    interceptor.setClient(&ga);
    qApp->installEventFilter(&interceptor);
    {
        TFrmTesteA plain;        // a form of the platform's class: never reports
        TFListasiconfi lista;    // built over the reporting class
        TFrmFundo3 backdrop;     // built over it too, but excluded
        for (QDialog *d : std::initializer_list<QDialog *>{&plain, &lista, &backdrop}) {
            d->show();
            d->hide();
        }
        lista.show();  // shown again: reported again
        // Lets queued events be handled while the dialogs still exist and the filter is still
        // installed.
        QApplication::processEvents();
    }
    qApp->removeEventFilter(&interceptor);
    QStringList pages;
    for (const QUrl &u : ga.urls)
        pages << param(u, "dl");
    // Three dialogs shown once and one of them shown again make four shows, of which only the two
    // of TFListasiconfi are reported.
    EXPECT_EQ(pages.join(','), "TFListasiconfi,TFListasiconfi");
}

TEST(Analytics, SettingsFromConfigurationFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZORV.INI"));
    {
        w284::ini::IniFile ini(path);
        ini.writeString(QStringLiteral("analytics"), QStringLiteral("pais"), QStringLiteral("Portugal"));
        ini.writeString(QStringLiteral("analytics"), QStringLiteral("property_id"), QStringLiteral("G-ABC"));
    }
    w284::ini::IniFile ini(path);
    // Country and property id are already in the file and are taken from there; city and region
    // are not, so the arguments supply them, and the city is also written back.
    AnalyticsSettings s = LE_CONFIG_ANALYTICS(ini, QStringLiteral("Campo Grande"), QStringLiteral("MS"));
    EXPECT_EQ(s.city, "Campo Grande");
    EXPECT_EQ(s.region, "MS");
    EXPECT_EQ(s.country, "Portugal");
    EXPECT_EQ(s.propertyId, "G-ABC");
    EXPECT_TRUE(s.firstOpen);  // first run: written "N", flag set for this run
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("first_open")), "N");
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("cidade")), "Campo Grande");

    w284::ini::IniFile again(path);
    // The first read left "N" in the file, so a second run is no longer a first one; writing "S"
    // turns the flag on again.
    EXPECT_FALSE(LE_CONFIG_ANALYTICS(again, QString(), QString()).firstOpen);
    again.writeString(QStringLiteral("analytics"), QStringLiteral("first_open"), QStringLiteral("S"));
    EXPECT_TRUE(LE_CONFIG_ANALYTICS(again, QString(), QString()).firstOpen);

    AnalyticsSettings none = LE_CONFIG_ANALYTICS(again, QString(), QString());
    // The file still supplies G-ABC, so the id has to be cleared by hand to test the disabled
    // client.
    none.propertyId.clear();
    EXPECT_FALSE(TGoogleAnalytics(none).enabled());
}

} // namespace

#include "test_analytics.moc"
