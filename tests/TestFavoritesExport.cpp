// The export of a favourite material into a folder picked in the directory
// picker, which the test answers; on small content folders made here, and on
// the generated sample content (the working directory).
#include "favoritesfixture.h"

#include "sheets/favorites.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Both helpers below build on this list, one for the files put into the content and one for those
// expected in the export, so a change here reaches both sides.
const char *const templateNames[] = {"testContener.swf", "test_character1.swf", "choiceAnswer.swf",
                                     "connectionLines.swf", "dragToColumns.swf", "dragWord.swf",
                                     "selectWord.swf", "writeWord.swf"};

// Fixture entries for the eight test templates, but those named in `missing`.
QStringList templates(const QStringList &missing = {})
{
    // Each entry has the form makeFixture reads, with the file's name in its text:
    // "data/templates/dragWord.swf=template dragWord.swf". A test can thus tell which template
    // arrived.
    QStringList entries;
    for (const char *name : templateNames) {
        if (!missing.contains(QLatin1String(name)))
            entries << QStringLiteral("data/templates/%1=template %1").arg(QLatin1String(name));
    }
    return entries;
}

// The same names as an exported folder lists them.
QStringList exportedTemplates(const QString &folder, const QStringList &missing = {})
{
    QStringList names;
    for (const char *name : templateNames) {
        if (!missing.contains(QLatin1String(name)))
            names << folder + QLatin1Char('/') + QLatin1String(name);
    }
    return names;
}

// Sorts by character code, so names written by hand in the tables must be in that order too, a
// folder before its content: "m/ m/a.png m/normal.xml". An empty list gives an empty string.
QString joined(QStringList names)
{
    names.sort();
    return names.join(QLatin1Char(' '));
}

// Everything below path, links not followed, folders ending in "/".
QString entriesBelow(const QString &path)
{
    QStringList names;
    const QDir top(path);
    // Hidden and system entries are asked for as well, so that a copied ".hidden" or a dangling
    // link would show up in the comparison.
    for (const QString &name : pathsBelow(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names << (QFileInfo(top.filePath(name)).isDir() ? name + QLatin1Char('/') : name);
    return joined(names);
}

// The folder of the material whose id is "m", relative to the content folder; most tests here
// export that one.
const QString m = QStringLiteral("data/objects/m/");

// The body may hold further "=" signs, as attributes do, because makeFixture cuts an entry at the
// first one.
QString description(const QString &body)
{
    return m + QStringLiteral("normal.xml=") + body;
}

// Keeps the order of the files, which matters: when two of them would arrive under one name, the
// export keeps the first.
QString media(const QStringList &files)
{
    QString body = QStringLiteral("<object>");
    for (const QString &file : files)
        body += QStringLiteral("<media file=\"%1\" row=\"0\" col=\"0\"/>").arg(file);
    return description(body + QStringLiteral("</object>"));
}

} // namespace

// A test lays out a content folder, shows a widget with one folder and one material, presses a row
// and runs the export with a prepared answer to the picker. What then lies below the picked folder
// is compared as one sorted string.
class TestFavoritesExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportedFolder_data();
    void exportedFolder();
    void onlyFilesFromInside_data();
    void onlyFilesFromInside();
    void secondExportCopiesNothing();
    void idThatNamesNoSingleFolder_data();
    void idThatNamesNoSingleFolder();
    void nothingToExport_data();
    void nothingToExport();
    void cancelledPicker();
    void widgetGoesWhileThePickerRuns();
    void sampleMaterials_data();
    void sampleMaterials();

private:
    void makeFixture(const QStringList &entries);
    void useFavorite(const QString &group, const QString &id, QWidget *parent = nullptr);
    void pressItem(const QString &path);
    int exportWith(const std::function<void(QFileDialog *)> &answer);
    std::function<void(QFileDialog *)> pick(const QString &folder);
    void exportedFolderCase();

    // The working directory at the start, which holds the sample content. The tests move away from
    // it, so it has to be remembered.
    QString sampleFolder;
    std::unique_ptr<QTemporaryDir> root;
    QString content;
    QString picked;
    // Owns the widget when it has no parent. With a parent this stays empty, as the parent deletes
    // the widget and a second owner would delete it twice.
    std::unique_ptr<Favorites> widget;
    QPointer<Favorites> favorites;  // the widget in use, which may have a parent
};

