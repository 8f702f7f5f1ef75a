/*
 * Makes a temporary directory the current one, so that relative paths such as theme/splitter.png
 * resolve inside it. Files and pictures are named relative to that directory, and pictures go
 * through one saving step that makes their folders and fails the test when the write fails. The
 * flat colours let a test tell from a pixel which region of a frame was drawn there. The earlier
 * current directory comes back when the fixture is destroyed, so it has to outlive the work that
 * reads its files.
 */
#ifndef SHELLFIXTURE_H
#define SHELLFIXTURE_H

// Shared by the shell's tests: a theme and content folder drawn in a
// temporary directory.

#include "testsupport.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// The nine regions of a frame picture, each drawn in its own colour.
enum FrameRegion { TopLeft, Top, TopRight, Left, Middle, Right, BottomLeft, Bottom, BottomRight };

// The index is row times three plus column, in FrameRegion's order: Bottom is 7 and gives
// 0xff800000. The region must be 0 to 8, as the table is read without a check.
inline QColor frameRegionColor(int region)
{
    static const QRgb colors[] = { 0xff100000, 0xff200000, 0xff300000, 0xff400000, 0xff500000,
                                   0xff600000, 0xff700000, 0xff800000, 0xff900000 };
    return QColor::fromRgb(colors[region]);
}

const QColor fixtureBodyColor(0, 0, 200);
const QColor fixtureCaptionPictureColor(0, 255, 0);

class ShellFixture
{
public:
    ShellFixture()
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
    }

    // Runs before dir is destroyed, so the temporary directory is no longer the current one when
    // it is removed.
    ~ShellFixture() { QDir::setCurrent(previous); }

    QString path() const { return dir.path(); }
    QString filePath(const QString &relative) const { return dir.filePath(relative); }

    // The leading :: picks the shared helper; without it the call would find this method again and
    // recurse without end.
    void writeFile(const QString &relative, const QByteArray &bytes) const { ::writeFile(filePath(relative), bytes); }

    // Saved as PNG whatever the name's suffix, so that colours stay exact.
    void writePicture(const QString &relative, const QSize &size, const QColor &color) const
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        savePicture(relative, image);
    }

    // A frame picture whose corners, edges and middle each have their region's colour.
    void writeFramePicture(const QString &relative, const QSize &size, int l, int t, int r, int b) const
    {
        QImage image(size, QImage::Format_ARGB32);
        QPainter painter(&image);
        // Margins 2, 35, 2, 2 on 120 by 80 give xs 0, 2, 118, 120 and ys 0, 35, 78, 80. The nine
        // cells cover the whole image, which starts uninitialised.
        const int xs[] = { 0, l, size.width() - r, size.width() };
        const int ys[] = { 0, t, size.height() - b, size.height() };
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                painter.fillRect(QRect(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1)),
                                 frameRegionColor(row * 3 + column));
        }
        painter.end();
        savePicture(relative, image);
    }

    // The pictures the shell's windows read.
    void writeTheme() const
    {
        writeFramePicture(QStringLiteral("theme/windows/auth/frame.png"), QSize(120, 80), 2, 35, 2, 2);
        writePicture(QStringLiteral("theme/windows/auth/bg_body.jpg"), QSize(60, 40), fixtureBodyColor);
        writeFramePicture(QStringLiteral("theme/windows/main/frame.png"), QSize(200, 150), 32, 32, 32, 32);
        writePicture(QStringLiteral("theme/windows/main/bg_body1.jpg"), QSize(300, 200), fixtureBodyColor);
        writePicture(QStringLiteral("theme/windows/main/bg_body2.jpg"), QSize(300, 200), fixtureBodyColor);
        writePicture(QStringLiteral("theme/windows/main/caption.png"), QSize(60, 12), fixtureCaptionPictureColor);
        writePicture(QStringLiteral("theme/splitter.png"), QSize(4, 20), Qt::gray);
        for (const char *size : { "big", "small" }) {
            for (const char *code : { "ani", "pra", "wrk", "rzv", "con", "slv", "igr" })
                writePicture(QStringLiteral("theme/other/icons/groups/%1/ico_%2.png").arg(size, code), QSize(70, 52),
                             Qt::darkCyan);
        }
        writePicture(QStringLiteral("theme/other/icons/folder_expanded.png"), QSize(16, 16), Qt::yellow);
        writePicture(QStringLiteral("theme/other/icons/folder_collapsed.png"), QSize(16, 16), Qt::yellow);
    }

private:
    void savePicture(const QString &relative, const QImage &image) const
    {
        QDir().mkpath(QFileInfo(filePath(relative)).absolutePath());
        // On failure QVERIFY marks the test failed but returns only from this method, so
        // writeTheme() would go on to its next picture.
        QVERIFY(image.save(filePath(relative), "PNG"));
    }

    QTemporaryDir dir;
    QString previous;
};

#endif // SHELLFIXTURE_H
