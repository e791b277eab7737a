// `ligovka-admin tiebreak` prints and sets a competition's rule; `table` follows it, and
// `--tiebreak` overrides it once. Two real seasons give their official final tables.
#include "core/table/Standings.h"
#include "core/table/TieRule.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The caller supplies the subcommand, because the tests here run both tiebreak and table.
ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args);
}

// Position, team and points of every row of a table fragment.
QList<QStringList> fragmentRows(const QString& fragment)
{
    // The capture is greedy and runs to the last closing font tag on the line, so it can include
    // inner closing tags; the replacements below strip those.
    static const QRegularExpression cell(QStringLiteral(R"(<font face="Verdana" size="1">(.*)</font>)"));
    QList<QStringList> rows;
    QStringList cells;
    bool header = true;
    // Works line by line: a cell must sit on one line and a row ends at a line that is exactly the
    // closing tr tag. Text after the last row, such as the tie note, can match the cell pattern
    // too but is never added, as no row end follows it.
    for (const QString& line : fragment.split(QStringLiteral("\r\n"))) {
        if (line == QLatin1String("</tr>")) {
            // Cells are counted from zero, so points are the eighth cell. The position loses its
            // last character, and a missing team or points cell becomes an empty string. The first
            // row is skipped as the header.
            if (!header)
                rows.append({cells.value(0).chopped(1), cells.value(1), cells.value(7)});
            header = false;
            cells.clear();
        } else if (const auto m = cell.match(line); m.hasMatch()) {
            QString text = m.captured(1);
            text.replace(QStringLiteral("</font></b>"), QString()).replace(QStringLiteral("</b>"), QString());
            cells.append(text);
        }
    }
    return rows;
}

} // namespace

