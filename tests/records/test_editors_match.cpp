// Match editor: show step, the team checks, what is stored, the failure path, keyboard.
#include "core/util/Clock.h"
#include "records/UPriOprZapas.h"
#include "tests/common/EditorFixture.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString kSameTeams = QStringLiteral("Sú zvolené  dve rovnaké mužstvá !");

struct Season
{
    qint64 zilina, bratislava, kosice, nitra, liga;
};

// Four teams, three of them members of the active competition.
Season makeSeason()
{
    Season s;
    s.zilina = TestFolder::insertTeam(QStringLiteral("Žilina"));
    s.bratislava = TestFolder::insertTeam(QStringLiteral("Bratislava"));
    s.kosice = TestFolder::insertTeam(QStringLiteral("Košice"));
    s.nitra = TestFolder::insertTeam(QStringLiteral("Nitra"));
    s.liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {s.zilina, s.bratislava, s.kosice});
    ActiveCompetitionId = int(s.liga);
    return s;
}

// Opens the editor on a stored match (0: add mode).
void open(TfPriOprZapas& w, qint64 match)
{
    IsNewRecord = match == 0;
    EditorFixture::openList(matchesList(ActiveCompetitionId), QStringLiteral("ID"), match);
    if (match != 0)
        CurrentRecordId = QString::number(match);
    w.show();
}

QString stored(qint64 match)
{
    return EditorFixture::scalar(
               "SELECT ID_SUTAZ || '|' || DATUM || '|' || HOME || '|' || AWAY || '|' || "
               "HOME_GOAL || '|' || AWAY_GOAL || '|' || KONTUMACIA FROM VYSLEDKY WHERE ID = ?",
               {match})
        .toString();
}

} // namespace

class TestMatchEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setFixed(QDateTime(QDate(2024, 4, 20), QTime(18, 30))); }
    void cleanup() { Clock::setFixed({}); }

    void addDefaults();
    void addStoresTheResult();
    void changeStoresTheResult_data();
    void changeStoresTheResult();
    void refused_data();
    void refused();
    void teamNoLongerMember();
    void saveFails_data();
    void saveFails();
    void backWritesNothing();
    void keyboard();
};

void TestMatchEditor::addDefaults()
{
    EditorFixture f;
    const Season s = makeSeason();
    TestFolder::insertMatch(s.liga, QStringLiteral("2024-01-01"), s.kosice, s.zilina, 1, 1);
    EditorFixture::openList(matchesList(s.liga), QStringLiteral("ID"), 1);
    TfPriOprZapas w;
    IsNewRecord = true;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Pridaj výsledok"));
    QCOMPARE(w.DateTimePicker1->date(), QDate(2024, 4, 20));
    QVERIFY(w.DateTimePicker1->calendarPopup());
    const QStringList members = {"Bratislava", "Košice", "Žilina"};
    for (QComboBox* cb : {w.CB1, w.CB2}) {
        QStringList items;
        for (int i = 0; i < cb->count(); ++i)
            items.append(cb->itemText(i));
        QCOMPARE(items, members);
        QCOMPARE(cb->currentIndex(), 0);
        QVERIFY(!cb->isEditable());
    }
    QCOMPARE(w.PB1->text(), QStringLiteral("0"));
    QCOMPARE(w.PB2->text(), QStringLiteral("0"));
    QVERIFY(!w.CHB1->isChecked());
    QTRY_VERIFY(w.DateTimePicker1->hasFocus());
}

void TestMatchEditor::addStoresTheResult()
{
    EditorFixture f;
    const Season s = makeSeason();
    CurrentRecordId = QStringLiteral("0");
    TfPriOprZapas w;
    open(w, 0);
    w.DateTimePicker1->setDate(QDate(2024, 3, 9));
    w.CB1->setCurrentIndex(2); // Žilina
    w.CB2->setCurrentIndex(1); // Košice
    w.PB1->setText(QStringLiteral("12"));
    w.PB2->clear(); // an empty field is 0
    w.CHB1->setChecked(true);
    w.BitBtn1Click();

    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    QVERIFY(!w.isVisible());
    QVERIFY(DlgOK->isVisible());
    QCOMPARE(DlgOK->message(), QStringLiteral("Záznam bol uložený"));
    const qint64 id = CurrentRecordId.toLongLong();
    QCOMPARE(id, dm->ADOConnection1.lastInsertId());
    QCOMPARE(stored(id),
             QStringLiteral("%1|2024-03-09|%2|%3|12|0|1").arg(s.liga).arg(s.zilina).arg(s.kosice));
}

