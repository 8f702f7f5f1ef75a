// Plays generated movies through the real control in the web engine.
#include "invokexml.h"
#include "pagescript.h"
#include "testsupport.h"
#include "waituntil.h"

#include "testmovies.h"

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

// Drives the control the way a host does, through dynamicCall, and compares the requests that come
// back in its FlashCall signal. The movies are generated into a temporary folder, which
// initTestCase makes the current folder before a test plays anything. Requests reach the tests
// through the event loop, so a test waits with waitUntil until a request or a page state appears,
// and checks that something stays away by letting such a wait run out. Where the signal alone
// proves too little, pageScript asks the page itself. SwfActions is registered as a metatype here
// because relativeNames takes its movies from a data table.
Q_DECLARE_METATYPE(SwfActions)

// A control shown at the test stage's size, and the requests of its movie.
class ShownControl
{
public:
    // Requests are split into strings as they arrive, so the tests compare lists such as "echoed",
    // "for a" and not XML text.
    ShownControl()
    {
        control.resize(testStage);
        control.show();
        QObject::connect(&control, &FlashControl::FlashCall, [this](const QString &request) {
            calls << invokeStrings(request);
        });
    }

    // The variables go in before the movie, because its first frame may already read them.
    void play(const QString &movie, const QString &flashVars = QString())
    {
        control.dynamicCall("SetFlashVars(QString)", flashVars);
        control.dynamicCall("SetMovie(QString)", QDir::toNativeSeparators(movie));
    }
    // The request is invoke XML that names a callback the movie has registered, such as "echo".
    void call(const QString &request) { control.dynamicCall("CallFunction(const QString&)", request); }
    // Waits for a request of the movie to the host's function `name`.
    bool waitForCall(const QString &name, int milliseconds = 15000)
    {
        // Looks through all the calls stored so far, so a call that came before the wait also ends
        // it at once. For the same reason it cannot wait for a second call to the same function.
        return waitUntil([&] { return callTo(name) >= 0; }, milliseconds);
    }
    // Gives the index of the first call to `name`, or -1 if there is none. With the calls
    // "started" and "echoed" stored, "echoed" gives 1.
    int callTo(const QString &name) const
    {
        for (int i = 0; i < calls.size(); ++i) {
            // value(0) gives an empty string for a request without strings, where at(0) would be
            // out of range.
            if (calls.at(i).value(0) == name)
                return i;
        }
        return -1;
    }
    // Needs a view to exist, so the tests ask for it once the movie has called. Ask again after a
    // change of movie, as the control may have moved to another page by then.
    QWebEnginePage *page() const { return control.findChild<QWebEngineView *>()->page(); }

    FlashControl control{ nullptr };
    // One entry for each request in order of arrival: the function's name, then its arguments.
    QList<QStringList> calls;
};

// Frame 1 calls `function` with the start-up variables "a" and "b" and fixed
// values, then offers "echo", which answers through `echoName`.
static bool writeMovie(const QString &path, const QString &function, const QString &echoName)
{
    SwfWriter swf(QSize(200, 100), 24, Qt::white);
    SwfActions frame;
    // The callback is registered before the movie calls out, so a host that has seen the first
    // call can rely on "echo" being there.
    frame.addCallback(QStringLiteral("echo"), { QStringLiteral("text") },
                      SwfActions().callExternal(echoName, { SwfValue::variable(QStringLiteral("text")) }));
    // The start-up variables are read as members of _root. The fixed values cover one case each:
    // text with XML's special characters and a Cyrillic letter, an integer, a fraction, a boolean
    // and null. Their XML form is spelled out in expectedFirstCall, so both must change together.
    frame.callExternal(function, { SwfValue::variable(QStringLiteral("_root.a")),
                                   SwfValue::variable(QStringLiteral("_root.b")),
                                   QStringLiteral("<tag a=\"1\">&'Ж"), 42, 0.75, true, SwfValue::null() });
    frame.stop();
    swf.doAction(frame);
    swf.showFrame();
    // A failed save is only returned, so callers have to check the result.
    return swf.save(path);
}

