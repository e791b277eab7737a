// The program with its records on a PostgreSQL server: the login dialog, a server that cannot be
// reached at start, the status strip, the "Údaje" menu there, and a server that goes away while
// an editor saves. Needs the cluster of scripts/with-server.sh; without it the test fails.
#include "app/Startup.h"
#include "app/UMain.h"
#include "app/UNastavenie.h"
#include "app/UNovaDatabaza.h"
#include "app/UPrihlasenie.h"
#include "app/UUdaje.h"
#include "core/planning/Demo.h"
#include "core/records/ChangeWatcher.h"
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/store/ServerStore.h"
#include "core/util/Clock.h"
#include "core/util/IniFile.h"
#include "records/EditorFields.h"
#include "records/ListBoxOnChangeU.h"
#include "records/UBrowse.h"
#include "records/UPriOprSutaz.h"
#include "records/UPriOprZapas.h"
#include "tests/common/DemoFacts.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/ServerWait.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <libpq-fe.h>

#include <sys/stat.h>

namespace {

// This folder's records over TCP with TLS, checked against the test authority, and with no user
// or password in the setting: the server asks for both.
QString tlsSetting(const QString& socketSetting)
{
    const QRegularExpression db(QStringLiteral("dbname=(\\S+)"));
    const QRegularExpression options(QStringLiteral("options='[^']*'"));
    QString dbName;
    for (auto it = db.globalMatch(socketSetting); it.hasNext();)
        dbName = it.next().captured(1);
    return QStringLiteral("%1 dbname=%2 sslrootcert=%3 %4")
        .arg(qEnvironmentVariable("LIGOVKA_TEST_SERVER_TLS"), dbName, qEnvironmentVariable("LIGOVKA_TEST_CA"),
             options.match(socketSetting).captured(0));
}

void setServer(const TestFolder& f, const QString& setting)
{
    IniFile ini(f.file(kInstallFile));
    ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Server"), setting);
}

// The cluster stopped hard or started again, as its administrator or a power cut would.
void serverControl(const char* what)
{
    QCOMPARE(QProcess::execute(qEnvironmentVariable("LIGOVKA_TEST_PGCTL"), {QString::fromLatin1(what)}), 0);
}

// One login dialog as the server asks for it: the dialog is the program's own, driven through
// the modal helper, and `steps` types into it.
struct DrivenLogin
{
    QList<std::function<void(TfPrihlasenie*)>> steps;
    QStringList whys;
    int asked = 0;

    ServerLoginPrompt prompt()
    {
        return [this](const QString& server, const QString& why, ServerLogin& login) {
            whys << why;
            bool given = false;
            const int n = asked++;
            if (n >= steps.size()) {
                QTest::qFail("the server asked for a login once more than expected", __FILE__, __LINE__);
                return false;
            }
            const bool driven =
                driveModal<TfPrihlasenie>([&] { given = prihlasenieNaServer(server, why, login); },
                                          [&](TfPrihlasenie* d) { steps.at(n)(d); });
            return driven && given;
        };
    }
};

auto typeLogin(const QString& user, const QString& password)
{
    return [user, password](TfPrihlasenie* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Prihlásenie na server"));
        QVERIFY(d->Label1->text().contains(QStringLiteral("localhost")));
        d->Edit1->setText(user);
        d->Edit2->setText(password);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    };
}

int mode(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

qint64 count(const QString& sql, const QVariantList& params = {})
{
    return EditorFixture::scalar(sql, params).toLongLong();
}

} // namespace

class TestAppServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loginAsksAgainWithWhy();
    void loginCancelledEndsTheAttempt();
    void unreachableAtStartRetriesOrEnds();
    void statusStripAndDataMenu();
    void backupIsADownloadIntoAFolder_data();
    void backupIsADownloadIntoAFolder();
    void editorKeepsTextWhenServerStopsMidSave();
    void readerSeesWhatIsNotAllowed();
    void editorOfOneCompetition();
    void editorImportsIntoHisCompetition();
    void rightTakenWhileEditorIsOpen();
    void rightsChangedReachTheOpenProgram();
    void settingsDialogIsTheServers_data();
    void settingsDialogIsTheServers();
    void saveWaitingForTheServerCanBeCancelled();
    void liveRefreshComesBackAfterRestart_data();
    void liveRefreshComesBackAfterRestart();
    void firstStartOnTheServer();

private:
    void startMain(bool expected = true);
    // The demo league, and the folder's setting logging in as a login of this run with that role.
    void startAs(const char* who, Role role, const QStringList& competitions = {});
    // The folder's setting logging in as a new login of this run with that role.
    QString loginAs(const char* who, Role role, const QStringList& competitions = {});
    std::unique_ptr<EditorFixture> m_fixture;
    TfMain* m_main = nullptr;
};

void TestAppServer::initTestCase()
{
    qputenv("LIGOVKA_TEST_STORE", "server");
    TestFolder::testServer(); // fails at once without the cluster
    // The password is asked, never found in a file of the user's.
    qputenv("PGPASSFILE", QFile::encodeName(QDir::temp().filePath(QStringLiteral("ligovka-no-pgpass"))));
}

