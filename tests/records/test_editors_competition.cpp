// Competition editor: show step, the move buttons and drag and drop, the checks, the save.
#include "core/table/Standings.h"
#include "records/EditorFields.h"
#include "records/ListBoxOnChangeU.h"
#include "records/UPoradie.h"
#include "records/UPriOprSutaz.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Drives the competition editor window as a user would and checks what reaches the screen and the
// database. A test builds its own fixture and league, puts the mode and record id into the shared
// globals through open(), changes widgets, then saves with btnUlozClick(). The outcome is read
// from three places: the last message box, the window and its focus, and the stored rows, which
// are flattened to short strings for comparing. RecordSaved and CurrentRecordId are shared with
// the editor and outlast a save, so a test that saves twice and needs to see the second one must
// reset RecordSaved itself.
const QString kDuplicate = QStringLiteral("Zadaný názov už existuje !\r\nZadajte iný názov !");

// Teams of the fixture by name.
struct League
{
    // Row ids as the inserts returned them: first the four teams, then the two competitions.
    qint64 cifer, chtelnica, cierna, hlohovec, liga, pohar;
};

// Liga gets Hlohovec before Cífer on purpose for the checks: stored rows read back as Hlohovec,
// Cífer, while the editor lists them by name as Cífer, Hlohovec. Chtelnica belongs to no
// competition and Čierna Voda only to Pohár. Expected lists and row numbers across the tests rest
// on these names and memberships.
League makeLeague()
{
    League l;
    l.cifer = TestFolder::insertTeam(QStringLiteral("Cífer"));
    l.chtelnica = TestFolder::insertTeam(QStringLiteral("Chtelnica"));
    l.cierna = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
    l.hlohovec = TestFolder::insertTeam(QStringLiteral("Hlohovec"));
    l.liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {l.hlohovec, l.cifer});
    l.pohar = TestFolder::insertCompetition(QStringLiteral("Pohár"), {l.cierna});
    return l;
}

// Opens the editor on the competition (0: add mode).
void open(TfPriOprSutaz& w, qint64 competition)
{
    // The mode and the id have to be set before show(), because loading happens when the window is
    // shown. In add mode CurrentRecordId is left as it was, which saveFailsAsAWhole() relies on.
    IsNewRecord = competition == 0;
    if (competition != 0) {
        EditorFixture::openList(competitionsList(), QStringLiteral("ID_SUTAZ"), competition);
        CurrentRecordId = QString::number(competition);
    }
    // Showing a window that is already visible does nothing, so a second open() loads again only
    // after the window was hidden or closed by a successful save.
    w.show();
}

// The competition's sport and own points as stored ("hokej|" without own points).
QString sportStored(qint64 competition)
{
    // COALESCE is needed because joining text with NULL gives NULL in SQL: a competition without
    // own points would otherwise read as an empty string instead of "hokej|".
    return EditorFixture::scalar("SELECT SPORT || '|' || COALESCE(BODY, '') FROM SUTAZ WHERE ID_SUTAZ = ?",
                                 {competition})
        .toString();
}

// Finds a field by its object name, for example "EditBody_vyhra-pp" for the key "vyhra-pp". An
// unknown key gives a null pointer, and the callers use the result at once, so the key must be one
// the window has a field for.
QLineEdit* pointField(TfPriOprSutaz& w, const QString& key)
{
    return w.findChild<QLineEdit*>(QStringLiteral("EditBody_") + key);
}

// The point fields shown, as "key=value" in the order of the sport's keys.
QString pointsShown(TfPriOprSutaz& w)
{
    // isHidden() tells whether the field itself was hidden, whatever the state of the window
    // around it. Football, for example, gives "vyhra=3,remiza=1,prehra=0", with the overtime
    // fields left out.
    QStringList shown;
    for (const auto& [key, edit] : std::as_const(w.PointEdits)) {
        if (!edit->isHidden())
            shown.append(key + QLatin1Char('=') + edit->text());
    }
    return shown.join(QLatin1Char(','));
}

// QComboBox emits activated only for a choice by the user, not for setCurrentIndex(), so the
// signal is emitted by hand. It must come second, so that the editor's handler finds the new sport
// already current.
void chooseSport(TfPriOprSutaz& w, const QString& key)
{
    w.CBSport->setCurrentIndex(w.CBSport->findData(key));
    w.CBSport->activated(w.CBSport->currentIndex());
}

// Gives the members as "name:deduction" in the order of their rows, for example
// "Hlohovec:0,Cífer:0". The order therefore shows which rows were kept and which were added later.
// The join leaves out a member whose team no longer exists.
QString members(qint64 competition)
{
    return EditorFixture::scalar(
               "SELECT GROUP_CONCAT(N, ',') FROM (SELECT MUZSTVA.NAZOV || ':' || KOREKCIA AS N "
               "FROM SUTAZ_MUZSTVA JOIN MUZSTVA USING (ID_MUZSTVO) WHERE ID_SUTAZ = ? "
               "ORDER BY SUTAZ_MUZSTVA.rowid)",
               {competition})
        .toString();
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot with a partner named with the
// suffix _data runs once for each row of that partner, and every run starts from a new fixture, so
// no test needs another to have run before it.
class TestCompetitionEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showAdd();
    void showChange();
    void moveButtons_data();
    void moveButtons();
    void refused_data();
    void refused();
    void addSaves();
    void changeKeepsDeductions();
    void dragAndDropThenSave();
    void saveFailsAsAWhole_data();
    void saveFailsAsAWhole();
    void countField();
    void tieRuleField();
    void sportAndPoints_data();
    void sportAndPoints();
    void pointsRefused_data();
    void pointsRefused();
    void sportChangeRefused_data();
    void sportChangeRefused();
    void sportKeyboard();
    void volleyballSets();
    void sportsPresetsFirst();
};

