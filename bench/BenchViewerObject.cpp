// A one-movie material against a bare Ruffle page: time from loadObject to the
// movie's first call to the host, and memory per open material.
#include "flashbench.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "platform/webengineenvironment.h"
#include "shell/globals.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

static QTextStream out(stdout);

static const char materialId[] = "bench_movie";

// The player settings of the control and nothing else: the movie's call reaches
// a plain page function that counts in the title. The start-up variables are
// those the material's movie gets.
class BarePage
{
public:
    BarePage(const QString &movie, const QString &flashVars)
        : profile(new QWebEngineProfile)
        , view(new QWebEngineView)
        , movieUrl(QUrl::fromLocalFile(movie).toString(QUrl::FullyEncoded))
        , parameters(QString::fromUtf8(QJsonDocument(FlashControl::startParameters(flashVars)).toJson(QJsonDocument::Compact)))
    {
        profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        page = new QWebEnginePage(profile.get(), view.get());
        view->setPage(page);
        QObject::connect(page, &QWebEnginePage::titleChanged, [this](const QString &title) { calls = title.toInt(); });
        view->resize(400, 300);
        view->show();
    }
    ~BarePage() { view.reset(); }

    void start()
    {
        const QString html = QStringLiteral(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html, body { margin: 0; "
                "width: 100%; height: 100%; overflow: hidden; } ruffle-player { display: block; "
                "width: 100%; height: 100%; }</style><script>"
                "window.RufflePlayer = { config: { polyfills: false, autoplay: 'on', unmuteOverlay: 'hidden', "
                "splashScreen: false, openUrlMode: 'deny', warnOnUnsupportedContent: false, logLevel: 'error' } };"
                "let calls = 0; function hostCall() { document.title = String(++calls); }"
                "document.addEventListener('DOMContentLoaded', () => { const player = RufflePlayer.newest().createPlayer();"
                "  document.body.appendChild(player);"
                "  player.ruffle().load({ url: '%1', parameters: %2, backgroundColor: '#ffffff', allowScriptAccess: true }); });"
                "</script><script src=\"ruffle.js\"></script></head><body></body></html>")
                .arg(movieUrl, parameters);
        page->setHtml(html, QUrl::fromLocalFile(FlashControl::ruffleDirectory() + QStringLiteral("/bare.html")));
    }

    int calls = 0;

private:
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<QWebEngineView> view;
    QWebEnginePage *page = nullptr;
    QString movieUrl;
    QString parameters;
};

// A full material in its container, as the main window opens one.
class Material
{
public:
    Material(const QString &, const QString &)
        : container(new ViewerObject(0, nullptr))
    {
        container->resize(400, 300);
        container->show();
    }

    void start()
    {
        container->loadObject(QLatin1String(materialId));
        if (FlashControl *control = container->viewport()->findChild<FlashControl *>())
            QObject::connect(control, &FlashControl::FlashCall, [this] { ++calls; });
    }

    std::unique_ptr<ViewerObject> container;
    int calls = 0;
};

template<typename Player>
static double timeToFirstCall(const QString &movie, const QString &flashVars)
{
    Player player(movie, flashVars);
    return millisecondsUntil([&] { player.start(); }, [&] { return player.calls >= 1; });
}

template<typename Player>
static double memoryPerPlayer(const QString &movie, const QString &flashVars, int count)
{
    const double before = processTreePss();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < count; ++i) {
        players.emplace_back(new Player(movie, flashVars));
        Player &player = *players.back();
        millisecondsUntil([&] { player.start(); }, [&] { return player.calls >= 1; });
    }
    waitUntil([] { return false; }, 1000);   // let the helper processes settle
    return (processTreePss() - before) / count;
}

static bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    // No main window here: the movies' navigation connections have no receiver.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 8;

    if (FlashControl::ruffleDirectory().isEmpty()) {
        out << "Ruffle is missing: run npm ci\n";
        return 1;
    }

    // A content folder with the one material, a pupil with a markbook.
    QDir::setCurrent(home.path());
    const QString folder = QStringLiteral("data/objects/%1").arg(QLatin1String(materialId));
    if (!writeFile(QStringLiteral("data/content.xml"),
                   QStringLiteral("<content><chapter id=\"1\" caption=\"Глава\" startpage=\"1\">"
                                  "<object id=\"%1\" caption=\"Проверка «Звуки»\" type=\"con\" path=\"\"/>"
                                  "</chapter></content>").arg(QLatin1String(materialId)).toUtf8())
        || !writeFile(folder + QStringLiteral("/normal.xml"),
                      "<object><media file=\"movie.swf\" printable=\"true\">param.xml</media></object>")
        || !writeFile(QStringLiteral("pupils/Аня Б/markbook.xml"),
                      QStringLiteral("<markbook><chapter caption=\"Глава\"><object caption=\"Проверка\" mark=\"0.5\" "
                                     "id=\"%1\">&lt;answers/&gt;</object></chapter></markbook>")
                          .arg(QLatin1String(materialId)).toUtf8())
        || !writeCallingMovie(folder + QStringLiteral("/movie.swf")))
        return 1;
    pupilDir = QDir(home.filePath(QStringLiteral("pupils/Аня Б")));
    contentModel = new ContentModel(nullptr);
    markbookModel = new MarkbookModel(nullptr);

    const QString movie = QDir(folder).absoluteFilePath(QStringLiteral("movie.swf"));
    QString flashVars;
    {
        Material probe(movie, QString());
        probe.start();
        flashVars = probe.container->viewport()->findChild<FlashControl *>()->flashVars();
    }

    // Warm up the web engine once for both.
    timeToFirstCall<BarePage>(movie, flashVars);
    timeToFirstCall<Material>(movie, flashVars);

    QVector<double> bare, material;
    for (int i = 0; i < rounds; ++i) {
        bare.append(timeToFirstCall<BarePage>(movie, flashVars));
        material.append(timeToFirstCall<Material>(movie, flashVars));
    }
    const double bareStart = median(bare), materialStart = median(material);
    out << QStringLiteral("loadObject to the movie's first call, median of %1 (ms): bare page %2, material %3 (x%4)\n")
                   .arg(rounds).arg(bareStart, 0, 'f', 1).arg(materialStart, 0, 'f', 1)
                   .arg(materialStart / bareStart, 0, 'f', 2);
    out.flush();

    for (const int count : { 1, 4 }) {
        out << QStringLiteral("PSS per open movie with %1 open (MiB): bare page %2, material %3\n")
                       .arg(count)
                       .arg(memoryPerPlayer<BarePage>(movie, flashVars, count), 0, 'f', 1)
                       .arg(memoryPerPlayer<Material>(movie, flashVars, count), 0, 'f', 1);
        out.flush();
    }
    return 0;
}
