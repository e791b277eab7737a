// The "Rozpis zápasov" window: its fields, its questions and refusals, the menu entry, and the
// road from an empty competition through the match editor to the league table.
#include "app/UMain.h"
#include "core/planning/Fixtures.h"
#include "core/table/Standings.h"
#include "core/util/Clock.h"
#include "core/util/DateFormats.h"
#include "planning/URozpis.h"
#include "records/RecordEditors.h"
#include "records/UBrowse.h"
#include "records/UPriOprZapas.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Counts stored matches of one competition whether or not they have a score, so tests can tell a
// refused or cancelled window (0 rows) from one that wrote.
qint64 matchCount(qint64 competition)
{
    return EditorFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = ?"),
                                 {competition})
        .toLongLong();
}

// Sets the two globals by hand, in place of a user choosing a competition. The key is narrowed to
// int, so test keys must fit that type.
void activate(qint64 competition, const QString& name)
{
    ActiveCompetitionId = int(competition);
    ActiveCompetitionName = name;
}

} // namespace

class TestRozpis : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function, and around each data row of
    // refusedBeforeOpening(), so no test sees the window or rows of another.
    void init();
    void cleanup();

    void defaultsAndSecondPart();
    void keyboard();
    void previewNoThenYes();
    void secondPartTooEarly();
    void refusedBeforeOpening_data();
    void refusedBeforeOpening();
    void menuEntry();
    void longNameShownWhole();
    void road();

private:
    qint64 league(const QString& name, int teams);
    std::unique_ptr<EditorFixture> m_f;
    // Owned by hand: init() creates it and cleanup() deletes it. Tests lend it to TfMain through
    // setPlanningWindow() and must not delete it themselves.
    TfRozpis* m_dialog = nullptr;
};

void TestRozpis::init()
{
    // The order matters: the database fixture comes first, then the fixed clock, then the window,
    // whose default dates are reckoned from that clock. From Wednesday 29 July 2026 the proposed
    // first round is Saturday 1 August, and the dates expected in the tests below follow from it.
    m_f.reset(new EditorFixture);
    Clock::setFixed(QDateTime(QDate(2026, 7, 29), QTime(10, 0))); // a Wednesday
    m_dialog = new TfRozpis;
}

void TestRozpis::cleanup()
{
    // Undoes init() in reverse, so the window is gone before the fixture it worked on. Clearing
    // the pointer leaves nothing dangling between tests.
    delete m_dialog;
    m_dialog = nullptr;
    Clock::setFixed(QDateTime());
    m_f.reset();
}

// Builds a competition with the given number of teams and makes it the active one, returning its
// key. Teams are named after it, so "Liga" with 3 teams gets "Liga 1", "Liga 2" and "Liga 3".
// Calling it again in the same test moves the active competition to the new one.
qint64 TestRozpis::league(const QString& name, int teams)
{
    // The teams are inserted first because the competition is created from their keys.
    QList<qint64> members;
    for (int i = 0; i < teams; ++i)
        members.append(TestFolder::insertTeam(QStringLiteral("%1 %2").arg(name).arg(i + 1)));
    const qint64 id = TestFolder::insertCompetition(name, members);
    activate(id, name);
    return id;
}

