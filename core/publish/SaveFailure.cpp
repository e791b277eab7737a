/*
 * Explains a failed save in Slovak: the file system is questioned first, and the facts found are
 * then turned into one sentence for the user.
 */
#include "core/publish/SaveFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

SaveFacts saveFacts(const QString& path, qint64 bytes)
{
    SaveFacts facts;
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    facts.folderExists = folder.exists() && folder.isDir();
    facts.folderWritable = facts.folderExists && folder.isWritable();
    // A file that does not exist yet also reports isWritable() as false, so without exists() every
    // new file would count as read-only.
    facts.fileReadOnly = file.exists() && !file.isWritable();
    if (facts.folderExists) {
        const QStorageInfo disk(folder.absoluteFilePath());
        if (disk.isValid())
            facts.bytesFree = disk.bytesAvailable();
    }
    facts.bytesNeeded = bytes;
    return facts;
}

QString saveFailureText(const QString& path, const SaveFacts& facts)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    QString reason;
    // The order matters: a missing folder also leaves folderWritable false, so it must be tested
    // first. An unknown bytesFree of -1 gives no reason.
    if (!facts.folderExists)
        reason = QStringLiteral("priečinok %1 neexistuje").arg(folder);
    else if (!facts.folderWritable)
        reason = QStringLiteral("do priečinka %1 nemáte právo zapisovať").arg(folder);
    else if (facts.fileReadOnly)
        reason = QStringLiteral("súbor je len na čítanie");
    else if (facts.bytesFree >= 0 && facts.bytesFree < facts.bytesNeeded)
        reason = QStringLiteral("na disku nie je dosť miesta");
    if (reason.isEmpty())
        return QStringLiteral("Súbor %1 sa nepodarilo uložiť.").arg(file);
    return QStringLiteral("Súbor %1 sa nepodarilo uložiť: %2.").arg(file, reason);
}
