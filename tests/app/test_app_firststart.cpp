// The first start: the dialog that makes the database, its refusals, and the start-up around
// it. With LIGOVKA_INSTALLED_TREE set to a root that a package was unpacked into, the start-up
// runs as the installed program would, from that tree's bin folder.
#include "app/Startup.h"
#include "app/UMain.h"
#include "app/UNovaDatabaza.h"
#include "core/planning/Demo.h"
#include "core/store/Installation.h"
#include "tests/common/DemoFacts.h"
#include "tests/common/ModalDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Gives the nine permission bits, such as 0600 for a file that its owner alone may read and write.
// When the path cannot be examined the result is -1, which equals no expected mode, so a missing
// file fails the comparison.
int mode(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// How long the start-up may take to bring up the first-start dialog; an installed tree is slower.
constexpr int kDialogWait = 20000;
// How long a start that must ask nothing is watched for the dialog all the same.
constexpr int kNoDialogWait = 5000;

// Types into whatever has the keyboard focus, as a user at the keyboard does.
void type(QWidget* window, const QString& text)
{
    // The text goes to the field that has the focus and not to a named one, so a wrong tab order
    // or starting field makes the tests fail.
    QTest::keyClicks(window->focusWidget(), text);
}

void press(QWidget* window, Qt::Key key)
{
    QTest::keyClick(window->focusWidget(), key);
}

} // namespace

// Runs the start-up inside the test process against a home folder made anew for each test. Most
// checks come down to two questions: whether the first-start dialog appeared, and what was or was
// not written to m_data.
class TestFirstStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dialogMakeUp();
    void refusals_data();
    void refusals();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void firstAndSecondStart();
    void serverRefusals_data();
    void serverRefusals();
    void existingInstallationIsNeverReplaced();
    void folderNamedOnCommandLine();

private:
    // Starts the program where an installation is: the first-start dialog is watched for all
    // the same, and must never open.
    void startWithoutAsking(StartResult& result, const QString& folder = {});

    QString m_programDir; // the folder of the program file the start-up is told about
    QString m_data;       // where the installed program's files go
    // Replaced before each test, which also removes the files of the one before.
    std::unique_ptr<QTemporaryDir> m_home;
    // Lives for the whole run and stays empty; it stands in for the program's folder when no
    // unpacked package is given.
    QTemporaryDir m_fakeBin;
};

// Chooses the program folder once for all tests. With a package tree, the program file must be
// there and executable, so a wrong path fails here and not in some later test.
void TestFirstStart::initTestCase()
{
    const QByteArray tree = qgetenv("LIGOVKA_INSTALLED_TREE");
    if (tree.isEmpty()) {
        m_programDir = m_fakeBin.path(); // a folder without the program's files, like /usr/bin
    } else {
        m_programDir = QFile::decodeName(tree) + QStringLiteral("/usr/bin");
        QVERIFY2(QFileInfo(m_programDir + QStringLiteral("/ligovka")).isExecutable(),
                 "the unpacked package has no usr/bin/ligovka");
    }
}

void TestFirstStart::init()
{
    m_home.reset(new QTemporaryDir);
    // Both variables are set, because XDG_DATA_HOME would win over HOME if the caller had it.
    // Without them the tests would write into the real user's data folder.
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->filePath(QStringLiteral(".local/share"))));
    // Only the path is set and the folder is not created, since several tests check that it does
    // not exist afterwards.
    m_data = m_home->filePath(QStringLiteral(".local/share/Ligovka"));
    // Message boxes must not wait for a user; the reset makes the counts in the tests start from
    // zero.
    MessageBox::setNonInteractive(true);
    MessageBox::reset();
    ActiveCompetitionId = 0;
}

void TestFirstStart::cleanup()
{
    // Runs after every test, also after those that only made a dialog or that already ended the
    // program themselves.
    endLigovka();
}

