/*
 * Looks a material up in the contents by its id, offers its caption as the name and hands a copy
 * of its cells to the favourites tree. The id is what the dialog keeps, and the lookup is repeated
 * when the button is pressed, so no item pointer is held in between.
 */
#include "sheets/windowfavorites.h"

#include "models/contentmodel.h"
#include "sheets/favorites.h"
#include "shell/globals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Null if there is no contents model; both callers check for it.
TreeItem *contentsMaterial(const QString &id)
{
    return contentModel ? contentModel->findById(id, contentModel->rootItem) : nullptr;
}

} // namespace

WindowFavorites::WindowFavorites(const QString &id, QWidget *parent)
    : WindowHard(0, parent)
    , materialId(id)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    favoritesWidget = new Favorites(this);
    layout->addWidget(favoritesWidget, 0);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(9, 9, 9, 9);
    row->setSpacing(4);
    row->addWidget(new QLabel(tr("Имя:"), this));
    nameEdit = new QLineEdit(this);
    if (const TreeItem *material = contentsMaterial(id))
        nameEdit->setText(material->itemData.value(0).toString());
    // A caption longer than the field is then shown from its start.
    nameEdit->setCursorPosition(0);
    row->addWidget(nameEdit, 1);
    auto *appendButton = new QPushButton(this);
    appendButton->setObjectName(QStringLiteral("button_append_resource"));
    appendButton->setFixedSize(152, 48);
    connect(appendButton, &QPushButton::clicked, this, &WindowFavorites::addResource);
    row->addWidget(appendButton, 0);
    layout->addLayout(row);
    setContentLayout(layout);

    setCaption(tr("Добавить в избранное"));
    setFixedSize(350, 425);
}

void WindowFavorites::addResource()
{
    const TreeItem *material = contentsMaterial(materialId);
    // An empty name or an id that is not found adds nothing.
    if (nameEdit->text().isEmpty() || !material)
        return;
    // The name goes into a copy as an extra last cell, so the contents item keeps its own cells
    // and caption.
    QList<QVariant> cells = material->itemData;
    cells.append(nameEdit->text());
    favoritesWidget->addMaterial(cells);
}
