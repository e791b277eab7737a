#pragma once

#include "core/publish/Bracket.h"

#include <QString>
#include <QStringList>

// Brackets for the bracket's tests, built as the store would fill them.
namespace BracketFixture {

// The name of the team drawn n-th (from 1): Slovak names, none of them cut short in the PDF.
QString team(int n);

// A single-elimination cup of `teams` teams (a power of two), every match of one game played,
// the first team of each tie winning 2 : 1, the final and, when asked, the third place too.
Bracket cup(int teams, bool thirdPlace);

// Six teams: the two best go through the first round without playing; the first round played,
// the semi-finals half played, the final still open, so that its sides say where they come from.
Bracket sixWithByes();

// A playoff of eight, best of five: every series played out, one to five games, one 3 : 0.
Bracket bestOfFive();

// A cup from the quarter-finals on in two legs: one tie on aggregate, one on penalties after
// extra time in the second leg, the rest open.
Bracket twoLegs();

// Four groups of four with the two best of each going through, and the quarter-finals by slots.
Bracket groupStage();

} // namespace BracketFixture
