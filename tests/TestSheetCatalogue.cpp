// The catalogue tab on a small contents with pictures for materials.
#include "mainwindowprobe.h"
#include "shellfixture.h"

#include "models/contentmodel.h"
#include "models/contentmodelproxy.h"
#include "models/materialmodel.h"
#include "sheets/mytabwidget.h"
#include "sheets/sheetcatalogue.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "shell/windowhard.h"
#include "viewers/viewerimage.h"
#include "viewers/viewerobject.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// Chapter 1 with two sub-chapters, chapter 2 holding materials itself.
const char contentXml[] = R"(<content>
  <chapter id="1" caption="Звуки и буквы" startpage="1">
    <chapter id="1.1" caption="Гласные звуки" startpage="1">
      <object id="vowels" caption="«Гласные» буквы" type="pra" path=""/>
      <object id="vowels_test" caption="Проверочная работа о гласных звуках и буквах русского языка" type="con" path=""/>
    </chapter>
    <chapter id="1.2" caption="Согласные звуки" startpage="3">
      <object id="cartoon" caption="Мультфильм" type="ani" path=""/>
    </chapter>
  </chapter>
  <chapter id="2" caption="Слово" startpage="5">
    <object id="words" caption="Словарные слова" type="slv" path=""/>
    <object id="maze" caption="Лабиринт" type="gme" path=""/>
  </chapter>
</content>
)";

// Puts all pictures in row 0, each in the column of its place in the list. An empty list gives an
// object without media.
QByteArray description(const QStringList &pictures)
{
    QByteArray xml = "<object>";
    for (int i = 0; i < pictures.size(); ++i)
        xml += QStringLiteral("<media file=\"%1\" row=\"0\" col=\"%2\"/>").arg(pictures.at(i)).arg(i).toUtf8();
    return xml + "</object>";
}

// The sheet holds several tree views, and the model behind each tells them apart. Null when no
// view shows the model.
QTreeView *viewOf(QWidget *sheet, const QAbstractItemModel *model)
{
    for (QTreeView *view : sheet->findChildren<QTreeView *>()) {
        if (view->model() == model)
            return view;
    }
    return nullptr;
}

// The node behind an index of a tree model or of the contents proxy.
const TreeItem *itemOf(const QModelIndex &index)
{
    // The internal pointer of a proxy index belongs to the proxy, so the index is mapped to the
    // source model before the pointer is read as a tree item.
    const QModelIndex source = index.model() == contentProxy ? contentProxy->mapToSource(index) : index;
    return static_cast<const TreeItem *>(source.internalPointer());
}

// The index of the item whose cell `cell` is `value`, searched depth first; a
// list's group, which holds the cells of its first material, does not count.
QModelIndex find(const QAbstractItemModel *model, int cell, const QString &value, const QModelIndex &parent = {})
{
    // The row itself is tested before the rows below it. An invalid index means the value was
    // found nowhere.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const TreeItem *item = itemOf(index);
        if (item->itemData.value(cell).toString() == value && index.data(KindRole).toInt() != ChapterKind)
            return index;
        const QModelIndex below = find(model, cell, value, index);
        if (below.isValid())
            return below;
    }
    return {};
}

// The ids of the list's materials in list order.
QStringList listed(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    QStringList ids;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // A group row adds nothing itself, but the recursion below still collects the materials in
        // it.
        if (index.data(KindRole).toInt() == RootKind)
            ids << index.data(ItemDataRole).toList().value(2).toString();
        ids << listed(model, index);
    }
    return ids;
}