// Qt Test runs the slots in the order of their declaration, initTestCase first, and takes the rows
// of a test from the slot with the same name and "_data". The members below are filled once and
// then only read, so each test can also run alone.
class TestFlashControlPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsAndAnswers();
    void callBeforeBridgeIsKept();
    void freshPageKeepsVariables();
    void pageStaysOffline();
    void relativeNames_data();
    void relativeNames();
    void readsOnlyTheContent_data();
    void readsOnlyTheContent();
    void javascriptUrlIsDropped();
    void answerWithinTheCall();
    void textsKeptWhole();
    void controlsShareOneRenderer();

private:
    // Holds all generated movies and is deleted with its contents when the test object goes.
    QTemporaryDir movies;
    // Would change the page if the player ran the called name as script.
    const QString evaluable = QStringLiteral("(window.evaluated = 'yes', String)");
    QString first;
    QString second;
    QString flashVars;
    // The arguments of the first call of both movies, which differ only in the names they call.
    QString expectedFirstCall;
};

void TestFlashControlPlayer::initTestCase()
{
    // A failure in this function makes Qt Test skip all the tests, so a missing player is reported
    // once and not as a row of timeouts.
    QVERIFY2(!FlashControl::ruffleDirectory().isEmpty(), "Ruffle is missing: run \"npm ci\"");
    QVERIFY(movies.isValid());
    // Movies play only from below the content folder, which is the current one.
    QVERIFY(QDir::setCurrent(movies.path()));
    // The space in the file name has to survive the way from a native path to the page.
    first = QDir::toNativeSeparators(movies.filePath(QStringLiteral("first movie.swf")));
    second = QDir::toNativeSeparators(movies.filePath(QStringLiteral("second.swf")));
    // A space and a dot make this no plain identifier, so the call arrives only if the name is
    // passed on as it stands.
    QVERIFY(writeMovie(first, QStringLiteral("odd name.with dot"), QStringLiteral("echoed")));
    QVERIFY(writeMovie(second, evaluable, QStringLiteral("echoed by second")));

    // "&" and "=" also separate the variables from each other, so this value stays in one piece
    // only if it is encoded here and decoded after the split.
    const QString a = QStringLiteral("Аня Б & co=1");
    // Shows a second decoding: encoded, "%41" becomes "%2541"; decoded once it is "%41" again,
    // decoded twice it would be "A".
    const QString b = QStringLiteral("100% %41");
    flashVars = QStringLiteral("a=") + QString::fromLatin1(QUrl::toPercentEncoding(a))
            + QStringLiteral("&b=") + QString::fromLatin1(QUrl::toPercentEncoding(b));
    // The arguments in the order writeMovie passes them: a, b, the fixed text, 42, 0.75, true and
    // null. In the texts all five special characters of XML are escaped, quotes and apostrophes
    // too.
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
    // Keeps the raw XML, unlike ShownControl, because this test also checks types and escaping.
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

    // The text goes in as CDATA and comes back with escapes. Both stand for the same string, so
    // the movie got the markup as plain text.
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
    // The restart shows as a third call, since the first frame runs again.
    QVERIFY(waitUntil([&] { return calls.size() >= 3; }, 10000));
    // The same arguments as at first, so the variables outlived the restart although they were not
    // set again.
    QCOMPARE(calls.at(2), calls.first());
    // Given as "#FF0000" and read back in lower case.
    QCOMPARE(pageScript(page, QStringLiteral("document.querySelector('ruffle-player').loadedConfig.backgroundColor")),
             QStringLiteral("#ff0000"));

    // The next movie plays in the same page, with the same variables and colour.
    control.dynamicCall("SetMovie(QString)", second);
    QVERIFY(waitUntil([&] { return calls.size() >= 4; }, 10000));
    // The apostrophes of `evaluable` are expected in their escaped form, as the name stands in the
    // XML.
    QCOMPARE(calls.at(3), invoke(QStringLiteral("(window.evaluated = &apos;yes&apos;, String)"),
                                 expectedFirstCall));
    // String() turns a missing variable into the text "undefined". Had the name been evaluated as
    // script, this would be "yes".
    QCOMPARE(pageScript(page, QStringLiteral("String(window.evaluated)")), QStringLiteral("undefined"));
    // The same page object and a single view: the movie was exchanged inside the page, with no new
    // page loaded.
    QCOMPARE(view->page(), page);
    QCOMPARE(control.findChildren<QWebEngineView *>().size(), 1);
    // The first movie's last frame covered the second's start, and then went.
    QVERIFY(waitUntil([&] {
        // Two players may stand in the page during the change. The wait has to come before the
        // next check, because querySelector takes the first player it finds, which could still be
        // the old one.
        return pageScript(page, QStringLiteral("document.querySelectorAll('ruffle-player').length")) == QLatin1String("1");
    }, 5000));
    QCOMPARE(pageScript(page, QStringLiteral("document.querySelector('ruffle-player').loadedConfig.backgroundColor")),
             QStringLiteral("#ff0000"));
    control.dynamicCall("CallFunction(const QString&)",
                        invoke(QStringLiteral("echo"), QStringLiteral("<string>Ёж</string>")));
    QVERIFY(waitUntil([&] { return calls.size() >= 5; }, 5000));
    // The name tells which movie answered: the first one would have called "echoed".
    QCOMPARE(calls.at(4), invoke(QStringLiteral("echoed by second"), QStringLiteral("<string>Ёж</string>")));

    // An empty path shows nothing.
    control.dynamicCall("SetMovie(QString)", QString());
    // With no movie, the last player element leaves the page as well.
    QVERIFY(waitUntil([&] {
        return pageScript(page, QStringLiteral("document.querySelectorAll('ruffle-player').length")) == QLatin1String("0");
    }, 5000));
    QCOMPARE(control.movie(), QString());
    // Still five calls, so clearing the path did not start a movie again.
    QCOMPARE(calls.size(), 5);
}

