/*
 * Couples a page viewer to a slider that holds the position. The page buttons change the slider's
 * value, the slider answers with pageChanged, and that loads the new file into the viewer. Hotspot
 * clicks take a separate path: the viewer's request text is reduced to an id, which the main
 * window opens.
 */
#include "sheets/sheettextbook.h"

#include "platform/flashinvoke.h"
#include "sheets/shellslider.h"
#include "shell/globals.h"
#include "shell/windowmain.h"
#include "viewers/viewerpage.h"

#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>

SheetTextbook::SheetTextbook(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *prevButton = new QPushButton(this);
    prevButton->setObjectName(QStringLiteral("button_prev"));
    prevButton->setFixedSize(80, 116);
    prevButton->setToolTip(tr("Предыдущая страница"));
    connect(prevButton, &QPushButton::clicked, this, &SheetTextbook::clickPrev);

    auto *nextButton = new QPushButton(this);
    nextButton->setObjectName(QStringLiteral("button_next"));
    nextButton->setFixedSize(80, 116);
    nextButton->setToolTip(tr("Следующая страница"));
    connect(nextButton, &QPushButton::clicked, this, &SheetTextbook::clickNext);

    auto *contentButton = new QPushButton(this);
    contentButton->setObjectName(QStringLiteral("button_content"));
    contentButton->setFixedSize(78, 66);
    contentButton->setToolTip(tr("Оглавление"));
    // The receiver is the global mainWindow, so it must be set before this page is built.
    connect(contentButton, &QPushButton::clicked, mainWindow, &WindowMain::showContent);

    viewer = new ViewerPage(this);
    connect(viewer, &ViewerPage::selectedHitzone, this, &SheetTextbook::showMaterials);

    slider = new ShellSlider(this);
    connect(slider, &ShellSlider::pageChanged, this, &SheetTextbook::pageChanged);

    grid->addWidget(prevButton, 0, 0, 1, 1, Qt::AlignLeft);
    grid->addWidget(viewer, 0, 1, 1, 2);
    grid->addWidget(nextButton, 0, 3, 1, 1, Qt::AlignRight);
    grid->addWidget(contentButton, 1, 0, 1, 2, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(slider, 1, 2, 1, 2);
    grid->setColumnMinimumWidth(0, 50);
    grid->setColumnMinimumWidth(3, 50);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 10);
    grid->setRowStretch(0, 1);

    // The slider was built before its signal was connected and starts at value 0 without a change,
    // so the first page is loaded by hand.
    viewer->setMovie(slider->pagePath());
}

void SheetTextbook::showMaterials(QString xml)
{
    qDebug("\"%s\"", qUtf8Printable(xml));

    // A quick second click reaches the page after its first has opened a
    // frame over it; under the ActiveX control the frame would have caught it.
    const auto *sheet = qobject_cast<QStackedWidget *>(parentWidget());
    if (sheet && sheet->currentWidget() != this)
        return;

    QString id;
    // The id is the first string in the request; a request without one opens nothing.
    if (!FlashInvoke::firstString(xml, &id))
        return;
    mainWindow->createWidgetInSheet(id);
}

void SheetTextbook::clickPrev()
{
    // QSlider keeps the value in range: on the first page -1 becomes 0, which is no change, so no
    // signal follows and the page is not reloaded.
    slider->setValue(slider->value() - 1);
}

void SheetTextbook::clickNext()
{
    slider->setValue(slider->value() + 1);
}

// The path refers to a local variable of the slider's emitting method, so this must stay a direct
// call and must not keep the reference.
void SheetTextbook::pageChanged(QString &pathname)
{
    viewer->setMovie(pathname);
}
