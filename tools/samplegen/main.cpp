#include "paintkit.h"
#include "samplegen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// The help the build compiled goes beside "data" and "theme", where the reader opens it.
bool writeHelpFile(const QDir &root)
{
#ifdef SAMPLE_HELP_FILE
    QFile help(QStringLiteral(SAMPLE_HELP_FILE));
    if (!help.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "samplegen: cannot read " << help.fileName() << "\n";
        return false;
    }
    OutputFolder out(root);
    out.writeBytes(QStringLiteral("help.chm"), help.readAll());
    return out.ok();
#else
    Q_UNUSED(root);
    return true;
#endif
}

} // namespace

// Writes the sample "theme" and "data" folders and "help.chm" into the folder given.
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
            && writeTextbookPages(root) && writeHelpFile(root);
    return ok ? 0 : 1;
}
