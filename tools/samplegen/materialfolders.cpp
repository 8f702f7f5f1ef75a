/*
 * Writes the folders of the materials made of pictures, rich text and small web pages. A material
 * function opens a MaterialFolder on the shared OutputFolder, lists its Media in normal() and
 * sometimes preview(), then writes the files those lists name. Media values are built with at(),
 * stretched() and spanning(), and description() turns a list into XML. Text comes from richText()
 * for .html files and from webPage() for .htm files, a difference description() relies on. Nothing
 * checks that a listed file is really written, so the names in both places must agree.
 */
#include "materials.h"
#include "paintkit.h"

#include <QXmlStreamWriter>

namespace {

// One file's place in a material's layout, with rows and columns counted from 0. The defaults
// describe a single cell at row 0, column 0, so at() sets only the file, the cell and printable.
// The other fields are changed through stretched() and spanning() or, for allowComments, directly.
struct Media
{
    QString file;
    int row = 0;
    int col = 0;
    int rowspan = 1;
    int colspan = 1;
    int rowsf = 1;
    int colsf = 1;
    bool printable = false;
    bool allowComments = true;  // written for text media only
};

// Gives one empty element per Media, in list order. The attributes are written even when they hold
// their defaults, so a reader of the XML needs no defaults of its own for them. An empty list
// would give an object element without media.
QByteArray description(const QList<Media> &media)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("object"));
    for (const Media &m : media) {
        xml.writeEmptyElement(QStringLiteral("media"));
        xml.writeAttribute(QStringLiteral("file"), m.file);
        xml.writeAttribute(QStringLiteral("row"), QString::number(m.row));
        xml.writeAttribute(QStringLiteral("col"), QString::number(m.col));
        xml.writeAttribute(QStringLiteral("rowspan"), QString::number(m.rowspan));
        xml.writeAttribute(QStringLiteral("colspan"), QString::number(m.colspan));
        xml.writeAttribute(QStringLiteral("rowsf"), QString::number(m.rowsf));
        xml.writeAttribute(QStringLiteral("colsf"), QString::number(m.colsf));
        xml.writeAttribute(QStringLiteral("printable"), m.printable ? QStringLiteral("true")
                                                                     : QStringLiteral("false"));
        // Rich text and web pages are told apart by the suffix alone: "story.html" gets the
        // attribute, while "pairs.htm" does not end in ".html" and goes without. Renaming a web
        // page to .html would therefore add the attribute to it.
        if (m.file.endsWith(QLatin1String(".html")))
            xml.writeAttribute(QStringLiteral("allowComments"),
                               m.allowComments ? QStringLiteral("true") : QStringLiteral("false"));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// A material folder: "normal.xml", an optional "preview.xml", then its media.
class MaterialFolder
{
public:
    // The id is the folder name and must equal the material's id in the contents table, where the
    // same path is built again. It is read as Latin-1, so ids have to stay ASCII. The trailing
    // slash matters, because the methods below append file names directly.
    MaterialFolder(OutputFolder &out, const char *id)
        : out(out), folder(QStringLiteral("data/objects/%1/").arg(QLatin1String(id)))
    {
    }
    // Only writes the description; the files it lists are written by separate picture() and text()
    // calls. Their order does not matter, because description() looks at the list and not at the
    // folder.
    void normal(const QList<Media> &media) { out.writeBytes(folder + QStringLiteral("normal.xml"), description(media)); }
    // A material without a call to this has no preview.xml. Its list is independent of the one in
    // normal.xml: it may hold fewer files and give them other cells, and both lists can share one
    // file on disk.
    void preview(const QList<Media> &media) { out.writeBytes(folder + QStringLiteral("preview.xml"), description(media)); }
    void picture(const QString &file, const QImage &image) { out.writeImage(folder + file, image); }
    void text(const QString &file, const QString &text) { out.writeText(folder + file, text); }

private:
    // Held by reference so that failures of all the folders meet in the one object whose ok() is
    // asked at the end. It has to outlive this object, which holds here because each
    // MaterialFolder is a local of a function that receives the OutputFolder.
    OutputFolder &out;
    // Keeps equal file names apart: "task.html", "worksheet.png" and "animation.htm" each occur in
    // two materials.
    QString folder;
};

// The start of a Media expression. Printable is off unless asked for, which most preview lists
// make use of by leaving the argument out.
Media at(const QString &file, int row, int col, bool printable = false)
{
    Media m;
    m.file = file;
    m.row = row;
    m.col = col;
    m.printable = printable;
    return m;
}

// Takes and returns a copy, so calls nest around at() in any order with spanning(), each touching
// only its own two fields. The arguments go rows first, then columns: (1, 2) sets colsf to 2 and
// leaves rowsf at 1.
Media stretched(Media m, int rowsf, int colsf)
{
    m.rowsf = rowsf;
    m.colsf = colsf;
    return m;
}

// Also rows first: (2, 1) makes a medium two rows high and one column wide.
Media spanning(Media m, int rowspan, int colspan)
{
    m.rowspan = rowspan;
    m.colspan = colspan;
    return m;
}

// Rich text for the comments viewer (the Qt rich-text subset of HTML).
QString richText(const QString &title, const QString &body)
{
    // Title and body are put in as HTML without escaping, so callers must pass ready markup.
    // Colours and sizes are inline styles on the elements, so the text carries its look without a
    // separate style sheet. Both arguments are filled in one pass, so a percent sign in a body is
    // left alone.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head>"
                          "<body style=\"font-family: 'DejaVu Sans'; font-size: 14pt; color: #3b2f24;\">\n"
                          "<h2 style=\"color: #1e5c62;\">%1</h2>\n%2</body></html>\n")
            .arg(title, body);
}

