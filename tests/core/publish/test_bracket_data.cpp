// A small cup through the store: its ties made down to the final, winners taking their places at
// once, a correction moving one back, and the bracket the renderers draw from it.
#include "core/planning/Stages.h"
#include "core/publish/BracketData.h"
#include "core/store/Database.h"
#include "core/util/Error.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QSet>
#include <QtTest>

using namespace Stages;

namespace {

// Plays small cups and group stages through the real store and checks the bracket loaded back from
// it. makeCup writes the teams, competition, stage and first pairs; play then adds matches to a
// tie found by its label, advance moves the winners on, and bracketOf reads the result. The other
// tests plan whole rounds or groups, or check what the store refuses and what a deletion removes.
// The helpers share no state but the database behind the global dm, so every test creates its
// TestFolder before calling them.
struct Cup
{
    // Key of the competition row; deleting that row is how a test removes the whole cup.
    int competition = 0;
    // Team ids by single letter. value() gives 0 for a letter that is not there, the same id
    // makeCup uses for a bye, so a mistyped letter raises no error here.
    QHash<QString, qint64> team;
    // The record as makeCup filled it, with the id given by the store. Ties are not kept in it;
    // they are read again from the database.
    StageRecord stage;
};

// A competition of teams named by the letters, with one knockout stage of these rules whose first
// round is the pairs ("AD,BC"; "A-" a bye).
Cup makeCup(const QString& letters, const QString& pairs, int legs = 1, int bestOf = 1,
            const QString& sport = QStringLiteral("futbal"), bool reseed = false)
{
    Cup cup;
    QList<qint64> members;
    // The order of the letters is the order of the members and, further down, of the seeds, so
    // "ABCD" makes A the first seed and D the fourth.
    for (QChar l : letters) {
        const qint64 id = TestFolder::insertTeam(QStringLiteral("Tím %1").arg(l));
        cup.team.insert(QString(l), id);
        members.append(id);
    }
    cup.competition = int(TestFolder::insertCompetition(QStringLiteral("Pohár"), members));
    // The sport is written to the competition's row because advance reads it back from there, not
    // from Cup.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = ? WHERE ID_SUTAZ = ?"),
                     {sport, cup.competition});
    Query q(dm->ADOConnection1);
    StageStore store(q);
    cup.stage.competition = cup.competition;
    cup.stage.name = QStringLiteral("Play-off");
    cup.stage.kind = StageKind::Knockout;
    cup.stage.legs = legs;
    cup.stage.bestOf = bestOf;
    cup.stage.reseed = reseed;
    // The id has to be in the record before makeBracket gets it, since the ties are later looked
    // up by this stage id.
    cup.stage.id = store.addStage(cup.stage);
    QList<std::pair<Side, Side>> first;
    // Each pair must be exactly two characters, as both are read by position. A space after the
    // comma would be taken for a team.
    for (const QString& p : pairs.split(QLatin1Char(','))) {
        // The teams are seeded in the order of their letters.
        const qint64 b = p.at(1) == QLatin1Char('-') ? 0 : cup.team.value(p.mid(1, 1));
        // Seeds count from 1 and 0 stands for no team. With "ABCD" and "AD,BC" the pairs get seeds
        // 1 and 4, then 2 and 3; "A-" gives seed 1 against id 0 and seed 0.
        const int seedB = b == 0 ? 0 : int(letters.indexOf(p.at(1))) + 1;
        // The middle member, empty here, is the text saying where a side comes from; groupTables
        // fills it with "1A" and "1B".
        first.append(
            {Side{cup.team.value(p.left(1)), {}, int(letters.indexOf(p.at(0))) + 1}, Side{b, {}, seedB}});
    }
    makeBracket(q, cup.stage, first);
    return cup;
}

// A stored stage of the competition, after its others.
StageRecord addStage(int competition, const QString& name, StageKind kind)
{
    Query q(dm->ADOConnection1);
    StageRecord s;
    s.competition = competition;
    s.name = name;
    s.kind = kind;
    s.id = StageStore(q).addStage(s);
    return s;
}