void TestAppServer::init()
{
    m_fixture = std::make_unique<EditorFixture>();
    Clock::setFixed(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    ActiveCompetitionId = 0;
}

void TestAppServer::cleanup()
{
    delete m_main;
    m_main = nullptr;
    fMain = nullptr;
    Connection::setLoginPrompt({});
    MessageBox::setNonInteractive(false);
    Clock::setFixed({});
    m_fixture.reset();
    ActiveCompetitionId = 0;
}

void TestAppServer::startMain(bool expected)
{
    dm->ADOConnection1.close();
    m_main = new TfMain;
    fMain = m_main;
    QCOMPARE(m_main->FormShow(), expected);
}

void TestAppServer::loginAsksAgainWithWhy()
{
    const QString setting = tlsSetting(m_fixture->folder.server());
    setServer(m_fixture->folder, setting);
    const QString user = qEnvironmentVariable("LIGOVKA_TEST_USER");
    const QString password = qEnvironmentVariable("LIGOVKA_TEST_PASSWORD");
    DrivenLogin login;
    login.steps = {typeLogin(user, QStringLiteral("zle-heslo")), [&](TfPrihlasenie* d) {
                       // The second time the dialog says why it asks again.
                       QVERIFY(d->Label2->isVisible());
                       QCOMPARE(d->Label2->text(), QStringLiteral("Meno alebo heslo nesedí."));
                       QCOMPARE(d->Edit1->text(), user);
                       QVERIFY(d->Edit2->text().isEmpty());
                       if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
                           !docs.isEmpty()) {
                           d->Edit2->setText(QStringLiteral("********"));
                           QVERIFY(d->grab().save(docs + QStringLiteral("/server-prihlasenie.png")));
                       }
                       typeLogin(user, password)(d);
                   }};
    Connection::setLoginPrompt(login.prompt());
    startMain();
    QCOMPARE(login.asked, 2);
    QCOMPARE(login.whys.first(), QString());
    QVERIFY(dm->ADOConnection1.isServer());
    QVERIFY(m_main->lblUdaje->text().startsWith(QStringLiteral("Údaje na serveri: %1@localhost/").arg(user)));
    // The password reached no file of the folder.
    for (const QString& name : QDir(m_fixture->folder.path()).entryList(QDir::Files)) {
        QFile f(m_fixture->folder.file(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains(password.toUtf8()), qPrintable(name));
    }
}

void TestAppServer::loginCancelledEndsTheAttempt()
{
    setServer(m_fixture->folder, tlsSetting(m_fixture->folder.server()));
    DrivenLogin login;
    login.steps = {[](TfPrihlasenie* d) {
        QVERIFY(!d->Label2->isVisible());
        d->Edit2->setText(QStringLiteral("nedopísané"));
        QTest::mouseClick(d->btnZrusit, Qt::LeftButton);
    }};
    Connection::setLoginPrompt(login.prompt());
    MessageBox::setNextAnswer(MessageBox::No); // "Ukončiť"
    startMain(false);
    QCOMPARE(login.asked, 1);
    QVERIFY(m_main->ukoncenePouzivatelom());
    QVERIFY(!dm->ADOConnection1.connected());
    QCOMPARE(MessageBox::count(), 1);
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("Prihlásenie na server localhost bolo zrušené.")));
}

void TestAppServer::unreachableAtStartRetriesOrEnds()
{
    serverControl("stop");
    auto restart = qScopeGuard([] { serverControl("start"); });

    // "Skúsiť znova" asks the server again; "Ukončiť" ends without a window.
    MessageBox::setNonInteractive(true); // a box without a set answer is "Ukončiť"
    MessageBox::setNextAnswer(MessageBox::Yes);
    startMain(false);
    QCOMPARE(MessageBox::count(), 2);
    QVERIFY(m_main->ukoncenePouzivatelom());
    QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Server"));
    const QString text = MessageBox::lastText();
    QVERIFY2(text.contains(QStringLiteral("Server localhost je nedostupný: server")), qPrintable(text));
    delete m_main;
    m_main = nullptr;

    // The real box: its buttons are Slovak, and a retry once the server is back connects.
    MessageBox::setNonInteractive(false);
    MessageBox::reset();
    m_fixture->unansweredBox.stop(); // this box is answered below
    m_main = new TfMain;
    fMain = m_main;
    bool shown = false;
    QVERIFY(driveModal<QMessageBox>([&] { shown = m_main->FormShow(); },
                                    [&](QMessageBox* box) {
                                        QStringList texts;
                                        for (QAbstractButton* b : box->buttons())
                                            texts << b->text();
                                        texts.sort();
                                        QCOMPARE(texts, (QStringList{"&Skúsiť znova", "&Ukončiť"}));
                                        serverControl("start");
                                        restart.dismiss();
                                        box->button(QMessageBox::Yes)->click();
                                    },
                                    20000));
    QVERIFY(shown);
    QVERIFY(!m_main->ukoncenePouzivatelom());
    QVERIFY(dm->ADOConnection1.isServer());
}

void TestAppServer::startAs(const char* who, Role role, const QStringList& competitions)
{
    {
        Transaction t(dm->ADOConnection1);
        fillDemo(dm->ADOConnection1);
        t.commit();
    }
    const QString login = loginAs(who, role, competitions);
    startMain();
    QCOMPARE(dm->ADOConnection1.userName(), login);
    // The menu as the program has it, every window in place.
    m_main->setWindows(new QDialog(m_main), new QDialog(m_main), new QDialog(m_main));
    m_main->setPlanningWindow(new QDialog(m_main));
    m_main->setPublishWindow(new QDialog(m_main));
}

