// The built program on the sample content under a private X server: a material
// filed into the favourites from its frame is in "favorites.xml" while the
// dialog is still open, so a kill of the program does not lose it.
#include "favoritesfixture.h"
#include "readerwindow.h"
#include "waituntil.h"
#include "xsession.h"

#include "platform/flashcontrol.h"
#include "sheets/sheettextbook.h"
#include "sheets/windowfavorites.h"
#include "shell/windowhard.h"
#include "viewers/viewerpage.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>

#include <memory>

namespace {

const QString pupilsPath = QStringLiteral("share/nivelta/Ведолика/02/pupils");
const QString authTitle = QStringLiteral("Введите имя пользователя");

// Where a widget's middle lies in its window.
QPoint middleIn(QWidget *window, QWidget *widget)
{
    return widget->mapTo(window, widget->rect().center());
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
    void measureLayout();
    bool startReader();
    QString waitForWindow(const std::function<bool(const QString &)> &matches, int timeoutMs);
    bool waitForFocus(const QString &window);

    XSession x;
    QTemporaryDir home;
    QProcess reader;

    // Measured on the same window built here offscreen, at the size the program takes.
    QPoint contentsClose;
    QPoint hotspot;
    QPoint frameFavorites;
    QPoint dialogAppend;
};

void TestFavoritesProcess::initTestCase()
{
    if (!XSession::toolsInstalled())
        QSKIP("Xvfb or xdotool is not installed");
    QVERIFY(QFileInfo(QStringLiteral(READER_EXECUTABLE)).isExecutable());
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    QVERIFY(home.isValid());
    QVERIFY(x.start());
    measureLayout();
}

void TestFavoritesProcess::cleanup()
{
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished(5000);
    }
    if (QTest::currentTestFailed())
        qWarning().noquote() << "program output:\n" << reader.readAll();
}

void TestFavoritesProcess::measureLayout()
{
    std::unique_ptr<WindowMain> window(openReaderWindow(QStringLiteral("Replica"), QSize(1280, 800)));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    auto *textbook = window->findChild<SheetTextbook *>();
    auto *sheet = qobject_cast<QStackedWidget *>(textbook->parentWidget());
    auto *contents = qobject_cast<WindowHard *>(sheet->currentWidget());
    QVERIFY(contents);
    contentsClose = middleIn(window.get(), contents->findChild<QPushButton *>(QStringLiteral("button_window_close")));
    contents->close();
    QVERIFY(waitUntil([&] { return sheet->count() == 1; }, 5000));

    // The first card of the first page, at x 613 to 1082 and y 324 to 396 of the
    // 1130 x 832 stage, which the player fits into the control, centred.
    QWidget *page = textbook->viewer;
    const double scale = qMin(page->width() / 1130.0, page->height() / 832.0);
    const QPointF stage((page->width() - 1130 * scale) / 2, (page->height() - 832 * scale) / 2);
    hotspot = page->mapTo(window.get(), (stage + QPointF(847, 360) * scale).toPoint());

    window->createWidgetInSheet(QStringLiteral("ex_vowels"));
    auto *frame = qobject_cast<WindowHard *>(sheet->currentWidget());
    QVERIFY(frame);
    frameFavorites = middleIn(window.get(), frame->findChild<QPushButton *>(QStringLiteral("button_favorites")));

    WindowFavorites dialog(QStringLiteral("ex_vowels"), nullptr);
    dialog.show();
    dialogAppend = middleIn(&dialog, dialog.findChild<QPushButton *>(QStringLiteral("button_append_resource")));
}

bool TestFavoritesProcess::startReader()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    reader.setProcessEnvironment(env);
    reader.setWorkingDirectory(QDir::currentPath());
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(QStringLiteral(READER_EXECUTABLE), {});
    return reader.waitForStarted(10000);
}

QString TestFavoritesProcess::waitForWindow(const std::function<bool(const QString &)> &matches, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeoutMs && reader.state() == QProcess::Running) {
        for (const QString &id : x.windowsOf(reader.processId())) {
            if (matches(id))
                return id;
        }
        QThread::msleep(100);
    }
    return QString();
}

