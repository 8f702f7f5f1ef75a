#ifndef VIEWERFLASH_H
#define VIEWERFLASH_H

#include <QWidget>

class FlashControl;
class QPrinter;
struct TreeItem;

// Plays one movie of a material and speaks the request protocol with it:
// start-up variables, texts for the movie, and the movie's requests.
class ViewerFlash : public QWidget
{
    Q_OBJECT

public:
    explicit ViewerFlash(QWidget *parent);

    void loadMovie(const QString &movie, const QString &param, const QString &id,
                   const QString &type, const QString &caption, const QString &bgcolor);

signals:
    void transfer(const QString &request);
    void test(const QString &mark, QString &history);
    void load(const QString &id);
    void jump(const QString &id);

public slots:
    void request(const QString &request);
    void print(QPrinter *printer);

private slots:
    void parseFlashRequest(const QString &request);

private:
    // The page answers "getFirstScreenVisible" within the movie's call, so it
    // must always hold the current flag.
    void updateFirstScreenAnswer();
    static void setFirstScreenVisible(bool visible);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    FlashControl *flashControl;
    TreeItem *markbookItem;
};

#endif // VIEWERFLASH_H
