#include "sheets/sheetmarkbook.h"

#include "models/markbookmodel.h"
#include "shell/globals.h"

#include <QDomDocument>

SheetMarkbook::SheetMarkbook(QWidget *parent)
    : QWidget(parent)
{
    if (!markbookModel)
        markbookModel = new MarkbookModel(nullptr);
}

SheetMarkbook::~SheetMarkbook()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("markbook"));
    markbookModel->writeMarkbook(document, root, markbookModel->rootItem);
    document.appendChild(root);
    markbookModel->saveDocument(document);
}
