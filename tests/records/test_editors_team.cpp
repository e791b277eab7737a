// Team editor: add and rename, the name checks, the failure path, keyboard.
#include "records/UPriOprMuzstvo.h"
#include "tests/common/EditorFixture.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QtTest>

namespace {
// Compared in full with the box text, line break included. save() also uses it to tell the
// duplicate case from the empty one, because the two leave different text in the field.
const QString kDuplicate = QStringLiteral("Zadaný názov už existuje !\r\nZadajte iný názov !");
const QString kEmpty = QStringLiteral("Nezadali ste názov !");
} // namespace

// Drives the real team window against a real table. The mode and the record go in through the
// globals IsNewRecord and CurrentRecordId, so a test that depends on them sets them before it
// builds the window. The outcome comes back through RecordSaved, CurrentRecordId, the notices and
// the message box, and each test reads the MUZSTVA table afterwards to see what was really stored.
class TestTeamEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void save_data();
    void save();
    void saveFails_data();
    void saveFails();
    void closeWritesNothing();
    void nameFieldAndKeys();
    void controlCharactersLeaveNames();
};

// Every row starts from the teams Inter, Slovan and Štart. The rename rows edit Slovan, the add
// rows start with an empty field.
void TestTeamEditor::save_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");        // the message box shown, empty when saved
    QTest::addColumn<QString>("fieldAfter"); // the name field after a refused save
    QTest::addColumn<QStringList>("names");  // all team names afterwards

    // Listed in the Slovak order the check query returns. Refused saves must leave exactly this.
    const QStringList before = {"Inter", "Slovan", "Štart"};
    QTest::newRow("add") << true << "Nové Zámky"
                         << ""
                         << "" << QStringList({"Inter", "Nové Zámky", "Slovan", "Štart"});
    // Three blanks are not an empty name: they are stored untrimmed and sort before the letters.
    QTest::newRow("add blanks only") << true << "   "
                                     << ""
                                     << "" << QStringList({"   ", "Inter", "Slovan", "Štart"});
    // The name has to reach the table character for character, as a value and not as part of the
    // SQL.
    QTest::newRow("add quotes and apostrophe")
        << true << "Tím \"A\" d'Or'); DROP TABLE MUZSTVA;--"
        << ""
        << "" << QStringList({"Inter", "Slovan", "Štart", "Tím \"A\" d'Or'); DROP TABLE MUZSTVA;--"});
    QTest::newRow("add empty") << true << "" << kEmpty << "" << before;
    QTest::newRow("add existing") << true << "Inter" << kDuplicate << "" << before;
    // Differs from Štart in the case of every letter, so the duplicate check must ignore case for
    // Š as well as for plain letters.
    QTest::newRow("add existing in other case") << true << "šTART" << kDuplicate << "" << before;
    QTest::newRow("rename") << false << "Slávia"
                            << ""
                            << "" << QStringList({"Inter", "Slávia", "Štart"});
    // The record's own row must not count as a duplicate of itself.
    QTest::newRow("rename to own name") << false << "Slovan"
                                        << ""
                                        << "" << before;
    // Matches its own row when case is ignored, yet the new spelling still has to be written.
    QTest::newRow("recase own name") << false << "SLOVAN"
                                     << ""
                                     << "" << QStringList({"Inter", "SLOVAN", "Štart"});
    // "inter" collides with Inter, so the field goes back to the loaded name Slovan. In the add
    // rows the loaded name is empty, which is why a duplicate there leaves an empty field.
    QTest::newRow("rename to another team") << false << "inter" << kDuplicate << "Slovan" << before;
    QTest::newRow("rename to empty") << false << "" << kEmpty << "" << before;
}

