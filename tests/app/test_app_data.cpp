// The "Údaje" menu through its windows: a backup by hand, a restore, a password change, an
// import and an export.
#include "app/UMain.h"
#include "app/UPriebeh.h"
#include "app/UUdaje.h"
#include "core/records/MatchImport.h"
#include "core/store/Backup.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/Clock.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Types the path into the file dialog's name field, as the user does, and accepts it.
auto choose(const QString& path)
{
    // The path is captured by value because the returned function runs after choose() has ended.
    return [path](QFileDialog* d) {
        // "fileNameEdit" is the object name inside Qt's own file dialog. A native platform dialog
        // has no such child, and the check below would then fail.
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // QFileDialog declares accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file dialog's own handling of the typed name still runs.
        static_cast<QDialog*>(d)->accept();
    };
}

qint64 count(const QString& table)
{
    // A table name cannot be bound as a parameter, so it is pasted into the statement; pass fixed
    // names only.
    return EditorFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// Flattens the table so that one string comparison covers every cell: columns are parted by "|"
// and rows by a newline. A cell without an item counts as empty, so a row with no remark ends in a
// bare "|".
QString tableText(QTableWidget* t)
{
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // On failure this returns from the helper alone. The test function that called it runs on,
    // although it is already marked as failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Tries the password on a connection of its own, so the program's connection is not involved. No
// thrown message means the file opened.
bool opensWith(const QString& file, const QByteArray& password)
{
    Connection c;
    return thrownMessage([&] { c.open(file, password); }).isEmpty();
}

} // namespace

// Drives the real main window through its menu actions. Every test function and every data row
// gets a fresh folder, database and window from init(), so the counts expected below start from
// two teams, one competition and one match.
class TestAppData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void menuHoldsItsEntries();
    void backupByHandLandsWhereChosen();
    void restoreFromListOnlyAfterYes();
    void passwordChange_data();
    void passwordChange();
    void importPreviewThenWrite();
    void importPreviewShowsSetScores();
    void importRefusesBadLinesWithTheirNumbers();
    void importProgressCounts_data();
    void importProgressCounts();
    void importCancelledWritesNothing();
    void exportedMatchesImportBack();

private:
    // Holds the temporary folder and must outlive the main window, which works on the database in
    // it.
    std::unique_ptr<EditorFixture> m_fixture;
    // Owned here and deleted by hand in cleanup(); the global fMain points to the same window.
    TfMain* m_main = nullptr;
    qint64 m_competition = 0;
};

// Builds the records first and the window last. The start-up copy that
// restoreFromListOnlyAfterYes() finds is stamped 8:00:00 and counts 2 teams, 1 competition and 1
// match, so both the clock and the records must be in place before the window comes up.
void TestAppData::init()
{
    m_fixture = std::make_unique<EditorFixture>();
    Clock::setFixed(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    const qint64 a = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("Senec"));
    m_competition = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), {a, b});
    TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-23"), a, b, 2, 1);
    // Cleared so that a value left by an earlier test cannot satisfy the last check of this
    // function; showing the window has to select the competition itself.
    ActiveCompetitionId = 0;
    m_main = new TfMain;
    fMain = m_main;
    QVERIFY(m_main->FormShow());
    QCOMPARE(ActiveCompetitionId, int(m_competition));
}

// Undoes init() in reverse: the window goes before the fixture that holds its database, and the
// globals are cleared so that the next test does not meet a dangling fMain.
void TestAppData::cleanup()
{
    delete m_main;
    m_main = nullptr;
    fMain = nullptr;
    ActiveCompetitionId = 0;
    Clock::setFixed({});
    m_fixture.reset();
}

