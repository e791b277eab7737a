// ligovka-admin: creates a program folder's database and prints a competition's table.
#include "core/data/Error.h"
#include "core/data/Schema.h"
#include "tools/AdminCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <openssl/crypto.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// A small command line with two commands: create makes a new database with its settings in an
// existing folder, and table hands its arguments on to adminTable. The first argument picks the
// command and the rest go to it unchanged. Bad usage prints the help and gives 2, while an
// AppError thrown by a command is printed and gives 1.
void usage()
{
    QTextStream err(stderr);
    err << "Použitie:\n"
           "  ligovka-admin create [--folder DIR] [--password-stdin] [--demo]\n"
           "  ligovka-admin table --competition NAZOV [--view overall|home|away] [--folder DIR]\n";
}

// Reads its own arguments in a loop, and if --folder is repeated, the last one counts. Without it,
// the program's own folder is used.
int create(const QStringList& args)
{
    QString folder = QCoreApplication::applicationDirPath();
    bool fromStdin = false;
    bool demo = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A --folder with no value after it fails this test, matches no other branch and ends in
        // the usage text.
        if (a == QLatin1String("--folder") && i + 1 < args.size())
            folder = args.at(++i);
        else if (a == QLatin1String("--password-stdin"))
            fromStdin = true;
        else if (a == QLatin1String("--demo"))
            demo = true;
        else {
            usage();
            return 2;
        }
    }
    QByteArray password;
    if (fromStdin) {
        std::string line;
        std::getline(std::cin, line);
        password = QByteArray::fromStdString(line);
        OPENSSL_cleanse(line.data(), line.size());
        // Input with CR LF line ends would otherwise make the CR part of the password.
        while (password.endsWith('\r'))
            password.chop(1);
        if (password.isEmpty()) {
            QTextStream(stderr) << "Heslo je prázdne.\n";
            return 1;
        }
    } else {
        password = randomAlnum(16);
    }
    // The folder has to exist already; it is not made here.
    if (!QFileInfo(folder).isDir()) {
        QTextStream(stderr) << "Priečinok " << folder << " neexistuje.\n";
        return 1;
    }
    createInstallation(folder, password, demo);
    QTextStream(stdout) << "Vytvorená databáza " << QDir(folder).filePath(kDatabaseFile) << " a nastavenia "
                        << QDir(folder).filePath(kInstallFile) << ".\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The first entry is the program's own name.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("create"))
            return create(args);
        if (command == QLatin1String("table"))
            return adminTable(args);
    } catch (const AppError& e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    // Reached only when the command matched neither name.
    usage();
    return 2;
}
