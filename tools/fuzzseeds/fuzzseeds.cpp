/*
 * Builds the starting inputs for the fuzz targets as a map from a relative file name to the file's
 * bytes. The folder part of a name is the target, the rest says which case it is. The XML seeds
 * pair a document rich in elements with ones at or past the nesting limit and some that are cut
 * off or have the wrong root. The invoke and movie seeds are mostly built as JSON arrays and
 * passed through FlashInvoke::encode, while the pupil seeds are serialised PupilAttempt values.
 * The limits come from the reader's own constants, so the seeds follow when those change.
 */
#include "fuzzseeds.h"

#include "pupilattempt.h"

#include "models/xmlfile.h"
#include "platform/flashinvoke.h"
#include "shell/pupilfiles.h"

#include <QJsonArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Elements nested `depth` deep below a root of the given tag.
QByteArray nested(const QByteArray &root, const QByteArray &tag, const QByteArray &attributes, int depth)
{
    // The root counts as the first level, which is why both loops start at 1. A depth of 3 gives
    // the root with two tags inside it, and a depth of 1 gives the root alone.
    QByteArray xml = '<' + root + '>';
    for (int i = 1; i < depth; ++i)
        xml += '<' + tag + ' ' + attributes + '>';
    for (int i = 1; i < depth; ++i)
        xml += "</" + tag + '>';
    return xml + "</" + root + ">\n";
}

// The start pages cover a number, one number used by two chapters, a missing attribute and the
// non-number x. Objects come with a filled path, an empty path and no path at all.
void addContents(QMap<QString, QByteArray> &seeds)
{
    // Every element the reader knows and one it does not, at the top and
    // inside chapters; shared and missing start pages; references, CDATA,
    // a comment and a processing instruction.
    const QByteArray contents =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<content title=\"Ведолика\">\n"
        "    <!-- chapters in textbook order -->\n"
        "    <chapter caption=\"Звуки и буквы\" id=\"ch1\" startpage=\"1\">\n"
        "        <chapter caption=\"Гласные\" id=\"ch1.1\" startpage=\"2\">\n"
        "            <object caption=\"Гласные звуки\" type=\"ani\" id=\"ani_vowels\" path=\"objects/ani_vowels\"/>\n"
        "            <object caption=\"Проверка: гласные\" type=\"con\" id=\"test_vowels\" path=\"\"/>\n"
        "        </chapter>\n"
        "        <chapter caption=\"Согласные &amp; &quot;шипящие&quot;\" id=\"ch1.2\" startpage=\"5\">\n"
        "            <object caption=\"Упражнение\" type=\"pra\" id=\"pra_1\"/>\n"
        "            <object caption=\"Рабочая тетрадь\" type=\"wrk\" id=\"wrk_1\"/>\n"
        "            <object caption=\"Развитие речи\" type=\"rzv\" id=\"rzv_1\"/>\n"
        "            <object caption=\"Словарь\" type=\"slv\" id=\"slv_1\"/>\n"
        "            <object caption=\"Игра\" type=\"igr\" id=\"igr_1\"/>\n"
        "            <note text=\"unknown tag\"><object caption=\"Проверка в заметке\" type=\"con\" id=\"test_note\"/></note>\n"
        "        </chapter>\n"
        "        <chapter caption=\"Без страницы\" id=\"ch1.3\"/>\n"
        "    </chapter>\n"
        "    <chapter caption=\"Та же страница\" id=\"ch2\" startpage=\"5\"/>\n"
        "    <chapter caption=\"Строка&#13;&#10;с&#9;табуляцией\" id=\"ch3\" startpage=\"x\">\n"
        "        <?reader ignored?>\n"
        "        <object caption=\"С текстом\" type=\"con\" id=\"test_3\"><![CDATA[<text>]]></object>\n"
        "        <object caption=\"Вложенный\" type=\"con\" id=\"test_outer\"><object caption=\"Внутри\" type=\"con\" id=\"test_inner\"/></object>\n"
        "    </chapter>\n"
        "    <object caption=\"Вне глав\" type=\"con\" id=\"test_outside\"/>\n"
        "    <cover><chapter caption=\"В обложке\" startpage=\"9\"/></cover>\n"
        "</content>\n";
    // The caption with &#13;&#10; keeps its line break and &#9; its tab, because an XML parser
    // turns only literal line breaks and tabs in an attribute into spaces, not those written as
    // references.
    seeds.insert(QStringLiteral("FuzzContents/every-element.xml"), contents);

    // The depth scanner reads other encodings as the parser decodes them.
    const QByteArray windows1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                                   "<content><chapter caption=\"Глава\" startpage=\"1\">"
                                   "<object caption=\"Тест\" type=\"con\" id=\"t\"/></chapter></content>\n";
    // The literal is UTF-8 in memory although its declaration says windows-1251. Decoding it and
    // encoding it again makes the bytes agree with the declaration: the five letters of the
    // chapter's caption shrink from ten bytes to five.
    QStringEncoder encoder("windows-1251");
    seeds.insert(QStringLiteral("FuzzContents/windows-1251.xml"),
                 encoder.encode(QStringDecoder(QStringDecoder::Utf8).decode(windows1251)));
    // This document has no XML declaration, so the byte order mark is what states its encoding.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    seeds.insert(QStringLiteral("FuzzContents/utf-16.xml"),
                 utf16.encode(QStringLiteral("<content><chapter caption=\"Глава\" startpage=\"3\"/></content>\n")));

    // This seed and the next stand on the two sides of the limit: MaxXmlDepth levels with the root
    // counted, then one level more. If nested() counted differently, both could fall on the same
    // side and the edge would go untried.
    seeds.insert(QStringLiteral("FuzzContents/at-depth-bound.xml"),
                 nested("content", "chapter", "caption=\"c\" startpage=\"1\"", MaxXmlDepth));
    seeds.insert(QStringLiteral("FuzzContents/beyond-depth-bound.xml"),
                 nested("content", "chapter", "caption=\"c\" startpage=\"1\"", MaxXmlDepth + 1));
}

