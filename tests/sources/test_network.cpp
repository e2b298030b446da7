#include "sources/network.h"
#include "support/fixtures.h"
#include "support/loopbackserver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <zlib.h>

using namespace lanternic;
using namespace lanternic::network;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// qCompress gives a length, then a zlib stream, whose raw deflate data, wrapped in a gzip
// header and trailer, is a gzip body.
QByteArray gzipped(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9);
    QByteArray gzip("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    gzip += zlib.mid(6, zlib.size() - 10);
    const auto crc =
        quint32(::crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    for (quint32 word : {crc, quint32(data.size())}) {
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
        options.firstByteTimeout = 500ms;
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

    void answers_data()
    {
        QTest::addColumn<LoopbackServer::Response>("response");
        QTest::addColumn<QByteArray>("body"); // as the caller gets it
        for (int status : {200, 204, 304, 404, 503}) {
            const QByteArray body = status == 204 || status == 304 ? QByteArray() : "answer";
            QTest::addRow("%d", status) << LoopbackServer::Response{status, body, {}} << body;
        }
        const QByteArray document = R"({"schema":"lanternic.v1","health":"operational"})";
        QTest::newRow("gzip") << LoopbackServer::Response{200,
                                                          gzipped(document),
                                                          {{"Content-Encoding", "gzip"}}}
                              << document;
    }

    void answers()
    {
        QFETCH(LoopbackServer::Response, response);
        server->route("/s", response);
        const Response got = get(server->url("/s"));
        QCOMPARE(got.transferFailure, std::nullopt);
        QCOMPARE(got.httpStatus, response.status);
        QTEST(got.body, "body");
        QCOMPARE(server->userAgents(), QList<QByteArray>{"Lanternic/" LANTERNIC_VERSION});
        QVERIFY(got.timing.total > 0us);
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

    // A POST goes as given, and its answer is the first one: a redirect is not followed.
    void postsAreDeliveredWhereAddressed()
    {
        server->route("/in", {302, {}, {{"Location", server->url("/elsewhere").toEncoded()}}});
        std::optional<Response> response;
        session->post(server->url("/in"), "{\"a\":1}",
                      {{"Content-Type", "application/json"}, {"X-Evil", "a\r\nInjected: yes"}},
                      this, [&](Response r) { response = std::move(r); });
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->httpStatus, 302);
        QCOMPARE(server->received().size(), 1);
        const LoopbackServer::Request &request = server->received().first();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.body, "{\"a\":1}");
        QCOMPARE(request.header("content-type"), "application/json");
        QCOMPARE(request.header("injected"), QByteArray());
        QCOMPARE(request.header("x-evil"), QByteArray());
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

    void failures_data()
    {
        QTest::addColumn<LoopbackServer::Response>("response");
        QTest::addColumn<QString>("failure"); // how it begins
        LoopbackServer::Response silent{200, "{}", {}},
            stalled = silent, drip{200, {}, {}},
            unframed{200, QByteArray(maximumBodySize + 1, ' '), {}},
            reset{200, QByteArray(4000, 'x'), {}};
        silent.silent = true;
        stalled.stall = true;
        // One byte every 100 ms is never silent for long, but never ends within the limit.
        drip.body = QByteArray(1000, 'x');
        drip.dripMs = 100;
        unframed.contentLength = false;
        reset.reset = true;
        const QString late = u"The request timed out"_s,
                      large = u"The response is larger than 16 MiB"_s;
        QTest::newRow("no answer") << silent << u"No answer within 0.5 s"_s;
        QTest::newRow("headers, then nothing") << stalled << late;
        QTest::newRow("drip") << drip << late;
        QTest::newRow("too large, with a length")
            << LoopbackServer::Response{200, unframed.body, {}} << large;
        QTest::newRow("too large, without") << unframed << large;
        QTest::newRow("gzip bomb")
            << LoopbackServer::Response{200, gzipped(unframed.body), {{"Content-Encoding", "gzip"}}}
            << large;
        QTest::newRow("reset mid-body") << reset << u"transfer closed"_s;
        for (const char *location : {"ftp://127.0.0.1/file", "file:///etc/passwd"}) {
            QTest::addRow("redirect to %s", location)
                << LoopbackServer::Response{301, {}, {{"Location", location}}}
                << u"Redirect to another kind of address refused"_s;
        }
    }

    void failures()
    {
        QFETCH(LoopbackServer::Response, response);
        server->route("/f", response);
        const Response got = get(server->url("/f"));
        QFETCH(QString, failure);
        QVERIFY2(got.transferFailure.value_or(QString()).startsWith(failure),
                 qPrintable(got.transferFailure.value_or(u"no failure"_s)));
        QVERIFY(got.body.isEmpty());
    }

    void addressRules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("scope");
        const struct {
            const char *address;
            AddressScope scope;
        } rows[] = {
            {"169.254.169.254", AddressScope::linkLocal},
            {"::ffff:169.254.169.254", AddressScope::linkLocal},
            {"fe80::1", AddressScope::linkLocal},
            {"febf::1", AddressScope::linkLocal},
            {"127.0.0.2", AddressScope::loopback},
            {"::1", AddressScope::loopback},
            {"0.0.0.0", AddressScope::loopback},
            {"10.1.2.3", AddressScope::privateUse},
            {"172.31.0.1", AddressScope::privateUse},
            {"192.168.1.1", AddressScope::privateUse},
            {"100.64.0.1", AddressScope::privateUse},
            {"fd00::1", AddressScope::privateUse},
            {"172.32.0.1", AddressScope::publicUse},
            {"169.255.0.1", AddressScope::publicUse},
            {"fec0::1", AddressScope::publicUse},
            {"2606:4700::1", AddressScope::publicUse},
        };
        for (const auto &[address, scope] : rows)
            QTest::newRow(address) << QString::fromLatin1(address) << int(scope);
    }

    void addressRules()
    {
        QFETCH(QString, address);
        QFETCH(int, scope);
        QCOMPARE(int(scopeOf(QHostAddress(address))), scope);
        const auto to = AddressScope(scope);
        // Link-local never; a private or loopback address as configured, or after a redirect
        // from one, but never after a redirect from a public one.
        QCOMPARE(connectionRefusal(to, std::nullopt).has_value(), to == AddressScope::linkLocal);
        QCOMPARE(connectionRefusal(to, AddressScope::privateUse).has_value(),
                 to == AddressScope::linkLocal);
        QCOMPARE(connectionRefusal(to, AddressScope::publicUse).has_value(),
                 to != AddressScope::publicUse);
    }

    // Run only inside a network namespace that has nothing but loopback (the isolated ctest
    // entry), so that not a packet could leave the machine were the rule broken.
    void redirectsNeverReachLinkLocalAddresses()
    {
        if (!qEnvironmentVariableIsSet("LANTERNIC_ISOLATED_NETWORK"))
            QSKIP("needs a network namespace of its own");
        for (const char *location :
             {"http://169.254.169.254/latest/meta-data/", "http://[fe80::1]/"}) {
            server->route("/moved", {302, {}, {{"Location", location}}});
            const Response got = get(server->url("/moved"));
            QCOMPARE(got.transferFailure, u"Link-local address refused"_s);
            QCOMPARE(got.timing.redirects, 1);
        }
    }

    // A page on a public address that redirects to a name on loopback is refused even when a
    // connection to that name is already open for reuse, and no byte of its answer is used.
    void reusedConnectionsAreCheckedToo()
    {
        if (!qEnvironmentVariableIsSet("LANTERNIC_ISOLATED_NETWORK"))
            QSKIP("needs a network namespace of its own");
        LoopbackServer::Response kept{200, "ok", {}};
        kept.keepAlive = true;
        server->route("/ok.json", kept);
        kept.body = "secret";
        server->route("/secret.json", kept);
        LoopbackServer publicServer(QHostAddress(u"203.0.113.7"_s));
        const QByteArray loop = "http://loop.example:" + QByteArray::number(server->port());
        publicServer.route("/redir", {302, {}, {{"Location", loop + "/secret.json"}}});
        const QUrl redirecting(u"http://public.example:%1/redir"_s.arg(publicServer.port()));

        QCOMPARE(get(QUrl::fromEncoded(loop + "/ok.json")).body, "ok");
        const Response got = get(redirecting);
        QCOMPARE(got.transferFailure, u"Redirect from a public to a private address refused"_s);
        QVERIFY(got.body.isEmpty());
        QCOMPARE(server->requests(), QList<QByteArray>{"/ok.json"});
        QCOMPARE(get(QUrl::fromEncoded(loop + "/ok.json")).body, "ok");
    }

    void transfersEndWithTheirContext()
    {
        server->route("/feed", {200, "ok", {}, false, 100});
        int answered = 0;
        auto *doomed = new QObject;
        // More than one turn of the event loop takes at once: the rest are taken at the next.
        for (int i = 0; i < 100; ++i)
            session->get(server->url("/feed?" + QByteArray::number(i)), this,
                         [&](Response r) { answered += r.body == "ok"; });
        session->get(server->url("/feed?doomed"), doomed, [&](Response) { answered += 1000; });
        QCOMPARE(session->transfersInFlight(), 101);
        delete doomed;
        QCOMPARE(session->transfersInFlight(), 100);
        QTRY_COMPARE_WITH_TIMEOUT(answered, 100, 10'000);

        // Destroying the session aborts whatever is still open, without answers.
        LoopbackServer::Response silent;
        silent.silent = true;
        server->route("/silent", silent);
        QObject context;
        for (int i = 0; i < 5; ++i)
            session->get(server->url("/silent"), &context, [&](Response) { answered = -1; });
        QTRY_COMPARE(server->requests().size(), 105);
        session.reset();
        QVERIFY(context.children().isEmpty());
        QTest::qWait(100);
        QCOMPARE(answered, 100);
    }

    // While another transfer runs, a finished GET's handle serves the next one: nothing of
    // what it did before goes with it.
    void handlesServeAgainAsNew()
    {
        LoopbackServer::Response held{200, QByteArray(1000, 'x'), {}};
        held.dripMs = 100;
        server->route("/held", held);
        session->get(server->url("/held"), this, [](Response) {});
        server->route("/large", {200, QByteArray(maximumBodySize + 1, ' '), {}});
        server->route("/hop", {302, {}, {{"Location", "/ok"}}});
        server->route("/ok", {200, "ok", {}});

        QVERIFY(get(server->url("/large")).transferFailure);
        const Response afterLarge = get(server->url("/ok"));
        QCOMPARE(afterLarge.transferFailure, std::nullopt);
        QCOMPARE(afterLarge.body, "ok");
        QCOMPARE(get(server->url("/hop")).timing.redirects, 1);
        QCOMPARE(get(server->url("/ok")).timing.redirects, 0);
        std::optional<Response> posted;
        session->post(server->url("/ok"), "{}", {{"X-Once", "1"}}, this,
                      [&](Response r) { posted = std::move(r); });
        QTRY_VERIFY(posted.has_value());
        QCOMPARE(get(server->url("/ok")).body, "ok");
        const LoopbackServer::Request &last = server->received().last();
        QCOMPARE(last.method, "GET");
        QCOMPARE(last.header("x-once"), QByteArray());
        QCOMPARE(session->transfersInFlight(), 1);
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
        // Loopback hosts keep their names on the way.
        QCOMPARE(server->hosts().last(), "direct.example:" + QByteArray::number(server->port()));
    }

    void proxyCredentialsAreEscaped()
    {
        const QNetworkProxy socks(QNetworkProxy::Socks5Proxy, u"s.lan"_s, 1080, u"me"_s, u"p@ss"_s);
        QCOMPARE(curlProxyFor(socks), "socks5h://me:p%40ss@s.lan:1080");
    }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "test_network.moc"
