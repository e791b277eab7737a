// The order of play: its properties over many league sizes, the refusals, and a write that
// fails half-way.
#include "core/planning/Fixtures.h"
#include "core/store/Database.h"
#include "core/util/Error.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QSet>
#include <QtTest>

using namespace Fixtures;

namespace {

// Teams get names built from the competition's name ("Liga 4-1 tím 1", "Liga 4-1 tím 2"), so tests
// sharing the one database can tell theirs apart. With 0 teams the competition is still made, just
// without members, which is what the "no member" refusal needs.
qint64 newCompetition(const QString& name, int teams)
{
    Transaction t(dm->ADOConnection1); // one write to the file, not one a row
    QList<qint64> members;
    for (int i = 0; i < teams; ++i)
        members.append(TestFolder::insertTeam(QStringLiteral("%1 tím %2").arg(name).arg(i + 1)));
    const qint64 id = TestFolder::insertCompetition(name, members);
    t.commit();
    return id;
}

// A key of 0 means the whole table, otherwise only that competition's matches are counted. It runs
// on a Query of its own, so a caller's open Query is not disturbed.
qint64 matchCount(qint64 competition = 0)
{
    Query q(dm->ADOConnection1);
    return competition == 0 ? [&] {
        q.setSql(QStringLiteral("SELECT COUNT(*) AS POCET FROM VYSLEDKY"));
        q.open();
        return q.asInteger(QStringLiteral("POCET"));
    }()
                            : competitionMatchCount(q, competition);
}

// Valid basic options: the team count serves only to find the default start of the second part.
// Draw and seed keep the defaults of Options, and a test that cares about them sets them
// afterwards.
Options options(const QDate& start, int days, int legs, int teams)
{
    Options o;
    o.start = start;
    o.days = days;
    o.legs = legs;
    o.secondStart = defaultSecondStart(start, days, teams);
    return o;
}

} // namespace

// Qt Test runs the private slots and feeds each test the rows of its _data twin. Those that store
// something go through the global dm, which initTestCase brings up together with the folder. Rows
// written by one test stay for the next ones, so tests make their own competition and count by its
// key, or compare the whole table before and after.
class TestFixtures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_folder.reset(new TestFolder); }
    void cleanupTestCase() { m_folder.reset(); }

    void properties_data();
    void properties();
    void drawFollowsSeed();
    void createdText_data();
    void createdText();
    void nextSaturday_data();
    void nextSaturday();
    void refusals_data();
    void refusals();
    void failingWriteLeavesNothing();
    void membersChangedMeanwhile_data();
    void membersChangedMeanwhile();

private:
    std::unique_ptr<TestFolder> m_folder;
};

// 39 sizes with one and two legs give 78 rows. Odd and even sizes must both be there, because an
// odd league has a resting team and a different number of rounds.
void TestFixtures::properties_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("legs");
    for (int n = 2; n <= 40; ++n)
        for (int legs : {1, 2})
            QTest::addRow("%d teams, %d legs", n, legs) << n << legs;
}