QString TestAppServer::loginAs(const char* who, Role role, const QStringList& competitions)
{
    // Logins are the cluster's: a name of this run's own.
    QString login = QStringLiteral("%1_%2").arg(QLatin1String(who)).arg(QCoreApplication::applicationPid());
    dm->ADOConnection1.execute(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN").arg(login));
    QList<qint64> ids;
    for (const QString& name : competitions)
        ids << count(QStringLiteral("SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV = ?"), {name});
    ServerRights::grant(dm->ADOConnection1, login, role, ids, {});
    setServer(m_fixture->folder, m_fixture->folder.server() + QStringLiteral(" user=") + login);
    return login;
}

// A reader sees every list and table, and everything that would change them is disabled, with the
// reason in its bubble and the role in the status strip.
void TestAppServer::readerSeesWhatIsNotAllowed()
{
    startAs("citatel", Role::Reader);
    QCOMPARE(m_main->lblPrava->text(), QStringLiteral("Rola: čitateľ; údaje môžete len prezerať."));
    const QString why = QStringLiteral("Ste čitateľ: údaje môžete len prezerať.");
    for (QAction* a : {m_main->Rozpis1, m_main->Import1}) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QCOMPARE(a->toolTip(), why);
    }
    for (QAction* a : {m_main->Sa1, m_main->Mu1, m_main->Zpasy1, m_main->abuka1, m_main->Vystupy1})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    for (int mode : {1, 2, 3, 4}) {
        BrowseMode = BrowseList(mode);
        TBrowseGrid grid;
        grid.FormShow();
        for (QPushButton* b : {grid.Button1, grid.Button2, grid.Button3})
            QVERIFY2(!b->isEnabled(), qPrintable(QStringLiteral("mode %1 %2").arg(mode).arg(b->text())));
        QCOMPARE(grid.Button2->toolTip(), why);
        QVERIFY(grid.Button4->isEnabled()); // searching only reads
        QVERIFY(!dm->Work1.isEmpty());
        grid.FormClose();
    }
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty()) {
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QVERIFY(m_main->grab().save(docs + QStringLiteral("/server-citatel.png")));
    }
}

// An editor of the winter cup plans and changes it, and only looks at the league.
void TestAppServer::editorOfOneCompetition()
{
    startAs("editor", Role::Editor, {QStringLiteral("Zimný turnaj 2027")});
    QCOMPARE(ActiveCompetitionName, QStringLiteral("Krajská liga mužov 2026/27"));
    QVERIFY(!m_main->Rozpis1->isEnabled());
    QVERIFY(m_main->Rozpis1->toolTip().startsWith(QStringLiteral("Túto súťaž nemáte pridelenú")));
    QCOMPARE(m_main->lblPrava->text(),
             QStringLiteral("Rola: editor; aktívnu súťaž nemáte pridelenú, môžete ju len prezerať."));
    QVERIFY(!m_main->Import1->isEnabled());
    QCOMPARE(m_main->Import1->toolTip(),
             QStringLiteral("Túto súťaž nemáte pridelenú: zápasy importujete len do svojich súťaží."));
    m_main->ComboBox1Change(m_main->ComboBox1->findText(QStringLiteral("Zimný turnaj 2027")));
    QVERIFY(m_main->Rozpis1->isEnabled());
    QVERIFY(m_main->Import1->isEnabled());
    QCOMPARE(m_main->Import1->statusTip(), QString());
    QCOMPARE(m_main->Rozpis1->statusTip(), QString());
    QCOMPARE(m_main->lblPrava->text(), QStringLiteral("Rola: editor aktívnej súťaže"));
    struct Expected
    {
        int mode;
        bool add, edit, remove;
    };
    // Teams: he adds them, never renames or deletes one; competitions are the admin's; the
    // matches and deductions of his competition are his.
    for (const Expected& e : {Expected{1, true, false, false}, Expected{2, false, false, false},
                              Expected{3, true, true, true}, Expected{4, false, true, false}}) {
        BrowseMode = BrowseList(e.mode);
        TBrowseGrid grid;
        grid.FormShow();
        QCOMPARE(grid.Button1->isEnabled(), e.add);
        QCOMPARE(grid.Button2->isEnabled(), e.edit);
        QCOMPARE(grid.Button3->isEnabled(), e.remove);
        QCOMPARE(grid.Button2->toolTip().isEmpty(), e.edit);
        grid.FormClose();
    }
}

