#ifndef READERWINDOW_H
#define READERWINDOW_H

#include "shell/globals.h"
#include "shell/startup.h"
#include "shell/windowmain.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QSize>

// The reader's main window on the content folder that is current, opened as
// the program opens it once `pupil` has signed in, and shown. The caller owns it.
inline WindowMain *openReaderWindow(const QString &pupil, const QSize &size)
{
    subjectTitle = QStringLiteral("Ведолика");
    applyStyleSheet(QStringLiteral("theme/style.qss"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    fillGroupTables();
    auto *window = new WindowMain(nullptr);
    pupilDir = QDir(perUserDataDirectory().filePath(QStringLiteral("pupils/") + pupil));
    pupilDir.mkpath(QStringLiteral("."));
    window->resize(size);
    window->initSheets();
    window->show();
    return window;
}

// A played movie has many colours; an empty player one or two.
inline bool showsMovie(QWidget *control)
{
    const QImage image = control->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() > 20;
}

#endif // READERWINDOW_H
