/*
 * Hosts a Flash control and exchanges XML texts with the movie in it. Start-up data goes in
 * through loadMovie, later texts through request, and the movie's own calls come back through
 * parseFlashRequest, which turns them into signals or handles them itself. The first-screen flag
 * is shared by all viewers, so each control holds a ready answer that is renewed when the flag
 * changes. The markbook entry found in loadMovie supplies the history, both at the start and again
 * whenever the widget is shown.
 */
#include "viewers/viewerflash.h"

#include "models/markbookmodel.h"
#include "models/xmlfile.h"
#include "platform/flashcontrol.h"
#include "platform/flashinvoke.h"
#include "shell/globals.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Every name and value fully percent-encoded, so that blanks, "&", "=", "%"
// and non-ASCII letters cannot change how the movie splits the pairs.
QString startupQuery(const QList<QPair<QString, QString>> &pairs)
{
    QByteArray query;
    for (const auto &pair : pairs) {
        // The separator goes between pairs only; a first pair of bgcolor and "#ffffff" gives
        // "bgcolor=%23ffffff".
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(pair.first) + '=' + QUrl::toPercentEncoding(pair.second);
    }
    return QString::fromLatin1(query);
}

// A CDATA section cannot hold "]]>", and the XML parser reads a carriage
// return in it as a line feed: the first is split over two sections, the
// second stands between two as a reference, so that the movie receives the
// text unchanged.
QString cdataText(QString text)
{
    // The order matters: the second replacement inserts "]]>" itself, which the first would split
    // if it ran later. "a]]>b" becomes "a]]]]><![CDATA[>b".
    return text.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"))
            .replace(QLatin1Char('\r'), QStringLiteral("]]>&#13;<![CDATA["));
}

QString firstScreenAnswer()
{
    return QStringLiteral("<invoke name=\"getFirstScreenVisible\" returntype=\"xml\">"
                          "<arguments><string>%1</string></arguments></invoke>")
            .arg(firstScreenVisible ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

ViewerFlash::ViewerFlash(QWidget *parent)
    : QWidget(parent)
    , flashControl(new FlashControl(this))
    , markbookItem(nullptr)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(flashControl);
    connect(flashControl, &FlashControl::FlashCall, this, &ViewerFlash::parseFlashRequest);
}

void ViewerFlash::loadMovie(const QString &movie, const QString &param, const QString &id,
                            const QString &type, const QString &caption, const QString &bgcolor)
{
    // Stays null without a markbook or an entry for this id; the movie then starts with an empty
    // history and showEvent sends nothing.
    markbookItem = markbookModel ? markbookModel->findById(id, markbookModel->rootItem) : nullptr;
    const QString history = markbookItem ? markbookItem->itemData.value(4).toString() : QString();

    const QList<QPair<QString, QString>> variables = {
        { QStringLiteral("bgcolor"), bgcolor },
        { QStringLiteral("param"), param },
        { QStringLiteral("history"), history },
        { QStringLiteral("type"), type },
        { QStringLiteral("caption"), caption },
        { QStringLiteral("user"), pupilDir.dirName() },
    };
    // The answer and the variables are in place before SetMovie, since the movie may ask for them
    // as soon as it starts.
    updateFirstScreenAnswer();
    flashControl->dynamicCall("SetFlashVars(QString)", startupQuery(variables));
    flashControl->dynamicCall("SetMovie(QString)", movie);
    flashControl->dynamicCall("SetBGColor(QString)", bgcolor);
}

void ViewerFlash::request(const QString &request)
{
    // The text travels as one string argument, so its own tags are not read as part of the invoke
    // element.
    flashControl->dynamicCall("CallFunction(const QString&)",
                              QStringLiteral("<invoke name=\"send2flash\" returntype=\"xml\"><arguments>"
                                             "<string><![CDATA[%1]]></string></arguments></invoke>")
                                  .arg(cdataText(request)));
}

void ViewerFlash::print(QPrinter *printer)
{
    QImage image(size(), QImage::Format_ARGB32);
    render(&image, QPoint(0, 0), QRegion(rect()), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QSize page = printer->pageRect(QPrinter::DevicePixel).size().toSize();
    // Fits the page without distortion, from the top left corner: a widget of 800 by 600 on a page
    // of 2400 by 3000 prints at 2400 by 1800.
    painter.drawImage(0, 0, image.scaled(page, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    painter.end();
}

void ViewerFlash::parseFlashRequest(const QString &request)
{
    // The call is an XML envelope whose first string is XML again, hence two parsing steps. A text
    // that fails either one is dropped without an answer.
    QString inner;
    if (!FlashInvoke::firstString(request, &inner))
        return;

    // The movie's text may nest without end; the parser would take minutes.
    QDomDocument innerDocument;
    if (!xmlDepthWithin(inner, MaxXmlDepth) || !innerDocument.setContent(inner, true))
        return;
    const QDomElement element = innerDocument.documentElement();
    const QString action = element.attribute(QStringLiteral("action"));

    if (element.tagName() == QLatin1String("flash")) {
        // The whole text is passed on, not just its content, because the receiving movies expect
        // the same "flash" element that request sends them.
        if (action == QLatin1String("send"))
            emit transfer(inner);
        return;
    }
    if (element.tagName() != QLatin1String("shell"))
        return;

    if (action == QLatin1String("save")) {
        const QDomElement result = element.firstChildElement();
        if (result.tagName() != QLatin1String("result"))
            return;
        // The signal takes the history by non-const reference, so it needs a named string; a
        // temporary would not bind.
        QString history = result.text();
        emit test(result.attribute(QStringLiteral("mark"), QStringLiteral("0.0")), history);
    } else if (action == QLatin1String("getFirstScreenVisible")) {
        flashControl->dynamicCall("CallFunction(const QString&)", firstScreenAnswer());
    } else if (action == QLatin1String("setFirstScreenVisible")) {
        // Text that is no number converts to 0 and so clears the flag.
        setFirstScreenVisible(element.text().toInt() != 0);
    } else if (action == QLatin1String("load")) {
        // The action names cross the signal names: "load" replaces the frame.
        emit jump(element.text());
    } else if (action == QLatin1String("jump")) {
        emit load(element.text());
    }
}

void ViewerFlash::updateFirstScreenAnswer()
{
    flashControl->setInstantAnswer(QStringLiteral("shell"), QStringLiteral("getFirstScreenVisible"),
                                   firstScreenAnswer());
}

// The flag is written at once: the program may end without its exit writes.
void ViewerFlash::setFirstScreenVisible(bool visible)
{
    // An unchanged flag costs neither a file write nor a pass over the widgets.
    if (visible == firstScreenVisible)
        return;
    firstScreenVisible = visible;
    writeFlashConfig();
    // The flag must already be set here, as each viewer builds its new answer from it. Viewers in
    // every window are reached, not just the one whose movie asked.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *viewer = qobject_cast<ViewerFlash *>(widget))
            viewer->updateFirstScreenAnswer();
    }
}

void ViewerFlash::resizeEvent(QResizeEvent *)
{
    request(QStringLiteral("<flash action=\"resize\" />"));
}

void ViewerFlash::showEvent(QShowEvent *)
{
    // Read afresh at each showing, because a test result saved since loadMovie replaces this same
    // value.
    if (markbookItem)
        request(QStringLiteral("<flash action=\"history\">%1</flash>").arg(markbookItem->itemData.value(4).toString()));
}