// Every chapter's check state as "id=state", in contents order.
QString chapterStates(const QModelIndex &parent = {})
{
    QStringList states;
    for (int row = 0; row < contentProxy->rowCount(parent); ++row) {
        const QModelIndex index = contentProxy->index(row, 0, parent);
        const TreeItem *item = itemOf(index);
        // The number is Qt's check state: 0 unchecked, 1 partly checked, 2 checked. So "1=1 1.1=0
        // 1.2=2" is a chapter with one of its two sub-chapters off.
        states << QStringLiteral("%1=%2").arg(item->itemData.value(1).toString()).arg(index.data(Qt::CheckStateRole).toInt());
        const QString below = chapterStates(index);
        if (!below.isEmpty())
            states << below;
    }
    return states.join(QLatin1Char(' '));
}

void press(QTreeView *view, const QModelIndex &index)
{
    // A failed check here marks the test as failed but returns from this helper only; the calling
    // test goes on.
    QVERIFY(index.isValid());
    // The row must be inside the viewport before its rectangle is taken, or the press would land
    // outside the visible part.
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
}

// Press, release, then the double click, as a mouse sends them.
void doubleClick(QTreeView *view, const QModelIndex &index)
{
    // Unlike press(), nothing is scrolled here: the caller has to make sure that the row is
    // already in view.
    QVERIFY(index.isValid());
    const QPoint centre = view->visualRect(index).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

// Each test gets a fresh sheet over one fixture folder, while the models are globals that live on
// between tests. init() builds the sheet and looks up its views by model; cleanup() destroys it
// and puts the lists back to grouped and unsearched. Tests that need the globals or the window to
// themselves drop the sheet first.
class TestSheetCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startsWithEverythingChecked();
    void presses_data();
    void presses();
    void checkAllBothWays();
    void preview_data();
    void preview();
    void groupRowChangesNothing();
    void captionElidedOnce();
    void groupingBoxesRegroupTheirOwnList();
    void searchChangesOnlyTheSearchList();
    void cornerStrip_data();
    void cornerStrip();
    void tabUnderTheStripTakesClicks();
    void emptyContents();
    void doubleClickOpensAFrame();

private:
    QCheckBox *groupBox(QTreeView *list) const
    {
        // Both lists have a box of this name, so the search starts at the list's own parent and
        // not at the sheet.
        return list->parentWidget()->findChild<QCheckBox *>(QStringLiteral("checkbox_group"));
    }
    QCheckBox *checkAllBox() const { return sheet->findChild<QCheckBox *>(QStringLiteral("checkbox_checkall")); }
    QLabel *header() const { return sheet->findChild<QLabel *>(QStringLiteral("label_hdr")); }
    QPushButton *button(const char *name) const { return sheet->findChild<QPushButton *>(QLatin1String(name)); }
    ViewerObject *previewPane() const { return sheet->findChild<ViewerObject *>(); }
    int previewPictures() const
    {
        // Counts direct children of the viewport, so pictures nested deeper inside another widget
        // are left out.
        return int(previewPane()->viewport()->findChildren<ViewerImage *>(Qt::FindDirectChildrenOnly).size());
    }
    // Presses a material in a list, its group opened first.
    void select(QTreeView *list, const QString &id);

    std::unique_ptr<ShellFixture> fixture;
    std::unique_ptr<SheetCatalogue> sheet;
    QTreeView *contents = nullptr;
    QTreeView *materials = nullptr;
    QTreeView *found = nullptr;
};

void TestSheetCatalogue::initTestCase()
{
    fixture = std::make_unique<ShellFixture>();
    fixture->writeTheme();
    fixture->writeFile(QStringLiteral("data/content.xml"), contentXml);
    fixture->writePicture(QStringLiteral("data/objects/vowels/a.png"), QSize(40, 30), Qt::red);
    fixture->writePicture(QStringLiteral("data/objects/vowels/b.png"), QSize(40, 30), Qt::blue);
    fixture->writeFile(QStringLiteral("data/objects/vowels/normal.xml"), description({ "a.png" }));
    // The material vowels has one picture in its normal description and two in its preview, so the
    // picture count tells which of them was loaded. The material cartoon has just the normal one.
    fixture->writeFile(QStringLiteral("data/objects/vowels/preview.xml"), description({ "a.png", "b.png" }));
    fixture->writePicture(QStringLiteral("data/objects/cartoon/c.png"), QSize(40, 30), Qt::green);
    fixture->writeFile(QStringLiteral("data/objects/cartoon/normal.xml"), description({ "c.png" }));
    fixture->writeFile(QStringLiteral("data/objects/words/normal.xml"), description({ "a.png" }));
    fillGroupTables();
}

