#include "shell/windowmain.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/processes.h"
#include "sheets/sheetcatalogue.h"
#include "sheets/sheetfavorites.h"
#include "sheets/sheetmarkbook.h"
#include "sheets/sheettextbook.h"
#include "sheets/shellslider.h"
#include "shell/contentp.h"
#include "shell/globals.h"
#include "shell/windowhard.h"
#include "viewers/viewercontent.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

QPushButton *titleButton(QWidget *window, const char *objectName, int side, const QString &toolTip)
{
    auto *button = new QPushButton(window);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::NoFocus);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

// A vertical box with a spacing of 0 above the button, as the title row's last cells hold.
QVBoxLayout *spacedBox(QWidget *button)
{
    auto *box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addSpacing(0);
    box->addWidget(button);
    return box;
}

// Takes the widget off its sheet at once. A material still busy (printing)
// is deleted when it is done, since its web views must finish their work.
void discardWidget(QStackedWidget &sheet, QWidget *widget)
{
    sheet.removeWidget(widget);
    widget->hide();
    auto *object = widget->findChild<ViewerObject *>();
    if (object && object->isBusy())
        QObject::connect(object, &ViewerObject::idle, widget, &QObject::deleteLater);
    else
        delete widget;
}

} // namespace

WindowMain::WindowMain(QWidget *parent)
    : ShellWindow(&windowMainTheme, parent)
    , tabBar(nullptr)
    , tabStack(nullptr)
    , titleGrid(nullptr)
{
    if (!mainWindow)
        mainWindow = this;
    setObjectName(QStringLiteral("window_main"));

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(10, 10, 10, 10);
    mainLayout->setSpacing(0);

    QPushButton *minimizeButton = titleButton(this, "button_window_minimize", 23, tr("Свернуть"));
    connect(minimizeButton, &QPushButton::clicked, this, &ShellWindow::minimize);
    QPushButton *maximizeButton = titleButton(this, "button_window_maximize", 23, QString());
    connect(maximizeButton, &QPushButton::clicked, this, &ShellWindow::maximize);
    QPushButton *closeButton = titleButton(this, "button_window_close", 23, tr("Закрыть"));
    connect(closeButton, &QPushButton::clicked, qApp, &QCoreApplication::quit);
    QPushButton *helpButton = titleButton(this, "button_help", 26, tr("Помощь"));
    connect(helpButton, &QPushButton::clicked, this, &WindowMain::help);

    tabStack = new QStackedWidget(this);

    titleGrid = new QGridLayout;
    titleGrid->setSizeConstraint(QLayout::SetFixedSize);
    titleGrid->setSpacing(0);
    titleGrid->setColumnStretch(0, 1);
    for (int row = 0; row < 3; ++row)
        titleGrid->setRowMinimumHeight(row, 0);
    titleGrid->setColumnMinimumWidth(2, 40);
    titleGrid->setColumnMinimumWidth(4, 5);
    titleGrid->setColumnMinimumWidth(6, 0);
    titleGrid->setColumnMinimumWidth(8, 0);
    titleGrid->setColumnMinimumWidth(10, 0);
    titleGrid->addWidget(helpButton, 0, 3, 2, 1, Qt::AlignTop);
    titleGrid->addWidget(minimizeButton, 0, 5, 2, 1, Qt::AlignTop);
    titleGrid->addLayout(spacedBox(maximizeButton), 0, 7, 2, 1, Qt::AlignTop);
    titleGrid->addLayout(spacedBox(closeButton), 0, 9, 2, 1, Qt::AlignTop);
    mainLayout->addLayout(titleGrid, 0);

    mainLayout->addWidget(new ContentP(tabStack, this), 1);

    setMinimumSize(800, 600);
    setWindowTitle(tr(mainWindowTitle));
}

WindowMain::~WindowMain()
{
    // The sheets, held by value, go next, from the last to the first, before the
    // window's children: the markbook page writes its file before the favourites.
    if (mainWindow == this)
        mainWindow = nullptr;
}

