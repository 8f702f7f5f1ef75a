/*
 * Loads materials into ViewerObject containers and compares the widgets, grid cells, movie
 * variables and stored results that follow with expected values. The setup step fills a temporary
 * folder, makes it the working directory and points the global pupil folder, contents model and
 * markbook model at it, so the tests depend on it having run. A typical test writes a material's
 * XML there, calls loadObject and inspects the container's viewport through the small helpers on
 * top. No real movie plays: the tests emit the control's FlashCall signal themselves and then look
 * at the markbook or at the calls sent back to the movies.
 */
#include "invokexml.h"
#include "testsupport.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "viewers/commentfile.h"
#include "viewers/viewercomments.h"
#include "viewers/viewerflash.h"
#include "viewers/viewerimage.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QDomDocument>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <QtTest>

namespace {

// Both ids matter to later tests: movieStartup expects the types and captions given here, "pra"
// for ex_a and "con" for test_a. ex_a is listed here but has no markbook entry, which
// testResultWithoutMarkbookItem relies on.
const QString contentXml = QStringLiteral(
    "<content>\n"
    "    <chapter id=\"1\" caption=\"Звуки\" startpage=\"1\">\n"
    "        <object id=\"ex_a\" caption=\"Упражнение «А»\" type=\"pra\" path=\"\"/>\n"
    "        <object id=\"test_a\" caption=\"Проверка\" type=\"con\" path=\"\"/>\n"
    "    </chapter>\n"
    "</content>\n");

// Holds a single entry, test_a, with mark -1.0 and history "old". movieStartup expects that
// history, and the tests that overwrite the entry put both values back before they end.
const QString markbookXml = QStringLiteral(
    "<markbook>\n"
    "    <chapter caption=\"Звуки\">\n"
    "        <object caption=\"Проверка\" mark=\"-1.0\" id=\"test_a\">old</object>\n"
    "    </chapter>\n"
    "</markbook>\n");

QString object(const QString &media)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<object>%1</object>\n").arg(media);
}

// Writes the material's description files; a null text writes no file.
void writeMaterial(const QString &id, const QString &normal, const QString &preview = QString())
{
    // The folder is created even when both texts are null, so a material that has a folder but no
    // description can be set up as well as one with no folder.
    const QString folder = QStringLiteral("data/objects/") + id;
    QDir().mkpath(folder);
    // The check is for null, not for empty: the default QString() leaves the file out, while an
    // empty but non-null text would still create it.
    if (!normal.isNull())
        writeFile(folder + "/normal.xml", normal.toUtf8());
    if (!preview.isNull())
        writeFile(folder + "/preview.xml", preview.toUtf8());
}

// Returns the direct child widgets of the viewport, so widgets nested inside a viewer are not
// counted and the layout, being no widget, is left out. They come in the order they were added,
// which lets tests take the first entry as the first media element's viewer.
QWidgetList viewers(ViewerObject &container)
{
    return container.viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

// Names come from the meta object and thus give the run-time class. Tests can therefore expect
// "QWebEngineView" as plain text without including its header.
QStringList viewerClasses(ViewerObject &container)
{
    QStringList classes;
    for (QWidget *viewer : viewers(container))
        classes << viewer->metaObject()->className();
    return classes;
}

// Gives null when the viewport has no grid layout. Tests use that to tell "no description was
// built" from "a description without viewers was built", since the latter does have a grid.
QGridLayout *grid(ViewerObject &container)
{
    return qobject_cast<QGridLayout *>(container.viewport()->layout());
}

// The search goes down through the viewer's descendants and yields null for a viewer that holds no
// movie control, such as a picture.
FlashControl *control(QWidget *viewer)
{
    return viewer->findChild<FlashControl *>();
}

// Splits the control's variable string into decoded names and values. The split comes before the
// percent-decoding, so an encoded "&" or "=" inside a caption stays part of its value.
// "type=pra&user=Pupil" gives two entries, and a name without "=" gets an empty value. QMap keeps
// the names sorted, which movieStartup counts on when it compares the keys.
QMap<QString, QString> startupVariables(FlashControl *control)
{
    QMap<QString, QString> variables;
    for (const QString &pair : control->flashVars().split(QLatin1Char('&'))) {
        const QStringList parts = pair.split(QLatin1Char('='));
        variables.insert(QUrl::fromPercentEncoding(parts.value(0).toLatin1()),
                         QUrl::fromPercentEncoding(parts.value(1).toLatin1()));
    }
    return variables;
}

} // namespace

