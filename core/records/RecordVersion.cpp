/*
 * Guards saves against lost updates and repeated inserts. A RecordKey is turned into a WHERE
 * condition, and updates and deletes add the loaded version to it, so a save that finds another
 * version touches no row. When that happens, the record is read again and the history asked who
 * changed it, and conflictText and question word the answer for the user. New records take another
 * way: insertOnce stores a SaveKey's random key in the same transaction as the record, so that a
 * repeated try can find out that an earlier one committed.
 */
#include "core/records/RecordVersion.h"

#include "core/records/History.h"
#include "core/store/Database.h"
#include "core/store/ServerSchema.h"
#include "core/util/Error.h"

#include <QRandomGenerator>

#include <utility>

namespace {

// Only the column names go into the text; the values are bound by the caller in the order of
// key.values. A membership gives "ID_SUTAZ = ? AND ID_MUZSTVO = ?", so its values must be the
// competition first, then the team.
QString keyCondition(const RecordKey& key)
{
    QStringList parts;
    for (const QString& column : key.columns)
        parts.append(column + QStringLiteral(" = ?"));
    return parts.join(QStringLiteral(" AND "));
}

// The record in the history's terms: the team for a membership, beside its competition.
std::optional<History::Entry> lastChangeOf(Connection& c, const RecordKey& key)
{
    // RecordKey::membership stores the competition at index 0 and the team at index 1, while the
    // history is asked for the team first, so the two are swapped here.
    if (key.table == QLatin1String("SUTAZ_MUZSTVA"))
        return History::lastChange(c, key.table, key.values.value(1).toLongLong(),
                                   key.values.value(0).toLongLong());
    return History::lastChange(c, key.table, key.values.value(0).toLongLong());
}

// After a check that matched no row: what is stored now, or that nothing is.
SaveOutcome refused(Connection& c, const RecordKey& key, qint64 loaded)
{
    SaveOutcome out;
    Query q(c);
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(key.table, keyCondition(key)));
    q.setParams(key.values);
    q.open();
    if (q.isEmpty()) {
        out.status = SaveOutcome::Status::Deleted;
    } else {
        out.status = SaveOutcome::Status::Changed;
        // PostgreSQL reports unquoted column names in lower case; capitals give the map the same
        // keys on either kind of database, and the VERZIA lookup below depends on them.
        for (int i = 0; i < q.fieldCount(); ++i)
            out.stored.insert(q.fieldNames().at(i).toUpper(), q.cell(0, i));
        out.version = out.stored.value(QStringLiteral("VERZIA")).toLongLong();
    }
    q.close();
    // The record is there as it was loaded, yet nothing was changed: the server's rights hid it
    // from this login's change. No other officer saved in between, and the user must not be told so.
    if (out.status == SaveOutcome::Status::Changed && out.version == loaded)
        throw ServerRefused(QStringLiteral("Na túto zmenu nemáte na serveri právo."), "42501");
    if (const auto last = lastChangeOf(c, key)) {
        out.who = last->who;
        out.when = last->when;
    }
    return out;
}

} // namespace

RecordKey RecordKey::team(qint64 id)
{
    return {QStringLiteral("MUZSTVA"), {QStringLiteral("ID_MUZSTVO")}, {id}};
}

RecordKey RecordKey::competition(qint64 id)
{
    return {QStringLiteral("SUTAZ"), {QStringLiteral("ID_SUTAZ")}, {id}};
}

RecordKey RecordKey::membership(qint64 competition, qint64 team)
{
    return {QStringLiteral("SUTAZ_MUZSTVA"),
            {QStringLiteral("ID_SUTAZ"), QStringLiteral("ID_MUZSTVO")},
            {competition, team}};
}

RecordKey RecordKey::match(qint64 id)
{
    return {QStringLiteral("VYSLEDKY"), {QStringLiteral("ID")}, {id}};
}

qint64 recordVersion(Connection& c, const RecordKey& key)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT VERZIA FROM %1 WHERE %2").arg(key.table, keyCondition(key)));
    q.setParams(key.values);
    q.open();
    return q.isEmpty() ? 0 : q.asInteger(QStringLiteral("VERZIA"));
}

// Compares versions with a plain read and takes no lock, so the answer holds for that moment only;
// a save afterwards must still go through updateChecked or deleteChecked. A version read as 0
// means that the row is gone.
SaveOutcome changedSince(Connection& c, const RecordKey& key, qint64 loaded)
{
    SaveOutcome out;
    out.version = recordVersion(c, key);
    if (out.version == loaded)
        return out;
    out.status = out.version == 0 ? SaveOutcome::Status::Deleted : SaveOutcome::Status::Changed;
    if (const auto last = lastChangeOf(c, key)) {
        out.who = last->who;
        out.when = last->when;
    }
    return out;
}

SaveOutcome updateChecked(Connection& c, const RecordKey& key, qint64 loaded, const QString& assignments,
                          const QVariantList& values)
{
    // The bound values follow the placeholders of the statement from left to right: those of the
    // assignments, then the key's, then the loaded version.
    QVariantList params = values;
    params.append(key.values);
    params.append(loaded);
    c.execute(QStringLiteral("UPDATE %1 SET %2, VERZIA = VERZIA + 1 WHERE %3 AND VERZIA = ?")
                  .arg(key.table, assignments, keyCondition(key)),
              params);
    if (c.lastChanges() == 0)
        return refused(c, key, loaded);
    SaveOutcome out;
    // The WHERE clause matched the loaded version and the statement added one, so the new version
    // is known without reading it back: loaded at 4, it is now 5.
    out.version = loaded + 1;
    return out;
}

