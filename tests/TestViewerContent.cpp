// The contents window on contents of its own, written to a temporary folder
// that becomes the current directory before the contents model reads it.
#include "testsupport.h"

#include "models/contentmodel.h"
#include "shell/globals.h"
#include "viewers/viewercontent.h"
#include "viewers/viewerimage.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// The file is saved as PNG data, which keeps pixels exactly, so a pixel grabbed from the window
// can be compared with this value without tolerance.
const QColor pictureColor(200, 30, 160);

QModelIndex chapterIndex(const QString &caption)
{
    // The search starts at the first top-level row, descends into sub-chapters and stops at one
    // hit, so captions in the test file must be unique.
    const QModelIndexList found = contentModel->match(contentModel->index(0, 0), Qt::DisplayRole, caption, 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    // value(0) on an empty list gives a default, invalid index instead of asserting. A caller that
    // needs the chapter has to check isValid().
    return found.value(0);
}

} // namespace

class TestViewerContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void doubleClick_data();
    void doubleClick();
    void resizeWidths();

private:
    // Removed with its contents when the test object goes. It is also the current directory while
    // the tests run.
    QTemporaryDir content;
};

void TestViewerContent::initTestCase()
{
    QVERIFY(QDir(content.path()).mkpath(QStringLiteral("data")));
    QFile file(content.filePath(QStringLiteral("data/content.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three kinds of start page: a number (also on a nested chapter), none at all, and text that
    // is no number. The doubleClick rows use these captions.
    file.write("<content>\n"
               "  <chapter id=\"1\" caption=\"Numbered\" startpage=\"3\">\n"
               "    <chapter id=\"1.1\" caption=\"Inner\" startpage=\"4\">\n"
               "      <object id=\"m\" caption=\"Material\" type=\"pra\" path=\"m\"/>\n"
               "    </chapter>\n"
               "  </chapter>\n"
               "  <chapter id=\"2\" caption=\"No start page\"/>\n"
               "  <chapter id=\"3\" caption=\"Not a number\" startpage=\"seven\"/>\n"
               "</content>\n");
    // Writes out what is still buffered, so that the model finds a complete file.
    file.close();
    QImage picture(200, 300, QImage::Format_RGB32);
    picture.fill(pictureColor);
    // The explicit format wins over the .jpg suffix. Real JPEG data could shift the colour and
    // fail the exact comparison in construction().
    QVERIFY(picture.save(content.filePath(QStringLiteral("data/content.jpg")), "PNG"));
    QVERIFY(QDir::setCurrent(content.path()));
    // One model shared by all the tests through the global. chapterIndex() searches it, and its
    // indexes fit the tree only because the tree shows this same model.
    contentModel = new ContentModel(nullptr);
}

void TestViewerContent::construction()
{
    // Made elsewhere and pushed on a sheet, as the main window does: a child, no window.
    QStackedWidget sheet;
    // addWidget() makes the sheet the parent, so the sheet deletes the window at the end of the
    // test.
    auto *contents = new ViewerContent(nullptr);
    sheet.addWidget(contents);
    sheet.resize(800, 500);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));

    auto *tree = contents->findChild<QTreeView *>();
    QVERIFY(tree);
    QCOMPARE(tree->model(), contentModel);
    QVERIFY(tree->isHeaderHidden());
    QVERIFY(tree->isColumnHidden(1));
    QVERIFY(tree->header()->stretchLastSection());
    QVERIFY(tree->isExpanded(chapterIndex(QStringLiteral("Numbered"))));

    // The picture beside the tree, between two 20-pixel gaps.
    auto *picture = contents->findChild<ViewerImage *>();
    QVERIFY(picture);
    // right() is the last pixel inside, so a 20-pixel gap puts the tree's left edge 21 further:
    // with right() at 219 the tree starts at 240, and 219 < 221 holds.
    QVERIFY(picture->geometry().right() < tree->geometry().left() - 19);
    QCOMPARE(picture->grab().toImage().pixelColor(picture->rect().center()), pictureColor);
}

void TestViewerContent::doubleClick_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");

    QTest::newRow("chapter with a start page") << "Numbered" << 3;
    QTest::newRow("sub-chapter") << "Inner" << 4;
    // A chapter without a usable page still jumps, to page 0; the double click is not ignored.
    QTest::newRow("no start page: page 0") << "No start page" << 0;
    QTest::newRow("start page not a number: page 0") << "Not a number" << 0;
}

void TestViewerContent::doubleClick()
{
    QFETCH(QString, caption);
    QFETCH(int, page);
    QStackedWidget sheet;
    auto *contents = new ViewerContent(nullptr);
    sheet.addWidget(contents);
    sheet.resize(800, 500);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QSignalSpy jumps(contents, &ViewerContent::jumpPage);
    QSignalSpy removals(contents, &WindowHard::remove);

    auto *tree = contents->findChild<QTreeView *>();
    const QModelIndex index = chapterIndex(caption);
    QVERIFY(index.isValid());
    // QTest's first double click on a view goes unseen unless a click came before it.
    const QPoint point = tree->visualRect(index).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // The single click must not jump by itself, or the count of one below would include it.
    QCOMPARE(jumps.count(), 0);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);

    QCOMPARE(jumps.count(), 1);
    QCOMPARE(jumps.at(0).at(0).toInt(), page);
    // Embedded, it asks to be removed and stays until its receiver acts.
    QCOMPARE(removals.count(), 1);
    QCOMPARE(removals.at(0).at(0).value<QWidget *>(), contents);
    QCOMPARE(sheet.currentWidget(), contents);
}

void TestViewerContent::resizeWidths()
{
    QStackedWidget sheet;
    auto *contents = new ViewerContent(nullptr);
    sheet.addWidget(contents);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto *tree = contents->findChild<QTreeView *>();
    // Grows first and then shrinks, so a column that only ever widens would fail at the last size.
    for (const QSize &size : {QSize(700, 500), QSize(1100, 700), QSize(500, 400)}) {
        sheet.resize(size);
        QCOMPARE(contents->size(), size);
        // The caption column is also the last visible one, so it stretches over the whole view.
        QVERIFY(tree->header()->sectionSize(0) >= tree->width() - 78);
        QCOMPARE(tree->header()->sectionSize(0), tree->viewport()->width());
        QVERIFY(tree->isColumnHidden(1));
        QVERIFY(tree->isHeaderHidden());
    }
}

READER_TEST_MAIN(TestViewerContent)

#include "TestViewerContent.moc"
