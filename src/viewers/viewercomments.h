#ifndef VIEWERCOMMENTS_H
#define VIEWERCOMMENTS_H

#include <QWidget>

class QPrinter;
class QPushButton;
class QTabWidget;
class QTextCharFormat;
class QTextEdit;

// A text material, read-only in the first tab, beside the pupil's own
// comments on it in further tabs. The comments are written to the pupil's
// comment file when the viewer is hidden or destroyed after a change, and
// reloaded whenever a comment file changes.
class ViewerComments : public QWidget
{
    Q_OBJECT

public:
    ViewerComments(const QString &id, bool allowComments, const QString &html, QWidget *parent);
    ~ViewerComments() override;

public slots:
    void print(QPrinter *printer);

private slots:
    void appendComment();
    void removeComment();
    void updateComments(const QString &path);
    void updateButtons();
    void bold();
    void italic();
    void underline();
    void upper();
    void under();
    void currentCharFormatChanged(const QTextCharFormat &format);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addCommentTab(const QString &html);
    void loadComments();
    void saveComments();
    void mergeFormat(const QTextCharFormat &format);
    QTextEdit *editor(int index) const;
    QString materialFolder() const;

    QString materialId;
    QTabWidget *tabWidget;
    bool changed;
    QPushButton *boldButton;
    QPushButton *italicButton;
    QPushButton *underlineButton;
    QPushButton *upperButton;
    QPushButton *underButton;
};

#endif // VIEWERCOMMENTS_H