void TestAppData::menuHoldsItsEntries()
{
    // The ampersands stay in the compared texts, so a changed or lost keyboard mnemonic fails the
    // test as well as a changed word. Separators are left out, and the order of the entries
    // counts.
    QStringList texts;
    for (QAction* a : m_main->Udaje1->actions())
        if (!a->isSeparator())
            texts << a->text();
    QCOMPARE(texts, (QStringList{"&Zálohovať…", "&Obnoviť zo zálohy…", "Zmeniť &heslo…", "&Import zápasov…",
                                 "&Export…", "&Webová stránka…", "Zverejniť na &web"}));
    QCOMPARE(m_main->Udaje1->title(), QStringLiteral("  &Údaje  "));
}

void TestAppData::backupByHandLandsWhereChosen()
{
    // The name is given without a suffix on purpose; the copy is looked for under "kopia.mdb"
    // further down.
    const QString target = m_fixture->folder.file(QStringLiteral("kopia"));
    QString title;
    // trigger() blocks while the file dialog is open, so driveModal takes two functions: one that
    // opens the dialog and one that works in it once it is there. The last argument limits the
    // wait to 10 seconds.
    QVERIFY(driveModal<QFileDialog>([&] { m_main->Zalohovat1->trigger(); },
                                    [&](QFileDialog* d) {
                                        // The title is read while the dialog is still open and
                                        // checked after it has closed.
                                        title = d->windowTitle();
                                        choose(target)(d);
                                    },
                                    10000));
    QCOMPARE(title, QStringLiteral("Zálohovať databázu"));
    // Success is told by a notice and not by a message box, so the box count stays at zero.
    QCOMPARE(MessageBox::count(), 0);
    QCOMPARE(DlgOK->message(), QStringLiteral("Záloha bola uložená"));
    // The suffix is added, and the copy opens with the database's password.
    Connection copy;
    QVERIFY_THROWS_NO_EXCEPTION(copy.open(target + QStringLiteral(".mdb"), TestFolder::password()));
    Query q(copy);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM VYSLEDKY"));
    q.open();
    // The one match is the one stored by init(), which shows that the copy carries the records and
    // not just the tables.
    QCOMPARE(q.asInteger(QStringLiteral("N")), 1);

    // The database itself is never the target: it stays whole.
    QVERIFY(driveModal<QFileDialog>([&] { m_main->Zalohovat1->trigger(); },
                                    choose(m_fixture->folder.file(kDatabaseFile)), 10000));
    // Choosing the live database file has to end in this refusal. The count after it shows that
    // the file was neither truncated nor overwritten.
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("samotnú databázu")));
    QCOMPARE(count(QStringLiteral("VYSLEDKY")), 1);
}

