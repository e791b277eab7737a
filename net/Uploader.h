#pragma once

#include "core/util/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Why a publish failed, for the status strip and for deciding whether to try again later.
enum class PublishFailure {
    Unreachable,  // no answer, no route, a time-out: tried again later
    LoginRefused, // wrong user, password or key
    HostKey,      // a changed host key, or a new one the user did not accept
    Certificate,  // a certificate that does not verify or names another host
    DiskFull,     // the host has no room left
    Refused,      // the host refused an operation (rights, a missing folder)
    Local,        // a file of our own side could not be read or written
};

// A failure of publishing; the message is the user's Slovak text.
class PublishError : public AppError
{
public:
    PublishError(PublishFailure kind, QString message) : AppError(std::move(message)), m_kind(kind) {}
    PublishFailure kind() const { return m_kind; }

private:
    PublishFailure m_kind;
};

// The place a site is kept: a folder, or a folder on a host. Paths are '/'-separated and relative
// to the site's folder there; the sync has checked them before they reach an uploader.
class Uploader
{
public:
    virtual ~Uploader() = default;
    Uploader() = default;
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // The names of the files directly in a folder of the site ("" is the site's own folder);
    // an empty list when the folder does not exist.
    virtual QStringList list(const QString& folder) = 0;
    // Writes a whole file, making the folders it lies in; an existing file is written over.
    virtual void put(const QString& path, const QByteArray& content) = 0;
    // Moves a file onto another name, in place of the file of that name when there is one.
    virtual void rename(const QString& from, const QString& to) = 0;
    // Removes a file; one that is not there is no failure.
    virtual void remove(const QString& path) = 0;
    // A small file's content; none when it does not exist. Larger than `limit` is a failure.
    virtual std::optional<QByteArray> read(const QString& path, qint64 limit) = 0;
    // Where the files go, for messages (no password in it).
    virtual QString describe() const = 0;
};
