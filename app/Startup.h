#pragma once

#include <QIcon>
#include <QString>

// The program's icon in the sizes the window systems ask for.
QIcon ligovkaIcon();

class QTextStream;

// The answer to "--version"/"-v" and "--help"/"-h" (printed to out, and the program's exit
// code), or -1 when the arguments ask for the program itself. It needs no display, so main()
// asks before any window system is touched.
int answerCommandLine(const QStringList& args, QTextStream& out);

enum class StartResult {
    Running,   // the main window is up; run the event loop
    Cancelled, // the user declined to create a database, or ended at an unreachable server
    Failed,    // reported already; end
};

// The folder "--folder PRIEČINOK" (or "--folder=PRIEČINOK") names, as the tool takes it; empty when
// none is named. Throws AppError for an empty value or a folder that does not exist.
QString folderFromCommandLine(const QStringList& args);

// The start of the program: the folder of the three files (`folder` when given, else the
// program's own folder when it is portable, else the user's data folder), the first-start
// dialog when that folder holds no installation yet, then every window once and the main
// window's start-up.
StartResult startLigovka(const QString& programDir, const QString& folder = {});

// Deletes what startLigovka made, so that a test can start the program again in one process.
void endLigovka();
