/*
 * Sets up the queries and the change watcher on one connection and keeps the login's rights
 * current. A batch that concerns PRAVA makes NacitajPrava read them again on a server connection,
 * and pravaZmenene follows if they differ. Separately, Work1Uprav gives Work1 the rule by which
 * UpravSKORE composes the score text.
 */
#include "widgets/Udm.h"

#include "core/util/Error.h"

#include <algorithm>

Tdm* dm = nullptr;

// ADOConnection1 is declared before the members built on it, so it is constructed first and
// destroyed after them.
Tdm::Tdm(QObject* parent)
    : QObject(parent), Work1(ADOConnection1), Work2(ADOConnection1), Work3(ADOConnection1),
      Command1(ADOConnection1), Zmeny(ADOConnection1)
{
    // The server announces a change of rights as a change of PRAVA; a watcher that lost track
    // (a new connection) may have missed one.
    connect(&Zmeny, &ChangeWatcher::changed, this, [this](const QList<RecordChange>& changes) {
        const bool rights = std::any_of(changes.cbegin(), changes.cend(), [](const RecordChange& c) {
            return c.anything() || c.table == QLatin1String("PRAVA");
        });
        if (!rights || !ADOConnection1.isServer())
            return;
        // A failed read is only logged: Prava keeps its earlier value, and the exception does not
        // leave the slot.
        try {
            NacitajPrava();
        } catch (const AppError& e) {
            qWarning("rights: %s", qPrintable(e.message()));
        }
    });
}

void Tdm::NacitajPrava()
{
    Rights now = currentRights(ADOConnection1);
    if (now == Prava)
        return;
    // Stored before the signal, so that receivers reading Prava see the new rights.
    Prava = std::move(now);
    Q_EMIT pravaZmenene();
}

void Tdm::Work1Uprav()
{
    for (const QString& name : Work1.fieldNames()) {
        if (name.compare(QLatin1String("SKORE"), Qt::CaseInsensitive) == 0)
            Work1.setDisplayRule(name, &Tdm::UpravSKORE);
    }
}

QString Tdm::UpravSKORE(const Query& q, int row)
{
    const int skore = q.fieldIndex(QStringLiteral("SKORE"));
    const int forfeit = q.fieldIndex(QStringLiteral("Kontumacia"));
    QString text = q.cellText(row, skore); // not const: returned, it is moved
    // A forfeit ends here, without decision or sets: "3 : 0" becomes "3 : 0 K", and an empty score
    // still gets its mark.
    if (forfeit >= 0 && Query::variantBoolean(q.cell(row, forfeit)))
        return text + QStringLiteral(" K");
    // As the match list shows it: "3 : 2 pp", "3 : 1 (25:19, 21:25, 25:23, 25:15)".
    if (text.isEmpty())
        return text;
    if (const int decided = q.fieldIndex(QStringLiteral("ROZHODNUTIE")); decided >= 0) {
        if (const QString how = Query::variantText(q.cell(row, decided)); !how.isEmpty())
            text += QLatin1Char(' ') + how;
    }
    if (const int sets = q.fieldIndex(QStringLiteral("SETY")); sets >= 0) {
        if (const QString scores = Query::variantText(q.cell(row, sets)); !scores.isEmpty())
            text += QStringLiteral(" (") + scores + QLatin1Char(')');
    }
    return text;
}