void TestRozpis::longNameShownWhole()
{
    const QString name =
        QStringLiteral("I. trieda okresu Bratislava-vidiek – muži, jeseň 2027 (skupina západ)");
    // Longer than the editors let anyone type, as a file written elsewhere may hold it; the
    // server's columns keep the declared width, so they are widened for it.
    if (TestFolder::onServer())
        TestFolder::exec(QStringLiteral("ALTER TABLE SUTAZ ALTER COLUMN NAZOV TYPE VARCHAR(200);"
                                        "ALTER TABLE MUZSTVA ALTER COLUMN NAZOV TYPE VARCHAR(200)"));
    // Runs after the columns are widened, since it stores the long name in SUTAZ and, with a
    // number added, in MUZSTVA as well. That is why both tables are altered.
    league(name, 4);
    // The first lambda blocks in exec(); the second runs meanwhile against the open window and has
    // to close it, or exec() would not return. The other tests that open a window use the same
    // pattern.
    QVERIFY(driveModal<TfRozpis>(
        [&] { m_dialog->exec(); },
        [this, name] {
            // Layout is only final once the window is on screen, so the label is measured after
            // this wait.
            QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
            QLabel* label = m_dialog->Label0;
            QCOMPARE(label->text(), name);
            // Every word of it within the label, on more lines when it must.
            const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(),
                                                                   Qt::TextWordWrap | Qt::AlignCenter, name);
            QVERIFY2(label->contentsRect().contains(needed), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                                            .arg(needed.width())
                                                                            .arg(needed.height())
                                                                            .arg(label->width())
                                                                            .arg(label->height())));
            // The label's own rectangle could hold the text and still stick out of the window, so
            // its right edge is also checked in window coordinates.
            QVERIFY(label->mapTo(m_dialog, label->contentsRect().bottomRight()).x() <= m_dialog->width());
            // Saves a picture only when the environment variable names a folder; an ordinary run
            // writes nothing.
            if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty())
                QVERIFY(m_dialog->grab().save(docs + QStringLiteral("/rozpis-dlhy-nazov.png")));
            m_dialog->reject();
        }));
}

void TestRozpis::defaultsAndSecondPart()
{
    // The tags in the name are deliberate: the title and the label must show them as typed. With
    // automatic text format the label would render them as bold.
    league(QStringLiteral("<b>Okresná</b> liga"), 4);
    QVERIFY(driveModal<TfRozpis>(
        [&] { m_dialog->exec(); },
        [this] {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog));
            QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Rozpis zápasov - <b>Okresná</b> liga"));
            QCOMPARE(m_dialog->Label0->text(), QStringLiteral("<b>Okresná</b> liga"));
            QCOMPARE(m_dialog->Label0->textFormat(), Qt::PlainText);
            QVERIFY(m_dialog->DateTimePicker1->hasFocus());
            QCOMPARE(m_dialog->DateTimePicker1->date(), QDate(2026, 8, 1)); // the next Saturday
            QCOMPARE(m_dialog->SpinEdit1->value(), 7);
            QCOMPARE(m_dialog->SpinEdit2->value(), 2);
            QVERIFY(m_dialog->CHB1->isChecked());
            QVERIFY(m_dialog->BitBtn1->isDefault());
            // Four teams: three rounds, the last on 15 August; the second part a week later.
            QCOMPARE(m_dialog->DateTimePicker2->date(), QDate(2026, 8, 22));
            QVERIFY(m_dialog->DateTimePicker2->isEnabled());

            // With one leg there is no second part, so its date is locked; going back to two legs
            // unlocks it.
            m_dialog->SpinEdit2->setValue(1);
            QVERIFY(!m_dialog->DateTimePicker2->isEnabled());
            m_dialog->SpinEdit2->setValue(2);
            QVERIFY(m_dialog->DateTimePicker2->isEnabled());
            // The second part follows the first round and the spacing.
            m_dialog->SpinEdit1->setValue(3);
            QCOMPARE(m_dialog->DateTimePicker2->date(), QDate(2026, 8, 10));
            m_dialog->DateTimePicker1->setDate(QDate(2026, 9, 5));
            QCOMPARE(m_dialog->DateTimePicker2->date(), QDate(2026, 9, 14));
            QCOMPARE(m_dialog->SpinEdit1->maximum(), 28);
            QCOMPARE(m_dialog->SpinEdit1->minimum(), 1);
            QCOMPARE(m_dialog->SpinEdit2->minimum(), 1);
            QCOMPARE(m_dialog->SpinEdit2->maximum(), 2);
            // The calendar speaks Slovak whatever the system does.
            QCOMPARE(m_dialog->DateTimePicker1->calendarWidget()->locale().language(), QLocale::Slovak);
            m_dialog->reject();
        }));

    // Shown again, it starts over from the defaults.
    QVERIFY(driveModal<TfRozpis>([&] { m_dialog->exec(); },
                                 [this] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     QCOMPARE(m_dialog->SpinEdit1->value(), 7);
                                     QCOMPARE(m_dialog->DateTimePicker1->date(), QDate(2026, 8, 1));
                                     QCOMPARE(m_dialog->DateTimePicker2->date(), QDate(2026, 8, 22));
                                     m_dialog->reject();
                                 }));
}