SaveOutcome deleteChecked(Connection& c, const RecordKey& key, qint64 loaded)
{
    QVariantList params = key.values;
    params.append(loaded);
    qint64 deleted = 0;
    if (c.isServer() && key.table == QLatin1String("VYSLEDKY")) {
        // An editor holds no DELETE on the table, whose table-wide lock would stop everyone; the
        // server's own function deletes where he may.
        Query q(c);
        // Takes the match's single key value and the loaded version, in the order of params, and
        // returns a number that is used like the count of deleted rows: 0 leads to the same
        // refusal as a DELETE that matched nothing.
        q.setSql(QStringLiteral("SELECT %1(CAST(? AS INTEGER), CAST(? AS INTEGER)) AS N")
                     .arg(QLatin1String(ServerRights::kDeleteMatch)));
        q.setParams(params);
        q.open();
        deleted = q.asInteger(QStringLiteral("N"));
    } else {
        c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 AND VERZIA = ?").arg(key.table, keyCondition(key)),
                  params);
        deleted = c.lastChanges();
    }
    if (deleted == 0)
        return refused(c, key, loaded);
    return {};
}

// An unknown name becomes "iný používateľ" and an invalid time drops the " o HH:mm" part. Both are
// filled in by one arg call, so a percent sign in a name is not taken for a placeholder.
QString conflictText(const SaveOutcome& outcome)
{
    const QString who = outcome.who.isEmpty() ? QStringLiteral("iný používateľ") : outcome.who;
    const QString at = outcome.when.isValid()
                           ? QStringLiteral(" o %1").arg(outcome.when.toString(QStringLiteral("HH:mm")))
                           : QString();
    if (outcome.status == SaveOutcome::Status::Deleted)
        return QStringLiteral("Záznam medzitým zmazal(a) %1%2.").arg(who, at);
    return QStringLiteral("Záznam medzitým zmenil(a) %1%2.").arg(who, at);
}

QString SaveOutcome::question(const QString& yours, const QString& storedText) const
{
    if (status == Status::Deleted)
        return conflictText(*this) + QStringLiteral(" Vaše údaje: %1.").arg(yours);
    // The arg call applies to the second literal alone, before the joining, so the finished
    // conflict text is never searched for placeholders.
    return conflictText(*this) + QStringLiteral(" Vaše údaje: %1, uložené: %2.").arg(yours, storedText);
}

std::optional<SaveKey::Saved> SaveKey::beforeTry(Connection& c, const QVariantList& values)
{
    if (m_key.isEmpty()) {
        // Four 32-bit numbers from the operating system's generator make 16 bytes, written as 32
        // hexadecimal digits.
        quint32 bits[4];
        QRandomGenerator::system()->fillRange(bits);
        m_key = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bits), sizeof bits).toHex());
        m_tried = false;
    }
    // The exchange marks the key as tried and tells whether it was before. A first try cannot have
    // been stored yet, so it remembers its values and skips the query.
    if (!std::exchange(m_tried, true)) {
        m_values = values;
        return std::nullopt;
    }
    Query q(c);
    q.setSql(QStringLiteral("SELECT ZAZNAM, VERZIA FROM ULOZENIA WHERE KLUC = ?"));
    q.setParams({m_key});
    q.open();
    // No row means that the earlier try did not commit; the caller saves again under the same key.
    if (q.isEmpty())
        return std::nullopt;
    return Saved{q.asInteger(QStringLiteral("ZAZNAM")), q.asInteger(QStringLiteral("VERZIA")),
                 !values.isEmpty() && values == m_values};
}

void SaveKey::write(Connection& c, qint64 record, qint64 version) const
{
    c.execute(QStringLiteral("INSERT INTO ULOZENIA (KLUC, ZAZNAM, VERZIA) VALUES (?, ?, ?)"),
              {m_key, record, version});
}

void SaveKey::renew()
{
    // An empty key is what makes the next beforeTry create a new one.
    m_key.clear();
    m_tried = false;
    m_values.clear();
}

InsertOutcome insertOnce(Connection& c, SaveKey* key, const QVariantList& values,
                         const std::function<qint64()>& insert)
{
    InsertOutcome out;
    if (key) {
        // Asked before the transaction opens: when the earlier try is found, `insert` is not
        // called and nothing is written.
        if (const auto saved = key->beforeTry(c, values)) {
            out.id = saved->record;
            out.earlier = true;
            out.changed = !saved->sameValues;
            return out;
        }
    }
    Transaction transaction(c);
    // The key's row goes first and learns the record's key after: the record's insert stays the
    // connection's last one, whose key the caller may still ask for.
    if (key)
        key->write(c, 0, 1);
    out.id = insert();
    // Replaces the 0 written as the record above. Both statements and the insert are committed
    // together, so a committed key row names its record; if `insert` throws, the commit is not
    // reached.
    if (key)
        c.execute(QStringLiteral("UPDATE ULOZENIA SET ZAZNAM = ? WHERE KLUC = ?"), {out.id, key->text()});
    transaction.commit();
    return out;
}
