/*
 * Plays the movie's part against the viewer that hosts it. Raw call texts are emitted from the
 * viewer's control as if the movie had made them, and what comes out, signals to the shell or
 * calls back into the movie, is compared as text. Other tests go the opposite way and check the
 * start-up variables, sent texts and stored history that the viewer hands to the control. The
 * pupil folder, markbook model, first-screen flag and its file are globals: initTestCase() sets up
 * the folder before the model, and init() resets the flag, while a test that changes the others
 * puts them back itself.
 */
#include "invokexml.h"
#include "testsupport.h"

#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "platform/flashinvoke.h"
#include "shell/globals.h"
#include "viewers/viewerflash.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// The object's text is escaped once, so after parsing the history of "test_a" reads <answers
// n="1"/>, which the history tests expect.
const QString markbookXml = QStringLiteral(
    "<markbook>\n"
    "    <chapter caption=\"Звуки\">\n"
    "        <object caption=\"Проверка\" mark=\"-1.0\" id=\"test_a\">&lt;answers n=\"1\"/&gt;</object>\n"
    "    </chapter>\n"
    "</markbook>\n");

// The start-up variables as decoded (name, value) pairs, in their order.
QList<QPair<QString, QString>> decodedPairs(const QString &query)
{
    // Splits before decoding, so an encoded "&" or "=" stays inside its value: "a=b%26c%3Dd" gives
    // one pair, "a" and "b&c=d". Decoding first would cut it in the wrong places.
    QList<QPair<QString, QString>> pairs;
    for (const QString &pair : query.split(QLatin1Char('&'))) {
        // A bare "=" in a value gives three parts, and a part without "=" gives one. Either way
        // the whole result is empty, so a badly encoded query fails the comparison instead of
        // being partly accepted.
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.size() != 2)
            return {};
        pairs.append({ QUrl::fromPercentEncoding(parts[0].toLatin1()), QUrl::fromPercentEncoding(parts[1].toLatin1()) });
    }
    return pairs;
}

} // namespace

class TestViewerFlash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void requests_data();
    void requests();
    void firstScreenFlag_data();
    void firstScreenFlag();
    void firstScreenFlagIsWritten_data();
    void firstScreenFlagIsWritten();

    void startupVariables_data();
    void startupVariables();
    void startupVariablesAllPresent();
    void startupHistory();
    void movieCalls();

    void send2flashText_data();
    void send2flashText();
    void send2flashWhole_data();
    void send2flashWhole();
    void resizeSendsText();
    void showSendsHistory();
    void showWithoutMarkbookItem();

private:
    // The viewer creates the control as its child and keeps ownership; the pointer is good only as
    // long as the viewer.
    FlashControl *control(ViewerFlash &viewer) { return viewer.findChild<FlashControl *>(); }
    void record(ViewerFlash &viewer, QStringList &log);

    QTemporaryDir root;
};

