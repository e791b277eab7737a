// Match editor: show step, the team checks, what is stored, the failure path, keyboard.
#include "core/util/Clock.h"
#include "records/UPriOprZapas.h"
#include "tests/common/EditorFixture.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The two spaces before "dve" belong to the message; the tests compare it character by character.
const QString kSameTeams = QStringLiteral("Sú zvolené  dve rovnaké mužstvá !");

// Ids of the four teams and the league. Nitra is in no competition, so it must be missing from the
// team boxes.
struct Season
{
    qint64 zilina, bratislava, kosice, nitra, liga;
};

// Four teams, three of them members of the active competition.
Season makeSeason()
{
    // The teams are not inserted in alphabetical order, but the boxes list the members by name.
    // With this season, index 0 is Bratislava, 1 is Košice and 2 is Žilina, and the tests pick
    // teams by these numbers.
    Season s;
    s.zilina = TestFolder::insertTeam(QStringLiteral("Žilina"));
    s.bratislava = TestFolder::insertTeam(QStringLiteral("Bratislava"));
    s.kosice = TestFolder::insertTeam(QStringLiteral("Košice"));
    s.nitra = TestFolder::insertTeam(QStringLiteral("Nitra"));
    s.liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {s.zilina, s.bratislava, s.kosice});
    ActiveCompetitionId = int(s.liga);
    return s;
}

// Opens the editor on a stored match (0: add mode).
void open(TfPriOprZapas& w, qint64 match)
{
    // Decides between add and change before show(), which fills the window accordingly.
    IsNewRecord = match == 0;
    EditorFixture::openList(matchesList(ActiveCompetitionId), QStringLiteral("ID"), match);
    // In add mode CurrentRecordId stays as the caller left it, so a test can tell afterwards
    // whether a save replaced it.
    if (match != 0)
        CurrentRecordId = QString::number(match);
    w.show();
}

// After OK: the box said `box`, the focus went to `field`, the window stayed and nothing was
// stored.
void checkRefused(TfPriOprZapas& w, const QString& box, const QString& field)
{
    // Two conditions for callers: no earlier message box in the test, and an empty VYSLEDKY before
    // the click. A failed check leaves only this function, with the test marked as failed, and the
    // callers return right after it.
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastText(), box);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), field);
    QVERIFY(w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
}

// One match as text: competition, date, home, away, both goals and the forfeit flag, separated by
// bars. A NULL in any of these columns makes the whole result NULL and so an empty string, which
// no expected value matches.
QString stored(qint64 match)
{
    return EditorFixture::scalar(
               "SELECT ID_SUTAZ || '|' || DATUM || '|' || HOME || '|' || AWAY || '|' || "
               "HOME_GOAL || '|' || AWAY_GOAL || '|' || KONTUMACIA FROM VYSLEDKY WHERE ID = ?",
               {match})
        .toString();
}

// A stand-in socket for the test cluster that passes everything on both ways, except that once
// armed, the server's answer to the next COMMIT never reaches the program: the connection is cut
// when that answer arrives, so the server has committed and the program cannot know it.
class LosingProxy
{
public:
    // Listens beside the cluster's socket as `host=dir() port=<the same>`.
    explicit LosingProxy(const QString& serverSocket, const QString& port)
        : m_server(QFile::encodeName(serverSocket))
    {
        // For a host that is a directory, the PostgreSQL client looks for a socket file named
        // after the port. Keeping the port and using another directory is therefore enough to send
        // a connection here.
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral(".s.PGSQL.") + port));
        m_listen = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // sun_path is an array of fixed size; qstrncpy stops at its end and puts a terminating
        // zero there.
        qstrncpy(a.sun_path, path.constData(), sizeof a.sun_path);
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_listen, 8) != 0)
            qFatal("the proxy cannot listen on %s", path.constData());
        // Started last, because run() polls m_listen from its first round on.
        m_thread = std::thread([this] { run(); });
    }
    // The order matters. run() uses m_pairs without a lock, so the thread is stopped and joined
    // before the descriptors are closed; it notices m_stop after at most one 20 ms wait when
    // nothing is moving.
    ~LosingProxy()
    {
        m_stop = true;
        m_thread.join();
        for (const Pair& p : m_pairs) {
            ::close(p.client);
            ::close(p.server);
        }
        ::close(m_listen);
    }
    QString dir() const { return m_dir.path(); }
    void loseNextCommitAnswer() { m_armed = true; }
    // An answer was held back and its connection cut since the last arming.
    bool lost() const { return m_lost; }

