// ligovka-admin: the program's database and its outputs from the command line.
#include "core/data/Error.h"
#include "core/data/Privacy.h"
#include "tools/Admin.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

void overview(QTextStream& out)
{
    out << "Použitie: ligovka-admin PRÍKAZ [VOĽBY]\n\nPríkazy:\n";
    for (const AdminCommand& c : adminCommands())
        out << "  " << c.synopsis << "\n";
    out << "\nVoľby príkazu vypíše: ligovka-admin PRÍKAZ --help\n";
}

} // namespace

int main(int argc, char** argv)
{
    keepMemoryPrivate();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ligovka-admin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIGOVKA_VERSION));

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream err(stderr);
        overview(err);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        QTextStream out(stdout);
        overview(out);
        return 0;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        QTextStream(stdout) << "ligovka-admin " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    for (const AdminCommand& c : adminCommands()) {
        if (command != QLatin1String(c.name))
            continue;
        try {
            return c.run(args);
        } catch (const AppError& e) {
            return adminFail(e.message());
        }
    }
    QTextStream err(stderr);
    err << "Neznámy príkaz „" << command << "“.\n\n";
    overview(err);
    return 2;
}
