// The Flash control without a player: the invoke XML both ways, the start-up
// variables, and a control that takes every call and never emits.
#include "invokexml.h"

#include "platform/flashcontrol.h"
#include "platform/flashinvoke.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

// Checks the translation between JSON argument lists and invoke XML, the splitting of start-up
// variables, and a control that has no player. The _data slots hold the rows, mostly as JSON text,
// and results are compared as compact JSON text or as exact XML. initTestCase turns the player off
// and installs the warning collector before a control exists. The warnings then gather here over
// the whole run, uncleared, until missingPlayerSaidOnce compares the complete list.
static QStringList warnings;

// Keeps warnings and passes nothing on, so while it is installed messages of other types are
// dropped. It takes warnings from any source, which means a stray one from Qt also ends up in the
// list that missingPlayerSaidOnce compares.
static void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

// The text has to be a JSON array, since array() gives an empty one for an object. It is read as
// UTF-8, so the Cyrillic in the rows can be written directly.
static QJsonArray json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    Q_ASSERT(error.error == QJsonParseError::NoError);
    return document.array();
}

// Compact output has no blanks between tokens, so the expected texts in the rows must be written
// without them too.
static QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// An array whose one element is the array. Braces alone would not do: with a
// single QJsonArray inside, clang copies it where g++ wraps it.
static QJsonArray holding(const QJsonArray &array)
{
    return QJsonArray{ QJsonValue(array) };
}

// `levels` arrays, each holding the next; the innermost holds the string "x".
static QJsonArray nestedArrays(int levels)
{
    // With 0 levels the string itself comes back. One level gives
    // ["array",[["0",["string","x"]]]]: holding() supplies the list of properties around the
    // single pair of id and value.
    QJsonArray value{ QStringLiteral("string"), QStringLiteral("x") };
    for (int i = 0; i < levels; ++i)
        value = QJsonArray{ QStringLiteral("array"), holding(QJsonArray{ QStringLiteral("0"), value }) };
    return value;
}

// Writes the same shape as nestedArrays() when the innermost text is "<string>x</string>".
// Openings and closings are repeated equally often, so the result is well-formed at any depth, and
// 0 levels leave the innermost text alone.
static QString nestedArraysXml(int levels, const QString &innermost)
{
    return QStringLiteral("<array><property id=\"0\">").repeated(levels) + innermost
            + QStringLiteral("</property></array>").repeated(levels);
}

class TestFlashControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void startParameters_data();
    void startParameters();
    void withoutPlayer();
    void missingPlayerSaidOnce();
};

void TestFlashControl::initTestCase()
{
    // From before the first control, which says why it has no player.
    qInstallMessageHandler(collectWarnings);
    FlashControl::setPlayerEnabled(false);
}

