// End to end with the built program on the sample content: a pupil opens a
// test from the markbook tab, answers it with clicks in the real player, and
// the program is killed; the result is in "markbook.xml" all the same.
#include "readerprocess.h"
#include "readerwindow.h"
#include "testsupport.h"

#include "platform/flashcontrol.h"
#include "sheets/sheetmarkbook.h"
#include "shell/windowhard.h"

#include <QDomDocument>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace {

const QString testId = QStringLiteral("test_vowels");
const QString testCaption = QStringLiteral("Проверочная работа «Гласные звуки»");

// Where a pupil clicks, in the main window's coordinates.
struct Layout
{
    QPoint markbookTab;
    QPoint testRow;
    QRect movie;
};

// The same window built here, without a player, at the program's size: its
// widgets stand where the program's do.
Layout layoutOf(const QSize &size)
{
    Layout layout;
    std::unique_ptr<WindowMain> window(openReaderWindow(QStringLiteral("layout"), size));
    if (!QTest::qWaitForWindowExposed(window.get()))
        return layout;
    auto *tabs = window->findChild<QTabBar *>(QStringLiteral("tabbar_main"));
    layout.markbookTab = tabs->mapTo(window.get(), tabs->tabRect(3).center());
    layout.testRow = showMarkbookRow(window.get(), testCaption);
    if (layout.testRow.isNull())
        return layout;

    window->createWidgetInSheet(testId);
    QCoreApplication::processEvents();
    auto *sheet = qobject_cast<QStackedWidget *>(window->findChild<SheetMarkbook *>()->parentWidget());
    if (auto *control = sheet->currentWidget()->findChild<FlashControl *>())
        layout.movie = QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
    return layout;
}

// A point of the 640 x 480 stage, which the player shows whole and centred.
QPoint onStage(const QRect &movie, double x, double y)
{
    const double scale = qMin(movie.width() / 640.0, movie.height() / 480.0);
    return movie.topLeft()
        + QPoint(qRound((movie.width() - 640 * scale) / 2 + x * scale),
                 qRound((movie.height() - 480 * scale) / 2 + y * scale));
}

// The mark and history of the test in the file, or nulls.
QPair<QString, QString> resultIn(const QString &path)
{
    QDomDocument document;
    if (!document.setContent(readBytes(path)))
        return {};
    const QDomNodeList objects = document.elementsByTagName(QStringLiteral("object"));
    for (int i = 0; i < objects.size(); ++i) {
        const QDomElement object = objects.at(i).toElement();
        if (object.attribute(QStringLiteral("id")) == testId)
            return {object.attribute(QStringLiteral("mark")), object.text()};
    }
    return {};
}

} // namespace

class TestMarkbookKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void resultSurvivesKill();

private:
    PrivateXServer xserver;
    ReaderProcess reader{xserver};
    QTemporaryDir home;
};

void TestMarkbookKill::initTestCase()
{
    if (!PrivateXServer::toolsInstalled())
        QSKIP("Xvfb or xdotool is not installed");
    QVERIFY2(!FlashControl::ruffleDirectory().isEmpty(), "Ruffle is missing: run \"npm ci\"");
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    QVERIFY(QFileInfo(QStringLiteral(READER_EXECUTABLE)).isExecutable());
    QVERIFY(home.isValid());
    QVERIFY2(!xserver.start().isEmpty(), "Xvfb did not start");
}

void TestMarkbookKill::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning().noquote() << "program output:\n" << reader.output().right(4000);
}

void TestMarkbookKill::resultSurvivesKill()
{
    // A pupil whose password is remembered: Return signs in.
    const QDir pupil(home.filePath(QStringLiteral("share/nivelta/Ведолика/02/pupils/Pupil")));
    QVERIFY(writeRememberedPupil(pupil));
    const QString markbookPath = pupil.filePath(QStringLiteral("markbook.xml"));

    QVERIFY(reader.start(QStringLiteral(READER_EXECUTABLE), QDir::currentPath(), home.path()));
    reader.focusSignIn();
    if (QTest::currentTestFailed())
        return;
    xserver.xdotool({"key", "--delay", "50", "Return"});

    QVERIFY2(!reader.waitForWindow(mainTitle, 30000).isEmpty(), "the main window did not appear");
    QElapsedTimer elapsed;
    elapsed.start();
    while (!QFileInfo::exists(markbookPath) && elapsed.elapsed() < 20000)
        QThread::msleep(50);
    QCOMPARE(resultIn(markbookPath), qMakePair(QStringLiteral("-1.0"), QString()));

    const QRect frame = reader.waitForMainFrame(20000);
    QVERIFY2(frame.width() >= 800, "the main window did not take the screen");
    const Layout layout = layoutOf(frame.size());
    QVERIFY(!layout.testRow.isNull() && layout.movie.width() > 100);
    const QPoint origin = frame.topLeft();

    // Three answers of four right: the second letter, the second count, the
    // first word, and the first sound where the third is right.
    const int answers[] = {2, 2, 1, 1};
    const QPair<QString, QString> expected(QStringLiteral("0.75"), QStringLiteral("верно 3 из 4, оценка 0.75"));

    // Clicks that come before the main loop runs, or before the movie plays,
    // are lost: every step is repeated until the result is in the file.
    elapsed.restart();
    while (resultIn(markbookPath) != expected && elapsed.elapsed() < 90000
           && reader.program.state() == QProcess::Running) {
        xserver.click(origin + layout.markbookTab);
        QThread::msleep(300);
        xserver.click(origin + layout.testRow, 2);
        for (int round = 0; round < 8 && resultIn(markbookPath) != expected; ++round) {
            QThread::msleep(1000);
            for (int i = 0; i < 4; ++i)
                xserver.click(onStage(layout.movie, 384 + 96 * (answers[i] - 1), 145 + 66 * i) + origin);
            xserver.click(onStage(layout.movie, 530, 427) + origin);
        }
    }
    QCOMPARE(resultIn(markbookPath), expected);

    reader.program.kill();
    QVERIFY(reader.program.waitForFinished(10000));
    QCOMPARE(reader.program.exitStatus(), QProcess::CrashExit);

    // The file is whole, nothing of a write is left beside it, and the result is there.
    QCOMPARE(resultIn(markbookPath), expected);
    QCOMPARE(pupil.entryList({QStringLiteral("*markbook*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("markbook.xml")});
}

READER_TEST_MAIN(TestMarkbookKill)
#include "TestMarkbookKill.moc"