// The test functions share one folder and one pair of models for the whole run, so files written
// by one test are still there for the next. Tests either take a fresh id from uniqueId() or
// rewrite the description of a fixed id before loading it.
class TestViewerObject : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot first and then the others in declaration order. A slot ending in
    // _data supplies the rows for the slot of the same name, which runs once per row.
    void initTestCase();

    void builtViewers_data();
    void builtViewers();
    void gridPlacement_data();
    void gridPlacement();
    void stretches_data();
    void stretches();
    void sameCellTwice();
    void textMaterial_data();
    void textMaterial();

    void descriptionChoice_data();
    void descriptionChoice();
    void missingFolderKeepsViewers();
    void refusedIds_data();
    void refusedIds();
    void emptyObjectReplacesViewers();
    void wrongRootKeepsViewers();
    void parseErrorWarns();

    void movieStartup_data();
    void movieStartup();
    void testResultStored();
    void longHistoryCut();
    void testResultWithoutMarkbookItem();
    void sendReachesMoviesOfOneContainer();

private:
    // Gives m1, m2 and so on. The counter belongs to the test object and so keeps rising across
    // data rows, which keeps one row from finding the description written by another.
    QString uniqueId() { return QStringLiteral("m%1").arg(++materials); }

    // Must outlive the tests, because the folder is deleted together with this object while the
    // working directory and pupilDir still point into it.
    QTemporaryDir root;
    int materials = 0;
};

// The order matters: the relative paths need the working directory first, and the models are
// created only after their XML files and pupilDir are in place. The two lookups at the end confirm
// that the models were filled; later tests use the markbook entry for test_a without checking it
// for null.
void TestViewerObject::initTestCase()
{
    QVERIFY(root.isValid());
    QVERIFY(QDir::setCurrent(root.path()));
    writeFile("data/content.xml", contentXml.toUtf8());
    writeFile("pupils/Pupil/markbook.xml", markbookXml.toUtf8());
    pupilDir = QDir(root.filePath("pupils/Pupil"));
    contentModel = new ContentModel(nullptr);
    markbookModel = new MarkbookModel(nullptr);
    QVERIFY(contentModel->findById("ex_a", contentModel->rootItem));
    QVERIFY(markbookModel->findById("test_a", markbookModel->rootItem));
}

// Rows pair a description with the viewer classes it builds and the container's printable flag.
// They fix that suffixes are matched in lower case only and that just the exact text "true" makes
// a material printable.
void TestViewerObject::builtViewers_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<bool>("printable");

    const QStringList flash{ "ViewerFlash" };
    const QStringList image{ "ViewerImage" };
    const QStringList none;
    // The element asks for printing in these rows, so a row expecting false shows that an element
    // which builds no viewer does not make the material printable. "a.gif" is such a case, "a.png"
    // the opposite.
    const auto printableMedia = [](const QString &file) {
        return object(QStringLiteral("<media file=\"%1\" printable=\"true\"/>").arg(file));
    };

    QTest::newRow("swf") << printableMedia("a.swf") << flash << true;
    QTest::newRow("htm") << printableMedia("a.htm") << QStringList{ "QWebEngineView" } << true;
    QTest::newRow("jpg") << printableMedia("a.jpg") << image << true;
    QTest::newRow("png") << printableMedia("a.png") << image << true;
    QTest::newRow("SWF in capitals") << printableMedia("a.SWF") << none << false;
    QTest::newRow("JPG in capitals") << printableMedia("a.JPG") << none << false;
    QTest::newRow("jpeg") << printableMedia("a.jpeg") << none << false;
    QTest::newRow("gif") << printableMedia("a.gif") << none << false;
    QTest::newRow("html") << printableMedia("a.html") << QStringList{ "ViewerComments" } << true;
    QTest::newRow("html without comments allowed")
        << object("<media file=\"a.html\" allowComments=\"false\"/>") << QStringList{ "ViewerComments" } << false;
    QTest::newRow("no suffix") << printableMedia("movie") << none << false;
    QTest::newRow("no file") << object("<media printable=\"true\"/>") << none << false;
    QTest::newRow("last dot decides") << printableMedia("a.swf.png") << image << true;

    QTest::newRow("printable TRUE") << object("<media file=\"a.png\" printable=\"TRUE\"/>") << image << false;
    QTest::newRow("printable yes") << object("<media file=\"a.png\" printable=\"yes\"/>") << image << false;
    QTest::newRow("printable missing") << object("<media file=\"a.png\"/>") << image << false;
    // A single printable element is enough: the second of three pictures sets the flag, and the
    // third, which lacks the attribute, does not clear it.
    QTest::newRow("one printable element")
        << object("<media file=\"a.png\"/><media file=\"b.png\" printable=\"true\"/><media file=\"c.png\"/>")
        << QStringList{ "ViewerImage", "ViewerImage", "ViewerImage" } << true;

    QTest::newRow("media order kept") << object("<media file=\"a.swf\"/><media file=\"b.png\"/><media file=\"c.swf\"/>")
                                      << QStringList{ "ViewerFlash", "ViewerImage", "ViewerFlash" } << false;
    // Only direct children of the root count. The picture inside the group builds no viewer, and
    // its printable attribute is ignored too.
    QTest::newRow("nested media not read") << object("<group><media file=\"a.png\" printable=\"true\"/></group>")
                                           << none << false;
    QTest::newRow("other content ignored")
        << QStringLiteral("<object caption=\"x\"><title>t</title>text<media file=\"a.png\"/><!-- c --></object>")
        << image << false;
}

