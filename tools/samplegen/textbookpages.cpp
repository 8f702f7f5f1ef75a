/*
 * Draws the textbook's page spreads and packs each into a one-frame Flash movie with clickable
 * material cards. writeTextbookPages() reads the chapters from data/content.xml once, picks a
 * chapter for each file number and saves what pageMovie() returns. pageMovie() embeds the spread
 * painted by drawPages() as a single picture and lays buttons over the cards; both take the
 * rectangles from cardRects(), which keeps hotspots and painted cards aligned. The contents file
 * and the group icons have to be in place beforehand, as missing ones lead to plainer pages, not
 * to a failure.
 */
#include "samplegen.h"

#include "swfwriter.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QtMath>

// The page movies: one file per two printed pages, "001-002.swf" to "031-032.swf".
// File k (1-based, the name order) is start page k of the contents, so each
// file shows the chapter with the greatest start page not above k and offers
// that chapter's materials as hotspots. A hotspot's release calls the host
// with the material id, which is the page hotspot request the reader reads.

namespace {

// Also the length of the text table in pageText(): raising it without adding entries leaves the
// new files with empty texts, and lowering it below the number of entries does not compile.
const int pageFiles = 16;

// The start-up variable the reader's page viewer hands every page movie.
const char readerVariable[] = "container";
const char readerValue[] = "run by shell";

// Drawn at twice the page's 565:416 on-screen size, so pages stay sharp when
// the reader is maximised.
const int stageWidth = 1130;
const int stageHeight = 832;
const int pageWidth = stageWidth / 2;
// Wider than the 40 px the fold shading reaches to each side of the middle: the left column ends
// at 565 - 48 = 517, before the shading starts at 525, and the right one starts at 613, after it
// ends at 605.
const int margin = 48;

// The materials list on the right-hand page.
const int cardsTop = 324;
// Keeps the cards clear of the page numbers, whose boxes start at 832 - 44 = 788.
const int cardsBottom = 770;
const int cardGap = 12;
const int cardMaxHeight = 72;

const QColor paperColor(255, 253, 246);
const QColor inkColor(40, 40, 48);
const QColor accentColor(73, 129, 43);

// One object element of the contents. An attribute that is absent gives an empty string here.
struct Material
{
    QString id;
    QString caption;
    // Used by groupIcon() for the file name and by groupCaption() for the small heading on the
    // card.
    QString type;
};

struct Chapter
{
    // Counts page files, not printed pages: a chapter with start page 3 begins in 005-006.swf. A
    // missing or non-numeric attribute becomes 0, which lies below every file number and so
    // qualifies from the first file on.
    int startPage = 0;
    QString caption;
    QString partCaption;   // the top-level chapter it belongs to
    // Not empty for a chapter in the list, since readChapters() drops those without objects.
    QList<Material> materials;
};

struct PageText
{
    QString lesson;
    QString exercise;
};

// Chapters that hold materials directly, in document order.
void readChapters(const QDomElement &element, const QString &partCaption, QList<Chapter> &chapters)
{
    for (QDomElement child = element.firstChildElement(QStringLiteral("chapter")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("chapter"))) {
        Chapter chapter;
        chapter.startPage = child.attribute(QStringLiteral("startpage")).toInt();
        chapter.caption = child.attribute(QStringLiteral("caption"));
        // At the top level readContents() passes an empty string, so a chapter there becomes its
        // own part. Deeper levels get that caption handed on, so a chapter two levels down still
        // names the top-level one.
        chapter.partCaption = partCaption.isEmpty() ? chapter.caption : partCaption;
        for (QDomElement object = child.firstChildElement(QStringLiteral("object")); !object.isNull();
             object = object.nextSiblingElement(QStringLiteral("object"))) {
            chapter.materials.append({object.attribute(QStringLiteral("id")),
                                      object.attribute(QStringLiteral("caption")),
                                      object.attribute(QStringLiteral("type"))});
        }
        // A chapter is appended before its descendants are visited, which gives the document order
        // that chapterForPage() relies on for ties. One without materials is left out, yet its
        // children are still searched, so a mere grouping chapter shows up only as their part
        // caption.
        if (!chapter.materials.isEmpty())
            chapters.append(chapter);
        readChapters(child, chapter.partCaption, chapters);
    }
}

// A file that cannot be opened or parsed gives an empty list rather than an error; the pages are
// then drawn without titles and cards.
QList<Chapter> readContents(const QDir &root)
{
    QList<Chapter> chapters;
    QFile file(root.filePath(QStringLiteral("data/content.xml")));
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && document.setContent(&file))
        readChapters(document.documentElement(), QString(), chapters);
    return chapters;
}

