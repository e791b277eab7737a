// Rights per competition, enforced by the server: each role against each action on its own and a
// foreign competition, through the program's core and through SQL sent by hand as that login.
// Needs the cluster of scripts/with-server.sh.
#include "core/planning/Demo.h"
#include "core/records/EditorData.h"
#include "core/records/RecordVersion.h"
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/store/SchemaVersions.h"
#include "core/store/ServerStore.h"
#include "core/store/StageStore.h"
#include "core/util/Error.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QtTest>
#include <libpq-fe.h>

#include <functional>

using namespace EditorData;

namespace {

// Logins are the cluster's: one of each kind for this test run.
QString login(const QString& kind)
{
    // The process id keeps two runs on one cluster apart, since PostgreSQL roles belong to the
    // whole cluster: in process 4711 the kind editor becomes ligovka_prava_4711_editor. The name
    // has only lower-case letters, digits and underscores, so it can stand unquoted in CREATE ROLE
    // and in a connection string.
    return QStringLiteral("ligovka_prava_%1_%2").arg(QCoreApplication::applicationPid()).arg(kind);
}

// These are suffixes for login(). editor and editor_all are created alike and both get
// Role::Editor; only the competition list that grantAll hands over tells them apart.
const QStringList kKinds{QStringLiteral("admin"), QStringLiteral("editor"), QStringLiteral("editor_all"),
                         QStringLiteral("reader")};

// A league of two competitions, each with two teams and two matches: one set of records for
// the core's attempt, one for the hand-written statement's.
struct League
{
    // Members are initialised in the order they are declared, so the teams must come first, then
    // the competitions that list them, then the matches that need both. The helpers take no
    // connection, so a TestFolder has to exist before a League is built.
    qint64 teams[4] = {
        TestFolder::insertTeam(QStringLiteral("Lúčky")), TestFolder::insertTeam(QStringLiteral("Čierna")),
        TestFolder::insertTeam(QStringLiteral("Ďurkovce")), TestFolder::insertTeam(QStringLiteral("Šaľa"))};
    // The two competitions share no team, so a change to one team's membership or match never
    // shows up in the other competition's probes.
    qint64 own = TestFolder::insertCompetition(QStringLiteral("Vlastná liga"), {teams[0], teams[1]});
    qint64 foreign = TestFolder::insertCompetition(QStringLiteral("Cudzia liga"), {teams[2], teams[3]});
    // The first index is the competition (0 own, 1 foreign), the second the path. The home goals
    // are 1, 2, 0 and 3, none of them the 9 that the result action writes, so a change done there
    // always alters the probe.
    qint64 matches[2][2] = {
        {TestFolder::insertMatch(own, QStringLiteral("2026-08-02"), teams[0], teams[1], 1, 0),
         TestFolder::insertMatch(own, QStringLiteral("2026-08-09"), teams[1], teams[0], 2, 2)},
        {TestFolder::insertMatch(foreign, QStringLiteral("2026-08-02"), teams[2], teams[3], 0, 0),
         TestFolder::insertMatch(foreign, QStringLiteral("2026-08-09"), teams[3], teams[2], 3, 1)},
    };
};

// Where one attempt acts: the competition, its match and member team for that path (0 the core, 1 SQL).
struct Target
{
    qint64 competition;
    // The core and the hand-typed statement get different matches, so a match deleted by the first
    // is not missing for the second.
    qint64 match;
    qint64 team;
    qint64 otherTeam;
};

// team is always the home side of the chosen match. For the foreign competition and path 1, c is
// 1, which gives matches[1][1], teams[3] and teams[2], the same pairing the fixture inserted. For
// the own one and path 0 it gives matches[0][0], teams[0] and teams[1].
Target target(const League& l, bool own, int path)
{
    const int c = own ? 0 : 1;
    return {own ? l.own : l.foreign, l.matches[c][path], l.teams[2 * c + path], l.teams[2 * c + 1 - path]};
}

// One action: the core's call, the statement a user would type into psql, the check whose value
// changes when the action was done, and the right the program shows it under.
struct ActionCase
{
    // A plain return means the action was done, and a refusal must come out as an exception. Calls
    // that report through saved() or a row count therefore turn a miss into an AppError, with a
    // text that cannot be mistaken for the refusal of a right.
    std::function<void(Connection&, const Target&)> core;
    QString sql; // %1 competition, %2 match, %3 team, %4 the other team
    // Takes the same placeholders as sql. Only its difference before and after an attempt counts,
    // so both attempts must leave a value that was not there before.
    QString probe;
    Action right;
};

// Names are matched one by one and whatever is left over is taken as "change history". A new
// action needs its own branch before that last return, as well as its name and its expected rights
// in rightsTable_data.
ActionCase actionCase(const QString& name)
{
    if (name == QLatin1String("result"))
        return {[](Connection& c, const Target& t) {
                    Query q(c);
                    // The date is the one the path 0 matches already have, so of the match's data
                    // only the score changes.
                    const SaveOutcome o = updateMatch(
                        q, t.match, Match{QDate(2026, 8, 2), t.team, t.otherTeam, 9, 9, false}, 1);
                    if (!o.saved())
                        throw AppError(QStringLiteral("refused as a conflict"));
                },
                QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 9 WHERE ID = %2"),
                QStringLiteral("SELECT HOME_GOAL FROM VYSLEDKY WHERE ID = %2"), Action::Result};
    if (name == QLatin1String("deduction"))
        return {
            // Both attempts write 4 and both are still noticed, because target() gives the two
            // paths different teams of the competition and so different rows.
            [](Connection& c, const Target& t) {
                Query q(c);
                if (!updateCorrection(q, t.team, t.competition, 4, 1).saved())
                    throw AppError(QStringLiteral("refused as a conflict"));
            },
            QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 4 WHERE ID_SUTAZ = %1 AND ID_MUZSTVO = %3"),
            QStringLiteral("SELECT KOREKCIA FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = %1 AND ID_MUZSTVO = %3"),
            Action::Deduction};
    // The probe counts the competition's matches. When the role allows it, the own competition
    // goes from 2 to 3 with the core's insert and from 3 to 4 with the typed one, each measured
    // against its own baseline.
    if (name == QLatin1String("fixture"))
        return {[](Connection& c, const Target& t) {
                    Query q(c);
                    insertMatch(q, t.competition, Match{QDate(2027, 3, 7), t.team, t.otherTeam, 0, 0, false});
                },
                QStringLiteral(
                    "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY) VALUES (%1, '2027-03-14', %3, %4)"),
                QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = %1"), Action::Fixtures};
    if (name == QLatin1String("delete match"))
        return {[](Connection& c, const Target& t) {
                    // The probe for this match falls from 1 to 0. The typed statement deletes the
                    // competition's other match, and the number its function returns is what
                    // byHand reads as success.
                    if (!deleteChecked(c, RecordKey::match(t.match), 1).saved())
                        throw AppError(QStringLiteral("refused as a conflict"));
                },
                // Through the server's function: no officer but an admin may DELETE from the table.
                QStringLiteral("SELECT ZMAZ_ZAPAS(%2, 1)"),
                QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID = %2"), Action::Fixtures};
    // A team belongs to no competition, so the target goes unused and the probe counts the whole
    // table, which grows by one for each attempt that passes.
    if (name == QLatin1String("add team"))
        return {[](Connection& c, const Target&) {
                    Query q(c);
                    insertTeam(q, QStringLiteral("Nové mužstvo"));
                },
                QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('Ručne pridané')"),
                QStringLiteral("SELECT COUNT(*) FROM MUZSTVA"), Action::AddTeam};
    if (name == QLatin1String("change competition"))
        return {[](Connection& c, const Target& t) {
                    // Both queries work on the officer's connection, so the whole save runs under
                    // his rights. The team list repeats the two members the competition already
                    // has, which leaves the new name as the change to look for.
                    Query work2(c);
                    Query work3(c);
                    const CompetitionSave s =
                        saveCompetition(work2, work3, false, t.competition, 1, QStringLiteral("Premenovaná"),
                                        2, {t.team, t.otherTeam});
                    if (!s.outcome.saved())
                        throw AppError(QStringLiteral("refused as a conflict"));
                },
                QStringLiteral("UPDATE SUTAZ SET NAZOV = 'Ručne premenovaná' WHERE ID_SUTAZ = %1"),
                QStringLiteral("SELECT NAZOV FROM SUTAZ WHERE ID_SUTAZ = %1"), Action::ChangeCompetition};
    // Both attempts hit the same server-wide settings, so they must write different values: the
    // core sets W to 5 and the statement sets 7. With 5 twice the second probe would see no change
    // and the row would fail for an admin.
    if (name == QLatin1String("change points"))
        return {[](Connection& c, const Target&) {
                    Query q(c);
                    Scoring points;
                    points.W = 5;
                    LeagueStore(q).saveServerPoints(points);
                },
                QStringLiteral("UPDATE NASTAVENIE SET W = 7, PLUSMINUS = false"),
                QStringLiteral("SELECT W || ' ' || PLUSMINUS FROM NASTAVENIE"), Action::ChangePoints};
    // No role may do this, so the expected outcome is a refusal in each row of the table. A DELETE
    // that ran but matched nothing would throw "nothing deleted", which is not the text
    // rightsTable wants: the server has to refuse the statement outright.
    if (name == QLatin1String("delete history"))
        return {[](Connection& c, const Target& t) {
                    c.execute(QStringLiteral("DELETE FROM HISTORIA WHERE ID_SUTAZ = ?"), {t.competition});
                    if (c.lastChanges() == 0)
                        throw AppError(QStringLiteral("nothing deleted"));
                },
                QStringLiteral("DELETE FROM HISTORIA WHERE ID_SUTAZ = %1"),
                QStringLiteral("SELECT COUNT(*) FROM HISTORIA WHERE ID_SUTAZ = %1"), Action::ChangeHistory};
    // change history
    return {
        [](Connection& c, const Target& t) {
            // As with deleting, an UPDATE that quietly touches no row is turned into an error with
            // another text, so it cannot pass for a refused right. The probe counts both names,
            // the one written here and the one typed by hand.
            c.execute(QStringLiteral("UPDATE HISTORIA SET KTO = 'niekto iný' WHERE ID_SUTAZ = ?"),
                      {t.competition});
            if (c.lastChanges() == 0)
                throw AppError(QStringLiteral("nothing changed"));
        },
        QStringLiteral("UPDATE HISTORIA SET KTO = 'ruka' WHERE ID_SUTAZ = %1"),
        QStringLiteral("SELECT COUNT(*) FROM HISTORIA WHERE ID_SUTAZ = %1 AND KTO IN ('ruka', 'niekto iný')"),
        Action::ChangeHistory};
}

// Each marker is replaced by its own number. QString::arg would fill the lowest marker present
// instead: in "WHERE ID = %2" the first arg, the competition, would land where the match belongs.
// The inserted numbers contain no percent sign, so no replacement is read again by the next.
QString filled(const QString& sql, const Target& t)
{
    return QString(sql)
        .replace(QStringLiteral("%1"), QString::number(t.competition))
        .replace(QStringLiteral("%2"), QString::number(t.match))
        .replace(QStringLiteral("%3"), QString::number(t.team))
        .replace(QStringLiteral("%4"), QString::number(t.otherTeam));
}

// Reads through the program's own connection and not the officer's. The answer thus does not
// depend on what the tested login may see, and it shows only what that login has committed.
QString probe(const QString& sql)
{
    Query q(dm->ADOConnection1);
    q.setSql(sql);
    q.open();
    return q.cellText(0, 0);
}

// A statement typed by hand as the login, through libpq alone. True when the server did
// something: it neither refused it nor found nothing it was allowed to touch (a function called
// by a SELECT says how many rows it changed).
bool byHand(const QString& conninfo, const QString& sql, QString& said)
{
    // PQconnectdb hands back an object even when the login fails, so PQfinish below runs on both
    // paths and the error text is read before it.
    PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
    bool done = false;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        // A SELECT counts as done only with exactly one row whose first column is above zero, so a
        // function that returns 0 changed rows means not done.
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            done = PQntuples(r) == 1 && QByteArray(PQgetvalue(r, 0, 0)).toLongLong() > 0;
        else
            done = PQresultStatus(r) == PGRES_COMMAND_OK && QByteArray(PQcmdTuples(r)).toLongLong() > 0;
        // Overwritten by each call. It stays empty when the server accepted the statement but
        // found no row to touch, which is how a caller tells that from a refusal.
        said = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    } else {
        said = QString::fromUtf8(PQerrorMessage(c));
    }
    PQfinish(c);
    return done;
}

// The rights the league gives each kind of login: the editor has the own competition only.
void grantAll(const League& l)
{
    // The rights go to the store that dm has open at this moment, so the caller must have built
    // its TestFolder and League already. For Role::Editor an empty competition list means all
    // competitions, not none: that is the whole difference between editor and editor_all.
    ServerRights::grant(dm->ADOConnection1, login(QStringLiteral("admin")), Role::Admin, {}, {});
    ServerRights::grant(dm->ADOConnection1, login(QStringLiteral("editor")), Role::Editor, {l.own}, {});
    ServerRights::grant(dm->ADOConnection1, login(QStringLiteral("editor_all")), Role::Editor, {}, {});
    ServerRights::grant(dm->ADOConnection1, login(QStringLiteral("reader")), Role::Reader, {}, {});
}

// Gives the folder's own connection string with only the user added. Connection::openServer and
// byHand both get this string, so the core's attempt and the typed one reach the same league as
// the same role.
QString as(const TestFolder& f, const QString& kind)
{
    return f.server() + QStringLiteral(" user=") + login(kind);
}

} // namespace

// Qt Test feeds each slot from the one named like it with _data, running it once per row. The
// roles made in initTestCase are the state shared by the tests; the stores, leagues and grants are
// built anew inside them.
class TestDataRights : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The cluster is this test's fixture: without it the test fails, it never skips.
        Connection c;
        // This login must be allowed to create roles. Roles are cluster-wide, so creating them
        // once is enough for the stores opened later; only their rights are granted per test.
        c.connectServer(TestFolder::testServer());
        // TestFolder objects made after this keep their store on the server. fileAllowsEverything
        // takes the variable away for its own duration and puts it back.
        qputenv("LIGOVKA_TEST_STORE", "server");
        // A process id can come round again, so a role left by an earlier run is dropped before it
        // is created. Both statements go out as one string, and arg fills both places of %1 with
        // the same login.
        for (const QString& kind : kKinds)
            c.execute(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN").arg(login(kind)));
    }

