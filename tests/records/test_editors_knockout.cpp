// The match editor on a match of a knockout tie: the score after extra time and the penalties,
// refused where the tie could not stand with them, and the winner sent on to the next round.
#include "core/planning/Stages.h"
#include "core/store/Database.h"
#include "records/KnockoutFields.h"
#include "records/UPriOprZapas.h"
#include "tests/common/EditorFixture.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

// QTest keeps each column's values by their meta-type, and the score column of result_data() holds
// a QList<int>.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The ids a test needs from makeCup(): four teams, the cup, one open tie match and one plain match
// to compare it with.
struct Cup
{
    qint64 a = 0, b = 0, c = 0, d = 0;
    int competition = 0;
    qint64 semi = 0;   // A – D, the first semi-final's match, still to be played
    qint64 league = 0; // a match of a competition without stages
};

// Builds a play-off with two semi-finals, Tatran – Družstevník and Lokomotíva – Slávia. The final,
// named 'F' in DVOJICA, starts with both sides empty, and only the first semi-final gets a match.
Cup makeCup()
{
    Cup cup;
    cup.a = TestFolder::insertTeam(QStringLiteral("Tatran"));
    cup.b = TestFolder::insertTeam(QStringLiteral("Lokomotíva"));
    cup.c = TestFolder::insertTeam(QStringLiteral("Slávia"));
    cup.d = TestFolder::insertTeam(QStringLiteral("Družstevník"));
    cup.competition =
        int(TestFolder::insertCompetition(QStringLiteral("Pohár"), {cup.a, cup.b, cup.c, cup.d}));
    Query q(dm->ADOConnection1);
    StageStore stages(q);
    StageRecord s;
    s.competition = cup.competition;
    s.name = QStringLiteral("Play-off");
    s.kind = StageKind::Knockout;
    // The new id is kept in s, because s itself is handed to makeBracket() and its id to ties()
    // and addTieMatch() below.
    s.id = stages.addStage(s);
    // The order of the pairs matters: the winner of the first tie becomes the first side (PRVE) of
    // the final, which is the column the tests look at.
    Stages::makeBracket(q, s,
                        {{Stages::Side{cup.a, {}}, Stages::Side{cup.d, {}}},
                         {Stages::Side{cup.b, {}}, Stages::Side{cup.c, {}}}});
    // Home and away follow the sides of the first tie, so a home win sends Tatran on and an away
    // win Družstevník.
    cup.semi = stages.addTieMatch(cup.competition, s.id, stages.ties(s.id).at(0).id,
                                  QStringLiteral("2027-05-01"), cup.a, cup.d);
    const qint64 other = TestFolder::insertCompetition(QStringLiteral("Liga"), {cup.a, cup.b});
    cup.league = TestFolder::insertMatch(other, QStringLiteral("2027-04-01"), cup.a, cup.b, 1, 1);
    ActiveCompetitionId = cup.competition;
    return cup;
}

// The globals and the list position are set before show(). The competition is a parameter because
// one test opens a match outside the cup, and the list must belong to that match's competition.
void open(TfPriOprZapas& w, qint64 match, int competition)
{
    ActiveCompetitionId = competition;
    IsNewRecord = false;
    EditorFixture::openList(matchesList(competition), QStringLiteral("ID"), match);
    CurrentRecordId = QString::number(match);
    w.show();
}

} // namespace

class TestKnockoutEditor : public QObject
{
    Q_OBJECT
private slots:
    void onlyATieMatchHasTheFields()
    {
        EditorFixture f;
        const Cup cup = makeCup();
        TfPriOprZapas w;
        // Cup does not keep the league's id, so it is read back from the match.
        open(w, cup.league,
             int(EditorFixture::scalar("SELECT ID_SUTAZ FROM VYSLEDKY WHERE ID = ?", {cup.league}).toInt()));
        QVERIFY(!w.Knockout1->isVisible());
        w.close();
        TfPriOprZapas k;
        open(k, cup.semi, cup.competition);
        QVERIFY(k.Knockout1->isVisible());
        QCOMPARE(k.Knockout1->CHB_ET->text(), QStringLiteral("Po &predĺžení"));
        // The extra-time goals stay disabled until CHB_ET is ticked.
        QVERIFY(!k.Knockout1->PB_ET1->isEnabled());
        // A picture is taken only when the variable names a folder and the run is not on a server.
        // The numbers filled in form a valid result: 1:1, 2:2 after extra time, 4:3 on penalties.
        if (const QString dir = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
            !dir.isEmpty() && !TestFolder::onServer()) {
            k.PB1->setText(QStringLiteral("1"));
            k.PB2->setText(QStringLiteral("1"));
            for (QCheckBox* box : {k.Knockout1->CHB_ET, k.Knockout1->CHB_PK})
                box->setChecked(true);
            k.Knockout1->PB_ET1->setText(QStringLiteral("2"));
            k.Knockout1->PB_ET2->setText(QStringLiteral("2"));
            k.Knockout1->PB_PK1->setText(QStringLiteral("4"));
            k.Knockout1->PB_PK2->setText(QStringLiteral("3"));
            QVERIFY(k.grab().save(dir + QStringLiteral("/zapas-vyradovaci.png")));
        }
    }

