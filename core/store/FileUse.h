#pragma once

#include <QByteArray>
#include <QString>

// Who has a database file open, across the copies of the program on this computer.
//
// Every connection to a file holds a shared lock on a small file beside it (".NAME.zamok") for
// as long as it is open. A copy that puts another file in its place (a password change, a
// restore) holds that lock alone: it knows that no other copy has the file open, and no copy
// opens it until the new file stands. A copy that kept writing into the file replaced under
// it would lose every save from then on without a word.
//
// Within one process the lock is counted: the connections a replacing copy opens itself while
// it holds the file alone go on, and so do several connections of one program.
class FileUse
{
public:
    enum class Mode {
        // A connection: waits while another copy replaces the file, up to the busy timeout.
        Shared,
        // A replacement: refused at once while any other connection has the file open.
        Alone,
        // Finishing a replacement cut short: waits like Shared for the copy that may still be
        // making it.
        AloneWhenFree,
    };

    // Throws AppError with words for the user when another copy holds the lock. A file whose
    // lock file cannot be made (a read-only folder; a replacement there is refused) or locked
    // (a file system without such locks) is used without it, as before.
    FileUse(const QString& databasePath, Mode mode);
    ~FileUse();
    FileUse(const FileUse&) = delete;
    FileUse& operator=(const FileUse&) = delete;

    // The lock file of a database file.
    static QString lockPath(const QString& databasePath);

private:
    QByteArray m_key; // empty when no lock is held
    Mode m_mode;
};

// What a replacement says when another copy has the file open.
QString openElsewhereText();
