// Each sport's points and table columns: a result's points by how it was decided, the row's
// counts, the competition's own points read through the store, and the columns every output
// takes.
#include "core/publish/ListExport.h"
#include "core/records/EditorData.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/table/Standings.h"
#include "core/table/TableColumns.h"
#include "core/table/TieRule.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QtTest>

namespace {

// Two teams, 1 at home to 2, after one match.
Standings afterOneMatch(const Scoring& scoring, qint64 home, qint64 away, Decided decided)
{
    // The table is put together by hand, without a store or a member list. The scoring is set
    // before the match is applied, since the points depend on it.
    Standings t;
    t.scoring = scoring;
    // The rows get ids only, so their names stay empty; basketballColumns() expects an empty name
    // for that reason.
    t.muzstva.resize(2);
    t.muzstva[0].id_muzstvo = 1;
    t.muzstva[1].id_muzstvo = 2;
    t.applyMatch(1, 2, MatchResult{home, away, decided, {}}, kOverall);
    return t;
}

// The cells of one row as the columns print them. The place is passed in as "1" whatever the row,
// so the first cell says nothing about the real order.
QStringList texts(const TableColumns& columns, const Tmuzstva& row)
{
    QStringList out;
    for (const TableColumn& c : columns)
        out.append(c.text(row, kOverall, QStringLiteral("1")));
    return out;
}

// A column may give more than one export heading, so the lists are joined flat: the score is one
// column on screen but two headings, scored and received, in an export.
QStringList exportHeadings(const TableColumns& columns)
{
    QStringList out;
    for (const TableColumn& c : columns)
        out.append(c.exportHeadings);
    return out;
}

} // namespace

// Most tests build a table in memory: a scoring from the sport, members, matches, then the points,
// columns or order that come out. The last two create a TestFolder and go through the database,
// one by saving an edited match and one by reading a competition's scoring. Functions ending in
// _data feed the test of the same name, which QtTest runs once for each row.
class TestTableSports : public QObject
{
    Q_OBJECT
private slots:
    // The points each side gets, by the sport's defaults or the competition's own list.
    void pointsOfAResult_data()
    {
        QTest::addColumn<QString>("sport");
        // The competition's own points as "key=points" pairs parted by commas; empty means the
        // sport's defaults.
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("away");
        // Empty for regulation time, "pp" for overtime, "sn" for a shootout, or "forfeit" for an
        // awarded match.
        QTest::addColumn<QString>("decided");
        QTest::addColumn<int>("homePoints");
        QTest::addColumn<int>("awayPoints");
        QTest::newRow("futsal win") << "futsal"
                                    << "" << 4 << 2 << "" << 3 << 0;
        QTest::newRow("futsal draw") << "futsal"
                                     << "" << 2 << 2 << "" << 1 << 1;
        QTest::newRow("handball win") << "hadzana"
                                      << "" << 30 << 28 << "" << 2 << 0;
        QTest::newRow("handball draw") << "hadzana"
                                       << "" << 25 << 25 << "" << 1 << 1;
        QTest::newRow("hockey regulation") << "hokej"
                                           << "" << 4 << 1 << "" << 3 << 0;
        // The three points of a regulation win are split two to one; the loser gets one for having
        // reached overtime.
        QTest::newRow("hockey overtime") << "hokej"
                                         << "" << 3 << 2 << "pp" << 2 << 1;
        // Who won comes from the score, here 2:3, and the decision only picks the pair of points,
        // so the away side gets the 2.
        QTest::newRow("hockeyball shootout, away") << "hokejbal"
                                                   << "" << 2 << 3 << "sn" << 1 << 2;
        QTest::newRow("floorball regulation, away") << "florbal"
                                                    << "" << 2 << 5 << "" << 0 << 3;
        QTest::newRow("hockey forfeit counts as regulation") << "hokej"
                                                             << "" << 5 << 0 << "forfeit" << 3 << 0;
        // In basketball a loss is worth a point too.
        QTest::newRow("basketball win") << "basketbal"
                                        << "" << 88 << 80 << "" << 2 << 1;
        QTest::newRow("basketball away win") << "basketbal"
                                             << "" << 70 << 71 << "" << 1 << 2;
        // The home side loses 3:4 after a shootout and takes prehra-sn, 0; the away side takes
        // vyhra-sn, 1. The defaults would have given 1 and 2.
        QTest::newRow("hockey, own points")
            << "hokej"
            << "vyhra=2,vyhra-pp=2,prehra-pp=1,vyhra-sn=1,prehra-sn=0" << 3 << 4 << "sn" << 0 << 1;
        // A list may name only some of the points: the win becomes 3 and the loss keeps its
        // default 0.
        QTest::newRow("handball, own points") << "hadzana"
                                              << "vyhra=3" << 30 << 20 << "" << 3 << 0;
        // A football result never plays on: how it was stored does not change its points.
        QTest::newRow("football ignores overtime") << "futbal"
                                                   << "" << 2 << 1 << "pp" << 3 << 0;
    }

