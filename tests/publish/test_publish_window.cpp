// The window "Výstupy": each choice in the preview, the date field, the copy, the PDF file.
#include "core/planning/Stages.h"
#include "core/publish/FragmentRenderer.h"
#include "core/publish/Outputs.h"
#include "core/publish/PrintDocument.h"
#include "core/records/ChangeWatcher.h"
#include "core/store/Database.h"
#include "core/store/StageStore.h"
#include "core/table/HtmlFragment.h"
#include "publish/UPavuk.h"
#include "publish/UVystupy.h"
#include "tests/common/ModalDialog.h"
#include "tests/common/PublishFixture.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QtTest>

// Tests press the window's real buttons and compare the preview, the clipboard or the file with
// what the core functions give for the same database. The window learns its competition from the
// ActiveCompetition globals, so a test that switches competition sets those and then makes a new
// choice or opens a new window.
class TestPublishWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No one is there to answer a message box during the run; tests give the answer beforehand
        // with setNextAnswer() and read the question with lastText().
        MessageBox::setNonInteractive(true);
        createNotices(nullptr);
    }
    // The order matters: the folder brings the database, the league is written into it, the
    // globals point at that league, and the window, which shows its first choice as it opens,
    // comes last.
    void init()
    {
        m_folder.reset(new TestFolder);
        m_league.reset(new SmallLeague);
        ActiveCompetitionId = int(m_league->competition);
        ActiveCompetitionName = SmallLeague::name();
        ActiveTeamCount = 4;
        MessageBox::reset();
        m_window.reset(new TfVystupy);
        m_window->show();
    }
    // Goes backwards through init(), so the window is gone before the league and the database it
    // reads. The pointers are left empty, which means that the next init() never builds a new
    // folder while the old one still exists.
    void cleanup()
    {
        m_window.reset();
        m_league.reset();
        m_folder.reset();
        ActiveCompetitionId = 0;
    }

    // "Pavúk" draws the active competition's knockout stage: a semi-final won sends its winner
    // into the final at once; a competition without one says its bracket is empty.
    void bracketOfTheActiveCompetition()
    {
        QString shown;
        // Turns the bracket into text while the dialog is open, since the window can't be relied
        // on after it closes. The title comes first, then a line for each tie:
        // round;first;second;results;winner. The reject() at the end lets the modal call return.
        const auto look = [&shown](TfPavuk* pavuk) {
            const Bracket& b = pavuk->bracket();
            QStringList lines{b.title};
            for (const BracketRound& r : b.rounds)
                for (const BracketTie& t : r.ties)
                    lines.append(QStringList{r.name, t.first, t.second, t.results.join(QLatin1Char('|')),
                                             QString::number(t.winner)}
                                     .join(QLatin1Char(';')));
            shown = lines.join(QLatin1Char('\n'));
            pavuk->reject();
        };
        QVERIFY(driveModal<TfPavuk>([&] { QTest::mouseClick(m_window->btnPavuk, Qt::LeftButton); }, look));
        // A title with no lines after it means that the bracket has no ties.
        QCOMPARE(shown, SmallLeague::name());

        Query q(dm->ADOConnection1);
        StageStore stages(q);
        StageRecord playoff;
        playoff.competition = int(m_league->competition);
        playoff.name = QStringLiteral("Play-off");
        playoff.kind = StageKind::Knockout;
        playoff.order = 2;
        // The id given by the store has to be in the record before makeBracket() and the later
        // calls use it.
        playoff.id = stages.addStage(playoff);
        const QList<qint64>& t = m_league->teams;
        using Stages::Side;
        // Sides 1 and 4 meet in the first tie and 2 and 3 in the second. These are the two
        // semi-finals; the final that follows from them is checked below as the fourth line.
        Stages::makeBracket(q, playoff,
                            {{Side{t[0], {}, 1}, Side{t[3], {}, 4}}, {Side{t[1], {}, 2}, Side{t[2], {}, 3}}});
        const QList<TieRecord> ties = stages.ties(playoff.id);
        const qint64 match =
            stages.addTieMatch(playoff.competition, playoff.id, ties.at(0).id, QDate(2027, 5, 1), t[0], t[3]);
        // The away side t[3] wins 1 : 2, so the tie's winner is side 2.
        dm->ADOConnection1.execute(
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 1, AWAY_GOAL = 2 WHERE ID = ?"), {match});
        Stages::advanceAllWinners(dm->ADOConnection1, playoff.competition);
        // Opened before the result came, the bracket takes it in when another copy says so.
        dm->ADOConnection1.execute(
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = NULL, AWAY_GOAL = NULL WHERE ID = ?"), {match});
        // Run again after the result is taken back, so that the tie has no winner when the window
        // opens on it; the first check in the dialog confirms that.
        Stages::advanceAllWinners(dm->ADOConnection1, playoff.competition);
        QVERIFY(driveModal<TfPavuk>(
            [&] { QTest::mouseClick(m_window->btnPavuk, Qt::LeftButton); },
            [&](TfPavuk* pavuk) {
                QCOMPARE(pavuk->bracket().rounds.at(0).ties.at(0).winner, 0);
                dm->ADOConnection1.execute(
                    QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 1, AWAY_GOAL = 2 WHERE ID = ?"), {match});
                Stages::advanceAllWinners(dm->ADOConnection1, playoff.competition);
                // Sends by hand the signal that reports a changed record, naming the table, the
                // competition and the match. The result and the advanced winner are already in the
                // database, so a reload finds both.
                Q_EMIT dm->Zmeny.changed(
                    {RecordChange{QStringLiteral("VYSLEDKY"), playoff.competition, match}});
                // Waits for the new winner, because the window may take in the change later than
                // the signal itself.
                QTRY_COMPARE(pavuk->bracket().rounds.at(0).ties.at(0).winner, 2);
                pavuk->reject();
            }));
        QVERIFY(driveModal<TfPavuk>([&] { QTest::mouseClick(m_window->btnPavuk, Qt::LeftButton); }, look));
        const QStringList rows = shown.split(QLatin1Char('\n'));
        // The title, two semi-finals and the final.
        QCOMPARE(rows.size(), 4);
        // The line ends with the joined results and the winner's side: the score 1 : 2, then side
        // 2.
        QVERIFY2(rows.at(1).endsWith(QStringLiteral(";1 : 2;2")), qPrintable(rows.at(1)));
        // The other semi-final has no match yet: its results are empty and its winner is 0.
        QVERIFY2(rows.at(2).endsWith(QStringLiteral(";;0")), qPrintable(rows.at(2)));
        // The final's first side is the semi-final's winner.
        QCOMPARE(rows.at(3).split(QLatin1Char(';')).at(1), rows.at(1).split(QLatin1Char(';')).at(2));
        // Two empty names would also be equal in the comparison above, so the winner's name must
        // really be there.
        QVERIFY(!rows.at(1).split(QLatin1Char(';')).at(2).isEmpty());
    }

    // The index is the position in CB1, the second column is the line expected under the
    // competition's name, and the third is a piece of text expected further down.
    void eachChoiceFillsThePreview_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("shows");
        QTest::newRow("overall") << 0 << "Tabuľka – celkom"
                                 << "MUŽSTVO";
        QTest::newRow("home") << 1 << "Tabuľka – doma"
                              << "REMÍZY";
        QTest::newRow("away") << 2 << "Tabuľka – vonku"
                              << "SKÓRE";
        QTest::newRow("results") << 3 << "Výsledky dňa 8. 8. 2026"
                                 << "1 : 1";
        QTest::newRow("schedule") << 4 << "Rozpis súťaže"
                                  << "3 : 0 K";
    }
    void eachChoiceFillsThePreview()
    {
        QFETCH(int, index);
        QFETCH(QString, what);
        QFETCH(QString, shows);
        // Start from another choice, so that each one is seen replacing the preview.
        m_window->CB1->setCurrentIndex(index == 4 ? 0 : 4);
        // QComboBox signals only a real change of index. The window opens on 0, so choosing 0
        // straight away would change nothing and test nothing.
        m_window->CB1->setCurrentIndex(index);
        const QString text = m_window->Preview1->toPlainText();
        // Both heading lines are checked from the very start of the text, so nothing of the
        // previous choice may remain above them.
        QVERIFY2(text.startsWith(SmallLeague::name() + QLatin1Char('\n') + what), qPrintable(text));
        QVERIFY(text.contains(shows));
        // Names are shown as text, markup characters and all.
        QVERIFY(text.contains(QStringLiteral("Kováči & <Synovia> \"B\"")));
        QVERIFY(m_window->Preview1->isReadOnly());
        QVERIFY(m_window->btnKopiruj->isEnabled() && m_window->btnPdf->isEnabled() &&
                m_window->btnTlac->isEnabled());
    }

    // A volleyball competition's table shows its sets and rally points, and its results the
    // set scores beside the sets.
    void volleyballTableAndResults()
    {
        const qint64 id = TestFolder::insertCompetition(QStringLiteral("Volejbalová liga"), m_league->teams);
        // The competition is inserted like any other, and the change of sport alone has to switch
        // the columns.
        TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = 'volejbal' WHERE ID_SUTAZ = ?"), {id});
        const qint64 match = TestFolder::insertMatch(id, QStringLiteral("2026-09-05"), m_league->teams.at(0),
                                                     m_league->teams.at(1), 3, 1);
        // The home team wins three of the four sets, which agrees with the 3 : 1 inserted above.
        // Its rally points are 25 + 21 + 25 + 25 = 96 against 19 + 25 + 23 + 15 = 82, the "96 :
        // 82" expected in the table.
        TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET SETY = ? WHERE ID = ?"),
                         {QStringLiteral("25:19, 21:25, 25:23, 25:15"), match});
        // This match has no set scores, so its result must appear even without them.
        TestFolder::insertMatch(id, QStringLiteral("2026-09-05"), m_league->teams.at(2),
                                m_league->teams.at(3), 2, 3);
        ActiveCompetitionId = int(id);
        ActiveCompetitionName = QStringLiteral("Volejbalová liga");
        // The window from init() was opened on the small league, so a new one is opened on this
        // competition. reset() destroys the old window after the new one has been built, so for a
        // moment both exist.
        m_window.reset(new TfVystupy);
        m_window->show();
        m_window->CB1->setCurrentIndex(0);
        const QString table = m_window->Preview1->toPlainText();
        for (const char* shown : {"SETY", "LOPTY", "3 : 1", "96 : 82"})
            QVERIFY2(table.contains(QLatin1String(shown)), qPrintable(table));
        // A set-based table has no column for draws.
        QVERIFY(!table.contains(QStringLiteral("REMÍZY")));
        if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty())
            QVERIFY(m_window->grab().save(docs + QStringLiteral("/vystupy-volejbal.png")));
        m_window->CB1->setCurrentIndex(3);
        m_window->DateEdit1->setDate(QDate(2026, 9, 5));
        const QString results = m_window->Preview1->toPlainText();
        QVERIFY2(results.contains(QStringLiteral("3 : 1 (25:19, 21:25, 25:23, 25:15)")) &&
                     results.contains(QStringLiteral("2 : 3")),
                 qPrintable(results));
        // The set scores get the room of a name on paper.
        QCOMPARE(m_window->publication()->widths, (QList<int>{30, 30, 40}));
    }

    void dateFieldFollowsTheChoice()
    {
        QCOMPARE(m_window->CB1->currentText(), QStringLiteral("Tabuľka – celkom"));
        // The latest day with a result, though a later match is not played yet.
        QCOMPARE(m_window->DateEdit1->date(), QDate(2026, 8, 8));
        // The date matters to the daily results alone, so the field is off for the tables and the
        // fixture list.
        QVERIFY(!m_window->DateEdit1->isEnabled());
        m_window->CB1->setCurrentIndex(3);
        QVERIFY(m_window->DateEdit1->isEnabled());
        // Changing the date must refill the preview by itself, with no button pressed.
        m_window->DateEdit1->setDate(QDate(2026, 8, 1));
        QVERIFY(m_window->Preview1->toPlainText().contains(QStringLiteral("Výsledky dňa 1. 8. 2026")));
        QVERIFY(m_window->Preview1->toPlainText().contains(QStringLiteral("2 : 1")));
        // A day without a match: the preview says so and nothing can be published.
        m_window->DateEdit1->setDate(QDate(2026, 8, 2));
        QCOMPARE(m_window->Preview1->toPlainText(),
                 QStringLiteral("Dňa 2. 8. 2026 sa v súťaži Okresná liga nehrá žiadny zápas."));
        QVERIFY(!m_window->btnKopiruj->isEnabled() && !m_window->btnPdf->isEnabled() &&
                !m_window->btnTlac->isEnabled());
        // Leaving the empty day for a choice that has content must turn the buttons on again.
        m_window->CB1->setCurrentIndex(4);
        QVERIFY(!m_window->DateEdit1->isEnabled());
        QVERIFY(m_window->btnPdf->isEnabled());
        QVERIFY(m_window->Preview1->toPlainText().contains(QStringLiteral("2. kolo – 8. 8. 2026")));
    }

    // A long fixture list reaches the preview a few rounds at a time while the window answers;
    // it ends as the whole document, another choice stops it, and a refresh keeps the place
    // even below the first rounds.
    void longScheduleArrivesInSlices()
    {
        // Sixteen teams need 15 rounds to meet once, so the double round robin has 30. That is the
        // number the counts below are held against.
        const qint64 c = insertDoubleRoundRobin(QStringLiteral("Krajská liga"), 16);
        ActiveCompetitionId = int(c);
        ActiveCompetitionName = QStringLiteral("Krajská liga");
        // Setting the globals tells the window nothing; a new choice makes it read the new
        // competition.
        m_window->CB1->setCurrentIndex(1);
        m_window->CB1->setCurrentIndex(4);
        // Counts the round headings in the preview, which shows how much of the list has arrived.
        const auto rounds = [this] {
            return int(m_window->Preview1->toPlainText().count(QStringLiteral(". kolo – ")));
        };
        // No events have been processed since the choice, so just the first slice can be there:
        // more than nothing, less than the whole.
        QVERIFY2(rounds() > 0 && rounds() < 30, qPrintable(QString::number(rounds())));
        // Nothing is added while a dialog of the window is open above it.
        int under = -1;
        int later = -1;
        QVERIFY(driveModal<QFileDialog>([&] { QTest::mouseClick(m_window->btnPdf, Qt::LeftButton); },
                                        [&](QFileDialog* d) {
                                            under = rounds();
                                            // qWait() keeps the event loop running, so a slice
                                            // that was due would arrive during this time and
                                            // change the count.
                                            QTest::qWait(150);
                                            later = rounds();
                                            static_cast<QDialog*>(d)->reject();
                                        },
                                        10000));
        // The list must still be unfinished under the dialog, otherwise equal counts would prove
        // nothing.
        QVERIFY2(under < 30, qPrintable(QString::number(under)));
        QCOMPARE(later, under);
        // The same publication laid out in one go is the measure for the text put together from
        // slices.
        const QString whole = publicationDocument(*m_window->publication())->toPlainText();
        QTRY_COMPARE(m_window->Preview1->toPlainText(), whole);
        QCOMPARE(rounds(), 30);
        // Read to the end while shown, it is copied whole.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(m_window->btnKopiruj, Qt::LeftButton);
        // The expected list is read from the database anew, independently of what the window has
        // loaded.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 crlfText(htmlFragment(schedulePublication(
                     loadMatchLines(LeagueStore(dm->Work1), Scope{int(c)}), ActiveCompetitionName))));

        // Another choice halfway: nothing of the fixture list is added to the table afterwards.
        m_window->CB1->setCurrentIndex(0);
        // The fixture list is started and left again before any event is processed, so its
        // remaining slices are still to come when the table is chosen.
        m_window->CB1->setCurrentIndex(4);
        m_window->CB1->setCurrentIndex(0);
        const QString table = m_window->Preview1->toPlainText();
        // Gives a slice left over from the fixture list time to show itself in the table.
        QTest::qWait(200);
        QCOMPARE(m_window->Preview1->toPlainText(), table);
        QCOMPARE(rounds(), 0);

        m_window->CB1->setCurrentIndex(4);
        QTRY_COMPARE(m_window->Preview1->toPlainText(), whole);
        QScrollBar* bar = m_window->Preview1->verticalScrollBar();
        // The scroll range can follow later than the text, and a position set before that would be
        // cut down to 0.
        QTRY_VERIFY(bar->maximum() > 0);
        // A place near the bottom lies far below the first slice. It can be kept only if the
        // refresh lays out enough text before it sets the bar.
        bar->setValue(bar->maximum() - 5);
        const int place = bar->value();
        m_window->Obnov();
        // Compared without waiting: the place and the whole text must be back by the time Obnov()
        // returns.
        QCOMPARE(bar->value(), place);
        QCOMPARE(m_window->Preview1->toPlainText(), whole);

        // Closed halfway: nothing more comes.
        m_window->CB1->setCurrentIndex(0);
        m_window->CB1->setCurrentIndex(4);
        const QString shown = m_window->Preview1->toPlainText();
        // Closing hides the window but m_window still owns it, so the preview can be read
        // afterwards.
        m_window->close();
        QTest::qWait(200);
        QCOMPARE(m_window->Preview1->toPlainText(), shown);
    }

    // A long fixture list shows its first days before the rest is read. Here the first days
    // alone are rounds, but a team plays twice on the last day: once the whole list is read,
    // the days shown are headed by their dates. Copying at once takes the whole list.
    void firstDaysGiveWayToTheWholeList()
    {
        const qint64 c = insertDoubleRoundRobin(QStringLiteral("Krajská liga"), 16);
        Query& q = dm->Work1;
        // The newest date comes first, so the row the query stands on after open() is a match of
        // the last day.
        q.setSql(QStringLiteral(
            "SELECT DATUM, HOME, AWAY FROM VYSLEDKY WHERE ID_SUTAZ=? ORDER BY DATUM DESC, ID"));
        q.addParam(c);
        q.open();
        // Adds the same two teams with home and away swapped on that same day, with no score. Both
        // now play twice on it, so the dates can no longer stand for rounds.
        TestFolder::insertMatch(c, q.asString(QStringLiteral("DATUM")), q.asInteger(QStringLiteral("AWAY")),
                                q.asInteger(QStringLiteral("HOME")), QVariant(), QVariant());
        // Closed before loadMatchLines() below uses the same shared Work1 for its own reading.
        q.close();
        ActiveCompetitionId = int(c);
        ActiveCompetitionName = QStringLiteral("Krajská liga");
        const QList<MatchLine> matches = loadMatchLines(LeagueStore(dm->Work1), Scope{int(c)});
        const Publication whole = schedulePublication(matches, ActiveCompetitionName);
        // Confirms that the added match really creates the case under test.
        QVERIFY(!datesAreRounds(matches));

        m_window->CB1->setCurrentIndex(4);
        const QString first = m_window->Preview1->toPlainText();
        // The days read so far have no team playing twice, so they are still headed as rounds.
        QVERIFY2(first.contains(QStringLiteral("1. kolo – 1. 8. 2026")), qPrintable(first.left(200)));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(m_window->btnKopiruj, Qt::LeftButton);
        // Copied straight after the choice, the text must still hold the whole list and not just
        // the days on the screen.
        QCOMPARE(QGuiApplication::clipboard()->text(), crlfText(htmlFragment(whole)));
        // By the time the copy is done, the preview has been rebuilt too, and headings made from
        // the first days alone are gone.
        QVERIFY(!m_window->Preview1->toPlainText().contains(QStringLiteral(". kolo – ")));
        QTRY_COMPARE(m_window->Preview1->toPlainText(), publicationDocument(whole)->toPlainText());
        QCOMPARE(m_window->publication()->sections.size(), whole.sections.size());
    }

    void copyGivesTheFragment()
    {
        // The home table is calculated here separately from the window; index 1 below is the same
        // view.
        const Standings table = TableFixture::opened(m_league->competition, kHome);
        m_window->CB1->setCurrentIndex(1);
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(m_window->btnKopiruj, Qt::LeftButton);
        // The export window's bytes for the same view.
        QCOMPARE(QGuiApplication::clipboard()->text(), crlfText(htmlFragment(table.gridTexts(kHome), true)));
        QVERIFY(DlgOK->isVisible());
        QCOMPARE(DlgOK->message(), QStringLiteral("HTML je v schránke"));
        if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty())
            QVERIFY(DlgOK->grab().save(docs + QStringLiteral("/oznam-html.png")));

        m_window->CB1->setCurrentIndex(4);
        QTest::mouseClick(m_window->btnKopiruj, Qt::LeftButton);
        const QList<MatchLine> matches =
            loadMatchLines(LeagueStore(dm->Work1), Scope{int(m_league->competition)});
        // The fixture list goes through the same button, but its expected text comes from the
        // matches, not from a table.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 crlfText(htmlFragment(schedulePublication(matches, SmallLeague::name()))));
    }

    void pdfIsWrittenWhereTheDialogSays()
    {
        m_window->CB1->setCurrentIndex(4);
        // The name is given without an ending, to see ".pdf" added both to the file and to the
        // message.
        const QString chosen = m_folder->file(QStringLiteral("rozpis"));
        QString title;
        QString opensIn;
        QVERIFY(driveModal<QFileDialog>([&] { QTest::mouseClick(m_window->btnPdf, Qt::LeftButton); },
                                        [&](QFileDialog* d) {
                                            title = d->windowTitle();
                                            // Read before the path is typed, so it is the folder
                                            // the dialog itself offers.
                                            opensIn = d->directory().absolutePath();
                                            // Typed into the name field, as the user does: selectFile()
                                            // leaves a field that has the focus as it is.
                                            auto* name =
                                                d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                            QVERIFY(name);
                                            name->setText(chosen);
                                            static_cast<QDialog*>(d)->accept(); // as the "Uložiť" button does
                                        },
                                        10000));
        QCOMPARE(title, QStringLiteral("Uložiť PDF"));
        // The documents folder, not the folder the program was started in.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // A machine may have no documents folder, and then the dialog must open in the home
        // folder.
        QCOMPARE(opensIn, QFileInfo(documents).isDir() ? documents : QDir::homePath());
        QCOMPARE(DlgOK->message(), QStringLiteral("PDF uložené: %1.pdf").arg(chosen));
        if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty())
            QVERIFY(DlgOK->grab().save(docs + QStringLiteral("/oznam-pdf.png")));
        // Nothing may be left under the name as typed, without its ending.
        QVERIFY(!QFile::exists(chosen));
        const QStringList pages = pdfFilePages(chosen + QStringLiteral(".pdf"));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains(QStringLiteral("Rozpis súťaže")));
        QVERIFY(pages.first().contains(QStringLiteral("2. kolo – 8. 8. 2026")));

        // An existing file is replaced only when the user says so.
        m_window->CB1->setCurrentIndex(0);
        MessageBox::setNextAnswer(MessageBox::No);
        QVERIFY(driveModal<QFileDialog>([&] { QTest::mouseClick(m_window->btnPdf, Qt::LeftButton); },
                                        [&](QFileDialog* d) {
                                            // Where the last PDF went.
                                            QCOMPARE(d->directory().absolutePath(), m_folder->path());
                                            // Typed into the name field, as the user does: selectFile()
                                            // leaves a field that has the focus as it is.
                                            auto* name =
                                                d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                            QVERIFY(name);
                                            name->setText(chosen + QStringLiteral(".pdf"));
                                            static_cast<QDialog*>(d)->accept(); // as the "Uložiť" button does
                                        },
                                        10000));
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("už existuje")));
        // The fixture list is still in the file after No. value(0) gives an empty text when there
        // are no pages, so a damaged file fails the check and does not stop the program.
        QVERIFY(
            pdfFilePages(chosen + QStringLiteral(".pdf")).value(0).contains(QStringLiteral("Rozpis súťaže")));
        MessageBox::setNextAnswer(MessageBox::Yes);
        QVERIFY(driveModal<QFileDialog>([&] { QTest::mouseClick(m_window->btnPdf, Qt::LeftButton); },
                                        [&](QFileDialog* d) {
                                            // Typed into the name field, as the user does: selectFile()
                                            // leaves a field that has the focus as it is.
                                            auto* name =
                                                d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                            QVERIFY(name);
                                            name->setText(chosen + QStringLiteral(".pdf"));
                                            static_cast<QDialog*>(d)->accept(); // as the "Uložiť" button does
                                        },
                                        10000));
        // After Yes the same path holds the table.
        QVERIFY(pdfFilePages(chosen + QStringLiteral(".pdf"))
                    .value(0)
                    .contains(QStringLiteral("Tabuľka – celkom")));
    }

    // The PDF is made while the dialog is open; a change saved meanwhile by another program copy
    // is in the file all the same.
    void pdfHoldsWhatChangedWhileTheDialogWasOpen()
    {
        const QString chosen = m_folder->file(QStringLiteral("tabulka.pdf"));
        QVERIFY(driveModal<QFileDialog>(
            [&] { QTest::mouseClick(m_window->btnPdf, Qt::LeftButton); },
            [&](QFileDialog* d) {
                // The team is renamed in the database after the dialog has opened, when a PDF
                // prepared earlier would still have the old name.
                TestFolder::exec(QStringLiteral("UPDATE MUZSTVA SET NAZOV=? WHERE ID_MUZSTVO=?"),
                                 {QStringLiteral("TJ Nové Meno"), m_league->teams.at(0)});
                m_window->Obnov(); // as the live refresh does
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(chosen);
                static_cast<QDialog*>(d)->accept();
            },
            10000));
        const QStringList pages = pdfFilePages(chosen);
        QCOMPARE(pages.size(), 1);
        // The new name must be in the file, so a PDF made before the refresh can't be the one that
        // was saved.
        QVERIFY2(pages.first().contains(QStringLiteral("TJ Nové Meno")), qPrintable(pages.first()));
    }

    void failedSaveSaysWhy()
    {
        // No one creates the folder "nie-je", so the save has to fail on the path.
        const QString missing = m_folder->file(QStringLiteral("nie-je/rozpis.pdf"));
        // DlgOK is shared by all the tests and may still be showing the success message of an
        // earlier one, which would spoil the last check.
        DlgOK->hide();
        QVERIFY(driveModal<QFileDialog>([&] { QTest::mouseClick(m_window->btnPdf, Qt::LeftButton); },
                                        [&](QFileDialog* d) {
                                            auto* name =
                                                d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                            QVERIFY(name);
                                            name->setText(missing);
                                            static_cast<QDialog*>(d)->accept();
                                        },
                                        10000));
        // The message names both the file and the folder that is missing.
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("Súbor %1 sa nepodarilo uložiť: priečinok %2 neexistuje.")
                     .arg(missing, m_folder->file(QStringLiteral("nie-je"))));
        QVERIFY(!DlgOK->isVisible());
    }

    void printDialogCancelledPrintsNothing()
    {
        bool opened = false;
        QVERIFY(driveModal<QPrintDialog>([&] { QTest::mouseClick(m_window->btnTlac, Qt::LeftButton); },
                                         [&](QPrintDialog* d) {
                                             opened = true;
                                             d->reject();
                                         },
                                         10000));
        QVERIFY(opened);
        // Cancelling is the user's choice and not an error, so no message box may follow.
        QCOMPARE(MessageBox::count(), 0);
    }

private:
    // Members are destroyed in reverse order of declaration, so the window would go first and the
    // folder last here too, as in cleanup().
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<SmallLeague> m_league;
    std::unique_ptr<TfVystupy> m_window;
};

QTEST_MAIN(TestPublishWindow)
#include "test_publish_window.moc"
