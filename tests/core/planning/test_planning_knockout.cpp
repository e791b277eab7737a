// Knockout ties of one match, two legs and series, and who meets whom: seeding with byes and
// re-seeding, group slots, the best teams of one place across groups, the next round.
#include "core/planning/Knockout.h"
#include "core/util/Error.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Knockout;

// Lets the type travel through QVariant, which addColumn and QFETCH use for test data. The macro
// specialises a Qt template and so has to stand outside the namespace below.
Q_DECLARE_METATYPE(TieRules)
Q_DECLARE_METATYPE(Sport)

namespace {

// The keys differ from 1 and 2, the values by which a result names the winning side, so a key
// returned in place of a side would show up.
constexpr qint64 kFirst = 10;
constexpr qint64 kSecond = 20;

// The matches of a tie as "1 2:1; 2 1:1 et 2:2 pk 4:3; -": each starts with the home side (1 the
// tie's first team, 2 the second), then the score of regulation, then the running total after
// extra time and the penalties where played; "2 -" is a match still to be played.
QList<KnockoutMatch> parseMatches(const QString& text)
{
    QList<KnockoutMatch> matches;
    // Static, so the expression is compiled once and not for each case.
    static const QRegularExpression score(QStringLiteral(R"((\d+):(\d+))"));
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        KnockoutMatch m;
        // The first word decides the side: "1" puts the tie's first team at home, anything else
        // the second.
        m.home = w.at(0) == QLatin1String("1") ? kFirst : kSecond;
        m.away = m.home == kFirst ? kSecond : kFirst;
        m.played = w.at(1) != QLatin1String("-");
        // A match still to be played skips this loop and keeps its default goals. For "2 1:1 et
        // 2:2 pk 4:3" the words are read as the score at 1, the mark at 2 with its score at 3, and
        // the mark at 4 with its score at 5.
        for (int i = 1; m.played && i < w.size(); ++i) {
            // Reads the word i points at when it is called, so the branches for "et" and "pk" step
            // past the mark first. Scores are home to away in that match, whichever team of the
            // tie is at home: "2 1:2" is a win of the first team.
            const auto read = [&](qint64& a, qint64& b) {
                const auto s = score.match(w.at(i));
                // A typing mistake in a case ends the whole program, so it cannot pass for a
                // result of the tested code.
                if (!s.hasMatch())
                    qFatal("bad score in a case: %s", qPrintable(part));
                a = s.captured(1).toLongLong();
                b = s.captured(2).toLongLong();
            };
            if (w.at(i) == QLatin1String("et")) {
                m.extraTime = true;
                ++i;
                read(m.homeGoalsEt, m.awayGoalsEt);
            } else if (w.at(i) == QLatin1String("pk")) {
                m.penalties = true;
                ++i;
                read(m.homePens, m.awayPens);
            } else {
                read(m.homeGoals, m.awayGoals);
            }
        }
        matches.append(m);
    }
    return matches;
}

// The defaults describe a tie without away goals; homeGames stays as TieRules has it, so a series
// uses the default home games.
TieRules rules(TieFormat format, bool awayGoals = false, bool afterEt = false, int bestOf = 1)
{
    TieRules r;
    r.format = format;
    r.awayGoals = awayGoals;
    r.awayGoalsAfterExtraTime = afterEt;
    r.bestOf = bestOf;
    return r;
}

// One line of a group table after 3 matches, with the points given directly and not computed from
// results, so a test can set up any level standing it needs.
Tmuzstva row(int id, qint64 points, int scored, int conceded, int wins = 0)
{
    Tmuzstva t;
    t.id_muzstvo = id;
    t.nazov = QStringLiteral("Tím %1").arg(id);
    t.zapasy = 3;
    t.body = points;
    t.strelene = scored;
    t.obdrzane = conceded;
    for (int i = 0; i < wins; ++i)
        t.vysledky.add(RowOutcome::Win);
    return t;
}

} // namespace