void TestTeamEditor::save()
{
    QFETCH(bool, isNew);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, fieldAfter);
    QFETCH(QStringList, names);
    // Declared before the window, so it is destroyed after it.
    EditorFixture f;
    TestFolder::insertTeam(QStringLiteral("Inter"));
    const qint64 slovan = TestFolder::insertTeam(QStringLiteral("Slovan"));
    TestFolder::insertTeam(QStringLiteral("Štart"));
    // Puts the open list on Slovan. The last check of this test needs that position to tell
    // whether a save moved it.
    EditorFixture::openList(teamsList(), QStringLiteral("ID_MUZSTVO"), slovan);
    IsNewRecord = isNew;
    // For an add, 77 is a marker: a stored team must replace it with the new id, a refused one
    // must leave it alone.
    CurrentRecordId = isNew ? QStringLiteral("77") : QString::number(slovan);

    TfPriOprMuzstvo w;
    w.show();
    QCOMPARE(w.windowTitle(), isNew ? QStringLiteral("Pridanie mužstva") : QStringLiteral("Oprava mužstva"));
    QCOMPARE(w.adpEdit1->text(), isNew ? QString() : QStringLiteral("Slovan"));
    QCOMPARE(w.LoadedName, w.adpEdit1->text());
    w.adpEdit1->setText(typed);
    // Queued before the click because the box comes up inside it. Rows that expect no box simply
    // leave the answer unused.
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();

    QCOMPARE(MessageBox::count(), box.isEmpty() ? 0 : 1);
    QStringList stored;
    // Reads the whole table as one sorted string and splits it again, so a missing, extra or
    // misplaced team all fail. It relies on no test name containing the separator.
    for (const QString& n : EditorFixture::scalar("SELECT GROUP_CONCAT(NAZOV, '|') FROM (SELECT NAZOV FROM "
                                                  "MUZSTVA ORDER BY NAZOV COLLATE SLOVAK)")
                                .toString()
                                .split(QLatin1Char('|')))
        stored.append(n);
    QCOMPARE(stored, names);
    if (box.isEmpty()) {
        QVERIFY(RecordSaved);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(DlgOK->isVisible());
        QCOMPARE(DlgOK->message(), QStringLiteral("Záznam bol uložený"));
        // The browse window finds the record by CurrentRecordId.
        QCOMPARE(EditorFixture::scalar("SELECT NAZOV FROM MUZSTVA WHERE ID_MUZSTVO = ?", {CurrentRecordId})
                     .toString(),
                 typed);
        // Only an add gets a new key. The marker 77 must have given way to the id of the inserted
        // row.
        if (isNew)
            QCOMPARE(CurrentRecordId.toLongLong(), dm->ADOConnection1.lastInsertId());
    } else {
        QCOMPARE(MessageBox::lastText(), box);
        QVERIFY(!RecordSaved);
        QVERIFY(w.isVisible());
        QVERIFY(!DlgOK->isVisible());
        // A duplicate puts the loaded name back, while the empty-name refusal leaves the field as
        // typed.
        QCOMPARE(w.adpEdit1->text(), box == kDuplicate ? fieldAfter : typed);
        QCOMPARE(CurrentRecordId, isNew ? QStringLiteral("77") : QString::number(slovan));
        // Focus can arrive through the event loop after the click returns, so the check retries.
        QTRY_VERIFY(w.adpEdit1->hasFocus());
    }
    // The list the browse window stands on was neither moved nor reloaded.
    QCOMPARE(dm->Work1.asInteger("ID_MUZSTVO"), slovan);
}

void TestTeamEditor::saveFails_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::newRow("insert refused") << true;
    QTest::newRow("update refused") << false;
}

// The name passes both name checks, so the save gets as far as the database and is turned down
// there. How the user is told depends on whether the data is on a server; that nothing was stored
// holds in both cases.
void TestTeamEditor::saveFails()
{
    QFETCH(bool, isNew);
    EditorFixture f;
    const qint64 slovan = TestFolder::insertTeam(QStringLiteral("Slovan"));
    EditorFixture::openList(teamsList(), QStringLiteral("ID_MUZSTVO"), slovan);
    // Refuses just the statement this mode issues: INSERT for an add, UPDATE for a rename.
    EditorFixture::refuse(isNew ? "INSERT" : "UPDATE", "MUZSTVA");
    IsNewRecord = isNew;
    // Set for the add as well, so that one check at the end shows in both modes that a failed save
    // leaves the key alone.
    CurrentRecordId = QString::number(slovan);

    TfPriOprMuzstvo w;
    w.show();
    w.adpEdit1->setText(QStringLiteral("Iný"));
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.btnUlozClick();

    if (TestFolder::onServer()) {
        // The server said no: the window stays with what was typed, and says what happened.
        QCOMPARE(MessageBox::count(), 1);
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("Server odmietol príkaz databázy (kód P0001).\nZáznam sa neuložil; zadané "
                                "údaje zostali v okne."));
        QVERIFY(w.isVisible());
        QCOMPARE(w.adpEdit1->text(), QStringLiteral("Iný"));
        QVERIFY(!DlgError->isVisible());
    } else {
        // Away from the server the failure is told by the error notice, without a box to answer.
        QCOMPARE(MessageBox::count(), 0);
        QVERIFY(DlgError->isVisible());
        QCOMPARE(DlgError->message(), QStringLiteral("Záznam sa nepodarilo uložiť"));
        QVERIFY(RecordSaved);
        QVERIFY(!w.isVisible());
    }
    QVERIFY(!DlgOK->isVisible());
    QCOMPARE(CurrentRecordId, QString::number(slovan));
    QCOMPARE(EditorFixture::scalar("SELECT GROUP_CONCAT(NAZOV) FROM MUZSTVA").toString(),
             QStringLiteral("Slovan"));
}

