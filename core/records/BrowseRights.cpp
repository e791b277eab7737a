/*
 * Turns the login's rights into the three refusal texts of a browse list; matches and deductions
 * are asked about within the given competition, teams and competitions without one.
 */
#include "core/records/BrowseRights.h"

#include "core/records/Rights.h"

BrowseButtons browseButtons(const Rights& rights, BrowseList mode, qint64 competition)
{
    switch (mode) {
    case BrowseList::Teams:
        return {rights.whyNot(Action::AddTeam), rights.whyNot(Action::ChangeTeam),
                rights.whyNot(Action::ChangeTeam)};
    case BrowseList::Competitions: {
        const QString why = rights.whyNot(Action::ChangeCompetition);
        return {why, why, why};
    }
    case BrowseList::Matches:
        return {rights.whyNot(Action::Fixtures, competition), rights.whyNot(Action::Result, competition),
                rights.whyNot(Action::Fixtures, competition)};
    case BrowseList::Corrections: {
        const QString why = rights.whyNot(Action::Deduction, competition);
        return {why, why, why};
    }
    // With no list chosen the three texts stay empty, which reads as allowed.
    default:
        return {};
    }
}