void TestFavoritesExport::initTestCase()
{
    // The picker is Qt's own dialog, which the test can answer on every platform.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Taken here because init changes the working directory before the first test runs.
    sampleFolder = QDir::currentPath();
}

void TestFavoritesExport::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    const QDir top(root->path());
    content = top.filePath(QStringLiteral("content"));
    picked = top.filePath(QStringLiteral("picked"));
    // The "outside" folder lies beside the content, for files that must never be exported, and
    // "pupil" takes the favourites file, so that neither disturbs the listing of "picked".
    QVERIFY(top.mkpath(QStringLiteral("content/data/objects")) && top.mkpath(QStringLiteral("picked"))
            && top.mkpath(QStringLiteral("pupil")) && top.mkpath(QStringLiteral("outside")));
    pupilDir = QDir(top.filePath(QStringLiteral("pupil")));
    // The materials are looked up as data/objects/... relative to the working directory, so this
    // makes the small fixture the content in use.
    QVERIFY(QDir::setCurrent(content));
}

void TestFavoritesExport::cleanup()
{
    // The widget writes its file when it goes, so the folder must still be there. The working
    // directory is moved out next, before the folder that contains it is deleted.
    widget.reset();
    QDir::setCurrent(sampleFolder);
    root.reset();
}

// "path=text" writes a file, "path->target" makes a symbolic link; paths are
// relative to the content folder, and %ROOT% stands for the temporary folder.
void TestFavoritesExport::makeFixture(const QStringList &entries)
{
    const QDir folder(content);
    for (QString entry : entries) {
        // Done before the entry is split, so the placeholder works in names, link targets and file
        // texts alike.
        entry.replace(QLatin1String("%ROOT%"), root->path());
        const qsizetype link = entry.indexOf(QLatin1String("->"));
        const qsizetype text = entry.indexOf(QLatin1Char('='));
        // Whichever sign comes first decides. "link.png->../../secret.png" has no "=" and is a
        // link; in "normal.xml=<object>..." the "=" comes first, so a later "->" would be plain
        // text.
        if (link >= 0 && (text < 0 || link < text)) {
            const QString name = folder.filePath(entry.left(link));
            QDir().mkpath(QFileInfo(name).absolutePath());
            // The target is stored as written, and a relative one counts from the link's own
            // folder: "../../secret.png" in data/objects/m leads to data/secret.png.
            QVERIFY2(QFile::link(entry.mid(link + 2), name), qPrintable(entry));
        } else {
            writeFile(folder.filePath(entry.left(text)), entry.mid(text + 1).toUtf8());
        }
    }
}

// The favourites: a folder, then the material (rows "0" and "1").
void TestFavoritesExport::useFavorite(const QString &group, const QString &id, QWidget *parent)
{
    // Group and id are escaped, since a quote or "<" in them would break the XML. Both are filled
    // in by one call, so a "%1" inside an id is not replaced in turn.
    const QString file = QStringLiteral("<favorites><folder caption=\"F\"/><object caption=\"C\" type=\"%1\" "
                                        "id=\"%2\" path=\"p\" name=\"n\"/></favorites>")
                             .arg(group.toHtmlEscaped(), id.toHtmlEscaped());
    writeFile(pupilDir.filePath(QStringLiteral("favorites.xml")), file.toUtf8());
    // After the file is written and before the widget is made, or the widget would take over the
    // model of an earlier test.
    forgetFavoritesModel();
    favorites = new Favorites(parent);
    // Without a parent the member takes ownership. Otherwise the parent owns the widget, and its
    // layout, if it has one, gives the widget a place to be shown and pressed.
    if (!parent)
        widget.reset(favorites);
    else if (parent->layout())
        parent->layout()->addWidget(favorites);
    favorites->window()->resize(300, 400);
    favorites->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(favorites->window()));
    // Confirms the rows that the tests press, "0" for the folder and "1" for the material, before
    // a wrong fixture can pass for a refused export.
    QCOMPARE(favoriteNames(favoritesModel->rootItem), QStringLiteral("F n"));
}

