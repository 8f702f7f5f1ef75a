#ifndef COMMENTDOCUMENT_H
#define COMMENTDOCUMENT_H

#include <QTextDocument>

// The document of one tab of the comments viewer. Relative pictures and style
// sheets come from the material's folder, and nothing comes from anywhere
// else: a pasted text or a comment file reaches no network and no other file.
class CommentDocument : public QTextDocument
{
    Q_OBJECT

public:
    // An empty folder allows nothing.
    CommentDocument(const QString &folder, QObject *parent);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString folder;
};

#endif // COMMENTDOCUMENT_H
