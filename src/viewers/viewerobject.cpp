#include "viewers/viewerobject.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/webprofiles.h"
#include "sheets/windowfavorites.h"
#include "shell/globals.h"
#include "shell/pupilfiles.h"
#include "shell/windowmain.h"
#include "viewers/commentfile.h"
#include "viewers/printjob.h"
#include "viewers/viewercomments.h"
#include "viewers/viewerflash.h"
#include "viewers/viewerimage.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The last description that did not parse, shared by every container.
QString parseErrorMessage;
int parseErrorLine = 0;
int parseErrorColumn = 0;

// Grid numbers from a material file are kept to what a material can use: a
// huge row, column, span or stretch overflows or exhausts the layout.
const int maxGridNumber = 100;

int gridNumber(const QDomElement &media, const QString &name, const QString &fallback)
{
    return qMin(media.attribute(name, fallback).toInt(), maxGridNumber);
}

// A negative grid cell would corrupt the layout; it reads as 0, as a text
// that is no number does.
int gridCell(const QDomElement &media, const QString &name)
{
    return qMax(0, gridNumber(media, name, QStringLiteral("0")));
}

} // namespace

ViewerObject::ViewerObject(int mode, QWidget *parent)
    : QScrollArea(parent)
    , printable(false)
    , mode(mode)
    , holds(0)
{
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
}

ViewerObject::~ViewerObject()
{
    // The views go after this, and a running print must not call back into a
    // container that is being destroyed.
    if (printJob)
        printJob->disconnect(this);
}

bool ViewerObject::isBusy() const
{
    return holds > 0;
}

void ViewerObject::hold()
{
    ++holds;
}

void ViewerObject::release()
{
    if (--holds == 0)
        emit idle();
}

void ViewerObject::loadObject(const QString &id)
{
    materialId = id;
    // A material id names one folder below "data/objects": nothing that could lead elsewhere.
    if (!isSingleFolderName(id))
        return;

    QDir folder(QDir::currentPath());
    if (!folder.cd(QStringLiteral("data/objects/%1").arg(id)))
        return;
    QString path = folder.filePath(QStringLiteral("normal.xml"));
    if (!QFileInfo::exists(path))
        return;
    if (mode == 1 && folder.exists(QStringLiteral("preview.xml")))
        path = folder.filePath(QStringLiteral("preview.xml"));

    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QDomDocument document;
    if (!document.setContent(&file, true, &parseErrorMessage, &parseErrorLine, &parseErrorColumn)) {
        QMessageBox::warning(this, tr("DOM Parser"),
                             tr("Parse error at line %1, column %2:\n%3")
                                 .arg(parseErrorLine)
                                 .arg(parseErrorColumn)
                                 .arg(parseErrorMessage));
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("object"))
        return;

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);

    for (QDomElement media = root.firstChildElement(); !media.isNull(); media = media.nextSiblingElement()) {
        if (media.tagName() != QLatin1String("media"))
            continue;
        const QString mediaFile = folder.filePath(media.attribute(QStringLiteral("file")));
        const QString suffix = QFileInfo(mediaFile).suffix();

        QWidget *viewer = nullptr;
        if (suffix == QLatin1String("swf"))
            viewer = createMovie(media, mediaFile, folder);
        else if (suffix == QLatin1String("htm"))
            viewer = createWebView(mediaFile);
        else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("png"))
            viewer = createImage(mediaFile);
        else if (suffix == QLatin1String("html"))
            viewer = createComments(media, mediaFile);
        if (!viewer)
            continue;

        if (media.attribute(QStringLiteral("printable"), QStringLiteral("false")) == QLatin1String("true"))
            printable = true;

        const int row = gridCell(media, QStringLiteral("row"));
        const int col = gridCell(media, QStringLiteral("col"));
        const int colspan = gridNumber(media, QStringLiteral("colspan"), QStringLiteral("1"));
        const int rowspan = gridNumber(media, QStringLiteral("rowspan"), QStringLiteral("1"));
        grid->addWidget(viewer, row, col, rowspan, colspan);

        const int rowsf = gridNumber(media, QStringLiteral("rowsf"), QStringLiteral("1"));
        const int colsf = gridNumber(media, QStringLiteral("colsf"), QStringLiteral("1"));
        if (grid->rowStretch(row) < rowsf)
            grid->setRowStretch(row, rowsf);
        if (grid->columnStretch(col) < colsf)
            grid->setColumnStretch(col, colsf);
    }

    auto *holder = new QWidget(this);
    holder->setLayout(grid);
    setViewport(holder);
}