// The editor's import stores matches of his competition's members, makes no file backup, and a
// file naming a team from outside the competition is refused with its name, nothing stored.
void TestAppServer::editorImportsIntoHisCompetition()
{
    startAs("editor_importu", Role::Editor, {QStringLiteral("Zimný turnaj 2027")});
    m_main->ComboBox1Change(m_main->ComboBox1->findText(QStringLiteral("Zimný turnaj 2027")));
    QVERIFY(m_main->Import1->isEnabled());
    const qint64 cup = ActiveCompetitionId;
    const auto matches = [cup] {
        return count(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = ?"), {cup});
    };
    const qint64 before = matches();
    QTemporaryDir files;
    const auto importFile = [&](const QString& lines, const std::function<void(TfImport*)>& answer) {
        const QString path = files.filePath(QStringLiteral("zimny.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((QStringLiteral("Dátum;Domáci;Hostia;Góly domácich;Góly hostí\n") + lines).toUtf8());
        f.close();
        auto choose = [path](QFileDialog* d) {
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            static_cast<QDialog*>(d)->accept();
        };
        if (!answer) {
            QVERIFY(driveModal<QFileDialog>([&] { m_main->Import1->trigger(); }, choose, 10000));
            return;
        }
        QVERIFY(driveModal<TfImport>(
            [&] { QVERIFY(driveModal<QFileDialog>([&] { m_main->Import1->trigger(); }, choose, 10000)); },
            answer, 10000));
    };

    MessageBox::setNonInteractive(true);
    importFile(QStringLiteral("10.1.2027;FK Tatran Lúčky;ŠK Žitava Čierna;1;0\n"), {});
    QCOMPARE(MessageBox::count(), 1);
    QVERIFY2(MessageBox::lastText().contains(QStringLiteral(
                 "Súbor uvádza mužstvá, ktoré v súťaži nie sú: ŠK Žitava Čierna. Do súťaže ich "
                 "pridá správca ligy")),
             qPrintable(MessageBox::lastText()));
    QCOMPARE(matches(), before);

    importFile(QStringLiteral("10.1.2027;FK Tatran Lúčky;ŠK Kováčovce;1;0\n"
                              "17.1.2027;OŠK Čerešňová;MFK Horná Štiavnica;;\n"),
               [](TfImport* w) {
                   QVERIFY(w->btnAno->isEnabled());
                   QVERIFY(!w->Label2->isVisible());
                   QTest::mouseClick(w->btnAno, Qt::LeftButton);
               });
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(DlgOK->message(), QStringLiteral("Uložených zápasov: 2"));
    QCOMPARE(matches(), before + 2);
    QVERIFY(!QFileInfo::exists(m_fixture->folder.file(QStringLiteral("zalohy"))));
}

void TestAppServer::statusStripAndDataMenu()
{
    {
        Transaction t(dm->ADOConnection1);
        fillDemo(dm->ADOConnection1);
        t.commit();
    }
    startMain();
    QCOMPARE(m_main->lblUdaje->text(),
             QStringLiteral("Údaje na serveri: ") + dm->ADOConnection1.server()->location());
    QVERIFY(m_main->lblUdaje->text().contains(QStringLiteral("postgres@localhost/ligovka_")));
    QVERIFY(m_main->statusBar()->isVisibleTo(m_main));
    // The file's own backups and password mean nothing here: disabled, with the reason.
    for (QAction* a : {m_main->Obnovit1, m_main->Heslo1}) {
        QVERIFY(!a->isEnabled());
        QVERIFY(a->toolTip().startsWith(QStringLiteral("Údaje sú na serveri")));
        QCOMPARE(a->statusTip(), a->toolTip());
    }
    QVERIFY(m_main->Zalohovat1->isEnabled());
    QVERIFY(m_main->Udaje1->toolTipsVisible());
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty()) {
        // The menu as the program has it, every window in place.
        m_main->setWindows(new QDialog(m_main), new QDialog(m_main), new QDialog(m_main));
        m_main->setPlanningWindow(new QDialog(m_main));
        m_main->setPublishWindow(new QDialog(m_main));
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QVERIFY(m_main->grab().save(docs + QStringLiteral("/server-stav.png")));
    }
}

void TestAppServer::backupIsADownloadIntoAFolder_data()
{
    QTest::addColumn<QString>("who"); // empty: the league's owner
    QTest::addColumn<int>("role");
    QTest::newRow("owner") << QString() << 0;
    QTest::newRow("admin") << "zaloha_spravca" << int(Role::Admin);
    QTest::newRow("editor of the competition") << "zaloha_editor" << int(Role::Editor);
    QTest::newRow("reader") << "zaloha_citatel" << int(Role::Reader);
}

// Whoever may read the league keeps a copy of it.
void TestAppServer::backupIsADownloadIntoAFolder()
{
    QFETCH(QString, who);
    QFETCH(int, role);
    const qint64 a = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("Senec"));
    const qint64 c = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), {a, b});
    TestFolder::insertMatch(c, QStringLiteral("2026-08-23"), a, b, 2, 1);
    if (!who.isEmpty())
        loginAs(qPrintable(who), Role(role),
                Role(role) == Role::Editor ? QStringList{QStringLiteral("Okresná liga")} : QStringList());
    startMain();
    QVERIFY(m_main->Zalohovat1->isEnabled());
    QTemporaryDir target;
    const QString folder = target.filePath(QStringLiteral("kopia"));
    QVERIFY(QDir().mkpath(folder));
    const QString password = QStringLiteral("Kópia-heslo 1");

    auto choose = [&](QFileDialog* d) {
        QCOMPARE(d->fileMode(), QFileDialog::Directory);
        // The folder itself, with no name typed: selectFile would go to its parent and type the
        // name only while the name field has no focus, which depends on when the dialog got it.
        d->setDirectory(folder);
        static_cast<QDialog*>(d)->accept();
    };
    // The two entries differ: asked again, then the same twice saves.
    QVERIFY(driveModal<TfHeslo>(
        [&] { QVERIFY(driveModal<QFileDialog>([&] { m_main->Zalohovat1->trigger(); }, choose, 10000)); },
        [&](TfHeslo* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Heslo kópie"));
            QVERIFY(!d->Edit3->isVisibleTo(d));
            d->Edit1->setText(password);
            d->Edit2->setText(QStringLiteral("iné"));
            MessageBox::setNextAnswer(MessageBox::Ok);
            d->BitBtn1Click();
            QVERIFY(d->isVisible());
            QCOMPARE(MessageBox::lastText(),
                     QStringLiteral("Heslá sa nezhodujú. Zadajte to isté heslo dvakrát."));
            d->Edit2->setText(password);
            d->BitBtn1Click();
        },
        10000));
    QCOMPARE(DlgOK->message(), QStringLiteral("Záloha bola uložená"));

    // The copy is a local installation of its own under the password typed.
    QVERIFY(serverSetting(folder).isEmpty());
    Connection copy;
    QVERIFY_THROWS_NO_EXCEPTION(copy.open(QDir(folder).filePath(kDatabaseFile), password.toUtf8()));
    Query q(copy);
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA ORDER BY NAZOV COLLATE SLOVAK"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.asString(QStringLiteral("NAZOV")), QStringLiteral("Čierna Voda"));
    copy.close();

    // A folder that holds an installation already is refused before anything is asked.
    MessageBox::reset();
    MessageBox::setNonInteractive(true);
    QVERIFY(driveModal<QFileDialog>([&] { m_main->Zalohovat1->trigger(); }, choose, 10000));
    QCOMPARE(MessageBox::count(), 1);
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("už je databáza Ligovky")));
}

