#pragma once

#include "core/store/Sport.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TNumEdit;

// The scoring settings: points for a win, a draw and a loss, and the "+/-" switch, of football
// competitions without their own: this computer's settings file, or on a server the server's,
// which only an admin changes.
class TfNastavenie : public QDialog
{
    Q_OBJECT
public:
    explicit TfNastavenie(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

    TNumEdit* PB1;
    TNumEdit* PB2;
    TNumEdit* PB3;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool onServer() const;
    // Stores what the user changed of the server's points; the others stay as they were.
    void saveOnServer();

    Scoring m_server; // the server's points when the dialog was filled
    // What the fields showed when the dialog was filled.
    struct Shown
    {
        qint64 win = 3;
        qint64 draw = 1;
        qint64 loss = 0;
        bool plusMinus = true;
    } m_shown;
};

extern TfNastavenie* fNastavenie;
