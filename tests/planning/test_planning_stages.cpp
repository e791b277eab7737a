// The "Rozpis zápasov" window on a competition of stages: a knockout round of one match, two legs
// or a series on the days given, a later round that waits for its winners, a group stage played
// on the same days in every group, and the draw of a knockout stage's first round.
#include "core/planning/Stages.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/util/Clock.h"
#include "core/util/DateFormats.h"
#include "core/util/Error.h"
#include "planning/URozpis.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <bit>

namespace {

struct Cup
{
    int competition = 0;
    QHash<QString, qint64> team; // by letter
    QHash<qint64, QString> letter;
    StageRecord stage;
};

// A stored stage of the competition after its others, as read back.
StageRecord addStage(int competition, const QString& name, StageKind kind)
{
    Query q(dm->ADOConnection1);
    StageStore store(q);
    StageRecord s;
    s.competition = competition;
    s.name = name;
    s.kind = kind;
    return *store.stage(store.addStage(s));
}

// A competition of teams "Tím A", "Tím B"… with one knockout stage "Play-off" of these rules,
// made the active competition; its first round the pairs ("AD,BC"), none when empty. A
// round-robin stage of the name `before` comes first when one is given.
Cup makeCup(const QString& letters, const QString& pairs, int legs = 1, int bestOf = 1,
            const QString& homeGames = {}, const QString& before = {})
{
    Cup cup;
    QList<qint64> members;
    for (QChar l : letters) {
        const qint64 id = TestFolder::insertTeam(QStringLiteral("Tím %1").arg(l));
        cup.team.insert(QString(l), id);
        cup.letter.insert(id, QString(l));
        members.append(id);
    }
    cup.competition = int(TestFolder::insertCompetition(QStringLiteral("Pohár"), members));
    Query q(dm->ADOConnection1);
    StageStore store(q);
    if (!before.isEmpty())
        addStage(cup.competition, before, StageKind::RoundRobin);
    cup.stage.competition = cup.competition;
    cup.stage.name = QStringLiteral("Play-off");
    cup.stage.kind = StageKind::Knockout;
    cup.stage.legs = legs;
    cup.stage.bestOf = bestOf;
    cup.stage.homeGames = homeGames;
    cup.stage.id = store.addStage(cup.stage);
    cup.stage = *store.stage(cup.stage.id);
    if (!pairs.isEmpty()) {
        QList<std::pair<Stages::Side, Stages::Side>> first;
        for (const QString& p : pairs.split(QLatin1Char(',')))
            first.append({Stages::Side{cup.team.value(p.left(1)), {}, int(letters.indexOf(p.at(0))) + 1},
                          Stages::Side{cup.team.value(p.mid(1, 1)), {}, int(letters.indexOf(p.at(1))) + 1}});
        Stages::makeBracket(q, cup.stage, first);
    }
    ActiveCompetitionId = cup.competition;
    ActiveCompetitionName = QStringLiteral("Pohár");
    return cup;
}

// The stage's matches as "tie day home-away" ("SF1 1.8. A-D"), by tie and date.
QStringList stageMatches(const Cup& cup)
{
    Query q(dm->ADOConnection1);
    StageStore store(q);
    QStringList out;
    for (const TieRecord& t : store.ties(cup.stage.id))
        for (const TieMatchRecord& m : store.tieMatches(t.id)) {
            const QDate d = Query::variantDate(m.date);
            out.append(QStringLiteral("%1 %2.%3. %4-%5")
                           .arg(t.label)
                           .arg(d.day())
                           .arg(d.month())
                           .arg(cup.letter.value(m.home), cup.letter.value(m.away)));
        }
    return out;
}

// A result for every match of the stage still without one: the home side wins 1:0.
void homeWinsAll(const Cup& cup)
{
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 1, AWAY_GOAL = 0 WHERE ID_FAZA = ? AND "
                                    "HOME_GOAL IS NULL"),
                     {cup.stage.id});
    Transaction t(dm->ADOConnection1);
    Query q(dm->ADOConnection1);
    Stages::advanceWinners(q, cup.stage, LeagueStore(q).sport(Scope{cup.competition}));
    t.commit();
}

qint64 count(const char* table)
{
    return EditorFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
        .toLongLong();
}

} // namespace