void TestViewerFlash::initTestCase()
{
    QVERIFY(root.isValid());
    // The folder name has Cyrillic letters and a blank on purpose. It comes back as the "user"
    // start-up variable, where both need encoding.
    QDir(root.path()).mkpath(QStringLiteral("pupils/Аня Б"));
    pupilDir = QDir(root.filePath(QStringLiteral("pupils/Аня Б")));
    QFile file(pupilDir.filePath(QStringLiteral("markbook.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(markbookXml.toUtf8());
    file.close();
    // pupilDir has to be set and the file closed by now, since the model takes the markbook from
    // that folder. The lookup below confirms that it did.
    markbookModel = new MarkbookModel(nullptr);
    QVERIFY(markbookModel->findById(QStringLiteral("test_a"), markbookModel->rootItem));
}

// QTest runs this before each test function and again before each data row, so a flag set by one
// row does not leak into the next.
void TestViewerFlash::init()
{
    firstScreenVisible = false;
}

// Every signal and every call into the movie, as one line each.
void TestViewerFlash::record(ViewerFlash &viewer, QStringList &log)
{
    // All the handlers append to one list, so the log also shows the order in which signals and
    // calls came out, not just their number.
    connect(&viewer, &ViewerFlash::transfer, this, [&log](const QString &r) { log << QStringLiteral("transfer:") + r; });
    connect(&viewer, &ViewerFlash::test, this, [&log](const QString &mark, QString &history) {
        // arg() with two strings fills both places in one pass; a "%2" inside the mark would not
        // be replaced by the history, as it would with chained calls.
        log << QStringLiteral("test:%1|%2").arg(mark, history);
    });
    connect(&viewer, &ViewerFlash::load, this, [&log](const QString &id) { log << QStringLiteral("load:") + id; });
    connect(&viewer, &ViewerFlash::jump, this, [&log](const QString &id) { log << QStringLiteral("jump:") + id; });
    connect(control(viewer), &FlashControl::functionCalled, this,
            [&log](const QString &call) { log << QStringLiteral("call:") + call; });
}

// Each row gives a request and the complete log it must produce. An empty list means that the
// request is dropped without any signal, call or answer.
void TestViewerFlash::requests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("expected");

    // The entity, the Cyrillic text and the attribute the shell does not use must all come out as
    // they went in. Unescaping the inner text a second time would turn "&amp;" into "&" and fail
    // the row.
    const QString send = QStringLiteral("<flash action=\"send\" to=\"b\"><card n=\"1\">Ёж &amp; ёлка</card></flash>");
    // The answer is "0" because init() cleared the flag. It goes back into the movie as a call and
    // not as a signal.
    const QString answer0 = QStringLiteral("call:<invoke name=\"getFirstScreenVisible\" returntype=\"xml\">"
                                           "<arguments><string>0</string></arguments></invoke>");

    QTest::newRow("send passes the inner text on unchanged") << flashToShell(send) << QStringList{ "transfer:" + send };
    // Written out by hand, without flashToShell(), to pin the form of the escaped request itself:
    // the inner text is unescaped exactly once.
    QTest::newRow("send as escaped text")
        << QStringLiteral("<invoke name=\"f\"><arguments><string>&lt;flash action=\"send\"/&gt;</string></arguments></invoke>")
        << QStringList{ "transfer:<flash action=\"send\"/>" };
    QTest::newRow("flash with another action") << flashToShell("<flash action=\"resize\"/>") << QStringList();
    QTest::newRow("flash without action") << flashToShell("<flash/>") << QStringList();

    // The mark travels as the text of its attribute. "0.75" and "0" come out as written, and only
    // a missing mark is replaced, by "0.0".
    QTest::newRow("save with mark") << flashToShell("<shell action=\"save\"><result mark=\"0.75\">h1</result></shell>")
                                    << QStringList{ "test:0.75|h1" };
    QTest::newRow("save without mark records 0.0")
        << flashToShell("<shell action=\"save\"><result>h2</result></shell>") << QStringList{ "test:0.0|h2" };
    // Tags are dropped and the texts joined in document order: "a", "c" and " d" become "ac d".
    QTest::newRow("save history is all text inside")
        << flashToShell("<shell action=\"save\"><result mark=\"1\">a<b>c</b> d</result></shell>") << QStringList{ "test:1|ac d" };
    QTest::newRow("save empty history") << flashToShell("<shell action=\"save\"><result mark=\"0\"/></shell>")
                                        << QStringList{ "test:0|" };
    // Only the first child is looked at. The valid result behind it is not searched for, and
    // nothing is recorded.
    QTest::newRow("save whose first child is not result")
        << flashToShell("<shell action=\"save\"><other/><result mark=\"1\">h</result></shell>") << QStringList();
    QTest::newRow("save without children") << flashToShell("<shell action=\"save\">text</shell>") << QStringList();

    // The names cross: the action "load" comes out as the signal jump, and the action "jump" as
    // load. Receivers depend on this pairing, so lining up the names on one side alone would break
    // these rows.
    QTest::newRow("load emits jump") << flashToShell("<shell action=\"load\">ani_next</shell>") << QStringList{ "jump:ani_next" };
    QTest::newRow("jump emits load") << flashToShell("<shell action=\"jump\">ex_vowels</shell>") << QStringList{ "load:ex_vowels" };
    QTest::newRow("material id is not trimmed") << flashToShell("<shell action=\"jump\"> a b </shell>") << QStringList{ "load: a b " };

    QTest::newRow("getFirstScreenVisible answers") << flashToShell("<shell action=\"getFirstScreenVisible\"/>") << QStringList{ answer0 };
    QTest::newRow("shell with another action") << flashToShell("<shell action=\"send\">x</shell>") << QStringList();
    QTest::newRow("shell without action") << flashToShell("<shell>x</shell>") << QStringList();
    // The action counts only together with the element's name; "send" on anything but flash does
    // nothing.
    QTest::newRow("other element with action send") << flashToShell("<movie action=\"send\"/>") << QStringList();

    QTest::newRow("not XML") << QStringLiteral("save me") << QStringList();
    QTest::newRow("empty request") << QString() << QStringList();
    QTest::newRow("root is not invoke")
        << QStringLiteral("<call><arguments><string>&lt;shell action=\"jump\"&gt;a&lt;/shell&gt;</string></arguments></call>")
        << QStringList();
    QTest::newRow("invoke without arguments") << QStringLiteral("<invoke name=\"f\"/>") << QStringList();
    QTest::newRow("arguments without string")
        << QStringLiteral("<invoke name=\"f\"><arguments><number>1</number></arguments></invoke>") << QStringList();
    QTest::newRow("inner request not XML") << flashToShell("shell action=load") << QStringList();
    // The first string, "x", is no request, and the valid jump after it is not tried in its place.
    QTest::newRow("only the first string is read")
        << QStringLiteral("<invoke name=\"f\"><arguments><string>x</string>"
                          "<string>&lt;shell action=\"jump\"&gt;a&lt;/shell&gt;</string></arguments></invoke>")
        << QStringList();
    // A movie's text may nest without end; the DOM parser would take minutes.
    const auto nested = [](int depth) {
        // The shell element counts as one level, hence depth - 1 inner elements: nested(256) is
        // one shell around 255 <a>, with the text at the innermost level.
        return QStringLiteral("<shell action=\"jump\">") + QStringLiteral("<a>").repeated(depth - 1) + QStringLiteral("deep")
                + QStringLiteral("</a>").repeated(depth - 1) + QStringLiteral("</shell>");
    };
    // The bound is inclusive: 256 levels still work, and the id is gathered from the deepest one.
    // One level more drops the request as a whole.
    QTest::newRow("inner request nested to the bound") << flashToShell(nested(256)) << QStringList{ "load:deep" };
    QTest::newRow("inner request nested beyond the bound") << flashToShell(nested(257)) << QStringList();
    QTest::newRow("inner request nested 50,000 deep") << flashToShell(nested(50000)) << QStringList();
    QTest::newRow("only the first arguments is read")
        << QStringLiteral("<invoke name=\"f\"><arguments/><arguments>"
                          "<string>&lt;shell action=\"jump\"&gt;a&lt;/shell&gt;</string></arguments></invoke>")
        << QStringList();
}

void TestViewerFlash::requests()
{
    QFETCH(QString, request);
    QFETCH(QStringList, expected);

    ViewerFlash viewer(nullptr);
    QStringList log;
    record(viewer, log);
    // The control's signal is emitted from outside in place of a real movie call. The connections
    // are direct, so the viewer has finished its work and the log is complete when emit returns.
    emit control(viewer)->FlashCall(request);
    QCOMPARE(log, expected);
    // Reading the flag, or sending a request that is dropped, must leave it as init() set it.
    QCOMPARE(firstScreenVisible, false);
}

void TestViewerFlash::firstScreenFlag_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("after");

    // The text counts as a number and anything but zero sets the flag, so "2" and "-1" work like
    // "1". Text that is no number counts as zero and clears it.
    QTest::newRow("1 sets it") << false << "1" << true;
    QTest::newRow("2 sets it") << false << "2" << true;
    QTest::newRow("-1 sets it") << false << "-1" << true;
    QTest::newRow("0 clears it") << true << "0" << false;
    QTest::newRow("not a number clears it") << true << "yes" << false;
    QTest::newRow("empty clears it") << true << "" << false;
}

void TestViewerFlash::firstScreenFlag()
{
    QFETCH(bool, before);
    QFETCH(QString, text);
    QFETCH(bool, after);

    // Each row starts from the opposite of its expected value, so a request that was ignored would
    // show.
    firstScreenVisible = before;
    ViewerFlash viewer(nullptr);
    QStringList log;
    record(viewer, log);
    emit control(viewer)->FlashCall(flashToShell(QStringLiteral("<shell action=\"setFirstScreenVisible\">%1</shell>").arg(text)));
    QCOMPARE(firstScreenVisible, after);
    // Setting the flag is silent: the movie gets no answer and the shell no signal.
    QVERIFY(log.isEmpty());

    // Asks for the flag on the same viewer to see what the movie would read. After "2" or "-1" the
    // answer is "1", since only on or off is kept and not the number sent.
    emit control(viewer)->FlashCall(flashToShell(QStringLiteral("<shell action=\"getFirstScreenVisible\"/>")));
    QCOMPARE(log, QStringList{ QStringLiteral("call:<invoke name=\"getFirstScreenVisible\" returntype=\"xml\">"
                                              "<arguments><string>%1</string></arguments></invoke>")
                                   .arg(after ? "1" : "0") });
}

void TestViewerFlash::firstScreenFlagIsWritten_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");

    // "flash.cfg" holds a spare byte of 07 before; written, it takes the spare value 64.
    QTest::newRow("turned on") << false << "1" << QByteArray("\x01\x64", 2);
    // The length is given because the first byte is zero; without it the literal would end there
    // and the array would be empty.
    QTest::newRow("turned off") << true << "0" << QByteArray("\x00\x64", 2);
    // The old spare byte tells the cases apart: a write with the same flag would leave 00 64, so
    // 00 07 proves that the file was not touched.
    QTest::newRow("unchanged, not written") << false << "0" << QByteArray("\x00\x07", 2);
}

