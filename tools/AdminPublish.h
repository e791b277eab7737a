#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

class Connection;
struct Publication;
enum class Output;

// The competition's name as stored, for the title of a page or a PDF.
QString competitionName(Connection& connection, int competitionId);

// --format fragment|page|pdf and --output FILE, shared by the commands that publish.
QList<QCommandLineOption> publishOptions();

// Checks --format; returns -1 when it is known, otherwise prints why and returns exit code 2.
int checkPublishFormat(const QCommandLineParser& parser);

// Writes the publication in the chosen format to standard output or, with --output, to the
// file: through a temporary file renamed at the end, so a failure leaves no partial file.
// Returns the exit code.
int writePublication(const QCommandLineParser& parser, const Publication& publication);

// A command that publishes one output alone, as its entry in the outputs table describes it:
// --competition, --date for an output of one day, --team for one of a team, --format, --output.
// Returns the exit code.
int publishOutput(const QStringList& args, Output what);
