// `ligovka-admin stage`: sets how a knockout stage decides its ties and makes them, from a table,
// from group places or by a draw; and the look-ups of a stage and a group the other commands share.
#include "core/planning/Knockout.h"
#include "core/planning/Stages.h"
#include "core/publish/ListExport.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/table/Standings.h"
#include "tools/Admin.h"

#include <QRandomGenerator>
#include <QTextStream>

// Finds stages and groups by name, prepares tables of a stage, and sets up a knockout stage with
// its first round. The look-ups print their own refusal and return nothing or false, so callers
// only have to stop. The command checks its options against each other before it opens the
// database. It then works in one transaction under a write lock: it saves the stage, builds the
// first round from a table, from groups or by a draw, makes the bracket and advances the winners.
// The commit comes after all of these, and the report is printed after the commit.
std::optional<StageRecord> adminStage(Connection& c, int competition, const QString& name)
{
    Query q(c);
    StageStore stages(q);
    if (auto s = stages.stageNamed(competition, name))
        return s;
    // A competition of one stage answers to that stage's name.
    const QList<StageRecord> all = stages.stages(competition);
    // The id 0 matters to callers: a Scope built from this record has stage 0.
    if (all.size() == 1 && all.first().id == 0 && all.first().name.compare(name, Qt::CaseInsensitive) == 0)
        return all.first();
    QStringList names;
    for (const StageRecord& s : all)
        names.append(s.name);
    // The names that do exist are listed, so the user can correct the option from the message
    // alone.
    adminFail(QStringLiteral("Súťaž nemá fázu „%1“; má: %2.").arg(name, names.join(QStringLiteral(", "))));
    return std::nullopt;
}

// Names are compared without regard to case and the first match wins. A stage without groups ends
// in the same refusal as a wrong name.
std::optional<GroupRecord> adminGroup(Connection& c, const StageRecord& stage, const QString& name)
{
    Query q(c);
    const QList<GroupRecord> groups = StageStore(q).groups(stage.id);
    for (const GroupRecord& g : groups)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return g;
    adminFail(QStringLiteral("Fáza %1 nemá skupinu „%2“.").arg(stage.name, name));
    return std::nullopt;
}

// Fills `out` with one of three tables: the teams at one place across the groups, one group, or
// the whole stage. `place` is tested first, so when it is given `groupName` is not looked at.
// False means the reason was printed; a bad `place` is thrown as a usage error instead.
bool adminStageTable(Connection& c, LeagueStore& store, int competition, const QString& stageName,
                     const QString& groupName, const QString& place, ExportSheet& out)
{
    const auto stage = adminStage(c, competition, stageName);
    if (!stage)
        return false;
    if (stage->kind == StageKind::Knockout) {
        adminFail(QStringLiteral("Fáza %1 je vyraďovacia: tabuľku nemá, jej dvojice zapíše --what bracket.")
                      .arg(stage->name));
        return false;
    }
    Scope scope{competition, stage->id};
    // Read while the scope still names the stage alone, so the tables of its groups below are
    // computed with the scoring of the stage.
    const Scoring scoring = store.scoring(scope);
    if (!place.isEmpty()) {
        bool ok = false;
        const int k = place.toInt(&ok);
        // Text that is no number fails through `ok`, while 0 and negative numbers fail through the
        // range, since places count from 1.
        if (!ok || k < 1)
            throw AdminUsageError(QStringLiteral("Voľba --place je poradie od 1."));
        Query q(c);
        QList<QVector<Tmuzstva>> groups;
        // One table per group, in the order the store gives the groups. With place 2 and groups A
        // to D, four tables go to rankedAtPlace, which is asked for rank 2 and ranks by the tie
        // rule and scoring of the stage.
        for (const GroupRecord& g : StageStore(q).groups(stage->id))
            groups.append(openedTable(store, Scope{competition, stage->id, g.id}, scoring, kOverall).muzstva);
        if (groups.isEmpty()) {
            adminFail(QStringLiteral("Fáza %1 nemá skupiny.").arg(stage->name));
            return false;
        }
        Standings ranked;
        ranked.scoring = scoring;
        ranked.muzstva = Knockout::rankedAtPlace(groups, k, loadTieRule(store, scope), scoring);
        out = tableSheet(ranked, kOverall);
        return true;
    }
    if (!groupName.isEmpty()) {
        const auto group = adminGroup(c, *stage, groupName);
        if (!group)
            return false;
        // Without a group name the scope keeps its default group and the table covers the stage as
        // a whole.
        scope.group = group->id;
    }
    out = tableSheet(openedTable(store, scope, scoring, kOverall), kOverall);
    return true;
}