    // A hockeyball tie has no fields of its own (its overtime is in the score and "Rozhodnutie:"),
    // yet its saved game sends the winner on as any tie's does.
    void hockeyballTieSendsItsWinnerOn()
    {
        EditorFixture f;
        const Cup cup = makeCup();
        // The sport is changed before the editor opens, since the visible fields depend on it.
        dm->ADOConnection1.execute(QStringLiteral("UPDATE SUTAZ SET SPORT = 'hokejbal' WHERE ID_SUTAZ = ?"),
                                   {cup.competition});
        TfPriOprZapas w;
        open(w, cup.semi, cup.competition);
        QVERIFY(!w.Knockout1->isVisible());
        // 1:3 is an away win, so the final must get Družstevník; passing on the home team by
        // mistake would be noticed.
        w.PB1->setText(QStringLiteral("1"));
        w.PB2->setText(QStringLiteral("3"));
        MessageBox::setNextAnswer(MessageBox::Ok);
        w.BitBtn1Click();
        QVERIFY(RecordSaved);
        QCOMPARE(EditorFixture::scalar("SELECT COALESCE(M1.NAZOV, '') FROM DVOJICA D LEFT JOIN MUZSTVA M1 ON "
                                       "M1.ID_MUZSTVO = D.PRVE WHERE D.NAZOV = 'F'")
                     .toString(),
                 QStringLiteral("Družstevník"));
    }