// The chapter with the greatest start page not above the page; the later one on a tie.
const Chapter *chapterForPage(const QList<Chapter> &chapters, int page)
{
    // The result points into the caller's list, so the list must outlive it and stay unchanged;
    // null means that every chapter starts later. With start pages 1, 3 and 3, page 2 gives the
    // first chapter and page 4 the last, because >= also replaces an equal start page.
    const Chapter *found = nullptr;
    for (const Chapter &chapter : chapters) {
        if (chapter.startPage <= page && (!found || chapter.startPage >= found->startPage))
            found = &chapter;
    }
    return found;
}

// Two texts per chapter, for the chapter's first and second page file.
PageText pageText(int page)
{
    // Entry n - 1 belongs to page file n, so the entries must stay in file order. The table is
    // built once, on the first call.
    static const PageText texts[pageFiles] = {
        {QStringLiteral("Звуки бывают гласные и согласные. Гласные звуки можно петь: [а-а-а], [о-о-о], "
                        "[у-у-у]. Когда мы произносим гласный звук, воздух свободно выходит изо рта."),
         QStringLiteral("Произнеси слова: аист, облако, утка. Какой звук ты слышишь в начале каждого слова?")},
        {QStringLiteral("В русском языке шесть гласных звуков: [а], [о], [у], [ы], [и], [э]. Букв для них "
                        "больше — десять: а, я, о, ё, у, ю, ы, и, э, е."),
         QStringLiteral("Найди в словах гласные буквы: мама, лиса, дом, юла. Сколько их в каждом слове?")},
        {QStringLiteral("Когда мы произносим согласный звук, воздух встречает преграду: губы, зубы или язык. "
                        "Согласные бывают твёрдыми и мягкими, звонкими и глухими."),
         QStringLiteral("Сравни пары звуков: [б] — [п], [д] — [т], [з] — [с]. Приложи ладонь к горлу: "
                        "где голос звенит?")},
        {QStringLiteral("Мягкость согласного звука на письме показывают буквы е, ё, ю, я, и, а ещё мягкий "
                        "знак: конь, день, соль."),
         QStringLiteral("Прочитай пары слов и сравни последний звук: мел — мель, угол — уголь, брат — брать.")},
        {QStringLiteral("Слова делятся на слоги. Сколько в слове гласных звуков, столько и слогов: "
                        "ма-ши-на, ку-кла, кот."),
         QStringLiteral("Раздели на слоги слова: молоко, рыба, карандаш, сад. Похлопай в ладоши на каждый слог.")},
        {QStringLiteral("Один слог в слове мы произносим сильнее других. Это ударный слог. Ударение может "
                        "менять смысл слова: зáмок — замóк."),
         QStringLiteral("Произнеси слова и найди ударный слог: ворона, сорока, ласточка, скворец.")},
        {QStringLiteral("Слова, которые отвечают на вопросы «кто?» и «что?», называют предметы. Кто? — "
                        "мальчик, кошка, птица. Что? — стол, дерево, книга."),
         QStringLiteral("Задай вопрос к каждому слову: заяц, мяч, берёза, ученик, облако.")},
        {QStringLiteral("Имена людей, клички животных, названия городов и рек пишутся с большой буквы: "
                        "Маша, Барсик, Москва, Волга."),
         QStringLiteral("Спиши, вставляя большую букву там, где нужно: (к)ошка (м)урка живёт в городе (т)уле.")},
        {QStringLiteral("Слова, которые отвечают на вопросы «что делает?» и «что делать?», называют "
                        "действия: бежит, поёт, читает, рисовать."),
         QStringLiteral("Подбери слова-действия: солнце (что делает?) …, ветер …, ручей …, птица …")},
        {QStringLiteral("Слова-действия помогают рассказать, что происходит вокруг: птицы летят, листья "
                        "падают, дети играют."),
         QStringLiteral("Составь предложения со словами: рисует, плывёт, светит.")},
        {QStringLiteral("Предложение выражает законченную мысль. Слова в предложении связаны по смыслу. "
                        "Первое слово пишется с большой буквы."),
         QStringLiteral("Составь предложение из слов: солнце, ярко, светит. Запиши его.")},
        {QStringLiteral("Несколько предложений, связанных по смыслу, составляют текст. У текста есть тема "
                        "и заголовок."),
         QStringLiteral("Прочитай текст о лете и придумай к нему заголовок.")},
        {QStringLiteral("В конце предложения ставят точку, вопросительный или восклицательный знак. Точку — "
                        "когда сообщают, вопросительный знак — когда спрашивают."),
         QStringLiteral("Поставь нужный знак: Какой сегодня день … Идёт снег … Ты пойдёшь гулять …")},
        {QStringLiteral("Восклицательный знак ставят, когда говорят с сильным чувством: с радостью, "
                        "удивлением, восторгом. Ура, каникулы!"),
         QStringLiteral("Прочитай предложения с разной интонацией: Пришла весна. Пришла весна? Пришла весна!")},
        {QStringLiteral("Вспомним, что мы узнали: звуки и буквы, слоги и ударение, слова-предметы и "
                        "слова-действия, предложение и текст."),
         QStringLiteral("Ответь на вопрос: чем гласные звуки отличаются от согласных? Приведи примеры.")},
        {QStringLiteral("Молодцы! Теперь вы знаете, как из звуков складываются слова, а из слов — "
                        "предложения и целые рассказы."),
         QStringLiteral("Выполни проверочные задания и сыграй в игру. Удачи!")},
    };
    // Numbers outside 1 to 16 are pulled to the nearest end, so 0 gives the first text and 20 the
    // last instead of reading past the table.
    return texts[qBound(1, page, pageFiles) - 1];
}

