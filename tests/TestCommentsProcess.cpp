// End to end with the built program on the sample content: a pupil opens a
// test with a text from the markbook tab, writes a comment beside the text,
// makes a word bold and types on, and closes the frame; opens it again, types
// more and shows the textbook tab; comes back, types again and the program is
// killed. What was written at the last hide is in the comment file; what was
// typed after it is lost.
#include "readerprocess.h"
#include "readerwindow.h"
#include "testsupport.h"

#include "shell/windowhard.h"
#include "viewers/viewercomments.h"

#include <QDomDocument>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString materialId = QStringLiteral("actions_test");
const QString materialCaption = QStringLiteral("Проверочная работа «Слова-действия»");

// Where a pupil clicks, in the main window's coordinates.
struct Layout
{
    QPoint textbookTab;
    QPoint markbookTab;
    QPoint materialRow;
    QPoint appendButton;
    QPoint commentTab;
    QPoint commentText;
    QPoint boldButton;
    QPoint closeButton;
};

// The same window built here, at the program's size: its widgets stand where
// the program's do.
Layout layoutOf(const QSize &size)
{
    Layout layout;
    std::unique_ptr<WindowMain> window(openReaderWindow(QStringLiteral("layout"), size));
    if (!QTest::qWaitForWindowExposed(window.get()))
        return layout;
    auto *tabs = window->findChild<QTabBar *>(QStringLiteral("tabbar_main"));
    layout.textbookTab = tabs->mapTo(window.get(), tabs->tabRect(0).center());
    layout.markbookTab = tabs->mapTo(window.get(), tabs->tabRect(3).center());
    layout.materialRow = showMarkbookRow(window.get(), materialCaption);
    if (layout.materialRow.isNull())
        return layout;

    window->createWidgetInSheet(materialId);
    QCoreApplication::processEvents();
    auto *viewer = window->findChild<ViewerComments *>();
    if (!viewer)
        return layout;
    auto *append = viewer->findChild<QPushButton *>(QStringLiteral("button_append_comment"));
    layout.appendButton = centreIn(window.get(), append);
    QWidget *frame = viewer;
    while (frame && !qobject_cast<WindowHard *>(frame))
        frame = frame->parentWidget();
    if (!frame)
        return layout;
    layout.closeButton = centreIn(window.get(), frame->findChild<QPushButton *>(QStringLiteral("button_window_close")));
    // The comment's tab while the text is shown, then what its tab shows.
    append->click();
    QCoreApplication::processEvents();
    auto *bar = viewer->findChild<QTabBar *>();
    layout.commentTab = bar->mapTo(window.get(), bar->tabRect(1).center());
    auto *commentTabs = viewer->findChild<QTabWidget *>();
    commentTabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    auto *edit = qobject_cast<QTextEdit *>(commentTabs->widget(1));
    layout.commentText = edit->mapTo(window.get(), QPoint(edit->width() / 2, 20));
    layout.boldButton = centreIn(window.get(), viewer->findChild<QPushButton *>(QStringLiteral("button_bold")));
    return layout;
}

// The comments in the file as plain text, and whether "слово" in the first is bold.
QStringList commentsIn(const QString &path, bool *bold = nullptr)
{
    QDomDocument document;
    if (!document.setContent(readBytes(path)))
        return {};
    QStringList texts;
    const QDomNodeList comments = document.documentElement().elementsByTagName(QStringLiteral("comment"));
    for (int i = 0; i < comments.size(); ++i) {
        QTextDocument text;
        text.setHtml(comments.at(i).toElement().text());
        texts << text.toPlainText();
        if (bold && i == 0)
            *bold = text.find(QStringLiteral("Moy")).charFormat().fontWeight() == QFont::Bold;
    }
    return texts;
}

} // namespace

class TestCommentsProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void commentWrittenOnCloseAndKillLosesTheRest();

private:
    bool waitFor(const std::function<bool()> &done, int timeoutMs);

    PrivateXServer xserver;
    ReaderProcess reader{xserver};
    QTemporaryDir home;
};

void TestCommentsProcess::initTestCase()
{
    if (!PrivateXServer::toolsInstalled())
        QSKIP("Xvfb or xdotool is not installed");
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    QVERIFY(QFileInfo(QStringLiteral(READER_EXECUTABLE)).isExecutable());
    QVERIFY(home.isValid());
    QVERIFY2(!xserver.start().isEmpty(), "Xvfb did not start");
}

void TestCommentsProcess::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning().noquote() << "program output:\n" << reader.output().right(4000);
}

