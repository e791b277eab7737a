#pragma once

#include "core/publish/Outputs.h"

#include <QList>

// What an output's builder is given: the scope, and what the window or the command chose.
struct OutputRequest
{
    const LeagueStore& store;
    Scope scope;
    const QString& competition;
    Output what;
    QDate date; // of an output for one day
    const Scoring& scoring;
    const TieRule* rule; // in place of the competition's own rule for teams level on points
    qint64 team;         // of an output for one team
};

// One output: all that loadPublication, "Výstupy" and ligovka-admin know of it. A new output
// is a new entry in outputTable() and its builder.
struct OutputEntry
{
    Output what;
    const char* name; // as the program shows it (UTF-8); outputName
    Publication (*build)(const OutputRequest& request);
    bool forDay = false;  // of the matches of one day: the window's date, the tool's --date
    bool forTeam = false; // of one team: the window's team, the tool's --team
    bool chart = false;   // a chart alone, saved also as a picture of the size chosen
    // A long one is read in parts, as scheduleOpening and ScheduleReading read the fixture
    // list: the window shows its first days while it reads the rest.
    bool inParts = false;
    bool scored = false;               // counts points: the tool reads the scoring for it
    const char* command = nullptr;     // the ligovka-admin command that publishes it alone
    const char* description = nullptr; // that command's help
};

// Every output, in the order "Výstupy" lists them.
const QList<OutputEntry>& outputTable();
// The entry of the output; throws AppError for a value not in the table.
const OutputEntry& outputEntry(Output what);
