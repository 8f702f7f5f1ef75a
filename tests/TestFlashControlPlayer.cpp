// Plays generated movies through the real control in the web engine.
#include "invokexml.h"
#include "testsupport.h"
#include "waituntil.h"

#include "platform/flashcontrol.h"
#include "swfwriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

static QString pageScript(QWebEnginePage *page, const QString &script)
{
    QString result;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        answered = true;
    });
    waitUntil([&] { return answered; }, 5000);
    return result;
}

// Frame 1 calls `function` with the start-up variables "a" and "b" and fixed
// values, then offers "echo", which answers through `echoName`.
static bool writeMovie(const QString &path, const QString &function, const QString &echoName)
{
    SwfWriter swf(QSize(200, 100), 24, Qt::white);
    SwfActions frame;
    frame.addCallback(QStringLiteral("echo"), { QStringLiteral("text") },
                      SwfActions().callExternal(echoName, { SwfValue::variable(QStringLiteral("text")) }));
    frame.callExternal(function, { SwfValue::variable(QStringLiteral("_root.a")),
                                   SwfValue::variable(QStringLiteral("_root.b")),
                                   QStringLiteral("<tag a=\"1\">&'Ж"), 42, 0.75, true, SwfValue::null() });
    frame.stop();
    swf.doAction(frame);
    swf.showFrame();
    return swf.save(path);
}

class TestFlashControlPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsAndAnswers();
    void callBeforeBridgeIsKept();
    void freshPageKeepsVariables();
    void pageStaysOffline();

private:
    QTemporaryDir movies;
    // Would change the page if the player ran the called name as script.
    const QString evaluable = QStringLiteral("(window.evaluated = 'yes', String)");
    QString first;
    QString second;
    QString flashVars;
    QString expectedFirstCall;
};

void TestFlashControlPlayer::initTestCase()
{
    QVERIFY2(!FlashControl::ruffleDirectory().isEmpty(), "Ruffle is missing: run \"npm ci\"");
    QVERIFY(movies.isValid());
    // Movies play only from below the content folder, which is the current one.
    QVERIFY(QDir::setCurrent(movies.path()));
    first = QDir::toNativeSeparators(movies.filePath(QStringLiteral("first movie.swf")));
    second = QDir::toNativeSeparators(movies.filePath(QStringLiteral("second.swf")));
    QVERIFY(writeMovie(first, QStringLiteral("odd name.with dot"), QStringLiteral("echoed")));
    QVERIFY(writeMovie(second, evaluable, QStringLiteral("echoed by second")));

    const QString a = QStringLiteral("Аня Б & co=1");
    const QString b = QStringLiteral("100% %41");
    flashVars = QStringLiteral("a=") + QString::fromLatin1(QUrl::toPercentEncoding(a))
            + QStringLiteral("&b=") + QString::fromLatin1(QUrl::toPercentEncoding(b));
    expectedFirstCall = QStringLiteral("<string>Аня Б &amp; co=1</string><string>100% %41</string>"
                                       "<string>&lt;tag a=&quot;1&quot;&gt;&amp;&apos;Ж</string>"
                                       "<number>42</number><number>0.75</number><true/><null/>");
}

void TestFlashControlPlayer::playsAndAnswers()
{
    FlashControl control(nullptr);
    QVERIFY(control.hasPlayer());
    control.resize(200, 100);
    control.show();
    QStringList calls;
    connect(&control, &FlashControl::FlashCall, this, [&](const QString &request) { calls << request; });

    // As the Flash viewer starts a movie: variables, movie, colour in one go.
    control.dynamicCall("SetFlashVars(QString)", flashVars);
    control.dynamicCall("SetMovie(QString)", first);
    control.dynamicCall("SetBGColor(QString)", QStringLiteral("#ffffff"));
    QVERIFY2(waitUntil([&] { return !calls.isEmpty(); }, 15000), "the movie never called");
    QCOMPARE(calls.first(), invoke(QStringLiteral("odd name.with dot"), expectedFirstCall));

    auto *view = control.findChild<QWebEngineView *>();
    QVERIFY(view);
    QWebEnginePage *page = view->page();

    control.dynamicCall("CallFunction(const QString&)",
                        invoke(QStringLiteral("echo"),
                               QStringLiteral("<string><![CDATA[<flash action=\"resize\" />]]></string>")));
    QVERIFY(waitUntil([&] { return calls.size() >= 2; }, 5000));
    QCOMPARE(calls.at(1), invoke(QStringLiteral("echoed"),
                                 QStringLiteral("<string>&lt;flash action=&quot;resize&quot; /&gt;</string>")));
    // The colour given in the same go did not start the movie twice.
    QVERIFY(!waitUntil([&] { return calls.size() > 2; }, 500));

    // A new colour restarts the playing movie with it.
    control.dynamicCall("SetBGColor(QString)", QStringLiteral("#FF0000"));
    QVERIFY(waitUntil([&] { return calls.size() >= 3; }, 10000));
    QCOMPARE(calls.at(2), calls.first());
    QCOMPARE(pageScript(page, QStringLiteral("document.querySelector('ruffle-player').loadedConfig.backgroundColor")),
             QStringLiteral("#ff0000"));

    // The next movie plays in the same page, with the same variables and colour.
    control.dynamicCall("SetMovie(QString)", second);
    QVERIFY(waitUntil([&] { return calls.size() >= 4; }, 10000));
    QCOMPARE(calls.at(3), invoke(QStringLiteral("(window.evaluated = &apos;yes&apos;, String)"),
                                 expectedFirstCall));
    QCOMPARE(pageScript(page, QStringLiteral("String(window.evaluated)")), QStringLiteral("undefined"));
    QCOMPARE(view->page(), page);
    QCOMPARE(control.findChildren<QWebEngineView *>().size(), 1);
    QCOMPARE(pageScript(page, QStringLiteral("document.querySelectorAll('ruffle-player').length")),
             QStringLiteral("1"));
    QCOMPARE(pageScript(page, QStringLiteral("document.querySelector('ruffle-player').loadedConfig.backgroundColor")),
             QStringLiteral("#ff0000"));
    control.dynamicCall("CallFunction(const QString&)",
                        invoke(QStringLiteral("echo"), QStringLiteral("<string>Ёж</string>")));
    QVERIFY(waitUntil([&] { return calls.size() >= 5; }, 5000));
    QCOMPARE(calls.at(4), invoke(QStringLiteral("echoed by second"), QStringLiteral("<string>Ёж</string>")));

    // An empty path shows nothing.
    control.dynamicCall("SetMovie(QString)", QString());
    QVERIFY(waitUntil([&] {
        return pageScript(page, QStringLiteral("document.querySelectorAll('ruffle-player').length")) == QLatin1String("0");
    }, 5000));
    QCOMPARE(control.movie(), QString());
    QCOMPARE(calls.size(), 5);
}