void TestFlashControlPlayer::callBeforeBridgeIsKept()
{
    // The delay is a static setting that is taken up while a control is built. It is therefore set
    // just before the constructor and put back to 0 right after it, so that controls built later
    // are not slowed down.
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
    // Proves that the calls really had to wait. The delay can begin while the control is built,
    // before the clock starts, so 100 of the 2500 milliseconds are allowed for that.
    QVERIFY(clock.elapsed() >= 2400);
    // The movie's own call comes first, though the host's call was made before the movie had
    // started.
    QCOMPARE(calls.at(0), invoke(QStringLiteral("odd name.with dot"), expectedFirstCall));
    QCOMPARE(calls.at(1), invoke(QStringLiteral("echoed"), QStringLiteral("<string>early</string>")));
}

void TestFlashControlPlayer::freshPageKeepsVariables()
{
    FlashControl control(nullptr);
    // With two movies to a page, the first two of the sequence share one and the third needs a
    // fresh one.
    control.setMoviesPerPage(2);
    control.resize(200, 100);
    control.show();
    QStringList calls;
    connect(&control, &FlashControl::FlashCall, this, [&](const QString &request) { calls << request; });
    // The old page shows in its own view until the fresh one has its movie.
    const auto onePage = [&control]() -> QWebEnginePage * {
        // Gives null while the old and the fresh view exist side by side, so a wait for it ends
        // only when the change of page is complete.
        const auto views = control.findChildren<QWebEngineView *>();
        return views.size() == 1 ? views.first()->page() : nullptr;
    };

    control.dynamicCall("SetFlashVars(QString)", flashVars);
    control.dynamicCall("SetBGColor(QString)", QStringLiteral("#00ff00"));
    QList<QWebEnginePage *> pages;
    const QStringList sequence{ first, second, first };
    for (int i = 0; i < sequence.size(); ++i) {
        control.dynamicCall("SetMovie(QString)", sequence.at(i));
        // Each movie calls once when it starts, so the movie at index i has started when there are
        // i + 1 calls: one for i = 0, three for i = 2.
        QVERIFY(waitUntil([&] { return calls.size() > i && onePage(); }, 15000));
        pages << onePage();
    }
    // The variables were set once, before the first movie, and still reach the movie in the fresh
    // page.
    QCOMPARE(calls.at(2), invoke(QStringLiteral("odd name.with dot"), expectedFirstCall));
    QCOMPARE(pages.at(1), pages.at(0));
    // Only the addresses are compared, as the old page may be gone by now. They cannot coincide,
    // because the old page still exists while the fresh one gets its movie.
    QVERIFY(pages.at(2) != pages.at(0));
    // The colour too was set only once and has to be handed to the fresh page.
    QCOMPARE(pageScript(pages.at(2), QStringLiteral("document.querySelector('ruffle-player').loadedConfig.backgroundColor")),
             QStringLiteral("#00ff00"));

    // The call has to reach the movie in the fresh page, not go to the page that was replaced.
    control.dynamicCall("CallFunction(const QString&)",
                        invoke(QStringLiteral("echo"), QStringLiteral("<string>after</string>")));
    QVERIFY(waitUntil([&] { return calls.size() >= 4; }, 5000));
    QCOMPARE(calls.at(3), invoke(QStringLiteral("echoed"), QStringLiteral("<string>after</string>")));
}

