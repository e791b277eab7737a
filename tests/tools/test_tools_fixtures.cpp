// `ligovka-admin fixtures` writes what the planning core plans and prints it; its refusals
// write nothing.
#include "core/planning/Fixtures.h"
#include "core/store/Database.h"
#include "core/util/DateFormats.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QtTest>

namespace {

// Runs the fixtures command as a separate process and compares what it prints and stores with a
// plan computed in the test by the same planning core. The teams and a few small competitions are
// inserted once, before the first test, and shared by all rows. Each row of the writing test adds
// a competition of its own, because the command refuses one that already has matches. The refusal
// rows reuse the shared competitions, which works only as long as a refusal writes nothing. Match
// counts are read through the test's own connection, so they show what the child process left in
// the database.
ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), QStringList{QStringLiteral("fixtures")} + args, {}, {},
                      30000);
}

// Counts the matches of all competitions together, so a row written to the wrong competition shows
// as well. Each call runs a new query and sees the state after the last run.
qint64 matchCount()
{
    Query q(dm->ADOConnection1);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS POCET FROM VYSLEDKY"));
    q.open();
    return q.asInteger(QStringLiteral("POCET"));
}

} // namespace

class TestFixturesAdmin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_folder.reset(); }

    void writesAndPrints_data();
    void writesAndPrints();
    void refusals_data();
    void refusals();

private:
    // Options common to the writing runs. The refusal rows name their competition themselves and
    // get only --folder added.
    QStringList base(const QString& competition) const
    {
        return {QStringLiteral("--folder"), m_folder->path(), QStringLiteral("--competition"), competition};
    }
    std::unique_ptr<TestFolder> m_folder;
    // Ids in order of insertion. The same list, in the same order, goes to the competition and to
    // planFixtures, so both plans start from the same members.
    QList<qint64> m_teams;
    // Turns the ids in the computed plan into the names the tool prints.
    QHash<qint64, QString> m_names;
};

// Besides the teams it sets up one competition for each kind of refusal: Dvojica could be planned
// and so reaches the option checks, Hraná already has a match, and Samotár has a single member.
void TestFixturesAdmin::initTestCase()
{
    m_folder.reset(new TestFolder);
    for (const char* name : {"FK Lúčky", "ŠK Čierna", "TJ Ráztoka", "OŠK Vŕšky", "Kováči & Synovia"}) {
        const qint64 id = TestFolder::insertTeam(QString::fromUtf8(name));
        m_teams.append(id);
        m_names.insert(id, QString::fromUtf8(name));
    }
    TestFolder::insertCompetition(QStringLiteral("Dvojica"), {m_teams[0], m_teams[1]});
    const qint64 played = TestFolder::insertCompetition(QStringLiteral("Hraná"), {m_teams[0], m_teams[1]});
    TestFolder::insertMatch(played, QStringLiteral("2026-05-01"), m_teams[0], m_teams[1], 1, 1);
    TestFolder::insertCompetition(QStringLiteral("Samotár"), {m_teams[2]});
}

void TestFixturesAdmin::writesAndPrints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<int>("legs");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("secondStart");
    // Passes neither --legs, --days nor --second-start, so the expected values are the tool's
    // defaults. Five teams need five rounds, weekly from 1 August to 29 August 2026, and the
    // second part follows a week later, on 5 September.
    QTest::newRow("defaults with a seed") << QStringLiteral("Okresná liga") << QStringList{"--seed", "1234"}
                                          << true << 2 << 7 << QDate(2026, 9, 5);
    QTest::newRow("one leg, no draw, every 3 days")
        << QStringLiteral("Druhá trieda") << QStringList{"--legs", "1", "--no-draw", "--days", "3"} << false
        << 1 << 3 << QDate();
    // Five rounds 14 days apart end on 26 September 2026, so the second part starts after a long
    // gap instead of following on.
    QTest::newRow("second part of its own")
        << QStringLiteral("Tretia trieda")
        << QStringList{"--second-start", "2027-03-20", "--no-draw", "--days", "14"} << false << 2 << 14
        << QDate(2027, 3, 20);
}

