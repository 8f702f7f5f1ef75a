/*
 * Qt Test cases that drive ViewerComments, a tabbed viewer with a material's source text in tab 0
 * and comments in the tabs after it, kept in one .cmt file per material id. The tests act on its
 * child widgets, then look at the tabs, at the bytes on disk or at a second viewer that reads the
 * file back. A save happens when a shown viewer is hidden and again when a viewer is destroyed, so
 * tests hide it or end its scope before they read the file. The pupil folder, the open count and
 * the file watcher are shared by the process. For that reason initTestCase first moves everything
 * into a temporary folder, and init gives each run a fresh id.
 */
#include "testsupport.h"
#include "waituntil.h"

#include "models/atomicwrite.h"
#include "shell/globals.h"
#include "viewers/commentwatch.h"
#include "viewers/viewercomments.h"
#include "viewers/viewerobject.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTextEdit>
#include <QtPdf/QPdfDocument>
#include <QtTest>

#include <memory>

namespace {

// checkedButtons walks this list in order, so expected button lists must keep the same order, bold
// before italic. The last two are the superscript and subscript buttons, as the rows of
// formatOnSelection show.
const QStringList formatButtonNames = {QStringLiteral("button_bold"), QStringLiteral("button_italic"),
                                       QStringLiteral("button_underline"), QStringLiteral("button_upper"),
                                       QStringLiteral("button_under")};

// The search goes through all descendants, so the tab widget may sit at any depth of the viewer's
// layout.
QTabWidget *tabs(const ViewerComments &viewer)
{
    return viewer.findChild<QTabWidget *>();
}

// Index 0 is the source text and comments start at 1. The tab's page must itself be the editor:
// the cast gives null for a wrapping widget or an index out of range, and callers use the result
// unchecked.
QTextEdit *page(const ViewerComments &viewer, int index)
{
    return qobject_cast<QTextEdit *>(tabs(viewer)->widget(index));
}

QStringList labels(const ViewerComments &viewer)
{
    QStringList list;
    for (int i = 0; i < tabs(viewer)->count(); ++i)
        list << tabs(viewer)->tabText(i);
    return list;
}

// The plain text of every comment tab, in order.
QStringList commentTexts(const ViewerComments &viewer)
{
    QStringList list;
    // Starts at 1 to leave out the source text in tab 0, so a viewer without comments gives an
    // empty list.
    for (int i = 1; i < tabs(viewer)->count(); ++i)
        list << page(viewer, i)->toPlainText();
    return list;
}

// The object names are what ties these tests to the viewer's buttons; renaming one there makes
// this return null.
QPushButton *button(const ViewerComments &viewer, const QString &name)
{
    return viewer.findChild<QPushButton *>(name);
}

// The format buttons that are checked, by object name.
QStringList checkedButtons(const ViewerComments &viewer)
{
    QStringList names;
    for (const QString &name : formatButtonNames) {
        if (button(viewer, name)->isChecked())
            names << name;
    }
    return names;
}

// Built from pupilDir at the moment of the call, so the result follows when a test switches that
// folder, as missingCommentFolderIsMade does.
QString commentPath(const QString &id)
{
    return pupilDir.filePath(QStringLiteral("comments/%1.cmt").arg(id));
}

// Text as the XML writer escapes it: "&", "<" and the ">" of "]]>".
QString escaped(QString text)
{
    // The ampersand has to go first, or the ones brought in by the later replacements would be
    // escaped again: "<" would turn into "&lt;" and then "&amp;lt;". In the right order "a<b & c"
    // becomes "a&lt;b &amp; c".
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1String("]]>"), QLatin1String("]]&gt;"));
}

// A comment file as another program might have written it: on one line, so
// that any rewrite by the viewer (indented) changes its bytes.
QByteArray handWrittenFile(const QStringList &comments)
{
    // No XML declaration and no line breaks. An empty list gives a root element with nothing in
    // it, which is still a file with content, unlike the empty file made on first opening.
    QByteArray bytes = "<comments>";
    for (const QString &html : comments)
        bytes += "<comment>" + escaped(html).toUtf8() + "</comment>";
    return bytes + "</comments>";
}

// The round trip through a document turns a short fragment into the full HTML that Qt writes, the
// same form that toHtml() gives for a page of the viewer.
QString commentHtml(const QString &text)
{
    QTextDocument document;
    document.setHtml(text);
    return document.toHtml();
}

// Words of the format at the character before position.
QString describeFormat(QTextEdit *edit, int position)
{
    // A cursor's charFormat() belongs to the character before it, so position 3 describes the
    // third character. The words come in the fixed order of the checks below, which is why rows
    // expect "bold italic" and not the reverse; plain text gives an empty string.
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    const QTextCharFormat format = cursor.charFormat();
    QStringList words;
    if (format.fontWeight() == QFont::Bold)
        words << QStringLiteral("bold");
    if (format.fontItalic())
        words << QStringLiteral("italic");
    if (format.fontUnderline())
        words << QStringLiteral("underline");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words << QStringLiteral("superscript");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words << QStringLiteral("subscript");
    return words.join(QLatin1Char(' '));
}

