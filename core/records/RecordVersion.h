#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class Connection;

// One record of a table that carries a version (column VERZIA): a team (MUZSTVA, ID_MUZSTVO),
// a competition (SUTAZ, ID_SUTAZ), a team's membership of a competition with its deduction
// (SUTAZ_MUZSTVA, both keys) or a match (VYSLEDKY, ID). The names are the program's own, never
// the user's.
struct RecordKey
{
    QString table;
    QStringList columns;
    QVariantList values;

    static RecordKey team(qint64 id);
    static RecordKey competition(qint64 id);
    static RecordKey membership(qint64 competition, qint64 team);
    static RecordKey match(qint64 id);
};

// What came of a save that checked the version the editor loaded. A refused save changed
// nothing, and the editor keeps what the user typed: it tells the user who saved in between
// and what is stored now, and lets them choose.
struct SaveOutcome
{
    enum class Status { Saved, Changed, Deleted };
    Status status = Status::Saved;
    // Saved: the record's new version, for the next save. Changed: the version stored now (an
    // overwrite chosen by the user saves against it).
    qint64 version = 0;
    QVariantMap stored; // Changed: the values stored now, by column (capitals)
    QString who;        // who changed or deleted it last, from the history; empty when unknown
    QDateTime when;     // and when, in local time

    bool saved() const { return status == Status::Saved; }
    // The question the editor asks: "Záznam medzitým zmenil(a) NAME o HH:MM. Vaše údaje: …,
    // uložené: …", or that it was deleted. `yours` and `stored` are the two records in words.
    QString question(const QString& yours, const QString& storedText) const;
};

// The version a record has now; 0 when it is gone.
qint64 recordVersion(Connection& c, const RecordKey& key);

// What became of a record since it was loaded at `loaded`, without saving anything: Saved when
// nobody changed it; else Changed or Deleted with who did it and when (conflictText words it).
// `stored` stays empty.
SaveOutcome changedSince(Connection& c, const RecordKey& key, qint64 loaded);

// UPDATE table SET <assignments>, VERZIA = VERZIA + 1 WHERE <key> AND VERZIA = loaded: one
// statement, so that two saves of the same version never both pass. `assignments` is the
// program's own text ("NAZOV = ?"), `values` its bound values. Runs inside the caller's
// transaction when there is one.
SaveOutcome updateChecked(Connection& c, const RecordKey& key, qint64 loaded, const QString& assignments,
                          const QVariantList& values);

// DELETE FROM table WHERE <key> AND VERZIA = loaded.
SaveOutcome deleteChecked(Connection& c, const RecordKey& key, qint64 loaded);

// Why a save was refused, for a caller that has no question to ask (a list's delete): the
// question without the two records.
QString conflictText(const SaveOutcome& outcome);