QString groupCaption(const QString &type)
{
    static const QMap<QString, QString> captions = {
        {QStringLiteral("ani"), QStringLiteral("Анимация")},
        {QStringLiteral("pra"), QStringLiteral("Упражнение")},
        {QStringLiteral("wrk"), QStringLiteral("Рабочая тетрадь")},
        {QStringLiteral("rzv"), QStringLiteral("Развитие речи")},
        {QStringLiteral("con"), QStringLiteral("Проверочная работа")},
        {QStringLiteral("slv"), QStringLiteral("Словарная работа")},
        {QStringLiteral("igr"), QStringLiteral("Игра")},
    };
    // A type not in the map still gets a card, under this general caption.
    return captions.value(type, QStringLiteral("Материал"));
}

QFont pageFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels rather than points, so the layout on the fixed stage does not depend on the
    // resolution reported for the image.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Pictures for the left-hand pages, one per page file.
void drawSun(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    // drawPicture() passes a box 280 px high, so r is 61.6 and the rays end at 1.8 r, about 111 px
    // from the centre and inside the half height of 140.
    const qreal r = box.height() * 0.22;
    p.setPen(QPen(QColor(245, 170, 20), 8, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = qDegreesToRadians(i * 30.0);
        p.drawLine(c + QPointF(qCos(a), qSin(a)) * r * 1.35, c + QPointF(qCos(a), qSin(a)) * r * 1.8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 205, 40));
    p.drawEllipse(c, r, r);
    p.setBrush(inkColor);
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.2), r * 0.1, r * 0.12);
    p.drawEllipse(c + QPointF(r * 0.35, -r * 0.2), r * 0.1, r * 0.12);
    p.setPen(QPen(inkColor, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: starting
    // at 200 degrees and sweeping 140 passes the bottom at 270, which makes a smile.
    p.drawArc(QRectF(c.x() - r * 0.5, c.y() - r * 0.3, r, r * 0.9), 200 * 16, 140 * 16);
}

void drawHouse(QPainter &p, const QRectF &box)
{
    // Fixed sizes around the centre, not scaled to the box: the roof's top lies 130 px above the
    // centre and the wall ends 120 px below it, so the box needs a height of at least 260.
    const QRectF wall(box.center().x() - 110, box.center().y() - 20, 220, 140);
    p.setPen(QPen(inkColor, 3));
    p.setBrush(QColor(240, 200, 150));
    p.drawRect(wall);
    QPainterPath roof;
    roof.moveTo(wall.left() - 25, wall.top());
    roof.lineTo(wall.center().x(), wall.top() - 110);
    roof.lineTo(wall.right() + 25, wall.top());
    roof.closeSubpath();
    p.setBrush(QColor(200, 60, 50));
    p.drawPath(roof);
    p.setBrush(QColor(150, 200, 240));
    p.drawRect(QRectF(wall.left() + 30, wall.top() + 30, 60, 50));
    p.setBrush(QColor(130, 80, 40));
    p.drawRect(QRectF(wall.right() - 80, wall.top() + 50, 50, 90));
}

void drawTree(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    p.setPen(QPen(inkColor, 3));
    p.setBrush(QColor(130, 85, 45));
    p.drawRect(QRectF(c.x() - 18, c.y() + 20, 36, 110));
    p.setBrush(QColor(90, 165, 60));
    p.drawEllipse(QPointF(c.x(), c.y() - 30), 95, 80);
    p.drawEllipse(QPointF(c.x() - 70, c.y() + 10), 55, 45);
    p.drawEllipse(QPointF(c.x() + 70, c.y() + 10), 55, 45);
    p.setBrush(QColor(220, 40, 40));
    for (const QPointF &apple : {QPointF(-40, -40), QPointF(30, -60), QPointF(60, 10), QPointF(-70, 15)})
        p.drawEllipse(c + apple, 11, 11);
}

void drawBall(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    const qreal r = 110;
    QPainterPath ball;
    ball.addEllipse(c, r, r);
    p.setPen(QPen(inkColor, 3));
    p.setBrush(QColor(60, 120, 220));
    p.drawPath(ball);
    p.save();
    // The band and the cap are plain shapes cut to the ball by this clip. restore() removes it
    // again, and the outline is then drawn a second time because the two shapes cover parts of the
    // first one.
    p.setClipPath(ball);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 40));
    p.drawRect(QRectF(c.x() - r, c.y() - 35, 2 * r, 70));
    p.setBrush(QColor(230, 60, 60));
    p.drawEllipse(c + QPointF(0, -r), 45, 45);
    p.restore();
    p.setPen(QPen(inkColor, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ball);
}

