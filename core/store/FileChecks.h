#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// Why the files of an installation cannot be used, told apart and said in Slovak: the user
// must learn whether the machine is at fault (rights, a full or failing disk) or the file
// itself, and never be told that the password is wrong when it is not.

// Why the database file cannot be opened for reading and writing, or empty when it can. Looks
// only at the file's kind, size and rights and at its folder, without opening it, so that a
// FIFO never blocks and a check leaves no lock of this process behind.
QString databaseFileTrouble(const QString& path);

// A failed SQLite call on a connection to the file at path, in words for the user.
QString sqliteFailureText(sqlite3* db, int rc, const QString& path);

// The first page does not decipher: a wrong password, or a file that is no database at all.
QString wrongKeyText();

// The file is damaged: where the backups are.
QString damagedDatabaseText(const QString& path);

// Makes a file that others may read readable by its owner only; a file of another user or
// one that is not a regular file stays as it is.
void restrictToOwner(const QByteArray& path);
