// `ligovka-admin competition set`: a competition's sport, its own points or its name.
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "tools/Admin.h"

#include <QTextStream>

// Changes the sport, number of sets, points or name of an existing competition, keeping whatever
// no option names. The new values are worked out from the options and from what the store holds,
// then checked against the matches already stored and against the other names, and only then
// written. Reading, checking and writing happen in one transaction, so a refusal on the way
// returns before anything is committed.
int adminCompetitionSet(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zmení šport, vlastné body alebo názov súťaže."));
    parser.addOption(folderOption());
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Názov súťaže."),
                                        QStringLiteral("NÁZOV"));
    const QCommandLineOption sportOption(
        QStringLiteral("sport"),
        QStringLiteral("Nový šport; vlastné body súťaže sa zrušia, ak nie je --points."),
        QStringLiteral("KĽÚČ"));
    const QCommandLineOption pointsOption = competitionPointsOption();
    const QCommandLineOption renameOption(QStringLiteral("rename"), QStringLiteral("Nový názov súťaže."),
                                          QStringLiteral("NOVÝ"));
    const QCommandLineOption bestOfOption = competitionBestOfOption();
    parser.addOptions({nameOption, sportOption, pointsOption, renameOption, bestOfOption});
    if (const int code = parseAdminArguments(parser, QStringLiteral("competition set"), args); code >= 0)
        return code;
    if (!parser.isSet(nameOption))
        return adminFail(QStringLiteral("Chýba --name NÁZOV."), 2);
    std::optional<Sport> newSport;
    // The assignment inside the condition is meant: the option is read only if set, and an empty
    // result ends the command.
    if (parser.isSet(sportOption) && !(newSport = adminSport(parser.value(sportOption))))
        return 1;
    std::optional<int> newBestOf;
    if (parser.isSet(bestOfOption) && !(newBestOf = adminBestOf(parser.value(bestOfOption))))
        return 1;
    const QString folder = adminFolder(parser);
    Connection connection;
    if (!openAdminDatabase(connection, folder))
        return 1;
    Transaction t(connection);
    const int id = competitionIdByName(connection, parser.value(nameOption));
    if (id == 0)
        return 1;
    Query q(connection);
    LeagueStore store(q, adminFolderPath(folder));
    const Scope scope{id};
    const Sport sport = newSport.value_or(store.sport(scope));
    // Naming the present sport again is not a change, so the competition's own points then stay.
    const bool sportChanged = sport != store.sport(scope);
    // The sport judged is the one the competition will have: --sport and --best-of given together
    // are tested against the new sport.
    if (newBestOf && !playsSets(sport))
        return adminFail(QStringLiteral("--best-of má len súťaž volejbalu."));
    const int bestOf = newBestOf.value_or(store.bestOf(scope));
    const bool bestOfChanged = bestOf != store.bestOf(scope);
    // A new sport starts from its own points; the same one keeps those the competition has.
    QVariant points = sportChanged ? QVariant() : store.ownPoints(scope);
    if (!points.isNull() && bestOfChanged) {
        // The competition's own points, in the counts of sets of its new number of sets.
        Scoring own = store.scoring(scope);
        // The scoring is read with the stored number of sets and gets the new one before it is
        // turned back into text; the order matters, since pointsText works from the whole scoring.
        own.bestOf = bestOf;
        points = pointsText(own);
    }
    if (parser.isSet(pointsOption)) {
        // Given points replace whatever was worked out above. Their base is the new sport's
        // defaults after a change of sport, otherwise the scoring now in force.
        Scoring scoring = sportChanged ? store.sportDefaults(sport) : store.scoring(scope);
        scoring.bestOf = bestOf;
        if (!adminPoints(parser.value(pointsOption), scoring))
            return 1;
        points = pointsText(scoring);
    }
    if (sportChanged || (bestOfChanged && playsSets(sport))) {
        // Stored matches must still fit the new rules, and the first that does not is named in the
        // refusal. The message gives sets to win, bestOf / 2 + 1 in whole numbers: 5 gives 3, and
        // 3 gives 2.
        if (const QString match = store.firstMatchNotFitting(scope, sport, bestOf); !match.isEmpty())
            return adminFail(
                sportChanged ? QStringLiteral("Šport súťaže nemožno zmeniť na %1: zápas %2.")
                                   .arg(sportName(sport), match)
                             : QStringLiteral("Súťaž nemožno zmeniť na zápasy na %1 víťazné sety: zápas %2.")
                                   .arg(QString::number(bestOf / 2 + 1), match));
    }
    const QString name =
        parser.isSet(renameOption) ? parser.value(renameOption) : store.competitionName(scope);
    // The id goes along because, without --rename, the name checked is the one this very
    // competition already has.
    if (!adminCompetitionName(store, name, id))
        return 1;
    store.changeCompetition(scope, name, sport, points);
    if (bestOfChanged)
        store.setBestOf(scope, bestOf);
    t.commit();
    // The points are read back from the store, as the variable may be null when the competition
    // has none of its own.
    QTextStream(stdout) << QStringLiteral("Súťaž %1 (%2): %3.\n")
                               .arg(name, sportName(sport), pointsText(store.scoring(scope)));
    return 0;
}
