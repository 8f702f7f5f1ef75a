#ifndef SHEETCATALOGUE_H
#define SHEETCATALOGUE_H

#include <QWidget>

// Stand-in until the catalogue page is built: it only creates the contents models.
class SheetCatalogue : public QWidget
{
    Q_OBJECT

public:
    explicit SheetCatalogue(QWidget *parent);
};

#endif // SHEETCATALOGUE_H
