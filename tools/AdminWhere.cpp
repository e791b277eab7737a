// `ligovka-admin where`: the folder the other subcommands use when --folder is not given, and the
// server its settings name.
#include "core/store/Installation.h"
#include "core/store/ProgramFolder.h"
#include "core/store/ServerStore.h"
#include "tools/Admin.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int adminWhere(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vypíše priečinok s databázou a nastaveniami, ktorý použije program aj tento nástroj, a server, "
        "ak ho nastavenia menujú."));
    parser.addOption(folderOption());
    if (const int code = parseAdminArguments(parser, QStringLiteral("where"), args); code >= 0)
        return code;
    // Only asked: the folder is not made here.
    const QString folder = parser.isSet(QStringLiteral("folder"))
                               ? adminFolder(parser)
                               : programFolderFor(QCoreApplication::applicationDirPath(), false);
    QTextStream out(stdout);
    out << QDir::toNativeSeparators(QDir(folder).absolutePath()) << "\n";
    // The setting may carry a password: only who, where and which database are shown.
    if (const QString server = serverSetting(folder); !server.isEmpty())
        out << "Server: " << ServerStore::describe(server) << "\n";
    return 0;
}
