#pragma once

#include <QString>
#include <vector>

class Connection;

// The database carries the number of the last schema step it has, in the one-row table VERZIA.
// A file without that table is version 0: the release before schema versions. Each change of
// the schema is one step appended to schemaSteps(), numbered from 1 without gaps, with a test
// that opens a file of the release before it (tests/data/upgrade/).
struct SchemaStep
{
    int version;      // the version the file has once the step ran
    const char* what; // one line for the developer: what the step adds
    void (*apply)(Connection& c);
};

// Every step, in order. A new one goes at the end.
const std::vector<SchemaStep>& schemaSteps();

// The version this program writes: the number of the last step.
int currentSchemaVersion();

// The version of the open file; 0 when it has no version table yet.
int schemaVersion(Connection& c);

// Brings the open file to currentSchemaVersion(): the missing steps in order, in one
// transaction, so a failure leaves the file as it was. Throws AppError when the file cannot be
// used, in words for the user (a file of a newer program, or a step that failed).
void upgradeSchema(Connection& c);

// Runs every step on a file that has just got the tables of version 0, inside the caller's
// transaction: a new file is built by the same steps an old one is upgraded with.
void applyAllSchemaSteps(Connection& c);
