// The program answers --version and --help on a terminal with no display at all.
#include "tests/common/ProgramRun.h"

#include <QtTest>

namespace {

// A terminal with no display at all: no X, no Wayland, no platform chosen.
QProcessEnvironment withoutDisplay()
{
    // The copy keeps the rest of the caller's environment, so the program still finds its home and
    // its libraries; the three display variables are the sole difference.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Clearing DISPLAY alone would not do: Qt could still pick Wayland, or a platform forced
    // through QT_QPA_PLATFORM, and the test would pass for the wrong reason.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    return env;
}

} // namespace

class TestAppCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void folderRefusals_data();
    void folderRefusals();
};

void TestAppCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    // LIGOVKA_VERSION has to be a string literal, since the preprocessor's neighbours are joined
    // at compile time. The closing newline matters too: with startsWith() it proves that nothing
    // follows the version on its line.
    const QString version = QStringLiteral("ligovka " LIGOVKA_VERSION "\n");
    QTest::newRow("--version") << "--version" << version;
    QTest::newRow("-v") << "-v" << version;
    QTest::newRow("--help") << "--help"
                            << "Použitie: ligovka [VOĽBA]";
    QTest::newRow("-h") << "-h"
                        << "Použitie: ligovka [VOĽBA]";
}

void TestAppCommandLine::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    const ProgramRun r = runProgram(QStringLiteral(LIGOVKA_PROGRAM), {option}, {}, withoutDisplay(), 30000);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // A prefix is enough because the help text goes on after its first line.
    QVERIFY2(r.outText().startsWith(expected), qPrintable(r.outText()));
    QVERIFY(r.err.isEmpty());
    // The letter h tells the help rows from the version rows: "--help" and "-h" contain it,
    // "--version" and "-v" do not.
    if (option.contains(QLatin1Char('h'))) {
        QVERIFY(r.outText().contains(QStringLiteral("--version")));
        QVERIFY(r.outText().contains(QStringLiteral("Manuál")));
        QVERIFY(r.outText().contains(QStringLiteral("--folder PRIEČINOK")));
    }
}

// A folder named wrong ends the program before any window, as the tool does, whatever else.
void TestAppCommandLine::folderRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty value")
        << QStringList{"--folder", ""}
        << "Voľba --folder má prázdnu hodnotu; zadajte priečinok alebo voľbu vynechajte.";
    // Here the option is the last argument, so there is no value at all, yet the message equals
    // that of the empty value.
    QTest::newRow("no value")
        << QStringList{"--folder"}
        << "Voľba --folder má prázdnu hodnotu; zadajte priečinok alebo voľbu vynechajte.";
    QTest::newRow("missing folder") << QStringList{"--folder", "/nie/je/taky"}
                                    << "Priečinok /nie/je/taky neexistuje.";
    QTest::newRow("missing folder, one word")
        << QStringList{"--folder=/nie/je/taky"} << "Priečinok /nie/je/taky neexistuje.";
}

void TestAppCommandLine::folderRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const ProgramRun r = runProgram(QStringLiteral(LIGOVKA_PROGRAM), args, {}, withoutDisplay(), 30000);
    // Exit code 2 keeps a refused argument apart from the 0 of a normal answer.
    QCOMPARE(r.exitCode, 2);
    // Trimming drops the line end; the rest must match in full, so no Qt warning about a display
    // may slip in.
    QCOMPARE(r.errText().trimmed(), message);
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestAppCommandLine)
#include "test_app_commandline.moc"
