/*
 * Shows a material's original text in tab 0, read-only, and the pupil's comments in editable tabs
 * after it. The comments come from the comment file when the viewer is built and again whenever
 * the shared watcher reports a change. They are written back, all together, when the viewer is
 * hidden or destroyed and something has changed. In between, the tabs' documents hold the edits.
 * Loops over comments therefore start at index 1, and the format buttons show the text at the
 * current tab's cursor and act on that tab.
 */
#include "viewers/viewercomments.h"

#include "shell/pupilfiles.h"
#include "viewers/commentdocument.h"
#include "viewers/commentfile.h"
#include "viewers/commentwatch.h"
#include "viewers/richtextbounds.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>

namespace {

// Lays the text out on the printer's pages, 2 cm from the paper's edges as
// Qt prints a text, each page after the first on a new sheet.
void printText(QPainter &painter, QPrinter *printer, const QString &html, const QString &folder, bool &firstPage)
{
    // The same kind of document as in the tabs, so a printed text finds its pictures under the
    // same folder rule.
    CommentDocument document(folder, nullptr);
    // Set before the text, so that fonts and lengths are measured at the printer's resolution and
    // not the screen's.
    document.documentLayout()->setPaintDevice(printer);
    document.setHtml(html);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    // 2 cm in dots: at 96 dots per inch, 2 / 2.54 * 96 is about 76. It is set after setHtml(),
    // which builds the contents of the root frame anew.
    frame.setMargin(2 / 2.54 * printer->logicalDpiY());
    document.rootFrame()->setFrameFormat(frame);
    const QSizeF page(printer->width(), printer->height());
    // A page size makes the layout break the text into pages; pageCount() below depends on it.
    document.setPageSize(page);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int i = 0; i < document.pageCount(); ++i) {
        // The painter opens the first page itself, so newPage() there would leave a blank sheet.
        // The flag is the caller's and carries over from tab to tab.
        if (!firstPage)
            printer->newPage();
        firstPage = false;
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        // Moves page i to the top of the sheet: with pages 1000 high, page 1 covers 1000 to 2000
        // and is shifted up by 1000. The clip set next is in the document's coordinates and keeps
        // the neighbouring pages out.
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        context.clip = view;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

} // namespace

ViewerComments::ViewerComments(const QString &id, bool allowComments, const QString &html, QWidget *parent)
    : QWidget(parent)
    , materialId(id)
    , changed(false)
{
    Q_UNUSED(allowComments);

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tabWidget = new QTabWidget(this);
    // Adding the first tab already emits this signal, and updateButtons() uses all five format
    // buttons, so they must be made before any tab is added.
    connect(tabWidget, &QTabWidget::currentChanged, this, &ViewerComments::updateButtons);

    auto *left = new QWidget;
    auto *leftLayout = new QHBoxLayout(left);
    leftLayout->addSpacing(14);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    auto *appendButton = new QPushButton(left);
    appendButton->setObjectName(QStringLiteral("button_append_comment"));
    appendButton->setToolTip(tr("добавить комментарий"));
    appendButton->setFixedSize(18, 32);
    leftLayout->addWidget(appendButton, 0);
    connect(appendButton, &QPushButton::clicked, this, &ViewerComments::appendComment);
    auto *removeButton = new QPushButton(left);
    removeButton->setObjectName(QStringLiteral("button_remove_comment"));
    removeButton->setToolTip(tr("удалить комментарий"));
    removeButton->setFixedSize(18, 32);
    leftLayout->addWidget(removeButton, 0);
    connect(removeButton, &QPushButton::clicked, this, &ViewerComments::removeComment);
    tabWidget->setCornerWidget(left, Qt::TopLeftCorner);

    auto *right = new QWidget;
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    // Makes one checkable button of the right corner. The slots hang on clicked, which
    // setChecked() does not emit, so showing the cursor's format never changes the text.
    const auto formatButton = [right, rightLayout, this](const char *name, const QString &toolTip,
                                                         void (ViewerComments::*slot)()) {
        auto *button = new QPushButton(right);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(toolTip);
        button->setCheckable(true);
        button->setFixedSize(21, 29);
        button->setFocusPolicy(Qt::NoFocus);
        rightLayout->addWidget(button, 0);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    boldButton = formatButton("button_bold", tr("жирный"), &ViewerComments::bold);
    italicButton = formatButton("button_italic", tr("курсив"), &ViewerComments::italic);
    underlineButton = formatButton("button_underline", tr("подчеркивание"), &ViewerComments::underline);
    upperButton = formatButton("button_upper", tr("верхний индекс"), &ViewerComments::upper);
    underButton = formatButton("button_under", tr("нижний индекс"), &ViewerComments::under);
    tabWidget->setCornerWidget(right, Qt::TopRightCorner);

    layout->addWidget(tabWidget, 0);
    setLayout(layout);

    // A text too deep or too long to lay out shows as an empty one.
    addCommentTab(richTextWithinBounds(html) ? html : QString());
    // Read after the original text has become tab 0, since addCommentTab() treats the first tab it
    // makes as the original.
    loadComments();
    tabWidget->setCurrentIndex(0);

    if (isSingleFolderName(materialId)) {
        // The join creates the shared watcher if there is none yet, so the connection has to come
        // after it. The destructor tests the same condition, which keeps the count of viewers
        // balanced.
        joinCommentWatch(materialId);
        connect(commentWatcher, &QFileSystemWatcher::fileChanged, this, &ViewerComments::updateComments);
    }
}

ViewerComments::~ViewerComments()
{
    if (isSingleFolderName(materialId))
        leaveCommentWatch(materialId);
    // The tabs are child widgets and are deleted only after this body, so their text can still be
    // read.
    saveComments();
}

void ViewerComments::print(QPrinter *printer)
{
    // One painter for every tab: a second painter on the printer would start
    // a new job, and printing to a file would keep only the last tab.
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    bool firstPage = true;
    // Starts at 0: the original text is printed too, ahead of the comments.
    for (int i = 0; i < tabWidget->count(); ++i)
        printText(painter, printer, editor(i)->document()->toHtml(), materialFolder(), firstPage);
}

void ViewerComments::appendComment()
{
    addCommentTab(QString());
}

void ViewerComments::removeComment()
{
    const int index = tabWidget->currentIndex();
    // Tab 0, the original text, cannot be removed.
    if (index > 0) {
        QWidget *page = tabWidget->widget(index);
        tabWidget->removeTab(index);
        // removeTab() only takes the page out of the widget and leaves its deletion to the caller.
        delete page;
        const int current = tabWidget->currentIndex();
        if (current != 0 && current < tabWidget->count()) {
            // Labels carry the tab's index, so those after the gap move down by one: with comments
            // 1, 2 and 3, removing 2 turns 3 into 2.
            for (int i = current; i < tabWidget->count(); ++i)
                tabWidget->setTabText(i, tr("Комментарий %1").arg(i));
        }
    }
    changed = true;
}

void ViewerComments::updateComments(const QString &path)
{
    // Every viewer reloads its own file, whichever file changed.
    Q_UNUSED(path);
    // From the last to the first, so that a removal does not shift the tabs still to come; tab 0
    // stays because it is not in the file.
    for (int i = tabWidget->count() - 1; i >= 1; --i) {
        QWidget *page = tabWidget->widget(i);
        tabWidget->removeTab(i);
        delete page;
    }
    loadComments();
    tabWidget->setCurrentIndex(0);
}

void ViewerComments::updateButtons()
{
    const int index = tabWidget->currentIndex();
    // Null when there is no current tab, where the index is -1.
    if (QTextEdit *current = editor(index))
        currentCharFormatChanged(current->textCursor().charFormat());
    // The original text is read-only, so its tab shows no format buttons.
    const bool comment = index >= 1;
    for (QPushButton *button : {boldButton, italicButton, underlineButton, upperButton, underButton})
        button->setVisible(comment);
}

void ViewerComments::bold()
{
    QTextCharFormat format;
    format.setFontWeight(boldButton->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void ViewerComments::italic()
{
    QTextCharFormat format;
    format.setFontItalic(italicButton->isChecked());
    mergeFormat(format);
}

void ViewerComments::underline()
{
    QTextCharFormat format;
    format.setFontUnderline(underlineButton->isChecked());
    mergeFormat(format);
}

void ViewerComments::upper()
{
    QTextCharFormat format;
    // Superscript and subscript are values of one property, so setting either replaces the other;
    // under() works the same way.
    format.setVerticalAlignment(upperButton->isChecked() ? QTextCharFormat::AlignSuperScript
                                                         : QTextCharFormat::AlignNormal);
    mergeFormat(format);
}

void ViewerComments::under()
{
    QTextCharFormat format;
    format.setVerticalAlignment(underButton->isChecked() ? QTextCharFormat::AlignSubScript
                                                         : QTextCharFormat::AlignNormal);
    mergeFormat(format);
}

// Reached when the cursor's format changes in an editor, and from updateButtons() when another tab
// comes to the front.
void ViewerComments::currentCharFormatChanged(const QTextCharFormat &format)
{
    boldButton->setChecked(format.fontWeight() == QFont::Bold);
    italicButton->setChecked(format.fontItalic());
    underlineButton->setChecked(format.fontUnderline());
    upperButton->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    underButton->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
}

// Draws the header strip with its ends unstretched: 11 pixels at each side are copied as they are,
// and the single column at x = 11 is stretched between them. At a width of 400 the middle covers
// 378 pixels and the right end starts at 389.
void ViewerComments::paintEvent(QPaintEvent *)
{
    const QPixmap header(QStringLiteral("theme/other/header.png"));
    if (header.isNull())
        return;
    const int w = width();
    const int pw = header.width();
    const int ph = header.height();
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, w, ph), header, QRect(0, 0, pw, ph));
    painter.drawPixmap(QRect(0, 0, 11, ph), header, QRect(0, 0, 11, ph));
    painter.drawPixmap(QRect(11, 0, w - 22, ph), header, QRect(11, 0, 1, ph));
    painter.drawPixmap(QRect(w - 11, 0, 11, ph), header, QRect(pw - 11, 0, 11, ph));
}

// Also comes when another page of a stack covers the viewer, so edits reach the file without
// waiting for the viewer to be destroyed.
void ViewerComments::hideEvent(QHideEvent *)
{
    saveComments();
}

void ViewerComments::addCommentTab(const QString &html)
{
    auto *edit = new QTextEdit(this);
    edit->setFrameShape(QFrame::NoFrame);
    // Set before the HTML, because the pictures are looked up through the document that is in
    // place when the text is loaded.
    edit->setDocument(new CommentDocument(materialFolder(), edit));
    connect(edit, &QTextEdit::currentCharFormatChanged, this, &ViewerComments::currentCharFormatChanged);
    // The count before adding is the new tab's index, so the first comment, after the original,
    // gets number 1.
    QString label = tr("Комментарий %1").arg(tabWidget->count());
    if (tabWidget->count() == 0) {
        label = tr("Исходный");
        edit->setReadOnly(true);
    }
    edit->setHtml(html);
    tabWidget->addTab(edit, label);
}

void ViewerComments::loadComments()
{
    QStringList comments;
    // A file that cannot be read leaves the list empty, so the viewer then shows the original text
    // alone.
    readCommentFile(commentFilePath(materialId), &comments);
    for (const QString &html : comments)
        addCommentTab(html);
}

void ViewerComments::saveComments()
{
    if (tabWidget->count() == 0)
        return;
    // A removed tab leaves no document behind to report a change, so removeComment() records it in
    // this flag.
    bool modified = changed;
    for (int i = 1; i < tabWidget->count() && !modified; ++i)
        modified = editor(i)->document()->isModified();
    if (!modified)
        return;
    QStringList comments;
    // One modified comment is enough to write all of them, as the file is always replaced as a
    // whole.
    for (int i = 1; i < tabWidget->count(); ++i)
        comments << editor(i)->document()->toHtml();
    writeCommentFile(commentFilePath(materialId), comments);
}

void ViewerComments::mergeFormat(const QTextCharFormat &format)
{
    if (tabWidget->currentIndex() == 0)
        return;
    QTextEdit *current = editor(tabWidget->currentIndex());
    QTextCursor cursor = current->textCursor();
    // Merging touches only the properties set in the format: making selected italic text bold
    // leaves it italic.
    cursor.mergeCharFormat(format);
    // The click gave the focus to the container: typing goes on in the comment.
    current->setFocus();
}

QTextEdit *ViewerComments::editor(int index) const
{
    return qobject_cast<QTextEdit *>(tabWidget->widget(index));
}

QString ViewerComments::materialFolder() const
{
    // An empty folder makes the document load no outside pictures or style sheets at all.
    if (!isSingleFolderName(materialId))
        return QString();
    // Relative to the current directory, so the program must run from the folder that holds
    // "data".
    return QDir::current().absoluteFilePath(QStringLiteral("data/objects/") + materialId);
}