void TestAppServer::editorKeepsTextWhenServerStopsMidSave()
{
    const qint64 a = TestFolder::insertTeam(QStringLiteral("Cífer"));
    TestFolder::insertTeam(QStringLiteral("Chtelnica"));
    // The first member's row waits on the server, so that the stop lands inside the save, after
    // the competition's own row was written.
    TestFolder::exec(QStringLiteral("CREATE FUNCTION stoj() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                                    "PERFORM pg_sleep(60); RETURN NEW; END $f$;"
                                    "CREATE TRIGGER stoj BEFORE INSERT ON SUTAZ_MUZSTVA FOR EACH ROW "
                                    "EXECUTE FUNCTION stoj()"));
    QProcess stopper;
    stopper.setProgram(QStringLiteral("bash"));
    stopper.setArguments(
        {QStringLiteral("-c"),
         QStringLiteral(
             "until [ \"$(psql \"$LIGOVKA_TEST_SERVER\" -Atc \"SELECT count(*) FROM pg_stat_activity "
             "WHERE wait_event = 'PgSleep'\")\" = 1 ]; do sleep 0.05; done; \"$LIGOVKA_TEST_PGCTL\" stop")});

    TfPriOprSutaz w;
    IsNewRecord = true;
    w.show();
    const QString name = QStringLiteral("Okresná liga");
    w.adpEdit1->setText(name);
    w.JvSpinEdit1->setValue(2);
    w.LB2->setItemIndex(0);
    w.BitBtn1Click();
    w.LB2->setItemIndex(0);
    w.BitBtn1Click();
    QCOMPARE(w.LB1->count(), 2);

    stopper.start();
    QVERIFY(stopper.waitForStarted());
    auto restart = qScopeGuard([] { serverControl("start"); });
    MessageBox::setNextAnswer(MessageBox::Ok);
    QTest::mouseClick(w.btnUloz, Qt::LeftButton);
    QVERIFY(stopper.waitForFinished(30000));
    QCOMPARE(stopper.exitCode(), 0);

    // The save says the server is gone; the window keeps every entry for another try.
    QVERIFY2(MessageBox::lastText().contains(QStringLiteral("Server localhost je nedostupný")),
             qPrintable(MessageBox::lastText()));
    QVERIFY(w.isVisible());
    QCOMPARE(w.adpEdit1->text(), name);
    QCOMPARE(w.LB1->count(), 2);
    QVERIFY(!RecordSaved);

    serverControl("start");
    restart.dismiss();
    // Nothing half-written: no competition without its members.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SUTAZ WHERE NAZOV = ?"), {name}), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SUTAZ_MUZSTVA")), 0);
    TestFolder::exec(QStringLiteral("DROP TRIGGER stoj ON SUTAZ_MUZSTVA; DROP FUNCTION stoj()"));

    // The retry with the server back saves it whole.
    MessageBox::reset();
    QTest::mouseClick(w.btnUloz, Qt::LeftButton);
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    QVERIFY(!w.isVisible());
    const qint64 id = CurrentRecordId.toLongLong();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SUTAZ WHERE NAZOV = ? AND ID_SUTAZ = ?"), {name, id}),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?"), {id}), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
                   {id, a}),
             1);
}