// Plans and stores one season, compares the stored rows with the list, then rebuilds from the list
// who played where in each round. The later checks read only that rebuilt table, so the checks
// that fill it come first.
void TestFixtures::properties()
{
    QFETCH(int, n);
    QFETCH(int, legs);
    const qint64 competition = newCompetition(QStringLiteral("Liga %1-%2").arg(n).arg(legs), n);
    Query q(dm->ADOConnection1);
    const QList<qint64> members = competitionMembers(q, competition);
    QCOMPARE(members.size(), n);

    const QDate start(2026, 8, 1);
    // 5 and 28 have no common divisor, so 28 sizes in a row give 28 different spacings: n = 2
    // gives 11 days, n = 6 gives 30 % 28 + 1 = 3.
    const int days = 1 + (n * 5) % 28; // every spacing from 1 to 28 turns up
    Options o = options(start, days, legs, n);
    // A second part with a gap of its own, so that its dates are computed from its own start.
    o.secondStart = o.secondStart.addDays(n);
    // Sizes divisible by 3 are planned without the draw, so the same properties are checked for
    // both ways of placing the teams.
    o.draw = n % 3 != 0;
    // The seed depends on n alone, so a failing row fails the same way on the next run.
    o.seed = quint64(n) * 7919;
    const QList<Fixture> list = prepareFixtures(q, competition, o);
    writeFixtures(q, competition, list);

    // With an odd n somebody rests each round, so one more round is needed: 4 teams take 3 rounds
    // of 2 matches, 5 teams take 5 rounds of 2.
    const int rounds = n % 2 == 0 ? n - 1 : n;
    // For 4 teams and two legs this is 2 * 4 * 3 / 2 = 12. The cast comes first so that both sides
    // of the comparison have the type of size().
    QCOMPARE(list.size(), qsizetype(legs) * n * (n - 1) / 2);
    // The loop below walks the list and would not notice surplus rows in the table; this count
    // does.
    QCOMPARE(matchCount(competition), list.size());

    // What was stored is the list, in the list's order, without goals or forfeit.
    q.setSql(QStringLiteral("SELECT DATUM,HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA FROM VYSLEDKY WHERE "
                            "ID_SUTAZ = ? ORDER BY ID"));
    q.setParams({competition});
    q.open();
    for (const Fixture& f : list) {
        QVERIFY(!q.eof());
        QCOMPARE(q.asString(QStringLiteral("DATUM")), f.date.toString(Qt::ISODate));
        QCOMPARE(q.asInteger(QStringLiteral("HOME")), f.home);
        QCOMPARE(q.asInteger(QStringLiteral("AWAY")), f.away);
        QVERIFY(q.isNull(QStringLiteral("HOME_GOAL")));
        QVERIFY(q.isNull(QStringLiteral("AWAY_GOAL")));
        QCOMPARE(q.asInteger(QStringLiteral("KONTUMACIA")), 0);
        q.next();
    }
    q.close();

    // venue[part][team][round]: 'H', 'A' or 0 for a rest.
    QList<QHash<qint64, QList<char>>> venue(legs);
    // byRound[part][round] holds the (home, away) pairs of keys, with rounds counted from 0 inside
    // the part.
    QList<QList<QSet<QPair<qint64, qint64>>>> byRound(legs, QList<QSet<QPair<qint64, qint64>>>(rounds));
    for (int part = 0; part < legs; ++part)
        for (qint64 t : members)
            venue[part][t] = QList<char>(rounds, 0);
    for (const Fixture& f : list) {
        // Must hold before the indexes are computed: a round outside the range would reach past
        // the lists below.
        QVERIFY(f.round >= 1 && f.round <= legs * rounds);
        // Round numbers run on through both parts. With 4 teams a part has 3 rounds, so round 5 is
        // part 1, r = 1: the second round of the second part.
        const int part = (f.round - 1) / rounds;
        const int r = (f.round - 1) % rounds;
        QCOMPARE(f.date, (part == 0 ? o.start : o.secondStart).addDays(qint64(r) * days));
        // An unknown key would make the hash add an empty list, and indexing that by round would
        // go out of bounds, so membership is checked first.
        QVERIFY(members.contains(f.home) && members.contains(f.away) && f.home != f.away);
        // Once a round.
        QCOMPARE(venue[part][f.home][r], char(0));
        QCOMPARE(venue[part][f.away][r], char(0));
        venue[part][f.home][r] = 'H';
        venue[part][f.away][r] = 'A';
        byRound[part][r].insert({f.home, f.away});
    }
    for (int part = 0; part < legs; ++part) {
        QSet<QPair<qint64, qint64>> pairs;
        for (int r = 0; r < rounds; ++r) {
            // Everybody plays, but for the one who rests when n is odd.
            QCOMPARE(byRound[part][r].size(), n / 2);
            // The smaller key goes first, so A at home to B and B at home to A count as the same
            // pair and a repeat within a part shrinks the set.
            for (const auto& p : std::as_const(byRound[part][r]))
                pairs.insert({std::min(p.first, p.second), std::max(p.first, p.second)});
        }
        // A part has rounds * (n / 2) matches, which is this same number, so the set reaches it
        // only if no pair is repeated: 5 * 2 = 10 for 5 teams.
        QCOMPARE(pairs.size(), n * (n - 1) / 2); // every pair once
    }
    // Home and away over the whole season, across the meeting of the parts.
    int breaks = 0;
    for (qint64 t : members) {
        // Both parts are joined into one run, so the last round of the first part stands next to
        // the first round of the second.
        QList<char> v;
        for (int part = 0; part < legs; ++part) {
            QCOMPARE(venue[part][t].count(char(0)), n % 2); // one rest in a part when odd
            v += venue[part][t];
        }
        for (int r = 1; r < v.size(); ++r) {
            // A break is two rounds in a row at the same venue. A rest is 0 and interrupts the
            // run: H, 0, H has no break.
            if (v[r] != 0 && v[r] == v[r - 1])
                ++breaks;
            // The message names the first of the three rounds, counted from 1: r = 4 looks at
            // indexes 2, 3 and 4, that is rounds 3 to 5, and reports 3.
            if (r >= 2 && v[r] != 0 && v[r] == v[r - 1] && v[r] == v[r - 2])
                QFAIL(qPrintable(QStringLiteral("team %1 plays three times running at the same venue "
                                                "from round %2")
                                     .arg(t)
                                     .arg(r - 1)));
        }
    }
    // The count found is held against seasonBreaks and then against a plain formula, so a mistake
    // shared by the planner and seasonBreaks would still show. Six teams over two legs give 2 * 4
    // = 8; an odd league has none.
    QCOMPARE(breaks, seasonBreaks(n, legs));
    QCOMPARE(breaks, n % 2 == 0 ? legs * (n - 2) : 0);
    // The second part is the first with home and away swapped; it starts with the first part's
    // last round and goes on with the others in order.
    if (legs == 2) {
        for (int r = 0; r < rounds; ++r) {
            QSet<QPair<qint64, qint64>> swapped;
            // Adding rounds before the remainder keeps the index from going negative at r = 0.
            // With 3 rounds, r = 0, 1, 2 read rounds 2, 0, 1 of the first part.
            for (const auto& p : std::as_const(byRound[0][(r + rounds - 1) % rounds]))
                swapped.insert({p.second, p.first});
            QCOMPARE(byRound[1][r], swapped);
        }
    }
}

