#pragma once

#include <QString>

// The pieces every HTML fragment of the outputs is made of, so that all of them paste into a
// page in the table's style. Texts are escaped as htmlCellText does.
extern const QString kTableLine;
QString rowColour(int row); // row 1 white, then alternating with light grey
QString headerCell(int width, const QString& text);
QString spanningHeaderCell(int columns, const QString& text);
QString dataCell(int width, bool centred, const QString& colour, const QString& text);
