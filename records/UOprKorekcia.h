#pragma once

#include "records/EditorWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class TSpinEdit;

// Points correction: the deduction of one team in the active competition (BrowseMode 4).
class TfKorekcia : public TEditorWindow
{
    Q_OBJECT
public:
    explicit TfKorekcia(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow() override;
    void btnUlozClick();
    void btnKoniecClick();

    QFrame* Bevel1;
    QLabel* Label4; // the team's name
    QLabel* Label1;
    TSpinEdit* JvSpinEdit1;
    QPushButton* btnUloz;
    QPushButton* btnKoniec;
};

extern TfKorekcia* fKorekcia;