private:
    // One client connection with the server connection opened for it. commitSent marks the pair
    // whose next bytes from the server must not be passed on, so other connections through the
    // proxy are not disturbed.
    struct Pair
    {
        int client = -1;
        int server = -1;
        bool commitSent = false;
    };

    // Returns a connected descriptor that the caller has to close, or -1; a socket that could not
    // connect is closed here.
    int connectServer() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        qstrncpy(a.sun_path, m_server.constData(), sizeof a.sun_path);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    // The proxy's thread. Each round waits for any socket to have data, takes in one new client,
    // moves one buffer in each direction per pair, and finally removes the pairs that ended.
    // Changes to m_pairs are left to the end of the round because the loop holds references into
    // it.
    void run()
    {
        char buffer[65536];
        while (!m_stop) {
            // Rebuilt each round, since pairs come and go. Index 0 is the listening socket; pair i
            // has its client at 1 + 2i and its server at 2 + 2i, so the first pair is at 1 and 2
            // and the second at 3 and 4.
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (const Pair& p : m_pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            // The timeout only lets the destructor end the loop.
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                // Every accepted client needs a server connection of its own. When that cannot be
                // made the client is closed, and the program sees a lost connection instead of
                // waiting for an answer.
                const int server = client >= 0 ? connectServer() : -1;
                if (server >= 0)
                    m_pairs.push_back({client, server, false});
                else if (client >= 0)
                    ::close(client);
            }
            std::vector<size_t> cut;
            // A pair accepted in this round is in m_pairs but has no entry in fds yet. With one
            // older pair fds has 3 entries; the new pair, i = 1, would need index 4, so the loop
            // stops before it and the next round serves it.
            for (size_t i = 0; i < m_pairs.size() && 1 + 2 * i + 1 < fds.size(); ++i) {
                Pair& p = m_pairs[i];
                bool closed = false;
                // POLLHUP is handled by reading as well: what was still sent is passed on first,
                // and a later read returning 0 reports the end.
                if (fds[1 + 2 * i].revents & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::read(p.client, buffer, sizeof buffer);
                    closed = n <= 0;
                    // The search text is 7 bytes long, the word COMMIT together with its closing
                    // zero, so it matches only where the query text ends with that word. The mark
                    // is set before the bytes are forwarded: the server must really receive the
                    // COMMIT.
                    if (n > 0) {
                        // A simple query message: 'Q', its length, the text and a zero byte.
                        if (m_armed && QByteArray::fromRawData(buffer, n).contains(QByteArray("COMMIT", 7)))
                            p.commitSent = true;
                        // A write that fails or takes fewer bytes than were read would leave a
                        // hole in the stream, so it ends the pair.
                        closed = ::write(p.server, buffer, size_t(n)) != n;
                    }
                }
                // Skipped when the client's side has just ended; the pair is closed below anyway.
                if (!closed && (fds[2 + 2 * i].revents & (POLLIN | POLLHUP))) {
                    const ssize_t n = ::read(p.server, buffer, sizeof buffer);
                    closed = n <= 0;
                    // The server has answered, so it has handled the COMMIT. The bytes are dropped
                    // and the pair is cut. Disarming here lets the COMMIT of the next attempt
                    // through, and m_lost tells the test that the cut took place.
                    if (n > 0 && p.commitSent) {
                        m_armed = false;
                        m_lost = true;
                        closed = true;
                    } else if (n > 0) {
                        closed = ::write(p.client, buffer, size_t(n)) != n;
                    }
                }
                if (closed)
                    cut.push_back(i);
            }
            // From the highest index down, so the remaining indexes stay right. With 0 and 2 to be
            // cut, erasing 0 first would move pair 2 to place 1 and the wrong pair would go next.
            for (auto it = cut.rbegin(); it != cut.rend(); ++it) {
                ::close(m_pairs[*it].client);
                ::close(m_pairs[*it].server);
                m_pairs.erase(m_pairs.begin() + qsizetype(*it));
            }
        }
    }

    // Holds the proxy's socket file, and is removed together with that file when the proxy is
    // destroyed.
    QTemporaryDir m_dir;
    QByteArray m_server;
    int m_listen = -1;
    std::vector<Pair> m_pairs;
    // The three flags are atomic because the test's thread and the proxy's thread share them while
    // both run.
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The program's connection goes through the proxy from now on.
void connectThrough(const LosingProxy& proxy, const QString& server)
{
    // Only the host part of the setting is exchanged; port, database and the rest stay. The old
    // connection is closed first, so that nothing the program does later goes past the proxy.
    QString setting = server;
    setting.replace(QRegularExpression(QStringLiteral("host=\\S+")), QStringLiteral("host=") + proxy.dir());
    dm->ADOConnection1.close();
    QVERIFY_THROWS_NO_EXCEPTION(dm->ADOConnection1.openServer(setting));
}

} // namespace

class TestMatchEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init() before and cleanup() after every test function and every data row. The
    // fixed moment makes "today" 20 April 2024, the date addDefaults() expects in a new match.
    void init() { Clock::setFixed(QDateTime(QDate(2024, 4, 20), QTime(18, 30))); }
    void cleanup() { Clock::setFixed({}); }

    void addDefaults();
    void addStoresTheResult();
    void changeStoresTheResult_data();
    void changeStoresTheResult();
    void refused_data();
    void refused();
    void teamNoLongerMember();
    void saveFails_data();
    void saveFails();
    void backWritesNothing();
    void escapeIsBack();
    void keyboard();
    void lostAnswerIsNotSavedTwice_data();
    void lostAnswerIsNotSavedTwice();
    void decided_data();
    void decided();
    void volleyball_data();
    void volleyball();
    void decidedChanged();
    void sportChangedSinceOpened();
};

// A match is stored and the list stands on it, with another date, other teams and a 1:1 score.
// None of this may leak into the window of a new match.
void TestMatchEditor::addDefaults()
{
    EditorFixture f;
    const Season s = makeSeason();
    TestFolder::insertMatch(s.liga, QStringLiteral("2024-01-01"), s.kosice, s.zilina, 1, 1);
    // Done by hand instead of with open(), which in add mode would look for ID 0 and not place the
    // list on the stored match.
    EditorFixture::openList(matchesList(s.liga), QStringLiteral("ID"), 1);
    TfPriOprZapas w;
    IsNewRecord = true;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Pridaj výsledok"));
    QCOMPARE(w.DateTimePicker1->date(), QDate(2024, 4, 20));
    QVERIFY(w.DateTimePicker1->calendarPopup());
    // The members of the league by name; Nitra is left out.
    const QStringList members = {"Bratislava", "Košice", "Žilina"};
    for (QComboBox* cb : {w.CB1, w.CB2}) {
        QStringList items;
        for (int i = 0; i < cb->count(); ++i)
            items.append(cb->itemText(i));
        QCOMPARE(items, members);
        // Both boxes start on the same team, so pressing OK at once would be refused. Tests that
        // save a new match have to move at least one of them.
        QCOMPARE(cb->currentIndex(), 0);
        QVERIFY(!cb->isEditable());
    }
    QCOMPARE(w.PB1->text(), QStringLiteral("0"));
    QCOMPARE(w.PB2->text(), QStringLiteral("0"));
    QVERIFY(!w.CHB1->isChecked());
    QTRY_VERIFY(w.DateTimePicker1->hasFocus());
}

