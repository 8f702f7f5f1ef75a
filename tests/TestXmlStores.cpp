/*
 * Tests the XML a school pupil's data is kept in by sending it through real files: the markbook
 * and favorites models, the markbook skeleton built from the contents, the general XML writer and
 * the comment file reader. QTest runs init() before and cleanup() after a test or data row, so
 * each works in its own temporary folder, reached through the global pupilDir and the current
 * directory. A typical test puts a file there, constructs a model that reads it at once, changes
 * the tree by hand, saves it and compares the text or a second model with what is expected. Other
 * tests make writing or reading fail and check what is left behind.
 */
#include "modeltestsupport.h"

#include "models/contentmodel.h"
#include "models/favoritesmodel.h"
#include "models/markbookmodel.h"
#include "models/xmlfile.h"
#include "shell/globals.h"
#include "viewers/commentfile.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QStringEncoder>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Tester = QAbstractItemModelTester;

// QTest calls the private slots in the order declared here. A slot ending in _data fills a table
// for the slot of the same name without the ending, which then runs once per row and fetches its
// columns by name and type. savedText() is no slot, so it is not run as a test.
class TestXmlStores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void markbookWriter();
    void favoritesWriter();
    void markbookSkeleton_data();
    void markbookSkeleton();
    void historyRoundTrip_data();
    void historyRoundTrip();
    void favoritesRoundTrip();
    void failedWriteKeepsEarlierFile_data();
    void failedWriteKeepsEarlierFile();
    void commentFileBadInput_data();
    void commentFileBadInput();
    void commentFileRoundTrip_data();
    void commentFileRoundTrip();

private:
    QString savedText(TreeModel &model, const QString &tag);

    // Held by pointer so that it can be replaced for the next row; destroying the QTemporaryDir
    // deletes the folder with what the test wrote.
    std::unique_ptr<QTemporaryDir> dir;
    QString previousCurrent;
};

// The folder must exist before pupilDir and the current directory are pointed at it. Both are
// process-wide, so they have to be set before a test constructs a model: MarkbookModel and
// FavoritesModel find their files through pupilDir, ContentModel finds data/content.xml through
// the current directory.
void TestXmlStores::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    pupilDir = QDir(dir->path());
    previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
}

// Leaves the folder before deleting it, so that the process is not left with a current directory
// that no longer exists. pupilDir keeps the old path until the next init().
void TestXmlStores::cleanup()
{
    QDir::setCurrent(previousCurrent);
    dir.reset();
}

// Puts the item into the tree directly, so the model emits no row signals and an attached tester
// hears nothing of it. Cells go by position. A markbook result has caption, mark, a cell that is
// not saved, id and history; a favorites object has caption, type, id, path and name.
static TreeItem *addItem(TreeItem *parent, int kind, const QVariantList &cells)
{
    auto *item = new TreeItem(kind, cells, parent);
    parent->childItems.append(item);
    return item;
}

// Saves the model's tree the way its callers do and returns the file's text.
QString TestXmlStores::savedText(TreeModel &model, const QString &tag)
{
    QDomDocument document;
    // The tag must be the root name the model expects when reading the file again. A model of
    // neither class below would leave this root empty.
    QDomElement root = document.createElement(tag);
    if (auto *markbook = qobject_cast<MarkbookModel *>(&model))
        markbook->writeMarkbook(document, root, model.rootItem);
    else if (auto *favorites = qobject_cast<FavoritesModel *>(&model))
        favorites->writeFavorites(document, root, model.rootItem);
    document.appendChild(root);
    // A failed save returns a text that matches no expected XML, so the comparison in the caller
    // fails and shows the reason.
    if (!model.saveDocument(document))
        return QStringLiteral("(not saved)");
    return QString::fromUtf8(readBytes(model.xmlPath));
}