void TestAppData::restoreFromListOnlyAfterYes()
{
    // A copy with one match, then a second match in the database.
    Clock::setFixed(QDateTime(QDate(2026, 9, 1), QTime(9, 30)));
    // Made at 9:30, half an hour after the start-up copy was stamped 8:00, so the two are listed
    // under different times in a known order.
    automaticBackup(dm->ADOConnection1, ProgramFolder);
    // Deleting the match and adding a team makes the current records differ from the copy in both
    // counts: 3 teams and 0 matches against 2 teams and 1 match.
    TestFolder::exec(QStringLiteral("DELETE FROM VYSLEDKY"));
    const qint64 c = TestFolder::insertTeam(QStringLiteral("Žilina"));
    // The clock moves on so that a copy made during the restore is newer than the one being
    // restored and comes first in the list.
    Clock::setFixed(QDateTime(QDate(2026, 9, 1), QTime(10, 0)));

    // The refusal comes first because it must change nothing: the second round expects the very
    // same list and the same counts in the question. After Yes the records are replaced, so the
    // order cannot be swapped.
    for (const MessageBox::Answer answer : {MessageBox::No, MessageBox::Yes}) {
        QString list;
        QVERIFY(driveModal<TfObnova>([&] { m_main->Obnovit1->trigger(); },
                                     [&](TfObnova* w) {
                                         list = tableText(w->LV1);
                                         // The answer must be set before the click, since the
                                         // question is asked and answered while the click is being
                                         // handled.
                                         MessageBox::setNextAnswer(answer);
                                         // Row 0 is the newest copy, the one from 9:30.
                                         w->LV1->selectRow(0);
                                         QTest::mouseClick(w->btnObnov, Qt::LeftButton);
                                     }));
        // Newest first, with date, time and counts; the copy of the start-up below it.
        QCOMPARE(list, QStringLiteral("1.9.2026|9:30:00|2|1|1\n1.9.2026|8:00:00|2|1|1"));
        // The question names both sides, what would be lost and what would come back, with Slovak
        // plural forms: 3 mužstvá, but 0 zápasov.
        QVERIFY(
            MessageBox::lastText().contains(QStringLiteral("Súčasné údaje (3 mužstvá, 1 súťaž, 0 zápasov)")));
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("(2 mužstvá, 1 súťaž, 1 zápas)")));
        // After No the deleted match is still missing and the added team is still there, so the
        // current records stayed as they were.
        if (answer == MessageBox::No) {
            QCOMPARE(count(QStringLiteral("VYSLEDKY")), 0);
            QCOMPARE(
                EditorFixture::scalar(QStringLiteral("SELECT NAZOV FROM MUZSTVA WHERE ID_MUZSTVO=?"), {c}),
                QVariant(QStringLiteral("Žilina")));
        }
    }
    // Restored, and the program works on the restored file.
    QCOMPARE(count(QStringLiteral("VYSLEDKY")), 1);
    // Two teams again: Žilina was added after the copy was made and is gone with the restore.
    QCOMPARE(count(QStringLiteral("MUZSTVA")), 2);
    QCOMPARE(DlgOK->message(), QStringLiteral("Údaje boli obnovené zo zálohy"));
    QCOMPARE(m_main->ComboBox1->currentText(), QStringLiteral("Okresná liga"));
    // The database as it was before the restore is kept among the copies.
    QByteArray key = installedPassword(ProgramFolder);
    // The newest copy now counts 3 teams, which only the state before the restore had. A user can
    // therefore go back on a restore.
    QCOMPARE(listBackups(ProgramFolder, key).constFirst().teams, 3);
}

void TestAppData::passwordChange_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    // This column also picks the branch of the checks in passwordChange().
    QTest::addColumn<QString>("message"); // empty: changed
    const QString old = QString::fromUtf8(TestFolder::password());
    QTest::newRow("wrong current password")
        << "Zle-heslo"
        << "Nove-heslo-2"
        << "Nove-heslo-2"
        << "Súčasné heslo nesedí. Nič som nezmenil, platí doterajšie heslo.";
    // The two new passwords differ in the last character only, and the current one is right, so
    // nothing but the mismatch can cause the refusal.
    QTest::newRow("new ones differ") << old << "Nove-heslo-2"
                                     << "Nove-heslo-3"
                                     << "Nové heslá sa nezhodujú. Zadajte nové heslo dvakrát rovnako.";
    // Spaces and letters outside ASCII check that the password is stored and used in the same
    // encoding, UTF-8, on both sides.
    QTest::newRow("changed") << old << "Nové heslo ľščť"
                             << "Nové heslo ľščť"
                             << "";
}

