// `ligovka-admin table|results|schedule` with --format and --output: the same outputs as the
// window, written whole or not at all; every command of the outputs table.
#include "core/publish/FragmentRenderer.h"
#include "core/publish/OutputTable.h"
#include "core/publish/Outputs.h"
#include "core/publish/PageRenderer.h"
#include "core/table/HtmlFragment.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/PublishFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args);
}

// A file that cannot be opened reads as empty, so a missing output fails the comparisons below
// instead of passing unnoticed.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestToolsPublish : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder.reset(new TestFolder);
        m_league.reset(new SmallLeague);
    }
    void cleanup()
    {
        // The league goes first: it was made inside the folder's database, so the two are released
        // in reverse order.
        m_league.reset();
        m_folder.reset();
    }

    void formats_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("what");
        QTest::newRow("table") << QStringList{"table", "--view", "away"} << int(Output::TableAway);
        QTest::newRow("results") << QStringList{"results", "--date", "2026-08-01"} << int(Output::Results);
        QTest::newRow("schedule") << QStringList{"schedule"} << int(Output::Schedule);
    }
    void formats()
    {
        QFETCH(QStringList, args);
        QFETCH(int, what);
        const Publication p =
            loadPublication(LeagueStore(dm->Work1), Scope{int(m_league->competition)}, SmallLeague::name(),
                            Output(what), QDate(2026, 8, 1), readScoring(ProgramFolder));
        // The name as typed differs in case: the title keeps the stored one.
        args << "--competition"
             << "OKRESNÁ liga"
             << "--folder" << m_folder->path();

        ProgramRun r = admin(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, crlfUtf8(htmlFragment(p)));
        QVERIFY2(r.errText().isEmpty(), qPrintable(r.errText()));

        const QString page = m_folder->file(QStringLiteral("vystup.html"));
        r = admin(args + QStringList{"--format", "page", "--output", page});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(readAll(page), crlfUtf8(standalonePage(p.title(), htmlFragment(p))));

        const QString pdf = m_folder->file(QStringLiteral("vystup.pdf"));
        r = admin(args + QStringList{"--format", "pdf", "--output", pdf});
        QCOMPARE(r.exitCode, 0);
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        const QStringList pages = pdfPages(bytes);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().contains(SmallLeague::name() + QLatin1Char('\n') + p.what),
                 qPrintable(pages.first()));
        QVERIFY(pages.first().contains(QStringLiteral("Strana 1 z 1")));
        // Nothing but the file is left in the folder.
        QCOMPARE(QDir(m_folder->path()).entryList(QStringList{"vystup*"}, QDir::Files),
                 (QStringList{"vystup.html", "vystup.pdf"}));
    }

    // Each output its entry gives a command of its own is that command's fragment, with the
    // choices the entry asks for and no other.
    void commandsOfTheOutputsTable()
    {
        int commands = 0;
        for (const OutputEntry& o : outputTable()) {
            if (!o.command)
                continue;
            ++commands;
            const QString command = QString::fromUtf8(o.command);
            const ProgramRun help = admin({command, "--help"});
            QCOMPARE(help.exitCode, 0);
            QVERIFY2(help.outText().contains(QString::fromUtf8(o.description)), o.command);
            QCOMPARE(help.outText().contains(QStringLiteral("--date")), o.forDay);
            QCOMPARE(help.outText().contains(QStringLiteral("--team")), o.forTeam);

            QStringList args{command, "--competition", SmallLeague::name(), "--folder", m_folder->path()};
            if (o.forDay)
                args << "--date"
                     << "2026-08-08";
            if (o.forTeam)
                args << "--team"
                     << "šk čierna";
            const ProgramRun r = admin(args);
            QVERIFY2(r.errText().isEmpty(), qPrintable(r.errText()));
            QCOMPARE(r.exitCode, 0);
            const Publication p = loadPublication(LeagueStore(dm->Work1), Scope{int(m_league->competition)},
                                                  SmallLeague::name(), o.what, QDate(2026, 8, 8),
                                                  readScoring(ProgramFolder), nullptr, m_league->teams.at(2));
            QCOMPARE(r.out, crlfUtf8(htmlFragment(p)));
        }
        QVERIFY(commands > 0);
    }

    // Exit code 1 is for requests the data or the disk cannot satisfy, 2 for a wrong command line.
    // The messages may be fragments, since refusals() only looks for them within the error text.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("date without a match")
            << QStringList{"results", "--date", "2026-08-02"} << 1
            << "Dňa 2. 8. 2026 sa v súťaži Okresná liga nehrá žiadny zápas.";
        QTest::newRow("unknown competition") << QStringList{"schedule", "--competition", "Krajská liga"} << 1
                                             << "Súťaž „Krajská liga“ neexistuje.";
        // The folder does not exist, so the file cannot be made. The next row repeats this for the
        // PDF, which is written from other content.
        QTest::newRow("output not writable")
            << QStringList{"schedule", "--output", "/nonexistent/rozpis.html"} << 1
            << "Súbor /nonexistent/rozpis.html sa nepodarilo zapísať.";
        QTest::newRow("pdf not writable")
            << QStringList{"table", "--format", "pdf", "--output", "/nonexistent/t.pdf"} << 1
            << "Súbor /nonexistent/t.pdf sa nepodarilo zapísať.";
        QTest::newRow("bad date") << QStringList{"results", "--date", "1.8.2026"} << 2
                                  << "Neplatný dátum 1.8.2026";
        QTest::newRow("no date") << QStringList{"results"} << 2 << "--date";
        QTest::newRow("unknown format") << QStringList{"schedule", "--format", "docx"} << 2 << "docx";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Filled in only where the row gives none, so the row with an unknown competition keeps
        // its own name.
        if (!args.contains(QStringLiteral("--competition")))
            args << QStringLiteral("--competition") << SmallLeague::name();
        args << QStringLiteral("--folder") << m_folder->path();
        // Points the output into the listed folder; otherwise a file written despite the refusal
        // would not show in the comparison at the end.
        if (!args.contains(QStringLiteral("--output")))
            args << QStringLiteral("--output") << m_folder->file(QStringLiteral("vysledky.html"));
        // Taken before the run, because the folder already holds the installation's own files.
        const QStringList before = QDir(m_folder->path()).entryList(QDir::Files);
        const ProgramRun r = admin(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        // Qt prints warnings under this name, for example when the runtime directory is not set;
        // the user should read the refusal without them.
        QVERIFY(!r.errText().contains(QStringLiteral("QStandardPaths")));
        // No file, not even a partial one, is left behind.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), before);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<SmallLeague> m_league;
};

QTEST_MAIN(TestToolsPublish)
#include "test_tools_publish.moc"