// The rows cover the Slovak number forms for one, for two to four, and for five and more. The
// counts follow from the plan: 10 teams over two legs make 2 * 45 = 90 matches in 2 * 9 = 18
// rounds.
void TestFixtures::createdText_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("legs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2 teams, 1 leg") << 2 << 1 << "Vytvorený 1 zápas v 1 kole";
    QTest::newRow("2 teams, 2 legs") << 2 << 2 << "Vytvorené 2 zápasy v 2 kolách";
    QTest::newRow("3 teams") << 3 << 1 << "Vytvorené 3 zápasy v 3 kolách";
    QTest::newRow("10 teams, 2 legs") << 10 << 2 << "Vytvorených 90 zápasov v 18 kolách";
}

// Works on made-up keys 1 to teams, since planFixtures takes the members as a list and nothing is
// stored here.
void TestFixtures::createdText()
{
    QFETCH(int, teams);
    QFETCH(int, legs);
    QFETCH(QString, expected);
    QList<qint64> members;
    for (int i = 1; i <= teams; ++i)
        members << i;
    Options o = options(QDate(2026, 8, 1), 7, legs, teams);
    // The namespace has to be written out: inside the class the test slot of the same name hides
    // the function.
    QCOMPARE(Fixtures::createdText(planFixtures(members, o)), expected);
}

