#pragma once

// What the demo season holds, for the tests that check a copy or a restore of it is whole.
inline constexpr int kDemoTeams = 28;
inline constexpr int kDemoMatches = 184;
inline constexpr int kDemoCompetitions = 5;
