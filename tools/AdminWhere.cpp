// `ligovka-admin where`: the folder the other subcommands use when --folder is not given.
#include "core/ProgramFolder.h"
#include "tools/Admin.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int adminWhere(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vypíše priečinok s databázou a nastaveniami, ktorý použije program aj tento nástroj."));
    if (const int code = parseAdminArguments(parser, QStringLiteral("where"), args); code >= 0)
        return code;
    // Only asked: the folder is not made here.
    const QString folder = programFolderFor(QCoreApplication::applicationDirPath(), false);
    QTextStream(stdout) << QDir::toNativeSeparators(QDir(folder).absolutePath()) << "\n";
    return 0;
}
