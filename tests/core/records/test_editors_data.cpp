// The editors' statements, without windows: name checks, the competition save, matches, deductions.
#include "core/records/EditorData.h"
#include "tests/common/EditorFixture.h"
#include "widgets/Udm.h"

#include <QtTest>

using namespace EditorData;

// Each test makes its own TestFolder, fills it with the static helpers and calls the EditorData
// functions on dm->Work2 and dm->Work3. Where a save is tested, the rows are read back with
// separate SQL, so a wrong return value and a wrong row both show.
class TestEditorData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the _data slot first and then calls the slot of the same name once for each row
    // it added.
    void sameName_data();
    void sameName();
    void teamListsInSlovakOrder();
    void competitionSaveKeepsDeductions();
    void competitionSaveIsAllOrNothing_data();
    void competitionSaveIsAllOrNothing();
    void matchValuesAreStoredAsTyped();
    void correctionTouchesOneRow();
};

// The expected value is the count of records that stand in the way of the name. In these rows
// loaded is empty for a new record, and for a change it is the record's own stored name.
void TestEditorData::sameName_data()
{
    // The enum travels as an int and is cast back to NameTable in sameName().
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<qint64>("expected");

    const int teams = int(NameTable::Teams);
    const int competitions = int(NameTable::Competitions);
    QTest::newRow("new name") << teams << "Inter" << true << "" << qint64(0);
    QTest::newRow("existing name") << teams << "Slovan" << true << "" << qint64(1);
    QTest::newRow("differs in case only") << teams << "SLOVAN" << true << "" << qint64(1);
    // SQLite's built-in NOCASE folds ASCII letters alone and would miss this pair, because Š and š
    // differ. The count of 1 needs a comparison that knows Slovak letters.
    QTest::newRow("Slovak letters in another case") << teams << "šTART" << true << "" << qint64(1);
    QTest::newRow("accent makes it another name") << teams << "Start" << true << "" << qint64(0);
    // The name is compared as typed, without trimming, so "Slovan " and "Slovan" can stand side by
    // side.
    QTest::newRow("trailing blank makes it another name") << teams << "Slovan " << true << "" << qint64(0);
    // The name holds both kinds of quote. Pasted into the statement text it would end the literal
    // early.
    QTest::newRow("quote and apostrophe") << teams << "Tím \"A\" d'Or" << true << "" << qint64(1);
    // The record's own row must not count against it, or saving without touching the name would be
    // refused.
    QTest::newRow("rename to own name") << teams << "Slovan" << false << "Slovan" << qint64(0);
    QTest::newRow("recase own name") << teams << "SLOVAN" << false << "Slovan" << qint64(0);
    // Leaving out the own name does not hide other records: Slovan is being edited, and the stored
    // Štart still counts as 1.
    QTest::newRow("rename to another team") << teams << "Štart" << false << "Slovan" << qint64(1);
    QTest::newRow("competition exists") << competitions << "liga" << true << "" << qint64(1);
    // Slovan exists among the teams, yet the answer is 0, because just the table asked for is
    // searched.
    QTest::newRow("team name is no competition") << competitions << "Slovan" << true << "" << qint64(0);
    QTest::newRow("competition keeps its name") << competitions << "Liga" << false << "Liga" << qint64(0);
}

void TestEditorData::sameName()
{
    QFETCH(int, table);
    QFETCH(QString, name);
    QFETCH(bool, isNew);
    QFETCH(QString, loaded);
    QFETCH(qint64, expected);
    // The insert helpers are static and are not handed the folder. It has to be a named local, so
    // that it lives until the test ends.
    TestFolder folder;
    const qint64 slovan = TestFolder::insertTeam(QStringLiteral("Slovan"));
    TestFolder::insertTeam(QStringLiteral("Štart"));
    TestFolder::insertTeam(QStringLiteral("Tím \"A\" d'Or"));
    TestFolder::insertCompetition(QStringLiteral("Liga"), {slovan});
    QCOMPARE(countSameName(dm->Work2, NameTable(table), name, isNew, loaded), expected);
}

