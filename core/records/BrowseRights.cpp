#include "core/records/BrowseRights.h"

#include "core/records/Rights.h"

BrowseButtons browseButtons(const Rights& rights, int mode, qint64 competition)
{
    switch (mode) {
    case 1:
        return {rights.whyNot(Action::AddTeam), rights.whyNot(Action::ChangeTeam),
                rights.whyNot(Action::ChangeTeam)};
    case 2: {
        const QString why = rights.whyNot(Action::ChangeCompetition);
        return {why, why, why};
    }
    case 3:
        return {rights.whyNot(Action::Fixtures, competition), rights.whyNot(Action::Result, competition),
                rights.whyNot(Action::Fixtures, competition)};
    case 4: {
        const QString why = rights.whyNot(Action::Deduction, competition);
        return {why, why, why};
    }
    default:
        return {};
    }
}