void TestMatchEditor::addStoresTheResult()
{
    EditorFixture f;
    const Season s = makeSeason();
    // A known value before the save, so that the new id found in it afterwards must come from the
    // editor.
    CurrentRecordId = QStringLiteral("0");
    TfPriOprZapas w;
    open(w, 0);
    w.DateTimePicker1->setDate(QDate(2024, 3, 9));
    w.CB1->setCurrentIndex(2); // Žilina
    w.CB2->setCurrentIndex(1); // Košice
    w.PB1->setText(QStringLiteral("12"));
    w.PB2->clear(); // an empty field is 0
    w.CHB1->setChecked(true);
    w.BitBtn1Click();

    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    QVERIFY(!w.isVisible());
    QVERIFY(DlgOK->isVisible());
    QCOMPARE(DlgOK->message(), QStringLiteral("Záznam bol uložený"));
    const qint64 id = CurrentRecordId.toLongLong();
    // CurrentRecordId must be the id the database gave to the inserted row, because the list uses
    // it to stand on the new match.
    QCOMPARE(id, dm->ADOConnection1.lastInsertId());
    QCOMPARE(stored(id),
             QStringLiteral("%1|2024-03-09|%2|%3|12|0|1").arg(s.liga).arg(s.zilina).arg(s.kosice));
}

// The first three columns describe the stored match, shownGoals what the window makes of it, and
// tick the state of the forfeit box when OK is pressed.
void TestMatchEditor::changeStoresTheResult_data()
{
    QTest::addColumn<QVariant>("homeGoals");
    QTest::addColumn<QVariant>("awayGoals");
    QTest::addColumn<bool>("forfeit");
    QTest::addColumn<QString>("shownGoals");
    QTest::addColumn<bool>("tick"); // forfeit after the user's change

    // NULL goals are shown as 0:0, and the save then writes real zeros; stored() would return an
    // empty string if a NULL were left.
    QTest::newRow("null goals read as 0, forfeit on") << QVariant() << QVariant() << false << "0:0" << true;
    QTest::newRow("forfeit off") << QVariant(3) << QVariant(0) << true << "3:0" << false;
    // 999 is the largest number the goals field takes.
    QTest::newRow("forfeit kept") << QVariant(0) << QVariant(999) << true << "0:999" << true;
}

void TestMatchEditor::changeStoresTheResult()
{
    QFETCH(QVariant, homeGoals);
    QFETCH(QVariant, awayGoals);
    QFETCH(bool, forfeit);
    QFETCH(QString, shownGoals);
    QFETCH(bool, tick);
    EditorFixture f;
    const Season s = makeSeason();
    // Has only Žilina as a member, so neither team of the match belongs to it. The save further
    // down must pass all the same.
    const qint64 other = TestFolder::insertCompetition(QStringLiteral("Iná"), {s.zilina});
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2023-10-05"), s.kosice, s.bratislava,
                                              homeGoals, awayGoals, forfeit);
    TfPriOprZapas w;
    open(w, id);
    QCOMPARE(w.windowTitle(), QStringLiteral("Uprav výsledok"));
    QCOMPARE(w.DateTimePicker1->date(), QDate(2023, 10, 5));
    // Slovak whatever the system's locale (the tests run under C.UTF-8).
    QCOMPARE(w.DateTimePicker1->text(), QStringLiteral("5. 10. 2023"));
    QCOMPARE(w.CB1->currentText(), QStringLiteral("Košice"));
    QCOMPARE(w.CB2->currentText(), QStringLiteral("Bratislava"));
    QCOMPARE(w.PB1->text() + ":" + w.PB2->text(), shownGoals);
    QCOMPARE(w.CHB1->isChecked(), forfeit);

    w.CHB1->setChecked(tick);
    // The match moved to another competition meanwhile: a change keeps its competition.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET ID_SUTAZ = ? WHERE ID = ?"), {other, id});
    w.BitBtn1Click();
    QVERIFY(RecordSaved);
    QCOMPARE(CurrentRecordId, QString::number(id));
    // The goals are not touched by the test, so what was shown is also what has to be stored.
    const QStringList goals = shownGoals.split(':');
    QCOMPARE(stored(id), QStringLiteral("%1|2023-10-05|%2|%3|%4|%5|%6")
                             .arg(other)
                             .arg(s.kosice)
                             .arg(s.bratislava)
                             .arg(goals.at(0), goals.at(1))
                             .arg(tick ? 1 : 0));
}

// home and away are indexes in the team boxes, with -1 for nothing chosen. memberCount takes that
// many teams from the front of Žilina, Bratislava, Košice.
void TestMatchEditor::refused_data()
{
    QTest::addColumn<int>("memberCount"); // members of the active competition
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("away");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("focus");

    QTest::newRow("same team twice") << 3 << 1 << 1 << kSameTeams << "CB1";
    QTest::newRow("one member") << 1 << 0 << 0 << kSameTeams << "CB1";
    // With no members the boxes are empty and both stay at -1. The refusal is the one for equal
    // teams, not the one for a missing home team.
    QTest::newRow("no members") << 0 << -1 << -1 << kSameTeams << "CB1";
    QTest::newRow("no home team") << 3 << -1 << 1 << "Nevybrali ste domáce mužstvo !"
                                  << "CB1";
    // Here the home team is chosen, so the focus goes to the second box.
    QTest::newRow("no away team") << 3 << 2 << -1 << "Nevybrali ste mužstvo hostí !"
                                  << "CB2";
}

