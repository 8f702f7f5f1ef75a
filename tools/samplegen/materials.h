#ifndef MATERIALS_H
#define MATERIALS_H

#include <QImage>
#include <QString>

class OutputFolder;

// Folders of the materials that are no movies: description, preview and media.
void writeTextMaterials(OutputFolder &out);

// Pictures of those materials, and the contents window's picture.
QImage contentsPicture();
QImage vowelsTable();
QImage singingVowels();
QImage stressCards();
QImage stressMark();  // a small card shown inside the text about stress
QImage objectPicture(int which);  // 0 cat, 1 ball, 2 apple, 3 house
QImage actionsWorksheet();
QImage punctuationWorksheet();
QImage parkScene();
QImage dictionaryCards();
QImage letterMaze();

#endif // MATERIALS_H
