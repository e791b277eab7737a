// The season's story: the table after every matchday against the table of the matches up to
// that day, form, the cross-table and a team's card, on small cases and two real seasons.
#include "core/publish/FragmentRenderer.h"
#include "core/publish/SeasonStats.h"
#include "core/publish/StatsOutputs.h"
#include "core/table/TieRule.h"
#include "core/util/Error.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QFile>
#include <QtTest>

using Deductions = QHash<QString, int>;
using Positions = QList<QList<int>>; // [day][team in insertion order]
using TeamPoints = QHash<int, int>;  // team index -> points deducted

namespace {

// The teams keep the order in which they were inserted, so index 0 is A and 3 is D. Deduction
// keys, parsed lines and expected positions all use these indexes, not the database ids.
struct Small
{
    qint64 competition = 0;
    QList<qint64> teams; // A, B, C, D
};

// Home and away are indexes into the list of teams, 0 for A, and become ids only in
// insertLeague().
struct Line
{
    int day = 0;
    int home = 0;
    int away = 0;
    int homeGoals = 0;
    int awayGoals = 0;
    bool forfeit = false;
};

// "day home away homeGoals awayGoals [K]" with day 1, 2, ... and teams A to D.
Line parse(const QString& text)
{
    // The first five parts must be there; the sixth may be absent, and value(5) then gives an
    // empty string, so the match is no forfeit. "1 B A 3 0 K" becomes day 1, home 1, away 0, 3:0,
    // forfeit.
    const QStringList v = text.split(QLatin1Char(' '));
    return {v[0].toInt(), v[1].at(0).unicode() - 'A',      v[2].at(0).unicode() - 'A', v[3].toInt(),
            v[4].toInt(), v.value(5) == QLatin1String("K")};
}

QString dayDate(int day)
{
    // Matchdays lie a week apart: day 1 is 2026-08-01, day 2 is 2026-08-08 and day 4 is
    // 2026-08-22, the date formAndCard() expects for the heaviest defeat.
    return QDate(2026, 8, 1).addDays(7 * (day - 1)).toString(Qt::ISODate);
}

// A competition of the four teams with the matches; with upToDay, those of later days wait for
// their results, as they did on that day.
qint64 insertLeague(const QString& name, const QList<qint64>& teams, const QStringList& lines,
                    const TeamPoints& deductions, const QString& rule, int upToDay = 0)
{
    const qint64 competition = TestFolder::insertCompetition(name, teams);
    for (const QString& text : lines) {
        const Line l = parse(text);
        // Zero means the whole season. A match after the limit is still inserted, but with null
        // goals, so the table has to pass over it by itself.
        const bool played = upToDay == 0 || l.day <= upToDay;
        TestFolder::insertMatch(competition, dayDate(l.day), teams.at(l.home), teams.at(l.away),
                                played ? QVariant(l.homeGoals) : QVariant(),
                                played ? QVariant(l.awayGoals) : QVariant(), l.forfeit);
    }
    for (auto it = deductions.cbegin(); it != deductions.cend(); ++it)
        TableFixture::setDeduction(competition, teams.at(it.key()), it.value());
    // The rule is saved with the competition because members() and TableFixture::opened() get
    // nothing but the competition's id. It must be stored before either of them runs.
    saveTieRule(dm->Work1, int(competition), tiePreset(rule).value());
    return competition;
}

Small smallLeague(const QStringList& lines, const TeamPoints& deductions = {},
                  const QString& rule = QStringLiteral("skore"))
{
    Small s;
    // The order of insertion has to be A to D, as parse() turns a letter into an index by its
    // distance from 'A'.
    for (const char* n : {"A", "B", "C", "D"})
        s.teams.append(TestFolder::insertTeam(QString::fromLatin1(n)));
    s.competition = insertLeague(QStringLiteral("Malá liga"), s.teams, lines, deductions, rule);
    return s;
}

// The starting point for both sides of the comparison. seasonProgress() and tableUpTo() are not
// told the competition, so whatever they know of its members, deductions and tie rule comes with
// this object.
Standings members(qint64 competition)
{
    Standings t;
    t.scoring = readScoring(ProgramFolder);
    loadMembers(t, LeagueStore(dm->Work1), Scope{int(competition)});
    return t;
}

// The table of the matches up to and including the day, from the day's totals on their own.
Standings tableUpTo(const Standings& loaded, const QList<PlayedMatch>& matches, const QDate& day)
{
    // A copy, since the same loaded table is the starting point for each day in turn.
    Standings t = loaded;
    t.vycisti();
    // Each match is tested on its own date, so the list need not be sorted and a match without a
    // result adds nothing. Only the overall totals are filled, which is what compareEveryDay()
    // reads.
    for (const PlayedMatch& m : matches)
        if (m.played && m.date <= day)
            t.applyMatch(m.home, m.away, m.result(), kOverall);
    // The ordering gets the whole list with the day as its limit, because a rule on mutual matches
    // needs the single results and not just the totals.
    orderTable(t, matches, day);
    return t;
}

// Every day's positions and points against the table of the matches up to that day.
void compareEveryDay(const Standings& loaded, const QList<PlayedMatch>& matches, const SeasonProgress& p)
{
    // The progress keeps one fixed order of teams for all days, while the rows of a day's table
    // are sorted. Each row is therefore matched to its team by id, and row r must be position r +
    // 1 of that team.
    QCOMPARE(p.teams.size(), loaded.muzstva.size());
    for (int d = 0; d < p.days.size(); ++d) {
        const Standings t = tableUpTo(loaded, matches, p.days.at(d));
        for (int r = 0; r < t.muzstva.size(); ++r) {
            int i = 0;
            while (p.teams.at(i).id_muzstvo != t.muzstva.at(r).id_muzstvo)
                ++i;
            QCOMPARE(p.positions.at(d).at(i), r + 1);
            QCOMPARE(p.points.at(d).at(i), Standings::points(t.muzstva.at(r), kOverall));
        }
    }
}

} // namespace