void TestMatchEditor::refused()
{
    QFETCH(int, memberCount);
    QFETCH(int, home);
    QFETCH(int, away);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    EditorFixture f;
    const Season s = makeSeason();
    const QList<qint64> all = {s.zilina, s.bratislava, s.kosice};
    // Replaces the league as the active competition; mid(0, 0) gives an empty list and so a
    // competition without teams.
    ActiveCompetitionId = int(TestFolder::insertCompetition(QStringLiteral("Malá"), all.mid(0, memberCount)));
    TfPriOprZapas w;
    open(w, 0);
    // Confirms the length of the list first, so that the indexes set below mean what the row
    // intends.
    QCOMPARE(w.CB1->count(), memberCount);
    w.CB1->setCurrentIndex(home);
    w.CB2->setCurrentIndex(away);
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastText(), box);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
}

// A stored match may name teams the boxes no longer offer. They must then show no choice rather
// than some other team, and the user has to pick anew before saving.
void TestMatchEditor::teamNoLongerMember()
{
    EditorFixture f;
    const Season s = makeSeason();
    // Nitra played, then left the competition; the away team was deleted altogether.
    const qint64 gone = TestFolder::insertTeam(QStringLiteral("Zaniknutý"));
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2023-09-01"), s.nitra, gone, 2, 1);
    TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {gone});
    TfPriOprZapas w;
    open(w, id);
    QCOMPARE(w.CB1->currentIndex(), -1);
    QCOMPARE(w.CB1->currentText(), QString());
    QCOMPARE(w.CB2->currentIndex(), -1);
    MessageBox::setNextAnswer(MessageBox::Ok);
    // Both boxes are at -1 as in the "no members" row, but here there are teams to choose from,
    // and the refusal is about the missing home team.
    w.BitBtn1Click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Nevybrali ste domáce mužstvo !"));
    QVERIFY(w.isVisible());

    w.CB1->setCurrentIndex(0); // Bratislava
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Nevybrali ste mužstvo hostí !"));
    // Two refusals and a newly chosen home team have not touched the row: it still holds Nitra and
    // the deleted team's id.
    QCOMPARE(stored(id), QStringLiteral("%1|2023-09-01|%2|%3|2|1|0").arg(s.liga).arg(s.nitra).arg(gone));

    w.CB2->setCurrentIndex(2); // Žilina
    w.BitBtn1Click();
    // The count runs on through the test, so 2 means the two refusals and no further box for the
    // save.
    QCOMPARE(MessageBox::count(), 2);
    QVERIFY(RecordSaved);
    QCOMPARE(stored(id),
             QStringLiteral("%1|2023-09-01|%2|%3|2|1|0").arg(s.liga).arg(s.bratislava).arg(s.zilina));
}

void TestMatchEditor::saveFails_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::newRow("insert refused") << true;
    QTest::newRow("update refused") << false;
}

// One body for both kinds of save. The stored 2:1 match is the record to change in one row, and in
// the other a witness that a refused insert leaves the table alone.
void TestMatchEditor::saveFails()
{
    QFETCH(bool, isNew);
    EditorFixture f;
    const Season s = makeSeason();
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2023-09-01"), s.kosice, s.zilina, 2, 1);
    // Set up after insertMatch(), which would otherwise be refused itself.
    EditorFixture::refuse(isNew ? "INSERT" : "UPDATE", "VYSLEDKY");
    // Also set for a new match, where open() does not do it; the check near the end wants this id
    // unchanged after the failure.
    CurrentRecordId = QString::number(id);
    TfPriOprZapas w;
    open(w, isNew ? 0 : id);
    // Žilina as the away team differs from the home team in both modes (Bratislava by default,
    // Košice in the stored match), so the editor's own checks pass and the refusal comes from the
    // database.
    w.CB2->setCurrentIndex(2);
    w.PB1->setText(QStringLiteral("7"));
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    if (TestFolder::onServer()) {
        // The server said no: the window stays with what was typed, and says what happened.
        QCOMPARE(MessageBox::count(), 1);
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("Server odmietol príkaz databázy (kód P0001).\nZáznam "
                                "sa neuložil; zadané údaje zostali v okne."));
        QVERIFY(w.isVisible());
        QCOMPARE(w.PB1->text(), QStringLiteral("7"));
        QCOMPARE(w.CB2->currentIndex(), 2);
        QVERIFY(!DlgError->isVisible());
    } else {
        // On a file the failure is told in DlgError without a message box; the window closes and
        // RecordSaved is true, although the table is as before.
        QCOMPARE(MessageBox::count(), 0);
        QVERIFY(DlgError->isVisible());
        QCOMPARE(DlgError->message(), QStringLiteral("Záznam sa nepodarilo uložiť"));
        QVERIFY(RecordSaved);
        QVERIFY(!w.isVisible());
    }
    QVERIFY(!DlgOK->isVisible());
    QCOMPARE(CurrentRecordId, QString::number(id));
    // "1|2" means one match, still with 2 home goals: nothing was added and the typed 7 was not
    // stored.
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) || '|' || MAX(HOME_GOAL) FROM VYSLEDKY").toString(),
             QStringLiteral("1|2"));
}

void TestMatchEditor::backWritesNothing()
{
    EditorFixture f;
    const Season s = makeSeason();
    TfPriOprZapas w;
    open(w, 0);
    RecordSaved = true; // "Späť" itself says nothing was saved
    // Makes the teams differ, so the window holds a match that OK would accept. An empty table
    // afterwards is then due to the button, not to a refusal.
    w.CB2->setCurrentIndex(1);
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
    Q_UNUSED(s);
}

