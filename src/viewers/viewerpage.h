#ifndef VIEWERPAGE_H
#define VIEWERPAGE_H

#include <QWidget>

class FlashControl;

// The current textbook page: one Flash control for the whole run, kept at the
// page's 565:416 ratio and centred inside a green band. Every request of the
// page movie (a hotspot click) goes out unchanged as selectedHitzone.
class ViewerPage : public QWidget
{
    Q_OBJECT

public:
    explicit ViewerPage(QWidget *parent);

    void setMovie(const QString &path);

    // The start-up variable that tells a page movie it plays inside the
    // reader; the sample page movies are made for this pair.
    static const char pageVariableName[];
    static const char pageVariableValue[];

    // The page's size inside a viewer of the given size.
    static QSize pageSize(const QSize &viewerSize);

signals:
    void selectedHitzone(const QString &id);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    FlashControl *flashControl;
};

#endif // VIEWERPAGE_H
