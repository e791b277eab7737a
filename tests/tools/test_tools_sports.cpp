// `ligovka-admin competitions`, `competition add` and `competition set`: a competition's sport
// and points through the tool, refusals that change nothing.
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// LIGOVKA_ADMIN must be a string literal supplied by the build, because QStringLiteral pastes it
// at compile time. Callers add --folder themselves; a call without it would not be tied to the
// test's own folder.
ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args);
}

// Every competition's name, sport and own points, as stored.
QString stored()
{
    // Work2 is one query object shared with the LeagueStore checks below, so it is closed before
    // the new SQL is set and closed again after reading.
    Query& q = dm->Work2;
    q.close();
    // Ordering by the id gives the order of creation, so a rename does not move a line and a newly
    // added competition comes last. The tests that compare the whole text or its end rely on this.
    q.setSql(QStringLiteral("SELECT NAZOV, SPORT, BODY FROM SUTAZ ORDER BY ID_SUTAZ"));
    q.open();
    QStringList rows;
    // BODY is the third selected column, hence index 2 in the cell call. A competition without
    // points of its own ends in a bare bar, as in "Okresná liga|futbal|".
    for (q.first(); !q.eof(); q.next())
        rows.append(QStringList{q.asString(QStringLiteral("NAZOV")), q.asString(QStringLiteral("SPORT")),
                                Query::variantText(q.cell(q.recNo(), 2))}
                        .join(QLatin1Char('|')));
    q.close();
    return rows.join(QLatin1Char('\n'));
}

} // namespace