void TestRozpis::keyboard()
{
    const qint64 c = league(QStringLiteral("Liga"), 3);
    // Starts as -1, which is neither Rejected (0) nor Accepted (1), so the later comparison proves
    // that exec() really returned a result.
    int result = -1;
    QVERIFY(driveModal<TfRozpis>(
        [&] { result = m_dialog->exec(); },
        [this] {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog));
            // Enter moves on through every field up to the buttons.
            const QList<QWidget*> order = {
                m_dialog->DateTimePicker1, m_dialog->SpinEdit1, m_dialog->SpinEdit2,
                m_dialog->DateTimePicker2, m_dialog->CHB1,      m_dialog->BitBtn1};
            // Stops one short of the end: five Enters lead from the first date to BitBtn1. A sixth
            // would press the button and raise the question.
            for (qsizetype i = 0; i + 1 < order.size(); ++i) {
                QVERIFY2(order[i]->hasFocus(), order[i]->objectName().toLatin1());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QVERIFY(m_dialog->BitBtn1->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QVERIFY(m_dialog->CHB1->hasFocus());
            QVERIFY(m_dialog->CHB1->isChecked()); // Enter moved on, it did not tick the box
            // Esc neither closes the window nor writes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(m_dialog->isVisible());
            // No question may have been asked so far, neither by the Enters nor by Esc.
            QCOMPARE(MessageBox::count(), 0);
            QTest::mouseClick(m_dialog->BitBtn2, Qt::LeftButton);
            QVERIFY(!m_dialog->isVisible());
        }));
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(matchCount(c), 0);
}

