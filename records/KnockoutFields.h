#pragma once

#include "core/planning/Stages.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class TNumEdit;

// The match editor's fields of a knockout match (a match of a tie in a sport that does not play
// on after a level game): the running score after extra time and the penalty shootout's score,
// each with a box that says it was played. Hidden for every other match.
class TKnockoutFields : public QWidget
{
    Q_OBJECT
public:
    explicit TKnockoutFields(QWidget* parent = nullptr);

    // Shows the fields with the stored values when the match belongs to a tie.
    void load(qint64 match, bool playsOn);
    bool active() const { return m_tie != 0; }
    // Why the tie's matches could not stand with this result in place of the stored one, with
    // the focus on the field to correct; empty when they can.
    QString problem(qint64 home, qint64 away, qint64 homeGoals, qint64 awayGoals);
    // Stores the fields for the saved match and sends the tie's winner on; what moved and the
    // later matches it affects, a line each.
    QStringList save();
    QList<QVariant> shownValues() const;

    QCheckBox* CHB_ET;
    TNumEdit* PB_ET1;
    TNumEdit* PB_ET2;
    QCheckBox* CHB_PK;
    TNumEdit* PB_PK1;
    TNumEdit* PB_PK2;

private:
    qint64 m_match = 0;
    int m_tie = 0;
    int m_stage = 0;
};

// What advancing the winners changed, a line each for the user.
QStringList advanceLines(const Stages::Advance& a);

// After a match of the competition was deleted: each tie's winner as its matches now say, a
// winner that no longer is one taken back out; what moved, a line each.
QStringList advanceAfterDeletion(int competition);
