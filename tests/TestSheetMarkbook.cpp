/*
 * Drives the markbook page and its delegate against a markbook.xml written for the test, then
 * checks painted pixels, cell geometry, focus, double clicks and the file left behind. Many tests
 * go through openSheet, which writes the file first and then builds and shows the sheet, because
 * the marks are read from disk. The global markbookModel is the state that sheets share: it
 * appears with a sheet and outlives it. So cleanup has to destroy the sheet, then the model, and
 * null the pointer before the next test can load its own file.
 */
#include "mainwindowprobe.h"
#include "shellfixture.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "sheets/markbookdelegate.h"
#include "sheets/sheetmarkbook.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "shell/windowhard.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The mark pictures are drawn twice their size, so that a picture scaled into
// its 25-pixel square shows.
const QColor grayPicture(90, 90, 90);
const QColor redPicture(200, 0, 0);
const QColor bluePicture(0, 0, 200);
const QColor greenPicture(0, 140, 0);
const QColor selectedFill(252, 202, 107);

const char contentXml[] = R"(<content>
  <chapter id="1" caption="Звуки" startpage="1">
    <object id="test_one" caption="Проверочная работа" type="con" path=""/>
  </chapter>
</content>
)";

// A band of alpha 60 over the view's white base.
QColor overWhite(const QColor &band)
{
    // Blends one channel at alpha 60 over 255, with 127 added so that the integer division rounds
    // to nearest. The red band's channel 151 gives (9060 + 49725 + 127) / 255 = 231.
    const auto mix = [](int c) { return (c * 60 + 255 * (255 - 60) + 127) / 255; };
    return QColor(mix(band.red()), mix(band.green()), mix(band.blue()));
}

// Allows 2 steps of difference in each channel, as the painter may round a blend differently from
// overWhite. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

// Turning colours into text makes a failed QCOMPARE print the channels, and keeps alpha out of the
// comparison.
QString describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The box of pixels of that colour inside the rectangle.
QRect boxOf(const QImage &image, const QRect &rect, const QColor &color)
{
    // A null rectangle united with another gives that other one, so the first match starts the box
    // and no match leaves it null. The result bounds the matching pixels; it does not prove that
    // the box is filled.
    QRect box;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive bounds.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (near(image.pixelColor(x, y), color))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// As a pupil's double click arrives: press, release, double click, release.
void doubleClickAt(QWidget *widget, const QPoint &pos)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the event can live on the stack and the double click has been
    // handled when the call returns. The widget must survive that handling, as the last release
    // still goes to it.
    QCoreApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

} // namespace

// QTest calls init and cleanup around every test function and every data row, so each row gets a
// new file, sheet and model. The fixture folder and the theme pictures are made once and shared.
class TestSheetMarkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void viewSettings();
    void bandsAndPictures_data();
    void bandsAndPictures();
    void selectedRow();
    void chapterRowIsPlain();
    void sizeHint();
    void resizeWidths_data();
    void resizeWidths();
    void focusOnShow();
    void doubleClick_data();
    void doubleClick();
    void writtenWhenDestroyed();

private:
    // A markbook of one chapter holding one result with this mark, in a shown sheet.
    void openSheet(const QString &mark);
    // The first child of the first chapter, which is the single result that openSheet writes. It
    // needs a live markbookModel.
    QModelIndex resultIndex(int column) const { return markbookModel->index(0, column, markbookModel->index(0, 0)); }
    // Grabs the viewport and not the whole sheet, so that the rectangles from visualRect can be
    // used directly as pixel positions in the image.
    QImage rendered() const { return sheet->viewport()->grab().toImage(); }

    std::unique_ptr<ShellFixture> fixture;
    // Declared after the fixture, so that it would also be destroyed before it.
    std::unique_ptr<SheetMarkbook> sheet;
};

