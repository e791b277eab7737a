// The road of one season through the real windows: teams, a competition, match results and a
// deduction entered with the browse window's "Pridaj" and "Uprav", then the league table.
#include "core/table/Standings.h"
#include "records/EditorFields.h"
#include "records/ListBoxOnChangeU.h"
#include "records/RecordEditors.h"
#include "records/UBrowse.h"
#include "records/UOprKorekcia.h"
#include "records/UPriOprMuzstvo.h"
#include "records/UPriOprSutaz.h"
#include "records/UPriOprZapas.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// Presses a button of the browse window, which opens the editor modally; fills the editor and
// presses its save button.
template <class Editor, class Fill> bool edit(QPushButton* open, Fill fill, QPushButton* Editor::*save)
{
    // The click does not return until the modal editor closes, so filling and saving must happen
    // in the second callback, which runs while the editor is open. Save buttons have different
    // names in the editors, hence the pointer to member. Callers leave the test when this returns
    // false.
    return driveModal<Editor>([open] { QTest::mouseClick(open, Qt::LeftButton); },
                              [&](Editor* editor) {
                                  fill();
                                  QTest::mouseClick(editor->*save, Qt::LeftButton);
                              });
}

void showList(int mode)
{
    // The mode changes while the window is hidden, so the show that follows is a fresh one under
    // the new mode. The number is cast to BrowseList unchecked; the test uses 1 to 4.
    BrowseGrid->hide();
    BrowseMode = BrowseList(mode);
    BrowseGrid->show();
}

QString current(const char* field)
{
    // Reads from the row the shared dataset stands on, so a check made with it also proves which
    // record is current after a save.
    return dm->Work1.asString(QLatin1String(field));
}

} // namespace

// Plays one season as a single test because every step needs the records of the step before: teams
// fill the competition, its members fill the matches, and matches and a deduction feed the table.
// Data goes in through the editors and is checked through the dataset behind the browse window. At
// the end the standings are computed from the store and compared with figures worked out by hand.
class TestRoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneSeason();
};