// Each test works on a fresh folder that init fills and cleanup removes, QtTest calling both
// around every data row too. A test runs the tool on that folder, checks its exit code and text,
// and then reads the effect either from the database through dm or from files the tool exported.
// The two private helpers hold the steps that several tests share.
class TestToolsSports : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // reset receives the new folder before it deletes an old one, so it is cleanup that keeps
        // two folders from existing at the same time.
        m_folder.reset(new TestFolder);
        // The order of these inserts matters, since later checks use the ids as plain numbers:
        // Lúčky is team 1, Čierna is team 2 and Okresná liga is competition 1.
        const qint64 a = TestFolder::insertTeam(QStringLiteral("Lúčky"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("Čierna"));
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), {a, b});
        TestFolder::insertMatch(c, QStringLiteral("2026-08-01"), a, b, 2, 1);
        // This 1:1 is the match that decides whether the league may change its sport: hockey
        // refuses it as a draw, while handball accepts it.
        TestFolder::insertMatch(c, QStringLiteral("2026-08-08"), b, a, 1, 1);
    }
    void cleanup() { m_folder.reset(); }

    void addListAndSet()
    {
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        // Just two of the six hokejbal points are given here. The stored text checked below holds
        // all six, so the tool fills in the others from the sport: vyhra=3, prehra=0, vyhra-pp=2,
        // prehra-pp=1.
        ProgramRun r = admin(QStringList{"competition", "add", "--name", "Hokejbalová liga", "--sport",
                                         "hokejbal", "--points", "vyhra-sn=1,prehra-sn=0"} +
                             folder);
        QCOMPARE(r.exitCode, 0);
        // Without --sport and --points the competition becomes futbal with an empty points text,
        // which the listing and the stored rows below both confirm.
        r = admin(QStringList{"competition", "add", "--name", "Basketbal"} + folder);
        QCOMPARE(r.exitCode, 0);
        r = admin(QStringList{"competitions"} + folder);
        QCOMPARE(r.exitCode, 0);
        // In the Slovak order of names.
        QCOMPARE(r.outText(), QStringLiteral("Basketbal\tfutbal\t0\t0\n"
                                             "Hokejbalová liga\thokejbal\t0\t0\n"
                                             "Okresná liga\tfutbal\t2\t2\n"));
        // The same three competitions come in the order of their ids here, while the tool listed
        // them by name. Okresná liga was made first by init and so leads.
        QCOMPARE(stored(), QStringLiteral("Okresná liga|futbal|\n"
                                          "Hokejbalová liga|hokejbal|vyhra=3,prehra=0,vyhra-pp=2,prehra-pp=1,"
                                          "vyhra-sn=1,prehra-sn=0\n"
                                          "Basketbal|futbal|"));

        // A new sport drops the points of the old one; the same sport keeps them under a new name.
        r = admin(QStringList{"competition", "set", "--name", "Basketbal", "--sport", "basketbal"} + folder);
        QCOMPARE(r.exitCode, 0);
        // The history names the change of the sport.
        r = admin(QStringList{"history", "--competition", "Basketbal"} + folder);
        // The change of sport must leave a readable entry with the old and the new value, not just
        // a changed row.
        QVERIFY2(r.outText().contains(QStringLiteral("šport: futbal → basketbal")), qPrintable(r.outText()));
        // A rename and a change of points go in one call. The old name selects the competition,
        // and just vyhra is given, so the test shows that the other five points survive, the
        // earlier vyhra-sn=1 among them.
        r = admin(QStringList{"competition", "set", "--name", "Hokejbalová liga", "--rename", "Extraliga",
                              "--points", "vyhra=4"} +
                  folder);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(QStringLiteral("vyhra=4,prehra=0,vyhra-pp=2,prehra-pp=1,vyhra-sn=1")),
                 qPrintable(r.outText()));
        // Extraliga keeps its second place because its id is unchanged. Basketbal has the new
        // sport, and its points text is still empty.
        QCOMPARE(stored(), QStringLiteral("Okresná liga|futbal|\n"
                                          "Extraliga|hokejbal|vyhra=4,prehra=0,vyhra-pp=2,prehra-pp=1,"
                                          "vyhra-sn=1,prehra-sn=0\n"
                                          "Basketbal|basketbal|"));
        // Results that fit the new sport let it change: handball has draws.
        r = admin(QStringList{"competition", "set", "--name", "Okresná liga", "--sport", "hadzana"} + folder);
        QCOMPARE(r.exitCode, 0);
        // Scope 1 is Okresná liga, the first competition init inserts. This reads the sport
        // through the store's own type, so the stored word must also map to the right enum value.
        QCOMPARE(LeagueStore(dm->Work2).sport(Scope{1}), Sport::Hadzana);
    }

    // QtTest joins these rows to refusals() by the _data suffix. Exit code 1 stands for a request
    // the tool understood and refused, 2 for a command line that lacks a required option. The
    // message column needs to hold just a part of the error text.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        using L = QStringList;
        // Plain literals are enough for the Slovak text, because Qt turns a const char pointer
        // into a QString as UTF-8.
        QTest::newRow("unknown sport") << L{"competition", "add", "--name", "Nová", "--sport", "kriket"} << 1
                                       << "Neznámy šport „kriket“";
        QTest::newRow("sets of a match neither five nor three")
            << L{"competition", "add", "--name", "Nová", "--sport", "volejbal", "--best-of", "4"} << 1
            << "--best-of: zápas volejbalu má najviac 5 alebo 3 sety, nie „4“";
        // Okresná liga is football, so --best-of is refused for the option itself even though 3
        // would be a valid number in volleyball.
        QTest::newRow("sets of a football competition")
            << L{"competition", "set", "--name", "Okresná liga", "--best-of", "3"} << 1
            << "--best-of má len súťaž volejbalu.";
        // Volleyball points are keyed by the count of sets, so a general vyhra has no meaning
        // there. The message lists the six possible results of a match to three won sets.
        QTest::newRow("a win without its sets in volleyball")
            << L{"competition", "add", "--name", "Nová", "--sport", "volejbal", "--points", "vyhra=3"} << 1
            << "nemá body „vyhra“; má tieto: 3:0, 3:1, 3:2, 2:3, 1:3, 0:3";
        // With --best-of 3 a match ends at two won sets, which leaves four results: 2:0, 2:1, 1:2
        // and 0:2. The key 3:1 belongs to five sets and is refused although its value 2 is in
        // range.
        QTest::newRow("a count of five sets in three")
            << L{"competition", "add",       "--name", "Nová",     "--sport",
                 "volejbal",    "--best-of", "3",      "--points", "3:1=2"}
            << 1 << "nemá body „3:1“; má tieto: 2:0, 2:1, 1:2, 0:2";
        QTest::newRow("a best-of-three count in hockey")
            << L{"competition", "add", "--name", "Nová", "--sport", "hokej", "--points", "2:0=3"} << 1
            << "nemá body „2:0“";
        QTest::newRow("a point the sport has not")
            << L{"competition", "add", "--name", "Nová", "--sport", "hokej", "--points", "remiza=1"} << 1
            << "nemá body „remiza“";
        // 1001 is the first value above the upper limit of 1000, so the row pins the exact edge of
        // the range.
        QTest::newRow("points out of range")
            << L{"competition", "set", "--name", "Okresná liga", "--points", "vyhra=1001"} << 1
            << "od 0 do 1000";
        // The name differs from the stored Okresná liga just in the case of its first letter, so
        // the row shows that names are compared without regard to case.
        QTest::newRow("name taken") << L{"competition", "add", "--name", "okresná liga"} << 1
                                    << "Súťaž „okresná liga“ už existuje";
        // The name is a single space, which must count as empty.
        QTest::newRow("empty name") << L{"competition", "add", "--name", " "} << 1 << "nesmie byť prázdny";
        // The sport is a valid one, so the missing competition is what causes the refusal.
        QTest::newRow("unknown competition")
            << L{"competition", "set", "--name", "Krajská liga", "--sport", "hokej"} << 1
            << "Súťaž „Krajská liga“ neexistuje";
        // The second match from init blocks the change. The error must name its date, both teams
        // with the home side first, the score and the reason, so that the user can find it.
        QTest::newRow("a draw in hockey")
            << L{"competition", "set", "--name", "Okresná liga", "--sport", "hokej"} << 1
            << "zápas 2026-08-08 Čierna – Lúčky 1:1 (Ľadový hokej nekončí remízou)";
        // The missing option is reported with exit code 2, unlike the refusals above, which
        // concern values.
        QTest::newRow("no name") << L{"competition", "add", "--sport", "hokej"} << 2 << "Chýba --name";
    }

    // Import reads how a match was decided in either spelling; a line the sport refuses is named
    // with its number and reason, and nothing is stored.
    void importRefusesWhatTheSportHasNot_data()
    {
        // Each row gives a sport, the one bad line of the file and a part of the reason. The
        // fields of the line follow the header passed by the test function: date, home, away, both
        // goals, decision.
        QTest::addColumn<QString>("sport");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a draw in hockey") << "hokej"
                                          << "2026-09-01,Lúčky,Čierna,2,2,R"
                                          << "nekončí remízou";
        // A shootout decides a match by a single goal, so 4:2 marked SO contradicts itself.
        QTest::newRow("a two-goal shootout win") << "hokejbal"
                                                 << "2026-09-01,Lúčky,Čierna,4,2,SO"
                                                 << "o jeden gól";
        // The same rule is tried with an away win, 1:3, and with the lower-case Slovak mark pp, so
        // neither the side nor the spelling may matter.
        QTest::newRow("a two-goal overtime win, Slovak") << "florbal"
                                                         << "2026-09-01,Lúčky,Čierna,1,3,pp"
                                                         << "o jeden gól";
        QTest::newRow("overtime in football") << "futbal"
                                              << "2026-09-01,Lúčky,Čierna,2,1,OT"
                                              << "Futbal nemá predĺženie ani nájazdy";
        // The decision field is empty here, so the refusal has to come from the equal score alone.
        QTest::newRow("a draw in basketball") << "basketbal"
                                              << "2026-09-01,Lúčky,Čierna,80,80,"
                                              << "Basketbal nekončí remízou";
        // The score 3:2 would be fine in hockey, which leaves the unknown mark as the sole reason.
        QTest::newRow("an unknown way") << "hokej"
                                        << "2026-09-01,Lúčky,Čierna,3,2,xx"
                                        << "neznáme rozhodnutie „xx“";
        // Both goal fields are empty, as for a match not yet played, and such a match cannot have
        // been decided in a shootout.
        QTest::newRow("overtime without a result") << "hokej"
                                                   << "2026-09-01,Lúčky,Čierna,,,sn"
                                                   << "bez výsledku";
    }

    void importRefusesWhatTheSportHasNot()
    {
        QFETCH(QString, sport);
        QFETCH(QString, line);
        QFETCH(QString, reason);
        importRefused({"--sport", sport},
                      "date,home,away,home_goals,away_goals,decided\n2026-08-29,Lúčky,Čierna,3,2,\n", line,
                      reason);
    }

    // A volleyball line that is no finished match of the competition's sets, or whose set scores
    // break the rules, is named with its number and reason, and nothing is stored.
    void importRefusesWhatVolleyballHasNot_data()
    {
        // bestOf is text because it goes straight to the command line. Best of five means three
        // won sets and best of three means two, which is how the expected reasons word it.
        QTest::addColumn<QString>("bestOf");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("3:3") << "5"
                             << "2026-09-01,Lúčky,Čierna,3,3,"
                             << "sety 3:3 nie sú skončený zápas na 3 víťazné sety";
        // Two won sets end a match of three, so nobody can reach three. The same 3:1 would be a
        // finished match in a competition of five sets.
        QTest::newRow("3:1 of three sets") << "3"
                                           << "2026-09-01,Lúčky,Čierna,3,1,"
                                           << "sety 3:1 nie sú skončený zápas na 2 víťazné sety";
        // A set needs a lead of two points, so 25:24 is not over. The reason counts sets from 1,
        // and the two good sets that follow must not hide the first.
        QTest::newRow("a set 25:24") << "5"
                                     << "2026-09-01,Lúčky,Čierna,3,0,25-24 25-20 25-20"
                                     << "1. set 25:24 nie je skončený set";
        // All three set scores are home wins and add up to 3:0, while the line claims 3:1. The two
        // statements are compared, and neither silently replaces the other.
        QTest::newRow("set scores against the sets") << "5"
                                                     << "2026-09-01,Lúčky,Čierna,3,1,25-20 25-20 25-20"
                                                     << "skóre setov dáva 3:0, nie 3:1";
        QTest::newRow("set scores without a result") << "5"
                                                     << "2026-09-01,Lúčky,Čierna,,,25-20 25-20 25-20"
                                                     << "zápas bez výsledku nemá skóre setov";
        // Set scores are written with a dash or a colon, so the slash makes the text unreadable as
        // a score, and the error quotes it.
        QTest::newRow("not a set score") << "5"
                                         << "2026-09-01,Lúčky,Čierna,3,0,25/20"
                                         << "„25/20“ nie je skóre setu";
        QTest::newRow("not a number of sets") << "5"
                                              << "2026-09-01,Lúčky,Čierna,tri,0,"
                                              << "počet setov „tri“ nie je celé číslo";
    }

    void importRefusesWhatVolleyballHasNot()
    {
        QFETCH(QString, bestOf);
        QFETCH(QString, line);
        QFETCH(QString, reason);
        importRefused({"--sport", "volejbal", "--best-of", bestOf},
                      "date,home,away,home_sets,away_sets,set_scores\n2026-08-29,Lúčky,Čierna,2,0,\n", line,
                      reason);
    }

    // The sets' columns belong to volleyball: a football competition refuses the whole file.
    void setColumnsOnlyInVolleyball()
    {
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("z.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The escapes spell the UTF-8 bytes of Lúčky and Vršky. Each escape is followed by a
        // backslash or by the letter k, which is no hex digit, so none runs on into the next
        // character.
        f.write("date,home,away,home_sets,away_sets\n2026-09-01,L\xc3\xba\xc4\x8dky,Vr\xc5\xa1ky,3,0\n");
        // The file has to be closed before the tool runs, otherwise the text could still sit in
        // the buffer of QFile.
        f.close();
        // Vršky is not a known team, and --create-teams keeps that from being the reason for the
        // refusal. What remains is the column heading.
        const ProgramRun r = admin(QStringList{"import", "--competition", "Okresná liga", "--create-teams"} +
                                   folder + QStringList{file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(
                     QStringLiteral("Stĺpec „home_sets“ má len súťaž volejbalu; táto je Futbal.")),
                 qPrintable(r.errText()));
    }

    // The FIVB women's World Championship 2022, pool B, through the tool gives the pool as the
    // FIVB published it: ranked by wins before points, with the sets won and lost.
    void fivbPoolGivesItsOfficialTable()
    {
        const QString season = QStringLiteral(LIGOVKA_SEASONS "/fivb-wch-women-2022-poolB.csv");
        QFile finalFile(QStringLiteral(LIGOVKA_SEASONS "/fivb-wch-women-2022-poolB.final.csv"));
        // Both data files are checked first, so a missing file fails here and not later as a
        // puzzling difference in the table.
        QVERIFY(QFile::exists(season));
        QVERIFY(finalFile.open(QIODevice::ReadOnly));
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        const QString name = QStringLiteral("MS žien 2022, skupina B");
        ProgramRun r =
            admin(QStringList{"competition", "add", "--name", name, "--sport", "volejbal"} + folder);
        QCOMPARE(r.exitCode, 0);
        r = admin(QStringList{"import", "--competition", name, "--create-teams"} + folder +
                  QStringList{season});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The order of the ranking rules has to be set before the table is read, because the
        // official table puts the number of wins before the points.
        r = admin(QStringList{"tiebreak", "--competition", name, "--set", "fivb"} + folder);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = admin(QStringList{"table", "--competition", name} + folder);
        QCOMPARE(r.exitCode, 0);
        // The angle brackets tie each match to a whole cell of the HTML, so a letter inside a
        // team's name cannot satisfy it. The R column for draws must be absent, as volleyball has
        // none.
        for (const char* heading : {">V<", ">P<", ">Sety<", ">Lopty<", ">Body<"})
            QVERIFY2(r.out.contains(heading), heading);
        QVERIFY(!r.out.contains(">R<"));
        QStringList lines;
        exportedTable(name, lines);
        // takeFirst checks the heading and also removes it, so the remaining lines are teams and
        // their number can be compared with the official one.
        QCOMPARE(lines.takeFirst(),
                 QStringLiteral("Poradie;Mužstvo;Zápasy;Výhry;Prehry;Vyhrané sety;Prehraté sety;Podiel setov;"
                                "Vyhrané lopty;Prehraté lopty;Podiel lôpt;Body"));
        QStringList official =
            QString::fromUtf8(finalFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The official file has a heading of its own, which is dropped to keep the two lists
        // aligned by index.
        official.removeFirst();
        QCOMPARE(lines.size(), official.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList c = lines.at(i).split(QLatin1Char(';'));
            QCOMPARE(c.size(), 12);
            // position,team,games,points,won,lost,sets_won,sets_lost
            const QString mine =
                QStringList{c.at(0), c.at(1), c.at(2), c.at(11), c.at(3), c.at(4), c.at(5), c.at(6)}.join(
                    QLatin1Char(','));
            // trimmed removes a carriage return that splitting at the line feed would leave at the
            // end of the official line.
            QCOMPARE(mine, official.at(i).trimmed());
        }
    }

    // A competition's own points follow it to another number of sets, in its counts of sets; a
    // stored 3:1 does not go to three sets.
    void volleyballPointsFollowTheSets()
    {
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        ProgramRun r = admin(QStringList{"competition", "add", "--name", "Volejbal", "--sport", "volejbal",
                                         "--points", "3:0=2"} +
                             folder);
        QCOMPARE(r.exitCode, 0);
        // Going from five sets to three leaves four possible results. The 2 given for 3:0
        // reappears as 2:0=2, while 3:1 and 1:3 have no counterpart in a match to two won sets.
        r = admin(QStringList{"competition", "set", "--name", "Volejbal", "--best-of", "3"} + folder);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(r.outText(), QStringLiteral("Súťaž Volejbal (Volejbal): 2:0=2,2:1=2,1:2=1,0:2=0.\n"));
        // endsWith suffices because this competition has the highest id and stored() puts it last.
        QVERIFY2(stored().endsWith(QStringLiteral("Volejbal|volejbal|2:0=2,2:1=2,1:2=1,0:2=0")),
                 qPrintable(stored()));
        // value(0) yields 0 when no competition has the name, and the check on the next line turns
        // that into a failure in place of an index out of range.
        const int id = LeagueStore(dm->Work2).competitionsNamed(QStringLiteral("Volejbal")).value(0);
        QVERIFY(id > 0);
        // Teams 1 and 2 are Lúčky and Čierna from init. Both placeholders take the same
        // competition id, so the id is bound twice.
        TestFolder::exec(
            QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, 1), (?, 2)"),
            {id, id});
        // 2:1 is finished in a match to two won sets but not in one to three, so this single match
        // makes the return to five sets below impossible.
        TestFolder::insertMatch(id, QStringLiteral("2026-09-05"), 1, 2, 2, 1);
        r = admin(QStringList{"competition", "set", "--name", "Volejbal", "--best-of", "5"} + folder);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral(
                     "Súťaž nemožno zmeniť na zápasy na 3 víťazné sety: zápas 2026-09-05 Lúčky – "
                     "Čierna 2:1 (sety 2:1 nie sú skončený zápas na 3 víťazné sety).")),
                 qPrintable(r.errText()));
    }

    // The match list shows the sets with their scores; an exported match list imports back to
    // the same matches and table, in a competition of three sets too.
    void volleyballResultsAndRoundTrip_data()
    {
        QTest::addColumn<QString>("bestOf");
        QTest::addColumn<QString>("season");
        QTest::addColumn<QString>("shown");
        // This file uses Slovak headings, semicolons and dates such as 5.9.2026. It mixes both
        // spellings of set scores, 25:19 with commas and 25-20 with spaces, and one match has no
        // set scores at all.
        QTest::newRow("five sets") << "5"
                                   << "Dátum;Domáci;Hostia;Sety domácich;Sety hostí;Sety\n"
                                      "5.9.2026;Lúčky;Čierna;3;1;25:19, 21:25, 25:23, 25:15\n"
                                      "5.9.2026;Ráztoka;Vŕšky;2;3;\n"
                                      "12.9.2026;Čierna;Ráztoka;3;0;25-20 25-20 26-24\n"
                                   << "3 : 1 (25:19, 21:25, 25:23, 25:15)";
        // The goals' columns hold the sets in a volleyball competition.
        QTest::newRow("three sets, goal columns") << "3"
                                                  << "date,home,away,home_goals,away_goals,set_scores\n"
                                                     "2026-09-05,Lúčky,Čierna,2,1,25-19 21-25 15-13\n"
                                                     "2026-09-05,Ráztoka,Vŕšky,0,2,\n"
                                                     "2026-09-12,Čierna,Ráztoka,2,0,25-20 25-20\n"
                                                  << "2 : 1 (25:19, 21:25, 15:13)";
    }

    void volleyballResultsAndRoundTrip()
    {
        QFETCH(QString, bestOf);
        QFETCH(QString, season);
        QFETCH(QString, shown);
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("volejbal.csv"));
        {
            // The inner block destroys the QFile, which flushes and closes it before the tool
            // reads the file.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(season.toUtf8());
        }
        // The two competitions get the same sport and the same number of sets, so any difference
        // after the round trip comes from the export or the import.
        for (const char* name : {"Volejbal", "Kópia"}) {
            QCOMPARE(admin(QStringList{"competition", "add", "--name", QString::fromUtf8(name), "--sport",
                                       "volejbal", "--best-of", bestOf} +
                           folder)
                         .exitCode,
                     0);
        }
        ProgramRun r = admin(QStringList{"import", "--competition", "Volejbal", "--create-teams"} + folder +
                             QStringList{file});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The date limits the list to the first two matches, and the one between Lúčky and Čierna
        // carries the expected text.
        r = admin(QStringList{"results", "--competition", "Volejbal", "--date", "2026-09-05"} + folder);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(shown), qPrintable(r.outText()));
        const QString matches = dir.filePath(QStringLiteral("zapasy.csv"));
        r = admin(QStringList{"export", "--competition", "Volejbal", "--what", "matches", "--format", "csv",
                              "--output", matches} +
                  folder);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = admin(QStringList{"import", "--competition", "Kópia", "--create-teams"} + folder +
                  QStringList{matches});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QByteArray lists[2];
        QByteArray tables[2];
        // Index 0 is the original and 1 the copy. Each is exported twice, to files such as
        // matches0.csv and table1.csv, and the bytes go into the array that fits the kind of
        // export.
        for (int i = 0; i < 2; ++i) {
            const QString name = QString::fromUtf8(i == 0 ? "Volejbal" : "Kópia");
            for (const char* what : {"matches", "table"}) {
                const QString out = dir.filePath(QStringLiteral("%1%2.csv").arg(QLatin1String(what)).arg(i));
                r = admin(QStringList{"export", "--competition", name, "--what", QLatin1String(what),
                                      "--format", "csv", "--output", out} +
                          folder);
                QVERIFY2(r.exitCode == 0, r.err.constData());
                QFile f(out);
                QVERIFY(f.open(QIODevice::ReadOnly));
                (qstrcmp(what, "table") == 0 ? tables : lists)[i] = f.readAll();
            }
        }
        QVERIFY2(lists[0].contains("Sety domácich;Sety hostí;Kontumácia;Sety\r\n"), lists[0].constData());
        // Lúčky has one match, one win and no loss. This guards the comparison below, which two
        // equally empty tables would also pass.
        QVERIFY2(tables[0].contains("Lúčky;1;1;0;"), tables[0].constData());
        // The comparison is byte for byte, so order, dates, set scores and line ends must all
        // survive the round trip.
        QCOMPARE(lists[1], lists[0]);
        QCOMPARE(tables[1], tables[0]);
    }

    // Liiga 2024/25 through the tool gives the league's own final table: positions, points,
    // wins and losses in regulation time and after overtime or a shootout, goals.
    void liigaGivesItsOfficialTable()
    {
        const QString season = QStringLiteral(LIGOVKA_SEASONS "/liiga-2024-25.csv");
        QFile finalFile(QStringLiteral(LIGOVKA_SEASONS "/liiga-2024-25.final.csv"));
        QVERIFY(QFile::exists(season));
        QVERIFY(finalFile.open(QIODevice::ReadOnly));
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        const QString name = QStringLiteral("Liiga 2024/25");
        ProgramRun r = admin(QStringList{"competition", "add", "--name", name, "--sport", "hokej"} + folder);
        QCOMPARE(r.exitCode, 0);
        r = admin(QStringList{"import", "--competition", name, "--create-teams"} + folder +
                  QStringList{season});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The same rule, wins in regulation time, is set both for a running and for a finished
        // season, so the ranking does not depend on which of the two the tool takes this one for.
        r = admin(QStringList{"tiebreak", "--competition", name, "--running", "vyhry-rc", "--finished",
                              "vyhry-rc"} +
                  folder);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY2(r.outText().contains(QStringLiteral("Víťazstvá v riadnom čase")), qPrintable(r.outText()));
        // The fragment has the hockey columns.
        r = admin(QStringList{"table", "--competition", name} + folder);
        QCOMPARE(r.exitCode, 0);
        // Hockey splits wins and losses by how the match was decided, so it has four such columns,
        // and the R column for draws is absent.
        for (const char* heading : {">V<", ">VP<", ">PP<", ">P<"})
            QVERIFY2(r.out.contains(heading), heading);
        QVERIFY(!r.out.contains(">R<"));
        QStringList lines;
        exportedTable(name, lines);
        QCOMPARE(
            lines.takeFirst(),
            QStringLiteral("Poradie;Mužstvo;Zápasy;Výhry;Výhry po predĺžení;Výhry po nájazdoch;Prehry po "
                           "nájazdoch;Prehry po predĺžení;Prehry;Strelené góly;Obdržané góly;Body"));
        QStringList official =
            QString::fromUtf8(finalFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        official.removeFirst();
        QCOMPARE(lines.size(), official.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList c = lines.at(i).split(QLatin1Char(';'));
            QCOMPARE(c.size(), 12);
            // The fields are text, and the lambda turns one into a number for the sums below.
            const auto n = [&c](int k) { return c.at(k).toInt(); };
            // position,team,games,points,regulation_wins,ot_or_so_wins,ot_or_so_losses,regulation_losses,gf,ga
            const QString mine = QStringList{c.at(0),
                                             c.at(1),
                                             c.at(2),
                                             c.at(11),
                                             c.at(3),
                                             QString::number(n(4) + n(5)),
                                             QString::number(n(6) + n(7)),
                                             c.at(8),
                                             c.at(9),
                                             c.at(10)}
                                     .join(QLatin1Char(','));
            QCOMPARE(mine, official.at(i).trimmed());
        }
    }

    // The match list marks a result after overtime or a shootout, and an exported match list
    // imports back to the same table.
    void hockeyResultsAndRoundTrip()
    {
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        QTemporaryDir dir;
        // Returns the full path, or an empty string when the file cannot be opened or is written
        // just in part. The QFile is destroyed on return, so the text is on disk before the tool
        // is started.
        const auto write = [&dir](const char* name, const QByteArray& text) {
            QFile f(dir.filePath(QLatin1String(name)));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() ? f.fileName() : QString();
        };
        const QString season = write("hokejbal.csv", QStringLiteral("Dátum;Domáci;Hostia;Góly domácich;Góly "
                                                                    "hostí;Rozhodnutie\n"
                                                                    "5.9.2026;Lúčky;Čierna;3;2;pp\n"
                                                                    "5.9.2026;Ráztoka;Vŕšky;2;3;sn\n"
                                                                    "12.9.2026;Čierna;Ráztoka;4;1;\n")
                                                         .toUtf8());
        QVERIFY(!season.isEmpty());
        for (const char* name : {"Hokejbal", "Kópia"}) {
            QCOMPARE(admin(QStringList{"competition", "add", "--name", QString::fromUtf8(name), "--sport",
                                       "hokejbal"} +
                           folder)
                         .exitCode,
                     0);
        }
        ProgramRun r = admin(QStringList{"import", "--competition", "Hokejbal", "--create-teams"} + folder +
                             QStringList{season});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = admin(QStringList{"results", "--competition", "Hokejbal", "--date", "2026-09-05"} + folder);
        QCOMPARE(r.exitCode, 0);
        // pp marks overtime and sn a shootout, each after the score. An away win such as 2:3 is
        // marked in the same way as a home win.
        QVERIFY2(r.outText().contains(QStringLiteral("3 : 2 pp")) &&
                     r.outText().contains(QStringLiteral("2 : 3 sn")),
                 qPrintable(r.outText()));
        // The cross-table marks them too, and the points chart gives each day's points of the sport.
        r = admin(QStringList{"crosstable", "--competition", "Hokejbal"} + folder);
        QVERIFY2(r.outText().contains(QStringLiteral("3 : 2 pp")), qPrintable(r.outText()));
        const QString chart = dir.filePath(QStringLiteral("body.csv"));
        r = admin(QStringList{"chart", "--competition", "Hokejbal", "--what", "points", "--output", chart} +
                  folder);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QFile points(chart);
        QVERIFY(points.open(QIODevice::ReadOnly));
        const QString pointsText = QString::fromUtf8(points.readAll());
        // The last number is the running total of points. Lúčky has 2 for the overtime win. Čierna
        // has 1 for losing that match and 3 for the 4:1 win a week later, hence 4.
        QVERIFY2(pointsText.contains(QStringLiteral("2026-09-05,Lúčky,1,2")) &&
                     pointsText.contains(QStringLiteral("2026-09-05,Vŕšky,2,2")) &&
                     pointsText.contains(QStringLiteral("2026-09-12,Čierna,1,4")),
                 qPrintable(pointsText));
        const QString matches = dir.filePath(QStringLiteral("zapasy.csv"));
        r = admin(QStringList{"export", "--competition", "Hokejbal", "--what", "matches", "--format", "csv",
                              "--output", matches} +
                  folder);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = admin(QStringList{"import", "--competition", "Kópia", "--create-teams"} + folder +
                  QStringList{matches});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QByteArray tables[2];
        for (int i = 0; i < 2; ++i) {
            const QString out = dir.filePath(QStringLiteral("tabulka%1.csv").arg(i));
            r = admin(QStringList{"export", "--competition", i == 0 ? "Hokejbal" : "Kópia", "--what", "table",
                                  "--format", "csv", "--output", out} +
                      folder);
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            tables[i] = f.readAll();
        }
        // One match, no regulation win, one overtime win, no shootout win, no losses of the three
        // kinds, goals 3:2 and 2 points. The mark pp therefore reached the right column and the
        // right number of points.
        QVERIFY2(tables[0].contains("Lúčky;1;0;1;0;0;0;0;3;2;2"), tables[0].constData());
        QCOMPARE(tables[1], tables[0]);
    }

    // A refusal says why in Slovak and changes nothing.
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The snapshot is taken before the tool runs, so the last check proves that a refusal left
        // the names, sports and points of all competitions as they were.
        const QString before = stored();
        const ProgramRun r = admin(args + QStringList{QStringLiteral("--folder"), m_folder->path()});
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QCOMPARE(stored(), before);
    }