void TestMatchEditor::changeStoresTheResult_data()
{
    QTest::addColumn<QVariant>("homeGoals");
    QTest::addColumn<QVariant>("awayGoals");
    QTest::addColumn<bool>("forfeit");
    QTest::addColumn<QString>("shownGoals");
    QTest::addColumn<bool>("tick"); // forfeit after the user's change

    QTest::newRow("null goals read as 0, forfeit on") << QVariant() << QVariant() << false << "0:0" << true;
    QTest::newRow("forfeit off") << QVariant(3) << QVariant(0) << true << "3:0" << false;
    QTest::newRow("forfeit kept") << QVariant(0) << QVariant(999) << true << "0:999" << true;
}

void TestMatchEditor::changeStoresTheResult()
{
    QFETCH(QVariant, homeGoals);
    QFETCH(QVariant, awayGoals);
    QFETCH(bool, forfeit);
    QFETCH(QString, shownGoals);
    QFETCH(bool, tick);
    EditorFixture f;
    const Season s = makeSeason();
    const qint64 other = TestFolder::insertCompetition(QStringLiteral("Iná"), {s.zilina});
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2023-10-05"), s.kosice, s.bratislava,
                                              homeGoals, awayGoals, forfeit);
    TfPriOprZapas w;
    open(w, id);
    QCOMPARE(w.windowTitle(), QStringLiteral("Uprav výsledok"));
    QCOMPARE(w.DateTimePicker1->date(), QDate(2023, 10, 5));
    QCOMPARE(w.CB1->currentText(), QStringLiteral("Košice"));
    QCOMPARE(w.CB2->currentText(), QStringLiteral("Bratislava"));
    QCOMPARE(w.PB1->text() + ":" + w.PB2->text(), shownGoals);
    QCOMPARE(w.CHB1->isChecked(), forfeit);

    w.CHB1->setChecked(tick);
    // The match moved to another competition meanwhile: a change keeps its competition.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET ID_SUTAZ = ? WHERE ID = ?"), {other, id});
    w.BitBtn1Click();
    QVERIFY(RecordSaved);
    QCOMPARE(CurrentRecordId, QString::number(id));
    const QStringList goals = shownGoals.split(':');
    QCOMPARE(stored(id), QStringLiteral("%1|2023-10-05|%2|%3|%4|%5|%6")
                             .arg(other)
                             .arg(s.kosice)
                             .arg(s.bratislava)
                             .arg(goals.at(0), goals.at(1))
                             .arg(tick ? 1 : 0));
}

void TestMatchEditor::refused_data()
{
    QTest::addColumn<int>("memberCount"); // members of the active competition
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("away");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("focus");

    QTest::newRow("same team twice") << 3 << 1 << 1 << kSameTeams << "CB1";
    QTest::newRow("one member") << 1 << 0 << 0 << kSameTeams << "CB1";
    QTest::newRow("no members") << 0 << -1 << -1 << kSameTeams << "CB1";
    QTest::newRow("no home team") << 3 << -1 << 1 << "Nevybrali ste domáce mužstvo !"
                                  << "CB1";
    QTest::newRow("no away team") << 3 << 2 << -1 << "Nevybrali ste mužstvo hostí !"
                                  << "CB2";
}

void TestMatchEditor::refused()
{
    QFETCH(int, memberCount);
    QFETCH(int, home);
    QFETCH(int, away);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    EditorFixture f;
    const Season s = makeSeason();
    const QList<qint64> all = {s.zilina, s.bratislava, s.kosice};
    ActiveCompetitionId = int(TestFolder::insertCompetition(QStringLiteral("Malá"), all.mid(0, memberCount)));
    TfPriOprZapas w;
    open(w, 0);
    QCOMPARE(w.CB1->count(), memberCount);
    w.CB1->setCurrentIndex(home);
    w.CB2->setCurrentIndex(away);
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastText(), box);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
}

