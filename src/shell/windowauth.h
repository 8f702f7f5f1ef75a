#ifndef WINDOWAUTH_H
#define WINDOWAUTH_H

#include "shell/shellwindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The modal pupil sign-in dialog.
class WindowAuth : public ShellWindow
{
    Q_OBJECT

public:
    explicit WindowAuth(QWidget *parent);

    bool fillPupilList();

private slots:
    void changePupil(QString name);
    void selectPupil();

protected:
    QLabel *passwordLabel;
    QLabel *confirmationLabel;
    QComboBox *pupilNameBox;
    QCheckBox *rememberBox;
    QLineEdit *passwordEdit;
    QLineEdit *confirmationEdit;
};

#endif // WINDOWAUTH_H
