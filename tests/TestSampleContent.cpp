// Checks the generated sample content folder (the test's current directory): the theme
// files the reader reads, the style sheet, the contents description and the folders of
// the materials that are not movies.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

// The tests read the folder through relative paths and change nothing in it. initTestCase() loads
// the contents description and the style sheet once; the later slots use these two members without
// changing them, except for a few that read a file again in its raw form. Theme checks come first,
// then the contents description, then the files of the materials.
class TestSampleContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void themePicture_data();
    void themePicture();
    void frameCaptionCoversTitleBand();
    void sliderPicturesFitTheSlider();
    void windowIcon();

    void styleSheetIsPlainAscii();
    void styleSheetPicturesExist();
    void styleSheetParses();
    void buttonLook_data();
    void buttonLook();
    void styledWidgets_data();
    void styledWidgets();

    void chapters_data();
    void chapters();
    void movieMaterials_data();
    void movieMaterials();
    void materialIds();
    void groups_data();
    void groups();
    void textMaterial_data();
    void textMaterial();
    void contentsPictureAndTemplates();

private:
    QDomElement chapterElement(const QString &id) const;

    // Parsed from data/content.xml in initTestCase(); chapters, materials and groups are all
    // looked up in this one tree.
    QDomDocument contents;
    // The text up to the first zero byte of the file, decoded one byte to one character.
    QString styleSheet;
};

namespace {

// The materials whose folders the movie writer makes, with their group and chapter.
struct MovieMaterial
{
    const char *id;
    const char *type;
    // The id attribute of the chapter element that must directly enclose the material.
    const char *chapter;
    const char *caption;
};

// Serves two purposes: movieMaterials() expects each entry in the contents, and isMovieMaterial()
// uses the ids to keep these materials out of the checks for the other ones. An entry added here
// therefore also drops out of textMaterial() and out of the minimum in groups().
const MovieMaterial movieMaterialTable[] = {
    {"ex_vowels", "pra", "1.1", "Найди гласные буквы"},
    {"test_vowels", "con", "1.1", "Проверочная работа «Гласные звуки»"},
    {"test_words", "con", "2.2", "Проверочная работа «Слово»"},
    {"ani_letters", "ani", "1.2", "Мультфильм «Буквы в гостях»"},
    {"ani_next", "ani", "2.1", "Мультфильм «Что дальше?»"},
    {"igr_pairs", "igr", "3.1", "Игра «Найди пару»"},
};

bool isMovieMaterial(const QString &id)
{
    for (const MovieMaterial &m : movieMaterialTable) {
        if (id == QLatin1String(m.id))
            return true;
    }
    return false;
}

// Returns direct children only, in document order. elementsByTagName() would also descend, and a
// chapter would then seem to hold the materials of its sub-chapters.
QList<QDomElement> childElements(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> elements;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        elements.append(e);
    return elements;
}

// Collects the object elements at any depth, so the chapter nesting does not matter to the
// callers; they look at parentNode() when the chapter counts.
QList<QDomElement> allMaterials(const QDomDocument &document)
{
    QList<QDomElement> materials;
    const QDomNodeList objects = document.elementsByTagName(QStringLiteral("object"));
    for (int i = 0; i < objects.size(); ++i)
        materials.append(objects.at(i).toElement());
    return materials;
}

// A file that cannot be opened and an empty file give the same empty result, so callers test
// isEmpty() for both.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The button as it is painted now; the pointer is moved onto it for "hover".
QImage paintedButton(QPushButton *button, const char *state)
{
    QWidget *window = button->window();
    // The "pressed" state takes the other branch as well, so its picture shows the pressed rule
    // alone, without the pointer over the button.
    if (qstrcmp(state, "hover") == 0)
        QTest::mouseMove(button, button->rect().center());
    else
        QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
    // Lets the event loop deliver the enter or leave event; without it the picture could still
    // show the previous state.
    QTest::qWait(20);
    // setDown() shows the pressed look without a click, so a checkable button does not change its
    // checked state while it is being painted.
    button->setDown(qstrcmp(state, "pressed") == 0);
    const QImage image = button->grab().toImage();
    button->setDown(false);
    return image;
}

// Compares every pixel with the top left one, so a picture in one flat colour counts as showing
// nothing, whatever that colour is.
bool hasVisiblePixels(const QImage &image)
{
    // One common format makes the comparison cover alpha as well as colour, whatever format the
    // grab had.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (argb.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// Set while styleSheetParses() has its own handler installed; collectStyleWarnings() passes
// messages on through it.
QtMessageHandler previousHandler = nullptr;
// Lives at namespace level because a Qt message handler is a plain function and cannot carry an
// object with it.
QStringList styleWarnings;

void collectStyleWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Keeps only warnings that mention "style" in any case, so unrelated warnings raised while the
    // widgets are built do not fail the test.
    if (type == QtWarningMsg && message.contains(QLatin1String("style"), Qt::CaseInsensitive))
        styleWarnings.append(message);
    // Every message is passed on, kept or not, so the test log stays complete.
    previousHandler(type, context, message);
}

} // namespace