class TestRozpisFazy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void knockoutRound_data();
    void knockoutRound();
    void laterRoundWaitsForWinners();
    void groupStage();
    void draw_data();
    void draw();
    void drawRefused_data();
    void drawRefused();
    void changedMeanwhile();

private:
    std::unique_ptr<EditorFixture> m_f;
    TfRozpis* m_dialog = nullptr;
};

void TestRozpisFazy::init()
{
    m_f.reset(new EditorFixture);
    Clock::setFixed(QDateTime(QDate(2026, 7, 29), QTime(10, 0))); // a Wednesday
    m_dialog = new TfRozpis;
    m_dialog->setSeed(7);
}

void TestRozpisFazy::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
    Clock::setFixed(QDateTime());
    m_f.reset();
}

void TestRozpisFazy::knockoutRound_data()
{
    QTest::addColumn<int>("legs");
    QTest::addColumn<int>("bestOf");
    QTest::addColumn<QString>("homeGames");
    QTest::addColumn<int>("spacing"); // 0: the field is disabled, a single match has none
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("lastDay");
    QTest::addColumn<QStringList>("matches");
    QTest::newRow("one match") << 1 << 1 << QString() << 0
                               << QStringLiteral("1. kolo, dvojice SF1, SF2: jeden zápas.")
                               << QStringLiteral("2026-08-01") << QStringList{"SF1 1.8. A-D", "SF2 1.8. B-C"};
    QTest::newRow("two legs") << 2 << 1 << QString() << 7
                              << QStringLiteral("1. kolo, dvojice SF1, SF2: dva zápasy, doma a vonku.")
                              << QStringLiteral("2026-08-08")
                              << QStringList{"SF1 1.8. A-D", "SF1 8.8. D-A", "SF2 1.8. B-C", "SF2 8.8. C-B"};
    QTest::newRow("best of three") << 1 << 3 << QString() << 2
                                   << QStringLiteral("1. kolo, dvojice SF1, SF2: séria, najviac 3 zápasy.")
                                   << QStringLiteral("2026-08-05")
                                   << QStringList{"SF1 1.8. A-D", "SF1 3.8. D-A", "SF1 5.8. A-D",
                                                  "SF2 1.8. B-C", "SF2 3.8. C-B", "SF2 5.8. B-C"};
    QTest::newRow("best of five, home as set")
        << 1 << 5 << QStringLiteral("1,3,5") << 3
        << QStringLiteral("1. kolo, dvojice SF1, SF2: séria, najviac 5 zápasov.")
        << QStringLiteral("2026-08-13")
        << QStringList{"SF1 1.8. A-D", "SF1 4.8. D-A", "SF1 7.8. A-D", "SF1 10.8. D-A", "SF1 13.8. A-D",
                       "SF2 1.8. B-C", "SF2 4.8. C-B", "SF2 7.8. B-C", "SF2 10.8. C-B", "SF2 13.8. B-C"};
}

