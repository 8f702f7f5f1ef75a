#ifndef WINDOWAUTH_H
#define WINDOWAUTH_H

#include "shell/shellwindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The modal pupil sign-in dialog: signs an existing pupil in or creates a new one.
// A successful sign-in moves pupilDir into the pupil's folder and closes the dialog.
class WindowAuth : public ShellWindow
{
    Q_OBJECT

public:
    explicit WindowAuth(QWidget *parent);
    ~WindowAuth() override;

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

private:
    void showConfirmation(bool shown);
    void showError(const QString &text);
    void showFolderError();
    void signIn(const QString &name);
};

#endif // WINDOWAUTH_H
