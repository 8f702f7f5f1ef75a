/*
 * Turns the seed map into files: a key is a path below the folder given, its value the file's
 * bytes. The first failure ends the run with 1 and leaves the files already written.
 */
#include "fuzzseeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// Writes the fuzz targets' seed corpus into the folder given (tests/fuzz/corpus).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: fuzzseedgen <corpus folder>\n";
        return 2;
    }
    const QDir root(args.at(1));
    const QMap<QString, QByteArray> seeds = fuzzSeeds();
    for (auto it = seeds.cbegin(); it != seeds.cend(); ++it) {
        const QString path = root.filePath(it.key());
        QFile file(path);
        // The key's own folder must exist before open(). write() may only fill a buffer, so
        // flush() brings out a late failure.
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(it.value()) != it.value().size() || !file.flush()) {
            QTextStream(stderr) << "fuzzseedgen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