// Mixes items read from a file with items added by hand, some of them in places where the writer
// has to skip them.
void TestXmlStores::markbookWriter()
{
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("markbook.xml")),
                       "<markbook><chapter caption=\"Звуки\"><object caption=\"Тест\" id=\"t0\"/></chapter></markbook>"));
    MarkbookModel model(nullptr);
    // The tester examines the model as soon as it is attached and again on its signals; Fatal mode
    // aborts the run at the first broken model rule.
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    TreeItem *chapter = model.rootItem->childItems.at(0);
    addItem(chapter, ObjectKind,
            {QStringLiteral("Проверочная «Слово»"), QStringLiteral("0.75"), QStringLiteral("x"), QStringLiteral("t1"),
             QStringLiteral("a<b & \"c\"")});
    TreeItem *inner = addItem(chapter, ChapterKind, {QStringLiteral("Пустая"), QString(), QString()});
    // An item of unknown kind is left out, and as it is the sole child of its chapter, the chapter
    // is written as an empty element.
    addItem(inner, UnknownKind, {QStringLiteral("skipped")});
    TreeItem *result = addItem(model.rootItem, ObjectKind,
                               {QStringLiteral("Верхний"), QStringLiteral("-1.0"), QString(), QStringLiteral("t2")});
    // Results are leaves to the writer: t3 below a result is dropped, and so is t4 below the
    // folder, since a markbook holds just chapters and results.
    addItem(result, ObjectKind, {QStringLiteral("child of a result"), QString(), QString(), QStringLiteral("t3")});
    TreeItem *other = addItem(model.rootItem, FolderKind, {QStringLiteral("folder")});
    addItem(other, ObjectKind, {QStringLiteral("below a folder"), QString(), QString(), QStringLiteral("t4")});

    // The attributes are sorted first because QDom does not promise their order. t0 was read
    // without a mark and is written with 0.0. A result without history still gets a separate end
    // tag, unlike the empty chapter. The "x" in the third cell of t1 appears nowhere, and the
    // quotation marks in its history stay as they are, since text needs just < and & escaped.
    QCOMPARE(sortedAttributes(savedText(model, QStringLiteral("markbook"))),
             QStringLiteral("<markbook>\n"
                            "    <chapter caption=\"Звуки\">\n"
                            "        <object caption=\"Тест\" id=\"t0\" mark=\"0.0\"></object>\n"
                            "        <object caption=\"Проверочная «Слово»\" id=\"t1\" mark=\"0.75\">a&lt;b &amp; \"c\"</object>\n"
                            "        <chapter caption=\"Пустая\"/>\n"
                            "    </chapter>\n"
                            "    <object caption=\"Верхний\" id=\"t2\" mark=\"-1.0\"></object>\n"
                            "</markbook>\n"));
}

// Checks which parts of a favorites tree reach the file. The folder id 7 is not written back, and
// the unknown note element goes together with the object inside it.
void TestXmlStores::favoritesWriter()
{
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("favorites.xml")),
                       "<favorites><folder caption=\"Мои &amp; твои\" id=\"7\">"
                       "<object caption=\"Гласные\" type=\"pra\" id=\"ex1\" path=\"p/ex1\" name=\"&lt;Моё&gt;\"/>"
                       "<note><object caption=\"lost\"/></note>"
                       "<folder caption=\"Пустая\"/>"
                       "</folder></favorites>"));
    FavoritesModel model(nullptr);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    TreeItem *made = addItem(model.rootItem, FolderKind, {QStringLiteral("Новая")});
    // Has two cells where a full object has five. The missing id, path and name are written as
    // empty attributes rather than left out.
    TreeItem *material = addItem(made, ObjectKind, {QStringLiteral("Краткий"), QStringLiteral("ani")});
    // A material takes no children in the file, so this folder must not appear in the saved text.
    addItem(material, FolderKind, {QStringLiteral("below a material")});

    QCOMPARE(sortedAttributes(savedText(model, QStringLiteral("favorites"))),
             QStringLiteral("<favorites>\n"
                            "    <folder caption=\"Мои &amp; твои\">\n"
                            "        <object caption=\"Гласные\" id=\"ex1\" name=\"&lt;Моё>\" path=\"p/ex1\" type=\"pra\"/>\n"
                            "        <folder caption=\"Пустая\"/>\n"
                            "    </folder>\n"
                            "    <folder caption=\"Новая\">\n"
                            "        <object caption=\"Краткий\" id=\"\" name=\"\" path=\"\" type=\"ani\"/>\n"
                            "    </folder>\n"
                            "</favorites>\n"));
}

