// Memory of the whole process tree (the reader and its web engine processes)
// with the textbook page and 1, 3 and 6 material frames open, each against as
// many bare Ruffle pages, playing the same movies and sharing one renderer.
//
//   BenchOpenMaterials [rounds]  runs in a content folder with six movie materials;
//                                each figure is the median of its rounds (3)
//
// `cmake --build <build> --target bench-open-materials` runs it on a fresh copy
// of the sample content.
#include "flashbench.h"
#include "readerwindow.h"

#include "platform/flashcontrol.h"
#include "sheets/sheettextbook.h"
#include "sheets/textbookpages.h"
#include "shell/windowhard.h"
#include "shell/windowmain.h"
#include "viewers/viewerpage.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>
#include <vector>

static QTextStream out(stdout);

// The movie of every material whose description names one, by material id.
static QList<QPair<QString, QString>> movieMaterials()
{
    QList<QPair<QString, QString>> materials;
    const QDir objects(QStringLiteral("data/objects"));
    for (const QString &id : objects.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile file(objects.filePath(id + QStringLiteral("/normal.xml")));
        QDomDocument description;
        if (!file.open(QIODevice::ReadOnly) || !description.setContent(&file))
            continue;
        const QString media = description.documentElement().firstChildElement(QStringLiteral("media")).attribute(QStringLiteral("file"));
        if (media.endsWith(QLatin1String(".swf")))
            materials.append({ id, objects.absoluteFilePath(id + QLatin1Char('/') + media) });
    }
    return materials;
}

static bool waitForMovie(QWidget *widget)
{
    return waitUntil([widget] { return showsMovie(widget); }, 30000, 50);
}

// The reader as a pupil uses it: the page, then materials opened one above the other.
static double readerMemory(int frames)
{
    const std::unique_ptr<WindowMain> window(openReaderWindow(QStringLiteral("bench"), QSize(1280, 860)));
    auto *textbook = window->findChild<SheetTextbook *>();
    auto *sheet = qobject_cast<QStackedWidget *>(textbook->parentWidget());
    qobject_cast<WindowHard *>(sheet->currentWidget())->close();
    if (!waitForMovie(textbook->viewer->findChild<FlashControl *>()))
        return -1;
    const auto materials = movieMaterials();
    for (int i = 0; i < frames; ++i) {
        window->createWidgetInSheet(materials.at(i).first);
        if (!waitForMovie(sheet->currentWidget()->findChild<FlashControl *>()))
            return -1;
    }
    return settledProcessTreePss();
}

// As many bare pages, one profile for all, the last one on top of the others.
static double bareMemory(int frames)
{
    QWebEngineProfile profile;
    std::vector<std::unique_ptr<BareRufflePage>> pages;
    QStringList movies{ textbookPages.filePath(textbookPages[0]) };
    const auto materials = movieMaterials();
    for (int i = 0; i < frames; ++i)
        movies << materials.at(i).second;
    for (const QString &movie : movies) {
        pages.emplace_back(new BareRufflePage(QSize(1000, 700), QStringLiteral("none"), &profile));
        pages.back()->start(movie, QString());
        if (!waitForMovie(pages.back()->webView()))
            return -1;
        if (pages.size() > 1)
            pages.at(pages.size() - 2)->webView()->hide();
    }
    const double pss = settledProcessTreePss();
    pages.clear();   // before their profile
    return pss;
}

// Each figure comes from a process of its own.
static double measureApart(const QString &what, int frames)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), { what, QString::number(frames) });
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return -1;
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed().toDouble();
}

static void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        QTextStream(stderr) << message << "\n";
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareBenchProcess(home);
    QApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);
    if (!ruffleInstalled())
        return 1;
    if (textbookPages.count() == 0 || movieMaterials().size() < 6) {
        out << "run in a content folder with page movies and six movie materials\n";
        return 1;
    }

    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2) {
        const int frames = arguments.at(1).toInt();
        out << QString::number(arguments.first() == QLatin1String("reader") ? readerMemory(frames) : bareMemory(frames), 'f', 1);
        return 0;
    }

    const int rounds = arguments.isEmpty() ? 3 : qMax(1, arguments.first().toInt());
    out << "PSS of the process tree, settled, median of " << rounds << " (MiB), renderer flags \""
        << qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") << "\"\n";
    for (const int frames : { 1, 3, 6 }) {
        QVector<double> reader, bare;
        for (int i = 0; i < rounds; ++i) {
            reader << measureApart(QStringLiteral("reader"), frames);
            bare << measureApart(QStringLiteral("bare"), frames);
        }
        out << QStringLiteral("page and %1 material frames: reader %2, bare pages %3 (x%4)\n")
                       .arg(frames).arg(median(reader), 0, 'f', 1).arg(median(bare), 0, 'f', 1)
                       .arg(median(reader) / median(bare), 0, 'f', 2);
        out.flush();
    }
    return 0;
}