// The tool runs as a separate process on the folder's database, while the test stores and reads
// rules directly through dm->Work2. That way a test can tell what was really saved from what the
// tool merely printed.
class TestToolsTiebreak : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder.reset(new TestFolder);
        QList<qint64> t;
        for (const char* name : {"Lúčky", "Ráztoka", "Čierna", "Vŕšky"})
            t.append(TestFolder::insertTeam(QString::fromUtf8(name)));
        m_competition = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), t);
        // Vŕšky 5 points; Lúčky and Ráztoka 4 each: Ráztoka won their match, Lúčky has the better
        // goal difference; Čierna 2.
        const int results[][4] = {{1, 0, 1, 0}, {0, 2, 5, 0}, {0, 3, 0, 0},
                                  {1, 2, 0, 0}, {3, 1, 1, 0}, {2, 3, 0, 0}};
        // Each entry holds two team indexes, then their goals. {1, 0, 1, 0} is Ráztoka 1 : 0
        // Lúčky. Lúčky end with goals 5 : 1, a difference of +4, and Ráztoka with 1 : 1, a
        // difference of 0, so goal difference and the mutual match put the two in opposite orders.
        for (const auto& m : results)
            TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), t[m[0]], t[m[1]], m[2],
                                    m[3]);
    }
    void cleanup() { m_folder.reset(); }

    // The three runs share one database and build on each other: a competition with no rule set
    // reports skore, then a preset is stored, then a custom pair of lists replaces it.
    void printsAndSets()
    {
        const QStringList where{QStringLiteral("--competition"), QStringLiteral("Okresná liga"),
                                QStringLiteral("--folder"), m_folder->path()};
        ProgramRun r = admin(QStringList{QStringLiteral("tiebreak")} + where);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(
                     QStringLiteral("Poradie pri rovnosti bodov: Rozdiel skóre, strelené góly (skore)")),
                 qPrintable(r.outText()));

        r = admin(
            QStringList{QStringLiteral("tiebreak"), QStringLiteral("--set"), QStringLiteral("serie-a")} +
            where);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(QStringLiteral("Taliansko (serie-a)")), qPrintable(r.outText()));
        // Read back from the database, since the printed text alone would not prove that the rule
        // was stored.
        QCOMPARE(loadTieRule(dm->Work2, int(m_competition)).key, QStringLiteral("serie-a"));

        r = admin(QStringList{QStringLiteral("tiebreak"), QStringLiteral("--running"),
                              QStringLiteral("rozdiel"), QStringLiteral("--finished"),
                              QStringLiteral("vz-body,podiel,spolocne")} +
                  where);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(
                     QStringLiteral("Po skončení súťaže: Body zo vzájomných zápasov, Gólový podiel")),
                 qPrintable(r.outText()));
        // The text form puts the running list first, then a slash, then the finished list, keeping
        // the criteria in the order given.
        QCOMPARE(tieRuleText(loadTieRule(dm->Work2, int(m_competition))),
                 QStringLiteral("rozdiel/vz-body,podiel,spolocne"));
    }

    // Exit code 1 marks a value that is refused, such as an unknown preset or a repeated
    // criterion; 2 marks a wrong set of options. A rule comes either from --set or from --running
    // and --finished together.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        using L = QStringList;
        QTest::newRow("unknown preset") << L{"--competition", "Okresná liga", "--set", "bundesliga"} << 1
                                        << "Neznáme poradie „bundesliga“";
        QTest::newRow("unknown criterion")
            << L{"--competition", "Okresná liga", "--running", "rozdiel,gole", "--finished", "rozdiel"} << 1
            << "Neznáme kritérium „gole“";
        QTest::newRow("criterion twice")
            << L{"--competition", "Okresná liga", "--running", "rozdiel", "--finished", "vyhry,vyhry"} << 1
            << "dvakrát";
        QTest::newRow("unknown competition")
            << L{"--competition", "Krajská liga", "--set", "sfz"} << 1 << "Súťaž „Krajská liga“ neexistuje";
        QTest::newRow("both ways") << L{"--competition", "Okresná liga", "--set",
                                        "sfz",           "--running",    "rozdiel"}
                                   << 2 << "nie oboje";
        QTest::newRow("running alone")
            << L{"--competition", "Okresná liga", "--running", "rozdiel"} << 2 << "--running aj --finished";
        QTest::newRow("no competition") << L{"--set", "sfz"} << 2 << "Chýba --competition";
    }

    // A refusal says why in Slovak and changes nothing.
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Stores a rule that none of the rows asks for, so a refused command that still saved
        // something would show up in the last check.
        saveTieRule(dm->Work2, int(m_competition), *tiePreset(QStringLiteral("uefa")));
        const ProgramRun r = admin(QStringList{QStringLiteral("tiebreak")} + args +
                                   QStringList{QStringLiteral("--folder"), m_folder->path()});
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QVERIFY(r.outText().isEmpty());
        QCOMPARE(loadTieRule(dm->Work2, int(m_competition)).key, QStringLiteral("uefa"));
    }

    // The table follows the stored rule; --tiebreak computes once with another, storing nothing.
    void tableFollowsTheRule()
    {
        // Runs the same command under different rules and watches the second place, where Lúčky
        // and Ráztoka are level on 4 points.
        const QStringList table{QStringLiteral("table"), QStringLiteral("--competition"),
                                QStringLiteral("Okresná liga"), QStringLiteral("--folder"), m_folder->path()};
        const ProgramRun plain = admin(table);
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(!plain.outText().contains(QStringLiteral("<p>")));
        // Row index 1 is second place, behind Vŕšky with 5 points, and cell index 1 is the team.
        // Goal difference decides here, +4 against 0.
        QCOMPARE(fragmentRows(plain.outText()).value(1).value(1), QStringLiteral("Lúčky"));

        saveTieRule(dm->Work2, int(m_competition), *tiePreset(QStringLiteral("serie-a")));
        const ProgramRun italy = admin(table);
        QCOMPARE(italy.exitCode, 0);
        // The mutual match now comes first: Ráztoka won it 1 : 0 and takes its 3 points to 0,
        // despite the worse goal difference.
        QCOMPARE(fragmentRows(italy.outText()).value(1).value(1), QStringLiteral("Ráztoka"));
        // The match is on the end of the output, so the note must follow the table directly and
        // nothing may come after it. It names the tied teams, their points and the criterion that
        // separated them.
        QVERIFY2(
            italy.outText().endsWith(QStringLiteral(
                "</table>\r\n<p><font face=\"Verdana\" size=\"1\">Pri rovnosti bodov: Taliansko, poradie po "
                "skončení súťaže.<br>Ráztoka pred Lúčky (4 b.): body zo vzájomných zápasov 3 : "
                "0</font></p>\r\n")),
            qPrintable(italy.outText()));

        const ProgramRun once =
            admin(table + QStringList{QStringLiteral("--tiebreak"), QStringLiteral("skore")});
        QCOMPARE(once.exitCode, 0);
        // Compares the whole output, so the note must be gone as well as the order restored.
        QCOMPARE(once.outText(), plain.outText());
        QCOMPARE(loadTieRule(dm->Work2, int(m_competition)).key, QStringLiteral("serie-a"));

        // An unknown one-time rule fails outright; the tool must not fall back to the stored
        // serie-a and print a table anyway.
        const ProgramRun wrong =
            admin(table + QStringList{QStringLiteral("--tiebreak"), QStringLiteral("nhl")});
        QCOMPARE(wrong.exitCode, 1);
        QVERIFY(wrong.errText().contains(QStringLiteral("Neznáme poradie „nhl“")));
        QVERIFY(wrong.outText().isEmpty());
    }

    // The file value serves both as the base name of the season's two CSV files and as the
    // competition name given to the tool.
    void realSeasons_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rule");
        QTest::newRow("serie a 2017-18") << "serie-a-2017-18"
                                         << "serie-a";
        QTest::newRow("la liga 2014-15") << "la-liga-2014-15"
                                         << "la-liga";
    }

    // Loads a full season, then checks the table before the rule is set, after it is set, and with
    // a one-time override.
    void realSeasons()
    {
        QFETCH(QString, file);
        QFETCH(QString, rule);
        const QString base = QStringLiteral(LIGOVKA_SEASONS "/") + file;
        const SeasonCsv::Season season = SeasonCsv::load(base + QStringLiteral(".csv"), {}, file);
        // An empty season or final table stops the test here with a clear failure, instead of an
        // obscure mismatch further down.
        QVERIFY2(!season.lines.isEmpty(), qPrintable(base));
        const QList<QStringList> official = SeasonCsv::readFinalTable(base + QStringLiteral(".final.csv"));
        QVERIFY(!official.isEmpty());
        const QStringList where{QStringLiteral("--competition"), file, QStringLiteral("--folder"),
                                m_folder->path()};

        const ProgramRun before = admin(QStringList{QStringLiteral("table")} + where);
        QCOMPARE(before.exitCode, 0);
        // The default rule must give a different table from the official one; otherwise the match
        // after setting the rule would prove nothing about that rule.
        QVERIFY(fragmentRows(before.outText()) != official);

        QCOMPARE(
            admin(QStringList{QStringLiteral("tiebreak"), QStringLiteral("--set"), rule} + where).exitCode,
            0);
        const ProgramRun after = admin(QStringList{QStringLiteral("table")} + where);
        QCOMPARE(after.exitCode, 0);
        // Compares position, team and points of each row in order, so the final table file has to
        // list the same three values.
        QCOMPARE(fragmentRows(after.outText()), official);

        // Overriding with skore must bring back the first output exactly, although the league's
        // own rule is now stored.
        const ProgramRun today = admin(
            QStringList{QStringLiteral("table"), QStringLiteral("--tiebreak"), QStringLiteral("skore")} +
            where);
        QCOMPARE(today.outText(), before.outText());
    }

private:
    std::unique_ptr<TestFolder> m_folder;
    qint64 m_competition = 0;
};

// No window is opened in this process, so a core application is enough and the test can run
// without a display.
QTEST_GUILESS_MAIN(TestToolsTiebreak)
#include "test_tools_tiebreak.moc"
