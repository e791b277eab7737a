#pragma once

#include "core/util/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;

// The folder of the automatic copies, beside the database.
inline const QString kBackupFolder = QStringLiteral("zalohy");

// The name of an automatic copy taken at a moment, e.g. "Rurudi-2026-05-14-093012.mdb".
QString backupName(const QDateTime& taken);
// The moment in a name backupName made; invalid for any other name.
QDateTime backupTime(const QString& name);

// Which of the named copies go: of the copies a day old or more, the newest of each of the 7
// latest days that have copies stays, and the newest of each week (Monday to Sunday) of the
// last 8 weeks; a copy younger than a day always stays. Names that are no copy of ours stay.
QStringList backupsToDelete(const QStringList& names, const QDateTime& now);

// The password the installation in the folder opens its database with (from Instalacia.ini).
// Throws AppError when the settings are missing or damaged.
QByteArray installedPassword(const QString& folder);

// Writes a consistent copy of the open database to target (mode 0600) with SQLite's online
// backup, under the same key: the copy stays whole while other copies of the program write,
// and appears under its name only when it is complete. Throws AppError.
void writeBackup(Connection& c, const QByteArray& key, const QString& target);

// Takes an automatic copy into folder/zalohy and removes the copies the keeping rule lets go.
// Returns the copy's path. Throws AppError, also for records on a server (making nothing).
QString automaticBackup(Connection& c, const QString& folder);
// The same on the first start of a day only (no copy of today yet); empty when none was due.
QString dailyBackup(Connection& c, const QString& folder);

// One automatic copy as the restore list shows it.
struct BackupInfo
{
    QString path;
    QDateTime taken;
    qint64 teams = -1, competitions = -1, matches = -1; // -1: the copy does not open
};
// The automatic copies, newest first, with their counts read with the given password.
QList<BackupInfo> listBackups(const QString& folder, const QByteArray& password);

// What a database holds, for the question before a restore.
struct DatabaseCounts
{
    qint64 teams = 0, competitions = 0, matches = 0;
};
DatabaseCounts countRecords(Connection& c);
// "3 mužstvá, 1 súťaž, 90 zápasov".
QString countsText(const DatabaseCounts& c);

// What checkRestorable throws when the file does not open with the password but another password
// may open it (a copy made before a password change).
class OtherPasswordNeeded : public AppError
{
public:
    using AppError::AppError;
};
// Checks that file is a whole Ligovka database that opens with password, and says what it holds.
// Throws AppError saying why not, in words for the user; OtherPasswordNeeded where another
// password might open it (never for a missing file, a folder or a newer program's database).
DatabaseCounts checkRestorable(const QString& file, const QByteArray& password);
// The same without the reason: nothing when the file does not open with the password, as a copy
// made before a password change does not.
std::optional<DatabaseCounts> restorableWith(const QString& file, const QByteArray& password);

// Puts the database in file (opened with filePassword) in place of folder/Rurudi.mdb, under
// the installation's own password. The current database is first copied to zalohy/; the
// restored one replaces it in one rename, so that a kill at any instant leaves the old or the
// restored database, whole. Refused while any connection has the database open, another
// copy of the program or one of this program (FileUse.h). Throws AppError and then changes
// nothing.
void restoreDatabase(const QString& folder, const QString& file, const QByteArray& filePassword);

// Gives the installation a new password: the database is written anew under it and
// Instalacia.ini gets its enciphered form. Killed at any instant, the installation opens
// afterwards with the old password or with the new one (openInstallation finishes or undoes
// a switch that was cut short). Refused, as a restore is, while any connection has the
// database open. Throws AppError.
void changePassword(const QString& folder, const QByteArray& current, const QByteArray& fresh);

// Finishes or undoes a password change or restore that was cut short in the folder. Called by
// the open path before it reads the settings.
void completePendingSwitch(const QString& folder);