// Folders appear inside a folder, inside an object and with nothing in them, and an object sits
// under a tag that does not belong here, so both the nesting and the skipping of elements are
// exercised.
void addFavorites(QMap<QString, QByteArray> &seeds)
{
    // The name attributes carry escaped angle brackets, quotes and line-break references, which
    // have to be escaped again if the tree is written back, or the result would no longer be the
    // same XML.
    const QByteArray favorites =
        "<favorites>\n"
        "    <folder caption=\"Мои тесты\" id=\"7\">\n"
        "        <object caption=\"Проверка\" type=\"con\" id=\"test_vowels\" path=\"objects/test_vowels\" name=\"Гласные &lt;1&gt;\"/>\n"
        "        <folder caption=\"Вложенная &amp; папка\">\n"
        "            <object caption=\"Игра\" type=\"igr\" id=\"igr_1\" path=\"\" name=\"Строка&#10;вторая&#13;\"/>\n"
        "        </folder>\n"
        "        <folder caption=\"Пустая\"/>\n"
        "    </folder>\n"
        "    <object caption=\"Анимация\" type=\"ani\" id=\"ani_1\" path=\"p\" name=\"&quot;Кавычки&quot; и 'апостроф'\">\n"
        "        <folder caption=\"Внутри материала\"/>\n"
        "    </object>\n"
        "    <chapter caption=\"unknown tag\"><object caption=\"под чужим\" type=\"pra\" id=\"pra_1\" name=\"x\"/></chapter>\n"
        "    <!-- a comment --><?pi data?>\n"
        "</favorites>\n";
    seeds.insert(QStringLiteral("FuzzFavorites/every-element.xml"), favorites);
    seeds.insert(QStringLiteral("FuzzFavorites/at-depth-bound.xml"),
                 nested("favorites", "folder", "caption=\"f\"", MaxXmlDepth));
    seeds.insert(QStringLiteral("FuzzFavorites/beyond-depth-bound.xml"),
                 nested("favorites", "folder", "caption=\"f\"", MaxXmlDepth + 1));
    // Ends inside an attribute value, so the parser meets the error before the folder's start tag
    // is complete.
    seeds.insert(QStringLiteral("FuzzFavorites/unreadable.xml"), "<favorites><folder caption=\"cut off");
}