// No database is involved: the tests hand small values to the functions and compare what comes
// back. Ties go in as short texts through parseMatches, pairs and slots as the texts a user would
// type, so a new case is mostly one more row in a _data slot.
class TestPlanningKnockout : public QObject
{
    Q_OBJECT

private slots:
    void tieOutcome_data();
    void tieOutcome();
    void seriesHomeGames();
    void seeding_data();
    void seeding();
    void givenPairs_data();
    void givenPairs();
    void reseeding();
    void groupSlots();
    void groupSlotRefusals_data();
    void groupSlotRefusals();
    void bestAtPlace();
    void nextRoundInBracketOrder();
    void resultTexts_data();
    void resultTexts();
};

// The winner is 1 or 2 for the side of the tie and 0 while it is open or refused. decidedBy and
// problemMatch are match indexes from 0, with -1 for none, so a tie settled in its second leg has
// decidedBy 1.
void TestPlanningKnockout::tieOutcome_data()
{
    QTest::addColumn<TieRules>("rules");
    QTest::addColumn<Sport>("sport");
    QTest::addColumn<QString>("matches");
    QTest::addColumn<int>("winner");
    QTest::addColumn<int>("decidedBy");
    QTest::addColumn<QString>("problem"); // a part of the refusal's text; empty for none
    QTest::addColumn<int>("problemMatch");

    // The five sets of rules differ in one thing at a time: "away" counts away goals after
    // regulation only, "awayEt" also those of extra time. The same scores can therefore end
    // differently, as the rows below show.
    const TieRules one = rules(TieFormat::Single);
    const TieRules legs = rules(TieFormat::TwoLegs);
    const TieRules away = rules(TieFormat::TwoLegs, true);
    const TieRules awayEt = rules(TieFormat::TwoLegs, true, true);
    const TieRules seven = rules(TieFormat::Series, false, false, 7);
    const Sport fb = Sport::Futbal;

    // The second team is at home and loses 1:2, so the winner is 1: the side of the tie, not the
    // side of the match.
    QTest::newRow("one match in regulation") << one << fb << "2 1:2" << 1 << 0 << "" << -1;
    QTest::newRow("one match after extra time") << one << fb << "1 1:1 et 1:2" << 2 << 0 << "" << -1;
    QTest::newRow("one match on penalties") << one << fb << "1 0:0 et 2:2 pk 3:4" << 2 << 0 << "" << -1;
    QTest::newRow("penalties straight after regulation") << one << fb << "1 1:1 pk 5:4" << 1 << 0 << "" << -1;
    QTest::newRow("not played yet") << one << fb << "1 -" << 0 << -1 << "" << -1;
    // In this sport overtime goals are part of the one score, so 2:3 is decisive without an
    // extra-time entry.
    QTest::newRow("hockey overtime in the score") << one << Sport::Hokejbal << "2 2:3" << 1 << 0 << "" << -1;
    QTest::newRow("refused: penalties after a win")
        << one << fb << "1 2:1 pk 4:3" << 0 << -1 << "len pri nerozhodnom" << 0;
    QTest::newRow("refused: penalties after extra time won")
        << one << fb << "1 1:1 et 2:1 pk 4:3" << 0 << -1 << "len pri nerozhodnom" << 0;
    QTest::newRow("refused: extra time after a win")
        << one << fb << "1 2:1 et 3:1" << 0 << -1 << "predĺženie sa hrá len" << 0;
    QTest::newRow("refused: level penalties") << one << fb << "1 1:1 pk 4:4" << 0 << -1 << "nerozhodne" << 0;
    QTest::newRow("refused: a level knockout match") << one << fb << "1 1:1" << 0 << -1 << "nerozhodne" << 0;
    QTest::newRow("refused: extra time lowers the score")
        << one << fb << "1 2:2 et 1:3" << 0 << -1 << "nižšie" << 0;
    QTest::newRow("refused: a second match")
        << one << fb << "1 2:1; 2 0:0" << 0 << -1 << "už rozhodnutá" << 1;
    QTest::newRow("refused: extra time in hockey")
        << one << Sport::Hokej << "1 2:2 et 3:2" << 0 << -1 << "nezapisujú" << 0;

    // The second leg is written from its own home side: 2:0 and then 0:1 make 2:1 for the first
    // team.
    QTest::newRow("two legs: aggregate") << legs << fb << "1 2:0; 2 1:0" << 1 << 1 << "" << -1;
    QTest::newRow("two legs: only the first played") << legs << fb << "1 2:0; 2 -" << 0 << -1 << "" << -1;
    // The aggregate is 2:2. The first team scored once away, the second not at all, so the first
    // goes through.
    QTest::newRow("two legs: away goals") << away << fb << "1 1:0; 2 2:1" << 1 << 1 << "" << -1;
    // The aggregate is 3:3; the second team has 2 away goals from the first leg against 1 of the
    // first team.
    QTest::newRow("two legs: away goals of the second team")
        << away << fb << "1 2:2; 2 1:1" << 2 << 1 << "" << -1;
    QTest::newRow("two legs: without away goals, penalties")
        << legs << fb << "1 1:0; 2 2:1 et 2:1 pk 5:4" << 2 << 1 << "" << -1;
    // After regulation it is 1:1 with no away goals. Extra time makes it 2:2, and the first team's
    // goal there is an away goal that counts under these rules.
    QTest::newRow("two legs: away goals after extra time")
        << awayEt << fb << "1 1:0; 2 1:0 et 2:1" << 1 << 1 << "" << -1;
    // The scores of the row above under rules that ignore away goals from extra time: still level,
    // so the penalties are allowed and the home side wins them 5:4.
    QTest::newRow("two legs: extra-time away goals not counted")
        << away << fb << "1 1:0; 2 1:0 et 2:1 pk 5:4" << 2 << 1 << "" << -1;
    // After regulation the aggregate is 2:2 with one away goal each. The penalties are 3:4 from
    // the home side, the second team, so the first team wins.
    QTest::newRow("two legs: penalties after extra time")
        << away << fb << "1 1:1; 2 1:1 et 2:2 pk 3:4" << 1 << 1 << "" << -1;
    QTest::newRow("refused: penalties after away goals decided")
        << awayEt << fb << "1 1:0; 2 1:0 et 2:1 pk 5:4" << 0 << -1 << "len pri nerozhodnom" << 1;
    // Whether extra time is allowed depends on the tie, not on the leg: the aggregate stands at
    // 3:1 after regulation, so there is nothing left to decide.
    QTest::newRow("refused: extra time after an aggregate win")
        << legs << fb << "1 3:0; 2 1:0 et 1:1" << 0 << -1 << "predĺženie sa hrá len" << 1;
    QTest::newRow("refused: extra time after away goals decided")
        << away << fb << "1 1:0; 2 2:1 et 2:1" << 0 << -1 << "predĺženie sa hrá len" << 1;
    QTest::newRow("refused: extra time in the first leg")
        << legs << fb << "1 1:1 et 2:1; 2 0:0" << 0 << -1 << "prvom zápase" << 0;
    // One goal each and no away goals to separate them, with neither extra time nor penalties
    // entered: the second leg may not be left like this.
    QTest::newRow("refused: level after the second leg")
        << legs << fb << "1 1:0; 2 1:0" << 0 << -1 << "nerozhodná" << 1;
    QTest::newRow("refused: a third leg")
        << legs << fb << "1 1:0; 2 1:0 et 1:0; 1 2:0" << 0 << -1 << "už rozhodnutá" << 2;

    // The first team wins at home and away and has its fourth win in the match with index 3, which
    // is what decidedBy holds for a series.
    QTest::newRow("series 4-0") << seven << Sport::Hokej << "1 3:1; 1 2:0; 2 1:2; 2 0:3" << 1 << 3 << ""
                                << -1;
    // The wins go 1-0, 1-1, 2-1, 2-2, 2-3, 3-3, 4-3, so only the seventh game, index 6, decides.
    QTest::newRow("series to seven") << seven << Sport::Hokej
                                     << "1 3:1; 1 2:3; 2 1:2; 2 4:0; 1 1:2; 2 2:3; 1 4:3" << 1 << 6 << ""
                                     << -1;
    QTest::newRow("series still open, a game to play")
        << seven << Sport::Hokej << "1 3:1; 1 2:3; 2 -" << 0 << -1 << "" << -1;
    QTest::newRow("refused: a fifth game after four wins")
        << seven << Sport::Hokej << "1 3:1; 1 2:0; 2 1:2; 2 0:3; 1 2:1" << 0 << -1 << "séria je už rozhodnutá"
        << 4;
    // The match still to be played keeps its place in the numbering, so the level game after it is
    // index 2 and not 1.
    QTest::newRow("refused: a level game of a football series")
        << rules(TieFormat::Series, false, false, 3) << fb << "1 1:0; 2 -; 2 2:2" << 0 << -1 << "nerozhodne"
        << 2;
}