bool TestFavoritesProcess::waitForFocus(const QString &window)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 10000 && reader.state() == QProcess::Running) {
        if (x.xdotool({"getwindowfocus", "-f"}) == window)
            return true;
        QThread::msleep(50);
    }
    return false;
}

void TestFavoritesProcess::materialAddedSurvivesAKill()
{
    const QString name = QStringLiteral("Pupil");
    const QString password = QStringLiteral("Secret 7");
    const QDir pupil(home.filePath(pupilsPath + QLatin1Char('/') + name));

    QVERIFY(startReader());
    const QString auth = waitForWindow([&](const QString &id) { return x.xdotool({"getwindowname", id}) == authTitle; },
                                       30000);
    QVERIFY2(!auth.isEmpty(), "the sign-in dialog did not appear");
    const QRect authFrame = x.geometry(auth);
    x.xdotool({"mousemove", QString::number(authFrame.center().x()), QString::number(authFrame.center().y())});
    QVERIFY2(waitForFocus(auth), "the sign-in dialog did not take the focus");
    x.xdotool({"type", "--delay", "20", name});
    x.xdotool({"key", "--delay", "50", "Tab"});
    x.xdotool({"type", "--delay", "20", password});
    x.xdotool({"key", "--delay", "50", "Tab"});
    x.xdotool({"type", "--delay", "20", password});
    x.xdotool({"key", "--delay", "50", "Tab", "space", "Tab", "space"});

    QElapsedTimer elapsed;
    elapsed.start();
    while (!QFileInfo::exists(pupil.filePath("markbook.xml")) && elapsed.elapsed() < 30000)
        QThread::msleep(50);
    QVERIFY2(QFileInfo::exists(pupil.filePath("markbook.xml")), "no tab pages were built");
    // The window fills the screen, as the replica was measured.
    const QString main = waitForWindow([&](const QString &id) { return x.geometry(id).size() == QSize(1280, 800); },
                                       10000);
    QVERIFY2(!main.isEmpty(), "the main window does not fill the screen");
    const QPoint origin = x.geometry(main).topLeft();

    // The contents window goes first, the page movie answers clicks once it plays, and
    // a click before the main loop runs is lost: the steps are repeated until the dialog
    // shows. Where the contents window's close button was, an open frame has its own.
    QString dialog;
    elapsed.restart();
    while (dialog.isEmpty() && elapsed.elapsed() < 90000 && reader.state() == QProcess::Running) {
        x.click(origin + contentsClose);
        QThread::msleep(500);
        x.click(origin + hotspot);
        QThread::msleep(1500);
        x.click(origin + frameFavorites);
        dialog = waitForWindow([&](const QString &id) { return x.geometry(id).size() == QSize(350, 425); }, 3000);
    }
    QVERIFY2(!dialog.isEmpty(), "the frame's favourites button opened no dialog");

    x.click(x.geometry(dialog).topLeft() + dialogAppend);
    elapsed.restart();
    const QString path = pupil.filePath(QStringLiteral("favorites.xml"));
    while (!readBytes(path).contains("ex_vowels") && elapsed.elapsed() < 15000)
        QThread::msleep(50);
    QVERIFY2(readBytes(path).contains("ex_vowels"), "the material was not written while the dialog was open");
    QVERIFY(!x.windowsOf(reader.processId()).isEmpty());

    reader.kill();
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.exitStatus(), QProcess::CrashExit);

    pupilDir = pupil;
    FavoritesModel saved(nullptr);
    QCOMPARE(saved.rootItem->childItems.size(), 1);
    const TreeItem *item = saved.rootItem->childItems.first();
    QCOMPARE(item->kind, qint32(ObjectKind));
    QCOMPARE(item->itemData,
             (QVariantList{QStringLiteral("Найди гласные буквы"), QStringLiteral("pra"), QStringLiteral("ex_vowels"),
                           QStringLiteral("data/objects/ex_vowels"), QStringLiteral("Найди гласные буквы")}));
}

READER_TEST_MAIN(TestFavoritesProcess)

#include "TestFavoritesProcess.moc"