void TestFlashControlPlayer::callBeforeBridgeIsKept()
{
    FlashControl::setChannelDelayForTesting(2500);
    FlashControl control(nullptr);
    FlashControl::setChannelDelayForTesting(0);
    control.resize(200, 100);
    control.show();
    QStringList calls;
    connect(&control, &FlashControl::FlashCall, this, [&](const QString &request) { calls << request; });

    QElapsedTimer clock;
    clock.start();
    control.dynamicCall("SetFlashVars(QString)", flashVars);
    control.dynamicCall("SetMovie(QString)", first);
    // Made before the page is ready: kept and handed over in order.
    control.dynamicCall("CallFunction(const QString&)",
                        invoke(QStringLiteral("echo"), QStringLiteral("<string>early</string>")));
    QVERIFY(waitUntil([&] { return calls.size() >= 2; }, 15000));
    QVERIFY(clock.elapsed() >= 2400);
    QCOMPARE(calls.at(0), invoke(QStringLiteral("odd name.with dot"), expectedFirstCall));
    QCOMPARE(calls.at(1), invoke(QStringLiteral("echoed"), QStringLiteral("<string>early</string>")));
}

void TestFlashControlPlayer::freshPageKeepsVariables()
{
    FlashControl control(nullptr);
    control.setMoviesPerPage(2);
    control.resize(200, 100);
    control.show();
    QStringList calls;
    connect(&control, &FlashControl::FlashCall, this, [&](const QString &request) { calls << request; });
    auto *view = control.findChild<QWebEngineView *>();
    QVERIFY(view);

    control.dynamicCall("SetFlashVars(QString)", flashVars);
    control.dynamicCall("SetBGColor(QString)", QStringLiteral("#00ff00"));
    QList<QWebEnginePage *> pages;
    const QStringList sequence{ first, second, first };
    for (int i = 0; i < sequence.size(); ++i) {
        control.dynamicCall("SetMovie(QString)", sequence.at(i));
        QVERIFY(waitUntil([&] { return calls.size() > i; }, 15000));
        pages << view->page();
    }
    QCOMPARE(calls.at(2), invoke(QStringLiteral("odd name.with dot"), expectedFirstCall));
    QCOMPARE(pages.at(1), pages.at(0));
    QVERIFY(pages.at(2) != pages.at(0));
    QCOMPARE(control.findChild<QWebEngineView *>(), view);
    QCOMPARE(pageScript(view->page(), QStringLiteral("document.querySelector('ruffle-player').loadedConfig.backgroundColor")),
             QStringLiteral("#00ff00"));

    control.dynamicCall("CallFunction(const QString&)",
                        invoke(QStringLiteral("echo"), QStringLiteral("<string>after</string>")));
    QVERIFY(waitUntil([&] { return calls.size() >= 4; }, 5000));
    QCOMPARE(calls.at(3), invoke(QStringLiteral("echoed"), QStringLiteral("<string>after</string>")));
}

void TestFlashControlPlayer::pageStaysOffline()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            socket->deleteLater();
        }
    });

    FlashControl control(nullptr);
    control.resize(200, 100);
    control.show();
    int calls = 0;
    connect(&control, &FlashControl::FlashCall, this, [&] { ++calls; });
    control.dynamicCall("SetMovie(QString)", first);
    QVERIFY(waitUntil([&] { return calls > 0; }, 15000));

    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    QWebEnginePage *page = control.findChild<QWebEngineView *>()->page();
    page->runJavaScript(QStringLiteral("fetch('%1fetch').catch(() => {});"
                                       "new Image().src = '%1picture';"
                                       "location.href = '%1page';").arg(address));
    QVERIFY(!waitUntil([&] { return connections > 0; }, 1000));
    // Even a load the program itself would start stays local.
    page->load(QUrl(address + QStringLiteral("load")));
    QVERIFY(!waitUntil([&] { return connections > 0; }, 1000));
}

PLAYER_TEST_MAIN(TestFlashControlPlayer)

#include "TestFlashControlPlayer.moc"
