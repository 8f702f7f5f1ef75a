#include "platform/webengineenvironment.h"
#include "shell/globals.h"
#include "shell/quitsignals.h"
#include "shell/startup.h"
#include "shell/windowauth.h"
#include "shell/windowmain.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    QuitSignals quitSignals;
    QApplication::setWindowIcon(QIcon(QStringLiteral("theme/theme.ico")));
    subjectTitle = QCoreApplication::translate("main", "Ведолика");
    applyStyleSheet(QStringLiteral("theme/style.qss"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    fillGroupTables();

    {
        // Declared in this order so that the dialog is destroyed before its parent.
        WindowMain window(nullptr);
        window.maximize();
        window.show();
        WindowAuth auth(&window);
        auth.exec();

        if (perUserDataDirectory() != pupilDir) {
            installSaveFailureMessage();
            window.initSheets();
            app.exec();
            writeFlashConfig();
        }
    }
    // The windows wrote the pupil's files as they went: the failures are shown now.
    showSaveFailures();
    return 0;
}