void TestViewerObject::builtViewers()
{
    QFETCH(QString, description);
    QFETCH(QStringList, classes);
    QFETCH(bool, printable);

    const QString id = uniqueId();
    writeMaterial(id, description);
    ViewerObject container(0, nullptr);
    container.loadObject(id);

    QCOMPARE(container.materialId, id);
    QCOMPARE(viewerClasses(container), classes);
    QCOMPARE(container.printable, printable);
    // The grid exists even in rows where no viewer is built, as the file was read successfully.
    // Its item count must match the viewers, so a viewer left outside the layout would fail here.
    QVERIFY(grid(container));
    QCOMPARE(grid(container)->count(), classes.size());
}

// Each expected cell lists row, column, row span and column span. Missing or unreadable positions
// read as 0 and missing spans as 1, while numbers are held within a bound of 100: a column of
// 2147483647 ends up at 100 and a row of -1 at 0.
void TestViewerObject::gridPlacement_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QList<int>>("cell");

    QTest::newRow("defaults") << "" << QList<int>{ 0, 0, 1, 1 };
    QTest::newRow("all given") << "row=\"2\" col=\"3\" rowspan=\"2\" colspan=\"4\"" << QList<int>{ 2, 3, 2, 4 };
    QTest::newRow("row not a number") << "row=\"two\" col=\"1\"" << QList<int>{ 0, 1, 1, 1 };
    QTest::newRow("empty row and col") << "row=\"\" col=\"\"" << QList<int>{ 0, 0, 1, 1 };
    QTest::newRow("hexadecimal is no number") << "row=\"0x2\"" << QList<int>{ 0, 0, 1, 1 };
    QTest::newRow("negative row reads 0") << "row=\"-1\" col=\"2\"" << QList<int>{ 0, 2, 1, 1 };
    QTest::newRow("negative col reads 0") << "row=\"1\" col=\"-3\"" << QList<int>{ 1, 0, 1, 1 };
    QTest::newRow("bound itself kept") << "row=\"100\" col=\"100\" rowspan=\"100\" colspan=\"100\""
                                       << QList<int>{ 100, 100, 100, 100 };
    QTest::newRow("huge row reads the bound") << "row=\"100000000\"" << QList<int>{ 100, 0, 1, 1 };
    QTest::newRow("largest col reads the bound") << "col=\"2147483647\"" << QList<int>{ 0, 100, 1, 1 };
    QTest::newRow("largest spans read the bound") << "row=\"3\" rowspan=\"2147483647\" colspan=\"2147483647\""
                                                  << QList<int>{ 3, 0, 100, 100 };
    QTest::newRow("span past the bound") << "col=\"2\" colspan=\"101\"" << QList<int>{ 0, 2, 1, 100 };
}

void TestViewerObject::gridPlacement()
{
    QFETCH(QString, attributes);
    QFETCH(QList<int>, cell);

    const QString id = uniqueId();
    writeMaterial(id, object(QStringLiteral("<media file=\"a.png\" %1/>").arg(attributes)));
    ViewerObject container(0, nullptr);
    container.loadObject(id);

    // A failed QCOMPARE leaves the function, so first() below is not called on an empty list.
    QCOMPARE(viewers(container).size(), 1);
    int row, col, rowspan, colspan;
    grid(container)->getItemPosition(grid(container)->indexOf(viewers(container).first()), &row, &col, &rowspan, &colspan);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its own arguments.
    QCOMPARE((QList<int>{ row, col, rowspan, colspan }), cell);
    QCOMPARE(grid(container)->spacing(), 2);
    QCOMPARE(grid(container)->contentsMargins(), QMargins());
}

