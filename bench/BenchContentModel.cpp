// Times the contents model on a large contents file: 10,000 materials in 500
// chapters. Prints each time and the ratio of loading to a bare DOM parse.

#include "models/contentmodel.h"
#include "models/xmlfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const int topChapters = 100;
const int subChapters = 4; // 100 + 400 = 500 chapters
const int materialsPerChapter = 25; // 400 * 25 = 10,000 materials
const int runs = 15;

bool writeContents(const QString &path)
{
    static const char *const groups[] = {"ani", "pra", "wrk", "rzv", "con", "slv", "igr"};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("content"));
    int material = 0;
    int page = 1;
    for (int t = 1; t <= topChapters; ++t) {
        xml.writeStartElement(QStringLiteral("chapter"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(t));
        xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Глава %1. Звуки и буквы").arg(t));
        xml.writeAttribute(QStringLiteral("startpage"), QString::number(page));
        for (int s = 1; s <= subChapters; ++s, page += 2) {
            xml.writeStartElement(QStringLiteral("chapter"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("%1.%2").arg(t).arg(s));
            xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Параграф %1.%2: гласные звуки").arg(t).arg(s));
            xml.writeAttribute(QStringLiteral("startpage"), QString::number(page));
            for (int m = 0; m < materialsPerChapter; ++m, ++material) {
                xml.writeEmptyElement(QStringLiteral("object"));
                xml.writeAttribute(QStringLiteral("id"), QStringLiteral("material_%1").arg(material));
                xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Упражнение %1 «Найди гласные буквы»").arg(material));
                xml.writeAttribute(QStringLiteral("type"), QLatin1String(groups[material % 7]));
                xml.writeAttribute(QStringLiteral("path"), QStringLiteral("objects/material_%1").arg(material));
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && file.flush();
}

struct Times
{
    double best;
    double median;
    double worst;
};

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
    if (!writeContents(path))
        return 1;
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
        rows.clear();
        model.updateCheckStates(model.rootItem, rows);
    });
    print("updateCheckStates alone (whole tree)", recompute);
    std::printf("rows collected: %lld (goal: recomputation under 16 ms)\n", qlonglong(rows.size()));

    const int materials = topChapters * subChapters * materialsPerChapter;
    int found = 0;
    const Times lookups = measure(5, [&] {
        for (int i = 0; i < 1000; ++i) {
            const int id = (i * 7919) % (materials + 100); // a few ids are missing
            found += model.findById(QStringLiteral("material_%1").arg(id), model.rootItem) != nullptr;
        }
    });
    print("1,000 findById calls", lookups);
    std::printf("found %d of %d\n", found / 5, 1000);
    return 0;
}
