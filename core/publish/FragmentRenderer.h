#pragma once

#include "core/publish/Outputs.h"

#include <QStringList>

// The HTML fragment of an output, as the league pastes it into its web page: tables in the
// look of the table's export, one element a line, every text escaped as htmlCellText does.
// Made from the publication's plain data only, when it is wanted (copied, written out).
QStringList htmlFragment(const Publication& publication);

// The fragment of the table followed, when there are notes, by a paragraph with them.
QStringList tableFragment(const QList<QStringList>& rows, const Scoring& scoring, const QStringList& notes);
