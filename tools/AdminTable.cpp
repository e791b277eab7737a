#include "tools/AdminCommands.h"

#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/table/HtmlFragment.h"
#include "core/table/Standings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString& message, int code = 1)
{
    QTextStream(stderr) << message << "\n";
    return code;
}

} // namespace

int adminTable(const QStringList& args)
{
    QString folder = QCoreApplication::applicationDirPath();
    QString competition;
    bool haveCompetition = false;
    int view = kOverall;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--folder") && hasValue) {
            folder = args.at(++i);
        } else if (a == QLatin1String("--competition") && hasValue) {
            competition = args.at(++i);
            haveCompetition = true;
        } else if (a == QLatin1String("--view") && hasValue) {
            const QString v = args.at(++i);
            if (v == QLatin1String("overall"))
                view = kOverall;
            else if (v == QLatin1String("home"))
                view = kHome;
            else if (v == QLatin1String("away"))
                view = kAway;
            else
                return fail(QStringLiteral("Neznámy pohľad %1: použite overall, home alebo away.").arg(v), 2);
        } else {
            return fail(QStringLiteral("Použitie: ligovka-admin table --competition NAZOV "
                                       "[--view overall|home|away] [--folder DIR]"),
                        2);
        }
    }
    if (!haveCompetition)
        return fail(QStringLiteral("Chýba --competition NAZOV."), 2);
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("Priečinok %1 neexistuje.").arg(folder));

    Connection connection;
    if (!openInstalledDatabase(connection, folder))
        return fail(QStringLiteral("Databázu v priečinku %1 sa nepodarilo otvoriť.").arg(folder));
    Query members(connection);
    Query matches(connection);

    members.setSql(QStringLiteral("SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV = ? COLLATE %1 ORDER BY ID_SUTAZ")
                       .arg(QLatin1String(kSlovakCollation)));
    members.setParams({competition});
    members.open();
    if (members.recordCount() == 0)
        return fail(QStringLiteral("Súťaž „%1“ neexistuje.").arg(competition));
    if (members.recordCount() > 1)
        return fail(QStringLiteral("Súťaží s názvom „%1“ je viac; premenujte ich, aby sa dali rozlíšiť.")
                        .arg(competition));
    const int competitionId = int(members.asInteger(QStringLiteral("ID_SUTAZ")));
    members.close();
    members.setParams({});

    const QString programFolder = QDir(folder).absolutePath() + QLatin1Char('/');
    const Standings table = openedTable(members, matches, competitionId, readScoring(programFolder), view);
    const QByteArray out = crlfUtf8(htmlFragment(table.gridTexts(view), table.scoring.PlusMinus));
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
        std::fflush(stdout) != 0)
        return fail(QStringLiteral("Výstup sa nepodarilo zapísať."));
    return 0;
}