// Covers the state a new competition starts in, and that the untouched count stops the save when
// no team was chosen.
void TestCompetitionEditor::showAdd()
{
    EditorFixture f;
    makeLeague();
    TfPriOprSutaz w;
    open(w, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Pridanie súťaže"));
    QCOMPARE(w.adpEdit1->text(), QString());
    QCOMPARE(w.JvSpinEdit1->value(), 12);
    QCOMPARE(w.LB1->count(), 0);
    // The order is the Slovak alphabet's: Č sorts after C, and Ch is a letter of its own after H,
    // which puts Chtelnica behind Hlohovec.
    QCOMPARE(w.LB2->entries(), QStringList({"Cífer", "Čierna Voda", "Hlohovec", "Chtelnica"}));
    // Saving with a name but no team chosen: the count does not match.
    w.adpEdit1->setText(QStringLiteral("Nová"));
    // The answer has to be ready before the click, because the box comes up inside btnUlozClick()
    // and the test goes on only after it is answered.
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Nevybrali ste presne 12 mužstiev !"));
    // Focus changes through the event loop, so the check is repeated for a while instead of being
    // made once.
    QTRY_VERIFY(w.JvSpinEdit1->hasFocus());
    QVERIFY(w.isVisible());
    QVERIFY(!RecordSaved);
}

// Covers loading a stored competition into the window, and that nothing of it is left when the
// same window is next opened for adding.
void TestCompetitionEditor::showChange()
{
    EditorFixture f;
    const League l = makeLeague();
    // A member that was deleted since shows in neither list.
    TestFolder::exec(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ,ID_MUZSTVO) VALUES (?,999)"),
                     {l.liga});
    TfPriOprSutaz w;
    open(w, l.liga);
    QCOMPARE(w.windowTitle(), QStringLiteral("Oprava súťaže"));
    QCOMPARE(w.adpEdit1->text(), QStringLiteral("Liga"));
    QCOMPARE(w.LoadedName, QStringLiteral("Liga"));
    // Three member rows are stored now, but the count stays at 2, which agrees with the two teams
    // that can be shown.
    QCOMPARE(w.JvSpinEdit1->value(), 2);
    QCOMPARE(w.LB1->entries(), QStringList({"Cífer", "Hlohovec"}));
    QCOMPARE(w.LB2->entries(), QStringList({"Čierna Voda", "Chtelnica"}));
    QTRY_VERIFY(w.adpEdit1->hasFocus());
    // Opening again in add mode starts afresh.
    w.hide();
    // Hiding first makes this show() a real one, so the load step runs again on the same window
    // object.
    open(w, 0);
    QCOMPARE(w.LB1->count(), 0);
    QCOMPARE(w.LB2->count(), 4);
    QCOMPARE(w.LoadedName, QString());
}

// All rows start from Cífer, Hlohovec on the left and Čierna Voda, Chtelnica on the right.
// chosenFrom is a row of the list the team leaves and chosenTo a row of the list it enters; -1
// means no entry is chosen. The last two columns are the whole lists expected afterwards.
void TestCompetitionEditor::moveButtons_data()
{
    QTest::addColumn<bool>("toLeft"); // "<" when true, ">" otherwise
    QTest::addColumn<int>("chosenFrom");
    QTest::addColumn<int>("chosenTo");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");

    // An entry chosen in the target list alone moves nothing.
    QTest::newRow("< nothing chosen")
        << true << -1 << 0 << QStringList({"Cífer", "Hlohovec"}) << QStringList({"Čierna Voda", "Chtelnica"});
    // Right row 1 is Chtelnica and left row 1 is Hlohovec, so Chtelnica lands between Cífer and
    // Hlohovec.
    QTest::newRow("< before the chosen entry")
        << true << 1 << 1 << QStringList({"Cífer", "Chtelnica", "Hlohovec"}) << QStringList({"Čierna Voda"});
    // With no entry chosen in the target, Čierna Voda goes to the end and is not sorted in by
    // name.
    QTest::newRow("< to the end") << true << 0 << -1 << QStringList({"Cífer", "Hlohovec", "Čierna Voda"})
                                  << QStringList({"Chtelnica"});
    // Cífer lands before Chtelnica, behind Čierna Voda: a team that returns to the right list also
    // goes to the chosen place and not to its alphabetical one.
    QTest::newRow("> before the chosen entry")
        << false << 0 << 1 << QStringList({"Hlohovec"}) << QStringList({"Čierna Voda", "Cífer", "Chtelnica"});
    QTest::newRow("> to the end") << false << 1 << -1 << QStringList({"Cífer"})
                                  << QStringList({"Čierna Voda", "Chtelnica", "Hlohovec"});
}

void TestCompetitionEditor::moveButtons()
{
    QFETCH(bool, toLeft);
    QFETCH(int, chosenFrom);
    QFETCH(int, chosenTo);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, l.liga);
    // "<" takes from the right list and puts into the left, ">" the other way round, so one body
    // serves both buttons.
    TListBox* from = toLeft ? w.LB2 : w.LB1;
    TListBox* to = toLeft ? w.LB1 : w.LB2;
    from->setItemIndex(chosenFrom);
    to->setItemIndex(chosenTo);
    QTest::mouseClick(toLeft ? w.BitBtn1 : w.BitBtn2, Qt::LeftButton);
    QCOMPARE(w.LB1->entries(), left);
    QCOMPARE(w.LB2->entries(), right);
    // The list the team left has no entry chosen afterwards, and by the first data row a further
    // click then moves nothing until the user chooses again.
    QCOMPARE(from->ItemIndex(), -1);
}

// Each row breaks one rule and keeps the others, so the box can only come from the rule named.
// fieldAfter is what the name field holds after the refusal and focus is the object name of the
// widget the user is sent back to.
void TestCompetitionEditor::refused_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("fieldAfter");
    QTest::addColumn<QString>("focus");

    QTest::newRow("empty name") << false << "" << 2 << "Nezadali ste názov !"
                                << ""
                                << "adpEdit1";
    QTest::newRow("count above the chosen") << false << "Liga" << 3 << "Nevybrali ste presne 3 mužstiev !"
                                            << "Liga"
                                            << "JvSpinEdit1";
    QTest::newRow("count below the chosen") << false << "Liga" << 1 << "Nevybrali ste presne 1 mužstiev !"
                                            << "Liga"
                                            << "JvSpinEdit1";
    // The comparison of names ignores case for accented letters too: "POHÁR" meets the stored
    // "Pohár". The field then returns to the loaded name "Liga".
    QTest::newRow("another competition's name") << false << "POHÁR" << 2 << kDuplicate << "Liga"
                                                << "adpEdit1";
    // The count given here is not used, since refused() replaces it by 1 for a new competition.
    // The name field ends empty because add mode has no loaded name to return to.
    QTest::newRow("add with an existing name") << true << "liga" << 0 << kDuplicate << ""
                                               << "adpEdit1";
}