void TestSheetMarkbook::initTestCase()
{
    // A fixed style keeps the pixel checks independent of the desktop's own style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    fixture = std::make_unique<ShellFixture>();
    fixture->writeTheme();
    fixture->writePicture(QStringLiteral("theme/other/gray.png"), QSize(50, 50), grayPicture);
    fixture->writePicture(QStringLiteral("theme/other/red.png"), QSize(50, 50), redPicture);
    fixture->writePicture(QStringLiteral("theme/other/blue.png"), QSize(50, 50), bluePicture);
    fixture->writePicture(QStringLiteral("theme/other/green.png"), QSize(50, 50), greenPicture);
    fixture->writeFile(QStringLiteral("data/content.xml"), contentXml);
    fillGroupTables();
    QVERIFY(QDir(fixture->path()).mkpath(QStringLiteral("pupil")));
    // Points the global pupil folder at the directory into which the tests write markbook.xml.
    pupilDir = QDir(fixture->filePath(QStringLiteral("pupil")));
}

void TestSheetMarkbook::cleanupTestCase()
{
    fixture.reset();
}

void TestSheetMarkbook::init()
{
    // A model left over from an earlier test would be shared by the next sheet, which would then
    // show the old marks and not those of the new file.
    QVERIFY(!markbookModel);
}

void TestSheetMarkbook::cleanup()
{
    // The sheet goes first: it is a view on the model, and its destruction writes the marks to
    // disk, for which the model must still exist.
    sheet.reset();
    delete markbookModel;
    // Without this the pointer would dangle, init would fail and the next sheet would not build a
    // model of its own.
    markbookModel = nullptr;
}

void TestSheetMarkbook::openSheet(const QString &mark)
{
    // Written before the sheet is built, since the model reads it then. Escaping keeps the
    // attribute well formed for whatever mark a data row holds.
    fixture->writeFile(QStringLiteral("pupil/markbook.xml"),
                       "<markbook><chapter caption=\"Звуки\"><object caption=\"Проверочная работа\" mark=\""
                           + mark.toHtmlEscaped().toUtf8() + "\" id=\"test_one\">было</object></chapter></markbook>");
    sheet = std::make_unique<SheetMarkbook>(nullptr);
    sheet->resize(628, 300);
    sheet->show();
    // The pixel and geometry checks need a window that has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
    // Away from the rows, which the style lights up under the pointer.
    QTest::mouseMove(sheet->viewport(), QPoint(5, sheet->viewport()->height() - 5));
}