void TestSheetCatalogue::cleanupTestCase()
{
    fixture.reset();
}

void TestSheetCatalogue::init()
{
    sheet = std::make_unique<SheetCatalogue>(nullptr);
    sheet->resize(1000, 600);
    sheet->show();
    // The tests send mouse events to positions taken from the laid-out views, so the window has to
    // be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
    // Looked up after the sheet is built, since the views are recognised by the models the sheet
    // has given them.
    contents = viewOf(sheet.get(), contentProxy);
    materials = viewOf(sheet.get(), materialListModel);
    found = viewOf(sheet.get(), materialSearchModel);
    QVERIFY(contents && materials && found);
}

void TestSheetCatalogue::cleanup()
{
    sheet.reset();
    // The lists outlive the sheet.
    materialListModel->groupByType(true);
    materialSearchModel->groupByType(true);
    materialSearchModel->update(QString());
}

void TestSheetCatalogue::select(QTreeView *list, const QString &id)
{
    // A material inside a closed group has no rectangle to press, so the groups are opened before
    // the press.
    list->expandAll();
    press(list, find(list->model(), 2, id));
}

void TestSheetCatalogue::startsWithEverythingChecked()
{
    QCOMPARE(contentProxy->sourceModel(), contentModel);
    QCOMPARE(chapterStates(), QStringLiteral("1=2 1.1=2 1.2=2 2=2"));
    QVERIFY(contentModel->allChecked);
    QCOMPARE(checkAllBox()->checkState(), Qt::Checked);
    QVERIFY(contents->isExpanded(contents->model()->index(0, 0)));

    // The material maze is missing from the grouped list although its chapter is checked; it shows
    // up once grouping is off. Lists expected while grouped therefore leave it out throughout.
    const QStringList grouped{ "cartoon", "vowels", "words", "vowels_test" };
    QCOMPARE(listed(materialListModel), grouped);
    QCOMPARE(listed(materialSearchModel), grouped);
    // Ungrouped, the materials follow their captions alphabetically, and the opening quote mark of
    // «Гласные» does not count: Г, Л, М, П, С.
    groupBox(materials)->click();
    QCOMPARE(listed(materialListModel),
             (QStringList{ "vowels", "maze", "cartoon", "vowels_test", "words" }));

    QVERIFY(!button("button_extensive")->isEnabled());
    QVERIFY(!button("button_favorites")->isEnabled());
    // Nothing has been selected yet, so the header and the preview are empty and both buttons are
    // off.
    QCOMPARE(header()->text(), QString());
    QCOMPARE(previewPane()->mode, 1);
    QCOMPARE(previewPane()->materialId, QString());
    QCOMPARE(sheet->findChild<QSplitter *>()->sizes().size(), 3);
}

