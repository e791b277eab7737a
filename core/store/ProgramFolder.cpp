/*
 * Settles which folder holds the database and settings: the program's own when either installation
 * file is already there, otherwise the user's data folder, whose path is returned even if it does
 * not exist and create is false.
 */
#include "core/store/ProgramFolder.h"

#include "core/store/Installation.h"
#include "core/util/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool holdsInstallation(const QDir& dir)
{
    return QFileInfo::exists(dir.filePath(kDatabaseFile)) || QFileInfo::exists(dir.filePath(kInstallFile));
}

QString withSeparator(const QString& path)
{
    // Relative paths resolve against the current directory; "/srv/liga" and "/srv/liga/" both give
    // "/srv/liga/".
    return QDir(path).absolutePath() + QLatin1Char('/');
}

} // namespace

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ligovka");
}

void makePrivateFolder(const QString& folder)
{
    // Drops a trailing slash, with which QFileInfo below would name the folder itself as its
    // parent and mkpath would make it without the private mode.
    const QString path = QDir(folder).absolutePath();
    if (QFileInfo(path).isDir())
        return;
    // The parent is the desktop's shared data folder; only our own folder is private.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
        !QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw AppError(QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť").arg(path));
}

QString programFolderFor(const QString& programDir, bool create)
{
    if (holdsInstallation(QDir(programDir)))
        return withSeparator(programDir);
    const QString data = userDataFolder();
    if (create)
        makePrivateFolder(data);
    return withSeparator(data);
}

bool isNewInstallation(const QString& folder)
{
    return !holdsInstallation(QDir(folder));
}
