#include "core/store/Backup.h"

#include "core/store/Database.h"
#include "core/store/FileChecks.h"
#include "core/store/FileUse.h"
#include "core/store/Installation.h"
#include "core/util/Clock.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "core/util/Password.h"
#include "core/util/Plural.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <openssl/crypto.h>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

// The names a switch of the database goes through: the new file is built under the first,
// then stands ready under the second. Settings likewise; "Instalacia.ini.novy" standing is
// the point after which a switch is finished rather than undone.
const QString kDbBuilding = QStringLiteral("Rurudi.mdb.novy.tmp");
const QString kDbReady = QStringLiteral("Rurudi.mdb.novy");
const QString kIniBuilding = QStringLiteral("Instalacia.ini.novy.tmp");
const QString kIniReady = QStringLiteral("Instalacia.ini.novy");

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

void syncFile(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw AppError(QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(path, systemError()));
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok)
        throw AppError(QStringLiteral("Súbor %1 sa nedá zapísať na disk: %2").arg(path, systemError()));
}

// A rename is on the disk only once its folder is, so a folder the disk refuses to write is
// a failure like a file's. EINVAL is a file system that keeps no folders to sync.
void syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    const int failure = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok) {
        errno = failure;
        throw AppError(QStringLiteral("Priečinok %1 sa nedá zapísať na disk: %2").arg(folder, systemError()));
    }
}

void renameFile(const QString& from, const QString& to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        throw AppError(QStringLiteral("Súbor %1 sa nedá premenovať: %2").arg(from, systemError()));
}

void removeFile(const QString& path)
{
    ::unlink(native(path).constData());
}

void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        removeFile(path + QLatin1String(suffix));
}

// An empty file only its owner may read, for SQLite to fill.
void makePrivateFile(const QString& path)
{
    removeWithCompanions(path);
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw AppError(QStringLiteral("Súbor %1 sa nedá vytvoriť: %2").arg(path, systemError()));
    ::close(fd);
}

void writePrivateFile(const QString& path, const QByteArray& text)
{
    makePrivateFile(path);
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CLOEXEC);
    const bool ok =
        fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        throw AppError(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(path, systemError()));
}

void completeLocked(const QDir& dir)
{
    const QString db = dir.filePath(kDatabaseFile);
    if (QFileInfo::exists(dir.filePath(kIniReady))) {
        // The switch had passed its point of no return: finish it.
        if (QFileInfo::exists(dir.filePath(kDbReady))) {
            removeFile(db + QLatin1String("-wal"));
            removeFile(db + QLatin1String("-shm"));
            renameFile(dir.filePath(kDbReady), db);
        }
        renameFile(dir.filePath(kIniReady), dir.filePath(kInstallFile));
    } else {
        removeWithCompanions(dir.filePath(kDbReady));
    }
    removeWithCompanions(dir.filePath(kDbBuilding));
    removeFile(dir.filePath(kIniBuilding));
    syncFolder(dir.absolutePath());
}

bool switchPending(const QDir& dir)
{
    for (const QString& name : {kDbBuilding, kDbReady, kIniBuilding, kIniReady}) {
        if (QFileInfo::exists(dir.filePath(name)))
            return true;
    }
    return false;
}

// A failure while writing the file at path, told as the open path tells it (a full disk, a
// failing one), never in SQLite's English.
void execRaw(sqlite3* db, const char* sql, const QString& path)
{
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw AppError(sqliteFailureText(db, sqlite3_extended_errcode(db), path));
}

