#include "sheets/textbookpages.h"

QDir textbookPageFolder(const QString &path)
{
    QDir folder(path);
    // "\?\?" keeps "??-" from reading as a trigraph.
    folder.setNameFilters({QStringLiteral("[0-9]\?\?-[0-9]\?\?.swf")});
    folder.setFilter(QDir::Files);
    folder.setSorting(QDir::Name);
    return folder;
}

// QDir reads its entries on the first count() or operator[] and keeps them.
const QDir textbookPages = textbookPageFolder(QDir(QDir::currentPath()).filePath(QStringLiteral("data/textbook")));