void TestTeamEditor::closeWritesNothing()
{
    EditorFixture f;
    const qint64 slovan = TestFolder::insertTeam(QStringLiteral("Slovan"));
    EditorFixture::openList(teamsList(), QStringLiteral("ID_MUZSTVO"), slovan);
    CurrentRecordId = QString::number(slovan);
    TfPriOprMuzstvo w;
    w.show();
    w.adpEdit1->setText(QStringLiteral("Iný"));
    QTest::keyClick(w.adpEdit1, Qt::Key_Escape); // a stray Esc keeps what was typed
    QVERIFY(w.isVisible());
    QCOMPARE(w.adpEdit1->text(), QStringLiteral("Iný"));
    // Unlike Esc, the button does close the window, and the typed name is dropped.
    QTest::mouseClick(w.btnKoniec, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!RecordSaved);
    // Needs no WHERE, as Slovan is the one team in this test.
    QCOMPARE(EditorFixture::scalar("SELECT NAZOV FROM MUZSTVA").toString(), QStringLiteral("Slovan"));
}

void TestTeamEditor::nameFieldAndKeys()
{
    EditorFixture f;
    IsNewRecord = true;
    TfPriOprMuzstvo w;
    w.show();
    // Widgets get keyboard focus only in an active window, so the focus checks below have to wait
    // for it.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.adpEdit1->hasFocus());
    QCOMPARE(w.adpEdit1->palette().color(QPalette::Base), kFocusColour);
    // Sixty keystrokes against a limit of 50 characters: the last ten are dropped.
    QTest::keyClicks(w.adpEdit1, QString(60, QLatin1Char('x')));
    QCOMPARE(w.adpEdit1->text().size(), 50);
    // Enter in the field moves on to the save button and does not save yet.
    QTest::keyClick(w.adpEdit1, Qt::Key_Return);
    QTRY_VERIFY(w.btnUloz->hasFocus());
    // The focus colour has to be taken back when the field is left.
    QVERIFY(w.adpEdit1->palette().color(QPalette::Base) != kFocusColour);
    w.adpEdit1->setFocus();
    // With Shift, Enter goes the other way and lands on the close button.
    QTest::keyClick(w.adpEdit1, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_VERIFY(w.btnKoniec->hasFocus());
    // Enter on the focused "Ulož" saves.
    w.adpEdit1->setText(QStringLiteral("Klávesnica"));
    w.adpEdit1->setFocus();
    QTest::keyClick(w.adpEdit1, Qt::Key_Return);
    QTRY_VERIFY(w.btnUloz->hasFocus());
    // The second Enter, now on the button, is the one that saves.
    QTest::keyClick(w.btnUloz, Qt::Key_Return);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT NAZOV FROM MUZSTVA").toString(), QStringLiteral("Klávesnica"));
}

// A pasted line break, tab or invisible character (a soft hyphen, a zero-width space, a
// direction override) never reaches a name, nor one that came into the file from outside.
void TestTeamEditor::controlCharactersLeaveNames()
{
    EditorFixture f;
    IsNewRecord = true;
    {
        // The inner scope destroys this window before the second one is built.
        TfPriOprMuzstvo w;
        w.show();
        w.adpEdit1->setText(QStringLiteral("FK "));
        // Moves the cursor to the end without selecting, so the paste appends and does not replace
        // "FK ".
        w.adpEdit1->end(false);
        // Seven characters have to go: the soft hyphen, both line break characters, the tab,
        // U+0085, U+200B and U+202E. They are removed and not turned into blanks, which gives
        // NováVes2.
        QGuiApplication::clipboard()->setText(QStringLiteral("No\u00ADvá\r\nVes\t2\u0085\u200B\u202E"));
        w.adpEdit1->paste();
        QCOMPARE(w.adpEdit1->text(), QStringLiteral("FK NováVes2"));
        // The cursor must follow the cleaned text, at 11, and not the 18 characters of the raw
        // paste. The "!" typed next shows it.
        QCOMPARE(w.adpEdit1->cursorPosition(), w.adpEdit1->text().size());
        QTest::keyClicks(w.adpEdit1, QStringLiteral("!"));
        QCOMPARE(w.adpEdit1->text(), QStringLiteral("FK NováVes2!"));
        w.btnUlozClick();
        QCOMPARE(EditorFixture::scalar("SELECT NAZOV FROM MUZSTVA").toString(),
                 QStringLiteral("FK NováVes2!"));
    }
    // Written straight to the table, past the field and its cleaning, like a name from outside.
    const qint64 id = TestFolder::insertTeam(QStringLiteral("Z\r\nvo\u2060nka"));
    EditorFixture::openList(teamsList(), QStringLiteral("ID_MUZSTVO"), id);
    IsNewRecord = false;
    CurrentRecordId = QString::number(id);
    TfPriOprMuzstvo w;
    w.show();
    // Saved without touching the field, so the cleaning cannot depend on typing or pasting.
    w.btnUlozClick();
    // Asks by id because the first team is still in the table.
    QCOMPARE(EditorFixture::scalar("SELECT NAZOV FROM MUZSTVA WHERE ID_MUZSTVO = ?", {id}).toString(),
             QStringLiteral("Zvonka"));
}

QTEST_MAIN(TestTeamEditor)
#include "test_editors_team.moc"