qint64 pragmaInteger(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Writes the whole database of c into target (a new file) under key: SQLCipher's export,
// which also changes the key, then the numbers it leaves behind.
// The file's copies are the file's: on a server the offline copy is a download, and the
// server's own backups are its administrator's.
void requireFile(const Connection& c)
{
    if (c.isServer())
        throw AppError(QStringLiteral("Údaje sú na serveri: kópiu na tento počítač urobí „Zálohovať…“ "
                                      "alebo príkaz ligovka-admin server download."));
}

void exportTo(Connection& c, const QString& target, const QByteArray& key)
{
    requireFile(c);
    makePrivateFile(target);
    sqlite3* db = c.handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray file = native(QFileInfo(target).absoluteFilePath());
    int rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS novy KEY ?", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_blob(st, 2, key.constData(), int(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    const int failure = sqlite3_extended_errcode(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        throw AppError(sqliteFailureText(db, failure, target));
    const auto detach =
        qScopeGuard([db] { sqlite3_exec(db, "DETACH DATABASE novy", nullptr, nullptr, nullptr); });
    execRaw(db, "SELECT sqlcipher_export('novy')", target);
    // The schema's version number rides in the header, which the export does not copy.
    const QByteArray version = QByteArray("PRAGMA novy.user_version = ") +
                               QByteArray::number(pragmaInteger(db, "PRAGMA main.user_version"));
    execRaw(db, version.constData(), target);
    const QByteArray app = QByteArray("PRAGMA novy.application_id = ") +
                           QByteArray::number(pragmaInteger(db, "PRAGMA main.application_id"));
    execRaw(db, app.constData(), target);
}

// Closes c; a log left beside the file means a program that takes no lock (the sqlcipher shell)
// still has it open, and a file put in its place would get that log replayed into it.
void closeAlone(Connection& c, const QString& db)
{
    c.close();
    if (QFileInfo(db + QLatin1String("-wal")).size() > 0)
        throw AppError(openElsewhereText());
}

qint64 countOf(Connection& c, const char* table)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM ") + QLatin1String(table));
    q.open();
    return q.asInteger(QStringLiteral("N"));
}

// The temporary folders of the copies below carry the number of the process that made them, so
// that the folder of one killed meanwhile is found and removed by the next.
const QString kCopyPrefix = QStringLiteral("ligovka-kopia-");

QString copyFolderTemplate()
{
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({kCopyPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden)) {
        bool number = false;
        const qint64 pid = name.mid(kCopyPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&number);
        const QFileInfo info(temp.filePath(name));
        if (number && pid > 0 && info.ownerId() == ::geteuid() && ::kill(pid_t(pid), 0) != 0 &&
            errno == ESRCH)
            QDir(info.filePath()).removeRecursively();
    }
    return temp.filePath(
        QStringLiteral("%1%2-XXXXXX").arg(kCopyPrefix).arg(QCoreApplication::applicationPid()));
}

// A copy of a file the user chose, opened under a password: opening switches a file to the
// write-ahead log, and the chosen file itself stays as it is.
struct OpenedCopy
{
    QTemporaryDir dir{copyFolderTemplate()};
    Connection c;
    QString error;
    bool otherPassword = false; // the one failure another password may mend

    OpenedCopy(const QString& file, const QByteArray& password)
    {
        const QFileInfo info(file);
        if (info.isDir()) {
            error = QStringLiteral("%1 je priečinok, nie súbor zálohy.").arg(file);
            return;
        }
        if (!info.exists()) {
            error = QStringLiteral("Súbor %1 neexistuje.").arg(file);
            return;
        }
        if (!info.isFile()) {
            error =
                QStringLiteral("%1 nie je obyčajný súbor, ale napríklad rúra alebo zariadenie.").arg(file);
            return;
        }
        const QString copy = dir.filePath(kDatabaseFile);
        if (!dir.isValid() || !QFile::copy(file, copy)) {
            error = QStringLiteral("Súbor %1 sa nedá prečítať.").arg(file);
            return;
        }
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        try {
            c.open(copy, password);
        } catch (const AppError& e) {
            // Any refusal but the key's (a newer program's file, a full disk) is told as it is,
            // of the chosen file.
            otherPassword = e.message() == wrongKeyText() || e.message() == damagedDatabaseText(copy);
            error = otherPassword
                        ? QStringLiteral("Súbor %1 nie je databáza Ligovky alebo má iné heslo.").arg(file)
                        : QStringLiteral("Súbor %1 sa nedá obnoviť: %2")
                              .arg(file, QString(e.message()).replace(copy, file));
            return;
        }
        Query q(c);
        q.setSql(QStringLiteral("PRAGMA integrity_check"));
        q.open();
        if (q.cellText(0, 0) != QLatin1String("ok"))
            error = QStringLiteral("Databáza v súbore %1 je poškodená.").arg(file);
    }
};

void checkNewPassword(const QByteArray& password)
{
    // The program trims what it deciphers, so blanks at the ends would lock the user out.
    if (password.isEmpty() || static_cast<unsigned char>(password.front()) <= 32 ||
        static_cast<unsigned char>(password.back()) <= 32)
        throw AppError(QStringLiteral("Heslo nesmie byť prázdne ani začínať či končiť medzerou."));
}

} // namespace

