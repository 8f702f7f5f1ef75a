// Turning a textbook page: from the next-page button to the new page movie's
// first call to the host, against a bare Ruffle page loading the same movie in
// one player, and the memory of the reader over 200 page turns.
//
//   BenchPageTurn --prepare <content folder>   gives every page movie there a
//                                              first-frame call "pageShown"
//   BenchPageTurn [turns]                      runs in that folder
//
// `cmake --build <build> --target bench-page-turn` does both on a fresh copy of
// the sample content.
#include "flashbench.h"
#include "readerwindow.h"

#include "platform/flashcontrol.h"
#include "sheets/sheettextbook.h"
#include "sheets/shellslider.h"
#include "sheets/textbookpages.h"
#include "shell/windowhard.h"
#include "shell/windowmain.h"
#include "swfwriter.h"
#include "viewers/viewerpage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

static QTextStream out(stdout);

// The movie with a DoAction calling "pageShown" before its first ShowFrame:
// the call comes while the first frame runs.
static QByteArray withFirstFrameCall(const QByteArray &movie)
{
    if (movie.size() < 9 || !movie.startsWith("FWS"))
        return QByteArray();
    const int rectBits = 5 + 4 * (quint8(movie.at(8)) >> 3);
    int offset = 8 + (rectBits + 7) / 8 + 4;
    while (offset + 2 <= movie.size()) {
        const int header = quint8(movie.at(offset)) | quint8(movie.at(offset + 1)) << 8;
        const int code = header >> 6;
        int length = header & 0x3f;
        int size = 2;
        if (length == 0x3f) {
            if (offset + 6 > movie.size())
                return QByteArray();
            length = int(qFromLittleEndian<quint32>(movie.constData() + offset + 2));
            size = 6;
        }
        if (code == 1) {
            QByteArray payload = SwfActions().callExternal(QStringLiteral("pageShown")).code();
            payload.append(char(0));
            // DoAction (12) with a long header, then the file length anew.
            QByteArray tag(6, '\0');
            qToLittleEndian<quint16>(quint16(12 << 6 | 0x3f), tag.data());
            qToLittleEndian<quint32>(quint32(payload.size()), tag.data() + 2);
            QByteArray result = movie.left(offset) + tag + payload + movie.mid(offset);
            qToLittleEndian<quint32>(quint32(result.size()), result.data() + 4);
            return result;
        }
        offset += size + length;
    }
    return QByteArray();
}

