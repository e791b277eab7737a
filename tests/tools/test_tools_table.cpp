// `ligovka-admin table` prints exactly what the export window copies.
#include "table/UExport.h"
#include "table/UTabulka.h"
#include "tests/common/ModalDialog.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QtTest>

using namespace TableFixture;

namespace {

// Prepends the table subcommand, so callers pass just the options that follow it.
ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), QStringList{QStringLiteral("table")} + args, {}, {},
                      30000);
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so a scoring or clipboard change made
// for one row starts from a new folder in the next.
class TestTableAdmin : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder.reset(new TestFolder);
        QList<qint64> t;
        for (const char* name : {"FK Lúčky", "Kováči & <Synovia>", "ŠK Čierna", "TJ Ráztoka", "OŠK Vŕšky"})
            t.append(TestFolder::insertTeam(QString::fromUtf8(name)));
        m_competition = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), t);
        // Shares two teams with the first competition, so a table that mixed up competitions would
        // show different rows.
        TestFolder::insertCompetition(QStringLiteral("Iná liga"), {t[0], t[1]});
        // Ties in every view, so that the order of the views shows in the output.
        setDeduction(m_competition, t[0], 1);
        setDeduction(m_competition, t[2], 1);
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), t[4], t[3], 2, 0);
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), t[1], t[2], 1, 1);
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-08"), t[3], t[0], 0, 300);
        // The window works from these globals, while the tool gets the competition by name and the
        // folder by path. The count has to match the five teams inserted above.
        ActiveCompetitionId = int(m_competition);
        ActiveCompetitionName = QStringLiteral("Okresná liga");
        ActiveTeamCount = 5;
    }
    void cleanup() { m_folder.reset(); }

    void sameAsWindow_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("plusMinus");
        QTest::newRow("overall") << "overall" << true;
        QTest::newRow("home") << "home" << true;
        QTest::newRow("away") << "away" << true;
        QTest::newRow("away without +/-") << "away" << false;
        QTest::newRow("home without +/-") << "home" << false;
    }

    // Builds the same table twice, once by driving the real window and its export dialog and once
    // by running the tool on the same folder, then compares the bytes.
    void sameAsWindow()
    {
        QFETCH(QString, view);
        QFETCH(bool, plusMinus);
        if (!plusMinus)
            writeScoring(Scoring{2, 1, 1, false});
        TfTabulka window;
        fTabulka = &window;
        fExport = new TfExport(&window);
        // Declared after window, so it runs before window is destroyed and the globals never point
        // at a dead object. It also covers the early returns that a failed QCOMPARE or QVERIFY
        // makes.
        const auto forget = qScopeGuard([] {
            fTabulka = nullptr;
            fExport = nullptr;
        });
        window.show();
        // The overall row clicks nothing and relies on the view the window opens with.
        if (view == QLatin1String("home"))
            QTest::mouseClick(window.Button1, Qt::LeftButton);
        else if (view == QLatin1String("away"))
            QTest::mouseClick(window.Button2, Qt::LeftButton);
        // Without this, text left by the previous row could stand in for a copy that never
        // happened.
        QGuiApplication::clipboard()->clear();
        if (!driveModal<TfExport>([&window] { window.Button4Click(); },
                                  [] {
                                      fExport->BitBtn1Click();
                                      fExport->BitBtn2Click();
                                  }))
            return;
        const QByteArray copied = QGuiApplication::clipboard()->text().toUtf8();

        // The name is stored as "Okresná liga"; the different case here requires a lookup that
        // ignores case.
        const ProgramRun r =
            admin({"--competition", "okresná LIGA", "--view", view, "--folder", m_folder->path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("<table border=\"1\""));
        // The expected bytes are the UTF-8 forms of á and č, and the ampersand and angle brackets
        // in the team name must arrive as HTML entities.
        QVERIFY(r.out.contains("Kov\xc3\xa1\xc4\x8di &amp; &lt;Synovia&gt;"));
        QCOMPARE(r.out.count("+/- Body"), plusMinus ? 1 : 0);
        QCOMPARE(r.out, copied);
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 1 goes with a well-formed command whose competition or database can't be
        // found, 2 with a wrong or missing option.
        QTest::newRow("unknown competition")
            << QStringList{"--competition", "Krajská liga"} << 1 << "Krajská liga";
        QTest::newRow("no database") << QStringList{"--competition", "Okresná liga", "--folder", "/"} << 1
                                     << "/";
        QTest::newRow("unknown view")
            << QStringList{"--competition", "Okresná liga", "--view", "doma"} << 2 << "doma";
        QTest::newRow("no competition") << QStringList{"--view", "home"} << 2 << "--competition";
    }

    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The "no database" row brings its own folder, which must not be overridden.
        if (!args.contains(QStringLiteral("--folder")))
            args << QStringLiteral("--folder") << m_folder->path();
        const ProgramRun r = admin(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
    qint64 m_competition = 0;
};

// The window and clipboard need a GUI application, which this macro creates.
QTEST_MAIN(TestTableAdmin)
#include "test_tools_table.moc"
