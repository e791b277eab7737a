// Data layer, password deciphering and the INI rules.
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "core/util/Password.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QCollator>
#include <QFile>
#include <QtTest>
#include <chrono>
#include <thread>

// Checks database access, date reading, score display, password deciphering and INI reading and
// writing against expected values. Tests that query through dm first create a TestFolder, and only
// then run SQL on dm->Work1, dm->Work2 or dm->ADOConnection1, so the order of those lines matters.
// Cases about a second copy of the program or about failed opening use a Connection of their own
// beside it. Qt Test runs a slot once per row of the table that its namesake ending in _data
// fills, and QFETCH picks the columns by name. Several checks depend on whether the tests run on a
// local file or on a server.
class TestData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cursorEndFlag();
    void rowsHandedOverAsRead();
    void parametersAreValuesNotSql();
    void lastInsertIdIsThisConnections();
    void deletedKeyIsNeverReused();
    void openFailures_data();
    void openFailures();
    void slovakCollation();
    void collationOrderIsTheCollators();
    void storedDates_data();
    void storedDates();
    void scoreDisplayRule_data();
    void scoreDisplayRule();
    void transactionRollsBack();
    void writerWaitsForAnotherCopy();
    void openingWaitsForAnotherCopy();

    void decodeVectors_data();
    void decodeVectors();
    void decodeRejectsBadBase64_data();
    void decodeRejectsBadBase64();
    void padWithZeros_data();
    void padWithZeros();
    void encipherRoundTrip();

    void iniReading_data();
    void iniReading();
    void iniWritingKeepsTheRest();
    void iniCreatesFileSectionKey();
    void iniWriteFailureKeepsFile();
};

void TestData::cursorEndFlag()
{
    TestFolder f;
    Query& q = dm->Work1;
    q.setSql(QStringLiteral("SELECT * FROM MUZSTVA"));
    q.open();
    QVERIFY(q.eof()); // an empty result is at its end at once
    q.first();
    QVERIFY(q.eof());
    q.next();
    QVERIFY(q.eof());

    TestFolder::insertTeam(QStringLiteral("A"));
    TestFolder::insertTeam(QStringLiteral("B"));
    // Runs the same SQL again without a new setSql and must now see the two inserted rows.
    // Reopening also puts the cursor back on row 0 and clears the end flag.
    q.open();
    QVERIFY(!q.eof());
    QCOMPARE(q.recNo(), 0);
    q.next();
    QCOMPARE(q.asString(QStringLiteral("nazov")), QStringLiteral("B")); // names ignore case
    QVERIFY(!q.eof());
    q.next(); // from the last row: stays there, end flag set
    QVERIFY(q.eof());
    QCOMPARE(q.recNo(), 1);
    QCOMPARE(q.asString(QStringLiteral("NAZOV")), QStringLiteral("B"));
    q.first();
    QVERIFY(!q.eof());
    QCOMPARE(q.recNo(), 0);
    QCOMPARE(q.recordCount(), 2);
    q.close();
    QVERIFY(!q.active());
    // Reading a field of a closed query must throw rather than give an empty text, which could be
    // mistaken for a stored value.
    QVERIFY_THROWS_EXCEPTION(AppError, q.asString(QStringLiteral("NAZOV")));
}

