#include "core/store/FileUse.h"

#include "core/store/Database.h"
#include "core/util/Error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

// This process's hold on one lock file: flock() locks belong to an open file, so a second
// open of the same lock file within the process would stand against the first.
struct Hold
{
    int fd = -1;
    int shared = 0;
    bool alone = false;
};

std::mutex& holdsMutex()
{
    static std::mutex m;
    return m;
}

std::map<QByteArray, Hold>& holds()
{
    static std::map<QByteArray, Hold> h;
    return h;
}

QString beingReplacedText()
{
    return QStringLiteral("Databázu práve mení iný program (zmena hesla alebo obnova zo zálohy). "
                          "Skúste to o chvíľu znova.");
}

enum class Taken { Yes, HeldElsewhere, Unsupported };

// Takes the lock, waiting up to the busy timeout when `wait`.
Taken take(int fd, int how, bool wait)
{
    QDeadlineTimer limit(wait ? Connection::kBusyTimeoutMs : 0);
    for (;;) {
        if (::flock(fd, how | LOCK_NB) == 0)
            return Taken::Yes;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Taken::Unsupported;
        if (limit.hasExpired())
            return Taken::HeldElsewhere;
        QThread::msleep(5);
    }
}

} // namespace

QString openElsewhereText()
{
    return QStringLiteral("Databázu má otvorenú iný program. Zatvorte ho a skúste to znova.");
}

QString FileUse::lockPath(const QString& databasePath)
{
    const QFileInfo file(databasePath);
    return file.absoluteDir().filePath(QLatin1Char('.') + file.fileName() + QStringLiteral(".zamok"));
}

FileUse::FileUse(const QString& databasePath, Mode mode) : m_mode(mode)
{
    const QString path = lockPath(databasePath);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (mode == Mode::Shared)
            return;
        throw AppError(
            QStringLiteral("Priečinok %1 sa nedá zamknúť: %2")
                .arg(QFileInfo(path).absolutePath(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    // One key for one file, however the folder was named.
    const QByteArray key = QFile::encodeName(QFileInfo(path).canonicalFilePath());

    const std::lock_guard guard(holdsMutex());
    auto it = holds().find(key);
    if (it != holds().end()) {
        ::close(fd);
        if (mode != Mode::Shared)
            throw AppError(openElsewhereText()); // another connection of this very program
        ++it->second.shared;
        m_key = key;
        return;
    }
    const Taken taken = take(fd, mode == Mode::Shared ? LOCK_SH : LOCK_EX, mode != Mode::Alone);
    if (taken != Taken::Yes) {
        ::close(fd);
        // A file system without such locks (some network shares) is used as before, unlocked.
        if (taken == Taken::Unsupported)
            return;
        throw AppError(mode == Mode::Alone ? openElsewhereText() : beingReplacedText());
    }
    Hold h;
    h.fd = fd;
    h.shared = mode == Mode::Shared ? 1 : 0;
    h.alone = mode != Mode::Shared;
    holds().emplace(key, h);
    m_key = key;
}

FileUse::~FileUse()
{
    if (m_key.isEmpty())
        return;
    const std::lock_guard guard(holdsMutex());
    const auto it = holds().find(m_key);
    if (it == holds().end())
        return;
    Hold& h = it->second;
    if (m_mode == Mode::Shared)
        --h.shared;
    else
        h.alone = false;
    if (h.alone || h.shared > 0) {
        // Connections opened while the file was held alone outlive the hold: they keep it shared.
        if (m_mode != Mode::Shared)
            ::flock(h.fd, LOCK_SH);
        return;
    }
    ::close(h.fd); // releases the lock
    holds().erase(it);
}
