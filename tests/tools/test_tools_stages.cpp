// Stages through the tool alone: the FIFA World Cup 2022 from its group results to the final
// (group tables under FIFA's rule, the round of 16 from group places, winners after extra time
// and penalties), the Stanley Cup Final 2019 as a series to seven, and the refusals, which
// change nothing.
#include "core/store/Database.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// LIGOVKA_TOURNAMENTS has to expand to a string literal, as QStringLiteral works on it at compile
// time. fixture() looks up its names in this folder.
const QString kTournaments = QStringLiteral(LIGOVKA_TOURNAMENTS);

// Nothing is checked here. The caller has to look at exitCode before it relies on outText() or on
// a file the tool should have written.
ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args);
}

// A missing fixture ends the whole test program through qFatal. Otherwise it would look like an
// import the tool refused, and the tests that expect exit code 1 could take it for their own
// refusal.
QString fixture(const QString& name)
{
    QString path = QDir(kTournaments).filePath(name);
    if (!QFile::exists(path))
        qFatal("missing fixture %s", qPrintable(path));
    return path;
}

// The rows of a CSV the tool wrote, without the byte-order mark, cells split.
QList<QStringList> csvRows(const QString& path)
{
    // A file that cannot be opened gives an empty list. Callers use value() and mid() on the
    // result, so such a file fails a comparison instead of running past the end of the list.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // A mark left in the text would become part of the first header cell, which would then not
    // equal "Fáza".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    // Rows end in CR LF, and empty parts are skipped so that the last line end does not add a row.
    // A lone LF does not split a row.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The cut is made at each semicolon before quotes are looked at, so the rows read here
        // must not hold a semicolon inside a cell.
        QStringList cells = line.split(QLatin1Char(';'));
        // The outer quotes go first, then doubled quotes become single ones: "a ""b""" becomes a
        // "b".
        for (QString& c : cells)
            if (c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
                c = c.mid(1, c.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        rows.append(cells);
    }
    return rows;
}

// "Mužstvo body" for each row of a table the tool wrote.
QStringList teamsAndPoints(const QString& path)
{
    const QList<QStringList> rows = csvRows(path);
    QStringList out;
    // The points column is found by its heading, so columns may be added before it. With no rows
    // value(0) is an empty list, indexOf gives -1, the loop does not run and the result is empty.
    const qsizetype points = rows.value(0).indexOf(QStringLiteral("Body"));
    // Row 0 is the heading. The team's name is taken from the fixed column 1, unlike the points.
    for (qsizetype i = 1; i < rows.size() && points >= 0; ++i)
        out.append(rows.at(i).at(1) + QLatin1Char(' ') + rows.at(i).at(points));
    return out;
}

} // namespace