// The length of each expected list is also the expected number of rows or columns. A lone element
// at row 2, column 1 gives three rows with stretches 0, 0, 1 and two columns with 0, 1, because
// cells without an element ask for no stretch.
void TestViewerObject::stretches_data()
{
    QTest::addColumn<QStringList>("media");
    QTest::addColumn<QList<int>>("rowStretches");
    QTest::addColumn<QList<int>>("colStretches");

    QTest::newRow("defaults ask 1") << QStringList{ "" } << QList<int>{ 1 } << QList<int>{ 1 };
    // Where elements share a row, the largest request wins whatever the order: 3 then 2 and 2 then
    // 3 both end at 3. The two columns keep the default of 1 each.
    QTest::newRow("rowsf 3 then 2 keeps 3") << QStringList{ "rowsf=\"3\"", "col=\"1\" rowsf=\"2\"" }
                                           << QList<int>{ 3 } << QList<int>{ 1, 1 };
    QTest::newRow("rowsf 2 then 3 raises") << QStringList{ "rowsf=\"2\"", "col=\"1\" rowsf=\"3\"" }
                                          << QList<int>{ 3 } << QList<int>{ 1, 1 };
    QTest::newRow("colsf 3 then 2 keeps 3") << QStringList{ "colsf=\"3\"", "row=\"1\" colsf=\"2\"" }
                                           << QList<int>{ 1, 1 } << QList<int>{ 3 };
    QTest::newRow("empty rows and columns keep 0") << QStringList{ "row=\"2\" col=\"1\"" } << QList<int>{ 0, 0, 1 }
                                                  << QList<int>{ 0, 1 };
    QTest::newRow("zero asks nothing") << QStringList{ "rowsf=\"0\" colsf=\"0\"" } << QList<int>{ 0 } << QList<int>{ 0 };
    // A missing attribute and an unreadable one differ: "big" reads as 0 for the row, while the
    // absent colsf falls back to 1 for the column.
    QTest::newRow("not a number asks nothing") << QStringList{ "rowsf=\"big\"" } << QList<int>{ 0 } << QList<int>{ 1 };
    QTest::newRow("largest stretches read the bound") << QStringList{ "rowsf=\"2147483647\" colsf=\"101\"" }
                                                     << QList<int>{ 100 } << QList<int>{ 100 };
    // The element covers rows 1 and 2 and columns 1 and 2, which makes a grid of three by three.
    // Its stretches go to row 1 and column 1 only; the other rows and columns it spans stay at 0.
    QTest::newRow("only the top-left cell stretches")
        << QStringList{ "row=\"1\" col=\"1\" rowspan=\"2\" colspan=\"2\" rowsf=\"4\" colsf=\"5\"" }
        << QList<int>{ 0, 4, 0 } << QList<int>{ 0, 5, 0 };
}

void TestViewerObject::stretches()
{
    QFETCH(QStringList, media);
    QFETCH(QList<int>, rowStretches);
    QFETCH(QList<int>, colStretches);

    QString elements;
    for (const QString &attributes : media)
        elements += QStringLiteral("<media file=\"a.png\" %1/>").arg(attributes);
    const QString id = uniqueId();
    writeMaterial(id, object(elements));
    ViewerObject container(0, nullptr);
    container.loadObject(id);

    QGridLayout *layout = grid(container);
    QVERIFY(layout);
    QCOMPARE(layout->rowCount(), rowStretches.size());
    QCOMPARE(layout->columnCount(), colStretches.size());
    for (int row = 0; row < rowStretches.size(); ++row)
        QCOMPARE(layout->rowStretch(row), rowStretches[row]);
    for (int col = 0; col < colStretches.size(); ++col)
        QCOMPARE(layout->columnStretch(col), colStretches[col]);
}

// Two elements naming one cell are both kept, since a grid layout lets items overlap; the second
// neither replaces the first nor moves to a free cell.
void TestViewerObject::sameCellTwice()
{
    const QString id = uniqueId();
    writeMaterial(id, object("<media file=\"a.png\" row=\"1\" col=\"1\"/><media file=\"b.swf\" row=\"1\" col=\"1\"/>"));
    ViewerObject container(0, nullptr);
    container.loadObject(id);

    QCOMPARE(viewers(container).size(), 2);
    for (QWidget *viewer : viewers(container)) {
        int row, col, rowspan, colspan;
        grid(container)->getItemPosition(grid(container)->indexOf(viewer), &row, &col, &rowspan, &colspan);
        QCOMPARE(row, 1);
        QCOMPARE(col, 1);
    }
}

