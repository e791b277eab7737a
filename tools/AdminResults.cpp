// `ligovka-admin results`: the results of one day of a competition.
#include "core/publish/Outputs.h"
#include "core/store/Database.h"
#include "tools/Admin.h"
#include "tools/AdminPublish.h"

// Turns one day's matches of a competition into a publication and writes it in the chosen format.
// The options are checked first, with code 2 for a wrong one, and only then is the database
// opened, where a failure or an unknown competition gives 1. The match lines are loaded for the
// whole competition, resultsPublication receives the day, and writePublication decides between a
// file and standard output.
int adminResults(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vypíše výsledky zápasov jedného dňa súťaže."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption dateOption(QStringLiteral("date"), QStringLiteral("Deň zápasov."),
                                        QStringLiteral("RRRR-MM-DD"));
    parser.addOptions({competitionOption, dateOption});
    parser.addOptions(publishOptions());
    if (const int code = parseAdminArguments(parser, QStringLiteral("results"), args); code >= 0)
        return code;
    if (const int code = checkPublishFormat(parser); code >= 0)
        return code;
    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    if (!parser.isSet(dateOption))
        return adminFail(QStringLiteral("Chýba --date RRRR-MM-DD."), 2);
    const QDate date = QDate::fromString(parser.value(dateOption), Qt::ISODate);
    // A date followed by more text can pass the parser, so the length must also be exactly the ten
    // characters of YYYY-MM-DD.
    if (!date.isValid() || parser.value(dateOption).size() != 10)
        return adminFail(
            QStringLiteral("Neplatný dátum %1: použite RRRR-MM-DD.").arg(parser.value(dateOption)), 2);

    Connection connection;
    if (!openAdminDatabase(connection, adminFolder(parser)))
        return 1;
    const QString name = parser.value(competitionOption);
    const int competitionId = competitionIdByName(connection, name);
    if (competitionId == 0)
        return 1;
    Query q(connection);
    LeagueStore store(q);
    // The store works through the query and the query through the connection, so all three must
    // outlive this call.
    const Publication p = resultsPublication(loadMatchLines(store, {competitionId}), date,
                                             competitionName(connection, competitionId));
    return writePublication(parser, p);
}