    void pointsOfAResult()
    {
        QFETCH(QString, sport);
        QFETCH(QString, own);
        QFETCH(int, home);
        QFETCH(int, away);
        QFETCH(QString, decided);
        QFETCH(int, homePoints);
        QFETCH(int, awayPoints);
        // value() throws for a key that names no sport, so a mistyped row fails instead of running
        // as another sport.
        Scoring s = sportScoring(sportFromKey(sport).value(), Scoring{});
        // An empty answer means the list was accepted; otherwise it is the reason for refusing it.
        // s is changed in place.
        QCOMPARE(applyPoints(own, s), QString());
        Standings t;
        t.scoring = s;
        // Members are set before matches so that both sides have a row to be counted in.
        t.setMembers({{1, QStringLiteral("Domáci"), 0}, {2, QStringLiteral("Hostia"), 0}});
        // "forfeit" is the stored flag; every other text is how the match was decided.
        const MatchRecord m{
            QVariant(), 1, 2, home, away, decided == QLatin1String("forfeit"), storedDecided(decided)};
        t.applyMatches({m}, kOverall);
        // applyMatches() leaves the rows in member order, so row 0 is the home side even where it
        // lost: in "hockeyball shootout, away" it has 1 point and row 1 has 2.
        QCOMPARE(t.muzstva.at(0).body, qint64(homePoints));
        QCOMPARE(t.muzstva.at(1).body, qint64(awayPoints));
    }