void TestFlashControlPlayer::pageStaysOffline()
{
    // A server on this machine that only counts. Listening without a port number lets the system
    // pick a free one, which serverPort() gives below.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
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
    // The movie has to be playing first. Otherwise the silence checked below could just mean that
    // the page was not ready.
    QVERIFY(waitUntil([&] { return calls > 0; }, 15000));

    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    QWebEnginePage *page = control.findChild<QWebEngineView *>()->page();
    // Three ways out of a page: a fetch, a picture and a navigation. arg() fills in every %1, so
    // their paths end in "fetch", "picture" and "page". The catch keeps the refused fetch from
    // ending as an unhandled rejection.
    page->runJavaScript(QStringLiteral("fetch('%1fetch').catch(() => {});"
                                       "new Image().src = '%1picture';"
                                       "location.href = '%1page';").arg(address));
    // The wait is expected to run out, so this line takes a full second when all is well.
    QVERIFY(!waitUntil([&] { return connections > 0; }, 1000));
    // Even a load the program itself would start stays local.
    page->load(QUrl(address + QStringLiteral("load")));
    QVERIFY(!waitUntil([&] { return connections > 0; }, 1000));
}

void TestFlashControlPlayer::relativeNames_data()
{
    // Each row carries the actions of the movie's first frame and the text that "report" must
    // bring.
    QTest::addColumn<SwfActions>("frame");
    QTest::addColumn<QString>("expected");

    const SwfValue holder = SwfValue::variable(QStringLiteral("_root.holder"));
    // Makes the empty clip that the rows below load into, at depth 1. Rows that start from
    // makeHolder copy it first, so it stays the same for the next row.
    const SwfActions makeHolder = SwfActions().evaluate(SwfValue::variable(QStringLiteral("_root")).method(
            QStringLiteral("createEmptyMovieClip"), { QStringLiteral("holder"), 1 }));
    // Builds an onEnterFrame handler that reports the variable at `path` once it is no longer
    // undefined. The handler then sets itself to null, or it would report again on each frame.
    const auto reportWhenSet = [](const QString &path) {
        // Checked every frame, as the variables arrive later.
        return SwfActions().setVariable(
                QStringLiteral("_root.onEnterFrame"),
                SwfValue::function({}, SwfActions().ifThen(
                        SwfValue::variable(path) != SwfValue::undefined(),
                        SwfActions()
                                .callExternal(QStringLiteral("report"), { SwfValue::variable(path) })
                                .setVariable(QStringLiteral("_root.onEnterFrame"), SwfValue::null()))));
    };

    // The sub-movie reports itself from its first frame.
    QTest::newRow("loadMovie")
            << SwfActions(makeHolder).evaluate(holder.method(QStringLiteral("loadMovie"), { QStringLiteral("child.swf") }))
            << "child";
    // Loads into a level of its own, so this row needs no holder clip.
    QTest::newRow("loadMovieNum") << SwfActions().getUrl(QStringLiteral("child.swf"), QStringLiteral("_level1")) << "child";
    // The loader is kept in a variable of _root, so it still exists while the clip loads.
    QTest::newRow("MovieClipLoader")
            << SwfActions(makeHolder)
                       .setVariable(QStringLiteral("_root.loader"), SwfValue::construct(QStringLiteral("MovieClipLoader")))
                       .evaluate(SwfValue::variable(QStringLiteral("_root.loader"))
                                         .method(QStringLiteral("loadClip"), { QStringLiteral("child.swf"), holder }))
            << "child";
    // The variables are set on the clip that loads them, so "text" turns up as _root.holder.text.
    QTest::newRow("loadVariables")
            << SwfActions(makeHolder)
                       .evaluate(holder.method(QStringLiteral("loadVariables"), { QStringLiteral("data/words.txt") }))
                       .append(reportWhenSet(QStringLiteral("_root.holder.text")))
            << "Ёжик в тумане";
    // Here the LoadVars object takes the variables itself, so the path is _root.words.text.
    QTest::newRow("LoadVars")
            << SwfActions()
                       .setVariable(QStringLiteral("_root.words"), SwfValue::construct(QStringLiteral("LoadVars")))
                       .evaluate(SwfValue::variable(QStringLiteral("_root.words"))
                                         .method(QStringLiteral("load"), { QStringLiteral("data/words.txt") }))
                       .append(reportWhenSet(QStringLiteral("_root.words.text")))
            << "Ёжик в тумане";
}

