#pragma once

#include <QByteArray>
#include <QString>

class Connection;
struct Scoring;

// Copies every record of an open local file to an initialised database on a server that holds no
// records yet, with `points` as the server's points of football competitions without their own
// (those of the uploading folder's settings file), in one server transaction: keys kept, the server's key
// sequences set past every key the file ever handed out, the number of rows of each table compared before the
// commit. Throws AppError, with nothing written, when the two are of different schema versions, the server
// holds records already, or any part of the copy fails.
void uploadToServer(Connection& file, Connection& server, const Scoring& points);

// Makes a new local installation in `folder` (as createInstallation does, protected by `password`)
// holding every record of the server, keys kept, in one transaction; a key the server has handed
// out is never handed out again by the copy; its settings file gets the server's points (section
// "Body"), so that its tables are the server's. All or nothing: when the copy fails, the new
// installation is removed again. Throws AppError.
void downloadFromServer(Connection& server, const QString& folder, QByteArray password);
