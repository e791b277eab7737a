// The order of teams level on points: the rule a competition keeps, on small tables that show each
// criterion and option, and on two real seasons against their official final tables.
#include "core/table/Standings.h"
#include "core/table/TieRule.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QRegularExpression>
#include <QtTest>

using namespace TableFixture;

namespace {

// Teams named by one letter; matches as "A-B 1:0", a forfeit "A-B 3:0 K", a pending one "A-B -";
// deductions as "A=1". Everything goes through the database as the window reads it.
Standings table(const QStringList& matches, const QStringList& deductions, const QString& rule)
{
    QHash<QString, qint64> ids;
    for (const QString& m : matches)
        for (const QString& team : m.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('-')))
            if (!ids.contains(team))
                ids.insert(team, TestFolder::insertTeam(team));
    QList<qint64> members = ids.values();
    std::sort(members.begin(), members.end());
    const qint64 competition = TestFolder::insertCompetition(QStringLiteral("Liga"), members);
    static const QRegularExpression re(QStringLiteral("^(\\w+)-(\\w+) (?:(\\d+):(\\d+)( K)?|-)$"));
    for (const QString& m : matches) {
        const auto g = re.match(m);
        if (!g.hasMatch())
            qFatal("bad match %s", qPrintable(m));
        const bool played = g.capturedLength(3) > 0;
        TestFolder::insertMatch(
            competition, QStringLiteral("2026-08-01"), ids.value(g.captured(1)), ids.value(g.captured(2)),
            played ? QVariant(g.captured(3).toInt()) : QVariant(),
            played ? QVariant(g.captured(4).toInt()) : QVariant(), g.capturedLength(5) > 0);
    }
    for (const QString& d : deductions)
        setDeduction(competition, ids.value(d.section(QLatin1Char('='), 0, 0)),
                     d.section(QLatin1Char('='), 1).toInt());
    saveTieRule(dm->Work2, int(competition), tieRuleFromText(rule));
    return opened(competition);
}

QStringList places(const Standings& t)
{
    QStringList out;
    for (const QStringList& row : t.gridTexts(kOverall))
        out.append(row.at(0));
    return out;
}

// Every pair once: D 5 points, A and B 4 each (A the better goal difference, B won their match), C 2.
const QStringList kTwoLevel{QStringLiteral("B-A 1:0"), QStringLiteral("A-C 5:0"), QStringLiteral("A-D 0:0"),
                            QStringLiteral("B-C 0:0"), QStringLiteral("D-B 1:0"), QStringLiteral("C-D 0:0")};

// A, B and C on 6 points each, beating one another in a circle and all beating D. Among the three:
// A's goal difference -2, B's and C's +1; B beat C; C scored more among the three (3 to 2); overall C
// has the best goal difference (+5), then B (+2), then A (-1).
const QStringList kThreeLevel{QStringLiteral("A-B 1:0"), QStringLiteral("B-C 2:0"),
                              QStringLiteral("C-A 3:0"), QStringLiteral("A-D 1:0"),
                              QStringLiteral("B-D 1:0"), QStringLiteral("C-D 4:0")};

} // namespace

