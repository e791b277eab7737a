#pragma once

#include "core/publish/Bracket.h"

#include <QString>

// The bracket as HTML that pastes into a league's web page: a layout of tables alone (no
// script, no style sheet), the lines separated by "\n". The group tables side by side with the
// teams that go through marked; the rounds as columns, a tie beside the two it follows from,
// each with both teams, its results and its winner marked; the third place and the placement
// matches below. Every name as typed: markup characters escaped.
QString bracketFragment(const Bracket& bracket);

// The fragment as a complete UTF-8 HTML5 page headed by the competition's name.
QString bracketPage(const Bracket& bracket);
