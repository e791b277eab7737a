/*
 * Fills the test database with competitions to publish, and turns a PDF back into pages of text
 * for the checks. The inserts go through TestFolder into the shared dm, so a TestFolder with an
 * open database must exist first. pdfPages hands its bytes to pdfFilePages by way of a temporary
 * file.
 */
#include "tests/common/PublishFixture.h"

#include "core/store/Database.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

SmallLeague::SmallLeague()
{
    for (const char* n : {"FK Lúčky", "Kováči & <Synovia> \"B\"", "ŠK Čierna", "TJ\tRáztoka\x01"})
        teams.append(TestFolder::insertTeam(QString::fromUtf8(n)));
    competition = TestFolder::insertCompetition(name(), teams);
    TestFolder::insertMatch(competition, QStringLiteral("2026-08-01"), teams[0], teams[1], 2, 1);
    TestFolder::insertMatch(competition, QStringLiteral("2026-08-01"), teams[2], teams[3], 3, 0, true);
    TestFolder::insertMatch(competition, QStringLiteral("2026-08-08"), teams[3], teams[0], QVariant(),
                            QVariant());
    TestFolder::insertMatch(competition, QStringLiteral("2026-08-08"), teams[1], teams[2], 1, 1);
}

qint64 insertDoubleRoundRobin(const QString& name, int teams)
{
    Transaction transaction(dm->ADOConnection1);
    QList<qint64> ids;
    for (int i = 1; i <= teams; ++i)
        ids.append(TestFolder::insertTeam(QStringLiteral("Mužstvo %1").arg(i, 2, 10, QLatin1Char('0'))));
    const qint64 competition = TestFolder::insertCompetition(name, ids);
    // The circle method: the first team stays, the others turn by one place each round.
    QList<qint64> ring = ids;
    // Needs an even number of teams, as position i meets position teams-1-i. Four teams give 3
    // rounds a leg, so 6 match days.
    const int rounds = teams - 1;
    QDate date(2026, 8, 1);
    for (int leg = 0; leg < 2; ++leg) {
        for (int r = 0; r < rounds; ++r) {
            for (int i = 0; i < teams / 2; ++i) {
                qint64 home = ring.at(i);
                qint64 away = ring.at(teams - 1 - i);
                // The second leg reverses the sides of the first. Odd rounds turn the fixed team's
                // pair round, so it does not spend a whole leg at home.
                if ((leg == 1) != (r % 2 == 1 && i == 0))
                    std::swap(home, away);
                TestFolder::insertMatch(competition, date.toString(Qt::ISODate), home, away, QVariant(),
                                        QVariant());
            }
            // After teams-1 turns the ring is back in its first order (1234, 1423, 1342, 1234), so
            // the second leg meets the same pairs.
            ring.insert(1, ring.takeLast());
            date = date.addDays(7);
        }
    }
    transaction.commit();
    return competition;
}

QStringList pdfFilePages(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // QVERIFY2 returns without a value, so it needs a void lambda; it leaves just that lambda,
    // hence the plain check below.
    [&] { QVERIFY2(!tool.isEmpty(), "pdftotext (Debian poppler-utils) is missing"); }();
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    const bool finished = p.waitForFinished(60000);
    [&] { QVERIFY2(finished && p.exitCode() == 0, p.readAllStandardError().constData()); }();
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // The form feed after the last page leaves an empty piece at the end, which is not a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList pdfPages(const QByteArray& pdf)
{
    QTemporaryFile file;
    [&] { QVERIFY(file.open()); }();
    file.write(pdf);
    // Closing writes out the buffered bytes before pdftotext opens the file by name.
    file.close();
    return pdfFilePages(file.fileName());
}