// Qt Test calls this slot before the others, and a failure here stops the run, so later slots may
// rely on both members being filled.
void TestSampleContent::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral("theme")) && QFileInfo::exists(QStringLiteral("data")),
             "the test runs in the generated sample folder");
    QFile file(QStringLiteral("data/content.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(contents.setContent(&file));
    QByteArray sheet = readAll(QStringLiteral("theme/style.qss"));
    // The sheet is treated as text that ends at a zero byte. styleSheetIsPlainAscii() reads the
    // uncut file, so such a byte would still be reported there.
    const int nul = sheet.indexOf('\0');
    if (nul >= 0)
        sheet.truncate(nul);
    styleSheet = QString::fromLatin1(sheet);
    QVERIFY(!styleSheet.isEmpty());
}

// Both limits are inclusive and apply to width and height separately. A string literal streamed
// into a row is stored as a QString, which is why plain literals fit the path column.
void TestSampleContent::themePicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    // Frames: the picture's size is the window's minimum size; the sign-in dialog, every
    // material frame, the contents window and the favourites dialog share the first.
    QTest::newRow("frame of dialogs and frames") << "theme/windows/auth/frame.png" << QSize(5, 52) << QSize(400, 80);
    QTest::newRow("dialog background") << "theme/windows/auth/bg_body.jpg" << QSize(300, 300) << QSize(4000, 4000);
    QTest::newRow("main frame fits 800 x 600") << "theme/windows/main/frame.png" << QSize(65, 65) << QSize(800, 600);
    QTest::newRow("main title band wider than screens") << "theme/windows/main/bg_head.jpg" << QSize(1920, 30) << QSize(8000, 80);
    QTest::newRow("background before sign-in") << "theme/windows/main/bg_body1.jpg" << QSize(800, 600) << QSize(8000, 8000);
    QTest::newRow("background after sign-in, drawn unscaled") << "theme/windows/main/bg_body2.jpg" << QSize(1920, 1200) << QSize(8000, 8000);
    QTest::newRow("title picture") << "theme/windows/main/caption.png" << QSize(60, 16) << QSize(400, 48);
    QTest::newRow("caption separator") << "theme/splitter.png" << QSize(1, 8) << QSize(16, 34);
    QTest::newRow("comments header strip") << "theme/other/header.png" << QSize(23, 16) << QSize(400, 48);
    QTest::newRow("magnifier") << "theme/other/icons/magnifier.png" << QSize(12, 12) << QSize(48, 48);
    QTest::newRow("folder expanded") << "theme/other/icons/folder_expanded.png" << QSize(16, 16) << QSize(64, 64);
    QTest::newRow("folder collapsed") << "theme/other/icons/folder_collapsed.png" << QSize(16, 16) << QSize(64, 64);
    for (const char *mark : {"gray", "red", "blue", "green"}) {
        QTest::addRow("mark %s", mark) << QStringLiteral("theme/other/%1.png").arg(QLatin1String(mark))
                                       << QSize(16, 16) << QSize(64, 64);
    }
    for (const char *code : {"ani", "pra", "wrk", "rzv", "con", "slv", "igr"}) {
        QTest::addRow("big icon %s", code)
                << QStringLiteral("theme/other/icons/groups/big/ico_%1.png").arg(QLatin1String(code))
                << QSize(24, 24) << QSize(42, 43);
        // A frame shows the small icon at 35 x 26 at most; icons are never enlarged.
        QTest::addRow("small icon %s", code)
                << QStringLiteral("theme/other/icons/groups/small/ico_%1.png").arg(QLatin1String(code))
                << QSize(16, 16) << QSize(35, 26);
    }
    const QString slider = QStringLiteral("theme/slider/slider_%1.png");
    // The height limit of 2 follows from the slider's 70 pixels: the part starts at 32 and the
    // handle ends 36 below it, and 32 + 2 + 36 = 70.
    QTest::newRow("slider part") << slider.arg(QLatin1String("part")) << QSize(1, 1) << QSize(100, 2);
    // The tallest groove, 36, under the tallest part, 2, ends exactly at the slider's lower edge:
    // 32 + 2 + 36 = 70.
    QTest::newRow("slider groove") << slider.arg(QLatin1String("groove")) << QSize(200, 6) << QSize(4000, 36);
    QTest::newRow("slider big stroke") << slider.arg(QLatin1String("stroke_big")) << QSize(1, 3) << QSize(8, 20);
    QTest::newRow("slider small stroke") << slider.arg(QLatin1String("stroke_small")) << QSize(1, 2) << QSize(8, 20);
    QTest::newRow("slider handle") << slider.arg(QLatin1String("handle")) << QSize(10, 10) << QSize(60, 60);
    QTest::newRow("slider inverse handle") << slider.arg(QLatin1String("handle_inverse")) << QSize(10, 10) << QSize(60, 60);
    // The bubble stretches column 40 (normal) or 25 (inverse) of its picture.
    QTest::newRow("slider hint") << slider.arg(QLatin1String("hint_normal")) << QSize(42, 20) << QSize(200, 70);
    // The minimum width leaves a column on the right of the stretched one: a 27-pixel picture has
    // columns 0 to 26, so column 26 remains beside 25, just as 42 pixels leave column 41 beside
    // 40.
    QTest::newRow("slider inverse hint") << slider.arg(QLatin1String("hint_inverse")) << QSize(27, 20) << QSize(200, 70);
    for (const char *side : {"prev", "next"}) {
        for (const char *state : {"normal", "hover", "press"}) {
            // Buttons start at y 32, so 38 is the greatest height that still fits: 32 + 38 = 70.
            QTest::addRow("slider %s button %s", side, state)
                    << slider.arg(QStringLiteral("button_%1_%2").arg(QLatin1String(side), QLatin1String(state)))
                    << QSize(10, 10) << QSize(80, 38);
        }
    }
}

