#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Real seasons for the table tests: a CSV of results (date,home,away,home_goals,away_goals)
// loaded into the database of the open TestFolder as one competition of all its teams.
namespace SeasonCsv {

struct Season
{
    qint64 competition = 0;
    QHash<QString, qint64> teamIds;
    QStringList lines; // the CSV's match lines; empty when the file could not be read
};

Season load(const QString& path, const QHash<QString, int>& deductions = {},
            const QString& competition = QStringLiteral("Sezóna"));

// A final table (position,team,points), one row of three texts per team; empty when missing.
QList<QStringList> readFinalTable(const QString& path);

} // namespace SeasonCsv
