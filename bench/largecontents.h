#ifndef LARGECONTENTS_H
#define LARGECONTENTS_H

#include <QString>

// A large contents file shared by the benchmarks: 100 top chapters of 4
// sub-chapters each (500 chapters), 25 materials in every sub-chapter (10,000).
const int topChapters = 100;
const int subChapters = 4;
const int materialsPerChapter = 25;

bool writeLargeContents(const QString &path);

#endif // LARGECONTENTS_H
