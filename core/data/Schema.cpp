#include "core/data/Schema.h"

#include "core/data/Backup.h"
#include "core/data/Database.h"
#include "core/data/Error.h"
#include "core/data/FileChecks.h"
#include "core/data/IniFile.h"
#include "core/data/Password.h"
#include "core/data/SchemaVersions.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

void createSchema(Connection& c)
{
    // Keys are AUTOINCREMENT so that a deleted key is never handed out again: an old match
    // or membership must not attach itself to a new team. No declared references: the
    // program does its related deletions itself.
    c.execute(QStringLiteral("CREATE TABLE MUZSTVA ("
                             " ID_MUZSTVO INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " NAZOV VARCHAR(50) NOT NULL);"
                             "CREATE TABLE SUTAZ ("
                             " ID_SUTAZ INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " NAZOV VARCHAR(50) NOT NULL,"
                             " POCET INTEGER NOT NULL);"
                             "CREATE TABLE SUTAZ_MUZSTVA ("
                             " ID_SUTAZ INTEGER NOT NULL,"
                             " ID_MUZSTVO INTEGER NOT NULL,"
                             " KOREKCIA INTEGER DEFAULT 0);"
                             "CREATE INDEX SUTAZ_MUZSTVA_SUTAZ ON SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO);"
                             "CREATE TABLE VYSLEDKY ("
                             " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " ID_SUTAZ INTEGER NOT NULL,"
                             " DATUM DATE,"
                             " HOME INTEGER,"
                             " AWAY INTEGER,"
                             " HOME_GOAL INTEGER,"
                             " AWAY_GOAL INTEGER,"
                             " KONTUMACIA INTEGER NOT NULL DEFAULT 0);"
                             "CREATE INDEX VYSLEDKY_SUTAZ ON VYSLEDKY (ID_SUTAZ, DATUM, ID);"));
    // The tables above are those of the first release; everything since comes by its step.
    applyAllSchemaSteps(c);
}

namespace {

qint64 insertTeam(Connection& c, const QString& name)
{
    c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    return c.lastInsertId();
}

qint64 insertCompetition(Connection& c, const QString& name, const QList<qint64>& teams)
{
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, ?)"), {name, teams.size()});
    const qint64 id = c.lastInsertId();
    for (qint64 t : teams)
        c.execute(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"), {id, t});
    return id;
}

} // namespace

void fillDemo(Connection& c)
{
    const QStringList names = {
        QStringLiteral("FK Tatran Lúčky"),        QStringLiteral("ŠK Žitava Čierna"),
        QStringLiteral("TJ Družstevník Ráztoka"), QStringLiteral("MFK Horná Štiavnica"),
        QStringLiteral("FC Slávia Ďurkovce"),     QStringLiteral("OŠK Čerešňová"),
        QStringLiteral("TJ Sokol Záhorie"),       QStringLiteral("FK Iskra Vŕšky"),
        QStringLiteral("ŠK Kováčovce"),           QStringLiteral("FC Baník Švábovce"),
    };
    QList<qint64> teams;
    for (const QString& n : names)
        teams.append(insertTeam(c, n));
    const qint64 league = insertCompetition(c, QStringLiteral("Krajská liga mužov 2026/27"), teams);
    insertCompetition(c, QStringLiteral("Zimný turnaj 2027"), {teams[0], teams[3], teams[5], teams[8]});

    // Double round-robin by the circle method; the first 13 of 18 rounds are played.
    const int n = int(teams.size());
    quint32 seed = 20260802;
    auto rnd = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    QList<int> ring;
    for (int i = 0; i < n; ++i)
        ring.append(i);
    const QDate opening(2026, 8, 2);
    for (int round = 0; round < 2 * (n - 1); ++round) {
        const QDate day = opening.addDays(7 * qint64(round));
        const bool played = round < 13;
        for (int m = 0; m < n / 2; ++m) {
            int home = ring[m];
            int away = ring[n - 1 - m];
            if ((round % (n - 1)) % 2 == 1 && m == 0)
                std::swap(home, away);
            if (round >= n - 1)
                std::swap(home, away);
            QVariant hg, ag;
            if (played) {
                hg = rnd(4);
                ag = rnd(3);
            }
            c.execute(
                QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, "
                               "KONTUMACIA) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                {league, day, teams[home], teams[away], hg, ag});
        }
        ring.insert(1, ring.takeLast());
    }
    // One match lost by forfeit, and a deduction for fielding an ineligible player.
    c.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 3, AWAY_GOAL = 0, KONTUMACIA = 1 "
                             "WHERE ID = (SELECT MIN(ID) FROM VYSLEDKY WHERE ID_SUTAZ = ? AND DATUM = ?)"),
              {league, opening.addDays(7 * qint64(4))});
    c.execute(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 3 WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
              {league, teams[4]});
}

