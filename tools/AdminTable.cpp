// `ligovka-admin table`: a competition's table as the export window gives it.
#include "core/publish/Outputs.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/table/Standings.h"
#include "core/table/TieRule.h"
#include "tools/Admin.h"
#include "tools/AdminPublish.h"

#include <QDir>

// Writes the table of one competition in the format and place chosen by the shared publishing
// options. Options are checked first, then the database is opened, the table is computed for the
// chosen view and tie rule, and writePublication puts it out and supplies the exit code. Nothing
// is stored: a tie rule given here holds for this one output.
int adminTable(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vypíše tabuľku súťaže ako HTML (UTF-8, riadky CR LF) alebo PDF."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption viewOption(
        QStringLiteral("view"), QStringLiteral("Tabuľka celkom (overall), doma (home) alebo vonku (away)."),
        QStringLiteral("overall|home|away"), QStringLiteral("overall"));
    const QCommandLineOption tiebreakOption(
        QStringLiteral("tiebreak"),
        QStringLiteral("Poradie pri rovnosti bodov len pre tento výpis, namiesto uloženého v súťaži."),
        QStringLiteral("KĽÚČ"));
    parser.addOptions({competitionOption, viewOption, tiebreakOption});
    parser.addOptions(publishOptions());
    if (const int code = parseAdminArguments(parser, QStringLiteral("table"), args); code >= 0)
        return code;
    if (const int code = checkPublishFormat(parser); code >= 0)
        return code;

    // The option has the default `overall`, so an empty choice cannot arise from leaving it out.
    // The comparison is exact, and "Home" is refused as unknown.
    const QString v = parser.value(viewOption);
    TableView view = kOverall;
    if (v == QLatin1String("home"))
        view = kHome;
    else if (v == QLatin1String("away"))
        view = kAway;
    else if (v != QLatin1String("overall"))
        return adminFail(QStringLiteral("Neznámy pohľad %1: použite overall, home alebo away.").arg(v), 2);
    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    std::optional<TieRule> rule;
    // The assignment inside the condition is meant: the key is looked up only when the option is
    // set, and an unknown one ends the command. Without the option `rule` stays empty.
    if (parser.isSet(tiebreakOption) && !(rule = presetByKey(parser.value(tiebreakOption))))
        return 1;
    const QString folder = adminFolder(parser);

    Connection connection;
    if (!openAdminDatabase(connection, folder))
        return 1;
    const int competitionId = competitionIdByName(connection, parser.value(competitionOption));
    if (competitionId == 0)
        return 1;
    Query q(connection);
    // absolutePath gives no slash at the end, so it is added: `/srv/liga` becomes `/srv/liga/`.
    LeagueStore store(q, QDir(folder).absolutePath() + QLatin1Char('/'));
    // A null pointer leaves the order of level teams to the rule saved in the competition.
    // Otherwise the pointer leads into `rule`, which outlives the call.
    const Standings table =
        openedTable(store, {competitionId}, store.scoring({competitionId}), view, rule ? &*rule : nullptr);
    return writePublication(parser,
                            tablePublication(table, view, competitionName(connection, competitionId)));
}
