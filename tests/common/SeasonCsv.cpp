#include "tests/common/SeasonCsv.h"

#include "core/data/Database.h"
#include "core/data/Udm.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"

#include <QFile>

SeasonCsv loadSeasonCsv(const QString& path, const QHash<QString, int>& deductions,
                        const QString& competitionName)
{
    SeasonCsv s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return s;
    s.lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!s.lines.isEmpty())
        s.lines.removeFirst(); // header
    Transaction tr(dm->ADOConnection1);
    QList<qint64> members;
    for (const QString& line : std::as_const(s.lines)) {
        const QStringList v = line.trimmed().split(QLatin1Char(','));
        for (const QString& team : {v.value(1), v.value(2)})
            if (!s.teamIds.contains(team)) {
                s.teamIds.insert(team, TestFolder::insertTeam(team));
                members.append(s.teamIds.value(team));
            }
    }
    s.competition = TestFolder::insertCompetition(competitionName, members);
    for (const QString& line : std::as_const(s.lines)) {
        const QStringList v = line.trimmed().split(QLatin1Char(','));
        TestFolder::insertMatch(s.competition, v.value(0), s.teamIds.value(v.value(1)),
                                s.teamIds.value(v.value(2)), v.value(3).toInt(), v.value(4).toInt());
    }
    for (auto it = deductions.cbegin(); it != deductions.cend(); ++it)
        TableFixture::setDeduction(s.competition, s.teamIds.value(it.key()), it.value());
    tr.commit();
    return s;
}
