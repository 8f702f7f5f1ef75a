// A material's movie played by the real control: the start-up variables arrive
// decoded, a result reaches the markbook, and texts for the movie reach it.
#include "testsupport.h"
#include "waituntil.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "swfwriter.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QDomDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString pupilName = QStringLiteral("Аня Б & co=100% %41");

// The string arguments of an invoke request the control delivered.
QStringList strings(const QString &request)
{
    QDomDocument document;
    document.setContent(request);
    QStringList texts;
    for (QDomElement string = document.documentElement().firstChildElement("arguments").firstChildElement("string");
         !string.isNull(); string = string.nextSiblingElement("string"))
        texts << string.text();
    return texts;
}

// Frame 1 reports its start-up variables, then saves a result; texts sent
// to it come back through "echo".
bool writeMovie(const QString &path)
{
    SwfWriter swf(QSize(200, 100), 24, Qt::white);
    SwfActions frame;
    frame.addCallback(QStringLiteral("send2flash"), { QStringLiteral("text") },
                      SwfActions().callExternal(QStringLiteral("echo"), { SwfValue::variable(QStringLiteral("text")) }));
    QList<SwfValue> variables;
    for (const char *name : { "bgcolor", "param", "history", "type", "caption", "user" })
        variables << SwfValue::variable(QStringLiteral("_root.") + QLatin1String(name));
    frame.callExternal(QStringLiteral("report"), variables);
    frame.callExternal(QStringLiteral("flashToShell"),
                       { QStringLiteral("<shell action=\"save\"><result mark=\"0.9\">&lt;done/&gt;</result></shell>") });
    frame.stop();
    swf.doAction(frame);
    swf.showFrame();
    return swf.save(path);
}

} // namespace

class TestViewerPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void movieTalksWithTheMaterial();

private:
    QTemporaryDir root;
};

void TestViewerPlayer::initTestCase()
{
    // No main window here: the movie's navigation connections have no receiver.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
    if (FlashControl::ruffleDirectory().isEmpty())
        QSKIP("Ruffle is missing: run \"npm ci\"");
    QVERIFY(root.isValid());
    QVERIFY(QDir::setCurrent(root.path()));
    writeFile("data/content.xml",
              QStringLiteral("<content><chapter id=\"1\" caption=\"Звуки\" startpage=\"1\">"
                             "<object id=\"test_a\" caption=\"Проверка «Звуки» &amp; буквы\" type=\"con\" path=\"\"/>"
                             "</chapter></content>").toUtf8());
    writeFile("pupils/" + pupilName + "/markbook.xml",
              "<markbook><chapter caption=\"Звуки\"><object caption=\"Проверка\" mark=\"-1.0\" id=\"test_a\">"
              "a=1&amp;b=2</object></chapter></markbook>");
    writeFile("data/objects/test_a/normal.xml",
              "<object><media file=\"movie.swf\">data/задание 1.xml</media></object>");
    QVERIFY(writeMovie(root.filePath("data/objects/test_a/movie.swf")));
    pupilDir = QDir(root.filePath("pupils/" + pupilName));
    contentModel = new ContentModel(nullptr);
    markbookModel = new MarkbookModel(nullptr);
}

void TestViewerPlayer::movieTalksWithTheMaterial()
{
    ViewerObject container(0, nullptr);
    container.resize(300, 200);
    container.show();
    container.loadObject("test_a");
    auto *control = container.viewport()->findChild<FlashControl *>();
    QVERIFY(control);
    QVERIFY(control->hasPlayer());
    QStringList calls;
    connect(control, &FlashControl::FlashCall, this, [&calls](const QString &request) { calls << request; });

    TreeItem *item = markbookModel->findById("test_a", markbookModel->rootItem);
    QVERIFY(item);
    QVERIFY2(waitUntil([item] { return item->itemData.value(1).toString() == "0.9"; }, 30000), qPrintable(calls.join('\n')));
    QCOMPARE(item->itemData.value(4).toString(), QStringLiteral("<done/>"));

    QVERIFY(!calls.isEmpty());
    QCOMPARE(strings(calls.first()),
             (QStringList{ "#ffffff", QDir::toNativeSeparators(root.filePath("data/objects/test_a/data/задание 1.xml")),
                           "a=1&b=2", "con", "Проверка «Звуки» & буквы", pupilName }));

    // A text for the movie, with markup and the end of a CDATA section, comes back whole.
    const QString text = QStringLiteral("<flash action=\"send\">]]> & «Ж»</flash>");
    emit container.flashTransfer(text);
    const auto echoed = [&calls, &text] {
        for (const QString &call : calls) {
            if (call.startsWith("<invoke name=\"echo\"") && strings(call) == QStringList{ text })
                return true;
        }
        return false;
    };
    QVERIFY2(waitUntil(echoed, 10000), qPrintable(calls.join('\n')));
}

PLAYER_TEST_MAIN(TestViewerPlayer)

#include "TestViewerPlayer.moc"
