#ifndef STARTUP_H
#define STARTUP_H

#include <QDir>
#include <QString>

// The folder that holds "nivelta": "Application Data" under the home folder on
// Windows, the platform's data location elsewhere.
QString userDataBasePath();

// The per-user data directory "nivelta/<subjectTitle>/<grade>" below that folder.
QDir perUserDataDirectory();

// Applies the style sheet file: its bytes up to the first NUL, as Latin-1.
void applyStyleSheet(const QString &path);

// Fills groupCaptions, groupBigIcons and groupSmallIcons from the current directory.
void fillGroupTables();

// Rewrites "flash.cfg" from firstScreenVisible and flashConfigSpare.
void writeFlashConfig();

// From now on a pupil's file that cannot be saved is shown to the pupil, once per
// file, as soon as the event loop runs.
void installSaveFailureMessage();

// Shows the files not shown yet; after the main loop, once the windows are gone.
void showSaveFailures();

#endif // STARTUP_H
