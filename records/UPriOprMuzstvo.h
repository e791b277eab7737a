#pragma once

#include "records/EditorWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class TAdpEdit;

// Team editor: adds a team or renames one (BrowseMode 1).
class TfPriOprMuzstvo : public TEditorWindow
{
    Q_OBJECT
public:
    explicit TfPriOprMuzstvo(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow() override;
    void btnUlozClick();
    void btnKoniecClick();
    void btnHistoriaClick();

    QFrame* Bevel1;
    QLabel* Label4;
    TAdpEdit* adpEdit1;
    QPushButton* btnUloz;
    QPushButton* btnKoniec;
    QPushButton* btnHistoria;

    // The name shown when the window opened; empty when adding.
    QString LoadedName;
};

extern TfPriOprMuzstvo* fPriOprMuzstvo;