// Esc is "Späť" at once when nothing was typed; after typing, only once the user says so.
void TestMatchEditor::escapeIsBack()
{
    EditorFixture f;
    const Season s = makeSeason();
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2023-10-05"), s.kosice, s.zilina, 1, 0);
    TfPriOprZapas w;
    open(w, id);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Starts from true, so the false found later must have been set by closing the window.
    RecordSaved = true;
    // Serves as a trap. Should the editor ask although nothing was typed, "No" would keep the
    // window open and the next check would fail.
    MessageBox::setNextAnswer(MessageBox::No);
    QTest::keyClick(w.PB1, Qt::Key_Escape);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(!RecordSaved);
    MessageBox::setNextAnswer(MessageBox::NoAnswer); // the question was never asked

    // The same window is opened a second time, which loads the stored 1:0 again, so the 4 typed
    // below is the only change.
    open(w, id);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.PB1->setValue(4);
    MessageBox::setNextAnswer(MessageBox::No);
    QTest::keyClick(w.PB1, Qt::Key_Escape);
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Zatvoriť okno bez uloženia? Zmeny výsledku sa neuložia."));
    QVERIFY(w.isVisible());
    QCOMPARE(w.PB1->value(), 4);
    MessageBox::setNextAnswer(MessageBox::Yes);
    QTest::keyClick(w.PB1, Qt::Key_Escape);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(stored(id),
             QStringLiteral("%1|2023-10-05|%2|%3|1|0|0")
                 .arg(QString::number(s.liga), QString::number(s.kosice), QString::number(s.zilina)));
}