void drawFish(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 215, 240));
    p.drawRoundedRect(box.adjusted(20, 20, -20, -20), 24, 24);
    QPainterPath body;
    body.moveTo(c + QPointF(-120, 0));
    body.quadTo(c + QPointF(-20, -90), c + QPointF(80, 0));
    body.quadTo(c + QPointF(-20, 90), c + QPointF(-120, 0));
    QPainterPath tail;
    tail.moveTo(c + QPointF(70, 0));
    tail.lineTo(c + QPointF(140, -55));
    tail.lineTo(c + QPointF(140, 55));
    tail.closeSubpath();
    p.setPen(QPen(inkColor, 3));
    p.setBrush(QColor(250, 140, 40));
    // The tail goes first so that the body covers its tip: the tail starts at x = 70 and the body
    // reaches to 80.
    p.drawPath(tail);
    p.drawPath(body);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(-75, -12), 13, 13);
    p.setBrush(inkColor);
    p.drawEllipse(c + QPointF(-78, -12), 5, 5);
    p.setBrush(Qt::white);
    // Three bubbles that rise and grow: 60, 95 and 130 px above the centre with radii 7, 9 and 11.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(c + QPointF(-150 + i * 10, -60 - i * 35), 7 + i * 2, 7 + i * 2);
}