    void rightsTable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("allowed");
        // Seven actions run on the own and the foreign competition and two on the own only, which
        // makes 16 rows for a kind and 64 in all.
        for (const QString& kind : kKinds) {
            for (const char* action :
                 {"result", "deduction", "fixture", "delete match", "add team", "change competition",
                  "change points", "delete history", "change history"}) {
                for (bool own : {true, false}) {
                    const QString a = QLatin1String(action);
                    if ((a == QLatin1String("add team") || a == QLatin1String("change points")) && !own)
                        continue; // a team and the server's points belong to no competition
                    // What the federation asked for, row by row.
                    const bool allowed = [&] {
                        // The order of these checks matters. History comes first because even an
                        // admin may not touch it, and the admin must be passed before the limits
                        // below. What reaches the last line is result, deduction, fixture and
                        // delete match: an editor on a foreign fixture gets false there,
                        // editor_all gets true.
                        if (a.contains(QLatin1String("history")))
                            return false;
                        if (kind == QLatin1String("admin"))
                            return true;
                        if (kind == QLatin1String("reader"))
                            return false;
                        if (a == QLatin1String("add team"))
                            return true;
                        if (a == QLatin1String("change competition") || a == QLatin1String("change points"))
                            return false;
                        return own || kind == QLatin1String("editor_all");
                    }();
                    QTest::addRow("%s, %s, %s", qPrintable(kind), action, own ? "own" : "foreign")
                        << kind << a << own << allowed;
                }
            }
        }
    }

    // The core's call and the hand-typed statement both pass exactly where the role allows, the
    // record changes only then, and the program's own view of the rights agrees with the server.
    void rightsTable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(bool, own);
        QFETCH(bool, allowed);
        TestFolder folder;
        const League league;
        grantAll(league);
        const ActionCase a = actionCase(action);

        // Declared after the folder, so it is destroyed before it and does not outlive the store
        // it is connected to.
        Connection officer;
        QVERIFY_THROWS_NO_EXCEPTION(officer.openServer(as(folder, kind)));
        const Target core = target(league, own, 0);
        // Asks the program's own view before anything is tried. The reason from whyNot must be
        // empty exactly when the action is allowed, so the two answers cannot drift apart.
        QCOMPARE(currentRights(officer).allows(a.right, core.competition), allowed);
        QCOMPARE(currentRights(officer).whyNot(a.right, core.competition).isEmpty(), allowed);
        const QString before = probe(filled(a.probe, core));
        QString refusal;
        try {
            a.core(officer, core);
        } catch (const AppError& e) {
            refusal = e.message();
        }
        // The comparison works both ways: an allowed action that throws fails, and so does a
        // forbidden one that goes through without a word.
        QVERIFY2(refusal.isEmpty() == allowed, qPrintable(refusal));
        // A forbidden action must fail for want of the right. Stopping with "refused as a
        // conflict" or "nothing changed" would show that the server had let the statement in.
        if (!allowed)
            QCOMPARE(refusal, QStringLiteral("Na túto zmenu nemáte na serveri právo."));
        // This holds the error text against the stored data: a refusal that still left a change
        // fails here, and so does a success that stored nothing.
        QCOMPARE(probe(filled(a.probe, core)) != before, allowed);

        const Target sql = target(league, own, 1);
        // Taken anew after the core's attempt, because the team count, the competition's name and
        // the points are shared by both paths and may just have changed.
        const QString sqlBefore = probe(filled(a.probe, sql));
        QString said;
        QVERIFY2(byHand(as(folder, kind), filled(a.sql, sql), said) == allowed, qPrintable(said));
        QCOMPARE(probe(filled(a.probe, sql)) != sqlBefore, allowed);
    }

    void stagesFollowTheCompetition_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("allowed");
        // Four kinds on two competitions make eight rows. Only the editor's answer depends on
        // which competition it is.
        for (const QString& kind : kKinds)
            for (bool own : {true, false})
                QTest::addRow("%s, %s", qPrintable(kind), own ? "own" : "foreign")
                    << kind << own
                    << (kind == QLatin1String("admin") || kind == QLatin1String("editor_all") ||
                        (kind == QLatin1String("editor") && own));
    }

    // An editor's rights on a competition cover all its stages: he makes its stages and ties and
    // writes its matches' extra time and penalties, and those of no other competition.
    void stagesFollowTheCompetition()
    {
        QFETCH(QString, kind);
        QFETCH(bool, own);
        QFETCH(bool, allowed);
        TestFolder folder;
        const League league;
        grantAll(league);
        Connection officer;
        QVERIFY_THROWS_NO_EXCEPTION(officer.openServer(as(folder, kind)));
        const int competition = int(own ? league.own : league.foreign);
        // The second match of the competition, as index 1 of the pair: matches[0][1] for the own
        // one and matches[1][1] for the foreign one.
        const qint64 match = league.matches[own ? 0 : 1][1];
        // An empty text means the whole block ran through to the commit.
        const QString refusal = thrownMessage([&] {
            // All steps form one transaction. If one of them is refused, the exception leaves
            // before commit and nothing stays stored, which is why the probes below can expect a
            // plain 0.
            Transaction t(officer);
            Query q(officer);
            StageStore stages(q);
            StageRecord s;
            s.competition = competition;
            s.name = QStringLiteral("Play-off");
            s.kind = StageKind::Knockout;
            // The steps build on each other: the tie needs the id of its stage, and setting its
            // sides and placing the match need the id of the tie.
            s.id = stages.addStage(s);
            TieRecord tie;
            tie.stage = s.id;
            tie.label = QStringLiteral("F");
            const int id = stages.addTie(competition, tie);
            stages.setTieSides(id, league.teams[0], league.teams[1]);
            stages.placeMatch(match, s.id, 0, id);
            // The third number ends up in HOME_PK, where the last probe looks for the 4.
            stages.saveExtraTime(match, 3, 3, 4, 2);
            t.commit();
        });
        QVERIFY2(refusal.isEmpty() == allowed, qPrintable(refusal));
        // The league starts without ties, so the count is 1 when the block was committed and 0
        // when it was refused.
        QCOMPARE(probe(QStringLiteral("SELECT COUNT(*) FROM DVOJICA WHERE ID_SUTAZ = %1").arg(competition)),
                 QString::number(allowed ? 1 : 0));
        QCOMPARE(
            probe(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID = %1 AND HOME_PK = 4").arg(match)),
            QString::number(allowed ? 1 : 0));
    }

    void refusalNamesReadOrChange_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        const QString read = QStringLiteral("Na čítanie týchto údajov nemáte na serveri právo.");
        const QString change = QStringLiteral("Na túto zmenu nemáte na serveri právo.");
        QTest::newRow("read") << "SELECT * FROM ULOZENIA" << read;
        // The message must come out the same with line breaks and blanks in front and with
        // lower-case keywords.
        QTest::newRow("read after blanks") << "\n  select count(*) from ULOZENIA" << read;
        QTest::newRow("change") << "UPDATE MUZSTVA SET NAZOV = 'X'" << change;
        // This begins with SELECT but moves the counter, so the first word alone must not decide
        // which message is shown.
        QTest::newRow("counter set") << "SELECT setval(pg_get_serial_sequence('muzstva', 'id_muzstvo'), 99)"
                                     << change;
        // Locking rows needs more than the right to read them: PostgreSQL asks for a write
        // privilege on the table, so the refusal concerns a change although the statement only
        // selects.
        QTest::newRow("rows locked") << "SELECT ID FROM VYSLEDKY FOR UPDATE" << change;
    }

    // A right refused on a read is never called a refused change.
    void refusalNamesReadOrChange()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        TestFolder folder;
        const League league;
        grantAll(league);
        Connection reader;
        QVERIFY_THROWS_NO_EXCEPTION(reader.openServer(as(folder, QStringLiteral("reader"))));
        try {
            Query q(reader);
            q.setSql(sql);
            q.open();
            // Reached only when the server ran the statement. QFAIL records the failure and
            // returns from the test.
            QFAIL("the server did not refuse");
        } catch (const ServerRefused& e) {
            // Checks the kind of refusal as well as its text, so another server error cannot stand
            // in for a missing right.
            QVERIFY(e.noRight());
            QCOMPARE(e.message(), message);
        }
    }

    // A login's rights belong to one league: in another database or schema of the same cluster,
    // the editor of every competition of the first may not even read.
    void rightsStayInTheirLeague()
    {
        TestFolder first;
        const League league;
        // Must run before the second folder is built: from then on dm works on the second league,
        // and the grants would go there.
        grantAll(league);
        TestFolder second;
        const League other;
        // In the second league only the reader gets rights. editor_all stays without any there,
        // although the same login edits all of the first.
        ServerRights::grant(dm->ADOConnection1, login(QStringLiteral("reader")), Role::Reader, {}, {});
        QString said;
        // A false result alone could also mean that row security hid the match. The check of the
        // message that follows rules this out, because a hidden row leaves the text empty.
        QVERIFY(!byHand(
            as(second, QStringLiteral("editor_all")),
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 7 WHERE ID = %1").arg(other.matches[0][0]),
            said));
        // Refused outright: the schema itself is closed to him.
        QVERIFY2(!said.isEmpty(), "no refusal");
        // The fixture's first match ended 1:0, so an untouched row still reads 1.
        QCOMPARE(
            probe(QStringLiteral("SELECT HOME_GOAL FROM VYSLEDKY WHERE ID = %1").arg(other.matches[0][0])),
            QStringLiteral("1"));
        // The same login with the same kind of statement succeeds in the first league. This shows
        // that the refusal above came from the league and not from a login that could do nothing
        // at all.
        QVERIFY(byHand(
            as(first, QStringLiteral("editor_all")),
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 7 WHERE ID = %1").arg(league.matches[1][0]),
            said));
        // The reader of the second league reads there, and still changes nothing.
        Connection reader;
        QVERIFY_THROWS_NO_EXCEPTION(reader.openServer(as(second, QStringLiteral("reader"))));
        QCOMPARE(currentRights(reader).role, Role::Reader);
    }

    // Long database and schema names would be cut by the server to the same group names: two
    // leagues whose schemas differ only at the end still get roles of their own, each whole.
    void longNamesStayApart()
    {
        const QString base = TestFolder::newServerSchema();
        // The common part is 52 bytes long and each ending adds 4, so the schema names of 56 bytes
        // fit PostgreSQL's limit of 63. A longer name built from them would be cut there, and the
        // part that differs stands at the very end.
        const QString common = QStringLiteral("liga_okresneho_futbaloveho_zvazu_v_banskej_bystrici_");
        QStringList groups;
        for (const QString& end : {QStringLiteral("muzi"), QStringLiteral("zeny")}) {
            const QString schema = common + end;
            {
                // The block closes this connection once the schema exists; the next one is opened
                // with that schema as its search path.
                Connection c;
                c.connectServer(base);
                c.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
            }
            Connection league;
            // With the search path set in the connection string, the unqualified names used while
            // setting up the store resolve to this league's schema.
            league.connectServer(base + QStringLiteral(" options='-csearch_path=%1'").arg(schema));
            initServerDatabase(league, false);
            Query q(league);
            q.setSql(QStringLiteral("SELECT SKUPINA FROM ROLY ORDER BY ROLA"));
            q.open();
            for (; !q.eof(); q.next()) {
                const QString name = q.asString(QStringLiteral("SKUPINA"));
                // The limit counts bytes, not characters, hence the size of the UTF-8 form.
                QVERIFY2(name.toUtf8().size() <= 63, qPrintable(name));
                // The server shortens a name that is too long instead of rejecting it. Finding a
                // role under exactly the recorded name shows that nothing was cut off.
                QVERIFY2(ServerRights::loginExists(league, name), qPrintable(name));
                groups << name;
            }
        }
        // Two leagues with three groups each give six names. The set below must also hold six, so
        // no group is shared between the leagues.
        QCOMPARE(groups.size(), 6);
        QCOMPARE(QSet<QString>(groups.cbegin(), groups.cend()).size(), 6);
    }

    // An editor may not move a match of his competition into a foreign one, nor bring one over.
    void editorCannotMoveMatches()
    {
        TestFolder folder;
        const League league;
        grantAll(league);
        const QString editor = as(folder, QStringLiteral("editor"));
        QString said;
        // Moving a match out: the row is his before the change but would belong to the foreign
        // competition after it.
        QVERIFY(!byHand(editor,
                        QStringLiteral("UPDATE VYSLEDKY SET ID_SUTAZ = %1 WHERE ID = %2")
                            .arg(league.foreign)
                            .arg(league.matches[0][0]),
                        said));
        // Bringing one over is the reverse: the new row would be his, but the old one is not.
        QVERIFY(!byHand(editor,
                        QStringLiteral("UPDATE VYSLEDKY SET ID_SUTAZ = %1 WHERE ID = %2")
                            .arg(league.own)
                            .arg(league.matches[1][0]),
                        said));
        // The own competition started with two matches. One fewer would mean the first statement
        // got through, one more the second.
        QCOMPARE(probe(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = %1").arg(league.own)),
                 QStringLiteral("2"));
        // Nor grant himself another competition.
        QVERIFY(!byHand(editor,
                        QStringLiteral("INSERT INTO PRAVA (POUZIVATEL, ID_SUTAZ) VALUES (current_user, %1)")
                            .arg(league.foreign),
                        said));
    }

    // The history an editor's changes leave is written for him by the store, with his name.
    void historyNamesTheEditor()
    {
        TestFolder folder;
        const League league;
        grantAll(league);
        Connection officer;
        QVERIFY_THROWS_NO_EXCEPTION(officer.openServer(as(folder, QStringLiteral("editor"))));
        Query q(officer);
        QVERIFY(updateMatch(q, league.matches[0][0],
                            Match{QDate(2026, 8, 2), league.teams[0], league.teams[1], 5, 0, false}, 1)
                    .saved());
        // The condition on ZMENA picks the entry of the change and leaves out others about the
        // same match. KTO must hold the full role name that login() builds, not the bare kind.
        QCOMPARE(probe(QStringLiteral("SELECT KTO FROM HISTORIA WHERE TABULKA = 'VYSLEDKY' AND ZAZNAM = %1 "
                                      "AND ZMENA = 'zmena'")
                           .arg(league.matches[0][0])),
                 login(QStringLiteral("editor")));
    }

    // A server of the release before rights gains them when the program opens it.
    void upgradeBringsTheRights()
    {
        TestFolder folder;
        const League league;
        {
            Connection owner;
            owner.connectServer(folder.server());
            // Takes the store back to version 3 while the league's records stay. Triggers go
            // before the functions they call, and the version number is set last. Whatever a later
            // schema adds has to be dropped here too, or the store would claim version 3 and still
            // contain it.
            owner.execute(QStringLiteral(
                "DROP TRIGGER VYSLEDKY_ODKAZY ON VYSLEDKY;"
                "DROP TRIGGER SUTAZ_MUZSTVA_ODKAZY ON SUTAZ_MUZSTVA;"
                "DROP FUNCTION ODKAZY_KONTROLA(); DROP FUNCTION ZMAZ_ZAPAS(INTEGER, INTEGER);"
                "ALTER TABLE VYSLEDKY DROP CONSTRAINT VYSLEDKY_DVE_MUZSTVA,"
                " DROP CONSTRAINT VYSLEDKY_GOLY;"
                "DROP TRIGGER MUZSTVA_NAZOV ON MUZSTVA; DROP TRIGGER SUTAZ_NAZOV ON SUTAZ;"
                "DROP FUNCTION NAZOV_KONTROLA();"
                "DROP TABLE NASTAVENIE; DROP TABLE ULOZENIA; DROP TABLE PRAVA, ROLY CASCADE;"
                "DROP POLICY CITANIE ON VYSLEDKY; DROP POLICY SPRAVCA ON VYSLEDKY;"
                "DROP POLICY CITANIE ON SUTAZ_MUZSTVA; DROP POLICY SPRAVCA ON SUTAZ_MUZSTVA;"
                "ALTER TABLE VYSLEDKY DISABLE ROW LEVEL SECURITY;"
                "ALTER TABLE SUTAZ_MUZSTVA DISABLE ROW LEVEL SECURITY;"
                "DROP FUNCTION HISTORIA_OZNAM() CASCADE;"
                "ALTER TABLE SUTAZ DROP COLUMN SPORT, DROP COLUMN BODY, DROP COLUMN NAJVIAC_SETOV;"
                "ALTER TABLE VYSLEDKY DROP COLUMN ROZHODNUTIE, DROP COLUMN SETY;"
                "DROP TABLE FAZA, SKUPINA, SKUPINA_MUZSTVA, DVOJICA;"
                "ALTER TABLE VYSLEDKY DROP COLUMN ID_FAZA, DROP COLUMN ID_SKUPINA, DROP COLUMN "
                "ID_DVOJICA, DROP COLUMN HOME_GOAL_PP, DROP COLUMN AWAY_GOAL_PP, DROP COLUMN "
                "HOME_PK, DROP COLUMN AWAY_PK; UPDATE VERZIA SET CISLO = 3"));
        }
        // The old object's connection was opened before the store was taken back, so a new one is
        // made to open the store as the program would at its start. grantAll and probe use the
        // global dm and work through the new connection from here on.
        delete dm;
        dm = new Tdm;
        QVERIFY_THROWS_NO_EXCEPTION(dm->ADOConnection1.openServer(folder.server()));
        // The open itself must have raised the store from 3 to the program's current version.
        QCOMPARE(schemaVersion(dm->ADOConnection1), currentSchemaVersion());
        // Granted only now, because the tables ROLY and PRAVA were dropped above and return with
        // the upgrade.
        grantAll(league);
        QString said;
        const QString editor = as(folder, QStringLiteral("editor"));
        // The two statements belong together. The foreign match refused and the own one accepted
        // show that rights work by competition again, and that the table is neither open to all
        // nor closed to all.
        QVERIFY(!byHand(
            editor,
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 7 WHERE ID = %1").arg(league.matches[1][0]),
            said));
        QVERIFY(byHand(
            editor,
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 7 WHERE ID = %1").arg(league.matches[0][0]),
            said));
    }

    // No officer but an admin holds a right that locks a whole table beyond what his own writes
    // take: LOCK TABLE in a mode that stops others' saves (or, ACCESS EXCLUSIVE, their reads) is
    // refused, and so is an editor's DELETE, which would allow it.
    void onlyAnAdminLocksATable()
    {
        TestFolder folder;
        const League league;
        grantAll(league);
        // Each attempt has its own connection, so a lock that was granted ends when the guard
        // closes it and the transaction is rolled back. Nothing carries over to the next table or
        // mode.
        const auto lockRefused = [&folder](const QString& kind, const QString& sql) {
            PGconn* c = PQconnectdb(as(folder, kind).toUtf8().constData());
            const auto done = qScopeGuard([c] { PQfinish(c); });
            // A failed login yields no SQLSTATE and would count as "not refused", so the admin's
            // checks would pass without testing anything. It therefore ends the run at once.
            if (PQstatus(c) != CONNECTION_OK)
                qFatal("%s cannot log in: %s", qPrintable(kind), PQerrorMessage(c));
            // LOCK TABLE is accepted only inside a transaction block, hence the BEGIN in front.
            // PQexec returns the result of the last command it ran, which is the lock, or the
            // delete further down.
            PGresult* r = PQexec(c, ("BEGIN; " + sql).toUtf8().constData());
            // The code is copied into the byte array before PQclear frees the result. It is empty
            // when the command succeeded, and 42501 is the standard SQLSTATE for insufficient
            // privilege, so other errors do not count as a refusal.
            const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            PQclear(r);
            return state == "42501";
        };
        // Nine tables in three modes for three kinds of login make 81 locks that must be refused.
        for (const char* table : {"MUZSTVA", "SUTAZ", "SUTAZ_MUZSTVA", "VYSLEDKY", "HISTORIA", "VERZIA",
                                  "ROLY", "PRAVA", "ULOZENIA"}) {
            for (const char* mode : {"SHARE", "EXCLUSIVE", "ACCESS EXCLUSIVE"}) {
                const QString lock =
                    QStringLiteral("LOCK TABLE %1 IN %2 MODE").arg(QLatin1String(table), QLatin1String(mode));
                for (const char* kind : {"editor", "editor_all", "reader"})
                    QVERIFY2(lockRefused(QLatin1String(kind), lock),
                             qPrintable(QLatin1String(kind) + ": " + lock));
                // qstrcmp returns 0 for equal texts, so the condition holds only for tables other
                // than the five named: MUZSTVA, SUTAZ, SUTAZ_MUZSTVA and VYSLEDKY. Those the admin
                // must be able to lock; for the other five nothing is required of him here.
                if (qstrcmp(table, "HISTORIA") && qstrcmp(table, "VERZIA") && qstrcmp(table, "ROLY") &&
                    qstrcmp(table, "PRAVA") && qstrcmp(table, "ULOZENIA"))
                    QVERIFY2(!lockRefused(QStringLiteral("admin"), lock), qPrintable(lock));
            }
        }
        // The refusal must be a missing privilege on the table. Row security alone would let the
        // statement run and delete no rows, which would not give the code looked for.
        QVERIFY(lockRefused(QStringLiteral("editor_all"),
                            QStringLiteral("DELETE FROM VYSLEDKY WHERE ID = %1").arg(league.matches[0][0])));
        QCOMPARE(probe(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY")), QStringLiteral("4"));
    }

    void lockWaitEnds_data()
    {
        QTest::addColumn<QString>("held"); // run by an admin in a transaction left open; %1 the match
        QTest::newRow("a table locked by hand") << "LOCK TABLE VYSLEDKY IN ACCESS EXCLUSIVE MODE";
        QTest::newRow("a row being saved") << "UPDATE VYSLEDKY SET HOME_GOAL = 5 WHERE ID = %1";
    }

    // A save that waits for a lock another connection holds gives up after a few seconds and says
    // so in Slovak; nothing of it is stored, and the same save goes through once the lock is gone.
    void lockWaitEnds()
    {
        QFETCH(QString, held);
        TestFolder folder;
        const League league;
        grantAll(league);
        const qint64 match = league.matches[0][0];
        // The holder is an admin because the first row locks a whole table, which the other kinds
        // may not do. It uses libpq directly, so its transaction stays open while the program's
        // connection waits.
        PGconn* holder = PQconnectdb(as(folder, QStringLiteral("admin")).toUtf8().constData());
        // A failed check returns early from the test; the guard then still closes the holder and
        // lets its lock go.
        const auto done = qScopeGuard([holder] { PQfinish(holder); });
        QCOMPARE(PQstatus(holder), CONNECTION_OK);
        // Should the program wait for ever, the server still ends the holder's transaction.
        PGresult* r =
            PQexec(holder, QStringLiteral("SET idle_in_transaction_session_timeout = '60s'; BEGIN; %1")
                               .arg(QString(held).replace(QStringLiteral("%1"), QString::number(match)))
                               .toUtf8()
                               .constData());
        // The result belongs to the last command of the string, so this confirms that the lock or
        // the update went through and not merely the SET or the BEGIN.
        QCOMPARE(PQresultStatus(r), PGRES_COMMAND_OK);
        PQclear(r);

        Connection officer;
        QVERIFY_THROWS_NO_EXCEPTION(officer.openServer(as(folder, QStringLiteral("editor"))));
        const Match changed{QDate(2026, 8, 2), league.teams[0], league.teams[1], 7, 7, false};
        QString refusal;
        // The call is expected to come back by itself with an error, although the holder has not
        // let go yet.
        try {
            Query q(officer);
            updateMatch(q, match, changed, 1);
        } catch (const AppError& e) {
            refusal = e.message();
        }
        QVERIFY2(refusal.contains(QStringLiteral("čakal na záznamy, ktoré práve drží iné spojenie")),
                 qPrintable(refusal));
        // The message must also say that nothing was changed, so the user knows he can simply save
        // again.
        QVERIFY2(refusal.contains(QStringLiteral("nič sa nezmenilo")), qPrintable(refusal));
        // Frees the lock and throws away the holder's goal of 5. The match is then as it was
        // inserted, so the second save can pass the same values as the first.
        r = PQexec(holder, "ROLLBACK");
        PQclear(r);
        // A new query on the same connection: after the refused save the officer must be able to
        // go on without logging in again.
        Query q(officer);
        QVERIFY(updateMatch(q, match, changed, 1).saved());
        // Here 7 is the officer's own save; 1 would be the fixture's value and 5 the holder's.
        QCOMPARE(probe(QStringLiteral("SELECT HOME_GOAL FROM VYSLEDKY WHERE ID = %1").arg(match)),
                 QStringLiteral("7"));
    }

    void unsoundRecordsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql"); // %1 own competition, %2 its match, %3 and %4 its teams
        QTest::addColumn<QString>("rule");
        // Six rules are tried as both kinds, which with the four admin rows below makes 16. The
        // editor acts on his own competition, so the refusal has to come from the rule and not
        // from his rights.
        for (const char* kind : {"admin", "editor"}) {
            QTest::addRow("%s: a team playing itself", kind)
                << kind
                << "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY) VALUES (%1, '2027-04-04', %3, %3)"
                << "mužstvo nemôže hrať samo so sebou";
            QTest::addRow("%s: a match changed to one", kind)
                << kind << "UPDATE VYSLEDKY SET AWAY = HOME WHERE ID = %2"
                << "mužstvo nemôže hrať samo so sebou";
            QTest::addRow("%s: negative goals", kind)
                << kind << "UPDATE VYSLEDKY SET AWAY_GOAL = -1 WHERE ID = %2"
                << "počet gólov nemôže byť záporný";
            QTest::addRow("%s: a team that is not there", kind)
                << kind
                << "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY) VALUES (%1, '2027-04-04', %3, 999999)"
                << "také mužstvo v databáze nie je";
            QTest::addRow("%s: a match moved to such a team", kind)
                << kind << "UPDATE VYSLEDKY SET HOME = 999999 WHERE ID = %2"
                << "také mužstvo v databáze nie je";
            // The invisible character is built by chr on the server, which keeps it readable in
            // this source.
            QTest::addRow("%s: a team named with a zero-width space", kind)
                << kind << "INSERT INTO MUZSTVA (NAZOV) VALUES ('Senec' || chr(8203))"
                << "názov mužstva nesmie obsahovať riadiace ani neviditeľné znaky";
        }
        // The remaining rows run as admin only. An editor may not rename a competition, for one,
        // so he would be stopped by his rights before the rule could be seen.
        QTest::newRow("admin: a competition that is not there")
            << "admin"
            << "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY) VALUES (999999, '2027-04-04', %3, %4)"
            << "taká súťaž v databáze nie je";
        QTest::newRow("admin: a team renamed with a soft hyphen")
            << "admin"
            << "UPDATE MUZSTVA SET NAZOV = 'Čier' || chr(173) || 'na Voda' WHERE ID_MUZSTVO = %3"
            << "názov mužstva nesmie obsahovať riadiace ani neviditeľné znaky";
        QTest::newRow("admin: a competition renamed with a control character")
            << "admin"
            << "UPDATE SUTAZ SET NAZOV = NAZOV || chr(7) WHERE ID_SUTAZ = %1"
            << "názov súťaže nesmie obsahovať riadiace ani neviditeľné znaky";
        QTest::newRow("admin: a member that is not there")
            << "admin"
            << "INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (%1, 999999)"
            << "také mužstvo v databáze nie je";
    }

    // The server keeps its records sound whatever an officer's client writes: each unsound change
    // is refused with its rule in Slovak, and nothing of it is stored.
    void unsoundRecordsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(QString, rule);
        TestFolder folder;
        const League league;
        grantAll(league);
        // A short fingerprint of the matches: an insert alters the count, a changed team or away
        // goal the sum. With team ids 1 to 4 the fixture gives 4:23, and an away goal of -1 in the
        // first match would give 4:22. COALESCE keeps a match without goals in the sum, where a
        // null would drop its teams as well.
        const QString before =
            probe(QStringLiteral("SELECT COUNT(*) || ':' || SUM(HOME + AWAY + COALESCE(AWAY_GOAL, 0)) "
                                 "FROM VYSLEDKY"));
        // The fingerprint above says nothing about membership, so the row that adds a member to a
        // competition is caught by this count.
        const QString members = probe(QStringLiteral("SELECT COUNT(*) FROM SUTAZ_MUZSTVA"));
        Connection officer;
        QVERIFY_THROWS_NO_EXCEPTION(officer.openServer(as(folder, kind)));
        // Always the own competition, where both kinds may act, so only the rule is left to refuse
        // the change.
        const Target t = target(league, true, 0);
        QString refusal;
        try {
            // Runs the raw statement through the program's connection, so the error arrives in the
            // program's wording and not as libpq's text.
            officer.execute(filled(sql, t));
        } catch (const AppError& e) {
            refusal = e.message();
        }
        // The whole sentence is compared, so the rule must appear alone between the fixed opening
        // and the full stop, with no other server text around it.
        QCOMPARE(refusal, QStringLiteral("Server zmenu odmietol: %1.").arg(rule));
        QCOMPARE(probe(QStringLiteral("SELECT COUNT(*) || ':' || SUM(HOME + AWAY + COALESCE(AWAY_GOAL, 0)) "
                                      "FROM VYSLEDKY")),
                 before);
        QCOMPARE(probe(QStringLiteral("SELECT COUNT(*) FROM SUTAZ_MUZSTVA")), members);
    }

    // On the file its one user may do everything the program does.
    void fileAllowsEverything()
    {
        // Must come before the folder is built, which then keeps its store in a file. The guard
        // puts the variable back even after a failed check, since other tests in this process rely
        // on it; the folder, declared later, is gone by then.
        qunsetenv("LIGOVKA_TEST_STORE");
        const auto back = qScopeGuard([] { qputenv("LIGOVKA_TEST_STORE", "server"); });
        TestFolder folder;
        const Rights r = currentRights(dm->ADOConnection1);
        QCOMPARE(r.role, Role::Admin);
        // The history action is not in this list, so nothing is claimed about it for the file. No
        // League is built here either: the competition number 1 is only a value to ask with.
        for (Action a : {Action::Result, Action::Deduction, Action::Fixtures, Action::AddTeam,
                         Action::ChangeTeam, Action::ChangeCompetition, Action::ChangePoints})
            QVERIFY(r.allows(a, 1));
    }
};

// Runs the tests with a QCoreApplication and no window system, so no display is needed.
QTEST_GUILESS_MAIN(TestDataRights)
#include "test_data_rights.moc"