void TestPlanningKnockout::tieOutcome()
{
    QFETCH(TieRules, rules);
    QFETCH(Sport, sport);
    QFETCH(QString, matches);
    QFETCH(int, winner);
    QFETCH(int, decidedBy);
    QFETCH(QString, problem);
    QFETCH(int, problemMatch);

    // The column called rules becomes a local variable here and hides the helper function of that
    // name.
    const TieState s = tieState(kFirst, kSecond, parseMatches(matches), rules, sport);
    if (problem.isEmpty())
        QVERIFY2(s.problem.isEmpty(), qPrintable(s.problem));
    else
        QVERIFY2(s.problem.contains(problem), qPrintable(s.problem));
    QCOMPARE(s.problemMatch, problemMatch);
    // The text counts matches from 1 while the field counts from 0: problemMatch 1 goes with a
    // text starting "2. zápas".
    if (problemMatch >= 0)
        QVERIFY(s.problem.startsWith(QStringLiteral("%1. zápas").arg(problemMatch + 1)));
    QCOMPARE(s.winner, winner);
    QCOMPARE(s.decidedBy, decidedBy);
}

// Games are numbered from 1. Without a list of its own a series to seven has the higher seed at
// home in games 1, 2, 5 and 7.
void TestPlanningKnockout::seriesHomeGames()
{
    TieRules r = rules(TieFormat::Series, false, false, 7);
    QList<int> home;
    for (int g = 1; g <= 7; ++g)
        if (higherSeedAtHome(r, g))
            home.append(g);
    // The list stands in parentheses because the preprocessor would otherwise take the commas
    // inside its braces for separate macro arguments.
    QCOMPARE(home, (QList<int>{1, 2, 5, 7}));
    QCOMPARE(defaultHomeGames(5), (QList<int>{1, 2, 5}));
    QCOMPARE(defaultHomeGames(3), (QList<int>{1, 3}));
    // A given list replaces the default: game 3 is now at home and game 2 away, the reverse of
    // before.
    r.homeGames = {1, 3, 5, 7};
    QVERIFY(higherSeedAtHome(r, 3));
    QVERIFY(!higherSeedAtHome(r, 2));

    // The totals of a series are the games won, from the first team's side.
    const TieState s =
        tieState(kFirst, kSecond, parseMatches(QStringLiteral("1 3:1; 1 2:3; 2 1:2")), r, Sport::Hokej);
    // The first team wins 3:1, loses 2:3 and wins 2:1 away, which makes 2 games to 1; the goals
    // are not added up.
    QCOMPARE(s.firstTotal, 2);
    QCOMPARE(s.secondTotal, 1);
}

