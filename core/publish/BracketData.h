#pragma once

#include "core/publish/Bracket.h"
#include "core/publish/ListExport.h"
#include "core/store/LeagueStore.h"

// The competition's bracket as its stages hold it: the group tables of its group stages, with the
// teams that reached a later knockout stage marked, and the rounds of its knockout stages with
// each tie's teams, its results as the match list shows them ("2 : 2 pp, 4 : 3 pk"), the
// aggregate of two legs or the wins of a series, and the winner. A knockout stage whose name
// speaks of a place ("O 3. miesto") is drawn below the main bracket.
Bracket loadBracket(LeagueStore store, int competition);

// The bracket as a list, a tie a row, rounds in order and the placement matches after them:
// Fáza;Dvojica;Mužstvo 1;Mužstvo 2;Výsledok;Postupuje. A side not yet known shows where it comes
// from; the result is the matches' ones with the aggregate after them ("2 : 1, 1 : 1 (3 : 2)"); who
// goes through is empty while the tie is open.
ExportSheet bracketSheet(const Bracket& bracket);
