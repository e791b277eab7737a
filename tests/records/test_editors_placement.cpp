// The editors open in the middle of the desktop, each time, at their final size.
#include "records/UOprKorekcia.h"
#include "records/UPriOprMuzstvo.h"
#include "records/UPriOprSutaz.h"
#include "records/UPriOprZapas.h"
#include "tests/common/EditorFixture.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QScreen>
#include <QtTest>

// Checks that a record editor opens centred and wide enough on each showing, not just the first.
// Each data row picks one editor by a number. The test stores two teams, a competition and a
// match, opens the list that goes with that editor, then shows and hides the same dialog object
// three times with different record globals.
class TestEditorsPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void centredEveryTime_data();
    void centredEveryTime();
};

void TestEditorsPlacement::centredEveryTime_data()
{
    // The column name and type must match the QFETCH in the test body. The number selects the
    // editor there, and 4 lands in the default branch.
    QTest::addColumn<int>("mode");
    QTest::newRow("team") << 1;
    QTest::newRow("competition") << 2;
    QTest::newRow("match") << 3;
    QTest::newRow("deduction") << 4;
}

void TestEditorsPlacement::centredEveryTime()
{
    QFETCH(int, mode);
    EditorFixture f;
    const qint64 a = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("Senec"));
    const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), {a, b});
    const qint64 match = TestFolder::insertMatch(liga, QStringLiteral("2026-08-23"), a, b, 2, 1);
    ActiveCompetitionId = int(liga);

    // Declared after the fixture, so the dialog is destroyed first, while the fixture still
    // exists.
    std::unique_ptr<QDialog> editor;
    switch (mode) {
    case 1:
        EditorFixture::openList(teamsList(), QStringLiteral("ID_MUZSTVO"), a);
        editor = std::make_unique<TfPriOprMuzstvo>();
        break;
    case 2:
        EditorFixture::openList(competitionsList(), QStringLiteral("ID_SUTAZ"), liga);
        editor = std::make_unique<TfPriOprSutaz>();
        break;
    case 3:
        EditorFixture::openList(matchesList(liga), QStringLiteral("ID"), match);
        editor = std::make_unique<TfPriOprZapas>();
        break;
    default:
        EditorFixture::openList(correctionsList(liga), QStringLiteral("ID_MUZSTVO"), a);
        editor = std::make_unique<TfKorekcia>();
        break;
    }
    // The available geometry leaves out space reserved by panels or a task bar, so this centre can
    // differ from that of the full screen.
    const QPoint desktopCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Adding, changing, and adding again after the window was moved away.
    for (bool isNew : {true, false, true}) {
        IsNewRecord = isNew && mode != 4; // a deduction is only ever changed
        CurrentRecordId = isNew ? QStringLiteral("0")
                                : QString::number(mode == 3   ? match
                                                  : mode == 2 ? liga
                                                              : a);
        // Puts the window in the corner first, so a centred result can't be left over from the
        // previous pass.
        editor->move(0, 0);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QVERIFY(editor->width() >= editor->minimumSizeHint().width());
        // Retries because a window system may apply the position after the window is exposed. Two
        // pixels of total deviation allow for integer rounding: an offset of 1,1 passes, 2,1 does
        // not.
        QTRY_VERIFY2((editor->frameGeometry().center() - desktopCentre).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(editor->x())
                                    .arg(editor->y())
                                    .arg(editor->width())
                                    .arg(editor->height())));
        editor->hide();
    }
}

QTEST_MAIN(TestEditorsPlacement)
#include "test_editors_placement.moc"
