/*
 * Runs a program to its end, or to the time limit, and collects its exit code and both streams.
 */
#include "tests/common/ProgramRun.h"

#include <QProcess>

ProgramRun runProgram(const QString& program, const QStringList& args, const QByteArray& input,
                      const QProcessEnvironment& env, int timeoutMs)
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    // A program that reads its input to the end would otherwise wait until the time limit.
    p.closeWriteChannel();
    ProgramRun r;
    const bool finished = p.waitForFinished(timeoutMs);
    // The exit code then stays -1, while output already received is still returned.
    if (!finished)
        p.kill();
    if (finished && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