// A value is an array that starts with its kind: ["string", text] and ["number", text] carry text,
// ["true"] and the other constants stand alone, and "array" and "object" hold a list of [id,
// value] pairs. The arguments column is a list of such values.
void TestFlashControl::encode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonArray>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no arguments") << "flashCall" << QJsonArray()
                                  << invoke("flashCall", QString());
    QTest::newRow("markup in a string is escaped")
            << "f" << json(R"([["string", "<a href=\"x\">&'</a>"]])")
            << invoke("f", "<string>&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;</string>");
    QTest::newRow("cyrillic and blanks stay as they are")
            << "f" << json(R"([["string", " Ёжик в тумане "], ["string", ""]])")
            << invoke("f", "<string> Ёжик в тумане </string><string></string>");
    // Numbers travel as text, which lets NaN and -Infinity through although JSON numbers cannot
    // express them, and keeps 0.75 free of rounding.
    QTest::newRow("numbers keep the movie's spelling")
            << "f" << json(R"([["number", "42"], ["number", "0.75"], ["number", "NaN"], ["number", "-Infinity"]])")
            << invoke("f", "<number>42</number><number>0.75</number><number>NaN</number>"
                           "<number>-Infinity</number>");
    QTest::newRow("constants")
            << "f" << json(R"([["true"], ["false"], ["null"], ["undefined"]])")
            << invoke("f", "<true/><false/><null/><undefined/>");
    QTest::newRow("nested array and object")
            << "f"
            << json(R"([["object", [["list", ["array", [["0", ["number", "1"]], ["1", ["array", []]]]]],
                                    ["name", ["string", "Аня"]]]]])")
            << invoke("f", "<object><property id=\"list\"><array><property id=\"0\"><number>1</number>"
                           "</property><property id=\"1\"><array></array></property></array></property>"
                           "<property id=\"name\"><string>Аня</string></property></object>");
    QTest::newRow("odd name and property id are escaped")
            << "a b.c\"<&" << json(R"([["object", [["x\"y", ["null"]]]]])")
            << invoke("a b.c&quot;&lt;&amp;", "<object><property id=\"x&quot;y\"><null/></property></object>");
    // An unknown kind, an empty array and a bare string in place of an array each become
    // undefined, so later arguments keep their positions. A string that lacks its text is still a
    // string, an empty one.
    QTest::newRow("unknown or broken values are undefined")
            << "f" << json(R"([["date", "2020"], [], "text", ["string"]])")
            << invoke("f", "<undefined/><undefined/><undefined/><string></string>");
    // Flash text fields end lines with CR, which XML would read as LF; in an
    // attribute line ends and tabs would read as blanks.
    QTest::newRow("carriage return as a reference")
            << "f" << json(R"([["string", "a\rb\r\nc\td"]])")
            << invoke("f", "<string>a&#13;b&#13;\nc\td</string>");
    // In an attribute CR, LF and tab all become references, whereas the row above leaves LF and
    // tab raw in element text and replaces just the CR.
    QTest::newRow("line ends and tabs in a name and an id")
            << "a\rb\nc\td" << json(R"([["object", [["x\ny", ["null"]]]]])")
            << invoke("a&#13;b&#10;c&#9;d", "<object><property id=\"x&#10;y\"><null/></property></object>");
    // A request holding them would not parse, and a pupil's result would be lost.
    QTest::newRow("characters XML cannot hold are replaced")
            << "f\x01" << json(R"([["string", "a\u0001b\u0008\u000b\u000c\u001f\ufffe\uffff\ud800c"],
                                    ["object", [["\u0000", ["null"]]]]])")
            << invoke("f\uFFFD", "<string>a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDc</string>"
                                 "<object><property id=\"\uFFFD\"><null/></property></object>");
    QTest::newRow("characters beyond the basic plane stay")
            << "f" << json(R"([["string", "\ud83d\ude00 \ue000\ufffd"]])")
            << invoke("f", "<string>\U0001F600 \uE000\uFFFD</string>");
    QTest::newRow("nesting at the limit")
            << "f" << holding(nestedArrays(FlashInvoke::maximumDepth))
            << invoke("f", nestedArraysXml(FlashInvoke::maximumDepth, "<string>x</string>"));
    // One array more than allowed: the outer maximumDepth arrays are written and the innermost
    // one, string included, is replaced by a single undefined. Encoding still succeeds, unlike
    // decoding of the same depth.
    QTest::newRow("nesting beyond the limit is cut")
            << "f" << holding(nestedArrays(FlashInvoke::maximumDepth + 1))
            << invoke("f", nestedArraysXml(FlashInvoke::maximumDepth, "<undefined/>"));
}

// The comparison is on the exact text, so blanks, attribute order and the choice of escapes are
// all part of what is fixed here.
void TestFlashControl::encode()
{
    QFETCH(QString, name);
    QFETCH(QJsonArray, arguments);
    QFETCH(QString, expected);
    QCOMPARE(FlashInvoke::encode(name, arguments), expected);
}

