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

    // Throws AppError with words for the user when the lock cannot be had. A folder where the
    // lock file cannot be made (read-only) is used without it: nobody replaces a file there.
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