void TestViewerObject::textMaterial_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    QTest::newRow("utf-8") << QByteArray("<p>Жили-были <b>звуки</b>.</p>") << QStringLiteral("Жили-были звуки.");
    QTest::newRow("missing file") << QByteArray() << QString();
    // One repeat is 11 bytes in UTF-8, five letters of two bytes and a space. The repeats fill the
    // bound to within ten bytes and the tags add seven more. An oversized file shows no text at
    // all rather than a shortened one.
    QTest::newRow("over the size bound")
        << "<p>" + QByteArray("слово ").repeated(MaxCommentFileSize / 11) + "</p>" << QString();
}

// The text reaches the comments viewer's first tab whole, decoded as UTF-8.
void TestViewerObject::textMaterial()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);

    const QString id = uniqueId();
    writeMaterial(id, object("<media file=\"story.html\"/>"));
    if (!file.isEmpty())
        writeFile(QStringLiteral("data/objects/%1/story.html").arg(id), file);
    ViewerObject container(0, nullptr);
    container.loadObject(id);

    auto *comments = qobject_cast<ViewerComments *>(viewers(container).value(0));
    QVERIFY(comments);
    QCOMPARE(comments->findChild<QTextEdit *>()->toPlainText(), text);
    // The comments file must exist in the pupil's folder after loading, including the rows where
    // the text is missing or too large and the tab stays empty.
    QVERIFY(QFileInfo::exists(pupilDir.filePath(QStringLiteral("comments/%1.cmt").arg(id))));
}

// normal.xml decides whether a material can be loaded at all. preview.xml is used only in mode 1
// and only beside a normal.xml; without it mode 1 falls back to normal.xml.
void TestViewerObject::descriptionChoice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hasNormal");
    QTest::addColumn<bool>("hasPreview");
    QTest::addColumn<int>("built");

    // normal.xml holds one picture, preview.xml two; -1 is nothing built.
    QTest::newRow("mode 0 reads normal.xml beside preview.xml") << 0 << true << true << 1;
    QTest::newRow("mode 0 with normal.xml only") << 0 << true << false << 1;
    QTest::newRow("mode 1 reads preview.xml") << 1 << true << true << 2;
    QTest::newRow("mode 1 without preview.xml") << 1 << true << false << 1;
    QTest::newRow("mode 1 never reads a lone preview.xml") << 1 << false << true << -1;
    QTest::newRow("mode 0 with a lone preview.xml") << 0 << false << true << -1;
    QTest::newRow("mode 1 without any description") << 1 << false << false << -1;
}

void TestViewerObject::descriptionChoice()
{
    QFETCH(int, mode);
    QFETCH(bool, hasNormal);
    QFETCH(bool, hasPreview);
    QFETCH(int, built);

    const QString id = uniqueId();
    writeMaterial(id, hasNormal ? object("<media file=\"n.png\"/>") : QString(),
                  hasPreview ? object("<media file=\"p.png\"/><media file=\"p.png\"/>") : QString());
    ViewerObject container(mode, nullptr);
    container.loadObject(id);

    // With no description to read, the container must not even have a grid. Checking just for an
    // empty viewer list would also accept a description that was loaded but had no media.
    if (built < 0)
        QVERIFY(!grid(container));
    else
        QCOMPARE(viewers(container).size(), built);
}

// A load that finds no folder still changes materialId, but leaves the previous material on show.
// The same viewport pointer and the surviving viewer prove that the old widgets were not rebuilt.
void TestViewerObject::missingFolderKeepsViewers()
{
    const QString id = uniqueId();
    writeMaterial(id, object("<media file=\"a.png\"/>"));
    ViewerObject container(1, nullptr);
    container.loadObject(id);
    QWidget *holder = container.viewport();
    QPointer<QWidget> viewer = viewers(container).value(0);
    QVERIFY(viewer);

    container.loadObject(QStringLiteral("no_such_material"));
    QCOMPARE(container.materialId, QStringLiteral("no_such_material"));
    QCOMPARE(container.viewport(), holder);
    QVERIFY(viewer);
    QCOMPARE(viewers(container).size(), 1);
}

