// `ligovka-admin schedule`: every match of a competition by date.
#include "core/publish/Outputs.h"
#include "core/store/Database.h"
#include "tools/Admin.h"
#include "tools/AdminPublish.h"

// Publishes the match list of a whole competition, so unlike a one-day output it takes no date.
// Format and competition are checked before the database is opened, which keeps usage errors (code
// 2) apart from failures on the records (code 1). The loaded match lines and the stored name go
// into schedulePublication, and writePublication sends the result out.
int adminSchedule(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vypíše rozpis súťaže: všetky zápasy po dňoch, odohrané s výsledkom."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    parser.addOption(competitionOption);
    parser.addOptions(publishOptions());
    if (const int code = parseAdminArguments(parser, QStringLiteral("schedule"), args); code >= 0)
        return code;
    if (const int code = checkPublishFormat(parser); code >= 0)
        return code;
    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);

    Connection connection;
    if (!openAdminDatabase(connection, adminFolder(parser)))
        return 1;
    // The name typed by the user serves only for this lookup; the title below is the name as
    // stored.
    const int competitionId = competitionIdByName(connection, parser.value(competitionOption));
    if (competitionId == 0)
        return 1;
    Query q(connection);
    LeagueStore store(q);
    const Publication p = schedulePublication(loadMatchLines(store, {competitionId}),
                                              competitionName(connection, competitionId));
    return writePublication(parser, p);
}