// The mark attribute takes the forms 0.75, -1.0, 1, the non-number abc and no attribute at all, so
// that each way of reading a mark has an input.
void addMarkbook(QMap<QString, QByteArray> &seeds)
{
    // An object's text holds saved answers. In the first object &lt;answers n="1"&gt; is text, not
    // a child element. The object without a mark mixes text, CDATA and a child: its own text is
    // a<b>&</b>b and a line break, while c belongs to the inner element.
    const QByteArray markbook =
        "<markbook>\n"
        "    <chapter caption=\"Звуки и буквы\">\n"
        "        <chapter caption=\"Гласные\">\n"
        "            <object caption=\"Проверка: гласные\" mark=\"0.75\" id=\"test_vowels\">&lt;answers n=\"1\"&gt;а, о&lt;/answers&gt;</object>\n"
        "            <object caption=\"Не пройдено\" mark=\"-1.0\" id=\"test_new\"></object>\n"
        "        </chapter>\n"
        "        <object caption=\"Без оценки\" id=\"test_nomark\">a<![CDATA[<b>&</b>]]>b<inner>c</inner>&#13;&#10;</object>\n"
        "        <object caption=\"Пустой\" mark=\"1\" id=\"test_empty\"/>\n"
        "    </chapter>\n"
        "    <object caption=\"Вне глав\" mark=\"abc\" id=\"test_top\">\"quotes\" &amp; 'apostrophes'</object>\n"
        "    <folder caption=\"unknown tag\"><object caption=\"под чужим\" mark=\"0.5\" id=\"test_under\"/></folder>\n"
        "</markbook>\n";
    seeds.insert(QStringLiteral("FuzzMarkbook/every-element.xml"), markbook);
    seeds.insert(QStringLiteral("FuzzMarkbook/at-depth-bound.xml"),
                 nested("markbook", "chapter", "caption=\"c\"", MaxXmlDepth));
    seeds.insert(QStringLiteral("FuzzMarkbook/beyond-depth-bound.xml"),
                 nested("markbook", "chapter", "caption=\"c\"", MaxXmlDepth + 1));
    // Unlike the cut-off favorites, this ends after a complete start tag, so an object has already
    // been opened when the input runs out.
    seeds.insert(QStringLiteral("FuzzMarkbook/unreadable.xml"), "<markbook><object caption=\"cut off\">");
}

// Here two markup languages lie one inside the other: the XML parser undoes the first layer of
// escaping and what remains is HTML. In the CDATA comment &amp; is left as it stands by the XML
// layer, so it is still an HTML reference afterwards.
void addComments(QMap<QString, QByteArray> &seeds)
{
    // Comments as the comments viewer writes them (each the HTML of one tab,
    // escaped), one in CDATA, a blank one, and what the reader skips.
    const QByteArray comments =
        "<comments>\n"
        "    <comment>&lt;!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\"&gt;\n"
        "&lt;html&gt;&lt;head&gt;&lt;meta name=\"qrichtext\" content=\"1\" /&gt;&lt;/head&gt;"
        "&lt;body style=\" font-family:'Tahoma'; font-size:12pt;\"&gt;\n"
        "&lt;p&gt;Мой &lt;span style=\" font-weight:700;\"&gt;комментарий&lt;/span&gt;&lt;br /&gt;"
        "&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;a&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;"
        "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;!-- note --&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</comment>\n"
        "    <comment author=\"ignored\"><![CDATA[<p>В CDATA &amp; <i>курсив</i></p>]]></comment>\n"
        "    <comment><![CDATA[ ]]></comment>\n"
        "    <comment/>\n"
        "    <note>not a comment</note>\n"
        "    <comment>a<b>b</b>c&#13;</comment>\n"
        "</comments>\n";
    seeds.insert(QStringLiteral("FuzzComments/every-element.cmt"), comments);
    seeds.insert(QStringLiteral("FuzzComments/at-depth-bound.cmt"), nested("comments", "comment", "n=\"1\"", MaxXmlDepth));
    seeds.insert(QStringLiteral("FuzzComments/beyond-depth-bound.cmt"),
                 nested("comments", "comment", "n=\"1\"", MaxXmlDepth + 1));
    // The text stops with both elements open, so some comment text has been read by the time the
    // error shows.
    seeds.insert(QStringLiteral("FuzzComments/unreadable.cmt"), "<comments><comment>cut off");
    // No bytes at all, which is not well-formed XML because there is no root; this differs from a
    // comments element without comments.
    seeds.insert(QStringLiteral("FuzzComments/empty.cmt"), QByteArray());
}