// The program may end without its exit writes (the X server gone at logout):
// a changed flag reaches "flash.cfg" at once.
void TestViewerFlash::firstScreenFlagIsWritten()
{
    QFETCH(bool, before);
    QFETCH(QString, text);
    QFETCH(QByteArray, file);

    const QString path = root.filePath(QStringLiteral("flash.cfg"));
    // Puts a known state on disk first, so that the comparison at the end can tell a written file
    // from an untouched one.
    writeFile(path, QByteArray("\x00\x07", 2));
    flashConfigFile.setFileName(path);
    flashConfigSpare = 0x64;
    // A plain assignment does not write the file. Only the request below can, so the bytes read
    // back are its doing.
    firstScreenVisible = before;
    ViewerFlash viewer(nullptr);
    emit control(viewer)->FlashCall(flashToShell(QStringLiteral("<shell action=\"setFirstScreenVisible\">%1</shell>").arg(text)));
    // Takes the shared file object off this path before comparing, because a failed QCOMPARE
    // returns at once and would leave it set for the tests that follow.
    flashConfigFile.setFileName(QString());
    QCOMPARE(readBytes(path), file);
}

// Values with characters that have a meaning in the name=value&name=value form, or that are not
// plain ASCII. Each must arrive at the movie as it was given.
void TestViewerFlash::startupVariables_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("blanks") << "Найди гласные буквы";
    QTest::newRow("ampersand") << "a & b";
    QTest::newRow("equals sign") << "a=b";
    QTest::newRow("ampersand and equals") << "a&b=c";
    QTest::newRow("percent") << "100%";
    // The percent sign needs encoding itself, as "%2541"; passed on as it stands, this value would
    // be decoded to "A".
    QTest::newRow("encoded-looking") << "%41";
    QTest::newRow("Cyrillic") << "Аня Б";
    QTest::newRow("plus and hash") << "1+1 #2";
    QTest::newRow("Windows path") << "C:\\data\\objects\\ex\\a b.xml";
}