// Each row starts from everything checked and gives the chapters to press in turn, then the
// chapter states, the grouped materials and the check-all state expected after the last press.
void TestSheetCatalogue::presses_data()
{
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("listedIds");
    QTest::addColumn<bool>("allChecked");

    QTest::newRow("a checked sub-chapter goes off")
        << QStringList{ "1.1" } << "1=1 1.1=0 1.2=2 2=2" << QStringList{ "cartoon", "words" } << false;
    // Pressing 1.1 leaves chapter 1 partly checked. The press on 1 then turns it off and takes 1.2
    // along, rather than completing it.
    QTest::newRow("a partly checked chapter goes off with all below")
        << QStringList{ "1.1", "1" } << "1=0 1.1=0 1.2=0 2=2" << QStringList{ "words" } << false;
    // The third press finds chapter 1 fully off and turns it on together with 1.1 and 1.2, so the
    // overall flag comes back as well.
    QTest::newRow("pressed again, its whole subtree comes on")
        << QStringList{ "1.1", "1", "1" } << "1=2 1.1=2 1.2=2 2=2"
        << QStringList{ "cartoon", "vowels", "words", "vowels_test" } << true;
    // Chapter 1 goes from 2 to 1 to 0 as its two sub-chapters go off, and back to 1 when 1.1
    // returns: parents follow their children upwards.
    QTest::newRow("one sub-chapter back on leaves its chapter partly checked")
        << QStringList{ "1.1", "1.2", "1.1" } << "1=1 1.1=2 1.2=0 2=2"
        << QStringList{ "vowels", "words", "vowels_test" } << false;
    // The chapter has no sub-chapters, so its own check decides about its materials; of those,
    // words is the one that the grouped list shows.
    QTest::newRow("a chapter holding materials")
        << QStringList{ "2" } << "1=2 1.1=2 1.2=2 2=0" << QStringList{ "cartoon", "vowels", "vowels_test" } << false;
    // Both chapters go off and come back one at a time. The overall flag must be worked out again
    // from the chapters, without the check-all box being touched.
    QTest::newRow("the last unchecked chapter on checks everything")
        << QStringList{ "2", "1", "2", "1" } << "1=2 1.1=2 1.2=2 2=2"
        << QStringList{ "cartoon", "vowels", "words", "vowels_test" } << true;
    QTest::newRow("everything off")
        << QStringList{ "2", "1" } << "1=0 1.1=0 1.2=0 2=0" << QStringList() << false;
}

void TestSheetCatalogue::presses()
{
    QFETCH(QStringList, pressed);
    QFETCH(QString, states);
    QFETCH(QStringList, listedIds);
    QFETCH(bool, allChecked);

    // The index is looked up anew for every press, so none is kept across the changes that the
    // press before it caused.
    for (const QString &id : std::as_const(pressed))
        press(contents, find(contents->model(), 1, id));
    QCOMPARE(chapterStates(), states);
    // Both lists follow the same chapter checks, whichever tab is in front.
    QCOMPARE(listed(materialListModel), listedIds);
    QCOMPARE(listed(materialSearchModel), listedIds);
    // The flag in the model and the box on the sheet are checked separately, since either could
    // fall out of step with the other.
    QCOMPARE(contentModel->allChecked, allChecked);
    QCOMPARE(checkAllBox()->isChecked(), allChecked);
}

void TestSheetCatalogue::checkAllBothWays()
{
    // The box starts checked, so the first click clears every chapter.
    checkAllBox()->click();
    QVERIFY(!checkAllBox()->isChecked());
    QCOMPARE(chapterStates(), QStringLiteral("1=0 1.1=0 1.2=0 2=0"));
    QCOMPARE(listed(materialListModel), QStringList());
    QCOMPARE(listed(materialSearchModel), QStringList());
    QVERIFY(!contentModel->allChecked);

    // A chapter pressed on; check-all takes it and everything else on.
    press(contents, find(contents->model(), 1, QStringLiteral("1.2")));
    QCOMPARE(listed(materialListModel), QStringList{ "cartoon" });
    // With a single chapter on, the box is still unchecked, so one click goes straight to
    // everything on.
    checkAllBox()->click();
    QVERIFY(checkAllBox()->isChecked());
    QCOMPARE(chapterStates(), QStringLiteral("1=2 1.1=2 1.2=2 2=2"));
    QCOMPARE(listed(materialListModel), (QStringList{ "cartoon", "vowels", "words", "vowels_test" }));
    QVERIFY(contentModel->allChecked);
}