// Reads the ties afresh on each call, so the tie returned has the sides as they stand after the
// last advance. An unknown label ends the whole test program through qFatal, which is why nothing
// is returned after the loop.
TieRecord tieLabelled(const Cup& cup, const QString& label)
{
    Query q(dm->ADOConnection1);
    for (const TieRecord& t : StageStore(q).ties(cup.stage.id))
        if (t.label == label)
            return t;
    qFatal("no tie %s", qPrintable(label));
}

// A match of the tie: "AD 1:1 2:2 4:3" (home, away, regulation, after extra time, penalties; "-"
// for none), or "AD" still to be played.
qint64 play(const Cup& cup, const QString& label, const QString& text, const QString& date = "2027-06-01")
{
    // The parts are found by position: 0 the sides, 1 regulation, 2 extra time, 3 penalties. In
    // "AD 2:1 - 4:3" the "-" keeps the place of extra time, so 4:3 is still read as penalties.
    const QStringList w = text.split(QLatin1Char(' '));
    Query q(dm->ADOConnection1);
    StageStore store(q);
    // Home and away come from the text, not from the order of the tie's sides, so "BA 1:1" is a
    // match of the same tie as "AB 2:1" with the other team at home.
    const qint64 id = store.addTieMatch(cup.competition, cup.stage.id, tieLabelled(cup, label).id, date,
                                        cup.team.value(w.at(0).left(1)), cup.team.value(w.at(0).mid(1, 1)));
    // A part that is missing or "-" becomes a pair of null variants rather than 0:0, which would
    // be a real result. For "AB 2:1" both extra time and penalties come out null.
    const auto score = [&](int i) -> std::pair<QVariant, QVariant> {
        if (i >= w.size() || w.at(i) == QLatin1String("-"))
            return {};
        const QStringList s = w.at(i).split(QLatin1Char(':'));
        return {s.at(0).toInt(), s.at(1).toInt()};
    };
    // With the sides alone no result is written at all and the match stays to be played, as the
    // final's match in correctionMovesTheWinnerBack needs.
    if (w.size() > 1) {
        const auto [h, a] = score(1);
        TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = ?, AWAY_GOAL = ? WHERE ID = ?"),
                         {h, a, id});
        const auto [he, ae] = score(2);
        const auto [hp, ap] = score(3);
        store.saveExtraTime(id, he, ae, hp, ap);
    }
    // The id lets a test change the stored result later, as a correction would.
    return id;
}

// Moves the winners inside one transaction. The commit is reached only when advanceWinners
// returns; problems with single ties come back in the Advance, beside the moves, instead of as an
// exception.
Advance advance(const Cup& cup)
{
    Query q(dm->ADOConnection1);
    Transaction t(dm->ADOConnection1);
    Advance a = advanceWinners(q, cup.stage, LeagueStore(q).sport(Scope{cup.competition}));
    t.commit();
    return a;
}