    // A deleted match of a tie takes its winner back out of the next round.
    void deletedMatchUndoesItsWinner()
    {
        EditorFixture f;
        const Cup cup = makeCup();
        // The score is written straight to the table, past the editor, so nobody has advanced yet
        // and the first advanceAfterDeletion() call has to put Tatran into the final.
        dm->ADOConnection1.execute(
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 2, AWAY_GOAL = 0 WHERE ID = ?"), {cup.semi});
        QVERIFY(!advanceAfterDeletion(cup.competition).isEmpty());
        const char* finalFirst = "SELECT COALESCE(M1.NAZOV, '') FROM DVOJICA D LEFT JOIN MUZSTVA M1 ON "
                                 "M1.ID_MUZSTVO = D.PRVE WHERE D.NAZOV = 'F'";
        QCOMPARE(EditorFixture::scalar(finalFirst).toString(), QStringLiteral("Tatran"));
        dm->ADOConnection1.execute(QStringLiteral("DELETE FROM VYSLEDKY WHERE ID = ?"), {cup.semi});
        // With the match gone the tie has no winner. The call empties the place in the final and
        // returns lines naming the team it took out; the repeated call at the end finds nothing to
        // change and returns an empty list.
        const QStringList said = advanceAfterDeletion(cup.competition);
        QVERIFY2(said.join(QLatin1Char('\n')).contains(QStringLiteral("Tatran")),
                 qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(EditorFixture::scalar(finalFirst).toString(), QString());
        QVERIFY(advanceAfterDeletion(cup.competition).isEmpty());
    }

    // Each score holds three pairs: indexes 0 and 1 regulation time, 2 and 3 after extra time, 4
    // and 5 penalties. The columns stored and finalSides are checked for refused rows too, where
    // they must show that nothing was written.
    void result_data()
    {
        QTest::addColumn<QList<int>>("score"); // regulation, after extra time, penalties; -1 none
        QTest::addColumn<QString>("box");      // the refusal; empty: saved
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("finalSides");

        QTest::newRow("penalties after extra time") << QList<int>{1, 1, 2, 2, 4, 3} << ""
                                                    << ""
                                                    << "1:1|2:2|4:3"
                                                    << "Tatran|";
        // No penalties here, so the third stored part is empty: 0:0, then 0:1, then nothing. The
        // away team goes on.
        QTest::newRow("won in extra time") << QList<int>{0, 0, 0, 1, -1, -1} << ""
                                           << ""
                                           << "0:0|0:1|"
                                           << "Družstevník|";
        // 2:1 already decides the match, so penalties contradict it. The focus goes to the first
        // penalty field, the stored row keeps its NULLs ("||") and the final stays without sides
        // ("|").
        QTest::newRow("refused: penalties after a win")
            << QList<int>{2, 1, -1, -1, 4, 3}
            << "1. zápas dvojice: pokutové kopy sa kopú len pri nerozhodnom stave !"
            << "PB_PK1"
            << "||"
            << "|";
        // 1:1 with neither box ticked leaves the tie undecided; the focus goes to CHB_ET, where
        // the missing part can be added.
        QTest::newRow("refused: level without extra time or penalties")
            << QList<int>{1, 1, -1, -1, -1, -1}
            << "1. zápas dvojice: zápas vyraďovacej časti nemôže skončiť nerozhodne, zapíšte predĺženie "
               "alebo "
               "pokutové kopy !"
            << "CHB_ET"
            << "||"
            << "|";
    }

    void result()
    {
        QFETCH(QList<int>, score);
        QFETCH(QString, box);
        QFETCH(QString, focus);
        QFETCH(QString, stored);
        QFETCH(QString, finalSides);
        EditorFixture f;
        const Cup cup = makeCup();
        TfPriOprZapas w;
        open(w, cup.semi, cup.competition);
        w.PB1->setText(QString::number(score.at(0)));
        w.PB2->setText(QString::number(score.at(1)));
        TKnockoutFields* k = w.Knockout1;
        // Each tuple gives a tick box, the index of its first number in score, and its two fields.
        // With -1 at that index the box stays off and the fields are left alone; the box is ticked
        // before typing because it enables the fields.
        for (const auto& [box2, at, a, b] : {std::tuple{k->CHB_ET, 2, k->PB_ET1, k->PB_ET2},
                                             std::tuple{k->CHB_PK, 4, k->PB_PK1, k->PB_PK2}}) {
            box2->setChecked(score.at(at) >= 0);
            if (score.at(at) >= 0) {
                a->setText(QString::number(score.at(at)));
                b->setText(QString::number(score.at(at + 1)));
            }
        }
        // An answer is queued for accepted rows as well, because a saved winner is announced in a
        // box too.
        MessageBox::setNextAnswer(MessageBox::Ok);
        w.BitBtn1Click();
        if (!box.isEmpty()) {
            QCOMPARE(MessageBox::lastText(), box);
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                         focus);
            QVERIFY(w.isVisible());
            QVERIFY(!RecordSaved);
        } else {
            QVERIFY(RecordSaved);
            // The winner's place in the final is said.
            QVERIFY2(MessageBox::lastText().contains(QStringLiteral("postupuje do F.")),
                     qPrintable(MessageBox::lastText()));
        }
        // A pair of NULL goals makes its joined text NULL, and COALESCE turns that into an empty
        // part, so "||" means that no score at all is stored.
        QCOMPARE(EditorFixture::scalar("SELECT COALESCE(HOME_GOAL || ':' || AWAY_GOAL, '') || '|' || "
                                       "COALESCE(HOME_GOAL_PP || ':' || AWAY_GOAL_PP, '') || '|' || "
                                       "COALESCE(HOME_PK || ':' || AWAY_PK, '') FROM VYSLEDKY WHERE ID = ?",
                                       {cup.semi})
                     .toString(),
                 stored);
        // LEFT JOIN keeps the final's row while its sides are still undecided, and such a side
        // reads as an empty name.
        QCOMPARE(EditorFixture::scalar(
                     "SELECT COALESCE(M1.NAZOV, '') || '|' || COALESCE(M2.NAZOV, '') FROM DVOJICA "
                     "D LEFT JOIN MUZSTVA M1 ON M1.ID_MUZSTVO = D.PRVE LEFT JOIN MUZSTVA M2 ON "
                     "M2.ID_MUZSTVO = D.DRUHE WHERE D.NAZOV = 'F'")
                     .toString(),
                 finalSides);
    }
};

// The tests run in the order of their declaration, each on a cup of its own from makeCup().
QTEST_MAIN(TestKnockoutEditor)
#include "test_editors_knockout.moc"
