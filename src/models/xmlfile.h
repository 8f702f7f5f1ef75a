#ifndef XMLFILE_H
#define XMLFILE_H

#include <QByteArray>
#include <QString>

class QDomDocument;
class QDomText;

// Deeper files are refused: the DOM parser slows sharply with depth and the
// readers recurse. Real files nest a handful of levels.
const int MaxXmlDepth = 256;

// Saves the document as UTF-8 without a declaration, indent 4, through
// QSaveFile: the earlier file is replaced only when everything was written.
bool writeXmlFile(const QDomDocument &document, const QString &path);

// A text child that reads back as written: Qt's reader drops text made only
// of white space, which a CDATA section keeps (a carriage return in it reads
// back as a line feed; XML has no way to keep one there).
QDomText textNodeFor(QDomDocument &document, const QString &text);

// Whether no element of the data nests deeper than maxDepth (the document
// element is depth 1). A cheap scan of the markup, stopping once it is too deep.
bool xmlDepthWithin(const QByteArray &data, int maxDepth);
// The same for a text already decoded.
bool xmlDepthWithin(const QString &text, int maxDepth);

// Whether XML 1.0 allows the character at all (even as a reference it may not
// stand for the others).
bool isXmlChar(char32_t c);

// Keeps a file that could not be read under "<name>.broken-<time stamp>",
// never over an earlier copy, so that a save does not destroy it. True when
// nothing is at path or the file was moved.
bool moveFileAside(const QString &path);

#endif // XMLFILE_H
