#pragma once

#include "core/store/Sport.h"
#include "records/EditorWindow.h"

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TKnockoutFields;
class TNumEdit;

// Match editor: one result of the active competition (BrowseMode 3).
class TfPriOprZapas : public TEditorWindow
{
    Q_OBJECT
public:
    explicit TfPriOprZapas(QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click();
    void BitBtn2Click();
    // What another officer stored, in place of what was typed ("Načítať znova").
    void NacitajUlozene(const QVariantMap& stored);
    void btnHistoriaClick();

    QFrame* Panel1;
    QLabel* Label3;
    QDateEdit* DateTimePicker1;
    QLabel* Label1;
    QComboBox* CB1; // home team
    QLabel* Label2;
    QComboBox* CB2; // away team
    QLabel* Label4;
    TNumEdit* PB1;       // home goals
    TNumEdit* PB2;       // away goals
    QLabel* Label5;      // "Rozhodnutie:", for a sport that plays on after a level game
    QComboBox* CB3;      // v riadnom čase / po predĺžení / po nájazdoch, by the stored key
    QLabel* Label6;      // "Skóre setov:", for volleyball
    QLineEdit* EditSety; // "25:19, 21:25, 25:23", empty when not known
    QCheckBox* CHB1;
    TKnockoutFields* Knockout1; // after extra time and penalties, for a match of a knockout tie
    QPushButton* BitBtn1;       // OK
    QPushButton* BitBtn2;       // Späť
    QPushButton* btnHistoria;

protected:
    bool hasDefaultButton() const override { return true; } // "OK"
    void keyPressEvent(QKeyEvent* e) override;

private:
    QVariantList shownValues() const;
    // The competition's sport read anew, and "Rozhodnutie:" shown where it plays on.
    void showSport();
    QString m_heading;             // the match as "História" names it
    QVariantList m_shown;          // the values as loaded, to tell whether anything was typed
    Sport m_sport = Sport::Futbal; // the competition's
    int m_bestOf = 5;              // how many sets its volleyball match has at most
};

extern TfPriOprZapas* fPriOprZapas;
