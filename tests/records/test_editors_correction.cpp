// Points correction: show step, the one row it changes, the failure path.
#include "records/EditorFields.h"
#include "records/UOprKorekcia.h"
#include "tests/common/EditorFixture.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Ids of two teams that are both entered in two competitions. That gives four correction rows, so
// an update that filtered by team alone or by competition alone would change a second row and be
// seen.
struct Fixture
{
    qint64 a, b, liga, pohar;
};

// Gives all four rows the correction 2, so any other number later on was written by the test or by
// the editor. The league becomes the active competition, and the cup rows serve as the control.
Fixture make()
{
    Fixture f;
    f.a = TestFolder::insertTeam(QStringLiteral("<b>Tím</b> A"));
    f.b = TestFolder::insertTeam(QStringLiteral("Tím B"));
    f.liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {f.a, f.b});
    f.pohar = TestFolder::insertCompetition(QStringLiteral("Pohár"), {f.a, f.b});
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 2"));
    ActiveCompetitionId = int(f.liga);
    return f;
}

// The list is placed on the team and CurrentRecordId is set before show(), so the window finds
// both in place when it fills itself.
void open(TfKorekcia& w, qint64 team)
{
    EditorFixture::openList(correctionsList(ActiveCompetitionId), QStringLiteral("ID_MUZSTVO"), team);
    CurrentRecordId = QString::number(team);
    w.show();
}

// Puts the whole table in one string, one "competition-team-correction" part per row, sorted by
// both ids so that two snapshots can be compared as text. IFNULL is needed because NULL joined
// with || makes the part NULL, and GROUP_CONCAT would then drop the row.
QString corrections()
{
    return EditorFixture::scalar("SELECT GROUP_CONCAT(ID_SUTAZ || '-' || ID_MUZSTVO || '-' || "
                                 "IFNULL(KOREKCIA, 'null')) FROM (SELECT * FROM SUTAZ_MUZSTVA ORDER BY 1, 2)")
        .toString();
}

} // namespace

class TestCorrection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void show_data();
    void show();
    void saveChangesOneRow_data();
    void saveChangesOneRow();
    void saveFails();
    void closeWritesNothing();
};

void TestCorrection::show_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("a value") << QVariant(7) << 7;
    QTest::newRow("no value reads as 0") << QVariant() << 0;
    QTest::newRow("above the range") << QVariant(150) << 99;
}

void TestCorrection::show()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    EditorFixture f;
    const Fixture x = make();
    // Changes just the league row of team A; the other three keep 2, which is none of the expected
    // values, so a field filled from the wrong row fails.
    TestFolder::exec(
        QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = ? WHERE ID_MUZSTVO = ? AND ID_SUTAZ = ?"),
        {stored, x.a, x.liga});
    TfKorekcia w;
    open(w, x.a);
    QCOMPARE(w.windowTitle(), QStringLiteral("Korekcia bodov"));
    // The name as typed, never read as markup.
    QCOMPARE(w.Label4->text(), QStringLiteral("<b>Tím</b> A"));
    QCOMPARE(w.Label4->textFormat(), Qt::PlainText);
    QCOMPARE(w.JvSpinEdit1->value(), shown);
    QCOMPARE(w.JvSpinEdit1->minimum(), 0);
    QCOMPARE(w.JvSpinEdit1->maximum(), 99);
    QTRY_VERIFY(w.JvSpinEdit1->hasFocus());
}

void TestCorrection::saveChangesOneRow_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("changed") << 5;
    // 2 is what make() already stored, so this save changes no value and must still be reported as
    // a success.
    QTest::newRow("unchanged") << 2;
}

void TestCorrection::saveChangesOneRow()
{
    QFETCH(int, value);
    EditorFixture f;
    const Fixture x = make();
    TfKorekcia w;
    open(w, x.b);
    // The Alt+U shortcut below reaches the button only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.JvSpinEdit1->setValue(value);
    QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(RecordSaved);
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(!w.isVisible());
    QVERIFY(DlgOK->isVisible());
    QCOMPARE(DlgOK->message(), QStringLiteral("Záznam bol uložený"));
    QCOMPARE(CurrentRecordId, QString::number(x.b));
    QCOMPARE(corrections(), QStringLiteral("%1-%2-2,%1-%3-%5,%4-%2-2,%4-%3-2")
                                .arg(x.liga)
                                .arg(x.a)
                                .arg(x.b)
                                .arg(x.pohar)
                                .arg(value));
}

void TestCorrection::saveFails()
{
    EditorFixture f;
    const Fixture x = make();
    // Comes after make(), whose own UPDATE of this table would be refused too.
    EditorFixture::refuse("UPDATE", "SUTAZ_MUZSTVA");
    TfKorekcia w;
    open(w, x.a);
    const QString before = corrections();
    w.JvSpinEdit1->setValue(9);
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();
    if (TestFolder::onServer()) {
        // The server said no: the window stays with what was typed, and says what happened.
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("Server odmietol príkaz databázy (kód P0001).\nZáznam sa neuložil; zadané "
                                "údaje zostali v okne."));
        QVERIFY(w.isVisible());
        QCOMPARE(w.JvSpinEdit1->value(), 9);
        QVERIFY(!DlgError->isVisible());
    } else {
        // On a file the failure ends differently: DlgError shows, the window closes and
        // RecordSaved is true although the rows are unchanged.
        QVERIFY(DlgError->isVisible());
        QCOMPARE(DlgError->message(), QStringLiteral("Záznam sa nepodarilo uložiť"));
        QVERIFY(RecordSaved);
        QVERIFY(!w.isVisible());
    }
    QVERIFY(!DlgOK->isVisible());
    QCOMPARE(corrections(), before);
}

void TestCorrection::closeWritesNothing()
{
    EditorFixture f;
    const Fixture x = make();
    TfKorekcia w;
    open(w, x.a);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString before = corrections();
    // 9 differs from the stored 2, so a stray save would show in corrections().
    w.JvSpinEdit1->setValue(9);
    // Enter in the field presses nothing, nor does Esc close; Alt+K closes.
    QTest::keyClick(w.JvSpinEdit1, Qt::Key_Return);
    QTest::keyClick(w.JvSpinEdit1, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(corrections(), before);
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCorrection)
#include "test_editors_correction.moc"
