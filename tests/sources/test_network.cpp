#include "sources/network.h"
#include "support/fixtures.h"
#include "support/loopbackserver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lanternic;
using namespace lanternic::network;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffff;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// qCompress gives a length, then a zlib stream: the stream is a deflate body as is, and its
// raw deflate data, wrapped in a gzip header and trailer, a gzip body.
QByteArray deflated(const QByteArray &data)
{
    return qCompress(data, 9).mid(4);
}

QByteArray gzipped(const QByteArray &data)
{
    const QByteArray zlib = deflated(data);
    QByteArray gzip("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    gzip += zlib.mid(2, zlib.size() - 6);
    for (quint32 word : {crc32(data), quint32(data.size())}) {
        for (int i = 0; i < 4; ++i)
            gzip += char(word >> (8 * i));
    }
    return gzip;
}

} // namespace

class TestNetwork : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<Session> session;

    Response get(const QUrl &url, Session *via = nullptr)
    {
        std::optional<Response> response;
        (via ? via : session.get())->get(url, this, [&](Response r) { response = std::move(r); });
        if (!QTest::qWaitFor([&] { return response.has_value(); }, 20'000))
            qFatal("GET %s never finished", qPrintable(url.toString()));
        return *response;
    }

    static Session::Options quick()
    {
        Session::Options options;
        options.inactivityTimeout = 1s;
        options.transferLimit = 2s;
        return options;
    }

private Q_SLOTS:
    void init()
    {
        server = std::make_unique<LoopbackServer>();
        session = std::make_unique<Session>(quick());
    }

    void cleanup()
    {
        session.reset();
        server.reset();
    }

    void statusClasses_data()
    {
        QTest::addColumn<int>("status");
        for (int status : {200, 204, 304, 404, 503})
            QTest::addRow("%d", status) << status;
    }

    void statusClasses()
    {
        QFETCH(int, status);
        const QByteArray body = status == 204 || status == 304 ? QByteArray() : "answer";
        server->route("/s", {status, body, {}});
        const Response response = get(server->url("/s"));
        QCOMPARE(response.transferFailure, std::nullopt);
        QCOMPARE(response.httpStatus, status);
        QCOMPARE(response.body, body);
        QCOMPARE(server->userAgents(), QList<QByteArray>{"Lanternic/" LANTERNIC_VERSION});
        QVERIFY(response.timing.total > 0us);
    }

    void redirectChains_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("failure");
        QTest::newRow("one") << 1 << QString();
        QTest::newRow("ten") << 10 << QString();
        QTest::newRow("eleven") << 11 << u"Too many redirects"_s;
    }

    void redirectChains()
    {
        QFETCH(int, hops);
        for (int hop = 0; hop < hops; ++hop) {
            const QByteArray next = hop + 1 == hops ? "/end" : "/hop" + QByteArray::number(hop + 1);
            // Relative and absolute locations both.
            const QByteArray location = hop % 2 ? next : server->url(next).toEncoded();
            server->route("/hop" + QByteArray::number(hop), {302, {}, {{"Location", location}}});
        }
        server->route("/end", {200, "arrived", {}});
        const Response response = get(server->url("/hop0"));
        QFETCH(QString, failure);
        QCOMPARE(response.transferFailure.value_or(QString()), failure);
        if (failure.isEmpty()) {
            QCOMPARE(response.body, "arrived");
            QCOMPARE(response.timing.redirects, hops);
        }
    }

    void redirectToAnotherSchemeIsRefused()
    {
        server->route("/ftp", {301, {}, {{"Location", "ftp://127.0.0.1/file"}}});
        server->route("/file", {301, {}, {{"Location", "file:///etc/passwd"}}});
        for (const QByteArray path : {"/ftp", "/file"}) {
            QCOMPARE(get(server->url(path)).transferFailure,
                     u"Redirect to another kind of address refused"_s);
        }
    }

    void tls()
    {
        QTemporaryDir dir;
        const QString certificate = dir.filePath(u"cert.pem"_s);
        const QString key = dir.filePath(u"key.pem"_s);
        QProcess openssl;
        openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                     u"-days"_s, u"1"_s, u"-subj"_s, u"/CN=127.0.0.1"_s,
                                     u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s,
                                     key, u"-out"_s, certificate});
        QVERIFY(openssl.waitForFinished(30'000));
        QCOMPARE(openssl.exitCode(), 0);

        LoopbackServer secure(certificate, key);
        secure.route("/ok", {200, "secret", {}});
        secure.route("/down", {302, {}, {{"Location", server->url("/plain").toEncoded()}}});
        server->route("/plain", {200, "plain", {}});

        // Not trusted by the system's store, so refused; trusted when named.
        QVERIFY(get(secure.url("/ok")).transferFailure.has_value());
        Session::Options options = quick();
        options.caFile = certificate;
        Session trusting(options);
        QCOMPARE(get(secure.url("/ok"), &trusting).body, "secret");
        QCOMPARE(get(secure.url("/down"), &trusting).transferFailure,
                 u"Redirect from https to http refused"_s);
        QVERIFY(server->requests().isEmpty());
    }

    void timeOuts_data()
    {
        QTest::addColumn<LoopbackServer::Response>("response");
        LoopbackServer::Response silent{200, "{}", {}};
        silent.silent = true;
        LoopbackServer::Response stalled{200, "{}", {}};
        stalled.stall = true;
        // One byte every 100 ms is never silent for long, but never ends within the limit.
        LoopbackServer::Response drip{200, QByteArray(1000, 'x'), {}};
        drip.dripMs = 100;
        QTest::newRow("no answer") << silent;
        QTest::newRow("headers, then nothing") << stalled;
        QTest::newRow("drip") << drip;
    }

    void timeOuts()
    {
        QFETCH(LoopbackServer::Response, response);
        server->route("/slow", response);
        QCOMPARE(get(server->url("/slow")).transferFailure, u"The request timed out"_s);
    }

    void bodyCap_data()
    {
        QTest::addColumn<LoopbackServer::Response>("response");
        const QByteArray large(maximumBodySize + 1, ' ');
        LoopbackServer::Response unframed{200, large, {}};
        unframed.contentLength = false;
        QTest::newRow("with a length") << LoopbackServer::Response{200, large, {}};
        QTest::newRow("without a length") << unframed;
        QTest::newRow("deflate bomb")
            << LoopbackServer::Response{200, deflated(large), {{"Content-Encoding", "deflate"}}};
        QTest::newRow("gzip bomb")
            << LoopbackServer::Response{200, gzipped(large), {{"Content-Encoding", "gzip"}}};
    }

    void bodyCap()
    {
        QFETCH(LoopbackServer::Response, response);
        server->route("/large", response);
        const Response got = get(server->url("/large"));
        QCOMPARE(got.transferFailure, u"The response is larger than 16 MiB"_s);
        QVERIFY(got.body.isEmpty());
    }

    void compressedBodiesAreDecoded()
    {
        const QByteArray document = R"({"schema":"lanternic.v1","health":"operational"})";
        server->route("/gz", {200, gzipped(document), {{"Content-Encoding", "gzip"}}});
        QCOMPARE(get(server->url("/gz")).body, document);
    }

    void resetMidBody()
    {
        LoopbackServer::Response response{200, QByteArray(4000, 'x'), {}};
        response.reset = true;
        server->route("/reset", response);
        const Response got = get(server->url("/reset"));
        QVERIFY(got.transferFailure.has_value());
        QCOMPARE(got.httpStatus, std::nullopt);
    }

    void connectionRefused()
    {
        const Response response = get(QUrl(u"http://127.0.0.1:1/"_s));
        QVERIFY2(response.transferFailure->contains(u"Couldn't connect"_s),
                 qPrintable(*response.transferFailure));
    }

    void loopbackHostsKeepTheirNames()
    {
        server->route("/proxy/status.example.com", {200, "widget", {}});
        Session via(loopback(u"status.example.com"_s, server->port()));
        QCOMPARE(get(QUrl(u"https://status.example.com/proxy/status.example.com"_s), &via).body,
                 "widget");
        QCOMPARE(server->hosts(),
                 QList<QByteArray>{"status.example.com:" + QByteArray::number(server->port())});
    }

    void manyInFlightOneAborted()
    {
        server->route("/feed", {200, "ok", {}, false, 100});
        int answered = 0;
        bool abortedAnswered = false;
        auto *doomed = new QObject;
        for (int i = 0; i < 60; ++i)
            session->get(server->url("/feed?" + QByteArray::number(i)), this,
                         [&](Response r) { answered += r.body == "ok"; });
        session->get(server->url("/feed?doomed"), doomed,
                     [&](Response) { abortedAnswered = true; });
        QCOMPARE(session->transfersInFlight(), 61);
        delete doomed;
        QCOMPARE(session->transfersInFlight(), 60);
        QTRY_COMPARE_WITH_TIMEOUT(answered, 60, 10'000);
        QTest::qWait(200);
        QVERIFY(!abortedAnswered);
        QCOMPARE(session->transfersInFlight(), 0);
    }

    void destroyingTheSessionAbortsEverything()
    {
        LoopbackServer::Response silent;
        silent.silent = true;
        server->route("/silent", silent);
        bool answered = false;
        QObject context;
        for (int i = 0; i < 5; ++i)
            session->get(server->url("/silent"), &context, [&](Response) { answered = true; });
        QTRY_COMPARE(server->requests().size(), 5);
        session.reset();
        QVERIFY(context.children().isEmpty());
        QTest::qWait(100);
        QVERIFY(!answered);
    }

    void systemProxyPerUrl()
    {
        const QByteArray savedProxy = qgetenv("http_proxy"), savedNoProxy = qgetenv("no_proxy");
        qputenv("http_proxy", server->url("").toEncoded());
        qputenv("no_proxy", "direct.example");
        server->route("http://status.example.com/x", {200, "via the proxy", {}});
        server->route("/y", {200, "direct", {}});
        Session via(loopback(u"direct.example"_s, server->port()));
        const Response proxied = get(QUrl(u"http://status.example.com/x"_s), &via);
        const Response direct = get(QUrl(u"http://direct.example/y"_s), &via);
        qputenv("http_proxy", savedProxy);
        qputenv("no_proxy", savedNoProxy);
        QCOMPARE(proxied.body, "via the proxy");
        QCOMPARE(direct.body, "direct");
    }

    void proxies_data()
    {
        QTest::addColumn<QNetworkProxy>("proxy");
        QTest::addColumn<QByteArray>("curl");
        QTest::newRow("none") << QNetworkProxy(QNetworkProxy::NoProxy) << QByteArray();
        QTest::newRow("http") << QNetworkProxy(QNetworkProxy::HttpProxy, u"proxy.lan"_s, 3128)
                              << QByteArray("http://proxy.lan:3128");
        QTest::newRow("socks with a user")
            << QNetworkProxy(QNetworkProxy::Socks5Proxy, u"s.lan"_s, 1080, u"me"_s, u"p@ss"_s)
            << QByteArray("socks5h://me:p%40ss@s.lan:1080");
    }

    void proxies()
    {
        QFETCH(QNetworkProxy, proxy);
        QTEST(curlProxyFor(proxy), "curl");
    }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "test_network.moc"
