/*
 * Builds the help project from the helpPages table: pictures first, then a page per row, then
 * toc.hhc, index.hhk and help.hhp, which are derived from the same table. Text passes through
 * ProjectWriter, which encodes it, while pictures go straight to its OutputFolder. A text that
 * cannot be encoded only sets a flag, so the run goes on and main() turns the flag into the exit
 * code; a keyword clash stops the run at once.
 */
#include "helppages.h"
#include "paintkit.h"
#include "theme.h"

#include <QCollator>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QMap>
#include <QStringEncoder>
#include <QTextStream>

// Writes the help's project into the folder given: its pages, the theme pictures
// they show, the table of contents, the index and "help.hhp", from which chmcmd
// compiles "help.chm". Help viewers read a Russian help in Windows-1251.

namespace {

class ProjectWriter
{
public:
    explicit ProjectWriter(const QDir &root) : out(root) {}

    void write(const QString &path, const QString &text)
    {
        // A new encoder for each call keeps hasError() about this text alone.
        QStringEncoder encoder("windows-1251");
        const QByteArray bytes = encoder(text);
        // One character outside the code page keeps the whole file from being written; later files
        // are still tried, so a single run reports them all.
        if (encoder.hasError()) {
            QTextStream(stderr) << "helpgen: " << path << " holds characters outside Windows-1251\n";
            encoded = false;
            return;
        }
        out.writeBytes(path, bytes);
    }

    // Public because main() hands it to the picture writers, whose output needs no text encoding.
    OutputFolder out;
    bool encoded = true;
};

// Has to name the same encoding as the encoder in write(), or viewers would show the Cyrillic text
// garbled.
const QString charset = QStringLiteral(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The name goes into a quoted attribute, so a quotation mark in it must be escaped. The file goes
// in as it is and must hold no markup characters.
QString sitemapEntry(const QString &name, const QString &file)
{
    return QStringLiteral("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"%1\">"
                          "<param name=\"Local\" value=\"%2\"></OBJECT>\n")
            .arg(name.toHtmlEscaped(), file);
}

QString page(const HelpPage &help)
{
    const QString title = text(help.title).toHtmlEscaped();
    // The title is escaped but the body is HTML already. All arguments are filled in one pass, so
    // a %1 inside a body stays as text.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                          "<html><head>%1\n<title>%2</title></head>\n<body>\n<h1>%2</h1>\n%3\n</body></html>\n")
            .arg(charset, title, text(help.body));
}

QString contents()
{
    // One flat list: a viewer shows it whole, without a folder to open first.
    QString entries;
    for (int i = 0; i < helpPageCount; ++i)
        entries += sitemapEntry(text(helpPages[i].title), text(helpPages[i].file));
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD>%1</HEAD><BODY>\n"
                          "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\"></OBJECT>\n"
                          "<UL>\n%2</UL>\n</BODY></HTML>\n")
            .arg(charset, entries);
}

// The keywords in Russian alphabetical order; false when two pages claim one.
bool keywordIndex(QString *hhk)
{
    QMap<QString, QString> files;
    for (int i = 0; i < helpPageCount; ++i) {
        // "a|b" gives two entries. An empty string still gives one empty entry, so two pages
        // without keywords would clash.
        for (const QString &keyword : text(helpPages[i].keywords).split(QLatin1Char('|'))) {
            if (files.contains(keyword)) {
                QTextStream(stderr) << "helpgen: the index entry " << keyword << " is on two pages\n";
                return false;
            }
            files.insert(keyword, text(helpPages[i].file));
        }
    }
    // The map sorts by code point, which puts Ё before А and ё after я; the Russian collator puts
    // them in their place beside Е.
    QStringList keywords = files.keys();
    QCollator collator{QLocale(QLocale::Russian)};
    std::sort(keywords.begin(), keywords.end(), collator);
    QString entries;
    for (const QString &keyword : keywords)
        entries += sitemapEntry(keyword, files.value(keyword));
    *hhk = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD>%1</HEAD><BODY>\n"
                          "<UL>\n%2</UL>\n</BODY></HTML>\n")
            .arg(charset, entries);
    return true;
}

QString project()
{
    QString files;
    for (int i = 0; i < helpPageCount; ++i)
        files += text(helpPages[i].file) + QLatin1Char('\n');
    // The file names here must match those main() writes. The default topic is row 0, so the table
    // needs at least one page.
    return QStringLiteral("[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=help.chm\n"
                          "Contents file=toc.hhc\nIndex file=index.hhk\nDefault topic=%1\n"
                          "Display compile progress=No\nLanguage=0x419 Russian\nTitle=%2\n\n[FILES]\n%3")
            .arg(text(helpPages[0].file), text(helpTitle), files);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: helpgen <folder>\n";
        return 2;
    }
    QDir root(args.at(1));
    if (!root.mkpath(QStringLiteral(".")))
        return 1;

    ProjectWriter writer(root);
    writeButtonPictures(writer.out);
    writeIconPictures(writer.out);
    for (int i = 0; i < helpPageCount; ++i)
        writer.write(text(helpPages[i].file), page(helpPages[i]));
    writer.write(QStringLiteral("toc.hhc"), contents());
    QString hhk;
    // A clash leaves the pages and toc.hhc in the folder but no index.hhk or help.hhp.
    if (!keywordIndex(&hhk))
        return 1;
    writer.write(QStringLiteral("index.hhk"), hhk);
    writer.write(QStringLiteral("help.hhp"), project());
    return writer.out.ok() && writer.encoded ? 0 : 1;
}