// The arguments column is compact JSON text, not an array. In the rows marked false the last two
// columns are placeholders that decode() does not look at.
void TestFlashControl::decode_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("arguments");

    QTest::newRow("text in CDATA, as the Flash viewer sends it")
            << invoke("send2flash", "<string><![CDATA[<flash action=\"resize\" />]]></string>")
            << true << "send2flash" << R"([["string","<flash action=\"resize\" />"]])";
    QTest::newRow("entities and cyrillic")
            << invoke("f", "<string>&lt;&amp;&quot;&apos;&gt;Ж</string><string>a&#10;b</string>")
            << true << "f" << R"([["string","<&\"'>Ж"],["string","a\nb"]])";
    QTest::newRow("blanks inside a string stay, around a number go")
            << invoke("f", "<string>  a  </string><number> 1.5 </number>")
            << true << "f" << R"([["string","  a  "],["number","1.5"]])";
    // The unknown date element still takes its place as undefined and its text is dropped: five
    // elements give five arguments.
    QTest::newRow("constants and unknown elements")
            << invoke("f", "<true/><false/><null/><undefined/><date>1</date>")
            << true << "f" << R"([["true"],["false"],["null"],["undefined"],["undefined"]])";
    // A property element without a value, like id 1 here, is kept as undefined and not left out.
    QTest::newRow("nested array and object")
            << invoke("f", "<array><property id=\"0\"><object><property id=\"k\"><number>2</number></property>"
                           "</object></property><property id=\"1\"/></array>")
            << true << "f" << R"([["array",[["0",["object",[["k",["number","2"]]]]],["1",["undefined"]]]]])";
    // Line ends and indentation between elements are layout and must not turn into arguments.
    QTest::newRow("laid out over lines")
            << "<invoke name=\"f\" returntype=\"xml\">\n  <arguments>\n    <string>a</string>\n"
               "    <true/>\n  </arguments>\n</invoke>\n"
            << true << "f" << R"([["string","a"],["true"]])";
    QTest::newRow("odd name") << invoke("a b.&quot;c&quot;", QString())
                              << true << "a b.\"c\"" << "[]";
    // A missing arguments element is a valid call with an empty list, while a missing name makes
    // the request invalid.
    QTest::newRow("no arguments element") << "<invoke name=\"f\" returntype=\"xml\"/>"
                                          << true << "f" << "[]";
    QTest::newRow("nesting at the limit")
            << invoke("f", nestedArraysXml(FlashInvoke::maximumDepth, "<string>x</string>"))
            << true << "f" << compact(holding(nestedArrays(FlashInvoke::maximumDepth)));

    QTest::newRow("empty") << "" << false << "" << "";
    QTest::newRow("not XML") << "flashCall(1)" << false << "" << "";
    QTest::newRow("another element") << "<call name=\"f\"><arguments/></call>" << false << "" << "";
    QTest::newRow("no name") << "<invoke><arguments><string>a</string></arguments></invoke>"
                             << false << "" << "";
    // The name can be read before the error is met, so this row also shows that a half-read
    // request hands out no name. The row after it does the same with a complete first element
    // followed by a second one.
    QTest::newRow("not well-formed") << "<invoke name=\"f\"><arguments><string>a</arguments></invoke>"
                                     << false << "" << "";
    QTest::newRow("content after the element") << "<invoke name=\"f\"/><invoke name=\"g\"/>"
                                               << false << "" << "";
    // Too deep a request is refused as a whole. Encoding cuts such a value instead.
    QTest::newRow("nesting beyond the limit")
            << invoke("f", nestedArraysXml(FlashInvoke::maximumDepth + 1, "<null/>"))
            << false << "" << "";
}

void TestFlashControl::decode()
{
    QFETCH(QString, request);
    QFETCH(bool, valid);
    // Both outputs start with a value that no row expects. On failure the name must still be
    // "untouched"; on success the 1 in the arguments must be gone, which the rows expecting "[]"
    // would reveal if decode() appended to the list.
    QString name = QStringLiteral("untouched");
    QJsonArray arguments{ 1 };
    QCOMPARE(FlashInvoke::decode(request, &name, &arguments), valid);
    if (!valid) {
        QCOMPARE(name, QStringLiteral("untouched"));
        return;
    }
    QTEST(name, "name");
    QTEST(compact(arguments), "arguments");
}

void TestFlashControl::roundTrip_data()
{
    QTest::addColumn<QJsonArray>("arguments");

    // "]]>" may not stand raw in XML text, "<![CDATA[x]]>" has to come back as plain characters,
    // and "&amp;" must return as the same five characters, not as "&".
    QTest::newRow("awkward strings")
            << json(R"([["string", "]]>"], ["string", "<![CDATA[x]]>"], ["string", "a\nb\tc"],
                        ["string", "😀 Ёж"], ["string", "&amp;"]])");
    // An XML parser turns a raw "\r\n" or "\r" into "\n", so "a\r\nb\rc\n" would return as
    // "a\nb\nc\n" if the CR were not escaped. The string made of blanks must not be skipped as
    // layout.
    QTest::newRow("carriage returns and tabs")
            << json(R"([["string", "\r"], ["string", "a\r\nb\rc\n"], ["string", " \t "],
                        ["object", [["a\r\n\tb", ["string", "x"]]]]])");
    QTest::newRow("every kind")
            << json(R"([["number", "-0.5"], ["true"], ["false"], ["null"], ["undefined"],
                        ["array", [["0", ["string", "a"]], ["1", ["array", []]]]],
                        ["object", [["x y", ["object", []]], ["Я", ["number", "3"]]]]])");
}

// Rows here may hold just what encode() keeps. Replaced characters, unknown kinds and too deep
// nesting do not come back, so they are covered in encode_data().
void TestFlashControl::roundTrip()
{
    QFETCH(QJsonArray, arguments);
    QString name;
    QJsonArray decoded;
    QVERIFY(FlashInvoke::decode(FlashInvoke::encode(QStringLiteral("f.g h"), arguments), &name, &decoded));
    QCOMPARE(name, QStringLiteral("f.g h"));
    QCOMPARE(compact(decoded), compact(arguments));
}