void TestRozpisFazy::knockoutRound()
{
    QFETCH(int, legs);
    QFETCH(int, bestOf);
    QFETCH(QString, homeGames);
    QFETCH(int, spacing);
    QFETCH(QString, label);
    QFETCH(QString, lastDay);
    QFETCH(QStringList, matches);
    const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"), legs, bestOf, homeGames);
    const QString question =
        QStringLiteral("Vytvoriť %1 v 2 dvojiciach (od %2 do %3) ?")
            .arg(matches.size() <= 4 ? QStringLiteral("%1 zápasy").arg(matches.size())
                                     : QStringLiteral("%1 zápasov").arg(matches.size()),
                 ShortDateText(QDate(2026, 8, 1)), ShortDateText(QDate::fromString(lastDay, Qt::ISODate)));
    int result = -1;
    QVERIFY(driveModal<TfRozpis>([&] { result = m_dialog->exec(); },
                                 [&] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     QVERIFY(m_dialog->CB1->isVisible());
                                     QCOMPARE(m_dialog->CB1->currentText(), QStringLiteral("Play-off"));
                                     QVERIFY(m_dialog->CB1->hasFocus());
                                     QCOMPARE(m_dialog->Label6->text(), label);
                                     QCOMPARE(m_dialog->Label1->text(), QStringLiteral("Prvý zápas:"));
                                     // A knockout round has no parts and no draw of its order.
                                     QVERIFY(!m_dialog->SpinEdit2->isVisible());
                                     QVERIFY(!m_dialog->DateTimePicker2->isVisible());
                                     QVERIFY(!m_dialog->CHB1->isVisible());
                                     QVERIFY(!m_dialog->BitBtn3->isEnabled()); // the stage has its pairs
                                     QCOMPARE(m_dialog->SpinEdit1->isEnabled(), spacing > 0);
                                     // Enter moves on through the fields shown, past what is hidden or
                                     // disabled.
                                     QTest::keyClick(m_dialog->CB1, Qt::Key_Return);
                                     QVERIFY(m_dialog->DateTimePicker1->hasFocus());
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                                     if (spacing > 0) {
                                         QVERIFY(m_dialog->SpinEdit1->hasFocus());
                                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                                     }
                                     QVERIFY(m_dialog->BitBtn1->hasFocus());
                                     if (spacing > 0)
                                         m_dialog->SpinEdit1->setValue(spacing);
                                     QCOMPARE(m_dialog->DateTimePicker1->date(), QDate(2026, 8, 1));

                                     MessageBox::setNextAnswer(MessageBox::No);
                                     QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                     QCOMPARE(MessageBox::lastText(), question);
                                     QVERIFY(m_dialog->isVisible());
                                     QCOMPARE(stageMatches(cup), QStringList());

                                     MessageBox::setNextAnswer(MessageBox::Yes);
                                     QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                     QVERIFY(!m_dialog->isVisible());
                                 }));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(stageMatches(cup), matches);
    QCOMPARE(DlgOK->message(),
             QStringLiteral("Vytvoren%1 v 2 dvojiciach")
                 .arg(matches.size() <= 4 ? QStringLiteral("é %1 zápasy").arg(matches.size())
                                          : QStringLiteral("ých %1 zápasov").arg(matches.size())));
    // The stage's matches are to be played: no goals yet.
    QCOMPARE(EditorFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_FAZA = ? AND "
                                                  "ID_DVOJICA IS NOT NULL AND HOME_GOAL IS NULL"),
                                   {cup.stage.id})
                 .toInt(),
             matches.size());

    if (QTest::currentDataTag() != QByteArrayLiteral("two legs"))
        return;
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty()) {
        // The picture: the quarter-finals of a cup of eight, two legs each.
        const Cup eight = makeCup(QStringLiteral("ABCDEFGH"), QStringLiteral("AH,DE,BG,CF"), 2);
        QVERIFY(driveModal<TfRozpis>([&] { m_dialog->exec(); },
                                     [&] {
                                         QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
                                         QVERIFY(m_dialog->grab().save(docs +
                                                                       QStringLiteral("/rozpis-pohar.png")));
                                         m_dialog->reject();
                                     }));
    }
}

void TestRozpisFazy::laterRoundWaitsForWinners()
{
    const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"));
    {
        Transaction t(dm->ADOConnection1);
        Query q(dm->ADOConnection1);
        QCOMPARE(Stages::planRound(q, cup.stage, 1, {QDate(2026, 7, 25)}), 2);
        t.commit();
    }
    // The final is the next round, but its sides are not known yet: nothing is written.
    QVERIFY(driveModal<TfRozpis>(
        [&] { m_dialog->exec(); },
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog));
            QCOMPARE(m_dialog->Label6->text(), QStringLiteral("2. kolo, dvojica F: jeden zápas."));
            MessageBox::setNextAnswer(MessageBox::Ok);
            QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Dvojica F ešte nemá obe mužstvá."));
            QCOMPARE(MessageBox::count(), 1);
            QVERIFY(m_dialog->isVisible());
            m_dialog->reject();
        }));
    QCOMPARE(stageMatches(cup).size(), 2);

    homeWinsAll(cup); // A and B go through
    QVERIFY(driveModal<TfRozpis>([&] { m_dialog->exec(); },
                                 [&] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     MessageBox::setNextAnswer(MessageBox::Yes);
                                     QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                     QVERIFY(!m_dialog->isVisible());
                                 }));
    QCOMPARE(stageMatches(cup), (QStringList{"SF1 25.7. A-D", "SF2 25.7. B-C", "F 1.8. A-B"}));

    // Every round has its matches: nothing is left to plan.
    QVERIFY(driveModal<TfRozpis>([&] { m_dialog->exec(); },
                                 [&] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     QCOMPARE(m_dialog->Label6->text(),
                                              QStringLiteral("Všetky kolá fázy už majú zápasy."));
                                     QVERIFY(!m_dialog->BitBtn1->isEnabled());
                                     m_dialog->reject();
                                 }));
}

