// The rules of the records list and its search, without windows: statements, ordering,
// title clicks, positioning, deletion and the three match rules.
#include "core/records/BrowseSql.h"
#include "core/records/SearchMatch.h"
#include "core/store/Backup.h"
#include "core/util/DateFormats.h"
#include "core/util/Error.h"
#include "core/util/Plural.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QtTest>

namespace {

// Reads one field of the whole list as text. Rows are addressed by number, without stepping the
// cursor here, and an empty list gives an empty result.
QStringList column(Query& q, const QString& field)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.cellText(r, q.fieldIndex(field));
    return out;
}

// Work1 is shared, and a test may open several lists in a row, so it is closed before it gets a
// new statement. The match list also needs Work1Uprav() once it is open.
void openList(BrowseList mode, const SortState& sort, int competition)
{
    dm->Work1.close();
    dm->Work1.setSql(browseStatement(mode, sort, competition));
    dm->Work1.open();
    if (mode == BrowseList::Matches)
        dm->Work1Uprav();
}

// Runs on Work2, so the list open in Work1 stays as it is. The statement has to return at least
// one row, which a count(*) does even for an empty table.
qint64 count(const QString& sql)
{
    dm->Work2.close();
    dm->Work2.setSql(sql);
    dm->Work2.open();
    const qint64 n = dm->Work2.cell(0, 0).toLongLong();
    dm->Work2.close();
    return n;
}

// The parts are the sort field, the second sort field and the direction. Latin-1 is enough because
// field names and directions are plain ASCII.
SortState S(const char* a, const char* b, const char* dir)
{
    return {QLatin1String(a), QLatin1String(b), QLatin1String(dir)};
}

} // namespace

// Needed before SortState can be a column of test data, and it has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(SortState)

class TestRecordsRules : public QObject
{
    Q_OBJECT
private slots:
    void statementsOrderRows_data();
    void statementsOrderRows();
    void matchListScoreAndNames();
    void titleClick_data();
    void titleClick();
    void positionOnKey_data();
    // Inside the class this name hides the free function it tests, so the body has to call
    // ::positionOnKey().
    void positionOnKey();
    void recordKeyMustBeDecimal_data();
    void recordKeyMustBeDecimal();
    void deleteQuestions();
    void deleteRemovesWhatEachModeOwns();
    void competitionDeleteIsAllOrNothing();
    void dateDisplay();
    void countedNouns_data();
    void countedNouns();
    void textRule_data();
    void textRule();
    void numberAndDateRules();
    void matchersFollowTheRules();
    void inputPerColumn_data();
    void inputPerColumn();
    void searchStep_data();
    void searchStep();
};

// Fixture: teams whose Slovak order differs from their byte order, two competitions.
struct League
{
    // Declared first, the folder is constructed before the constructor body inserts anything and
    // is destroyed after the other members.
    TestFolder folder;
    qint64 cabaj, cierna, dolany, senec, sala, zilina;
    qint64 liga, pohar;
    qint64 m1, m2, m3, m4;
    // The tests count on these totals: six teams, two competitions, six memberships (four and two)
    // and four matches. Šaľa is in no competition and Dolany is only in the second. The order of
    // insertion differs from the Slovak one, so a list sorted by id is noticed.
    League()
    {
        cabaj = TestFolder::insertTeam(QStringLiteral("Cabaj"));
        cierna = TestFolder::insertTeam(QStringLiteral("Čierna"));
        zilina = TestFolder::insertTeam(QStringLiteral("Žilina"));
        senec = TestFolder::insertTeam(QStringLiteral("senec"));
        sala = TestFolder::insertTeam(QStringLiteral("Šaľa"));
        dolany = TestFolder::insertTeam(QStringLiteral("Dolany"));
        liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {cabaj, cierna, zilina, senec});
        pohar = TestFolder::insertCompetition(QStringLiteral("Čaša pohár"), {cabaj, dolany});
        // One team has 2 and the others tie at 0, so sorting by correction also has to use its
        // second field.
        TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 2 WHERE ID_MUZSTVO = ?"),
                         {cierna});
        // The first match inserted has the latest date, so order by id and order by date differ.
        m1 = TestFolder::insertMatch(liga, QStringLiteral("2026-09-06"), zilina, cabaj, 2, 1);
        m2 = TestFolder::insertMatch(liga, QStringLiteral("2026-08-30"), cierna, senec, 3, 0, true);
        // Shares its date with the match before it, which leaves the id to decide between them. It
        // has no goals, so there is no score to show.
        m3 = TestFolder::insertMatch(liga, QStringLiteral("2026-08-30"), cabaj, zilina, {}, {});
        // The earliest match of all belongs to the other competition. It would stand first in the
        // list of Liga if the statement did not filter.
        m4 = TestFolder::insertMatch(pohar, QStringLiteral("2026-08-01"), cabaj, dolany, 1, 1);
    }
};