void TestMatchEditor::keyboard()
{
    EditorFixture f;
    makeSeason();
    TfPriOprZapas w;
    open(w, 0);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Tab leaves the date for the home team from any of its parts, not for its next part.
    QTRY_VERIFY(w.DateTimePicker1->hasFocus());
    w.DateTimePicker1->setDate(QDate(2024, 5, 3));
    // Puts the cursor in the first part of the date. QDateTimeEdit by itself would use Tab to step
    // to the following part, which is the behaviour the editor has to override.
    w.DateTimePicker1->setCurrentSectionIndex(0);
    QTest::keyClick(w.DateTimePicker1, Qt::Key_Tab);
    QTRY_VERIFY(w.CB1->hasFocus());
    QTest::keyClick(w.CB1, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(w.DateTimePicker1->hasFocus());
    // Goals: three digits at most, nothing else.
    w.PB1->setFocus();
    w.PB1->clear();
    // The minus and the letter are rejected, 1, 2 and 3 are taken, and 4 would be a fourth digit,
    // so "123" remains.
    QTest::keyClicks(w.PB1, QStringLiteral("-12a34"));
    QCOMPARE(w.PB1->text(), QStringLiteral("123"));
    QCOMPARE(w.PB1->maximum(), 999);
    // Esc after typing asks first; "Nie" keeps the window.
    MessageBox::setNextAnswer(MessageBox::No);
    QTest::keyClick(w.PB1, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // Enter on "Kontumácia" moves on to "OK" and saves nothing; Shift+Enter goes back.
    w.CHB1->setFocus();
    QTest::keyClick(w.CHB1, Qt::Key_Return);
    QTRY_VERIFY(w.BitBtn1->hasFocus());
    QVERIFY(w.isVisible());
    QVERIFY(!w.CHB1->isChecked());
    // Had Return pressed OK from this box, the table or a message box would show it; the focus
    // only moved.
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
    w.CHB1->setFocus();
    QTest::keyClick(w.CHB1, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_VERIFY(w.PB2->hasFocus());
    // Enter presses "OK".
    w.CB2->setCurrentIndex(2);
    // The away team was set to Žilina just before, because the default choice has the same team
    // twice and would be refused. The row then stored carries the 123 and the date typed earlier.
    QTest::keyClick(w.PB1, Qt::Key_Return);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT HOME_GOAL || ' ' || DATUM FROM VYSLEDKY").toString(),
             QStringLiteral("123 2024-05-03"));
}

// A new match gets version 1 and a change makes it 2. In the order of these rows the final
// versions are 1, 2, 2 and 3: repeating an identical save adds nothing, while a newly typed score
// adds one.
void TestMatchEditor::lostAnswerIsNotSavedTwice_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("typedAgain"); // the user changes the score before saving again
    QTest::newRow("new match, saved again as it was") << true << false;
    QTest::newRow("new match, score changed before saving again") << true << true;
    QTest::newRow("changed match, saved again as it was") << false << false;
    QTest::newRow("changed match, score changed before saving again") << false << true;
}

// The server commits a save and its answer is lost on the way (the connection cut right then):
// the editor cannot know, keeps the window, and saving again finds the first save instead of
// storing the match a second time, or of taking the user's own save for another officer's.
void TestMatchEditor::lostAnswerIsNotSavedTwice()
{
    QFETCH(bool, isNew);
    QFETCH(bool, typedAgain);
    if (!TestFolder::onServer())
        QSKIP("a file cannot lose the answer to its commit");
    EditorFixture f;
    const Season s = makeSeason();
    // Inserted before the proxy is put in between, so its own commit cannot be the one that gets
    // lost. 0 stands for a new match, as in open().
    const qint64 old =
        isNew ? 0 : TestFolder::insertMatch(s.liga, QStringLiteral("2024-03-02"), s.kosice, s.zilina, 0, 0);
    // Takes the socket directory and the port from the server setting. For "host=/tmp/db
    // port=5555" the cluster's socket is /tmp/db/.s.PGSQL.5555, the path the proxy connects to.
    const QRegularExpression socket(QStringLiteral("host=(\\S+) port=(\\d+)"));
    const auto where = socket.match(f.folder.server());
    QVERIFY(where.hasMatch());
    LosingProxy proxy(where.captured(1) + QStringLiteral("/.s.PGSQL.") + where.captured(2),
                      where.captured(2));
    connectThrough(proxy, f.folder.server());
    Connection direct; // the test's own look at the server, beside the program's connection
    direct.connectServer(f.folder.server());
    // Asks over the direct connection, as the program's own one is cut in the middle of the test.
    // It gives the number of matches and the highest home goals and version, which with a single
    // match are that match's values.
    const auto matches = [&] {
        Query q(direct);
        q.setSql(QStringLiteral("SELECT COUNT(*) AS N, MAX(HOME_GOAL) AS G, MAX(VERZIA) AS V FROM VYSLEDKY"));
        q.open();
        return QStringLiteral("%1 matches, %2 goals, version %3")
            .arg(q.asInteger(QStringLiteral("N")))
            .arg(q.asInteger(QStringLiteral("G")))
            .arg(q.asInteger(QStringLiteral("V")));
    };
    CurrentRecordId = QString::number(old);
    TfPriOprZapas w;
    open(w, old);
    // The reverse of the stored Košice – Žilina, so the last check can tell the saved teams from
    // the old ones.
    w.CB1->setCurrentIndex(2); // Žilina
    w.CB2->setCurrentIndex(1); // Košice
    w.PB1->setText(QStringLiteral("3"));

    // Armed only now, after the window has loaded, so that the COMMIT it catches is the one of the
    // save.
    proxy.loseNextCommitAnswer();
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QVERIFY(proxy.lost());
    QCOMPARE(MessageBox::count(), 1);
    // The message must leave the outcome open. Calling the save failed would be untrue here, since
    // the server has committed it.
    QVERIFY2(MessageBox::lastText().contains(QStringLiteral("nie je isté, či sa údaje uložili")),
             qPrintable(MessageBox::lastText()));
    QVERIFY(w.isVisible());
    QVERIFY(!DlgOK->isVisible());
    // The server did commit it.
    QCOMPARE(matches(), QStringLiteral("1 matches, 3 goals, version %1").arg(isNew ? 1 : 2));

    if (typedAgain)
        w.PB1->setText(QStringLiteral("4"));
    // Clears the count, so the zero below speaks of the second save alone.
    MessageBox::reset();
    // The proxy is no longer armed and still listens, so this save can connect anew and get its
    // answer.
    w.BitBtn1Click();
    QCOMPARE(MessageBox::count(), 0); // neither a failure nor a question of another officer's change
    QVERIFY(!w.isVisible());
    QVERIFY(RecordSaved);
    QCOMPARE(DlgOK->message(), QStringLiteral("Záznam bol uložený"));
    // One match; saved once more only when the user typed something else since.
    QCOMPARE(matches(), QStringLiteral("1 matches, %1 goals, version %2")
                            .arg(typedAgain ? 4 : 3)
                            .arg((isNew ? 1 : 2) + (typedAgain ? 1 : 0)));
    // Needs no condition, because there is exactly one match, as was just checked.
    const qint64 id = EditorFixture::scalar("SELECT ID FROM VYSLEDKY").toLongLong();
    QCOMPARE(CurrentRecordId, QString::number(id)); // the list stands on it
    // Parts 2 and 3, counted from 0, are the home and the away team.
    QCOMPARE(stored(id).section(QLatin1Char('|'), 2, 3), QStringLiteral("%1|%2").arg(s.zilina).arg(s.kosice));
}

// Rows with an empty box are saved and list the expected ROZHODNUTIE. For the others
// checkRefused() makes sure nothing was stored, so their last column is not looked at.
void TestMatchEditor::decided_data()
{
    QTest::addColumn<QString>("sport");
    QTest::addColumn<int>("homeGoals");
    QTest::addColumn<int>("awayGoals");
    QTest::addColumn<QString>("decided"); // chosen in "Rozhodnutie:"
    QTest::addColumn<bool>("forfeit");
    QTest::addColumn<QString>("box");    // empty: saved
    QTest::addColumn<QString>("stored"); // ROZHODNUTIE when saved

    QTest::newRow("ice hockey in regulation time") << "hokej" << 5 << 1 << "" << false << ""
                                                   << "";
    QTest::newRow("hockeyball after overtime") << "hokejbal" << 3 << 2 << "pp" << false << ""
                                               << "pp";
    QTest::newRow("floorball, the guests after a shootout") << "florbal" << 2 << 3 << "sn" << false << ""
                                                            << "sn";
    // The five-goal difference with "pp" chosen would break the one-goal rule of the rows further
    // down, but a forfeit drops the choice: the result is saved with an empty ROZHODNUTIE.
    QTest::newRow("a forfeit is never after overtime") << "hokej" << 5 << 0 << "pp" << true << ""
                                                       << "";
    QTest::newRow("a draw in ice hockey")
        << "hokej" << 2 << 2 << "" << false << "Ľadový hokej nekončí remízou !"
        << "";
    // Level after a shootout breaks the one-goal rule as well; the message about the draw is the
    // one given.
    QTest::newRow("a draw after a shootout")
        << "hokejbal" << 3 << 3 << "sn" << false << "Hokejbal nekončí remízou !"
        << "";
    // A forfeit is freed from the one-goal rule, but not from the rule against draws.
    QTest::newRow("a forfeit draw") << "florbal" << 0 << 0 << "" << true << "Florbal nekončí remízou !"
                                    << "";
    QTest::newRow("two goals after overtime")
        << "hokej" << 4 << 2 << "pp" << false
        << "Po predĺžení aj po nájazdoch vyhráva jedno mužstvo o jeden gól !"
        << "";
    QTest::newRow("two goals after a shootout")
        << "florbal" << 1 << 3 << "sn" << false
        << "Po predĺžení aj po nájazdoch vyhráva jedno mužstvo o jeden gól !"
        << "";
    QTest::newRow("a draw in basketball")
        << "basketbal" << 80 << 80 << "" << false << "Basketbal nekončí remízou !"
        << "";
    // The counterpart to basketball: neither sport shows "Rozhodnutie:", yet in handball a draw is
    // a valid result.
    QTest::newRow("a draw in handball") << "hadzana" << 25 << 25 << "" << false << ""
                                        << "";
}

void TestMatchEditor::decided()
{
    QFETCH(QString, sport);
    QFETCH(int, homeGoals);
    QFETCH(int, awayGoals);
    QFETCH(QString, decided);
    QFETCH(bool, forfeit);
    QFETCH(QString, box);
    // Hides the function stored() within this test, which is why the row is read with a query of
    // its own below.
    QFETCH(QString, stored);
    EditorFixture f;
    const Season s = makeSeason();
    // Before the window opens, because the sport decides which fields it shows.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = ? WHERE ID_SUTAZ = ?"), {sport, s.liga});
    TfPriOprZapas w;
    open(w, 0);
    // Only a sport that plays on after a level game asks how the match was decided.
    const bool asks = sport.startsWith(QLatin1String("hokej")) || sport == QLatin1String("florbal");
    // The prefix "hokej" covers both "hokej" and "hokejbal". With "florbal" that makes three
    // sports that ask; basketball and handball do not.
    QCOMPARE(w.CB3->isVisible(), asks);
    QCOMPARE(w.Label5->isVisible(), asks);
    QCOMPARE(w.CB3->currentText(), QStringLiteral("v riadnom čase"));
    // Žilina against Košice, two different members, so a refusal can only concern the score.
    w.CB1->setCurrentIndex(2);
    w.CB2->setCurrentIndex(1);
    w.PB1->setText(QString::number(homeGoals));
    w.PB2->setText(QString::number(awayGoals));
    // Looks up the stored code ("", "pp" or "sn"), not the Slovak text shown for it.
    w.CB3->setCurrentIndex(w.CB3->findData(decided));
    // Ticked after the decision is chosen, because a forfeit disables that box.
    w.CHB1->setChecked(forfeit);
    QCOMPARE(w.CB3->isEnabled(), !forfeit);
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    if (!box.isEmpty()) {
        checkRefused(w, box, QStringLiteral("PB1"));
        return;
    }
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    const qint64 id = CurrentRecordId.toLongLong();
    // An ordinary win must store an empty text and not NULL, which would make the whole joined
    // result NULL.
    QCOMPARE(EditorFixture::scalar("SELECT HOME_GOAL || ':' || AWAY_GOAL || '|' || KONTUMACIA || '|' || "
                                   "ROZHODNUTIE FROM VYSLEDKY WHERE ID = ?",
                                   {id})
                 .toString(),
             QStringLiteral("%1:%2|%3|%4").arg(homeGoals).arg(awayGoals).arg(forfeit ? 1 : 0).arg(stored));
}

// bestOf is the largest number of sets, and a match is won with more than half of them: 3 sets of
// 5, or 2 of 3.
void TestMatchEditor::volleyball_data()
{
    QTest::addColumn<int>("bestOf");
    QTest::addColumn<int>("homeSets");
    QTest::addColumn<int>("awaySets");
    QTest::addColumn<QString>("typed");  // "Skóre setov:"
    QTest::addColumn<QString>("box");    // empty: saved
    QTest::addColumn<QString>("field");  // where the focus goes after the box
    QTest::addColumn<QString>("stored"); // SETY when saved

    QTest::newRow("sets alone") << 5 << 3 << 1 << ""
                                << ""
                                << ""
                                << "";
    // Typed with dashes and spaces, stored with colons and commas. The home team takes the first,
    // third and fourth set, which agrees with 3:1.
    QTest::newRow("with set scores") << 5 << 3 << 1 << "25-19 21-25 25-23 25-15"
                                     << ""
                                     << ""
                                     << "25:19, 21:25, 25:23, 25:15";
    // The sets go home, away, away, which gives 1:2. The third one is the deciding set and ends at
    // 15, so 13:15 is accepted.
    QTest::newRow("best of three") << 3 << 1 << 2 << "25:20, 20:25, 13:15"
                                   << ""
                                   << ""
                                   << "25:20, 20:25, 13:15";
    QTest::newRow("3:3") << 5 << 3 << 3 << ""
                         << "Sety 3:3 nie sú skončený zápas na 3 víťazné sety !"
                         << "PB1"
                         << "";
    // Two sets win a match of three, so a third set won by the home team cannot have been played.
    QTest::newRow("3:1 of three sets") << 3 << 3 << 1 << ""
                                       << "Sety 3:1 nie sú skončený zápas na 2 víťazné sety !"
                                       << "PB1"
                                       << "";
    // 25 points are reached, but with a lead of one instead of two.
    QTest::newRow("a set 25:24") << 5 << 3 << 0 << "25:24, 25:20, 25:20"
                                 << "1. set 25:24 nie je skončený set (do 25 bodov s rozdielom dvoch) !"
                                 << "EditSety"
                                 << "";
    // Each set is valid by itself, but all three went to the home team. The scores add up to 3:0
    // and contradict the 3:2 in the goal fields.
    QTest::newRow("set scores against the sets") << 5 << 3 << 2 << "25:20, 25:20, 25:20"
                                                 << "Skóre setov dáva 3:0, nie 3:2 !"
                                                 << "EditSety"
                                                 << "";
    // The second entry lacks the other team's points, and the message quotes just that entry.
    QTest::newRow("not a set score") << 5 << 3 << 0 << "25:20, 25"
                                     << "„25“ nie je skóre setu (napríklad 25:19) !"
                                     << "EditSety"
                                     << "";
}

// A volleyball match's result is its sets, with the set scores where the user has them; sets that
// make no finished match are refused at the sets, set scores that break the rules at the scores.
void TestMatchEditor::volleyball()
{
    QFETCH(int, bestOf);
    QFETCH(int, homeSets);
    QFETCH(int, awaySets);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    EditorFixture f;
    const Season s = makeSeason();
    TestFolder::exec(
        QStringLiteral("UPDATE SUTAZ SET SPORT = 'volejbal', NAJVIAC_SETOV = ? WHERE ID_SUTAZ = ?"),
        {bestOf, s.liga});
    TfPriOprZapas w;
    open(w, 0);
    QVERIFY(w.EditSety->isVisible());
    QVERIFY(!w.CB3->isVisible());
    // The label changes with the sport, since PB1 and PB2 hold sets here instead of goals.
    QCOMPARE(w.Label4->text(), QStringLiteral("Sety"));
    w.CB1->setCurrentIndex(2);
    w.CB2->setCurrentIndex(1);
    w.PB1->setText(QString::number(homeSets));
    w.PB2->setText(QString::number(awaySets));
    w.EditSety->setText(typed);
    // Only one data row takes the picture, so the others do not overwrite it.
    if (const QString dir = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
        !dir.isEmpty() && !TestFolder::onServer() && QByteArray(QTest::currentDataTag()) == "with set scores")
        QVERIFY(w.grab().save(dir + QStringLiteral("/zapas-volejbal.png")));
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    if (!box.isEmpty()) {
        // field tells the two kinds of refusal apart: PB1 for impossible sets, EditSety for the
        // set scores.
        checkRefused(w, box, field);
        return;
    }
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(RecordSaved);
    const qint64 id = CurrentRecordId.toLongLong();
    QCOMPARE(EditorFixture::scalar(
                 "SELECT HOME_GOAL || ':' || AWAY_GOAL || '|' || SETY FROM VYSLEDKY WHERE ID = ?", {id})
                 .toString(),
             QStringLiteral("%1:%2|%3").arg(homeSets).arg(awaySets).arg(stored));
    // Opened again, the editor shows the set scores as stored.
    IsNewRecord = false;
    // A fresh window, so the text can only come from the database and not from what was typed
    // before.
    TfPriOprZapas again;
    open(again, id);
    QCOMPARE(again.EditSety->text(), stored);
}

void TestMatchEditor::decidedChanged()
{
    EditorFixture f;
    const Season s = makeSeason();
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = 'hokej' WHERE ID_SUTAZ = ?"), {s.liga});
    const qint64 id = TestFolder::insertMatch(s.liga, QStringLiteral("2024-10-05"), s.kosice, s.zilina, 3, 2);
    // Written directly, without touching VERZIA, so the match is still at version 1 when the
    // editor opens it.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET ROZHODNUTIE = 'pp' WHERE ID = ?"), {id});
    TfPriOprZapas w;
    open(w, id);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.CB3->currentText(), QStringLiteral("po predĺžení"));
    // Tab goes from the away goals to "Rozhodnutie:", and Alt+R reaches it too.
    w.PB2->setFocus();
    QTest::keyClick(w.PB2, Qt::Key_Tab);
    QTRY_VERIFY(w.CB3->hasFocus());
    // Takes the focus away first; otherwise it would still be in CB3 from the Tab and Alt+R would
    // prove nothing.
    w.DateTimePicker1->setFocus();
    QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(w.CB3->hasFocus());
    // 3:2 is a win by one goal, so it suits a shootout as well as overtime and the save is not
    // refused.
    w.CB3->setCurrentIndex(w.CB3->findData(QStringLiteral("sn")));
    if (const QString dir = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
        !dir.isEmpty() && !TestFolder::onServer())
        QVERIFY(w.grab().save(dir + QStringLiteral("/zapas-hokej.png")));
    w.BitBtn1Click();
    QVERIFY(RecordSaved);
    // Version and decision joined: "2sn" means exactly one save on top of version 1, with the new
    // code.
    QCOMPARE(
        EditorFixture::scalar("SELECT VERZIA || ROZHODNUTIE FROM VYSLEDKY WHERE ID = ?", {id}).toString(),
        QStringLiteral("2sn"));
}