// The admin takes the competition from its editor while her match editor is open: the save is
// refused, the window keeps what she typed and says why, and the program mirrors her rights anew.
void TestAppServer::rightTakenWhileEditorIsOpen()
{
    startAs("odobraty", Role::Editor, {QStringLiteral("Zimný turnaj 2027")});
    m_main->ComboBox1Change(m_main->ComboBox1->findText(QStringLiteral("Zimný turnaj 2027")));
    const qint64 cup = ActiveCompetitionId;
    QVERIFY(m_main->Rozpis1->isEnabled());
    const auto matches = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = ?"), {cup});
    };
    const qint64 before = matches();
    TfPriOprZapas w;
    const auto type = [&](const char* goals) {
        IsNewRecord = true;
        w.show();
        w.CB1->setCurrentIndex(0);
        w.CB2->setCurrentIndex(1);
        w.PB1->setText(QLatin1String(goals));
        w.CHB1->setChecked(true);
    };
    // While the right holds, her save is stored (with its save key).
    type("4");
    w.BitBtn1Click();
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(!w.isVisible());
    QCOMPARE(matches(), before + 1);

    type("5");
    Connection admin;
    admin.connectServer(m_fixture->folder.server());
    ServerRights::revoke(admin, dm->ADOConnection1.userName(), {cup});
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QCOMPARE(MessageBox::count(), 1);
    QVERIFY2(MessageBox::lastText().startsWith(QStringLiteral("Na túto súťaž už nemáte právo.")),
             qPrintable(MessageBox::lastText()));
    QVERIFY(w.isVisible());
    QCOMPARE(w.PB1->text(), QStringLiteral("5"));
    QCOMPARE(w.CB2->currentIndex(), 1);
    QVERIFY(w.CHB1->isChecked());
    QCOMPARE(matches(), before + 1);
    // The refusal read her rights again: what she may no longer do is disabled at once.
    QVERIFY(!dm->Prava.allows(Action::Result, cup));
    QVERIFY(!m_main->Rozpis1->isEnabled());
    QCOMPARE(m_main->lblPrava->text(),
             QStringLiteral("Rola: editor; aktívnu súťaž nemáte pridelenú, môžete ju len prezerať."));
    w.BitBtn2Click();
}

// Rights granted and taken on the server reach a program that is open, without a restart.
void TestAppServer::rightsChangedReachTheOpenProgram()
{
    startAs("pribudol", Role::Editor, {QStringLiteral("Zimný turnaj 2027")});
    const qint64 league = ActiveCompetitionId;
    QCOMPARE(ActiveCompetitionName, QStringLiteral("Krajská liga mužov 2026/27"));
    QVERIFY(!m_main->Rozpis1->isEnabled());
    const QString login = dm->ADOConnection1.userName();
    Connection admin;
    admin.connectServer(m_fixture->folder.server());

    ServerRights::grant(admin, login, Role::Editor, {league}, {});
    QTRY_VERIFY(m_main->Rozpis1->isEnabled());
    QCOMPARE(m_main->lblPrava->text(), QStringLiteral("Rola: editor aktívnej súťaže"));
    BrowseMode = BrowseList::Matches;
    TBrowseGrid grid;
    grid.FormShow();
    QVERIFY(grid.Button1->isEnabled());

    // An open list follows too.
    ServerRights::grant(admin, login, Role::Reader, {}, {});
    QTRY_VERIFY(!m_main->Rozpis1->isEnabled());
    QVERIFY(!grid.Button1->isEnabled());
    QCOMPARE(grid.Button1->toolTip(), QStringLiteral("Ste čitateľ: údaje môžete len prezerať."));
    QCOMPARE(m_main->lblPrava->text(), QStringLiteral("Rola: čitateľ; údaje môžete len prezerať."));
    grid.FormClose();
}

void TestAppServer::settingsDialogIsTheServers_data()
{
    QTest::addColumn<int>("role");
    QTest::newRow("admin") << int(Role::Admin);
    QTest::newRow("editor") << int(Role::Editor);
    QTest::newRow("reader") << int(Role::Reader);
}

// "Nastavenie" on a server shows the server's points, whatever this computer's settings file
// says, and only an admin changes them there; the others see them read-only with the reason, and
// a save that would change them is refused before the server refuses it too. The file stays as it
// was.
void TestAppServer::settingsDialogIsTheServers()
{
    QFETCH(int, role);
    const Role r = Role(role);
    {
        Query q(dm->ADOConnection1);
        Scoring server;
        server.W = 2;
        server.PlusMinus = false;
        LeagueStore(q).saveServerPoints(server);
    }
    const QByteArray file = "[Body]\nW=5\nT=2\nL=1\nPlusMinus=1\n";
    {
        QFile ini(m_fixture->folder.file(kSettingsFile));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(file);
    }
    startAs("body", r);
    TfNastavenie d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE((QList<qint64>{d.PB1->value(), d.PB2->value(), d.PB3->value()}), (QList<qint64>{2, 1, 0}));
    QVERIFY(!d.CheckBox1->isChecked());
    const bool admin = r == Role::Admin;
    const QString why =
        admin ? QString()
              : QStringLiteral("Body za výhru, remízu a prehru na serveri môže meniť len správca.");
    QCOMPARE(d.PB1->isReadOnly(), !admin);
    QCOMPARE(d.CheckBox1->isEnabled(), admin);
    QCOMPARE(d.PB1->toolTip(), why);
    QCOMPARE(d.BitBtn1->isEnabled(), admin);
    QCOMPARE(d.BitBtn1->toolTip(), why);
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty())
        QVERIFY(
            d.grab().save(docs + QStringLiteral("/server-nastavenie-%1.png").arg(QTest::currentDataTag())));
    d.PB1->setText(QStringLiteral("4"));
    d.CheckBox1->setChecked(true);
    if (admin) {
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        QVERIFY(!d.isVisible());
    } else {
        QCOMPARE(thrownMessage([&d] { d.BitBtn1Click(); }), why);
    }
    Query q(dm->ADOConnection1);
    const Scoring now = LeagueStore(q).footballPoints();
    QCOMPARE((QList<int>{now.W, now.T, now.L, int(now.PlusMinus)}),
             admin ? QList<int>({4, 1, 0, 1}) : QList<int>({2, 1, 0, 0}));
    QFile ini(m_fixture->folder.file(kSettingsFile));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), file);
}

