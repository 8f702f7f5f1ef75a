#include "samplegen.h"

#include "paintkit.h"
#include "theme.h"

#include <QDir>

bool writeTheme(const QDir &root)
{
    OutputFolder out(root);
    writeWindowPictures(out);
    writeIconPictures(out);
    writeSliderPictures(out);
    writeButtonPictures(out);
    // The reader takes the file as Latin-1 up to the first NUL byte.
    out.writeBytes(QStringLiteral("theme/style.qss"), styleSheet().toLatin1());
    return out.ok();
}
