/*
 * Turns trouble with a database file into Slovak sentences for the user, and narrows a file's
 * permissions to its owner. One path starts from the file itself and looks for an obstacle with
 * stat and access checks; the other starts from an SQLite result code plus the system errno behind
 * it. The second falls back on the first when SQLite says only that it could not open the file. No
 * state is kept between calls.
 */
#include "core/store/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// AT_EACCESS tests the effective user and group, the ids a real open is judged by; without it
// faccessat would use the real ids.
bool mayAccess(const QByteArray& path, int mode)
{
    return ::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0;
}

QString folderOf(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

QString fullDiskText(const QString& path)
{
    return QStringLiteral("Na disku nie je miesto pre súbor %1; nič sa nestratilo. Uvoľnite miesto na disku "
                          "a skúste to znova.")
        .arg(path);
}

QString ioErrorText(const QString& path)
{
    return QStringLiteral(
               "Pri čítaní alebo zápise súboru %1 zlyhal disk. Skontrolujte disk a skúste to znova.")
        .arg(path);
}

QString readOnlyText(const QString& path)
{
    return QStringLiteral("Do súboru %1 nemôžem zapisovať: súbor alebo disk je len na čítanie.").arg(path);
}

} // namespace

QString wrongKeyText()
{
    return QStringLiteral("Heslo nesedí alebo je súbor poškodený.");
}

QString damagedDatabaseText(const QString& path)
{
    return QStringLiteral("Súbor databázy %1 je poškodený. Nepracujte s ním ďalej; zálohy databázy sú v "
                          "priečinku %2.")
        .arg(path, QDir::toNativeSeparators(QDir(folderOf(path)).filePath(QStringLiteral("zalohy"))));
}

// Returns the first obstacle found, or an empty string when there is none. The order matters:
// existence and file type come before the size, since a size says nothing about a pipe or device.
QString databaseFileTrouble(const QString& path)
{
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat st
    {
    };
    if (::stat(file.constData(), &st) != 0) {
        if (errno == ENOENT)
            return QStringLiteral("Súbor %1 neexistuje.").arg(path);
        if (errno == EACCES)
            return QStringLiteral("K súboru %1 nemám prístup: chýba právo na jeho priečinok.").arg(path);
        return ioErrorText(path);
    }
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 nie je obyčajný súbor, ale napríklad rúra alebo zariadenie; program ho "
                              "nepoužije.")
            .arg(path);
    // Every database is whole pages of at least 512 bytes; anything else was cut short.
    if (st.st_size == 0 || st.st_size % 512 != 0)
        return damagedDatabaseText(path);
    if (!mayAccess(file, R_OK))
        return QStringLiteral("Súbor %1 sa nedá čítať: chýba právo na čítanie.").arg(path);
    if (!mayAccess(file, W_OK))
        return readOnlyText(path);
    // The log beside the file is made in the folder at the first read.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Creating a file in a folder takes both write and search permission on it.
    if (!mayAccess(folder, W_OK | X_OK))
        return QStringLiteral("Do priečinka %1 nemôžem zapisovať: priečinok alebo disk je len na čítanie.")
            .arg(folderOf(path));
    return {};
}

QString sqliteFailureText(sqlite3* db, int rc, const QString& path)
{
    const int err = db ? sqlite3_system_errno(db) : 0;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_SHORT_READ is 522, and
    // 522 & 0xFF gives 10, SQLITE_IOERR. The short read is therefore compared with the whole rc
    // below, ahead of the general I/O case that would otherwise claim it.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_FULL || err == ENOSPC || err == EDQUOT || err == EFBIG)
        return fullDiskText(path);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return QStringLiteral("Súbor databázy je zamknutý iným programom.");
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || rc == SQLITE_IOERR_SHORT_READ)
        return damagedDatabaseText(path);
    if (primary == SQLITE_READONLY || err == EROFS || err == EACCES || err == EPERM)
        return readOnlyText(path);
    if (primary == SQLITE_IOERR || err == EIO)
        return ioErrorText(path);
    if (primary == SQLITE_CANTOPEN) {
        const QString why = databaseFileTrouble(path);
        return why.isEmpty() ? QStringLiteral("Súbor %1 sa nedá otvoriť.").arg(path) : why;
    }
    if (primary == SQLITE_NOMEM)
        return QStringLiteral("Programu nestačí pamäť.");
    if (primary == SQLITE_CONSTRAINT)
        return QStringLiteral("Zmena by porušila pravidlá databázy; neuložila sa.");
    return QStringLiteral("Chyba databázy (kód %1).").arg(rc);
}

// Clears the group and other bits and keeps the owner's: 0644 & 0700 gives 0600. Files of another
// user, and anything but a regular file, are left alone.
void restrictToOwner(const QByteArray& path)
{
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        ::chmod(path.constData(), st.st_mode & 0700);
}
