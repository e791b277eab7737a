#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class TSpinEdit;

// Points correction: the deduction of one team in the active competition (BrowseMode 4).
class TfKorekcia : public QDialog
{
    Q_OBJECT
public:
    explicit TfKorekcia(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void btnUlozClick();
    void btnKoniecClick();

    QFrame* Bevel1;
    QLabel* Label4; // the team's name
    QLabel* Label1;
    TSpinEdit* JvSpinEdit1;
    QPushButton* btnUloz;
    QPushButton* btnKoniec;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern TfKorekcia* fKorekcia;