// A material's sub-movies and texts lie beside its movie, not beside the player.
void TestFlashControlPlayer::relativeNames()
{
    QFETCH(SwfActions, frame);
    QFETCH(QString, expected);

    // Each row has a folder of its own, such as "material loadMovie". A name looked up in the
    // current folder, one level higher, would find no child.swf.
    const QString folder = movies.filePath(QStringLiteral("material %1").arg(QTest::currentDataTag()));
    QVERIFY(saveMovie(folder + QStringLiteral("/movie.swf"), frame));
    // The sub-movie uses the same function name as the rows with variables, so one check at the
    // end serves all rows.
    QVERIFY(saveMovie(folder + QStringLiteral("/child.swf"),
                      SwfActions().callExternal(QStringLiteral("report"), { QStringLiteral("child") })));
    // Written as UTF-8. The "&n=1" ends the first variable, so "text" must arrive without it.
    writeFile(folder + QStringLiteral("/data/words.txt"), QStringLiteral("text=Ёжик в тумане&n=1").toUtf8());

    ShownControl shown;
    shown.play(folder + QStringLiteral("/movie.swf"));
    QVERIFY2(shown.waitForCall(QStringLiteral("report")), "nothing was loaded");
    QCOMPARE(shown.calls.at(shown.callTo(QStringLiteral("report"))), (QStringList{ "report", expected }));
}

void TestFlashControlPlayer::readsOnlyTheContent_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("read");

    // The words between @ signs stand for folders that are known only when the test runs; the test
    // replaces them.
    QTest::newRow("beside the movie") << "words.txt" << true;
    QTest::newRow("elsewhere below the content folder by a file URL") << "@CONTENT@/other/words.txt" << true;
    QTest::newRow("in the player's folder") << "@PLAYER@/package.json" << true;
    QTest::newRow("outside by a file URL") << "@OUTSIDE@/words.txt" << false;
    QTest::newRow("outside by a relative name") << "@OUTSIDE_RELATIVE@/words.txt" << false;
}

// A movie may read the content and the player, and nothing else on the disk.
void TestFlashControlPlayer::readsOnlyTheContent()
{
    QFETCH(QString, url);
    QFETCH(bool, read);

    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString folder = movies.filePath(QStringLiteral("reading"));
    // A file with the same content lies in all three places, so a failed load outside means a
    // refusal and not a missing file.
    for (const QString &path : { folder + "/words.txt", movies.filePath("other/words.txt"), outside.filePath("words.txt") })
        writeFile(path, "text=secret");
    url.replace("@CONTENT@", QUrl::fromLocalFile(movies.path()).toString());
    url.replace("@PLAYER@", QUrl::fromLocalFile(FlashControl::ruffleDirectory()).toString());
    url.replace("@OUTSIDE@", QUrl::fromLocalFile(outside.path()).toString());
    // The closing @ keeps this placeholder apart from "@OUTSIDE@", so the replacement before it
    // leaves this one whole. The path climbs out of the movie's folder with "..".
    url.replace("@OUTSIDE_RELATIVE@", QDir(folder).relativeFilePath(outside.path()));

    // Reports whether the load succeeded.
    SwfActions frame;
    // onLoad is set before load() is called, so the result cannot be missed. String(ok) sends it
    // as text, "true" or "false", which the last check compares.
    frame.setVariable(QStringLiteral("_root.words"), SwfValue::construct(QStringLiteral("LoadVars")))
            .setVariable(QStringLiteral("_root.words.onLoad"),
                         SwfValue::function({ QStringLiteral("ok") },
                                            SwfActions().callExternal(QStringLiteral("report"),
                                                                      { SwfValue::call(QStringLiteral("String"),
                                                                                       { SwfValue::variable(QStringLiteral("ok")) }) })))
            .evaluate(SwfValue::variable(QStringLiteral("_root.words")).method(QStringLiteral("load"), { url }));
    QVERIFY(saveMovie(folder + QStringLiteral("/movie.swf"), frame));

    ShownControl shown;
    shown.play(folder + QStringLiteral("/movie.swf"));
    QVERIFY(shown.waitForCall(QStringLiteral("report")));
    // The report comes in both cases, so a refused file is told from a movie that never ran.
    QCOMPARE(shown.calls.at(shown.callTo(QStringLiteral("report"))).value(1), read ? "true" : "false");
}

