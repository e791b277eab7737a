// `ligovka-admin history` prints what the store recorded, filtered by competition and day.
#include "core/records/EditorData.h"
#include "core/store/Database.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QtTest>

namespace {

ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args);
}

} // namespace

class TestToolsHistory : public QObject
{
    Q_OBJECT
private slots:
    void printsTheChanges()
    {
        TestFolder f;
        const qint64 a = TestFolder::insertTeam(QStringLiteral("Lúčky"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("Čierna"));
        const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Krajská liga"), {a, b});
        TestFolder::insertCompetition(QStringLiteral("Pohár"), {a});
        const qint64 match = TestFolder::insertMatch(liga, QStringLiteral("2026-08-02"), a, b, 1, 0);
        QVERIFY(EditorData::updateMatch(dm->Work2, match,
                                        EditorData::Match{QDate(2026, 8, 2), a, b, 2, 0, false}, 1)
                    .saved());
        const QString me = dm->ADOConnection1.userName();

        const ProgramRun all = admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path()});
        QCOMPARE(all.exitCode, 0);
        QStringList lines = all.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("Kedy\tKto\tZáznam\tZmena\tHodnoty"));
        // Two teams, two competitions with three members, the match added and changed.
        QCOMPARE(lines.size(), 1 + 2 + 2 + 3 + 2);
        const QStringList last = lines.last().split(QLatin1Char('\t'));
        QCOMPARE(last.value(1), me);
        QCOMPARE(last.value(2), QStringLiteral("zápas %1").arg(match));
        QCOMPARE(last.value(3), QStringLiteral("zmena"));
        QCOMPARE(last.value(4), QStringLiteral("góly domácich: 1 → 2"));

        const ProgramRun one = admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path(),
                                      QStringLiteral("--competition"), QStringLiteral("krajská LIGA")});
        QCOMPARE(one.exitCode, 0);
        lines = one.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 1 + 2 + 2); // the competition, its members, its match twice

        const ProgramRun later =
            admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path(), QStringLiteral("--since"),
                   QDate::currentDate().addDays(1).toString(Qt::ISODate)});
        QCOMPARE(later.exitCode, 0);
        QCOMPARE(later.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);

        const ProgramRun wrong = admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path(),
                                        QStringLiteral("--since"), QStringLiteral("včera")});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY(wrong.errText().contains(QStringLiteral("RRRR-MM-DD")));
    }
};

QTEST_GUILESS_MAIN(TestToolsHistory)
#include "test_tools_history.moc"