void drawCat(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center() + QPointF(0, 15);
    p.setPen(QPen(inkColor, 3));
    p.setBrush(QColor(160, 160, 170));
    QPainterPath ears;
    // The ears stay open at the base. Filling closes them implicitly but draws no line there, and
    // the head painted afterwards covers the base points.
    ears.moveTo(c + QPointF(-95, -40));
    ears.lineTo(c + QPointF(-80, -130));
    ears.lineTo(c + QPointF(-25, -85));
    ears.moveTo(c + QPointF(95, -40));
    ears.lineTo(c + QPointF(80, -130));
    ears.lineTo(c + QPointF(25, -85));
    p.drawPath(ears);
    p.drawEllipse(c, 110, 95);
    p.setBrush(QColor(120, 190, 90));
    p.drawEllipse(c + QPointF(-40, -20), 18, 14);
    p.drawEllipse(c + QPointF(40, -20), 18, 14);
    p.setBrush(QColor(240, 130, 150));
    p.drawEllipse(c + QPointF(0, 15), 10, 8);
    for (int side : {-1, 1}) {
        for (int i = -1; i <= 1; ++i)
            p.drawLine(c + QPointF(side * 30, 25 + i * 8), c + QPointF(side * 115, 15 + i * 18));
    }
}

void drawLetters(QPainter &p, const QRectF &box, const QString &letters)
{
    const QColor colours[] = {QColor(220, 60, 60), QColor(60, 120, 220), QColor(250, 160, 30),
                              QColor(90, 165, 60)};
    // Each letter gets a cell of equal width. For three letters in 389 px a cell is 129.7 wide, so
    // size is 103.7 and the disc 1.1 times that, 114 across; neighbouring discs do not touch.
    const qreal size = qMin(box.width() / letters.size(), box.height()) * 0.8;
    p.setFont(pageFont(int(size), true));
    for (int i = 0; i < letters.size(); ++i) {
        const QRectF cell(box.left() + i * box.width() / letters.size(), box.top(), box.width() / letters.size(),
                          box.height());
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i % 4].lighter(170));
        p.drawEllipse(cell.center(), size * 0.55, size * 0.55);
        p.setPen(colours[i % 4]);
        p.drawText(cell, Qt::AlignCenter, letters.mid(i, 1));
    }
}

void drawPicture(QPainter &p, const QRectF &box, int page)
{
    // The picture functions change pen, brush and font freely; save() and restore() keep that from
    // leaking into the rest of the page.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 244, 228));
    p.drawRoundedRect(box, 18, 18);
    const QRectF inner = box.adjusted(20, 20, -20, -20);
    // Eight pictures serve sixteen files: file 9 repeats the picture of file 1, while 8 and 16
    // leave no remainder and take the default, the fish.
    switch (page % 8) {
    case 1: drawLetters(p, inner, QStringLiteral("АОУ")); break;
    case 2: drawSun(p, inner); break;
    case 3: drawLetters(p, inner, QStringLiteral("БПДТ")); break;
    case 4: drawHouse(p, inner); break;
    case 5: drawBall(p, inner); break;
    case 6: drawTree(p, inner); break;
    case 7: drawCat(p, inner); break;
    default: drawFish(p, inner); break;
    }
    p.restore();
}

QImage groupIcon(const QDir &root, const QString &type)
{
    // A missing or unreadable file gives a null image, for which drawCard() paints a plain disc.
    return QImage(root.filePath(QStringLiteral("theme/other/icons/groups/big/ico_%1.png").arg(type)));
}

// Where the materials' cards stand on the stage, one under the other on the right-hand page.
QList<QRectF> cardRects(int count)
{
    QList<QRectF> rects;
    // Returning early keeps a zero count out of the division below.
    if (count == 0)
        return rects;
    // The cards share 770 - 324 = 446 px. Up to five keep the full 72, since (446 - 4 * 12) / 5 =
    // 79.6; six shrink to (446 - 5 * 12) / 6 = 64.3 and end exactly at cardsBottom. The cast to
    // qreal keeps the fraction.
    const qreal height = qMin<qreal>(cardMaxHeight, (cardsBottom - cardsTop - (count - 1) * cardGap) / qreal(count));
    for (int i = 0; i < count; ++i)
        rects.append(QRectF(pageWidth + margin, cardsTop + i * (height + cardGap), pageWidth - 2 * margin, height));
    return rects;
}