void TestEditorData::teamListsInSlovakOrder()
{
    // The teams go in as Cífer, Chtelnica, Čierna Voda, hlohovec, which differs from the order
    // expected below. Byte order would differ too, with Chtelnica first and Čierna Voda last.
    TestFolder folder;
    const qint64 c = TestFolder::insertTeam(QStringLiteral("Cífer"));
    const qint64 ch = TestFolder::insertTeam(QStringLiteral("Chtelnica"));
    const qint64 cz = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
    const qint64 h = TestFolder::insertTeam(QStringLiteral("hlohovec"));
    const qint64 competition = TestFolder::insertCompetition(QStringLiteral("Liga"), {ch, c});

    auto names = [](const QList<Team>& teams) {
        QStringList list;
        for (const Team& t : teams)
            list.append(t.name);
        return list;
    };
    // Slovak order: C, Č, H, CH.
    QCOMPARE(names(allTeams(dm->Work2)), QStringList({"Cífer", "Čierna Voda", "hlohovec", "Chtelnica"}));
    // With true the function lists the members of the competition, with false the teams outside
    // it. Both halves must follow the Slovak order, although the members were handed over as
    // Chtelnica, Cífer.
    const QList<Team> members = competitionTeams(dm->Work2, competition, true);
    QCOMPARE(names(members), QStringList({"Cífer", "Chtelnica"}));
    // The ids are checked beside the names, since sorting names without moving their ids along
    // would attach a team to the wrong record.
    QCOMPARE(members.at(1).id, ch);
    const QList<Team> others = competitionTeams(dm->Work2, competition, false);
    QCOMPARE(names(others), QStringList({"Čierna Voda", "hlohovec"}));
    QCOMPARE(others.at(0).id, cz);
    QCOMPARE(others.at(1).id, h);

    // Names the collation holds equal (letter case, the same name twice) stand by their
    // number, as the statement's own order has them.
    for (const char* name :
         {"ŠK Žilina", "šk žilina", "Cífer", "ŠK ŽILINA", "Ábelová", "Abelova", "Ôbrovo", "Obrovo",
          "Ďurkovce", "Durkovce", "chtelnica", "Hurbanovo", "Ľubotice", "Lubotice"})
        TestFolder::insertTeam(QString::fromUtf8(name));
    Query q(dm->ADOConnection1);
    // A collation name cannot be bound as a parameter, so it is put into the text from the
    // constant.
    q.setSql(QStringLiteral("SELECT ID_MUZSTVO FROM MUZSTVA ORDER BY NAZOV COLLATE %1, ID_MUZSTVO")
                 .arg(QLatin1String(kSlovakCollation)));
    q.open();
    QList<qint64> byStatement;
    for (q.first(); !q.eof(); q.next())
        byStatement.append(q.asInteger(QStringLiteral("ID_MUZSTVO")));
    q.close();
    // Ids are collected, not names: the two teams called Cífer would look the same in either
    // order.
    QList<qint64> byEditor;
    for (const Team& t : allTeams(dm->Work2))
        byEditor.append(t.id);
    QCOMPARE(byEditor, byStatement);
}