// A save that waits for the server never freezes the window: after a second it shows that it
// waits and offers "Zrušiť", which stops the statement with nothing stored; when the lock goes
// the wait closes by itself and the save is stored.
void TestAppServer::saveWaitingForTheServerCanBeCancelled()
{
    installServerWait();
    const auto noWaiter = qScopeGuard([] { ServerStore::setWaiter({}); });
    startAs("caka", Role::Editor, {QStringLiteral("Zimný turnaj 2027")});
    m_main->ComboBox1Change(m_main->ComboBox1->findText(QStringLiteral("Zimný turnaj 2027")));
    const qint64 cup = ActiveCompetitionId;
    const auto matches = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = ?"), {cup});
    };
    const qint64 before = matches();
    // Another officer's connection holds the table, as a save in progress holds its row.
    PGconn* holder = PQconnectdb(m_fixture->folder.server().toUtf8().constData());
    const auto release = qScopeGuard([holder] { PQfinish(holder); });
    QCOMPARE(PQstatus(holder), CONNECTION_OK);
    PQclear(PQexec(holder, "BEGIN; LOCK TABLE VYSLEDKY IN ACCESS EXCLUSIVE MODE"));

    TfPriOprZapas w;
    IsNewRecord = true;
    w.show();
    w.CB1->setCurrentIndex(0);
    w.CB2->setCurrentIndex(1);
    w.PB1->setText(QStringLiteral("3"));
    MessageBox::setNextAnswer(MessageBox::Ok);
    QVERIFY(driveModal<TServerWait>([&] { w.BitBtn1Click(); },
                                    [&](TServerWait* wait) {
                                        QCOMPARE(wait->Label1->text(), QStringLiteral("Čakám na server…"));
                                        QCOMPARE(wait->btnZrusit->text(), QStringLiteral("&Zrušiť"));
                                        QCOMPARE(wait->windowTitle(), QStringLiteral("Turnajka"));
                                        if (const QByteArray shot = qgetenv("LIGOVKA_SHOT"); !shot.isEmpty())
                                            QVERIFY(wait->grab().save(QString::fromLocal8Bit(shot)));
                                        QTest::mouseClick(wait->btnZrusit, Qt::LeftButton);
                                    },
                                    4000));
    QVERIFY2(
        MessageBox::lastText().contains(QStringLiteral("Čakanie na server ste zrušili; nič sa nezmenilo")),
        qPrintable(MessageBox::lastText()));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    MessageBox::reset();
    if (!w.isVisible()) {
        IsNewRecord = true;
        w.show();
        w.CB1->setCurrentIndex(0);
        w.CB2->setCurrentIndex(1);
        w.PB1->setText(QStringLiteral("3"));
    }
    QVERIFY(driveModal<TServerWait>([&] { w.BitBtn1Click(); },
                                    [&](TServerWait* wait) {
                                        PQclear(PQexec(holder, "ROLLBACK"));
                                        QTRY_VERIFY(!wait->isVisible());
                                    },
                                    4000));
    QCOMPARE(MessageBox::count(), 0);
    QCOMPARE(matches(), before + 1);
    QVERIFY(!w.isVisible());
}

// The server restarted under the program: while it is away the status strip says that others'
// saves are not shown, and once it is back, with nothing done by the user, the strip clears, the
// list holds what was saved meanwhile and follows others' saves again.
void TestAppServer::liveRefreshComesBackAfterRestart_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("socket") << false;
    QTest::newRow("TLS with a typed password") << true;
}

void TestAppServer::liveRefreshComesBackAfterRestart()
{
    QFETCH(bool, tls);
    const qint64 a = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("Senec"));
    const qint64 c = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), {a, b});
    TestFolder::insertMatch(c, QStringLiteral("2026-08-23"), a, b, 2, 1);
    // Over TCP the server's name is looked up again, and the password typed once still holds.
    DrivenLogin login;
    if (tls) {
        setServer(m_fixture->folder, tlsSetting(m_fixture->folder.server()));
        login.steps = {typeLogin(qEnvironmentVariable("LIGOVKA_TEST_USER"),
                                 qEnvironmentVariable("LIGOVKA_TEST_PASSWORD"))};
        Connection::setLoginPrompt(login.prompt());
    }
    startMain();
    QCOMPARE(login.asked, tls ? 1 : 0);
    QCOMPARE(ActiveCompetitionId, int(c));
    QVERIFY(!m_main->lblZmeny->isVisibleTo(m_main));
    BrowseMode = BrowseList::Matches;
    TBrowseGrid grid;
    BrowseGrid = &grid;
    const auto noGrid = qScopeGuard([] { BrowseGrid = nullptr; });
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(dm->Work1.recordCount(), 1);

    serverControl("stop");
    auto restart = qScopeGuard([] { serverControl("start"); });
    QTRY_VERIFY_WITH_TIMEOUT(m_main->lblZmeny->isVisibleTo(m_main), 5000);
    QCOMPARE(m_main->lblZmeny->text(),
             QStringLiteral("Zmeny ostatných sa nezobrazujú: server je nedostupný"));
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty() && !tls) {
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QVERIFY(m_main->grab().save(docs + QStringLiteral("/server-bez-zmien.png")));
    }
    serverControl("start");
    restart.dismiss();
    const auto addMatch = [&](const char* day) {
        Connection other;
        other.connectServer(m_fixture->folder.server());
        other.execute(
            QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, "
                           "KONTUMACIA) VALUES (?, ?, ?, ?, 0, 0, 0)"),
            {c, QString::fromLatin1(day), b, a});
    };
    addMatch("2026-08-30");
    QTRY_VERIFY_WITH_TIMEOUT(!m_main->lblZmeny->isVisibleTo(m_main),
                             ChangeWatcher::kMaxReconnectMs + 2 * ChangeWatcher::kReconnectMs);
    QTRY_COMPARE_WITH_TIMEOUT(dm->Work1.recordCount(), 2, 1500);
    addMatch("2026-09-06");
    QTRY_COMPARE_WITH_TIMEOUT(dm->Work1.recordCount(), 3, 1500);
    QCOMPARE(login.asked, tls ? 1 : 0);
}