// Each row opens one list with one sort state and compares the texts of a single field from top to
// bottom.
void TestRecordsRules::statementsOrderRows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<SortState>("sort");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("expected");
    // Expected names are UTF-8 literals. Read as Latin-1, their accented letters would come out
    // wrong.
    const auto L = [](std::initializer_list<const char*> xs) {
        QStringList out;
        for (const char* x : xs)
            out << QString::fromUtf8(x);
        return out;
    };
    // Byte order would give Cabaj, Dolany, senec, Čierna, Šaľa, Žilina. The Slovak collation puts
    // Čierna right after Cabaj.
    QTest::newRow("teams in Slovak order") << 1 << initialSort(BrowseList::Teams) << "NAZOV"
                                           << L({"Cabaj", "Čierna", "Dolany", "senec", "Šaľa", "Žilina"});
    QTest::newRow("teams reversed") << 1 << S("NAZOV", "ID_MUZSTVO", "DESC") << "NAZOV"
                                    << L({"Žilina", "Šaľa", "senec", "Dolany", "Čierna", "Cabaj"});
    QTest::newRow("competitions") << 2 << initialSort(BrowseList::Competitions) << "NAZOV"
                                  << L({"Čaša pohár", "Liga"});
    // The dates and names play no part here: the second competition has 2 teams and Liga has 4.
    QTest::newRow("competitions by team count")
        << 2 << S("POCET", "ID_SUTAZ", "ASC") << "POCET" << L({"2", "4"});
    // The two matches of 30 August come first in the order of their ids, with away teams senec and
    // Žilina, and the one of 6 September follows.
    QTest::newRow("matches by date then id")
        << 3 << initialSort(BrowseList::Matches) << "HOSTIA" << L({"senec", "Žilina", "Cabaj"});
    // The sort runs on the number in HOME, not on the name shown in DOMACI. The home teams Žilina,
    // Čierna and Cabaj were inserted third, second and first.
    QTest::newRow("matches by home id then date")
        << 3 << S("HOME", "DATUM", "DESC") << "DOMACI" << L({"Žilina", "Čierna", "Cabaj"});
    // Four names appear, the members of Liga. Dolany and Šaľa do not belong to it.
    QTest::newRow("corrections by name")
        << 4 << initialSort(BrowseList::Corrections) << "NAZOV" << L({"Cabaj", "Čierna", "senec", "Žilina"});
    // DESC holds for both fields: Čierna leads with 2, and the three teams at 0 follow with their
    // names reversed as well.
    QTest::newRow("corrections by correction then name")
        << 4 << S("KOREKCIA", "NAZOV", "DESC") << "NAZOV" << L({"Čierna", "Žilina", "senec", "Cabaj"});
}

void TestRecordsRules::statementsOrderRows()
{
    QFETCH(int, mode);
    QFETCH(SortState, sort);
    QFETCH(QString, field);
    QFETCH(QStringList, expected);
    // A new fixture is built for every data row, so ids are not known until this point and cannot
    // be written into the data.
    League f;
    openList(BrowseList(mode), sort, int(f.liga));
    QCOMPARE(column(dm->Work1, field), expected);
    // Every column the grid knows about is there, in the list's field order.
    QStringList fields;
    for (const BrowseColumn& c : browseColumns(BrowseList(mode)))
        fields << c.field;
    QCOMPARE(dm->Work1.fieldNames(), fields);
}