void TestFavoritesExport::pressItem(const QString &path)
{
    // A failed check leaves this helper but not the test that called it, which is why exportWith
    // looks at the pointer again.
    QVERIFY(favorites);
    auto *view = favorites->findChild<QTreeView *>();
    const QModelIndex index = indexAt(*favoritesModel, path);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // Shows that the press hit the intended row; the export works on the current item.
    QCOMPARE(view->currentIndex(), index);
}

// Presses the export button, or runs the slot itself while the button is
// disabled; `answer` gets every directory picker shown meanwhile, whose number
// is returned.
int TestFavoritesExport::exportWith(const std::function<void(QFileDialog *)> &answer)
{
    // No table expects -1, so a widget that was never made fails the caller's comparison instead
    // of crashing.
    if (!favorites)
        return -1;
    int shown = 0;
    QTimer poll;
    // The click below does not return while the picker is open, so the answer has to come from a
    // timer, which the picker's own event loop keeps running.
    connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Counts the ticks that find a visible picker. An answer must therefore close it, or the
        // next tick would answer and count the same one again.
        ++shown;
        answer(dialog);
    });
    poll.start(10);
    auto *button = favorites->findChild<QPushButton *>(QStringLiteral("button_export"));
    // A disabled button ignores click(). Calling the slot instead checks that it refuses by itself
    // and does not rely on the button's state.
    if (button->isEnabled())
        button->click();
    else
        QMetaObject::invokeMethod(favorites, "_export");
    // The widget may have been deleted while the picker ran, so nothing after the click may use
    // it.
    return shown;
}

// Picks the folder as a pupil does: opens it in the picker and presses "Choose".
// The picker is closed whatever happens, so that a failure cannot hang the test.
std::function<void(QFileDialog *)> TestFavoritesExport::pick(const QString &folder)
{
    return [this, folder](QFileDialog *dialog) {
        // Read before the button is clicked, while the picker is open and the widget surely still
        // its parent; the results are checked once the picker is closed.
        const bool foldersOnly = dialog->fileMode() == QFileDialog::Directory
            && dialog->testOption(QFileDialog::ShowDirsOnly);
        const bool overTheWidget = favorites && dialog->parentWidget() == favorites;
        dialog->setDirectory(folder);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (buttons && buttons->button(QDialogButtonBox::Open))
            buttons->button(QDialogButtonBox::Open)->click();
        const bool taken = !dialog->isVisible();
        // Comes before the checks, because a failed check returns from this function at once and
        // would leave the picker open.
        if (!taken)
            dialog->reject();
        QVERIFY2(taken, "the picker did not take the folder");
        QVERIFY2(foldersOnly, "the picker offers files");
        QVERIFY(overTheWidget);
    };
}

