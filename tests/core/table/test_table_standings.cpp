// The standings computation: the sides of a match, the views, the order of the rows,
// the loading of the members and two real seasons end to end.
#include "core/store/Database.h"
#include "core/table/Standings.h"
#include "core/util/Error.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QFile>
#include <QHash>
#include <QtTest>

#include <algorithm>

using namespace TableFixture;

using Deductions = QHash<QString, int>;

namespace {

// Checks how match results turn into league rows, at three depths: single results and hand-filled
// rows given to Standings directly, record lists passed through openedTable, and competitions
// written to the test database and read back with opened. Points live in two places: body holds
// what was earned on the pitch, korekcia the deduction, which is taken off in the overall view's
// order and grid text but not at home or away. Grid rows read place, name, played, wins, draws,
// losses, score, points and, when switched on, the "+/-" points. Database tests work in the folder
// that init creates, and they write scoring, deductions and matches before opened computes the
// table from them.
Standings twoTeams(const Scoring& s)
{
    Standings t;
    t.scoring = s;
    t.muzstva.resize(2);
    // The ids 7 and 9 differ from the row indexes 0 and 1, so code that took an id for an index
    // could not pass sidesOfMatch by chance. Row 0 is the home side there and row 1 the away side.
    t.muzstva[0].id_muzstvo = 7;
    t.muzstva[0].nazov = QStringLiteral("Domáci");
    t.muzstva[1].id_muzstvo = 9;
    t.muzstva[1].nazov = QStringLiteral("Hostia");
    return t;
}

// wins, draws, losses, points, "+/-" points
QList<qint64> outcome(const Tmuzstva& r)
{
    // The sequence must stay that of the L lists in sidesOfMatch_data, because the two are
    // compared as whole lists. r.body is the earned figure, before a deduction.
    return {r.wins(), r.draws(), r.losses(), r.body, r.plus_minus};
}

// Finds the current row of a team by a linear search, since sorting moves rows and an index from
// before a sort says nothing after it. An unknown id gives -1; callers pass the result straight to
// at(), so they may ask just for teams known to be in the table.
qint64 rowOfTeam(const Standings& t, qint64 id)
{
    for (int i = 0; i < t.muzstva.size(); ++i)
        if (t.muzstva.at(i).id_muzstvo == id)
            return i;
    return -1;
}

} // namespace