    // A row counts wins and losses after overtime and after a shootout apart from those in
    // regulation time; the columns show them together, the export apart.
    void hockeyRowAndColumns()
    {
        Scoring s = sportScoring(Sport::Hokejbal, Scoring{});
        Standings t;
        t.scoring = s;
        t.setMembers({{1, QStringLiteral("Domáci"), 0}, {2, QStringLiteral("Hostia"), 0}});
        // Team 1 wins 3:2 after overtime, 2:1 away after a shootout and 4:0 in regulation time,
        // then loses 2:3 away after overtime. The fifth match has no score yet and must not count
        // as played.
        const QList<MatchRecord> played{
            {QVariant(), 1, 2, 3, 2, false, Decided::Overtime},
            {QVariant(), 2, 1, 1, 2, false, Decided::Shootout},
            {QVariant(), 1, 2, 4, 0, false, Decided::Regulation},
            {QVariant(), 2, 1, 3, 2, false, Decided::Overtime},
            {QVariant(), 2, 1, QVariant(), QVariant(), false, Decided::Regulation}};
        t.applyMatches(played, kOverall);
        const TableColumns columns = tableColumns(t.scoring);
        QStringList headings;
        for (const TableColumn& c : columns)
            headings.append(c.fragmentHeading);
        // VP joins wins after overtime and shootouts, PP the losses; there is no column for draws,
        // since a hockeyball match has none.
        QCOMPARE(headings,
                 (QStringList{"Poradie", "Mužstvo", "Zápasy", "V", "VP", "PP", "P", "Skóre", "Body"}));
        // Goals 3+2+4+2 = 11 against 2+1+0+3 = 6, points 2+2+3+1 = 8. VP is 2, one win of each
        // kind.
        QCOMPARE(texts(columns, t.muzstva.at(0)),
                 (QStringList{"1", "Domáci", "4", "1", "2", "1", "0", "11 : 6", "8"}));
        // Nine columns become twelve headings, because VP, PP and the score each give two.
        QCOMPARE(
            exportHeadings(columns),
            QStringLiteral("Poradie;Mužstvo;Zápasy;Výhry;Výhry po predĺžení;Výhry po nájazdoch;Prehry po "
                           "nájazdoch;Prehry po predĺžení;Prehry;Strelené góly;Obdržané góly;Body")
                .split(QLatin1Char(';')));
        // The sheet has to use the same columns as the other outputs, so its header is checked
        // against the headings gathered above.
        const ExportSheet sheet = tableSheet(t, kOverall);
        QCOMPARE(sheet.header, exportHeadings(columns));
        // The sheet's cells are numbers, not the grid's texts, and the wins and losses stand in
        // the order of the headings: regulation, overtime, shootout, then shootout, overtime,
        // regulation.
        QCOMPARE(sheet.rows.at(0), (QVariantList{1, "Domáci", 4, 1, 1, 1, 0, 1, 0, 11, 6, 8}));
        // The same four matches from the other side: one win after overtime, and one loss each
        // after a shootout, after overtime and in regulation time, so 2+1+1+0 = 4 points.
        QCOMPARE(sheet.rows.at(1), (QVariantList{2, "Hostia", 4, 0, 1, 0, 1, 1, 1, 6, 11, 4}));
    }

    void basketballColumns()
    {
        const Standings t =
            afterOneMatch(sportScoring(Sport::Basketbal, Scoring{}), 81, 77, Decided::Regulation);
        const TableColumns columns = tableColumns(t.scoring);
        // No draws here either, and the score's two headings speak of baskets instead of goals.
        QCOMPARE(exportHeadings(columns),
                 QStringLiteral("Poradie;Mužstvo;Zápasy;Výhry;Prehry;Dané koše;Dostané koše;Body")
                     .split(QLatin1Char(';')));
        // The losing row shows the score from its own side, 77 : 81, and one point for the loss.
        QCOMPARE(texts(columns, t.muzstva.at(1)), (QStringList{"1", "", "1", "0", "1", "77 : 81", "1"}));
    }

    // Football's columns are those of every earlier release, with or without "+/-".
    void footballColumnsStay()
    {
        // A default Scoring is football's, with "+/-" switched on, which is why that heading is
        // expected at the end.
        Scoring s;
        QCOMPARE(
            exportHeadings(tableColumns(s)),
            QStringLiteral("Poradie;Mužstvo;Zápasy;Výhry;Remízy;Prehry;Strelené góly;Obdržané góly;Body;+/-")
                .split(QLatin1Char(';')));
        s = sportScoring(Sport::Futsal, s);
        // size() counts columns, not headings: the score is one column here but stands for two of
        // the ten headings above.
        QCOMPARE(tableColumns(s).size(), 9);
    }

    void wrongPointsAreRefused_data()
    {
        QTest::addColumn<QString>("sport");
        QTest::addColumn<QString>("list");
        // Part of the Slovak message that applyPoints() returns; the test looks for it anywhere in
        // the text.
        QTest::addColumn<QString>("reason");
        QTest::newRow("no draw in hockey") << "hokej"
                                           << "remiza=1"
                                           << "nemá body „remiza“";
        QTest::newRow("no overtime in football") << "futbal"
                                                 << "vyhra-pp=2"
                                                 << "nemá body „vyhra-pp“";
        // 1000 is the highest value allowed, so 1001 is the first one refused.
        QTest::newRow("above 1000") << "futbal"
                                    << "vyhra=1001"
                                    << "od 0 do 1000";
        QTest::newRow("negative") << "basketbal"
                                  << "prehra=-1"
                                  << "od 0 do 1000";
        // A word instead of a number is answered with the same message as a number out of range.
        QTest::newRow("not a number") << "hadzana"
                                      << "vyhra=dva"
                                      << "od 0 do 1000";
        // Futsal does have points for a win, but an entry without "=" is refused in the same words
        // as an unknown key.
        QTest::newRow("no value") << "futsal"
                                  << "vyhra"
                                  << "nemá body „vyhra“";
    }