// Here "result" is the return value of writeMarkbookSkeleton(): true if at least one test was
// found. An object counts as a test when its type is exactly "con".
void TestXmlStores::markbookSkeleton_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("no test in the contents")
        << QByteArray("<content><chapter caption=\"A\" id=\"1\"><object caption=\"x\" type=\"pra\" id=\"x\"/></chapter>"
                      "</content>")
        << false << QStringLiteral("<markbook/>\n");
    // No bytes means that the test writes no contents file at all, so this row covers a missing
    // data/content.xml.
    QTest::newRow("empty contents") << QByteArray() << false << QStringLiteral("<markbook/>\n");
    // The exercise of type "pra" is dropped and the chapter ids are not copied. The test keeps
    // caption and id, loses its path and gets the mark -1.0, which stands for not yet done.
    QTest::newRow("tests two levels down")
        << QByteArray("<content><chapter caption=\"Звуки\" id=\"1\"><chapter caption=\"Гласные\" id=\"1.1\">"
                      "<object caption=\"Упражнение\" type=\"pra\" id=\"ex\"/>"
                      "<object caption=\"Проверочная &quot;1&quot;\" type=\"con\" id=\"t1\" path=\"p\"/>"
                      "</chapter></chapter></content>")
        << true
        << QStringLiteral("<markbook>\n"
                          "    <chapter caption=\"Звуки\">\n"
                          "        <chapter caption=\"Гласные\">\n"
                          "            <object caption=\"Проверочная &quot;1&quot;\" id=\"t1\" mark=\"-1.0\"></object>\n"
                          "        </chapter>\n"
                          "    </chapter>\n"
                          "</markbook>\n");
    // A chapter stays if there is a test at some depth below it: A is kept for the sake of A2,
    // while A1 with just an "ani" object and the empty B vanish. V is missing from C because the
    // type is compared with case, so "CON" is no test.
    QTest::newRow("chapters without tests are left out")
        << QByteArray("<content>"
                      "<chapter caption=\"A\" id=\"1\"><chapter caption=\"A1\"><object type=\"ani\" id=\"a\"/></chapter>"
                      "<chapter caption=\"A2\"><object caption=\"T\" type=\"con\" id=\"t\"/></chapter></chapter>"
                      "<chapter caption=\"B\" id=\"2\"/>"
                      "<chapter caption=\"C\" id=\"3\"><object caption=\"U\" type=\"con\" id=\"u\"/>"
                      "<object caption=\"V\" type=\"CON\" id=\"v\"/><object caption=\"W\" type=\"con\" id=\"w\"/></chapter>"
                      "</content>")
        << true
        << QStringLiteral("<markbook>\n"
                          "    <chapter caption=\"A\">\n"
                          "        <chapter caption=\"A2\">\n"
                          "            <object caption=\"T\" id=\"t\" mark=\"-1.0\"></object>\n"
                          "        </chapter>\n"
                          "    </chapter>\n"
                          "    <chapter caption=\"C\">\n"
                          "        <object caption=\"U\" id=\"u\" mark=\"-1.0\"></object>\n"
                          "        <object caption=\"W\" id=\"w\" mark=\"-1.0\"></object>\n"
                          "    </chapter>\n"
                          "</markbook>\n");
}