void TestEditorData::competitionSaveKeepsDeductions()
{
    TestFolder folder;
    const qint64 a = TestFolder::insertTeam(QStringLiteral("A"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
    const qint64 c = TestFolder::insertTeam(QStringLiteral("C"));
    const qint64 d = TestFolder::insertTeam(QStringLiteral("D"));
    const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b, c});
    const qint64 other = TestFolder::insertCompetition(QStringLiteral("Pohár"), {a, b});
    // The five memberships get a value other than 0, so a row that was deleted and inserted again
    // would give itself away.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 3"));
    // A membership of a team that was deleted since.
    TestFolder::exec(
        QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ,ID_MUZSTVO,KOREKCIA) VALUES (?,999,5)"), {liga});

    // A stays, B goes, C stays, D is new.
    QCOMPARE(saveCompetition(dm->Work2, dm->Work3, false, liga, 1, QStringLiteral("Liga 2"), 3, {c, d, a}).id,
             liga);

    Query q(dm->ADOConnection1);
    q.setSql(QStringLiteral(
        "SELECT ID_MUZSTVO, KOREKCIA FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? ORDER BY ID_MUZSTVO"));
    q.setParams({liga});
    q.open();
    QList<std::pair<qint64, qint64>> rows;
    for (q.first(); !q.eof(); q.next())
        rows.append({q.asInteger("ID_MUZSTVO"), q.asInteger("KOREKCIA")});
    // A and C keep their 3, and D starts at 0. B is gone, and so is the row for team 999, which
    // was not among the chosen teams either.
    QCOMPARE(rows, (QList<std::pair<qint64, qint64>>{{a, 3}, {c, 3}, {d, 0}}));
    QCOMPARE(EditorFixture::scalar("SELECT NAZOV || '/' || POCET FROM SUTAZ WHERE ID_SUTAZ = ?", {liga})
                 .toString(),
             QStringLiteral("Liga 2/3"));
    // The other competition is untouched.
    QCOMPARE(
        EditorFixture::scalar("SELECT SUM(KOREKCIA) FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?", {other}).toInt(),
        6);

    // A new competition gets fresh rows in the order chosen.
    const qint64 added =
        saveCompetition(dm->Work2, dm->Work3, true, 0, 0, QStringLiteral("Nová"), 2, {d, b}).id;
    // The id passed in for a new competition is 0. The one returned belongs to the row just
    // created and lies above the existing ones.
    QVERIFY(added > other);
    // Sorting by rowid shows the order of insertion: D comes before B as chosen, although B is the
    // older team.
    QCOMPARE(EditorFixture::scalar("SELECT GROUP_CONCAT(ID_MUZSTVO || ':' || KOREKCIA) FROM "
                                   "(SELECT * FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? ORDER BY rowid)",
                                   {added})
                 .toString(),
             QStringLiteral("%1:0,%2:0").arg(d).arg(b));
}

// Each row names one operation on one table that is made to fail, so the save is broken off at
// different steps.
void TestEditorData::competitionSaveIsAllOrNothing_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("table");
    QTest::newRow("add: member insert refused") << true << "INSERT"
                                                << "SUTAZ_MUZSTVA";
    QTest::newRow("add: competition insert refused") << true << "INSERT"
                                                     << "SUTAZ";
    QTest::newRow("change: member insert refused") << false << "INSERT"
                                                   << "SUTAZ_MUZSTVA";
    QTest::newRow("change: member delete refused") << false << "DELETE"
                                                   << "SUTAZ_MUZSTVA";
    QTest::newRow("change: rename refused") << false << "UPDATE"
                                            << "SUTAZ";
}

