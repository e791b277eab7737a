// `ligovka-admin create`: a new installation in a folder.
#include "core/planning/Demo.h"
#include "core/store/Installation.h"
#include "tools/Admin.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// Sets up a database and its settings in a folder that already exists. The password is either read
// from standard input or made up, the folder is checked, and createInstallation does the rest,
// with the demo season if asked for.
int adminCreate(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vytvorí databázu a nastavenia v priečinku."));
    parser.addOption(folderOption());
    const QCommandLineOption fromStdin(
        QStringLiteral("password-stdin"),
        QStringLiteral("Heslo sa prečíta z prvého riadku štandardného vstupu."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Naplní databázu ukážkovou sezónou."));
    parser.addOptions({fromStdin, demo});
    if (const int code = parseAdminArguments(parser, QStringLiteral("create"), args); code >= 0)
        return code;
    const QString folder = adminFolder(parser);

    QByteArray password;
    if (parser.isSet(fromStdin)) {
        // A failed read and an empty first line are refused alike, before anything is created.
        if (!readPassword(QStringLiteral("Heslo: "), password) || password.isEmpty())
            return adminFail(QStringLiteral("Heslo je prázdne."));
    } else {
        // Sixteen random characters; the output below names only the two files, not this password.
        password = randomAlnum(16);
    }
    // The folder itself is not created here: a mistyped path ends with a message.
    if (!QFileInfo(folder).isDir())
        return adminFail(QStringLiteral("Priečinok %1 neexistuje.").arg(folder));
    createInstallation(folder, password, parser.isSet(demo));
    QTextStream(stdout) << "Vytvorená databáza " << QDir(folder).filePath(kDatabaseFile) << " a nastavenia "
                        << QDir(folder).filePath(kInstallFile) << ".\n";
    return 0;
}