void TestRozpis::previewNoThenYes()
{
    const qint64 c = league(QStringLiteral("Liga"), 5);
    // A fixed seed makes the draw the same on each run. The checks for this competition still look
    // only at counts, dates and empty scores, not at who meets whom.
    m_dialog->setSeed(7);
    int result = -1;
    QVERIFY(driveModal<TfRozpis>([&] { result = m_dialog->exec(); },
                                 [this, c] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     // Five teams, two legs: five rounds a part, the second from 5 September
                                     // to 3 October.
                                     const QString question =
                                         QStringLiteral("Vytvoriť 20 zápasov v 10 kolách (od %1 do %2) ?")
                                             .arg(ShortDateText(QDate(2026, 8, 1)),
                                                  ShortDateText(QDate(2026, 10, 3)));
                                     // The answer has to be set before the click, because the
                                     // question is asked and answered while the click is being
                                     // handled.
                                     MessageBox::setNextAnswer(MessageBox::No);
                                     QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                     QCOMPARE(MessageBox::lastText(), question);
                                     // No returns to the open window with nothing written, so the
                                     // user can change the fields and try again.
                                     QVERIFY(m_dialog->isVisible());
                                     QCOMPARE(matchCount(c), 0);

                                     // Enter on the default button asks the same, and Áno writes.
                                     MessageBox::setNextAnswer(MessageBox::Yes);
                                     m_dialog->BitBtn1->setFocus();
                                     QTest::keyClick(m_dialog->BitBtn1, Qt::Key_Return);
                                     QCOMPARE(MessageBox::lastText(), question);
                                     // Counts both questions, the refused and the accepted one.
                                     // The success message goes through DlgOK instead and does not
                                     // add to this number.
                                     QCOMPARE(MessageBox::count(), 2);
                                     QVERIFY(!m_dialog->isVisible());
                                 }));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(matchCount(c), 20);
    QCOMPARE(DlgOK->message(), QStringLiteral("Vytvorených 20 zápasov v 10 kolách"));
    // New fixtures must have NULL goals, not 0. Zeros would make them look like goalless draws
    // already played, and road() relies on the table leaving them out.
    QCOMPARE(
        EditorFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = ? AND "
                                             "HOME_GOAL IS NULL AND AWAY_GOAL IS NULL AND KONTUMACIA = 0"),
                              {c})
            .toInt(),
        20);
    // One leg, without the draw: the order of the keys, the second date left out.
    const qint64 d = league(QStringLiteral("Druhá"), 4);
    result = -1;
    QVERIFY(driveModal<TfRozpis>(
        [&] { result = m_dialog->exec(); },
        [this] {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog));
            // One leg for four teams is 6 matches in 3 rounds, on 1, 8 and 15 August. The second
            // date of 2 August lies before the last of them, so the question appearing at all
            // shows that the date was ignored.
            m_dialog->SpinEdit2->setValue(1);
            m_dialog->DateTimePicker2->setDate(QDate(2026, 8, 2)); // would be too early, but is not used
            m_dialog->CHB1->setChecked(false);
            MessageBox::setNextAnswer(MessageBox::Yes);
            QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
            QCOMPARE(MessageBox::lastText(),
                     QStringLiteral("Vytvoriť 6 zápasov v 3 kolách (od %1 do %2) ?")
                         .arg(ShortDateText(QDate(2026, 8, 1)), ShortDateText(QDate(2026, 8, 15))));
            QVERIFY(!m_dialog->isVisible());
        }));
    QCOMPARE(result, int(QDialog::Accepted));
    Query q(dm->ADOConnection1);
    const QList<qint64> members = Fixtures::competitionMembers(q, d);
    // bergerRounds() gives positions in the member list, not team keys, so the position is looked
    // up in members. Without the draw, the row with the lowest ID must have the home team of the
    // first pairing of the first round.
    QCOMPARE(
        EditorFixture::scalar(QStringLiteral("SELECT HOME FROM VYSLEDKY WHERE ID_SUTAZ = ? ORDER BY ID"), {d})
            .toLongLong(),
        members[Fixtures::bergerRounds(4).first().first().home]);
}

void TestRozpis::secondPartTooEarly()
{
    const qint64 c = league(QStringLiteral("Liga"), 6);
    QVERIFY(driveModal<TfRozpis>([&] { m_dialog->exec(); },
                                 [this] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     // Six teams: the first part's last round on 29 August.
                                     m_dialog->DateTimePicker2->setDate(QDate(2026, 8, 29));
                                     MessageBox::setNextAnswer(MessageBox::Ok);
                                     QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                     QCOMPARE(MessageBox::count(), 1);
                                     QCOMPARE(MessageBox::lastText(),
                                              Fixtures::secondPartTooEarlyText(QDate(2026, 8, 29)));
                                     QVERIFY(m_dialog->isVisible());
                                     // After the refusal the focus goes to the date at fault,
                                     // ready to be corrected.
                                     QVERIFY(m_dialog->DateTimePicker2->hasFocus());
                                     m_dialog->reject();
                                 }));
    QCOMPARE(matchCount(c), 0);
}

void TestRozpis::refusedBeforeOpening_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<bool>("withMatch");
    QTest::addColumn<QString>("message");
    // The value -1 means that no competition is created or activated at all, unlike 0, which would
    // create one without teams. This row therefore needs no competition to be active once init()
    // has run.
    QTest::newRow("no active competition") << -1 << false << Fixtures::noCompetitionText();
    QTest::newRow("one member") << 1 << false << Fixtures::tooFewMembersText();
    QTest::newRow("already has matches")
        << 4 << true
        << QStringLiteral("Súťaž už má zápasy. Rozpis sa dá vytvoriť len pre "
                          "súťaž bez zápasov.");
}

