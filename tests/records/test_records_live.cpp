// Open windows follow what a second copy of the program saves: the list keeps its record and its
// scroll, the league table and "Výstupy" show the new result, an editor says that its record
// changed or went. Runs on the file and on the server.
#include "core/records/BrowseSql.h"
#include "core/records/ChangeWatcher.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "publish/UVystupy.h"
#include "records/UBrowse.h"
#include "records/UPriOprZapas.h"
#include "table/StringGrid.h"
#include "table/UTabulka.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Edits.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTextBrowser>
#include <QtTest>

namespace {

// The promise is "within a second"; the tests allow half a second more for a busy machine and
// the sanitizers. A window that does not follow never shows the change at all.
constexpr int kWithinMs = 1500;

struct Season
{
    qint64 a = TestFolder::insertTeam(QStringLiteral("Lúčky"));
    qint64 b = TestFolder::insertTeam(QStringLiteral("Čierna"));
    qint64 c = TestFolder::insertTeam(QStringLiteral("Senec"));
    qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b, c});
    QList<qint64> matches;

    // Enough matches from late August on for the list to scroll.
    explicit Season(int count)
    {
        ActiveCompetitionId = int(liga);
        ActiveCompetitionName = QStringLiteral("Liga");
        for (int i = 0; i < count; ++i)
            matches.append(TestFolder::insertMatch(liga, QDate(2026, 8, 20).addDays(i).toString(Qt::ISODate),
                                                   i % 2 ? a : b, c, i % 4, 1));
    }
};

// A second copy of the program on the same records, with its own connection.
struct OtherCopy
{
    Connection c;
    explicit OtherCopy(const TestFolder& f)
    {
        if (const QString why = thrownMessage([&] { openInstallation(c, f.path()); }); !why.isEmpty())
            qFatal("the second copy does not open: %s", qPrintable(why));
    }
};

QString shownKey()
{
    return dm->Work1.asString(QStringLiteral("ID"));
}

} // namespace

class TestRecordsLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listKeepsItsRecordAndScroll();
    void editorSaysItsRecordChanged();
    void tableAndOutputsFollow();
};

void TestRecordsLive::listKeepsItsRecordAndScroll()
{
    EditorFixture f;
    const Season s(60);
    dm->Zmeny.start();
    BrowseMode = BrowseList::Matches;
    TBrowseGrid grid;
    BrowseGrid = &grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(dm->Work1.recordCount(), 60);

    // The user stands on a match in the middle and has scrolled it out of sight.
    const QString key = QString::number(s.matches.at(30));
    positionOnKey(dm->Work1, QStringLiteral("ID"), key);
    QScrollBar* bar = grid.DBGrid1->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QVERIFY(scrolled >= before + 10);
    const int row = dm->Work1.recNo();

    // The other copy is a process of its own: it adds a match dated before all of them, which
    // moves every row down by one.
    QProcess writer;
    writer.start(QStringLiteral(LIGOVKA_TEST_WRITER),
                 {QStringLiteral("inserts"), f.folder.path(), QStringLiteral("1"), QString::number(s.liga),
                  QString::number(s.a), QString::number(s.b)});
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitCode(), 0);
    const QString added = QString::fromLatin1(writer.readAllStandardOutput()).trimmed();

    QTRY_COMPARE_WITH_TIMEOUT(dm->Work1.recordCount(), 61, kWithinMs);
    QCOMPARE(dm->Work1.cellText(0, dm->Work1.fieldIndex(QStringLiteral("ID"))), added);
    QCOMPARE(shownKey(), key); // the same record, now one row further down
    QCOMPARE(dm->Work1.recNo(), row + 1);
    QCOMPARE(grid.DBGrid1->currentIndex().row(), row + 1);
    QCOMPARE(bar->value(), scrolled);

    // Deleted meanwhile: its neighbour becomes current, not the end of the list.
    OtherCopy other(f.folder);
    other.c.execute(QStringLiteral("DELETE FROM VYSLEDKY WHERE ID = ?"), {key.toLongLong()});
    QTRY_COMPARE_WITH_TIMEOUT(dm->Work1.recordCount(), 60, kWithinMs);
    QCOMPARE(dm->Work1.recNo(), row + 1);
    QVERIFY(!dm->Work1.eof());

    // Under an editor, the search or a question the row must not move: the list follows once the
    // window over it closes.
    QDialog over(&grid);
    over.setModal(true);
    over.show();
    bool heard = false;
    const auto link = connect(&dm->Zmeny, &ChangeWatcher::changed, [&] { heard = true; });
    other.c.execute(QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, "
                                   "KONTUMACIA) VALUES (?, '2026-07-01', ?, ?, 1, 0, 0)"),
                    {s.liga, s.a, s.b});
    QTRY_VERIFY_WITH_TIMEOUT(heard, kWithinMs); // the list heard it before this test did
    disconnect(link);
    QCOMPARE(dm->Work1.recordCount(), 60);
    over.close();
    QTRY_COMPARE_WITH_TIMEOUT(dm->Work1.recordCount(), 61, kWithinMs);
    grid.close();
    BrowseGrid = nullptr;
}