void TestFlashControl::startParameters_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "a=1&b=two" << R"([["a","1"],["b","two"]])";
    QTest::newRow("cyrillic and blanks")
            << "user=%D0%90%D0%BD%D1%8F%20%D0%91" << R"([["user","Аня Б"]])";
    // Splitting at "&" and "=" has to come before percent decoding; the other way round, this one
    // value would fall apart into two variables.
    QTest::newRow("escaped separators") << "caption=a%26b%3Dc" << R"([["caption","a&b=c"]])";
    // "%2541" decodes to "%41". A second pass would make it "A".
    QTest::newRow("percent signs decode once")
            << "p=100%25&q=%2541" << R"([["p","100%"],["q","%41"]])";
    QTest::newRow("plus stays a plus") << "x=a+b" << R"([["x","a+b"]])";
    // The empty piece between the two ampersands gives no entry, while "flag" without "=" gives
    // one with an empty value, so four pieces make three entries.
    QTest::newRow("empty values and names without a value")
            << "history=&flag&&type=" << R"([["history",""],["flag",""],["type",""]])";
    // The result is a list of pairs because a JSON object would merge the two b entries and lose
    // the order.
    QTest::newRow("order and repeats kept") << "b=1&a=2&b=3" << R"([["b","1"],["a","2"],["b","3"]])";
    QTest::newRow("nothing") << "" << "[]";
}

void TestFlashControl::startParameters()
{
    QFETCH(QString, query);
    QTEST(compact(FlashControl::startParameters(query)), "expected");
}

void TestFlashControl::withoutPlayer()
{
    FlashControl control(nullptr);
    QVERIFY(!control.hasPlayer());
    QVERIFY(!control.findChild<QWebEngineView *>());
    // The spies must exist before the first call, as they record just what is emitted after they
    // are attached.
    QSignalSpy flashCalls(&control, &FlashControl::FlashCall);
    QSignalSpy functions(&control, &FlashControl::functionCalled);

    const QString send = invoke("send2flash", "<string><![CDATA[<flash action=\"resize\" />]]></string>");
    control.dynamicCall("SetFlashVars(QString)", QStringLiteral("a=1&b=%D0%90"));
    control.dynamicCall("SetMovie(QString)", QStringLiteral("/no/such/movie.swf"));
    control.dynamicCall("SetBGColor(QString)", QStringLiteral("#ffffff"));
    control.dynamicCall("CallFunction(const QString&)", send);
    control.dynamicCall("CallFunction(const QString&)", QStringLiteral("not an invoke"));
    QCOMPARE(control.dynamicCall("Unknown(int)", 1), QVariant());

    QCOMPARE(control.flashVars(), QStringLiteral("a=1&b=%D0%90"));
    QCOMPARE(control.movie(), QStringLiteral("/no/such/movie.swf"));
    QCOMPARE(control.backgroundColor(), QStringLiteral("#ffffff"));
    // functionCalled passes the request on unparsed, so the text that is no invoke counts as well.
    QCOMPARE(functions.size(), 2);
    QCOMPARE(functions.at(0).at(0).toString(), send);
    QCOMPARE(functions.at(1).at(0).toString(), QStringLiteral("not an invoke"));

    // Later calls replace what the getters report; the control still emits nothing.
    control.dynamicCall("SetMovie(QString)", QString());
    control.dynamicCall("SetBGColor(QString)", QStringLiteral("#000000"));
    QCOMPARE(control.movie(), QString());
    QCOMPARE(control.backgroundColor(), QStringLiteral("#000000"));
    // Gives anything queued by the calls above the chance to be emitted before the count of 0 is
    // taken.
    QCoreApplication::processEvents();
    QCOMPARE(flashCalls.size(), 0);

    // Tests stand in for the movie by emitting the control's signal.
    connect(&control, &FlashControl::FlashCall, this, [&](const QString &request) {
        // A failed comparison leaves the lambda, not the test, but is still recorded as a failure.
        QCOMPARE(request, QStringLiteral("<invoke/>"));
    });
    emit control.FlashCall(QStringLiteral("<invoke/>"));
    QCOMPARE(flashCalls.size(), 1);
}

// Once for the whole run, however many controls and calls there are.
void TestFlashControl::missingPlayerSaidOnce()
{
    // Each control is destroyed at the end of its pass, so the memory of having warned cannot live
    // in the control.
    for (int i = 0; i < 3; ++i) {
        FlashControl control(nullptr);
        control.dynamicCall("SetMovie(QString)", QStringLiteral("/no/such/movie.swf"));
        control.dynamicCall("CallFunction(const QString&)", invoke("f", QString()));
    }
    // The list covers the whole run, including the control of withoutPlayer(), and must contain
    // nothing else.
    QCOMPARE(warnings, QStringList{ "Flash control: the player is turned off; movies will not play" });
}

QTEST_MAIN(TestFlashControl)

#include "TestFlashControl.moc"
