#pragma once

#include "core/publish/Bracket.h"

#include <QString>
#include <optional>
#include <utility>

// What every drawing of the bracket says alike, on screen, on paper and in HTML.

// The two sides of an aggregate or of a series' wins ("3 : 2"), the first team's first; none
// when the text is not of two sides.
std::optional<std::pair<QString, QString>> aggregateSides(const QString& aggregate);

// Whether the side (1 or 2) goes through: the tie's winner, or the team of a bye.
bool sideGoesThrough(const BracketTie& tie, int side);

// What stands in the place of a side without a team: the bye, or where the team will come from.
QString missingSideText(const BracketTie& tie, int side);

// The results of the tie's matches, and its aggregate where it is not of two sides.
QStringList tieResults(const BracketTie& tie);

// Whether a cell of a group's table holds a figure (a place, a count, a score), centred in its
// column, rather than a name.
bool isFigure(const QString& cell);

// The note under group tables whose teams going through are marked.
QString goesThroughNote();

// What a bracket without groups and ties shows.
QString emptyBracketText();

// A text as one line of a drawing: every control character, which neither a line nor an SVG
// file may hold, turned into a blank.
QString drawnText(QString text);
