// `ligovka-admin competitions`: every competition with its sport and its numbers of teams and
// matches, one a line.
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "tools/Admin.h"

#include <QTextStream>

// Lists the competitions of the folder's database on standard output, in the order the store
// returns them, as lines of tab-separated fields that a script can split. With no competitions it
// prints nothing and still ends with 0.
int adminCompetitions(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vypíše súťaže, jednu na riadok: názov, šport, počet "
                                                    "mužstiev a počet zápasov oddelené tabulátorom."));
    parser.addOption(folderOption());
    if (const int code = parseAdminArguments(parser, QStringLiteral("competitions"), args); code >= 0)
        return code;
    Connection connection;
    if (!openAdminDatabase(connection, adminFolder(parser)))
        return 1;
    Query q(connection);
    QTextStream out(stdout);
    // The sport is written as sportKey gives it, not with sportName, which the commands that add
    // or change a competition print.
    for (const CompetitionSummary& c : LeagueStore(q).competitions())
        out << c.name << '\t' << sportKey(c.sport) << '\t' << c.teams << '\t' << c.matches << '\n';
    return 0;
}