    void wrongPointsAreRefused()
    {
        QFETCH(QString, sport);
        QFETCH(QString, list);
        QFETCH(QString, reason);
        Scoring s = sportScoring(sportFromKey(sport).value(), Scoring{});
        const QString before = pointsText(s);
        // A valid entry stands before the wrong one. If the list were taken over entry by entry,
        // basketball's loss would already have gone from 1 to 0 when the -1 is met; the comparison
        // below demands that a refused list changes nothing.
        const QString why = applyPoints(QStringLiteral("prehra=0,") + list, s);
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(pointsText(s), before);
    }

    // Two hockey teams level on three points: 1 won and lost in regulation time (scoring
    // team1Goals each time), 2 won and lost after overtime or a shootout, 2:1 and 1:2. Each
    // criterion alone orders them, and goals scored where it finds them level.
    void hockeyCriteria_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("secondWins");
        // Team 1's goals in all, since it scores none in its away match. Team 2 always has 2 + 1 =
        // 3, so 1 puts team 1 behind on goals and 9 puts it ahead.
        QTest::addColumn<int>("team1Goals");
        QTest::addColumn<int>("first");
        QTest::newRow("regulation wins") << "vyhry-rc"
                                         << "pp" << 1 << 1;
        // One win counts for each team, so goals decide: 1 against 3 puts team 2 first.
        QTest::newRow("regulation or overtime wins, level") << "vyhry-rc-pp"
                                                            << "pp" << 1 << 2;
        // The shootout win does not count, so team 1 leads by one win to none despite fewer goals.
        QTest::newRow("regulation or overtime wins, not shootouts") << "vyhry-rc-pp"
                                                                    << "sn" << 1 << 1;
        // With 9 goals team 1 would lead on goals, so team 2 can only come first through its
        // overtime win.
        QTest::newRow("overtime wins") << "vyhry-pp"
                                       << "pp" << 9 << 2;
        QTest::newRow("shootout wins") << "vyhry-sn"
                                       << "sn" << 9 << 2;
        // Neither team has won a shootout, so goals decide, 9 against 3.
        QTest::newRow("an overtime win is no shootout win") << "vyhry-sn"
                                                            << "pp" << 9 << 1;
        QTest::newRow("every win counts") << "vyhry"
                                          << "pp" << 1 << 2;
    }

    void hockeyCriteria()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, secondWins);
        QFETCH(int, team1Goals);
        QFETCH(int, first);
        Standings t;
        t.scoring = sportScoring(Sport::Hokej, Scoring{});
        // Teams 1 and 2 never meet; each plays its two matches against a separate opponent. C and
        // D finish on three points as well, so all four are level and the criterion has to order
        // them all, though only the places of 1 and 2 are compared.
        t.setMembers({{1, QStringLiteral("A"), 0},
                      {2, QStringLiteral("B"), 0},
                      {3, QStringLiteral("C"), 0},
                      {4, QStringLiteral("D"), 0}});
        const Decided win = storedDecided(secondWins);
        // Team 2 loses in the other way than it wins. Its points are 2 + 1 = 3 either way, and a
        // criterion for one kind of win meets just one match of that kind.
        const Decided loss = win == Decided::Overtime ? Decided::Shootout : Decided::Overtime;
        const QList<MatchRecord> played{
            {QVariant(), 1, 4, team1Goals, 0, false, Decided::Regulation},
            {QVariant(), 4, 1, team1Goals, 0, false, Decided::Regulation},
            {QVariant(), 2, 3, 2, 1, false, win},
            {QVariant(), 3, 2, 2, 1, false, loss},
        };
        const std::optional<TieList> list = parseTieList(criterion);
        // The list is checked before it is used below; an optional without a value must not be
        // dereferenced.
        QVERIFY(list);
        t.rule.key = kCustomTieRule;
        // Both lists get the same criterion, so the outcome does not depend on which of them is
        // used.
        t.rule.running = t.rule.finished = *list;
        // Scoring, members and rule have to be in place by now, as this call counts the matches
        // and orders the rows.
        t.computeView(played, kOverall);
        // The index of a team's row after sorting, 0 for the leader, or -1 if the team has no row.
        const auto place = [&t](int team) {
            for (int i = 0; i < t.muzstva.size(); ++i)
                if (t.muzstva.at(i).id_muzstvo == team)
                    return i;
            return -1;
        };
        // The criterion is only reached when points are level, so that is checked first.
        QCOMPARE(t.muzstva.at(place(1)).body, t.muzstva.at(place(2)).body);
        // The two ids add up to 3, so 3 - first is the other team.
        QCOMPARE(place(first) < place(3 - first), true);
    }

    // The hockey federations' presets end with the wins in regulation time, after the
    // mini-table and all matches.
    void hockeyPresets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("ice hockey") << "szlh";
        QTest::newRow("hockeyball") << "shbu";
        QTest::newRow("floorball") << "szfb";
    }

    void hockeyPresets()
    {
        QFETCH(QString, key);
        // The result is an optional, so an unknown key would stop the test at the check below.
        const std::optional<TieRule> rule = tiePreset(key);
        QVERIFY(rule);
        QCOMPARE(tieListText(rule->finished),
                 QStringLiteral("vz-body,vz-rozdiel,vz-strelene,rozdiel,strelene,vyhry-rc"));
        // These presets use one list throughout, whether the competition is still running or
        // finished.
        QCOMPARE(rule->running, rule->finished);
        QVERIFY(tieRuleName(*rule).contains(QStringLiteral(" – ")));
    }

    // The handball federation's preset: the mini-table of the teams level, then all matches; each
    // sport's own presets come first in its list, football's list is the presets' own order.
    void ownPresetsFirst()
    {
        const std::optional<TieRule> handball = tiePreset(QStringLiteral("szh"));
        QVERIFY(handball);
        // The same steps as the hockey presets except the last one, the wins in regulation time.
        QCOMPARE(tieListText(handball->finished),
                 QStringLiteral("vz-body,vz-rozdiel,vz-strelene,rozdiel,strelene"));
        QCOMPARE(tieRuleName(*handball), QStringLiteral("SZH – hádzaná"));
        // The keys of the presets offered for a sport, in the order they are offered.
        const auto keys = [](Sport sport) {
            QStringList out;
            for (const TiePreset& p : tiePresetsFor(sport))
                out.append(p.key);
            return out;
        };
        QCOMPARE(keys(Sport::Hadzana).constFirst(), QStringLiteral("szh"));
        QCOMPARE(keys(Sport::Hokejbal).constFirst(), QStringLiteral("shbu"));
        QCOMPARE(keys(Sport::Florbal).constFirst(), QStringLiteral("szfb"));
        QStringList all;
        for (const TiePreset& p : tiePresets())
            all.append(p.key);
        QCOMPARE(keys(Sport::Futbal), all);
        // Hockey's list has as many presets as the full one: a sport's own are moved forward and
        // none is dropped.
        QCOMPARE(keys(Sport::Hokej).size(), all.size());
    }

    // Basketball's preset orders teams level on points by their wins among themselves, which is
    // not their points there when they have not played each other equally often: A beat B twice,
    // C beat B once, A and C have not met; all three have 5 points, D has 6.
    void basketballMutualWins_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QList<qint64>>("order");
        // Among A, B and C, A has two wins, C one and B none, so C stands before B.
        QTest::newRow("sba: wins among the level") << "sba" << QList<qint64>{4, 1, 3, 2};
        // By points among themselves B comes before C: three losses give 3 points, while C's
        // single win gives 2. A has 4.
        QTest::newRow("szh: points among the level") << "szh" << QList<qint64>{4, 1, 2, 3};
    }

    void basketballMutualWins()
    {
        QFETCH(QString, preset);
        QFETCH(QList<qint64>, order);
        const QList<MemberRecord> members{{1, QStringLiteral("A"), 0},
                                          {2, QStringLiteral("B"), 0},
                                          {3, QStringLiteral("C"), 0},
                                          {4, QStringLiteral("D"), 0}};
        // A match on the given day of October 2026, home side first, decided in regulation time.
        const auto game = [](int day, qint64 home, qint64 away, int hg, int ag) {
            return MatchRecord{
                QDate(2026, 10, day).toString(Qt::ISODate), home, away, hg, ag, false, Decided::Regulation};
        };
        // The games against D bring A, B and C level. A has 2+2+1, B 1+1+1+2 and C 2+2+1, 5 points
        // each; D has 2+1+1+2 = 6 and leads, so it takes no part in the tie.
        const QList<MatchRecord> games{game(1, 1, 2, 80, 70), game(2, 2, 1, 70, 80), game(3, 3, 2, 75, 70),
                                       game(4, 4, 1, 90, 60), game(5, 2, 4, 85, 80), game(6, 3, 4, 88, 80),
                                       game(7, 4, 3, 95, 70)};
        Scoring basketball;
        basketball.sport = Sport::Basketbal;
        // The points are written out because the whole case rests on 2 for a win and 1 for a loss.
        basketball.W = 2;
        basketball.L = 1;
        basketball.PlusMinus = false;
        const std::optional<TieRule> rule = tiePreset(preset);
        QVERIFY(rule);
        const Standings t = openedTable(members, *rule, games, basketball, kOverall);
        QList<qint64> got;
        for (const Tmuzstva& r : t.muzstva)
            got.append(r.id_muzstvo);
        QCOMPARE(got, order);
        // Second and fourth place are the two ends of the level group, so equal points there show
        // that the preset decided the order between.
        QCOMPARE(Standings::points(t.muzstva.at(1), kOverall), 5);
        QCOMPARE(Standings::points(t.muzstva.at(3), kOverall), 5);
    }

    // An edited match stores how the editor says it was decided; an awarded one is always
    // decided in regulation time.
    void editedResultStoresItsDecision_data()
    {
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("away");
        QTest::addColumn<bool>("forfeit");
        QTest::addColumn<QString>("given");
        // What the database must hold after saving, as opposed to what the editor hands over in
        // "given".
        QTest::addColumn<QString>("decided");
        QTest::newRow("after overtime") << 4 << 3 << false << "pp"
                                        << "pp";
        QTest::newRow("after a shootout, the away side") << 2 << 3 << false << "sn"
                                                         << "sn";
        // The stored value is "pp" beforehand, so this row checks that an earlier decision is
        // cleared.
        QTest::newRow("back to regulation time") << 4 << 1 << false << ""
                                                 << "";
        // The award outweighs the "pp" that the editor passes along.
        QTest::newRow("awarded") << 3 << 2 << true << "pp"
                                 << "";
    }

    void editedResultStoresItsDecision()
    {
        QFETCH(int, home);
        QFETCH(int, away);
        QFETCH(bool, forfeit);
        QFETCH(QString, given);
        QFETCH(QString, decided);
        TestFolder f(true);
        Connection& c = dm->ADOConnection1;
        Query q(c);
        // The first match of competition 1 serves as the one being edited, so the folder has to
        // come with at least one.
        q.setSql(QStringLiteral(
            "SELECT ID, DATUM, HOME, AWAY, VERZIA FROM VYSLEDKY WHERE ID_SUTAZ = 1 ORDER BY ID"));
        q.open();
        const qint64 id = q.asInteger(QStringLiteral("ID"));
        // Date and teams are kept as stored; only the score and the award come from the data row.
        const EditorData::Match m{Query::variantDate(q.cell(0, 1)),
                                  q.asInteger(QStringLiteral("HOME")),
                                  q.asInteger(QStringLiteral("AWAY")),
                                  home,
                                  away,
                                  forfeit};
        const qint64 version = q.asInteger(QStringLiteral("VERZIA"));
        // The values needed are copied out before closing, because the same query object is then
        // used for saving and reading back.
        q.close();
        // Every data row starts from a match stored as "pp", so an empty result can only come from
        // the save. The statement also raises VERZIA, which is why version + 1 is passed below.
        c.execute(QStringLiteral("UPDATE VYSLEDKY SET ROZHODNUTIE = 'pp', VERZIA = VERZIA + 1 WHERE ID = ?"),
                  {id});
        QVERIFY(EditorData::updateMatch(q, id, m, version + 1, given).saved());
        q.setSql(QStringLiteral("SELECT ROZHODNUTIE FROM VYSLEDKY WHERE ID = ?"));
        q.setParams({id});
        q.open();
        QCOMPARE(q.asString(QStringLiteral("ROZHODNUTIE")), decided);
    }

    // The store reads the competition's sport and points; a football competition without its
    // own follows the settings file (on a server the server's points), one with its own does not.
    void scoringFromTheStore()
    {
        TestFolder f(true);
        // Two points for a win differ from football's default of 3, so a 2 read back below can
        // only come from the settings file.
        TableFixture::writeScoring(Scoring{2, 1, 0, false});
        Query& q = dm->Work2;
        // One store answers all the questions below while the competition is changed underneath
        // it, so it has to read the current row each time.
        LeagueStore store(q, ProgramFolder);
        const Scope league{1};
        Scoring s = store.scoring(league);
        QCOMPARE(s.sport, Sport::Futbal);
        QCOMPARE(s.W, 2);
        QCOMPARE(s.PlusMinus, false);
        // Three values that differ from both the file and the defaults, so the text below shows
        // where they came from.
        dm->ADOConnection1.execute(QStringLiteral("UPDATE SUTAZ SET BODY = 'vyhra=4,remiza=2,prehra=1' WHERE "
                                                  "ID_SUTAZ = 1"));
        s = store.scoring(league);
        QCOMPARE(pointsText(s), QStringLiteral("vyhra=4,remiza=2,prehra=1"));
        // BODY is emptied together with the change of sport, so floorball falls back on its own
        // defaults: 3 for a win, not the 2 of the settings file.
        dm->ADOConnection1.execute(QStringLiteral("UPDATE SUTAZ SET SPORT = 'florbal', BODY = NULL WHERE "
                                                  "ID_SUTAZ = 1"));
        s = store.scoring(league);
        QCOMPARE(s.sport, Sport::Florbal);
        // The text lists only the points the sport has: no draw, but pairs for overtime and
        // shootout.
        QCOMPARE(pointsText(s),
                 QStringLiteral("vyhra=3,prehra=0,vyhra-pp=2,prehra-pp=1,vyhra-sn=2,prehra-sn=1"));
        QCOMPARE(s.PlusMinus, false);
        // A match stored after a shootout is read back so.
        dm->ADOConnection1.execute(QStringLiteral("UPDATE VYSLEDKY SET ROZHODNUTIE = 'sn' WHERE ID = (SELECT "
                                                  "MIN(ID) FROM VYSLEDKY WHERE ID_SUTAZ = 1)"));
        // The changed match is the one with the lowest ID, and the store is expected to return it
        // first.
        QCOMPARE(store.matches(league).at(0).decided, Decided::Shootout);
        // A stored value the sport refuses is refused by the store itself.
        QVERIFY_THROWS_EXCEPTION(
            std::exception, dm->ADOConnection1.execute(
                                QStringLiteral("UPDATE VYSLEDKY SET ROZHODNUTIE = 'xx' WHERE ID_SUTAZ = 1")));
    }
};

// The store tests need no windows, so a QCoreApplication is enough here too.
QTEST_GUILESS_MAIN(TestTableSports)
#include "test_table_sports.moc"