void TestSheetCatalogue::preview_data()
{
    QTest::addColumn<bool>("searchList");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pictures");

    // Two pictures prove that the preview description was used; the normal one would give one.
    QTest::newRow("its preview description when it has one")
        << false << "vowels" << "«Гласные» буквы" << 2;
    QTest::newRow("its description otherwise") << false << "cartoon" << "Мультфильм" << 1;
    QTest::newRow("from the search list") << true << "cartoon" << "Мультфильм" << 1;
}

void TestSheetCatalogue::preview()
{
    QFETCH(bool, searchList);
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(int, pictures);

    // The list has to be on the current tab, as a press needs a visible view.
    sheet->findChild<MyTabWidget *>()->setCurrentIndex(searchList ? 1 : 0);
    select(searchList ? found : materials, id);
    QCOMPARE(previewPane()->materialId, id);
    QCOMPARE(previewPictures(), pictures);
    // The header puts two spaces before the caption.
    QCOMPARE(header()->text(), QStringLiteral("  ") + caption);
    QVERIFY(button("button_extensive")->isEnabled());
    QVERIFY(button("button_favorites")->isEnabled());

    // Rebuilding the lists leaves the preview as it is.
    press(contents, find(contents->model(), 1, QStringLiteral("1")));
    QCOMPARE(listed(materialListModel), QStringList{ "words" });
    QCOMPARE(previewPane()->materialId, id);
    QCOMPARE(header()->text(), QStringLiteral("  ") + caption);
    QVERIFY(button("button_extensive")->isEnabled());
}

void TestSheetCatalogue::groupRowChangesNothing()
{
    // The first group holds the cells of its first material, cartoon. Taking the row for a
    // material would therefore fill the preview with cartoon instead of leaving it empty.
    press(materials, materialListModel->index(0, 0));
    QCOMPARE(materials->currentIndex(), materialListModel->index(0, 0));
    QVERIFY(!button("button_extensive")->isEnabled());
    QVERIFY(!button("button_favorites")->isEnabled());
    QCOMPARE(previewPane()->materialId, QString());

    select(materials, QStringLiteral("vowels"));
    // The same row again, now with a preview to lose: it must stay at vowels with its two pictures
    // and not change to cartoon with one.
    press(materials, materialListModel->index(0, 0));
    QCOMPARE(previewPane()->materialId, QStringLiteral("vowels"));
    QCOMPARE(previewPictures(), 2);
    QCOMPARE(header()->text(), QStringLiteral("  «Гласные» буквы"));
}

void TestSheetCatalogue::captionElidedOnce()
{
    // Narrows the pane so that the longest caption cannot fit in the header.
    sheet->findChild<QSplitter *>()->setSizes({ 250, 250, 150 });
    sheet->resize(700, 600);
    // Lets the pending resize reach the header, so that the caption is shortened to the new width
    // and not to the old one.
    QApplication::processEvents();
    const QString caption = QStringLiteral("  Проверочная работа о гласных звуках и буквах русского языка");

    select(materials, QStringLiteral("vowels_test"));
    const QString narrow = header()->text();
    QVERIFY2(narrow.endsWith(QChar(0x2026)), qPrintable(narrow));
    // Without its last character, the ellipsis, the shown text must be an unchanged beginning of
    // the caption. A caption shortened twice would fail here.
    QVERIFY(caption.startsWith(narrow.chopped(1)));
    QVERIFY(header()->fontMetrics().horizontalAdvance(narrow) <= header()->width());

    // A wider pane keeps the text until the next selection.
    sheet->resize(1900, 600);
    QApplication::processEvents();
    QCOMPARE(header()->text(), narrow);
    // Moving to another material first makes the next press a change of selection, and that sets
    // the header text anew for the wide pane.
    select(materials, QStringLiteral("cartoon"));
    select(materials, QStringLiteral("vowels_test"));
    QCOMPARE(header()->text(), caption);
}

