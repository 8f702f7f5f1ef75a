// Times the contents model on a large contents file: 10,000 materials in 500
// chapters. Prints each time and the ratio of loading to a bare DOM parse.

#include "largecontents.h"

#include "models/contentmodel.h"
#include "models/xmlfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Odd, so that the middle of the sorted times, index 7 of 15, is a true median. Measurements of
// runs * 4 = 60 take index 30, the upper of the two middle times.
const int runs = 15;

struct Times
{
    double best;
    double median;
    double worst;
};

// Calls `work` `count` times and sorts the times, so the first is the best and the last the worst.
// `count` must be at least 1: an empty list has no first element.
Times measure(int count, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return {times.first(), times.at(times.size() / 2), times.last()};
}

void print(const char *what, const Times &times)
{
    std::printf("%-44s best %8.2f ms   median %8.2f ms   worst %8.2f ms\n", what, times.best, times.median,
                times.worst);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("data")))
        return 1;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("data/content.xml"));
    if (!writeLargeContents(path))
        return 1;
    // ContentModel is given no path; the contents lie at data/content.xml below the folder made
    // current here, so this must come before the first model is built.
    QDir::setCurrent(dir.path());
    std::printf("contents file: %lld bytes, %d chapters, %d materials\n", QFile(path).size(),
                topChapters * (subChapters + 1), topChapters * subChapters * materialsPerChapter);

    const Times floor = measure(runs, [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QDomDocument document;
        document.setContent(&file, false);
    });
    print("bare QDomDocument parse (floor)", floor);

    // Declared outside the timed work: the bytes of the last read feed the depth pre-scan, which
    // is thus timed without reading the file.
    QByteArray bytes;
    const Times read = measure(runs, [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    });
    print("  of the load: reading the file", read);
    bool within = false;
    const Times scan = measure(runs, [&] { within = xmlDepthWithin(bytes, MaxXmlDepth); });
    print("  of the load: depth pre-scan", scan);
    if (!within)
        return 1;

    // Deleting a model is no part of loading it: the timer stops before.
    QList<double> loadTimes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto loaded = std::make_unique<ContentModel>(nullptr);
        loadTimes << timer.nsecsElapsed() / 1e6;
    }
    std::sort(loadTimes.begin(), loadTimes.end());
    const Times load{loadTimes.first(), loadTimes.at(runs / 2), loadTimes.last()};
    print("ContentModel load", load);
    std::printf("load / floor (median)                        %.2f (goal at most 1.5)\n", load.median / floor.median);

    ContentModel model(nullptr);
    int step = 0;
    const Times checks = measure(runs * 4, [&] {
        // Each run checks another pattern of materials, as clicks would.
        int n = 0;
        // Materials are taken from the third level below the root. With `step` 0 the materials 0,
        // 3, 6 and so on are checked (2), with 1 the materials 2, 5, 8, with 2 the materials 1, 4,
        // 7; then the pattern repeats.
        for (TreeItem *top : std::as_const(model.rootItem->childItems)) {
            for (TreeItem *chapter : std::as_const(top->childItems)) {
                for (TreeItem *material : std::as_const(chapter->childItems))
                    setItemCheckState(material, (n++ + step) % 3 == 0 ? 2 : 0);
            }
        }
        ++step;
        QList<QVariantList> rows;
        model.updateCheckStates(model.rootItem, rows);
    });
    print("set states + updateCheckStates (whole tree)", checks);

    QList<QVariantList> rows;
    const Times recompute = measure(runs * 4, [&] {
        // Cleared before each pass, so that the count printed below is that of the last pass
        // alone.
        rows.clear();
        model.updateCheckStates(model.rootItem, rows);
    });
    print("updateCheckStates alone (whole tree)", recompute);
    std::printf("rows collected: %lld (goal: recomputation under 16 ms)\n", qlonglong(rows.size()));

    const int materials = topChapters * subChapters * materialsPerChapter;
    int found = 0;
    const Times lookups = measure(5, [&] {
        for (int i = 0; i < 1000; ++i) {
            // With 10,000 materials the numbers run modulo 10,100: 0, 7919, 5738 and so on. 7919
            // shares no factor with 10,100, so the 1,000 numbers all differ.
            const int id = (i * 7919) % (materials + 100); // a few ids are missing
            found += model.findById(QStringLiteral("material_%1").arg(id), model.rootItem) != nullptr;
        }
    });
    print("1,000 findById calls", lookups);
    // `found` was summed over five runs that look up the same ids, so a fifth of it is one run's
    // count.
    std::printf("found %d of %d\n", found / 5, 1000);
    return 0;
}
