#ifndef TEXTBOOKPAGES_H
#define TEXTBOOKPAGES_H

#include <QDir>

// The page movies of the textbook, "data/textbook" below the current directory
// at start. The folder is listed on first use and that listing is kept for the
// whole run: page n (0-based) is entry n.
extern const QDir textbookPages;

// The listing rule over any folder: plain files named like "004-005.swf"
// (letter case ignored), in file name order.
QDir textbookPageFolder(const QString &path);

#endif // TEXTBOOKPAGES_H
