#pragma once

#include "core/publish/Bracket.h"
#include "core/store/LeagueStore.h"

// The competition's bracket as its stages hold it: the group tables of its group stages, with the
// teams that reached a later knockout stage marked, and the rounds of its knockout stages with
// each tie's teams, its results as the match list shows them ("2 : 2 pp, 4 : 3 pk"), the
// aggregate of two legs or the wins of a series, and the winner. A knockout stage whose name
// speaks of a place ("O 3. miesto") is drawn below the main bracket.
Bracket loadBracket(LeagueStore store, int competition);