void TestRozpisFazy::groupStage()
{
    QList<qint64> teams;
    for (int i = 0; i < 7; ++i)
        teams.append(TestFolder::insertTeam(QStringLiteral("Tím %1").arg(i + 1)));
    const int c = int(TestFolder::insertCompetition(QStringLiteral("Turnaj"), teams));
    ActiveCompetitionId = c;
    ActiveCompetitionName = QStringLiteral("Turnaj");
    const StageRecord s = addStage(c, QStringLiteral("Skupiny"), StageKind::Groups);
    Query q(dm->ADOConnection1);
    StageStore stages(q);
    const int a = stages.addGroup(c, s.id, QStringLiteral("A"));
    const int b = stages.addGroup(c, s.id, QStringLiteral("B"));
    for (int i = 0; i < 7; ++i)
        stages.addGroupMember(c, s.id, i < 4 ? a : b, teams.at(i));
    addStage(c, QStringLiteral("Finále"), StageKind::Knockout);

    // Four teams and three: three rounds a part in each group, the group of three resting in turn.
    const QString question = QStringLiteral("Vytvoriť 18 zápasov v 6 kolách (od %1 do %2) ?")
                                 .arg(ShortDateText(QDate(2026, 8, 1)), ShortDateText(QDate(2026, 9, 5)));
    QVERIFY(driveModal<TfRozpis>([&] { m_dialog->exec(); },
                                 [&] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     QCOMPARE(m_dialog->CB1->count(), 2);
                                     QCOMPARE(m_dialog->CB1->currentText(), QStringLiteral("Skupiny"));
                                     QVERIFY(m_dialog->SpinEdit2->isVisible());
                                     QVERIFY(!m_dialog->BitBtn3->isVisible());
                                     // The second part follows the larger group's three rounds.
                                     QCOMPARE(m_dialog->DateTimePicker2->date(), QDate(2026, 8, 22));
                                     MessageBox::setNextAnswer(MessageBox::Yes);
                                     QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                     QCOMPARE(MessageBox::lastText(), question);
                                     QVERIFY(!m_dialog->isVisible());
                                 }));
    QCOMPARE(DlgOK->message(), QStringLiteral("Vytvorených 18 zápasov v 6 kolách"));
    LeagueStore league(q);
    QCOMPARE(league.matchCount(Scope{c, s.id, a}), qint64(12));
    QCOMPARE(league.matchCount(Scope{c, s.id, b}), qint64(6));
    QSet<QDate> daysA, daysB;
    for (const MatchRecord& m : league.matches(Scope{c, s.id, a}))
        daysA.insert(Query::variantDate(m.date));
    for (const MatchRecord& m : league.matches(Scope{c, s.id, b}))
        daysB.insert(Query::variantDate(m.date));
    QCOMPARE(daysB, daysA);
    QCOMPARE(daysA.size(), 6);

    // Shown again, it offers the stage still to plan: the knockout after the groups, whose pairs
    // come from the group tables, not from a draw.
    QVERIFY(
        driveModal<TfRozpis>([&] { m_dialog->exec(); },
                             [&] {
                                 QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                 QCOMPARE(m_dialog->CB1->currentText(), QStringLiteral("Finále"));
                                 QVERIFY(!m_dialog->BitBtn1->isEnabled());
                                 MessageBox::setNextAnswer(MessageBox::Ok);
                                 QTest::mouseClick(m_dialog->BitBtn3, Qt::LeftButton);
                                 QCOMPARE(MessageBox::lastText(),
                                          QStringLiteral("Fáza Finále nasleduje po fáze Skupiny: jej dvojice "
                                                         "sa robia z tabuľky alebo zo skupín, nie žrebom."));
                                 // Back on the group stage, a second list is refused.
                                 m_dialog->CB1->setCurrentIndex(0);
                                 QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                 QCOMPARE(MessageBox::lastText(), QStringLiteral("Skupina A už má zápasy."));
                                 m_dialog->reject();
                             }));
    QCOMPARE(league.matchCount(Scope{c}), qint64(18));
    QCOMPARE(count("DVOJICA"), qint64(0));
}