// Typed as a pupil types, letter by letter (QTest::keyClicks knows ASCII only).
void type(QTextEdit *edit, const QString &text)
{
    // The editor inserts the text carried by the press event, so the key code can stay unknown.
    // The events go straight to the editor, which therefore needs neither focus nor a visible
    // window.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

// The first setPosition also drops the anchor at from, and the second moves just the cursor,
// leaving the range between them selected. textCursor() returns a copy, so nothing changes in the
// editor until setTextCursor.
void select(QTextEdit *edit, int from, int to)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

// Hide events reach only a visible viewer; show() and hide() deliver them at once.
void showAndHide(QWidget &widget)
{
    widget.show();
    widget.hide();
}

QImage solidPicture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The comparison is exact and includes the alpha byte. Callers first convert to Format_RGB32,
// whose pixels read as opaque, so that they can match a qRgb value.
bool containsColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// The tags stay open and the HTML reader closes them at the end of the text. Two levels give two
// table, row and cell openings followed by a single "x" in the innermost cell.
QString nestedTables(int levels)
{
    return QStringLiteral("<table><tr><td>").repeated(levels) + QStringLiteral("x");
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot with a partner ending in _data
// runs once for each row of it, with init() before each run.
class TestViewerComments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstOpening_data();
    void firstOpening();
    void fileWrittenAndReadBack();
    void savedOnHide_data();
    void savedOnHide();
    void everyLaterHideWritesAgain();
    void removalRelabels_data();
    void removalRelabels();
    void formatOnSelection_data();
    void formatOnSelection();
    void buttonStates_data();
    void buttonStates();
    void typingGoesOnAfterAFormatButton();

    void twoViewersKeepInStep();
    void closingOneUpdatesTheOther();
    void openCountEndsWatch();
    void badIdReadsAndWritesNothing_data();
    void badIdReadsAndWritesNothing();
    void unreadableFileKeptAside_data();
    void unreadableFileKeptAside();
    void missingCommentFolderIsMade();
    void failedSaveIsReported();

    void picturesOnlyFromMaterialFolder_data();
    void picturesOnlyFromMaterialFolder();
    void pasteKeepsFormattingNotOutsidePictures();
    void textTooDeepToLayOutShowsEmpty();

    void printsEveryTab();
    void headerStrip_data();
    void headerStrip();

private:
    // Holds the pupil folder, data/objects and the theme pictures, and is the current directory
    // too. It is deleted along with the test object.
    QTemporaryDir root;
    // Replaced by init() before each run, so a test may use it freely but cannot hand a file on to
    // the next one through it.
    QString id;
    // Counts up and is not reset, giving "text1", "text2" and so on, so no id returns within one
    // run of the program.
    int materials = 0;
};

void TestViewerComments::initTestCase()
{
    QVERIFY(root.isValid());
    // Has to come before the mkpath below, whose path is relative. Relative paths such as
    // data/objects and theme/other then also fall inside the temporary folder.
    QVERIFY(QDir::setCurrent(root.path()));
    QVERIFY(QDir().mkpath(QStringLiteral("pupils/Аня/comments")));
    // The pupil's name is Cyrillic, so comment paths hold non-ASCII letters unless a test switches
    // pupilDir.
    pupilDir = QDir(root.filePath(QStringLiteral("pupils/Аня")));
}

// Runs before each data row too, so the rows of one table do not see each other's comment files.
void TestViewerComments::init()
{
    // A material of its own for every test: the watch is process-wide.
    id = QStringLiteral("text%1").arg(++materials);
    QVERIFY(QDir().mkpath(QStringLiteral("data/objects/") + id));
}

void TestViewerComments::firstOpening_data()
{
    QTest::addColumn<bool>("allowComments");

    QTest::newRow("comments allowed") << true;
    QTest::newRow("allowComments false gives the same viewer") << false;
}

void TestViewerComments::firstOpening()
{
    QFETCH(bool, allowComments);

    QVERIFY(!QFileInfo::exists(commentPath(id)));
    ViewerComments viewer(id, allowComments, QStringLiteral("<p>Жили-были звуки.</p>"), nullptr);
    viewer.show();

    // Opening alone has to create the file, empty as it is, because QFileSystemWatcher accepts
    // only paths that exist and the file is expected to be watched from the start.
    QVERIFY(QFileInfo(commentPath(id)).isFile());
    QCOMPARE(QFileInfo(commentPath(id)).size(), 0);
    QCOMPARE(labels(viewer), QStringList{QStringLiteral("Исходный")});
    QCOMPARE(tabs(viewer)->currentIndex(), 0);
    QVERIFY(page(viewer, 0)->isReadOnly());
    QCOMPARE(page(viewer, 0)->toPlainText(), QStringLiteral("Жили-были звуки."));
    // isVisible() is also false for the children of a window that is not shown, so this check says
    // something only because show() came first and the two buttons below do report visible.
    for (const QString &name : formatButtonNames)
        QVERIFY2(!button(viewer, name)->isVisible(), qPrintable(name));
    QVERIFY(button(viewer, QStringLiteral("button_append_comment"))->isVisible());
    QVERIFY(button(viewer, QStringLiteral("button_remove_comment"))->isVisible());
    QCOMPARE(commentOpenCount.value(id), 1);
    QVERIFY(commentWatcher->files().contains(commentPath(id)));

    // Adding a comment tab works the same either way.
    button(viewer, QStringLiteral("button_append_comment"))->click();
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    QCOMPARE(labels(viewer), (QStringList{QStringLiteral("Исходный"), QStringLiteral("Комментарий 1")}));
    // Appending leaves the current tab alone, so a test that wants to work in the new comment has
    // to select its tab itself.
    QCOMPARE(tabs(viewer)->currentIndex(), 0);
}

void TestViewerComments::fileWrittenAndReadBack()
{
    // Declared outside the scope so that the HTML outlives the viewer it was taken from.
    QStringList written;
    {
        ViewerComments viewer(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
        button(viewer, QStringLiteral("button_append_comment"))->click();
        button(viewer, QStringLiteral("button_append_comment"))->click();
        type(page(viewer, 1), QStringLiteral("Мой <первый> & \"главный\" отзыв"));
        page(viewer, 2)->setHtml(QStringLiteral("<p>a<b>жирный</b> x<sup>2</sup> ]]> &lt;/comment&gt;</p>"));
        // setHtml() leaves the document unmodified, so the flag is raised by hand to make the text
        // count as an edit. The text holds "]]>" and a closing comment tag as plain characters,
        // which must not end the element early when the file is read.
        page(viewer, 2)->document()->setModified(true);
        written << page(viewer, 1)->toHtml() << page(viewer, 2)->toHtml();
        showAndHide(viewer);
    }

    // Read after the scope has ended, so both the save on hide and the one on closing are done.
    // The HTML is escaped twice over: a typed "<" is "&lt;" in toHtml() and "&amp;lt;" in the
    // file.
    const QByteArray file = readBytes(commentPath(id));
    // Pins the whole layout: four spaces of indentation, a final line break and no XML
    // declaration. The two-string arg() fills both places in one pass, so a percent sign in the
    // first comment is not taken for a place marker.
    QCOMPARE(QString::fromUtf8(file),
             QStringLiteral("<comments>\n    <comment>%1</comment>\n    <comment>%2</comment>\n</comments>\n")
                 .arg(escaped(written.at(0)), escaped(written.at(1))));

    // Read back into the tabs as they were, and written again byte for byte.
    ViewerComments viewer(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
    QCOMPARE(labels(viewer), (QStringList{QStringLiteral("Исходный"), QStringLiteral("Комментарий 1"),
                                          QStringLiteral("Комментарий 2")}));
    QCOMPARE(page(viewer, 1)->toHtml(), written.at(0));
    QCOMPARE(page(viewer, 2)->toHtml(), written.at(1));
    QVERIFY(!page(viewer, 1)->document()->isModified());
    // Pressing remove counts as a change even here, as a row of savedOnHide shows. Without it the
    // hide below would write nothing, and comparing the bytes would prove nothing about the
    // writer.
    button(viewer, QStringLiteral("button_remove_comment"))->click();  // on "Исходный": removes nothing
    showAndHide(viewer);
    QCOMPARE(readBytes(commentPath(id)), file);
}

// The column written says whether the file's bytes change on hide. The column comments is compared
// only in rows where it is true.
void TestViewerComments::savedOnHide_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("comments");

    const QStringList present{QStringLiteral("первый"), QStringLiteral("второй")};
    QTest::newRow("nothing done") << "" << false << present;
    // A new tab is no change until something is typed in it, as the later row with typing shows.
    QTest::newRow("an empty tab added") << "append" << false << present;
    QTest::newRow("moved between tabs") << "browse" << false << present;
    QTest::newRow("format button without a selection") << "bold without selection" << false << present;
    QTest::newRow("format button on the source text") << "bold on source" << false << present;
    QTest::newRow("typed into a comment") << "type" << true
                                          << QStringList{QStringLiteral("первыйещё"), QStringLiteral("второй")};
    QTest::newRow("a new tab typed into") << "append and type" << true
                                          << present + QStringList{QStringLiteral("новый")};
    // The plain text stays as it was, so this row has an extra check of the format in savedOnHide.
    QTest::newRow("a selection formatted") << "bold selection" << true << present;
    // The comments stay the same but the file is written again, which shows as a change from one
    // line to the indented layout.
    QTest::newRow("remove pressed on the source text") << "remove on source" << true << present;
    QTest::newRow("a comment removed") << "remove" << true << QStringList{QStringLiteral("второй")};
}

void TestViewerComments::savedOnHide()
{
    QFETCH(QString, action);
    QFETCH(bool, written);
    QFETCH(QStringList, comments);

    // The one-line layout is what makes a save detectable: even unchanged comments come out
    // indented and so differ from these bytes.
    const QByteArray earlier = handWrittenFile({commentHtml(QStringLiteral("первый")), commentHtml(QStringLiteral("второй"))});
    writeFile(commentPath(id), earlier);
    ViewerComments viewer(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
    viewer.show();
    QCOMPARE(commentTexts(viewer), (QStringList{QStringLiteral("первый"), QStringLiteral("второй")}));

    QTextEdit *first = page(viewer, 1);
    if (action == QLatin1String("append")) {
        button(viewer, QStringLiteral("button_append_comment"))->click();
    } else if (action == QLatin1String("browse")) {
        tabs(viewer)->setCurrentIndex(2);
        tabs(viewer)->setCurrentIndex(1);
    } else if (action == QLatin1String("bold without selection")) {
        tabs(viewer)->setCurrentIndex(1);
        button(viewer, QStringLiteral("button_bold"))->click();
    } else if (action == QLatin1String("bold on source")) {
        // Tab 0 is current after opening, so the button acts on the source text. click() also
        // works on a hidden button, which the format buttons are on this tab.
        select(page(viewer, 0), 0, 4);
        button(viewer, QStringLiteral("button_bold"))->click();
    } else if (action == QLatin1String("type")) {
        // A fresh cursor stands at position 0, so without this move the letters would land in
        // front of "первый" instead of after it.
        first->moveCursor(QTextCursor::End);
        type(first, QStringLiteral("ещё"));
    } else if (action == QLatin1String("append and type")) {
        button(viewer, QStringLiteral("button_append_comment"))->click();
        // Tab 0 is the source and tabs 1 and 2 came from the file, so the appended comment is tab
        // 3.
        type(page(viewer, 3), QStringLiteral("новый"));
    } else if (action == QLatin1String("bold selection")) {
        tabs(viewer)->setCurrentIndex(1);
        select(first, 0, 3);
        button(viewer, QStringLiteral("button_bold"))->click();
    } else if (action == QLatin1String("remove on source")) {
        button(viewer, QStringLiteral("button_remove_comment"))->click();
    } else if (action == QLatin1String("remove")) {
        tabs(viewer)->setCurrentIndex(1);
        button(viewer, QStringLiteral("button_remove_comment"))->click();
    }
    // The viewer is still alive when the file is read below, so a change found there comes from
    // hiding and not from closing.
    viewer.hide();

    const QByteArray file = readBytes(commentPath(id));
    QCOMPARE(file != earlier, written);
    if (written) {
        QVERIFY(file.startsWith("<comments>\n    <comment>"));
        ViewerComments reader(id, true, QString(), nullptr);
        QCOMPARE(commentTexts(reader), comments);
        // Position 2 lies within the selection 0 to 3 that was made bold, so this shows that the
        // format survived the file.
        if (action == QLatin1String("bold selection"))
            QCOMPARE(describeFormat(page(reader, 1), 2), QStringLiteral("bold"));
    }
}

void TestViewerComments::everyLaterHideWritesAgain()
{
    ViewerComments viewer(id, true, QString(), nullptr);
    button(viewer, QStringLiteral("button_append_comment"))->click();
    type(page(viewer, 1), QStringLiteral("раз"));
    showAndHide(viewer);
    QVERIFY(QFileInfo(commentPath(id)).size() > 0);

    // Nothing clears the change: the next hide writes the file again.
    QVERIFY(QFile::remove(commentPath(id)));
    // The size of a missing file is reported as 0, so a size above 0 afterwards means that this
    // hide created the file anew with nothing typed in between.
    showAndHide(viewer);
    QVERIFY(QFileInfo(commentPath(id)).size() > 0);
}

void TestViewerComments::removalRelabels_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("comments");
    // The tab index expected to be current after the removal, counted with the source text as 0.
    QTest::addColumn<int>("current");

    // With tabs 0 to 3, taking out tab 2 moves "три" from index 3 to 2, and that tab becomes the
    // current one.
    QTest::newRow("second of three") << 2 << QStringList{QStringLiteral("один"), QStringLiteral("три")} << 2;
    QTest::newRow("first of three") << 1
                                    << QStringList{QStringLiteral("два"), QStringLiteral("три")} << 1;
    // No tab follows the last one, so the current index falls from 3 to 2.
    QTest::newRow("last of three") << 3 << QStringList{QStringLiteral("один"), QStringLiteral("два")} << 2;
    QTest::newRow("source text stays")
        << 0 << QStringList{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")} << 0;
}

void TestViewerComments::removalRelabels()
{
    QFETCH(int, removed);
    QFETCH(QStringList, comments);
    QFETCH(int, current);

    writeFile(commentPath(id), handWrittenFile({commentHtml(QStringLiteral("один")), commentHtml(QStringLiteral("два")),
                                                commentHtml(QStringLiteral("три"))}));
    {
        ViewerComments viewer(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
        tabs(viewer)->setCurrentIndex(removed);
        button(viewer, QStringLiteral("button_remove_comment"))->click();

        QStringList expected{QStringLiteral("Исходный")};
        // The numbers must run on without a gap: with the second of three gone, the tab that was
        // "Комментарий 3" is now "Комментарий 2".
        for (int i = 1; i <= comments.size(); ++i)
            expected << QStringLiteral("Комментарий %1").arg(i);
        QCOMPARE(labels(viewer), expected);
        QCOMPARE(commentTexts(viewer), comments);
        QCOMPARE(tabs(viewer)->currentIndex(), current);
        QCOMPARE(page(viewer, 0)->toPlainText(), QStringLiteral("Текст"));
    }
    // The viewer above was not shown, so no hide event reached it and the reader relies on the
    // save made on closing.
    ViewerComments reader(id, true, QString(), nullptr);
    QCOMPARE(commentTexts(reader), comments);
}

void TestViewerComments::formatOnSelection_data()
{
    // The clicks are made in this order on the same selection. The column selected holds the words
    // describeFormat gives inside the selected word, and modified the document's flag afterwards.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("modified");

    QTest::newRow("bold") << QStringList{"button_bold"} << 1 << true << "bold" << true;
    QTest::newRow("italic") << QStringList{"button_italic"} << 1 << true << "italic" << true;
    QTest::newRow("underline") << QStringList{"button_underline"} << 1 << true << "underline" << true;
    QTest::newRow("superscript") << QStringList{"button_upper"} << 1 << true << "superscript" << true;
    QTest::newRow("subscript") << QStringList{"button_under"} << 1 << true << "subscript" << true;
    // The text ends up plain again, yet the document stays modified, since two edits were made to
    // it.
    QTest::newRow("bold twice is normal") << QStringList{"button_bold", "button_bold"} << 1 << true << "" << true;
    QTest::newRow("bold and italic") << QStringList{"button_bold", "button_italic"} << 1 << true << "bold italic"
                                     << true;
    // Both formats are values of one property, the vertical alignment, so the later click replaces
    // the earlier one.
    QTest::newRow("subscript replaces superscript") << QStringList{"button_upper", "button_under"} << 1 << true
                                                    << "subscript" << true;
    QTest::newRow("no selection leaves the text") << QStringList{"button_bold"} << 1 << false << "" << false;
    QTest::newRow("source text is never formatted") << QStringList{"button_bold"} << 0 << true << "" << false;
}

void TestViewerComments::formatOnSelection()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, tab);
    QFETCH(bool, selection);
    QFETCH(QString, selected);
    QFETCH(bool, modified);

    writeFile(commentPath(id), handWrittenFile({commentHtml(QStringLiteral("слово и слово"))}));
    ViewerComments viewer(id, true, QStringLiteral("<p>слово и слово</p>"), nullptr);
    viewer.show();
    tabs(viewer)->setCurrentIndex(tab);
    QTextEdit *edit = page(viewer, tab);
    // Taken before the clicks so that rows expecting no change can compare the whole HTML and not
    // only the two places looked at below.
    const QString before = edit->toHtml();
    if (selection)
        select(edit, 0, 5);
    else
        edit->moveCursor(QTextCursor::End);
    for (const QString &name : clicks)
        button(viewer, name)->click();

    // In "слово и слово" the selection covers 0 to 5, so position 3 is inside the first word and
    // 9, just after the first letter of the second word, is outside.
    QCOMPARE(describeFormat(edit, 3), selected);
    QCOMPARE(describeFormat(edit, 9), QString());  // outside the selection
    QCOMPARE(edit->document()->isModified(), modified);
    if (!modified)
        QCOMPARE(edit->toHtml(), before);
    // Without a selection the typing format stays too: a letter typed now is plain.
    if (!selection) {
        // Typing modifies the document, so this has to follow the checks above. The size of the
        // text is the position right after the letter just typed, which describeFormat then looks
        // at.
        type(edit, QStringLiteral("ы"));
        QCOMPARE(describeFormat(edit, edit->toPlainText().size()), QString());
    }
}

void TestViewerComments::buttonStates_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("checked");

    // "a" 0-1, "жир" 1-4, " " 4-5, "кур" 5-8, " " 8-9, "под" 9-12, " x" 12-14, "2" 14-15, " y" 15-17, "3" 17-18
    QTest::newRow("plain") << 1 << QStringList();
    // Position 3 comes after "жи", inside the bold run from 1 to 4. The character before the
    // cursor decides the buttons.
    QTest::newRow("in bold text") << 3 << QStringList{"button_bold"};
    QTest::newRow("in italic text") << 7 << QStringList{"button_italic"};
    QTest::newRow("in underlined text") << 11 << QStringList{"button_underline"};
    QTest::newRow("after a superscript") << 15 << QStringList{"button_upper"};
    // Position 18 is the end of the text, where the "3" before the cursor still decides.
    QTest::newRow("after a subscript") << 18 << QStringList{"button_under"};
}

void TestViewerComments::buttonStates()
{
    QFETCH(int, position);
    QFETCH(QStringList, checked);

    writeFile(commentPath(id), handWrittenFile({commentHtml(QStringLiteral("a<b>жир</b> <i>кур</i> <u>под</u> x<sup>2</sup> y<sub>3</sub>")),
                                                commentHtml(QStringLiteral("<b><i>всё</i></b>"))}));
    ViewerComments viewer(id, true, QStringLiteral("<p><b>Жирный</b> заголовок</p>"), nullptr);
    viewer.show();

    // The cursor of a comment not shown sets the buttons when its tab is chosen.
    QTextCursor cursor = page(viewer, 1)->textCursor();
    cursor.setPosition(position);
    page(viewer, 1)->setTextCursor(cursor);
    // Going by way of tab 2, whose text is all bold and italic, means tab 1 has to show its own
    // cursor's format whatever the other tab left on the buttons.
    tabs(viewer)->setCurrentIndex(2);
    tabs(viewer)->setCurrentIndex(1);
    QCOMPARE(checkedButtons(viewer), checked);
    for (const QString &name : formatButtonNames)
        QVERIFY(button(viewer, name)->isVisible());

    // Moving the cursor in another comment's editor sets them as well.
    QTextCursor other = page(viewer, 2)->textCursor();
    // Tab 1 is still the current one here, so a cursor moved in an editor that is not in front
    // sets the buttons too.
    other.setPosition(2);
    page(viewer, 2)->setTextCursor(other);
    QCOMPARE(checkedButtons(viewer), (QStringList{"button_bold", "button_italic"}));

    // The source tab hides them.
    tabs(viewer)->setCurrentIndex(0);
    for (const QString &name : formatButtonNames)
        QVERIFY(!button(viewer, name)->isVisible());
}

void TestViewerComments::typingGoesOnAfterAFormatButton()
{
    // In its container, as a pupil sees it: the container takes the focus of a click.
    writeFile(QStringLiteral("data/objects/%1/normal.xml").arg(id), "<object><media file=\"t.html\"/></object>");
    // loadObject finds this text through the media entry in normal.xml. Both files must be in
    // place before the container loads the material.
    writeFile(QStringLiteral("data/objects/%1/t.html").arg(id), "<p>Текст</p>");
    ViewerObject container(0, nullptr);
    container.loadObject(id);
    auto *viewer = container.findChild<ViewerComments *>();
    QVERIFY(viewer);
    container.resize(900, 400);
    container.show();
    QApplication::setActiveWindow(&container);
    // Focus exists only in an active window, so the checks of focusWidget() have to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&container));
    button(*viewer, QStringLiteral("button_append_comment"))->click();
    tabs(*viewer)->setCurrentIndex(1);
    QTextEdit *edit = page(*viewer, 1);
    // The viewport is the part of a text editor that receives the mouse, while the focus goes to
    // the editor itself.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);

    // Keys are sent to whichever widget has the focus, not to edit directly, so a lost focus would
    // show up in the text.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    select(edit, 0, 1);
    // Through the window, as the platform delivers a click, once the shown buttons are laid out.
    QPushButton *italic = button(*viewer, QStringLiteral("button_italic"));
    QVERIFY(waitUntil([&] { return italic->parentWidget()->width() > 0; }, 5000));
    const QPoint at = container.windowHandle()->mapFromGlobal(italic->mapToGlobal(italic->rect().center()));
    // A click on the window lets Qt choose the widget under the point and apply its focus rules,
    // which an event sent straight to the button would bypass.
    QTest::mouseClick(container.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(QApplication::focusWidget(), edit);
    // The "a" is still selected, and End drops that selection. Without it the "c" would replace
    // the "a" and the text would be "cb" instead of "abc".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("abc"));
    QCOMPARE(describeFormat(edit, 1), QStringLiteral("italic"));
}

void TestViewerComments::twoViewersKeepInStep()
{
    ViewerComments first(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
    ViewerComments second(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
    QCOMPARE(commentOpenCount.value(id), 2);
    second.show();
    tabs(second)->setCurrentIndex(0);

    // Every save replaces the file; the second viewer follows each one.
    for (const QString &text : {QStringLiteral("раз"), QStringLiteral("два"), QStringLiteral("три")}) {
        // Comments pile up in the first viewer, so the second is expected to show one text after
        // the first round and all three after the last.
        button(first, QStringLiteral("button_append_comment"))->click();
        type(page(first, tabs(first)->count() - 1), text);
        const QStringList expected = commentTexts(first);
        showAndHide(first);
        // The change notice arrives through the event loop, so the second viewer is given time to
        // follow rather than checked at once.
        QVERIFY2(waitUntil([&] { return commentTexts(second) == expected; }, 5000),
                 qPrintable(commentTexts(second).join(QLatin1Char('|')) + QStringLiteral(" after ") + text));
        QCOMPARE(tabs(second)->currentIndex(), 0);
        // QFileSystemWatcher drops a path when its file is replaced, so the path has to be added
        // again after a save. If it were not, the next round would go unnoticed.
        QVERIFY(commentWatcher->files().contains(commentPath(id)));
    }

    // The other way round, too.
    tabs(second)->setCurrentIndex(1);
    // Tab 1 holds "раз", which leaves "два" and "три" for the first viewer to pick up.
    button(second, QStringLiteral("button_remove_comment"))->click();
    showAndHide(second);
    QVERIFY(waitUntil([&] { return commentTexts(first) == QStringList({QStringLiteral("два"), QStringLiteral("три")}); },
                      5000));
}

void TestViewerComments::closingOneUpdatesTheOther()
{
    // Held by pointer so that it can be closed while the second viewer, declared after it, stays
    // open.
    auto first = std::make_unique<ViewerComments>(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
    ViewerComments second(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
    second.show();
    button(*first, QStringLiteral("button_append_comment"))->click();
    type(page(*first, 1), QStringLiteral("из первого"));
    // It was not shown, so the text reaches the file through the save on closing alone.
    first.reset();

    QCOMPARE(commentOpenCount.value(id), 1);
    QVERIFY(waitUntil([&] { return commentTexts(second) == QStringList{QStringLiteral("из первого")}; }, 5000));
    QCOMPARE(tabs(second)->currentIndex(), 0);
}

void TestViewerComments::openCountEndsWatch()
{
    const QString path = commentPath(id);
    {
        auto first = std::make_unique<ViewerComments>(id, true, QString(), nullptr);
        {
            ViewerComments second(id, true, QString(), nullptr);
            QCOMPARE(commentOpenCount.value(id), 2);
            QVERIFY(commentWatcher->files().contains(path));
        }
        // Closing one of two viewers lowers the count but must keep the watch, since the first
        // viewer still depends on it.
        QCOMPARE(commentOpenCount.value(id), 1);
        QVERIFY(commentWatcher->files().contains(path));

        // The last one's final save raises no notification.
        button(*first, QStringLiteral("button_append_comment"))->click();
        type(page(*first, 1), QStringLiteral("последний"));
        first.reset();
    }
    QCOMPARE(commentOpenCount.value(id), 0);
    QVERIFY(!commentWatcher->files().contains(path));
    // Set up before any waiting is done, so a notice still pending from the final save would be
    // caught during the wait below.
    QSignalSpy notifications(commentWatcher, &QFileSystemWatcher::fileChanged);
    // Running the full 300 ms is the expected outcome here, so the result is ignored and the spy
    // is checked instead.
    waitUntil([&] { return !notifications.isEmpty(); }, 300);
    QVERIFY(notifications.isEmpty());

    // Opened again, the material is watched again and two viewers keep in step.
    ViewerComments third(id, true, QString(), nullptr);
    ViewerComments fourth(id, true, QString(), nullptr);
    QCOMPARE(commentOpenCount.value(id), 2);
    QVERIFY(commentWatcher->files().contains(path));
    QCOMPARE(commentTexts(fourth), QStringList{QStringLiteral("последний")});
    tabs(third)->setCurrentIndex(1);
    button(third, QStringLiteral("button_remove_comment"))->click();
    showAndHide(third);
    // Removing the only comment has to reach the other viewer as well, as an empty list of
    // comments.
    QVERIFY(waitUntil([&] { return commentTexts(fourth).isEmpty(); }, 5000));
}

void TestViewerComments::badIdReadsAndWritesNothing_data()
{
    QTest::addColumn<QString>("badId");

    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    // Put into the pattern of commentPath this leads to comments/../planted.cmt, which is
    // planted.cmt in the pupil folder itself, one of the two planted files.
    QTest::newRow("up and out") << "../planted";
    // Leads to the other planted file, inside a subfolder of comments.
    QTest::newRow("into a folder") << "sub/planted";
    QTest::newRow("backslash") << "..\\planted";
}

void TestViewerComments::badIdReadsAndWritesNothing()
{
    QFETCH(QString, badId);

    // A comment file where the id would lead, which must not be read.
    const QByteArray planted = handWrittenFile({commentHtml(QStringLiteral("чужой"))});
    writeFile(pupilDir.filePath(QStringLiteral("planted.cmt")), planted);
    writeFile(pupilDir.filePath(QStringLiteral("comments/sub/planted.cmt")), planted);
    // Taken after planting and before the viewer opens, so the comparison at the end shows whether
    // opening, typing, hiding or closing made or removed a path. The planted files' bytes are
    // compared separately.
    const QStringList before = pathsBelow(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    {
        ViewerComments viewer(badId, true, QStringLiteral("<p>Текст</p>"), nullptr);
        QCOMPARE(labels(viewer), QStringList{QStringLiteral("Исходный")});
        button(viewer, QStringLiteral("button_append_comment"))->click();
        type(page(viewer, 1), QStringLiteral("пишу"));
        showAndHide(viewer);
        // contains() rather than value(), because value() gives 0 for a missing id and could not
        // tell an entry of 0 from none. It is asked while the viewer is still open.
        QVERIFY(!commentOpenCount.contains(badId));
    }
    QCOMPARE(pathsBelow(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QCOMPARE(readBytes(pupilDir.filePath(QStringLiteral("planted.cmt"))), planted);
    QCOMPARE(readBytes(pupilDir.filePath(QStringLiteral("comments/sub/planted.cmt"))), planted);
}

void TestViewerComments::unreadableFileKeptAside_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("readable");
    // Whether the old file is expected under a name with ".cmt.broken-" in it once a new comment
    // has been saved.
    QTest::addColumn<bool>("kept");

    const QByteArray good = handWrittenFile({commentHtml(QStringLiteral("мой отзыв"))});
    // Half of the file lacks the closing tags, so it is not well-formed XML and none of it is
    // shown.
    QTest::newRow("cut short") << good.left(good.size() / 2) << QStringList() << true;
    // XML without a declaration is read as UTF-8, and these Cyrillic bytes are not valid UTF-8.
    QTest::newRow("windows-1251 without a declaration")
        << QByteArray(QStringEncoder("windows-1251").encode(QString::fromUtf8(good))) << QStringList() << true;
    // The letters alone take 16 * 1024 * 1024 = 16777216 bytes and the four tags add 40, which
    // puts the file just over the size in the row's name.
    QTest::newRow("over 16 MB")
        << "<comments><comment>" + QByteArray(16 * 1024 * 1024, 'x') + "</comment></comments>" << QStringList()
        << true;
    QTest::newRow("another root") << QByteArray("<notes><comment>мой</comment></notes>") << QStringList() << true;
    // A file of blanks is set aside, unlike the file of zero bytes below, which is what a first
    // opening leaves behind.
    QTest::newRow("blanks only") << QByteArray("\n  \n") << QStringList() << true;
    // One comment that cannot be laid out makes the whole file count as unreadable: the harmless
    // first one is not shown either.
    QTest::newRow("a comment too deep to lay out")
        << handWrittenFile({QStringLiteral("<p>ok</p>"), nestedTables(100)}) << QStringList() << true;
    QTest::newRow("empty file is no comments") << QByteArray() << QStringList() << false;
    QTest::newRow("readable file is replaced in place") << good << QStringList{QStringLiteral("мой отзыв")} << false;
}

void TestViewerComments::unreadableFileKeptAside()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, readable);
    QFETCH(bool, kept);

    const QString path = commentPath(id);
    writeFile(path, file);
    {
        ViewerComments viewer(id, true, QStringLiteral("<p>Текст</p>"), nullptr);
        QCOMPARE(commentTexts(viewer), readable);
        QCOMPARE(readBytes(path), file);  // nothing moves before a save
        button(viewer, QStringLiteral("button_append_comment"))->click();
        type(page(viewer, tabs(viewer)->count() - 1), QStringLiteral("новый"));
    }

    ViewerComments reader(id, true, QString(), nullptr);
    // The new comment is saved under the usual name in all rows, after whatever could be read from
    // the old file.
    QCOMPARE(commentTexts(reader), readable + QStringList{QStringLiteral("новый")});
    const QStringList keptFiles = QDir(pupilDir.filePath(QStringLiteral("comments")))
                                      .entryList({QStringLiteral("%1.cmt.broken-*").arg(id)}, QDir::Files);
    // At most one copy, although the viewer was opened, edited and closed in between. Its bytes
    // must equal the original, so nothing of an unreadable file is lost.
    QCOMPARE(keptFiles.size(), kept ? 1 : 0);
    if (kept)
        QCOMPARE(readBytes(pupilDir.filePath(QStringLiteral("comments/") + keptFiles.at(0))), file);
}

void TestViewerComments::missingCommentFolderIsMade()
{
    const QTemporaryDir pupil;
    // pupilDir is shared by all tests, so the old value is put back at the end, after the reader
    // has used the switched folder.
    const QDir previous = pupilDir;
    pupilDir = QDir(pupil.path());
    {
        ViewerComments viewer(id, true, QString(), nullptr);
        QCOMPARE(QFileInfo(commentPath(id)).size(), 0);
        button(viewer, QStringLiteral("button_append_comment"))->click();
        type(page(viewer, 1), QStringLiteral("сохранится"));
    }
    ViewerComments reader(id, true, QString(), nullptr);
    QCOMPARE(commentTexts(reader), QStringList{QStringLiteral("сохранится")});
    pupilDir = previous;
}

void TestViewerComments::failedSaveIsReported()
{
    // A folder where the file should be: the save cannot replace it.
    QVERIFY(QDir().mkpath(commentPath(id)));
    QStringList reported;
    // The handler holds a reference to the local list, so it must be taken away again before the
    // list goes out of scope.
    setWriteFailureHandler([&reported](const QString &path) { reported << path; });
    {
        ViewerComments viewer(id, true, QString(), nullptr);
        button(viewer, QStringLiteral("button_append_comment"))->click();
        type(page(viewer, 1), QStringLiteral("не сохранится"));
    }
    setWriteFailureHandler({});
    // More than one report is accepted, and just the last has to name the comment file. The folder
    // in its place must still be there afterwards.
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.last(), commentPath(id));
    QVERIFY(QFileInfo(commentPath(id)).isDir());
}

void TestViewerComments::picturesOnlyFromMaterialFolder_data()
{
    // The parts between percent signs are filled in by the test, since the id and the folders are
    // not the same for each row.
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("shown");

    QTest::newRow("beside the text") << "pic.png" << true;
    QTest::newRow("in a subfolder") << "sub/pic.png" << true;
    // The way into sub and back cancels out, so this is the same file as in the first row.
    QTest::newRow("dot segments inside") << "./sub/../pic.png" << true;
    QTest::newRow("the folder's own full path") << "file://%folder%/pic.png" << true;
    QTest::newRow("up into another material") << "../other/outside.png" << false;
    QTest::newRow("absolute path elsewhere") << "%root%/outside.png" << false;
    QTest::newRow("file url elsewhere") << "file://%root%/outside.png" << false;
    // The link itself lies in the material's folder, but its target does not, and the target
    // decides.
    QTest::newRow("link inside pointing out") << "link.png" << false;
    // For the id "text5" this is the folder "text5x". A plain comparison of the start of the path
    // would take it for part of "text5", so the match has to end at a folder boundary.
    QTest::newRow("folder whose name starts alike") << "../%id%x/pic.png" << false;
    QTest::newRow("data url") << "data:image/png;base64,%data%" << false;
    QTest::newRow("web address") << "http://127.0.0.1:9/pic.png" << false;
    QTest::newRow("resource of the toolkit") << "qrc:/qt-project.org/styles/commonstyle/images/file-16.png" << false;
    QTest::newRow("missing file") << "nothing.png" << false;
    // Reading a device like this one does not come to an end, so it must be refused before its
    // content is loaded.
    QTest::newRow("a device") << "/dev/zero" << false;
}

void TestViewerComments::picturesOnlyFromMaterialFolder()
{
    QFETCH(QString, source);
    QFETCH(bool, shown);

    const QImage red = solidPicture(QSize(60, 40), Qt::red);
    // Absolute, because the row with the folder's own full path builds a file URL from it.
    const QDir folder(QDir::current().absoluteFilePath(QStringLiteral("data/objects/") + id));
    QVERIFY(folder.mkpath(QStringLiteral("sub")) && QDir().mkpath(QStringLiteral("data/objects/other"))
            && QDir().mkpath(QStringLiteral("data/objects/%1x").arg(id)));
    QVERIFY(red.save(folder.filePath(QStringLiteral("pic.png"))));
    QVERIFY(red.save(folder.filePath(QStringLiteral("sub/pic.png"))));
    QVERIFY(red.save(QStringLiteral("data/objects/other/outside.png")));
    QVERIFY(red.save(QStringLiteral("data/objects/%1x/pic.png").arg(id)));
    QVERIFY(red.save(root.filePath(QStringLiteral("outside.png"))));
    // The first argument is the target and the second is the link that gets created.
    QFile::link(root.filePath(QStringLiteral("outside.png")), folder.filePath(QStringLiteral("link.png")));
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "PNG"));
    source.replace(QLatin1String("%folder%"), folder.path())
        .replace(QLatin1String("%root%"), root.path())
        .replace(QLatin1String("%id%"), id)
        .replace(QLatin1String("%data%"), QString::fromLatin1(png.toBase64()));

    // The same picture in the material's text and in a comment.
    const QString html = QStringLiteral("<p>Картинка: <img src=\"%1\"></p>").arg(source.toHtmlEscaped());
    writeFile(commentPath(id), handWrittenFile({html}));
    ViewerComments viewer(id, true, html, nullptr);
    viewer.resize(400, 300);
    viewer.show();
    for (int tab : {0, 1}) {
        tabs(viewer)->setCurrentIndex(tab);
        // Converted so that pixels can be compared with an opaque qRgb value. Pure red occurs only
        // in the picture, so finding it means the picture was drawn.
        const QImage shot = page(viewer, tab)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(containsColour(shot, qRgb(255, 0, 0)) == shown, qPrintable(QString::number(tab)));
    }
}

void TestViewerComments::pasteKeepsFormattingNotOutsidePictures()
{
    QVERIFY(solidPicture(QSize(60, 40), Qt::red).save(root.filePath(QStringLiteral("pasted.png"))));
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<p><b>жирное</b> <i>слово</i> <img src=\"file://%1\">"
                                 "<img src=\"https://example.invalid/x.png\"></p>")
                      .arg(root.filePath(QStringLiteral("pasted.png"))));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);

    ViewerComments viewer(id, true, QString(), nullptr);
    viewer.resize(400, 300);
    viewer.show();
    button(viewer, QStringLiteral("button_append_comment"))->click();
    // A new tab is not selected by itself, and the page has to be in front for the picture taken
    // of it below.
    tabs(viewer)->setCurrentIndex(1);
    page(viewer, 1)->paste();

    // "жирное" is 6 characters, the space 1 and "слово" 5, which makes 12. What follows may
    // include placeholders for the pictures and is left out. Positions 3 and 10 below fall in the
    // first and the second word.
    QCOMPARE(page(viewer, 1)->toPlainText().left(12), QStringLiteral("жирное слово"));
    QCOMPARE(describeFormat(page(viewer, 1), 3), QStringLiteral("bold"));
    QCOMPARE(describeFormat(page(viewer, 1), 10), QStringLiteral("italic"));
    const QImage shot = page(viewer, 1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!containsColour(shot, qRgb(255, 0, 0)));
}

