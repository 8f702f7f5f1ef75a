#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// What the fuzz targets share: one application for the whole run, a home and a
// working folder of their own on a memory file system, and property checks
// that end the run as a crash, so that libFuzzer keeps the input.

#include "temporaryhome.h"

#include "models/treeitem.h"
#include "models/xmlfile.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

// A folder that lives as long as the run, on /dev/shm where there is one: the
// writers sync every file, which a memory file system does at once. The fuzz
// runner names a folder of its own, which it removes after a crash.
inline QTemporaryDir &fuzzFolder()
{
    QString parent = qEnvironmentVariable("READER_FUZZ_TMPDIR");
    if (parent.isEmpty())
        parent = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir folder(parent + QStringLiteral("/reader-fuzz-XXXXXX"));
    return folder;
}

[[noreturn]] inline void fuzzFailure(const char *condition, const QString &detail, const char *file, int line)
{
    std::fprintf(stderr, "\nproperty failed at %s:%d: %s\n%s\n", file, line, condition, qPrintable(detail));
    fuzzFolder().remove();
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                   \
    do {                                                                \
        if (!(condition))                                               \
            fuzzFailure(#condition, (detail), __FILE__, __LINE__);      \
    } while (false)

// The offscreen application, with HOME and the XDG folders inside the fuzz folder.
inline void startFuzzApplication()
{
    if (!fuzzFolder().isValid())
        std::abort();
    useTemporaryHome(fuzzFolder());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // Lives until exit: leaks are looked for after each input, not at exit.
    new QApplication(argc, argv);
    // Warnings about refused input are expected by the thousand.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
}

inline void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzzFailure("the input was written", path, __FILE__, __LINE__);
}

inline QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A model that could not read its file keeps it aside, byte for byte, before
// its first save replaces it; the copy is removed here for the next input.
inline void checkKeptAside(const QDir &folder, const QString &name, bool unreadable, const QByteArray &input)
{
    const QStringList kept = folder.entryList({name + QStringLiteral(".broken-*")}, QDir::Files);
    FUZZ_CHECK(kept.size() == (unreadable ? 1 : 0), kept.join(QLatin1Char(' ')));
    for (const QString &copy : kept) {
        FUZZ_CHECK(readWholeFile(folder.filePath(copy)) == input, QStringLiteral("the kept copy differs"));
        QFile::remove(folder.filePath(copy));
    }
}

// How deep the elements of a well-formed document nest (its element is depth
// 1), or -1 when it is not well-formed; found by Qt's stream reader, which the
// readers' depth bound does not use.
inline int elementNesting(const QByteArray &data)
{
    QXmlStreamReader reader(data);
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            deepest = qMax(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return reader.hasError() ? -1 : deepest;
}

// Whether XML 1.0 can hold the character at all (as itself or as a reference).
inline bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text less the characters XML 1.0 cannot hold: what survives a file.
inline QString withoutNonXml(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
        } else if (!c.isSurrogate() && isXmlCharacter(c.unicode())) {
            result += c;
        }
    }
    return result;
}

// A tree as text, one line per node: depth, kind and cells, for comparing two trees.
inline void describeTree(const TreeItem *item, int depth, QString &out)
{
    out += QString::number(depth) + QLatin1Char(' ') + QString::number(item->kind);
    for (const QVariant &cell : item->itemData)
        out += QStringLiteral(" [") + cell.toString() + QLatin1Char(']');
    out += QLatin1Char('\n');
    for (const TreeItem *child : item->childItems)
        describeTree(child, depth + 1, out);
}

// Every child points back at its parent, and the tree is no deeper than maxDepth below item.
inline bool isSoundTreeOf(const TreeItem *item, int maxDepth)
{
    if (maxDepth < 0)
        return false;
    for (const TreeItem *child : item->childItems) {
        if (!child || child->parentItem != item || !isSoundTreeOf(child, maxDepth - 1))
            return false;
    }
    return true;
}

// The same for a model's root, which stands for the document element: its
// nodes lie one level less deep than their elements.
inline bool isSoundTree(const TreeItem *root)
{
    return isSoundTreeOf(root, MaxXmlDepth - 1);
}

inline bool holdsNode(const TreeItem *item, const TreeItem *node)
{
    if (item == node)
        return true;
    for (const TreeItem *child : item->childItems) {
        if (holdsNode(child, node))
            return true;
    }
    return false;
}

#endif // FUZZSUPPORT_H
