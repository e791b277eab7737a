// Volleyball: which results a match of five or three sets may have, their points, the table's
// sets and rally points in every column and in the spreadsheet, and the criteria and presets
// that order teams level on points.
#include "core/publish/ListExport.h"
#include "core/store/Sport.h"
#include "core/table/Standings.h"
#include "core/table/TableColumns.h"
#include "core/table/TieRule.h"
#include "core/util/Error.h"

#include <QtTest>

namespace {

Scoring volleyball(int bestOf = 5)
{
    Scoring s = sportScoring(Sport::Volejbal, Scoring{});
    s.bestOf = bestOf;
    return s;
}

// "1-2 3:1 25:20,20:25,25:20,25:20; 2-1 3:0" as stored matches: teams, sets, set scores.
QList<MatchRecord> matchesOf(const QString& text)
{
    QList<MatchRecord> out;
    for (const QString& one : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = one.trimmed().split(QLatin1Char(' '));
        const QStringList teams = parts.at(0).split(QLatin1Char('-'));
        const QStringList sets = parts.at(1).split(QLatin1Char(':'));
        MatchRecord m;
        m.home = teams.at(0).toLongLong();
        m.away = teams.at(1).toLongLong();
        m.homeGoals = sets.at(0).toLongLong();
        m.awayGoals = sets.at(1).toLongLong();
        m.sets = parts.size() > 2 ? setScoresText(*parseSetScores(parts.at(2))) : QString();
        out.append(m);
    }
    return out;
}

Standings tableOf(const Scoring& scoring, int teams, const QString& matches)
{
    Standings t;
    t.scoring = scoring;
    QList<MemberRecord> members;
    for (int i = 1; i <= teams; ++i)
        members.append({i, QStringLiteral("T%1").arg(i), 0});
    t.setMembers(members);
    t.applyMatches(matchesOf(matches), kOverall);
    return t;
}

const Tmuzstva& rowOf(const Standings& t, int team)
{
    for (const Tmuzstva& r : t.muzstva)
        if (r.id_muzstvo == team)
            return r;
    qFatal("no row of team %d", team);
}

} // namespace

class TestTableVolleyball : public QObject
{
    Q_OBJECT
private slots:
    // Sets that make no finished match, set scores against the sets or against a set's rules are
    // refused with the reason; the rest is a result.
    void results_data()
    {
        QTest::addColumn<int>("bestOf");
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("away");
        QTest::addColumn<QString>("setScores");
        QTest::addColumn<QString>("reason"); // empty: a result
        QTest::newRow("3:0") << 5 << 3 << 0 << ""
                             << "";
        QTest::newRow("2:3 with its sets") << 5 << 2 << 3 << "25:19, 21:25, 25:23, 19:25, 13:15"
                                           << "";
        QTest::newRow("3:3") << 5 << 3 << 3 << ""
                             << "sety 3:3 nie sú skončený zápas na 3 víťazné sety";
        QTest::newRow("2:2") << 5 << 2 << 2 << ""
                             << "sety 2:2 nie sú skončený zápas na 3 víťazné sety";
        QTest::newRow("4:1") << 5 << 4 << 1 << ""
                             << "sety 4:1 nie sú skončený zápas na 3 víťazné sety";
        QTest::newRow("3:1 in the best of three") << 3 << 3 << 1 << ""
                                                  << "sety 3:1 nie sú skončený zápas na 2 víťazné sety";
        QTest::newRow("2:1 in the best of three") << 3 << 2 << 1 << "25:20 23:25 15:10"
                                                  << "";
        QTest::newRow("26:24 at two ahead") << 5 << 3 << 0 << "26:24, 25:20, 25:20"
                                            << "";
        QTest::newRow("25:24") << 5 << 3 << 0 << "25:24, 25:20, 25:20"
                               << "1. set 25:24 nie je skončený set (do 25 bodov s rozdielom dvoch)";
        QTest::newRow("27:24 is past two ahead")
            << 5 << 3 << 0 << "25:20, 27:24, 25:20"
            << "2. set 27:24 nie je skončený set (do 25 bodov s rozdielom dvoch)";
        QTest::newRow("a set short of 25")
            << 5 << 0 << 3 << "20:25, 22:24, 20:25"
            << "2. set 22:24 nie je skončený set (do 25 bodov s rozdielom dvoch)";
        QTest::newRow("deciding set 15:13") << 5 << 3 << 2 << "25:20, 20:25, 25:20, 20:25, 15:13"
                                            << "";
        QTest::newRow("deciding set 17:15") << 5 << 3 << 2 << "25:20, 20:25, 25:20, 20:25, 17:15"
                                            << "";
        QTest::newRow("deciding set 15:14")
            << 5 << 3 << 2 << "25:20, 20:25, 25:20, 20:25, 15:14"
            << "5. set 15:14 nie je skončený set (do 15 bodov s rozdielom dvoch)";
        QTest::newRow("deciding set of three is 15") << 3 << 1 << 2 << "25:20, 20:25, 13:15"
                                                     << "";
        QTest::newRow("set scores against the sets") << 5 << 3 << 1 << "25:20, 25:20, 25:20"
                                                     << "skóre setov dáva 3:0, nie 3:1";
        QTest::newRow("a set after the match ended") << 5 << 3 << 0 << "25:20, 25:20, 25:20, 25:20"
                                                     << "4. set 25:20 sa už nehral, zápas sa skončil";
    }

