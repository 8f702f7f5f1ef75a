// A material's movie played by the real control: the start-up variables arrive
// decoded, a result reaches the markbook, and texts for the movie reach it.
#include "invokexml.h"
#include "testmovies.h"
#include "testsupport.h"
#include "waituntil.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "shell/windowhard.h"
#include "swfwriter.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QDomDocument>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <QWebEngineView>

namespace {

// Holds what an encoded variable list can trip over: letters outside ASCII, a space, the
// separators & and =, a lone percent sign, and %41, which would turn into A if the text were
// decoded once too often. It also names the pupil's directory.
const QString pupilName = QStringLiteral("Аня Б & co=100% %41");

// The string arguments of an invoke request the control delivered.
QStringList strings(const QString &request)
{
    QDomDocument document;
    // A request that does not parse leaves the document empty; the element lookups then give null
    // elements and the result is an empty list, so the caller's comparison fails without a crash.
    document.setContent(request);
    QStringList texts;
    for (QDomElement string = document.documentElement().firstChildElement("arguments").firstChildElement("string");
         !string.isNull(); string = string.nextSiblingElement("string"))
        texts << string.text();
    return texts;
}

// Frame 1 reports its start-up variables, then saves a result; texts sent
// to it come back through "echo".
bool writeMovie(const QString &path)
{
    SwfWriter swf(QSize(200, 100), 24, Qt::white);
    SwfActions frame;
    // The callback is registered before anything is reported, so the movie can already take texts
    // by the time the test sees its result.
    frame.addCallback(QStringLiteral("send2flash"), { QStringLiteral("text") },
                      SwfActions().callExternal(QStringLiteral("echo"), { SwfValue::variable(QStringLiteral("text")) }));
    QList<SwfValue> variables;
    // The order of these names is the order of the arguments in "report", and the expected list in
    // movieTalksWithTheMaterial() follows it.
    for (const char *name : { "bgcolor", "param", "history", "type", "caption", "user" })
        variables << SwfValue::variable(QStringLiteral("_root.") + QLatin1String(name));
    frame.callExternal(QStringLiteral("report"), variables);
    // The result's content is escaped markup: once the request is parsed, &lt;done/&gt; must be
    // stored as the plain text <done/>.
    frame.callExternal(QStringLiteral("flashToShell"),
                       { QStringLiteral("<shell action=\"save\"><result mark=\"0.9\">&lt;done/&gt;</result></shell>") });
    frame.stop();
    swf.doAction(frame);
    swf.showFrame();
    return swf.save(path);
}

} // namespace

// Plays generated movies inside real containers. initTestCase() writes the materials and fills the
// global models and pupil directory that the later tests use, so nothing here works without it.
// The tests also share the global firstScreenVisible, and those that depend on it set it before
// they open a movie.
class TestViewerPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void movieTalksWithTheMaterial();
    void firstScreenAnsweredInTheCall_data();
    void firstScreenAnsweredInTheCall();
    void firstScreenAnswerFollowsTheFlag();
    void resultWithCharactersXmlCannotHold();
    void escapeInTheMovieClosesTheFrame();

private:
    // The material's container, loaded and shown, and its movie's control.
    FlashControl *open(ViewerObject &container, const QString &id);

    // Also the working directory during the tests: the data/ paths are relative to it. The
    // directory is deleted together with this object.
    QTemporaryDir root;
};