void TestRecordsRules::matchListScoreAndNames()
{
    League f;
    openList(BrowseList::Matches, initialSort(BrowseList::Matches), int(f.liga));
    // This order fixes the rows read below: 0 is the 3 : 0 match with the flag, 1 the match
    // without goals, 2 the 2 : 1.
    QCOMPARE(column(dm->Work1, QStringLiteral("ID")),
             (QStringList{QString::number(f.m2), QString::number(f.m3), QString::number(f.m1)}));
    const int skore = dm->Work1.fieldIndex(QStringLiteral("SKORE"));
    // The K comes from the flag set on the match. The 2 : 1 below has no flag and ends without it.
    QCOMPARE(dm->Work1.displayText(0, skore), QStringLiteral("3 : 0 K"));
    QVERIFY(dm->Work1.cell(1, skore).isNull()); // goals missing: no score
    QCOMPARE(dm->Work1.displayText(2, skore), QStringLiteral("2 : 1"));

    // A deleted team leaves an empty name in the matches and in the corrections.
    TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {f.senec});
    // The team was removed with plain SQL, because deleteRecord() refuses a team that plays, so
    // the list must cope with rows whose team is gone.
    openList(BrowseList::Matches, initialSort(BrowseList::Matches), int(f.liga));
    // Row 0 is still Čierna against senec. The match stays in the list and just the away name is
    // empty, so a missing team must not drop its rows.
    QCOMPARE(dm->Work1.cellText(0, dm->Work1.fieldIndex(QStringLiteral("HOSTIA"))), QString());
    openList(BrowseList::Corrections, initialSort(BrowseList::Corrections), int(f.liga));
    // The membership of the deleted team still counts as a row. Its empty name sorts ahead of the
    // others, which puts it at row 0.
    QCOMPARE(dm->Work1.recordCount(), 4);
    QCOMPARE(dm->Work1.cellText(0, 0), QString());

    // No active competition: both of its lists are empty.
    openList(BrowseList::Matches, initialSort(BrowseList::Matches), 0);
    // No competition has the id 0. With nothing to show, the end flag is set as soon as the list
    // is open.
    QVERIFY(dm->Work1.isEmpty() && dm->Work1.eof());
    openList(BrowseList::Corrections, initialSort(BrowseList::Corrections), 0);
    QVERIFY(dm->Work1.isEmpty());
}

// The rule behind the rows: a click on the column already sorted by reverses it, and a click on
// another sortable column starts ascending with the second field that goes with it.
void TestRecordsRules::titleClick_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<SortState>("before");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<SortState>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same column reverses")
        << 1 << S("NAZOV", "ID_MUZSTVO", "ASC") << "NAZOV" << S("NAZOV", "ID_MUZSTVO", "DESC") << true;
    QTest::newRow("same column twice restores")
        << 1 << S("NAZOV", "ID_MUZSTVO", "DESC") << "NAZOV" << S("NAZOV", "ID_MUZSTVO", "ASC") << true;
    // The direction starts again at ASC although the list was descending before.
    QTest::newRow("another column ascending")
        << 2 << S("NAZOV", "ID_SUTAZ", "DESC") << "POCET" << S("POCET", "ID_SUTAZ", "ASC") << true;
    // A name column of a match sorts by the team number behind it, DOMACI by HOME and HOSTIA by
    // AWAY, with the date second.
    QTest::newRow("DOMÁCI by home id then date")
        << 3 << S("DATUM", "ID", "ASC") << "DOMACI" << S("HOME", "DATUM", "ASC") << true;
    // The state holds HOME while the click says DOMACI. The repeat is recognised only if the
    // clicked column is translated before the comparison.
    QTest::newRow("DOMÁCI again reverses")
        << 3 << S("HOME", "DATUM", "ASC") << "DOMACI" << S("HOME", "DATUM", "DESC") << true;
    QTest::newRow("HOSTIA by away id")
        << 3 << S("HOME", "DATUM", "DESC") << "HOSTIA" << S("AWAY", "DATUM", "ASC") << true;
    // The date cannot be its own second field, so the id takes that place and gives matches of one
    // day a fixed order.
    QTest::newRow("DÁTUM takes ID second")
        << 3 << S("HOME", "DATUM", "ASC") << "DATUM" << S("DATUM", "ID", "ASC") << true;
    QTest::newRow("DÁTUM first click reverses")
        << 3 << S("DATUM", "ID", "ASC") << "DATUM" << S("DATUM", "ID", "DESC") << true;
    // A column without a sort field gives false and leaves the state alone, including the
    // direction DESC.
    QTest::newRow("SKÓRE changes nothing")
        << 3 << S("DATUM", "ID", "DESC") << "SKORE" << S("DATUM", "ID", "DESC") << false;
    QTest::newRow("KOREKCIA then name")
        << 4 << S("NAZOV", "NAZOV", "ASC") << "KOREKCIA" << S("KOREKCIA", "NAZOV", "ASC") << true;
    // The click comes in small letters, yet the state keeps the column's own spelling, NAZOV.
    QTest::newRow("field names are case-blind")
        << 4 << S("NAZOV", "NAZOV", "ASC") << "nazov" << S("NAZOV", "NAZOV", "DESC") << true;
    // Being a field of the list is not enough to be sorted by: the key is in the statement but
    // does not count as a title to click.
    QTest::newRow("hidden key does not sort")
        << 1 << S("NAZOV", "ID_MUZSTVO", "ASC") << "ID_MUZSTVO" << S("NAZOV", "ID_MUZSTVO", "ASC") << false;
    // Field names in ORDER BY cannot be bound as parameters. A clicked text therefore has to match
    // a known column before it may change the state.
    QTest::newRow("foreign text never reaches the order")
        << 1 << S("NAZOV", "ID_MUZSTVO", "ASC") << "NAZOV; DROP TABLE MUZSTVA"
        << S("NAZOV", "ID_MUZSTVO", "ASC") << false;
}