void TestRozpis::refusedBeforeOpening()
{
    QFETCH(int, teams);
    QFETCH(bool, withMatch);
    QFETCH(QString, message);
    qint64 c = 0;
    if (teams >= 0)
        c = league(QStringLiteral("Liga"), teams);
    if (withMatch) {
        Query q(dm->ADOConnection1);
        const QList<qint64> m = Fixtures::competitionMembers(q, c);
        // The match has no goals, so a fixture not yet played is already enough for the refusal.
        TestFolder::insertMatch(c, QStringLiteral("2026-07-01"), m[0], m[1], QVariant(), QVariant());
    }
    const qint64 before = EditorFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY")).toLongLong();
    // Called directly, without driveModal, because a refusal returns at once and no window opens.
    // If the check were missing, exec() would block here.
    QCOMPARE(m_dialog->exec(), int(QDialog::Rejected));
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastText(), message);
    QCOMPARE(EditorFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY")).toLongLong(), before);
}

void TestRozpis::menuEntry()
{
    // A local object, destroyed at the end of the test and so before cleanup() deletes the window
    // it was lent.
    TfMain main;
    QVERIFY(!main.Rozpis1->isEnabled());
    main.setPlanningWindow(m_dialog);
    QVERIFY(main.Rozpis1->isEnabled());
    const QList<QAction*> entries = main.menuBar()->actions();
    const qsizetype at = entries.indexOf(main.Rozpis1);
    QCOMPARE(main.Rozpis1->text().trimmed(), QStringLiteral("&Rozpis"));
    // value() gives a null pointer for a position out of range, so a missing entry fails the
    // comparison instead of reading outside the list.
    QCOMPARE(entries.value(at - 1), main.Korekcia1);
    QVERIFY(entries.indexOf(main.Nastavenie2) > at);

    // Two teams are the fewest that let the window open; one is refused in refusedBeforeOpening().
    league(QStringLiteral("Liga"), 2);
    QVERIFY(driveModal<TfRozpis>([&] { main.Rozpis1->trigger(); },
                                 [this] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     QTest::mouseClick(m_dialog->BitBtn2, Qt::LeftButton);
                                     QVERIFY(!m_dialog->isVisible());
                                 }));
}

