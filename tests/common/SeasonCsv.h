#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A real season from a CSV file (`date,home,away,home_goals,away_goals`) loaded into the data
// module of a TestFolder as one competition, with the deductions given by team name.
struct SeasonCsv
{
    qint64 competition = 0;
    QHash<QString, qint64> teamIds;
    QStringList lines; // the match lines, header left out; empty when the file does not read
};

SeasonCsv loadSeasonCsv(const QString& path, const QHash<QString, int>& deductions = {},
                        const QString& competitionName = QStringLiteral("Sezóna"));