void TestRecordsRules::titleClick()
{
    QFETCH(int, mode);
    QFETCH(SortState, before);
    QFETCH(QString, clicked);
    QFETCH(SortState, after);
    QFETCH(bool, changed);
    SortState sort = before;
    // The sort state is changed in place and the result tells whether it did change. The three
    // parts are compared below in both cases, so a refused click that still altered something
    // would fail.
    QCOMPARE(applyTitleClick(BrowseList(mode), sort, clicked), changed);
    QCOMPARE(sort.SortField, after.SortField);
    QCOMPARE(sort.SecondSortField, after.SecondSortField);
    QCOMPARE(sort.SortDirection, after.SortDirection);
}

// The words third and last stand for real ids, which do not exist yet when this table is filled.
// The test replaces them once the list is open.
void TestRecordsRules::positionOnKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<bool>("empty");
    // Zero means no particular record: the first row stays current and the end flag stays clear,
    // unlike a key that is looked for and missed.
    QTest::newRow("zero keeps the first row") << "0" << 0 << false << false;
    QTest::newRow("key in the middle") << "third" << 2 << false << false;
    QTest::newRow("key on the last row") << "last" << 5 << false << false;
    // A miss leaves the cursor on the last row, 5, with the end flag set. A search started from
    // there finds nothing, as searchStep_data() shows.
    QTest::newRow("missing key: last row, end flag") << "999999" << 5 << true << false;
    // An empty text is handled as a missed key and not as zero.
    QTest::newRow("empty text is no key") << "" << 5 << true << false;
    // Without rows the current row number is -1, and the end flag is set.
    QTest::newRow("empty list") << "5" << -1 << true << true;
}

void TestRecordsRules::positionOnKey()
{
    QFETCH(QString, key);
    QFETCH(int, row);
    QFETCH(bool, eof);
    QFETCH(bool, empty);
    League f;
    if (empty)
        TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA"));
    openList(BrowseList::Teams, initialSort(BrowseList::Teams), 0);
    // The keys are read in list order, so the third is Dolany at row 2, though it was inserted
    // last. In the empty case the list has no keys, and "5" is used as it stands.
    const QStringList keys = column(dm->Work1, QStringLiteral("ID_MUZSTVO"));
    if (key == QLatin1String("third"))
        key = keys.at(2);
    else if (key == QLatin1String("last"))
        key = keys.last();
    ::positionOnKey(dm->Work1, QStringLiteral("ID_MUZSTVO"), key);
    QCOMPARE(dm->Work1.recNo(), row);
    QCOMPARE(dm->Work1.eof(), eof);
}

// The key becomes part of the statement text, as the test below shows, so anything but a plain
// whole number has to be turned away.
void TestRecordsRules::recordKeyMustBeDecimal_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "42" << true;
    QTest::newRow("negative") << "-3" << true;
    QTest::newRow("empty") << "" << false;
    // Blanks are not trimmed off; the text must be a number from its first character.
    QTest::newRow("blank around") << " 42" << false;
    QTest::newRow("statement") << "1 OR 1=1" << false;
    QTest::newRow("second statement") << "1; DELETE FROM SUTAZ" << false;
    QTest::newRow("decimal point") << "1.0" << false;
    // With 22 digits the text looks like a number but does not fit 64 bits, whose largest value
    // has 19.
    QTest::newRow("too long") << "1234567890123456789012" << false;
}

void TestRecordsRules::recordKeyMustBeDecimal()
{
    QFETCH(QString, key);
    QFETCH(bool, valid);
    if (valid) {
        // A match is deleted with one statement, which ends in the key just as given, for example
        // ID=42.
        QCOMPARE(deleteStatements(BrowseList::Matches, key),
                 QStringList{QStringLiteral("DELETE FROM VYSLEDKY WHERE ID=") + key});
    } else {
        // The exception comes while the statements are being put together, before one of them
        // could run. A competition, which needs several, checks its key in the same way.
        QVERIFY_THROWS_EXCEPTION(AppError, deleteStatements(BrowseList::Matches, key));
        QVERIFY_THROWS_EXCEPTION(AppError, deleteStatements(BrowseList::Competitions, key));
    }
}

