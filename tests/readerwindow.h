#ifndef READERWINDOW_H
#define READERWINDOW_H

#include "models/markbookmodel.h"
#include "sheets/sheetmarkbook.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "shell/windowmain.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QTabBar>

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

// The widget's middle, where a click hits it, in the window's coordinates.
inline QPoint centreIn(QWidget *window, QWidget *widget)
{
    return widget->mapTo(window, widget->rect().center());
}

// Shows the markbook tab; the middle of the row of that caption there, in the
// window's coordinates, or a null point when there is none.
inline QPoint showMarkbookRow(WindowMain *window, const QString &caption)
{
    window->findChild<QTabBar *>(QStringLiteral("tabbar_main"))->setCurrentIndex(3);
    QCoreApplication::processEvents();
    auto *markbook = window->findChild<SheetMarkbook *>();
    const QModelIndexList rows = markbookModel->match(markbookModel->index(0, 0), Qt::DisplayRole, caption, 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    if (rows.isEmpty())
        return QPoint();
    return markbook->viewport()->mapTo(window, markbook->visualRect(rows.first()).center());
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
