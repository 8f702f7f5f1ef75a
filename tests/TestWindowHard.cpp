/*
 * Checks WindowHard from outside, through its grid layout, its children's object names and its
 * signals. A test builds a frame with a mode number from 0 to 3, finds cells with widgetAt and
 * buttons with button, then compares appearance or drives clicks and keys. The closing tests keep
 * two situations apart: inside a QStackedWidget the frame stays visible and emits remove, while as
 * a window of its own it hides and emits nothing. One ShellFixture serves the whole run, and its
 * theme is written before the first frame is built.
 */
#include "shellfixture.h"

#include "shell/windowhard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <memory>

namespace {

// Takes the place of the parent that a frame's ignored keys would reach. Qt hands an ignored key
// event up to the parent widget, so a count of 0 shows that the frame consumed the press.
class KeyRecorder : public QStackedWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// Null covers three cases: the frame has no grid layout, the cell is empty, or the cell holds a
// layout instead of a widget. The modes test uses null as an answer, meaning that there is no
// separator.
QWidget *widgetAt(QWidget *frame, int row, int column)
{
    auto *grid = qobject_cast<QGridLayout *>(frame->layout());
    if (!grid)
        return nullptr;
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

// Finds hidden buttons too, since the search goes by name and not by visibility. The modes test
// dereferences the result at once, so it relies on the three buttons existing in each mode.
QPushButton *button(QWidget *frame, const char *name)
{
    return frame->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class TestWindowHard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void captionRow();
    void modes_data();
    void modes();
    void printerLeftOfFavourites();
    void disablePrinter_data();
    void disablePrinter();
    void buttonsEmitSignals();
    void captionAndIcon();
    void content();
    void embeddedCloseAsksToBeRemoved_data();
    void embeddedCloseAsksToBeRemoved();
    void topLevelCloseClosesTheWindow_data();
    void topLevelCloseClosesTheWindow();
    void otherKeysStayInTheFrame_data();
    void otherKeysStayInTheFrame();

private:
    // Lives from initTestCase to cleanupTestCase, so the tests share one theme instead of writing
    // it again.
    std::unique_ptr<ShellFixture> fixture;
};

void TestWindowHard::initTestCase()
{
    fixture = std::make_unique<ShellFixture>();
    fixture->writeTheme();
}

void TestWindowHard::cleanupTestCase()
{
    fixture.reset();
}

void TestWindowHard::captionRow()
{
    WindowHard frame(0, nullptr);
    auto *icon = qobject_cast<QLabel *>(widgetAt(&frame, 0, 1));
    auto *decor = qobject_cast<QLabel *>(widgetAt(&frame, 0, 2));
    auto *caption = qobject_cast<QLabel *>(widgetAt(&frame, 0, 3));
    QVERIFY(icon && decor && caption);
    // The label in column 1 has no name, while its neighbour in column 2 is called caption_icon.
    // The picture given to setCaptionIcon appears in column 1, as captionAndIcon checks, so a
    // lookup by that name would find the wrong label.
    QVERIFY(icon->objectName().isEmpty());
    QCOMPARE(decor->objectName(), QStringLiteral("caption_icon"));
    QCOMPARE(caption->objectName(), QStringLiteral("caption_window"));
    QCOMPARE(caption->alignment(), Qt::AlignCenter);
    QVERIFY(caption->text().isEmpty());
    QVERIFY(icon->pixmap().isNull());
    QVERIFY(decor->text().isEmpty() && decor->pixmap().isNull());

    QPushButton *close = button(&frame, "button_window_close");
    QVERIFY(close);
    QCOMPARE(widgetAt(&frame, 0, 9), close);
    QCOMPARE(close->size(), QSize(29, 29));
    QCOMPARE(close->focusPolicy(), Qt::NoFocus);
    QCOMPARE(close->toolTip(), QStringLiteral("Закрыть"));
    QVERIFY(close->text().isEmpty());

    QPushButton *printer = button(&frame, "button_printer");
    QPushButton *favorites = button(&frame, "button_favorites");
    QVERIFY(printer && favorites);
    QCOMPARE(printer->size(), QSize(28, 28));
    QCOMPARE(favorites->size(), QSize(24, 24));
    QCOMPARE(printer->toolTip(), QStringLiteral("Печать материала"));
    QCOMPARE(favorites->toolTip(), QStringLiteral("Добавить в избранное"));
    QCOMPARE(printer->focusPolicy(), Qt::NoFocus);
    QCOMPARE(favorites->focusPolicy(), Qt::NoFocus);

    auto *grid = qobject_cast<QGridLayout *>(frame.layout());
    QCOMPARE(grid->horizontalSpacing(), 9);
    QCOMPARE(grid->verticalSpacing(), 0);
    QCOMPARE(grid->contentsMargins(), QMargins(1, 0, 1, 1));
    QCOMPARE(grid->rowMinimumHeight(0), 34);
    // Spare height goes to row 1, where the content sits, and spare width to column 3, the
    // caption, so the buttons stay packed at the right when the frame grows.
    QCOMPARE(grid->rowStretch(1), 1);
    QCOMPARE(grid->columnStretch(3), 1);
}

void TestWindowHard::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<bool>("favorites");
    QTest::addColumn<bool>("separator");

    // The modes behave like two flags: 1 shows the printer, 2 the favourites button, and 3 = 1 + 2
    // shows both. The separator is expected as soon as either is there.
    QTest::newRow("0: close button only") << 0 << false << false << false;
    QTest::newRow("1: printer") << 1 << true << false << true;
    QTest::newRow("2: favourites") << 2 << false << true << true;
    QTest::newRow("3: printer and favourites") << 3 << true << true << true;
}

void TestWindowHard::modes()
{
    QFETCH(int, mode);
    QFETCH(bool, printer);
    QFETCH(bool, favorites);
    QFETCH(bool, separator);

    WindowHard frame(mode, nullptr);
    // The frame is never shown here, so isVisible would be false for each button. isVisibleTo asks
    // whether the button would appear if the frame did.
    QCOMPARE(button(&frame, "button_printer")->isVisibleTo(&frame), printer);
    QCOMPARE(button(&frame, "button_favorites")->isVisibleTo(&frame), favorites);
    QVERIFY(button(&frame, "button_window_close")->isVisibleTo(&frame));

    auto *separatorLabel = qobject_cast<QLabel *>(widgetAt(&frame, 0, 7));
    // Unlike the buttons, which exist but are hidden, the separator is absent from its cell in
    // mode 0, so the check is for a null pointer.
    QCOMPARE(separatorLabel != nullptr, separator);
    if (separatorLabel) {
        QVERIFY(separatorLabel->objectName().isEmpty());
        QCOMPARE(separatorLabel->pixmap().size(), QSize(4, 20));
        QVERIFY(separatorLabel->isVisibleTo(&frame));
    }
}

void TestWindowHard::printerLeftOfFavourites()
{
    WindowHard frame(3, nullptr);
    frame.resize(500, 300);
    // The layout gives the children their real positions when the frame is shown; the geometry
    // comparisons below mean nothing before that.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QPushButton *printer = button(&frame, "button_printer");
    QPushButton *favorites = button(&frame, "button_favorites");
    QCOMPARE(widgetAt(&frame, 0, 4), printer);
    QCOMPARE(widgetAt(&frame, 0, 5), favorites);
    // QRect::right() is left + width - 1, the last pixel inside the rectangle, so a strict
    // less-than already rules out any overlap.
    QVERIFY(printer->geometry().right() < favorites->geometry().left());
    QVERIFY(favorites->geometry().right() < widgetAt(&frame, 0, 7)->geometry().left());
    QVERIFY(widgetAt(&frame, 0, 7)->geometry().right() < button(&frame, "button_window_close")->geometry().left());
}

void TestWindowHard::disablePrinter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("visible");