// The page's policy would stop the script too; the page drops the URL before.
void TestFlashControlPlayer::javascriptUrlIsDropped()
{
    const QString movie = movies.filePath(QStringLiteral("javascript/movie.swf"));
    SwfActions frame;
    // The callback tries a plain URL and one with a leading space and mixed case, each for a
    // different target. "went" comes after both, so the host knows that they have been tried.
    frame.addCallback(QStringLiteral("go"), {},
                      SwfActions()
                              .getUrl(QStringLiteral("javascript:window.ran = 1"), QStringLiteral("_self"))
                              .getUrl(QStringLiteral(" JavaScript:window.ran = 2"), QStringLiteral("_blank"))
                              .callExternal(QStringLiteral("went")))
            .callExternal(QStringLiteral("started"));
    QVERIFY(saveMovie(movie, frame));

    ShownControl shown;
    shown.play(movie);
    QVERIFY(shown.waitForCall(QStringLiteral("started")));
    // The listener has to be in the page before "go" is called, or a refusal would go uncounted.
    pageScript(shown.page(), QStringLiteral("window.refused = 0; document.addEventListener("
                                            "'securitypolicyviolation', () => ++window.refused);"));
    shown.call(invoke(QStringLiteral("go"), QString()));
    QVERIFY(shown.waitForCall(QStringLiteral("went"), 5000));
    // A refusal by the policy comes as an event after the attempt.
    QVERIFY(!waitUntil([&] { return pageScript(shown.page(), QStringLiteral("String(window.refused)")) != "0"; }, 1000));
    // Neither script ran. Together with the count of 0 above, this shows that the URLs were
    // dropped before the policy had to refuse them.
    QCOMPARE(pageScript(shown.page(), QStringLiteral("String(window.ran)")), QStringLiteral("undefined"));
}

// The ActiveX control's host answered inside the movie's call: a movie that
// asks and draws at once must find the answer there.
void TestFlashControlPlayer::answerWithinTheCall()
{
    const QString movie = movies.filePath(QStringLiteral("answer/movie.swf"));
    // The answer is itself a request: it calls the movie's callback with "1". The same text serves
    // as the instant answer and as the host's own.
    const QString answer = invoke(QStringLiteral("getFirstScreenVisible"), QStringLiteral("<string>1</string>"));
    SwfActions frame;
    // The callback stores the answer and counts how often it is called. The movie asks through
    // "flashToShell" and calls "drawn" in the very next action, so "drawn" carries "1" only if the
    // callback ran before the asking call returned.
    frame.setVariable(QStringLiteral("_root.answers"), 0)
            .addCallback(QStringLiteral("getFirstScreenVisible"), { QStringLiteral("v") },
                         SwfActions()
                                 .setVariable(QStringLiteral("_root.answer"), SwfValue::variable(QStringLiteral("v")))
                                 .setVariable(QStringLiteral("_root.answers"),
                                              SwfValue::variable(QStringLiteral("_root.answers")) + 1))
            .addCallback(QStringLiteral("count"), {},
                         SwfActions().callExternal(QStringLiteral("counted"),
                                                   { SwfValue::variable(QStringLiteral("_root.answers")) }))
            .callExternal(QStringLiteral("flashToShell"), { QStringLiteral("<shell action=\"getFirstScreenVisible\" />") })
            .callExternal(QStringLiteral("drawn"), { SwfValue::variable(QStringLiteral("_root.answer")) });
    QVERIFY(saveMovie(movie, frame));

    ShownControl shown;
    // Has to be set before the movie plays, because the movie asks in its first frame. "shell" and
    // "getFirstScreenVisible" are the element and the action of the request it sends.
    shown.control.setInstantAnswer(QStringLiteral("shell"), QStringLiteral("getFirstScreenVisible"), answer);
    // The host answers too, as the Flash viewer does while it handles the request.
    connect(&shown.control, &FlashControl::FlashCall, this, [&](const QString &request) {
        if (invokeStrings(request).value(0) == QLatin1String("flashToShell"))
            shown.call(answer);
    });
    shown.play(movie);
    QVERIFY(shown.waitForCall(QStringLiteral("drawn")));
    QCOMPARE(shown.calls.at(shown.callTo(QStringLiteral("drawn"))), (QStringList{ "drawn", "1" }));

    // Asks the movie for its count afterwards, when the host's own answer has been given too.
    shown.call(invoke(QStringLiteral("count"), QString()));
    QVERIFY(shown.waitForCall(QStringLiteral("counted"), 5000));
    // The count is 1 and not 2, so the host's answer did not reach the movie a second time after
    // the instant one.
    QCOMPARE(shown.calls.at(shown.callTo(QStringLiteral("counted"))),
             (QStringList{ "counted", "1" }));
}

