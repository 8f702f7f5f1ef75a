// The generated sample's page movies: sixteen files whose name order matches the
// contents' start pages, each made for the page viewer's start-up variable and
// offering its chapter's materials.
#include "testsupport.h"

#include "models/contentmodel.h"
#include "sheets/textbookpages.h"
#include "viewers/viewerpage.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Depth first: each child is compared before its own subtree is searched, so the first match in
// contents order is returned. Null means no chapter below the item has this id.
const TreeItem *findChapter(const TreeItem *item, const QString &id)
{
    for (const TreeItem *child : item->childItems) {
        if (child->kind != ObjectKind && child->itemData.value(1).toString() == id)
            return child;
        if (const TreeItem *below = findChapter(child, id))
            return below;
    }
    return nullptr;
}

// Takes direct children only, so materials of sub-chapters are left out. Cell 2 holds the id in a
// material but the start page in a chapter.
QStringList materialIds(const TreeItem *chapter)
{
    QStringList ids;
    for (const TreeItem *child : chapter->childItems) {
        if (child->kind == ObjectKind)
            ids << child->itemData.value(2).toString();
    }
    return ids;
}

} // namespace

class TestSamplePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void names();
    void pages_data();
    void pages();

private:
    ContentModel *contents = nullptr;
};

void TestSamplePages::initTestCase()
{
    // The path is relative to the working directory. A failure here keeps the page rows from
    // running without a contents model.
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    contents = new ContentModel(this);
}

void TestSamplePages::names()
{
    QStringList names;
    for (uint i = 0; i < textbookPages.count(); ++i)
        names << textbookPages[int(i)];
    QStringList expected;
    // File 1 gives 001-002.swf and file 16 gives 031-032.swf.
    for (int file = 1; file <= 16; ++file)
        expected << QStringLiteral("%1-%2.swf").arg(2 * file - 1, 3, 10, QLatin1Char('0')).arg(2 * file, 3, 10, QLatin1Char('0'));
    QCOMPARE(names, expected);
}

void TestSamplePages::pages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("chapter");

    // Start page k of the contents is page file k; each chapter spans two.
    const char *chapters[] = {"1.1", "1.2", "1.3", "2.1", "2.2", "3.1", "3.2", "4"};
    // Integer division pairs the pages: 1 and 2 give entry 0, "1.1"; 15 and 16 give entry 7, "4".
    for (int page = 1; page <= 16; ++page)
        QTest::addRow("page %d", page) << page << QString::fromLatin1(chapters[(page - 1) / 2]);
}

void TestSamplePages::pages()
{
    QFETCH(int, page);
    QFETCH(QString, chapter);
    QFile file(textbookPages.filePath(textbookPages[page - 1]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray movie = file.readAll();
    QVERIFY(movie.startsWith("FWS"));
    // The closing zero byte makes the match run to the end of the string, so a longer string that
    // merely starts the same way does not count.
    QVERIFY(movie.contains(QByteArray(ViewerPage::pageVariableName) + '\0'));
    QVERIFY(movie.contains(QByteArray(ViewerPage::pageVariableValue) + '\0'));

    const TreeItem *item = findChapter(contents->rootItem, chapter);
    QVERIFY(item);
    // An even page steps back to the odd page before it: 5 stays 5 and 6 becomes 5, the page where
    // their chapter starts.
    QCOMPARE(item->itemData.value(2).toInt(), page - (page + 1) % 2);
    const QStringList ids = materialIds(item);
    // Without this an empty chapter would pass, as the loop below would check nothing.
    QVERIFY(!ids.isEmpty());
    for (const QString &id : ids)
        QVERIFY2(movie.contains(id.toUtf8() + '\0'), qPrintable(id));
}

READER_TEST_MAIN(TestSamplePages)

#include "TestSamplePages.moc"