// QtTest runs the private slots as tests, and a slot named X_data supplies the rows for X. The
// tests do not build on one another's data, so a new one has to insert whatever it needs.
class TestTableStandings : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and again before each data row, so ids, settings and
    // competitions start afresh; tieOrders relies on this when it expects the first teams to get
    // the ids 1 to 4.
    void init() { m_folder.reset(new TestFolder); }
    // Drops the folder before the next init. Without this, reset(new TestFolder) would construct
    // the new folder while the old one still existed.
    void cleanup() { m_folder.reset(); }

    // The table from the records the store gives, without a database: every view, a pending
    // match kept for the rule but not counted, a team that is no member, damaged numbers.
    void fromPlainRecords()
    {
        // The third value is the deduction: Beta loses 2 points, which makes its single earned
        // point -1 in the overall table.
        const QList<MemberRecord> members{
            {3, QStringLiteral("Alfa"), 0}, {5, QStringLiteral("Beta"), 2}, {8, QStringLiteral("Gama"), 0}};
        // Empty QVariants as goals make a pending match, which is why the goals are passed as
        // QVariant and not as int.
        const auto match = [](qint64 home, qint64 away, QVariant hg, QVariant ag) {
            return MatchRecord{QStringLiteral("2026-08-01"), home, away, std::move(hg), std::move(ag), false};
        };
        // The last two are the special cases: 3 against 8 has no goals yet, and 99 is not among
        // the members, so its 9 : 0 counts for Alfa but gets no row of its own.
        const QList<MatchRecord> matches{match(3, 5, 2, 0), match(5, 8, 1, 1), match(8, 3, 0, 1),
                                         match(3, 8, QVariant(), QVariant()), match(3, 99, 9, 0)};
        // Alfa wins 2 : 0, 1 : 0 and 9 : 0, which is 12 : 0 and 9 points, with +3 for the one away
        // win. Gama draws away (+2) and loses at home (-3), so -1. Beta draws at home (-2) and
        // loses away (0), so -2.
        const Standings overall = openedTable(members, TieRule{}, matches, Scoring{}, kOverall);
        QCOMPARE(overall.gridTexts(kOverall),
                 (QList<QStringList>{{"1", "Alfa", "3", "3", "0", "0", "12 : 0", "9", "3"},
                                     {"2", "Gama", "2", "0", "1", "1", "1 : 2", "1", "-1"},
                                     {"3", "Beta", "2", "0", "1", "1", "1 : 3", "-1", "-2"}}));
        // The match list keeps the pending match and the one against the non-member, because the
        // tie rule needs to know what is still to be played; index 3 is the pending one.
        QCOMPARE(overall.matches.size(), 5);
        QVERIFY(!overall.matches.at(3).played);
        const Standings home = openedTable(members, TieRule{}, matches, Scoring{}, kHome);
        // Alfa's home matches are 2 : 0 and 9 : 0, so 11 : 0 and 6 points; home wins bring no
        // "+/-" points, hence the 0.
        QCOMPARE(home.gridTexts(kHome).at(0),
                 (QStringList{"1", "Alfa", "2", "2", "0", "0", "11 : 0", "6", "0"}));
        const Standings away = openedTable(members, TieRule{}, matches, Scoring{}, kAway);
        QCOMPARE(away.gridTexts(kAway).at(0),
                 (QStringList{"1", "Alfa", "1", "1", "0", "0", "1 : 0", "3", "3"}));

        Standings damaged;
        // A deduction of 100 is refused with AppError when the members are set. Valid members are
        // then loaded so that the next two checks reach the goal counts of a match between real
        // members.
        QVERIFY_THROWS_EXCEPTION(AppError, damaged.setMembers({{3, QStringLiteral("Alfa"), 100}}));
        damaged.setMembers(members);
        // 1000 goals and -1 goals are refused, while 300 is a legal count that largeTotals puts
        // through the whole path.
        QVERIFY_THROWS_EXCEPTION(AppError, damaged.applyMatches({match(3, 5, 1000, 0)}, kOverall));
        QVERIFY_THROWS_EXCEPTION(AppError, damaged.applyMatches({match(3, 5, -1, 0)}, kOverall));
    }

    void zistiVysledok()
    {
        QCOMPARE(Zisti_vysledok(2, 1), Outcome::HomeWin);
        QCOMPARE(Zisti_vysledok(0, 3), Outcome::AwayWin);
        QCOMPARE(Zisti_vysledok(2, 2), Outcome::Draw);
        QCOMPARE(Zisti_vysledok(300, 299), Outcome::HomeWin); // beyond 8 bits still compared
    }

    void sidesOfMatch_data()
    {
        QTest::addColumn<Scoring>("scoring");
        QTest::addColumn<int>("homeGoals");
        QTest::addColumn<int>("awayGoals");
        QTest::addColumn<QList<qint64>>("home"); // V, R, P, body, +/-
        QTest::addColumn<QList<qint64>>("away");
        // The default is 3, 1 and 0 points with "+/-" on. The four values of a Scoring are win,
        // draw, loss and the "+/-" switch.
        const Scoring def;
        const Scoring custom{2, 1, 1, true};
        const Scoring off{3, 1, 0, false};
        const Scoring offLossPoint{3, 1, 1, false};
        using L = QList<qint64>;
        QTest::newRow("home win") << def << 2 << 1 << L{1, 0, 0, 3, 0} << L{0, 0, 1, 0, 0};
        // The "+/-" points measure a match against a home win: the home side loses what it fell
        // short of W, and the away side gains the same amount. With W = 3 a draw gives 1 - 3 = -2
        // and +2, a home loss 0 - 3 = -3 and +3, a home win 0 for both.
        QTest::newRow("draw 2:2") << def << 2 << 2 << L{0, 1, 0, 1, -2} << L{0, 1, 0, 1, 2};
        QTest::newRow("draw 0:0") << def << 0 << 0 << L{0, 1, 0, 1, -2} << L{0, 1, 0, 1, 2};
        QTest::newRow("home loss") << def << 0 << 1 << L{0, 0, 1, 0, -3} << L{1, 0, 0, 3, 3};
        QTest::newRow("custom win") << custom << 3 << 0 << L{1, 0, 0, 2, 0} << L{0, 0, 1, 1, 0};
        QTest::newRow("custom draw") << custom << 1 << 1 << L{0, 1, 0, 1, -1} << L{0, 1, 0, 1, 1};
        // Here a loss still earns 1 point, so the home side falls short by 2 - 1 = 1 and not by
        // the full 2 of a win.
        QTest::newRow("custom loss") << custom << 1 << 4 << L{0, 0, 1, 1, -1} << L{1, 0, 0, 2, 1};
        QTest::newRow("no +/- loss") << off << 0 << 1 << L{0, 0, 1, 0, 0} << L{1, 0, 0, 3, 0};
        QTest::newRow("no +/- draw") << off << 1 << 1 << L{0, 1, 0, 1, 0} << L{0, 1, 0, 1, 0};
        // The point for a loss goes to the away side as well and does not depend on the "+/-"
        // switch.
        QTest::newRow("away loss with L=1") << offLossPoint << 2 << 0 << L{1, 0, 0, 3, 0} << L{0, 0, 1, 1, 0};
    }

    // Each view applies its own sides: home only, away only, or both.
    void sidesOfMatch()
    {
        QFETCH(Scoring, scoring);
        QFETCH(int, homeGoals);
        QFETCH(int, awayGoals);
        QFETCH(QList<qint64>, home);
        QFETCH(QList<qint64>, away);
        const QList<qint64> untouched{0, 0, 0, 0, 0};
        for (TableView view : {kHome, kAway, kOverall}) {
            // A new table for each view, because applyMatch adds to the totals already in the
            // rows.
            Standings t = twoTeams(scoring);
            t.applyMatch(7, 9, MatchResult{homeGoals, awayGoals, Decided::Regulation, {}}, view);
            const Tmuzstva& h = t.muzstva.at(0);
            const Tmuzstva& a = t.muzstva.at(1);
            // Stated by exclusion, so the overall view makes both flags true, and the home and
            // away views one each.
            const bool homeSide = view != kAway;
            const bool awaySide = view != kHome;
            QCOMPARE(outcome(h), homeSide ? home : untouched);
            QCOMPARE(outcome(a), awaySide ? away : untouched);
            QCOMPARE(h.zapasy, homeSide ? 1 : 0);
            QCOMPARE(a.zapasy, awaySide ? 1 : 0);
            QCOMPARE(h.strelene, homeSide ? homeGoals : 0);
            QCOMPARE(h.obdrzane, homeSide ? awayGoals : 0);
            QCOMPARE(a.strelene, awaySide ? awayGoals : 0);
            QCOMPARE(a.obdrzane, awaySide ? homeGoals : 0);
        }
    }

    // Only matches with both goal counts, and only sides that are members, count; the
    // forfeit mark is not read.
    void countedMatches()
    {
        // A ends with the 3 : 0 forfeit and the 1 : 1 against the outsider: 4 : 1 and 4 points. B
        // ends with that 0 : 3 and the 2 : 0 win at the outsider: 2 : 3 and 3 points. A match with
        // one goal count missing adds nothing, not even the count that is there.
        const qint64 a = TestFolder::insertTeam(QStringLiteral("A"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
        const qint64 outsider = TestFolder::insertTeam(QStringLiteral("Cudzí"));
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
        const qint64 other = TestFolder::insertCompetition(QStringLiteral("Iná"), {a, b});
        TestFolder::insertMatch(c, QStringLiteral("2026-08-01"), a, b, 3, 0, true); // forfeit
        TestFolder::insertMatch(c, QStringLiteral("2026-08-02"), b, a, QVariant(), 1);
        TestFolder::insertMatch(c, QStringLiteral("2026-08-03"), b, a, 2, QVariant());
        TestFolder::insertMatch(c, QStringLiteral("2026-08-04"), outsider, b, 0, 2);
        TestFolder::insertMatch(c, QStringLiteral("2026-08-05"), a, outsider, 1, 1);
        // A 0 : 9 in another competition of the same two teams; it would show at once in the
        // scores if matches were not filtered by competition.
        TestFolder::insertMatch(other, QStringLiteral("2026-08-06"), a, b, 0, 9);
        const Standings t = opened(c);
        QCOMPARE(ids(t), (QList<qint64>{a, b}));
        const Tmuzstva& ra = t.muzstva.at(0);
        const Tmuzstva& rb = t.muzstva.at(1);
        QCOMPARE((QList<int>{ra.zapasy, ra.wins(), ra.draws(), ra.losses(), ra.strelene, ra.obdrzane}),
                 (QList<int>{2, 1, 1, 0, 4, 1}));
        QCOMPARE((QList<int>{rb.zapasy, rb.wins(), rb.draws(), rb.losses(), rb.strelene, rb.obdrzane}),
                 (QList<int>{2, 1, 0, 1, 2, 3}));
        QCOMPARE(ra.body, 4);
        QCOMPARE(rb.body, 3);
    }

    // The deduction lowers the overall points and can move the row down; the home and away
    // views show the points without it.
    void deductionOnlyOverall()
    {
        const qint64 a = TestFolder::insertTeam(QStringLiteral("A"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
        TestFolder::insertMatch(c, QStringLiteral("2026-08-01"), a, b, 1, 1);
        TestFolder::insertMatch(c, QStringLiteral("2026-08-08"), b, a, 0, 1);
        // A earns 1 + 3 = 4 points and B 1. Taking off 4 leaves A on 0, below B, although A's
        // earned points are higher.
        setDeduction(c, a, 4);
        const Standings overall = opened(c, kOverall);
        QCOMPARE(ids(overall), (QList<qint64>{b, a}));
        QCOMPARE(overall.gridTexts(kOverall).at(1).at(7), QStringLiteral("0"));
        QCOMPARE(overall.gridTexts(kOverall).at(0).at(7), QStringLiteral("1"));
        const Standings home = opened(c, kHome);
        // body stays at the 1 point from the home draw, and the grid shows the same figure, since
        // the deduction is left out here; away it is 3 for the win.
        QCOMPARE(home.muzstva.at(rowOfTeam(home, a)).body, 1);
        QCOMPARE(home.gridTexts(kHome).at(int(rowOfTeam(home, a))).at(7), QStringLiteral("1"));
        const Standings away = opened(c, kAway);
        QCOMPARE(away.gridTexts(kAway).at(int(rowOfTeam(away, a))).at(7), QStringLiteral("3"));
    }

    // Without results: points are 0 less the deduction, the score "0 : 0", and the tied rows
    // come out in the exchange sort's order, which a following home view keeps.
    void tieOrders()
    {
        QList<qint64> t;
        for (int i = 1; i <= 4; ++i)
            t.append(TestFolder::insertTeam(QStringLiteral("Tím %1").arg(i)));
        QCOMPARE(t, (QList<qint64>{1, 2, 3, 4}));
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("Liga"), t);
        setDeduction(c, 1, 1);
        setDeduction(c, 3, 1);
        const Standings overall = opened(c, kOverall);
        // The loaded order is 1, 2, 3, 4, with 2 and 4 on 0 points and 1 and 3 on -1. Swapping a
        // place with any strictly better row further down gives 2, 1, 3, 4 and then 2, 4, 3, 1. A
        // stable sort would give 2, 4, 1, 3 and fail here.
        QCOMPARE(ids(overall), (QList<qint64>{2, 4, 3, 1}));
        const QList<QStringList> texts = overall.gridTexts(kOverall);
        QCOMPARE(texts.at(3), (QStringList{"4", "Tím 1", "0", "0", "0", "0", "0 : 0", "-1", "0"}));
        // Without the deduction the four rows are level at home and away, so nothing is swapped.
        // Getting 2, 4, 3, 1 and not the loaded order shows that the view starts from the overall
        // order.
        QCOMPARE(ids(opened(c, kHome)), (QList<qint64>{2, 4, 3, 1}));
        QCOMPARE(ids(opened(c, kAway)), (QList<qint64>{2, 4, 3, 1}));

        // Loaded 1, 2, 3 with 1 and 2 equal in everything and 3 above both: 3, 2, 1.
        const qint64 c2 = TestFolder::insertCompetition(QStringLiteral("Turnaj"), {1, 2, 3});
        // With 1 and 2 on -1 and 3 on 0, the swap of the first and third rows carries team 1
        // behind team 2.
        setDeduction(c2, 1, 1);
        setDeduction(c2, 2, 1);
        QCOMPARE(ids(opened(c2)), (QList<qint64>{3, 2, 1}));
    }

    void orderCriteria_data()
    {
        // The view travels through the data table as an int and is cast back to TableView in
        // orderCriteria.
        QTest::addColumn<int>("viewNumber");
        QTest::addColumn<QList<QList<int>>>("rows"); // id, body, deduction, scored, conceded
        QTest::addColumn<QList<qint64>>("order");
        using R = QList<QList<int>>;
        using O = QList<qint64>;
        QTest::newRow("points") << int(kHome) << R{{1, 3, 0, 0, 9}, {2, 4, 0, 0, 9}, {3, 5, 0, 0, 9}}
                                << O{3, 2, 1};
        QTest::newRow("goal difference")
            << int(kAway) << R{{1, 6, 0, 5, 5}, {2, 6, 0, 4, 2}, {3, 6, 0, 1, 3}} << O{2, 1, 3};
        QTest::newRow("goals scored")
            << int(kHome) << R{{1, 6, 0, 4, 2}, {2, 6, 0, 6, 4}, {3, 6, 0, 5, 3}} << O{2, 3, 1};
        // The points compared are 0 - 3 = -3, 0 and 1 - 5 = -4, so the deduction may push a total
        // below zero and the order must still hold.
        QTest::newRow("negative points")
            << int(kOverall) << R{{1, 0, 3, 0, 0}, {2, 0, 0, 0, 0}, {3, 1, 5, 0, 0}} << O{2, 1, 3};
        // Team 1 falls from 7 to 5 points, level with team 3, whose goal difference of 1 against 0
        // then puts it ahead. The next row has the same numbers at home, where 7, 6, 5 stands.
        QTest::newRow("deduction overall")
            << int(kOverall) << R{{1, 7, 2, 0, 0}, {2, 6, 0, 0, 0}, {3, 5, 0, 1, 0}} << O{2, 3, 1};
        QTest::newRow("deduction not at home")
            << int(kHome) << R{{1, 7, 2, 0, 0}, {2, 6, 0, 0, 0}, {3, 5, 0, 1, 0}} << O{1, 2, 3};
    }

    // Points of the view, then goal difference, then goals scored.
    void orderCriteria()
    {
        QFETCH(int, viewNumber);
        const auto view = TableView(viewNumber);
        QFETCH(QList<QList<int>>, rows);
        QFETCH(QList<qint64>, order);
        Standings t;
        for (const QList<int>& r : rows) {
            Tmuzstva m;
            m.id_muzstvo = r[0];
            m.body = r[1];
            m.korekcia = r[2];
            m.strelene = r[3];
            m.obdrzane = r[4];
            t.muzstva.append(m);
        }
        // The rows have no matches behind them, so the order can come just from the fields set
        // above.
        t.utried(view);
        QCOMPARE(ids(t), order);
    }

    void plusMinusSumsToZero_data()
    {
        QTest::addColumn<bool>("plusMinus");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void plusMinusSumsToZero()
    {
        QFETCH(bool, plusMinus);
        // Must come before opened, which takes the scoring from the settings.
        writeScoring(Scoring{3, 1, 0, plusMinus});
        QList<qint64> t;
        for (int i = 0; i < 5; ++i)
            t.append(TestFolder::insertTeam(QStringLiteral("T%1").arg(i)));
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("Liga"), t);
        // A deduction lowers points but must not enter the "+/-" sum, which would otherwise miss
        // zero.
        setDeduction(c, t[2], 3);
        int k = 0;
        for (qint64 h : t)
            for (qint64 a : t)
                if (h != a) {
                    // The remainders run through home goals 0 to 3 and away goals 0 to 2,
                    // repeating after 12 matches, so the 20 matches include home wins, draws and
                    // away wins.
                    TestFolder::insertMatch(c, QStringLiteral("2026-09-01"), h, a, (k * 7) % 4, (k * 5) % 3);
                    ++k;
                }
        const Standings s = opened(c);
        qint64 sum = 0;
        bool anyNonZero = false;
        for (const Tmuzstva& r : s.muzstva) {
            sum += r.plus_minus;
            anyNonZero = anyNonZero || r.plus_minus != 0;
            // Five teams meeting home and away play 2 * 4 = 8 matches each.
            QCOMPARE(r.zapasy, 8);
        }
        // What one side gains the other loses, and both sides are members here, so the total is
        // zero. The next check rules out a zero that comes from nothing being counted while the
        // switch is on.
        QCOMPARE(sum, 0);
        QCOMPARE(anyNonZero, plusMinus);
        // With "+/-" off the grid drops its last column instead of showing zeros.
        QCOMPARE(s.gridTexts(kOverall).at(0).size(), plusMinus ? 9 : 8);
    }

    // One row per member record: no limit of 25, no row of a deleted team, nothing left
    // over from a competition loaded before; the declared team count plays no part.
    void rowsFollowMembers()
    {
        QList<qint64> t;
        for (int i = 0; i < 30; ++i)
            t.append(TestFolder::insertTeam(QStringLiteral("Mužstvo %1").arg(i, 2, 10, QLatin1Char('0'))));
        const qint64 big = TestFolder::insertCompetition(QStringLiteral("Veľká"), t);
        const qint64 small = TestFolder::insertCompetition(QStringLiteral("Malá"), {t[0], t[1], t[2]});
        // The declared count is 25 while three members were entered; the row count must follow the
        // member records.
        TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET POCET = 25 WHERE ID_SUTAZ = ?"), {small});
        // Removes the team from MUZSTVA alone, after it was entered in both competitions, so 30
        // members give 29 rows and 3 give 2.
        TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {t[1]});
        TestFolder::insertMatch(big, QStringLiteral("2026-09-01"), t[29], t[28], 1, 0);

        // One object serves the three loads in turn, from the largest to the empty one, so rows
        // left from an earlier load would show.
        Standings s;
        loadMembers(s, LeagueStore(dm->Work2), Scope{int(big)});
        s.computeView(LeagueStore(dm->Work1).matches(Scope{int(big)}), kOverall);
        QCOMPARE(s.muzstva.size(), 29);
        QCOMPARE(s.muzstva.at(0).id_muzstvo, t[29]);
        loadMembers(s, LeagueStore(dm->Work2), Scope{int(small)});
        s.computeView(LeagueStore(dm->Work1).matches(Scope{int(small)}), kOverall);
        QCOMPARE(ids(s), (QList<qint64>{t[0], t[2]}));
        // No competition has the id 0 here; the result is an empty table and empty grid, not an
        // error.
        loadMembers(s, LeagueStore(dm->Work2), Scope{int(0)});
        s.computeView(LeagueStore(dm->Work1).matches(Scope{int(0)}), kOverall);
        QVERIFY(s.muzstva.isEmpty());
        QVERIFY(s.gridTexts(kOverall).isEmpty());
    }

    // Totals above 255 and a goal count above 255 are counted, not wrapped.
    void largeTotals()
    {
        const qint64 a = TestFolder::insertTeam(QStringLiteral("A"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
        // One transaction spans the 271 inserts and is committed before the table is read.
        Transaction tr(dm->ADOConnection1);
        for (int i = 0; i < 270; ++i)
            TestFolder::insertMatch(c, QStringLiteral("2026-09-01"), a, b, 1, 0);
        TestFolder::insertMatch(c, QStringLiteral("2026-09-02"), b, a, 300, 0);
        tr.commit();
        const Standings s = opened(c);
        const Tmuzstva& ra = s.muzstva.at(rowOfTeam(s, a));
        // Kept in 8 bits these would wrap: 271 to 15, 270 to 14, 300 to 44 and 810 points to 42.
        QCOMPARE(ra.zapasy, 271);
        QCOMPARE(ra.wins(), 270);
        QCOMPARE(ra.obdrzane, 300);
        QCOMPARE(ra.body, 810);
        QCOMPARE(s.muzstva.at(rowOfTeam(s, b)).strelene, 300);
    }

    void scoringFromSettings()
    {
        // With no settings file in the fresh folder the defaults come back: 3, 1, 0 and "+/-" on.
        const Scoring none = readScoring(ProgramFolder);
        QCOMPARE((QList<int>{none.W, none.T, none.L, none.PlusMinus}), (QList<int>{3, 1, 0, 1}));
        QFile f(ProgramFolder + QStringLiteral("Nastavenie.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // W under [Iné] is ignored, 0x2 is read as hexadecimal 2, the missing T falls back to 1,
        // and a PlusMinus of 2 counts as on.
        f.write("[Iné]\nW=9\n[Body]\nW=0x2\nL=1\nPlusMinus=2\n");
        // Closing flushes the buffered text, so readScoring sees the whole file.
        f.close();
        const Scoring s = readScoring(ProgramFolder);
        QCOMPARE((QList<int>{s.W, s.T, s.L, s.PlusMinus}), (QList<int>{2, 1, 1, 1}));
        writeScoring(Scoring{3, 1, 0, false});
        QCOMPARE(readScoring(ProgramFolder).PlusMinus, false);
    }

    void realSeason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Deductions>("deductions");
        QTest::addColumn<QString>("champion");
        QTest::addColumn<qint64>("championPoints");
        // These are totals after the deduction, so Everton's 40 stands for 48 earned points less
        // 8.
        QTest::addColumn<Deductions>("knownPoints"); // published final points
        QTest::newRow("premier league 2023-24")
            << "premier-league-2023-24.csv"
            << QHash<QString, int>{{"Everton FC", 8}, {"Nottingham Forest FC", 4}} << "Manchester City FC"
            << qint64(91) << QHash<QString, int>{{"Everton FC", 40}, {"Nottingham Forest FC", 32}};
        QTest::newRow("championship 2018-19")
            << "championship-2018-19.csv" << QHash<QString, int>{{"Birmingham City", 9}} << "Norwich City"
            << qint64(94) << QHash<QString, int>{{"Birmingham City", 52}};
    }

    // A real season against a table computed here independently from the same file.
    void realSeason()
    {
        QFETCH(QString, file);
        // The alias is needed because the comma in QHash<QString, int> would split the argument of
        // the QFETCH macro.
        QFETCH(Deductions, deductions);
        QFETCH(QString, champion);
        QFETCH(qint64, championPoints);
        QFETCH(Deductions, knownPoints);
        const QString path = QStringLiteral(LIGOVKA_SEASONS "/") + file;
        QVERIFY2(QFile::exists(path), qPrintable(path + QStringLiteral(" is missing")));
        // The deductions go into the stored competition here, while the raw lines serve to compute
        // the expected table below.
        const SeasonCsv::Season season = SeasonCsv::load(path, deductions);
        QVERIFY(!season.lines.isEmpty());

        struct Expected
        {
            QString name;
            qint64 points = 0;
            int scored = 0;
            int conceded = 0;
            int played = 0;
        };
        QHash<QString, Expected> byName;
        for (const QString& line : season.lines) {
            const QStringList v = line.trimmed().split(QLatin1Char(','));
            const int hg = v[3].toInt();
            const int ag = v[4].toInt();
            Expected& h = byName[v[1]];
            Expected& a = byName[v[2]];
            h.name = v[1];
            a.name = v[2];
            // Fixed at 3, 1 and 0 points, which matches the default scoring that opened finds in a
            // folder without settings.
            h.points += hg > ag ? 3 : (hg == ag ? 1 : 0);
            a.points += ag > hg ? 3 : (hg == ag ? 1 : 0);
            h.scored += hg;
            h.conceded += ag;
            a.scored += ag;
            a.conceded += hg;
            ++h.played;
            ++a.played;
        }
        QList<Expected> expected = byName.values();
        // Done after the last match, once per team; value() gives 0 for a team with no deduction.
        for (Expected& e : expected)
            e.points -= deductions.value(e.name);
        auto before = [](const Expected& x, const Expected& y) {
            if (x.points != y.points)
                return x.points > y.points;
            if (x.scored - x.conceded != y.scored - y.conceded)
                return x.scored - x.conceded > y.scored - y.conceded;
            return x.scored > y.scored;
        };
        std::sort(expected.begin(), expected.end(), before);
        // Strict order between neighbours is a precondition of the comparison by place: with two
        // rows level on points, difference and goals, std::sort could leave them either way round.
        for (int i = 1; i < expected.size(); ++i)
            QVERIFY2(before(expected[i - 1], expected[i]), "the season has fully tied rows");

        const Standings t = opened(season.competition);
        QCOMPARE(t.muzstva.size(), expected.size());
        const QList<QStringList> texts = t.gridTexts(kOverall);
        qint64 plusMinus = 0;
        for (int i = 0; i < expected.size(); ++i) {
            const Expected& e = expected.at(i);
            QCOMPARE(texts.at(i).at(1), e.name);
            QCOMPARE(texts.at(i).at(2).toInt(), e.played);
            QCOMPARE(texts.at(i).at(6), QStringLiteral("%1 : %2").arg(e.scored).arg(e.conceded));
            QCOMPARE(texts.at(i).at(7).toLongLong(), e.points);
            plusMinus += texts.at(i).at(8).toLongLong();
        }
        // The deductions play no part in this sum, so it is zero for a complete season too.
        QCOMPARE(plusMinus, 0);
        QCOMPARE(texts.at(0).at(1), champion);
        QCOMPARE(texts.at(0).at(7).toLongLong(), championPoints);
        // body is the earned total, so the deduction is taken off here before it is compared with
        // the published points.
        for (auto it = knownPoints.cbegin(); it != knownPoints.cend(); ++it)
            QCOMPARE(t.muzstva.at(rowOfTeam(t, season.teamIds.value(it.key()))).body -
                         deductions.value(it.key()),
                     qint64(it.value()));
    }

private:
    // Owns the folder between init and cleanup. The insert helpers are static and do not go
    // through this pointer, but they need the folder to be alive.
    std::unique_ptr<TestFolder> m_folder;
};

// Runs without a GUI application. The class is declared in a .cpp file, so the .moc include after
// this line has to stay: it brings in the meta-object code that Q_OBJECT requires.
QTEST_GUILESS_MAIN(TestTableStandings)
#include "test_table_standings.moc"