// Each test drives the tool by its command line and judges it by exit code, messages and the files
// it writes. Data comes in through the tool's own import or directly through TestFolder's insert
// functions; stored() and the "competitions" command then show whether a refusal left anything
// behind. The tests share no data, because init() gives each one a new TestFolder.
class TestToolsStages : public QObject
{
    Q_OBJECT

private:
    // Appended to each command, so that the tool works on this test's data. It reads m_folder and
    // so can be used only between init() and cleanup().
    QStringList folder() const { return {QStringLiteral("--folder"), m_folder->path()}; }
    QString out(const QString& name) const { return m_folder->file(name); }
    // The stages, ties and matches as stored, a line each.
    static QString stored()
    {
        // This reads the store from the test program itself, through dm's connection and not
        // through the tool, so a snapshot does not depend on the tool reporting its own changes
        // correctly.
        Query q(dm->ADOConnection1);
        QStringList lines;
        // ORDER BY 1 sorts the joined text, so ID 10 comes before 2. That does no harm, since two
        // snapshots are only compared with each other. COALESCE is needed for matches without a
        // stage: joining a NULL would make the whole line NULL and lose the match's ID.
        for (const char* sql :
             {"SELECT ID_FAZA || ' ' || NAZOV || ' ' || ZAPASY || ' ' || NAJVIAC FROM FAZA ORDER BY 1",
              "SELECT ID_DVOJICA || ' ' || KOLO || ' ' || PORADIE FROM DVOJICA ORDER BY 1",
              "SELECT ID || ' ' || COALESCE(ID_FAZA, 0) FROM VYSLEDKY ORDER BY 1"}) {
            q.setSql(QString::fromLatin1(sql));
            q.open();
            for (int r = 0; r < q.recordCount(); ++r)
                lines.append(q.cellText(r, 0));
            q.close();
        }
        return lines.join(QLatin1Char('\n'));
    }
    // The World Cup's groups imported under FIFA's rule.
    void worldCupGroups()
    {
        // The competition has to exist before the import. By default a failed check returns from
        // this helper only and the calling test runs on, so when several failures are reported the
        // first is the one to read.
        QCOMPARE(admin(QStringList{"competition", "add", "--name", "MS 2022"} + folder()).exitCode, 0);
        ProgramRun r = admin(QStringList{"import", "--competition", "MS 2022", "--create-teams",
                                         fixture("fifa-wc-2022-groups.csv")} +
                             folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // Goal difference and goals scored over all the group's matches come first, and only then
        // the three mutual criteria (vz-). With the mutual ones first, teams level on points could
        // change places.
        const QString fifa = QStringLiteral("rozdiel,strelene,vz-body,vz-rozdiel,vz-strelene");
        // No command here creates the stage "Skupiny"; it comes from the import, so the tiebreak
        // has to follow it. The same list is set for a running and for a finished stage, so the
        // order does not depend on which of the two the stage counts as.
        r = admin(QStringList{"tiebreak", "--competition", "MS 2022", "--stage", "Skupiny", "--running", fifa,
                              "--finished", fifa} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
    }

    std::unique_ptr<TestFolder> m_folder;

private slots:
    // Qt Test calls this before each test function and, where there is a _data function, before
    // each of its rows. So all eight group rows import the groups anew.
    void init() { m_folder = std::make_unique<TestFolder>(); }
    // This also runs after a failed test, so the next one does not inherit its folder.
    void cleanup() { m_folder.reset(); }

    void worldCupGroupTables_data()
    {
        // Each row names a group and its expected order, best first, as teamsAndPoints() writes
        // it: name, space, points. Teams level on points are the ones that test the tiebreak.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("table");
        QTest::newRow("A") << "A" << QStringList{"Holandsko 7", "Senegal 6", "Ekvádor 4", "Katar 0"};
        QTest::newRow("B") << "B" << QStringList{"Anglicko 7", "USA 5", "Irán 3", "Wales 1"};
        // Poľsko and Mexiko both have 4 points and drew with each other, so goal difference
        // decides: 2 : 2 against 2 : 3.
        QTest::newRow("C") << "C" << QStringList{"Argentína 6", "Poľsko 4", "Mexiko 4", "Saudská Arábia 3"};
        QTest::newRow("D") << "D" << QStringList{"Francúzsko 6", "Austrália 6", "Tunisko 4", "Dánsko 1"};
        QTest::newRow("E") << "E" << QStringList{"Japonsko 6", "Španielsko 4", "Nemecko 4", "Kostarika 3"};
        QTest::newRow("F") << "F" << QStringList{"Maroko 7", "Chorvátsko 5", "Belgicko 4", "Kanada 0"};
        QTest::newRow("G") << "G" << QStringList{"Brazília 6", "Švajčiarsko 6", "Kamerun 4", "Srbsko 1"};
        // Južná Kórea and Uruguaj are level on points and on goal difference, 4 : 4 and 2 : 2.
        // Goals scored, the second criterion, put Južná Kórea ahead.
        QTest::newRow("H") << "H" << QStringList{"Portugalsko 6", "Južná Kórea 4", "Uruguaj 4", "Ghana 3"};
    }

    void worldCupGroupTables()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, table);
        worldCupGroups();
        const ProgramRun r =
            admin(QStringList{"export", "--competition", "MS 2022", "--what", "table", "--stage", "Skupiny",
                              "--group", group, "--output", out("g.csv")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(teamsAndPoints(out("g.csv")), table);
    }

    // The third-placed teams ranked across the groups by points, goal difference and goals scored
    // (the mutual criteria of the rule cannot rank teams of different groups).
    void worldCupThirds()
    {
        worldCupGroups();
        // With --place and no --group the table takes the third team of each group, so eight
        // groups give eight rows.
        const ProgramRun r =
            admin(QStringList{"export", "--competition", "MS 2022", "--what", "table", "--stage", "Skupiny",
                              "--place", "3", "--output", out("t.csv")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // Five teams have 4 points and a goal difference of 0 or better. Nemecko (6 : 5) precedes
        // Ekvádor (4 : 3) at +1 by goals scored, and Kamerun (4 : 4), Uruguaj (2 : 2) and Tunisko
        // (1 : 1) follow at 0 in the same way.
        QCOMPARE(teamsAndPoints(out("t.csv")),
                 (QStringList{"Nemecko 4", "Ekvádor 4", "Kamerun 4", "Uruguaj 4", "Tunisko 4", "Mexiko 4",
                              "Belgicko 4", "Irán 3"}));
    }

    void worldCupKnockout()
    {
        worldCupGroups();
        // The order of the pairs is the order of the ties, and neighbours meet in the next round:
        // 1E-2F is OF1 and 1G-2H is OF2, and their winners play ŠF1. Reordering the list would
        // give other quarter-finals, which the matches in the fixture would not fit.
        ProgramRun r = admin(QStringList{"stage", "--competition", "MS 2022", "--stage", "Play-off",
                                         "--from-groups", "1E-2F,1G-2H,1A-2B,1C-2D,1F-2E,1H-2G,1B-2A,1D-2C"} +
                             folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // 15 is 8 + 4 + 2 + 1. The match for third place is not counted, though the bracket
        // exported after the import has it as a sixteenth tie.
        QVERIFY2(r.outText().startsWith(QStringLiteral("Fáza Play-off: 15 dvojíc.\n")),
                 qPrintable(r.outText()));
        // No --create-teams here: the teams have to be the ones the group import stored.
        r = admin(QStringList{"import", "--competition", "MS 2022", fixture("fifa-wc-2022-knockout.csv")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        r = admin(
            QStringList{"export", "--competition", "MS 2022", "--what", "bracket", "--output", out("b.csv")} +
            folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        const QList<QStringList> rows = csvRows(out("b.csv"));
        QStringList lines;
        for (const QStringList& row : rows)
            lines.append(row.join(QLatin1Char(';')));
        // The teams stand in the tie's order but the score in the match's own, home side first. So
        // SF1 reads Chorvátsko, Argentína, 3 : 0 and Argentína goes through, having been the home
        // side.
        QCOMPARE(lines, (QStringList{
                            "Fáza;Dvojica;Mužstvo 1;Mužstvo 2;Výsledok;Postupuje",
                            "Osemfinále;OF1;Japonsko;Chorvátsko;1 : 1 pp, 1 : 3 pk;Chorvátsko",
                            "Osemfinále;OF2;Brazília;Južná Kórea;4 : 1;Brazília",
                            "Osemfinále;OF3;Holandsko;USA;3 : 1;Holandsko",
                            "Osemfinále;OF4;Argentína;Austrália;2 : 1;Argentína",
                            "Osemfinále;OF5;Maroko;Španielsko;0 : 0 pp, 3 : 0 pk;Maroko",
                            "Osemfinále;OF6;Portugalsko;Švajčiarsko;6 : 1;Portugalsko",
                            "Osemfinále;OF7;Anglicko;Senegal;3 : 0;Anglicko",
                            "Osemfinále;OF8;Francúzsko;Poľsko;3 : 1;Francúzsko",
                            "Štvrťfinále;ŠF1;Chorvátsko;Brazília;1 : 1 pp, 4 : 2 pk;Chorvátsko",
                            "Štvrťfinále;ŠF2;Holandsko;Argentína;2 : 2 pp, 3 : 4 pk;Argentína",
                            "Štvrťfinále;ŠF3;Maroko;Portugalsko;1 : 0;Maroko",
                            "Štvrťfinále;ŠF4;Anglicko;Francúzsko;1 : 2;Francúzsko",
                            "Semifinále;SF1;Chorvátsko;Argentína;3 : 0;Argentína",
                            "Semifinále;SF2;Maroko;Francúzsko;2 : 0;Francúzsko",
                            "Finále;F;Argentína;Francúzsko;3 : 3 pp, 4 : 2 pk;Argentína",
                            "O 3. miesto;3;Chorvátsko;Maroko;2 : 1;Chorvátsko",
                        }));

        // The bracket drawn by the tool, in each of its formats.
        struct Drawn
        {
            const char* format;
            QByteArray mark; // what the file starts with or holds
        };
        // The escape in "\x89PNG" ends at the P, which is no hexadecimal digit. A mark starting
        // with a digit or a letter from A to F would be swallowed by it.
        for (const Drawn& d : {Drawn{"fragment", "Argentína"}, Drawn{"page", "<!DOCTYPE"},
                               Drawn{"pdf", "%PDF-"}, Drawn{"svg", "<svg"}, Drawn{"png", "\x89PNG"}}) {
            const QString file = out(QStringLiteral("pavuk.") + QLatin1String(d.format));
            r = admin(
                QStringList{"bracket", "--competition", "MS 2022", "--format", d.format, "--output", file} +
                folder());
            QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // The mark may stand anywhere in the file, so text ahead of it, such as an XML
            // declaration before <svg, does not fail the check.
            QVERIFY2(bytes.contains(d.mark), d.format);
            // Names are looked for only in the fragment and the SVG. PDF and PNG are binary
            // formats in which text need not appear as plain UTF-8, and the page is checked by its
            // doctype alone.
            if (QByteArrayView(d.format) == "fragment" || QByteArrayView(d.format) == "svg")
                for (const char* name : {"Chorvátsko", "Maroko", "Francúzsko", "Finále", "O 3. miesto"})
                    QVERIFY2(bytes.contains(name), name);
        }
        // The match list says how the final was decided, as the bracket does.
        r = admin(QStringList{"results", "--competition", "MS 2022", "--date", "2022-12-18"} + folder());
        QVERIFY2(r.outText().contains(QStringLiteral("3 : 3 pp, 4 : 2 pk")), qPrintable(r.outText()));

        // The web site has the bracket's page, linked from the competition's other pages.
        r = admin(QStringList{"site", "--output", out("web"), "--competition", "MS 2022"} + folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QFile page(out("web/ms-2022/pavuk.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString bracketPage = QString::fromUtf8(page.readAll());
        // These checks match exact markup, so a change to the page's attributes or to the cells of
        // its table has to be made here as well.
        QVERIFY(bracketPage.contains(QStringLiteral("role=\"img\" aria-labelledby=\"pavuk-nazov\"")));
        QVERIFY(bracketPage.contains(QStringLiteral("<td>3 : 3 pp, 4 : 2 pk</td><td>Argentína</td>")));
        QFile table(out("web/ms-2022/index.html"));
        QVERIFY(table.open(QIODevice::ReadOnly));
        QVERIFY(table.readAll().contains("href=\"pavuk.html\""));

        // An unknown format is wrong whatever the data, hence exit code 2. An unknown competition
        // depends on what is stored, hence 1, and it must not leave an output file either.
        QCOMPARE(admin(QStringList{"bracket", "--competition", "MS 2022", "--format", "doc", "--output",
                                   out("p.doc")} +
                       folder())
                     .exitCode,
                 2);
        r = admin(QStringList{"bracket", "--competition", "Nie je", "--output", out("p.htm")} + folder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFile::exists(out("p.htm")));

        // The match list with its stages, groups, ties, extra time and penalties imports back to
        // the same list.
        r = admin(
            QStringList{"export", "--competition", "MS 2022", "--what", "matches", "--output", out("m.csv")} +
            folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // The first six columns are skipped; the ones compared are those that carry a match's
        // stage, group, tie, extra time and penalties.
        QCOMPARE(csvRows(out("m.csv")).value(0).mid(6),
                 (QStringList{"Fáza", "Skupina", "Dvojica", "Góly domácich po predĺžení",
                              "Góly hostí po predĺžení", "Pokutové kopy domácich", "Pokutové kopy hostí"}));
        // "Kópia" gets no stage command, so its stages, groups and ties can come only from the
        // columns of the imported file.
        QCOMPARE(admin(QStringList{"competition", "add", "--name", "Kópia"} + folder()).exitCode, 0);
        r = admin(QStringList{"import", "--competition", "Kópia", "--create-teams", out("m.csv")} + folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        r = admin(
            QStringList{"export", "--competition", "Kópia", "--what", "matches", "--output", out("k.csv")} +
            folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // The check of the heading above has shown that m.csv is not empty, so two unreadable
        // files cannot pass here as equal.
        QCOMPARE(csvRows(out("k.csv")), csvRows(out("m.csv")));
    }

    // A continental club competition's two-legged ties. In 2018/19 the away-goals rule held:
    // Tottenham went through level on aggregate twice. The same file without the rule cannot
    // stand (Tottenham – Manchester City is level after the second leg with no extra time). In
    // 2021/22 the rule was gone: Chelsea – Real Madrid, level after ninety minutes of the second
    // leg, went to extra time.
    void continentalTwoLeggedTies()
    {
        // The stages are set up before the import because the number of legs and the away-goals
        // rule are given to the stage command here. "Finále" gets no --legs and is a single match.
        const auto add = [this](const QString& name, bool awayGoals) {
            QCOMPARE(admin(QStringList{"competition", "add", "--name", name} + folder()).exitCode, 0);
            for (const char* stage : {"Štvrťfinále", "Semifinále"}) {
                QStringList args{"stage", "--competition", name, "--stage", stage, "--legs", "2"};
                if (awayGoals)
                    args << QStringLiteral("--away-goals");
                QCOMPARE(admin(args + folder()).exitCode, 0);
            }
            QCOMPARE(
                admin(QStringList{"stage", "--competition", name, "--stage", "Finále"} + folder()).exitCode,
                0);
        };
        // A failed export gives an empty list, not the rows read. Each call writes the same b.csv,
        // so the file left by an earlier competition could otherwise be taken for this one's.
        const auto bracket = [this](const QString& name) {
            const ProgramRun r = admin(
                QStringList{"export", "--competition", name, "--what", "bracket", "--output", out("b.csv")} +
                folder());
            QStringList lines;
            for (const QStringList& row : csvRows(out("b.csv")).mid(1))
                lines.append(row.join(QLatin1Char(';')));
            return r.exitCode == 0 ? lines : QStringList{};
        };
        add(QStringLiteral("LM 2018/19"), true);
        ProgramRun r = admin(QStringList{"import", "--competition", "LM 2018/19", "--create-teams",
                                         fixture("uefa-cl-2018-19-knockout.csv")} +
                             folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // The bracket holds the aggregate in the tie's order. Tottenham won 1 : 0 at home and lost
        // 3 : 4 away, so it is 1 + 3 against 0 + 4, or 4 : 4, and three away goals against none
        // decide. Against Ajax it is 3 : 3, with three away goals against one.
        QCOMPARE(
            bracket(QStringLiteral("LM 2018/19")),
            (QStringList{
                "Štvrťfinále;D1;Tottenham Hotspur;Manchester City;1 : 0, 4 : 3 (4 : 4);Tottenham Hotspur",
                "Štvrťfinále;D2;Liverpool;Porto;2 : 0, 1 : 4 (6 : 1);Liverpool",
                "Štvrťfinále;D3;Ajax;Juventus;1 : 1, 1 : 2 (3 : 2);Ajax",
                "Štvrťfinále;D4;Manchester United;Barcelona;0 : 1, 3 : 0 (0 : 4);Barcelona",
                "Semifinále;D1;Tottenham Hotspur;Ajax;0 : 1, 2 : 3 (3 : 3);Tottenham Hotspur",
                "Semifinále;D2;Barcelona;Liverpool;3 : 0, 4 : 0 (3 : 4);Liverpool",
                "Finále;D1;Tottenham Hotspur;Liverpool;0 : 2;Liverpool"}));

        // The same fixture goes into a new competition whose stages differ only in the missing
        // --away-goals, so that rule alone accounts for the refusal.
        add(QStringLiteral("Bez gólov vonku"), false);
        r = admin(QStringList{"import", "--competition", "Bez gólov vonku", "--create-teams",
                              fixture("uefa-cl-2018-19-knockout.csv")} +
                  folder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(
                     QStringLiteral("dvojica D1: 2. zápas dvojice: dvojica je po odvete nerozhodná")),
                 qPrintable(r.errText()));

        QCOMPARE(admin(QStringList{"competition", "add", "--name", "LM 2021/22"} + folder()).exitCode, 0);
        QCOMPARE(admin(QStringList{"stage", "--competition", "LM 2021/22", "--stage", "Štvrťfinále", "--legs",
                                   "2"} +
                       folder())
                     .exitCode,
                 0);
        r = admin(QStringList{"import", "--competition", "LM 2021/22", "--create-teams",
                              fixture("uefa-cl-2021-22-qf.csv")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // After ninety minutes of the second leg it was 1 : 3, which makes 4 : 4 on aggregate. The
        // goal in extra time made it 2 : 3, so Chelsea has 1 + 3 = 4 and Real Madrid 3 + 2 = 5.
        // Goals from extra time count in the aggregate.
        QCOMPARE(bracket(QStringLiteral("LM 2021/22")),
                 QStringList{"Štvrťfinále;D1;Chelsea;Real Madrid;1 : 3, 2 : 3 pp (4 : 5);Real Madrid"});
    }

    // A series to seven: the Blues win the fourth game of theirs in the seventh, two of them away.
    void stanleyCupFinal()
    {
        QCOMPARE(admin(QStringList{"competition", "add", "--name", "NHL 2019", "--sport", "hokej"} + folder())
                     .exitCode,
                 0);
        // Best of seven means that the fourth win ends the series; the extra game below relies on
        // this.
        ProgramRun r =
            admin(QStringList{"stage", "--competition", "NHL 2019", "--stage", "Finále", "--best-of", "7"} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        r = admin(QStringList{"import", "--competition", "NHL 2019", "--create-teams",
                              fixture("nhl-2019-final.csv")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        r = admin(QStringList{"export", "--competition", "NHL 2019", "--what", "bracket", "--output",
                              out("s.csv")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // In a series the brackets count wins, not goals. Each score has the home side first: the
        // third game, 2 : 7, was played in St. Louis and is a win for Boston. Boston won games 1,
        // 3 and 6, St. Louis games 2, 4, 5 and 7, hence 3 : 4.
        QCOMPARE(
            csvRows(out("s.csv")).value(1),
            (QStringList{"Finále", "D1", "Boston Bruins", "St. Louis Blues",
                         "4 : 2, 2 : 3 pp, 2 : 7, 4 : 2, 1 : 2, 1 : 5, 1 : 4 (3 : 4)", "St. Louis Blues"}));

        // The fixture list heads a series' days by its stage: they are no league's rounds.
        r = admin(QStringList{"schedule", "--competition", "NHL 2019"} + folder());
        QVERIFY2(r.outText().contains(QStringLiteral("Finále – 27. 5. 2019")), qPrintable(r.outText()));
        QVERIFY(!r.outText().contains(QStringLiteral("kolo")));

        // The same as a workbook.
        r = admin(QStringList{"export", "--competition", "NHL 2019", "--what", "bracket", "--format", "xlsx",
                              "--output", out("s.xlsx")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QProcess unzip;
        // An XLSX file is a ZIP archive, and this one keeps its texts in sharedStrings.xml; -p
        // writes that member to standard output. The test needs an unzip program on the path:
        // without one the process does not start and waitForFinished() returns false.
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), out("s.xlsx"), QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY(unzip.waitForFinished());
        const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
        for (const char* text : {"Postupuje", "St. Louis Blues", "Boston Bruins", "2 : 3 pp"})
            QVERIFY2(strings.contains(QString::fromUtf8(text)), text);

        // An eighth game after the fourth win is refused, and nothing of its file is stored.
        QFile extra(out("extra.csv"));
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("Dátum;Domáci;Hostia;Góly domácich;Góly hostí;Fáza\n"
                    "2019-06-14;St. Louis Blues;Boston Bruins;1;0;Finále\n");
        // The file has to be closed before the tool runs, or its rows could still be in this
        // process's buffer.
        extra.close();
        r = admin(QStringList{"import", "--competition", "NHL 2019", out("extra.csv")} + folder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("8. zápas dvojice: séria je už rozhodnutá")),
                 qPrintable(r.errText()));
        r = admin(QStringList{"competitions"} + folder());
        // The last two numbers are teams and matches. Seven matches, not eight, show that the
        // refused game was not stored.
        QCOMPARE(r.outText(), QStringLiteral("NHL 2019\thokej\t2\t7\n"));
    }

    // A playoff seeded from the regular season's table, 1–4 and 2–3; its matches leave the
    // season's table as it was.
    void playoffFromTheTable()
    {
        // The results below refer to teams by their index in this list: 0 Humenné, 1 Nitra, 2
        // Prešov, 3 Trnava.
        QList<qint64> t;
        for (const char* name : {"Humenné", "Nitra", "Prešov", "Trnava"})
            t.append(TestFolder::insertTeam(QString::fromUtf8(name)));
        const qint64 league = TestFolder::insertCompetition(QStringLiteral("Hokejbal"), t);
        TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = 'hokejbal' WHERE ID_SUTAZ = ?"), {league});
        // Humenné 9, Nitra 6, Trnava 3, Prešov 0 points.
        const QList<std::tuple<int, int, int, int>> results{{1, 0, 1, 4}, {1, 2, 5, 0}, {1, 3, 3, 1},
                                                            {0, 3, 2, 1}, {2, 3, 1, 2}, {0, 2, 3, 0}};
        int day = 1;
        // One match a day from 1 March, so the season is over before the play-off's matches in
        // April.
        for (const auto& [h, a, hg, ag] : results)
            TestFolder::insertMatch(league, QDate(2027, 3, day++).toString(Qt::ISODate), t.at(h), t.at(a), hg,
                                    ag);
        const QStringList table{"table", "--competition", "Hokejbal", "--format", "fragment"};
        // The table is taken before the play-off exists and is compared byte for byte at the end
        // of the import.
        const ProgramRun before = admin(table + folder());
        QCOMPARE(before.exitCode, 0);
        // "Základná časť" is the stage that the matches played so far belong to; the test does not
        // create it. Four teams give first against fourth and second against third: Humenné (9
        // points) – Prešov (0) and Nitra (6) – Trnava (3).
        ProgramRun r = admin(QStringList{"stage", "--competition", "Hokejbal", "--stage", "Play-off",
                                         "--best-of", "3", "--from-table", "Základná časť", "--teams", "4"} +
                             folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QFile games(out("po.csv"));
        QVERIFY(games.open(QIODevice::WriteOnly));
        games.write("Dátum;Domáci;Hostia;Góly domácich;Góly hostí;Fáza\n"
                    "2027-04-01;Humenné;Prešov;4;1;Play-off\n"
                    "2027-04-02;Prešov;Humenné;6;0;Play-off\n");
        games.close();
        r = admin(QStringList{"import", "--competition", "Hokejbal", out("po.csv")} + folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        r = admin(QStringList{"export", "--competition", "Hokejbal", "--what", "bracket", "--output",
                              out("b.csv")} +
                  folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // Humenné won 4 : 1 and Prešov 6 : 0, one win each. Best of three needs two, so nobody
        // goes through yet and the last cell is empty. The second tie has no matches and so no
        // score.
        QCOMPARE(csvRows(out("b.csv")).mid(1, 2),
                 (QList<QStringList>{{"Semifinále", "SF1", "Humenné", "Prešov", "4 : 1, 6 : 0 (1 : 1)", ""},
                                     {"Semifinále", "SF2", "Nitra", "Trnava", "", ""}}));
        QCOMPARE(admin(table + folder()).out, before.out);

        // A match of a team that plays another tie of the stage is refused, and nothing stored.
        QVERIFY(games.open(QIODevice::WriteOnly));
        // Opening the file for writing only has emptied it, so the two earlier matches are not
        // imported again. Nitra plays in SF2 and Prešov in SF1, so this match fits no tie. The
        // message says row 2 because the heading counts as row 1.
        games.write("Dátum;Domáci;Hostia;Góly domácich;Góly hostí;Fáza\n"
                    "2027-04-03;Nitra;Prešov;2;1;Play-off\n");
        games.close();
        r = admin(QStringList{"import", "--competition", "Hokejbal", out("po.csv")} + folder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("Riadok 2: mužstvo Prešov už hrá v dvojici SF1")),
                 qPrintable(r.errText()));
        // Eight matches are the six of the season and the two of the play-off; the refused one is
        // not among them.
        QCOMPARE(admin(QStringList{"competitions"} + folder()).outText(),
                 QStringLiteral("Hokejbal\thokejbal\t4\t8\n"));
    }

    // Exit code 2 stands for arguments that are wrong by themselves, such as an even series, and 1
    // for arguments that do not fit the stored data, such as a table that does not exist. A new
    // refusal should keep to this split.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QStringList stage{"stage", "--competition", "Pohár", "--stage", "Play-off"};
        QTest::newRow("an even series") << stage + QStringList{"--best-of", "4"} << 2 << "nepárne číslo";
        QTest::newRow("a series of two legs")
            << stage + QStringList{"--best-of", "3", "--legs", "2"} << 2 << "nehrá na dva zápasy";
        QTest::newRow("away goals of one match")
            << stage + QStringList{"--away-goals"} << 2 << "len pri --legs 2";
        QTest::newRow("two sources") << stage + QStringList{"--from-groups", "1A-2B", "--from-table", "X",
                                                            "--teams",       "2"}
                                     << 2 << "nie oboje";
        QTest::newRow("no group stage")
            << stage + QStringList{"--from-groups", "1A-2B"} << 1 << "nemá pred fázou Play-off skupiny";
        QTest::newRow("no such table")
            << stage + QStringList{"--from-table", "Jar", "--teams", "2"} << 1 << "nemá fázu „Jar“";
        // refusals() enters four teams, so asking for eight is too many.
        QTest::newRow("more teams than the table")
            << stage + QStringList{"--from-table", "Základná časť", "--teams", "8"} << 1
            << "má len 4 mužstiev";
        QTest::newRow("a draw and a table")
            << stage + QStringList{"--draw", "--from-table", "Základná časť", "--teams", "2"} << 2
            << "nedá spojiť";
        QTest::newRow("a seed without a draw") << stage + QStringList{"--seed", "5"} << 2 << "patrí k --draw";
        QTest::newRow("a seed that is no number")
            << stage + QStringList{"--draw", "--seed", "x"} << 2 << "celé nezáporné číslo";
        // The competition's matches so far are its first stage: the play-off's teams come from it.
        QTest::newRow("a draw after the season")
            << stage + QStringList{"--draw"} << 1 << "nasleduje po fáze Základná časť";
        QTest::newRow("table of a knockout stage")
            << QStringList{"export",  "--competition", "Pohár",    "--what", "table",
                           "--stage", "Play-off",      "--output", "x"}
            << 1 << "je vyraďovacia";
        QTest::newRow("place without a stage")
            << QStringList{"export", "--competition", "Pohár", "--what", "table", "--place",
                           "3",      "--output",      "x"}
            << 2 << "potrebujú --stage";
    }

    // Refused in Slovak, and the file is as it was.
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const qint64 a = TestFolder::insertTeam(QStringLiteral("Lúčky"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("Čierna"));
        const qint64 c = TestFolder::insertTeam(QStringLiteral("Ábelová"));
        const qint64 d = TestFolder::insertTeam(QStringLiteral("Zvolen"));
        const qint64 cup = TestFolder::insertCompetition(QStringLiteral("Pohár"), {a, b, c, d});
        // This one match gives the cup a first stage, "Základná časť", which the rows about the
        // table and the draw refer to.
        TestFolder::insertMatch(cup, QStringLiteral("2027-04-01"), a, b, 2, 1);
        // contains() compares whole arguments, so this is true for the rows that export a "table"
        // but not for those with "--from-table". The export rows need a stage to ask about; for
        // the others the refused command itself names the new stage.
        if (args.contains(QStringLiteral("table")))
            QCOMPARE(admin(QStringList{"stage", "--competition", "Pohár", "--stage", "Play-off"} + folder())
                         .exitCode,
                     0);
        // The snapshot is taken after the preparation, so a stage added just above is part of the
        // expected state.
        const QString before = stored();
        ProgramRun r = admin(args + folder());
        QCOMPARE(r.exitCode, exitCode);
        // Only a telling part of the message is compared, so its other words may change.
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QCOMPARE(stored(), before);
    }

    // A cup's first round drawn from its teams, repeatably by the seed; drawn once only.
    void draw()
    {
        QList<qint64> teams;
        for (const char* name : {"Lúčky", "Čierna", "Ábelová", "Zvolen", "Brezno", "Detva"})
            teams.append(TestFolder::insertTeam(QString::fromUtf8(name)));
        TestFolder::insertCompetition(QStringLiteral("Pohár"), teams);
        TestFolder::insertCompetition(QStringLiteral("Druhý"), teams);
        // The competition is added by each call, so the same draw can be run for both cups.
        const QStringList draw{"stage", "--stage", "Play-off", "--draw", "--seed", "5"};
        ProgramRun r = admin(draw + QStringList{"--competition", "Pohár"} + folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QStringList lines = r.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Six teams: four ties and the byes of the two drawn first, then the semi-finals and the final.
        QCOMPARE(lines.takeFirst(), QStringLiteral("Fáza Play-off: 7 dvojíc."));
        const QStringList pairs = lines.mid(0, 4);
        QCOMPARE(pairs.filter(QStringLiteral("(voľný postup)")).size(), 2);
        QStringList named;
        for (const QString& line : pairs) {
            QVERIFY2(line.startsWith(QStringLiteral("ŠF")), qPrintable(line));
            // mid(5) drops the tie's heading in front of the first name. A bye has no separator
            // once its note is removed and gives one name, so two full ties and two byes give 2 ×
            // 2 + 2 = 6 names, each team once.
            named += line.mid(5).remove(QStringLiteral(" (voľný postup)")).split(QStringLiteral(" – "));
        }
        // sort() goes by character codes and not by the Slovak alphabet, so Ábelová and Čierna
        // come after Zvolen in the expected list.
        named.sort();
        QCOMPARE(named, (QStringList{"Brezno", "Detva", "Lúčky", "Zvolen", "Ábelová", "Čierna"}));
        // The byes' teams are in the semi-finals at once.
        QCOMPARE(lines.mid(4).filter(QStringLiteral("postupuje do SF")).size(), 2);
        // The same seed over the same teams draws the same.
        r = admin(draw + QStringList{"--competition", "Druhý"} + folder());
        QCOMPARE(r.exitCode, 0);
        // The first line has not been taken off here, so the four ties start at index 1. Both cups
        // were given the teams in the same order.
        QCOMPARE(r.outText().split(QLatin1Char('\n')).mid(1, 4), pairs);

        // Drawn again: refused, and nothing changes.
        const QString before = stored();
        r = admin(draw + QStringList{"--competition", "Pohár"} + folder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("Fáza Play-off už má dvojice.")),
                 qPrintable(r.errText()));
        QCOMPARE(stored(), before);
    }

    // Penalties where the tie was already decided refuse the whole file.
    void penaltiesAfterAWinAreRefused()
    {
        worldCupGroups();
        QCOMPARE(admin(QStringList{"stage", "--competition", "MS 2022", "--stage", "Play-off",
                                   "--from-groups", "1E-2F,1G-2H,1A-2B,1C-2D,1F-2E,1H-2G,1B-2A,1D-2C"} +
                       folder())
                     .exitCode,
                 0);
        QFile bad(out("bad.csv"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The first match is valid and leaves its penalty cells empty. The second ended 3 : 1 and
        // still has penalties, 4 : 3. The good row comes first so that the test shows it is not
        // kept when a later one is refused.
        bad.write(
            "Dátum;Domáci;Hostia;Góly domácich;Góly hostí;Fáza;Pokutové kopy domácich;Pokutové kopy hostí\n"
            "2022-12-03;Argentína;Austrália;2;1;Play-off;;\n"
            "2022-12-03;Holandsko;USA;3;1;Play-off;4;3\n");
        bad.close();
        const ProgramRun r =
            admin(QStringList{"import", "--competition", "MS 2022", out("bad.csv")} + folder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("pokutové kopy sa kopú len pri nerozhodnom stave")),
                 qPrintable(r.errText()));
        const ProgramRun list = admin(QStringList{"competitions"} + folder());
        // 48 matches are the eight groups of six, so the valid match of the refused file is not
        // stored either.
        QCOMPARE(list.outText(), QStringLiteral("MS 2022\tfutbal\t32\t48\n"));
    }
};

QTEST_GUILESS_MAIN(TestToolsStages)
#include "test_tools_stages.moc"