std::optional<InstallSettings> readInstallSettings(const QString& folder)
{
    const QString path = QDir(folder).filePath(kInstallFile);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // It holds the enciphered password beside its key: as private as the database itself.
    restrictToOwner(QFile::encodeName(path));
    IniFile ini(path);
    if (!ini.hasKey(QStringLiteral("Databaza"), QStringLiteral("Heslo")) ||
        !ini.hasKey(QStringLiteral("Databaza"), QStringLiteral("Kluc")))
        return std::nullopt;
    InstallSettings s;
    s.enciphered = ini.readString(QStringLiteral("Databaza"), QStringLiteral("Heslo"), QString());
    s.keyText = ini.readString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), QString()).toUtf8();
    s.author = ini.readString(QStringLiteral("Web"), QStringLiteral("Autor"), kDefaultAuthorUrl);
    return s;
}

QByteArray randomAlnum(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned range = sizeof(alphabet) - 1;
    QByteArray out;
    while (out.size() < length) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1)
            throw AppError(QStringLiteral("Generátor náhodných čísel zlyhal"));
        if (b < 256 / range * range) // no modulo bias
            out.append(alphabet[b % range]);
    }
    return out;
}

namespace {

// A create builds its two files under names of its own beside the final ones, e.g.
// "Rurudi.mdb.4711.x7Gq2LmA.tmp", and SQLite may add "-wal", "-shm" or "-journal" to the
// database's. The process id tells a later create whether the maker is still at work.
const QRegularExpression& temporaryName()
{
    static const QRegularExpression re(
        QStringLiteral("^(Rurudi\\.mdb|Instalacia\\.ini)\\.([0-9]+)\\.[A-Za-z0-9]{8}"
                       "\\.tmp(-wal|-shm|-journal)?$"));
    return re;
}

// A temporary file older than this is left over even when its process id lives again.
constexpr qint64 kStaleAfterSeconds = 3600;

bool processGone(qint64 pid)
{
    return pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
           (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

bool sameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat sa
    {
    }, sb{};
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Removes what a create that was killed left behind. Its database may already stand under the
// final name while its settings never got there: nobody can open that file, so it goes too.
void removeStaleTemporaries(const QDir& dir)
{
    const QByteArray finalDb = nativePath(dir.filePath(kDatabaseFile));
    const bool settingsThere = QFileInfo::exists(dir.filePath(kInstallFile));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const auto m = temporaryName().match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(2).toLongLong();
        const QFileInfo info(dir.filePath(name));
        const bool old = info.lastModified().toSecsSinceEpoch() < now - kStaleAfterSeconds;
        if (pid == QCoreApplication::applicationPid() || !(processGone(pid) || old))
            continue;
        const QByteArray path = nativePath(info.filePath());
        if (m.captured(1) == kDatabaseFile && m.captured(3).isEmpty() && !settingsThere &&
            sameFile(path, finalDb))
            ::unlink(finalDb.constData());
        ::unlink(path.constData());
    }
}

void syncPath(const QByteArray& path, bool directory)
{
    const int fd = ::open(path.constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        throw AppError(QStringLiteral("Súbor %1 sa nedá otvoriť.").arg(QFile::decodeName(path)));
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok && !directory)
        throw AppError(QStringLiteral("Súbor %1 sa nedá zapísať na disk.").arg(QFile::decodeName(path)));
}

// Puts a finished file under its final name; an existing file there is never replaced.
void publish(const QByteArray& from, const QByteArray& to, const QString& shown)
{
    int rc = ::link(from.constData(), to.constData());
#ifdef __linux__
    // A file system without hard links (FAT on a stick) still moves without replacing.
    if (rc != 0 && (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS))
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
#endif
    if (rc == 0)
        return;
    if (errno == EEXIST)
        throw AppError(QStringLiteral("Súbor %1 už existuje, nič som neprepísal.").arg(shown));
    throw AppError(
        QStringLiteral("Súbor %1 sa nedá vytvoriť: %2").arg(shown, QString::fromLocal8Bit(strerror(errno))));
}

// The files this create made, removed again unless it finishes.
struct Made
{
    QByteArray db, ini, finalDb;
    bool dbMade = false, iniMade = false, dbPublished = false;
    ~Made()
    {
        if (dbPublished && sameFile(db, finalDb))
            ::unlink(finalDb.constData());
        if (dbMade) {
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                ::unlink((db + suffix).constData());
        }
        if (iniMade)
            ::unlink(ini.constData());
    }
};

} // namespace

void createInstallation(const QString& folder, QByteArray password, bool demo)
{
    const auto wipe = qScopeGuard([&password] { OPENSSL_cleanse(password.data(), size_t(password.size())); });
    // The program trims the deciphered password, so blanks at its ends would lock it out.
    if (password.isEmpty() || static_cast<unsigned char>(password.front()) <= 32 ||
        static_cast<unsigned char>(password.back()) <= 32)
        throw AppError(QStringLiteral("Heslo nesmie byť prázdne ani začínať či končiť medzerou."));
    const QDir dir(folder);
    const QString dbPath = dir.filePath(kDatabaseFile);
    const QString iniPath = dir.filePath(kInstallFile);
    removeStaleTemporaries(dir);
    for (const QString& p : {dbPath, iniPath}) {
        if (QFileInfo::exists(p))
            throw AppError(QStringLiteral("Súbor %1 už existuje, nič som neprepísal.").arg(p));
    }

    // Both files are built whole under names of this process, then put in place without
    // replacing anything: the database first, the settings last, so that settings never stand
    // beside half a database. Killed at any instant, the folder holds either no settings
    // (and the next create tidies up) or an installation that opens.
    const QString mark = QStringLiteral(".%1.%2.tmp")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QString::fromLatin1(randomAlnum(8)));
    Made made;
    made.db = nativePath(dbPath + mark);
    made.ini = nativePath(iniPath + mark);
    made.finalDb = nativePath(dbPath);