void TestFavoritesExport::exportedFolder_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");  // below the picked folder
    QTest::addColumn<QStringList>("kept");  // "name=text" of exported files

    // The hidden file, the sub-folder and the templates are bait: for the groups below, neither
    // they nor the media named in the description may arrive, just a.png and normal.xml.
    const QStringList plain = QStringList{m + "a.png=A", m + ".hidden=H", m + "sub/b.png=B", m + "sub/style.css=S",
                                          media({"sub/b.png"})}
        + templates();
    // An unknown group, "xyz", and an empty one are exported like the known plain ones.
    for (const char *group : {"ani", "wrk", "rzv", "slv", "igr", "xyz", ""}) {
        QTest::addRow("%s: the plain files lying in the folder", group)
            << group << plain << "m/ m/a.png m/normal.xml" << QStringList{"a.png=A"};
    }

    // The description names cards/x.htm before pics/deep/y.png, so the style.css of "cards"
    // arrives first and that of "deep" finds the name taken. z.png is not named and stays behind.
    QTest::newRow("pra: media in sub-folders arrive flat, the first style.css stays")
        << "pra"
        << QStringList{m + "top.png=T", m + "cards/x.htm=X", m + "cards/style.css=cards", m + "pics/deep/y.png=Y",
                       m + "pics/deep/style.css=deep", m + "pics/deep/z.png=Z", media({"top.png", "cards/x.htm", "pics/deep/y.png"})}
            + templates()
        << "m/ m/normal.xml m/style.css m/top.png m/x.htm m/y.png"
        << QStringList{"style.css=cards", "x.htm=X", "y.png=Y", "top.png=T"};
    // The plain files are copied before the media, so "own" is already in place when the style.css
    // of "cards" comes up.
    QTest::newRow("pra: the folder's own style.css comes first")
        << "pra" << QStringList{m + "style.css=own", m + "cards/x.htm=X", m + "cards/style.css=cards", media({"cards/x.htm"})}
        << "m/ m/normal.xml m/style.css m/x.htm" << QStringList{"style.css=own"};
    QTest::newRow("pra: several media of one folder bring its style.css")
        << "pra"
        << QStringList{m + "cards/x.htm=X", m + "cards/y.htm=Y", m + "cards/style.css=cards",
                       media({"cards/x.htm", "cards/y.htm"})}
        << "m/ m/normal.xml m/style.css m/x.htm m/y.htm" << QStringList{"style.css=cards"};
    QTest::newRow("pra: media of the same name, the first stays")
        << "pra" << QStringList{m + "one/x.htm=1", m + "two/x.htm=2", media({"one/x.htm", "two/x.htm"})}
        << "m/ m/normal.xml m/x.htm" << QStringList{"x.htm=1"};
    // The style sheet is looked for in the folder of the named file, whether or not that file
    // exists.
    QTest::newRow("pra: a missing media file still brings its folder's style.css")
        << "pra" << QStringList{m + "cards/style.css=cards", media({"cards/gone.htm"})}
        << "m/ m/normal.xml m/style.css" << QStringList{"style.css=cards"};
    QTest::newRow("pra: without a description, the plain files")
        << "pra" << QStringList{m + "a.png=A", m + "cards/x.htm=X"} << "m/ m/a.png" << QStringList();
    // The closing tag of the object is missing. The media element before the error is not used
    // either, while normal.xml itself is still copied as a plain file.
    QTest::newRow("pra: a description that does not parse")
        << "pra" << QStringList{m + "a.png=A", m + "cards/x.htm=X", description("<object><media file=\"cards/x.htm\"/>")}
        << "m/ m/a.png m/normal.xml" << QStringList();
    QTest::newRow("pra: a description of another root")
        << "pra" << QStringList{m + "cards/x.htm=X", description("<material><media file=\"cards/x.htm\"/></material>")}
        << "m/ m/normal.xml" << QStringList();
    // Media count when they stand directly below the root: x.htm sits inside a group and is left
    // out, y.htm beside the group arrives.
    QTest::newRow("pra: nested media are not read")
        << "pra"
        << QStringList{m + "cards/x.htm=X", m + "cards/y.htm=Y",
                       description("<object><group><media file=\"cards/x.htm\"/></group>"
                                   "<media file=\"cards/y.htm\"/></object>")}
        << "m/ m/normal.xml m/y.htm" << QStringList();

    QTest::newRow("con: the eight templates after the plain files")
        << "con" << QStringList{m + "a.png=A", m + "sub/b.png=B"} + templates()
        << joined(QStringList{"m/", "m/a.png"} + exportedTemplates("m"))
        << QStringList{"a.png=A", "writeWord.swf=template writeWord.swf"};
    QTest::newRow("con: a missing template, the others")
        << "con" << QStringList{m + "a.png=A"} + templates({"dragWord.swf"})
        << joined(QStringList{"m/", "m/a.png"} + exportedTemplates("m", {"dragWord.swf"})) << QStringList();
    QTest::newRow("con: no templates folder")
        << "con" << QStringList{m + "a.png=A"} << "m/ m/a.png" << QStringList();
    // The material's files are copied first and a template does not replace them, so all eight
    // names are there but this one keeps the text "own".
    QTest::newRow("con: the material's own file under a template's name stays")
        << "con" << QStringList{m + "testContener.swf=own"} + templates()
        << joined(QStringList{"m/"} + exportedTemplates("m")) << QStringList{"testContener.swf=own"};
    // Media are read for "pra" alone among the groups tested here, so a "con" material with a
    // description still leaves cards/x.htm behind.
    QTest::newRow("con: no media") << "con" << QStringList{m + "cards/x.htm=X", media({"cards/x.htm"})}
                                   << "m/ m/normal.xml" << QStringList();
    // The folder named after the id is made even when the material has none to copy from.
    QTest::newRow("a material without a folder: an empty folder")
        << "pra" << QStringList{"data/objects/other/a.png=A"} << "m/" << QStringList();
}

