// Times writing the whole markbook, as the reader does after every test
// result: 2,000 results with 200-character histories, then with one history
// of 2 MB. Prints the checked writer against a bare QDomDocument::toByteArray
// plus a plain QFile write of the same document, and the save against 16 ms
// (one frame). The disk's own sync is timed apart. An optional argument names
// the folder to write in (a slow disk or a USB stick), a temporary folder else.

#include "models/markbookmodel.h"
#include "models/xmlfile.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

const int chapters = 50;
const int subChapters = 2;
const int testsPerChapter = 20; // 50 * 2 * 20 = 2,000 results
const int historyLength = 200;
const int bigHistoryBytes = 2 * 1024 * 1024;
const int runs = 21;

// Doubles the text until it holds at least 200 characters, then cuts it: for n = 0 the 61
// characters grow to 122 and 244, and the first 200 are kept. The length counts characters; the
// Cyrillic ones take two bytes each in the UTF-8 file.
QString history(int n)
{
    QString text = QStringLiteral("Попытка %1: верно 3 из 4, оценка 0.75; ответы А, Ы, кот, [ш]. ").arg(n);
    while (text.size() < historyLength)
        text += text;
    return text.left(historyLength);
}

// Writes the file with a stream writer of its own, independent of the model being timed. Returns
// false if the file can't be opened, or if the writer or the final flush fails.
bool writeMarkbookFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("markbook"));
    int test = 0;
    for (int c = 1; c <= chapters; ++c) {
        xml.writeStartElement(QStringLiteral("chapter"));
        xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Глава %1. Звуки и буквы").arg(c));
        for (int s = 1; s <= subChapters; ++s) {
            xml.writeStartElement(QStringLiteral("chapter"));
            xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Параграф %1.%2").arg(c).arg(s));
            // `test` advances here but is not reset, so ids stay unique across chapters: the first
            // subchapter holds test_0 to test_19, the next begins at test_20, and the last id is
            // test_1999.
            for (int t = 0; t < testsPerChapter; ++t, ++test) {
                xml.writeStartElement(QStringLiteral("object"));
                xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Проверочная работа %1").arg(test));
                xml.writeAttribute(QStringLiteral("mark"), QStringLiteral("0.75"));
                xml.writeAttribute(QStringLiteral("id"), QStringLiteral("test_%1").arg(test));
                xml.writeCharacters(history(test));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // The flush brings out errors of bytes still buffered, which closing the file in the
    // destructor would not report.
    return !xml.hasError() && file.flush();
}

QDomDocument markbookDocument(MarkbookModel &model)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("markbook"));
    model.writeMarkbook(document, root, model.rootItem);
    document.appendChild(root);
    return document;
}

struct Times
{
    double best;
    double median;
};

Times measure(const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return {times.first(), times.at(times.size() / 2)};
}

// The bare baseline: the document's bytes and a plain QFile write, unchecked.
Times bareWrite(const QDomDocument &document, const QString &path)
{
    // Serialising counts as part of the floor, and so does close(), which hands buffered bytes to
    // the system. No sync is asked for, so the disk may still be writing when the clock stops.
    return measure([&] {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(document.toByteArray(4));
        file.close();
    });
}

// What the disk's sync of the same bytes costs here, apart from any writer.
Times syncOf(const QByteArray &bytes, const QString &path)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        // Empties QFile's own buffer before the clock starts, as fsync covers only what the system
        // already holds. Each round writes the file anew, so that there is something to sync.
        file.flush();
        QElapsedTimer timer;
        timer.start();
        ::fsync(file.handle());
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return {times.first(), times.at(times.size() / 2)};
}

// Prints one row, its median divided by the floor's. With `frame` the median is also given as a
// share of 16 ms: 8 ms gives 0.50.
void line(const char *what, const Times &times, const Times &floor, bool frame)
{
    std::printf("  %-42s best %7.2f ms   median %7.2f ms   %5.2f x floor", what, times.best, times.median,
                times.median / floor.median);
    if (frame)
        std::printf("   %5.2f x 16 ms", times.median / 16.0);
    std::printf("\n");
}

// Times the steps of a save on the model as it stands. The document is built from the tree at each
// call, so a change made to an item beforehand is measured. The bare file lies in the folder under
// test, so that floor and sync are taken on that disk.
void report(const char *what, MarkbookModel &model, const QString &folder)
{
    const QString bare = QDir(folder).filePath(QStringLiteral("bare.xml"));
    const QDomDocument document = markbookDocument(model);
    const QByteArray bytes = document.toByteArray(4);

    const Times floor = bareWrite(document, bare);
    const Times writer = measure([&] { writeXmlFile(document, model.xmlPath); });
    const Times dom = measure([&] { markbookDocument(model); });
    const Times save = measure([&] { model.save(); });
    const Times sync = syncOf(bytes, bare);
    QFile::remove(bare);

    std::printf("%s: %.2f MB\n", what, bytes.size() / 1e6);
    line("bare toByteArray + QFile write (floor)", floor, floor, false);
    line("checked writer, the document given", writer, floor, false);
    line("tree to document (writeMarkbook)", dom, floor, false);
    line("save after a result (the two above)", save, floor, true);
    std::printf("  %-42s best %7.2f ms   median %7.2f ms   (this disk)\n", "sync of the same bytes, apart", sync.best,
                sync.median);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    if (!QDir(folder).exists() || (argc < 2 && !temporary.isValid()))
        return 1;
    // Must be set before the model is built, which gets no path of its own. A markbook.xml already
    // in the folder is overwritten by the next step, and the model's file is removed at the end,
    // so the folder named should hold none worth keeping.
    pupilDir = QDir(folder);
    if (!writeMarkbookFile(pupilDir.filePath(QStringLiteral("markbook.xml"))))
        return 1;

    MarkbookModel model(nullptr);
    // Finding test_0 also shows that the file just written was loaded; without that the figures
    // would say nothing about 2,000 results.
    TreeItem *first = model.findById(QStringLiteral("test_0"), model.rootItem);
    if (!first)
        return 1;
    std::printf("writing in %s, median of %d runs\n", qPrintable(folder), runs);
    report("2,000 results, 200-character histories", model, folder);

    // A movie hands over 2 MB; the result is stored as saveTestResult stores it.
    const QString big(bigHistoryBytes, QLatin1Char('a'));
    // Slot 4 of an item holds its history. Only this item changes; the other 1,999 results keep
    // theirs.
    first->itemData[4] = MarkbookModel::boundedHistory(big, QStringLiteral("test_0"));
    report("the same with one history of 2 MB, cut to its bound", model, folder);
    // Puts all 2,097,152 characters back; as plain ASCII they take about 2.1 MB of the document.
    first->itemData[4] = big;
    report("the same with that history uncut (an older file may hold it)", model, folder);

    QFile::remove(model.xmlPath);
    return 0;
}