void TestRozpisFazy::draw_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("two") << QStringLiteral("AB") << quint64(1);
    QTest::newRow("four") << QStringLiteral("ABCD") << quint64(7);
    QTest::newRow("five: three byes") << QStringLiteral("ABCDE") << quint64(7);
    QTest::newRow("eight") << QStringLiteral("ABCDEFGH") << quint64(123456789);
}

void TestRozpisFazy::draw()
{
    QFETCH(QString, letters);
    QFETCH(quint64, seed);
    const Cup cup = makeCup(letters, QString());
    m_dialog->setSeed(seed);
    const int size = int(std::bit_ceil(unsigned(letters.size())));
    QString question;
    QVERIFY(driveModal<TfRozpis>(
        [&] { m_dialog->exec(); },
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog));
            QCOMPARE(m_dialog->Label6->text(), QStringLiteral("Fáza ešte nemá dvojice: urobte žreb."));
            QVERIFY(!m_dialog->BitBtn1->isEnabled());
            QVERIFY(m_dialog->BitBtn3->isEnabled());
            // Shown, not stored, until the user says so; the same seed draws the same.
            MessageBox::setNextAnswer(MessageBox::No);
            QTest::mouseClick(m_dialog->BitBtn3, Qt::LeftButton);
            question = MessageBox::lastText();
            QCOMPARE(count("DVOJICA"), qint64(0));
            MessageBox::setNextAnswer(MessageBox::Yes);
            QTest::mouseClick(m_dialog->BitBtn3, Qt::LeftButton);
            QCOMPARE(MessageBox::lastText(), question);
            QCOMPARE(DlgOK->message(), QStringLiteral("Uložené dvojice fázy Play-off: %1 %2")
                                           .arg(size / 2)
                                           .arg(size / 2 == 1   ? "dvojica"
                                                : size / 2 <= 4 ? "dvojice"
                                                                : "dvojíc"));
            // The window stays, now with the first round to plan.
            QVERIFY(m_dialog->isVisible());
            QVERIFY(!m_dialog->BitBtn3->isEnabled());
            QVERIFY(m_dialog->BitBtn1->isEnabled());
            QVERIFY(m_dialog->Label6->text().startsWith(QStringLiteral("1. kolo, ")));
            m_dialog->reject();
        }));

    // The question names the pairs as they were stored; every team once, the byes as a bracket
    // of the next power of two has them.
    QStringList lines = question.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeFirst(), QStringLiteral("Žreb fázy Play-off:"));
    QCOMPARE(lines.takeFirst(), QString());
    QCOMPARE(lines.takeLast(), QStringLiteral("Uložiť tieto dvojice?"));
    QCOMPARE(lines.takeLast(), QString());
    Query q(dm->ADOConnection1);
    QStringList stored;
    QMultiHash<QString, int> seen;
    int byes = 0;
    for (const TieRecord& t : StageStore(q).ties(cup.stage.id)) {
        if (t.round != 1)
            continue;
        const QString first = QStringLiteral("Tím ") + cup.letter.value(Query::variantInteger(t.first));
        seen.insert(first, 1);
        QVERIFY(t.firstSeed.isNull() && t.secondSeed.isNull()); // a draw ranks nobody
        if (t.bye) {
            ++byes;
            QVERIFY(t.second.isNull());
            stored.append(QStringLiteral("%1: %2 (voľný postup)").arg(t.label, first));
        } else {
            const QString second = QStringLiteral("Tím ") + cup.letter.value(Query::variantInteger(t.second));
            seen.insert(second, 1);
            stored.append(QStringLiteral("%1: %2 – %3").arg(t.label, first, second));
        }
    }
    QCOMPARE(lines, stored);
    QCOMPARE(byes, size - int(letters.size()));
    QCOMPARE(seen.size(), letters.size());
    QCOMPARE(QSet<QString>(seen.keyBegin(), seen.keyEnd()).size(), letters.size());
    // A bye's team is in the next round at once.
    if (byes > 0) {
        int placed = 0;
        for (const TieRecord& t : StageStore(q).ties(cup.stage.id))
            if (t.round == 2)
                placed += int(!t.first.isNull()) + int(!t.second.isNull());
        QCOMPARE(placed, byes);
    }
}

