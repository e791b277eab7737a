#pragma once

#include "core/records/BrowseList.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class Connection;
class Query;

// The rules of the records list: what each list selects and in which order, what a click on
// a column title does to that order, and what "Vymaž" removes. No widgets here.

// Order of a list: first key, second key, one direction for both.
struct SortState
{
    QString SortField;
    QString SecondSortField;
    QString SortDirection;
    bool operator==(const SortState&) const = default;
};

// One column of a list as the grid shows it.
struct BrowseColumn
{
    QString field;
    QString title; // empty for a hidden column
    int width;     // pixels, 0 for the grid's default
    Qt::Alignment alignment;
    bool hidden;
};

// For BrowseList::None, or a number that names no list, these give nothing; browseStatement
// throws AppError.
QString browseCaption(BrowseList mode);
SortState initialSort(BrowseList mode);
// The field that identifies a row of the list.
QString keyField(BrowseList mode);
QList<BrowseColumn> browseColumns(BrowseList mode);
// The column of a list by field name (case-insensitive); nullptr when it has none.
const BrowseColumn* findColumn(const QList<BrowseColumn>& columns, const QString& field);

// "NAZOV COLLATE SLOVAK ASC, ID_MUZSTVO ASC ": names collate as Slovak, the rest as stored.
QString orderTail(const SortState& sort);
// The tables whose changes a list shows (the teams' names also in the matches and deductions).
QStringList browseTables(BrowseList mode);
// The statement of a list. Only fixed texts and the competition's number go into it.
QString browseStatement(BrowseList mode, const SortState& sort, int activeCompetitionId);

// A click on the title of the column showing `field`. Returns false when the order stays
// (the score column, or a field the list does not sort by).
bool applyTitleClick(BrowseList mode, SortState& sort, const QString& field);

// Makes the position of the query the row whose key field reads `key`; "0" keeps the first
// row. A key that is not there leaves the last row current with the end flag set.
void positionOnKey(Query& query, const QString& keyFieldName, const QString& key);

// The key as the decimal integer it must be; throws AppError for anything else.
qint64 parseRecordKey(const QString& key);

// The question "Vymaž" asks about the current row of the list; empty for the deductions.
QString deleteQuestion(BrowseList mode, const Query& list);
// The statements that delete the record `key` of the list, in order.
QStringList deleteStatements(BrowseList mode, const QString& key);
// "1 zápas", "3 zápasy", "18 zápasov".
QString matchCountText(qint64 n);
// Why the team may not be deleted (the competitions it is a member of or has played in, with
// its number of matches in each); empty when it may go.
QString teamDeleteRefusal(Query& q, qint64 team);
// Runs them through `command` as one transaction (a team that plays is refused with the
// text of teamDeleteRefusal): all of them or none. The record goes only while it still has the
// version the list showed (column VERZIA); otherwise AppError says who changed or deleted it.
void deleteRecord(Query& command, BrowseList mode, const QString& key, qint64 version);

// Fill and text colour of a grid cell.
struct CellColours
{
    QColor fill;
    QColor text;
};
CellColours browseCellColours(bool currentRow, bool selectedCell);

// Dates are stored as ISO text and shown in the user's short date format.
QString dateDisplayText(const QVariant& stored);