void TestViewerPlayer::initTestCase()
{
    // No main window here: the movie's navigation connections have no receiver.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
    // A skip in initTestCase() skips the whole class, so a machine without the player reports
    // skipped tests and not failed ones.
    if (FlashControl::ruffleDirectory().isEmpty())
        QSKIP("Ruffle is missing: run \"npm ci\"");
    QVERIFY(root.isValid());
    // Must come before the first writeFile(), whose relative paths would otherwise land in the
    // directory the test was started from.
    QVERIFY(QDir::setCurrent(root.path()));
    writeFile("data/content.xml",
              QStringLiteral("<content><chapter id=\"1\" caption=\"Звуки\" startpage=\"1\">"
                             "<object id=\"test_a\" caption=\"Проверка «Звуки» &amp; буквы\" type=\"con\" path=\"\"/>"
                             "</chapter></content>").toUtf8());
    // Both marks start at -1.0, so a later 0.9 or 0.5 can only come from a movie's result. The
    // history of test_a contains & and =, which must reach the movie as part of one value.
    writeFile("pupils/" + pupilName + "/markbook.xml",
              "<markbook><chapter caption=\"Звуки\"><object caption=\"Проверка\" mark=\"-1.0\" id=\"test_a\">"
              "a=1&amp;b=2</object><object caption=\"Слова\" mark=\"-1.0\" id=\"test_b\"></object>"
              "</chapter></markbook>");
    // The text inside the media element is what the movie gets as "param", there as a full native
    // path within the material's directory. The space and the Cyrillic letters test its encoding.
    writeFile("data/objects/test_a/normal.xml",
              "<object><media file=\"movie.swf\">data/задание 1.xml</media></object>");
    QVERIFY(writeMovie(root.filePath("data/objects/test_a/movie.swf")));
    // The first screen: the movie asks for the flag and draws from the answer at once.
    SwfActions firstScreen;
    // Shared by the frame itself and by the "ask" callback, so the first question and a later one
    // are the same request.
    const SwfActions ask = SwfActions().callExternal(QStringLiteral("flashToShell"),
                                                     { QStringLiteral("<shell action=\"getFirstScreenVisible\"/>") });
    // The answer comes back through this callback, which stores it in _root.first. It has to be
    // registered before the question is asked: "drawn" and "asked" report the variable right after
    // the question, so an answer that came after the call would be too late for them.
    firstScreen.addCallback(QStringLiteral("getFirstScreenVisible"), { QStringLiteral("v") },
                            SwfActions().setVariable(QStringLiteral("_root.first"), SwfValue::variable(QStringLiteral("v"))))
            .addCallback(QStringLiteral("ask"), {},
                         SwfActions(ask).callExternal(QStringLiteral("asked"),
                                                      { SwfValue::variable(QStringLiteral("_root.first")) }))
            .append(ask)
            .callExternal(QStringLiteral("drawn"), { SwfValue::variable(QStringLiteral("_root.first")) });
    writeFile("data/objects/first_screen/normal.xml", "<object><media file=\"movie.swf\"/></object>");
    QVERIFY(saveMovie(root.filePath("data/objects/first_screen/movie.swf"), firstScreen));
    // A result whose history holds characters XML cannot hold, and a carriage return.
    writeFile("data/objects/test_b/normal.xml", "<object><media file=\"movie.swf\"/></object>");
    QVERIFY(saveMovie(root.filePath("data/objects/test_b/movie.swf"),
                      SwfActions().callExternal(QStringLiteral("flashToShell"),
                                                { QStringLiteral("<shell action=\"save\"><result mark=\"0.5\">"
                                                                 "a\x01" "b\uFFFEc\r\nd</result></shell>") })));
    // The models are created last, when the content file, the markbook and the pupil's directory
    // are in place.
    pupilDir = QDir(root.filePath("pupils/" + pupilName));
    contentModel = new ContentModel(nullptr);
    markbookModel = new MarkbookModel(nullptr);
}

