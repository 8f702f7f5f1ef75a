#ifndef SHELLSLIDER_H
#define SHELLSLIDER_H

#include <QSlider>

// The page strip under the textbook page.
class ShellSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ShellSlider(QWidget *parent);

    QString pagePath() const;

signals:
    void pageChanged(QString &pathname);

private slots:
    void jumpPage(int page);
};

#endif // SHELLSLIDER_H