// Flash text fields end lines with CR: a text keeps it both ways; what XML
// cannot hold at all becomes U+FFFD, and the request still arrives.
void TestFlashControlPlayer::textsKeptWhole()
{
    const QString movie = movies.filePath(QStringLiteral("texts/movie.swf"));
    SwfActions frame;
    // Holds a lone CR, a CR LF pair, a control character and U+FFFE. The literal is split before
    // the "d" because a \x escape takes every hex digit that follows: "\x01d" would be the single
    // character U+001D.
    frame.append(echoCallback())
            .callExternal(QStringLiteral("report"), { QStringLiteral("a\rb\r\nc\x01" "d\uFFFEe") });
    QVERIFY(saveMovie(movie, frame));

    ShownControl shown;
    shown.play(movie);
    QVERIFY(shown.waitForCall(QStringLiteral("report")));
    // The two characters that XML cannot hold are replaced one for one, and the line ends stay as
    // they were.
    QCOMPARE(shown.calls.at(shown.callTo(QStringLiteral("report"))),
             (QStringList{ "report", QStringLiteral("a\rb\r\nc\uFFFDd\uFFFDe") }));

    // The CRs are written as &#13; because an XML parser turns a bare CR, or a CR LF pair, into a
    // single LF.
    shown.call(invoke(QStringLiteral("echo"), QStringLiteral("<string>x&#13;y&#13;\nz</string>")));
    QVERIFY(shown.waitForCall(QStringLiteral("echoed"), 5000));
    QCOMPARE(shown.calls.at(shown.callTo(QStringLiteral("echoed"))), (QStringList{ "echoed", "x\ry\r\nz" }));
}

// One renderer for every control, and still each control talks to its own movie.
void TestFlashControlPlayer::controlsShareOneRenderer()
{
    const QString movie = movies.filePath(QStringLiteral("shared/movie.swf"));
    QVERIFY(saveMovie(movie, SwfActions(echoCallback()).callExternal(QStringLiteral("started"))));
    ShownControl a;
    ShownControl b;
    a.play(movie);
    b.play(movie);
    QVERIFY(a.waitForCall(QStringLiteral("started")));
    QVERIFY(b.waitForCall(QStringLiteral("started")));
    // The pid is 0 while a page has no renderer process, and two zeros would pass the comparison
    // below.
    QVERIFY(a.page()->renderProcessPid() > 0);
    QCOMPARE(a.page()->renderProcessPid(), b.page()->renderProcessPid());

    a.call(invoke(QStringLiteral("echo"), QStringLiteral("<string>for a</string>")));
    b.call(invoke(QStringLiteral("echo"), QStringLiteral("<string>for b</string>")));
    QVERIFY(a.waitForCall(QStringLiteral("echoed"), 5000));
    QVERIFY(b.waitForCall(QStringLiteral("echoed"), 5000));
    // Each movie makes two calls, "started" and "echoed", four together. A fifth would mean that a
    // request had reached both movies.
    QVERIFY(!waitUntil([&] { return a.calls.size() + b.calls.size() > 4; }, 500));
    QCOMPARE(a.calls.last(), (QStringList{ "echoed", "for a" }));
    QCOMPARE(b.calls.last(), (QStringList{ "echoed", "for b" }));
}

PLAYER_TEST_MAIN(TestFlashControlPlayer)

#include "TestFlashControlPlayer.moc"
