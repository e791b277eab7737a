#include "tests/common/TableFixture.h"

#include "core/store/Installation.h"
#include "core/util/IniFile.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

namespace TableFixture {

void setDeduction(qint64 competition, qint64 team, const QVariant& points)
{
    TestFolder::exec(
        QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = ? WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
        {points, competition, team});
}

void writeScoring(const Scoring& s)
{
    IniFile ini(ProgramFolder + kSettingsFile);
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("W"), s.W);
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("T"), s.T);
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("L"), s.L);
    ini.writeBool(QStringLiteral("Body"), QStringLiteral("PlusMinus"), s.PlusMinus);
}

Standings opened(qint64 competition, TableView view)
{
    return openedTable(LeagueStore(dm->Work2), Scope{int(competition)}, readScoring(ProgramFolder), view);
}

QList<qint64> ids(const Standings& t)
{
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