void TestViewerFlash::startupVariables()
{
    QFETCH(QString, value);

    ViewerFlash viewer(nullptr);
    // A different letter is added to each value, so two arguments put in each other's place would
    // show. The id is not in the markbook, which makes the history empty.
    viewer.loadMovie(QStringLiteral("/m.swf"), value + "p", QStringLiteral("no_such_id"), value + "t", value + "c", value + "b");
    const QString query = control(viewer)->flashVars();

    // The encoded query may hold only visible ASCII characters: no blanks, no control characters
    // and no raw Cyrillic.
    for (const QChar c : query)
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, qPrintable(query));
    // Names and order are both compared, as lists of pairs. The user is not an argument of
    // loadMovie(); it comes from the name of the pupil folder.
    const QList<QPair<QString, QString>> expected = {
        { "bgcolor", value + "b" }, { "param", value + "p" }, { "history", "" },
        { "type", value + "t" },    { "caption", value + "c" }, { "user", "Аня Б" },
    };
    QCOMPARE(decodedPairs(query), expected);
}

// All six names are present even when their values are empty. The user is encoded byte by byte
// from UTF-8: "А" is D0 90 and the blank is 20, hence "%D0%90" and "%20".
void TestViewerFlash::startupVariablesAllPresent()
{
    ViewerFlash viewer(nullptr);
    viewer.loadMovie(QString(), QString(), QString(), QString(), QString(), QString());
    QCOMPARE(control(viewer)->flashVars(),
             QStringLiteral("bgcolor=&param=&history=&type=&caption=&user=%D0%90%D0%BD%D1%8F%20%D0%91"));
}

