// ligovka-admin chart, crosstable, form and team on a real season.
#include "core/table/Standings.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QImage>
#include <QtTest>

namespace {

ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args);
}

// A file that cannot be opened gives no bytes, so a command that wrote nothing fails the
// comparison that follows and not the reading.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Runs the command-line program as a separate process on one season, loaded once and shared by the
// tests. They judge it by its exit code, its two output streams and the files it writes. Output
// files get different names in the shared folder, so no test reads what another one left.
class TestChartsAdmin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_folder.reset(new TestFolder);
        const QString path = QStringLiteral(LIGOVKA_SEASONS "/premier-league-2023-24.csv");
        // The numbers are points deducted from the two clubs. They enter the final table, and
        // Everton's 8 returns as "-8" on the team card.
        m_season = SeasonCsv::load(path, {{"Everton FC", 8}, {"Nottingham Forest FC", 4}},
                                   QStringLiteral("Premier League"));
        // When initTestCase() fails, Qt Test skips the remaining tests, so a season that does not
        // load is reported once, with its path.
        QVERIFY2(!m_season.lines.isEmpty(), qPrintable(path + QStringLiteral(" does not read")));
    }
    void cleanupTestCase() { m_folder.reset(); }

    // The data behind the chart: every matchday and team, the last day the final table.
    void chartCsv()
    {
        const QString file = m_folder->file(QStringLiteral("poradie.csv"));
        // The season was loaded as "Premier League"; the lower-case name here checks that the case
        // of letters does not matter.
        const ProgramRun r = admin({"chart", "--folder", m_folder->path(), "--competition", "premier league",
                                    "--what", "points", "--output", file});
        QCOMPARE(r.errText(), QString());
        QCOMPARE(r.exitCode, 0);
        // The file uses CR LF. Skipping empty parts drops the piece after the last line end, which
        // would spoil the count of rows.
        const QStringList lines =
            QString::fromUtf8(readAll(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("date,team,position,points"));
        // After the header there is a row for each of the 20 teams on each matchday, so a team
        // left out on some day breaks the division.
        QCOMPARE((lines.size() - 1) % 20, 0);
        QVERIFY(
            QRegularExpression(QStringLiteral(R"(^\d{4}-\d{2}-\d{2},)")).match(lines.value(1)).hasMatch());
        // The expected table is computed in this process from the same database, and the last 20
        // lines of the file must match it in order. The line at index i carries position i + 1.
        const Standings final = TableFixture::opened(m_season.competition);
        const QStringList last = lines.mid(lines.size() - 20);
        for (int i = 0; i < 20; ++i) {
            const Tmuzstva& row = final.muzstva.at(i);
            QCOMPARE(last.at(i), QStringLiteral("2024-05-19,%1,%2,%3")
                                     .arg(row.nazov)
                                     .arg(i + 1)
                                     .arg(Standings::points(row, kOverall)));
        }
    }

    void chartPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("starts");
        // The picture kinds are told apart by their first bytes. The hex escape ends before the
        // letter P, which is not a hex digit, so the first byte is 0x89.
        QTest::newRow("png") << "graf.png" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "graf.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "graf.pdf" << QByteArray("%PDF");
    }

    void chartPictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, starts);
        const QString file = m_folder->file(name);
        const ProgramRun r =
            admin({"chart", "--folder", m_folder->path(), "--competition", "Premier League", "--what",
                   "positions", "--output", file, "--width", "800", "--height", "500"});
        QCOMPARE(r.errText(), QString());
        QCOMPARE(r.exitCode, 0);
        const QByteArray bytes = readAll(file);
        QVERIFY(bytes.startsWith(starts));
        // The size can be read back from the PNG by decoding it, which also proves the picture
        // whole and not just its first bytes.
        if (name.endsWith(QStringLiteral(".png")))
            QCOMPARE(QImage::fromData(bytes).size(), QSize(800, 500));
        // The club's name can be found in the SVG only if labels are stored as text and not as
        // outlines.
        if (name.endsWith(QStringLiteral(".svg")))
            QVERIFY(bytes.contains("Manchester City FC"));
    }

    void publications_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("contains");
        QTest::newRow("cross-table") << QStringList{"crosstable"}
                                     << QStringList{"Domáci \\ Hostia", "1. Manchester City FC", ">4 : 1<"};
        // The angle brackets tie the score to the full content of an element, so a longer text
        // that includes it does not match.
        QTest::newRow("form") << QStringList{"form"} << QStringList{"Forma", "&nbsp;V&nbsp;"};
        QTest::newRow("card") << QStringList{"team", "--team", "everton fc"}
                              << QStringList{
                                     "Bilancia",        "Odpočet bodov",       "-8",
                                     "Najvyššia výhra", "Výsledky so súpermi", "data:image/png;base64,"};
    }

    void publications()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, contains);
        // Without --output the publication arrives on standard output, where the expected pieces
        // are looked for.
        const ProgramRun r =
            admin(args + QStringList{"--folder", m_folder->path(), "--competition", "Premier League"});
        QCOMPARE(r.errText(), QString());
        QCOMPARE(r.exitCode, 0);
        for (const QString& text : contains)
            QVERIFY2(r.outText().contains(text), qPrintable(text));
    }

    // Exit code 2 marks a command line that is refused as written, such as a missing option or an
    // unknown file type. Code 1 marks a well-formed request that cannot be carried out, such as a
    // width of 20 or a team outside the competition.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown chart")
            << QStringList{"chart", "--what", "goals", "--output", "x.svg"} << 2 << "Neznámy graf goals";
        QTest::newRow("unknown file type")
            << QStringList{"chart", "--output", "x.txt"} << 2 << "nemá príponu";
        QTest::newRow("no output") << QStringList{"chart"} << 2 << "Chýba --output";
        QTest::newRow("too small") << QStringList{"chart", "--output", "x.png", "--width", "20"} << 1
                                   << "Rozmer obrázka";
        QTest::newRow("not a number")
            << QStringList{"chart", "--output", "x.png", "--width", "veľa"} << 2 << "celé čísla";
        QTest::newRow("card without team") << QStringList{"team"} << 2 << "Chýba --team";
        QTest::newRow("team not playing")
            << QStringList{"team", "--team", "FK Lúčky"} << 1 << "v súťaži nehrá";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString dir = m_folder->path();
        // Names starting with "x." are placeholders. They are replaced by paths in the test
        // folder, so a command that should have refused cannot drop a file into the working
        // directory.
        for (QString& a : args)
            if (a.startsWith(QStringLiteral("x.")))
                a = m_folder->file(a);
        const ProgramRun r = admin(args + QStringList{"--folder", dir, "--competition", "Premier League"});
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
    // Set once by initTestCase(); chartCsv() uses its competition id to compute the table it
    // expects.
    SeasonCsv::Season m_season;
};

QTEST_MAIN(TestChartsAdmin)
#include "test_tools_charts.moc"