void TestViewerComments::textTooDeepToLayOutShowsEmpty()
{
    QElapsedTimer timer;
    timer.start();
    ViewerComments viewer(id, true, nestedTables(100), nullptr);
    viewer.show();
    // Painting forces the layout, so the time measured covers reading, laying out and drawing the
    // text.
    page(viewer, 0)->grab();
    QCOMPARE(page(viewer, 0)->toPlainText(), QString());
    QVERIFY(timer.elapsed() < timeBound(5000));

    // Tables nested 8 deep must still be shown, so the depth limit has to lie between 8 and 100.
    // The text is trimmed because tables add line breaks around the cell's content.
    ViewerComments fine(id, true, nestedTables(8), nullptr);
    QCOMPARE(fine.findChild<QTextEdit *>()->toPlainText().trimmed(), QStringLiteral("x"));
}

void TestViewerComments::printsEveryTab()
{
    writeFile(commentPath(id), handWrittenFile({commentHtml(QStringLiteral("<p>Beta</p>")),
                                                commentHtml(QStringLiteral("<p>Gamma</p>"))}));
    ViewerComments viewer(id, true, QStringLiteral("<p>Alpha</p>"), nullptr);

    const QString path = root.filePath(id + QStringLiteral(".pdf"));
    {
        // The printer lives in its own scope so that the PDF is finished and closed before it is
        // loaded below.
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        viewer.print(&printer);
    }

    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    // One page for the source text and one for each of the two comments.
    QCOMPARE(pdf.pageCount(), 3);
    const QStringList words{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    for (int i = 0; i < 3; ++i) {
        const QString text = pdf.getAllText(i).text();
        // Each word has to be on its own page and missing from the other two, which shows the
        // order of the tabs and that no two of them share a page.
        for (int j = 0; j < 3; ++j)
            QVERIFY2(text.contains(words.at(j)) == (i == j), qPrintable(QStringLiteral("page %1: %2").arg(i).arg(text)));
    }
}

void TestViewerComments::headerStrip_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("width");

    // Expected colours at 200 wide: red in columns 0 to 10, green in 11 to 188 and blue in 189 to
    // 199.
    QTest::newRow("wide viewer") << true << 200;
    // Two caps need 22 columns, so at 15 they overlap. The right one wins: blue fills columns 4 to
    // 14, red is left with 0 to 3, and no green appears.
    QTest::newRow("narrower than the two caps") << true << 15;
    QTest::newRow("no picture") << false << 200;
}

