#pragma once

#include "core/store/ServerStore.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// The first start: a folder without a database and without installation settings gets either a
// new database under a password the user chooses twice, or settings that name the league's
// server, written once a connection to it succeeded. Rejected, it writes nothing.
class TfNovaDatabaza : public QDialog
{
    Q_OBJECT
public:
    // `ask` is asked when the server wants a login; what the user gives is kept for the start
    // that follows (vezmiPrihlasenie).
    explicit TfNovaDatabaza(const QString& folder, QWidget* parent = nullptr, ServerLoginPrompt ask = {});
    ~TfNovaDatabaza() override;

    // Checks the entries of the chosen way and makes the installation; accepts the dialog when
    // it is made.
    void btnOKClick();
    // The login the server accepted while the dialog tried it (empty when none was asked); the
    // password is handed over, not kept.
    ServerLogin vezmiPrihlasenie();

    // Why the password cannot be used, or empty when it can.
    static QString passwordRefusal(const QString& password);

    QLabel* Label1;
    QRadioButton* rbSubor;
    QRadioButton* rbServer;
    QWidget* pnlSubor;
    QLineEdit* Heslo1;
    QLineEdit* Heslo2;
    QCheckBox* CheckBox1;
    QWidget* pnlServer;
    QLineEdit* edServer;
    QSpinBox* sePort;
    QLineEdit* edDatabaza;
    QLineEdit* edPouzivatel;
    QLineEdit* edCertifikat;
    QPushButton* btnCertifikat;
    QPushButton* btnOK;
    QPushButton* btnZrusit;

private:
    void refuse(QWidget* field, const QString& text);
    void vytvorSubor();
    void pripojServer();
    void zvolCestu();

    QString m_folder;
    ServerLoginPrompt m_ask;
    ServerLogin m_login;
};
