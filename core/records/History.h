#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Connection;

// The record of every insert, change and delete that the store itself keeps (table HISTORIA,
// written by triggers on both stores).
namespace History {

// A column and its value as the history shows it: text without quotes, "" for an empty value.
using Values = QList<QPair<QString, QString>>;

struct Entry
{
    qint64 id = 0;
    QDateTime when;         // local time
    QString who;            // the server login, or the computer account for the file
    QString table;          // MUZSTVA, SUTAZ, SUTAZ_MUZSTVA, VYSLEDKY
    qint64 record = 0;      // the team, competition or match; the team for a membership
    qint64 competition = 0; // 0 for a team
    QString change;         // "pridanie", "zmena", "zmazanie"
    Values before;          // empty for an insert
    Values after;           // empty for a delete
};

// The values of one row as the triggers write them: "NAZOV='Lúčky', POCET=10".
Values parseValues(const QString& stored);

// Today's names of the teams and competitions, for changes shown in words.
struct Names
{
    QHash<qint64, QString> teams, competitions;
};
Names currentNames(Connection& c);

// The columns whose value a change altered, "názov: Lúčky → Lúčky B"; every value for an insert
// or a delete. The version column is left out: it changes with every save. With names, a team or
// competition is shown by its name (by its number once deleted), a date in the short Slovak form
// and a forfeit as "áno" or "nie"; without, every value as stored, for scripts.
QString describeChange(const Entry& e, const Names* names = nullptr);

// One record's changes, oldest first: a team (MUZSTVA, its key), a competition (SUTAZ), a match
// (VYSLEDKY), or one team's membership of a competition (SUTAZ_MUZSTVA, the team's key and the
// competition's).
QList<Entry> recordHistory(Connection& c, const QString& table, qint64 record, qint64 competition = 0);

// The changes of one competition (0: all records) since the start of a day (invalid: all),
// oldest first.
QList<Entry> entries(Connection& c, qint64 competition, const QDate& since);

// The last change of a record, for the question a refused save asks; empty when there is none.
std::optional<Entry> lastChange(Connection& c, const QString& table, qint64 record, qint64 competition = 0);

} // namespace History