// The same seed must give the same list, another seed a different one, and without the draw the
// places follow the keys alone.
void TestFixtures::drawFollowsSeed()
{
    const QList<qint64> members = {11, 12, 13, 14, 15, 16, 17, 18};
    Options o = options(QDate(2026, 8, 1), 7, 1, 8);
    o.seed = 42;
    const QList<Fixture> a = planFixtures(members, o);
    const QList<Fixture> b = planFixtures({18, 17, 16, 15, 14, 13, 12, 11}, o);
    // Compares who meets whom and where, entry by entry; dates and rounds are left out.
    auto same = [](const QList<Fixture>& x, const QList<Fixture>& y) {
        for (qsizetype i = 0; i < x.size(); ++i)
            if (x[i].home != y[i].home || x[i].away != y[i].away)
                return false;
        return x.size() == y.size();
    };
    QVERIFY(same(a, b)); // the draw starts from the order of keys, whatever order they came in
    o.seed = 43;
    QVERIFY(!same(a, planFixtures(members, o)));

    // Without the draw, the members take their places by key and the seed does not matter.
    o.draw = false;
    const QList<Fixture> byKey = planFixtures(members, o);
    o.seed = 44;
    QVERIFY(same(byKey, planFixtures(members, o)));
    // The pairings of the table hold positions from 0, not keys, hence the lookup in members. The
    // plan lists its first round first, so its first four entries must match the table's first
    // round.
    const QList<QList<Pairing>> table = bergerRounds(8);
    for (qsizetype i = 0; i < table.first().size(); ++i) {
        QCOMPARE(byKey[i].home, members[table.first()[i].home]);
        QCOMPARE(byKey[i].away, members[table.first()[i].away]);
    }
}

// The answer is strictly later than today: a Saturday gives the one a week on, not itself.
void TestFixtures::nextSaturday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("saturday");
    QTest::newRow("Monday") << QDate(2026, 7, 27) << QDate(2026, 8, 1);
    QTest::newRow("Friday") << QDate(2026, 7, 31) << QDate(2026, 8, 1);
    QTest::newRow("Saturday: the next one") << QDate(2026, 8, 1) << QDate(2026, 8, 8);
    QTest::newRow("Sunday, over the year's end") << QDate(2026, 12, 27) << QDate(2027, 1, 2);
}

void TestFixtures::nextSaturday()
{
    QFETCH(QDate, today);
    QFETCH(QDate, saturday);
    QCOMPARE(Fixtures::nextSaturday(today), saturday);
}

// A team count of -1 stands for no competition at all, 0 for one without members. The spacings 0
// and 29 lie just outside the accepted 1 to 28. Some messages are only the beginning of the text,
// which is why the test compares with startsWith.
void TestFixtures::refusals_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<bool>("withMatch");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("legs");
    QTest::addColumn<int>("secondAfterEnd"); // days from the first part's last round
    QTest::addColumn<QString>("message");
    const QString end = QStringLiteral("Odvetná časť musí začať až po poslednom kole prvej časti");
    QTest::newRow("no competition") << -1 << false << 7 << 2 << 7 << noCompetitionText();
    QTest::newRow("no member") << 0 << false << 7 << 2 << 7 << tooFewMembersText();
    QTest::newRow("one member") << 1 << false << 7 << 2 << 7 << tooFewMembersText();
    QTest::newRow("already has matches") << 4 << true << 7 << 2 << 7 << hasMatchesText();
    QTest::newRow("second part on the last day") << 4 << false << 7 << 2 << 0 << end;
    QTest::newRow("second part before it") << 5 << false << 3 << 2 << -20 << end;
    QTest::newRow("spacing 0") << 4 << false << 0 << 1 << 7 << QStringLiteral("Kolá po dňoch");
    QTest::newRow("spacing 29") << 4 << false << 29 << 1 << 7 << QStringLiteral("Kolá po dňoch");
    QTest::newRow("three legs") << 4 << false << 7 << 3 << 7 << QStringLiteral("Počet kôl");
}

