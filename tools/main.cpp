// ligovka-admin: the program's database and its outputs from the command line.
#include "core/util/Error.h"
#include "core/util/Privacy.h"
#include "tools/Admin.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

void overview(QTextStream& out)
{
    out << "Použitie: ligovka-admin PRÍKAZ [VOĽBY]\n\nPríkazy:\n";
    for (const AdminCommand& c : adminCommands())
        out << "  " << c.synopsis << "\n";
    out << "\nVoľby príkazu vypíše: ligovka-admin PRÍKAZ --help\n";
}

// Qt's own notes (in English, about the environment) are no business of a script reading our
// standard error: only the tool's messages go there.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << message << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    keepMemoryPrivate();
    qInstallMessageHandler(quietQt);
    // A PDF needs fonts and a text layout, so the tool is a GUI application, but one that
    // never shows a window: it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ligovka-admin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIGOVKA_VERSION));

    askServerPasswordOnTerminal();

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream err(stderr);
        overview(err);
        return 2;
    }
    const QString& command = args.constFirst();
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
        const QStringList words = QString::fromLatin1(c.name).split(QLatin1Char(' '));
        if (args.mid(0, words.size()) != words)
            continue;
        try {
            return c.run(args.mid(words.size()));
        } catch (const AdminUsageError& e) {
            return adminFail(e.message(), 2);
        } catch (const AppError& e) {
            return adminFail(e.message());
        }
    }
    QTextStream err(stderr);
    // Within a group ("server"), the unknown word is the one after the group's name.
    QString named = command;
    for (const AdminCommand& c : adminCommands()) {
        if (QLatin1String(c.name).startsWith(command + QLatin1Char(' ')) && args.size() > 1) {
            named = args.mid(0, 2).join(QLatin1Char(' '));
            break;
        }
    }
    err << "Neznámy príkaz „" << named << "“.\n\n";
    overview(err);
    return 2;
}
