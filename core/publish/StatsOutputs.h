#pragma once

#include "core/publish/Outputs.h"
#include "core/publish/SeasonStats.h"

// The season's story as publications, plain data as the other outputs.

// The overall table with a "FORMA" column: each team's last five results, newest right.
Publication formTablePublication(const Standings& table, const QHash<qint64, QString>& form,
                                 const QString& competition);
Publication crossTablePublication(const CrossTable& table, const QString& competition);
// position: the team's line alone on the chart of positions.
Publication teamCardPublication(const TeamCard& card, const ChartData& position, const QString& competition);
Publication chartPublication(const ChartData& chart, const QString& what, const QString& competition);

// The marks of a form ("VVRPV", or "V VP P PP V" where a result after overtime or a shootout is
// among them), in their order.
QStringList formMarks(const QString& form);
// The form marks' colours: V (and VP, a win after overtime or a shootout) green, R grey, P (and
// PP) red.
QColor formColour(const QString& mark);

// Everything the season's outputs read: the members, the final table, the matches and the progress.
struct SeasonData
{
    Standings members; // as loaded, with the scoring values
    Standings table;   // the final overall table
    QList<PlayedMatch> matches;
    SeasonProgress progress;
    bool rounds = false;
};
// rule: in place of the competition's own rule for teams level on points.
SeasonData loadSeasonData(LeagueStore store, Scope scope, const Scoring& scoring,
                          const TieRule* rule = nullptr);
// The same from what the caller has read already: the members, the rule, the matches and the
// match lines of the scope.
SeasonData seasonData(const QList<MemberRecord>& members, const TieRule& rule, const Scoring& scoring,
                      const QList<MatchRecord>& matches, const QList<MatchLine>& lines);

Publication statsPublication(LeagueStore store, Scope scope, const QString& competition, Output what,
                             const Scoring& scoring, qint64 team, const TieRule* rule = nullptr);