void TestSheetCatalogue::groupingBoxesRegroupTheirOwnList()
{
    const QStringList grouped{ "cartoon", "vowels", "words", "vowels_test" };
    const QStringList flat{ "vowels", "maze", "cartoon", "vowels_test", "words" };

    // The first click makes the materials list flat while the search list stays grouped.
    groupBox(materials)->click();
    QCOMPARE(listed(materialListModel), flat);
    QCOMPARE(listed(materialSearchModel), grouped);
    // In a flat list the first row is a material itself, with no group above it.
    QCOMPARE(materialListModel->index(0, 0).data(KindRole).toInt(), int(RootKind));

    // The two clicks swap the states: the search list becomes flat and the materials list grouped
    // again, so each box is seen working in both directions.
    groupBox(found)->click();
    groupBox(materials)->click();
    QCOMPARE(listed(materialListModel), grouped);
    QCOMPARE(listed(materialSearchModel), flat);
    groupBox(found)->click();
}

void TestSheetCatalogue::searchChangesOnlyTheSearchList()
{
    auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("lineedit_search"));
    sheet->findChild<MyTabWidget *>()->setCurrentIndex(1);
    // Capital letters must find captions in small ones, both at the start of «Гласные» and in the
    // middle of the longer caption. Material captions are what counts: cartoon stays out although
    // its chapter is called "Согласные звуки", which contains the same letters.
    for (const QChar letter : QStringLiteral("ГЛАС")) {
        // Key events with their text: the test's key clicks know Latin letters only.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(search, &key);
    }
    QCOMPARE(listed(materialSearchModel), (QStringList{ "vowels", "vowels_test" }));
    QCOMPARE(listed(materialListModel), (QStringList{ "cartoon", "vowels", "words", "vowels_test" }));

    // The search holds while chapters change.
    press(contents, find(contents->model(), 1, QStringLiteral("1.1")));
    // Both matches belong to 1.1, so the list is empty. Had the change of chapters dropped the
    // search, cartoon and words would be listed here.
    QCOMPARE(listed(materialSearchModel), QStringList());
    press(contents, find(contents->model(), 1, QStringLiteral("1.1")));
    QCOMPARE(listed(materialSearchModel), (QStringList{ "vowels", "vowels_test" }));
    // Emptying the field brings back every material that the grouped list can show.
    search->clear();
    QCOMPARE(listed(materialSearchModel), (QStringList{ "cartoon", "vowels", "words", "vowels_test" }));
}

void TestSheetCatalogue::cornerStrip_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 215;
    QTest::newRow("wide") << 640;
}

void TestSheetCatalogue::cornerStrip()
{
    QFETCH(int, width);
    MyTabWidget tabs(nullptr);
    tabs.addTab(new QWidget, QStringLiteral("Материалы"));
    tabs.resize(width, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    auto *corner = tabs.findChild<QLabel *>(QStringLiteral("widget_corner"));
    QVERIFY(corner);
    // The strip starts at 175 and takes the rest of the width: 40 pixels at 215 and 465 at 640.
    QCOMPARE(corner->geometry(), QRect(175, 0, width - 175, 28));
}

void TestSheetCatalogue::tabUnderTheStripTakesClicks()
{
    MyTabWidget tabs(nullptr);
    tabs.addTab(new QWidget, QStringLiteral("Материалы"));
    tabs.addTab(new QWidget, QStringLiteral("Поиск по всем материалам"));
    tabs.resize(500, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // The tab's rectangle is relative to the tab bar, so it is moved into the coordinates of the
    // whole widget, which childAt() expects.
    const QRect tab = tabs.tabBar()->tabRect(1).translated(tabs.tabBar()->pos());
    // The click goes 5 pixels inside the tab's right edge. An edge beyond 185 puts it beyond 180,
    // well past the strip's start at 175; a shorter tab would prove nothing.
    QVERIFY2(tab.right() > 185, "the second tab reaches under the strip");

    const QPoint point(tab.right() - 5, tab.center().y());
    // The click is sent to whichever child is found at the point, as for a real mouse, and not
    // directly to the tab bar. A strip that kept the click would leave the first tab current.
    QWidget *target = tabs.childAt(point);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&tabs, point));
    QCOMPARE(tabs.currentIndex(), 1);
}