void drawCard(QPainter &p, const QRectF &card, const Material &material, const QImage &icon)
{
    p.setPen(QPen(accentColor.lighter(130), 2));
    p.setBrush(QColor(246, 250, 240));
    p.drawRoundedRect(card, 12, 12);
    // A 4:3 box with 6 px free above and below: a card 72 px high gives 80 x 60.
    const QRectF iconBox(card.left() + 10, card.top() + 6, (card.height() - 12) * 4 / 3, card.height() - 12);
    if (!icon.isNull()) {
        const QSize size = icon.size().scaled(iconBox.size().toSize(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(iconBox.center());
        p.drawImage(target, icon);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(accentColor);
        p.drawEllipse(iconBox.center(), iconBox.height() / 2, iconBox.height() / 2);
    }
    const QRectF label(iconBox.right() + 14, card.top() + 5, card.right() - iconBox.right() - 24, 18);
    p.setPen(accentColor.darker(130));
    p.setFont(pageFont(14, true));
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, groupCaption(material.type));

    // The caption wraps onto a second line in a smaller size before it is cut short.
    const QRectF text(label.left(), label.bottom() + 2, label.width(), card.bottom() - label.bottom() - 6);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    p.setPen(inkColor);
    // boundingRect() measures the wrapped caption without painting it. The first size that fits
    // stays set on the painter, and 15 stays even if it does not fit.
    for (int size : {20, 17, 15}) {
        p.setFont(pageFont(size));
        if (p.boundingRect(text, flags, material.caption).height() <= text.height() || size == 15)
            break;
    }
    QString caption = material.caption;
    const QFontMetricsF metrics(p.font());
    // The metrics belong to the size the loop ended on. The text is elided to the width of one
    // line, so a caption too tall even at 15 px gives up its further lines instead of running out
    // of the card.
    if (p.boundingRect(text, flags, caption).height() > text.height())
        caption = metrics.elidedText(caption, Qt::ElideRight, text.width());
    p.drawText(text, flags, caption);
}

// Paints both printed pages into one picture of the stage's size. The chapter may be null, which
// leaves out part, title and cards while lesson, exercise and picture remain. Drawing text needs
// an existing QGuiApplication.
QImage drawPages(const QDir &root, int file, const Chapter *chapter)
{
    QImage image(stageWidth, stageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(paperColor);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The fold between the two printed pages.
    QLinearGradient fold(pageWidth - 40, 0, pageWidth + 40, 0);
    fold.setColorAt(0, paperColor);
    fold.setColorAt(0.5, QColor(215, 210, 195));
    fold.setColorAt(1, paperColor);
    // Has to come before the page contents, as the gradient's colours are opaque and would hide
    // what lies beneath.
    p.fillRect(QRectF(pageWidth - 40, 0, 80, stageHeight), fold);

    // File 3 holds the printed pages 5 and 6, for example.
    const int leftPage = 2 * file - 1;
    const PageText text = pageText(file);
    const QString part = chapter ? chapter->partCaption : QString();
    const QString title = chapter ? chapter->caption : QString();
    const qreal column = pageWidth - 2 * margin;

    // Left page: the lesson, its text and a picture.
    p.setPen(accentColor);
    p.setFont(pageFont(20, true));
    p.drawText(QRectF(margin, 64, column, 28), Qt::AlignLeft | Qt::AlignVCenter, part.toUpper());
    p.fillRect(QRectF(margin, 96, column, 3), accentColor);
    p.setPen(inkColor);
    p.setFont(pageFont(32, true));
    p.drawText(QRectF(margin, 108, column, 84), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    p.setFont(pageFont(22));
    p.drawText(QRectF(margin, 200, column, 220), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.lesson);
    drawPicture(p, QRectF(margin + 20, 440, column - 40, 320), file);

    // Right page: the exercise and the materials of the lesson.
    const qreal right = pageWidth + margin;
    p.setPen(accentColor);
    p.setFont(pageFont(26, true));
    p.drawText(QRectF(right, 64, column, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Упражнение"));
    p.setPen(inkColor);
    p.setFont(pageFont(22));
    // The exercise gets 324 - 60 - 112 = 152 px and ends at 264, above the materials heading that
    // starts at 276.
    p.drawText(QRectF(right, 112, column, cardsTop - 60 - 112), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.exercise);
    const QList<Material> materials = chapter ? chapter->materials : QList<Material>();
    if (!materials.isEmpty()) {
        p.setPen(accentColor);
        p.setFont(pageFont(22, true));
        p.drawText(QRectF(right, cardsTop - 48, column, 32), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Материалы к уроку"));
        const QList<QRectF> cards = cardRects(int(materials.size()));
        for (int i = 0; i < materials.size(); ++i)
            drawCard(p, cards.at(i), materials.at(i), groupIcon(root, materials.at(i).type));
    }

    p.setPen(inkColor.lighter(150));
    p.setFont(pageFont(20));
    p.drawText(QRectF(margin, stageHeight - 44, column, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(leftPage));
    p.drawText(QRectF(right, stageHeight - 44, column, 30), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(leftPage + 1));
    return image;
}

QByteArray pageMovie(const QDir &root, int file, const Chapter *chapter)
{
    SwfWriter swf(QSize(stageWidth, stageHeight), 12, paperColor);
    // The second argument of place() is the depth. Flash keeps one object per depth and draws
    // higher ones on top, so the picture lies at 1, the note at 2 and the buttons from 10 upwards.
    swf.place(swf.defineImage(drawPages(root, file, chapter)), 1);

    // Outside the reader the page says where it belongs.
    const QString note = QStringLiteral("Эта страница открывается в программе чтения учебника");
    SwfWriter::TextOptions noteStyle;
    // The font is defined with the same string the script shows later, so a changed wording
    // reaches both places.
    noteStyle.fontId = swf.defineFont(QFont(QStringLiteral("DejaVu Sans")), note);
    noteStyle.size = 22;
    noteStyle.color = QColor(190, 30, 30);
    noteStyle.alignment = Qt::AlignHCenter;
    // The field starts empty and is tied to the movie variable readerNote, so nothing shows until
    // the frame script fills it.
    swf.place(swf.defineTextField(QRectF(margin, 14, stageWidth - 2 * margin, 36), QStringLiteral("readerNote"),
                                  QString(), noteStyle),
              2);

    const QList<Material> materials = chapter ? chapter->materials : QList<Material>();
    const QList<QRectF> cards = cardRects(int(materials.size()));
    for (int i = 0; i < materials.size(); ++i) {
        // The id is fixed in the button's script, so the pages have to be written again when ids
        // in the contents change.
        const int button = swf.defineButton(cards.at(i),
                                            SwfActions().callExternal(QStringLiteral("openMaterial"),
                                                                      {materials.at(i).id}),
                                            QColor(255, 200, 0, 60));
        swf.place(button, 10 + i);
    }

    SwfActions frame;
    // This comparison is not evaluated here: the SwfValue operands build a script expression that
    // runs when the movie is played. Inside the reader the variable holds the expected value and
    // the note stays empty.
    frame.ifThen(SwfValue::variable(QLatin1String(readerVariable)) != SwfValue(QLatin1String(readerValue)),
                 SwfActions().setVariable(QStringLiteral("readerNote"), note));
    frame.stop();
    // In the Flash format a frame's actions must precede the tag that shows the frame, so
    // doAction() comes before showFrame(), and finish() closes the movie last.
    swf.doAction(frame);
    swf.showFrame();
    return swf.finish();
}

} // namespace

// Stops with false at the first folder or file that fails, leaving the movies already written in
// place.
bool writeTextbookPages(const QDir &root)
{
    QDir folder(root.filePath(QStringLiteral("data/textbook")));
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    const QList<Chapter> chapters = readContents(root);
    for (int file = 1; file <= pageFiles; ++file) {
        // Padding to three digits keeps the name order equal to the page order, which the start
        // pages count on.
        const QString name = QStringLiteral("%1-%2.swf")
                                     .arg(2 * file - 1, 3, 10, QLatin1Char('0'))
                                     .arg(2 * file, 3, 10, QLatin1Char('0'));
        QSaveFile out(folder.filePath(name));
        const QByteArray movie = pageMovie(root, file, chapterForPage(chapters, file));
        // QSaveFile replaces the target only in commit(), so a failed or short write leaves an
        // earlier movie of that name intact. The checks run left to right: nothing is written
        // unless open() worked, and nothing is committed unless all bytes were accepted.
        if (!out.open(QIODevice::WriteOnly) || out.write(movie) != movie.size() || !out.commit())
            return false;
    }
    return true;
}
