// A movie's request, as the Flash control delivers it, through the Flash
// viewer of a test to the pupil's markbook: a result the viewer reports is on
// disk at once and reads back as reported (less the characters XML 1.0 cannot
// hold); any other request leaves the markbook file as it was; no request
// makes or changes a file anywhere else.

#include "fuzzsupport.h"

#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "viewers/viewerflash.h"
#include "viewers/viewerobject.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>

namespace {

const QString materialId = QStringLiteral("test_a");

ViewerObject *material;
FlashControl *control;
bool reported;
QString reportedMark;
QString reportedHistory;

// Every file below the fuzz folder with a digest of its bytes.
QMap<QString, QByteArray> filesBelow(const QString &path)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(file, QCryptographicHash::hash(readWholeFile(file), QCryptographicHash::Md5));
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    QDir folder(fuzzFolder().path());
    folder.mkpath(QStringLiteral("content/data/objects/test_a"));
    folder.mkpath(QStringLiteral("pupil"));
    const QString objects = folder.filePath(QStringLiteral("content/data/objects/test_a/"));
    writeWholeFile(objects + QStringLiteral("normal.xml"), "<object><media file=\"movie.swf\"/></object>");
    writeWholeFile(objects + QStringLiteral("movie.swf"), "FWS");

    pupilDir = QDir(folder.filePath(QStringLiteral("pupil")));
    flashConfigFile.setFileName(pupilDir.filePath(QStringLiteral("flash.cfg")));
    writeWholeFile(pupilDir.filePath(QStringLiteral("markbook.xml")),
                   "<markbook><chapter caption=\"Звуки\"><object caption=\"Проверка\" mark=\"-1.0\" id=\"test_a\"/>"
                   "</chapter></markbook>");
    markbookModel = new MarkbookModel(nullptr);

    FlashControl::setPlayerEnabled(false);
    material = new ViewerObject(0, nullptr);
    // The material is read from the current folder; libFuzzer's paths are relative to the starting one.
    const QString start = QDir::currentPath();
    QDir::setCurrent(folder.filePath(QStringLiteral("content")));
    material->loadObject(materialId);
    QDir::setCurrent(start);
    auto *viewer = material->findChild<ViewerFlash *>();
    control = viewer ? viewer->findChild<FlashControl *>() : nullptr;
    if (!control)
        fuzzFailure("the test's movie has a Flash control", QString(), __FILE__, __LINE__);
    QObject::connect(viewer, &ViewerFlash::test, [](const QString &mark, QString &history) {
        reported = true;
        reportedMark = mark;
        reportedHistory = history;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markbookPath = pupilDir.filePath(QStringLiteral("markbook.xml"));
    const QMap<QString, QByteArray> before = filesBelow(fuzzFolder().path());
    reported = false;

    emit control->FlashCall(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    QCoreApplication::sendPostedEvents();

    QMap<QString, QByteArray> after = filesBelow(fuzzFolder().path());
    if (reported) {
        MarkbookModel markbook(nullptr);
        const TreeItem *result = markbook.findById(materialId, markbook.rootItem);
        FUZZ_CHECK(result, QString::fromUtf8(readWholeFile(markbookPath)));
        const QString history = MarkbookModel::boundedHistory(reportedHistory, materialId);
        FUZZ_CHECK(result->itemData.value(1) == QVariant(withoutNonXml(reportedMark))
                       && result->itemData.value(4) == QVariant(withoutNonXml(history)),
                   QStringLiteral("reported [%1] [%2]\nread back [%3] [%4]")
                       .arg(reportedMark, reportedHistory, result->itemData.value(1).toString(),
                            result->itemData.value(4).toString()));
        after.insert(markbookPath, before.value(markbookPath));
    }
    // The first-screen flag may change; it is the pupil's own file.
    after.insert(flashConfigFile.fileName(), before.value(flashConfigFile.fileName()));
    if (!before.contains(flashConfigFile.fileName()))
        after.remove(flashConfigFile.fileName());
    FUZZ_CHECK(after == before, QStringList(after.keys()).join(QLatin1Char('\n')));
    return 0;
}
