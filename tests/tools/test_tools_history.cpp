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
    // The changes are made in this process through the store and then read by the tool in another,
    // so the history has to be in the folder's database and not in memory.
    void printsTheChanges()
    {
        TestFolder f;
        const qint64 a = TestFolder::insertTeam(QStringLiteral("Lúčky"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("Čierna"));
        const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Krajská liga"), {a, b});
        // Shares a team with the league, so the filtered run below must go by competition: this
        // one's own record and its membership have to stay out.
        TestFolder::insertCompetition(QStringLiteral("Pohár"), {a});
        const qint64 match = TestFolder::insertMatch(liga, QStringLiteral("2026-08-02"), a, b, 1, 0);
        // Only the home goals differ from the match as inserted, 1 against 2, so the record should
        // list that value alone. As the last change made, it is also expected on the last line.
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

        // Typed in other letter case than stored, and still found.
        const ProgramRun one = admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path(),
                                      QStringLiteral("--competition"), QStringLiteral("krajská LIGA")});
        QCOMPARE(one.exitCode, 0);
        lines = one.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // With the heading that makes six lines. The records of adding the two teams drop out
        // although both are members.
        QCOMPARE(lines.size(), 1 + 1 + 2 + 2); // the competition, its members, its match twice

        // Tomorrow as the first day leaves nothing to print but the heading, and an empty history
        // still ends with exit code 0.
        const ProgramRun later =
            admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path(), QStringLiteral("--since"),
                   QDate::currentDate().addDays(1).toString(Qt::ISODate)});
        QCOMPARE(later.exitCode, 0);
        QCOMPARE(later.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);

        // A word that is no date is an error of the command line, hence 2, and the message shows
        // the form expected.
        const ProgramRun wrong = admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path(),
                                        QStringLiteral("--since"), QStringLiteral("včera")});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY(wrong.errText().contains(QStringLiteral("RRRR-MM-DD")));
    }

    // A name that came into the records with an escape sequence, a direction override or a line
    // break prints as visible marks: the terminal is neither cleared, retitled nor misled.
    void printsNoTerminalCodes()
    {
        TestFolder f;
        TestFolder::insertTeam(
            QStringLiteral("\x1b]0;titul\x07Zlý\x1b[2J\u009b31m\u202Eknaht\nďalej\tstĺpec\x7f"));
        const ProgramRun all = admin({QStringLiteral("history"), QStringLiteral("--folder"), f.path()});
        QCOMPARE(all.exitCode, 0);
        const QString text = all.outText();
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.last().count(QLatin1Char('\t')), 4);
        QVERIFY2(lines.last().contains(QStringLiteral("Zlý\uFFFD[2J")), qPrintable(lines.last()));
        for (const QChar ch : text) {
            const bool layout = ch == QLatin1Char('\n') || ch == QLatin1Char('\t');
            QVERIFY2(layout ||
                         (ch.category() != QChar::Other_Control && ch.category() != QChar::Other_Format),
                     qPrintable(QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'))));
        }
    }
};

QTEST_GUILESS_MAIN(TestToolsHistory)
#include "test_tools_history.moc"