void TestFixtures::refusals()
{
    QFETCH(int, teams);
    QFETCH(bool, withMatch);
    QFETCH(int, days);
    QFETCH(int, legs);
    QFETCH(int, secondAfterEnd);
    QFETCH(QString, message);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    qint64 competition = teams < 0 ? 0 : newCompetition(name, teams);
    Query q(dm->ADOConnection1);
    if (withMatch) {
        const QList<qint64> m = competitionMembers(q, competition);
        TestFolder::insertMatch(competition, QStringLiteral("2026-07-01"), m[0], m[1], 1, 0);
    }
    // Counts the whole table, because one row has no competition to count by.
    const qint64 before = matchCount();
    Options o = options(QDate(2026, 8, 1), days, legs, std::max(teams, 2));
    // For spacing 0 there is no sensible end of the first part to count from, so that row keeps
    // the default second start.
    if (days >= 1)
        o.secondStart = firstPartEnd(o.start, days, std::max(teams, 2)).addDays(secondAfterEnd);
    try {
        prepareFixtures(q, competition, o);
        QFAIL("the list was planned");
    } catch (const AppError& e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    // The write checks again: a match entered meanwhile stops it.
    if (withMatch) {
        QVERIFY_THROWS_EXCEPTION(AppError, writeFixtures(q, competition, {{1, QDate(2026, 8, 1), 1, 2}}));
    }
    QCOMPARE(matchCount(), before);

    // One day after the last round is early enough.
    if (QByteArray(QTest::currentDataTag()) == "second part on the last day") {
        o.secondStart = o.secondStart.addDays(1);
        // Four teams over two legs: 2 * 6 = 12 matches. This shows that the refused row failed
        // only because of that one day.
        QCOMPARE(prepareFixtures(q, competition, o).size(), 12);
    }
}

// Writes a list that breaks off in the middle and expects none of it to stay, then writes the same
// list through the same Query without the obstacle.
void TestFixtures::failingWriteLeavesNothing()
{
    const qint64 competition = newCompetition(QStringLiteral("Padajúca liga"), 20);
    Query q(dm->ADOConnection1);
    const QList<Fixture> list = prepareFixtures(q, competition, options(QDate(2026, 8, 1), 7, 2, 20));
    QCOMPARE(list.size(), 380);
    // The database refuses the 251st match: well after the first statements went through.
    TestFolder::addRefusal(
        QStringLiteral("refuse_late"), QStringLiteral("INSERT"), QStringLiteral("VYSLEDKY"),
        QStringLiteral("(SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = NEW.ID_SUTAZ) >= 250"));
    // A failing check returns from the test at once. The guard then still removes the trigger,
    // which would otherwise stay in the database shared with the later tests.
    auto dropTrigger = qScopeGuard(
        [] { TestFolder::dropRefusal(QStringLiteral("refuse_late"), QStringLiteral("VYSLEDKY")); });
    QVERIFY_THROWS_EXCEPTION(AppError, writeFixtures(q, competition, list));
    QCOMPARE(matchCount(competition), 0);
    // And the connection is fit for the next try.
    dropTrigger.dismiss();
    TestFolder::dropRefusal(QStringLiteral("refuse_late"), QStringLiteral("VYSLEDKY"));
    writeFixtures(q, competition, list);
    QCOMPARE(matchCount(competition), 380);
}

void TestFixtures::membersChangedMeanwhile_data()
{
    QTest::addColumn<bool>("added"); // a team joined, or one left
    QTest::newRow("a team joined") << true;
    QTest::newRow("a team left") << false;
}

// Another officer changes the members while the question before the write is open: a list made
// for the old members is refused as a whole, and the next one is made for the new.
void TestFixtures::membersChangedMeanwhile()
{
    QFETCH(bool, added);
    const QString name =
        QStringLiteral("Meniaca sa liga %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const qint64 competition = newCompetition(name, 4);
    Query q(dm->ADOConnection1);
    const Options o = options(QDate(2026, 8, 1), 7, 2, 4);
    const QList<Fixture> list = prepareFixtures(q, competition, o);
    if (added) {
        const qint64 team = TestFolder::insertTeam(name + QStringLiteral(" nováčik"));
        TestFolder::exec(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ,ID_MUZSTVO) VALUES (?,?)"),
                         {competition, team});
    } else {
        TestFolder::exec(QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
                         {competition, competitionMembers(q, competition).constLast()});
    }
    try {
        writeFixtures(q, competition, list);
        QFAIL("a list for other members was written");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), membersChangedText());
    }
    QCOMPARE(matchCount(competition), 0);
    // The options are made anew, because the default second start depends on the number of teams:
    // 5 after one joined, 3 after one left.
    const QList<Fixture> again =
        prepareFixtures(q, competition, options(QDate(2026, 8, 1), 7, 2, added ? 5 : 3));
    writeFixtures(q, competition, again);
    // Two legs of 5 teams make 2 * 10 = 20 matches, two legs of 3 teams make 2 * 3 = 6.
    QCOMPARE(matchCount(competition), added ? 20 : 6);
}

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestFixtures)
#include "test_planning_fixtures.moc"