// "reachable" is the folder the id would lead to if it were simply appended to data/objects or
// taken as a path: "../objects/up" would end in data/objects/up. refusedIds puts a valid
// description there, so a row passes because the id is refused and not because the file is absent.
void TestViewerObject::refusedIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("reachable");

    QTest::newRow("empty") << "" << "data/objects";
    QTest::newRow("dot") << "." << "data/objects";
    QTest::newRow("dot dot") << ".." << "data";
    QTest::newRow("slash") << "sub/inner" << "data/objects/sub/inner";
    QTest::newRow("leading slash") << "/" + root.filePath("data/objects/abs") << root.filePath("data/objects/abs");
    QTest::newRow("parent path") << "../objects/up" << "data/objects/up";
    QTest::newRow("backslash") << "back\\slash" << "data/objects/back\\slash";
}

void TestViewerObject::refusedIds()
{
    QFETCH(QString, id);
    QFETCH(QString, reachable);

    writeFile(reachable + "/normal.xml", object("<media file=\"a.png\"/>").toUtf8());
    ViewerObject container(0, nullptr);
    container.loadObject(id);
    // The refused id is still recorded in materialId, although no grid and no viewers are built
    // for it.
    QCOMPARE(container.materialId, id);
    QVERIFY(!grid(container));
    QVERIFY(viewers(container).isEmpty());
}

// A root without media is a valid description, unlike a missing or wrong one, so it clears the
// container. The QPointers turn null with no event processing in between, which means the old
// viewport and its viewers are deleted during loadObject itself.
void TestViewerObject::emptyObjectReplacesViewers()
{
    const QString first = uniqueId();
    writeMaterial(first, object("<media file=\"a.png\"/><media file=\"b.swf\"/>"));
    const QString empty = uniqueId();
    writeMaterial(empty, object(QString()));
    ViewerObject container(1, nullptr);
    container.loadObject(first);
    QPointer<QWidget> holder = container.viewport();
    QPointer<QWidget> viewer = viewers(container).value(0);
    QVERIFY(viewer);

    container.loadObject(empty);
    QVERIFY(!holder);
    QVERIFY(!viewer);
    QVERIFY(grid(container));
    QVERIFY(viewers(container).isEmpty());
}

// The root is called "objects" instead of "object", so its content is ignored. It lists two
// pictures against the one already shown, so building from it would also change the viewer count.
void TestViewerObject::wrongRootKeepsViewers()
{
    const QString first = uniqueId();
    writeMaterial(first, object("<media file=\"a.png\"/>"));
    const QString wrong = uniqueId();
    writeMaterial(wrong, "<objects><media file=\"a.png\"/><media file=\"b.png\"/></objects>");
    ViewerObject container(1, nullptr);
    container.loadObject(first);
    QWidget *holder = container.viewport();

    container.loadObject(wrong);
    QCOMPARE(container.viewport(), holder);
    QCOMPARE(viewers(container).size(), 1);
}

void TestViewerObject::parseErrorWarns()
{
    const QString first = uniqueId();
    writeMaterial(first, object("<media file=\"a.png\"/>"));
    const QString broken = uniqueId();
    // The media element is never closed, so the parser stops at the closing object tag on the
    // third line.
    const QByteArray text = "<object>\n  <media file=\"a.png\">\n</object>\n";
    writeFile("data/objects/" + broken + "/normal.xml", text);
    QString message;
    int line = 0;
    int column = 0;
    // Parsing the same text here yields the message, line and column expected in the warning, so
    // the test does not depend on the parser's wording.
    QVERIFY(!QDomDocument().setContent(text, true, &message, &line, &column));

    ViewerObject container(1, nullptr);
    container.loadObject(first);
    QWidget *holder = container.viewport();

    // The second pass shows that the warning comes up again when the same broken material is
    // loaded once more.
    for (int load = 0; load < 2; ++load) {
        QStringList seen;
        // The message box is modal and holds up loadObject until it is closed. The timer therefore
        // has to be set before the call: it fires inside the box's own event loop, notes title and
        // text, and accepts the box so that the load can return.
        QTimer::singleShot(0, this, [&seen, &container] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen << box->windowTitle() << box->text();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            QCOMPARE(box->parentWidget(), &container);
            box->accept();
        });
        container.loadObject(broken);
        QCOMPARE(seen, (QStringList{ "DOM Parser",
                                     QStringLiteral("Parse error at line %1, column %2:\n%3").arg(line).arg(column).arg(message) }));
    }
    QCOMPARE(line, 3);
    QCOMPARE(container.viewport(), holder);
    QCOMPARE(viewers(container).size(), 1);
}