// The order matters as much as the pairs, since winners of neighbouring ties meet next: with 8
// teams the winner of 1-8 gets the winner of 4-5, and seeds 1 and 2 stay in different halves.
void TestPlanningKnockout::seeding_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<QString>("pairs"); // in bracket order; 0 a bye

    QTest::newRow("2") << 2 << "1-2";
    QTest::newRow("4") << 4 << "1-4,2-3";
    QTest::newRow("8") << 8 << "1-8,4-5,2-7,3-6";
    // Six teams use the bracket of eight: places 7 and 8 are empty, so their opponents, seeds 2
    // and 1, get the byes.
    QTest::newRow("6 with byes") << 6 << "1-0,4-5,2-0,3-6";
    QTest::newRow("5 with byes") << 5 << "1-0,4-5,2-0,3-0";
    QTest::newRow("16") << 16 << "1-16,8-9,4-13,5-12,2-15,7-10,3-14,6-11";
}

void TestPlanningKnockout::seeding()
{
    QFETCH(int, teams);
    QFETCH(QString, pairs);
    QStringList got;
    // The pairs are written back as text, so a failure prints both brackets in a readable form.
    for (const Pair& p : seededPairs(teams))
        got.append(QStringLiteral("%1-%2").arg(p.first).arg(p.second));
    QCOMPARE(got.join(QLatin1Char(',')), pairs);
}