QString backupName(const QDateTime& taken)
{
    return QStringLiteral("Rurudi-%1.mdb").arg(taken.toString(kTimeFormat));
}

QDateTime backupTime(const QString& name)
{
    static const QRegularExpression re(
        QStringLiteral("^Rurudi-([0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6})\\.mdb$"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return {};
    return QDateTime::fromString(m.captured(1), kTimeFormat);
}

QStringList backupsToDelete(const QStringList& names, const QDateTime& now)
{
    QList<QPair<QDateTime, QString>> copies;
    for (const QString& n : names) {
        const QDateTime t = backupTime(n);
        if (t.isValid())
            copies.append({t, n});
    }
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    QSet<QString> keep;
    QList<QDate> days;
    QSet<QDate> weeks; // Monday of each week already kept
    const QDate thisMonday = now.date().addDays(1 - now.date().dayOfWeek());
    const QDate oldestMonday = thisMonday.addDays(qint64(-7) * 7);
    for (const auto& [taken, name] : copies) {
        if (taken > now.addDays(-1)) {
            keep.insert(name);
            continue;
        }
        const QDate day = taken.date();
        if (!days.contains(day) && days.size() < 7) {
            days.append(day);
            keep.insert(name);
        }
        const QDate monday = day.addDays(1 - day.dayOfWeek());
        if (monday >= oldestMonday && !weeks.contains(monday)) {
            weeks.insert(monday);
            keep.insert(name);
        }
    }
    QStringList out;
    for (const auto& [taken, name] : copies) {
        if (!keep.contains(name))
            out.append(name);
    }
    return out;
}

QByteArray installedPassword(const QString& folder)
{
    const auto s = readInstallSettings(folder);
    if (!s)
        throw AppError(QStringLiteral("V priečinku %1 chýbajú nastavenia databázy.").arg(folder));
    return decodePassword(s->enciphered, s->keyText);
}

namespace {

// Puts from in place of to unless to is there already; false then. Another copy of the program
// may take the same name at the same moment, and neither may replace the other's copy.
bool renameUnlessTaken(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw AppError(QStringLiteral("Súbor %1 sa nedá premenovať: %2").arg(from, systemError()));
    // A file system that cannot refuse to replace: a hard link can.
    if (::link(native(from).constData(), native(to).constData()) == 0) {
        removeFile(from);
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (QFileInfo::exists(to))
        return false;
    renameFile(from, to);
    return true;
}

// The copy under a temporary name beside target, whole and on the disk; the caller names it.
QString buildBackup(Connection& c, const QByteArray& key, const QString& target)
{
    requireFile(c);
    QString building = target + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    makePrivateFile(building);
    auto cleanup = qScopeGuard([&building] { removeWithCompanions(building); });
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(native(building).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(dest, key.constData(), int(key.size()));
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dest, "main", c.handle(), "main");
        if (!b) {
            rc = sqlite3_errcode(dest);
        } else {
            // All pages in one step: one read transaction, one consistent moment of the file,
            // however much other copies write meanwhile.
            int waited = 0;
            while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (waited >= Connection::kBusyTimeoutMs)
                    break;
                sqlite3_sleep(10);
                waited += 10;
            }
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
    }
    QString why;
    if (rc != SQLITE_OK)
        why = sqliteFailureText(dest, dest ? sqlite3_extended_errcode(dest) : rc, target);
    sqlite3_close_v2(dest);
    if (rc != SQLITE_OK)
        throw AppError(QStringLiteral("Zálohu sa nepodarilo zapísať. %1").arg(why));
    syncFile(building);
    cleanup.dismiss();
    return building;
}

} // namespace

void writeBackup(Connection& c, const QByteArray& key, const QString& target)
{
    const QString building = buildBackup(c, key, target);
    auto cleanup = qScopeGuard([&building] { removeWithCompanions(building); });
    renameFile(building, target);
    cleanup.dismiss();
    removeWithCompanions(building);
    syncFolder(QFileInfo(target).absolutePath());
}

QString automaticBackup(Connection& c, const QString& folder)
{
    // Refused before anything is made: a folder of settings naming a server keeps no copies.
    if (c.isServer())
        throw AppError(QStringLiteral("Údaje sú na serveri %1: zálohuje ich správca servera. Kópiu do nového "
                                      "priečinka urobí „Zálohovať…“ alebo ligovka-admin server download.")
                           .arg(c.location()));
    const QDir dir(QDir(folder).filePath(kBackupFolder));
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        throw AppError(QStringLiteral("Priečinok %1 sa nedá vytvoriť.").arg(dir.path()));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDateTime now = Clock::now();
    QByteArray key = installedPassword(folder);
    const auto wipe = qScopeGuard([&key] { OPENSSL_cleanse(key.data(), size_t(key.size())); });
    const QString building = buildBackup(c, key, dir.filePath(backupName(now)));
    auto cleanup = qScopeGuard([&building] { removeWithCompanions(building); });
    // Two copies within one second, of this program or another: the later one takes the next
    // free name.
    QString target;
    for (int i = 0; target.isEmpty(); ++i) {
        if (renameUnlessTaken(building, dir.filePath(backupName(now.addSecs(i)))))
            target = dir.filePath(backupName(now.addSecs(i)));
    }
    cleanup.dismiss();
    removeWithCompanions(building);
    syncFolder(dir.absolutePath());
    for (const QString& old : backupsToDelete(dir.entryList(QDir::Files), now))
        removeFile(dir.filePath(old));
    return target;
}

QString dailyBackup(Connection& c, const QString& folder)
{
    if (c.isServer())
        return {};
    const QDir dir(QDir(folder).filePath(kBackupFolder));
    const QDate today = Clock::now().date();
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (backupTime(name).date() == today)
            return {};
    }
    return automaticBackup(c, folder);
}

DatabaseCounts countRecords(Connection& c)
{
    return {countOf(c, "MUZSTVA"), countOf(c, "SUTAZ"), countOf(c, "VYSLEDKY")};
}

QString countsText(const DatabaseCounts& c)
{
    return countText(c.teams, QStringLiteral("mužstvo"), QStringLiteral("mužstvá"),
                     QStringLiteral("mužstiev")) +
           QStringLiteral(", ") +
           countText(c.competitions, QStringLiteral("súťaž"), QStringLiteral("súťaže"),
                     QStringLiteral("súťaží")) +
           QStringLiteral(", ") +
           countText(c.matches, QStringLiteral("zápas"), QStringLiteral("zápasy"), QStringLiteral("zápasov"));
}

QList<BackupInfo> listBackups(const QString& folder, const QByteArray& password)
{
    const QDir dir(QDir(folder).filePath(kBackupFolder));
    QList<BackupInfo> out;
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QDateTime t = backupTime(name);
        if (!t.isValid())
            continue;
        BackupInfo info;
        info.path = dir.filePath(name);
        info.taken = t;
        if (const std::optional<DatabaseCounts> counts = restorableWith(info.path, password)) {
            info.teams = counts->teams;
            info.competitions = counts->competitions;
            info.matches = counts->matches;
        }
        out.append(info);
    }
    std::sort(out.begin(), out.end(),
              [](const BackupInfo& a, const BackupInfo& b) { return a.taken > b.taken; });
    return out;
}