// A result read as it is stepped through, whole or a few rows at a time, is the result open()
// keeps, value for value; closing the query ends a reading under way.
void TestData::rowsHandedOverAsRead()
{
    TestFolder f;
    // Repeated names make rows that differ only in their key, so a row lost or handed over twice
    // shows up in the comparison.
    for (const char* name : {"Žilina", "Čadca", "Žilina", "Senec", "Ábelová", "Senec", "Brezno"})
        TestFolder::insertTeam(QString::fromUtf8(name));
    Query& q = dm->Work1;
    // The columns cover text, an integer, a NULL and a fraction, so the comparison also catches a
    // value that changes on its way to the sink.
    q.setSql(
        QStringLiteral("SELECT NAZOV, ID_MUZSTVO, NULL AS NIC, 2.5 AS POL FROM MUZSTVA ORDER BY ID_MUZSTVO"));
    q.open();
    QList<QVariantList> kept;
    // The kept rows are copied out before forEachRow, because afterwards the query holds none and
    // recordCount() is 0.
    for (int r = 0; r < q.recordCount(); ++r)
        kept.append({q.cell(r, 0), q.cell(r, 1), q.cell(r, 2), q.cell(r, 3)});
    QCOMPARE(kept.size(), 7);

    QList<QVariantList> handed;
    // The sink gets its row by reference and stores a copy, so the collected rows do not depend on
    // what happens to that row after the call.
    const Query::RowSink collect = [&handed](QVector<QVariant>& row) { handed.append(QVariantList(row)); };
    q.forEachRow(collect);
    QCOMPARE(handed, kept);
    QCOMPARE(q.recordCount(), 0);

    // The batch sizes are chosen around the 7 rows: 1 reads them singly, 3 leaves a last batch of
    // one, 7 meets the end exactly, and 100 asks for more than there are.
    for (int step : {1, 3, 7, 100}) {
        handed.clear();
        q.openStream();
        // Seven rows can give at most seven successful calls, even one row at a time. An eighth
        // fails the test instead of letting it loop for good.
        int calls = 0;
        while (q.readRows(step, collect))
            QVERIFY2(++calls <= 7, "the reading never ends");
        QCOMPARE(handed, kept);
        QVERIFY(!q.readRows(step, collect)); // nothing after the end
        QCOMPARE(handed.size(), 7);
    }

    handed.clear();
    q.openStream();
    // Closing after the first batch of two must make the next readRows return false and hand over
    // nothing, so exactly the first two kept rows remain.
    QVERIFY(q.readRows(2, collect));
    q.close();
    QVERIFY(!q.readRows(2, collect));
    QCOMPARE(handed, kept.mid(0, 2));
}

void TestData::parametersAreValuesNotSql()
{
    TestFolder f;
    // The quote and bracket would end a VALUES list if the text were pasted into the SQL, and the
    // rest would drop a table. The test passes when the name comes back unchanged and SUTAZ can
    // still be counted.
    const QString evil = QStringLiteral("x'); DROP TABLE SUTAZ; --\"");
    const qint64 id = TestFolder::insertTeam(evil);
    Query& q = dm->Work2;
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA WHERE ID_MUZSTVO = ?"));
    q.addParam(id);
    q.open();
    QCOMPARE(q.asString(QStringLiteral("NAZOV")), evil);
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM SUTAZ"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("N")), 0);

    // A text with a NUL is kept whole by the file; the server can keep no NUL and refuses it,
    // instead of storing what stood before it.
    const QString nul = QStringLiteral("Nul") + QChar(0) + QStringLiteral("ová");
    // Both outcomes are valid, each for one kind of database: the end of the try block requires a
    // file, and the catch requires a server and a message that mentions NUL.
    try {
        const qint64 kept = TestFolder::insertTeam(nul);
        QVERIFY(!dm->ADOConnection1.isServer());
        q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA WHERE ID_MUZSTVO = ?"));
        q.addParam(kept);
        q.open();
        QCOMPARE(q.asString(QStringLiteral("NAZOV")), nul);
    } catch (const AppError& e) {
        QVERIFY2(dm->ADOConnection1.isServer(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("NUL")), qPrintable(e.message()));
        q.setSql(QStringLiteral("SELECT count(*) AS N FROM MUZSTVA"));
        q.open();
        // One row means that only the first team is stored and the refused insert left nothing
        // behind.
        QCOMPARE(q.asInteger(QStringLiteral("N")), 1);
    }
}

void TestData::lastInsertIdIsThisConnections()
{
    TestFolder f;
    Connection other;
    QVERIFY_THROWS_NO_EXCEPTION(openInstallation(other, f.path()));
    dm->ADOConnection1.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('mine')"));
    const qint64 mine = dm->ADOConnection1.lastInsertId();
    other.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('theirs')"));
    // The two keys must differ, otherwise the next check could not tell whether the first
    // connection reported its own insert or the other one's.
    QVERIFY(other.lastInsertId() != mine);
    QCOMPARE(dm->ADOConnection1.lastInsertId(), mine);
    Query q(dm->ADOConnection1);
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA WHERE ID_MUZSTVO = ?"));
    q.addParam(mine);
    q.open();
    QCOMPARE(q.asString(QStringLiteral("NAZOV")), QStringLiteral("mine"));
}

// B holds the highest key when it is deleted. With keys 1 and 2, a rule of "largest existing key
// plus one" would give 2 to C as well, and anything still referring to the deleted team would then
// point to C.
void TestData::deletedKeyIsNeverReused()
{
    TestFolder f;
    TestFolder::insertTeam(QStringLiteral("A"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("B"));
    TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {b});
    QVERIFY(TestFolder::insertTeam(QStringLiteral("C")) > b);
}