    const QByteArray keyText = randomAlnum(10);
    IniFile ini = IniFile::fromText(QByteArray());
    ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Heslo"), encipherPassword(password, keyText));
    ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), QString::fromLatin1(keyText));
    ini.writeString(QStringLiteral("Web"), QStringLiteral("Autor"), kDefaultAuthorUrl);

    {
        Connection c;
        c.create(QFile::decodeName(made.db), password);
        made.dbMade = true;
        Transaction t(c);
        createSchema(c);
        if (demo)
            fillDemo(c);
        t.commit();
        c.close(); // the log goes into the file and is removed
    }
    syncPath(made.db, false);

    // The settings hold what opens the database: only the owner may read them.
    const int fd = ::open(made.ini.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw AppError(QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(iniPath));
    made.iniMade = true;
    const QByteArray text = ini.text();
    const bool written =
        ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written)
        throw AppError(QStringLiteral("Súbor %1 sa nedá zapísať.").arg(iniPath));

    publish(made.db, made.finalDb, dbPath);
    made.dbPublished = true;
    publish(made.ini, nativePath(iniPath), iniPath);
    // Both stand: the installation is whole, and the temporary names go at once.
    made.dbPublished = false;
    ::unlink(made.ini.constData());
    ::unlink(made.db.constData());
    made.dbMade = made.iniMade = false;
    syncPath(nativePath(dir.absolutePath()), true);
}

QString openInstallation(Connection& c, const QString& folder)
{
    const QDir dir(folder);
    const QString dbPath = dir.filePath(kDatabaseFile);
    const QString iniPath = dir.filePath(kInstallFile);
    completePendingSwitch(folder);
    if (!QFileInfo::exists(dbPath))
        return QStringLiteral("Súbor %1 neexistuje.").arg(dbPath);
    if (!QFileInfo::exists(iniPath))
        return QStringLiteral("Súbor %1 neexistuje.").arg(iniPath);
    IniFile ini(iniPath);
    if (!ini.readError().isEmpty())
        return ini.readError();
    for (const char* key : {"Heslo", "Kluc"}) {
        if (!ini.hasKey(QStringLiteral("Databaza"), QLatin1String(key)))
            return QStringLiteral("V súbore %1 chýba kľúč %2 v sekcii [Databaza].")
                .arg(iniPath, QLatin1String(key));
    }
    const auto s = readInstallSettings(folder);
    QByteArray password;
    try {
        password = decodePassword(s->enciphered, s->keyText);
    } catch (const AppError&) {
        return QStringLiteral("Kľúč Heslo v súbore %1 je poškodený.").arg(iniPath);
    }
    if (!c.open(dbPath, password))
        return c.openError();
    return {};
}

bool openInstalledDatabase(Connection& c, const QString& folder)
{
    completePendingSwitch(folder);
    const auto s = readInstallSettings(folder);
    if (!s)
        return false;
    return c.open(QDir(folder).filePath(kDatabaseFile), decodePassword(s->enciphered, s->keyText));
}