// The common body of two tests, whose tables must both have these four columns, since the values
// are fetched from the row being run.
void TestFavoritesExport::exportedFolderCase()
{
    QFETCH(QString, group);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QFETCH(QStringList, kept);

    makeFixture(files);
    useFavorite(group, QStringLiteral("m"));
    pressItem(QStringLiteral("1"));
    // One picker and no more: the export asks once and does not ask again after a folder was
    // chosen.
    QCOMPARE(exportWith(pick(picked)), 1);
    QCOMPARE(entriesBelow(picked), expected);
    for (const QString &file : kept) {
        // Cut at the first "=", as in makeFixture: "style.css=own" means that m/style.css below
        // the picked folder holds "own".
        const qsizetype equals = file.indexOf(QLatin1Char('='));
        QCOMPARE(readBytes(QDir(picked).filePath(QStringLiteral("m/") + file.left(equals))),
                 file.mid(equals + 1).toUtf8());
    }
}

void TestFavoritesExport::exportedFolder()
{
    exportedFolderCase();
}

void TestFavoritesExport::onlyFilesFromInside_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("kept");

    // These files bear the names that the rows below ask for, x.htm and style.css among them, so
    // that a copy taken from the wrong place shows up in the listing.
    const QStringList outside{"%ROOT%/outside/x.htm=outside", "%ROOT%/outside/style.css=outside",
                              "%ROOT%/outside/secret.png=secret", "data/objects/other/x.htm=other",
                              "data/objects/other/style.css=other", "data/objects/style.css=objects",
                              "data/secret.png=secret"};
    QTest::newRow("a link to a file outside is not followed")
        << "ani" << outside + QStringList{m + "a.png=A", m + "link.png->%ROOT%/outside/secret.png"}
        << "m/ m/a.png" << QStringList();
    QTest::newRow("a link up to the content is not followed")
        << "ani" << outside + QStringList{m + "link.png->../../secret.png"} << "m/" << QStringList();
    // The link's target lies within the material, so its content is copied: alias.png arrives with
    // the text "A" of a.png.
    QTest::newRow("a link to a file inside is copied under its own name")
        << "ani" << outside + QStringList{m + "a.png=A", m + "alias.png->a.png"}
        << "m/ m/a.png m/alias.png" << QStringList{"alias.png=A"};
    QTest::newRow("pra: a path up into another material is refused")
        << "pra" << outside + QStringList{media({"../other/x.htm"})} << "m/ m/normal.xml" << QStringList();
    // The place where the path ends up decides, not the ".." in it: from data/objects/m,
    // "../m/cards/x.htm" leads back to m/cards/x.htm.
    QTest::newRow("pra: a path up and down again into the folder is taken")
        << "pra" << outside + QStringList{m + "cards/x.htm=X", media({"../m/cards/x.htm"})}
        << "m/ m/normal.xml m/x.htm" << QStringList();
    QTest::newRow("pra: an absolute path outside is refused")
        << "pra" << outside + QStringList{media({"%ROOT%/outside/x.htm"})} << "m/ m/normal.xml" << QStringList();
    // An empty name resolves to the material's folder itself, and the folder around that,
    // data/objects, does hold a style.css. It must not be brought along.
    QTest::newRow("pra: an empty file names the folder, whose style.css lies outside")
        << "pra" << outside + QStringList{media({""})} << "m/ m/normal.xml" << QStringList();
    QTest::newRow("pra: no file attribute")
        << "pra" << outside + QStringList{description("<object><media/></object>")} << "m/ m/normal.xml"
        << QStringList();
    // The name "linked/x.htm" looks like a path inside the material, but the link leads out of it,
    // so neither x.htm nor the style.css beside it may arrive.
    QTest::newRow("pra: a linked sub-folder leading outside is refused")
        << "pra" << outside + QStringList{m + "linked->%ROOT%/outside", media({"linked/x.htm"})}
        << "m/ m/normal.xml" << QStringList();
    // The page and its style sheet are judged separately: x.htm arrives although the style.css
    // next to it is refused.
    QTest::newRow("pra: a style.css linking outside is refused")
        << "pra"
        << outside + QStringList{m + "cards/x.htm=X", m + "cards/style.css->%ROOT%/outside/style.css",
                                 media({"cards/x.htm"})}
        << "m/ m/normal.xml m/x.htm" << QStringList();
    QTest::newRow("pra: a media file that is a folder is no file")
        << "pra" << outside + QStringList{m + "cards/inner/x.htm=X", media({"cards/inner"})}
        << "m/ m/normal.xml" << QStringList();
    // The ordinary writeWord.swf is left out of the fixture so that the link can take its place;
    // the other seven templates still arrive.
    QTest::newRow("con: a template linking outside its folder is not followed")
        << "con"
        << outside + templates({"writeWord.swf"})
            + QStringList{"data/templates/writeWord.swf->%ROOT%/outside/secret.png"}
        << joined(QStringList{"m/"} + exportedTemplates("m", {"writeWord.swf"})) << QStringList();
}