// The question names the record at the cursor, and after opening that is the first row: Cabaj,
// Čaša pohár, and the match Čierna - senec. The competition's question adds a second line, because
// its matches go with it.
void TestRecordsRules::deleteQuestions()
{
    League f;
    openList(BrowseList::Teams, initialSort(BrowseList::Teams), 0);
    QCOMPARE(deleteQuestion(BrowseList::Teams, dm->Work1), QStringLiteral("Naozaj vymazať mužstvo Cabaj ?"));
    openList(BrowseList::Competitions, initialSort(BrowseList::Competitions), 0);
    QCOMPARE(
        deleteQuestion(BrowseList::Competitions, dm->Work1),
        QStringLiteral("Naozaj vymazať súťaž Čaša pohár ?\r\nPozor, budú vymazané aj všetky zápasy pre túto "
                       "súťaž !!!"));
    openList(BrowseList::Matches, initialSort(BrowseList::Matches), int(f.liga));
    QCOMPARE(deleteQuestion(BrowseList::Matches, dm->Work1),
             QStringLiteral("Naozaj vymazať zápas Čierna - senec ?"));
}

void TestRecordsRules::deleteRemovesWhatEachModeOwns()
{
    League f;
    // A team that plays is refused with the competitions and its matches in each, and nothing goes.
    try {
        // Cabaj has one match in the second competition and two in Liga. The message lists the
        // competitions in Slovak order and fits the noun to each number: 1 zápas, 2 zápasy.
        deleteRecord(dm->Command1, BrowseList::Teams, QString::number(f.cabaj), 1);
        // Without this line a delete that went through would leave the try block unnoticed.
        QFAIL("a team with matches was deleted");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Mužstvo Cabaj hrá v súťažiach Čaša pohár (1 zápas), Liga (2 "
                                             "zápasy). Najprv ho odstráňte zo súťaží."));
    }
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM MUZSTVA")), 6);
    // A member without a match is refused too; so is a team that left but has a match.
    QCOMPARE(teamDeleteRefusal(dm->Work2, f.senec),
             QStringLiteral("Mužstvo senec hrá v súťaži Liga (1 zápas). Najprv ho odstráňte zo súťaže."));
    TestFolder::exec(QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_MUZSTVO = ?"), {f.dolany});
    // Dolany is no longer a member, but its match against Cabaj is still stored, and that alone is
    // enough to refuse.
    QCOMPARE(
        teamDeleteRefusal(dm->Work2, f.dolany),
        QStringLiteral("Mužstvo Dolany hrá v súťaži Čaša pohár (1 zápas). Najprv ho odstráňte zo súťaže."));
    TestFolder::exec(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"),
                     {f.pohar, f.sala});
    // The opposite case: Šaľa has just joined and has not played, so the membership alone refuses
    // it, with a count of 0.
    QCOMPARE(
        teamDeleteRefusal(dm->Work2, f.sala),
        QStringLiteral("Mužstvo Šaľa hrá v súťaži Čaša pohár (0 zápasov). Najprv ho odstráňte zo súťaže."));
    // A team in no competition and with no match goes alone.
    const qint64 unused = TestFolder::insertTeam(QStringLiteral("Voľné"));
    // An empty text means that nothing stands in the way of the delete.
    QCOMPARE(teamDeleteRefusal(dm->Work2, unused), QString());
    deleteRecord(dm->Command1, BrowseList::Teams, QString::number(unused), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM MUZSTVA")), 6);
    // Still six: the membership taken from Dolany above was made up for by the one given to Šaľa.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SUTAZ_MUZSTVA")), 6);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 4);
    QCOMPARE(matchCountText(5), QStringLiteral("5 zápasov"));
    // A match goes alone, and only as the list showed it: one changed meanwhile stays.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 9, VERZIA = VERZIA + 1 WHERE ID = ?"),
                     {f.m1});
    // The last argument is the version the caller saw. The update above raised VERZIA, so 1 is out
    // of date and the delete must be refused.
    try {
        deleteRecord(dm->Command1, BrowseList::Matches, QString::number(f.m1), 1);
        QFAIL("a match changed meanwhile was deleted");
    } catch (const AppError& e) {
        // Only the beginning and the end of the message are compared; what stands between them is
        // left open.
        QVERIFY2(e.message().startsWith(QStringLiteral("Záznam medzitým zmenil(a) ")),
                 qPrintable(e.message()));
        QVERIFY(e.message().endsWith(QStringLiteral("Nič sa nevymazalo.")));
    }
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 4);
    // With the current version, 2, the same match can be deleted.
    deleteRecord(dm->Command1, BrowseList::Matches, QString::number(f.m1), 2);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 3);
    // A competition takes its matches and memberships, and nothing of the other one.
    deleteRecord(dm->Command1, BrowseList::Competitions, QString::number(f.liga), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SUTAZ")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM VYSLEDKY WHERE ID_SUTAZ = %1").arg(f.liga)), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = %1").arg(f.liga)), 0);
    // The match left over is the one of the second competition, Cabaj against Dolany.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 1);
    // Two memberships of the second competition remain, Cabaj and Šaľa, because Dolany was taken
    // out earlier in this test.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SUTAZ_MUZSTVA")), 2);
}