void TestCompetitionEditor::refused()
{
    QFETCH(bool, isNew);
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QString, box);
    QFETCH(QString, fieldAfter);
    QFETCH(QString, focus);
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, isNew ? 0 : l.liga);
    // A new competition starts with no team chosen, so one is moved over and the count set to 1.
    // Otherwise the count would not match either, and the row could not show that the name alone
    // is refused.
    if (isNew) {
        w.LB2->setItemIndex(0);
        w.BitBtn1Click();
        count = 1;
    }
    w.adpEdit1->setText(name);
    w.JvSpinEdit1->setValue(count);
    // Liga's members and the number of competitions are joined into one string, for example
    // "Hlohovec:0,Cífer:02" with two competitions. A changed member, a changed deduction or an
    // added competition would all alter it.
    const QString before = members(l.liga) + EditorFixture::scalar("SELECT COUNT(*) FROM SUTAZ").toString();
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastText(), box);
    QCOMPARE(w.adpEdit1->text(), fieldAfter);
    // No widget may have the focus for a moment while it moves. The null check turns that moment
    // into an empty name, and the macro simply tries again.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(members(l.liga) + EditorFixture::scalar("SELECT COUNT(*) FROM SUTAZ").toString(), before);
}

// Covers a complete save in add mode: the confirmation, the closed window, the new id handed back
// in CurrentRecordId and the rows written.
void TestCompetitionEditor::addSaves()
{
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, 0);
    // Both kinds of quotation mark are in the name, so the save passes only if the text reaches
    // the database as a value and does not end an SQL string early.
    const QString name = QStringLiteral("Pohár \"Majstrov\" d'Or");
    w.adpEdit1->setText(name);
    w.JvSpinEdit1->setValue(2);
    // The right list holds Cífer, Čierna Voda, Hlohovec, Chtelnica, so the last row is taken
    // first. That leaves Cífer at row 0 for the next move.
    w.LB2->setItemIndex(3); // Chtelnica
    w.BitBtn1Click();
    w.LB2->setItemIndex(0); // Cífer
    w.BitBtn1Click();
    w.btnUlozClick();

    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    QVERIFY(!w.isVisible());
    QVERIFY(DlgOK->isVisible());
    QCOMPARE(DlgOK->message(), QStringLiteral("Záznam bol uložený"));
    const qint64 id = CurrentRecordId.toLongLong();
    // An id above that of the competition inserted last shows a new row was made, not an existing
    // one overwritten.
    QVERIFY(id > l.pohar);
    QCOMPARE(
        EditorFixture::scalar("SELECT NAZOV || '/' || POCET FROM SUTAZ WHERE ID_SUTAZ = ?", {id}).toString(),
        name + QStringLiteral("/2"));
    // The rows follow the order in which the teams were chosen, not the alphabet, and a new member
    // starts with a deduction of 0.
    QCOMPARE(members(id), QStringLiteral("Chtelnica:0,Cífer:0"));
}

// Deductions live in the member rows, so a save that deleted and rewrote all of them would lose
// the values. The test saves twice, first without and then with a change of teams, and expects 4
// to survive for each team that stays.
void TestCompetitionEditor::changeKeepsDeductions()
{
    EditorFixture f;
    const League l = makeLeague();
    // No WHERE clause: Pohár's member gets 4 as well, which lets the last check show that a save
    // of Liga leaves it alone.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 4"));
    TestFolder::insertMatch(l.liga, QStringLiteral("2024-05-01"), l.hlohovec, l.cifer, 1, 0);
    TfPriOprSutaz w;
    open(w, l.liga);
    // Rename only, keeping the same name in another case: every deduction stays.
    w.adpEdit1->setText(QStringLiteral("LIGA"));
    // The only competition called "liga" in any case is the one being edited, and it does not
    // count as a duplicate of itself.
    w.btnUlozClick();
    QVERIFY(RecordSaved);
    QCOMPARE(CurrentRecordId, QString::number(l.liga));
    QCOMPARE(members(l.liga), QStringLiteral("Hlohovec:4,Cífer:4"));

    // Hlohovec out, Chtelnica in: Cífer keeps its deduction, the newcomer starts at 0.
    RecordSaved = false;
    // The first save closed the window, so this shows it anew and loads the stored state again.
    open(w, l.liga);
    QCOMPARE(w.LB1->entries(), QStringList({"Cífer", "Hlohovec"}));
    w.LB1->setItemIndex(1);
    w.BitBtn2Click();
    // The row is looked up because Hlohovec has just come back into this list, so Chtelnica's
    // place depends on where it was put.
    w.LB2->setItemIndex(int(w.LB2->entries().indexOf("Chtelnica")));
    w.BitBtn1Click();
    w.btnUlozClick();
    QVERIFY(RecordSaved);
    QCOMPARE(members(l.liga), QStringLiteral("Cífer:4,Chtelnica:0"));
    // The name and the count are joined, so "LIGA2" stands for LIGA with 2 teams.
    QCOMPARE(
        EditorFixture::scalar("SELECT NAZOV || POCET FROM SUTAZ WHERE ID_SUTAZ = ?", {l.liga}).toString(),
        QStringLiteral("LIGA2"));
    // The match of the team taken out stays, and the other competition is untouched.
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 1);
    QCOMPARE(members(l.pohar), QStringLiteral("Čierna Voda:4"));
}

// Calls DragDrop() directly with the source list and a drop point, so no mouse movement is
// imitated. The drops depend on one another, since each row number counts on the list the drop
// before it left.
void TestCompetitionEditor::dragAndDropThenSave()
{
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, l.liga);
    // The drop points are computed from the rectangles of the rows, which need a window that is
    // laid out and on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Gives the middle of a row, in the coordinates that DragDrop() takes for its drop point.
    auto on = [](TListBox* list, int row) { return list->visualItemRect(list->item(row)).center(); };
    // Čierna Voda onto Hlohovec: before it.
    w.LB2->setItemIndex(0);
    // Row 1 is Hlohovec, so the left list becomes Cífer, Čierna Voda, Hlohovec.
    w.LB1->DragDrop(w.LB2, on(w.LB1, 1));
    // Chtelnica below the last entry: appended.
    w.LB2->setItemIndex(0);
    // Row 2 is the last of the three entries; 20 pixels below its bottom edge lies on no entry.
    // Chtelnica was the only team still on the right.
    w.LB1->DragDrop(w.LB2, QPoint(5, w.LB1->visualItemRect(w.LB1->item(2)).bottom() + 20));
    // Cífer downwards onto Čierna Voda: after it.
    w.LB1->setItemIndex(0);
    // Within one list the direction matters: dragged down from row 0 onto row 1, Cífer changes
    // places with Čierna Voda. Put before the target it would not have moved at all.
    w.LB1->DragDrop(w.LB1, on(w.LB1, 1));
    QCOMPARE(w.LB1->entries(), QStringList({"Čierna Voda", "Cífer", "Hlohovec", "Chtelnica"}));
    QCOMPARE(w.LB2->count(), 0);
    // A drag from the now empty right list changes nothing.
    w.LB1->DragDrop(w.LB2, on(w.LB1, 0));
    QCOMPARE(w.LB1->count(), 4);

    // Four teams are chosen now, and a count left at 2 would refuse the save.
    w.JvSpinEdit1->setValue(4);
    w.btnUlozClick();
    QVERIFY(RecordSaved);
    // The stored order is not that of the list. Hlohovec and Cífer keep the rows they had, and the
    // two newcomers follow in their list order.
    QCOMPARE(members(l.liga), QStringLiteral("Hlohovec:0,Cífer:0,Čierna Voda:0,Chtelnica:0"));
}

