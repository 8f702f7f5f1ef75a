// Times the catalogue tab on 10,000 materials in 500 chapters: a press on a top
// chapter (check states, both lists rebuilt, views reset) and a keystroke in the
// search line, each from the event to the end of the visible list's next paint.
// The baseline, measured in the same run under the same view: a
// QStandardItemModel of the same rows, rebuilt and reset.
//
// Run it in a content folder to take that folder's style sheet and icons
// (`cmake --build build --target bench-catalogue` does so on the sample theme);
// the contents are always its own, written to a temporary folder.

#include "flashbench.h"
#include "largecontents.h"

#include "models/contentmodel.h"
#include "models/contentmodelproxy.h"
#include "models/materialmodel.h"
#include "sheets/sheetcatalogue.h"
#include "shell/globals.h"
#include "shell/startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const int rounds = 15;
const double goal = 16.0;

// Notes when a paint event of the watched widget has been handled.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget)
        : widget(widget)
    {
        widget->installEventFilter(this);
    }

    // Milliseconds from the start of `cause` to the end of the widget's next paint, or -1.
    double millisecondsToPaint(const std::function<void()> &cause)
    {
        painted = false;
        clock.start();
        cause();
        while (!painted && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        return painted ? paintEnd / 1e6 : -1;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != widget || event->type() != QEvent::Paint || inside)
            return false;
        inside = true;
        object->event(event);
        inside = false;
        paintEnd = clock.nsecsElapsed();
        painted = true;
        return true;
    }

private:
    QWidget *widget;
    QElapsedTimer clock;
    qint64 paintEnd = 0;
    bool painted = false;
    bool inside = false;
};

// What a view shows of a model: text, icon and font of every row, with its children.
struct Row
{
    QString text;
    QIcon icon;
    QFont font;
    QList<Row> children;
};

QList<Row> snapshot(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    QList<Row> rows;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        rows.append({index.data().toString(), index.data(Qt::DecorationRole).value<QIcon>(),
                     index.data(Qt::FontRole).value<QFont>(), snapshot(model, index)});
    }
    return rows;
}

QStandardItem *standardItem(const Row &row)
{
    auto *item = new QStandardItem(row.icon, row.text);
    item->setFont(row.font);
    if (!row.children.isEmpty()) {
        QList<QStandardItem *> children;
        for (const Row &child : row.children)
            children.append(standardItem(child));
        item->appendRows(children);
    }
    return item;
}

// The baseline's reset: the same rows built afresh into the model.
void rebuild(QStandardItemModel &model, const QList<Row> &rows)
{
    model.clear();
    QList<QStandardItem *> items;
    for (const Row &row : rows)
        items.append(standardItem(row));
    model.invisibleRootItem()->appendRows(items);
}

void send(QWidget *widget, QEvent *event)
{
    QCoreApplication::sendEvent(widget, event);
    delete event;
}

QMouseEvent *mouseEvent(QWidget *widget, QEvent::Type type, const QPointF &pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    return new QMouseEvent(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
}

QTreeView *viewOf(QWidget *sheet, const QAbstractItemModel *model)
{
    for (QTreeView *view : sheet->findChildren<QTreeView *>()) {
        if (view->model() == model)
            return view;
    }
    return nullptr;
}

struct Result
{
    QVector<double> ours;
    QVector<double> baseline;
};

void report(const char *what, const Result &result)
{
    const double ours = median(result.ours);
    const double bare = median(result.baseline);
    std::printf("%-34s %8.2f ms  baseline %8.2f ms  ratio %5.2f  %s %4.1f ms\n", what, ours, bare, ours / bare,
                ours <= goal ? "within" : "OVER", goal);
}

// Rounds of one event under `view`, each followed by the same view reset on the baseline.
Result measure(QTreeView *view, MaterialModel *model, const std::function<void(int)> &cause)
{
    Result result;
    PaintWatch watch(view->viewport());
    QStandardItemModel baseline;
    for (int round = 0; round < 2 * rounds; ++round) {
        view->setModel(model);
        watch.millisecondsToPaint([] {});
        const double ours = watch.millisecondsToPaint([&] { cause(round); });
        const QList<Row> rows = snapshot(model);
        view->setModel(&baseline);
        rebuild(baseline, rows);
        watch.millisecondsToPaint([] {});
        const double bare = watch.millisecondsToPaint([&] { rebuild(baseline, rows); });
        // The first rounds warm caches up.
        if (round >= rounds) {
            result.ours << ours;
            result.baseline << bare;
        }
    }
    view->setModel(model);
    return result;
}

double millisecondsOf(const std::function<void()> &work)
{
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times << clock.nsecsElapsed() / 1e6;
    }
    return median(times);
}

