// Ligovka: league records, tables and their HTML export.
#include "app/Startup.h"
#include "core/util/Error.h"
#include "core/util/Privacy.h"
#include "widgets/Application.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    keepMemoryPrivate();
    QString folder;
    {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        QTextStream out(stdout);
        if (const int code = answerCommandLine(args, out); code >= 0)
            return code;
        try {
            folder = folderFromCommandLine(args);
        } catch (const AppError& e) {
            QTextStream(stderr) << e.message() << "\n";
            return 2;
        }
    }
    TApplication app(argc, argv);
    // Every window, dialogs and message boxes included, shows the program's icon; the desktop
    // file's name ties the windows to the menu entry on Wayland.
    app.setWindowIcon(ligovkaIcon());
    app.setDesktopFileName(QStringLiteral("sk.ligovka.Ligovka"));
    installSlovakTranslations(app);

    switch (startLigovka(QCoreApplication::applicationDirPath(), folder)) {
    case StartResult::Running:
        return app.exec();
    case StartResult::Cancelled:
        return 0;
    case StartResult::Failed:
        break;
    }
    return 1;
}