DatabaseCounts checkRestorable(const QString& file, const QByteArray& password)
{
    OpenedCopy copy(file, password);
    if (copy.otherPassword)
        throw OtherPasswordNeeded(copy.error);
    if (!copy.error.isEmpty())
        throw AppError(copy.error);
    return countRecords(copy.c);
}

std::optional<DatabaseCounts> restorableWith(const QString& file, const QByteArray& password)
{
    OpenedCopy copy(file, password);
    if (!copy.error.isEmpty())
        return std::nullopt;
    return countRecords(copy.c);
}

namespace {

void restoreSteps(const QString& folder, const QString& file, const QByteArray& filePassword, bool& switched)
{
    const QDir dir(folder);
    const QString db = dir.filePath(kDatabaseFile);
    const FileUse alone(db, FileUse::Mode::Alone);
    completeLocked(dir);
    OpenedCopy copy(file, filePassword);
    if (!copy.error.isEmpty())
        throw AppError(copy.error);
    QByteArray key = installedPassword(folder);
    const auto wipe = qScopeGuard([&key] { OPENSSL_cleanse(key.data(), size_t(key.size())); });

    Connection current;
    current.open(db, key);
    automaticBackup(current, folder);
    const QString building = dir.filePath(kDbBuilding);
    auto cleanup = qScopeGuard([&building] { removeWithCompanions(building); });
    exportTo(copy.c, building, key);
    copy.c.close();
    syncFile(building);
    closeAlone(current, db);
    removeFile(db + QLatin1String("-shm"));
    // One rename: whoever looks sees the old database or the restored one, whole.
    renameFile(building, db);
    cleanup.dismiss();
    switched = true;
    syncFolder(dir.absolutePath());
}

void changePasswordSteps(const QString& folder, const QByteArray& current, const QByteArray& fresh,
                         bool& switched)
{
    checkNewPassword(fresh);
    const QDir dir(folder);
    const QString db = dir.filePath(kDatabaseFile);
    const QString iniPath = dir.filePath(kInstallFile);
    const FileUse alone(db, FileUse::Mode::Alone);
    completeLocked(dir);
    QByteArray installed = installedPassword(folder);
    const bool matches =
        installed.size() == current.size() &&
        CRYPTO_memcmp(installed.constData(), current.constData(), size_t(current.size())) == 0;
    OPENSSL_cleanse(installed.data(), size_t(installed.size()));
    if (!matches)
        throw AppError(QStringLiteral("Súčasné heslo nesedí."));

    Connection c;
    c.open(db, current);
    automaticBackup(c, folder);
    auto cleanup = qScopeGuard([&dir] {
        removeWithCompanions(dir.filePath(kDbBuilding));
        removeWithCompanions(dir.filePath(kDbReady));
        removeFile(dir.filePath(kIniBuilding));
    });
    exportTo(c, dir.filePath(kDbBuilding), fresh);
    closeAlone(c, db);
    syncFile(dir.filePath(kDbBuilding));

    QFile iniFile(iniPath);
    if (!iniFile.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Súbor %1 sa nedá prečítať.").arg(iniPath));
    IniFile ini = IniFile::fromText(iniFile.readAll());
    iniFile.close();
    const QByteArray keyText = randomAlnum(10);
    ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Heslo"), encipherPassword(fresh, keyText));
    ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), QString::fromLatin1(keyText));
    writePrivateFile(dir.filePath(kIniBuilding), ini.text());

