#ifndef MARKBOOKMODEL_H
#define MARKBOOKMODEL_H

#include "models/treemodel.h"

class ContentModel;
class QDomNode;

// A movie's history is kept to this many characters: it is written with the
// whole markbook at every result.
const int MaxHistoryLength = 1024 * 1024;

// The pupil's "markbook.xml": tests under their chapters, with marks and verdicts.
class MarkbookModel : public TreeModel
{
    Q_OBJECT

public:
    explicit MarkbookModel(QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    TreeItem *findById(const QString &id, TreeItem *item) const override;

    void writeMarkbook(QDomDocument &document, QDomNode &element, TreeItem *item);

    // Writes the whole tree to xmlPath; false when the file was not replaced.
    bool save();

    // Gives every test of the skeleton that no row holds a row of its own
    // under the chapters of the same captions; returns whether it added any.
    bool addMissingTests(const QDomElement &skeleton);

    // At sign-in, before the markbook page reads the file: a missing or
    // unreadable file (kept aside) becomes the skeleton of the contents, and
    // tests added to the contents since get their rows.
    static bool updateFromContents(ContentModel *contents);

    // The history cut to MaxHistoryLength characters, with a log line when cut.
    static QString boundedHistory(const QString &history, const QString &id);

private:
    QModelIndex indexOfItem(TreeItem *item) const;
    TreeItem *insertItem(TreeItem *parent, TreeItem *after, int kind, const QVariantList &cells);
};

#endif // MARKBOOKMODEL_H
