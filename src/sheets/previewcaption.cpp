/*
 * Builds the bar above a preview and fills in its text. Buttons are made first with
 * newPreviewCaptionButton(), then handed to newPreviewCaption(), and showPreviewCaption() writes
 * into the header label that call returned.
 */
#include "sheets/previewcaption.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel *captionLabel(QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

QLabel *newPreviewCaption(QWidget *parent, QLabel **header, const QList<QPushButton *> &buttons)
{
    QLabel *caption = captionLabel(parent, "label_caption");
    // The outer label has no text of its own; it serves as the container for the header and the
    // buttons.
    auto *layout = new QHBoxLayout(caption);
    layout->setContentsMargins(0, 0, 0, 0);
    *header = captionLabel(caption, "label_hdr");
    layout->addWidget(*header, 0);
    for (QPushButton *button : buttons)
        layout->addWidget(button, 0, Qt::AlignTop);
    layout->addSpacing(5);
    return caption;
}

QPushButton *newPreviewCaptionButton(const char *objectName, const QString &toolTip)
{
    // It has no parent until newPreviewCaption() puts it into the layout, which hands it to the
    // bar.
    auto *button = new QPushButton;
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(18, 24);
    button->setToolTip(toolTip);
    button->setEnabled(false);
    return button;
}

void showPreviewCaption(QLabel *header, const QString &caption)
{
    // The width is read at this moment, so a later resize does not shorten or restore the text.
    header->setText(header->fontMetrics().elidedText(QStringLiteral("  %1").arg(caption), Qt::ElideRight,
                                                     header->width()));
}