void TestMatchEditor::teamNoLongerMember()
{
    EditorFixture f;
    const Season s = makeSeason();
    // Nitra played, then left the competition; the away team was deleted altogether.
    const qint64 gone = TestFolder::insertTeam(QStringLiteral("Zaniknutý"));
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2023-09-01"), s.nitra, gone, 2, 1);
    TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {gone});
    TfPriOprZapas w;
    open(w, id);
    QCOMPARE(w.CB1->currentIndex(), -1);
    QCOMPARE(w.CB1->currentText(), QString());
    QCOMPARE(w.CB2->currentIndex(), -1);
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Nevybrali ste domáce mužstvo !"));
    QVERIFY(w.isVisible());

    w.CB1->setCurrentIndex(0); // Bratislava
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Nevybrali ste mužstvo hostí !"));
    QCOMPARE(stored(id), QStringLiteral("%1|2023-09-01|%2|%3|2|1|0").arg(s.liga).arg(s.nitra).arg(gone));

    w.CB2->setCurrentIndex(2); // Žilina
    w.BitBtn1Click();
    QCOMPARE(MessageBox::count(), 2);
    QVERIFY(RecordSaved);
    QCOMPARE(stored(id),
             QStringLiteral("%1|2023-09-01|%2|%3|2|1|0").arg(s.liga).arg(s.bratislava).arg(s.zilina));
}

void TestMatchEditor::saveFails_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::newRow("insert refused") << true;
    QTest::newRow("update refused") << false;
}

void TestMatchEditor::saveFails()
{
    QFETCH(bool, isNew);
    EditorFixture f;
    const Season s = makeSeason();
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2023-09-01"), s.kosice, s.zilina, 2, 1);
    EditorFixture::refuse(isNew ? "INSERT" : "UPDATE", "VYSLEDKY");
    CurrentRecordId = QString::number(id);
    TfPriOprZapas w;
    open(w, isNew ? 0 : id);
    w.CB2->setCurrentIndex(2);
    w.PB1->setText(QStringLiteral("7"));
    w.BitBtn1Click();
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(DlgError->isVisible());
    QCOMPARE(DlgError->message(), QStringLiteral("Záznam sa nepodarilo uložiť"));
    QVERIFY(!DlgOK->isVisible());
    QVERIFY(RecordSaved);
    QVERIFY(!w.isVisible());
    QCOMPARE(CurrentRecordId, QString::number(id));
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) || '|' || MAX(HOME_GOAL) FROM VYSLEDKY").toString(),
             QStringLiteral("1|2"));
}

void TestMatchEditor::backWritesNothing()
{
    EditorFixture f;
    const Season s = makeSeason();
    TfPriOprZapas w;
    open(w, 0);
    RecordSaved = true; // "Späť" itself says nothing was saved
    w.CB2->setCurrentIndex(1);
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
    Q_UNUSED(s);
}

void TestMatchEditor::keyboard()
{
    EditorFixture f;
    makeSeason();
    TfPriOprZapas w;
    open(w, 0);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Tab leaves the date for the home team from any of its parts, not for its next part.
    QTRY_VERIFY(w.DateTimePicker1->hasFocus());
    w.DateTimePicker1->setDate(QDate(2024, 5, 3));
    w.DateTimePicker1->setCurrentSectionIndex(0);
    QTest::keyClick(w.DateTimePicker1, Qt::Key_Tab);
    QTRY_VERIFY(w.CB1->hasFocus());
    QTest::keyClick(w.CB1, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(w.DateTimePicker1->hasFocus());
    // Goals: three digits at most, nothing else.
    w.PB1->setFocus();
    w.PB1->clear();
    QTest::keyClicks(w.PB1, QStringLiteral("-12a34"));
    QCOMPARE(w.PB1->text(), QStringLiteral("123"));
    QCOMPARE(w.PB1->maximum(), 999);
    // Esc does not close the window.
    QTest::keyClick(w.PB1, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // Enter on "Kontumácia" moves on to "OK" and saves nothing; Shift+Enter goes back.
    w.CHB1->setFocus();
    QTest::keyClick(w.CHB1, Qt::Key_Return);
    QTRY_VERIFY(w.BitBtn1->hasFocus());
    QVERIFY(w.isVisible());
    QVERIFY(!w.CHB1->isChecked());
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
    w.CHB1->setFocus();
    QTest::keyClick(w.CHB1, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_VERIFY(w.PB2->hasFocus());
    // Enter presses "OK".
    w.CB2->setCurrentIndex(2);
    QTest::keyClick(w.PB1, Qt::Key_Return);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT HOME_GOAL || ' ' || DATUM FROM VYSLEDKY").toString(),
             QStringLiteral("123 2024-05-03"));
}

QTEST_MAIN(TestMatchEditor)
#include "test_editors_match.moc"