void TestViewerPlayer::movieTalksWithTheMaterial()
{
    ViewerObject container(0, nullptr);
    container.resize(300, 200);
    container.show();
    container.loadObject("test_a");
    auto *control = container.viewport()->findChild<FlashControl *>();
    QVERIFY(control);
    QVERIFY(control->hasPlayer());
    QStringList calls;
    // Connected before the wait below runs the event loop. The record also serves as the failure
    // message, showing how far the movie got.
    connect(control, &FlashControl::FlashCall, this, [&calls](const QString &request) { calls << request; });

    TreeItem *item = markbookModel->findById("test_a", markbookModel->rootItem);
    QVERIFY(item);
    // Column 1 of the markbook item holds the mark and column 4 the history. The movie reports its
    // variables before it saves, so once the mark has changed the report must be in the list too.
    QVERIFY2(waitUntil([item] { return item->itemData.value(1).toString() == "0.9"; }, 30000), qPrintable(calls.join('\n')));
    QCOMPARE(item->itemData.value(4).toString(), QStringLiteral("<done/>"));

    QVERIFY(!calls.isEmpty());
    // The first call is the report. Each value must come out decoded exactly once: the caption has
    // a plain & again, and the pupil's name still ends in %41.
    QCOMPARE(strings(calls.first()),
             (QStringList{ "#ffffff", QDir::toNativeSeparators(root.filePath("data/objects/test_a/data/задание 1.xml")),
                           "a=1&b=2", "con", "Проверка «Звуки» & буквы", pupilName }));

    // A text for the movie, with markup and the end of a CDATA section, comes back whole.
    const QString text = QStringLiteral("<flash action=\"send\">]]> & «Ж»</flash>");
    // Emitting the container's own signal takes the route of a text meant for the movie. A ]]>
    // passed on unchanged inside a CDATA section would end that section early and cut the text.
    emit container.flashTransfer(text);
    // Looks through the whole record, since the start-up report and the result are in it as well.
    const auto echoed = [&calls, &text] {
        for (const QString &call : calls) {
            if (call.startsWith("<invoke name=\"echo\"") && strings(call) == QStringList{ text })
                return true;
        }
        return false;
    };
    QVERIFY2(waitUntil(echoed, 10000), qPrintable(calls.join('\n')));
}

// The control belongs to the container and is valid only as long as that lives. The result is null
// if the loaded material has no Flash control, so callers check it before use where the material
// is what they test.
FlashControl *TestViewerPlayer::open(ViewerObject &container, const QString &id)
{
    container.resize(300, 200);
    container.show();
    container.loadObject(id);
    return container.viewport()->findChild<FlashControl *>();
}

void TestViewerPlayer::firstScreenAnsweredInTheCall_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("drawn");

    // The pupil turned the welcome screen off: it must not flash up.
    QTest::newRow("turned off") << false << "0";
    QTest::newRow("turned on") << true << "1";
}

void TestViewerPlayer::firstScreenAnsweredInTheCall()
{
    QFETCH(bool, visible);
    QFETCH(QString, drawn);
    // Set before the movie is opened, because the movie asks for the flag in its first frame.
    firstScreenVisible = visible;
    ViewerObject container(0, nullptr);
    FlashControl *control = open(container, QStringLiteral("first_screen"));
    QVERIFY(control);
    QStringList calls;
    connect(control, &FlashControl::FlashCall, this, [&calls](const QString &request) {
        // Flattens a request to its name and arguments, for example "drawn|0", so that one string
        // comparison checks both.
        calls << invokeStrings(request).join(QLatin1Char('|'));
    });
    // Waits for exactly one "drawn": the movie draws once, from the first answer, and does not
    // correct itself later.
    QVERIFY(waitUntil([&calls] { return calls.filter(QStringLiteral("drawn|")).size() == 1; }, 15000));
    QCOMPARE(calls.filter(QStringLiteral("drawn|")).first(), QStringLiteral("drawn|") + drawn);
}

