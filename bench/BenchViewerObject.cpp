// A one-movie material against a bare Ruffle page: time from loadObject to the
// movie's first call to the host, and memory per open material.
#include "flashbench.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

static QTextStream out(stdout);

static const char materialId[] = "bench_movie";

// The bare page at the material's size, with the start-up variables the
// material's movie gets.
class BarePage : public BareRufflePage
{
public:
    // The size and the call name must match the movie from writeCallingMovie(), which is 400 by
    // 300 and calls "hostCall". Under another name the call would not reach the page's counter,
    // and each wait would run into its timeout.
    BarePage(const QString &movie, const QString &flashVars)
        : BareRufflePage(QSize(400, 300), QStringLiteral("hostCall"))
        , movie(movie)
        , flashVars(flashVars)
    {
    }
    // Without arguments, since millisecondsToFirstCall() starts both kinds of player through a
    // plain start().
    void start() { BareRufflePage::start(movie, flashVars, QStringLiteral("#ffffff")); }

private:
    QString movie;
    QString flashVars;
};

// A full material in its container, as the main window opens one.
class Material
{
public:
    // Both arguments are ignored. They are there so that the templates can build a Material and a
    // BarePage alike; the real material gets its movie and variables through loadObject(). The
    // container is built and shown here, outside the time measured, as the view of the bare page
    // is.
    Material(const QString &, const QString &)
        : container(new ViewerObject(0, nullptr))
    {
        container->resize(400, 300);
        container->show();
    }

    void start()
    {
        container->loadObject(QLatin1String(materialId));
        // The control is looked up once loadObject() has returned, so only calls signalled after
        // that are counted. If there is no control, calls stays 0 and the wait ends with -1.
        if (FlashControl *control = container->viewport()->findChild<FlashControl *>())
            QObject::connect(control, &FlashControl::FlashCall, [this] { ++calls; });
    }

    // The connection above captures this, so a started Material must stay at its address;
    // openPlayers() holds each one by pointer for that.
    std::unique_ptr<ViewerObject> container;
    int calls = 0;
};

// Each figure comes from a new player, destroyed on return, so one run does not find the player of
// the run before still open. Construction comes before the clock starts.
template<typename Player>
static double timeToFirstCall(const QString &movie, const QString &flashVars)
{
    Player player(movie, flashVars);
    return millisecondsToFirstCall(player);
}

// The growth of the whole process tree is divided evenly: from 300 to 500 MiB with 4 players gives
// 50 each. The vector must live until the second sample, as destroying it closes the players.
template<typename Player>
static double memoryPerPlayer(const QString &movie, const QString &flashVars, int count)
{
    const double before = processTreePss();
    const auto players = openPlayers<Player>(count, movie, flashVars);
    waitUntil([] { return false; }, 1000);   // let the helper processes settle
    return (processTreePss() - before) / count;
}

// QFile does not create missing folders, hence mkpath(). An existing file is truncated, which lets
// the second history replace the markbook of the first.
static bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

