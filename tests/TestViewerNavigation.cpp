#include "invokexml.h"
#include "mainwindowprobe.h"
#include "testsupport.h"

#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "shell/windowmain.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char contentXml[] = R"(<content>
  <chapter id="1" caption="Звуки" startpage="1">
    <object id="ani_a" caption="Мультфильм" type="ani" path=""/>
    <object id="ex_b" caption="Упражнение" type="pra" path=""/>
    <object id="ex_c" caption="Игра" type="igr" path=""/>
  </chapter>
</content>
)";

// The full material shown by the frame on top of the sheet.
ViewerObject *topMaterial(QStackedWidget &sheet)
{
    QWidget *top = sheet.currentWidget();
    return top ? top->findChild<ViewerObject *>() : nullptr;
}

} // namespace

// A movie's requests to open or replace a material reach the main window
// after the request has been handled.
class TestViewerNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void jumpOpensAboveLoadReplaces();

private:
    QTemporaryDir root;
};

void TestViewerNavigation::initTestCase()
{
    QVERIFY(root.isValid());
    QVERIFY(QDir::setCurrent(root.path()));
    writeFile("data/content.xml", contentXml);
    for (const char *id : { "ani_a", "ex_b", "ex_c" }) {
        writeFile(QStringLiteral("data/objects/%1/normal.xml").arg(id), "<object><media file=\"movie.swf\"/></object>");
        writeFile(QStringLiteral("data/objects/%1/movie.swf").arg(id), "FWS");
    }
    QDir().mkpath("pupil");
    pupilDir = QDir(root.filePath("pupil"));
}

void TestViewerNavigation::jumpOpensAboveLoadReplaces()
{
    MainWindowProbe window;
    window.initSheets();
    QStackedWidget &sheet = window.sheet(0);
    const int below = sheet.count();

    window.createWidgetInSheet("ani_a");
    QPointer<ViewerObject> first = topMaterial(sheet);
    QVERIFY(first);
    QCOMPARE(first->materialId, QStringLiteral("ani_a"));

    // "jump" opens the other material in a new frame on top.
    emit first->findChild<FlashControl *>()->FlashCall(flashToShell("<shell action=\"jump\">ex_b</shell>"));
    QCOMPARE(topMaterial(sheet), first.data());
    QCoreApplication::processEvents();
    QPointer<ViewerObject> second = topMaterial(sheet);
    QVERIFY(second);
    QCOMPARE(second->materialId, QStringLiteral("ex_b"));
    QVERIFY(first);
    QCOMPARE(sheet.count(), below + 2);

    // "load" replaces the movie's own frame, once its request is handled.
    emit second->findChild<FlashControl *>()->FlashCall(flashToShell("<shell action=\"load\">ex_c</shell>"));
    QVERIFY(second);
    QCOMPARE(topMaterial(sheet), second.data());
    QCoreApplication::processEvents();
    QVERIFY(!second);
    QVERIFY(first);
    QCOMPARE(topMaterial(sheet)->materialId, QStringLiteral("ex_c"));
    QCOMPARE(sheet.count(), below + 2);
}

READER_TEST_MAIN(TestViewerNavigation)

#include "TestViewerNavigation.moc"
