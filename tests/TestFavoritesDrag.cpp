// Drag and drop in a real favourites tree on a private X server, the mouse
// driven by xdotool: QDrag runs its own loop, and after a move the view takes
// its own steps on the source row.
#include "favoritesfixture.h"
#include "temporaryhome.h"
#include "waituntil.h"
#include "privatexserver.h"

#include "sheets/favorites.h"

#include <QDrag>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

PrivateXServer *xserver = nullptr;

} // namespace

class TestFavoritesDrag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dragAndDrop_data();
    void dragAndDrop();

private:
    QTreeView *tree() const { return widget->findChild<QTreeView *>(); }
    QPoint globalPoint(const QString &path, const QString &where) const;
    bool drag(const QPoint &from, const QPoint &to);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Favorites> widget;
};

void TestFavoritesDrag::init()
{
    if (!xserver)
        QSKIP("Xvfb or xdotool is not installed");
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    pupilDir = QDir(dir->path());
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("favorites.xml")), favoritesFixture()));
    forgetFavoritesModel();
    widget = std::make_unique<Favorites>(nullptr);
    widget->setGeometry(40, 40, 320, 420);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    tree()->expandAll();
}

void TestFavoritesDrag::cleanup()
{
    widget.reset();
    dir.reset();
}

// A point on the screen in the row at the path: its middle, just below its top
// edge ("top", a drop between it and the row above), or below every row ("below").
QPoint TestFavoritesDrag::globalPoint(const QString &path, const QString &where) const
{
    QTreeView *view = tree();
    if (where == QLatin1String("below"))
        return view->viewport()->mapToGlobal(QPoint(view->viewport()->width() / 3, view->viewport()->height() - 10));
    const QRect rect = view->visualRect(indexAt(*favoritesModel, path));
    QPoint point = rect.center();
    if (where == QLatin1String("top"))
        point.setY(rect.top() + 1);
    return view->viewport()->mapToGlobal(point);
}

// Presses at `from`, moves far enough to start a drag, goes to `to` in steps and
// releases there. Returns once the drag is over (its QDrag is gone), or false.
bool TestFavoritesDrag::drag(const QPoint &from, const QPoint &to)
{
    QList<QStringList> steps;
    const auto move = [](const QPoint &p) {
        return QStringList{"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())};
    };
    steps << move(from) << QStringList{"mousedown", "1"} << move(from + QPoint(0, 6)) << move(from + QPoint(0, 20));
    for (int step = 1; step <= 4; ++step)
        steps << move(from + (to - from) * step / 4);
    steps << move(to + QPoint(1, 0)) << move(to) << QStringList{"mouseup", "1"};

    // Each step runs from the event loop: once the drag starts, the loop is QDrag's own.
    QPointer<QDrag> running;
    bool started = false;
    int next = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        if (!running && !started) {
            running = tree()->findChild<QDrag *>();
            started = running;
        }
        if (next < steps.size())
            xserver->xdotool(steps.at(next++));
    });
    timer.start(120);
    const bool over = waitUntil([&] { return next == steps.size() && (!started || !running); }, 20000);
    timer.stop();
    return over && started;
}

void TestFavoritesDrag::dragAndDrop_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("tree");

    const QString none = QStringLiteral("A(n1 B(n2) n3) C n4");
    QTest::newRow("a material onto a folder") << "2" << "1" << "middle" << "A(n1 B(n2) n3) C(n4)";
    QTest::newRow("a material onto its own folder") << "0/0" << "0" << "middle" << "A(B(n2) n3 n1) C n4";
    QTest::newRow("a folder with its content onto another") << "0/1" << "1" << "middle" << "A(n1 n3) C(B(n2)) n4";
    QTest::newRow("between two children goes to the end") << "2" << "0/2" << "top" << "A(n1 B(n2) n3 n4) C";
    QTest::newRow("onto a material changes nothing") << "2" << "0/0" << "middle" << none;
    QTest::newRow("below every row changes nothing") << "0/0" << "" << "below" << none;
    QTest::newRow("a folder into its own child changes nothing") << "0" << "0/1" << "middle" << none;
}

void TestFavoritesDrag::dragAndDrop()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, where);
    QFETCH(QString, tree);

    QVERIFY2(drag(globalPoint(source, QStringLiteral("middle")), globalPoint(target, where)),
             "the drag did not start or did not end");

    // Exactly the moved item left its old place: the view's own removal after a move took nothing more.
    QCOMPARE(favoriteNames(favoritesModel->rootItem), tree);
    QCOMPARE(shownNames(*this->tree()->model()), tree);
    // A drop is written at once; a refused one writes nothing.
    QCOMPARE(savedFavorites(), tree);
}

// The X server must run before the application connects to it.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    useTemporaryHome(home);
    PrivateXServer server;
    if (PrivateXServer::toolsInstalled()) {
        const QString display = server.start();
        if (display.isEmpty())
            return 1;
        xserver = &server;
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display.toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestFavoritesDrag test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestFavoritesDrag.moc"