// Fills in the dialog once and then checks three places that must agree: the password kept with
// the installation, the one that opens the file, and the program's own connection.
void TestAppData::passwordChange()
{
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(QString, message);
    bool stayedOpen = false;
    QStringList labels;
    QVERIFY(driveModal<TfHeslo>([&] { m_main->Heslo1->trigger(); },
                                [&](TfHeslo* w) {
                                    // Hidden labels are skipped, so the list compared below is
                                    // what the user sees, mnemonics included.
                                    for (QLabel* l : w->findChildren<QLabel*>())
                                        if (l->isVisible())
                                            labels << l->text();
                                    for (QLineEdit* e : {w->Edit1, w->Edit2, w->Edit3})
                                        QCOMPARE(e->echoMode(), QLineEdit::Password);
                                    w->Edit1->setText(current);
                                    w->Edit2->setText(fresh);
                                    w->Edit3->setText(again);
                                    // Set ahead so that a refusal shown during the click gets its
                                    // answer at once.
                                    MessageBox::setNextAnswer(MessageBox::Ok);
                                    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
                                    // A refused change leaves the dialog open for another try. It
                                    // then has to be rejected here, or the modal call behind the
                                    // menu entry would not return.
                                    stayedOpen = w->isVisible();
                                    if (stayedOpen)
                                        w->reject();
                                }));
    QCOMPARE(labels, (QStringList{"&Súčasné heslo:", "&Nové heslo:", "Nové heslo &znova:"}));
    const QString db = ProgramFolder + kDatabaseFile;
    if (message.isEmpty()) {
        QVERIFY(!stayedOpen);
        QCOMPARE(MessageBox::count(), 0);
        QCOMPARE(installedPassword(ProgramFolder), fresh.toUtf8());
        QVERIFY(opensWith(db, fresh.toUtf8()));
        // The old password must stop working. Without this check a change that only rewrote the
        // stored password could go unnoticed.
        QVERIFY(!opensWith(db, TestFolder::password()));
    } else {
        QVERIFY(stayedOpen);
        QCOMPARE(MessageBox::lastText(), message);
        // After a refusal the stored password and the file still match each other; a change of
        // just one of them would lock the program out.
        QCOMPARE(installedPassword(ProgramFolder), TestFolder::password());
        QVERIFY(opensWith(db, TestFolder::password()));
    }
    // The program's own connection is back, under whichever password holds now.
    QCOMPARE(count(QStringLiteral("VYSLEDKY")), 1);
}

void TestAppData::importPreviewThenWrite()
{
    const QString file = m_fixture->folder.file(QStringLiteral("jar.csv"));
    // The text is UTF-8 written as bytes. A hex escape takes in every hex digit that follows, so
    // the literal is cut after \xa1: the "c" of "ci" would otherwise become part of the escape.
    writeFile(file, "D\xc3\xa1tum;Dom\xc3\xa1"
                    "ci;Hostia;G\xc3\xb3ly dom\xc3\xa1"
                    "cich;G\xc3\xb3ly host\xc3\xad\n"
                    "30.8.2026;Senec;\xc4\x8c"
                    "ierna Voda;0;3\n"
                    "23.8.2026;\xc4\x8c"
                    "ierna Voda;Senec;2;1\n"
                    "6.9.2026;Pezinok;Senec;;\n");
    // The same file is previewed twice, first declined and then accepted. The preview must be the
    // same both times, which holds only if declining stored neither a match nor a team.
    for (const bool yes : {false, true}) {
        QString rows, teams, summary;
        QVERIFY(driveModal<TfImport>(
            [&] {
                // The file dialog and the preview open one after the other within a single
                // trigger(). The inner call deals with the first, the outer one waits for the
                // second.
                QVERIFY(driveModal<QFileDialog>([&] { m_main->Import1->trigger(); }, choose(file), 10000));
            },
            [&](TfImport* w) {
                rows = tableText(w->LV1);
                teams = w->Label2->text();
                summary = w->Label3->text();
                QVERIFY(w->btnAno->isEnabled());
                QTest::mouseClick(yes ? w->btnAno : w->btnNie, Qt::LeftButton);
            }));
        QCOMPARE(rows, QStringLiteral("2|30.8.2026|Senec|Čierna Voda|0:3|\n"
                                      "3|23.8.2026|Čierna Voda|Senec|2:1|už uložený, preskočí sa\n"
                                      "4|6.9.2026|Pezinok|Senec||bez výsledku"));
        QCOMPARE(teams, QStringLiteral("Nové mužstvá (vytvoria sa a pridajú do súťaže): Pezinok"));
        QVERIFY(
            summary.startsWith(QStringLiteral("Uloží sa zápasov: 2, preskočí sa: 1, chybných riadkov: 0.")));
        // After Yes there are 1 + 2 = 3 matches, and 2 + 1 = 3 teams because Pezinok is created
        // along the way.
        QCOMPARE(count(QStringLiteral("VYSLEDKY")), yes ? 3 : 1);
        QCOMPARE(count(QStringLiteral("MUZSTVA")), yes ? 3 : 2);
    }
    QCOMPARE(MessageBox::count(), 0);
    QCOMPARE(DlgOK->message(), QStringLiteral("Uložených zápasov: 2"));
    // The window's own count has followed the import, so the competition was read again.
    QCOMPARE(ActiveTeamCount, 3);
}