void TestSampleContent::themePicture()
{
    QFETCH(QString, path);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    // The suffix and the content must both be readable by Qt's image plugins; a missing file and a
    // damaged one both give a null image.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QVERIFY2(image.width() >= minimum.width() && image.height() >= minimum.height(),
             qPrintable(QStringLiteral("%1 is %2 x %3").arg(path).arg(image.width()).arg(image.height())));
    QVERIFY2(image.width() <= maximum.width() && image.height() <= maximum.height(),
             qPrintable(QStringLiteral("%1 is %2 x %3").arg(path).arg(image.width()).arg(image.height())));
}

void TestSampleContent::frameCaptionCoversTitleBand()
{
    // Caption area: from y 5 down to the picture's height minus 17 (sign-in, frames),
    // the title band is the frame's top 35 pixels.
    const QImage frame(QStringLiteral("theme/windows/auth/frame.png"));
    QVERIFY(!frame.isNull());
    // The sum reduces to the height minus 17, so the picture must be at least 52 pixels high, the
    // same minimum that themePicture_data() sets for it.
    QVERIFY(5 + (frame.height() - 5 - 17) >= 35);
    // The main window's caption area must hold the 26-pixel title buttons below its 10-pixel margin.
    const QImage mainFrame(QStringLiteral("theme/windows/main/frame.png"));
    // Here the height minus 17 must reach 36, so 53 pixels would do; the minimum of 65 in
    // themePicture_data() leaves 48.
    QVERIFY(5 + (mainFrame.height() - 5 - 17) >= 10 + 26);
    // The title picture is drawn at y 12 and stays within the caption area.
    const QImage caption(QStringLiteral("theme/windows/main/caption.png"));
    // The title picture may be at most the frame's height minus 29: with a frame of 65 pixels that
    // is 36, less than the 48 its own row allows. Changing either picture can break this.
    QVERIFY(12 + caption.height() <= 5 + (mainFrame.height() - 5 - 17));
}

void TestSampleContent::sliderPicturesFitTheSlider()
{
    // The slider is 70 pixels high: buttons from y 32, the groove from 32 plus the part's
    // height, the handle's bottom 36 pixels below the groove's top, the bubble above it.
    const QString folder = QStringLiteral("theme/slider/slider_%1.png");
    const QImage part(folder.arg(QLatin1String("part")));
    const QImage handle(folder.arg(QLatin1String("handle")));
    const QImage inverseHandle(folder.arg(QLatin1String("handle_inverse")));
    const QImage hint(folder.arg(QLatin1String("hint_normal")));
    const QImage inverseHint(folder.arg(QLatin1String("hint_inverse")));
    const QImage prev(folder.arg(QLatin1String("button_prev_normal")));
    const QImage next(folder.arg(QLatin1String("button_next_normal")));
    // With a part 2 pixels high the groove starts at 34 and the handle ends at 70, the last value
    // allowed.
    const int grooveTop = 32 + part.height();
    const int handleBottom = grooveTop + 36;
    QVERIFY(handleBottom <= 70);
    // Equal sizes let the checks on the normal handle stand for the inverse one too.
    QCOMPARE(inverseHandle.size(), handle.size());
    QVERIFY(handle.height() <= 36);
    // Only the heights must agree, since the vertical fit is checked with the normal bubble alone;
    // the widths may differ.
    QCOMPARE(inverseHint.height(), hint.height());
    // The bubble is measured upwards from the handle's bottom, so a taller picture would begin
    // above the slider's top edge and be cut off.
    QVERIFY(handleBottom - hint.height() >= 0);
    QVERIFY(32 + prev.height() <= 70);
    QCOMPARE(next.size(), prev.size());
}