void TestXmlStores::markbookSkeleton()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QString, text);

    // The file has to be in place before the model is constructed, since the constructor reads it.
    if (!content.isEmpty())
        QVERIFY(writeBytes(QDir::current().filePath(QStringLiteral("data/content.xml")), content));
    ContentModel contents(nullptr);

    // As the main window writes a new pupil's markbook.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("markbook"));
    // The root is filled in place. Even when the result is false the document is saved, as a bare
    // markbook element.
    QCOMPARE(contents.writeMarkbookSkeleton(document, root, contents.rootItem), result);
    document.appendChild(root);
    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    QVERIFY(writeXmlFile(document, path));
    QCOMPARE(sortedAttributes(QString::fromUtf8(readBytes(path))), text);

    // The markbook model reads it back with every test not yet done.
    MarkbookModel markbook(nullptr);
    // A std::function, because the lambda calls itself and needs a name it can capture. A failing
    // QCOMPARE in it returns from that call alone, but the failure is recorded and the test still
    // fails.
    std::function<void(const TreeItem *)> check = [&](const TreeItem *item) {
        for (const TreeItem *child : item->childItems) {
            if (child->kind == ObjectKind) {
                QCOMPARE(child->itemData.value(1), QVariant(QStringLiteral("-1.0")));
                // The history cell has to exist and hold an empty string; a missing cell would
                // give an invalid QVariant, which is not equal to one holding a string.
                QCOMPARE(child->itemData.value(4), QVariant(QString()));
                // The id copied into the markbook must still lead to an item of the contents.
                QVERIFY(contents.findById(child->itemData.value(3).toString(), contents.rootItem));
            } else {
                QCOMPARE(child->kind, qint32(ChapterKind));
            }
            check(child);
        }
    };
    check(markbook.rootItem);
}

// The history is saved as element text and the caption as an attribute, which have different
// escaping rules, so most rows put awkward characters into both. readBack is the history expected
// after loading.
void TestXmlStores::historyRoundTrip_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("empty") << QString() << QStringLiteral("Тест") << QString();
    QTest::newRow("less-than sign") << QStringLiteral("a<b") << QStringLiteral("<") << QStringLiteral("a<b");
    QTest::newRow("ampersand") << QStringLiteral("a&b&amp;") << QStringLiteral("&") << QStringLiteral("a&b&amp;");
    QTest::newRow("quotation marks") << QStringLiteral("\"a\" 'b'") << QStringLiteral("\"'")
                                     << QStringLiteral("\"a\" 'b'");
    QTest::newRow("markup-like text") << QStringLiteral("<object id=\"x\">]]></object>") << QStringLiteral("a>b")
                                      << QStringLiteral("<object id=\"x\">]]></object>");
    // By the XML standard a parser turns a plain line end or tab inside an attribute into a blank.
    // The caption comes back unchanged only if these characters are written as character
    // references.
    QTest::newRow("cyrillic and lines") << QStringLiteral("Жук\nЁж\tx") << QStringLiteral("Два\nряда\t!")
                                        << QStringLiteral("Жук\nЁж\tx");
    // The literals are split because a hex escape takes in all hex digits that follow: "\x0cc"
    // would be one longer escape and not a form feed followed by the letter c.
    QTest::newRow("characters xml cannot hold are dropped")
        << QStringLiteral("a\x01" "b\x0c" "c") + QChar(0xFFFE) << QStringLiteral("x\x02y") << QStringLiteral("abc");
    // QDom by default drops text made up of white space alone when parsing, so a history like this
    // is lost unless writer and reader take care of it.
    QTest::newRow("only a blank") << QStringLiteral(" ") << QStringLiteral("Тест") << QStringLiteral(" ");
    QTest::newRow("only line ends and tabs") << QStringLiteral("\n\t \n") << QStringLiteral("Тест")
                                             << QStringLiteral("\n\t \n");
    // The text becomes blank only once the control character is gone: blank, 0x01, blank must come
    // back as two blanks.
    QTest::newRow("blanks around characters xml cannot hold")
        << QStringLiteral(" \x01 ") << QStringLiteral("Тест") << QStringLiteral("  ");
}