// The words are tags that openFailures and openServerFailure branch on. Each names the same kind
// of failure for both databases, though the steps that cause it differ.
void TestData::openFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("wrong password") << "password";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("not a database") << "garbage";
}

namespace {

// The server's counterparts of the file's failures: a wrong login, a database without the
// league's tables, and one whose tables are not the league's.
void openServerFailure(const QString& what)
{
    Connection c;
    QString server;
    QString expected;
    if (what == QLatin1String("password")) {
        // The arg call applies only to the literal after the plus sign, so a percent sign in the
        // server text from the environment is left alone. Both values go in with one call, so a %2
        // inside the user name is not replaced either.
        server = qEnvironmentVariable("LIGOVKA_TEST_SERVER_TLS") +
                 QStringLiteral(" user=%1 password=nespravne sslrootcert=%2")
                     .arg(qEnvironmentVariable("LIGOVKA_TEST_USER"), qEnvironmentVariable("LIGOVKA_TEST_CA"));
        expected = QStringLiteral("meno alebo heslo nesedí");
    } else {
        server = TestFolder::newServerSchema();
        expected = QStringLiteral("chýba tabuľka MUZSTVA");
        // The "missing" case leaves the new schema as it is, and the check stops at the absent
        // table. Here a MUZSTVA with a single foreign column gets past that check, so the next one
        // must name the missing column. The table is made through connectServer, since openServer
        // is the call expected to refuse such a schema.
        if (what == QLatin1String("garbage")) {
            c.connectServer(server);
            c.execute(QStringLiteral("CREATE TABLE MUZSTVA (MENO TEXT)"));
            c.close();
            expected = QStringLiteral("chýba stĺpec MUZSTVA.ID_MUZSTVO");
        }
    }
    const QString why = thrownMessage([&] { c.openServer(server); });
    // A failed opening must not leave a half-open connection, though the server itself may have
    // accepted the login.
    QVERIFY(!c.connected());
    QVERIFY2(why.contains(expected), qPrintable(why));
}

} // namespace