QWidget *ViewerObject::createMovie(const QDomElement &media, const QString &file, const QDir &folder)
{
    const QString text = media.text();
    const QString param = text.isEmpty() ? QString() : QDir::toNativeSeparators(folder.filePath(text));

    QString caption;
    QString type;
    if (TreeItem *item = contentModel ? contentModel->findById(materialId, contentModel->rootItem) : nullptr) {
        caption = item->itemData.value(0).toString();
        type = item->itemData.value(1).toString();
    }

    auto *flash = new ViewerFlash(this);
    const QString movie = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).canonicalFilePath()));
    flash->loadMovie(movie, param, materialId, type, caption, QStringLiteral("#ffffff"));

    connect(flash, &ViewerFlash::test, this, &ViewerObject::saveTestResult);
    connect(flash, &ViewerFlash::load, mainWindow, &WindowMain::createWidgetInSheet, Qt::QueuedConnection);
    connect(flash, &ViewerFlash::jump, mainWindow, &WindowMain::changeWidgetInSheet, Qt::QueuedConnection);
    connect(flash, &ViewerFlash::transfer, this, &ViewerObject::flashTransfer, Qt::QueuedConnection);
    connect(this, &ViewerObject::flashTransfer, flash, &ViewerFlash::request);
    connect(this, &ViewerObject::printObject, flash, &ViewerFlash::print);
    return flash;
}

QWidget *ViewerObject::createWebView(const QString &file)
{
    auto *view = new QWebEngineView(this);
    // Off the network, and a missing page shows no page rather than an error page.
    view->setPage(new QWebEnginePage(webPageProfile(), view));
    view->load(QUrl::fromLocalFile(file));
    connect(this, &ViewerObject::printObject, view, qOverload<QPrinter *>(&QWebEngineView::print));
    return view;
}

QWidget *ViewerObject::createImage(const QString &file)
{
    auto *image = new ViewerImage(this);
    image->setImage(file);
    connect(this, &ViewerObject::printObject, image, &ViewerImage::print);
    return image;
}

QWidget *ViewerObject::createComments(const QDomElement &media, const QString &file)
{
    const bool allowComments
        = media.attribute(QStringLiteral("allowComments"), QStringLiteral("true")) == QLatin1String("true");
    // A pipe would block; a text over the bound shows as a missing one.
    QByteArray bytes;
    QFile text(file);
    if (QFileInfo(file).isFile() && text.open(QIODevice::ReadOnly))
        bytes = text.read(MaxCommentFileSize + 1);
    if (bytes.size() > MaxCommentFileSize)
        bytes.clear();
    auto *comments = new ViewerComments(materialId, allowComments, QString::fromUtf8(bytes), this);
    connect(this, &ViewerObject::printObject, comments, &ViewerComments::print);
    return comments;
}

void ViewerObject::printer()
{
    // One print at a time: a web view refuses a second one while it prints.
    if (printJob)
        return;
    auto *job = new PrintJob;
    printJob = job;
    hold();
    // On the heap and guarded: the container may be deleted while the dialog runs.
    QPointer<ViewerObject> self(this);
    QPointer<QPrintDialog> dialog = new QPrintDialog(job->printer(), this);
    const int result = dialog->exec();
    delete dialog;
    if (!self || result != QDialog::Accepted) {
        delete job;
        if (self)
            release();
        return;
    }

    // The job, not this slot, keeps the printer until the web views are done.
    for (QWebEngineView *view : viewport()->findChildren<QWebEngineView *>(Qt::FindDirectChildrenOnly))
        job->waitFor(view);
    connect(job, &PrintJob::finished, this, &ViewerObject::release);
    emit printObject(job->printer());
    job->start();
}

void ViewerObject::favorites()
{
    // On the heap and guarded, as the print dialog: a queued request may delete
    // the container, and with it the dialog, while the dialog runs.
    QPointer<WindowFavorites> dialog = new WindowFavorites(materialId, this);
    dialog->exec();
    delete dialog;
}

void ViewerObject::saveTestResult(const QString &mark, QString &history)
{
    TreeItem *item = markbookModel ? markbookModel->findById(materialId, markbookModel->rootItem) : nullptr;
    if (!item)
        return;
    if (item->itemData.size() < 5)
        item->itemData.resize(5);
    item->itemData[1] = mark;
    item->itemData[4] = MarkbookModel::boundedHistory(history, materialId);
    // Written at once, so that a result outlives a crash or a power cut.
    markbookModel->save();
}
