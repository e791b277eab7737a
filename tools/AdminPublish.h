#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include <QDate>

class Connection;
struct Publication;
struct TieRule;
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

// What a command chose for its output besides the competition.
struct PublishChoices
{
    QDate date;                    // of an output for one day
    QString team;                  // of an output for one team, by name
    const TieRule* rule = nullptr; // in place of the competition's own rule
};

// Opens the folder's installation, looks the competition (and the team) up by name and writes
// the output built for them, as publishOutput does after its checks. Returns the exit code.
int publishFromFolder(const QCommandLineParser& parser, const QString& competition, Output what,
                      const PublishChoices& choices);