void TestXmlStores::historyRoundTrip()
{
    QFETCH(QString, history);
    QFETCH(QString, caption);
    QFETCH(QString, readBack);

    {
        // The inner scope ends the first model before the second is constructed, so the values
        // checked below can come from the file alone.
        MarkbookModel model(nullptr);
        addItem(model.rootItem, ObjectKind,
                {caption, QStringLiteral("0.5"), QString(), QStringLiteral("t1"), history});
        const QString text = savedText(model, QStringLiteral("markbook"));
        // The result must start on its own line, indented by four blanks: keeping white space in
        // the history must not cost the file its layout.
        QVERIFY2(text.startsWith(QStringLiteral("<markbook>\n    <object ")), qPrintable(text));
    }
    MarkbookModel model(nullptr);
    QCOMPARE(model.rootItem->childItems.size(), 1);
    const TreeItem *result = model.rootItem->childItems.at(0);
    QCOMPARE(result->itemData.value(4).toString(), readBack);
    QString expectedCaption = caption;
    // Removes the 0x02 that one row puts into the caption. The range stops before tab (0x09) and
    // line feed (0x0A), which have to survive.
    expectedCaption.remove(QRegularExpression(QStringLiteral("[\\x01-\\x08]")));
    QCOMPARE(result->itemData.value(0).toString(), expectedCaption);
    QCOMPARE(result->itemData.value(1).toString(), QStringLiteral("0.5"));
    QCOMPARE(result->itemData.value(3).toString(), QStringLiteral("t1"));
}

// Loads, saves and loads again, then compares the whole tree. In the description 8 marks a folder
// and 16 an object, followed by the cells in brackets and the children in parentheses. Object D
// has no type, id or path and comes back with empty cells.
void TestXmlStores::favoritesRoundTrip()
{
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("favorites.xml")),
                       "<favorites><folder caption=\"Мои\" id=\"7\"><folder caption=\"Внутри\" id=\"8\">"
                       "<object caption=\"C\" type=\"con\" id=\"t1\" path=\"p\" name=\"Имя &quot;1&quot;\"/>"
                       "</folder></folder><object caption=\"D\" name=\"\"/></favorites>"));
    {
        FavoritesModel model(nullptr);
        savedText(model, QStringLiteral("favorites"));
    }
    FavoritesModel model(nullptr);
    QCOMPARE(describeChildren(model.rootItem),
             QStringLiteral("8[Мои|](8[Внутри|](16[C|con|t1|p|Имя \"1\"])) 16[D||||]"));
}

// The strings choose the branch in the test; "read-only" is the one handled by its final else.
void TestXmlStores::failedWriteKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("situation");

    QTest::newRow("folder missing") << QStringLiteral("missing");
    QTest::newRow("target is a folder") << QStringLiteral("folder");
    QTest::newRow("parent is a file") << QStringLiteral("file");
    QTest::newRow("write fails part way") << QStringLiteral("limit");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
}

