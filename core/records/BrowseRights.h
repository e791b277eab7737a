#pragma once

#include <QString>

struct Rights;

// What the browse window's "Pridaj", "Uprav" and "Vymaž" may do for the login, in the list of
// BrowseMode (1 teams, 2 competitions, 3 the active competition's matches, 4 its deductions):
// for each, why not in Slovak, or empty when allowed. The server refuses the rest anyway;
// this keeps the user from trying.
struct BrowseButtons
{
    QString add;
    QString edit;
    QString remove;
};

BrowseButtons browseButtons(const Rights& rights, int mode, qint64 competition);
