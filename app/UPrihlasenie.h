#pragma once

#include "core/store/ServerStore.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Prihlásenie na server": the name and password the server asks for when neither the setting
// nor ~/.pgpass gives them. The password goes straight to the connection and is never kept.
class TfPrihlasenie : public QDialog
{
    Q_OBJECT
public:
    // server: the host as messages name it; why: the reason of a second try, empty the first time.
    TfPrihlasenie(const QString& server, const QString& why, const QString& user, QWidget* parent = nullptr);
    ~TfPrihlasenie() override;

    void btnOKClick();
    // What was typed, once the dialog was accepted; the password field is emptied.
    ServerLogin vezmiPrihlasenie();

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* btnOK;
    QPushButton* btnZrusit;
};

// The Connection's login prompt of the program: the dialog above over the active window.
// False when the user cancelled.
bool prihlasenieNaServer(const QString& server, const QString& why, ServerLogin& login);