// A volleyball line shows its sets with their scores, as the match list will.
void TestAppData::importPreviewShowsSetScores()
{
    // The competition from init() is turned into a volleyball one directly in the database, before
    // the import looks at it.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = 'volejbal' WHERE ID_SUTAZ = ?"),
                     {ActiveCompetitionId});
    const QString file = m_fixture->folder.file(QStringLiteral("volejbal.csv"));
    // The file writes set scores with a hyphen, 25-20, and the preview shows them with a colon,
    // 25:20. The English headings are understood as well as the Slovak ones used above.
    writeFile(file, "date,home,away,home_sets,away_sets,set_scores\n"
                    "2026-08-30,Senec,Pezinok,3,0,25-20 25-20 26-24\n");
    QString rows;
    QVERIFY(driveModal<TfImport>(
        [&] { QVERIFY(driveModal<QFileDialog>([&] { m_main->Import1->trigger(); }, choose(file), 10000)); },
        [&](TfImport* w) {
            rows = tableText(w->LV1);
            QTest::mouseClick(w->btnNie, Qt::LeftButton);
        }));
    QCOMPARE(rows, QStringLiteral("2|30.8.2026|Senec|Pezinok|3:0 (25:20, 25:20, 26:24)|"));
}

// One good line among three bad ones: the import is all or nothing, so a single refusal switches
// off the Yes button and the good line is not stored either.
void TestAppData::importRefusesBadLinesWithTheirNumbers()
{
    const QString file = m_fixture->folder.file(QStringLiteral("zle.csv"));
    writeFile(file, "date,home,away,home_goals,away_goals\n"
                    "2026-08-30,Senec,Pezinok,1,1\n"
                    "2026-13-40,Senec,Pezinok,1,1\n"
                    "2026-09-06,Senec,Senec,1,1\n"
                    "2026-09-13,Pezinok,Senec,-1,2\n");
    QString rows;
    // Starts as true, so the check after the dialog can pass only if the handler really read the
    // button.
    bool yesEnabled = true;
    QVERIFY(driveModal<TfImport>(
        [&] { QVERIFY(driveModal<QFileDialog>([&] { m_main->Import1->trigger(); }, choose(file), 10000)); },
        [&](TfImport* w) {
            rows = tableText(w->LV1);
            yesEnabled = w->btnAno->isEnabled();
            QTest::keyClick(w, Qt::Key_Escape);
        }));
    QVERIFY(!yesEnabled);
    const QStringList lines = rows.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("2|30.8.2026|Senec|Pezinok|1:1|")));
    // A refused line shows its number and the reason; the four cells between them, date, both
    // teams and score, stay empty.
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("3|||||odmietnutý: neznámy dátum")), qPrintable(rows));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("4|||||odmietnutý: mužstvo hrá samo so sebou")),
             qPrintable(rows));
    QVERIFY2(lines.at(3).startsWith(QStringLiteral("5|||||odmietnutý: záporný počet gólov")),
             qPrintable(rows));
    QCOMPARE(count(QStringLiteral("VYSLEDKY")), 1);
    QCOMPARE(count(QStringLiteral("MUZSTVA")), 2);
}

