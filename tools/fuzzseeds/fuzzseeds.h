#ifndef FUZZSEEDS_H
#define FUZZSEEDS_H

#include <QByteArray>
#include <QMap>
#include <QString>

// The seed corpus of the fuzz targets: for each target folder ("FuzzMarkbook")
// and file name, the file's bytes. Together the files of a target hold every
// element kind its format knows, a few it does not, and the depth bound on
// both sides, so that mutations reach the reader's every branch: Qt's parser
// itself carries no coverage.
QMap<QString, QByteArray> fuzzSeeds();

#endif // FUZZSEEDS_H