    QTest::newRow("mode 0") << 0 << false;
    QTest::newRow("mode 1") << 1 << true;
    QTest::newRow("mode 3") << 3 << true;
}

void TestWindowHard::disablePrinter()
{
    QFETCH(int, mode);
    QFETCH(bool, visible);

    WindowHard frame(mode, nullptr);
    QPushButton *printer = button(&frame, "button_printer");
    QVERIFY(printer->isEnabled());
    // Disabling must not change visibility. The mode 0 row makes the call on a hidden button,
    // which has to stay hidden.
    frame.disablePrinter();
    QVERIFY(!printer->isEnabled());
    QCOMPARE(printer->isVisibleTo(&frame), visible);
}

void TestWindowHard::buttonsEmitSignals()
{
    WindowHard frame(3, nullptr);
    QSignalSpy printer(&frame, &WindowHard::printer);
    QSignalSpy favorites(&frame, &WindowHard::favorites);
    button(&frame, "button_printer")->click();
    QCOMPARE(printer.count(), 1);
    QCOMPARE(favorites.count(), 0);
    button(&frame, "button_favorites")->click();
    QCOMPARE(favorites.count(), 1);
    QCOMPARE(printer.count(), 1);
}

void TestWindowHard::captionAndIcon()
{
    WindowHard frame(1, nullptr);
    frame.setCaption(QStringLiteral("Найди гласные буквы"));
    QCOMPARE(qobject_cast<QLabel *>(widgetAt(&frame, 0, 3))->text(), QStringLiteral("Найди гласные буквы"));
    QVERIFY(frame.windowTitle().isEmpty());

    QPixmap big(70, 52);
    big.fill(Qt::darkCyan);
    frame.setCaptionIcon(QIcon(big));
    auto *icon = qobject_cast<QLabel *>(widgetAt(&frame, 0, 1));
    // 70 by 52 is halved to 35 by 26, which keeps the proportions. Comparing the device
    // independent size keeps the result the same on a scaled screen.
    QCOMPARE(icon->pixmap().deviceIndependentSize().toSize(), QSize(35, 26));

    // A null icon has to clear the earlier picture. The label pointer fetched before is used
    // again, so the label itself must not be replaced.
    frame.setCaptionIcon(QIcon());
    QVERIFY(icon->pixmap().isNull());
}