void TestAppData::importProgressCounts_data()
{
    // The enum travels as a plain int and is cast back in the test, so it needs no registration
    // with Qt's type system.
    QTest::addColumn<int>("counting");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("label");
    // Thousands apart by a (non-breaking) space, as Slovak writes them.
    QTest::newRow("matches stored") << int(TfPriebeh::Zapasy) << qint64(12000) << qint64(40000)
                                    << QStringLiteral("Import zápasov: 12\u00A0000 z 40\u00A0000");
    QTest::newRow("a million") << int(TfPriebeh::Zapasy) << qint64(999) << qint64(1000000)
                               << QStringLiteral("Import zápasov: 999 z 1\u00A0000\u00A0000");
    QTest::newRow("lines checked") << int(TfPriebeh::Riadky) << qint64(2500) << qint64(4000)
                                   << QStringLiteral("Kontrolujem súbor: 2\u00A0500 z 4\u00A0000 riadkov");
    // A total of 0 stands for an amount not known yet, and the label then shows no numbers.
    QTest::newRow("not counted yet") << int(TfPriebeh::Zapasy) << qint64(0) << qint64(0)
                                     << QStringLiteral("Import zápasov: kontrolujem súbor…");
}

// step() returns whether to go on: true before the button is pressed, false after it, even for the
// same numbers. The code that does the work has to heed that answer.
void TestAppData::importProgressCounts()
{
    QFETCH(int, counting);
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(QString, label);
    TfPriebeh w(TfPriebeh::Counting(counting), m_main);
    QVERIFY(w.step(done, total));
    QCOMPARE(w.labelText(), label);
    auto* cancel = w.findChild<QPushButton*>(QStringLiteral("btnZrusit"));
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Zrušiť"));
    w.show();
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!w.step(done, total));
}

// "Zrušiť" while the matches are being stored leaves the records as they were.
void TestAppData::importCancelledWritesNothing()
{
    const QString file = m_fixture->folder.file(QStringLiteral("dlhy.csv"));
    QByteArray csv = "Dátum;Domáci;Hostia;Góly domácich;Góly hostí\n";
    // The 10000 lines fall on different days from 1.1.2030 on, so none repeats another or the
    // stored match from 2026. Even rows have Nové Mesto at home, odd rows Senec. The size gives
    // the storing enough work to be interrupted.
    for (int i = 0; i < 10000; ++i)
        csv += QDate(2030, 1, 1).addDays(i).toString(QStringLiteral("d.M.yyyy")).toUtf8() +
               (i % 2 ? ";Senec;Nové Mesto;1;0\n" : ";Nové Mesto;Senec;2;2\n");
    writeFile(file, csv);
    // Remembered so that the last check can tell whether an import that was broken off put this
    // state back as it was.
    const bool watching = dm->Zmeny.started();
    // The check before the preview goes unseen; the storing shows itself at once.
    TfPriebeh::ShowAfterMs = 3600 * 1000;
    // The guard puts 500 back on every way out, including a failed check that returns early; the
    // value is static and would leak into later tests.
    const auto back = qScopeGuard([] { TfPriebeh::ShowAfterMs = 500; });
    QString label;
    // Three drivers are nested, in the reverse order of the windows: the file dialog is served
    // innermost, then the preview, and the progress window outermost, because it opens last,
    // inside the click on Yes.
    QVERIFY(driveModal<TfPriebeh>(
        [&] {
            QVERIFY(driveModal<TfImport>(
                [&] {
                    QVERIFY(
                        driveModal<QFileDialog>([&] { m_main->Import1->trigger(); }, choose(file), 10000));
                },
                [&](TfImport* w) {
                    QVERIFY(w->btnAno->isEnabled());
                    // Changed just before the click, when the check of the file is already done,
                    // so that the progress window of the storing appears without delay.
                    TfPriebeh::ShowAfterMs = 0;
                    QTest::mouseClick(w->btnAno, Qt::LeftButton);
                },
                30000));
        },
        [&](TfPriebeh* w) {
            label = w->labelText();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnZrusit")), Qt::LeftButton);
        },
        60000));
    // The label proves that the storing was cancelled; the check of the file would read
    // "Kontrolujem súbor".
    QVERIFY2(label.startsWith(QStringLiteral("Import zápasov: ")), qPrintable(label));
    QCOMPARE(count(QStringLiteral("VYSLEDKY")), 1);
    // Nové Mesto is missing both here and among the competition's teams, so the teams an import
    // creates are undone together with its matches.
    QCOMPARE(count(QStringLiteral("MUZSTVA")), 2);
    QCOMPARE(count(QStringLiteral("SUTAZ_MUZSTVA")), 2);
    QCOMPARE(MessageBox::count(), 0);
    QCOMPARE(DlgOK->message(), QStringLiteral("Import je zrušený; nič sa neuložilo"));
    QCOMPARE(dm->Zmeny.started(), watching);
}