// The look the web pages share. The scripts depend on its class names: they set "good" or "bad" on
// an element to colour an answer, so renaming a class here means changing the scripts as well.
const char *const pageStyle = R"(
body { margin: 0; padding: 18px 28px; background: #fdfaf2; color: #3b2f24;
       font-family: "DejaVu Sans", Tahoma, sans-serif; font-size: 20px; }
h1 { color: #1e5c62; font-size: 28px; margin: 0 0 6px 0; }
p.lead { color: #6b5843; margin: 0 0 18px 0; }
.card { background: #fff; border: 2px solid #e3d1aa; border-radius: 14px; padding: 12px 18px;
        box-shadow: 0 3px 0 #ecdcb9; }
button { font: inherit; border: 2px solid #c9ad7c; border-radius: 10px; background: #fffaf0;
         color: #3b2f24; padding: 4px 16px; cursor: pointer; }
button:hover { background: #ffedc9; border-color: #e0943c; }
.good { color: #3f7f26; font-weight: bold; }
.bad { color: #c0413b; font-weight: bold; }
)";

// A web page that needs nothing outside itself.
QString webPage(const QString &title, const QString &style, const QString &body,
                const QString &script = QString(), const QString &head = QString())
{
    // The page's own style follows the shared one in the same element, so a page rule wins over a
    // shared rule of equal weight. The five arguments are filled in one pass: percent signs in the
    // style sheets, such as "50%", are not taken for place markers. Title and body are inserted
    // unescaped.
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<title>%1</title>\n%2<style>%3%4</style>\n</head>\n<body>\n%5")
            .arg(title, head, QLatin1String(pageStyle), style, body);
    // The script stands after the body's markup because it looks up elements by id as soon as it
    // runs; placed earlier, it would find none. It must not contain a closing script tag, which
    // would end the element early. Pages that work by markup and style alone pass nothing and get
    // no script element.
    if (!script.isEmpty())
        page += QStringLiteral("<script>\n%1</script>\n").arg(script);
    return page + QStringLiteral("</body>\n</html>\n");
}

// The simplest form of a material: one printable picture in one cell, and no preview. The name
// given to at() and the one given to picture() have to be the same.
void vowelsTableMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "vowels_table");
    m.normal({at(QStringLiteral("table.png"), 0, 0, true)});
    m.picture(QStringLiteral("table.png"), vowelsTable());
}

void vowelsStoryMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "vowels_story");
    // The picture stands in column 0 and the story beside it in column 1, with colsf 2 for the
    // story against 1 for the picture.
    m.normal({at(QStringLiteral("singers.png"), 0, 0, true),
              stretched(at(QStringLiteral("story.html"), 0, 1, true), 1, 2)});
    // The preview shows the picture alone. It names the file already used by normal.xml, so the
    // picture is written only once.
    m.preview({at(QStringLiteral("singers.png"), 0, 0)});
    m.picture(QStringLiteral("singers.png"), singingVowels());
    m.text(QStringLiteral("story.html"), richText(QStringLiteral("Как звуки ходили в гости"), QStringLiteral(
        "<p>Жили-были звуки. Гласные звуки очень любили петь: «А-а-а!», «О-о-о!», «У-у-у!». "
        "Их можно тянуть долго-долго, и воздух во рту не встречает никакой преграды.</p>\n"
        "<p>Согласные звуки петь не умели. Они шипели, свистели, жужжали и рычали: "
        "«Ш-ш-ш!», «С-с-с!», «Ж-ж-ж!», «Р-р-р!»</p>\n"
        "<p>Однажды гласные позвали согласных в гости. Встали звуки рядышком — и получились слоги: "
        "<b>ма</b>, <b>мо</b>, <b>му</b>. А из слогов сложились слова: <i>мама</i>, <i>мука</i>, "
        "<i>молоко</i>.</p>\n"
        "<p>С тех пор гласные и согласные живут дружно и всегда ходят друг к другу в гости.</p>\n"
        "<h3 style=\"color: #b5651d;\">Ответь на вопросы</h3>\n"
        "<ol><li>Какие звуки можно петь?</li><li>Назови гласные звуки из рассказа.</li>"
        "<li>Какие слова получились у звуков? Придумай ещё одно.</li></ol>\n")));
}

void consonantsPairsMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "consonants_pairs");
    m.normal({at(QStringLiteral("pairs.htm"), 0, 0)});
    const QString style = QStringLiteral(R"(
.pairs { display: flex; gap: 12px; flex-wrap: wrap; margin-bottom: 22px; }
.pair { background: #fff; border: 2px solid #cfe6e4; border-radius: 12px; padding: 6px 14px; font-size: 26px; }
.pair b { color: #2b7f86; } .pair i { color: #b5651d; font-style: normal; }
.task { display: flex; align-items: center; gap: 14px; margin: 10px 0; }
.word { min-width: 150px; font-size: 26px; letter-spacing: 2px; }
.gap { display: inline-block; min-width: 22px; border-bottom: 3px solid #c9ad7c; text-align: center; }
.note { min-height: 26px; font-size: 17px; }
)");
    // The element with the id "tasks" stays empty here; the script fills it with one row per word.
    const QString body = QStringLiteral(R"(<h1>Парные согласные</h1>
<p class="lead">Звонкие и глухие согласные живут парами: <b>звонкий</b> — <i>глухой</i>.</p>
<div class="pairs">
<span class="pair"><b>б</b> — <i>п</i></span><span class="pair"><b>в</b> — <i>ф</i></span>
<span class="pair"><b>г</b> — <i>к</i></span><span class="pair"><b>д</b> — <i>т</i></span>
<span class="pair"><b>ж</b> — <i>ш</i></span><span class="pair"><b>з</b> — <i>с</i></span>
</div>
<div class="card">
<p>Какую букву надо написать? Измени слово так, чтобы после согласного стоял гласный, и нажми на нужную букву.</p>
<div id="tasks"></div>
</div>
)");
    // An entry holds the text before the gap, the text after it, the right letter, the wrong
    // letter and a form of the word that proves the answer. For "ду", "", "б", "п", "дубы" the row
    // shows "ду?". Pressing б puts it into the gap; pressing п leaves the gap as it is and shows
    // "дубы", where a vowel follows the consonant. The right letter must come third, because the
    // click handler compares with t[2].
    const QString script = QStringLiteral(R"(var tasks = [
  ["ду", "", "б", "п", "дубы"], ["моро", "", "з", "с", "морозы"], ["сне", "", "г", "к", "снега"],
  ["ло", "ка", "ж", "ш", "ложечка"], ["хле", "", "б", "п", "хлеба"], ["гла", "", "з", "с", "глаза"]
];
var list = document.getElementById("tasks");
tasks.forEach(function (t) {
  var row = document.createElement("div");
  row.className = "task";
  row.innerHTML = '<span class="word">' + t[0] + '<span class="gap">?</span>' + t[1] + '</span>';
  var note = document.createElement("span");
  note.className = "note";
  [t[2], t[3]].sort().forEach(function (letter) {
    var b = document.createElement("button");
    b.textContent = letter;
    b.onclick = function () {
      if (letter === t[2]) {
        row.querySelector(".gap").textContent = letter;
        note.className = "note good";
        note.textContent = "Верно!";
      } else {
        note.className = "note bad";
        note.textContent = "Подумай: " + t[4] + ".";
      }
    };
    row.appendChild(b);
  });
  row.appendChild(note);
  list.appendChild(row);
});
)");
    m.text(QStringLiteral("pairs.htm"), webPage(QStringLiteral("Парные согласные"), style, body, script));
}

void syllablesMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "syllables_cards");
    // The media name may include a subfolder; the file below is written under the same relative
    // name.
    m.normal({at(QStringLiteral("cards/syllables.htm"), 0, 0, true)});
    const QString style = QStringLiteral(R"(
.cards { display: grid; grid-template-columns: repeat(4, 1fr); gap: 16px; }
.card { text-align: center; cursor: pointer; font-size: 28px; }
.card:hover { border-color: #e0943c; }
.card .parts { display: none; color: #2b7f86; font-weight: bold; }
.card.open .word { display: none; }
.card.open .parts { display: block; }
.dots { font-size: 15px; color: #b5651d; min-height: 20px; }
.rule { margin-top: 20px; background: #e3f1f0; border-radius: 12px; padding: 10px 16px; }
)");
    const QString body = QStringLiteral(R"(<h1>Раздели слова на слоги</h1>
<p class="lead">Нажми на карточку — слово разделится на слоги. Сосчитай слоги.</p>
<div class="cards" id="cards"></div>
<p class="rule">Сколько в слове гласных, столько и слогов.</p>
)");
    // The hyphens carry the division: "со-ба-ка" splits into three parts, is shown joined as
    // "собака", and an open card shows it with the hyphens and the count 3. A word without a
    // hyphen, such as "дом", gives one part and so the count 1. A second click closes the card and
    // empties the count.
    const QString script = QStringLiteral(R"(var words = ["ма-ма", "ры-ба", "со-ба-ка", "мо-ло-ко", "ли-са", "ма-ши-на", "ко-ро-ва", "дом"];
var box = document.getElementById("cards");
words.forEach(function (w) {
  var parts = w.split("-");
  var card = document.createElement("div");
  card.className = "card";
  card.innerHTML = '<div class="word">' + parts.join("") + '</div><div class="parts">' + w +
      '</div><div class="dots"></div>';
  card.onclick = function () {
    card.classList.toggle("open");
    card.querySelector(".dots").textContent = card.classList.contains("open")
        ? "слогов: " + parts.length : "";
  };
  box.appendChild(card);
});
)");
    // The address is resolved against the page's own folder, so the style sheet has to lie beside
    // the page in "cards". It goes in through the head argument, the only material here that uses
    // it.
    const QString link = QStringLiteral("<link rel=\"stylesheet\" href=\"style.css\" media=\"print\">\n");
    m.text(QStringLiteral("cards/syllables.htm"),
           webPage(QStringLiteral("Раздели слова на слоги"), style, body, script, link));
    m.text(QStringLiteral("cards/style.css"), QStringLiteral(
        "/* On paper every card shows its syllables. */\n"
        "body { background: #ffffff; }\n"
        ".card .word { display: none; }\n"
        ".card .parts { display: block; }\n"
        ".card { box-shadow: none; border-color: #999999; }\n"));
}

void stressMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "stress_words");
    // The two media stand one below the other in column 0, with rowsf 3 for the picture and 2 for
    // the rules. Only the picture is printable.
    m.normal({stretched(at(QStringLiteral("stress.png"), 0, 0, true), 3, 1),
              stretched(at(QStringLiteral("rules.html"), 1, 0), 2, 1)});
    m.picture(QStringLiteral("stress.png"), stressCards());
    // Not listed in normal.xml, because it is no medium of its own: the rules show it through
    // their img element. Without this call that image would be missing from the text.
    m.picture(QStringLiteral("stress_mark.png"), stressMark());
    m.text(QStringLiteral("rules.html"), richText(QStringLiteral("Ударный слог"), QStringLiteral(
        "<p>Произнеси слово <i>мама</i>, как будто зовёшь маму издалека: «<b>Ма</b>-ма!» "
        "Один слог звучит сильнее и длиннее других. Это <b>ударный слог</b>.</p>\n"
        "<p>Гласный звук в ударном слоге называют <span style=\"color: #c0413b;\"><b>ударным</b></span>. "
        "Над ним ставят знак ударения.</p>\n"
        "<p align=\"center\"><img src=\"stress_mark.png\" alt=\"знак ударения\"></p>\n"
        "<p><b>Задание.</b> Произнеси слова и найди ударный слог: <i>вода, осень, ракета, утка, "
        "карандаш, лимон</i>.</p>\n")));
}

void objectsMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "objects_pictures");
    // The position in this list also chooses the drawing, since file i receives objectPicture(i)
    // below. Reordering the names alone would put a picture under the wrong name.
    const QStringList files = {QStringLiteral("cat.png"), QStringLiteral("ball.png"),
                               QStringLiteral("apple.png"), QStringLiteral("house.png")};
    QList<Media> pictures;
    // Fills a grid of two columns row by row: 0 goes to (0, 0), 1 to (0, 1), 2 to (1, 0) and 3 to
    // (1, 1).
    for (int i = 0; i < files.size(); ++i)
        pictures.append(at(files.at(i), i / 2, i % 2, true));
    // The task takes column 2, right of the grid, and spans both of its rows. The sum builds a new
    // list, so "pictures" still holds only the four pictures for the preview.
    m.normal(pictures + QList<Media>{stretched(spanning(at(QStringLiteral("task.html"), 0, 2), 2, 1), 1, 2)});
    // The same Media are used again, so they stay printable in this preview, unlike those of the
    // other materials.
    m.preview(pictures);
    for (int i = 0; i < files.size(); ++i)
        m.picture(files.at(i), objectPicture(i));
    m.text(QStringLiteral("task.html"), richText(QStringLiteral("Кто? Что?"), QStringLiteral(
        "<p>Слова, которые отвечают на вопрос <b>кто?</b>, называют живые предметы: "
        "<i>кошка, мальчик, птица</i>.</p>\n"
        "<p>Слова, которые отвечают на вопрос <b>что?</b>, называют неживые предметы: "
        "<i>мяч, дом, яблоко</i>.</p>\n"
        "<p><b>Задание.</b> Рассмотри картинки. Про какие предметы ты спросишь <b>кто?</b>, "
        "а про какие — <b>что?</b> Запиши слова в два столбика.</p>\n")));
}

void objectsAnimationMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "objects_ani");
    m.normal({at(QStringLiteral("animation.htm"), 0, 0)});
    // The figures are placed by pixels on a stage 360 high. The water starts at 74%, about 266
    // pixels down, so the fish at 296 swims in it, and the ball comes to rest at 196 + 60 = 256,
    // still on the grass. Labels get their places through "+" selectors and must directly follow
    // their figure in the body. The fish's label is static instead, so that it moves along inside
    // "swimmer", which starts and ends outside the stage, where the overflow is hidden.
    const QString style = QStringLiteral(R"(
.stage { position: relative; height: 360px; border-radius: 18px; overflow: hidden; border: 2px solid #e3d1aa;
         background: linear-gradient(#cfe9f7, #f4fbff 52%, #a8d58a 52%, #8cc66a 74%, #7cc3e8 74%, #4f9fd0); }
.label { position: absolute; background: #fff; border-radius: 10px; padding: 2px 10px; font-size: 17px;
         border: 2px solid #e3d1aa; white-space: nowrap; }
.sun { position: absolute; left: 40px; top: 26px; width: 70px; height: 70px; border-radius: 50%;
       background: #ffd34e; box-shadow: 0 0 0 10px rgba(255, 211, 78, 0.35); animation: glow 3s ease-in-out infinite; }
.sun + .label { left: 125px; top: 46px; }
.ball { position: absolute; left: 250px; top: 196px; width: 60px; height: 60px; border-radius: 50%;
        background: conic-gradient(#e0564f 0 25%, #fff 0 50%, #3f86d1 0 75%, #fff 0);
        animation: bounce 1.2s ease-in infinite alternate; }
.ball + .label { left: 320px; top: 214px; }
.bird { position: absolute; left: 470px; top: 60px; width: 46px; height: 24px; border-top: 6px solid #5f432b;
        border-radius: 50% 50% 0 0; animation: fly 2.4s ease-in-out infinite alternate; }
.bird + .label { left: 530px; top: 58px; }
.swimmer { position: absolute; top: 296px; animation: swim 8s linear infinite; }
.fish { position: relative; display: inline-block; width: 70px; height: 36px; background: #f0953a;
        border-radius: 50% 40% 40% 50%; vertical-align: middle; }
.fish::after { content: ""; position: absolute; right: -30px; top: 4px; border: 14px solid transparent;
               border-left: 24px solid #f0953a; }
.swimmer .label { position: static; margin-left: 40px; vertical-align: middle; }
@keyframes bounce { from { transform: translateY(-105px); } to { transform: translateY(0); } }
@keyframes swim { from { left: 780px; } to { left: -260px; } }
@keyframes fly { from { transform: translate(0, 0); } to { transform: translate(40px, 30px); } }
@keyframes glow { 50% { box-shadow: 0 0 0 22px rgba(255, 211, 78, 0.2); } }
.rule { margin-top: 16px; }
)");
    const QString body = QStringLiteral(R"(<h1>Весёлые предметы</h1>
<p class="lead">Посмотри, как предметы ожили! Про кого спросим <b>кто?</b>, а про что — <b>что?</b></p>
<div class="stage">
<div class="sun"></div><div class="label">солнце — что?</div>
<div class="ball"></div><div class="label">мяч — что?</div>
<div class="bird"></div><div class="label">птица — кто?</div>
<div class="swimmer"><span class="fish"></span><span class="label">рыбка — кто?</span></div>
</div>
<p class="rule card"><b>Кто?</b> — так спрашивают о живом. <b>Что?</b> — о неживом.</p>
)");
    // The movement is all in the style sheet, so no script is passed.
    m.text(QStringLiteral("animation.htm"), webPage(QStringLiteral("Весёлые предметы"), style, body));
}

void actionsMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "actions_words");
    m.normal({at(QStringLiteral("exercise.htm"), 0, 0)});
    const QString style = QStringLiteral(R"(
.row { display: flex; align-items: center; gap: 14px; margin: 10px 0; font-size: 24px; }
.who { min-width: 120px; text-align: right; }
select { font: inherit; font-size: 22px; border: 2px solid #c9ad7c; border-radius: 10px; padding: 2px 8px; background: #fff; }
.mark { font-size: 22px; min-width: 30px; }
#result { margin-top: 16px; min-height: 30px; }
)");
    const QString body = QStringLiteral(R"(<h1>Что делает? Что делают?</h1>
<p class="lead">Выбери подходящее слово-действие.</p>
<div class="card" id="rows"></div>
<p><button id="check">Проверить</button></p>
<p id="result"></p>
)");
    // Every answer in "rows" must also occur in "choices" with the same spelling, or its row could
    // not be solved. An option without a value attribute has its text as value, which is what the
    // check compares. The first option has an empty value, so an untouched row counts as wrong.
    // The check pairs the row elements with "rows" by position, which works because they were
    // appended in that order. With three right answers the result reads "Правильно: 3 из 5".
    const QString script = QStringLiteral(R"(var rows = [
  ["Кошка", "мяукает"], ["Птица", "летит"], ["Рыба", "плывёт"], ["Собака", "лает"], ["Дети", "играют"]
];
var choices = ["играют", "лает", "летит", "мяукает", "плывёт"];
var box = document.getElementById("rows");
rows.forEach(function (r) {
  var row = document.createElement("div");
  row.className = "row";
  var options = '<option value="">…</option>' + choices.map(function (c) {
    return '<option>' + c + '</option>';
  }).join("");
  row.innerHTML = '<span class="who">' + r[0] + '</span><select>' + options + '</select><span class="mark"></span>';
  box.appendChild(row);
});
document.getElementById("check").onclick = function () {
  var right = 0;
  Array.prototype.forEach.call(box.children, function (row, i) {
    var ok = row.querySelector("select").value === rows[i][1];
    row.querySelector(".mark").textContent = ok ? "✔" : "✘";
    row.querySelector(".mark").className = ok ? "mark good" : "mark bad";
    if (ok) right++;
  });
  var result = document.getElementById("result");
  result.className = right === rows.length ? "good" : "bad";
  result.textContent = right === rows.length ? "Молодец! Всё правильно!"
      : "Правильно: " + right + " из " + rows.length + ". Попробуй ещё раз.";
};
)");
    m.text(QStringLiteral("exercise.htm"), webPage(QStringLiteral("Что делает? Что делают?"), style, body, script));
}

void actionsTestMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "actions_test");
    Media task = at(QStringLiteral("task.html"), 0, 1, true);
    // Set by hand, since at() has no argument for it. The file ends in ".html", so the description
    // does carry it, as "false"; the other rich texts keep the default "true".
    task.allowComments = false;
    m.normal({stretched(at(QStringLiteral("worksheet.png"), 0, 0, true), 1, 2), task});
    // The preview leaves out the instructions and shows the sheet alone, here not marked
    // printable.
    m.preview({at(QStringLiteral("worksheet.png"), 0, 0)});
    m.picture(QStringLiteral("worksheet.png"), actionsWorksheet());
    m.text(QStringLiteral("task.html"), richText(QStringLiteral("Как выполнять работу"), QStringLiteral(
        "<p>Распечатай лист с заданиями. Работай простым карандашом.</p>\n"
        "<ol><li>Прочитай задание два раза.</li><li>Выполни задание.</li>"
        "<li>Проверь себя: задай к слову вопрос <b>что делает?</b> или <b>что делают?</b></li></ol>\n"
        "<p style=\"color: #2b7f86;\">Не торопись. У тебя всё получится!</p>\n")));
}

void storyPictureMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "story_picture");
    // Both media are stretched: the scene gets colsf 3 and the plan beside it 2.
    m.normal({stretched(at(QStringLiteral("scene.jpg"), 0, 0, true), 1, 3),
              stretched(at(QStringLiteral("plan.html"), 0, 1, true), 1, 2)});
    m.preview({at(QStringLiteral("scene.jpg"), 0, 0)});
    m.picture(QStringLiteral("scene.jpg"), parkScene());
    m.text(QStringLiteral("plan.html"), richText(QStringLiteral("План рассказа"), QStringLiteral(
        "<ol><li>Какое время года на картинке?</li><li>Кто пришёл гулять в парк?</li>"
        "<li>Что делает собака?</li><li>Что видно в небе?</li><li>Чем закончилась прогулка?</li></ol>\n"
        "<p>Придумай своему рассказу название.</p>\n"
        "<p style=\"color: #b5651d;\"><b>Помни:</b> предложения в тексте связаны по смыслу. "
        "Каждое предложение начинай с большой буквы.</p>\n")));
}

void wordGameMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "word_game");
    m.normal({at(QStringLiteral("game.htm"), 0, 0)});
    // A used letter is hidden by visibility, which keeps its space, so the remaining buttons do
    // not shift under the pointer. The answer row has a minimum height of 64 pixels because a
    // filled cell takes 56 plus two borders of 2, that is 60; the page therefore does not jump
    // when the first letter arrives.
    const QString style = QStringLiteral(R"(
#answer { display: flex; gap: 10px; min-height: 64px; margin: 14px 0; }
#answer span, #letters button { width: 56px; height: 56px; font-size: 30px; display: inline-flex;
    align-items: center; justify-content: center; border-radius: 12px; }
#answer span { background: #e3f1f0; border: 2px dashed #2b7f86; color: #1e5c62; font-weight: bold; }
#letters { display: flex; gap: 10px; flex-wrap: wrap; }
#letters button { padding: 0; background: #fff3dc; border-color: #e0943c; }
#letters button:disabled { visibility: hidden; }
#message { min-height: 30px; }
)");
    const QString body = QStringLiteral(R"(<h1>Собери слово</h1>
<p class="lead">Нажимай на буквы по порядку, чтобы получилось слово. Подсказка: <b id="hint"></b></p>
<div id="answer"></div>
<div id="letters"></div>
<p id="message"></p>
<p><button id="again">Начать заново</button> <button id="next">Следующее слово</button></p>
)");
    // The letters are mixed by a fixed formula, so a word looks the same after each restart.
    // Letter i gets the key (i * 7 + index * 3) % length. For "кошка", index 0, the keys are 0, 2,
    // 4, 1, 3, which gives к, к, о, а, ш. A word whose length is a multiple of 7 would get equal
    // keys and stay in order. A click is judged by the letter and not by the button, so either к
    // will do. After the fifth word the index returns to 0.
    const QString script = QStringLiteral(R"(var words = [["кошка", "мурлычет на окошке"], ["школа", "здесь учатся дети"],
  ["книга", "её читают"], ["парта", "за ней сидят на уроке"], ["ручка", "ею пишут"]];