void TestWindowHard::content()
{
    WindowHard frame(0, nullptr);
    auto *widget = new QWidget;
    frame.setContent(widget);
    auto *grid = qobject_cast<QGridLayout *>(frame.layout());
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    // Row 1, column 0, one row high and 11 columns wide: the content covers columns 0 to 10 and so
    // runs under the close button in column 9.
    QCOMPARE(QList<int>({ row, column, rowSpan, columnSpan }), QList<int>({ 1, 0, 1, 11 }));
    QCOMPARE(widget->parentWidget(), &frame);

    WindowHard other(0, nullptr);
    auto *layout = new QHBoxLayout;
    other.setContentLayout(layout);
    auto *otherGrid = qobject_cast<QGridLayout *>(other.layout());
    // The span of a layout is read from its two ends: cells (1, 0) and (1, 10) must give the same
    // item.
    QCOMPARE(otherGrid->itemAtPosition(1, 0)->layout(), layout);
    QCOMPARE(otherGrid->itemAtPosition(1, 10)->layout(), layout);
}

void TestWindowHard::embeddedCloseAsksToBeRemoved_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("Escape") << true;
    QTest::newRow("close button") << false;
}

void TestWindowHard::embeddedCloseAsksToBeRemoved()
{
    QFETCH(bool, escape);

    // Made with another parent, as the main window makes its frames, then pushed.
    QWidget owner;
    KeyRecorder sheet;
    sheet.addWidget(new QWidget);
    // The owner is a parent for a moment only: addWidget moves the frame to the sheet, which turns
    // it from a window into a child and takes over its deletion. The QPointer would become null if
    // closing destroyed the frame.
    QPointer<WindowHard> frame = new WindowHard(3, &owner);
    QVERIFY(frame->isWindow());
    sheet.addWidget(frame);
    sheet.setCurrentWidget(frame);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QVERIFY(!frame->isWindow());

    QSignalSpy remove(frame.data(), &WindowHard::remove);
    // Only the spy listens to remove, so nobody takes the frame away. It must survive its own
    // request and be able to ask again, giving counts of 1 and then 2.
    for (int press = 1; press <= 2; ++press) {
        if (escape)
            QTest::keyClick(frame.data(), Qt::Key_Escape);
        else
            button(frame, "button_window_close")->click();
        QCoreApplication::processEvents();
        QCOMPARE(remove.count(), press);
        QCOMPARE(remove.last().at(0).value<QWidget *>(), frame.data());
    }
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(sheet.currentWidget(), frame.data());
    QCOMPARE(sheet.keys, 0);
}

void TestWindowHard::topLevelCloseClosesTheWindow_data()
{
    embeddedCloseAsksToBeRemoved_data();
}

void TestWindowHard::topLevelCloseClosesTheWindow()
{
    QFETCH(bool, escape);

    WindowHard frame(0, nullptr);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.isWindow());
    QSignalSpy remove(&frame, &WindowHard::remove);
    if (escape)
        QTest::keyClick(&frame, Qt::Key_Escape);
    else
        button(&frame, "button_window_close")->click();
    // The frame is a local variable and is still read after closing, so this relies on the window
    // not deleting itself when it closes.
    QVERIFY(!frame.isVisible());
    QCOMPARE(remove.count(), 0);
}

void TestWindowHard::otherKeysStayInTheFrame_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("F1") << int(Qt::Key_F1);
}

void TestWindowHard::otherKeysStayInTheFrame()
{
    QFETCH(int, key);

    KeyRecorder sheet;
    auto *frame = new WindowHard(3, nullptr);
    sheet.addWidget(frame);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QSignalSpy remove(frame, &WindowHard::remove);
    QTest::keyClick(frame, Qt::Key(key));
    QCOMPARE(sheet.keys, 0);
    QCOMPARE(remove.count(), 0);
    QVERIFY(frame->isVisible());
}

READER_TEST_MAIN(TestWindowHard)
#include "TestWindowHard.moc"
