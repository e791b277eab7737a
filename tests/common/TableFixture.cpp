/*
 * Sets up deductions and scoring for a league table, computes the table and reduces it to lists
 * that are easy to compare. It works through dm and ProgramFolder, so a TestFolder must have
 * opened its database, and scoring has to be written before the table is opened.
 */
#include "tests/common/TableFixture.h"

#include "core/store/Installation.h"
#include "core/util/IniFile.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

namespace TableFixture {

// Updates an existing membership row, so the team must already belong to the competition.
void setDeduction(qint64 competition, qint64 team, const QVariant& points)
{
    TestFolder::exec(
        QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = ? WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
        {points, competition, team});
}

void writeScoring(const Scoring& s)
{
    ::writeScoring(ProgramFolder, s);
    // On a server the tables follow the server's points, not the file.
    if (dm && dm->ADOConnection1.isServer())
        LeagueStore(dm->Work2).saveServerPoints(s);
}

Standings opened(qint64 competition, TableView view)
{
    return openedTable(LeagueStore(dm->Work2), Scope{int(competition)},
                       LeagueStore(dm->Work2, ProgramFolder).footballPoints(), view);
}

QList<qint64> ids(const Standings& t)
{
    // Keeps the row order of the table, so a comparison checks the ranking too.
    QList<qint64> out;
    for (const Tmuzstva& r : t.muzstva)
        out.append(r.id_muzstvo);
    return out;
}

QStringList names(const Standings& t)
{
    QStringList out;
    for (const Tmuzstva& r : t.muzstva)
        out.append(r.nazov);
    return out;
}

} // namespace TableFixture
