#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of one of our programs (or a helper) as a separate process, for the tests that
// check what a script sees: the exit code and both streams.
struct ProgramRun
{
    int exitCode = -1; // -1 also when it crashed or did not end in time
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// An empty environment (`{}`) is ours, inherited.
ProgramRun runProgram(const QString& program, const QStringList& args, const QByteArray& input = {},
                      const QProcessEnvironment& env = {}, int timeoutMs = 60000);
