// `ligovka-admin tiebreak`: prints or sets a competition's order for teams level on points.
#include "core/store/Database.h"
#include "core/table/Standings.h"
#include "core/table/TieRule.h"
#include "tools/Admin.h"
#include "tools/AdminPublish.h"

#include <QTextStream>

namespace {

void printRule(const QString& competition, const TieRule& rule)
{
    QTextStream out(stdout);
    out << QStringLiteral("Súťaž: %1\n").arg(competition);
    out << QStringLiteral("Poradie pri rovnosti bodov: %1").arg(tieRuleName(rule));
    // A rule other than the custom one also shows its key, the word to give to --set to choose it
    // again.
    if (rule.key != kCustomTieRule)
        out << QStringLiteral(" (%1)").arg(rule.key);
    out << "\n";
    out << QStringLiteral("Počas súťaže: %1 [%2]\n")
               .arg(tieListDescription(rule.running), tieListText(rule.running));
    out << QStringLiteral("Po skončení súťaže: %1 [%2]\n")
               .arg(tieListDescription(rule.finished), tieListText(rule.finished));
}

QString presetKeys()
{
    QStringList keys;
    for (const TiePreset& p : tiePresets())
        keys.append(p.key);
    return keys.join(QStringLiteral(", "));
}

} // namespace

// Looks up a preset and, when there is none, reports it together with the keys that exist. A
// caller that gets an empty result only has to stop; a second message would repeat the first.
std::optional<TieRule> presetByKey(const QString& key)
{
    auto rule = tiePreset(key);
    if (!rule)
        adminFail(QStringLiteral("Neznáme poradie „%1“: použite %2.").arg(key, presetKeys()));
    return rule;
}

// The options are checked against each other, then the new rule is built, and only then is the
// database opened to save and print. Without --set, --running and --finished nothing is saved and
// the current rule is printed.
int adminTiebreak(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vypíše alebo nastaví poradie súťaže pri rovnosti bodov."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption setOption(QStringLiteral("set"),
                                       QStringLiteral("Nastaví predvolené poradie: %1.").arg(presetKeys()),
                                       QStringLiteral("KĽÚČ"));
    const QCommandLineOption runningOption(
        QStringLiteral("running"),
        QStringLiteral("Vlastné poradie počas súťaže: kľúče kritérií a volieb oddelené čiarkou."),
        QStringLiteral("ZOZNAM"));
    const QCommandLineOption finishedOption(QStringLiteral("finished"),
                                            QStringLiteral("Vlastné poradie po skončení súťaže."),
                                            QStringLiteral("ZOZNAM"));
    const QCommandLineOption stageOption(
        QStringLiteral("stage"), QStringLiteral("Fáza súťaže (ligová alebo skupinová) s vlastným poradím."),
        QStringLiteral("FÁZA"));
    parser.addOptions({competitionOption, setOption, runningOption, finishedOption, stageOption});
    // A code of 0 or more ends the command with that exit code; a negative one means the options
    // were read and the work goes on.
    if (const int code = parseAdminArguments(parser, QStringLiteral("tiebreak"), args); code >= 0)
        return code;
    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    // True when either list is given, so --set with just one of them is refused too; --running
    // alone passes the first check and stops at the second.
    const bool custom = parser.isSet(runningOption) || parser.isSet(finishedOption);
    if (parser.isSet(setOption) && custom)
        return adminFail(QStringLiteral("Použite buď --set, alebo --running a --finished, nie oboje."), 2);
    if (custom && !(parser.isSet(runningOption) && parser.isSet(finishedOption)))
        return adminFail(QStringLiteral("Vlastné poradie potrebuje --running aj --finished."), 2);

    // Every key is checked before the file is opened: a wrong one changes nothing.
    std::optional<TieRule> newRule;
    if (parser.isSet(setOption)) {
        newRule = presetByKey(parser.value(setOption));
        if (!newRule)
            return 1;
    } else if (custom) {
        QString why;
        // An empty result leaves the reason in why; the option's name put before it tells the user
        // which list to correct.
        const auto running = parseTieList(parser.value(runningOption), &why);
        if (!running)
            return adminFail(QStringLiteral("--running: %1").arg(why));
        const auto finished = parseTieList(parser.value(finishedOption), &why);
        if (!finished)
            return adminFail(QStringLiteral("--finished: %1").arg(why));
        newRule = TieRule{kCustomTieRule, *running, *finished};
    }

    Connection connection;
    if (!openAdminDatabase(connection, adminFolder(parser)))
        return 1;
    const int competitionId = competitionIdByName(connection, parser.value(competitionOption));
    if (competitionId == 0)
        return 1;
    Query q(connection);
    if (parser.isSet(stageOption)) {
        const auto stage = adminStage(connection, competitionId, parser.value(stageOption));
        if (!stage)
            return 1;
        // Has to come before the save, or a knockout stage would be given a rule. It also turns
        // away a call that only wants to print.
        if (stage->kind == StageKind::Knockout)
            return adminFail(
                QStringLiteral("Fáza %1 je vyraďovacia: poradie pri rovnosti bodov nemá.").arg(stage->name));
        const Scope scope{competitionId, stage->id};
        if (newRule)
            saveTieRule(LeagueStore(q), scope, *newRule);
        // The rule is loaded again, not printed from newRule, so the output shows what the store
        // holds and the same lines serve a call that changes nothing.
        printRule(QStringLiteral("%1, fáza %2").arg(competitionName(connection, competitionId), stage->name),
                  loadTieRule(LeagueStore(q), scope));
        // Ends here so that a rule meant for one stage is not also saved for the whole competition
        // below.
        return 0;
    }
    if (newRule)
        saveTieRule(q, competitionId, *newRule);
    printRule(competitionName(connection, competitionId), loadTieRule(q, competitionId));
    return 0;
}