// The officer of a league on a server: the first start connects with the address and login
// given once (the password typed once, in the login dialog), writes settings that name the
// server and no password, readable by the officer only, and the program opens on the server.
void TestAppServer::firstStartOnTheServer()
{
    // The program as it starts on a new computer: no records open yet, a home of its own.
    delete dm;
    dm = nullptr;
    m_fixture.reset();
    QTemporaryDir home;
    QTemporaryDir programDir; // a folder without the program's files, like /usr/bin
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
    const auto back = qScopeGuard([&] {
        endLigovka();
        qputenv("HOME", oldHome);
        qputenv("XDG_DATA_HOME", oldData);
    });
    const QString data = home.filePath(QStringLiteral(".local/share/Ligovka"));
    const QString tls = qEnvironmentVariable("LIGOVKA_TEST_SERVER_TLS");
    QVERIFY2(!tls.isEmpty(), "run through scripts/with-server.sh");
    const QString user = qEnvironmentVariable("LIGOVKA_TEST_USER");
    const QString password = qEnvironmentVariable("LIGOVKA_TEST_PASSWORD");
    const int port = QRegularExpression(QStringLiteral("port=(\\d+)")).match(tls).captured(1).toInt();
    const QString database = QStringLiteral("ligovka_prvy_%1").arg(QCoreApplication::applicationPid());
    {
        Connection owner;
        owner.connectServer(TestFolder::testServer());
        owner.execute(QStringLiteral("DROP DATABASE IF EXISTS %1; ").arg(database));
        owner.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(database));
        Connection league;
        league.connectServer(TestFolder::testServer() + QStringLiteral(" dbname=") + database);
        initServerDatabase(league, true);
    }
    int extraLogins = 0;
    QTimer watch; // a second login dialog would wait for an answer for ever
    connect(&watch, &QTimer::timeout, [&extraLogins] {
        if (auto* login = qobject_cast<TfPrihlasenie*>(QApplication::activeModalWidget())) {
            ++extraLogins;
            login->reject();
        }
    });
    StartResult result = StartResult::Failed;
    QVERIFY(driveModal<TfNovaDatabaza>([&] { result = startLigovka(programDir.path()); },
                                       [&](TfNovaDatabaza* d) {
                                           d->rbServer->click();
                                           d->edServer->setText(QStringLiteral("localhost"));
                                           d->sePort->setValue(port);
                                           d->edDatabaza->setText(database);
                                           d->edPouzivatel->setText(user);
                                           d->edCertifikat->setText(qEnvironmentVariable("LIGOVKA_TEST_CA"));
                                           QVERIFY(driveModal<TfPrihlasenie>(
                                               [&] { QTest::mouseClick(d->btnOK, Qt::LeftButton); },
                                               [&](TfPrihlasenie* login) {
                                                   QCOMPARE(login->Edit1->text(), user);
                                                   login->Edit2->setText(password);
                                                   QTest::mouseClick(login->btnOK, Qt::LeftButton);
                                               },
                                               10000));
                                           watch.start(50);
                                       },
                                       10000));
    QCOMPARE(MessageBox::count(), 0);
    QCOMPARE(result, StartResult::Running);
    QVERIFY(fMain);
    QCOMPARE(extraLogins, 0);
    QVERIFY(dm->ADOConnection1.isServer());
    QCOMPARE(fMain->lblUdaje->text(),
             QStringLiteral("Údaje na serveri: %1@localhost/%2").arg(user, database));
    QCOMPARE(fMain->ComboBox1->count(), kDemoCompetitions);
    QCOMPARE(mode(data), 0700);
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), (QStringList{kInstallFile, kSettingsFile}));
    QCOMPARE(mode(data + QLatin1Char('/') + kInstallFile), 0600);
    QFile ini(data + QLatin1Char('/') + kInstallFile);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    QVERIFY2(!settings.contains(password.toUtf8()), settings.constData());
    QCOMPARE(serverSetting(data), serverConnection({QStringLiteral("localhost"), port, database, user,
                                                    qEnvironmentVariable("LIGOVKA_TEST_CA")}));
}

QTEST_MAIN(TestAppServer)
#include "test_app_on_server.moc"