// Whatever makes writeXmlFile() fail, it has to return false, leave the earlier markbook byte for
// byte as it was and leave no temporary file beside it.
void TestXmlStores::failedWriteKeepsEarlierFile()
{
    QFETCH(QString, situation);

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("markbook"));
    // Two thousand objects make the document far larger than the 100 bytes that the size limit
    // allows below.
    for (int i = 0; i < 2000; ++i) {
        QDomElement object = document.createElement(QStringLiteral("object"));
        object.setAttribute(QStringLiteral("caption"), QStringLiteral("Тест %1").arg(i));
        object.appendChild(document.createTextNode(QStringLiteral("история")));
        root.appendChild(object);
    }
    document.appendChild(root);

    const QByteArray earlier = "<markbook><object caption=\"old\" mark=\"1\" id=\"t\">h</object></markbook>";
    const QString folder = dir->filePath(QStringLiteral("pupil"));
    QString path = QDir(folder).filePath(QStringLiteral("markbook.xml"));
    QVERIFY(writeBytes(path, earlier));

    bool written = true;
    if (situation == QLatin1String("missing")) {
        path = dir->filePath(QStringLiteral("gone/markbook.xml"));
        written = writeXmlFile(document, path);
        // The writer must not create a missing folder on its own.
        QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("gone"))));
    } else if (situation == QLatin1String("folder")) {
        QVERIFY(QDir(folder).mkdir(QStringLiteral("favorites.xml")));
        written = writeXmlFile(document, QDir(folder).filePath(QStringLiteral("favorites.xml")));
        QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("favorites.xml"))).isDir());
    } else if (situation == QLatin1String("file")) {
        written = writeXmlFile(document, path + QStringLiteral("/markbook.xml"));
    } else if (situation == QLatin1String("limit")) {
        // A file size limit makes the write fail after 100 bytes, as a full disk would.
        rlimit previous;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Going over the limit raises SIGXFSZ, which by default ends the process. When it is
        // ignored, the write call returns an error that the writer can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        // Lowers just the soft limit. The hard limit stays, so an ordinary user may raise the soft
        // one again afterwards.
        limit.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        written = writeXmlFile(document, path);
        // Limit and handler are restored before the result is checked: they hold for the whole
        // process, and a failing check returns at once and would leave them set for later tests.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    } else {
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        // Without write permission no file can be created in the folder, yet the markbook itself
        // could still be opened and overwritten. The expected failure therefore also shows that
        // the writer goes through a new file instead of writing in place.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        written = writeXmlFile(document, path);
        // Write permission has to come back, or the temporary folder could not be emptied at
        // cleanup.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QVERIFY(!written);
    QCOMPARE(readBytes(QDir(folder).filePath(QStringLiteral("markbook.xml"))), earlier);
    // Hidden entries are listed too, since a temporary file may have a name starting with a dot.
    // The favorites.xml made by the "folder" row is taken out before comparing; in other rows the
    // removal does nothing.
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeOne(QStringLiteral("favorites.xml"));
    QCOMPARE(left, QStringList{QStringLiteral("markbook.xml")});

    if (situation == QLatin1String("limit")) {
        // Without the limit the same document is written whole.
        QVERIFY(writeXmlFile(document, path));
        QCOMPARE(readBytes(path), document.toByteArray(4));
    }
}

// The argument goes in as it is, so it must already be XML, or broken on purpose.
static QByteArray comments(const QByteArray &inside)
{
    return "<comments>" + inside + "</comments>";
}

// A comment's HTML is stored as escaped text, not as child elements: <p> becomes &lt;p&gt; in the
// file.
static QByteArray escapedComment(const QString &html)
{
    return "<comment>" + html.toHtmlEscaped().toUtf8() + "</comment>";
}