void TestRozpis::road()
{
    // The demo season's winter tournament: four teams, no match yet.
    const TestFolder demo(true); // takes over the data module until the test ends
    const QString name = QStringLiteral("Zimný turnaj 2027");
    const qint64 c =
        EditorFixture::scalar(QStringLiteral("SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV = ?"), {name})
            .toLongLong();
    QVERIFY(c > 0);
    QCOMPARE(matchCount(c), 0);
    activate(c, name);

    TfMain main;
    main.setPlanningWindow(m_dialog);
    QVERIFY(driveModal<TfRozpis>([&] { main.Rozpis1->trigger(); },
                                 [this] {
                                     QVERIFY(QTest::qWaitForWindowActive(m_dialog));
                                     MessageBox::setNextAnswer(MessageBox::Yes);
                                     QTest::mouseClick(m_dialog->BitBtn1, Qt::LeftButton);
                                     QVERIFY(!m_dialog->isVisible());
                                 }));
    // Four teams make 6 pairs, and the default of two legs doubles them to 12.
    QCOMPARE(matchCount(c), 12);

    // The match list shows the fixtures with empty scores.
    BrowseGrid = new TBrowseGrid;
    fPriOprZapas = new TfPriOprZapas(BrowseGrid);
    setRecordEditor(BrowseList::Matches, fPriOprZapas);
    // Runs on a failed check too, since QVERIFY and QCOMPARE leave the function early. Without it
    // the grid would outlive the demo data and stay behind in the global pointer.
    auto cleanupWindows = qScopeGuard([] {
        delete BrowseGrid;
        BrowseGrid = nullptr;
    });
    // The mode must be set before show(), which fills Work1 with the list it names.
    BrowseMode = BrowseList::Matches;
    BrowseGrid->show();
    QCOMPARE(dm->Work1.recordCount(), 12);
    const int score = dm->Work1.fieldIndex(QStringLiteral("SKORE"));
    for (int row = 0; row < 12; ++row)
        QCOMPARE(dm->Work1.displayText(row, score), QString());
    QCOMPARE(dm->Work1.asDateTime(QStringLiteral("DATUM")).date(), QDate(2026, 8, 1));

    // Two results typed into the match editor on two fixtures.
    QHash<QString, QList<int>> expected; // name: matches, goals for, goals against, points
    const QList<std::pair<int, int>> results = {{3, 1}, {2, 2}};
    for (int i = 0; i < 2; ++i) {
        // Moves to record numbers 0 and 5, two different fixtures. Button2 then opens the editor
        // on the current record.
        dm->Work1.setRecNo(i * 5);
        const QString home = dm->Work1.asString(QStringLiteral("DOMACI"));
        const QString away = dm->Work1.asString(QStringLiteral("HOSTIA"));
        const auto [hg, ag] = results[i];
        // The scores are captured as hg = hg because a structured binding cannot be captured by
        // its plain name before C++20.
        QVERIFY(driveModal<TfPriOprZapas>([&] { QTest::mouseClick(BrowseGrid->Button2, Qt::LeftButton); },
                                          [hg = hg, ag = ag] {
                                              QVERIFY(QTest::qWaitForWindowActive(fPriOprZapas));
                                              // An empty score is offered as 0 in the editor,
                                              // although the list shows it as blank.
                                              QCOMPARE(fPriOprZapas->PB1->value(), 0);
                                              fPriOprZapas->PB1->setText(QString::number(hg));
                                              fPriOprZapas->PB2->setText(QString::number(ag));
                                              QTest::mouseClick(fPriOprZapas->BitBtn1, Qt::LeftButton);
                                              QVERIFY(!fPriOprZapas->isVisible());
                                          }));
        QCOMPARE(dm->Work1.asString(QStringLiteral("SKORE")), QStringLiteral("%1 : %2").arg(hg).arg(ag));
        // Books the match once from each side, with the goals swapped for the away team. For 3 : 1
        // the home team gets 1, 3, 1, 3 and the away team 1, 1, 3, 0; for 2 : 2 both get 1, 2, 2,
        // 1. A team that plays in both matches has its figures added up.
        for (const auto& [team, f, a] : {std::tuple{home, hg, ag}, std::tuple{away, ag, hg}}) {
            // operator[] creates an empty list for a team not seen before, which is then filled
            // with zeros so the indexes below exist.
            QList<int>& e = expected[team];
            if (e.isEmpty())
                e = {0, 0, 0, 0};
            e[0] += 1;
            e[1] += f;
            e[2] += a;
            e[3] += f > a ? 3 : (f == a ? 1 : 0);
        }
    }
    BrowseGrid->hide();
    // Typing a result must change the existing fixture, not add another match.
    QCOMPARE(matchCount(c), 12);

    // The table: every member, and only the two results counted.
    Query members(dm->ADOConnection1);
    // Uses the default Scoring, which has to agree with the 3, 1 and 0 points counted by hand
    // above.
    const Standings table = openedTable(LeagueStore(members), Scope{int(c)}, Scoring{}, kOverall);
    QCOMPARE(table.muzstva.size(), 4);
    for (const Tmuzstva& t : table.muzstva) {
        // Teams without a typed result are expected to have zeros, so any of the ten unplayed
        // fixtures counted by mistake would show up here.
        const QList<int> e = expected.value(t.nazov, {0, 0, 0, 0});
        QCOMPARE(QList<int>(
                     {int(t.zapasy), int(t.strelene), int(t.obdrzane), int(Standings::points(t, kOverall))}),
                 e);
    }
}

// Creates the QApplication that the widgets need and runs the slots. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRozpis)
#include "test_planning_window.moc"
