#include "viewers/commentdocument.h"

#include "viewers/commentfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

CommentDocument::CommentDocument(const QString &folder, QObject *parent)
    : QTextDocument(parent)
    , folder(folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath())
{
    if (!folder.isEmpty())
        setBaseUrl(QUrl::fromLocalFile(QDir(folder).absolutePath() + QLatin1Char('/')));
}

QVariant CommentDocument::loadResource(int type, const QUrl &name)
{
    QByteArray bytes;
    // The canonical path: a link inside the folder may point out of it.
    const QString path = name.isLocalFile() ? QFileInfo(name.toLocalFile()).canonicalFilePath() : QString();
    if (!folder.isEmpty() && path.startsWith(folder + QLatin1Char('/')) && QFileInfo(path).isFile()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(MaxCommentFileSize + 1);
        if (bytes.size() > MaxCommentFileSize)
            bytes.clear();
    }

    QVariant resource = bytes;
    if (type == QTextDocument::ImageResource) {
        // Never a null picture: the image handler would then load the name
        // itself, from wherever it points.
        QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        resource = image;
    }
    addResource(type, name, resource);
    return resource;
}