void TestData::openFailures()
{
    QFETCH(QString, what);
    // A failing QVERIFY leaves only the function it stands in, so the helper's work is returned at
    // once and the file cases below are not run for a server.
    if (TestFolder::onServer())
        return openServerFailure(what);
    TestFolder f(false, false);
    // The key starts out right and only the password case changes it, so the other two cases fail
    // because of the file and not the key.
    QByteArray key = TestFolder::password();
    if (what == QLatin1String("password"))
        key = "nespravne";
    else if (what == QLatin1String("missing"))
        QVERIFY(QFile::remove(f.file(kDatabaseFile)));
    else {
        // The file object ends with this branch, which writes out and closes the overwritten file
        // before the connection tries to open it.
        QFile file(f.file(kDatabaseFile));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    Connection c;
    QVERIFY_THROWS_EXCEPTION(AppError, c.open(f.file(kDatabaseFile), key));
    QVERIFY(!c.connected());
    if (what == QLatin1String("missing"))
        QVERIFY(!QFile::exists(f.file(kDatabaseFile))); // opening never creates the file
}

void TestData::slovakCollation()
{
    TestFolder f;
    // Inserted out of order and in mixed case. A plain byte order would put "cífer" after
    // "Zvolen", and the names starting with Č, Š or Ž after that.
    for (const char* n :
         {"Čadca", "cífer", "Dubnica", "Šaľa", "Senica", "Zvolen", "Cabaj", "Ždiar", "Žilina"})
        TestFolder::insertTeam(QString::fromUtf8(n));
    Query& q = dm->Work1;
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA ORDER BY NAZOV COLLATE SLOVAK"));
    q.open();
    QStringList order;
    for (; !q.eof(); q.next())
        order << q.asString(QStringLiteral("NAZOV"));
    QCOMPARE(order.join(QLatin1Char(',')),
             QString::fromUtf8("Cabaj,cífer,Čadca,Dubnica,Senica,Šaľa,Zvolen,Ždiar,Žilina"));
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM MUZSTVA WHERE NAZOV = ? COLLATE SLOVAK"));
    q.addParam(QString::fromUtf8("ŽILINA"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("N")), 1); // letter case does not count
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM MUZSTVA WHERE NAZOV = ? COLLATE SLOVAK"));
    q.addParam(QString::fromUtf8("Zilina"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("N")), 0); // diacritics do
}

// The list's order is the Slovak collator's own, name against name, also for names that only
// differ in case, in "ch" (a letter of its own after "h") or in diacritics, and for names met
// many times over in one sort.
void TestData::collationOrderIsTheCollators()
{
    TestFolder f;
    QStringList names;
    for (const char* n : {"Chynorany", "Hurbanovo", "Cífer",    "cifer",    "CHOČ",     "Ihrište",  "hrušov",
                          "Čadca",     "Ábelová",   "Abrahám",  "Ôbrovo",   "Obeckov",  "Ľubotice", "Lučenec",
                          "Ďurkovce",  "Dubnica",   "Šaľa",     "Sala",     "Ťapešovo", "Tatran",   "Žilina",
                          "ŽILINA",    "Zvolen",    "Žitava 2", "Žitava 10"})
        names << QString::fromUtf8(n);
    // Three rounds of 25 names give 75 rows, so the sort compares equal names as well as different
    // ones.
    for (int round = 0; round < 3; ++round)
        for (const QString& n : names)
            TestFolder::insertTeam(n);
    Query& q = dm->Work1;
    // The key settles ties between names the collation treats as equal, which makes the result the
    // same on each run.
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA ORDER BY NAZOV COLLATE SLOVAK, ID_MUZSTVO"));
    q.open();
    QStringList order;
    for (; !q.eof(); q.next())
        order << q.asString(QStringLiteral("NAZOV"));
    q.close();
    QCollator collator(QLocale(QLocale::Slovak, QLocale::Slovakia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QCOMPARE(order.size(), names.size() * 3);
    // Neighbours may compare as equal, since each name is stored three times; only a pair in
    // falling order is an error.
    for (int i = 1; i < order.size(); ++i)
        QVERIFY2(collator.compare(order.at(i - 1), order.at(i)) <= 0,
                 qPrintable(order.at(i - 1) + QStringLiteral(" before ") + order.at(i)));
    // This check does not lean on the collator object. If both sides fell back to a plain Latin
    // order, the loop above would still pass, but "Ch" would sort under C and come before
    // "Hurbanovo".
    QVERIFY(order.indexOf(QStringLiteral("Hurbanovo")) < order.indexOf(QStringLiteral("Chynorany")));
}

// The rows carry no expected result, because the test takes it from variantDateTime. A new row
// needs only the stored value.
void TestData::storedDates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("day") << QVariant(QStringLiteral("2026-08-30"));
    QTest::newRow("day and time") << QVariant(QStringLiteral("2026-08-30 18:30:00"));
    QTest::newRow("iso date-time") << QVariant(QStringLiteral("2026-08-30T23:59:59"));
    QTest::newRow("blanks around") << QVariant(QStringLiteral(" 2026-08-30 "));
    QTest::newRow("leap day") << QVariant(QStringLiteral("2028-02-29"));
    QTest::newRow("empty") << QVariant();
    QTest::newRow("no such day") << QVariant(QStringLiteral("2026-02-30"));
    QTest::newRow("not a date") << QVariant(QStringLiteral("30.8.2026"));
    QTest::newRow("letters") << QVariant(QStringLiteral("2026-0a-30"));
}

// The day read straight from the stored text is the day of the stored date-time, and text
// that is no date fails alike.
void TestData::storedDates()
{
    QFETCH(QVariant, stored);
    QDate expected;
    bool fails = false;
    try {
        expected = Query::variantDateTime(stored).date();
    } catch (const AppError&) {
        fails = true;
    }
    if (fails) {
        // Both functions must refuse the same values, so a caller may use the shorter one without
        // accepting text that the other rejects.
        QVERIFY_THROWS_EXCEPTION(AppError, Query::variantDate(stored));
    } else {
        QCOMPARE(Query::variantDate(stored), expected);
    }
}

void TestData::scoreDisplayRule_data()
{
    QTest::addColumn<QVariant>("home");
    QTest::addColumn<QVariant>("away");
    QTest::addColumn<bool>("forfeit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("score") << QVariant(3) << QVariant(1) << false << "3 : 1";
    QTest::newRow("forfeit") << QVariant(3) << QVariant(0) << true << "3 : 0 K";
    // Joining with NULL gives NULL in SQL, so one missing goal empties the whole score and the 2
    // of the away side is not shown.
    QTest::newRow("no score") << QVariant() << QVariant(2) << false << "";
    // The forfeit mark is added to whatever the score shows, so an empty score leaves just the
    // mark with its leading space.
    QTest::newRow("forfeit without score") << QVariant() << QVariant() << true << " K";
}

void TestData::scoreDisplayRule()
{
    QFETCH(QVariant, home);
    QFETCH(QVariant, away);
    QFETCH(bool, forfeit);
    QFETCH(QString, shown);
    TestFolder f;
    TestFolder::insertMatch(1, QStringLiteral("2026-08-02"), 1, 2, home, away, forfeit);
    Query& q = dm->Work1;
    q.setSql(
        QStringLiteral("SELECT DATUM, HOME_GOAL || ' : ' || AWAY_GOAL AS SKORE, KONTUMACIA FROM VYSLEDKY"));
    q.open();
    // Column 1 is the joined score. Until the rule is set, the displayed text is the plain cell
    // text, also for a forfeit.
    QCOMPARE(q.displayText(0, 1), q.cellText(0, 1)); // no rule before Work1Uprav
    dm->Work1Uprav();
    QCOMPARE(q.displayText(0, 1), shown);
    QCOMPARE(q.displayText(0, 0), QStringLiteral("2026-08-02")); // other fields untouched
}

void TestData::transactionRollsBack()
{
    TestFolder f;
    try {
        // The insert into a table that does not exist throws before commit is reached. Leaving the
        // block destroys t uncommitted, which has to undo the first insert, so the count below is
        // 0.
        Transaction t(dm->ADOConnection1);
        TestFolder::insertTeam(QStringLiteral("A"));
        TestFolder::exec(QStringLiteral("INSERT INTO NEEXISTUJE VALUES (1)"));
        t.commit();
        QFAIL("the second statement must fail");
    } catch (const AppError&) {
    }
    Query& q = dm->Work1;
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM MUZSTVA"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("N")), 0);
}

void TestData::writerWaitsForAnotherCopy()
{
    TestFolder f;
    // Another copy of the program holds the file locked for writing for a moment.
    Connection other;
    QVERIFY_THROWS_NO_EXCEPTION(openInstallation(other, f.path()));
    other.beginTransaction();
    other.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('druhý')"));
    // The commit must come from another thread, since this one is held up in insertTeam until the
    // lock is gone. The connection is used by one thread at a time: the main thread leaves it
    // alone from here until the join.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.commit();
    });
    TestFolder::insertTeam(QStringLiteral("prvý")); // waits instead of failing as busy
    // The thread refers to a local connection, so it has to end before that connection is
    // destroyed.
    release.join();
    Query& q = dm->Work1;
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM MUZSTVA"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("N")), 2);
}

void TestData::openingWaitsForAnotherCopy()
{
    TestFolder f(false, false);
    Connection other;
    QVERIFY_THROWS_NO_EXCEPTION(openInstallation(other, f.path()));
    // The server's readers do not wait for a writer; a lock on the version table stands in.
    if (other.isServer()) {
        other.beginTransaction();
        other.execute(QStringLiteral("LOCK TABLE VERZIA IN ACCESS EXCLUSIVE MODE"));
    } else {
        // Takes the lock at once rather than at the first write, and keeps readers out as well in
        // the usual journal mode. It is sent as plain SQL, but the thread still ends it through
        // commit().
        other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    other.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('druhý')"));
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.commit();
    });
    Connection c;
    // A second copy starting meanwhile.
    const QString why = thrownMessage([&] { openInstallation(c, f.path()); });
    release.join();
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// Vectors made with the openssl command line (enc -aes-128-cbc -nopad, key = iv = the key
// text zero-padded to 16 bytes); the tail vector's last 5 bytes are the plain text XOR the
// first bytes of AES(previous ciphertext block).
void TestData::decodeVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("enciphered");
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("10-character key")
        << QByteArray("Tajn1Kluc0") << "kW/bk+smoTSnYpstI7vgbB==" << QByteArray("secret");
    // The 32 enciphered bytes hold a 16-character password. The blanks inside it stay; only the
    // filling after it is removed.
    QTest::newRow("blanks trimmed") << QByteArray("Tajn1Kluc0")
                                    << "UbAsztv9TwAnFqzOHf9xwKvEUple7y593RxWuntctxo="
                                    << QByteArray("pass with blanks");
    QTest::newRow("16 bytes, one block")
        << QByteArray("KratkyKluc") << "vsI6zwYtvBjkUQP4ltEIIw==" << QByteArray("0123456789ABCDEF");
    // The key has 24 characters, more than the 16 bytes that AES-128 takes.
    QTest::newRow("key over 16 characters")
        << QByteArray("DlhyKlucDlhsiAko16Znakov")
        << "BLaDDdcrpYsikqgA4YxIKKFFIaVlYCAGM5w31TIifQs=" << QByteArray("dvojblokoveHeslo12345");
    QTest::newRow("empty key") << QByteArray() << "Jm177m6q+omFQB46v4s6Bg==" << QByteArray("x");
    // The text decodes to 21 bytes, one block of 16 and a tail of 5, and all 21 characters of the
    // password must come back.
    QTest::newRow("tail shorter than a block")
        << QByteArray("Tajn1Kluc0") << "XgpUR8UTW53z+jcsEHf7N5EbMX/c" << QByteArray("HesloNaDvaKusy!!ABCDE");
}