void TestViewerComments::headerStrip()
{
    QFETCH(bool, picture);
    QFETCH(int, width);

    // Caps of 11 columns, red and blue; column 11 green, the rest of the middle black.
    const QString path = QStringLiteral("theme/other/header.png");
    // A row that failed before its last line would leave its picture behind, and the row without a
    // picture needs it gone.
    QFile::remove(path);
    if (picture) {
        QImage header(30, 16, QImage::Format_RGB32);
        header.fill(Qt::black);
        QPainter painter(&header);
        painter.fillRect(0, 0, 11, 16, Qt::red);
        // The middle is expected to be green all the way, so column 11 must be repeated. The black
        // columns 12 to 18 would show up if the middle were stretched or tiled.
        painter.fillRect(11, 0, 1, 16, Qt::green);
        painter.fillRect(19, 0, 11, 16, Qt::blue);
        // Painting has to end before the image is saved.
        painter.end();
        QVERIFY(QDir().mkpath(QStringLiteral("theme/other")));
        QVERIFY(header.save(path));
    }

    // A child: a window would keep the size its layout needs.
    QWidget window;
    ViewerComments viewer(id, true, QString(), &window);
    viewer.setGeometry(0, 0, width, 100);
    QImage surface(viewer.size(), QImage::Format_RGB32);
    surface.fill(Qt::white);
    // Empty flags leave out the window background and the children, so only what the viewer paints
    // itself lands on the white surface.
    viewer.render(&surface, QPoint(), QRegion(), QWidget::RenderFlags());

    for (int x = 0; x < width; ++x) {
        QColor expected = Qt::white;
        // Blue is tested first because the right cap covers the left one when the two overlap.
        if (picture)
            expected = x >= width - 11 ? Qt::blue : x < 11 ? Qt::red : Qt::green;
        QCOMPARE(QColor(surface.pixel(x, 8)), expected);
        QCOMPARE(QColor(surface.pixel(x, 15)), expected);
        // The strip is 16 rows high, so rows 8 and 15 belong to it and row 16 is the first one
        // below, which stays white.
        QCOMPARE(QColor(surface.pixel(x, 16)), QColor(Qt::white));
    }
    QFile::remove(path);
}

// The moc include after this line is needed because the class with Q_OBJECT is declared in a
// source file and not in a header.
READER_TEST_MAIN(TestViewerComments)

#include "TestViewerComments.moc"
