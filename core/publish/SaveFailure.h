#pragma once

#include <QString>

// Why a file could not be written, in words a user can act on.
struct SaveFacts
{
    bool folderExists = true;
    bool folderWritable = true;
    bool fileReadOnly = false; // the file is there and may not be replaced
    qint64 bytesFree = -1;     // on the folder's disk; -1 when unknown
    qint64 bytesNeeded = 0;
};

// What the file system says about writing `bytes` to `path` now.
SaveFacts saveFacts(const QString& path, qint64 bytes);

// "Súbor … sa nepodarilo uložiť: …" with the first reason the facts give, or without one.
QString saveFailureText(const QString& path, const SaveFacts& facts);
