// `ligovka-admin competition add`: a new competition of a sport, without teams yet.
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "tools/Admin.h"

#include <QTextStream>

// Adds a competition to the folder's database, with a sport, a number of sets and, if wanted,
// points of its own. The sport is settled first, because both --best-of and --points are judged
// against it. The name check and the writes share one transaction, committed only at the end, and
// the line on standard output follows the commit.
int adminCompetitionAdd(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pridá súťaž daného športu bez mužstiev; mužstvá doplní import --create-teams."));
    parser.addOption(folderOption());
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Názov súťaže."),
                                        QStringLiteral("NÁZOV"));
    const QCommandLineOption sportOption(
        QStringLiteral("sport"), QStringLiteral("Šport (predvolený futbal)."), QStringLiteral("KĽÚČ"));
    const QCommandLineOption pointsOption = competitionPointsOption();
    const QCommandLineOption bestOfOption = competitionBestOfOption();
    parser.addOptions({nameOption, sportOption, pointsOption, bestOfOption});
    if (const int code = parseAdminArguments(parser, QStringLiteral("competition add"), args); code >= 0)
        return code;
    if (!parser.isSet(nameOption))
        return adminFail(QStringLiteral("Chýba --name NÁZOV."), 2);
    Sport sport = Sport::Futbal;
    if (parser.isSet(sportOption)) {
        const std::optional<Sport> given = adminSport(parser.value(sportOption));
        if (!given)
            return 1;
        sport = *given;
    }
    int bestOf = 5;
    if (parser.isSet(bestOfOption)) {
        const std::optional<int> given = adminBestOf(parser.value(bestOfOption));
        if (!given)
            return 1;
        bestOf = *given;
        // The test uses the sport settled above, so --best-of without --sport is judged against
        // the football default.
        if (!playsSets(sport))
            return adminFail(QStringLiteral("--best-of má len súťaž volejbalu."));
    }
    const QString folder = adminFolder(parser);
    Connection connection;
    if (!openAdminDatabase(connection, folder))
        return 1;
    Query q(connection);
    LeagueStore store(q, adminFolderPath(folder));
    // Left null when --points is absent, so that addCompetition gets no points of the
    // competition's own.
    QVariant points;
    if (parser.isSet(pointsOption)) {
        // The sport's defaults are the base and the number of sets is set in it before the text is
        // read, so adminPoints works with the right one.
        Scoring scoring = store.sportDefaults(sport);
        scoring.bestOf = bestOf;
        if (!adminPoints(parser.value(pointsOption), scoring))
            return 1;
        points = pointsText(scoring);
    }
    const QString name = parser.value(nameOption);
    Transaction t(connection);
    if (!adminCompetitionName(store, name))
        return 1;
    const int id = store.addCompetition(name, sport, points);
    // addCompetition is not told the number of sets, so one other than 5 is stored separately in
    // the same transaction: --best-of 3 calls setBestOf, --best-of 5 does not.
    if (bestOf != 5)
        store.setBestOf({id}, bestOf);
    t.commit();
    QTextStream(stdout) << QStringLiteral("Pridaná súťaž %1 (%2).\n").arg(name, sportName(sport));
    return 0;
}