void TestFavoritesExport::onlyFilesFromInside()
{
    exportedFolderCase();
}

void TestFavoritesExport::secondExportCopiesNothing()
{
    makeFixture({m + "a.png=A", m + "cards/x.htm=X", m + "cards/style.css=S", media({"cards/x.htm"})});
    useFavorite(QStringLiteral("pra"), QStringLiteral("m"));
    pressItem(QStringLiteral("1"));
    QCOMPARE(exportWith(pick(picked)), 1);
    const QString first = entriesBelow(picked);
    QCOMPARE(first, QStringLiteral("m/ m/a.png m/normal.xml m/style.css m/x.htm"));

    // Changed and new files in the material do not reach the folder exported before.
    makeFixture({m + "a.png=changed", m + "b.png=B", m + "cards/x.htm=changed"});
    // The picker is shown again, hence 1, but the folder "m" made by the first export is already
    // there and nothing in it is replaced or added.
    QCOMPARE(exportWith(pick(picked)), 1);
    QCOMPARE(entriesBelow(picked), first);
    QCOMPARE(readBytes(QDir(picked).filePath(QStringLiteral("m/a.png"))), QByteArray("A"));
    QCOMPARE(readBytes(QDir(picked).filePath(QStringLiteral("m/x.htm"))), QByteArray("X"));
}

void TestFavoritesExport::idThatNamesNoSingleFolder_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("files");

    // In each row the files lie where the id would lead if it were simply joined to data/objects,
    // so a wrongly accepted id would find something to copy.
    QTest::newRow("up") << "../escape" << QStringList{"data/escape/secret.png=S"};
    QTest::newRow("two levels") << "a/b" << QStringList{"data/objects/a/b/x.png=X"};
    QTest::newRow("backslash") << "a\\b" << QStringList{"data/objects/a\\b/x.png=X"};
    QTest::newRow("parent") << ".." << QStringList{"data/x.png=X"};
    QTest::newRow("dot") << "." << QStringList{"data/objects/x.png=X"};
    QTest::newRow("empty") << "" << QStringList{"data/objects/x.png=X"};
    QTest::newRow("absolute") << "%ROOT%/made" << QStringList{"data/objects/%ROOT%/made/x.png=X"};
}

void TestFavoritesExport::idThatNamesNoSingleFolder()
{
    QFETCH(QString, id);
    QFETCH(QStringList, files);

    makeFixture(files + templates());
    // With "a" already there, an export of "a/b" would need to create just one more level, so it
    // could not fail merely for want of a parent folder.
    QVERIFY(QDir(picked).mkdir(QStringLiteral("a")));
    id.replace(QLatin1String("%ROOT%"), root->path());
    useFavorite(QStringLiteral("con"), id);
    // Lists the whole temporary folder, since "../escape" would land beside the picked folder and
    // not in it. Taken after useFavorite, which itself writes the favourites file.
    const QString before = entriesBelow(root->path());
    pressItem(QStringLiteral("1"));
    const int shown = exportWith(pick(picked));
    QCOMPARE(entriesBelow(root->path()), before);
    // No picker at all: the id is refused before the pupil is asked for a folder.
    QCOMPARE(shown, 0);
}

