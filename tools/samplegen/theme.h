#ifndef THEME_H
#define THEME_H

#include <QString>

class OutputFolder;

// The parts of the theme folder, each written by its own file.
void writeWindowPictures(OutputFolder &out);
void writeIconPictures(OutputFolder &out);
void writeSliderPictures(OutputFolder &out);
void writeButtonPictures(OutputFolder &out);

// Style rules that give every text-less push button its pictures, by object name.
QString buttonStyleRules();
// The whole application style sheet, pure ASCII.
QString styleSheet();

#endif // THEME_H