void TestSheetCatalogue::emptyContents()
{
    // The sheet shows the models that are about to be swapped out, so it goes first.
    sheet.reset();
    ContentModel *savedModel = contentModel;
    ContentModelProxy *savedProxy = contentProxy;
    // With both globals null, the sheet built below has to create its own pair, here from a folder
    // without any contents.
    contentModel = nullptr;
    contentProxy = nullptr;
    {
        // The braces end the life of the sheet, and after it the folder, before the temporary
        // models under them are deleted.
        ShellFixture empty;
        SheetCatalogue emptySheet(nullptr);
        QVERIFY(contentModel && contentModel != savedModel);
        QCOMPARE(contentModel->rowCount(), 0);
        // With no chapters at all, everything counts as checked.
        QVERIFY(contentModel->allChecked);
        QVERIFY(emptySheet.findChild<QCheckBox *>(QStringLiteral("checkbox_checkall"))->isChecked());
        QCOMPARE(materialListModel->rowCount(), 0);
        QCOMPARE(materialSearchModel->rowCount(), 0);
    }
    // The proxy goes before the model it reads from. Then the saved pair is put back, because
    // later tests and the shared fixture rely on it.
    delete contentProxy;
    delete contentModel;
    contentModel = savedModel;
    contentProxy = savedProxy;
}

void TestSheetCatalogue::doubleClickOpensAFrame()
{
    // The main window brings its own catalogue, so the one from init() is not needed here.
    sheet.reset();
    QVERIFY(QDir(fixture->path()).mkpath(QStringLiteral("pupils/pupil")));
    pupilDir = QDir(fixture->filePath(QStringLiteral("pupils/pupil")));
    MainWindowProbe window;
    window.resize(1100, 800);
    window.initSheets();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.selectTab(1);
    // From here on the name stands for the window's stack of pages behind tab 1 and hides the
    // member of the same name.
    QStackedWidget &sheet = window.sheet(1);
    auto *catalogue = qobject_cast<SheetCatalogue *>(sheet.widget(0));
    QVERIFY(catalogue);
    QTreeView *list = viewOf(catalogue, materialListModel);
    QCOMPARE(sheet.currentWidget(), catalogue);

    // A group row opens nothing.
    const QModelIndex group = materialListModel->index(0, 0);
    doubleClick(list, group);
    // Opening is put off until events are processed, so this round is needed before the count can
    // show that nothing was opened.
    QApplication::processEvents();
    QCOMPARE(sheet.count(), 1);

    // The double click does not scroll or open groups, so the material has to be made visible
    // beforehand.
    list->expandAll();
    const QModelIndex cartoon = find(materialListModel, 2, QStringLiteral("cartoon"));
    doubleClick(list, cartoon);
    // The frame comes after the double click has been handled.
    QCOMPARE(sheet.count(), 1);
    QApplication::processEvents();
    QCOMPARE(sheet.count(), 2);
    auto *frame = qobject_cast<WindowHard *>(sheet.currentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->findChild<QLabel *>(QStringLiteral("caption_window"))->text(), QStringLiteral("Мультфильм"));
    QCOMPARE(frame->findChild<ViewerObject *>()->materialId, QStringLiteral("cartoon"));
    QCOMPARE(window.sheet(0).count(), 2); // the textbook keeps only its contents window

    // The open button opens the previewed material once more, above.
    catalogue->findChild<QPushButton *>(QStringLiteral("button_extensive"))->click();
    // A second frame is added for the same material instead of the first being reused. The button
    // does this at once, with no round of events in between.
    QCOMPARE(sheet.count(), 3);
}

READER_TEST_MAIN(TestSheetCatalogue)
#include "TestSheetCatalogue.moc"
