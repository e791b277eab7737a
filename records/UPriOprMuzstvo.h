#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class TAdpEdit;

// Team editor: adds a team or renames one (BrowseMode 1).
class TfPriOprMuzstvo : public QDialog
{
    Q_OBJECT
public:
    explicit TfPriOprMuzstvo(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void btnUlozClick();
    void btnKoniecClick();

    QFrame* Bevel1;
    QLabel* Label4;
    TAdpEdit* adpEdit1;
    QPushButton* btnUloz;
    QPushButton* btnKoniec;

    // The name shown when the window opened; empty when adding.
    QString LoadedName;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern TfPriOprMuzstvo* fPriOprMuzstvo;
