#include "samplegen.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

// Writes the sample "theme" and "data" folders into the folder given.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: samplegen <folder>\n";
        return 2;
    }
    QDir root(args.at(1));
    if (!root.mkpath(QStringLiteral(".")))
        return 1;
    // Content first: the page movies are drawn from the contents it writes.
    const bool ok = writeTheme(root) && writeContent(root) && writeMovieMaterials(root)
            && writeTextbookPages(root);
    return ok ? 0 : 1;
}