void TestRoad::oneSeason()
{
    EditorFixture f;
    BrowseGrid = new TBrowseGrid;
    fPriOprMuzstvo = new TfPriOprMuzstvo(BrowseGrid);
    fPriOprSutaz = new TfPriOprSutaz(BrowseGrid);
    fPriOprZapas = new TfPriOprZapas(BrowseGrid);
    fKorekcia = new TfKorekcia(BrowseGrid);
    // Ties each list to its editor before any button is pressed, since the buttons of the one
    // browse window serve all four lists.
    setRecordEditor(BrowseList::Teams, fPriOprMuzstvo);
    setRecordEditor(BrowseList::Competitions, fPriOprSutaz);
    setRecordEditor(BrowseList::Matches, fPriOprZapas);
    setRecordEditor(BrowseList::Corrections, fKorekcia);
    // A failed QVERIFY or QCOMPARE returns from the function, so the window is deleted by a guard.
    // The guard is younger than the fixture and therefore runs before the fixture is torn down.
    auto cleanup = qScopeGuard([] {
        delete BrowseGrid;
        BrowseGrid = nullptr;
    });

    // Four new teams; after each, the list stands on the new team.
    showList(1);
    // Letters with diacritics, an apostrophe and double quotes must all survive saving and reading
    // back unchanged.
    for (const QString& name : QStringList{"Šaľa", "Senec", "Čadca", "d'Artagnan \"B\""}) {
        if (!edit(
                BrowseGrid->Button1, [name] { fPriOprMuzstvo->adpEdit1->setText(name); },
                &TfPriOprMuzstvo::btnUloz))
            return;
        QVERIFY(RecordSaved);
        QCOMPARE(DlgOK->message(), QStringLiteral("Záznam bol uložený"));
        QCOMPARE(current("NAZOV"), name);
    }

    // A competition of the four, picked with "<".
    showList(2);
    if (!edit(
            BrowseGrid->Button1,
            [] {
                fPriOprSutaz->adpEdit1->setText(QStringLiteral("Okresná liga"));
                fPriOprSutaz->JvSpinEdit1->setValue(4);
                // Takes the first entry each time because the rest move up. The loop ends only if
                // every click on the button removes an entry from LB2.
                while (fPriOprSutaz->LB2->count() > 0) {
                    fPriOprSutaz->LB2->setItemIndex(0);
                    QTest::mouseClick(fPriOprSutaz->BitBtn1, Qt::LeftButton);
                }
            },
            &TfPriOprSutaz::btnUloz))
        return;
    QVERIFY(RecordSaved);
    QCOMPARE(current("NAZOV"), QStringLiteral("Okresná liga"));
    QCOMPARE(current("POCET"), QStringLiteral("4"));
    // Must be read while the dataset still stands on the saved competition, before the next list
    // is shown. The final table uses this id as its scope.
    ActiveCompetitionId = int(dm->Work1.asInteger(QStringLiteral("ID_SUTAZ")));

    // Results. Members in Slovak order: Čadca, d'Artagnan "B", Senec, Šaľa.
    struct Result
    {
        QDate date;
        int home, away, homeGoals, awayGoals;
        bool forfeit;
        QString score;
    };
    // Home and away are positions in that sorted order, not record ids. The first row, 3 against
    // 0, is Šaľa at home to Čadca, 2 : 1. The third is a forfeit, which adds a K to the displayed
    // score.
    const QList<Result> results = {{QDate(2024, 8, 4), 3, 0, 2, 1, false, "2 : 1"},
                                   {QDate(2024, 8, 11), 1, 2, 0, 0, false, "0 : 0"},
                                   {QDate(2024, 8, 18), 0, 1, 3, 0, true, "3 : 0 K"}};
    showList(3);
    for (const Result& r : results) {
        if (!edit(
                BrowseGrid->Button1,
                [r] {
                    fPriOprZapas->DateTimePicker1->setDate(r.date);
                    fPriOprZapas->CB1->setCurrentIndex(r.home);
                    fPriOprZapas->CB2->setCurrentIndex(r.away);
                    fPriOprZapas->PB1->setText(QString::number(r.homeGoals));
                    fPriOprZapas->PB2->setText(QString::number(r.awayGoals));
                    fPriOprZapas->CHB1->setChecked(r.forfeit);
                },
                &TfPriOprZapas::BitBtn1))
            return;
        QVERIFY(RecordSaved);
        // The saved match must be both the current row and the one named by the shared record id.
        QCOMPARE(current("ID"), CurrentRecordId);
        const int row = dm->Work1.recNo();
        QCOMPARE(dm->Work1.displayText(row, dm->Work1.fieldIndex(QStringLiteral("SKORE"))), r.score);
    }
    QCOMPARE(dm->Work1.recordCount(), 3);

    // The draw was really 1 : 0 for Senec; "Uprav" on the current row after moving to it.
    dm->Work1.first();
    dm->Work1.next();
    QCOMPARE(current("DOMACI"), QStringLiteral("d'Artagnan \"B\""));
    // Only the away goals are typed. The home goals must come from the stored record, so 0 : 0
    // becomes 0 : 1.
    if (!edit(
            BrowseGrid->Button2, [] { fPriOprZapas->PB2->setText(QStringLiteral("1")); },
            &TfPriOprZapas::BitBtn1))
        return;
    QVERIFY(RecordSaved);
    QCOMPARE(current("SKORE"), QStringLiteral("0 : 1"));

    // Three points off Šaľa.
    showList(4);
    // If the team is not in the list, the end-of-data check fails the test instead of letting the
    // loop run on.
    for (dm->Work1.first(); current("NAZOV") != QStringLiteral("Šaľa"); dm->Work1.next())
        QVERIFY(!dm->Work1.eof());
    if (!edit(
            BrowseGrid->Button2, [] { fKorekcia->JvSpinEdit1->setValue(3); }, &TfKorekcia::btnUloz))
        return;
    QVERIFY(RecordSaved);
    QCOMPARE(current("NAZOV"), QStringLiteral("Šaľa"));
    QCOMPARE(current("KOREKCIA"), QStringLiteral("3"));
    BrowseGrid->hide();

    // The overall table counts all three results and the deduction.
    Query members(dm->ADOConnection1);
    const Standings table =
        openedTable(LeagueStore(members), Scope{int(ActiveCompetitionId)}, Scoring{}, kOverall);
    QStringList rows;
    for (const Tmuzstva& t : table.muzstva)
        rows.append(QStringLiteral("%1 %2 %3:%4 %5")
                        .arg(t.nazov)
                        .arg(t.zapasy)
                        .arg(t.strelene)
                        .arg(t.obdrzane)
                        .arg(Standings::points(t, kOverall)));
    // Each row holds name, matches played, goals for and against, and points. Čadca lost 1 : 2 and
    // won 3 : 0, giving 4:2 and 3 points, so the forfeit counts with its goals. Šaľa won once, but
    // 3 points less 3 deducted leaves 0. Senec has its 3 points only through the corrected score.
    // The comparison covers the order of the teams too.
    QCOMPARE(rows,
             QStringList({"Čadca 2 4:2 3", "Senec 1 1:0 3", "Šaľa 1 2:1 0", "d'Artagnan \"B\" 2 0:4 0"}));
}

QTEST_MAIN(TestRoad)
#include "test_editors_road.moc"