void TestRozpisFazy::drawRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("has ties") << QStringLiteral("ties") << QStringLiteral("Fáza Play-off už má dvojice.");
    QTest::newRow("after another stage")
        << QStringLiteral("after")
        << QStringLiteral(
               "Fáza Play-off nasleduje po fáze Základná časť: jej dvojice sa robia z tabuľky alebo "
               "zo skupín, nie žrebom.");
    QTest::newRow("re-seeds") << QStringLiteral("reseed")
                              << QStringLiteral(
                                     "Fáza Play-off po každom kole nasadzuje podľa tabuľky: dvojice jej "
                                     "žreb neurobí.");
    QTest::newRow("one team") << QStringLiteral("one")
                              << QStringLiteral("Súťaž má menej ako dve mužstvá: žreb nemá koho spárovať.");
    QTest::newRow("not a knockout") << QStringLiteral("groups")
                                    << QStringLiteral("Fáza Play-off nie je vyraďovacia.");
}

void TestRozpisFazy::drawRefused()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    const Cup cup = makeCup(what == QLatin1String("one") ? QStringLiteral("A") : QStringLiteral("ABCD"),
                            what == QLatin1String("ties") ? QStringLiteral("AD,BC") : QString(), 1, 1, {},
                            what == QLatin1String("after") ? QStringLiteral("Základná časť") : QString());
    StageRecord s = cup.stage;
    if (what == QLatin1String("reseed"))
        s.reseed = true;
    if (what == QLatin1String("groups"))
        s.kind = StageKind::Groups;
    Query q(dm->ADOConnection1);
    const qint64 ties = count("DVOJICA");
    QCOMPARE(thrownMessage([&] { Stages::drawTeams(q, s); }), message);
    QCOMPARE(thrownMessage([&] { Stages::writeConfirmedDraw(dm->ADOConnection1, s, 1, {}); }),
             Stages::stageChangedText(s));
    QCOMPARE(count("DVOJICA"), ties);
}

void TestRozpisFazy::changedMeanwhile()
{
    // What the user confirmed no longer stands when another copy of the program wrote first:
    // nothing is written and the window says why.
    const Cup cup = makeCup(QStringLiteral("ABCD"), QStringLiteral("AD,BC"), 2);
    Query q(dm->ADOConnection1);
    const QList<QDate> days{QDate(2026, 8, 1), QDate(2026, 8, 8)};
    const QList<Stages::TieMatch> planned = Stages::roundMatches(q, cup.stage, 1, days);
    QCOMPARE(planned.size(), 4);
    StageStore(q).addTieMatch(cup.competition, cup.stage.id, planned.first().tie, QDate(2026, 7, 30),
                              cup.team.value("A"), cup.team.value("D"));
    QCOMPARE(
        thrownMessage([&] { Stages::writeConfirmedRound(dm->ADOConnection1, cup.stage, 1, days, planned); }),
        Stages::stageChangedText(cup.stage));
    QCOMPARE(stageMatches(cup), QStringList{"SF1 30.7. A-D"});

    // A group gaining a team: the groups' list confirmed before is refused as a whole.
    const StageRecord g = addStage(cup.competition, QStringLiteral("Skupiny"), StageKind::Groups);
    const int a = StageStore(q).addGroup(cup.competition, g.id, QStringLiteral("A"));
    StageStore(q).addGroupMember(cup.competition, g.id, a, cup.team.value("A"));
    StageStore(q).addGroupMember(cup.competition, g.id, a, cup.team.value("B"));
    Fixtures::Options o;
    o.start = QDate(2026, 8, 1);
    o.legs = 1;
    const QList<Stages::GroupFixtures> list = Stages::groupFixtures(q, g, o);
    StageStore(q).addGroupMember(cup.competition, g.id, a, cup.team.value("C"));
    QCOMPARE(thrownMessage([&] { Stages::writeConfirmedGroups(dm->ADOConnection1, g, o, list); }),
             Stages::stageChangedText(g));
    QCOMPARE(LeagueStore(q).matchCount(Scope{cup.competition, g.id}), qint64(0));
}

QTEST_MAIN(TestRozpisFazy)
#include "test_planning_stages.moc"
