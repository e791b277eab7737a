#pragma once

#include "core/records/BrowseList.h"

#include <QString>

struct Rights;

// What the browse window's "Pridaj", "Uprav" and "Vymaž" may do for the login, in the list
// `mode`: for each, why not in Slovak, or empty when allowed. The server refuses the rest
// anyway; this keeps the user from trying.
struct BrowseButtons
{
    QString add;
    QString edit;
    QString remove;
};

BrowseButtons browseButtons(const Rights& rights, BrowseList mode, qint64 competition);
