#pragma once

#include "core/store/LeagueStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Standings;
enum class TableView;

// A list for a spreadsheet: a header row and rows of values (QDate for dates, integers for
// numbers, text, or null for an empty cell).
struct ExportSheet
{
    QString name; // the sheet's name in a workbook
    QStringList header;
    QList<QVariantList> rows;
};

// The teams in Slovak order.
ExportSheet teamsSheet(LeagueStore store);
// A competition's matches by date, with the columns an import reads back.
ExportSheet matchesSheet(LeagueStore store, Scope scope);
// A league table as the window shows it.
ExportSheet tableSheet(const Standings& table, TableView view);

// CSV as a Slovak spreadsheet opens it with its letters right: UTF-8 with its mark, ";",
// CR LF, dates as d.M.yyyy.
QByteArray csvText(const ExportSheet& sheet);
// An .xlsx workbook: dates as dates, numbers as numbers, a bold header, columns wide enough.
// Throws AppError when it cannot be written.
void writeXlsx(const ExportSheet& sheet, const QString& path);