// "kind" says what to create at the path, "readable" is the expected return value, "count" the
// number of comments and "first" the beginning of the first one. A missing or zero-length file is
// readable and has no comments; a file that is refused must yield none either.
void TestXmlStores::commentFileBadInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");

    const QByteArray two = comments("<comment>&lt;p&gt;Мой&lt;/p&gt;</comment><comment>второй</comment>");
    QTest::newRow("missing file") << "none" << QByteArray() << true << 0 << QString();
    QTest::newRow("empty file") << "file" << QByteArray() << true << 0 << QString();
    QTest::newRow("empty root") << "file" << QByteArray("<comments/>") << true << 0 << QString();
    QTest::newRow("two comments") << "file" << two << true << 2 << QStringLiteral("<p>Мой</p>");
    // Text inside nested elements is joined, so a<b>b</b> reads as "ab". The empty comment element
    // still counts, which makes two.
    QTest::newRow("other children and attributes ignored")
        << "file"
        << comments("<note>n</note>text<comment id=\"1\">a<b>b</b></comment><comment/>")
        << true << 2 << QStringLiteral("ab");
    QTest::newRow("blanks only") << "file" << QByteArray("  \n ") << false << 0 << QString();
    QTest::newRow("another root") << "file" << QByteArray("<notes><comment>a</comment></notes>") << false << 0
                                  << QString();
    // Forty bytes end inside the first comment, after "&lt;/p", so its elements are never closed.
    // Nothing of the part read so far may be returned.
    QTest::newRow("cut short") << "file" << two.left(40) << false << 0 << QString();
    QTest::newRow("text after the root") << "file" << two + "<comments/>" << false << 0 << QString();
    // The length is given because the data starts with a zero byte. Without it the array would be
    // empty, and the row would repeat "empty file", which is readable.
    QTest::newRow("binary garbage") << "file" << QByteArray("\x00\x01\xff\xfe<\x00>", 7) << false << 0 << QString();
    QTest::newRow("bytes invalid in utf-8")
        << "file" << comments("<comment>\xc3\x28\xff</comment>") << false << 0 << QString();
    QTest::newRow("windows-1251 without a declaration")
        << "file" << QByteArray(QStringEncoder("windows-1251").encode(QString::fromUtf8(two))) << false << 0
        << QString();
    QTest::newRow("windows-1251 as declared")
        << "file"
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
               + QByteArray(QStringEncoder("windows-1251").encode(QString::fromUtf8(two)))
        << true << 2 << QStringLiteral("<p>Мой</p>");
    QTest::newRow("unknown declared encoding")
        << "file" << "<?xml version=\"1.0\" encoding=\"x-no-such\"?>" + two << false << 0 << QString();
    // Entities that repeat one another turn a few hundred bytes into a very long text, so the size
    // of the file alone does not limit the work.
    QTest::newRow("entity expansion bomb")
        << "file"
        << QByteArray("<!DOCTYPE comments [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                      "<comments><comment>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</comment></comments>")
        << false << 0 << QString();
    // With the root around them, the 256 comment elements make 257 levels.
    QTest::newRow("one level too deep")
        << "file" << comments(QByteArray("<comment>").repeated(256) + QByteArray("</comment>").repeated(256))
        << false << 0 << QString();
    QTest::newRow("very deep, never closed") << "file" << QByteArray("<comments>").repeated(200000) << false << 0
                                             << QString();
    // The tags take 40 bytes and the closing "xx" two more, hence 42. For an even bound, the
    // repeated "x " fills the file to exactly the bound, and "xxx" in the next row makes it one
    // byte longer. The blanks keep the words short, so that the limit on word length does not
    // interfere.
    const qint64 bound = MaxCommentFileSize;
    QTest::newRow("at the size bound")
        << "file" << comments("<comment>" + QByteArray("x ").repeated((bound - 42) / 2) + "xx</comment>") << true << 1
        << QStringLiteral("x x x");
    QTest::newRow("over the size bound")
        << "file" << comments("<comment>" + QByteArray("x ").repeated((bound - 42) / 2) + "xxx</comment>") << false
        << 0 << QString();
    QTest::newRow("as many comments as allowed")
        << "file" << comments(QByteArray("<comment>a</comment>").repeated(MaxComments)) << true << MaxComments
        << QStringLiteral("a");
    // Uses the 10-byte empty form instead of the 20 bytes per comment above, so the file is
    // smaller than the accepted one and the number of comments is the reason for refusing it.
    QTest::newRow("one comment more")
        << "file" << comments(QByteArray("<comment/>").repeated(MaxComments + 1)) << false << 0 << QString();
    // From here on the XML is well formed and small; what counts is the HTML inside the comment,
    // whose nesting and longest word are limited too.
    QTest::newRow("a hundred nested tables")
        << "file" << comments(escapedComment(QStringLiteral("<table><tr><td>").repeated(100))) << false << 0
        << QString();
    QTest::newRow("tables nested as deep as allowed")
        << "file" << comments(escapedComment(QStringLiteral("<table><tr><td>").repeated(12) + QStringLiteral("x")))
        << true << 1 << QStringLiteral("<table><tr><td>");
    QTest::newRow("lists nested too deep")
        << "file" << comments(escapedComment(QStringLiteral("<ul><li>").repeated(300))) << false << 0 << QString();
    // An HTML paragraph ends where the next begins, so 2000 start tags without end tags stay at
    // one level and must be accepted.
    QTest::newRow("unclosed paragraphs do not nest")
        << "file" << comments(escapedComment(QStringLiteral("<p>слово<br>").repeated(2000))) << true << 1
        << QStringLiteral("<p>слово<br><p>слово");
    QTest::newRow("one word of a hundred thousand letters")
        << "file" << comments(escapedComment(QString(100000, QLatin1Char('x')))) << false << 0 << QString();
    // Tags do not break a word: the letters before, inside and after <b> run on without a blank
    // and count together.
    QTest::newRow("long text across tags is still one word")
        << "file" << comments(escapedComment(QStringLiteral("xxxxxxxxx<b>x</b>").repeated(4000))) << false << 0
        << QString();
    QTest::newRow("a folder") << "folder" << QByteArray() << false << 0 << QString();
    // Opening a pipe for reading normally waits for a writer, and none comes here, so the reader
    // has to notice what it is dealing with before it blocks.
    QTest::newRow("a pipe") << "pipe" << QByteArray() << false << 0 << QString();
    QTest::newRow("a link to an endless device") << "zero" << QByteArray() << false << 0 << QString();
}