void TestFirstStart::dialogMakeUp()
{
    TfNovaDatabaza d(m_data + QLatin1Char('/'));
    d.show();
    // The focus checks below hold only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Nová databáza"));
    QVERIFY(d.Label1->text().contains(m_data));
    // Plain text keeps a folder name with characters such as "<" or "&" from being read as markup.
    QCOMPARE(d.Label1->textFormat(), Qt::PlainText);
    QCOMPARE(d.Heslo1->echoMode(), QLineEdit::Password);
    QCOMPARE(d.Heslo2->echoMode(), QLineEdit::Password);
    QVERIFY(!d.CheckBox1->isChecked());
    QCOMPARE(d.CheckBox1->text().remove(QLatin1Char('&')), QStringLiteral("Naplniť ukážkovou sezónou"));
    QCOMPARE(d.btnOK->text(), QStringLiteral("OK"));
    QCOMPARE(d.btnZrusit->text(), QStringLiteral("Zrušiť"));
    QVERIFY(d.btnOK->isDefault());
    QVERIFY(d.rbSubor->isChecked());
    QCOMPARE(d.rbSubor->text().remove(QLatin1Char('&')), QStringLiteral("Nová databáza v tomto počítači"));
    QCOMPARE(d.rbServer->text().remove(QLatin1Char('&')), QStringLiteral("Pripojiť sa na server"));
    QVERIFY(d.pnlSubor->isVisible());
    QVERIFY(!d.pnlServer->isVisible());
    // Label1 is left out because its text holds the temporary path, and it is checked on its own
    // above. Sorting makes the result independent of the order of the child widgets; "Heslo
    // znova:" comes before "Heslo:" because a space sorts before a colon.
    const auto shownLabels = [&d] {
        QStringList labels;
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l != d.Label1 && l->isVisible())
                labels << l->text().remove(QLatin1Char('&'));
        labels.sort();
        return labels;
    };
    QCOMPARE(shownLabels(), (QStringList{QStringLiteral("Heslo znova:"), QStringLiteral("Heslo:"),
                                         QStringLiteral("Zvoľte heslo, ktorým sa databáza zašifruje.")}));
    QCOMPARE(d.focusWidget(), d.Heslo1);
    press(&d, Qt::Key_Tab);
    QCOMPARE(d.focusWidget(), d.Heslo2);

    // The second way: the server's address and login, the password asked only when connecting.
    d.rbServer->click();
    QVERIFY(d.pnlServer->isVisible());
    QVERIFY(!d.pnlSubor->isVisible());
    QCOMPARE(d.focusWidget(), d.edServer);
    QCOMPARE(
        shownLabels(),
        (QStringList{QStringLiteral("Certifikát autority:"), QStringLiteral("Databáza:"),
                     QStringLiteral("Databázu na serveri PostgreSQL pripraví správca ligy (ligovka-admin "
                                    "server init). Heslo sa opýta pri pripojení a nikam sa neuloží."),
                     QStringLiteral("Port:"), QStringLiteral("Používateľ:"), QStringLiteral("Server:")}));
    QCOMPARE(d.sePort->value(), 5432);
    // The text is compared as well as the value, so a port shown with a thousands separator would
    // fail.
    QCOMPARE(d.sePort->text(), QStringLiteral("5432"));
    QCOMPARE(d.btnCertifikat->text().remove(QLatin1Char('&')), QStringLiteral("Vybrať…"));
    // Walks the tab order on from the server field. The element type is spelled out because the
    // widgets are of different classes and the compiler could not deduce a common one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{d.sePort, d.edDatabaza, d.edPouzivatel, d.edCertifikat}) {
        press(&d, Qt::Key_Tab);
        QCOMPARE(d.focusWidget(), w);
    }
    // Pictures are taken only when the variable names a folder. Both are made at the end, since
    // the second one switches the dialog back to the first way.
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty()) {
        QVERIFY(d.grab().save(docs + QStringLiteral("/prvy-start-server.png")));
        d.rbSubor->click();
        // Applies the changed layout at once; otherwise the picture could still show the old
        // arrangement.
        d.layout()->activate();
        QVERIFY(d.grab().save(docs + QStringLiteral("/prvy-start.png")));
    }

    // The icon every window gets from the application, in the sizes rendered from its drawing.
    const QIcon icon = ligovkaIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(128, 128), QSize(256, 256)}));
    QVERIFY(!icon.pixmap(48).toImage().isNull());
}