void TestViewerFlash::startupHistory()
{
    ViewerFlash viewer(nullptr);
    viewer.loadMovie(QStringLiteral("/m.swf"), QString(), QStringLiteral("test_a"), QStringLiteral("con"),
                     QStringLiteral("Проверка"), QStringLiteral("#ffffff"));
    const QList<QPair<QString, QString>> pairs = decodedPairs(control(viewer)->flashVars());
    // Guards the indexing below: decodedPairs() gives an empty list for a malformed query, and
    // reading pairs[2] from it would be out of range.
    QCOMPARE(pairs.size(), 6);
    // The id given to loadMovie() leads to the markbook item, whose stored history goes along
    // unescaped from its XML file.
    QCOMPARE(pairs[2], (QPair<QString, QString>("history", "<answers n=\"1\"/>")));
    QCOMPARE(pairs[0], (QPair<QString, QString>("bgcolor", "#ffffff")));
}

// The path and the colour also reach the control as its own properties, unencoded, apart from the
// start-up variables.
void TestViewerFlash::movieCalls()
{
    ViewerFlash viewer(nullptr);
    viewer.loadMovie(QStringLiteral("/data/objects/ex/movie.swf"), QString(), QString(), QString(), QString(),
                     QStringLiteral("#ffffff"));
    QCOMPARE(control(viewer)->movie(), QStringLiteral("/data/objects/ex/movie.swf"));
    QCOMPARE(control(viewer)->backgroundColor(), QStringLiteral("#ffffff"));
}

void TestViewerFlash::send2flashText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("resize") << "<flash action=\"resize\" />";
    // Not well-formed, with a bare "&" and "<". The text is only carried to the movie, so the
    // viewer must neither parse nor refuse it.
    QTest::newRow("markup, quotes and ampersands") << "<flash action=\"send\" a='1'>&amp; \" & <</flash>";
    QTest::newRow("Cyrillic") << "<flash action=\"send\">Ёж</flash>";
    // Catches a call text built by chained arg(), which would take these for places to fill.
    QTest::newRow("placeholders") << "%1 %2";
}

void TestViewerFlash::send2flashText()
{
    QFETCH(QString, text);

    ViewerFlash viewer(nullptr);
    QSignalSpy calls(control(viewer), &FlashControl::functionCalled);
    viewer.request(text);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0][0].toString(), send2flash(text));
}

void TestViewerFlash::send2flashWhole_data()
{
    QTest::addColumn<QString>("text");

    // "]]>" closes a CDATA section wherever it stands. The first one here belongs to the movie's
    // own markup and the second is loose text; both must survive.
    QTest::newRow("the end of a CDATA section") << "<flash action=\"send\"><![CDATA[a]]></flash>]]>x";
    // Flash text fields end their lines with CR; XML would read it as LF.
    QTest::newRow("carriage returns") << "<flash action=\"send\">a\rb\r\nc\r</flash>";
    // The carriage return stands directly between two section ends, where splitting the section
    // and protecting the character have to work together.
    QTest::newRow("carriage return at a section end") << "a]]>\r]]>";
}