void TestEditorData::competitionSaveIsAllOrNothing()
{
    QFETCH(bool, isNew);
    QFETCH(QString, what);
    QFETCH(QString, table);
    TestFolder folder;
    const qint64 a = TestFolder::insertTeam(QStringLiteral("A"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
    const qint64 c = TestFolder::insertTeam(QStringLiteral("C"));
    const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
    // With 2 in both memberships, the snapshot also shows a correction that was lost on the way.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 2"));
    // Both tables are squeezed into one string. If Liga has id 1 and the teams 1 and 2, it reads
    // 1Liga2|1-1-2,1-2-2. Both tables need rows, because || gives NULL as soon as one side is
    // NULL.
    const QString before =
        EditorFixture::scalar(
            "SELECT (SELECT GROUP_CONCAT(ID_SUTAZ || NAZOV || POCET) FROM SUTAZ) || '|' || "
            "(SELECT GROUP_CONCAT(ID_SUTAZ || '-' || ID_MUZSTVO || '-' || KOREKCIA) FROM SUTAZ_MUZSTVA)")
            .toString();
    // The refusal comes after the fixture and the snapshot, otherwise the fixture's own inserts
    // and updates would be stopped by it.
    EditorFixture::refuse(what, table);

    // Going from {a, b} to {a, c} under a new name makes a change delete B, insert C and update
    // the competition, so whichever statement is refused is really reached.
    QVERIFY_THROWS_EXCEPTION(std::exception, saveCompetition(dm->Work2, dm->Work3, isNew, isNew ? 0 : liga, 1,
                                                             QStringLiteral("Iná"), 2, {a, c}));

    const QString after =
        EditorFixture::scalar(
            "SELECT (SELECT GROUP_CONCAT(ID_SUTAZ || NAZOV || POCET) FROM SUTAZ) || '|' || "
            "(SELECT GROUP_CONCAT(ID_SUTAZ || '-' || ID_MUZSTVO || '-' || KOREKCIA) FROM SUTAZ_MUZSTVA)")
            .toString();
    QCOMPARE(after, before);
    // The connection is usable again: no transaction was left open.
    TestFolder::insertTeam(QStringLiteral("D"));
}

void TestEditorData::matchValuesAreStoredAsTyped()
{
    TestFolder folder;
    const qint64 a = TestFolder::insertTeam(QStringLiteral("A"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
    const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
    const qint64 other = TestFolder::insertCompetition(QStringLiteral("Iná"), {a, b});

    // The values are unlikely ones on purpose: 999 goals and a set flag must reach the row without
    // being limited or altered.
    Match m{QDate(2024, 3, 9), a, b, 999, 0, true};
    const qint64 id = insertMatch(dm->Work2, liga, m).id;
    QCOMPARE(id, dm->ADOConnection1.lastInsertId());
    // typeof() tells an integer 1 from a text, which the joined string alone would not show. A
    // NULL in one of the columns would turn the result into NULL.
    const QString row =
        "SELECT ID_SUTAZ || '|' || DATUM || '|' || HOME || '|' || AWAY || '|' || HOME_GOAL || '|' "
        "|| AWAY_GOAL || '|' || KONTUMACIA || '|' || typeof(KONTUMACIA) FROM VYSLEDKY WHERE ID = ?";
    QCOMPARE(EditorFixture::scalar(row, {id}).toString(),
             QStringLiteral("%1|2024-03-09|%2|%3|999|0|1|integer").arg(liga).arg(a).arg(b));

    // A change writes everything but the competition.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET ID_SUTAZ = ? WHERE ID = ?"), {other, id});
    // Every value differs from the inserted one, teams and goals included, so a column left out of
    // the update would show. The competition was moved to the other one just before and has to
    // stay there.
    QVERIFY(updateMatch(dm->Work2, id, Match{QDate(2023, 12, 31), b, a, 1, 2, false}, 1).saved());
    QCOMPARE(EditorFixture::scalar(row, {id}).toString(),
             QStringLiteral("%1|2023-12-31|%2|%3|1|2|0|integer").arg(other).arg(b).arg(a));
}

void TestEditorData::correctionTouchesOneRow()
{
    TestFolder folder;
    const qint64 a = TestFolder::insertTeam(QStringLiteral("A"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
    const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
    const qint64 other = TestFolder::insertCompetition(QStringLiteral("Iná"), {a, b});
    // A plays in both competitions, so the row is found by team and competition together. By the
    // team alone, its row in the other competition would become 4 as well.
    QVERIFY(updateCorrection(dm->Work2, a, liga, 4, 1).saved());
    QCOMPARE(
        EditorFixture::scalar("SELECT GROUP_CONCAT(ID_SUTAZ || '-' || ID_MUZSTVO || '-' || KOREKCIA) FROM "
                              "(SELECT * FROM SUTAZ_MUZSTVA ORDER BY ID_SUTAZ, ID_MUZSTVO)")
            .toString(),
        QStringLiteral("%1-%2-4,%1-%3-0,%4-%2-0,%4-%3-0").arg(liga).arg(a).arg(b).arg(other));
}

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// at its end.
QTEST_MAIN(TestEditorData)
#include "test_editors_data.moc"
