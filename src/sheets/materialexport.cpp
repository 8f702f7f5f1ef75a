/*
 * Copies a favourite material out of the data folder into a folder the user chose.
 * exportMaterial() checks the id, makes the new folder and copies the plain files first; by group
 * it then adds the media named in normal.xml or the shared templates. Each copy goes through
 * copyInto(), which is told the folder it may read from.
 */
#include "sheets/materialexport.h"

#include "shell/pupilfiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// The test templates a test needs beside it, in the order they are copied.
const char *const templateFiles[] = {"testContener.swf", "test_character1.swf", "choiceAnswer.swf",
                                     "connectionLines.swf", "dragToColumns.swf", "dragWord.swf",
                                     "selectWord.swf", "writeWord.swf"};

// Copies the file under its own name when it is a plain file that lies, links
// resolved, inside the folder the export may read. QFile::copy never
// overwrites, so the first file copied under a name stays.
void copyInto(const QString &path, const QDir &target, const QString &readable)
{
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    // The slash keeps neighbours out: a readable folder ending in /12 does not admit a file below
    // /123. A missing file has an empty canonical path and fails as well.
    if (file.isFile() && !readable.isEmpty() && real.startsWith(readable + QLatin1Char('/')))
        QFile::copy(real, target.filePath(file.fileName()));
}

void copyMedia(const QDir &source, const QDir &target, const QString &readable)
{
    QFile file(source.filePath(QStringLiteral("normal.xml")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    // Without a readable normal.xml, or with another root element, the export simply goes on
    // without media.
    if (!document.setContent(&file, true))
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("object"))
        return;
    for (QDomElement media = root.firstChildElement(QStringLiteral("media")); !media.isNull();
         media = media.nextSiblingElement(QStringLiteral("media"))) {
        const QString path = source.filePath(media.attribute(QStringLiteral("file")));
        copyInto(path, target, readable);
        // Media from one folder ask for the same style sheet again; the repeated copy fails
        // harmlessly because the first is already there.
        copyInto(QFileInfo(path).dir().filePath(QStringLiteral("style.css")), target, readable);
    }
}

void copyTemplates(const QDir &target)
{
    const QDir templates(QDir::currentPath() + QStringLiteral("/data/templates"));
    // Templates lie outside the material's folder, so they get a readable folder of their own.
    const QString readable = QFileInfo(templates.path()).canonicalFilePath();
    for (const char *name : templateFiles)
        copyInto(templates.filePath(QLatin1String(name)), target, readable);
}

} // namespace

bool isExportable(const QString &group, const QString &id)
{
    return group != QLatin1String("gme") && isSingleFolderName(id);
}

void exportMaterial(const QString &group, const QString &id, const QString &folder)
{
    if (!isExportable(group, id))
        return;
    const QDir source(QDir::currentPath() + QStringLiteral("/data/objects/") + id);
    const QStringList files = source.entryList(QDir::Files);
    QDir target(folder);
    // mkdir fails when the folder exists, which ends the export before anything is copied.
    if (!target.mkdir(id) || !target.cd(id))
        return;

    // copyInto() compares resolved paths, so the folder must be resolved too.
    const QString readable = QFileInfo(source.path()).canonicalFilePath();
    for (const QString &name : files)
        copyInto(source.filePath(name), target, readable);
    if (group == QLatin1String("pra"))
        copyMedia(source, target, readable);
    else if (group == QLatin1String("con"))
        copyTemplates(target);
}