// A value is an array of its tag and, where it has one, its content: ["number", "0.75"] but just
// ["true"]. Undefined as the default marks absent content, which keeps it apart from a JSON null.
QJsonArray value(const QString &tag, const QJsonValue &content = QJsonValue::Undefined)
{
    return content.isUndefined() ? QJsonArray{tag} : QJsonArray{tag, content};
}

// A list of one value: braces around a single array would copy it instead.
QJsonArray only(const QJsonArray &single)
{
    // For ["string", "x"] this returns [["string", "x"]], a list with one argument. Without the
    // outer list, the tag and the content would stand where two arguments are expected.
    QJsonArray list;
    list.append(single);
    return list;
}

// The pair is an id and a whole value, as in ["0", ["false"]]. Two elements in the braces keep the
// value nested, so the detour that only() takes is not needed here.
QJsonArray property(const QString &id, const QJsonArray &propertyValue)
{
    return QJsonArray{id, propertyValue};
}

// Nested arrays, each holding the next as its one property.
QJsonArray nestedArrays(int depth)
{
    // Built from the inside out, each turn wrapping what the last one made. A depth of 0 gives the
    // bare string, and 1 gives ["array", [["0", ["string", "innermost"]]]].
    QJsonArray inner = value(QStringLiteral("string"), QStringLiteral("innermost"));
    for (int i = 0; i < depth; ++i) {
        // Filled by append, because braces around the single property would copy it and lose one
        // level of nesting.
        QJsonArray properties;
        properties.append(property(QStringLiteral("0"), inner));
        inner = value(QStringLiteral("array"), properties);
    }
    return inner;
}

// The hand-written seed splits ]]> over two CDATA sections, since that sequence would end a single
// one; its first string therefore reads <flash action="history">]]></flash>.
void addInvoke(QMap<QString, QByteArray> &seeds)
{
    // Every value kind the control's XML carries, written by the reader's own encoder.
    QJsonArray objectProperties;
    objectProperties.append(property(QStringLiteral("mark"), value(QStringLiteral("number"), QStringLiteral("0.75"))));
    objectProperties.append(property(QStringLiteral("done"), value(QStringLiteral("true"))));
    // The id has characters that are special in XML, so the escaping of attributes is tried as
    // well as that of text.
    objectProperties.append(property(QStringLiteral("id <&>"), value(QStringLiteral("string"), QStringLiteral("Ёж"))));
    // Array entries are properties too, with their index written as the id, here 0 to 3. The last
    // one reuses objectProperties, which puts an object inside an array.
    QJsonArray arrayProperties;
    arrayProperties.append(property(QStringLiteral("0"), value(QStringLiteral("false"))));
    arrayProperties.append(property(QStringLiteral("1"), value(QStringLiteral("null"))));
    arrayProperties.append(property(QStringLiteral("2"), value(QStringLiteral("undefined"))));
    arrayProperties.append(property(QStringLiteral("3"), value(QStringLiteral("object"), objectProperties)));
    // The string argument already holds &amp;, which must be escaped once more to come back as
    // &amp; and not as a bare ampersand. Its carriage return is a trial of its own, because an XML
    // parser turns a literal one into a line feed.
    const QJsonArray everyKind{
        value(QStringLiteral("string"), QStringLiteral("<flash action=\"send\">Ёж &amp; \"ёлка\"</flash>\r\n\t")),
        value(QStringLiteral("number"), QStringLiteral("-1.5e3")),
        value(QStringLiteral("true")), value(QStringLiteral("false")), value(QStringLiteral("null")),
        value(QStringLiteral("undefined")),
        value(QStringLiteral("array"), arrayProperties),
        value(QStringLiteral("object"), objectProperties),
    };
    seeds.insert(QStringLiteral("FuzzInvoke/every-value.xml"),
                 FlashInvoke::encode(QStringLiteral("flashToShell"), everyKind).toUtf8());
    // The limit is FlashInvoke's own and not MaxXmlDepth: what is counted out here is arrays
    // inside arrays, and each of them takes more than one XML element.
    seeds.insert(QStringLiteral("FuzzInvoke/at-depth-bound.xml"),
                 FlashInvoke::encode(QStringLiteral("f"), only(nestedArrays(FlashInvoke::maximumDepth))).toUtf8());

    // What the encoder does not write: CDATA, references, an unknown value,
    // a property without a value, a second arguments element, another root.
    seeds.insert(QStringLiteral("FuzzInvoke/hand-written.xml"),
                 "<?xml version=\"1.0\"?><invoke name=\"send2flash\" returntype=\"xml\">"
                 "<arguments><string><![CDATA[<flash action=\"history\">]]]]><![CDATA[></flash>]]></string>"
                 "<number> 12 </number><date>2024</date>"
                 "<object><property id=\"empty\"/><property id=\"a&#10;b\"><string>&#13;&#x41;</string></property>"
                 "<other/></object></arguments><arguments><string>second</string></arguments></invoke>");
    // Well-formed XML, so only the name of the root tells it from a request.
    seeds.insert(QStringLiteral("FuzzInvoke/not-invoke.xml"), "<call name=\"f\"><arguments/></call>");
}