void TestFirstStart::refusals_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("fieldAtFault"); // 1 or 2
    QTest::newRow("empty") << ""
                           << ""
                           << "Zadajte heslo." << 1;
    // A filled repeat alone does not help: the first field is checked for being empty before the
    // two are compared, so the message is not the one about a mismatch.
    QTest::newRow("only the repeat") << ""
                                     << "heslo"
                                     << "Zadajte heslo." << 1;
    // Both fields hold the same text here and in the next two rows, so the blank at the edge is
    // the one thing wrong.
    QTest::newRow("leading blank") << " heslo"
                                   << " heslo"
                                   << "medzerou" << 1;
    QTest::newRow("trailing blank") << "heslo "
                                    << "heslo "
                                    << "medzerou" << 1;
    // U+00A0 looks like a space but is a different character; it has to be refused like one.
    QTest::newRow("leading no-break space") << "\u00a0heslo"
                                            << "\u00a0heslo"
                                            << "medzerou" << 1;
    QTest::newRow("mismatched") << "heslo1"
                                << "heslo2"
                                << "Heslá sa nezhodujú" << 2;
    QTest::newRow("repeat missing") << "heslo1"
                                    << ""
                                    << "Heslá sa nezhodujú" << 2;
}

void TestFirstStart::refusals()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(int, fieldAtFault);
    TfNovaDatabaza d(m_data + QLatin1Char('/'));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // No field is clicked first: the dialog opens with the focus in the first password field.
    type(&d, first);
    press(&d, Qt::Key_Tab);
    type(&d, second);
    press(&d, Qt::Key_Return);

    QCOMPARE(MessageBox::count(), 1);
    QVERIFY2(MessageBox::lastText().contains(message), qPrintable(MessageBox::lastText()));
    QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Chyba"));
    QVERIFY(d.isVisible());
    // Rejected is also the value a dialog has before it is closed, so this line says just that it
    // was not accepted; that it is still open is shown by the check above.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // The focus goes to the field to be corrected: the first for an empty or badly formed
    // password, the second for a repeat that does not match.
    QCOMPARE(d.focusWidget(), fieldAtFault == 1 ? d.Heslo1 : d.Heslo2);
    QVERIFY(!QFileInfo::exists(m_data)); // not even the folder
}

void TestFirstStart::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Zrušiť") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("closing the window") << "close";
}

