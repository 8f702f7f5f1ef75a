#ifndef MATERIALEXPORT_H
#define MATERIALEXPORT_H

#include <QString>

// Whether a favourite material can be exported: games cannot, and the id must
// name one folder, as it names both the material's folder and the new one.
bool isExportable(const QString &group, const QString &id);

// Copies the material's files into a new folder named by its id inside folder:
// its plain files, an exercise's media and their style sheets, a test's
// templates, all side by side. Nothing happens when that folder exists, and
// nothing is ever overwritten; what cannot be copied is left out.
void exportMaterial(const QString &group, const QString &id, const QString &folder);

#endif // MATERIALEXPORT_H