// Spaces around seeds and dashes are accepted. The refusals are whole sentences and are compared
// exactly, so a change of wording in the code has to be made here as well.
void TestPlanningKnockout::givenPairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("teams");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    QTest::newRow("accepted") << " 1-4, 2 - 3" << 4 << "";
    QTest::newRow("seed outside") << "1-5,2-3" << 4 << "Poradie 5 nie je medzi 1 a 4.";
    QTest::newRow("seed twice") << "1-4,1-3" << 4 << "Poradie 1 je v dvojiciach dvakrát.";
    QTest::newRow("seed left out") << "1-4" << 4 << "Poradie 2 nie je v žiadnej dvojici.";
    QTest::newRow("not a pair") << "1-4,2:3" << 4 << "Dvojica „2:3“ nie je v tvare 1-8.";
}

void TestPlanningKnockout::givenPairs()
{
    QFETCH(QString, text);
    QFETCH(int, teams);
    QFETCH(QString, refusal);
    try {
        const QList<Pair> pairs = parsePairs(text, teams);
        // Fails a row whose text should have been refused but was read. The fixed list on the next
        // line is enough because a single row is to be accepted.
        QVERIFY2(refusal.isEmpty(), "accepted a list that is to be refused");
        QCOMPARE(pairs, (QList<Pair>{{1, 4}, {2, 3}}));
    } catch (const AppError& e) {
        QCOMPARE(e.message(), refusal);
    }
}

void TestPlanningKnockout::reseeding()
{
    // After a round of 8 won by seeds 1, 5, 7 and 3, the best meets the worst.
    QCOMPARE(reseededPairs({7, 1, 5, 3}), (QList<Pair>{{1, 7}, {3, 5}}));
    // With an odd number of winners the best seed left gets the bye, written as 0, and the others
    // pair best with worst: 2 rests, 4 meets 6.
    QCOMPARE(reseededPairs({6, 2, 4}), (QList<Pair>{{2, 0}, {4, 6}}));
}

// A slot is a place followed by a group, and small letters mean the same as capitals.
void TestPlanningKnockout::groupSlots()
{
    const QList<SlotPair> given = parseSlots(QStringLiteral("1A-2B, 1b-2a"));
    QCOMPARE(given, (QList<SlotPair>{{{1, "A"}, {2, "B"}}, {{1, "B"}, {2, "A"}}}));
    const QList<GroupTable> groups{{QStringLiteral("A"), {11, 12, 13, 14}},
                                   {QStringLiteral("B"), {21, 22, 23, 24}}};
    using Teams = QList<std::pair<qint64, qint64>>;
    // The keys of a group stand in the order of its table, so 1A is 11, 2B is 22, 1B is 21 and 2A
    // is 12.
    QCOMPARE(teamsOfSlots(given, groups), (Teams{{11, 22}, {21, 12}}));
}

// The first two rows are well formed but do not fit the two groups of four; the last two cannot be
// read as slots or pairs at all.
void TestPlanningKnockout::groupSlotRefusals_data()
{
    QTest::addColumn<QString>("slotText");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("no such group") << "1A-2C"
                                   << "Skupina C neexistuje.";
    QTest::newRow("no such place") << "1A-5B"
                                   << "Skupina B nemá 5. miesto.";
    QTest::newRow("a slot twice") << "1A-2B,1A-2A"
                                  << "Miesto 1A je v dvojiciach dvakrát.";
    QTest::newRow("not a slot") << "A1-2B"
                                << "Miesto „A1“ nie je v tvare 1A (poradie a skupina).";
    QTest::newRow("not a pair") << "1A2B"
                                << "Dvojica „1A2B“ nie je v tvare 1A-2B.";
}

void TestPlanningKnockout::groupSlotRefusals()
{
    QFETCH(QString, slotText);
    QFETCH(QString, refusal);
    const QList<GroupTable> groups{{QStringLiteral("A"), {11, 12, 13, 14}},
                                   {QStringLiteral("B"), {21, 22, 23, 24}}};
    try {
        // Both calls stand inside the try, so a refusal counts whether it comes from reading the
        // text or from looking up the teams.
        teamsOfSlots(parseSlots(slotText), groups);
        QFAIL("accepted slots that are to be refused");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), refusal);
    }
}