    renameFile(dir.filePath(kDbBuilding), dir.filePath(kDbReady));
    syncFolder(dir.absolutePath());
    // From here on the switch is finished, now or by the next open.
    renameFile(dir.filePath(kIniBuilding), dir.filePath(kIniReady));
    switched = true;
    cleanup.dismiss();
    syncFolder(dir.absolutePath());
    completeLocked(dir);
}

// Runs the steps of a switch; a failure says, either way, which database or password is in
// force now: before the switch with `unchanged` after the reason, after it in `finished`'s words.
void switchSaying(const std::function<void(bool&)>& steps, const QString& unchanged, const QString& finished)
{
    bool switched = false;
    try {
        steps(switched);
    } catch (const AppError& e) {
        if (!switched)
            throw AppError(e.message() + unchanged);
        throw AppError(finished.arg(e.message()));
    }
}

} // namespace

void restoreDatabase(const QString& folder, const QString& file, const QByteArray& filePassword)
{
    switchSaying([&](bool& switched) { restoreSteps(folder, file, filePassword, switched); },
                 QStringLiteral(" Nič som nezmenil."),
                 QStringLiteral("Databáza je obnovená zo zálohy, ale zápis sa nepodarilo celkom dokončiť: "
                                "%1 Skontrolujte disk."));
}

void changePassword(const QString& folder, const QByteArray& current, const QByteArray& fresh)
{
    switchSaying(
        [&](bool& switched) { changePasswordSteps(folder, current, fresh, switched); },
        QStringLiteral(" Nič som nezmenil, platí doterajšie heslo."),
        QStringLiteral("Heslo je zmenené: platí nové heslo. Zmenu sa nepodarilo celkom dokončiť (%1); "
                       "dokončí sa pri najbližšom otvorení databázy."));
}

void completePendingSwitch(const QString& folder)
{
    const QDir dir(folder);
    if (!switchPending(dir))
        return;
    // A copy that is making the switch right now finishes it first.
    const FileUse alone(dir.filePath(kDatabaseFile), FileUse::Mode::AloneWhenFree);
    completeLocked(dir);
}