bool TestCommentsProcess::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs || reader.program.state() != QProcess::Running)
            return false;
        QThread::msleep(50);
    }
    return true;
}

void TestCommentsProcess::commentWrittenOnCloseAndKillLosesTheRest()
{
    // A pupil whose password is remembered: Return signs in.
    const QDir pupil(home.filePath(QStringLiteral("share/nivelta/Ведолика/02/pupils/Pupil")));
    QVERIFY(writeRememberedPupil(pupil));
    QVERIFY(pupil.mkpath(QStringLiteral("comments")));
    const QString commentPath = pupil.filePath(QStringLiteral("comments/actions_test.cmt"));

    QVERIFY(reader.start(QStringLiteral(READER_EXECUTABLE), QDir::currentPath(), home.path()));
    reader.focusSignIn();
    if (QTest::currentTestFailed())
        return;
    xserver.xdotool({"key", "--delay", "50", "Return"});
    QVERIFY2(!reader.waitForWindow(mainTitle, 30000).isEmpty(), "the main window did not appear");

    const QRect frame = reader.waitForMainFrame(20000);
    QVERIFY(frame.width() >= 800);
    const Layout layout = layoutOf(frame.size());
    QVERIFY(!layout.materialRow.isNull() && !layout.boldButton.isNull());
    const QPoint origin = frame.topLeft();

    // Clicks before the main loop runs are lost: open until the viewer has made the empty file.
    QVERIFY(waitFor([&] {
        xserver.click(origin + layout.markbookTab);
        QThread::msleep(300);
        xserver.click(origin + layout.materialRow, 2);
        return waitFor([&] { return QFileInfo::exists(commentPath); }, 2000);
    }, 60000));
    QCOMPARE(QFileInfo(commentPath).size(), 0);
    // Keys go to the window with the input focus.
    QVERIFY(reader.waitForFocus(reader.findWindow(mainTitle)));

    // A comment, its first word made bold, and typing after the click on the button.
    xserver.click(origin + layout.appendButton);
    xserver.click(origin + layout.commentTab);
    xserver.click(origin + layout.commentText);
    xserver.xdotool({"type", "--delay", "30", "Moy"});
    xserver.xdotool({"key", "--delay", "50", "ctrl+a"});
    xserver.click(origin + layout.boldButton);
    xserver.xdotool({"key", "--delay", "50", "End"});
    xserver.xdotool({"type", "--delay", "30", " otvet"});
    QThread::msleep(300);
    QCOMPARE(readBytes(commentPath), QByteArray());  // nothing is written while typing

    xserver.click(origin + layout.closeButton);
    bool bold = false;
    QVERIFY2(waitFor([&] { return !commentsIn(commentPath).isEmpty(); }, 10000), "closing the frame wrote nothing");
    QCOMPARE(commentsIn(commentPath, &bold), QStringList{QStringLiteral("Moy otvet")});
    QVERIFY(bold);

    // Opened again: more typing, written when another tab of the window is shown.
    xserver.click(origin + layout.materialRow, 2);
    QThread::msleep(1500);
    const auto typeAtEnd = [&](const QString &text) {
        xserver.click(origin + layout.commentTab);
        xserver.click(origin + layout.commentText);
        xserver.xdotool({"key", "--delay", "50", "ctrl+End"});
        xserver.xdotool({"type", "--delay", "30", text});
    };
    typeAtEnd(QStringLiteral(" eshche"));
    xserver.click(origin + layout.textbookTab);
    QVERIFY2(waitFor([&] { return commentsIn(commentPath) == QStringList{QStringLiteral("Moy otvet eshche")}; }, 10000),
             qPrintable(commentsIn(commentPath).join(QLatin1Char('|'))));
    const QByteArray written = readBytes(commentPath);

    // Back on the markbook tab, typing that no hide follows, then the program is killed.
    xserver.click(origin + layout.markbookTab);
    QThread::msleep(500);
    typeAtEnd(QStringLiteral(" tretiy"));
    QThread::msleep(300);
    reader.program.kill();
    QVERIFY(reader.program.waitForFinished(10000));
    QCOMPARE(reader.program.exitStatus(), QProcess::CrashExit);

    // The file as the last hide left it, whole, with nothing of a write beside it.
    QCOMPARE(readBytes(commentPath), written);
    QCOMPARE(QDir(pupil.filePath(QStringLiteral("comments"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("actions_test.cmt")});
}

READER_TEST_MAIN(TestCommentsProcess)
#include "TestCommentsProcess.moc"