// Loads a new Bracket at each call. One loaded earlier does not follow later changes, so tests
// load it again after every advance they want to see.
Bracket bracketOf(const Cup& cup)
{
    return loadBracket(LeagueStore(dm->Work1), cup.competition);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot with a partner ending in _data
// once for every row. Each run makes its own TestFolder and teams, so no test relies on another
// having run before it.
class TestBracketData : public QObject
{
    Q_OBJECT

private slots:
    void cupOfFour()
    {
        TestFolder folder;
        const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"));
        // Level after regulation and after extra time, so only the penalties, 4:3 for the home
        // side, send A on. The result expected below leaves out the 1:1 of regulation.
        play(cup, QStringLiteral("SF1"), QStringLiteral("AD 1:1 2:2 4:3"));
        play(cup, QStringLiteral("SF2"), QStringLiteral("BC 0:1"));
        const Advance a = advance(cup);
        QCOMPARE(a.moved, (QStringList{"Tím A postupuje do F.", "Tím C postupuje do F."}));
        QVERIFY(a.problems.isEmpty());

        const Bracket b = bracketOf(cup);
        QCOMPARE(b.title, QStringLiteral("Pohár"));
        QCOMPARE(b.rounds.size(), 2);
        QCOMPARE(b.rounds.at(0).name, QStringLiteral("Semifinále"));
        const BracketTie& sf1 = b.rounds.at(0).ties.at(0);
        QCOMPARE(sf1.first, QStringLiteral("Tím A"));
        QCOMPARE(sf1.second, QStringLiteral("Tím D"));
        QCOMPARE(sf1.results, QStringList{"2 : 2 pp, 4 : 3 pk"});
        QCOMPARE(sf1.winner, 1);
        QCOMPARE(b.rounds.at(0).ties.at(1).results, QStringList{"0 : 1"});
        QCOMPARE(b.rounds.at(0).ties.at(1).winner, 2);
        const BracketTie& final = b.rounds.at(1).ties.at(0);
        QCOMPARE(b.rounds.at(1).name, QStringLiteral("Finále"));
        QCOMPARE(final.first, QStringLiteral("Tím A"));
        QCOMPARE(final.second, QStringLiteral("Tím C"));
        // The source text stays filled after the team itself is known.
        QCOMPARE(final.firstSource, QStringLiteral("Víťaz SF1"));
        // A winner of 0 means undecided, while 1 and 2 name the first and second side.
        QCOMPARE(final.winner, 0);
        QVERIFY(final.results.isEmpty());
    }

    // A corrected semi-final moves its winner back out of the final, names the final's match
    // the old winner was to play, and puts the new one in.
    void correctionMovesTheWinnerBack()
    {
        TestFolder folder;
        const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"));
        play(cup, QStringLiteral("SF1"), QStringLiteral("AD 3:0"));
        const qint64 sf2 = play(cup, QStringLiteral("SF2"), QStringLiteral("BC 0:1"));
        advance(cup);
        // The final's match can be entered only after the first advance, as the text names C, who
        // is a side of the final only from then on.
        play(cup, QStringLiteral("F"), QStringLiteral("AC"), QStringLiteral("2027-06-10"));
        // Only the home goals change, turning B's 0:1 into 2:1, so the winner of SF2 changes from
        // C to B.
        TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 2 WHERE ID = ?"), {sf2});
        const Advance a = advance(cup);
        // The order matters in this comparison: the old winner's leaving is reported before the
        // new one's arrival.
        QCOMPARE(a.moved, (QStringList{"F: Tím C už nepostupuje.", "Tím B postupuje do F."}));
        QCOMPARE(a.affected, QStringList{"F 2027-06-10 Tím A – Tím C"});
        QCOMPARE(bracketOf(cup).rounds.at(1).ties.at(0).second, QStringLiteral("Tím B"));
        // Once more changes nothing.
        QVERIFY(advance(cup).moved.isEmpty());

        // A result that no longer decides the tie takes its winner out and no other in.
        TestFolder::exec(
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = NULL, AWAY_GOAL = NULL WHERE ID = ?"), {sf2});
        // With no goals SF2 has no winner, so the list holds the removal of B alone.
        QCOMPARE(advance(cup).moved, QStringList{"F: Tím B už nepostupuje."});
        QVERIFY(bracketOf(cup).rounds.at(1).ties.at(0).second.isEmpty());
    }

    void byesOfSix()
    {
        TestFolder folder;
        // Seeds 1 to 6 as seededPairs gives them: 1 and 2 go through without playing.
        const Cup cup = makeCup(QStringLiteral("ABCDEF"), QStringLiteral("A-,DE,B-,CF"));
        const Bracket before = bracketOf(cup);
        QCOMPARE(before.rounds.size(), 3);
        QCOMPARE(before.rounds.at(0).name, QStringLiteral("Štvrťfinále"));
        QVERIFY(before.rounds.at(0).ties.at(0).bye);
        // A bye has its winner before any advance, yet that team reaches the semi-final only when
        // advance is called, without a match being played.
        QCOMPARE(before.rounds.at(0).ties.at(0).winner, 1);
        const Advance a = advance(cup);
        QCOMPARE(a.moved, (QStringList{"Tím A postupuje do SF1.", "Tím B postupuje do SF2."}));
        const Bracket after = bracketOf(cup);
        QCOMPARE(after.rounds.at(1).ties.at(0).first, QStringLiteral("Tím A"));
        // The other side of SF1 waits for D against E, which this test never plays.
        QVERIFY(after.rounds.at(1).ties.at(0).second.isEmpty());
        QCOMPARE(after.rounds.at(1).ties.at(0).secondSource, QStringLiteral("Víťaz ŠF2"));
    }

    // Re-seeded, the semi-finals wait for every quarter-final, then the best remaining seed meets
    // the worst: 1 against 7 and 3 against 5, where the bracket would give 1–5 and 7–3.
    void reseeding_data()
    {
        QTest::addColumn<bool>("reseed");
        QTest::addColumn<QStringList>("semis");
        // The winners are A, G, E and C, seeds 1, 7, 5 and 3. Sorted they are 1, 3, 5, 7; pairing
        // the ends gives 1–7 and then 3–5, with the better seed first.
        QTest::newRow("re-seeded") << true << QStringList{"Tím A – Tím G", "Tím C – Tím E"};
        QTest::newRow("bracket") << false << QStringList{"Tím A – Tím E", "Tím G – Tím C"};
    }

    void reseeding()
    {
        QFETCH(bool, reseed);
        QFETCH(QStringList, semis);
        TestFolder folder;
        const Cup cup = makeCup(QStringLiteral("ABCDEFGH"), QStringLiteral("AH,DE,BG,CF"), 1, 1,
                                QStringLiteral("futbal"), reseed);
        play(cup, QStringLiteral("ŠF1"), QStringLiteral("AH 2:0"));
        play(cup, QStringLiteral("ŠF2"), QStringLiteral("DE 0:1"));
        play(cup, QStringLiteral("ŠF3"), QStringLiteral("BG 1:2"));
        advance(cup);
        const auto semisOf = [&] {
            QStringList out;
            // Held in a variable so that it outlives the loop; a temporary Bracket could be gone
            // while its ties are still being read.
            const Bracket b = bracketOf(cup);
            for (const BracketTie& t : b.rounds.at(1).ties)
                out.append(t.first + QStringLiteral(" – ") + t.second);
            return out;
        };
        // After three of four quarter-finals a re-seeded stage must still have both semi-finals
        // empty, each shown as a bare dash. The plain bracket need not wait, so its row skips this
        // check.
        if (reseed)
            QCOMPARE(semisOf(), (QStringList{" – ", " – "}));
        play(cup, QStringLiteral("ŠF4"), QStringLiteral("CF 3:1"));
        advance(cup);
        QCOMPARE(semisOf(), semis);
    }

    void aggregatesOfLegsAndSeries_data()
    {
        QTest::addColumn<int>("legs");
        QTest::addColumn<int>("bestOf");
        QTest::addColumn<QString>("sport");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("aggregate");
        QTest::addColumn<int>("winner");

        // Results keep each match's own home and away order, while the aggregate follows the tie's
        // sides: A has 2 + 1 = 3 and B 1 + 1 = 2.
        QTest::newRow("two legs") << 2 << 1 << "futbal" << QStringList{"AB 2:1", "BA 1:1"}
                                  << QStringList{"2 : 1", "1 : 1"} << "3 : 2" << 1;
        // One goal each over the two legs, so penalties decide. B is at home in the second leg and
        // wins them 5:3, which makes the second side the winner; the penalties are not added to
        // the aggregate.
        QTest::newRow("two legs, penalties") << 2 << 1 << "futbal" << QStringList{"AB 1:0", "BA 1:0 1:0 5:3"}
                                             << QStringList{"1 : 0", "1 : 0 pp, 5 : 3 pk"} << "1 : 1" << 2;
        // In a series the aggregate counts wins, not goals. A wins the first, third and fourth
        // match, B the second, so it is 3 : 1 where goals would give 11 : 5. Three wins settle a
        // best of five, and no fifth match is needed.
        QTest::newRow("series of five")
            << 1 << 5 << "hokejbal" << QStringList{"AB 3:1", "AB 2:3", "BA 1:4", "BA 0:2"}
            << QStringList{"3 : 1", "2 : 3", "1 : 4", "0 : 2"} << "3 : 1" << 1;
    }

    void aggregatesOfLegsAndSeries()
    {
        QFETCH(int, legs);
        QFETCH(int, bestOf);
        QFETCH(QString, sport);
        QFETCH(QStringList, matches);
        QFETCH(QStringList, results);
        QFETCH(QString, aggregate);
        QFETCH(int, winner);
        TestFolder folder;
        // Two teams make a single tie, so the first round is already the final and its label is F.
        const Cup cup = makeCup(QStringLiteral("AB"), QStringLiteral("AB"), legs, bestOf, sport);
        int day = 1;
        // Each match falls a day after the one before, from 1 May, so the order by date is the
        // order of the row and of the expected results.
        for (const QString& m : matches)
            play(cup, QStringLiteral("F"), m, QDate(2027, 5, day++).toString(Qt::ISODate));
        // Copied, not bound to a reference, because the Bracket it belongs to is a temporary that
        // ends with this statement.
        const BracketTie t = bracketOf(cup).rounds.at(0).ties.at(0);
        QCOMPARE(t.results, results);
        QCOMPARE(t.aggregate, aggregate);
        QCOMPARE(t.winner, winner);
    }

    // A tie whose matches cannot stand sends nobody on and says why.
    void brokenTieIsReported()
    {
        TestFolder folder;
        const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"));
        // Penalties after a 2:1 win in regulation contradict each other. The tie must then have no
        // winner, although the goals alone would favour A.
        play(cup, QStringLiteral("SF1"), QStringLiteral("AD 2:1 - 4:3"));
        const Advance a = advance(cup);
        QCOMPARE(a.problems,
                 QStringList{"SF1: 1. zápas dvojice: pokutové kopy sa kopú len pri nerozhodnom stave"});
        QVERIFY(a.moved.isEmpty());
        QCOMPARE(bracketOf(cup).rounds.at(0).ties.at(0).winner, 0);
    }

    // "Rozpis" of a round: each tie's matches on the days given, the higher seed at home as the
    // format says; all or nothing.
    void planningARound_data()
    {
        QTest::addColumn<int>("legs");
        QTest::addColumn<int>("bestOf");
        QTest::addColumn<QStringList>("matches"); // of the first tie, "day home-away"
        QTest::newRow("one match") << 1 << 1 << QStringList{"1 A-D"};
        QTest::newRow("two legs") << 2 << 1 << QStringList{"1 A-D", "2 D-A"};
        // A, the better seed, is at home in matches 1, 2 and 5, and D in 3 and 4.
        QTest::newRow("best of five") << 1 << 5 << QStringList{"1 A-D", "2 A-D", "3 D-A", "4 D-A", "5 A-D"};
    }

    void planningARound()
    {
        QFETCH(int, legs);
        QFETCH(int, bestOf);
        QFETCH(QStringList, matches);
        TestFolder folder;
        const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"), legs, bestOf);
        // Five days are enough for the longest format; the shorter ones use the first days and
        // leave the rest.
        QList<QDate> days;
        for (int d = 1; d <= 5; ++d)
            days.append(QDate(2027, 5, d));
        // planRound counts rounds from 1, unlike the list in Bracket: here 1 is the semi-finals
        // and 2 the final.
        Query q(dm->ADOConnection1);
        // The final's sides are not known yet, and too few days are refused before anything is written.
        QCOMPARE(thrownMessage([&] { planRound(q, cup.stage, 2, days); }),
                 QStringLiteral("Dvojica F ešte nemá obe mužstvá."));
        // A format of one match is left out because the single day passed here would be enough for
        // it.
        if (matches.size() > 1)
            QCOMPARE(thrownMessage([&] { planRound(q, cup.stage, 1, days.mid(0, 1)); }),
                     QStringLiteral("Dvojice fázy Play-off potrebujú %1 dní zápasov, zadaných je 1.")
                         .arg(matches.size()));
        // The count covers both semi-finals, so best of five gives 2 × 5 = 10. It also shows that
        // the refusals above wrote nothing, since a tie that has matches cannot be planned again.
        QCOMPARE(planRound(q, cup.stage, 1, days), 2 * matches.size());
        QStringList got;
        // Only the two teams of SF1 are listed. Any other team would come out as an empty text and
        // fail the comparison.
        const QHash<qint64, QString> letter{{cup.team.value("A"), "A"}, {cup.team.value("D"), "D"}};
        for (const TieMatchRecord& m : StageStore(q).tieMatches(tieLabelled(cup, QStringLiteral("SF1")).id))
            got.append(QStringLiteral("%1 %2-%3")
                           .arg(Query::variantDate(m.date).day())
                           .arg(letter.value(m.home), letter.value(m.away)));
        QCOMPARE(got, matches);
        QCOMPARE(thrownMessage([&] { planRound(q, cup.stage, 1, days); }),
                 QStringLiteral("Dvojica SF1 už má zápasy."));
    }

    // A group stage's tables stand side by side, the teams that reached the knockout marked.
    void groupTables()
    {
        TestFolder folder;
        QList<qint64> teams;
        for (const char* name : {"Tím A", "Tím B", "Tím C", "Tím D"})
            teams.append(TestFolder::insertTeam(QString::fromUtf8(name)));
        const int competition = int(TestFolder::insertCompetition(QStringLiteral("Turnaj"), teams));
        Query q(dm->ADOConnection1);
        StageStore stages(q);
        const StageRecord groups = addStage(competition, QStringLiteral("Skupiny"), StageKind::Groups);
        for (qsizetype g = 0; g < 2; ++g) {
            const int group =
                stages.addGroup(competition, groups.id, g == 0 ? QStringLiteral("A") : QStringLiteral("B"));
            // Teams are taken two by two: indexes 0 and 1 go to group A, 2 and 3 to group B. The
            // away team wins, so B and D lead their tables.
            const qint64 home = teams.at(2 * g);
            const qint64 away = teams.at(2 * g + 1);
            stages.addGroupMember(competition, groups.id, group, home);
            stages.addGroupMember(competition, groups.id, group, away);
            // The second team of each group wins its one match.
            const qint64 match =
                TestFolder::insertMatch(competition, QStringLiteral("2027-05-01"), home, away, 0, 1);
            // insertMatch is given only the competition; this call puts the match into its group.
            stages.placeMatch(match, groups.id, group, 0);
        }
        const StageRecord knockout = addStage(competition, QStringLiteral("Finále"), StageKind::Knockout);
        // The sides are given directly as the two group winners. The source texts "1A" and "1B" go
        // with them and are shown beside the names.
        makeBracket(q, knockout,
                    {{Side{teams.at(1), QStringLiteral("1A")}, Side{teams.at(3), QStringLiteral("1B")}}});
        const Bracket b = loadBracket(LeagueStore(dm->Work1), competition);
        QCOMPARE(b.groups.size(), 2);
        QCOMPARE(b.groups.at(0).name, QStringLiteral("Skupina A"));
        QCOMPARE(b.groups.at(1).name, QStringLiteral("Skupina B"));
        QCOMPARE(b.groups.at(0).rows.size(), 2);
        QCOMPARE(b.groups.at(0).rows.at(0).at(1), QStringLiteral("Tím B"));
        // One flag for each row, in the table's order: the leader is in the knockout, the second
        // team is not.
        QCOMPARE(b.groups.at(0).goesThrough, (QList<bool>{true, false}));
        QCOMPARE(b.groups.at(1).rows.at(0).at(1), QStringLiteral("Tím D"));
        QCOMPARE(b.groups.at(1).goesThrough, (QList<bool>{true, false}));
        QCOMPARE(b.groups.at(0).headers.size(), b.groups.at(0).rows.at(0).size());
        QCOMPARE(b.rounds.size(), 1);
        QCOMPARE(b.rounds.at(0).name, QStringLiteral("Finále"));
        QCOMPARE(b.rounds.at(0).ties.at(0).firstSource, QStringLiteral("1A"));
    }

    // "Rozpis" of a group stage: each group round-robin on the same days, all or nothing.
    void planningGroups()
    {
        TestFolder folder;
        QList<qint64> teams;
        for (int i = 0; i < 7; ++i)
            teams.append(TestFolder::insertTeam(QStringLiteral("Tím %1").arg(i + 1)));
        const int competition = int(TestFolder::insertCompetition(QStringLiteral("Turnaj"), teams));
        Query q(dm->ADOConnection1);
        StageStore stages(q);
        const StageRecord s = addStage(competition, QStringLiteral("Skupiny"), StageKind::Groups);
        Fixtures::Options o;
        o.start = QDate(2027, 6, 5);
        o.days = 1;
        o.legs = 1;
        // Checked before any group is added, as a stage without groups is refused.
        QCOMPARE(thrownMessage([&] { planGroups(q, s, o); }), QStringLiteral("Fáza Skupiny nemá skupiny."));
        // A of four teams, B of three: B rests a day in each round.
        const int a = stages.addGroup(competition, s.id, QStringLiteral("A"));
        const int b = stages.addGroup(competition, s.id, QStringLiteral("B"));
        // The first four teams go to group A and the last three to B.
        for (int i = 0; i < 7; ++i)
            stages.addGroupMember(competition, s.id, i < 4 ? a : b, teams.at(i));
        // One leg each: four teams play 4 × 3 / 2 = 6 matches and three teams play 3.
        QCOMPARE(planGroups(q, s, o), 6 + 3);
        LeagueStore league(q);
        QSet<QDate> daysA, daysB;
        for (const MatchRecord& m : league.matches(Scope{competition, s.id, a})) {
            daysA.insert(Query::variantDate(m.date));
            QVERIFY(teams.indexOf(m.home) < 4 && teams.indexOf(m.away) < 4);
        }
        for (const MatchRecord& m : league.matches(Scope{competition, s.id, b}))
            daysB.insert(Query::variantDate(m.date));
        // Group A needs three rounds of two matches and B three rounds of one, with one team
        // resting, so both take the same three days from the start.
        QCOMPARE(daysA, (QSet<QDate>{QDate(2027, 6, 5), QDate(2027, 6, 6), QDate(2027, 6, 7)}));
        QCOMPARE(daysB, daysA);
        QCOMPARE(thrownMessage([&] { planGroups(q, s, o); }), QStringLiteral("Skupina A už má zápasy."));
        // Still nine, so the refused second planning added no matches.
        QCOMPARE(league.matchCount(Scope{competition}), qint64(9));
    }

    // A deleted competition takes its stages, groups and ties along, in both stores.
    void deletedCompetitionTakesItsStages()
    {
        TestFolder folder;
        const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"));
        // A second cup that must survive, so the counts below would also show a deletion that took
        // too much.
        const Cup other = makeCup(QStringLiteral("EF"), QStringLiteral("EF"));
        TestFolder::exec(QStringLiteral("DELETE FROM SUTAZ WHERE ID_SUTAZ = ?"), {cup.competition});
        const auto count = [](const char* table) {
            Query q(dm->ADOConnection1);
            // The table's name is put into the text because a bound parameter can stand only for a
            // value.
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
            q.open();
            return Query::variantInteger(q.cell(0, 0));
        };
        // Two stages and four ties were stored, three ties of the first cup (two semi-finals and
        // the final) and one of the other. One of each is left.
        QCOMPARE(count("FAZA"), qint64(1));
        QCOMPARE(count("DVOJICA"), qint64(1));
        QCOMPARE(bracketOf(other).rounds.at(0).ties.at(0).first, QStringLiteral("Tím E"));
    }

    void bracketIsMadeOnce()
    {
        TestFolder folder;
        const Cup cup = makeCup(QStringLiteral("AB"), QStringLiteral("AB"));
        Query q(dm->ADOConnection1);
        // makeCup has already made the ties of this stage, so a second makeBracket is refused even
        // though it names other sides.
        QCOMPARE(thrownMessage([&] {
                     makeBracket(q, cup.stage, {{Side{1, {}}, Side{2, {}}}});
                 }),
                 QStringLiteral("Fáza Play-off už má dvojice."));
    }
};

// Supplies main() for the test program. The .moc file is included after it because a class with
// Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestBracketData)
#include "test_bracket_data.moc"