static int prepare(const QString &folder)
{
    const QDir pages = textbookPageFolder(QDir(folder).filePath(QStringLiteral("data/textbook")));
    for (uint i = 0; i < pages.count(); ++i) {
        QFile file(pages.filePath(pages[int(i)]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray movie = withFirstFrameCall(file.readAll());
        file.close();
        if (movie.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(movie) != movie.size())
            return 1;
    }
    out << "prepared " << pages.count() << " page movies in " << folder << "\n";
    return pages.count() > 0 ? 0 : 1;
}

static void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The textbook tab logs every request; the page's own call is one.
    if (type != QtDebugMsg)
        QTextStream(stderr) << message << "\n";
}

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--prepare")
        return prepare(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir home;
    prepareBenchProcess(home);
    QApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);
    const int turns = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;

    if (!ruffleInstalled())
        return 1;
    const int pages = int(textbookPages.count());
    if (pages < 2) {
        out << "run in a content folder prepared with --prepare\n";
        return 1;
    }

    const std::unique_ptr<WindowMain> window(openReaderWindow(QStringLiteral("bench"), QSize(1280, 860)));
    auto *textbook = window->findChild<SheetTextbook *>();
    auto *sheet = qobject_cast<QStackedWidget *>(textbook->parentWidget());
    qobject_cast<WindowHard *>(sheet->currentWidget())->close();
    auto *control = textbook->viewer->findChild<FlashControl *>();
    auto *next = textbook->findChild<QPushButton *>(QStringLiteral("button_next"));
    auto *prev = textbook->findChild<QPushButton *>(QStringLiteral("button_prev"));
    int readerCalls = 0;
    QObject::connect(control, &FlashControl::FlashCall, [&] { ++readerCalls; });
    if (!waitUntil([&] { return readerCalls >= 1; }, 30000)) {
        out << "the first page never called\n";
        return 1;
    }

    // Forward to the last page, back to the first, and so on.
    bool forward = true;
    auto turn = [&] {
        if (forward && textbook->slider->value() == pages - 1)
            forward = false;
        else if (!forward && textbook->slider->value() == 0)
            forward = true;
        (forward ? next : prev)->click();
    };
    auto readerTurn = [&] {
        const int before = readerCalls;
        return millisecondsUntil(turn, [&] { return readerCalls > before; });
    };

    BareRufflePage bare(control->size(), QStringLiteral("pageShown"));
    bare.start(textbookPages.filePath(textbookPages[0]), QStringLiteral("container=run%20by%20shell"));
    if (!waitUntil([&] { return bare.calls >= 1; }, 30000)) {
        out << "the bare page never called\n";
        return 1;
    }
    auto bareLoad = [&](int page) {
        const int before = bare.calls;
        return millisecondsUntil([&] { bare.play(textbookPages.filePath(textbookPages[page])); },
                                 [&] { return bare.calls > before; });
    };

    QVector<double> readerTimes, bareTimes;
    for (int i = 0; i < turns; ++i) {
        readerTimes.append(readerTurn());
        bareTimes.append(bareLoad(textbook->slider->value()));
    }
    auto mean = [](const QVector<double> &values) {
        double sum = 0;
        for (double value : values)
            sum += value;
        return values.isEmpty() ? -1 : sum / values.size();
    };
    const double readerMedian = median(readerTimes), bareMedian = median(bareTimes);
    out << QStringLiteral("page turn to the new page's first call, %1 turns (ms): bare page median %2 mean %3, "
                          "reader median %4 mean %5 max %6 (median x%7)\n")
                   .arg(turns)
                   .arg(bareMedian, 0, 'f', 1).arg(mean(bareTimes), 0, 'f', 1)
                   .arg(readerMedian, 0, 'f', 1).arg(mean(readerTimes), 0, 'f', 1)
                   .arg(*std::max_element(readerTimes.cbegin(), readerTimes.cend()), 0, 'f', 1)
                   .arg(readerMedian / bareMedian, 0, 'f', 2);
    out.flush();

    // Each turn leaves garbage that the engine collects every ten turns or so,
    // and a renewed page frees its predecessor's memory: the PSS saws up and
    // down by some 60 MiB. What stays is the floor after the collections, so the
    // levels compared are the lowest of the first and of the last 50 turns.
    const int memoryTurns = 200;
    const int span = 50;
    waitUntil([] { return false; }, 1000);
    QVector<double> samples;
    for (int i = 0; i < memoryTurns; ++i) {
        if (readerTurn() < 0) {
            out << "a page turn never called\n";
            return 1;
        }
        samples.append(processTreePss());
    }
    auto lowest = [](const QVector<double> &values) { return *std::min_element(values.cbegin(), values.cend()); };
    const double first = lowest(samples.mid(0, span));
    const double last = lowest(samples.mid(memoryTurns - span));
    out << QStringLiteral("PSS over %1 page turns (MiB): lowest in the first %2 turns %3, in the last %2 %4: "
                          "growth %5; highest %6 (a new page every %7 movies)\n")
                   .arg(memoryTurns)
                   .arg(span)
                   .arg(first, 0, 'f', 1)
                   .arg(last, 0, 'f', 1)
                   .arg(last - first, 0, 'f', 1)
                   .arg(*std::max_element(samples.cbegin(), samples.cend()), 0, 'f', 1)
                   .arg(control->moviesPerPage());
    return 0;
}