void TestData::decodeVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, enciphered);
    QFETCH(QByteArray, password);
    QCOMPARE(decodePassword(enciphered, key), password);
}

// The rows are damaged forms of the first text in decodeVectors_data and are tried with its key,
// so a refusal comes from the text and not from the key.
void TestData::decodeRejectsBadBase64_data()
{
    QTest::addColumn<QString>("enciphered");
    QTest::newRow("length not a multiple of 4") << "kW/jl+nupQQaHvxlQ7akhA=";
    QTest::newRow("character outside the alphabet") << "kW/jl+nupQQaHvxl*7akhA==";
    QTest::newRow("padding in the middle") << "kW/j=+nupQQaHvxlQ7akhA==";
    QTest::newRow("three padding characters") << "kW/jl+nupQQaHvxlQ7ak===";
    QTest::newRow("non-ASCII") << QString::fromUtf8("kW/jl+nupQQaHvxlQ7akhÁ==");
}

void TestData::decodeRejectsBadBase64()
{
    QFETCH(QString, enciphered);
    try {
        decodePassword(enciphered, "Tajn1Kluc0");
        QFAIL("accepted a corrupted value");
    } catch (const AppError& e) {
        // The exact message is compared, so changing its wording breaks this test.
        QCOMPARE(e.message(), QStringLiteral("Base64: Incorrect string format"));
    }
}