void TestFirstStart::cancelWritesNothing()
{
    QFETCH(QString, how);
    // The listing is compared at the end, so a file left in the program's own folder would be
    // noticed too.
    const QStringList before = QDir(m_programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Starts with a value the test does not expect, so the comparison below passes only if the
    // start-up returned its own.
    StartResult result = StartResult::Running;
    QVERIFY(driveModal<TfNovaDatabaza>([&] { result = startLigovka(m_programDir); },
                                       [&](TfNovaDatabaza* d) {
                                           // A valid pair of passwords is typed before leaving, so
                                           // it is the cancelling, and not a refused entry, that
                                           // keeps anything from being written.
                                           type(d, QStringLiteral("heslo"));
                                           press(d, Qt::Key_Tab);
                                           type(d, QStringLiteral("heslo"));
                                           if (how == QLatin1String("button"))
                                               QTest::mouseClick(d->btnZrusit, Qt::LeftButton);
                                           else if (how == QLatin1String("escape"))
                                               press(d, Qt::Key_Escape);
                                           else
                                               d->close();
                                       },
                                       kDialogWait));
    QCOMPARE(result, StartResult::Cancelled);
    // Cancelling must come before the main window is made.
    QVERIFY(!fMain);
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(!QFileInfo::exists(m_data));
    QCOMPARE(QDir(m_programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestFirstStart::firstAndSecondStart()
{
    StartResult result = StartResult::Failed;
    QVERIFY(driveModal<TfNovaDatabaza>([&] { result = startLigovka(m_programDir); },
                                       [](TfNovaDatabaza* d) {
                                           QVERIFY(QTest::qWaitForWindowActive(d));
                                           type(d, QStringLiteral("Nase heslo 2027"));
                                           press(d, Qt::Key_Tab);
                                           type(d, QStringLiteral("Nase heslo 2027"));
                                           // Moves from the repeat to the check box, which the
                                           // space bar then ticks; this relies on the check box
                                           // coming next in the tab order.
                                           press(d, Qt::Key_Tab);
                                           press(d, Qt::Key_Space); // the demo season
                                           // Sent to the first password field, although the focus
                                           // is on the check box; from there the key reaches the
                                           // dialog's default button, OK.
                                           QTest::keyClick(d->Heslo1, Qt::Key_Return);
                                       },
                                       kDialogWait));
    QCOMPARE(result, StartResult::Running);
    QCOMPARE(MessageBox::count(), 0);
    QCOMPARE(ProgramFolder, m_data + QLatin1Char('/'));
    // The folder is open to its owner alone, 0700, and both the database and the installation file
    // are 0600.
    QCOMPARE(mode(m_data), 0700);
    QCOMPARE(mode(m_data + QLatin1Char('/') + kDatabaseFile), 0600);
    QCOMPARE(mode(m_data + QLatin1Char('/') + kInstallFile), 0600);
    QVERIFY(QFileInfo::exists(m_data + QLatin1Char('/') + kSettingsFile));
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
    // The demo's number of competitions shows that the ticked box took effect.
    QCOMPARE(fMain->ComboBox1->count(), kDemoCompetitions);
    // What was typed is nowhere on disk in the clear.
    for (const QString& name : {kDatabaseFile, kInstallFile}) {
        QFile f(m_data + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Searches the raw bytes for the beginning of the password. The installation file is
        // included because the second start has to manage without a password being typed.
        QVERIFY(!f.readAll().contains(QStringLiteral("Nase heslo").toUtf8()));
    }
    // The first run has to be shut down completely, since the second one takes place in the same
    // process and uses the same globals.
    endLigovka();

    // The second start opens the same database without asking.
    ActiveCompetitionId = 0;
    startWithoutAsking(result);
    // A failed check inside startWithoutAsking() returns from that function only. Without this
    // test the code below would go on and use an fMain that may be null.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result, StartResult::Running);
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
    QCOMPARE(fMain->ComboBox1->currentText(), QStringLiteral("Krajská liga mužov 2026/27"));

    if (!qEnvironmentVariableIsEmpty("LIGOVKA_INSTALLED_TREE")) {
        // The installed tool finds the same folder and reads what the first start made.
        QProcess admin;
        // The child process inherits HOME and XDG_DATA_HOME as set in init(), so the tool looks in
        // the temporary home without being told a folder.
        admin.start(m_programDir + QStringLiteral("/ligovka-admin"), {QStringLiteral("where")});
        QVERIFY(admin.waitForFinished(60000));
        QCOMPARE(admin.exitCode(), 0);
        QCOMPARE(admin.readAllStandardOutput(), QFile::encodeName(m_data) + '\n');
        // The same object can be started again because the first run has finished.
        admin.start(
            m_programDir + QStringLiteral("/ligovka-admin"),
            {QStringLiteral("table"), QStringLiteral("--competition"), QStringLiteral("Zimný turnaj 2027")});
        QVERIFY(admin.waitForFinished(60000));
        QCOMPARE(admin.exitCode(), 0);
        QVERIFY(admin.readAllStandardOutput().contains("OŠK Čerešňová"));
    }
}

void TestFirstStart::serverRefusals_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("message");
    QTest::newRow("no server") << "" << 5432 << "liga"
                               << "Zadajte server: jeho meno alebo adresu.";
    QTest::newRow("no database") << "liga.example.sk" << 5432 << ""
                                 << "Zadajte databázu ligy na serveri.";
    // Port 1 on the local machine normally has no listener, so the connection is refused at once
    // and the test needs no network.
    QTest::newRow("nobody there") << "127.0.0.1" << 1 << "liga"
                                  << "Nepodarilo sa pripojiť k databáze na serveri.\nServer 127.0.0.1 je "
                                     "nedostupný: server neprijíma spojenia";
}

// The way to a server writes nothing until a connection succeeded; the dialog stays for a fix.
void TestFirstStart::serverRefusals()
{
    QFETCH(QString, server);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, message);
    TfNovaDatabaza d(m_data + QLatin1Char('/'));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.rbServer->click();
    // Clicking the server choice has put the focus on the server field, so the typed text lands
    // there.
    type(&d, server);
    d.sePort->setValue(port);
    d.edDatabaza->setText(database);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    QCOMPARE(MessageBox::count(), 1);
    // Only the beginning is compared, as further detail may follow it.
    QVERIFY2(MessageBox::lastText().startsWith(message), qPrintable(MessageBox::lastText()));
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // Holds for all three rows, also for the one where the entries were complete and only the
    // connection failed.
    QVERIFY(!QFileInfo::exists(m_data));
}

void TestFirstStart::existingInstallationIsNeverReplaced()
{
    // Settings without a database: not a first start, so the usual failure, and nothing made.
    QVERIFY(QDir().mkpath(m_data));
    QFile ini(m_data + QLatin1Char('/') + kInstallFile);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Databaza]\n");
    // Closing writes the buffered line to disk before the start-up reads the file.
    ini.close();
    StartResult result = StartResult::Running;
    startWithoutAsking(result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result, StartResult::Failed);
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Nepodarilo sa pripojiť k datábaze !\nProgram sa ukončí"));
    // Exactly the file made above is left, so the failed start neither added a database nor
    // removed the settings.
    QCOMPARE(QDir(m_data).entryList(QDir::Files), QStringList{kInstallFile});
}

// The result comes back through a reference because the checks inside need a function that returns
// void. They also end only this function, so each caller has to ask currentTestFailed()
// afterwards.
void TestFirstStart::startWithoutAsking(StartResult& result, const QString& folder)
{
    bool asked = false;
    // QEXPECT_FAIL applies to the next check that runs, the one in driveModal that fails when the
    // awaited dialog does not come. Here that is the wanted outcome, and Continue lets the
    // function go on to its own checks.
    QEXPECT_FAIL("", "a start with an installation asks for no new database", Continue);
    const bool driven = driveModal<TfNovaDatabaza>([&] { result = startLigovka(m_programDir, folder); },
                                                   [&](TfNovaDatabaza* d) {
                                                       asked = true;
                                                       // Should the dialog open after all, it is closed so
                                                       // that the start-up returns and the test fails
                                                       // instead of hanging.
                                                       d->reject();
                                                   },
                                                   kNoDialogWait);
    QVERIFY(!driven);
    QVERIFY(!asked);
}

// "--folder" opens the installation there (a downloaded copy, say) without asking for a new one,
// and the user's data folder stays untouched.
void TestFirstStart::folderNamedOnCommandLine()
{
    // The folder is removed when this function returns, together with the database in it.
    QTemporaryDir copy;
    createInstallation(copy.path(), "Heslo-kopie-5", true);
    // Both spellings, two arguments or one with "=", must give the same folder. A trailing slash
    // is added because file names are appended directly to ProgramFolder.
    const QString folder = folderFromCommandLine({QStringLiteral("--folder"), copy.path()});
    QCOMPARE(folder, copy.path() + QLatin1Char('/'));
    QCOMPARE(folderFromCommandLine({QStringLiteral("--folder=") + copy.path()}), folder);
    // Without the option the result is empty, the same value startWithoutAsking() passes by
    // default.
    QCOMPARE(folderFromCommandLine({}), QString());
    StartResult result = StartResult::Failed;
    startWithoutAsking(result, folder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result, StartResult::Running);
    QCOMPARE(ProgramFolder, folder);
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
    QCOMPARE(fMain->ComboBox1->count(), kDemoCompetitions);
    QVERIFY(!QFileInfo::exists(m_data));
    // Ended here and not left to cleanup(), which runs after the temporary folder is gone; the
    // program would still have the database in it open.
    endLigovka();
}

QTEST_MAIN(TestFirstStart)
#include "test_app_firststart.moc"