// Each result is checked along two paths: the progress computed in one pass, and tables built
// separately for each day or opened as the table window opens them. The small leagues have results
// worked out by hand; the real seasons add size and the leagues' own tie rules.
class TestSeasonStats : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // the competitions of another.
    void init() { m_folder.reset(new TestFolder); }
    // The old folder goes here and not in the next init(), where reset() would build the new one
    // before deleting the old and two would exist for a moment.
    void cleanup() { m_folder.reset(); }

    void positionsEveryDay_data()
    {
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<TeamPoints>("deductions"); // team index -> points
        QTest::addColumn<Positions>("expected");
        QTest::addColumn<QList<qint64>>("firstDayPoints");
        QTest::addColumn<QString>("rule");
        // C and D level in everything on day 1: the table's exchange sort puts C first.
        QTest::newRow("a team idle on a day")
            << QStringList{"1 A B 1 0", "1 C D 0 0", "2 A C 2 0"} << TeamPoints{}
            << Positions{{1, 4, 2, 3}, {1, 4, 3, 2}} << QList<qint64>{3, 0, 1, 1} << "skore";
        // The key 3 is D, so its draw is worth 1 - 3 = -2 points from day 1 on. That puts it below
        // B, which has none.
        QTest::newRow("a deduction from the first day")
            << QStringList{"1 A B 1 0", "1 C D 0 0", "2 A C 2 0"} << TeamPoints{{3, 3}}
            << Positions{{1, 3, 2, 4}, {1, 3, 2, 4}} << QList<qint64>{3, 0, 1, -2} << "skore";
        // On day 1 B has 3 points at 3:0 and D has 3 at 2:1. After their draw both have 4, and B
        // stays first only because the forfeit's three goals count in its difference.
        QTest::newRow("a forfeit counts as its score")
            << QStringList{"1 B A 3 0 K", "1 C D 1 2", "2 D B 0 0"} << TeamPoints{}
            << Positions{{4, 1, 3, 2}, {4, 1, 3, 2}} << QList<qint64>{0, 3, 0, 3} << "skore";
        // No day exists here, so the check of the first day's points is skipped and the loops over
        // the days do nothing.
        QTest::newRow("no match played")
            << QStringList{} << TeamPoints{} << Positions{} << QList<qint64>{} << "skore";
        // A and C level on points on days 1 and 3: no match between them on day 1, so goal
        // difference puts C first; on day 3 A's win over C puts A first under the mutual rule.
        const QStringList level{"1 A B 1 0", "1 C D 5 0", "2 A C 1 0", "2 D B 0 0", "3 B A 3 0", "3 C D 1 0"};
        QTest::newRow("mutual rule, then goal difference")
            << level << TeamPoints{} << Positions{{2, 3, 1, 4}, {1, 3, 2, 4}, {1, 3, 2, 4}}
            << QList<qint64>{3, 0, 3, 0} << "portugal";
        // The same matches as in the row above, so only the rule can change the order. After day 3
        // A and C both have 6 points; A's goals are 2:3 and C's 6:1, which puts C first when the
        // mutual match is not asked.
        QTest::newRow("goal difference every day")
            << level << TeamPoints{} << Positions{{2, 3, 1, 4}, {1, 3, 2, 4}, {2, 3, 1, 4}}
            << QList<qint64>{3, 0, 3, 0} << "skore";
    }

    void positionsEveryDay()
    {
        QFETCH(QStringList, matches);
        QFETCH(TeamPoints, deductions);
        QFETCH(Positions, expected);
        QFETCH(QList<qint64>, firstDayPoints);
        QFETCH(QString, rule);
        const Small s = smallLeague(matches, deductions, rule);
        const Standings loaded = members(s.competition);
        const QList<PlayedMatch> played =
            seasonMatches(LeagueStore(dm->Work2).matches(Scope{int(s.competition)}));
        const SeasonProgress p = seasonProgress(loaded, played);
        // The sizes are compared first, as the loops below use the same day index in both lists.
        QCOMPARE(p.days.size(), expected.size());
        for (int d = 0; d < expected.size(); ++d)
            QCOMPARE(QList<int>(p.positions.at(d).cbegin(), p.positions.at(d).cend()), expected.at(d));
        // An empty list means there is no first day to look at, and points.at(0) would be out of
        // range.
        if (!firstDayPoints.isEmpty())
            QCOMPARE(QList<qint64>(p.points.at(0).cbegin(), p.points.at(0).cend()), firstDayPoints);
        compareEveryDay(loaded, played, p);
        // And against the table window's own table of a competition holding that day's
        // results, the later matches waiting for theirs.
        for (int d = 0; d < p.days.size(); ++d) {
            // Each day gets a competition of its own with the same teams, deductions and rule.
            // Passing d + 1 works because the days in the lines run 1, 2, 3 without a gap, so
            // index d in the progress is matchday d + 1.
            const qint64 day =
                insertLeague(QStringLiteral("Deň %1").arg(d + 1), s.teams, matches, deductions, rule, d + 1);
            const QList<qint64> order = TableFixture::ids(TableFixture::opened(day));
            // A team absent from the opened table would give -1 + 1 = 0, which matches no
            // position, as these start at 1.
            for (int i = 0; i < s.teams.size(); ++i)
                QCOMPARE(int(order.indexOf(s.teams.at(i))) + 1, p.positions.at(d).at(i));
        }
    }

    void realSeason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Deductions>("deductions");
        QTest::addColumn<QString>("rule");
        // Deductions are given by team name here, since the ids do not exist until the file is
        // loaded.
        QTest::newRow("premier league 2023-24")
            << "premier-league-2023-24.csv" << Deductions{{"Everton FC", 8}, {"Nottingham Forest FC", 4}}
            << "skore";
        QTest::newRow("championship 2018-19")
            << "championship-2018-19.csv" << Deductions{{"Birmingham City", 9}} << "skore";
        // This row and the next have no deductions and are here for their tie rules, run over a
        // whole season.
        QTest::newRow("serie a 2017-18, Italian rule") << "serie-a-2017-18.csv" << Deductions{} << "serie-a";
        QTest::newRow("la liga 2014-15, Spanish rule") << "la-liga-2014-15.csv" << Deductions{} << "la-liga";
    }

    // The last point of every line is the final table; every day is the table of its matches.
    void realSeason()
    {
        QFETCH(QString, file);
        QFETCH(Deductions, deductions);
        QFETCH(QString, rule);
        const QString path = QStringLiteral(LIGOVKA_SEASONS "/") + file;
        const SeasonCsv::Season season = SeasonCsv::load(path, deductions);
        // A file that cannot be read shows up as a season without lines. Stopping here names the
        // path, instead of failing later on a count.
        QVERIFY2(!season.lines.isEmpty(), qPrintable(path + QStringLiteral(" does not read")));
        // The loader is not given a rule, so it is stored here, before members() and the opened
        // table read the competition.
        saveTieRule(dm->Work1, int(season.competition), tiePreset(rule).value());
        const Standings loaded = members(season.competition);
        const QList<PlayedMatch> played =
            seasonMatches(LeagueStore(dm->Work2).matches(Scope{int(season.competition)}));
        QCOMPARE(played.size(), season.lines.size());
        const SeasonProgress p = seasonProgress(loaded, played);
        // A lower bound, not the exact number of days. It fails if the dates collapse into a few
        // days, and it also makes sure that constLast() below has something to return.
        QVERIFY(p.days.size() > 30);

        const Standings final = TableFixture::opened(season.competition);
        const QList<int>& lastPositions = p.positions.constLast();
        for (int r = 0; r < final.muzstva.size(); ++r) {
            const Tmuzstva& row = final.muzstva.at(r);
            int i = 0;
            while (p.teams.at(i).id_muzstvo != row.id_muzstvo)
                ++i;
            QCOMPARE(lastPositions.at(i), r + 1);
            QCOMPARE(p.points.constLast().at(i), Standings::points(row, kOverall));
            // finalOrder is the inverse of the last positions: it leads from a row to a team
            // index, so a team with index 5 in first place has position 1 and finalOrder.at(0) is
            // 5.
            QCOMPARE(p.finalOrder.at(r), i);
        }
        // Where the league published its final table, the last day is that table.
        const QString finalPath = QString(path).replace(QStringLiteral(".csv"), QStringLiteral(".final.csv"));
        // The published table lies beside the season, "x.final.csv" for "x.csv". A season without
        // one skips this check and is still compared with the program's own table.
        if (QFile::exists(finalPath)) {
            const QList<QStringList> official = SeasonCsv::readFinalTable(finalPath);
            QCOMPARE(official.size(), p.teams.size());
            // Compared by name, the second column of the published table, as the ids are given
            // only when the season is loaded.
            for (int r = 0; r < official.size(); ++r)
                QCOMPARE(p.teams.at(p.finalOrder.at(r)).nazov, official.at(r).value(1));
        }
        compareEveryDay(loaded, played, p);
    }

    void crossTableRealSeason()
    {
        const QString path = QStringLiteral(LIGOVKA_SEASONS "/premier-league-2023-24.csv");
        const SeasonCsv::Season season = SeasonCsv::load(path);
        QVERIFY2(!season.lines.isEmpty(), qPrintable(path + QStringLiteral(" does not read")));
        const Standings final = TableFixture::opened(season.competition);
        const CrossTable t =
            crossTable(final, seasonMatches(LeagueStore(dm->Work2).matches(Scope{int(season.competition)})));
        // Rows and columns both follow the table's order, so the cells below are looked up through
        // t.teams.
        QCOMPARE(t.teams, TableFixture::ids(final));
        // The key is ordered, home team first, so the two legs of a pair fall into different
        // cells. The value is a list because a pair may meet more than once on the same ground.
        QHash<QPair<qint64, qint64>, QStringList> expected;
        for (const QString& line : season.lines) {
            const QStringList v = line.trimmed().split(QLatin1Char(','));
            expected[{season.teamIds.value(v[1]), season.teamIds.value(v[2])}].append(v[3] + " : " + v[4]);
        }
        int results = 0;
        for (int h = 0; h < t.teams.size(); ++h)
            for (int a = 0; a < t.teams.size(); ++a) {
                // A pair with no match gives an empty list, which also covers the diagonal.
                QCOMPARE(t.cells.at(h).at(a), expected.value({t.teams.at(h), t.teams.at(a)}));
                results += int(t.cells.at(h).at(a).size());
            }
        // Every match has to land in exactly one cell, so the results in all cells add up to the
        // lines of the file.
        QCOMPARE(results, season.lines.size());
        QVERIFY(t.cells.at(0).at(0).isEmpty());
    }

    void crossTableMarksForfeitAndBothLegs()
    {
        const Small s = smallLeague({"1 B A 3 0 K", "2 A B 1 1", "3 B A 2 1"});
        const CrossTable t =
            crossTable(TableFixture::opened(s.competition),
                       seasonMatches(LeagueStore(dm->Work2).matches(Scope{int(s.competition)})));
        // The cross-table is in table order, not in order of insertion, so the indexes of A and B
        // are looked up.
        const int a = int(t.teams.indexOf(s.teams.at(0)));
        const int b = int(t.teams.indexOf(s.teams.at(1)));
        // The first index is the home team. B's two home matches share one cell in order of date,
        // and the forfeit keeps its mark after the score; A's home match stands in the mirrored
        // cell.
        QCOMPARE(t.cells.at(b).at(a), (QStringList{"3 : 0 K", "2 : 1"}));
        QCOMPARE(t.cells.at(a).at(b), QStringList{"1 : 1"});
    }

    // A against B seven times: V V R P V V R for A.
    void formAndCard()
    {
        const Small s = smallLeague(
            {"1 A B 2 0", "2 B A 1 3", "3 A B 1 1", "4 B A 4 0", "5 A B 5 0", "6 B A 0 1", "7 A B 2 2"},
            {{0, 2}});
        const QList<PlayedMatch> played =
            seasonMatches(LeagueStore(dm->Work2).matches(Scope{int(s.competition)}));
        const QHash<qint64, QString> form = teamForm(played);
        // Without a limit the form holds the last five results, the oldest first: A's VVRPVVR is
        // cut to RPVVR.
        QCOMPARE(form.value(s.teams.at(0)), QStringLiteral("RPVVR"));
        QCOMPARE(form.value(s.teams.at(1)), QStringLiteral("RVPPR"));
        // A team that has not played has no entry at all, rather than an empty text.
        QVERIFY(!form.contains(s.teams.at(2)));
        QCOMPARE(teamForm(played, 3).value(s.teams.at(0)), QStringLiteral("VVR"));

        const TeamCard c = teamCard(TableFixture::opened(s.competition), played, s.teams.at(0));
        // Puts a record into one list, so that a single comparison covers it: played, wins, draws,
        // losses, scored, conceded, points.
        const auto record = [](const TeamRecord& r) {
            return QList<qint64>{r.played, r.results.wins(), r.results.draws(), r.results.losses(),
                                 r.scored, r.conceded,       r.points};
        };
        // A at home: 2:0, 1:1, 5:0 and 2:2, which makes two wins, two draws, goals 10:3 and 8
        // points.
        QCOMPARE(record(c.home), (QList<qint64>{4, 2, 2, 0, 10, 3, 8}));
        QCOMPARE(record(c.away), (QList<qint64>{3, 2, 0, 1, 4, 5, 6}));
        // The points are those won on the pitch, 8 + 6 = 14. The deduction of 2 is kept apart in
        // its own field and not taken off here.
        QCOMPARE(record(c.all), (QList<qint64>{7, 4, 2, 1, 14, 8, 14}));
        QCOMPARE(c.deduction, 2);
        // Days 1 and 2 are won, and so are 5 and 6; with the draws of days 3 and 7 the unbeaten
        // runs are three long. The defeat on day 4 parts them.
        QCOMPARE(c.longestWins, 2);
        QCOMPARE(c.longestUnbeaten, 3);
        QVERIFY(c.biggestWin && c.biggestDefeat);
        QCOMPARE(scoreText(*c.biggestWin), QStringLiteral("5 : 0"));
        // The score is written home team first, also for the team that lost away: A's defeat at B
        // reads 4 : 0, not 0 : 4.
        QCOMPARE(scoreText(*c.biggestDefeat), QStringLiteral("4 : 0"));
        QCOMPARE(c.biggestDefeat->date, QDate(2026, 8, 22));
        // Opponents in table order: B, then C and D with no match.
        QCOMPARE(c.opponents.size(), 3);
        QCOMPARE(c.opponents.at(0).name, QStringLiteral("B"));
        // Home and away are seen from A, whose card this is, but each score still has the home
        // team first. So "1 : 3" in the away list below is a win for A.
        QCOMPARE(c.opponents.at(0).home, (QStringList{"2 : 0", "1 : 1", "5 : 0", "2 : 2"}));
        QCOMPARE(c.opponents.at(0).away, (QStringList{"1 : 3", "4 : 0", "0 : 1"}));
        QVERIFY(c.opponents.at(1).home.isEmpty() && c.opponents.at(1).away.isEmpty());

        // D has played nothing: the card still comes, with zero counts and with no biggest win or
        // defeat.
        const TeamCard idle = teamCard(TableFixture::opened(s.competition), played, s.teams.at(3));
        QCOMPARE(idle.all.played, 0);
        QVERIFY(!idle.biggestWin && !idle.biggestDefeat);
        // An id outside the table is an error, unlike a member without matches, who gets an empty
        // card.
        QVERIFY_THROWS_EXCEPTION(AppError, teamCard(TableFixture::opened(s.competition), played, 999));
    }

    // A hockey team's card: its records count and score the results after overtime and a
    // shootout as such (3, 2, 1, 0), its streaks take them for wins and losses, and its record
    // shows the sport's columns.
    void hockeyCardCountsOvertime()
    {
        // Members, matches and scoring are built in memory here and handed straight to the table,
        // so this test inserts nothing into the store.
        const QList<MemberRecord> members{{1, QStringLiteral("Košice"), 0}, {2, QStringLiteral("Žilina"), 0}};
        const auto match = [](int day, qint64 home, qint64 away, int hg, int ag, Decided d) {
            return MatchRecord{QDate(2026, 9, day).toString(Qt::ISODate), home, away, hg, ag, false, d};
        };
        const QList<MatchRecord> stored{
            match(1, 1, 2, 3, 2, Decided::Overtime), match(2, 2, 1, 1, 2, Decided::Shootout),
            match(3, 1, 2, 1, 4, Decided::Regulation), match(4, 2, 1, 3, 4, Decided::Overtime)};
        Scoring hockey;
        hockey.sport = Sport::Hokej;
        hockey.PlusMinus = false;
        const Standings table = openedTable(members, TieRule{}, stored, hockey, kOverall);
        const TeamCard c = teamCard(table, seasonMatches(stored), 1);
        // One term for each match of team 1: won in overtime, won in a shootout, lost in
        // regulation time, won in overtime, 6 points in all.
        QCOMPARE(c.all.points, 2 + 2 + 0 + 2);
        QCOMPARE(c.all.results.count(RowOutcome::OvertimeWin), 2);
        QCOMPARE(c.all.results.count(RowOutcome::ShootoutWin), 1);
        QCOMPARE(c.all.results.count(RowOutcome::Loss), 1);
        QCOMPARE(c.longestWins, 2); // after overtime and after a shootout, then beaten
        QCOMPARE(c.longestUnbeaten, 2);
        // The headers follow the sport: wins after overtime or a shootout get a column, and draws,
        // which these results cannot have, get none.
        const Publication p = teamCardPublication(c, ChartData{}, QStringLiteral("Extraliga"));
        QVERIFY2(p.sections.constFirst().headers.contains(QStringLiteral("VÝHRY PP/SN")),
                 qPrintable(p.sections.constFirst().headers.join(QLatin1Char(','))));
        QVERIFY(!p.sections.constFirst().headers.contains(QStringLiteral("REMÍZY")));

        // The form marks the results after overtime and shootouts as the leagues do.
        const QHash<qint64, QString> form = teamForm(seasonMatches(stored));
        // Marks may have two letters here, so they are parted by spaces, while the football form
        // above is written without them.
        QCOMPARE(form.value(1), QStringLiteral("VP VP P VP"));
        QCOMPARE(form.value(2), QStringLiteral("PP PP V PP"));
        // The limit counts marks and not characters, so two results give "P VP".
        QCOMPARE(teamForm(seasonMatches(stored), 2).value(1), QStringLiteral("P VP"));
        // Both ways of writing are split back into marks: at the spaces where there are any,
        // otherwise letter by letter.
        QCOMPARE(formMarks(form.value(2)), (QStringList{"PP", "PP", "V", "PP"}));
        QCOMPARE(formMarks(QStringLiteral("VRP")), (QStringList{"V", "R", "P"}));
        const QString fragment = htmlFragment(formTablePublication(table, form, QStringLiteral("Extraliga")))
                                     .join(QLatin1Char('\n'));
        // The two letters stay together in one span, and the space falls between the spans.
        QVERIFY2(fragment.contains(QStringLiteral("&nbsp;VP&nbsp;</span> <span")), qPrintable(fragment));
        // A win after overtime has the colour of a win and such a defeat that of a defeat; only
        // the text tells them apart.
        QCOMPARE(formColour(QStringLiteral("VP")), formColour(QStringLiteral("V")));
        QCOMPARE(formColour(QStringLiteral("PP")), formColour(QStringLiteral("P")));
    }

private:
    // Owns the folder of the running test; empty between cleanup() and the next init().
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestSeasonStats)
#include "test_season_stats.moc"
