#ifndef PREVIEWCAPTION_H
#define PREVIEWCAPTION_H

#include <QList>

class QLabel;
class QPushButton;
class QString;
class QWidget;

// The bar above a material's preview, "label_caption": the label "label_hdr",
// returned in `header`, then the buttons aligned to the top, then 5 pixels.
QLabel *newPreviewCaption(QWidget *parent, QLabel **header, const QList<QPushButton *> &buttons);

// A button for that bar, without text: the style sheet draws it by its object
// name. Disabled until a material is selected.
QPushButton *newPreviewCaptionButton(const char *objectName, const QString &toolTip);

// Two spaces and the caption, elided once to the header's width now.
void showPreviewCaption(QLabel *header, const QString &caption);

#endif // PREVIEWCAPTION_H