void TestPlanningKnockout::bestAtPlace()
{
    // Four groups; the third-placed teams: 4 points in C and D, the one of D with the better goal
    // difference; B's and A's with 3, A's ahead on goals scored. The mutual criteria of the rule
    // (UEFA's) cannot rank teams that did not meet and are passed over.
    const QList<QVector<Tmuzstva>> groups{
        {row(1, 9, 6, 0), row(2, 6, 4, 3), row(3, 3, 4, 5), row(4, 0, 1, 7)},
        {row(5, 7, 5, 1), row(6, 5, 3, 2), row(7, 3, 2, 3), row(8, 1, 1, 5)},
        {row(9, 9, 7, 1), row(10, 4, 3, 4), row(11, 4, 2, 3), row(12, 0, 0, 4)},
        {row(13, 7, 5, 2), row(14, 6, 4, 2), row(15, 4, 3, 3), row(16, 0, 1, 6)},
    };
    const TieRule uefa = *tiePreset(QStringLiteral("uefa"));
    Scoring scoring;
    QList<int> order;
    for (const Tmuzstva& t : rankedAtPlace(groups, 3, uefa, scoring))
        order.append(t.id_muzstvo);
    // Team 15 has 4 points and 3:3, team 11 has 4 and 2:3, so goal difference puts 15 first. Teams
    // 3 and 7 both have 3 points and a difference of -1, and 4 goals scored beat 2.
    QCOMPARE(order, (QList<int>{15, 11, 3, 7}));
    // A place some group does not have leaves that group out.
    QCOMPARE(rankedAtPlace(groups.mid(0, 1) + QList<QVector<Tmuzstva>>{{row(20, 3, 1, 1)}}, 2, uefa, scoring)
                 .size(),
             1);
}

void TestPlanningKnockout::nextRoundInBracketOrder()
{
    using Teams = QList<std::pair<qint64, qint64>>;
    // Winners are paired as neighbours in bracket order without sorting. A 0 keeps its place in
    // the pair, and an odd list is filled up with a 0 at the end.
    QCOMPARE(nextRound({1, 4, 0, 3}), (Teams{{1, 4}, {0, 3}}));
    QCOMPARE(nextRound({1, 4, 2}), (Teams{{1, 4}, {2, 0}}));
    QCOMPARE(winnerOfText(QStringLiteral("QF1"), 0), QStringLiteral("Víťaz QF1"));
    // A tie without a name is called by its position, passed from 0 and shown from 1: index 2
    // becomes "3. dvojice".
    QCOMPARE(winnerOfText({}, 2), QStringLiteral("Víťaz 3. dvojice"));
}

// Decided travels as an int, since it is not declared as a metatype, and the test casts it back.
void TestPlanningKnockout::resultTexts_data()
{
    QTest::addColumn<QString>("match");
    QTest::addColumn<int>("decided");
    QTest::addColumn<QString>("text");

    QTest::newRow("regulation") << "1 2:1" << int(Decided::Regulation) << "2 : 1";
    // After extra time only the running total is shown, marked "pp"; the 1:1 of regulation does
    // not appear.
    QTest::newRow("extra time") << "1 1:1 et 2:1" << int(Decided::Regulation) << "2 : 1 pp";
    QTest::newRow("penalties after extra time")
        << "1 1:1 et 2:2 pk 4:3" << int(Decided::Regulation) << "2 : 2 pp, 4 : 3 pk";
    // Without extra time the regulation score stands unmarked in front of the penalties.
    QTest::newRow("penalties after regulation")
        << "1 0:0 pk 4:3" << int(Decided::Regulation) << "0 : 0, 4 : 3 pk";
    // Here the score already holds the result of the shootout, and only the separate Decided value
    // adds "sn"; the match itself carries no penalties.
    QTest::newRow("hockey shootout") << "1 3:2" << int(Decided::Shootout) << "3 : 2 sn";
    QTest::newRow("not played") << "1 -" << int(Decided::Regulation) << "";
}

void TestPlanningKnockout::resultTexts()
{
    QFETCH(QString, match);
    QFETCH(int, decided);
    QFETCH(QString, text);
    QCOMPARE(resultText(parseMatches(match).at(0), Decided(decided)), text);
}

// As with any Q_OBJECT class declared in a .cpp file, the moc output is included at the end;
// without it the program would not link.
QTEST_GUILESS_MAIN(TestPlanningKnockout)
#include "test_planning_knockout.moc"