private:
    // The competition's table as the tool exports it to CSV, line by line, without the mark of
    // the encoding.
    void exportedTable(const QString& name, QStringList& lines)
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("tabulka.csv"));
        const ProgramRun r = admin(QStringList{"export", "--competition", name, "--what", "table", "--format",
                                               "csv", "--output", out, "--folder", m_folder->path()});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QFile exported(out);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        // The export ends its lines with CR and LF. Skipping empty parts drops the piece after the
        // last line end, so the count of lines is the heading plus the teams.
        lines = QString::fromUtf8(exported.readAll())
                    .remove(QChar(0xFEFF))
                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // A new competition "Nová" made with `add`, then a file of `head` (the header and a good
    // line 2) and `line` imported into it: line 3 is refused with `reason` and nothing stored.
    void importRefused(const QStringList& add, const QByteArray& head, const QString& line,
                       const QString& reason)
    {
        const QStringList folder{QStringLiteral("--folder"), m_folder->path()};
        // init has already made competition 1, so the new one gets id 2, which the final count of
        // matches relies on.
        QCOMPARE(admin(QStringList{"competition", "add", "--name", "Nová"} + add + folder).exitCode, 0);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("z.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(head + line.toUtf8() + "\n");
        // Closing flushes the text, so the tool sees the complete file.
        f.close();
        const ProgramRun r = admin(QStringList{"import", "--competition", "Nová", "--create-teams"} + folder +
                                   QStringList{file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("Riadok 3: ")) && r.errText().contains(reason),
                 qPrintable(r.errText()));
        QCOMPARE(LeagueStore(dm->Work2).matchCount(Scope{2}), qint64(0));
    }

    // Owns the folder of the running test and is empty between tests, so it may be used just from
    // init until cleanup.
    std::unique_ptr<TestFolder> m_folder;
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file is
// included after it because a class with Q_OBJECT defined in a source file needs its generated
// code in the same unit.
QTEST_GUILESS_MAIN(TestToolsSports)
#include "test_tools_sports.moc"
