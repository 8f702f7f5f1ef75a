#include "sheets/sheetcatalogue.h"

#include "models/contentmodel.h"
#include "models/contentmodelproxy.h"
#include "shell/globals.h"

SheetCatalogue::SheetCatalogue(QWidget *parent)
    : QWidget(parent)
{
    if (!contentModel)
        contentModel = new ContentModel(nullptr);
    if (!contentProxy) {
        contentProxy = new ContentModelProxy(nullptr);
        contentProxy->setSourceModel(contentModel);
    }
}
