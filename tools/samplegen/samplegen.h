#ifndef SAMPLEGEN_H
#define SAMPLEGEN_H

class QDir;

// Each writer fills its part of a sample content folder (the one that holds
// "theme" and "data") and returns false when a file could not be written.
bool writeTheme(const QDir &root);
bool writeContent(const QDir &root);
bool writeMovieMaterials(const QDir &root);
bool writeTextbookPages(const QDir &root);

#endif // SAMPLEGEN_H
