#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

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

// The key the program gives one save, kept across every try of the same save: it is written in
// the save's own transaction (table ULOZENIA), so that a try after one whose answer never came
// (the server lost after the commit) first asks whether that one committed, instead of saving
// twice. 128 random bits: no other save, of this program or another, comes upon the same key.
class SaveKey
{
public:
    struct Saved
    {
        qint64 record = 0;  // the record's key (the team of a membership)
        qint64 version = 0; // its version after the save
        // The user typed the same since that try; false when the caller gave no values.
        bool sameValues = false;
    };

    // Called before each try with the values it saves: the first makes the key; a later one asks
    // the store whether an earlier try committed, and returns what it saved. Asking connects
    // again when the connection was lost (ServerUnreachable while it cannot).
    std::optional<Saved> beforeTry(Connection& c, const QVariantList& values = {});
    // Records the key inside the save's transaction, with what it saved.
    void write(Connection& c, qint64 record, qint64 version) const;
    // A new record to save: the next try gets a key of its own.
    void renew();
    const QString& text() const { return m_key; }

private:
    QString m_key;
    bool m_tried = false;
    QVariantList m_values; // of the first try under this key
};

// A new record saved once: `insert` writes it and returns its key, in one transaction with the
// save's key. When an earlier try under `key` committed, nothing runs again and the outcome names
// that record (`earlier`, with `changed` when the user typed other values since). Without a key,
// only the transaction.
struct InsertOutcome
{
    qint64 id = 0;
    bool earlier = false;
    bool changed = false;
};
InsertOutcome insertOnce(Connection& c, SaveKey* key, const QVariantList& values,
                         const std::function<qint64()>& insert);