namespace {

// Whether every match of the scope has its result; the refusal printed when not.
bool finished(LeagueStore& store, Scope scope, const QString& stageName)
{
    // A missing score is null, which differs from 0 goals, and one missing side is enough to
    // refuse. A scope without matches passes, as there is nothing to find unplayed.
    for (const MatchRecord& m : store.results(scope))
        if (m.homeGoals.isNull() || m.awayGoals.isNull()) {
            adminFail(QStringLiteral("Fáza %1 ešte nie je dohraná: dvojice sa z nej urobia po jej poslednom "
                                     "zápase.")
                          .arg(stageName));
            return false;
        }
    return true;
}

// The first round from the best `teams` of a stage's table, seeded or in the pairs given.
std::optional<QList<std::pair<Stages::Side, Stages::Side>>> fromTable(Connection& c, LeagueStore& store,
                                                                      int competition, const QString& source,
                                                                      int teams, const QString& pairs)
{
    const auto stage = adminStage(c, competition, source);
    if (!stage)
        return std::nullopt;
    const Scope scope{competition, stage->id};
    // Pairs taken from a table that can still change would seed the wrong teams, so an unfinished
    // stage stops here.
    if (!finished(store, scope, stage->name))
        return std::nullopt;
    const Standings table = openedTable(store, scope, store.scoring(scope), kOverall);
    // Seeds are used below as row numbers, so asking for 8 teams from a table of 6 has to be
    // refused before a row is read.
    if (teams > table.muzstva.size()) {
        adminFail(QStringLiteral("Fáza %1 má len %2 mužstiev.").arg(stage->name).arg(table.muzstva.size()));
        return std::nullopt;
    }
    // Pairs given by the user replace the standard seeding, and the parser gets `teams` as well
    // because the numbers in the text refer to that many places.
    const QList<Knockout::Pair> seeded =
        pairs.isEmpty() ? Knockout::seededPairs(teams) : Knockout::parsePairs(pairs, teams);
    QList<std::pair<Stages::Side, Stages::Side>> round;
    const auto side = [&](int seed) {
        // Seeds count from 1 and rows from 0, so the pair 1-8 takes rows 0 and 7. Seed 0 stands
        // for no team and gives an empty side; without that case it would read row -1.
        return seed == 0 ? Stages::Side{} : Stages::Side{table.muzstva.at(seed - 1).id_muzstvo, {}, seed};
    };
    for (const Knockout::Pair& p : seeded)
        round.append({side(p.first), side(p.second)});
    return round;
}

// The first round from places in the groups of the group stage before this one.
std::optional<QList<std::pair<Stages::Side, Stages::Side>>>
fromGroups(Connection& c, LeagueStore& store, const StageRecord& stage, const QString& slotText)
{
    Query q(c);
    StageStore stages(q);
    std::optional<StageRecord> groupStage;
    // There is no break, so with several group stages before this one the last in the store's
    // order is used.
    for (const StageRecord& s : stages.stages(stage.competition))
        if (s.kind == StageKind::Groups && s.order < stage.order)
            groupStage = s;
    if (!groupStage) {
        adminFail(QStringLiteral("Súťaž nemá pred fázou %1 skupiny.").arg(stage.name));
        return std::nullopt;
    }
    const QList<Knockout::SlotPair> wanted = Knockout::parseSlots(slotText);
    // The scope has no group, so every group of the stage must be finished, even one from which no
    // place is taken.
    if (!finished(store, Scope{stage.competition, groupStage->id}, groupStage->name))
        return std::nullopt;
    QList<Knockout::GroupTable> tables;
    for (const GroupRecord& g : stages.groups(groupStage->id)) {
        const Scope scope{stage.competition, groupStage->id, g.id};
        Knockout::GroupTable t{g.name, {}};
        // Teams are added in table order, so the position in the list is the place in the group: a
        // slot such as 2B means the second entry of table B.
        for (const Tmuzstva& row : openedTable(store, scope, store.scoring(scope), kOverall).muzstva)
            t.teams.append(row.id_muzstvo);
        tables.append(t);
    }
    const QList<std::pair<qint64, qint64>> teams = Knockout::teamsOfSlots(wanted, tables);
    QList<std::pair<Stages::Side, Stages::Side>> round;
    // `teams` and `wanted` are read with the same index, so the teams must come back in the order
    // of the slots. The source text is the place followed by the group: place 1 of group A is kept
    // as "1A" beside the team.
    for (int i = 0; i < teams.size(); ++i) {
        const auto source = [](const Knockout::Slot& s) { return QString::number(s.place) + s.group; };
        round.append({Stages::Side{teams.at(i).first, source(wanted.at(i).first)},
                      Stages::Side{teams.at(i).second, source(wanted.at(i).second)}});
    }
    return round;
}

} // namespace