void TestFavoritesExport::nothingToExport_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("current");

    QTest::newRow("a game") << "gme" << "1";
    QTest::newRow("a folder") << "pra" << "0";
    // Here no row is pressed, so the export button is still disabled and exportWith calls the slot
    // itself.
    QTest::newRow("nothing current") << "pra" << "";
}

void TestFavoritesExport::nothingToExport()
{
    QFETCH(QString, group);
    QFETCH(QString, current);

    makeFixture({m + "a.png=A"});
    useFavorite(group, QStringLiteral("m"));
    if (!current.isEmpty())
        pressItem(current);
    QCOMPARE(exportWith(pick(picked)), 0);
    QCOMPARE(entriesBelow(picked), QString());
}

void TestFavoritesExport::cancelledPicker()
{
    makeFixture({m + "a.png=A"});
    useFavorite(QStringLiteral("ani"), QStringLiteral("m"));
    pressItem(QStringLiteral("1"));
    QCOMPARE(exportWith([this](QFileDialog *dialog) {
                 // The picker is taken to the folder before it is cancelled, so an export that
                 // ignored the cancel would leave its files where the next check looks.
                 dialog->setDirectory(picked);
                 dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
             }),
             1);
    QCOMPARE(entriesBelow(picked), QString());
}

void TestFavoritesExport::widgetGoesWhileThePickerRuns()
{
    // A queued request may delete the frame that holds an add-to-favourites
    // dialog, and its favourites widget with it, while the picker is open.
    makeFixture({m + "a.png=A"});
    // Held by a plain pointer, because the answer to the picker deletes it; an owner in this
    // function would delete it a second time.
    auto *window = new QWidget;
    // The window owns the layout, and useFavorite puts the favourites widget into it.
    new QVBoxLayout(window);
    useFavorite(QStringLiteral("ani"), QStringLiteral("m"), window);
    pressItem(QStringLiteral("1"));
    const QPointer<QWidget> watched = window;
    QCOMPARE(exportWith([&](QFileDialog *dialog) {
                 dialog->setDirectory(picked);
                 // Takes the favourites widget with it, and the picker too, as that is the
                 // widget's child. The dialog must not be touched after this line, and the export
                 // has to return without copying.
                 delete window;
             }),
             1);
    QVERIFY(!watched);
    QCOMPARE(entriesBelow(picked), QString());
}

void TestFavoritesExport::sampleMaterials_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("id");
    // An empty string also says that no picker may appear, which the test turns into an expected
    // count of 0.
    QTest::addColumn<QString>("expected");

    QTest::newRow("an exercise with its page and style sheet in a sub-folder")
        << "pra" << "syllables_cards"
        << "syllables_cards/ syllables_cards/normal.xml syllables_cards/style.css syllables_cards/syllables.htm";
    QTest::newRow("a test with the templates")
        << "con" << "test_vowels"
        << joined(QStringList{"test_vowels/", "test_vowels/normal.xml", "test_vowels/test_vowels.swf"}
                  + exportedTemplates("test_vowels"));
    QTest::newRow("a picture") << "slv" << "vowels_table"
                               << "vowels_table/ vowels_table/normal.xml vowels_table/table.png";
    QTest::newRow("a game is not exported") << "gme" << "letter_maze" << "";
}

void TestFavoritesExport::sampleMaterials()
{
    QFETCH(QString, group);
    QFETCH(QString, id);
    QFETCH(QString, expected);

    // Goes back from the empty content folder set by init to the sample content; the favourites
    // file and the picked folder stay in the temporary one.
    QVERIFY(QDir::setCurrent(sampleFolder));
    useFavorite(group, id);
    pressItem(QStringLiteral("1"));
    QCOMPARE(exportWith(pick(picked)), expected.isEmpty() ? 0 : 1);
    QCOMPARE(entriesBelow(picked), expected);
}

READER_TEST_MAIN(TestFavoritesExport)
#include "TestFavoritesExport.moc"