class TestTableTiebreak : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_folder.reset(new TestFolder); }
    void cleanup() { m_folder.reset(); }

    void smallTables_data()
    {
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<QStringList>("deductions");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("notes"); // the heading, then why
        using L = QStringList;
        const QString italyDone =
            QStringLiteral("Pri rovnosti bodov: Taliansko, poradie po skončení súťaže.");

        QTest::newRow("two level: default keeps goal difference")
            << kTwoLevel << L{} << "skore" << L{"D", "A", "B", "C"} << L{};
        QTest::newRow("two level: the match between them")
            << kTwoLevel << L{} << "serie-a" << L{"D", "B", "A", "C"}
            << L{italyDone, "B pred A (4 b.): body zo vzájomných zápasov 3 : 0"};

        QTest::newRow("three level: default")
            << kThreeLevel << L{} << "skore" << L{"C", "B", "A", "D"} << L{};
        // A mini-league of all three, never pairs: A beat B, B beat C, C beat A.
        QTest::newRow("three level: subset again with opakovat")
            << kThreeLevel << L{} << "serie-a" << L{"B", "C", "A", "D"}
            << L{italyDone, "B pred C (6 b.): body zo vzájomných zápasov 3 : 0",
                 "C pred A (6 b.): rozdiel skóre vo vzájomných zápasoch 1 : -2"};
        QTest::newRow("three level: subset to all matches without opakovat")
            << kThreeLevel << L{} << "vz-body,vz-rozdiel,rozdiel,strelene/vz-body,vz-rozdiel,rozdiel,strelene"
            << L{"C", "B", "A", "D"}
            << L{"Pri rovnosti bodov: Vlastné, poradie po skončení súťaže.",
                 "B pred A (6 b.): rozdiel skóre vo vzájomných zápasoch 1 : -2"};
        QTest::newRow("three level: goals among them")
            << kThreeLevel << L{} << "uefa" << L{"C", "B", "A", "D"}
            << L{"Pri rovnosti bodov: UEFA – skupiny, poradie po skončení súťaže.",
                 "C pred B (6 b.): strelené góly vo vzájomných zápasoch 3 : 2",
                 "B pred A (6 b.): rozdiel skóre vo vzájomných zápasoch 1 : -2"};

        // A beat B; the return match waits. B has the better goal difference.
        const L firstLeg{"A-B 1:0", "B-D 5:0", "B-A -"};
        QTest::newRow("len-odohrate: a mutual match missing")
            << firstLeg << L{} << "la-liga" << L{"B", "A", "D"}
            << L{"Pri rovnosti bodov: Španielsko, poradie počas súťaže."};
        QTest::newRow("len-odohrate: every mutual match played")
            << L{"A-B 1:0", "B-D 5:0"} << L{} << "la-liga" << L{"A", "B", "D"}
            << L{"Pri rovnosti bodov: Španielsko, poradie počas súťaže.",
                 "A pred B (3 b.): body zo vzájomných zápasov 3 : 0"};
        QTest::newRow("played mutual matches without len-odohrate")
            << firstLeg << L{} << "serie-a" << L{"A", "B", "D"}
            << L{"Pri rovnosti bodov: Taliansko, poradie počas súťaže.",
                 "A pred B (3 b.): body zo vzájomných zápasov 3 : 0"};

        // A wins everything but the match with B and loses a point: level with B, who beat A.
        const L deducted{"B-A 1:0", "A-C 2:0", "A-D 2:0", "B-C 0:0", "B-D 0:0", "C-D 0:0"};
        QTest::newRow("deduction makes them level: default")
            << deducted << L{"A=1"} << "skore" << L{"A", "B", "C", "D"} << L{};
        QTest::newRow("deduction makes them level: mutual points without it")
            << deducted << L{"A=1"} << "serie-a" << L{"B", "A", "C", "D"}
            << L{italyDone, "B pred A (5 b.): body zo vzájomných zápasov 3 : 0"};

        // A's forfeit win over B counts 3:0 between them too.
        const L forfeit{"A-B 3:0 K", "A-C 0:0", "D-A 1:0", "B-C 6:0", "B-D 0:0", "C-D 0:0"};
        QTest::newRow("forfeit in a mutual match")
            << forfeit << L{} << "serie-a" << L{"D", "A", "B", "C"}
            << L{italyDone, "A pred B (4 b.): body zo vzájomných zápasov 3 : 0"};

        // SFZ: goal difference, goals, wins while running; the matches between them once finished.
        QTest::newRow("running list") << kTwoLevel + L{"C-D -"} << L{} << "sfz" << L{"D", "A", "B", "C"}
                                      << L{"Pri rovnosti bodov: SFZ – futbal, poradie počas súťaže."};
        QTest::newRow("finished list") << kTwoLevel << L{} << "sfz" << L{"D", "B", "A", "C"}
                                       << L{"Pri rovnosti bodov: SFZ – futbal, poradie po skončení súťaže.",
                                            "B pred A (4 b.): body zo vzájomných zápasov 3 : 0"};
        // Met twice against once is not finished, whatever waits.
        QTest::newRow("pairs met unequally: running")
            << kTwoLevel + L{"A-B 0:0"} << L{} << "sfz" << L{"A", "D", "B", "C"}
            << L{"Pri rovnosti bodov: SFZ – futbal, poradie počas súťaže."};
    }

    void smallTables()
    {
        QFETCH(QStringList, matches);
        QFETCH(QStringList, deductions);
        QFETCH(QString, rule);
        QFETCH(QStringList, order);
        QFETCH(QStringList, notes);
        const Standings t = table(matches, deductions, rule);
        QCOMPARE(names(t), order);
        QStringList shown;
        if (t.tie.applied)
            shown = QStringList{tieHeading(t.rule, t.tie)} + t.tie.notes;
        QCOMPARE(shown, notes);
        QCOMPARE(places(t), (QStringList{"1", "2", "3", "4"}).mid(0, order.size()));
    }

    // A name is printed as typed, even when it looks like a placeholder of the note's text.
    void noteKeepsPercentNames()
    {
        const Standings t = table(kTwoLevel, {}, QStringLiteral("serie-a"));
        QVector<Tmuzstva> rows = t.muzstva;
        for (Tmuzstva& r : rows)
            r.nazov = r.nazov == QLatin1String("A")   ? QStringLiteral("Alfa %1")
                      : r.nazov == QLatin1String("B") ? QStringLiteral("Beta %3 %2")
                                                      : r.nazov;
        const TieOutcome out = orderStandings(rows, t.matches, t.rule, t.scoring);
        QCOMPARE(out.notes, QStringList{QStringLiteral(
                                "Beta %3 %2 pred Alfa %1 (4 b.): body zo vzájomných zápasov 3 : 0")});
    }

    // Level on everything: a shared place with spolocne, today's order and own places without.
    void sharedPlaces_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("places");
        QTest::newRow("facr while running") << "facr" << QStringList{"1.–2", "1.–2", "3.–4", "3.–4"};
        QTest::newRow("default") << "skore" << QStringList{"1", "2", "3", "4"};
        QTest::newRow("uefa") << "uefa" << QStringList{"1", "2", "3", "4"};
    }

    void sharedPlaces()
    {
        QFETCH(QString, rule);
        QFETCH(QStringList, places);
        const Standings t = table({"A-C 1:0", "B-D 1:0", "A-B -"}, {}, rule);
        QCOMPARE(::places(t), places);
        const Standings plain = table({"A-C 1:0", "B-D 1:0", "A-B -"}, {}, QStringLiteral("skore"));
        QCOMPARE(names(t).mid(0, 2), names(plain).mid(0, 2));
    }

    // The plain function gives the window's order, so a table after any matchday can use it.
    void plainFunction()
    {
        const Standings t = table(kThreeLevel, {}, QStringLiteral("serie-a"));
        QVector<Tmuzstva> rows = t.muzstva;
        std::reverse(rows.begin(), rows.end());
        const TieOutcome out = orderStandings(rows, t.matches, t.rule, t.scoring);
        QStringList order;
        for (const Tmuzstva& r : rows)
            order.append(r.nazov);
        QCOMPARE(order, names(t));
        QCOMPARE(out.notes, t.tie.notes);
    }

    void ruleTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("preset") << "la-liga"
                                << "la-liga";
        QTest::newRow("custom") << "podiel,vz-vonku,spolocne/vyhry-vonku,len-odohrate"
                                << "podiel,vz-vonku,spolocne/vyhry-vonku,len-odohrate";
        QTest::newRow("options first") << "opakovat,vz-body/vyhry"
                                       << "vz-body,opakovat/vyhry";
        QTest::newRow("unknown falls back") << "nieco"
                                            << "skore";
        QTest::newRow("unknown key in a list") << "vz-body,gole/vyhry"
                                               << "skore";
    }

    void ruleTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(tieRuleText(tieRuleFromText(text)), stored);
    }

    void goalQuotient()
    {
        // A 4:2 (2,00) and B 2:0 (none conceded, above any ratio), both on 4 points.
        const Standings t = table({"A-C 4:2", "C-D 1:1", "B-D 2:0", "D-A 0:0", "C-B 0:0", "A-B -", "D-B -"},
                                  {}, QStringLiteral("podiel/podiel"));
        QCOMPARE(names(t).mid(0, 2), (QStringList{"B", "A"}));
        QVERIFY2(t.tie.notes.contains(QStringLiteral("B pred A (4 b.): gólový podiel ∞ : 2,00")),
                 qPrintable(t.tie.notes.join(QLatin1Char('\n'))));
    }

    void realSeasons_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rule");
        QTest::newRow("serie a 2017-18") << "serie-a-2017-18"
                                         << "serie-a";
        QTest::newRow("la liga 2014-15") << "la-liga-2014-15"
                                         << "la-liga";
    }

    // The official final tables, and with the default the order of points, goal difference, goals.
    void realSeasons()
    {
        QFETCH(QString, file);
        QFETCH(QString, rule);
        const QString base = QStringLiteral(LIGOVKA_SEASONS "/") + file;
        const SeasonCsv::Season season = SeasonCsv::load(base + QStringLiteral(".csv"));
        QVERIFY2(!season.lines.isEmpty(), qPrintable(base));
        const QList<QStringList> official = SeasonCsv::readFinalTable(base + QStringLiteral(".final.csv"));
        QCOMPARE(official.size(), season.teamIds.size());

        saveTieRule(dm->Work2, int(season.competition), *tiePreset(rule));
        const Standings t = opened(season.competition);
        QVERIFY(t.tie.finished);
        QList<QStringList> got;
        for (const QStringList& row : t.gridTexts(kOverall))
            got.append({row.at(0), row.at(1), row.at(7)});
        QCOMPARE(got, official);

        saveTieRule(dm->Work2, int(season.competition), TieRule{});
        const Standings plain = opened(season.competition);
        QVERIFY(!plain.tie.applied);
        for (int i = 1; i < plain.muzstva.size(); ++i) {
            const Tmuzstva& a = plain.muzstva.at(i - 1);
            const Tmuzstva& b = plain.muzstva.at(i);
            const auto key = [](const Tmuzstva& r) {
                return std::tuple(r.body - r.korekcia, r.strelene - r.obdrzane, r.strelene);
            };
            QVERIFY(key(a) >= key(b));
        }
        QVERIFY(names(plain) != names(t));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_GUILESS_MAIN(TestTableTiebreak)
#include "test_table_tiebreak.moc"