void TestCompetitionEditor::saveFailsAsAWhole_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::newRow("add") << true;
    QTest::newRow("change") << false;
}

// Makes the database refuse each insert of a member, so the save breaks while it writes the teams.
// The competition's name and count and the old members must then be as before, both for adding and
// for changing.
void TestCompetitionEditor::saveFailsAsAWhole()
{
    QFETCH(bool, isNew);
    EditorFixture f;
    const League l = makeLeague();
    // Deductions other than 0 make it visible if the old member rows were deleted and not brought
    // back.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 4"));
    EditorFixture::refuse("INSERT", "SUTAZ_MUZSTVA");
    // Set before open(): add mode leaves it alone, so it must still be "55" after the failure.
    // Change mode replaces it with Liga's id.
    CurrentRecordId = QStringLiteral("55");
    TfPriOprSutaz w;
    open(w, isNew ? 0 : l.liga);
    // Holds the names and counts of all competitions followed by Liga's members, to be compared
    // with the same string after the failed save.
    const QString before =
        EditorFixture::scalar("SELECT GROUP_CONCAT(NAZOV || POCET) FROM SUTAZ").toString() + members(l.liga);
    w.adpEdit1->setText(QStringLiteral("Nová liga"));
    w.LB1->clear();
    // Chtelnica is not yet a member of Liga, so a change too has a row to insert and meets the
    // refusal. The left list is filled directly here, without the buttons.
    w.LB1->addEntry(QStringLiteral("Chtelnica"), l.chtelnica);
    w.LB1->addEntry(QStringLiteral("Cífer"), l.cifer);
    w.JvSpinEdit1->setValue(2);
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();

    // A failure is reported in two ways. On a server a box explains the refusal and the window
    // stays open with the input; with a local file the window closes and DlgError shows the
    // message.
    if (TestFolder::onServer()) {
        // The server said no: the window stays with what was typed, and says what happened.
        QCOMPARE(MessageBox::count(), 1);
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("Server odmietol príkaz databázy (kód P0001).\nZáznam sa neuložil; zadané "
                                "údaje zostali v okne."));
        QVERIFY(w.isVisible());
        QCOMPARE(w.adpEdit1->text(), QStringLiteral("Nová liga"));
        QCOMPARE(w.LB1->count(), 2);
    } else {
        QCOMPARE(MessageBox::count(), 0);
        QVERIFY(DlgError->isVisible());
        QCOMPARE(DlgError->message(), QStringLiteral("Záznam sa nepodarilo uložiť"));
        QVERIFY(!w.isVisible());
    }
    QVERIFY(!DlgOK->isVisible());
    QVERIFY(!RecordSaved);
    // A failed add must not leave the id of a competition that was never stored.
    QCOMPARE(CurrentRecordId, isNew ? QStringLiteral("55") : QString::number(l.liga));
    QCOMPARE(EditorFixture::scalar("SELECT GROUP_CONCAT(NAZOV || POCET) FROM SUTAZ").toString() +
                 members(l.liga),
             before);
}

// Covers the count field's limits, the way Enter moves through the window without saving, and the
// look of a field once it is left.
void TestCompetitionEditor::countField()
{
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, l.liga);
    // Key presses and focus checks need the window to be the active one, so the test waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.JvSpinEdit1->minimum(), 1);
    QCOMPARE(w.JvSpinEdit1->maximum(), 99);
    QTRY_VERIFY(w.adpEdit1->hasFocus());
    QTest::keyClick(w.adpEdit1, Qt::Key_Return);
    QTRY_VERIFY(w.JvSpinEdit1->hasFocus());
    QCOMPARE(w.JvSpinEdit1->palette().color(QPalette::Base), kFocusColour);
    QVERIFY(w.adpEdit1->palette().color(QPalette::Base) != kFocusColour);
    // With the old 2 selected, typing replaces it. 1 and 15 are within 99, but 150 is not, so the
    // last digit is not accepted and 15 remains.
    w.JvSpinEdit1->selectAll();
    QTest::keyClicks(w.JvSpinEdit1, QStringLiteral("150"));
    QCOMPARE(w.JvSpinEdit1->value(), 15);
    // Enter moves on to the chosen teams and saves nothing.
    QTest::keyClick(w.JvSpinEdit1, Qt::Key_Return);
    QTRY_VERIFY(w.LB1->hasFocus());
    QVERIFY(w.JvSpinEdit1->palette().color(QPalette::Base) != kFocusColour);
    // Left by Enter it looks as when left by Tab: nothing selected, no caret.
    QVERIFY(!w.JvSpinEdit1->findChild<QLineEdit*>()->hasSelectedText());
    // The two ways of leaving the field are compared pixel by pixel: this picture after Enter,
    // then one after Tab.
    const QImage leftByEnter = w.JvSpinEdit1->grab().toImage();
    w.JvSpinEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.JvSpinEdit1, Qt::Key_Tab);
    QTRY_VERIFY(w.LB1->hasFocus());
    QCOMPARE(leftByEnter, w.JvSpinEdit1->grab().toImage());
    QVERIFY(w.isVisible());
    QCOMPARE(MessageBox::count(), 0);
    // The field shows 15 but the database still has 2, so Enter did not save.
    QCOMPARE(EditorFixture::scalar("SELECT POCET FROM SUTAZ WHERE ID_SUTAZ = ?", {l.liga}).toInt(), 2);
    // Neither does Enter in a list: the window has no default button.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
    QTest::keyClick(w.LB1, Qt::Key_Return);
    QVERIFY(w.isVisible());
    QCOMPARE(MessageBox::count(), 0);
    // Enter on a focused button presses it.
    w.LB2->setItemIndex(0);
    // The left list grows from 2 to 3 because the key press reaches BitBtn1, which moves the entry
    // chosen on the right.
    w.BitBtn1->setFocus();
    QTest::keyClick(w.BitBtn1, Qt::Key_Return);
    QCOMPARE(w.LB1->count(), 3);
}