void TestXmlStores::commentFileBadInput()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(bool, readable);
    QFETCH(int, count);
    QFETCH(QString, first);

    const QString path = pupilDir.filePath(QStringLiteral("comments/text.cmt"));
    // The comments folder is made for all rows. With the kind "none" nothing is put into it, which
    // gives the missing file.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (kind == QLatin1String("file"))
        QVERIFY(writeBytes(path, file));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    QCOMPARE(commentFilePath(QStringLiteral("text")), path);
    // Confirms that the arithmetic in the data row really fills the file to the bound, so that the
    // row tests the edge and not a smaller file.
    if (QTest::currentDataTag() == QLatin1String("at the size bound"))
        QCOMPARE(QFileInfo(path).size(), MaxCommentFileSize);

    QElapsedTimer timer;
    timer.start();
    // Starts with an entry so that the count below also shows that the reader empties the list,
    // even when it fails.
    QStringList read{QStringLiteral("left over")};
    QCOMPARE(readCommentFile(path, &read), readable);
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(read.size(), count);
    // Compares just as many characters as "first" has, so long comments need only their beginning
    // in the table; an empty "first" matches whatever was read.
    QCOMPARE(read.value(0).left(first.size()), first);
    // A correct answer is not enough: oversized, deeply nested or endless input must also be dealt
    // with quickly.
    QVERIFY2(elapsed < timeBound(2000), qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
}

void TestXmlStores::commentFileRoundTrip_data()
{
    QTest::addColumn<QString>("html");

    QTest::newRow("rich text") << QStringLiteral("<p>Мой <b>комментарий</b></p>");
    QTest::newRow("markup-like text") << QStringLiteral("]]> & <x>");
    // An empty comment must keep its place in the list; if it were dropped, the second comment
    // would move up.
    QTest::newRow("empty") << QString();
    QTest::newRow("only a blank") << QStringLiteral(" ");
    QTest::newRow("only line ends and tabs") << QStringLiteral("\n\t\n");
}

// What is written reads back the same, beside another comment.
void TestXmlStores::commentFileRoundTrip()
{
    QFETCH(QString, html);

    const QString path = pupilDir.filePath(QStringLiteral("comments/text.cmt"));
    const QStringList comments{html, QStringLiteral("<p>второй</p>")};
    // Nothing here creates the comments folder, so writeCommentFile() has to do it, unlike
    // writeXmlFile(), which fails when the folder is missing.
    QVERIFY(writeCommentFile(path, comments));
    QStringList read;
    QVERIFY(readCommentFile(path, &read));
    QCOMPARE(read, comments);
}

// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
READER_TEST_MAIN(TestXmlStores)

#include "TestXmlStores.moc"