void TestSampleContent::windowIcon()
{
    const QByteArray ico = readAll(QStringLiteral("theme/theme.ico"));
    // The length is given because the signature holds zero bytes. The third byte, 1, marks an
    // icon; a cursor file has 2 there.
    QVERIFY(ico.startsWith(QByteArray("\0\0\1\0", 4)));
    QImageReader reader(QStringLiteral("theme/theme.ico"));
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QVERIFY(reader.imageCount() >= 2);
    int largest = 0;
    // The reader already stands on the first picture, so it is read before the first jump; the
    // loop ends when there is no next one.
    do {
        const QImage image = reader.read();
        QVERIFY(!image.isNull());
        // The pictures may come in any order, so the widest is searched for and not assumed to be
        // the first or last.
        largest = qMax(largest, image.width());
    } while (reader.jumpToNextImage());
    QVERIFY(largest >= 48);
}

void TestSampleContent::styleSheetIsPlainAscii()
{
    const QByteArray bytes = readAll(QStringLiteral("theme/style.qss"));
    QVERIFY(!bytes.isEmpty());
    // Works on the file's bytes, not on the decoded text, so the reported offset is the position
    // in the file.
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes.at(i));
        QVERIFY2(c == '\n' || c == '\r' || c == '\t' || (c >= 0x20 && c < 0x7f),
                 qPrintable(QStringLiteral("byte %1 at offset %2").arg(c).arg(i)));
    }
}

void TestSampleContent::styleSheetPicturesExist()
{
    // Captures everything up to the closing bracket. Quotes around a path would stay in the
    // capture and make the picture fail to load, so the sheet has to write its paths without them.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    int count = 0;
    for (auto it = url.globalMatch(styleSheet); it.hasNext(); ++count) {
        const QString path = it.next().captured(1).trimmed();
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    // Guards the loop above, which would pass without checking anything if the pattern stopped
    // matching.
    QVERIFY(count > 50);
}

// Qt reports a sheet it cannot parse with a warning and gives no return value to test, so the
// messages are collected while the sheet is set and applied.
void TestSampleContent::styleSheetParses()
{
    styleWarnings.clear();
    previousHandler = qInstallMessageHandler(collectStyleWarnings);
    qApp->setStyleSheet(styleSheet);
    // The names make rules of the sheet apply to these widgets, and ensurePolished() resolves them
    // without showing a window, so warnings that come up only then are caught too.
    QDialog window;
    window.setObjectName(QStringLiteral("window_main"));
    QPushButton button(&window);
    button.setObjectName(QStringLiteral("button_window_close"));
    window.ensurePolished();
    button.ensurePolished();
    // The handler and the sheet are put back before the check, because a failing QVERIFY2 returns
    // at once and would leave both in place for the later tests.
    qInstallMessageHandler(previousHandler);
    qApp->setStyleSheet(QString());
    QVERIFY2(styleWarnings.isEmpty(), qPrintable(styleWarnings.join(QLatin1Char('\n'))));
}

// parentName picks the surroundings: empty for an ordinary frame, "window_main" for the main
// window's name, "label_caption" for a button inside that label. The same button name may appear
// under several of them with its own size, such as button_window_close at 23 and at 29 pixels.
void TestSampleContent::buttonLook_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<bool>("checkable");

    const QString none;
    const QString mainWindow = QStringLiteral("window_main");
    QTest::newRow("main minimize") << "button_window_minimize" << QSize(23, 23) << mainWindow << false;
    QTest::newRow("main maximize") << "button_window_maximize" << QSize(23, 23) << mainWindow << false;
    QTest::newRow("main close") << "button_window_close" << QSize(23, 23) << mainWindow << false;
    QTest::newRow("main help") << "button_help" << QSize(26, 26) << mainWindow << false;
    QTest::newRow("frame close") << "button_window_close" << QSize(29, 29) << none << false;
    QTest::newRow("frame printer") << "button_printer" << QSize(28, 28) << none << false;
    QTest::newRow("frame favourites") << "button_favorites" << QSize(24, 24) << none << false;
    QTest::newRow("sign-in enter") << "button_enter" << QSize(152, 48) << none << false;
    QTest::newRow("favourites dialog add") << "button_append_resource" << QSize(152, 48) << none << false;
    QTest::newRow("previous page") << "button_prev" << QSize(80, 116) << none << false;
    QTest::newRow("next page") << "button_next" << QSize(80, 116) << none << false;
    QTest::newRow("contents") << "button_content" << QSize(78, 66) << none << false;
    QTest::newRow("preview favourites") << "button_favorites" << QSize(18, 24) << "label_caption" << false;
    QTest::newRow("preview open") << "button_extensive" << QSize(18, 24) << "label_caption" << false;
    QTest::newRow("add comment") << "button_append_comment" << QSize(18, 32) << none << false;
    QTest::newRow("remove comment") << "button_remove_comment" << QSize(18, 32) << none << false;
    // Only these buttons are checkable, so only they are also painted in the checked state.
    for (const char *format : {"bold", "italic", "underline", "upper", "under"})
        QTest::addRow("format %s", format) << QStringLiteral("button_%1").arg(QLatin1String(format)) << QSize(21, 29) << none << true;
    QTest::newRow("new folder") << "button_append" << QSize(29, 30) << none << false;
    QTest::newRow("remove favourite") << "button_remove" << QSize(29, 30) << none << false;
    QTest::newRow("export") << "button_export" << QSize(29, 30) << none << false;
}