int adminStage(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Nastaví, ako vyraďovacia fáza súťaže rozhoduje dvojice, a urobí jej dvojice."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOpt(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                            QStringLiteral("NÁZOV"));
    const QCommandLineOption stageOpt(QStringLiteral("stage"), QStringLiteral("Názov fázy."),
                                      QStringLiteral("FÁZA"));
    const QCommandLineOption legsOpt(QStringLiteral("legs"),
                                     QStringLiteral("Jeden zápas alebo dva (doma a vonku)."),
                                     QStringLiteral("1|2"), QStringLiteral("1"));
    const QCommandLineOption awayOpt(
        QStringLiteral("away-goals"),
        QStringLiteral("Pri rovnosti dvoch zápasov rozhodujú góly na ihrisku súpera."));
    const QCommandLineOption awayEtOpt(QStringLiteral("away-goals-et"),
                                       QStringLiteral("Góly na ihrisku súpera platia aj po predĺžení."));
    const QCommandLineOption bestOfOpt(QStringLiteral("best-of"),
                                       QStringLiteral("Séria na najviac N zápasov (nepárne N)."),
                                       QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption homeOpt(
        QStringLiteral("home-games"),
        QStringLiteral("Zápasy série, v ktorých je vyššie nasadený doma (1,2,5,7)."),
        QStringLiteral("ZOZNAM"));
    const QCommandLineOption groupsOpt(QStringLiteral("from-groups"),
                                       QStringLiteral("Dvojice z miest v skupinách: 1A-2B,1C-2D,…"),
                                       QStringLiteral("MIESTA"));
    const QCommandLineOption tableOpt(QStringLiteral("from-table"), QStringLiteral("Dvojice z tabuľky fázy."),
                                      QStringLiteral("FÁZA"));
    const QCommandLineOption teamsOpt(
        QStringLiteral("teams"), QStringLiteral("Koľko najlepších mužstiev tabuľky."), QStringLiteral("N"));
    const QCommandLineOption reseedOpt(
        QStringLiteral("reseed"),
        QStringLiteral("Po každom kole hrá najlepšie nasadený so zostávajúcim najhorším."));
    const QCommandLineOption pairsOpt(QStringLiteral("pairs"),
                                      QStringLiteral("Dvojice podľa poradia v tabuľke: 1-8,4-5,…"),
                                      QStringLiteral("ZOZNAM"));
    const QCommandLineOption drawOpt(QStringLiteral("draw"),
                                     QStringLiteral("Dvojice prvého kola žrebom z mužstiev súťaže."));
    const QCommandLineOption seedOpt(QStringLiteral("seed"),
                                     QStringLiteral("Žreb z tohto čísla (rovnaké číslo, rovnaký žreb)."),
                                     QStringLiteral("N"));
    parser.addOptions({competitionOpt, stageOpt, legsOpt, awayOpt, awayEtOpt, bestOfOpt, homeOpt, groupsOpt,
                       tableOpt, teamsOpt, pairsOpt, reseedOpt, drawOpt, seedOpt});
    if (const int code = parseAdminArguments(parser, QStringLiteral("stage"), args); code >= 0)
        return code;
    if (!parser.isSet(competitionOpt))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    if (!parser.isSet(stageOpt) || parser.value(stageOpt).trimmed().isEmpty())
        return adminFail(QStringLiteral("Chýba --stage FÁZA."), 2);
    const QString legsText = parser.value(legsOpt);
    // The text is compared, not a number, so forms such as "02" are refused as well.
    if (legsText != QLatin1String("1") && legsText != QLatin1String("2"))
        return adminFail(QStringLiteral("Voľba --legs je 1 alebo 2."), 2);
    bool ok = false;
    const int bestOf = parser.value(bestOfOpt).toInt(&ok);
    // An odd length always leaves one side with more wins: a series of 7 is decided by the fourth
    // win. The default of 1 means a single match, not a series.
    if (!ok || bestOf < 1 || bestOf > 15 || bestOf % 2 == 0)
        return adminFail(QStringLiteral("Voľba --best-of je nepárne číslo od 1 do 15."), 2);
    const int legs = legsText.toInt();
    if (legs == 2 && bestOf > 1)
        return adminFail(QStringLiteral("Séria (--best-of) sa nehrá na dva zápasy (--legs 2)."), 2);
    // Away goals compare two matches played at both grounds, so they need two legs.
    if ((parser.isSet(awayOpt) || parser.isSet(awayEtOpt)) && legs != 2)
        return adminFail(QStringLiteral("Góly na ihrisku súpera platia len pri --legs 2."), 2);
    if (parser.isSet(homeOpt) && bestOf == 1)
        return adminFail(QStringLiteral("Voľba --home-games patrí k sérii (--best-of)."), 2);
    if (parser.isSet(groupsOpt) && parser.isSet(tableOpt))
        return adminFail(QStringLiteral("Použite buď --from-groups, alebo --from-table, nie oboje."), 2);
    // Two flags that differ mean exactly one was given, and neither option works without the
    // other.
    if (parser.isSet(tableOpt) != parser.isSet(teamsOpt))
        return adminFail(QStringLiteral("Voľba --from-table potrebuje --teams N a naopak."), 2);
    if ((parser.isSet(pairsOpt) || parser.isSet(reseedOpt)) && !parser.isSet(tableOpt))
        return adminFail(QStringLiteral("Voľby --pairs a --reseed patria k --from-table."), 2);
    if (parser.isSet(drawOpt) && (parser.isSet(groupsOpt) || parser.isSet(tableOpt)))
        return adminFail(QStringLiteral("Voľba --draw sa nedá spojiť s --from-groups ani s --from-table."),
                         2);
    if (parser.isSet(seedOpt) && !parser.isSet(drawOpt))
        return adminFail(QStringLiteral("Voľba --seed patrí k --draw."), 2);
    // The seed from the system is the fallback for a draw without `--seed`; a given number
    // replaces it, which makes the draw repeatable.
    quint64 seed = QRandomGenerator::system()->generate64();
    if (parser.isSet(seedOpt)) {
        seed = parser.value(seedOpt).toULongLong(&ok);
        if (!ok)
            return adminFail(QStringLiteral("Voľba --seed je celé nezáporné číslo."), 2);
    }
    const int teams = parser.isSet(teamsOpt) ? parser.value(teamsOpt).toInt(&ok) : 0;
    // `isSet` is asked first because without `--teams` the flag `ok` still holds the result of an
    // earlier conversion.
    if (parser.isSet(teamsOpt) && (!ok || teams < 2))
        return adminFail(QStringLiteral("Voľba --teams je číslo aspoň 2."), 2);
    QList<int> homeGames;
    // An option left out has an empty value, and skipping empty parts turns that into no games
    // instead of one unreadable one. Game numbers may not exceed the series: with best of 5, game
    // 6 is refused.
    for (const QString& g : parser.value(homeOpt).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int game = g.trimmed().toInt(&ok);
        if (!ok || game < 1 || game > bestOf)
            return adminFail(
                QStringLiteral("Voľba --home-games je zoznam zápasov série od 1 do %1.").arg(bestOf), 2);
        homeGames.append(game);
    }

    const QString folder = adminFolder(parser);
    Connection c;
    if (!openAdminDatabase(c, folder))
        return 1;
    const int competition = competitionIdByName(c, parser.value(competitionOpt));
    if (competition == 0)
        return 1;
    Query q(c);
    LeagueStore store(q, adminFolderPath(folder));
    StageStore stages(q);
    try {
        Transaction t(c);
        // The lock is taken before the stage is looked up, so the reading, the decision to add or
        // change, and the writing all happen under it.
        store.lockForWriting(Scope{competition});
        const QString name = parser.value(stageOpt).trimmed();
        // The store is asked directly rather than through adminStage, because a missing stage is
        // no error here: it is created below.
        std::optional<StageRecord> stage = stages.stageNamed(competition, name);
        if (stage && stage->kind != StageKind::Knockout)
            return adminFail(QStringLiteral("Fáza %1 nie je vyraďovacia.").arg(stage->name));
        // Starting from the stored record keeps the fields not set below, such as the id and the
        // order of an existing stage.
        StageRecord s = stage.value_or(StageRecord{});
        s.competition = competition;
        s.name = name;
        s.kind = StageKind::Knockout;
        // These settings are written on every run, so an option left out returns to its default: a
        // stage saved with best of 7 goes back to 1 when the command is repeated without
        // `--best-of`.
        s.legs = legs;
        // The value is 0 for no away-goals rule, 1 for the rule after two matches and 2 when it
        // also holds after extra time. The option for extra time is tested first, so it is enough
        // alone and wins when both are given.
        s.awayGoals = parser.isSet(awayEtOpt) ? 2 : parser.isSet(awayOpt) ? 1 : 0;
        s.bestOf = bestOf;
        QStringList home;
        for (int g : std::as_const(homeGames))
            home.append(QString::number(g));
        // Rebuilt from the checked numbers, so "1, 2,5" is stored as "1,2,5".
        s.homeGames = home.join(QLatin1Char(','));
        s.reseed = parser.isSet(reseedOpt);
        if (stage) {
            stages.changeStage(s);
        } else {
            s.id = stages.addStage(s);
            // Read back so the steps below work with the stage as stored; fromGroups compares its
            // `order`, which nothing here sets.
            s = *stages.stage(s.id);
        }
        // Stays empty when no source of pairs is given. The command then only saves the settings
        // and advances winners.
        std::optional<QList<std::pair<Stages::Side, Stages::Side>>> round;
        if (parser.isSet(tableOpt))
            round = fromTable(c, store, competition, parser.value(tableOpt), teams, parser.value(pairsOpt));
        else if (parser.isSet(groupsOpt))
            round = fromGroups(c, store, s, parser.value(groupsOpt));
        // The helper has already printed why. Returning here skips the commit, so the stage saved
        // above is not kept without its pairs.
        if ((parser.isSet(tableOpt) || parser.isSet(groupsOpt)) && !round)
            return 1;
        QStringList drawn;
        if (parser.isSet(drawOpt)) {
            round = Stages::drawnPairs(Stages::drawTeams(q, s), seed);
            // The text is made now but printed only after the commit, so a draw that was not saved
            // is not announced.
            drawn = Stages::drawnPairsText(q, *round);
        }
        if (round)
            Stages::makeBracket(q, s, *round);
        // Runs even when no bracket was made, after the settings are saved, so new rules can
        // decide ties whose matches are already played.
        const Stages::Advance a = Stages::advanceWinners(q, s, store.sport(Scope{competition}));
        t.commit();
        QTextStream out(stdout);
        out << QStringLiteral("Fáza %1: %2 dvojíc.\n").arg(s.name).arg(stages.ties(s.id).size());
        for (const QString& line : std::as_const(drawn))
            out << line << '\n';
        for (const QString& line : a.moved)
            out << line << '\n';
        // Matches to look at and ties that cannot be decided are reported only: the changes are
        // already committed and the command still returns 0.
        for (const QString& line : a.affected)
            out << QStringLiteral("Zápas treba skontrolovať: %1\n").arg(line);
        for (const QString& line : a.problems)
            out << QStringLiteral("Dvojica sa nedá rozhodnúť: %1\n").arg(line);
    } catch (const AppError& e) {
        return adminFail(e.message());
    }
    return 0;
}
