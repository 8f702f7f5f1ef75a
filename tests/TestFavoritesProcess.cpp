// The built program on the sample content under a private X server: a material
// filed into the favourites from its frame is in "favorites.xml" while the
// dialog is still open, so a kill of the program does not lose it.
#include "favoritesfixture.h"
#include "readerprocess.h"
#include "readerwindow.h"
#include "waituntil.h"

#include "sheets/sheettextbook.h"
#include "sheets/windowfavorites.h"
#include "shell/windowhard.h"
#include "viewers/viewerpage.h"

#include <QPushButton>
#include <QStackedWidget>

#include <memory>

namespace {

const QString materialId = QStringLiteral("ex_vowels");
const QString materialCaption = QStringLiteral("Найди гласные буквы");

// Where a pupil clicks: in the main window, and in the dialog.
struct Layout
{
    QPoint contentsClose;
    QPoint hotspot;
    QPoint frameFavorites;
    QPoint dialogAppend;
};

// The same window built here, without a player, at the program's size: its
// widgets stand where the program's do.
Layout layoutOf(const QSize &size)
{
    Layout layout;
    std::unique_ptr<WindowMain> window(openReaderWindow(QStringLiteral("layout"), size));
    if (!QTest::qWaitForWindowExposed(window.get()))
        return layout;
    QCoreApplication::processEvents();
    auto *textbook = window->findChild<SheetTextbook *>();
    auto *sheet = qobject_cast<QStackedWidget *>(textbook->parentWidget());
    auto *contents = qobject_cast<WindowHard *>(sheet->currentWidget());
    if (!contents)
        return layout;
    layout.contentsClose = centreIn(window.get(), contents->findChild<QPushButton *>(QStringLiteral("button_window_close")));
    contents->close();
    if (!waitUntil([&] { return sheet->count() == 1; }, 5000))
        return layout;

    // The first card of the first page, at x 613 to 1082 and y 324 to 396 of the
    // 1130 x 832 stage, which the player shows whole and centred.
    QWidget *page = textbook->viewer;
    const double scale = qMin(page->width() / 1130.0, page->height() / 832.0);
    const QPointF stage((page->width() - 1130 * scale) / 2, (page->height() - 832 * scale) / 2);
    layout.hotspot = page->mapTo(window.get(), (stage + QPointF(847, 360) * scale).toPoint());

    window->createWidgetInSheet(materialId);
    auto *frame = qobject_cast<WindowHard *>(sheet->currentWidget());
    if (!frame)
        return layout;
    layout.frameFavorites = centreIn(window.get(), frame->findChild<QPushButton *>(QStringLiteral("button_favorites")));

    WindowFavorites dialog(materialId, nullptr);
    dialog.show();
    layout.dialogAppend = centreIn(&dialog, dialog.findChild<QPushButton *>(QStringLiteral("button_append_resource")));
    return layout;
}

} // namespace

class TestFavoritesProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void materialAddedSurvivesAKill();

private:
    // The program's visible window of the dialog's fixed size, or empty.
    QString dialogWindow();

    PrivateXServer xserver;
    ReaderProcess reader{xserver};
    QTemporaryDir home;
};

void TestFavoritesProcess::initTestCase()
{
    if (!PrivateXServer::toolsInstalled())
        QSKIP("Xvfb or xdotool is not installed");
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    QVERIFY(QFileInfo(QStringLiteral(READER_EXECUTABLE)).isExecutable());
    QVERIFY(home.isValid());
    QVERIFY2(!xserver.start().isEmpty(), "Xvfb did not start");
}

void TestFavoritesProcess::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning().noquote() << "program output:\n" << reader.output().right(4000);
}

QString TestFavoritesProcess::dialogWindow()
{
    for (const QString &id : reader.visibleWindows()) {
        if (xserver.geometry(id).size() == QSize(350, 425))
            return id;
    }
    return QString();
}

void TestFavoritesProcess::materialAddedSurvivesAKill()
{
    // A pupil whose password is remembered: Return signs in.
    const QDir pupil(home.filePath(QStringLiteral("share/nivelta/Ведолика/02/pupils/Pupil")));
    QVERIFY(writeRememberedPupil(pupil));
    const QString favoritesPath = pupil.filePath(QStringLiteral("favorites.xml"));

    QVERIFY(reader.start(QStringLiteral(READER_EXECUTABLE), QDir::currentPath(), home.path()));
    reader.focusSignIn();
    if (QTest::currentTestFailed())
        return;
    xserver.xdotool({"key", "--delay", "50", "Return"});

    const QRect frame = reader.waitForMainFrame(30000);
    QVERIFY2(frame.width() >= 800, "the main window did not take the screen");
    const Layout layout = layoutOf(frame.size());
    QVERIFY(!layout.hotspot.isNull() && !layout.frameFavorites.isNull() && !layout.dialogAppend.isNull());
    const QPoint origin = frame.topLeft();

    // The contents window goes first, the page movie answers clicks once it plays,
    // and clicks before the main loop runs are lost: the steps are repeated until
    // the dialog shows. Where the contents window's close button was, an open frame
    // has its own.
    QString dialog;
    QElapsedTimer elapsed;
    elapsed.start();
    while (dialog.isEmpty() && elapsed.elapsed() < 90000 && reader.program.state() == QProcess::Running) {
        xserver.click(origin + layout.contentsClose);
        QThread::msleep(500);
        xserver.click(origin + layout.hotspot);
        QThread::msleep(1500);
        xserver.click(origin + layout.frameFavorites);
        for (int wait = 0; wait < 30 && dialog.isEmpty(); ++wait) {
            QThread::msleep(100);
            dialog = dialogWindow();
        }
    }
    QVERIFY2(!dialog.isEmpty(), "the frame's favourites button opened no dialog");

    xserver.click(xserver.geometry(dialog).topLeft() + layout.dialogAppend);
    elapsed.restart();
    while (!readBytes(favoritesPath).contains(materialId.toLatin1()) && elapsed.elapsed() < 15000)
        QThread::msleep(50);
    QVERIFY2(readBytes(favoritesPath).contains(materialId.toLatin1()),
             "the material was not written while the dialog was open");
    QVERIFY(!dialogWindow().isEmpty());

    reader.program.kill();
    QVERIFY(reader.program.waitForFinished(10000));
    QCOMPARE(reader.program.exitStatus(), QProcess::CrashExit);

    // The file is whole, nothing of a write is left beside it, and the material is there.
    pupilDir = pupil;
    FavoritesModel saved(nullptr);
    QCOMPARE(saved.rootItem->childItems.size(), 1);
    const TreeItem *item = saved.rootItem->childItems.first();
    QCOMPARE(item->kind, qint32(ObjectKind));
    QCOMPARE(item->itemData, (QVariantList{materialCaption, QStringLiteral("pra"), materialId,
                                           QStringLiteral("data/objects/ex_vowels"), materialCaption}));
    QCOMPARE(pupil.entryList({QStringLiteral("*favorites*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("favorites.xml")});
}

READER_TEST_MAIN(TestFavoritesProcess)

#include "TestFavoritesProcess.moc"
