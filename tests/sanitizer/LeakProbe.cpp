// Leaks a QObject on purpose, or not, for TestLeakReport: the sanitizer build
// must report what the project's code leaks, whatever Qt frames lie below it.
#include <QApplication>
#include <QTimer>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const char *mode = argc > 1 ? argv[1] : "";
    QObject *kept = nullptr;
    if (std::strcmp(mode, "leak") == 0) {
        kept = new QObject;
        kept = nullptr;
    }
    // From a slot the event loop runs, below QObject::event and the application's notify.
    QTimer::singleShot(0, &app, [&] {
        if (std::strcmp(mode, "leak-in-slot") == 0)
            kept = new QObject;
        kept = nullptr;
        app.quit();
    });
    return app.exec();
}