// Every text-less push button gets its own look from the style sheet, different in each
// state: unstyled, such a button would be an empty bevel.
void TestSampleContent::buttonLook()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, parentName);
    QFETCH(bool, checkable);

    // The character after the name keeps longer names from matching: "#button_append " is not
    // found in "#button_append_comment". This also means that the sheet has to put a space after
    // the name in the plain rule.
    QVERIFY2(styleSheet.contains(QLatin1Char('#') + name + QLatin1Char(' '))
                     && styleSheet.contains(QLatin1Char('#') + name + QLatin1String(":hover"))
                     && styleSheet.contains(QLatin1Char('#') + name + QLatin1String(":pressed")),
             qPrintable(name));

    // The reference picture is taken while no sheet is set, at the same size, so any difference
    // from the styled button comes from the sheet.
    QDialog unstyledWindow;
    QPushButton unstyled(&unstyledWindow);
    unstyled.setFixedSize(size);
    const QImage plain = unstyled.grab().toImage();

    qApp->setStyleSheet(styleSheet);
    QDialog window;
    // Any other surroundings get the neutral name "frame", and the label below gets "label", so
    // rules for the main window or the caption label do not apply by accident.
    window.setObjectName(parentName == QLatin1String("window_main") ? parentName : QStringLiteral("frame"));
    // Large enough to leave the corner free where paintedButton() parks the pointer: the widest
    // button is 152 and the tallest 116, while the pointer rests at 198, 158.
    window.resize(200, 160);
    QLabel caption(&window);
    caption.setObjectName(parentName == QLatin1String("label_caption") ? parentName : QStringLiteral("label"));
    caption.setGeometry(0, 0, 160, 130);
    // The cast is needed because the two branches are pointers to different classes. The button is
    // declared after both possible parents, so it is destroyed first and no parent tries to delete
    // it.
    QPushButton button(parentName == QLatin1String("label_caption") ? static_cast<QWidget *>(&caption) : &window);
    button.setObjectName(name);
    button.setFixedSize(size);
    button.setCheckable(checkable);
    window.show();
    // Hover depends on real pointer events, which need a window that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage normal = paintedButton(&button, "normal");
    const QImage hover = paintedButton(&button, "hover");
    const QImage pressed = paintedButton(&button, "pressed");
    button.setEnabled(false);
    const QImage disabled = paintedButton(&button, "normal");
    button.setEnabled(true);
    QImage checked;
    if (checkable) {
        button.setChecked(true);
        checked = paintedButton(&button, "normal");
    }
    // Removed before the comparisons, so that a failing one does not leave the sheet active when
    // the next row paints its unstyled reference.
    qApp->setStyleSheet(QString());

    QVERIFY(hasVisiblePixels(normal));
    // QImage treats pictures of different formats as unequal, so without the conversion this could
    // pass on the format alone.
    QVERIFY(normal != plain.convertToFormat(normal.format()));
    QVERIFY(hover != normal);
    QVERIFY(pressed != normal);
    QVERIFY(pressed != hover);
    QVERIFY(disabled != normal);
    // For the other buttons the checked picture was never taken and is null.
    if (checkable)
        QVERIFY(checked != normal);
}