void WindowMain::initSheets()
{
    setBackground(QStringLiteral("theme/windows/main/bg_body2.jpg"), true);

    tabBar = new QTabBar(this);
    tabBar->setDrawBase(false);
    tabBar->setObjectName(QStringLiteral("tabbar_main"));
    // The window is already shown: unless the style sheet is applied before the
    // tabs exist, the layout keeps the size of unstyled tabs.
    tabBar->ensurePolished();
    for (const QString &label : { tr("Учебник"), tr("Каталог"), tr("Избранное"), tr("Журнал") }) {
        const int index = tabBar->addTab(label);
        tabBar->setTabToolTip(index, label);
    }
    connect(tabBar, &QTabBar::currentChanged, tabStack, &QStackedWidget::setCurrentIndex);
    titleGrid->addWidget(tabBar, 0, 1, 3, 1);

    sheets[0].addWidget(new SheetTextbook(this));
    sheets[1].addWidget(new SheetCatalogue(this));
    sheets[2].addWidget(new SheetFavorites(this));

    // The markbook page's model reads this file, so it must be up to date first.
    MarkbookModel::updateFromContents(contentModel);

    sheets[3].addWidget(new SheetMarkbook(this));

    tabStack->setContentsMargins(15, 7, 15, 15);
    for (QStackedWidget &sheet : sheets)
        tabStack->addWidget(&sheet);

    showContent();
}

// The sheet of the current tab; none before the sheets are built.
QStackedWidget *WindowMain::currentSheet()
{
    const int index = tabStack->currentIndex();
    return index >= 0 && index < 4 ? &sheets[index] : nullptr;
}

void WindowMain::createWidgetInSheet(QString id)
{
    QStackedWidget *sheet = currentSheet();
    TreeItem *item = sheet ? contentModel->findById(id, contentModel->rootItem) : nullptr;
    if (item) {
        const int tab = tabStack->currentIndex();

        auto *object = new ViewerObject(0, nullptr);
        object->loadObject(id);

        auto *frame = new WindowHard(tab == 2 || tab == 3 ? 1 : 3, this);
        if (!object->printable)
            frame->disablePrinter();
        // Queued with a guard: by then the frame may be gone and another one live at its address.
        connect(frame, &WindowHard::remove, this,
                [this, guard = QPointer<QWidget>(frame)] { removeWidgetInSheet(guard); }, Qt::QueuedConnection);
        frame->setCaptionIcon(groupSmallIcons[item->itemData.value(1).toString()]);
        frame->setCaption(item->itemData.value(0).toString());
        connect(frame, &WindowHard::printer, object, &ViewerObject::printer);
        connect(frame, &WindowHard::favorites, object, &ViewerObject::favorites);
        frame->setContent(object);

        sheet->addWidget(frame);
        sheet->setCurrentWidget(frame);
    }
    activateWindow();
}

void WindowMain::changeWidgetInSheet(QString id)
{
    QStackedWidget *sheet = currentSheet();
    if (sheet && sheet->count() > 1)
        discardWidget(*sheet, sheet->currentWidget());
    createWidgetInSheet(id);
}

void WindowMain::showContent()
{
    QStackedWidget *sheet = currentSheet();
    if (!sheet)
        return;
    auto *content = new ViewerContent(tabStack);
    connect(content, &WindowHard::remove, this,
            [this, guard = QPointer<QWidget>(content)] { removeWidgetInSheet(guard); }, Qt::QueuedConnection);
    if (auto *textbook = qobject_cast<SheetTextbook *>(sheets[0].widget(0))) {
        // The slider's slot is private: only a connection by name reaches it.
        connect(content, SIGNAL(jumpPage(int)), textbook->slider, SLOT(jumpPage(int)));
    }

    sheet->addWidget(content);
    sheet->setCurrentWidget(content);
}

void WindowMain::help()
{
    // One viewer at a time: "help.chm" lies in the current directory, which the viewer inherits.
    startUnlessRunning(helpProcessId, QStringLiteral(READER_HELP_VIEWER), { QStringLiteral("help.chm") });
}

void WindowMain::removeWidgetInSheet(QWidget *widget)
{
    if (!widget)
        return;
    for (QStackedWidget &sheet : sheets) {
        if (sheet.currentWidget() == widget) {
            discardWidget(sheet, widget);
            return;
        }
    }
}
