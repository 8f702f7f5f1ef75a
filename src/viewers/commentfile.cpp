/*
 * Stores the comments of a material as an XML file: a "comments" root with one "comment" element
 * for each tab, its HTML kept as text. Reading checks size, nesting depth, root name, number of
 * comments and each comment's layout cost, and takes the whole file or nothing. Writing depends on
 * that verdict, since a file that reading refuses is moved aside before the new one takes its
 * place.
 */
#include "viewers/commentfile.h"

#include "models/atomicwrite.h"
#include "models/xmlfile.h"
#include "shell/globals.h"
#include "shell/pupilfiles.h"
#include "viewers/richtextbounds.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// Pupils made before the folder existed get it with their first comment.
void makeCommentFolder(const QString &path)
{
    const QFileInfo info(path);
    // mkdir() makes one level only, so the pupil's own folder must exist already.
    if (!info.dir().exists())
        QDir().mkdir(info.path());
}

} // namespace

QString commentFilePath(const QString &materialId)
{
    if (!isSingleFolderName(materialId))
        return QString();
    // Built from pupilDir on each call, so the path follows the pupil signed in at that moment.
    return pupilDir.filePath(QStringLiteral("comments/%1.cmt").arg(materialId));
}

bool readCommentFile(const QString &path, QStringList *comments)
{
    comments->clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return true;
    // A pipe or device would block or never end.
    if (!info.isFile() || info.size() > MaxCommentFileSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The open file's own size, so that a small file needs no buffer of the bound's size.
    const QByteArray data = file.read(qMin(file.size(), MaxCommentFileSize) + 1);
    // Nothing read from a file that has a size is a failed read, not an empty list; taking it as
    // empty would let the next save overwrite the comments.
    if (data.isEmpty())
        return info.size() == 0;
    if (data.size() > MaxCommentFileSize)
        return false;

    QDomDocument document;
    // The depth is checked on the raw bytes, before the parser builds a tree from them.
    if (!xmlDepthWithin(data, MaxXmlDepth) || !document.setContent(data, true))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("comments"))
        return false;
    // Collected apart from the result, so that a refusal halfway leaves the caller's list empty.
    QStringList read;
    for (QDomElement comment = root.firstChildElement(QStringLiteral("comment")); !comment.isNull();
         comment = comment.nextSiblingElement(QStringLiteral("comment"))) {
        const QString html = comment.text();
        // The 1000th comment is still taken; one more refuses the file instead of cutting it
        // short, so that no comment is dropped unnoticed by the next save.
        if (read.size() == MaxComments || !richTextWithinBounds(html))
            return false;
        read << html;
    }
    *comments = read;
    return true;
}

bool createCommentFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    makeCommentFolder(path);
    // Zero bytes are enough, as readCommentFile() takes them for no comments.
    return writeFileAtomically(path, QByteArray());
}

bool writeCommentFile(const QString &path, const QStringList &comments)
{
    if (path.isEmpty())
        return false;
    QStringList earlier;
    // Only the verdict counts, not what was read. A missing file reads as true, so nothing is
    // moved for a first save.
    if (!readCommentFile(path, &earlier) && !moveFileAside(path)) {
        reportWriteFailure(path);
        return false;
    }
    makeCommentFolder(path);

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("comments"));
    document.appendChild(root);
    for (const QString &html : comments) {
        QDomElement comment = document.createElement(QStringLiteral("comment"));
        comment.appendChild(textNodeFor(document, html));
        root.appendChild(comment);
    }
    return writeXmlFile(document, path);
}