void TestSampleContent::styledWidgets_data()
{
    QTest::addColumn<QString>("selector");
    for (const char *selector : {"QTabBar#tabbar_main::tab", "QLabel#caption_window", "QComboBox#uname",
                                 "QLabel#label_header", "QLabel#label_caption", "QLabel#label_hdr",
                                 "QLabel#widget_corner", "QFrame#frame_content", "QWidget#frame_material",
                                 "QWidget#widget_object", "QCheckBox#checkbox_checkall", "QTreeView",
                                 "QLineEdit", "QTabWidget::pane"})
        QTest::newRow(selector) << QString::fromLatin1(selector);
}

void TestSampleContent::styledWidgets()
{
    QFETCH(QString, selector);
    // The selector must be followed by a brace or a comma, so "QTreeView" is not satisfied by a
    // rule for "QTreeView::item" alone. The start is open: a longer selector that ends in this one
    // also counts.
    const QRegularExpression rule(QRegularExpression::escape(selector) + QStringLiteral("\\s*[{,]"));
    QVERIFY2(styleSheet.contains(rule), qPrintable(selector));
}

// An empty parentId stands for a chapter at the top level. A chapter with sub-chapters shares its
// start page with the first of them, as 2 and 2.1 both start on page 7.
void TestSampleContent::chapters_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<bool>("holdsMaterials");

    QTest::newRow("1") << "1" << "Звуки и буквы" << 1 << "" << false;
    QTest::newRow("1.1") << "1.1" << "Гласные звуки" << 1 << "1" << true;
    QTest::newRow("1.2") << "1.2" << "Согласные звуки" << 3 << "1" << true;
    QTest::newRow("1.3") << "1.3" << "Слог. Ударение" << 5 << "1" << true;
    QTest::newRow("2") << "2" << "Слово" << 7 << "" << false;
    QTest::newRow("2.1") << "2.1" << "Слова — названия предметов" << 7 << "2" << true;
    QTest::newRow("2.2") << "2.2" << "Слова — названия действий" << 9 << "2" << true;
    QTest::newRow("3") << "3" << "Предложение" << 11 << "" << false;
    QTest::newRow("3.1") << "3.1" << "Предложение и текст" << 11 << "3" << true;
    QTest::newRow("3.2") << "3.2" << "Знаки в конце предложения" << 13 << "3" << true;
    // The one top-level chapter without sub-chapters, so it holds its materials itself.
    QTest::newRow("4") << "4" << "Повторение" << 15 << "" << true;
}

void TestSampleContent::chapters()
{
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(int, startPage);
    QFETCH(QString, parentId);
    QFETCH(bool, holdsMaterials);

    const QDomElement chapter = chapterElement(id);
    QVERIFY2(!chapter.isNull(), qPrintable(id));
    QCOMPARE(chapter.attribute(QStringLiteral("caption")), caption);
    // Compared as text, so the attribute must be the bare number: "07" would not match 7.
    QCOMPARE(chapter.attribute(QStringLiteral("startpage")), QString::number(startPage));
    const QDomElement parent = chapter.parentNode().toElement();
    if (parentId.isEmpty())
        QCOMPARE(parent.tagName(), QStringLiteral("content"));
    else
        QCOMPARE(parent.attribute(QStringLiteral("id")), parentId);
    // Looks at direct children only. Chapter 1 has none, although its sub-chapters do, so both
    // sides are false; for chapter 4 both are true.
    QCOMPARE(!childElements(chapter, QStringLiteral("object")).isEmpty(), holdsMaterials);
    // A chapter holds either sub-chapters or materials.
    QCOMPARE(childElements(chapter, QStringLiteral("chapter")).isEmpty(), holdsMaterials);
}

void TestSampleContent::movieMaterials_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("caption");
    for (const MovieMaterial &m : movieMaterialTable) {
        // The tables hold UTF-8 text, so a Latin-1 conversion would garble the Cyrillic captions.
        QTest::newRow(m.id) << QString::fromUtf8(m.id) << QString::fromUtf8(m.type)
                            << QString::fromUtf8(m.chapter) << QString::fromUtf8(m.caption);
    }
}