void TestRecordsLive::editorSaysItsRecordChanged()
{
    EditorFixture f;
    const Season s(3);
    dm->Zmeny.start();
    const qint64 match = s.matches.at(1);
    IsNewRecord = false;
    EditorFixture::openList(matchesList(s.liga), QStringLiteral("ID"), match);
    CurrentRecordId = QString::number(match);
    TfPriOprZapas w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* note = w.findChild<QLabel*>(QStringLiteral("lblZmena"));
    QVERIFY(note);
    QVERIFY(!note->isVisible());
    w.PB1->setText(QStringLiteral("9")); // typed, not saved yet

    OtherCopy other(f.folder);
    // Another match of the same competition is no news to this editor.
    other.c.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 5, VERZIA = VERZIA + 1 WHERE ID = ?"),
                    {s.matches.at(0)});
    other.c.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 3, VERZIA = VERZIA + 1 WHERE ID = ?"),
                    {match});
    QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), kWithinMs);
    static const QRegularExpression changed(
        QStringLiteral("^Záznam medzitým zmenil\\(a\\) (.+) o \\d\\d:\\d\\d\\.$"));
    const auto m = changed.match(note->text());
    QVERIFY2(m.hasMatch(), qPrintable(note->text()));
    QCOMPARE(m.captured(1), other.c.userName());
    QCOMPARE(w.PB1->text(), QStringLiteral("9"));

    // Loaded again on the save's question, the editor holds what is stored: the note goes.
    f.unansweredBox.stop();
    QVERIFY(driveModal<QMessageBox>([&w] { w.BitBtn1Click(); },
                                    [&f](QMessageBox* box) {
                                        f.unansweredBox.start();
                                        for (QAbstractButton* b : box->buttons()) {
                                            if (b->text() == QStringLiteral("&Načítať znova"))
                                                b->click();
                                        }
                                    }));
    QCOMPARE(w.PB1->text(), QStringLiteral("3"));
    QVERIFY(!note->isVisible());
    w.PB1->setText(QStringLiteral("9"));

    other.c.execute(QStringLiteral("DELETE FROM VYSLEDKY WHERE ID = ?"), {match});
    QTRY_VERIFY_WITH_TIMEOUT(note->text().startsWith(QStringLiteral("Záznam medzitým zmazal(a) ")),
                             kWithinMs);
    QCOMPARE(w.PB1->text(), QStringLiteral("9"));

    // Opened anew, the editor starts without the note; for a new record there is nothing to follow.
    w.hide();
    IsNewRecord = true;
    w.show();
    QVERIFY(!note->isVisible());
    w.close();
}

void TestRecordsLive::tableAndOutputsFollow()
{
    EditorFixture f;
    const Season s(2); // Senec beat Čierna 1 : 0 and drew 1 : 1 with Lúčky: 4 points
    dm->Zmeny.start();
    OtherCopy other(f.folder);
    const auto pointsOf = [](const TfTabulka& table, const QString& team) {
        for (int row = 1; row < table.SG->rowCount(); ++row) {
            if (table.SG->cell(1, row) == team)
                return table.SG->cell(7, row);
        }
        return QString();
    };
    {
        TfTabulka table;
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(pointsOf(table, QStringLiteral("Senec")), QStringLiteral("4"));
        // Senec wins a third match 7 : 0.
        other.c.execute(
            QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, "
                           "KONTUMACIA) VALUES (?, '2026-09-30', ?, ?, 7, 0, 0)"),
            {s.liga, s.c, s.a});
        QTRY_COMPARE_WITH_TIMEOUT(pointsOf(table, QStringLiteral("Senec")), QStringLiteral("7"), kWithinMs);
        table.close();
    }
    TfVystupy outputs;
    outputs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outputs));
    QVERIFY(outputs.Preview1->toPlainText().contains(QStringLiteral("Senec")));
    // A team's new name is part of the table published.
    other.c.execute(QStringLiteral("UPDATE MUZSTVA SET NAZOV = 'Pohárový Senec', VERZIA = VERZIA + 1 "
                                   "WHERE ID_MUZSTVO = ?"),
                    {s.c});
    QTRY_VERIFY_WITH_TIMEOUT(outputs.Preview1->toPlainText().contains(QStringLiteral("Pohárový Senec")),
                             kWithinMs);
    outputs.close();
}

QTEST_MAIN(TestRecordsLive)
#include "test_records_live.moc"