// Another movie changes the flag: the page of this one answers with the new value.
void TestViewerPlayer::firstScreenAnswerFollowsTheFlag()
{
    // Starts from off, so that the 1 expected at the end can only be the changed value.
    firstScreenVisible = false;
    ViewerObject container(0, nullptr);
    FlashControl *control = open(container, QStringLiteral("first_screen"));
    QStringList calls;
    connect(control, &FlashControl::FlashCall, this, [&calls](const QString &request) {
        calls << invokeStrings(request).join(QLatin1Char('|'));
    });
    QVERIFY(waitUntil([&calls] { return calls.contains(QStringLiteral("drawn|0")); }, 15000));

    ViewerObject other(0, nullptr);
    FlashControl *otherControl = open(other, QStringLiteral("test_b"));
    // Emitted by hand in place of a request from the second movie. The flag is checked on the next
    // line, with no event loop in between, so the request has to be handled within the emit.
    emit otherControl->FlashCall(flashToShell(QStringLiteral("<shell action=\"setFirstScreenVisible\">1</shell>")));
    QVERIFY(firstScreenVisible);

    // Calls the movie's "ask" callback, which puts the question again and reports what _root.first
    // holds afterwards. A page that had kept its start-up value would yield "asked|0".
    control->dynamicCall("CallFunction(const QString&)", invoke(QStringLiteral("ask"), QString()));
    QVERIFY(waitUntil([&calls] { return !calls.filter(QStringLiteral("asked|")).isEmpty(); }, 5000));
    QCOMPARE(calls.filter(QStringLiteral("asked|")), QStringList{ QStringLiteral("asked|1") });
}

// Such characters made invoke XML the reader's parser refused: the result was lost.
void TestViewerPlayer::resultWithCharactersXmlCannotHold()
{
    TreeItem *item = markbookModel->findById("test_b", markbookModel->rootItem);
    QVERIFY(item);
    ViewerObject container(0, nullptr);
    QVERIFY(open(container, QStringLiteral("test_b")));
    // Mark and history arrive in the same result. In the history, both forbidden characters have
    // become U+FFFD, one for one, and the carriage return with its line feed has become a single
    // line feed, as XML parsing prescribes.
    QVERIFY2(waitUntil([item] { return item->itemData.value(1).toString() == "0.5"; }, 15000), "the result was lost");
    // The inner request keeps XML's own line ends.
    QCOMPARE(item->itemData.value(4).toString(), QStringLiteral("a\uFFFD" "b\uFFFDc\nd"));
}

// The pupil clicked into the movie, so it has the keys: Escape still closes the frame.
void TestViewerPlayer::escapeInTheMovieClosesTheFrame()
{
    QStackedWidget sheet;
    sheet.resize(400, 300);
    sheet.show();
    // Created without a parent: the frame takes it as its content, and addWidget() below hands the
    // frame to the sheet, which deletes it at the end of the test.
    auto *container = new ViewerObject(0, nullptr);
    container->loadObject(QStringLiteral("first_screen"));
    auto *frame = new WindowHard(3, nullptr);
    frame->setContent(container);
    sheet.addWidget(frame);
    sheet.setCurrentWidget(frame);
    auto *control = container->viewport()->findChild<FlashControl *>();
    QVERIFY(control);
    bool drawn = false;
    connect(control, &FlashControl::FlashCall, this, [&drawn](const QString &request) {
        // Once true it stays true, whatever the movie sends afterwards.
        drawn = drawn || invokeStrings(request).value(0) == QLatin1String("drawn");
    });
    QVERIFY(waitUntil([&drawn] { return drawn; }, 15000));
    // The web view passes its focus to an inner widget, and that widget gets the keys when the
    // pupil has clicked into the movie. A key sent to the view itself would not test this route.
    QWidget *movieKeys = control->findChild<QWebEngineView *>()->focusProxy();
    QVERIFY(movieKeys);

    // Nothing here is connected to the signal, so the frame stays in the sheet and can still
    // receive the second key.
    QSignalSpy removed(frame, &WindowHard::remove);
    QTest::keyClick(movieKeys, Qt::Key_Escape);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().first().value<QWidget *>(), frame);
    // An ordinary key must not ask for the frame to be removed: the count stays at 1.
    QTest::keyClick(movieKeys, Qt::Key_A);
    QCOMPARE(removed.size(), 1);
}

PLAYER_TEST_MAIN(TestViewerPlayer)

#include "TestViewerPlayer.moc"