var index = 0, built = "";
function show() {
  var word = words[index][0];
  built = "";
  document.getElementById("hint").textContent = words[index][1];
  document.getElementById("answer").innerHTML = "";
  document.getElementById("message").textContent = "";
  var letters = document.getElementById("letters");
  letters.innerHTML = "";
  var shuffled = word.split("").map(function (c, i) { return [c, (i * 7 + index * 3) % word.length]; })
      .sort(function (a, b) { return a[1] - b[1]; });
  shuffled.forEach(function (pair) {
    var b = document.createElement("button");
    b.textContent = pair[0];
    b.onclick = function () {
      if (word.charAt(built.length) !== pair[0]) {
        document.getElementById("message").className = "bad";
        document.getElementById("message").textContent = "Не та буква. Подумай ещё!";
        return;
      }
      built += pair[0];
      b.disabled = true;
      var cell = document.createElement("span");
      cell.textContent = pair[0];
      document.getElementById("answer").appendChild(cell);
      var message = document.getElementById("message");
      message.className = built === word ? "good" : "";
      message.textContent = built === word ? "Ура! Слово собрано!" : "";
    };
    letters.appendChild(b);
  });
}
document.getElementById("again").onclick = show;
document.getElementById("next").onclick = function () { index = (index + 1) % words.length; show(); };
show();
)");
    m.text(QStringLiteral("game.htm"), webPage(QStringLiteral("Собери слово"), style, body, script));
}

void punctuationAnimationMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "punctuation_ani");
    m.normal({at(QStringLiteral("animation.htm"), 0, 0)});
    // The lines share a cycle of 9 seconds and start 1.5 seconds apart. Within a cycle a line is
    // in place at 8%, about 0.7 seconds, and its mark lands at 14%, about 1.3 seconds, so the
    // sentence is there before its sign. The mark inherits the delay of its line to stay in step;
    // that declaration must follow the animation shorthand, which would otherwise reset the delay
    // to 0.
    const QString style = QStringLiteral(R"(
.line { font-size: 30px; margin: 18px 0; opacity: 0; animation: appear 9s infinite; }
.line:nth-child(2) { animation-delay: 1.5s; }
.line:nth-child(3) { animation-delay: 3s; }
.mark { display: inline-block; color: #c0413b; font-weight: bold; font-size: 40px;
        animation: drop 9s infinite; animation-delay: inherit; }
.line small { display: block; font-size: 17px; color: #2b7f86; }
@keyframes appear { 0% { opacity: 0; transform: translateX(-30px); } 8%, 85% { opacity: 1; transform: none; } 100% { opacity: 0; } }
@keyframes drop { 0%, 6% { transform: translateY(-60px) scale(2); opacity: 0; } 14% { transform: none; opacity: 1; } }
)");
    // The delays count a line's position inside the card, so anything put before the first line
    // would shift them.
    const QString body = QStringLiteral(R"(<h1>Точка, вопрос и восклицание</h1>
<p class="lead">Каким знаком закончить предложение? Смотри и запоминай.</p>
<div class="card">
<p class="line">Наступила весна<span class="mark">.</span><small>Сообщаем — ставим точку.</small></p>
<p class="line">Ты видел первую ласточку<span class="mark">?</span><small>Спрашиваем — ставим вопросительный знак.</small></p>
<p class="line">Как ярко светит солнце<span class="mark">!</span><small>Говорим с чувством — ставим восклицательный знак.</small></p>
</div>
)");
    m.text(QStringLiteral("animation.htm"), webPage(QStringLiteral("Точка, вопрос и восклицание"), style, body));
}

void punctuationTestMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "punctuation_test");
    m.normal({at(QStringLiteral("worksheet.png"), 0, 0, true)});
    m.picture(QStringLiteral("worksheet.png"), punctuationWorksheet());
}

void riddlesMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "riddles_game");
    m.normal({at(QStringLiteral("riddles.htm"), 0, 0)});
    // Opening and closing is the details element's own behaviour, so the page needs no script. The
    // style replaces the usual triangle with the words " Отгадай!", which vanish once the card is
    // open. The marker is switched off in two ways, because some engines draw it through their own
    // pseudo-element.
    const QString style = QStringLiteral(R"(
.riddles { display: grid; grid-template-columns: 1fr 1fr; gap: 16px; }
details { cursor: pointer; }
summary { list-style: none; font-size: 22px; }
summary::-webkit-details-marker { display: none; }
summary::after { content: " Отгадай!"; color: #b5651d; font-size: 16px; }
details[open] summary::after { content: ""; }
.answer { margin-top: 10px; font-size: 26px; color: #1e5c62; font-weight: bold; }
.answer b { color: #c0413b; font-size: 32px; }
)");
    const QString body = QStringLiteral(R"(<h1>Загадки-отгадки</h1>
<p class="lead">Прочитай загадку и подумай. Нажми на карточку, чтобы проверить себя. Какая первая буква в отгадке?</p>
<div class="riddles">
<details class="card"><summary>Зимой и летом одним цветом.</summary><p class="answer"><b>Ё</b>лка</p></details>
<details class="card"><summary>Висит груша — нельзя скушать.</summary><p class="answer"><b>Л</b>ампочка</p></details>
<details class="card"><summary>Сидит дед, во сто шуб одет. Кто его раздевает, тот слёзы проливает.</summary><p class="answer"><b>Л</b>ук</p></details>
<details class="card"><summary>Без окон, без дверей полна горница людей.</summary><p class="answer"><b>О</b>гурец</p></details>
<details class="card"><summary>Не лает, не кусает, а в дом не пускает.</summary><p class="answer"><b>З</b>амок</p></details>
<details class="card"><summary>Кто зимой холодной ходит в лесу злой, голодный?</summary><p class="answer"><b>В</b>олк</p></details>
</div>
)");
    m.text(QStringLiteral("riddles.htm"), webPage(QStringLiteral("Загадки-отгадки"), style, body));
}

void dictionaryMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "dictionary_words");
    m.normal({at(QStringLiteral("words.png"), 0, 0, true), at(QStringLiteral("dictionary.html"), 0, 1, true)});
    // The preview shows the text rather than the picture. There it stands at column 0, although it
    // has column 1 in normal.xml, since the two lists are laid out separately.
    m.preview({at(QStringLiteral("dictionary.html"), 0, 0)});
    m.picture(QStringLiteral("words.png"), dictionaryCards());
    // A template: its %1 is filled with the difficult letter for each word.
    const QString red = QStringLiteral("<span style=\"color: #c0413b;\"><b>%1</b></span>");
    // Puts a word together from three parts so that only the middle one is coloured: "с", "о" and
    // "бака" give "собака" with a red о. The letter is put into the red span first, and the
    // finished span is then an ordinary argument of the paragraph.
    auto word = [&red](const QString &before, const QString &letter, const QString &after,
                       const QString &meaning) {
        return QStringLiteral("<p><b>%1</b>%2<b>%3</b> — %4</p>\n")
                .arg(before, red.arg(letter), after, meaning);
    };
    m.text(QStringLiteral("dictionary.html"), richText(QStringLiteral("Словарик"),
        QStringLiteral("<p>Эти слова надо запомнить: проверить их нельзя. Трудную букву выделяй цветом.</p>\n")
        + word(QStringLiteral("с"), QStringLiteral("о"), QStringLiteral("бака"), QStringLiteral("домашнее животное, друг человека."))
        + word(QStringLiteral("к"), QStringLiteral("о"), QStringLiteral("рова"), QStringLiteral("даёт нам молоко."))
        + word(QStringLiteral("в"), QStringLiteral("о"), QStringLiteral("рона"), QStringLiteral("большая серая птица."))
        + word(QStringLiteral("м"), QStringLiteral("о"), QStringLiteral("рковь"), QStringLiteral("оранжевый овощ, растёт на грядке."))
        + word(QStringLiteral("п"), QStringLiteral("е"), QStringLiteral("нал"), QStringLiteral("в нём лежат ручки и карандаши."))
        + word(QStringLiteral("уч"), QStringLiteral("е"), QStringLiteral("ник"), QStringLiteral("тот, кто учится в школе."))));
}

void mazeMaterial(OutputFolder &out)
{
    MaterialFolder m(out, "letter_maze");
    m.normal({at(QStringLiteral("maze.png"), 0, 0, true)});
    m.picture(QStringLiteral("maze.png"), letterMaze());
}

} // namespace

// The folders do not depend on one another, so the order of the calls does not affect the result;
// the order shown to the reader comes from the contents table. A new material needs both a call
// here and a row there with the same id. Nothing is returned: the caller learns of a failure by
// asking the OutputFolder it passed in.
void writeTextMaterials(OutputFolder &out)
{
    vowelsTableMaterial(out);
    vowelsStoryMaterial(out);
    consonantsPairsMaterial(out);
    syllablesMaterial(out);
    stressMaterial(out);
    objectsMaterial(out);
    objectsAnimationMaterial(out);
    actionsMaterial(out);
    actionsTestMaterial(out);
    storyPictureMaterial(out);
    wordGameMaterial(out);
    punctuationAnimationMaterial(out);
    punctuationTestMaterial(out);
    riddlesMaterial(out);
    dictionaryMaterial(out);
    mazeMaterial(out);
}