int main(int argc, char **argv)
{
    // Declared before the application object, so the folder is removed only after that object is
    // gone.
    QTemporaryDir home;
    prepareBenchProcess(home);
    QApplication app(argc, argv);
    // No main window here: the movies' navigation connections have no receiver.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 8;

    if (!ruffleInstalled())
        return 1;

    // A content folder with the one material, a pupil with a markbook.
    QDir::setCurrent(home.path());
    // Relative paths from here on lie in the temporary home, which has just become the current
    // directory.
    const QString folder = QStringLiteral("data/objects/%1").arg(QLatin1String(materialId));
    if (!writeFile(QStringLiteral("data/content.xml"),
                   QStringLiteral("<content><chapter id=\"1\" caption=\"Глава\" startpage=\"1\">"
                                  "<object id=\"%1\" caption=\"Проверка «Звуки»\" type=\"con\" path=\"\"/>"
                                  "</chapter></content>").arg(QLatin1String(materialId)).toUtf8())
        || !writeFile(folder + QStringLiteral("/normal.xml"),
                      "<object><media file=\"movie.swf\" printable=\"true\">param.xml</media></object>")
        || !writeCallingMovie(folder + QStringLiteral("/movie.swf")))
        return 1;
    pupilDir = QDir(home.filePath(QStringLiteral("pupils/Аня Б")));
    contentModel = new ContentModel(nullptr);
    // Absolute, because the bare page turns it into a file URL.
    const QString movie = QDir(folder).absoluteFilePath(QStringLiteral("movie.swf"));

    // A short history, and one of a pupil who has answered for years (1 MiB).
    QString longHistory = QStringLiteral("<answers>");
    // The size counts UTF-16 units, not bytes. It also numbers the answers, so no two are alike:
    // the first gets n="9", the length of "<answers>".
    while (longHistory.size() < 1024 * 1024)
        longHistory += QStringLiteral("<answer n=\"%1\" mark=\"0.5\">Ёжик &amp; «ёлка»</answer>").arg(longHistory.size());
    longHistory += QStringLiteral("</answers>");
    QString shortFlashVars;
    for (const QString &history : { QStringLiteral("<answers/>"), longHistory }) {
        QDomDocument markbook;
        QDomElement root = markbook.createElement(QStringLiteral("markbook"));
        QDomElement chapter = markbook.createElement(QStringLiteral("chapter"));
        QDomElement object = markbook.createElement(QStringLiteral("object"));
        object.setAttribute(QStringLiteral("id"), QLatin1String(materialId));
        object.setAttribute(QStringLiteral("mark"), QStringLiteral("0.5"));
        // As a text node the history has its own markup escaped, so it stays one string within the
        // object element instead of becoming child elements.
        object.appendChild(markbook.createTextNode(history));
        chapter.appendChild(object);
        root.appendChild(chapter);
        markbook.appendChild(root);
        if (!writeFile(pupilDir.filePath(QStringLiteral("markbook.xml")), markbook.toByteArray()))
            return 1;
        markbookModel = new MarkbookModel(nullptr);

        QString flashVars;
        {
            // A real material is opened just to read the variables its control was given, so that
            // the bare page can start with the same ones. The block closes it before the timing
            // begins.
            Material probe(movie, QString());
            probe.start();
            flashVars = probe.container->viewport()->findChild<FlashControl *>()->flashVars();
        }
        if (shortFlashVars.isEmpty())
            shortFlashVars = flashVars;

        // Warm up the web engine once for both.
        timeToFirstCall<BarePage>(movie, flashVars);
        timeToFirstCall<Material>(movie, flashVars);

        QVector<double> bare, material;
        // The two kinds take turns, so a slow drift in the machine's load falls on both rather
        // than on one.
        for (int i = 0; i < rounds; ++i) {
            bare.append(timeToFirstCall<BarePage>(movie, flashVars));
            material.append(timeToFirstCall<Material>(movie, flashVars));
        }
        const double bareStart = median(bare), materialStart = median(material);
        out << QStringLiteral("loadObject to the movie's first call, history of %1 characters, median of %2 (ms): "
                              "bare page %3, material %4 (x%5)\n")
                       .arg(history.size()).arg(rounds).arg(bareStart, 0, 'f', 1).arg(materialStart, 0, 'f', 1)
                       .arg(materialStart / bareStart, 0, 'f', 2);
        out.flush();
    }

    // Two counts separate shared cost from the cost of each movie. With 100 MiB shared and 20 per
    // movie, one open movie would show 120 and four would show 45 each.
    for (const int count : { 1, 4 }) {
        out << QStringLiteral("PSS per open movie with %1 open (MiB): bare page %2, material %3\n")
                       .arg(count)
                       .arg(memoryPerPlayer<BarePage>(movie, shortFlashVars, count), 0, 'f', 1)
                       .arg(memoryPerPlayer<Material>(movie, shortFlashVars, count), 0, 'f', 1);
        out.flush();
    }
    return 0;
}