// A text reaches the movie whole, however it would disturb a CDATA section:
// read as the control reads the call it hands to the movie.
void TestViewerFlash::send2flashWhole()
{
    QFETCH(QString, text);
    ViewerFlash viewer(nullptr);
    QSignalSpy calls(control(viewer), &FlashControl::functionCalled);
    viewer.request(text);
    QCOMPARE(calls.size(), 1);
    QString name;
    QJsonArray arguments;
    // send2flashText compares the wrapped form; here the call is decoded again, so only the text
    // that arrives counts and the way it was split does not matter.
    QVERIFY(FlashInvoke::decode(calls[0][0].toString(), &name, &arguments));
    QCOMPARE(name, QStringLiteral("send2flash"));
    // Braces around one array alone would copy it under clang, where g++ wraps it.
    QCOMPARE(arguments, (QJsonArray{ QJsonValue(QJsonArray{ QStringLiteral("string"), text }) }));
}

// Each resize of a shown viewer tells the movie once. The spy is made after the window is exposed,
// so calls from the first showing are not counted.
void TestViewerFlash::resizeSendsText()
{
    ViewerFlash viewer(nullptr);
    viewer.resize(200, 100);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QSignalSpy calls(control(viewer), &FlashControl::functionCalled);
    // A visible widget gets its resize event at once, so two changes give two calls. On a hidden
    // one the event would wait until it is shown.
    viewer.resize(300, 150);
    viewer.resize(320, 160);
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0][0].toString(), send2flash("<flash action=\"resize\" />"));
    QCOMPARE(calls[1][0].toString(), send2flash("<flash action=\"resize\" />"));
}

void TestViewerFlash::showSendsHistory()
{
    TreeItem *item = markbookModel->findById(QStringLiteral("test_a"), markbookModel->rootItem);
    QVERIFY(item);
    ViewerFlash viewer(nullptr);
    viewer.resize(200, 100);
    viewer.loadMovie(QStringLiteral("/m.swf"), QString(), QStringLiteral("test_a"), QString(), QString(), QString());
    QStringList log;
    record(viewer, log);

    viewer.show();
    // Counted instead of comparing the whole log, since the first showing may bring other calls
    // too, such as the one for the size.
    QCOMPARE(log.count(QStringLiteral("call:") + send2flash("<flash action=\"history\"><answers n=\"1\"/></flash>")), 1);

    // Changes the stored history behind the viewer's back, without a new loadMovie(). The second
    // showing must send the new text, so the viewer has to look it up each time it is shown.
    item->itemData[4] = QStringLiteral("<answers n=\"2\"/>");
    viewer.hide();
    log.clear();
    viewer.show();
    // The size is unchanged this time, so the history is the only call, and the whole log can be
    // compared.
    QCOMPARE(log, QStringList{ QStringLiteral("call:") + send2flash("<flash action=\"history\"><answers n=\"2\"/></flash>") });
    // The item belongs to the model all tests share, and init() does not restore it.
    item->itemData[4] = QStringLiteral("<answers n=\"1\"/>");
}

// With an id that the markbook lacks, no history call is made, not even an empty one. Other calls
// are allowed, so the log is only searched for the word.
void TestViewerFlash::showWithoutMarkbookItem()
{
    ViewerFlash viewer(nullptr);
    viewer.resize(200, 100);
    viewer.loadMovie(QStringLiteral("/m.swf"), QString(), QStringLiteral("ex_a"), QString(), QString(), QString());
    QStringList log;
    record(viewer, log);
    viewer.show();
    // Shown a second time as well, because the history is looked up anew at each showing and a
    // missing item must be tolerated there too.
    viewer.hide();
    viewer.show();
    for (const QString &line : log)
        QVERIFY2(!line.contains(QLatin1String("history")), qPrintable(line));
}

READER_TEST_MAIN(TestViewerFlash)

#include "TestViewerFlash.moc"