// The delete touches three tables. One of them is made to refuse, and then the totals of the
// fixture must be found unchanged in all three.
void TestRecordsRules::competitionDeleteIsAllOrNothing()
{
    League f;
    // The membership delete fails: the competition and its matches must come back.
    TestFolder::addRefusal(QStringLiteral("stop"), QStringLiteral("DELETE"), QStringLiteral("SUTAZ_MUZSTVA"));
    QVERIFY_THROWS_EXCEPTION(
        AppError, deleteRecord(dm->Command1, BrowseList::Competitions, QString::number(f.liga), 1));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SUTAZ")), 2);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 4);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SUTAZ_MUZSTVA")), 6);
    // And the connection is usable again, outside any transaction.
    TestFolder::dropRefusal(QStringLiteral("stop"), QStringLiteral("SUTAZ_MUZSTVA"));
    // The same call as before now succeeds, so the failure came from the refusal alone and left
    // nothing behind that blocks a second try.
    deleteRecord(dm->Command1, BrowseList::Competitions, QString::number(f.liga), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SUTAZ")), 1);
}

void TestRecordsRules::dateDisplay()
{
    const QDate day(2026, 8, 30);
    // The expected text comes from ShortDateText(), so the test does not depend on how a short
    // date is written.
    QCOMPARE(dateDisplayText(QStringLiteral("2026-08-30")), ShortDateText(day));
    QCOMPARE(dateDisplayText(QStringLiteral("2026-08-30 18:30:00")), ShortDateText(day));
    QCOMPARE(dateDisplayText(QVariant()), QString());
    // A text that is no date is shown as it is stored. The search is stricter: dateMatcher()
    // throws on such a value.
    QCOMPARE(dateDisplayText(QStringLiteral("nejaký text")), QStringLiteral("nejaký text"));
}

// The noun takes the form Slovak gives it after the whole number, in the counts of a database too.
void TestRecordsRules::countedNouns_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("competitions");
    QTest::addColumn<QString>("database");
    QTest::newRow("none") << qint64(0) << "0 súťaží"
                          << "0 mužstiev, 0 súťaží, 0 zápasov";
    QTest::newRow("one") << qint64(1) << "1 súťaž"
                         << "1 mužstvo, 1 súťaž, 1 zápas";
    QTest::newRow("two") << qint64(2) << "2 súťaže"
                         << "2 mužstvá, 2 súťaže, 2 zápasy";
    QTest::newRow("four") << qint64(4) << "4 súťaže"
                          << "4 mužstvá, 4 súťaže, 4 zápasy";
    QTest::newRow("five") << qint64(5) << "5 súťaží"
                          << "5 mužstiev, 5 súťaží, 5 zápasov";
    QTest::newRow("eleven") << qint64(11) << "11 súťaží"
                            << "11 mužstiev, 11 súťaží, 11 zápasov";
    QTest::newRow("twenty-one") << qint64(21) << "21 súťaží"
                                << "21 mužstiev, 21 súťaží, 21 zápasov";
    // The last digit alone would suggest the form used after 2, súťaže. The whole number decides,
    // so 22 takes the same form as 5.
    QTest::newRow("twenty-two") << qint64(22) << "22 súťaží"
                                << "22 mužstiev, 22 súťaží, 22 zápasov";
    // The sign does not change the form: -1 takes the singular like 1.
    QTest::newRow("minus one") << qint64(-1) << "-1 súťaž"
                               << "-1 mužstvo, -1 súťaž, -1 zápas";
}

void TestRecordsRules::countedNouns()
{
    QFETCH(qint64, n);
    QFETCH(QString, competitions);
    QFETCH(QString, database);
    QCOMPARE(countText(n, QStringLiteral("súťaž"), QStringLiteral("súťaže"), QStringLiteral("súťaží")),
             competitions);
    // The same number is used for all three counts, so a single row checks the matching form of
    // each noun.
    QCOMPARE(countsText(DatabaseCounts{n, n, n}), database);
}

