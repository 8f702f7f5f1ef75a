// Renders the reader's main window on a content folder (the current directory)
// into PNG files in the folder given: the contents window at start, the
// textbook page, the slider's bubble while dragging and a material opened from
// a page hotspot, the catalogue tab, the markbook with results and a test
// opened from it, the favourites tab with its add-to-favourites dialog, and a
// text material with the pupil's comments.
#include "models/favoritesmodel.h"
#include "models/markbookmodel.h"
#include "models/materialmodel.h"
#include "platform/flashcontrol.h"
#include "platform/webengineenvironment.h"
#include "readerwindow.h"
#include "sheets/favorites.h"
#include "sheets/sheetcatalogue.h"
#include "sheets/sheetfavorites.h"
#include "sheets/sheetmarkbook.h"
#include "sheets/sheettextbook.h"
#include "sheets/shellslider.h"
#include "sheets/windowfavorites.h"
#include "shell/windowhard.h"
#include "temporaryhome.h"
#include "viewers/viewercomments.h"
#include "viewers/viewercontent.h"
#include "viewers/viewerpage.h"
#include "waituntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QTreeView>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Messages ended with "\n" stay in the stream's buffer until it fills or the stream is destroyed
// at exit.
QTextStream err(stderr);

// The condition is never met, so waitUntil runs for its whole time limit. Use it where there is no
// state to test for; where there is one, the code below waits on that state instead.
void settle(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

// Returns false on a failed write rather than stopping, so callers can go on to the next picture
// and still report the failure at the end.
bool save(QWidget *window, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    // grab() paints the widget and its children into a pixmap, so other windows lying over it do
    // not appear. The ".png" suffix of the name selects the image format.
    if (!window->grab().save(path)) {
        err << "cannot write " << path << "\n";
        return false;
    }
    err << "wrote " << path << "\n";
    return true;
}

// Sends one synthetic left-button event and returns after the widget has handled it. `pos` is in
// the widget's own coordinates. `buttons` is the state after the event: a press passes
// Qt::LeftButton, a release passes Qt::NoButton, and a move passes whatever is held during it.
void mouse(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    // Qt gives move events no causing button; the held ones travel in `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Where the handle's centre stands for a value, from the slider's images as it
// lays them out (groove from x 50, handle 12 pixels in, bottom at groove + 36).
QPointF handleCentre(const ShellSlider *slider, int value)
{
    // The theme paths are relative, so the program must run in the content folder. An image that
    // fails to load has size 0 and shifts the result without an error.
    const QSize handle = QPixmap(QStringLiteral("theme/slider/slider_handle.png")).size();
    const int partHeight = QImage(QStringLiteral("theme/slider/slider_part.png")).height();
    const double groove = slider->width() - QPixmap(QStringLiteral("theme/slider/slider_button_prev_normal.png")).width()
            - QPixmap(QStringLiteral("theme/slider/slider_button_next_normal.png")).width() + 7;
    // The handle's left edge travels the groove less its own width, split over the maximum; qMax
    // avoids dividing by zero on a slider with a single value. With a groove of 712, a handle of
    // 32 and a maximum of 17, a step is 680 / 17 = 40 pixels, so value 2 stands at x = 50 + 12 +
    // 80 = 142.
    const double step = float((groove - handle.width()) / qMax(1, slider->maximum()));
    // partHeight + 32 is the groove's y; 36 below it is the handle's bottom edge, and half the
    // handle's height back up is its centre.
    return QPointF(int(50 + 12 + value * step), partHeight + 32 + 36 - handle.height() / 2.0);
}

// The pointer's x that a drag from the handle's centre maps to the value.
double dragX(const ShellSlider *slider, int value)
{
    // Half a step is added so that the pointer lands in the middle of the value's range, not on
    // its border. With a step of 40, value 2 has its centre at 142 and gives 142 - 12 + 20 = 150.
    return handleCentre(slider, value).x() - 12 + (handleCentre(slider, 1).x() - handleCentre(slider, 0).x()) / 2;
}

// Tells a sheet's several trees apart by the model they show, at any depth below the sheet.
// Returns null when none shows the model.
QTreeView *viewOf(QWidget *sheet, const QAbstractItemModel *model)
{
    for (QTreeView *view : sheet->findChildren<QTreeView *>()) {
        if (view->model() == model)
            return view;
    }
    return nullptr;
}

// Presses a list's first material whose caption starts with `caption`, as the pupil would.
bool pressMaterial(QTreeView *view, const QString &caption)
{
    const QAbstractItemModel *model = view->model();
    // The search starts at the first top-level row and descends into groups, so it works for
    // grouped and flat lists alike. It stops at the first hit.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, caption, 1,
                                               Qt::MatchStartsWith | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    // This must come before visualRect: scrolling brings the row into the viewport and opens its
    // collapsed parents. Otherwise the centre could lie outside the visible area and the press
    // would miss the row.
    view->scrollTo(found.first());
    const QPointF centre = view->visualRect(found.first()).center();
    // Item views receive their mouse input on the viewport, and visualRect is in the viewport's
    // coordinates too.
    mouse(view->viewport(), QEvent::MouseButtonPress, centre, Qt::LeftButton);
    mouse(view->viewport(), QEvent::MouseButtonRelease, centre, Qt::NoButton);
    return true;
}

// The catalogue with a material previewed: grouped with its group open, flat, and a search.
bool catalogueShots(WindowMain &window, const QString &folder)
{
    // The tabs are addressed by position throughout: 0 textbook, 1 catalogue, 2 favourites, 3
    // markbook. Reordering them, or renaming a widget that is looked up by object name, breaks
    // these lookups.
    window.findChild<QTabBar *>(QStringLiteral("tabbar_main"))->setCurrentIndex(1);
    auto *catalogue = window.findChild<SheetCatalogue *>();
    QTreeView *materials = viewOf(catalogue, materialListModel);
    // Without Qt::MatchRecursive only top-level rows are compared, which is where the groups are.
    const QModelIndexList groups = materialListModel->match(materialListModel->index(0, 0), Qt::DisplayRole,
                                                            groupCaptions.value(QStringLiteral("wrk")), 1,
                                                            Qt::MatchStartsWith);
    if (!groups.isEmpty())
        materials->expand(groups.first());
    settle(200);
    if (!pressMaterial(materials, QStringLiteral("Кто? Что?"))) {
        err << "no material to preview in the catalogue\n";
        return false;
    }
    settle(1000);
    bool ok = save(&window, folder, QStringLiteral("catalogue-grouped.png"));

    // click() toggles the box, so this gives the flat list only if grouping was on before.
    // Searching from the list's parent keeps the lookup close to this list.
    materials->parentWidget()->findChild<QCheckBox *>(QStringLiteral("checkbox_group"))->click();
    settle(300);
    // save() stands to the left of && so that the picture is still written after an earlier one
    // failed; `ok` then carries the older failure on.
    ok = save(&window, folder, QStringLiteral("catalogue-flat.png")) && ok;

    catalogue->findChild<QTabWidget *>()->setCurrentIndex(1);
    catalogue->findChild<QLineEdit *>(QStringLiteral("lineedit_search"))->setText(QStringLiteral("игра"));
    QTreeView *found = viewOf(catalogue, materialSearchModel);
    found->expandAll();
    settle(300);
    if (!pressMaterial(found, QStringLiteral("Игра «Найди пару»"))) {
        err << "the search found no game\n";
        return false;
    }
    // The game has two movies: both must be showing.
    const QList<FlashControl *> movies = catalogue->findChildren<FlashControl *>();
    // A timeout is not treated as an error: the picture is then taken as things stand. With an
    // empty list all_of is true at once and nothing is waited for.
    waitUntil([&movies] { return std::all_of(movies.begin(), movies.end(), showsMovie); }, 20000);
    settle(500);
    return save(&window, folder, QStringLiteral("catalogue-search.png")) && ok;
}

// Results as the tests' movies store them, the markbook tab with one row
// selected, then that test opened by a double click.
bool markbookShots(WindowMain &window, const QString &folder)
{
    const struct { const char *id; const char *mark; const char *history; } results[] = {
        {"test_vowels", "1.0", "верно 4 из 4, оценка 1.0"},
        {"test_words", "0.75", "верно 3 из 4, оценка 0.75"},
        {"actions_test", "0.5", "верно 2 из 4, оценка 0.5"},
    };
    // The values go straight into the items, so no dataChanged signal is sent from here. They are
    // stored before the tab is opened, and an id the markbook does not have is skipped.
    for (const auto &result : results) {
        if (TreeItem *item = markbookModel->findById(QLatin1String(result.id), markbookModel->rootItem)) {
            // The history holds Cyrillic text, so these literals must be read as UTF-8; the ids
            // are plain ASCII and fit QLatin1String.
            item->itemData[1] = QString::fromUtf8(result.mark);
            item->itemData[4] = QString::fromUtf8(result.history);
        }
    }
    window.findChild<QTabBar *>(QStringLiteral("tabbar_main"))->setCurrentIndex(3);
    auto *markbook = window.findChild<SheetMarkbook *>();
    settle(300);
    bool ok = save(&window, folder, QStringLiteral("markbook.png"));

    const QModelIndexList words = markbookModel->match(markbookModel->index(0, 0), Qt::DisplayRole,
                                                       QStringLiteral("Проверочная работа «Слово»"), 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    if (words.isEmpty()) {
        err << "the markbook has no row for test_words\n";
        return false;
    }
    // There is no scrollTo here, so the row must already be in view. The same point serves the
    // double click below, so the list must not scroll in between.
    const QPointF centre = markbook->visualRect(words.first()).center();
    QWidget *viewport = markbook->viewport();
    mouse(viewport, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, centre, Qt::NoButton);
    settle(300);
    ok = save(&window, folder, QStringLiteral("markbook-selected.png")) && ok;

    // Qt reports a double click as press, release, double-click, release. The first pair was sent
    // above, and as the event type is set directly, the pause between them does not matter.
    mouse(viewport, QEvent::MouseButtonDblClick, centre, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, centre, Qt::NoButton);
    auto *sheet = qobject_cast<QStackedWidget *>(markbook->parentWidget());
    // The markbook is a page of this stack, and a second page is the sign that the test opened.
    // This relies on the stack holding one page beforehand.
    if (!waitUntil([&] { return sheet->count() > 1; }, 5000)) {
        err << "the double click opened nothing\n";
        return false;
    }
    if (auto *movie = sheet->currentWidget()->findChild<FlashControl *>())
        waitUntil([&] { return showsMovie(movie); }, 20000);
    settle(500);
    return save(&window, folder, QStringLiteral("markbook-test.png")) && ok;
}

// The favourites tab after the pupil filed a few materials through the dialog,
// with one previewed; its search tab; and the dialog itself.
bool favoritesShots(WindowMain &window, const QString &folder)
{
    window.findChild<QTabBar *>(QStringLiteral("tabbar_main"))->setCurrentIndex(2);
    auto *sheet = window.findChild<SheetFavorites *>();
    auto *tree = sheet->findChild<Favorites *>()->findChild<QTreeView *>();

    sheet->findChild<QPushButton *>(QStringLiteral("button_append"))->click();
    settle(50);
    // The new folder is expected as the first top-level row. This plain index is used until the
    // end of the function, so nothing may be inserted before that row or removed from above it.
    const QModelIndex folderIndex = favoritesModel->index(0, 0);
    favoritesModel->setData(folderIndex, QStringLiteral("Звуки и буквы"));
    tree->setCurrentIndex(folderIndex);

    bool ok = true;
    WindowFavorites dialog(QStringLiteral("vowels_table"), sheet);
    // show() returns at once, unlike exec(), so the code below can operate the dialog itself.
    dialog.show();
    settle(200);
    auto *dialogTree = dialog.findChild<Favorites *>()->findChild<QTreeView *>();
    // folderIndex belongs to favoritesModel, so the dialog's tree must show that same model.
    dialogTree->setCurrentIndex(folderIndex);
    auto *append = dialog.findChild<QPushButton *>(QStringLiteral("button_append_resource"));
    append->click();
    // The material is added twice: first with the caption the dialog offers, then with one typed
    // by the pupil.
    dialog.findChild<QLineEdit *>()->setText(QStringLiteral("Моя таблица гласных"));
    append->click();
    settle(200);
    ok = save(&dialog, folder, QStringLiteral("favorites-dialog.png")) && ok;
    dialog.close();

    WindowFavorites second(QStringLiteral("letter_maze"), sheet);
    // An invalid index clears the current row, so this material is added with no folder chosen.
    // The dialog is never shown, as no picture of it is needed.
    second.findChild<Favorites *>()->findChild<QTreeView *>()->setCurrentIndex(QModelIndex());
    second.findChild<QPushButton *>(QStringLiteral("button_append_resource"))->click();
    settle(200);
    tree->expandAll();
    // Row 1 is the second entry inside the folder.
    tree->setCurrentIndex(favoritesModel->index(1, 0, folderIndex));
    settle(1000);
    ok = save(&window, folder, QStringLiteral("favorites.png")) && ok;

    auto *tabs = sheet->findChild<QTabWidget *>();
    tabs->setCurrentIndex(1);
    sheet->findChild<QLineEdit *>(QStringLiteral("lineedit_search"))->setText(QStringLiteral("лаб"));
    settle(300);
    ok = save(&window, folder, QStringLiteral("favorites-search.png")) && ok;
    tabs->setCurrentIndex(0);
    return ok;
}

// The text about stress with its picture, then two comments written as a
// pupil writes them: added with the plus button, a word made bold with the
// bold button, the cursor left in it.
bool commentsShots(WindowMain &window, const QString &folder)
{
    window.findChild<QTabBar *>(QStringLiteral("tabbar_main"))->setCurrentIndex(0);
    window.createWidgetInSheet(QStringLiteral("stress_words"));
    ViewerComments *viewer = nullptr;
    // The viewer may not exist yet or may still be hidden, so each pass looks it up again. The
    // lambda stores it in the outer variable for the code below.
    if (!waitUntil([&] { return (viewer = window.findChild<ViewerComments *>()) && viewer->isVisible(); }, 10000)) {
        err << "the text material did not open\n";
        return false;
    }
    settle(500);
    bool ok = save(&window, folder, QStringLiteral("comments-text.png"));

    auto *tabs = viewer->findChild<QTabWidget *>();
    auto *append = viewer->findChild<QPushButton *>(QStringLiteral("button_append_comment"));
    append->click();
    append->click();
    // The comments added above are expected at tabs 1 and 2. The second is filled first so that
    // the first is the open tab when the picture is taken.
    tabs->setCurrentIndex(2);
    qobject_cast<QTextEdit *>(tabs->widget(2))->insertPlainText(QStringLiteral("Спросить у учителя про слово «звонит»."));
    tabs->setCurrentIndex(1);
    auto *edit = qobject_cast<QTextEdit *>(tabs->widget(1));
    edit->insertHtml(QStringLiteral("Ударение падает на первый слог: <i>мама</i>, <i>рыба</i>.<br>"
                                    "Не путать: H<sub>2</sub>O и 2<sup>3</sup> = 8."));
    QTextCursor word(edit->document());
    // Positions count characters of the text, not of the HTML. The first three words and their
    // spaces take 0 to 18, so 19 to 25 selects «первый».
    word.setPosition(19);
    word.setPosition(25, QTextCursor::KeepAnchor);
    edit->setTextCursor(word);
    viewer->findChild<QPushButton *>(QStringLiteral("button_bold"))->click();
    // Without KeepAnchor this drops the selection and puts the cursor after the word's third
    // letter, inside the bold text. The editor sees the change only through setTextCursor.
    word.setPosition(22);
    edit->setTextCursor(word);
    edit->setFocus();
    settle(300);
    return save(&window, folder, QStringLiteral("comments.png")) && ok;
}

} // namespace

// Exits with 2 on wrong usage, and with 1 if the folder cannot be made or a step that counts
// towards `ok` failed.
int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last, after the window and the application that use
    // the folder. The home and the web engine's environment are set up before QApplication is
    // constructed.
    QTemporaryDir home;
    useTemporaryHome(home);
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        err << "usage: reader-screenshots <output folder> (run in the content folder)\n";
        return 2;
    }
    const QString folder = app.arguments().at(1);
    if (!QDir().mkpath(folder))
        return 1;

    // Declared after `app`, so the window is destroyed before it; widgets must not outlive the
    // QApplication.
    QScopedPointer<WindowMain> reader(openReaderWindow(QStringLiteral("Аня"), QSize(1280, 860)));
    WindowMain &window = *reader;

    auto *textbook = window.findChild<SheetTextbook *>();
    auto *control = textbook->viewer->findChild<FlashControl *>();
    if (!control->hasPlayer())
        err << "no player: the pages stay empty (run npm ci)\n";
    auto *sheet = qobject_cast<QStackedWidget *>(textbook->parentWidget());
    settle(1500);
    bool ok = save(&window, folder, QStringLiteral("contents.png"));

    // The contents window must be the stack's current page at this point, since the cast is used
    // unchecked.
    qobject_cast<ViewerContent *>(sheet->currentWidget())->close();
    // A timeout is only reported and leaves the exit status alone.
    if (!waitUntil([&] { return control->hasPlayer() && showsMovie(control); }, 20000))
        err << "the first page did not show\n";
    settle(500);
    ok = save(&window, folder, QStringLiteral("textbook.png")) && ok;

    // The bubble while the handle is dragged: on its right over chapter 2.2 (page 9),
    // on its left near the end of the groove.
    ShellSlider *slider = textbook->slider;
    // The drag starts at value 0, so the slider must still be on the first page.
    const QPointF grip = handleCentre(slider, 0);
    mouse(slider, QEvent::MouseMove, grip, Qt::NoButton);
    mouse(slider, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    mouse(slider, QEvent::MouseMove, QPointF(dragX(slider, 8), grip.y()), Qt::LeftButton);
    settle(200);
    ok = save(&window, folder, QStringLiteral("slider-drag.png")) && ok;
    mouse(slider, QEvent::MouseMove, QPointF(dragX(slider, 14), grip.y()), Qt::LeftButton);
    settle(200);
    ok = save(&window, folder, QStringLiteral("slider-drag-end.png")) && ok;
    // Going back to value 0 before the release returns to the first page, whose hotspot is pressed
    // below.
    mouse(slider, QEvent::MouseMove, QPointF(dragX(slider, 0), grip.y()), Qt::LeftButton);
    mouse(slider, QEvent::MouseButtonRelease, QPointF(dragX(slider, 0), grip.y()), Qt::NoButton);
    mouse(slider, QEvent::MouseMove, QPointF(slider->width() / 2.0, 2), Qt::NoButton);

    // A material opened from the first hotspot of the first page.
    settle(1500);
    auto *view = control->findChild<QWebEngineView *>();
    // QWebEngineView takes its input through an inner widget, its focus proxy; events sent to the
    // view itself would not reach the page. If there is none, nothing is pressed and the wait
    // below runs out.
    QWidget *input = view ? view->focusProxy() : nullptr;
    if (input) {
        // The hotspot's position is given for a page 1130 wide and scaled by width in both
        // directions. A control 565 wide has scale 0.5, so the press goes to (423.5, 180).
        const double scale = control->width() / 1130.0;
        const QPointF card(847 * scale, 360 * scale);
        mouse(input, QEvent::MouseMove, card, Qt::NoButton);
        mouse(input, QEvent::MouseButtonPress, card, Qt::LeftButton);
        mouse(input, QEvent::MouseButtonRelease, card, Qt::NoButton);
    }
    // A count above 1 means a new page only if the contents window closed earlier has left the
    // stack.
    if (waitUntil([&] { return sheet->count() > 1; }, 10000)) {
        auto *material = sheet->currentWidget()->findChild<FlashControl *>();
        if (material)
            waitUntil([&] { return showsMovie(material); }, 20000);
        settle(500);
        ok = save(&window, folder, QStringLiteral("material.png")) && ok;
    } else {
        err << "the hotspot opened nothing\n";
        ok = false;
    }
    // Each group runs even if an earlier one failed, because the call stands to the left of &&.
    ok = catalogueShots(window, folder) && ok;
    ok = markbookShots(window, folder) && ok;
    ok = favoritesShots(window, folder) && ok;
    ok = commentsShots(window, folder) && ok;
    return ok ? 0 : 1;
}