// The sport is read again when OK is pressed. A window opened under the old sport must judge the
// score by the new one.
void TestMatchEditor::sportChangedSinceOpened()
{
    EditorFixture f;
    const Season s = makeSeason();
    TfPriOprZapas w;
    open(w, 0);
    QVERIFY(!w.CB3->isVisible());
    // Košice against the default Bratislava; with different teams the 1:1 is the only thing left
    // to object to.
    w.CB2->setCurrentIndex(1);
    w.PB1->setText(QStringLiteral("1"));
    w.PB2->setText(QStringLiteral("1"));
    // Another officer makes the football competition an ice hockey one: the draw no longer fits.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET SPORT = 'hokej' WHERE ID_SUTAZ = ?"), {s.liga});
    MessageBox::setNextAnswer(MessageBox::Ok);
    w.BitBtn1Click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Ľadový hokej nekončí remízou !"));
    // The refusal also brings up the field that ice hockey needs and that was hidden when the
    // window opened, so the user can complete the result without reopening it.
    QVERIFY(w.CB3->isVisible());
    QVERIFY(!RecordSaved);
    QCOMPARE(EditorFixture::scalar("SELECT COUNT(*) FROM VYSLEDKY").toInt(), 0);
}

QTEST_MAIN(TestMatchEditor)
#include "test_editors_match.moc"
