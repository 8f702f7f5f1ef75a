// A pupil's comment file through its reader and writer: whatever the file
// holds, a file nested deeper than the bound is refused, no more comments than
// the bound are read, an unreadable file is kept aside byte for byte before it
// is replaced, and the comments written read back as they were.

#include "fuzzsupport.h"

#include "shell/globals.h"
#include "viewers/commentfile.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    pupilDir = QDir(fuzzFolder().path());
    pupilDir.mkdir(QStringLiteral("comments"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = commentFilePath(QStringLiteral("text"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    writeWholeFile(path, input);

    QStringList comments{QStringLiteral("left over")};
    const bool readable = readCommentFile(path, &comments);
    FUZZ_CHECK(readable || comments.isEmpty(), QStringLiteral("an unreadable file gave comments"));
    FUZZ_CHECK(comments.size() <= MaxComments, QString::number(comments.size()));
    if (elementNesting(input) > MaxXmlDepth)
        FUZZ_CHECK(!readable, QStringLiteral("a file nested %1 deep was read").arg(elementNesting(input)));

    FUZZ_CHECK(writeCommentFile(path, comments), QStringLiteral("the comments were not saved"));
    checkKeptAside(QDir(QFileInfo(path).path()), QFileInfo(path).fileName(), !readable, input);

    QStringList expected;
    for (const QString &comment : std::as_const(comments))
        expected << withoutNonXml(comment);
    QStringList again;
    FUZZ_CHECK(readCommentFile(path, &again) && again == expected,
               QStringLiteral("written:\n%1\nexpected: %2\nread back: %3")
                   .arg(QString::fromUtf8(readWholeFile(path)), expected.join(QLatin1Char('|')),
                        again.join(QLatin1Char('|'))));
    return 0;
}