// Where a refresh spends its time, each step alone on the whole contents.
void breakdown()
{
    QList<QVariantList> rows;
    std::printf("  updateCheckStates                %8.2f ms\n", millisecondsOf([&] {
        rows.clear();
        contentModel->updateCheckStates(contentModel->rootItem, rows);
    }));
    const QList<QVariantList> contentsOrder = rows;
    std::printf("  std::sort by materialLessThan    %8.2f ms   (each caption read at every comparison)\n",
                millisecondsOf([&] {
                    QList<QVariantList> list = contentsOrder;
                    std::sort(list.begin(), list.end(), materialLessThan);
                }));
    for (const bool grouped : { true, false }) {
        const char *mode = grouped ? "grouped," : "flat,";
        std::printf("  setMaterials, %-8s new rows      %6.2f ms   (every caption read and sorted)\n", mode,
                    millisecondsOf([&] {
                        MaterialModel model(nullptr);
                        model.groupByType(grouped);
                        QList<QVariantList> list = contentsOrder;
                        model.setMaterials(list);
                    }));
        MaterialModel model(nullptr);
        model.groupByType(grouped);
        QList<QVariantList> first = contentsOrder;
        model.setMaterials(first);
        std::printf("  setMaterials, %-8s rows seen     %6.2f ms   (sorted by their earlier places)\n", mode,
                    millisecondsOf([&] {
                        QList<QVariantList> list = contentsOrder;
                        model.setMaterials(list);
                    }));
        std::printf("  setMaterials, %-8s sorted list   %6.2f ms\n", mode,
                    millisecondsOf([&] {
                        QList<QVariantList> list = first;
                        model.setMaterials(list);
                    }));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareBenchProcess(home);
    QApplication app(argc, argv);
    applyStyleSheet(QStringLiteral("theme/style.qss"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    fillGroupTables();

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("data"))
        || !writeLargeContents(dir.filePath(QStringLiteral("data/content.xml"))))
        return 1;
    QDir::setCurrent(dir.path());

    SheetCatalogue sheet(nullptr);
    sheet.resize(1010, 770);
    sheet.show();
    if (!waitUntil([&] { return sheet.windowHandle() && sheet.windowHandle()->isExposed(); }, 5000))
        return 1;
    std::printf("%d materials in %d chapters; %s\n", topChapters * subChapters * materialsPerChapter,
                topChapters * (subChapters + 1), qApp->styleSheet().isEmpty() ? "no style sheet" : "style sheet");

    auto *tabs = sheet.findChild<QTabWidget *>();
    QTreeView *contents = viewOf(&sheet, contentProxy);
    QTreeView *materials = viewOf(&sheet, materialListModel);
    QTreeView *found = viewOf(&sheet, materialSearchModel);
    auto *search = sheet.findChild<QLineEdit *>(QStringLiteral("lineedit_search"));

    // Each press toggles the first top chapter: off, then on again.
    const auto press = [&](int) {
        const QPointF at = contents->visualRect(contents->model()->index(0, 0)).center();
        send(contents->viewport(), mouseEvent(contents->viewport(), QEvent::MouseButtonPress, at));
        send(contents->viewport(), mouseEvent(contents->viewport(), QEvent::MouseButtonRelease, at));
    };
    // Types "у" (every caption holds it), then takes it back.
    const auto key = [&](int round) {
        const bool type = round % 2 == 0;
        const int code = type ? Qt::Key_U : Qt::Key_Backspace;
        const QString text = type ? QStringLiteral("у") : QStringLiteral("\b");
        send(search, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text));
        send(search, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text));
    };

    std::printf("where a press spends its time:\n");
    breakdown();

    tabs->setCurrentIndex(0);
    report("press on a top chapter, grouped", measure(materials, materialListModel, press));
    materials->parentWidget()->findChild<QCheckBox *>(QStringLiteral("checkbox_group"))->click();
    report("press on a top chapter, flat", measure(materials, materialListModel, press));

    tabs->setCurrentIndex(1);
    search->setFocus();
    report("keystroke in the search, grouped", measure(found, materialSearchModel, key));
    found->parentWidget()->findChild<QCheckBox *>(QStringLiteral("checkbox_group"))->click();
    report("keystroke in the search, flat", measure(found, materialSearchModel, key));
    return 0;
}
