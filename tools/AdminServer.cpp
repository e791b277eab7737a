// `ligovka-admin server init`, `server upload`, `server download`: the league's records on a
// PostgreSQL server, set up from a local file and copied back into one.
#include "core/planning/Demo.h"
#include "core/store/Backup.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/store/ProgramFolder.h"
#include "core/store/ServerCopy.h"
#include "core/util/Password.h"
#include "tools/Admin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>
#include <openssl/crypto.h>

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

// Sets up a league database on a PostgreSQL server, fills it from a local file or copies it back
// into a new one. Each command first settles which server is meant: --server wins, otherwise the
// settings file of a folder names it. Upload reads both the file and the default server from the
// same folder, while download takes its default from the program's own installation, because its
// folder is the target. A missing server is thrown as a usage error, since the function that finds
// it returns only text.
QCommandLineOption serverOption()
{
    return QCommandLineOption(QStringLiteral("server"),
                              QStringLiteral("Pripojenie na server: reťazec libpq (host=… dbname=… user=…) "
                                             "alebo service=NÁZOV. Bez neho sa použije server, ktorý menuje "
                                             "Instalacia.ini v priečinku."),
                              QStringLiteral("PRIPOJENIE"));
}

QString adminServer(const QCommandLineParser& parser, const QString& folder)
{
    if (parser.isSet(QStringLiteral("server"))) {
        // An option given with only blanks is an error and does not fall back to the settings
        // file; otherwise an unset variable in a script could send the command to another server
        // than the one intended.
        QString given = parser.value(QStringLiteral("server")).trimmed();
        if (given.isEmpty())
            throw AdminUsageError(QStringLiteral("Voľba --server má prázdnu hodnotu."));
        return given;
    }
    QString setting = serverSetting(folder);
    // The message names both the file and the folder that were consulted, so the user can see
    // where the setting was expected.
    if (setting.isEmpty())
        throw AdminUsageError(QStringLiteral("Chýba --server PRIPOJENIE; súbor %1 v priečinku %2 nemenuje "
                                             "server ([Databaza] Server).")
                                  .arg(kInstallFile, folder));
    return setting;
}

namespace {

QString counts(Connection& c)
{
    return countsText(countRecords(c));
}

} // namespace

bool readPassword(const QString& prompt, QByteArray& out)
{
    // Only a terminal gets a prompt and has its echo switched off; from a pipe or a file the line
    // is read silently.
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        // The prompt goes to the error stream, which keeps standard output for the command's
        // result.
        QTextStream(stderr) << prompt << Qt::flush;
        termios quiet = saved;
        // Only the echo bit is cleared. The terminal still delivers whole lines, so Backspace
        // works while typing.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // A last line without a line break still counts as read; false means there was no line at all.
    // An empty line gives true with an empty result, so the caller has to test for that itself.
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // With echo off the user's Enter does not move the cursor, so the line is ended here.
        QTextStream(stderr) << "\n";
    }
    out = QByteArray::fromStdString(line);
    // OPENSSL_cleanse is used because a plain memset on a buffer that is not read again may be
    // optimised away. The copy in out is the caller's to wipe.
    OPENSSL_cleanse(line.data(), line.size());
    // Input with Windows line endings leaves a carriage return behind: six bytes ending in \r
    // become the five that were meant.
    while (out.endsWith('\r'))
        out.chop(1);
    return read;
}

int adminServerInit(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vytvorí tabuľky Ligovky v prázdnej databáze na serveri PostgreSQL."));
    parser.addOption(serverOption());
    parser.addOption(folderOption());
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Naplní databázu ukážkovou sezónou."));
    parser.addOption(demo);
    if (const int code = parseAdminArguments(parser, QStringLiteral("server init"), args); code >= 0)
        return code;
    const QString server = adminServer(parser, adminFolder(parser));
    Connection c;
    // The database has no league tables yet, so this is connectServer and not the openServer that
    // upload and download call on a prepared database.
    c.connectServer(server);
    initServerDatabase(c, parser.isSet(demo));
    QTextStream(stdout) << "Databáza " << c.location() << " je pripravená.\n";
    return 0;
}

int adminServerUpload(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Skopíruje všetky záznamy miestnej databázy do pripravenej, prázdnej databázy na serveri."));
    parser.addOption(folderOption());
    parser.addOption(serverOption());
    if (const int code = parseAdminArguments(parser, QStringLiteral("server upload"), args); code >= 0)
        return code;
    const QString folder = adminFolder(parser);
    const QString server = adminServer(parser, folder);
    if (!QFileInfo(folder).isDir())
        return adminFail(QStringLiteral("Priečinok %1 neexistuje.").arg(folder));
    Connection file;
    openInstallationFile(file, folder);
    Connection target;
    target.openServer(server);
    // The points the file's football tables follow go with it: on the server they are the
    // server's.
    Query points(file);
    const Scoring football = LeagueStore(points, adminFolderPath(folder)).footballPoints();
    uploadToServer(file, target, football);
    // The counts are read back from the server after the copy, so the message reports what is
    // stored there and not what was sent.
    QTextStream(stdout) << "Na server " << target.location() << " sa nahrali záznamy zo súboru "
                        << file.location() << " (" << counts(target) << ").\n";
    return 0;
}

int adminServerDownload(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vytvorí v priečinku (chýbajúci sa vytvorí) novú miestnu databázu so všetkými záznamami zo servera, "
        "ktoré smiete čítať. Bez --server je to server, ktorý menuje Instalacia.ini programu. Heslo nového "
        "súboru sa prečíta z prvého riadku štandardného vstupu."));
    parser.addOption(serverOption());
    parser.addOption(folderOption());
    if (const int code = parseAdminArguments(parser, QStringLiteral("server download"), args); code >= 0)
        return code;
    const QString folder = adminFolder(parser);
    // The target is new and names no server: without --server the copy is of the server this
    // program's own installation uses.
    const QString server = adminServer(parser, programFolderFor(QCoreApplication::applicationDirPath()));
    QByteArray password;
    // This comes before the connection and the folder, so a missing password ends the command with
    // nothing created.
    if (!readPassword(QStringLiteral("Heslo nového súboru: "), password) || password.isEmpty())
        return adminFail(QStringLiteral("Heslo je prázdne: zadajte ho na prvom riadku štandardného vstupu."));
    Connection source;
    try {
        source.openServer(server);
    } catch (const AppError&) {
        // The password is already in memory when the connection fails, so it is wiped before the
        // error travels on. The bare throw passes on the same exception with its type intact.
        wipeSecret(password);
        throw;
    }
    // A folder made for the copy alone is readable by its owner only, as the records in it are,
    // and goes again when the copy fails.
    const bool made = !QFileInfo(folder).isDir();
    try {
        makePrivateFolder(folder);
    } catch (const AppError&) {
        wipeSecret(password);
        throw;
    }
    // Armed only once the folder has been prepared. rmdir removes nothing but an empty folder, so
    // it cannot take files with it.
    auto removeMade = qScopeGuard([&] {
        if (made)
            QDir().rmdir(folder);
    });
    // The password is handed over by move, so this variable must not be used after the call.
    downloadFromServer(source, folder, std::move(password));
    // The copy is complete at this point. The message below still queries the server for its
    // counts, and a failure there must no longer trigger the removal.
    removeMade.dismiss();
    QTextStream(stdout) << "Vytvorená databáza " << QDir(folder).filePath(kDatabaseFile) << " a nastavenia "
                        << QDir(folder).filePath(kInstallFile) << " so záznamami zo servera "
                        << source.location() << " (" << counts(source) << ").\n";
    return 0;
}