// The ids here are fixed because type and caption come from the contents and the history from the
// markbook. A material the contents lack still starts its movie, with both type and caption empty.
void TestViewerObject::movieStartup_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("media");
    QTest::addColumn<bool>("movieExists");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");

    QTest::newRow("material of the contents")
        << "ex_a" << "<media file=\"./sub/../movie.swf\">params/data.xml</media>" << true
        << "params/data.xml" << "pra" << "Упражнение «А»";
    QTest::newRow("no parameter") << "test_a" << "<media file=\"movie.swf\"/>" << true << "" << "con" << "Проверка";
    QTest::newRow("material the contents lack") << "not_listed" << "<media file=\"movie.swf\">p.xml</media>" << true
                                                << "p.xml" << "" << "";
    QTest::newRow("missing movie") << "ex_a" << "<media file=\"gone.swf\"/>" << false << "" << "pra"
                                   << "Упражнение «А»";
}

void TestViewerObject::movieStartup()
{
    QFETCH(QString, id);
    QFETCH(QString, media);
    QFETCH(bool, movieExists);
    QFETCH(QString, param);
    QFETCH(QString, type);
    QFETCH(QString, caption);

    const QString folder = root.filePath("data/objects/" + id);
    writeMaterial(id, object(media));
    writeFile(folder + "/movie.swf", "FWS");
    // The first row names the movie as "./sub/../movie.swf". The folder "sub" must exist for
    // systems that check every step of a path while resolving it.
    QDir(folder).mkpath("sub");
    ViewerObject container(0, nullptr);
    container.loadObject(id);

    QCOMPARE(viewers(container).size(), 1);
    FlashControl *flash = control(viewers(container).first());
    QVERIFY(flash);
    const QString movie = QFileInfo(folder + "/movie.swf").canonicalFilePath();
    QCOMPARE(flash->movie(), movieExists ? QDir::toNativeSeparators(movie) : QString());
    QCOMPARE(flash->backgroundColor(), QStringLiteral("#ffffff"));

    const QMap<QString, QString> variables = startupVariables(flash);
    QCOMPARE(variables.keys(), (QStringList{ "bgcolor", "caption", "history", "param", "type", "user" }));
    QCOMPARE(variables["bgcolor"], QStringLiteral("#ffffff"));
    // The element's text is joined to the material's folder and handed on as a full path. No such
    // parameter file is written here, so its existence is not a condition. Without text the
    // variable is present but empty.
    QCOMPARE(variables["param"], param.isEmpty() ? QString() : QDir::toNativeSeparators(folder + "/" + param));
    QCOMPARE(variables["type"], type);
    QCOMPARE(variables["caption"], caption);
    QCOMPARE(variables["history"], id == "test_a" ? QStringLiteral("old") : QString());
    QCOMPARE(variables["user"], QStringLiteral("Pupil"));
}

// Follows a result from the movie's call into the markbook. The signal is handled before emit
// returns, so the model can be checked right away: column 1 holds the mark, column 4 the history
// with its escapes resolved, and column 3 still the id.
void TestViewerObject::testResultStored()
{
    writeMaterial("test_a", object("<media file=\"movie.swf\"/>"));
    ViewerObject container(0, nullptr);
    container.loadObject("test_a");
    QCOMPARE(viewers(container).size(), 1);

    emit control(viewers(container).first())
        ->FlashCall(flashToShell("<shell action=\"save\"><result mark=\"0.75\">&lt;answers/&gt;</result></shell>"));
    TreeItem *item = markbookModel->findById("test_a", markbookModel->rootItem);
    QCOMPARE(item->itemData.value(1), QVariant(QStringLiteral("0.75")));
    QCOMPARE(item->itemData.value(4), QVariant(QStringLiteral("<answers/>")));
    QCOMPARE(item->itemData.value(3), QVariant(QStringLiteral("test_a")));

    // On disk at once, not only when the markbook page goes at exit.
    MarkbookModel saved(nullptr);
    // The second model reads the file anew, so finding the new mark here proves that it was saved
    // and not merely kept in memory.
    const TreeItem *savedItem = saved.findById("test_a", saved.rootItem);
    QVERIFY(savedItem);
    QCOMPARE(savedItem->itemData.value(1), QVariant(QStringLiteral("0.75")));
    QCOMPARE(savedItem->itemData.value(4), QVariant(QStringLiteral("<answers/>")));

    // Puts the starting values back in memory and on disk, so that other tests find the entry as
    // initTestCase left it.
    item->itemData[1] = QStringLiteral("-1.0");
    item->itemData[4] = QStringLiteral("old");
    QVERIFY(markbookModel->save());
}

