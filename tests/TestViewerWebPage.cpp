// A material's web page ("htm" media) in the web engine: a missing page shows
// no page, and a page reads only the content folder and never the network.
#include "pagescript.h"
#include "testsupport.h"
#include "waituntil.h"

#include "viewers/viewerobject.h"

#include <QApplication>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {


// Makes an opaque PNG 8 pixels wide and 6 high, creating missing folders first. The width is what
// readsOnlyTheContent() later reads as "8", so the two must change together.
void writePicture(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

class TestViewerWebPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingPageShowsNothing();
    void readsOnlyTheContent_data();
    void readsOnlyTheContent();

private:
    // Opens the material's page and waits until it has loaded, well or not.
    QWebEngineView *openPage(ViewerObject &container, const QString &id);

    // Two separate folders: root becomes the content folder, while outside holds a picture that a
    // page must not reach.
    QTemporaryDir root;
    QTemporaryDir outside;
};

void TestViewerWebPage::initTestCase()
{
    QVERIFY(root.isValid());
    QVERIFY(outside.isValid());
    // Comes before the writes below, which name their files relative to the current folder.
    QVERIFY(QDir::setCurrent(root.path()));
    // "missing" names a page.htm that no test writes; the page of "web" is written anew for each
    // data row.
    writeFile("data/objects/missing/normal.xml", "<object><media file=\"page.htm\"/></object>");
    writeFile("data/objects/web/normal.xml", "<object><media file=\"page.htm\"/></object>");
    writePicture(root.filePath("data/objects/web/inside.png"));
    writePicture(root.filePath("theme/elsewhere.png"));
    writePicture(outside.filePath("outside.png"));
}

// The view is found beneath the container's viewport, so use the result while the container lives.
// Returns null when there is no view or loading takes over 10 seconds.
QWebEngineView *TestViewerWebPage::openPage(ViewerObject &container, const QString &id)
{
    container.resize(300, 200);
    container.show();
    container.loadObject(id);
    auto *view = container.viewport()->findChild<QWebEngineView *>();
    if (!view)
        return nullptr;
    bool finished = false;
    // The lambda drops the signal's success flag, so the failed load of a missing page also counts
    // as finished.
    connect(view, &QWebEngineView::loadFinished, this, [&finished] { finished = true; });
    waitUntil([&finished] { return finished; }, 10000);
    return finished ? view : nullptr;
}

// The engine's own error page would tell the pupil, in English, that the file is missing.
void TestViewerWebPage::missingPageShowsNothing()
{
    ViewerObject container(0, nullptr);
    QWebEngineView *view = openPage(container, QStringLiteral("missing"));
    QVERIFY(view);
    QCOMPARE(pageScript(view->page(), QStringLiteral("document.body ? document.body.innerText : ''")), QString());
}

void TestViewerWebPage::readsOnlyTheContent_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("loads");

    QTest::newRow("beside the page") << "inside.png" << true;
    // Three steps up from data/objects/web lead to the root folder, where theme/elsewhere.png
    // lies.
    QTest::newRow("elsewhere in the content folder") << "../../../theme/elsewhere.png" << true;
    // The names between @ signs are filled in by the test, since the temporary path and the
    // server's port are known only at run time.
    QTest::newRow("out of the content folder by a relative name") << "@OUTSIDE_RELATIVE@" << false;
    QTest::newRow("out of the content folder by a file URL") << "@OUTSIDE_URL@" << false;
    QTest::newRow("the network") << "@NETWORK@" << false;
}

void TestViewerWebPage::readsOnlyTheContent()
{
    QFETCH(QString, source);
    QFETCH(bool, loads);

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Counted apart from the picture's width, because the server never answers with a picture: a
    // width of 0 alone would not tell a blocked request from a failed one.
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            socket->deleteLater();
        }
    });
    const QString pageFolder = root.filePath("data/objects/web");
    source.replace("@OUTSIDE_RELATIVE@", QDir(pageFolder).relativeFilePath(outside.filePath("outside.png")));
    source.replace("@OUTSIDE_URL@", QUrl::fromLocalFile(outside.filePath("outside.png")).toString());
    source.replace("@NETWORK@", QStringLiteral("http://127.0.0.1:%1/picture.png").arg(server.serverPort()));
    writeFile(pageFolder + "/page.htm", QStringLiteral("<html><body><img src=\"%1\"></body></html>").arg(source).toUtf8());

    ViewerObject container(0, nullptr);
    QWebEngineView *view = openPage(container, QStringLiteral("web"));
    QVERIFY(view);
    // A picture that failed to load has a natural width of 0; one that loaded gives the 8 of
    // writePicture().
    const QString width = pageScript(view->page(), QStringLiteral("String(document.images[0].naturalWidth)"));
    QCOMPARE(width, loads ? QStringLiteral("8") : QStringLiteral("0"));
    QCOMPARE(connections, 0);
}

PLAYER_TEST_MAIN(TestViewerWebPage)

#include "TestViewerWebPage.moc"