void TestSampleContent::movieMaterials()
{
    QFETCH(QString, id);
    QFETCH(QString, type);
    QFETCH(QString, chapter);
    QFETCH(QString, caption);

    int found = 0;
    // Goes on after a match instead of stopping, so a second material with the same id is counted
    // and the final comparison with 1 fails.
    for (const QDomElement &object : allMaterials(contents)) {
        if (object.attribute(QStringLiteral("id")) != id)
            continue;
        ++found;
        QCOMPARE(object.attribute(QStringLiteral("type")), type);
        QCOMPARE(object.attribute(QStringLiteral("caption")), caption);
        QCOMPARE(object.parentNode().toElement().attribute(QStringLiteral("id")), chapter);
    }
    QCOMPARE(found, 1);
}

void TestSampleContent::materialIds()
{
    // The id is also the name of the material's folder, so it is kept to lower-case letters,
    // digits and underscores, which avoids differences between file systems that do and do not
    // heed case.
    const QRegularExpression idPattern(QStringLiteral("^[a-z0-9_]+$"));
    QSet<QString> ids;
    const QList<QDomElement> materials = allMaterials(contents);
    // Also makes sure that the loop below has something to check.
    QVERIFY(materials.size() >= 15);
    for (const QDomElement &object : materials) {
        const QString id = object.attribute(QStringLiteral("id"));
        QVERIFY2(idPattern.match(id).hasMatch(), qPrintable(id));
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids.insert(id);
        QVERIFY2(!object.attribute(QStringLiteral("caption")).isEmpty(), qPrintable(id));
        QVERIFY2(!object.attribute(QStringLiteral("path")).isEmpty(), qPrintable(id));
        QCOMPARE(object.parentNode().toElement().tagName(), QStringLiteral("chapter"));
        // Movie materials need this description too; preview.xml is optional and is checked in
        // textMaterial() where it exists.
        QVERIFY2(QFileInfo::exists(QStringLiteral("data/objects/%1/normal.xml").arg(id)), qPrintable(id));
    }
}

void TestSampleContent::groups_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("minimumOthers");  // materials of the group that are not movies
    QTest::addColumn<int>("maximumAll");
    // Movies do not count towards the minimum of 2. "ani" has two movie materials in the table, so
    // it needs at least four in all, while "igr" has one and needs three.
    for (const char *code : {"ani", "pra", "wrk", "rzv", "con", "slv", "igr"})
        QTest::newRow(code) << QString::fromLatin1(code) << 2 << 100;
    // At least one material that is not a movie and at most one of any kind together mean exactly
    // one.
    QTest::newRow("gme, exactly one") << "gme" << 1 << 1;
}

void TestSampleContent::groups()
{
    QFETCH(QString, code);
    QFETCH(int, minimumOthers);
    QFETCH(int, maximumAll);
    int all = 0;
    int others = 0;
    for (const QDomElement &object : allMaterials(contents)) {
        if (object.attribute(QStringLiteral("type")) != code)
            continue;
        ++all;
        if (!isMovieMaterial(object.attribute(QStringLiteral("id"))))
            ++others;
    }
    QVERIFY2(others >= minimumOthers, qPrintable(QString::number(others)));
    QVERIFY(all >= 2 || code == QLatin1String("gme"));
    QVERIFY(all <= maximumAll);
}

void TestSampleContent::textMaterial_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("description");
    // Parses the file anew and does not use the contents member, so building the rows does not
    // depend on initTestCase().
    QFile file(QStringLiteral("data/content.xml"));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        QSKIP("no contents");
    for (const QDomElement &object : allMaterials(document)) {
        const QString id = object.attribute(QStringLiteral("id"));
        if (isMovieMaterial(id))
            continue;
        for (const char *description : {"normal.xml", "preview.xml"}) {
            const QString path = QStringLiteral("data/objects/%1/%2").arg(id, QLatin1String(description));
            // A row for normal.xml is added even when the file is missing, so that the test fails
            // on it; preview.xml gets a row only where it exists.
            if (qstrcmp(description, "normal.xml") == 0 || QFileInfo::exists(path))
                QTest::addRow("%s %s", qPrintable(id), description) << id << QString::fromLatin1(description);
        }
    }
}