void TestAppData::exportedMatchesImportBack()
{
    const qint64 a =
        EditorFixture::scalar(QStringLiteral("SELECT ID_MUZSTVO FROM MUZSTVA WHERE NAZOV='Senec'"))
            .toLongLong();
    const qint64 b = TestFolder::insertTeam(QStringLiteral("Šaľa"));
    // The new team also has to be entered in the competition; inserting the team alone does not do
    // that.
    TestFolder::exec(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"),
                     {m_competition, b});
    // Together with the match from init() there are three kinds to carry over: an ordinary result,
    // one with the last flag set, and one with no goals at all.
    TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-30"), b, a, 0, 3, true);
    TestFolder::insertMatch(m_competition, QStringLiteral("2026-09-06"), a, b, QVariant(), QVariant());
    const QString file = m_fixture->folder.file(QStringLiteral("zapasy"));
    QVERIFY(driveModal<TfExportUdajov>([&] { m_main->Export1->trigger(); },
                                       [&](TfExportUdajov* w) {
                                           QVERIFY(w->RB2->isEnabled());
                                           w->RB2->setChecked(true);
                                           w->RBCsv->setChecked(true);
                                           // The file dialog opens from within the export window,
                                           // so it is driven inside that window's handler, while
                                           // the window itself is still modal.
                                           QVERIFY(driveModal<QFileDialog>(
                                               [&] { QTest::mouseClick(w->btnUloz, Qt::LeftButton); },
                                               choose(file), 10000));
                                           // After a successful save the export window closes by
                                           // itself; nothing here closes it.
                                           QVERIFY(!w->isVisible());
                                       }));
    QFile csv(file + QStringLiteral(".csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of a CSV
    // file. The import below gets the same bytes and has to cope with the mark.
    QVERIFY(bytes.startsWith("\xef\xbb\xbf"));
    // Read back into an empty competition: the same matches, results and forfeits.
    const qint64 other = TestFolder::insertCompetition(QStringLiteral("Kópia"), {});
    const ImportPlan stored = importMatches(dm->ADOConnection1, int(other), bytes, true);
    QVERIFY(stored.refused.isEmpty());
    QCOMPARE(stored.matches.size(), 3);
    // Builds one line of text per competition, ordered by date. IFNULL is essential: in SQL,
    // joining with NULL gives NULL, and group_concat leaves NULLs out, so the match without a
    // result would vanish from both sides unnoticed. Team ids are part of the text, so the import
    // must find the existing teams and not create new ones.
    auto matches = [](qint64 competition) {
        return EditorFixture::scalar(
                   QStringLiteral(
                       "SELECT group_concat(DATUM || ' ' || HOME || '-' || AWAY || ' ' || "
                       "IFNULL(HOME_GOAL, '') || ':' || IFNULL(AWAY_GOAL, '') || ' ' || KONTUMACIA, "
                       "'; ') FROM (SELECT * FROM VYSLEDKY WHERE ID_SUTAZ = ? ORDER BY DATUM)"),
                   {competition})
            .toString();
    };
    QCOMPARE(matches(other), matches(m_competition));
}

QTEST_MAIN(TestAppData)
#include "test_app_data.moc"
