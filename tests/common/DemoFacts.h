#pragma once

// What the demo season holds, for the tests that check a copy or a restore of it is whole.
inline constexpr int kDemoTeams = 22;
inline constexpr int kDemoMatches = 150;
inline constexpr int kDemoCompetitions = 4;