// The length goes up to the next multiple of n: 5 bytes with n = 4 become 8, and 4 stay 4. Empty
// text is the exception, since it becomes one full group and not zero bytes.
void TestData::padWithZeros_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("padded");
    QTest::newRow("empty") << QByteArray() << 4 << QByteArray(4, '\0');
    QTest::newRow("short") << QByteArray("ab") << 4 << QByteArray("ab\0\0", 4);
    QTest::newRow("exact") << QByteArray("abcd") << 4 << QByteArray("abcd");
    // The length is passed explicitly because a QByteArray built from the literal alone would stop
    // at its first NUL.
    QTest::newRow("over") << QByteArray("abcde") << 4 << QByteArray("abcde\0\0\0", 8);
}

void TestData::padWithZeros()
{
    QFETCH(QByteArray, text);
    QFETCH(int, n);
    QFETCH(QByteArray, padded);
    QCOMPARE(PadWithZeros(text, n), padded);
}

void TestData::encipherRoundTrip()
{
    const QByteArray key = randomAlnum(10);
    QCOMPARE(key.size(), 10);
    const QString enc = encipherPassword("Abt735latZqs686u", key);
    // The 16 characters fill one block, and 16 bytes make 24 Base64 characters. A scheme that
    // always adds padding would need a second block, giving 44.
    QCOMPARE(enc.size(), 24); // one block
    QCOMPARE(decodePassword(enc, key), QByteArray("Abt735latZqs686u"));
    // A wrong key raises no error, it only yields other bytes, so callers cannot count on an
    // exception to notice it.
    QVERIFY(decodePassword(enc, "InyKluc123") != QByteArray("Abt735latZqs686u"));
}

