#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The first start: a folder without a database and without installation settings gets both,
// under a password the user chooses twice. Rejected, it writes nothing.
class TfNovaDatabaza : public QDialog
{
    Q_OBJECT
public:
    explicit TfNovaDatabaza(const QString& folder, QWidget* parent = nullptr);

    // Checks the two entries and creates the installation; accepts the dialog when it is made.
    void btnOKClick();

    // Why the password cannot be used, or empty when it can.
    static QString passwordRefusal(const QString& password);

    QLabel* Label1;
    QLineEdit* Heslo1;
    QLineEdit* Heslo2;
    QCheckBox* CheckBox1;
    QPushButton* btnOK;
    QPushButton* btnZrusit;

private:
    void refuse(QLineEdit* field, const QString& text);

    QString m_folder;
};
