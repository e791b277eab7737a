/*
 * Keeps a site under one local root folder with plain file calls. Site paths go through absolute()
 * first, and failures leave as a PublishError with a Slovak message. The sync puts a file under a
 * temporary name and then renames it, so put() has to reach the disk before it returns and
 * rename() has to replace in one step.
 */
#include "net/FolderUploader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {
[[noreturn]] void failWrite(const QString& path, int error)
{
    // A used-up quota (EDQUOT) counts as a full disk; other numbers, 0 included, become Local.
    if (error == ENOSPC || error == EDQUOT)
        throw PublishError(PublishFailure::DiskFull,
                           QStringLiteral("Na disku s priečinkom %1 nie je miesto.")
                               .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    throw PublishError(PublishFailure::Local,
                       QStringLiteral("Súbor %1 sa nepodarilo zapísať.").arg(QDir::toNativeSeparators(path)));
}
} // namespace

FolderUploader::FolderUploader(QString root) : m_root(std::move(root)) {}

QString FolderUploader::absolute(const QString& path) const
{
    return path.isEmpty() ? m_root : m_root + QLatin1Char('/') + path;
}

QStringList FolderUploader::list(const QString& folder)
{
    // Hidden is needed: the sync looks here for a temporary name, which starts with a dot.
    return QDir(absolute(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void FolderUploader::put(const QString& path, const QByteArray& content)
{
    const QString target = absolute(path);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        failWrite(target, errno);
    QFile file(target);
    // Cleared so that a failure that sets no errno is not reported with an earlier call's number.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failWrite(target, errno);
    // Written through to the disk: a file the next step renames into place is whole.
    if (file.write(content) != content.size() || !file.flush())
        failWrite(target, errno);
    // flush() only hands the bytes to the system; fsync() waits until the disk has them.
    if (::fsync(file.handle()) != 0)
        failWrite(target, errno);
}

void FolderUploader::rename(const QString& from, const QString& to)
{
    // std::filesystem::rename replaces the target in one step, so a reader sees the old or the
    // new file, never neither (QFile::rename would remove the target first).
    std::error_code error;
    std::filesystem::rename(absolute(from).toStdString(), absolute(to).toStdString(), error);
    if (error)
        failWrite(absolute(to), error.value());
}

void FolderUploader::remove(const QString& path)
{
    QFile file(absolute(path));
    if (file.exists() && !file.remove())
        throw PublishError(PublishFailure::Local, QStringLiteral("Súbor %1 sa nepodarilo odstrániť.")
                                                      .arg(QDir::toNativeSeparators(file.fileName())));
}

std::optional<QByteArray> FolderUploader::read(const QString& path, qint64 limit)
{
    QFile file(absolute(path));
    if (!file.exists())
        return std::nullopt;
    // Unreadable or over the limit throws instead of giving none: the sync takes none as a lost
    // list and falls back to its local copy.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        throw PublishError(PublishFailure::Local, QStringLiteral("Súbor %1 sa nepodarilo prečítať.")
                                                      .arg(QDir::toNativeSeparators(file.fileName())));
    return file.readAll();
}

QString FolderUploader::describe() const
{
    return QDir::toNativeSeparators(m_root);
}