    // A sport without sets has no set scores, as when a volleyball competition turns football.
    void noSetsOutsideVolleyball()
    {
        QCOMPARE(resultProblem(Sport::Futbal, 3, 1, Decided::Regulation, 5, {{25, 20}}),
                 QStringLiteral("Futbal nemá sety"));
    }

    void results()
    {
        QFETCH(int, bestOf);
        QFETCH(int, home);
        QFETCH(int, away);
        QFETCH(QString, setScores);
        QFETCH(QString, reason);
        const auto sets = parseSetScores(setScores);
        QVERIFY(sets);
        QCOMPARE(resultProblem(Sport::Volejbal, home, away, Decided::Regulation, bestOf, *sets), reason);
    }

    // Both spellings of set scores read alike; anything else is refused with the part at fault.
    void setScoresText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty with a reason: refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("colons and commas") << "25:19, 21:25, 25:23"
                                           << "25:19, 21:25, 25:23"
                                           << "";
        QTest::newRow("dashes and blanks") << "25-19 21-25  25-23 "
                                           << "25:19, 21:25, 25:23"
                                           << "";
        QTest::newRow("none") << ""
                              << ""
                              << "";
        QTest::newRow("a word") << "25:19 dva"
                                << ""
                                << "„dva“ nie je skóre setu (napríklad 25:19)";
        QTest::newRow("one number") << "25:19, 25"
                                    << ""
                                    << "„25“ nie je skóre setu (napríklad 25:19)";
    }

    void setScoresText()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, reason);
        QString why;
        const auto sets = parseSetScores(text, &why);
        QCOMPARE(why, reason);
        QCOMPARE(bool(sets), reason.isEmpty());
        if (sets)
            QCOMPARE(::setScoresText(*sets), stored);
    }

    // The points of each count of sets, by the leagues' defaults and by a competition's own.
    void points_data()
    {
        QTest::addColumn<int>("bestOf");
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("away");
        QTest::addColumn<int>("homePoints");
        QTest::addColumn<int>("awayPoints");
        QTest::newRow("3:0") << 5 << "" << 3 << 0 << 3 << 0;
        QTest::newRow("3:1") << 5 << "" << 3 << 1 << 3 << 0;
        QTest::newRow("3:2") << 5 << "" << 3 << 2 << 2 << 1;
        QTest::newRow("2:3") << 5 << "" << 2 << 3 << 1 << 2;
        QTest::newRow("1:3") << 5 << "" << 1 << 3 << 0 << 3;
        QTest::newRow("best of three 2:0") << 3 << "" << 2 << 0 << 3 << 0;
        QTest::newRow("best of three 2:1") << 3 << "" << 2 << 1 << 2 << 1;
        QTest::newRow("best of three 0:2") << 3 << "" << 0 << 2 << 0 << 3;
        QTest::newRow("own 3:1 and 1:3") << 5 << "3:1=2,1:3=1" << 3 << 1 << 2 << 1;
        QTest::newRow("own best of three 2:0") << 3 << "2:0=2" << 0 << 2 << 0 << 2;
        QTest::newRow("own at 1000") << 5 << "3:2=1000" << 2 << 3 << 1 << 1000;
    }

    void points()
    {
        QFETCH(int, bestOf);
        QFETCH(QString, own);
        QFETCH(int, home);
        QFETCH(int, away);
        QFETCH(int, homePoints);
        QFETCH(int, awayPoints);
        Scoring s = volleyball(bestOf);
        QCOMPARE(applyPoints(own, s), QString());
        const Standings t = tableOf(s, 2, QStringLiteral("1-2 %1:%2").arg(home).arg(away));
        QCOMPARE(rowOf(t, 1).body, qint64(homePoints));
        QCOMPARE(rowOf(t, 2).body, qint64(awayPoints));
    }

    // The keys of the points as the tool and the stored list spell them, by the number of sets.
    void pointKeysOfTheSets()
    {
        QCOMPARE(pointsText(volleyball()), QStringLiteral("3:0=3,3:1=3,3:2=2,2:3=1,1:3=0,0:3=0"));
        QCOMPARE(pointsText(volleyball(3)), QStringLiteral("2:0=3,2:1=2,1:2=1,0:2=0"));
        Scoring s = volleyball();
        QCOMPARE(
            applyPoints(QStringLiteral("3:0=3,remiza=1"), s),
            QStringLiteral("Šport Volejbal nemá body „remiza“; má tieto: 3:0, 3:1, 3:2, 2:3, 1:3, 0:3."));
        QCOMPARE(applyPoints(QStringLiteral("3:2=1001"), s),
                 QStringLiteral("Body „3:2“ musia byť celé číslo od 0 do 1000, nie „1001“."));
        QCOMPARE(pointsText(s), pointsText(volleyball()));
    }

    // Z, V, P, Sety, Lopty, B; the spreadsheet spells the sets and the rally points out with their
    // ratios. A team none of whose matches has set scores shows no rally points.
    void columns()
    {
        const Standings t =
            tableOf(volleyball(), 3, QStringLiteral("1-2 3:1 25:20,20:25,25:20,25:20; 2-1 3:2; 3-1 0:3"));
        const TableColumns columns = tableColumns(t.scoring);
        QStringList headings;
        QStringList exported;
        for (const TableColumn& c : columns) {
            headings.append(c.fragmentHeading);
            exported.append(c.exportHeadings);
        }
        QCOMPARE(headings, (QStringList{"Poradie", "Mužstvo", "Zápasy", "V", "P", "Sety", "Lopty", "Body"}));
        QCOMPARE(exported.join(QLatin1Char(';')),
                 QStringLiteral("Poradie;Mužstvo;Zápasy;Výhry;Prehry;Vyhrané sety;Prehraté sety;Podiel setov;"
                                "Vyhrané lopty;Prehraté lopty;Podiel lôpt;Body"));
        QStringList first;
        for (const TableColumn& c : columns)
            first.append(c.text(rowOf(t, 1), kOverall, QStringLiteral("1")));
        QCOMPARE(first, (QStringList{"1", "T1", "3", "2", "1", "8 : 4", "95 : 85", "7"}));
        const ExportSheet sheet = tableSheet(t, kOverall);
        QCOMPARE(sheet.header, exported);
        // Table order: T1 (7 points), T2 (2), T3 (0).
        QCOMPARE(sheet.rows.at(0), (QVariantList{1, "T1", 3, 2, 1, 8, 4, 2.0, 95, 85, 1.118, 7}));
        QCOMPARE(sheet.rows.at(2),
                 (QVariantList{3, "T3", 1, 0, 1, 0, 3, 0.0, QVariant(), QVariant(), QVariant(), 0}));
        // The CSV writes a ratio with a decimal comma.
        QVERIFY(csvText(sheet).contains("1;T1;3;2;1;8;4;2;95;85;\"1,118\";7\r\n"));
        // Nothing lost is no number.
        const Standings clean = tableOf(volleyball(), 2, QStringLiteral("1-2 3:0"));
        QCOMPARE(tableSheet(clean, kOverall).rows.at(0).at(7), QVariant());
    }

    // Two teams level on three points from their two matches (1 won 3:1, 2 won 3:0): each
    // criterion alone orders them. FIVB's wins before points puts a team of more wins above one
    // of more points.
    void criteria_data()
    {
        QTest::addColumn<QString>("matches");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<int>("upper"); // of teams 1 and 2
        const QString pair = QStringLiteral("1-2 3:1 25:20,20:25,25:20,25:20; 2-1 3:0 25:23,25:23,25:23");
        QTest::newRow("set ratio") << pair << "sety-podiel" << 2;
        QTest::newRow("set difference") << pair << "sety-rozdiel" << 2;
        QTest::newRow("rally-point ratio") << pair << "lopty-podiel" << 1;
        QTest::newRow("rally-point difference") << pair << "lopty-rozdiel" << 1;
        QTest::newRow("mutual set ratio") << pair << "vz-sety-podiel" << 2;
        QTest::newRow("mutual rally-point ratio") << pair << "vz-lopty-podiel" << 1;
        // 1 lost no set (3:0 against 3), 2 lost one (3:1 against 4): none lost ranks above any ratio.
        QTest::newRow("no set lost ranks above") << "1-3 3:0; 2-4 3:1"
                                                 << "sety-podiel" << 1;
        // Without rally points a team has no ratio, not one above all: 2's 75:60 ranks above.
        QTest::newRow("no rally points is no ratio") << "1-3 3:0; 2-4 3:0 25:20,25:20,25:20"
                                                     << "lopty-podiel" << 2;
        // 1: two wins 3:2, 4 points; 2: one win 3:0 and two losses 2:3, 5 points.
        QTest::newRow("wins before points") << "1-2 3:2; 1-3 3:2; 2-3 3:0; 2-4 2:3"
                                            << "vyhry-pred-bodmi" << 1;
    }

    void criteria()
    {
        QFETCH(QString, matches);
        QFETCH(QString, criterion);
        QFETCH(int, upper);
        Standings t = tableOf(volleyball(), 4, matches);
        QString why;
        const std::optional<TieList> list = parseTieList(criterion, &why);
        QVERIFY2(list, qPrintable(why));
        t.rule.key = kCustomTieRule;
        t.rule.running = t.rule.finished = *list;
        const auto positions = [&t] {
            int at1 = -1;
            int at2 = -1;
            for (int i = 0; i < t.muzstva.size(); ++i) {
                if (t.muzstva.at(i).id_muzstvo == 1)
                    at1 = i;
                if (t.muzstva.at(i).id_muzstvo == 2)
                    at2 = i;
            }
            return std::pair{at1, at2};
        };
        // Teams level on points start the wrong way round, so that only the criterion can put
        // them right.
        t.utried(kOverall);
        auto [at1, at2] = positions();
        if (Standings::points(t.muzstva.at(at1), kOverall) ==
                Standings::points(t.muzstva.at(at2), kOverall) &&
            (at1 < at2) == (upper == 1))
            std::swap(t.muzstva[at1], t.muzstva[at2]);
        t.tie = applyTieRule(t.muzstva, t.matches, t.rule, t.scoring);
        std::tie(at1, at2) = positions();
        QCOMPARE(at1 < at2 ? 1 : 2, upper);
    }

    // The presets of volleyball's federations come first for a volleyball competition, and read
    // back from their keys.
    void presets()
    {
        const QList<TiePreset> offered = tiePresetsFor(Sport::Volejbal);
        QCOMPARE(offered.at(0).key, QStringLiteral("svf"));
        QCOMPARE(offered.at(1).key, QStringLiteral("fivb"));
        QCOMPARE(tieListText(tiePreset(QStringLiteral("svf"))->running),
                 QStringLiteral("vyhry,sety-podiel,lopty-podiel,vz-body,vz-sety-podiel,vz-lopty-podiel"));
        const TieList fivb = tiePreset(QStringLiteral("fivb"))->running;
        QVERIFY(fivb.vyhryPredBodmi);
        QCOMPARE(parseTieList(tieListText(fivb)), fivb);
        QCOMPARE(tiePresetsFor(Sport::Futbal).at(0).key, QStringLiteral("skore"));
    }

    // A stored text of set scores the program could not have written is a damaged record.
    void damagedSetScores()
    {
        Standings t = tableOf(volleyball(), 2, QString());
        const MatchRecord damaged{
            QVariant(), 1, 2, 3, 0, false, Decided::Regulation, QStringLiteral("25:20, x")};
        QVERIFY_THROWS_EXCEPTION(AppError, t.applyMatches({damaged}, kOverall));
    }
};

QTEST_GUILESS_MAIN(TestTableVolleyball)
#include "test_table_volleyball.moc"
