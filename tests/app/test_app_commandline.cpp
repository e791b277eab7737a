// The program answers --version and --help on a terminal with no display at all.
#include "tests/common/ProgramRun.h"

#include <QtTest>

// Starts the built program as a child process once per data row and checks its exit code, its
// output and that nothing reached standard error. Long and short spellings of an option share one
// expected beginning.
class TestAppCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void TestAppCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a platform chosen there, such as offscreen, would let a
    // program that needs a display pass.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    const ProgramRun r = runProgram(QStringLiteral(LIGOVKA_PROGRAM), {option}, {}, env, 30000);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.outText().startsWith(expected), qPrintable(r.outText()));
    QVERIFY(r.err.isEmpty());
    // An "h" occurs in --help and -h but not in --version or -v, so these checks apply to the help
    // rows alone.
    if (option.contains(QLatin1Char('h'))) {
        QVERIFY(r.outText().contains(QStringLiteral("--version")));
        QVERIFY(r.outText().contains(QStringLiteral("Manuál")));
    }
}

QTEST_GUILESS_MAIN(TestAppCommandLine)
#include "test_app_commandline.moc"
