/*
 * Reads comma-separated season files and stores their matches as one competition in the open
 * database. The match lines are walked twice: first to insert the teams and learn their ids, then
 * to insert the matches that refer to them. Deductions come last, since they update membership
 * rows that insertCompetition has made.
 */
#include "tests/common/SeasonCsv.h"

#include "core/store/Database.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QFile>

namespace SeasonCsv {

namespace {

QStringList dataLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst(); // header
    return lines;
}

} // namespace

Season load(const QString& path, const QHash<QString, int>& deductions, const QString& competition)
{
    Season s;
    s.lines = dataLines(path);
    // An unreadable file or one with just a header ends here, with competition still 0 and nothing
    // inserted.
    if (s.lines.isEmpty())
        return s;
    Transaction tr(dm->ADOConnection1);
    for (const QString& line : std::as_const(s.lines)) {
        const QStringList v = line.trimmed().split(QLatin1Char(','));
        // A team is inserted at its first appearance, home or away; later lines find its id in the
        // hash.
        for (const QString& team : {v[1], v[2]})
            if (!s.teamIds.contains(team))
                s.teamIds.insert(team, TestFolder::insertTeam(team));
    }
    s.competition = TestFolder::insertCompetition(competition, s.teamIds.values());
    for (const QString& line : std::as_const(s.lines)) {
        const QStringList v = line.trimmed().split(QLatin1Char(','));
        TestFolder::insertMatch(s.competition, v[0], s.teamIds[v[1]], s.teamIds[v[2]], v[3].toInt(),
                                v[4].toInt());
    }
    // Keys must be spelled as in the CSV: value() gives 0 for an unknown name, not a team's id.
    for (auto it = deductions.cbegin(); it != deductions.cend(); ++it)
        TableFixture::setDeduction(s.competition, s.teamIds.value(it.key()), it.value());
    tr.commit();
    return s;
}

QList<QStringList> readFinalTable(const QString& path)
{
    QList<QStringList> rows;
    for (const QString& line : dataLines(path))
        rows.append(line.trimmed().split(QLatin1Char(',')));
    return rows;
}

} // namespace SeasonCsv
