#pragma once

#include "core/store/Sport.h"
#include "core/table/TieRule.h"
#include "records/EditorWindow.h"

#include <QVariantMap>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TAdpEdit;
class TListBox;
class TSpinEdit;

// Competition editor: name, number of teams and the member teams (BrowseMode 2).
class TfPriOprSutaz : public TEditorWindow
{
    Q_OBJECT
public:
    explicit TfPriOprSutaz(QWidget* parent = nullptr);
    ~TfPriOprSutaz() override;

    void FormCreate();
    void FormShow() override;
    void BitBtn1Click();
    void BitBtn2Click();
    void JvSpinEdit1Enter();
    void JvSpinEdit1Exit();
    void JvSpinEdit1KeyDown(QKeyEvent* e);
    void btnUlozClick();
    void btnKoniecClick();
    void CB1Change();
    void btnHistoriaClick();
    void CBSportChange();
    void CBSetyChange();
    // The competition as stored (its name and count, with its rule and members read anew), in
    // place of what the window shows.
    void NacitajUlozene(const QVariantMap& stored);

    QFrame* Bevel1;
    QLabel* Label4;
    TAdpEdit* adpEdit1;
    QLabel* Label1;
    TSpinEdit* JvSpinEdit1;
    QLabel* Label5;
    QComboBox* CB1; // "Poradie pri rovnosti bodov:": the presets, then "Vlastné…"
    QLabel* Label6; // the two lists of the chosen rule in words
    QLabel* LabelSport;
    QComboBox* CBSport; // "Šport:": the sports that can be kept, by name
    QLabel* LabelSety;  // "Zápas na:", for volleyball
    QComboBox* CBSety;  // best of five or of three sets, by the most sets (5 or 3)
    QLabel* LabelBody;  // "Body za"
    // The points of each outcome a sport may have, by the key of pointKeys ("vyhra-pp"); only
    // those of the chosen sport show.
    QList<std::pair<QString, QLabel*>> PointLabels;
    QList<std::pair<QString, QLineEdit*>> PointEdits;
    QLabel* Label2;
    QLabel* Label3;
    TListBox* LB1;        // the chosen teams
    QPushButton* BitBtn1; // "<"
    QPushButton* BitBtn2; // ">"
    TListBox* LB2;        // the other teams
    QPushButton* btnUloz;
    QPushButton* btnKoniec;
    QPushButton* btnHistoria;

    // The name shown when the window opened; empty when adding.
    QString LoadedName;
    // The rule for teams level on points that a save stores.
    TieRule Rule;

private:
    void showRule();
    // The sports offered, with the loaded one chosen.
    void showSport();
    // The presets of "Poradie pri rovnosti bodov:", the sport's own first.
    void showPresets(Sport sport);
    // The chosen sport's outcomes with the points given, laid out for the sport.
    void showPoints(const Scoring& scoring);
    QLineEdit* pointEdit(const QString& key) const;
    // The sport and the number of sets chosen.
    Sport chosenSport() const;
    int chosenBestOf() const;
    // The points a choice of sport and sets starts from: the loaded competition's for its own.
    Scoring startingPoints(Sport sport, int bestOf) const;
    QGridLayout* m_points = nullptr;
    // The competition's sport and points as loaded: choosing that sport again brings them back.
    Sport m_loadedSport = Sport::Futbal;
    Scoring m_loadedScoring;
};

extern TfPriOprSutaz* fPriOprSutaz;
