#pragma once

#include <QStringList>

// `ligovka-admin table ...`: prints the HTML fragment of a competition's table.
// Returns the process exit code.
int adminTable(const QStringList& args);