void TestFixturesAdmin::writesAndPrints()
{
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    QFETCH(bool, draw);
    const qint64 competition = TestFolder::insertCompetition(name, m_teams);
    // Read after the competition is inserted and before the tool runs, so the difference is what
    // the tool wrote.
    const qint64 before = matchCount();
    QFETCH(int, legs);
    QFETCH(int, days);
    QFETCH(QDate, secondStart);
    // The name as the table command takes it: letter case and accents as the program compares.
    const ProgramRun r = admin(base(name.toUpper()) + QStringList{"--start", "2026-08-01"} + args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
    QCOMPARE(r.errText(), QString());

    Fixtures::Options o;
    o.start = QDate(2026, 8, 1);
    o.days = days;
    o.legs = legs;
    o.secondStart = secondStart;
    o.draw = draw;
    // Matches the --seed of the first row; without the same seed the draw could not be repeated
    // here. The other rows turn the draw off.
    o.seed = 1234;
    const QList<Fixtures::Fixture> expected = Fixtures::planFixtures(m_teams, o);
    QStringList lines;
    // The date and both names go in through one arg call, which fills all markers in a single
    // pass, so a percent sign in a name would not be taken for a marker.
    for (const Fixtures::Fixture& f : expected)
        lines << QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(f.round)
                     .arg(f.date.toString(Qt::ISODate), m_names.value(f.home), m_names.value(f.away));
    // Compares the whole output, so the order of the matches, the tabs and the final line end all
    // count.
    QCOMPARE(r.outText(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(matchCount(), before + expected.size());
    Query q(dm->ADOConnection1);
    // Together with the total above this shows that every new match belongs to this competition.
    QCOMPARE(Fixtures::competitionMatchCount(q, competition), expected.size());

    // A second run is refused: the competition has matches now.
    const ProgramRun again = admin(base(name) + QStringList{"--start", "2026-08-01"});
    // The refusal must also leave the output empty and the count as the first run left it.
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.errText().trimmed(), Fixtures::hasMatchesText());
    QCOMPARE(again.outText(), QString());
    QCOMPARE(matchCount(), before + expected.size());
}

// Code 1 marks a well-formed command that the stored data or the plan rules out, code 2 a command
// line with a missing, malformed or conflicting option.
void TestFixturesAdmin::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QStringList start{"--start", "2026-08-01"};
    QTest::newRow("has matches") << QStringList{"--competition", "Hraná"} + start << 1
                                 << Fixtures::hasMatchesText();
    QTest::newRow("one member") << QStringList{"--competition", "Samotár"} + start << 1
                                << Fixtures::tooFewMembersText();
    QTest::newRow("no such competition")
        << QStringList{"--competition", "Iná"} + start << 1 << QStringLiteral("Súťaž „Iná“ neexistuje.");
    // Two members need one round, so the first part starts and ends on 1 August 2026; a second
    // part on that same day is too early.
    QTest::newRow("second part too early")
        << QStringList{"--competition", "Dvojica", "--second-start", "2026-08-01"} + start << 1
        << Fixtures::secondPartTooEarlyText(QDate(2026, 8, 1));
    QTest::newRow("no start") << QStringList{"--competition", "Dvojica"} << 2
                              << QStringLiteral("Chýba --start RRRR-MM-DD.");
    // The text has the right shape but February has no 30th day, so a check of the pattern alone
    // would let it through.
    QTest::newRow("not a date") << QStringList{"--competition", "Dvojica", "--start", "2026-02-30"} << 2
                                << QStringLiteral("Dátum 2026-02-30 nie je v tvare RRRR-MM-DD.");
    // One above the upper limit of 28.
    QTest::newRow("spacing 29") << QStringList{"--competition", "Dvojica", "--days", "29"} + start << 2
                                << QStringLiteral("--days musí byť celé číslo od 1 do 28.");
    QTest::newRow("three legs") << QStringList{"--competition", "Dvojica", "--legs", "3"} + start << 2
                                << QStringLiteral("--legs môže byť 1 alebo 2.");
    QTest::newRow("seed and no draw")
        << QStringList{"--competition", "Dvojica", "--seed", "1", "--no-draw"} + start << 2
        << QStringLiteral("--seed a --no-draw sa vylučujú.");
}

void TestFixturesAdmin::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const qint64 before = matchCount();
    const ProgramRun r = admin(QStringList{"--folder", m_folder->path()} + args);
    QCOMPARE(r.exitCode, exitCode);
    // The trimming only drops the line end; the message must match in full, with nothing else on
    // the error stream.
    QCOMPARE(r.errText().trimmed(), message);
    QCOMPARE(r.outText(), QString());
    QCOMPARE(matchCount(), before);
}

QTEST_GUILESS_MAIN(TestFixturesAdmin)
#include "test_tools_fixtures.moc"