// "Poradie pri rovnosti bodov:" starts with the default for a new competition, shows the stored
// rule, saves a preset or a rule built in "Vlastné…", and keeps the rule when the dialog is left.
void TestCompetitionEditor::tieRuleField()
{
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, 0);
    QCOMPARE(w.CB1->currentText(), QStringLiteral("Rozdiel skóre, strelené góly"));
    // Every preset, then "Vlastné…".
    QCOMPARE(w.CB1->count(), int(tiePresets().size()) + 1);
    QCOMPARE(w.CB1->itemText(w.CB1->count() - 1), QStringLiteral("Vlastné…"));
    w.hide();

    // The rule is written straight to the database here, so what the window then shows comes from
    // loading and not from an earlier choice in it.
    saveTieRule(dm->Work2, int(l.liga), *tiePreset(QStringLiteral("sfz")));
    open(w, l.liga);
    QCOMPARE(w.CB1->currentText(), QStringLiteral("SFZ – futbal"));
    QVERIFY(w.Label6->text().contains(QStringLiteral("Po skončení súťaže: Body zo vzájomných zápasov")));
    w.CB1->setCurrentIndex(w.CB1->findData(QStringLiteral("la-liga")));
    w.CB1Change();
    w.btnUlozClick();
    QVERIFY(RecordSaved);
    QCOMPARE(loadTieRule(dm->Work2, int(l.liga)).key, QStringLiteral("la-liga"));

    // "Vlastné…": the last criterion ticked and moved to the top of the finished list, "spolocne".
    open(w, l.liga);
    bool shown = false;
    // The first function opens the dialog, and the call in it returns only when the dialog is
    // closed; the second works in the dialog while it is open. The result tells whether the dialog
    // came up at all.
    const bool opened = driveModal<TfPoradie>(
        [&] {
            w.CB1->setCurrentIndex(w.CB1->count() - 1);
            w.CB1Change();
        },
        [&](TfPoradie* d) {
            // A failed QCOMPARE or QVERIFY inside a lambda leaves only the lambda, so the title's
            // check is kept in a variable and verified in the test itself.
            shown = d->windowTitle() == QStringLiteral("Vlastné poradie pri rovnosti bodov");
            QListWidget* list = d->Finished.criteria;
            const QList<QListWidgetItem*> found =
                list->findItems(tieCriterionInfo(TieCriterion::Podiel).label, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            found.at(0)->setCheckState(Qt::Checked);
            list->setCurrentItem(found.at(0));
            // As many clicks as there are entries bring the entry to the top from wherever it
            // stands; the clicks left over find it there already.
            for (int i = 0; i < list->count(); ++i)
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnVyssieFinished")),
                                  Qt::LeftButton);
            d->Finished.spolocne->setChecked(true);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
    QVERIFY(opened);
    QVERIFY(shown);
    QCOMPARE(w.CB1->currentText(), QStringLiteral("Vlastné…"));
    w.btnUlozClick();
    // The text before the slash is the rule for a running competition, the one after it for a
    // finished one. Only the second was edited: "podiel" now leads it and "spolocne" closes it,
    // while the first part keeps its four criteria.
    QCOMPARE(tieRuleText(loadTieRule(dm->Work2, int(l.liga))),
             QStringLiteral("vz-body,vz-rozdiel,rozdiel,strelene,len-odohrate/"
                            "podiel,vz-body,vz-rozdiel,rozdiel,strelene,len-odohrate,spolocne"));

    // Zrušiť keeps the rule chosen so far.
    open(w, l.liga);
    QVERIFY(driveModal<TfPoradie>(
        [&] {
            w.CB1->setCurrentIndex(w.CB1->count() - 1);
            w.CB1Change();
        },
        [&](TfPoradie* d) {
            // This would drop one of the four running criteria if the dialog's state were taken
            // over on leaving it. Four stored criteria after the save show that it was not.
            d->Running.criteria->item(0)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(d->btnZrus, Qt::LeftButton);
        }));
    // Saves a picture only when the environment variable names a folder. The result of the test
    // does not depend on it.
    if (const QString dir = qEnvironmentVariable("LIGOVKA_SHOTS"); !dir.isEmpty()) {
        w.adjustSize();
        w.grab().save(dir + QStringLiteral("/sutaz-poradie.png"));
    }
    w.btnUlozClick();
    QCOMPARE(loadTieRule(dm->Work2, int(l.liga)).running.criteria.size(), 4);

    // Starting from FIVB's, the wins before the points stay ticked, and can be taken off.
    open(w, l.liga);
    w.CB1->setCurrentIndex(w.CB1->findData(QStringLiteral("fivb")));
    // Applies the preset before the dialog is opened, because the dialog starts from the rule in
    // force at that moment.
    w.CB1Change();
    QVERIFY(driveModal<TfPoradie>(
        [&] {
            w.CB1->setCurrentIndex(w.CB1->count() - 1);
            w.CB1Change();
        },
        [&](TfPoradie* d) {
            QVERIFY(d->Running.vyhryPredBodmi->isChecked());
            QVERIFY(d->Finished.vyhryPredBodmi->isChecked());
            // Only the finished list's box is cleared, so the saved rule must differ between its
            // two halves while the finished criteria stay those of the preset.
            d->Finished.vyhryPredBodmi->setChecked(false);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
    w.btnUlozClick();
    const TieRule saved = loadTieRule(dm->Work2, int(l.liga));
    QVERIFY(saved.running.vyhryPredBodmi);
    QVERIFY(!saved.finished.vyhryPredBodmi);
    QCOMPARE(saved.finished.criteria, tiePreset(QStringLiteral("fivb"))->finished.criteria);
}

// shown follows the order of the fields in the window, with the wins before the losses. stored
// follows another order, in which each loss comes right behind its win. The part after "|" stays
// empty as long as the points equal the sport's own, and changing a single value stores the full
// set.
void TestCompetitionEditor::sportAndPoints_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("settings"); // Nastavenie.ini's [Body], empty for none
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("shown"); // the fields after choosing the sport
    QTest::addColumn<QString>("typed"); // key=value typed over them
    QTest::addColumn<QString>("stored");

    // Football's own points come from the settings file, so 2 for a win counts as the default here
    // and nothing is stored with the competition.
    QTest::newRow("football as the settings file") << false << "W=2\nT=1\nL=0"
                                                   << "futbal"
                                                   << "vyhra=2,remiza=1,prehra=0"
                                                   << ""
                                                   << "futbal|";
    QTest::newRow("football's own points") << false << "W=2\nT=1\nL=0"
                                           << "futbal"
                                           << "vyhra=2,remiza=1,prehra=0"
                                           << "vyhra=3"
                                           << "futbal|vyhra=3,remiza=1,prehra=0";
    QTest::newRow("new hockeyball, its own points")
        << true << ""
        << "hokejbal"
        << "vyhra=3,vyhra-pp=2,vyhra-sn=2,prehra=0,prehra-pp=1,prehra-sn=1"
        << "vyhra-sn=1,prehra-sn=0"
        << "hokejbal|vyhra=3,prehra=0,vyhra-pp=2,prehra-pp=1,vyhra-sn=1,prehra-sn=0";
    // W=2 in the settings file concerns football only: ice hockey still starts with 3 for a win.
    QTest::newRow("ice hockey as the league gives them")
        << false << "W=2"
        << "hokej"
        << "vyhra=3,vyhra-pp=2,vyhra-sn=2,prehra=0,prehra-pp=1,prehra-sn=1"
        << ""
        << "hokej|";
    QTest::newRow("basketball") << false << ""
                                << "basketbal"
                                << "vyhra=2,prehra=1"
                                << "prehra=0"
                                << "basketbal|vyhra=2,prehra=0";
    QTest::newRow("new handball") << true << ""
                                  << "hadzana"
                                  << "vyhra=2,remiza=1,prehra=0"
                                  << ""
                                  << "hadzana|";
    // 1000 is the highest value accepted; pointsRefused_data() has 1001 as the first one refused.
    QTest::newRow("futsal at 1000") << false << ""
                                    << "futsal"
                                    << "vyhra=3,remiza=1,prehra=0"
                                    << "vyhra=1000"
                                    << "futsal|vyhra=1000,remiza=1,prehra=0";
}

void TestCompetitionEditor::sportAndPoints()
{
    QFETCH(bool, isNew);
    QFETCH(QString, settings);
    QFETCH(QString, sport);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    EditorFixture f;
    const League l = makeLeague();
    if (!settings.isEmpty()) {
        {
            // The inner block ends the file's life before anything reads the settings. Closing it
            // is what makes sure the text has reached the disk.
            QFile ini(ProgramFolder + QStringLiteral("Nastavenie.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Body]\n" + settings.toUtf8() + "\n");
        }
        // On a server football's points are the server's: they are set to the same.
        if (dm->ADOConnection1.isServer())
            LeagueStore(dm->Work2).saveServerPoints(readScoring(ProgramFolder));
    }
    TfPriOprSutaz w;
    open(w, isNew ? 0 : l.liga);
    // Every stored competition of an older file, and a new one, is football.
    QCOMPARE(w.CBSport->currentText(), QStringLiteral("Futbal"));
    QStringList sports;
    for (int i = 0; i < w.CBSport->count(); ++i)
        sports.append(w.CBSport->itemText(i));
    QCOMPARE(sports, QStringList({"Futbal", "Futsal", "Hádzaná", "Ľadový hokej", "Hokejbal", "Florbal",
                                  "Volejbal", "Basketbal"}));
    chooseSport(w, sport);
    // Checked before anything is typed, so these are the points the sport itself starts with.
    QCOMPARE(pointsShown(w), shown);
    // The window grows to the sport's points; nothing of it is covered.
    QApplication::processEvents();
    // The layout is renewed by posted events, which is why they are processed before the positions
    // are compared.
    QVERIFY(w.LB1->geometry().top() >= w.CB1->geometry().bottom());
    for (const auto& [key, edit] : std::as_const(w.PointEdits))
        QVERIFY(edit->isHidden() || edit->geometry().bottom() < w.CB1->geometry().top());
    if (const QString dir = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
        !dir.isEmpty() && !TestFolder::onServer() && sport == QLatin1String("hokejbal"))
        QVERIFY(w.grab().save(dir + QStringLiteral("/sutaz-nova-hokejbal.png")));
    for (const QString& item : typed.split(QLatin1Char(','), Qt::SkipEmptyParts))
        pointField(w, item.section(QLatin1Char('='), 0, 0))->setText(item.section(QLatin1Char('='), 1));
    // A new competition needs a name, a team and a matching count to get through the other checks;
    // a change of Liga has them already.
    if (isNew) {
        w.adpEdit1->setText(QStringLiteral("Nová"));
        w.JvSpinEdit1->setValue(1);
        w.LB2->setItemIndex(0);
        w.BitBtn1Click();
    }
    // Read before the save, because a change must raise the version by exactly 1. A new
    // competition does not use it.
    const qint64 version =
        EditorFixture::scalar("SELECT VERZIA FROM SUTAZ WHERE ID_SUTAZ = ?", {l.liga}).toLongLong();
    w.btnUlozClick();
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    const qint64 id = CurrentRecordId.toLongLong();
    QCOMPARE(sportStored(id), stored);
    if (!isNew)
        QCOMPARE(EditorFixture::scalar("SELECT VERZIA FROM SUTAZ WHERE ID_SUTAZ = ?", {id}).toLongLong(),
                 version + 1);

    // Read back: the sport and the points as saved.
    IsNewRecord = false;
    open(w, id);
    QCOMPARE(w.CBSport->currentData().toString(), sport);
    // Builds the expected fields by putting each typed pair in place of the one with the same key,
    // which keeps the window's order. With "prehra=0" typed, "vyhra=2,prehra=1" becomes
    // "vyhra=2,prehra=0".
    QStringList expected = shown.split(QLatin1Char(','));
    for (const QString& item : typed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (QString& field : expected) {
            if (field.section(QLatin1Char('='), 0, 0) == item.section(QLatin1Char('='), 0, 0))
                field = item;
        }
    }
    QCOMPARE(pointsShown(w), expected.join(QLatin1Char(',')));
}

// Each row puts one bad value into one field of its sport. The box must name that field in words
// and state the range.
void TestCompetitionEditor::pointsRefused_data()
{
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("box");

    QTest::newRow("above 1000") << "hokej"
                                << "vyhra-pp"
                                << "1001"
                                << "Body za výhru po predĺžení musia byť celé číslo od 0 do 1000 !";
    QTest::newRow("below 0") << "futbal"
                             << "remiza"
                             << "-1"
                             << "Body za remízu musia byť celé číslo od 0 do 1000 !";
    QTest::newRow("empty") << "basketbal"
                           << "prehra"
                           << ""
                           << "Body za prehru musia byť celé číslo od 0 do 1000 !";
    // A decimal comma makes the text no whole number, so it is refused and not cut to 1.
    QTest::newRow("not a number") << "florbal"
                                  << "prehra-sn"
                                  << "1,5"
                                  << "Body za prehru po nájazdoch musia byť celé číslo od 0 do 1000 !";
}

void TestCompetitionEditor::pointsRefused()
{
    QFETCH(QString, sport);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, box);
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, l.liga);
    chooseSport(w, sport);
    // Text set from code is not held back by a validator, so the check made while saving has to
    // catch the value.
    pointField(w, key)->setText(value);
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastText(), box);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                 QStringLiteral("EditBody_") + key);
    QVERIFY(w.isVisible());
    QVERIFY(!RecordSaved);
    // Neither the points nor the new sport was written: the competition is still football without
    // own points.
    QCOMPARE(sportStored(l.liga), QStringLiteral("futbal|"));
}

