#pragma once

#include <QString>

// Where the database and the two settings files live. A portable folder, one whose program
// file has Rurudi.mdb or Instalacia.ini beside it (as build/ after scripts/run.sh), keeps them
// there. An installed program (/usr/bin/ligovka) keeps them in the user's data folder,
// $XDG_DATA_HOME/Ligovka (~/.local/share/Ligovka), made readable by its owner only.
//
// Returns the folder with a trailing separator. With create, a missing user data folder is
// made (mode 0700); a folder that cannot be made throws AppError.
QString programFolderFor(const QString& programDir, bool create = true);

// The user's data folder of an installed program, without a trailing separator. Both programs
// name it alike: Qt's AppDataLocation would follow each program's own application name.
QString userDataFolder();

// Makes a missing folder readable by its owner only (0700); one that exists stays as it is.
// Throws AppError when it cannot be made.
void makePrivateFolder(const QString& folder);

// Neither Rurudi.mdb nor Instalacia.ini exists in the folder: a first start with nothing to lose.
bool isNewInstallation(const QString& folder);
