#pragma once

#include "core/table/TableColumns.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The lines of the HTML table fragment for the grid's data rows, a cell for each column, as the
// league pastes it into its web page. Cell texts are HTML-escaped so that a team name shows as
// typed and cannot add markup, and every control character in them (a line break too) becomes
// a blank.
QStringList htmlFragment(const QList<QStringList>& rows, const TableColumns& columns);
// The same with football's columns, with or without the "+/-" points.
QStringList htmlFragment(const QList<QStringList>& rows, bool plusMinus);

// A cell text as HTML shows it as typed: markup characters escaped, and every control
// character, which no page may hold, turned into a blank, so that a fragment line stays one line.
QString htmlCellText(QString text);

// The lines as the clipboard and ligovka-admin hand them over: CR LF after every line,
// the last one included.
QString crlfText(const QStringList& lines);
QByteArray crlfUtf8(const QStringList& lines);