// The home side has 2 goals in the match that stands in the way, so awayGoals alone makes it 2:2
// or 2:1. decided is stored with the match; "pp" marks one decided in overtime.
void TestCompetitionEditor::sportChangeRefused_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("decided");
    QTest::addColumn<int>("awayGoals");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("box");

    QTest::newRow("a draw to ice hockey")
        << "futbal"
        << "" << 2 << "hokej"
        << "Šport súťaže nemožno zmeniť na Ľadový hokej: zápas 2024-09-14 Hlohovec – Cífer 2:2 "
           "(Ľadový hokej nekončí remízou).";
    QTest::newRow("a draw to basketball")
        << "hadzana"
        << "" << 2 << "basketbal"
        << "Šport súťaže nemožno zmeniť na Basketbal: zápas 2024-09-14 Hlohovec – Cífer 2:2 "
           "(Basketbal nekončí remízou).";
    QTest::newRow("overtime to football")
        << "hokejbal"
        << "pp" << 1 << "futbal"
        << "Šport súťaže nemožno zmeniť na Futbal: zápas 2024-09-14 Hlohovec – Cífer 2:1 "
           "(Futbal nemá predĺženie ani nájazdy).";
    // A match on three winning sets ends when one side has 3, so 2:1 cannot be a finished result.
    QTest::newRow("goals to volleyball")
        << "futbal"
        << "" << 1 << "volejbal"
        << "Šport súťaže nemožno zmeniť na Volejbal: zápas 2024-09-14 Hlohovec – Cífer 2:1 "
           "(sety 2:1 nie sú skončený zápas na 3 víťazné sety).";
}