// A movie's request as the control delivers it: the inner request in the first string.
QByteArray flashToShell(const QString &inner)
{
    // The inner request travels as plain text and has to be parsed a second time after decoding.
    // In the save request the answers are escaped within the inner XML too, so <answers> appears
    // as text only after both passes.
    return FlashInvoke::encode(QStringLiteral("flashToShell"), only(value(QStringLiteral("string"), inner))).toUtf8();
}

// Each seed has two layers, the invoke around it and the request in its string, so a mutation can
// damage either one while the other still parses.
void addMovieRequests(QMap<QString, QByteArray> &seeds)
{
    // Each pair is the file's name without its suffix and the inner request. The last request is a
    // bare id and not XML, and save-other-first-child puts another element before the result, for
    // code that would take the first child unseen.
    const QList<QPair<QString, QString>> requests = {
        {QStringLiteral("send"), QStringLiteral("<flash action=\"send\" to=\"b\"><card n=\"1\">Ёж &amp; ёлка</card></flash>")},
        {QStringLiteral("save"), QStringLiteral("<shell action=\"save\"><result mark=\"0.75\">&lt;answers&gt;а, о&lt;/answers&gt;</result></shell>")},
        {QStringLiteral("save-without-mark"), QStringLiteral("<shell action=\"save\"><result>a<b>c</b>&#13;<![CDATA[d]]></result></shell>")},
        {QStringLiteral("save-other-first-child"), QStringLiteral("<shell action=\"save\"><other/><result mark=\"1\">h</result></shell>")},
        {QStringLiteral("get-first-screen"), QStringLiteral("<shell action=\"getFirstScreenVisible\"/>")},
        {QStringLiteral("set-first-screen"), QStringLiteral("<shell action=\"setFirstScreenVisible\">1</shell>")},
        {QStringLiteral("load"), QStringLiteral("<shell action=\"load\">ani_next</shell>")},
        {QStringLiteral("jump"), QStringLiteral("<shell action=\"jump\">ex_vowels</shell>")},
        {QStringLiteral("page-hotspot"), QStringLiteral("test_a")},
    };
    for (const auto &request : requests)
        seeds.insert(QStringLiteral("FuzzMovieRequest/%1.xml").arg(request.first), flashToShell(request.second));
    // As a movie may send it: the inner request in CDATA, in an invoke of its own spelling.
    seeds.insert(QStringLiteral("FuzzMovieRequest/save-in-cdata.xml"),
                 "<invoke name=\"flashToShell\" returntype=\"xml\"><arguments><string><![CDATA["
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><shell action=\"save\"><result mark=\"0.5\">"
                 "<![CDATA[x]]]]><![CDATA[>]]></string></arguments></invoke>");
    // The shell element is one level and the loop adds MaxXmlDepth more, which makes one too many:
    // with a limit of 3 it would be shell and three results. The invoke around it stays shallow,
    // so only the inner parse goes past the limit.
    QString deep = QStringLiteral("<shell action=\"save\">");
    for (int i = 1; i < MaxXmlDepth + 1; ++i)
        deep += QStringLiteral("<result mark=\"1\">");
    for (int i = 1; i < MaxXmlDepth + 1; ++i)
        deep += QStringLiteral("</result>");
    // The shell element is closed only here, so deep is not a complete document before this line.
    seeds.insert(QStringLiteral("FuzzMovieRequest/inner-beyond-depth-bound.xml"), flashToShell(deep + QStringLiteral("</shell>")));
}

