// End to end with the built program on the sample content: a pupil opens a
// test with a text from the markbook tab, writes a comment beside the text,
// makes a word bold and types on, and closes the frame; opens it again, types
// more and shows the textbook tab; comes back, types again and the program is
// killed. What was written at the last hide is in the comment file; what was
// typed after it is lost.
#include "readerprocess.h"
#include "readerwindow.h"
#include "testsupport.h"

#include "models/markbookmodel.h"
#include "sheets/sheetmarkbook.h"
#include "shell/pupilfiles.h"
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

const QString mainTitle = QStringLiteral("Ведолика. 2\u00a0класс (А.Н.\u00a0Ольмина, Е.С.\u00a0Тарвецкий)");
const QString authTitle = QStringLiteral("Введите имя пользователя");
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

QPoint centreIn(QWidget *window, QWidget *widget)
{
    return widget->mapTo(window, widget->rect().center());
}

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
    tabs->setCurrentIndex(3);
    QCoreApplication::processEvents();

    auto *markbook = window->findChild<SheetMarkbook *>();
    const QModelIndexList rows = markbookModel->match(markbookModel->index(0, 0), Qt::DisplayRole, materialCaption, 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    if (rows.isEmpty())
        return layout;
    layout.materialRow = markbook->viewport()->mapTo(window.get(), markbook->visualRect(rows.first()).center());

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

    ReaderProcess reader;
    QTemporaryDir home;
};

void TestCommentsProcess::initTestCase()
{
    if (!ReaderProcess::toolsInstalled())
        QSKIP("Xvfb or xdotool is not installed");
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    QVERIFY(QFileInfo(QStringLiteral(READER_EXECUTABLE)).isExecutable());
    QVERIFY(home.isValid());
    QVERIFY2(reader.startServer(QSize(1280, 800)), "Xvfb did not start");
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
    QVERIFY(pupil.mkpath(QStringLiteral("comments")));
    const QByteArray digest = passwordDigest(QStringLiteral("Secret 7"));
    QVERIFY(writePupilKeys(pupil.filePath(QStringLiteral("pupil.keys")), rememberedToken(digest) + digest));
    QVERIFY(writeFlashConfigFile(pupil.filePath(QStringLiteral("flash.cfg")), false, 100));
    const QString commentPath = pupil.filePath(QStringLiteral("comments/actions_test.cmt"));

    QVERIFY(reader.start(QStringLiteral(READER_EXECUTABLE), QDir::currentPath(), home.path()));
    const QString dialog = reader.waitForWindow(authTitle, 30000);
    QVERIFY2(!dialog.isEmpty(), "the sign-in dialog did not appear");
    const QRect dialogFrame = reader.geometry(dialog);
    reader.xdotool({"mousemove", QString::number(dialogFrame.center().x()), QString::number(dialogFrame.center().y())});
    QVERIFY2(reader.waitForFocus(dialog), "the sign-in dialog did not take the focus");
    reader.xdotool({"key", "--delay", "50", "Return"});
    QVERIFY2(!reader.waitForWindow(mainTitle, 30000).isEmpty(), "the main window did not appear");

    // Building the tab pages may replace the native window: look it up until it has its size.
    QRect frame;
    QString window;
    QVERIFY(waitFor([&] {
        window = reader.findWindow(mainTitle);
        frame = reader.geometry(window);
        return frame.width() >= 800;
    }, 20000));
    const Layout layout = layoutOf(frame.size());
    QVERIFY(!layout.materialRow.isNull() && !layout.boldButton.isNull());
    const QPoint origin = frame.topLeft();

    // Clicks before the main loop runs are lost: open until the viewer has made the empty file.
    QVERIFY(waitFor([&] {
        reader.click(origin + layout.markbookTab);
        QThread::msleep(300);
        reader.click(origin + layout.materialRow, 2);
        return waitFor([&] { return QFileInfo::exists(commentPath); }, 2000);
    }, 60000));
    QCOMPARE(QFileInfo(commentPath).size(), 0);
    // Keys go to the window with the input focus.
    window = reader.findWindow(mainTitle);
    QVERIFY(reader.waitForFocus(window));

    // A comment, its first word made bold, and typing after the click on the button.
    reader.click(origin + layout.appendButton);
    reader.click(origin + layout.commentTab);
    reader.click(origin + layout.commentText);
    reader.xdotool({"type", "--delay", "30", "Moy"});
    reader.xdotool({"key", "--delay", "50", "ctrl+a"});
    reader.click(origin + layout.boldButton);
    reader.xdotool({"key", "--delay", "50", "End"});
    reader.xdotool({"type", "--delay", "30", " otvet"});
    QThread::msleep(300);
    QCOMPARE(readBytes(commentPath), QByteArray());  // nothing is written while typing

    reader.click(origin + layout.closeButton);
    bool bold = false;
    QVERIFY2(waitFor([&] { return !commentsIn(commentPath).isEmpty(); }, 10000), "closing the frame wrote nothing");
    QCOMPARE(commentsIn(commentPath, &bold), QStringList{QStringLiteral("Moy otvet")});
    QVERIFY(bold);

    // Opened again: more typing, written when another tab of the window is shown.
    reader.click(origin + layout.materialRow, 2);
    QThread::msleep(1500);
    const auto typeAtEnd = [&](const QString &text) {
        reader.click(origin + layout.commentTab);
        reader.click(origin + layout.commentText);
        reader.xdotool({"key", "--delay", "50", "ctrl+End"});
        reader.xdotool({"type", "--delay", "30", text});
    };
    typeAtEnd(QStringLiteral(" eshche"));
    reader.click(origin + layout.textbookTab);
    QVERIFY2(waitFor([&] { return commentsIn(commentPath) == QStringList{QStringLiteral("Moy otvet eshche")}; }, 10000),
             qPrintable(commentsIn(commentPath).join(QLatin1Char('|'))));
    const QByteArray written = readBytes(commentPath);

    // Back on the markbook tab, typing that no hide follows, then the program is killed.
    reader.click(origin + layout.markbookTab);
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