// The typed text has to be the beginning of the value. ASCII letters match in either case, while
// accented letters must be exactly the same.
void TestRecordsRules::textRule_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    QTest::newRow("prefix") << "Tatran Lúčky"
                            << "Tat" << true;
    QTest::newRow("whole value") << "Tatran"
                                 << "Tatran" << true;
    QTest::newRow("not a prefix") << "Tatran"
                                  << "atran" << false;
    QTest::newRow("lower finds upper") << "TATRAN"
                                       << "tat" << true;
    QTest::newRow("upper finds lower") << "tatran"
                                       << "TAT" << true;
    QTest::newRow("same diacritic letter") << "Žitava"
                                           << "Ži" << true;
    // Ž and ž count as different letters here, unlike the ASCII pairs above.
    QTest::newRow("diacritic case differs") << "Žitava"
                                            << "ži" << false;
    QTest::newRow("diacritic is not its base letter") << "Čierna"
                                                      << "C" << false;
    // L fits, but the typed Ú does not equal the stored ú, so one accented letter in the wrong
    // case spoils the whole prefix.
    QTest::newRow("ascii inside diacritic word") << "Lúčky"
                                                 << "LÚ" << false;
    QTest::newRow("longer than the value") << "Sokol"
                                           << "Sokolík" << false;
    // An empty text is the beginning of any value. The search relies on this to move on by one
    // row.
    QTest::newRow("empty text matches") << "čokoľvek"
                                        << "" << true;
    QTest::newRow("empty value") << ""
                                 << "a" << false;
}

void TestRecordsRules::textRule()
{
    QFETCH(QString, value);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    QCOMPARE(textMatches(value, typed), match);
}

void TestRecordsRules::numberAndDateRules()
{
    QVERIFY(numberMatches(0.0, 0.0));
    QVERIFY(numberMatches(12.0, 12.0));
    // Numbers are compared whole: 1 does not find 12, although as a text it would be a prefix.
    QVERIFY(!numberMatches(12.0, 1.0));
    QVERIFY(!numberMatches(3.0, -3.0));
    QVERIFY(numberMatches(-3.0, -3.0));

    const QDate day(2026, 8, 30);
    QVERIFY(dateMatches(QDateTime(day, QTime(0, 0)), day));
    // The time of day is ignored, so the first and the last minute of the day both match, while
    // midnight of the next day below does not.
    QVERIFY(dateMatches(QDateTime(day, QTime(23, 59)), day));
    QVERIFY(!dateMatches(QDateTime(day.addDays(1), QTime(0, 0)), day));
    QVERIFY(!dateMatches(QDateTime(), day)); // a match without a date
}

// The matchers the search runs read the stored value by position; over stored values of every
// kind they must say exactly what the rules say of the value as the list reads it.
void TestRecordsRules::matchersFollowTheRules()
{
    // The values are bound straight into a one-row SELECT, so an empty folder is enough and no
    // League is needed.
    TestFolder f;
    Query& q = dm->Work1;
    // Makes a list of one row with the field V. The expression has no declared column type, so
    // SQLite keeps the bound value in its own kind: text, integer, real or NULL.
    const auto stored = [&q](const QVariant& v) {
        q.close();
        q.setSql(QStringLiteral("SELECT ? AS V"));
        q.addParam(v);
        q.open();
    };
    // The NULL and the integer 125 are there because a matcher reading by position has to turn
    // them into text as asString() does: 12 is a prefix of 125 and 1250 is not.
    const QVariantList texts{QStringLiteral("Tatran Lúčky"),
                             QStringLiteral("tatran"),
                             QStringLiteral("Žitava"),
                             QStringLiteral(""),
                             QVariant(),
                             qint64(125)};
    for (const QVariant& v : texts) {
        stored(v);
        for (const char* typed : {"TAT", "Tatran L", "ži", "Ži", "", "12", "1250"}) {
            const QString t = QString::fromUtf8(typed);
            // The expected side is worked out by the rule itself, so the two cannot drift apart
            // without a failure here.
            QCOMPARE(textMatcher(q, QStringLiteral("V"), t)(q),
                     textMatches(q.asString(QStringLiteral("V")), t));
        }
    }
    // These are the awkward doubles: 0.1 + 0.2 is not exactly 0.3, 1e16 lies beyond the range
    // where doubles hold every integer, and -0.0 equals 0.0 although its bits differ.
    const QVariantList numbers{qint64(12), qint64(0),  qint64(-3),           2.5, 1e16,
                               0.1 + 0.2,  QVariant(), QStringLiteral("12"), -0.0};
    for (const QVariant& v : numbers) {
        stored(v);
        for (double typed : {12.0, 0.0, -3.0, 2.5, 1e16, 0.3, 3.0, -0.0}) {
            QCOMPARE(numberMatcher(q, QStringLiteral("V"), typed)(q),
                     numberMatches(q.asFloat(QStringLiteral("V")), typed));
        }
    }
    const QDate day(2026, 8, 30);
    // The same day is stored with no time, with a blank and with a T before the time. The 1926
    // date has the same day and month a century earlier, so the full year has to be compared.
    const QVariantList dates{QStringLiteral("2026-08-30"),          QStringLiteral("2026-08-30 18:30:00"),
                             QStringLiteral("2026-08-30T00:00:00"), QStringLiteral("2026-08-31"),
                             QStringLiteral("1926-08-30"),          QVariant()};
    for (const QVariant& v : dates) {
        stored(v);
        // An empty QDate is tried as well, against stored dates and against NULL.
        for (const QDate& typed : {day, day.addDays(1), day.addYears(-100), QDate()}) {
            QCOMPARE(dateMatcher(q, QStringLiteral("V"), typed)(q),
                     dateMatches(q.asDateTime(QStringLiteral("V")), typed));
        }
    }
    // A stored text that is no date fails as the rule does.
    stored(QStringLiteral("zajtra"));
    QVERIFY_THROWS_EXCEPTION(AppError, dateMatcher(q, QStringLiteral("V"), day)(q));
    // A field the list does not have fails on the row looked at.
    QVERIFY_THROWS_EXCEPTION(AppError, textMatcher(q, QStringLiteral("NIC"), QStringLiteral("a"))(q));
    q.close();
}