void TestSheetMarkbook::viewSettings()
{
    openSheet(QStringLiteral("0.5"));
    QVERIFY(markbookModel);
    QCOMPARE(sheet->model(), markbookModel);
    QVERIFY(qobject_cast<MarkbookDelegate *>(sheet->itemDelegate()));
    // A view does not take ownership of its delegate, so the parent is what gets the delegate
    // deleted along with the sheet.
    QCOMPARE(sheet->itemDelegate()->parent(), sheet.get());
    QVERIFY(sheet->isExpanded(markbookModel->index(0, 0)));
    QCOMPARE(sheet->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(sheet->header()->defaultAlignment(), Qt::AlignCenter);
    QVERIFY(sheet->header()->stretchLastSection());
    QVERIFY(!sheet->isColumnHidden(0));
    QVERIFY(!sheet->isColumnHidden(1));
    QVERIFY(sheet->isColumnHidden(2));
    QCOMPARE(markbookModel->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Результат")));

    // A second page shares the one model.
    MarkbookModel *model = markbookModel;
    SheetMarkbook second(nullptr);
    // The pointer was copied before the second page was built, so a replaced global model would
    // show up here as well as a second one.
    QCOMPARE(second.model(), model);
}

void TestSheetMarkbook::bandsAndPictures_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QColor>("band");    // invalid: no band
    QTest::addColumn<QColor>("picture"); // invalid: no picture

    const QColor none;
    // White blended over white stays 255, the same as no band at all. The -1 rows therefore differ
    // from a row without a band only by their gray picture.
    const QColor white(255, 255, 255);
    const QColor red(252, 151, 153);
    const QColor blue(140, 255, 252);
    const QColor green(185, 255, 140);
    QTest::newRow("-1 not done") << "-1" << white << grayPicture;
    QTest::newRow("-1.0 not done") << "-1.0" << white << grayPicture;
    QTest::newRow("0") << "0" << red << redPicture;
    QTest::newRow("0.64") << "0.64" << red << redPicture;
    // The rows at 0.64, 0.65, 0.94 and 0.95 pin the ends of the bands. A mark such as 0.645 falls
    // into the gap between two of them and gets neither colour nor picture.
    QTest::newRow("0.645 between bands") << "0.645" << none << none;
    QTest::newRow("0.65") << "0.65" << blue << bluePicture;
    QTest::newRow("0.94") << "0.94" << blue << bluePicture;
    QTest::newRow("0.945 between bands") << "0.945" << none << none;
    QTest::newRow("0.95") << "0.95" << green << greenPicture;
    QTest::newRow("1") << "1" << green << greenPicture;
    QTest::newRow("-0.5 below every band") << "-0.5" << none << none;
    QTest::newRow("letters read as 0") << "хорошо" << red << redPicture;
    QTest::newRow("empty reads as 0") << "" << red << redPicture;
}

void TestSheetMarkbook::bandsAndPictures()
{
    QFETCH(QString, mark);
    QFETCH(QColor, band);
    QFETCH(QColor, picture);

    openSheet(mark);
    const QImage image = rendered();
    const QRect caption = sheet->visualRect(resultIndex(0));
    const QRect result = sheet->visualRect(resultIndex(1));
    // Guarantees that the first probe below, at x = 1, lies in the indentation and not in the
    // caption's cell.
    QVERIFY(caption.left() > 10);

    // The band reaches into the indentation at the left of the row, and lies
    // behind the mark's cell where the picture leaves it free.
    const QColor expected = band.isValid() ? overWhite(band) : QColor(Qt::white);
    // The three probes are the indentation, the caption cell's top right corner away from the
    // text, and the mark cell's top left corner. The last one clears the picture by its x, as the
    // column is far wider than the 25-pixel square.
    for (const QPoint &at : {QPoint(1, caption.center().y()), QPoint(caption.right() - 2, caption.top() + 1),
                             QPoint(result.left() + 2, result.top() + 1)}) {
        const QColor seen = image.pixelColor(at);
        QVERIFY2(near(seen, expected), qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                                      .arg(at.x()).arg(at.y()).arg(describe(seen), describe(expected))));
    }

    // The picture is scaled into a 25-pixel square centred in the cell.
    const QPoint centre((result.left() + result.right()) / 2, (result.top() + result.bottom()) / 2);
    // Without a picture the centre must show the plain background, and there is no box to measure.
    if (!picture.isValid()) {
        QCOMPARE(describe(image.pixelColor(centre)), describe(expected));
        return;
    }
    QCOMPARE(describe(image.pixelColor(centre)), describe(picture));
    const QRect box = boxOf(image, result, picture);
    // The source pictures are 50 by 50, so an unscaled one would give a larger or clipped box
    // here.
    QCOMPARE(box.size(), QSize(25, 25));
    QCOMPARE(box.center(), centre);
    // No text in the mark's cell.
    QCOMPARE(boxOf(image, result, QColor(Qt::black)), QRect());
}