// The values 3 and true are also the defaults that iniReading passes in, so rows expecting them
// with unreadable content show the fallback. A number must be valid as a whole: 2.5 gives 3, not
// 2, and 99999999999 does not fit an int. For a switch, any number but zero is true, as 2 and -1
// show.
void TestData::iniReading_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("w");
    QTest::addColumn<bool>("plusMinus");
    QTest::newRow("missing file") << QString() << 3 << true;
    QTest::newRow("missing section") << "[Ine]\nW=5\n" << 3 << true;
    QTest::newRow("missing key") << "[Body]\nT=2\n" << 3 << true;
    QTest::newRow("plain") << "[Body]\nW=2\nPlusMinus=0\n" << 2 << false;
    QTest::newRow("case and blanks") << "[body]\n w = 4 \nplusminus=2\n" << 4 << true;
    QTest::newRow("not a number") << "[Body]\nW=tri\nPlusMinus=ano\n" << 3 << true;
    QTest::newRow("decimal") << "[Body]\nW=2.5\n" << 3 << true;
    QTest::newRow("hexadecimal") << "[Body]\nW=0x10\nPlusMinus=0X0\n" << 16 << false;
    QTest::newRow("negative") << "[Body]\nW=-2\nPlusMinus=-1\n" << -2 << true;
    QTest::newRow("too large") << "[Body]\nW=99999999999\n" << 3 << true;
    QTest::newRow("CR LF") << "[Body]\r\nW=7\r\nPlusMinus=0\r\n" << 7 << false;
}

void TestData::iniReading()
{
    QFETCH(QString, content);
    QFETCH(int, w);
    QFETCH(bool, plusMinus);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Nastavenie.ini"));
    // A null content stands for a missing file, so none is created. Otherwise the block's end
    // closes the file before IniFile reads it.
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }
    const IniFile ini(path);
    QCOMPARE(ini.readInteger(QStringLiteral("Body"), QStringLiteral("W"), 3), w);
    QCOMPARE(ini.readBool(QStringLiteral("Body"), QStringLiteral("PlusMinus"), true), plusMinus);
}

void TestData::iniWritingKeepsTheRest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The comment line, the CR LF endings and a second section with its own W are there to show
    // what a write must leave alone.
    f.write("; poznámka\r\n[Body]\r\nW=3\r\nT=1\r\nL=0\r\n\r\n[Ine]\r\nW=9\r\n");
    f.close();
    IniFile ini(path);
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("T"), 2);
    // A key the section lacks goes after its last key and before the blank line, so it does not
    // slip into [Ine].
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("PlusMinus"), 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QString::fromUtf8(
                 "; poznámka\r\n[Body]\r\nW=3\r\nT=2\r\nL=0\r\nPlusMinus=0\r\n\r\n[Ine]\r\nW=9\r\n"));
}

void TestData::iniCreatesFileSectionKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("novy.ini"));
    IniFile ini(path);
    ini.writeString(QStringLiteral("Web"), QStringLiteral("Autor"), QStringLiteral("https://a.sk"));
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("W"), 3);
    // Returns to [Web] after [Body] was added, so the key must be placed inside the earlier
    // section and not at the end of the file.
    ini.writeInteger(QStringLiteral("Web"), QStringLiteral("X"), 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QStringLiteral("[Web]\nAutor=https://a.sk\nX=1\n\n[Body]\nW=3\n"));
    // A new object reads the file afresh, which proves the value is on disk, and the lower-case
    // names show that letter case does not matter.
    QCOMPARE(IniFile(path).readString(QStringLiteral("web"), QStringLiteral("autor"), QString()),
             QStringLiteral("https://a.sk"));
}

void TestData::iniWriteFailureKeepsFile()
{
    // A folder where the file should be cannot be replaced by a file, whoever runs the test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Nastavenie.ini"));
    QVERIFY(QDir().mkdir(path));
    IniFile ini(path);
    QCOMPARE(ini.readInteger(QStringLiteral("Body"), QStringLiteral("W"), 3), 3);
    QVERIFY_THROWS_EXCEPTION(AppError, ini.writeInteger(QStringLiteral("Body"), QStringLiteral("W"), 5));
    // Still the default 3 and not 5: a write that failed must not leave its value behind in the
    // object.
    QCOMPARE(ini.readInteger(QStringLiteral("Body"), QStringLiteral("W"), 3), 3);
    QVERIFY(QFileInfo(path).isDir());
}

// Creates an application object without a GUI, so the tests run without a display. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestData)
#include "test_data.moc"