void TestSampleContent::textMaterial()
{
    QFETCH(QString, id);
    QFETCH(QString, description);
    const QDir folder(QStringLiteral("data/objects/") + id);
    QFile file(folder.filePath(description));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file, true));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("object"));
    const QList<QDomElement> media = childElements(document.documentElement(), QStringLiteral("media"));
    QVERIFY(!media.isEmpty());

    const QStringList numbers = {QStringLiteral("row"), QStringLiteral("col"), QStringLiteral("rowspan"),
                                 QStringLiteral("colspan"), QStringLiteral("rowsf"), QStringLiteral("colsf")};
    for (const QDomElement &m : media) {
        const QString name = m.attribute(QStringLiteral("file"));
        const QString path = folder.filePath(name);
        // A missing or empty file attribute leads to the folder itself, which is not a file, so
        // this catches that case as well.
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        for (const QString &attribute : numbers) {
            bool ok = false;
            const int value = m.attribute(attribute).toInt(&ok);
            // Positions count from 0, while the spans and the two attributes ending in "sf" must
            // be at least 1. A missing attribute does not convert to a number and fails through
            // ok.
            QVERIFY2(ok && value >= (attribute.endsWith(QLatin1String("span"))
                                     || attribute.endsWith(QLatin1String("sf")) ? 1 : 0),
                     qPrintable(name + QLatin1Char(' ') + attribute));
        }
        QVERIFY(QStringList({QStringLiteral("true"), QStringLiteral("false")})
                        .contains(m.attribute(QStringLiteral("printable"))));

        // Takes the part after the last dot as written, so an upper-case suffix such as "JPG" ends
        // in the failing branch.
        const QString suffix = QFileInfo(name).suffix();
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("png")) {
            const QImage image(path);
            QVERIFY2(!image.isNull() && image.width() >= 200 && image.height() >= 200, qPrintable(path));
        } else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
            const QByteArray bytes = readAll(path);
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8(bytes);
            // Decoding replaces bad bytes and goes on, so the text alone would not show them;
            // hasError() does.
            QVERIFY2(!utf8.hasError() && !text.isEmpty(), qPrintable(path));
            // One lower-case Cyrillic letter is enough to show that the page has readable Russian
            // text and was saved in the expected encoding.
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("[а-яё]"))), qPrintable(path));
            // Nothing is fetched from outside the material's folder.
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("(https?|ftp|file):|=\\s*\"//"))),
                     qPrintable(path));
            // Finds double-quoted targets only. Each is taken whole as a path relative to the
            // page's folder, so a link with "#" or "?" in it would be looked up as a file of that
            // name and fail.
            const QRegularExpression link(QStringLiteral("(?:src|href)\\s*=\\s*\"([^\"]+)\""));
            for (auto it = link.globalMatch(text); it.hasNext();) {
                const QString target = QFileInfo(path).dir().filePath(it.next().captured(1));
                QVERIFY2(QFileInfo::exists(target), qPrintable(target));
            }
            // Only "html" pages need the allowComments attribute; "htm" pages pass without it.
            if (suffix == QLatin1String("html")) {
                QVERIFY(QStringList({QStringLiteral("true"), QStringLiteral("false")})
                                .contains(m.attribute(QStringLiteral("allowComments"))));
            }
        } else {
            // Makes a new kind of media fail here until a branch with its own checks is added.
            QFAIL(qPrintable(QStringLiteral("%1: no viewer for this suffix").arg(path)));
        }
    }
}

void TestSampleContent::contentsPictureAndTemplates()
{
    const QImage picture(QStringLiteral("data/content.jpg"));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= 200 && picture.height() >= 200);

    int templates = 0;
    for (const char *name : {"testContener", "test_character1", "choiceAnswer", "connectionLines",
                             "dragToColumns", "dragWord", "selectWord", "writeWord"}) {
        const QByteArray movie = readAll(QStringLiteral("data/templates/%1.swf").arg(QLatin1String(name)));
        // A template that is absent is passed over; the count after the loop only demands that at
        // least one is there.
        if (movie.isEmpty())
            continue;
        ++templates;
        QVERIFY(movie.startsWith("FWS") || movie.startsWith("CWS"));
        // The header's length field is the file's length.
        const quint32 length = quint8(movie.at(4)) | quint8(movie.at(5)) << 8 | quint8(movie.at(6)) << 16
                | quint32(quint8(movie.at(7))) << 24;
        QCOMPARE(length, quint32(movie.size()));
    }
    QVERIFY(templates >= 1);
}

// Searches at every depth and returns the first match in document order. An unknown id gives a
// null element, which the caller has to test with isNull().
QDomElement TestSampleContent::chapterElement(const QString &id) const
{
    const QDomNodeList chapters = contents.elementsByTagName(QStringLiteral("chapter"));
    for (int i = 0; i < chapters.size(); ++i) {
        const QDomElement chapter = chapters.at(i).toElement();
        if (chapter.attribute(QStringLiteral("id")) == id)
            return chapter;
    }
    return QDomElement();
}

// Creates the application object before any slot runs; the widgets and qApp->setStyleSheet()
// depend on it.
QTEST_MAIN(TestSampleContent)
#include "TestSampleContent.moc"