void TestSheetMarkbook::selectedRow()
{
    openSheet(QStringLiteral("1"));
    sheet->setCurrentIndex(resultIndex(0));
    // Only the caption's index was made current, so this shows that the selection takes in the
    // whole row.
    QVERIFY(sheet->selectionModel()->isSelected(resultIndex(1)));
    const QImage image = rendered();
    const QRect caption = sheet->visualRect(resultIndex(0));
    const QRect result = sheet->visualRect(resultIndex(1));

    // Orange across both cells instead of the green band, the picture on top.
    QCOMPARE(describe(image.pixelColor(caption.right() - 2, caption.top() + 1)), describe(selectedFill));
    QCOMPARE(describe(image.pixelColor(result.left() + 2, result.top() + 1)), describe(selectedFill));
    QCOMPARE(describe(image.pixelColor(result.center())), describe(greenPicture));

    // The caption starts 3 pixels inside its cell, in 14-point Tahoma.
    int ink = caption.right();
    // The search narrows as it goes: each line of pixels is scanned only up to the leftmost ink
    // found so far, so ink ends as the smallest x over the whole cell.
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x < ink; ++x) {
            if (!near(image.pixelColor(x, y), selectedFill))
                ink = x;
        }
    }
    // The inset is 3 pixels. Up to 2 more are allowed because a glyph need not start exactly at
    // the pen position.
    QVERIFY2(ink - caption.left() >= 3 && ink - caption.left() <= 5, qPrintable(QString::number(ink - caption.left())));

    // Draws the caption a second time by hand on the same fill and at the cell's size, to compare
    // the two pixel by pixel.
    QImage expected(caption.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(selectedFill);
    QPainter painter(&expected);
    painter.setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Normal, false));
    painter.setPen(sheet->palette().color(QPalette::Text));
    painter.drawText(expected.rect().adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Проверочная работа"));
    // The painter must let go of the image before it is read.
    painter.end();
    // Images of different formats do not compare equal, so both sides are brought to RGB32 first.
    QCOMPARE(image.copy(caption).convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

void TestSheetMarkbook::chapterRowIsPlain()
{
    // A mark of 0.5 gives the result row a red band, which must not spread to the chapter row
    // above it.
    openSheet(QStringLiteral("0.5"));
    const QModelIndex chapter = markbookModel->index(0, 0);
    // Without the light fill that marks the current row of a focused view.
    sheet->setCurrentIndex(QModelIndex());
    const QImage image = rendered();
    for (int column = 0; column < 2; ++column) {
        const QRect cell = sheet->visualRect(chapter.siblingAtColumn(column));
        QCOMPARE(describe(image.pixelColor(cell.right() - 2, cell.top() + 1)), describe(Qt::white));
    }
    // QItemDelegate draws the chapter's caption.
    const QRect caption = sheet->visualRect(chapter);
    QVERIFY(boxOf(image, caption, sheet->palette().color(QPalette::Text)).width() > 20);
}

void TestSheetMarkbook::sizeHint()
{
    openSheet(QStringLiteral("0.5"));
    QStyleOptionViewItem option;
    // Takes font, palette and state from the sheet, so that both delegates measure under the same
    // conditions.
    option.initFrom(sheet.get());
    const QItemDelegate plain;
    const QModelIndex chapter = markbookModel->index(0, 0);
    QAbstractItemDelegate *delegate = sheet->itemDelegate();

    // 27 leaves one pixel on either side of the centred 25-pixel picture. The other cells must
    // keep the size that a plain QItemDelegate gives them.
    QCOMPARE(delegate->sizeHint(option, resultIndex(1)), QSize(27, 27));
    QCOMPARE(delegate->sizeHint(option, resultIndex(0)), plain.sizeHint(option, resultIndex(0)));
    QCOMPARE(delegate->sizeHint(option, chapter.siblingAtColumn(1)), plain.sizeHint(option, chapter.siblingAtColumn(1)));
    // The caption alone needs less than 27 pixels, so the height checked next can only come from
    // the mark's cell.
    QVERIFY(plain.sizeHint(option, resultIndex(0)).height() < 27);
    QVERIFY(sheet->visualRect(resultIndex(0)).height() >= 27);
}

void TestSheetMarkbook::resizeWidths_data()
{
    QTest::addColumn<int>("width");
    // openSheet already makes the sheet 628 wide, so this row checks the widths set at first
    // showing, with column 0 at 628 - 128 = 500. The other rows check a growing and a shrinking
    // sheet, with 872 and 172.
    QTest::newRow("628") << 628;
    QTest::newRow("1000") << 1000;
    QTest::newRow("300") << 300;
}

void TestSheetMarkbook::resizeWidths()
{
    QFETCH(int, width);
    openSheet(QStringLiteral("0.5"));
    sheet->resize(width, 300);
    // The header follows the viewport's width when the view lays itself out.
    QCoreApplication::processEvents();
    QCOMPARE(sheet->header()->sectionSize(0), width - 128);
    // The last visible section then stretches over what is left of the viewport.
    QCOMPARE(sheet->header()->sectionSize(1), qMax(100, sheet->viewport()->width() - (width - 128)));
}

void TestSheetMarkbook::focusOnShow()
{
    fixture->writeFile(QStringLiteral("pupil/markbook.xml"), "<markbook/>");
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *markbook = new SheetMarkbook(&window);
    layout->addWidget(edit);
    layout->addWidget(markbook);
    // An explicitly hidden child stays hidden when its window is shown, so the later show() is the
    // markbook's first.
    markbook->hide();
    window.show();
    // QApplication reports a focus widget only for an active window, so exposure alone would not
    // do.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);

    markbook->show();
    // No events are processed in between, so the focus must move within show() itself.
    QCOMPARE(QApplication::focusWidget(), markbook);
}

void TestSheetMarkbook::doubleClick_data()
{
    QTest::addColumn<bool>("onResult");
    QTest::newRow("a chapter opens nothing") << false;
    QTest::newRow("a result opens its test") << true;
}

void TestSheetMarkbook::doubleClick()
{
    QFETCH(bool, onResult);
    // Must be on disk before initSheets builds the tabs.
    fixture->writeFile(QStringLiteral("pupil/markbook.xml"),
                       "<markbook><chapter caption=\"Звуки\"><object caption=\"Проверочная работа\" mark=\"0.5\" "
                       "id=\"test_one\">было</object></chapter></markbook>");
    MainWindowProbe window;
    window.resize(1000, 700);
    window.initSheets();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.selectTab(3);
    // Widget 0 is the tab's own page; frames that are opened go on top of it in the same stack.
    auto *markbook = qobject_cast<SheetMarkbook *>(window.sheet(3).widget(0));
    QVERIFY(markbook);

    const QModelIndex chapter = markbookModel->index(0, 0);
    const QModelIndex row = onResult ? markbookModel->index(0, 0, chapter) : chapter;
    doubleClickAt(markbook->viewport(), markbook->visualRect(row).center());

    QCOMPARE(window.sheet(3).count(), onResult ? 2 : 1);
    // Tab 0 starts with a second page, and the double click must add nothing to the other tabs.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(window.sheet(i).count(), i == 0 ? 2 : 1);
    if (!onResult)
        return;
    auto *frame = qobject_cast<WindowHard *>(window.sheet(3).currentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->findChild<QLabel *>(QStringLiteral("caption_window"))->text(), QStringLiteral("Проверочная работа"));
    // On the markbook tab a frame has no favourites button.
    QVERIFY(!frame->findChild<QWidget *>(QStringLiteral("button_favorites"))->isVisibleTo(frame));
}

void TestSheetMarkbook::writtenWhenDestroyed()
{
    openSheet(QStringLiteral("-1.0"));
    TreeItem *item = markbookModel->findById(QStringLiteral("test_one"), markbookModel->rootItem);
    // Changes the item directly, past the model's own interface, so only the write at destruction
    // can carry the values to disk.
    item->itemData[1] = QStringLiteral("0.75");
    // Quotes, angle brackets, an ampersand and Cyrillic letters show that the text is escaped and
    // encoded on the way out and read back unchanged.
    item->itemData[4] = QStringLiteral("<ответ a=\"1\"/> & ещё");
    sheet.reset();

    // A separate model reads the file again, so the values checked below come from disk and not
    // from the items changed above.
    MarkbookModel reread(nullptr);
    const TreeItem *saved = reread.findById(QStringLiteral("test_one"), reread.rootItem);
    QVERIFY(saved);
    QCOMPARE(saved->itemData.value(1), QVariant(QStringLiteral("0.75")));
    QCOMPARE(saved->itemData.value(4), QVariant(QStringLiteral("<ответ a=\"1\"/> & ещё")));
    QCOMPARE(saved->parentItem->itemData.value(0), QVariant(QStringLiteral("Звуки")));
}

READER_TEST_MAIN(TestSheetMarkbook)
#include "TestSheetMarkbook.moc"
