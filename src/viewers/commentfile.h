#ifndef COMMENTFILE_H
#define COMMENTFILE_H

#include <QStringList>

// A comment file or text material larger than this is not read.
const qint64 MaxCommentFileSize = 16 * 1024 * 1024;
// Nor a file of more comments: every comment is a tab, and a thousand tabs
// take a second to build (five thousand half a minute).
const int MaxComments = 1000;

// The pupil's comment file of a material, "comments/<id>.cmt" in the pupil's
// folder; empty for an id that is not a material name.
QString commentFilePath(const QString &materialId);

// The comments in the file, each the HTML of one comment tab, in order. A
// missing or empty file holds none. False, with no comments, when the file
// holds something that cannot be read as comments.
bool readCommentFile(const QString &path, QStringList *comments);

// An empty file: the pupil has no comments on the material yet.
bool createCommentFile(const QString &path);

// Rewrites the file with the comments; a file there that cannot be read is
// kept aside first, and nothing is written when that fails.
bool writeCommentFile(const QString &path, const QStringList &comments);

#endif // COMMENTFILE_H