// The keys are computed with the functions from the included headers and not stored as bytes, so
// the signing-in seeds keep matching their password if the digest changes.
void addPupilAttempts(QMap<QString, QByteArray> &seeds)
{
    const QString password = QStringLiteral("пароль");
    const QByteArray digest = passwordDigest(password);
    // Derived from the digest, not from the password; the remembered seeds below store the two
    // together, token first.
    const QByteArray token = rememberedToken(digest);
    const QByteArray flash("\x01\x64", 2);
    // Three of the parameters are strings in a row, which the compiler cannot tell apart: name,
    // typed password, confirmation. The order of the bytes in the seed is left to toBytes().
    const auto attempt = [](quint8 flags, const QString &name, const QString &typed, const QString &confirmation,
                            const QByteArray &keys, const QByteArray &flashConfig) {
        PupilAttempt a;
        a.flags = flags;
        a.name = name;
        a.password = typed;
        a.confirmation = confirmation;
        a.keys = keys;
        a.flashConfig = flashConfig;
        return a.toBytes();
    };
    using P = PupilAttempt;
    const QString pupil = QStringLiteral("Аня Б");
    // The new-pupil seeds leave out ExistingPupil and have empty keys and configuration. They
    // differ in the Remember flag, in whether the confirmation equals the password, and in the
    // name.
    seeds.insert(QStringLiteral("FuzzPupil/new-pupil.bin"), attempt(0, pupil, password, password, {}, {}));
    seeds.insert(QStringLiteral("FuzzPupil/new-pupil-remembered.bin"), attempt(P::Remember, pupil, password, password, {}, {}));
    seeds.insert(QStringLiteral("FuzzPupil/new-pupil-mismatch.bin"), attempt(0, pupil, password, QStringLiteral("другой"), {}, {}));
    // The name holds a parent-folder step, a slash and a colon, as a name that becomes part of a
    // path must not. The passwords are empty.
    seeds.insert(QStringLiteral("FuzzPupil/new-pupil-refused-name.bin"), attempt(0, QStringLiteral("../a:b"), {}, {}, {}, {}));
    // The stored keys are the digest of the very password typed, so the two belong together; the
    // wrong-password seed keeps these keys and changes only what is typed.
    seeds.insert(QStringLiteral("FuzzPupil/signs-in.bin"), attempt(P::ExistingPupil, pupil, password, {}, digest, flash));
    seeds.insert(QStringLiteral("FuzzPupil/signs-in-remembering.bin"),
                 attempt(P::ExistingPupil | P::Remember, pupil, password, {}, digest, flash));
    seeds.insert(QStringLiteral("FuzzPupil/wrong-password.bin"), attempt(P::ExistingPupil, pupil, QStringLiteral("x"), {}, digest, flash));
    // Here the typed text is the token in its text form, and the stored keys hold the token before
    // the digest.
    seeds.insert(QStringLiteral("FuzzPupil/remembered-token.bin"),
                 attempt(P::ExistingPupil | P::Remember, pupil, tokenText(token), {}, token + digest, flash));
    // The same stored keys, but the password itself is typed and Remember is not set. The length
    // of 1 is needed for the configuration: without it the zero byte would end the string and
    // leave the array empty.
    seeds.insert(QStringLiteral("FuzzPupil/remembered-forgotten.bin"),
                 attempt(P::ExistingPupil, pupil, password, {}, token + digest, QByteArray("\x00", 1)));
    // The keys are five plain characters that come from neither passwordDigest() nor
    // rememberedToken(), while the rest of the attempt is filled in as usual.
    seeds.insert(QStringLiteral("FuzzPupil/damaged-keys.bin"), attempt(P::ExistingPupil, pupil, password, password, "12345", flash));
}

} // namespace

// The order of the calls does not matter, because the map sorts by name and each group writes
// under a folder of its own. Names must stay unique within a group: inserting one twice would
// silently replace the earlier seed.
QMap<QString, QByteArray> fuzzSeeds()
{
    QMap<QString, QByteArray> seeds;
    addContents(seeds);
    addFavorites(seeds);
    addMarkbook(seeds);
    addInvoke(seeds);
    addMovieRequests(seeds);
    addPupilAttempts(seeds);
    addComments(seeds);
    return seeds;
}