void TestCompetitionEditor::sportChangeRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, decided);
    QFETCH(int, awayGoals);
    QFETCH(QString, to);
    QFETCH(QString, box);
    EditorFixture f;
    const League l = makeLeague();
    // The sport is set directly in the database, so the competition already has it when the window
    // loads and no check is passed through.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = ? WHERE ID_SUTAZ = ?"), {from, l.liga});
    // This earlier 3:0 suits every sport in the data, volleyball included. The box must therefore
    // pass over it and name the match of 14 September.
    TestFolder::insertMatch(l.liga, QStringLiteral("2024-09-07"), l.cifer, l.hlohovec, 3, 0);
    const qint64 match =
        TestFolder::insertMatch(l.liga, QStringLiteral("2024-09-14"), l.hlohovec, l.cifer, 2, awayGoals);
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET ROZHODNUTIE = ? WHERE ID = ?"), {decided, match});
    TfPriOprSutaz w;
    open(w, l.liga);
    QCOMPARE(w.CBSport->currentData().toString(), from);
    chooseSport(w, to);
    // The name is changed together with the sport, which shows below that the refusal also holds
    // back the parts of the save that were valid.
    w.adpEdit1->setText(QStringLiteral("Liga 2"));
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastText(), box);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                 QStringLiteral("CBSport"));
    QVERIFY(w.isVisible());
    QVERIFY(!RecordSaved);
    // Nothing of the save was written, the name neither.
    QCOMPARE(sportStored(l.liga), from + QLatin1Char('|'));
    QCOMPARE(EditorFixture::scalar("SELECT NAZOV FROM SUTAZ WHERE ID_SUTAZ = ?", {l.liga}).toString(),
             QStringLiteral("Liga"));
    // The sport it had saves as before.
    chooseSport(w, from);
    // The window still holds "Liga 2", so with the old sport chosen again the same input is saved
    // without being typed anew.
    w.btnUlozClick();
    QVERIFY(RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT NAZOV FROM SUTAZ WHERE ID_SUTAZ = ?", {l.liga}).toString(),
             QStringLiteral("Liga 2"));
}

// Covers the way through the sport and its points by keyboard, after checking that the
// competition's own points return when its sport is chosen again.
void TestCompetitionEditor::sportKeyboard()
{
    EditorFixture f;
    const League l = makeLeague();
    // The shootout values 1 and 0 differ from hockeyball's own 2 and 1, so stored points and
    // defaults cannot be mistaken for each other.
    TestFolder::exec(
        QStringLiteral("UPDATE SUTAZ SET SPORT = 'hokejbal', BODY = ? WHERE ID_SUTAZ = ?"),
        {QStringLiteral("vyhra=3,prehra=0,vyhra-pp=2,prehra-pp=1,vyhra-sn=1,prehra-sn=0"), l.liga});
    TfPriOprSutaz w;
    open(w, l.liga);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Alt with the label's letter reaches each field; Tab goes from the sport through the shown
    // points to the rule.
    // Another sport starts from its own points; the competition's sport brings back its own.
    chooseSport(w, QStringLiteral("futbal"));
    QCOMPARE(pointsShown(w), QStringLiteral("vyhra=3,remiza=1,prehra=0"));
    chooseSport(w, QStringLiteral("hokejbal"));
    QCOMPARE(pointsShown(w),
             QStringLiteral("vyhra=3,vyhra-pp=2,vyhra-sn=1,prehra=0,prehra-pp=1,prehra-sn=0"));
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(w.CBSport->hasFocus());
    QStringList order;
    QWidget* at = w.CBSport;
    // Seven steps are the six point fields of hockeyball and then the rule. The field for a draw
    // is hidden for this sport, so Tab passes over it.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        order.append(at->objectName());
    }
    QCOMPARE(order, QStringList({"EditBody_vyhra", "EditBody_vyhra-pp", "EditBody_vyhra-sn",
                                 "EditBody_prehra", "EditBody_prehra-pp", "EditBody_prehra-sn", "CB1"}));
    // The letters belong to the labels of hockeyball's fields. Alt with a letter must focus
    // exactly one field, so no two labels shown together may share a letter.
    const QList<std::pair<Qt::Key, QString>> mnemonics = {
        {Qt::Key_V, "vyhra"},  {Qt::Key_D, "vyhra-pp"},  {Qt::Key_N, "vyhra-sn"},
        {Qt::Key_R, "prehra"}, {Qt::Key_O, "prehra-pp"}, {Qt::Key_J, "prehra-sn"},
    };
    for (const auto& [letter, key] : mnemonics) {
        QTest::keyClick(&w, letter, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("EditBody_") + key);
    }

    if (const QString dir = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
        !dir.isEmpty() && !TestFolder::onServer()) {
        w.adjustSize();
        QVERIFY(w.grab().save(dir + QStringLiteral("/sutaz-hokejbal.png")));
    }
}