void TestViewerObject::longHistoryCut()
{
    writeMaterial("test_a", object("<media file=\"movie.swf\"/>"));
    ViewerObject container(0, nullptr);
    container.loadObject("test_a");
    // Four characters over the limit, with an ending that differs from the rest, so the comparison
    // shows that the beginning is kept and the end dropped.
    const QString history = QString(MaxHistoryLength, QLatin1Char('x')) + QStringLiteral("tail");

    // Has to be registered before the signal is emitted. Besides hiding the warning, it makes the
    // test fail if the message does not appear with exactly these numbers.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("markbook: the history of \"test_a\" is cut from "
                                                                 "%1 to %2 characters")
                                                      .arg(history.size())
                                                      .arg(MaxHistoryLength)));
    emit control(viewers(container).first())
        ->FlashCall(flashToShell("<shell action=\"save\"><result mark=\"1\">" + history + "</result></shell>"));
    TreeItem *item = markbookModel->findById("test_a", markbookModel->rootItem);
    QCOMPARE(item->itemData.value(1), QVariant(QStringLiteral("1")));
    QCOMPARE(item->itemData.value(4).toString(), history.left(MaxHistoryLength));
    MarkbookModel saved(nullptr);
    QCOMPARE(saved.findById("test_a", saved.rootItem)->itemData.value(4).toString(), history.left(MaxHistoryLength));

    item->itemData[1] = QStringLiteral("-1.0");
    item->itemData[4] = QStringLiteral("old");
    QVERIFY(markbookModel->save());
}

void TestViewerObject::testResultWithoutMarkbookItem()
{
    // Copies the cells of the whole tree, level by level from the root. Since the lists are
    // copied, later changes to the model do not alter the earlier snapshot.
    const auto cells = [] {
        QList<QVariantList> all;
        QList<TreeItem *> pending{ markbookModel->rootItem };
        while (!pending.isEmpty()) {
            TreeItem *item = pending.takeFirst();
            all << item->itemData;
            pending << item->childItems;
        }
        return all;
    };
    const QList<QVariantList> before = cells();
    const QString path = pupilDir.filePath("markbook.xml");
    const QDateTime written = QFileInfo(path).lastModified();

    writeMaterial("ex_a", object("<media file=\"movie.swf\"/>"));
    ViewerObject container(0, nullptr);
    container.loadObject("ex_a");
    emit control(viewers(container).first())
        ->FlashCall(flashToShell("<shell action=\"save\"><result mark=\"1\">new</result></shell>"));
    // A result for a material without a markbook entry is dropped: no item is added or changed,
    // and the file is not written again.
    QCOMPARE(cells(), before);
    QCOMPARE(QFileInfo(path).lastModified(), written);
}

// Both containers load the same material, so only the container can tell the movies apart. Entries
// 0 and 1 belong to the first container, 2 and 3 to the second.
void TestViewerObject::sendReachesMoviesOfOneContainer()
{
    const QString id = uniqueId();
    writeMaterial(id, object("<media file=\"a.swf\"/><media file=\"b.swf\" col=\"1\"/>"));
    ViewerObject first(0, nullptr);
    ViewerObject second(0, nullptr);
    first.loadObject(id);
    second.loadObject(id);

    const QString message = QStringLiteral("<flash action=\"send\" to=\"b\">пара</flash>");
    QList<QStringList> received(4);
    const QWidgetList movies = viewers(first) + viewers(second);
    QCOMPARE(movies.size(), 4);
    for (int i = 0; i < movies.size(); ++i) {
        // Movies may receive other calls through the same signal, so only those with the "send"
        // action are recorded.
        connect(control(movies[i]), &FlashControl::functionCalled, this, [&received, i](const QString &call) {
            if (call.contains(QLatin1String("action=\"send\"")))
                received[i] << call;
        });
    }

    emit control(movies[0])->FlashCall(flashToShell(message));
    // The message has not arrived when emit returns; it is delivered once events are processed.
    // Then both movies of the first container get it exactly once, the sender included and
    // regardless of the "to" attribute, while the second container gets none.
    QCOMPARE(received, QList<QStringList>(4));

    QCoreApplication::processEvents();
    const QStringList once{ send2flash(message) };
    QCOMPARE(received, (QList<QStringList>{ once, once, {}, {} }));
}

READER_TEST_MAIN(TestViewerObject)

#include "TestViewerObject.moc"
