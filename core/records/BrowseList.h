#pragma once

// The list the browse window shows, `BrowseMode` of the main window, numbered as its menu
// sets it: a mode kept as a number elsewhere reads the same.
enum class BrowseList : int {
    None = 0,
    Teams = 1,
    Competitions = 2,
    Matches = 3,     // of the active competition
    Corrections = 4, // the points deducted from the active competition's members ("Korekcia")
};