// "Poradie pri rovnosti bodov:" offers the presets of the competition's sport first; the rule
// chosen stays chosen when the sport changes, and football's list is as it always was.
void TestCompetitionEditor::sportsPresetsFirst()
{
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, l.liga);
    // Reads the keys anew at each call, so the same function shows the list before and after a
    // change of sport.
    const auto items = [&w] {
        QStringList keys;
        for (int i = 0; i < w.CB1->count(); ++i)
            keys.append(w.CB1->itemData(i).toString());
        return keys;
    };
    QStringList football;
    for (const TiePreset& p : tiePresets())
        football.append(p.key);
    // The entry for an own rule carries kCustomTieRule as its key and closes the list, behind the
    // presets.
    football.append(kCustomTieRule);
    QCOMPARE(items(), football);
    w.CB1->setCurrentIndex(w.CB1->findData(QStringLiteral("uefa")));
    w.CB1->activated(w.CB1->currentIndex());

    w.CBSport->setCurrentIndex(w.CBSport->findText(QStringLiteral("Hokejbal")));
    w.CBSport->activated(w.CBSport->currentIndex());
    // Only the order changes with the sport: the preset "shbu" moves to the front, and the size
    // check shows that no entry was dropped.
    QCOMPARE(items().constFirst(), QStringLiteral("shbu"));
    QCOMPARE(items().size(), football.size());
    // The choice is kept by its key. The position in the list may differ now, so an index
    // remembered from before could point to another rule.
    QCOMPARE(w.CB1->currentData().toString(), QStringLiteral("uefa"));
    w.CBSport->setCurrentIndex(w.CBSport->findText(QStringLiteral("Florbal")));
    w.CBSport->activated(w.CBSport->currentIndex());
    QCOMPARE(items().constFirst(), QStringLiteral("szfb"));
    w.CBSport->setCurrentIndex(w.CBSport->findText(QStringLiteral("Futbal")));
    w.CBSport->activated(w.CBSport->currentIndex());
    QCOMPARE(items(), football);
    QCOMPARE(w.CB1->currentData().toString(), QStringLiteral("uefa"));
}

// Volleyball: "Zápas na:" beside the sport offers five sets or three, and the points follow the
// counts of sets of that choice; a competition whose results do not fit three sets keeps five.
void TestCompetitionEditor::volleyballSets()
{
    EditorFixture f;
    const League l = makeLeague();
    TfPriOprSutaz w;
    open(w, l.liga);
    // The choice of sets means something for volleyball only, so it stays hidden while the
    // competition is football.
    QVERIFY(w.CBSety->isHidden());
    chooseSport(w, QStringLiteral("volejbal"));
    QVERIFY(!w.CBSety->isHidden());
    // The data of an entry is the highest number of sets a match can have: 5 means three winning
    // sets, 3 means two.
    QCOMPARE(w.CBSety->currentData().toInt(), 5);
    QCOMPARE(pointsShown(w), QStringLiteral("3:0=3,3:1=3,3:2=2,2:3=1,1:3=0,0:3=0"));
    if (const QString dir = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
        !dir.isEmpty() && !TestFolder::onServer()) {
        QApplication::processEvents();
        QVERIFY(w.grab().save(dir + QStringLiteral("/sutaz-volejbal.png")));
    }
    w.CBSety->setCurrentIndex(w.CBSety->findData(3));
    w.CBSety->activated(w.CBSety->currentIndex());
    // The keys are the possible results in sets. With two winning sets there are four, 2:0, 2:1,
    // 1:2 and 0:2, against six with three.
    QCOMPARE(pointsShown(w), QStringLiteral("2:0=3,2:1=2,1:2=1,0:2=0"));
    pointField(w, QStringLiteral("2:0"))->setText(QStringLiteral("2"));
    w.btnUlozClick();
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    // One changed value stores all four points, as with the other sports.
    QCOMPARE(sportStored(l.liga), QStringLiteral("volejbal|2:0=2,2:1=2,1:2=1,0:2=0"));
    QCOMPARE(EditorFixture::scalar("SELECT NAJVIAC_SETOV FROM SUTAZ WHERE ID_SUTAZ = ?", {l.liga}).toInt(),
             3);
    open(w, l.liga);
    QCOMPARE(w.CBSety->currentData().toInt(), 3);
    QCOMPARE(pointsShown(w), QStringLiteral("2:0=2,2:1=2,1:2=1,0:2=0"));

    // Back to five sets, its own points; then a 3:1 is stored, which three sets cannot have.
    w.CBSety->setCurrentIndex(w.CBSety->findData(5));
    w.CBSety->activated(w.CBSety->currentIndex());
    // The 2 typed for 2:0 belonged to the short match. Five sets have other keys and start from
    // their own values, so nothing is stored after the "|" below.
    QCOMPARE(pointsShown(w), QStringLiteral("3:0=3,3:1=3,3:2=2,2:3=1,1:3=0,0:3=0"));
    w.btnUlozClick();
    QVERIFY(RecordSaved);
    QCOMPARE(sportStored(l.liga), QStringLiteral("volejbal|"));
    // Stored only after the return to five sets, when the result is allowed. It is what blocks the
    // next change.
    TestFolder::insertMatch(l.liga, QStringLiteral("2024-09-14"), l.hlohovec, l.cifer, 3, 1);
    RecordSaved = false;
    // RecordSaved was cleared just before, since the true left by the save above would make the
    // last check meaningless.
    open(w, l.liga);
    w.CBSety->setCurrentIndex(w.CBSety->findData(3));
    w.CBSety->activated(w.CBSety->currentIndex());
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();
    QCOMPARE(MessageBox::count(), 1);
    // A choice of at most 3 sets is worded as 2 winning sets in the box, and 3:1 is more than such
    // a match can reach.
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral(
                 "Súťaž nemožno zmeniť na zápasy na 2 víťazné sety: zápas 2024-09-14 Hlohovec – Cífer 3:1 "
                 "(sety 3:1 nie sú skončený zápas na 2 víťazné sety)."));
    QVERIFY(!RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT NAJVIAC_SETOV FROM SUTAZ WHERE ID_SUTAZ = ?", {l.liga}).toInt(),
             5);
}

// Creates the application object that widgets need and runs the slots. The .moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestCompetitionEditor)
#include "test_editors_competition.moc"