void TestRecordsRules::inputPerColumn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("input");
    const int text = int(SearchInput::Text), number = int(SearchInput::Number), date = int(SearchInput::Date);
    QTest::newRow("teams name") << 1 << "NAZOV" << text;
    QTest::newRow("competitions name") << 2 << "NAZOV" << text;
    QTest::newRow("competitions count") << 2 << "POCET" << number;
    QTest::newRow("matches date") << 3 << "DATUM" << date;
    QTest::newRow("matches home") << 3 << "DOMACI" << text;
    QTest::newRow("matches away") << 3 << "HOSTIA" << text;
    QTest::newRow("corrections name") << 4 << "NAZOV" << text;
    QTest::newRow("corrections value") << 4 << "KOREKCIA" << number;
    // The field name does not decide by itself: NAZOV takes text in modes 1, 2 and 4, but mode 0
    // is no list and takes no input.
    QTest::newRow("no list") << 0 << "NAZOV" << int(SearchInput::None);
}

void TestRecordsRules::inputPerColumn()
{
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(int, input);
    QCOMPARE(int(searchInputFor(BrowseList(mode), field)), input);
}

void TestRecordsRules::searchStep_data()
{
    // The list is the six teams in Slovak order:
    // 0 Cabaj, 1 Čierna, 2 Dolany, 3 senec, 4 Šaľa, 5 Žilina.
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("startAtEnd"); // a reload that did not find its key
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("eof");
    // S finds senec at row 3, because ASCII case is ignored.
    QTest::newRow("next match after the current row") << 0 << false << "S" << true << 3 << false;
    // Starting on senec, the search moves on first. Šaľa does not match a plain S, so nothing is
    // found, and the cursor goes back to row 0 with the end flag clear.
    QTest::newRow("current row is not looked at") << 3 << false << "S" << false << 0 << false;
    // Stepping on from the last row sets the end flag but leaves the cursor there, so that row is
    // tested after all and found, with the flag still set.
    QTest::newRow("last row is looked at when current") << 5 << false << "Ž" << true << 5 << true;
    // Cabaj stands above the starting row 2, and the search does not come round to it.
    QTest::newRow("no wrap-around") << 2 << false << "Ca" << false << 0 << false;
    QTest::newRow("empty text: the next row") << 1 << false << "" << true << 2 << false;
    // The same row and text as in the case found above, but here the end flag is set before the
    // search begins, so no row is looked at.
    QTest::newRow("end flag already set") << 5 << true << "Ž" << false << 0 << false;
    QTest::newRow("not found goes back to the first row") << 0 << false << "X" << false << 0 << false;
}

void TestRecordsRules::searchStep()
{
    QFETCH(int, start);
    QFETCH(bool, startAtEnd);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(int, row);
    QFETCH(bool, eof);
    League f;
    openList(BrowseList::Teams, initialSort(BrowseList::Teams), 0);
    dm->Work1.setRecNo(start);
    // On the last row next() sets the end flag without moving. It has this effect only there,
    // which is why the case starts at row 5.
    if (startAtEnd)
        dm->Work1.next();
    // Checks the starting state itself, so that a wrong setup is not mistaken for a wrong search.
    QCOMPARE(dm->Work1.eof(), startAtEnd);
    const auto rule = [typed](const Query& q) {
        return textMatches(q.asString(QStringLiteral("NAZOV")), typed);
    };
    // The :: is needed because the test slot of the same name hides the function inside the class.
    QCOMPARE(::searchStep(dm->Work1, rule), found);
    QCOMPARE(dm->Work1.recNo(), row);
    QCOMPARE(dm->Work1.eof(), eof);
}

// This main creates no GUI application, so nothing in these tests may open a window or create a
// widget.
QTEST_GUILESS_MAIN(TestRecordsRules)
#include "test_records_rules.moc"
