/*
 * Builds the SQL, columns, order and texts of the browse lists, and deletes the record picked in
 * one. A list starts from initialSort; applyTitleClick changes that SortState, and browseStatement
 * puts it through orderTail into the ORDER BY. Field names tie the functions together: what a
 * statement selects must match browseColumns, keyField and the sort fields. Deleting goes from the
 * key text through parseRecordKey and deleteStatements to deleteRecord, which holds the checks and
 * the statements in one transaction. The order lives in the caller's SortState and the position in
 * the caller's Query.
 */
#include "core/records/BrowseSql.h"

#include "core/records/RecordVersion.h"
#include "core/store/Database.h"
#include "core/util/DateFormats.h"
#include "core/util/Error.h"
#include "core/util/Plural.h"

#include <QRegularExpression>

namespace {

const QString kAsc = QStringLiteral("ASC");
const QString kDesc = QStringLiteral("DESC");

// The fields orderTerm sorts with the Slovak collation. HOME and AWAY, which applyTitleClick sets
// for the team columns of the matches, are not among them and sort as plain values.
bool isNameField(const QString& field)
{
    return field == QLatin1String("NAZOV") || field == QLatin1String("DOMACI") ||
           field == QLatin1String("HOSTIA");
}

QString orderTerm(const QString& field, const QString& direction)
{
    if (isNameField(field)) {
        // An empty name (a team that is gone) stands first going up and last going down: the
        // file's order, which the server follows only when told, spelled so that both read it.
        const bool down = direction.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        // IS NULL is true for a missing name, and true sorts after false. So NAZOV going up
        // becomes "(NAZOV IS NULL) DESC, NAZOV COLLATE ... ASC", with the missing names first, and
        // going down the first term turns to ASC and puts them last.
        return QStringLiteral("(%1 IS NULL) %2, %1 COLLATE %3 %4")
            .arg(field, down ? QStringLiteral("ASC") : QStringLiteral("DESC"),
                 QLatin1String(kSlovakCollation), direction);
    }
    return field + QLatin1Char(' ') + direction;
}

BrowseColumn shown(const char* field, const QString& title, int width, Qt::Alignment align)
{
    return {QLatin1String(field), title, width, align, false};
}

BrowseColumn hidden(const char* field)
{
    return {QLatin1String(field), QString(), 0, Qt::AlignLeft, true};
}

} // namespace

QString browseCaption(BrowseList mode)
{
    switch (mode) {
    case BrowseList::Teams:
        return QStringLiteral(" Mužstvá");
    case BrowseList::Competitions:
        return QStringLiteral(" Súťaže");
    case BrowseList::Matches:
        return QStringLiteral(" Zápasy");
    case BrowseList::Corrections:
        return QStringLiteral(" Korekcia");
    default:
        return {};
    }
}

// The second key settles the order of rows equal in the first: two teams of one name stand by
// ID_MUZSTVO. For the deductions NAZOV is both keys; as the second it counts once a click sorts by
// KOREKCIA, where equal deductions then stand by name.
SortState initialSort(BrowseList mode)
{
    switch (mode) {
    case BrowseList::Teams:
        return {QStringLiteral("NAZOV"), QStringLiteral("ID_MUZSTVO"), kAsc};
    case BrowseList::Competitions:
        return {QStringLiteral("NAZOV"), QStringLiteral("ID_SUTAZ"), kAsc};
    case BrowseList::Matches:
        return {QStringLiteral("DATUM"), QStringLiteral("ID"), kAsc};
    case BrowseList::Corrections:
        return {QStringLiteral("NAZOV"), QStringLiteral("NAZOV"), kAsc};
    default:
        return {};
    }
}

// Names a hidden column of browseColumns, so positionOnKey can find it in the open list. The
// deductions are known by the team's number, as their statement keeps to one competition.
QString keyField(BrowseList mode)
{
    switch (mode) {
    case BrowseList::Teams:
    case BrowseList::Corrections:
        return QStringLiteral("ID_MUZSTVO");
    case BrowseList::Competitions:
        return QStringLiteral("ID_SUTAZ");
    case BrowseList::Matches:
        return QStringLiteral("ID");
    default:
        return {};
    }
}

// Fields and their order follow the SELECT of browseStatement for the same list; change the two
// together. The hidden ones carry what a row needs beyond its display, such as its key and the
// VERZIA that deleteRecord compares.
QList<BrowseColumn> browseColumns(BrowseList mode)
{
    switch (mode) {
    case BrowseList::Teams:
        return {shown("NAZOV", QStringLiteral("NÁZOV MUŽSTVA"), 0, Qt::AlignLeft), hidden("ID_MUZSTVO"),
                hidden("VERZIA")};
    case BrowseList::Competitions:
        return {shown("NAZOV", QStringLiteral("NÁZOV SÚŤAŽE"), 0, Qt::AlignLeft),
                shown("POCET", QStringLiteral("POČET MUŽSTIEV"), 0, Qt::AlignRight), hidden("ID_SUTAZ"),
                hidden("VERZIA")};
    case BrowseList::Matches:
        return {shown("DATUM", QStringLiteral("DÁTUM"), 65, Qt::AlignLeft),
                shown("DOMACI", QStringLiteral("DOMÁCI"), 163, Qt::AlignLeft),
                shown("HOSTIA", QStringLiteral("HOSTIA"), 163, Qt::AlignLeft),
                shown("SKORE", QStringLiteral("SKÓRE"), 50, Qt::AlignHCenter),
                hidden("HOME"),
                hidden("AWAY"),
                hidden("HOME_GOAL"),
                hidden("AWAY_GOAL"),
                hidden("KONTUMACIA"),
                hidden("ROZHODNUTIE"),
                hidden("SETY"),
                hidden("ID"),
                hidden("VERZIA")};
    case BrowseList::Corrections:
        return {shown("NAZOV", QStringLiteral("NÁZOV MUŽSTVA"), 0, Qt::AlignLeft),
                shown("KOREKCIA", QStringLiteral("KOREKCIA"), 0, Qt::AlignRight), hidden("ID_MUZSTVO"),
                hidden("VERZIA")};
    default:
        return {};
    }
}

// The pointer leads into the caller's list, so it holds only while that list lives and is not
// changed.
const BrowseColumn* findColumn(const QList<BrowseColumn>& columns, const QString& field)
{
    for (const BrowseColumn& c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Both keys take the one direction, so turning the order round also reverses the rows that are
// equal in the first key.
QString orderTail(const SortState& sort)
{
    return orderTerm(sort.SortField, sort.SortDirection) + QLatin1String(", ") +
           orderTerm(sort.SecondSortField, sort.SortDirection) + QLatin1Char(' ');
}

// The fields and direction of `sort` go into the text as they stand, so they must be columns of
// this list, as initialSort and applyTitleClick set them. The competition's number matters only to
// the matches and the deductions.
QString browseStatement(BrowseList mode, const SortState& sort, int activeCompetitionId)
{
    const QString competition = QString::number(activeCompetitionId);
    switch (mode) {
    case BrowseList::Teams:
        return QStringLiteral("SELECT NAZOV,ID_MUZSTVO,VERZIA FROM MUZSTVA  ORDER BY  ") + orderTail(sort);
    case BrowseList::Competitions:
        return QStringLiteral("SELECT NAZOV,POCET,ID_SUTAZ,VERZIA FROM SUTAZ ORDER BY  ") + orderTail(sort);
    case BrowseList::Matches:
        // The score is NULL when either goal count is missing: || passes NULL on.
        // The names come from one join; a team that is gone leaves its name empty.
        return QStringLiteral("SELECT DATUM,"
                              "DOMACI_M.NAZOV AS DOMACI, HOSTIA_M.NAZOV AS HOSTIA,"
                              "VYSLEDKY.HOME_GOAL || ' : ' || VYSLEDKY.AWAY_GOAL AS SKORE\n"
                              ",HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA,ROZHODNUTIE,SETY,ID,VYSLEDKY.VERZIA "
                              "AS VERZIA FROM VYSLEDKY "
                              "LEFT JOIN MUZSTVA AS DOMACI_M ON DOMACI_M.ID_MUZSTVO=VYSLEDKY.HOME "
                              "LEFT JOIN MUZSTVA AS HOSTIA_M ON HOSTIA_M.ID_MUZSTVO=VYSLEDKY.AWAY "
                              "WHERE (VYSLEDKY.ID_SUTAZ=") +
               competition + QStringLiteral(") ORDER BY  ") + orderTail(sort);
    // The LEFT JOIN keeps the deduction of a team that is no longer in MUZSTVA; its name is then
    // NULL, which orderTerm places.
    case BrowseList::Corrections:
        return QStringLiteral("SELECT "
                              "MUZSTVA.NAZOV,SUTAZ_MUZSTVA.KOREKCIA,SUTAZ_MUZSTVA.ID_MUZSTVO,SUTAZ_MUZSTVA."
                              "VERZIA AS VERZIA "
                              "FROM SUTAZ_MUZSTVA LEFT JOIN MUZSTVA "
                              "ON SUTAZ_MUZSTVA.ID_MUZSTVO=MUZSTVA.ID_MUZSTVO WHERE ID_SUTAZ=") +
               competition + QStringLiteral("  ORDER BY  ") + orderTail(sort);
    // Other functions answer an unknown list with nothing; here an empty text could not be run as
    // a statement, so it throws.
    default:
        throw AppError(QStringLiteral("Neznámy zoznam %1").arg(int(mode)));
    }
}

bool applyTitleClick(BrowseList mode, SortState& sort, const QString& clicked)
{
    // Must stay in a variable: `column` points into it.
    const QList<BrowseColumn> columns = browseColumns(mode);
    const BrowseColumn* column = findColumn(columns, clicked);
    // Only the shown columns sort; the field name then comes from our own table, not the caller.
    if (!column || column->hidden || column->field == QLatin1String("SKORE"))
        return false;
    // Taken in the spelling of browseColumns: a click given as "datum" is found too, and the exact
    // comparisons below need "DATUM".
    QString field = column->field;
    if (field == QLatin1String("DOMACI")) {
        // The matches are ordered by the home team's number, not its name: one team's matches
        // stand together, by date among themselves.
        field = QStringLiteral("HOME");
        sort.SecondSortField = QStringLiteral("DATUM");
    } else if (field == QLatin1String("HOSTIA")) {
        field = QStringLiteral("AWAY");
        sort.SecondSortField = QStringLiteral("DATUM");
    } else if (field == QLatin1String("DATUM")) {
        sort.SecondSortField = QStringLiteral("ID");
    }
    // Compared after the renaming above, so a second click on DOMACI meets HOME and turns the
    // direction. From DATUM ASC, clicks on DOMACI, DOMACI and DATUM give HOME ASC, HOME DESC and
    // DATUM ASC.
    if (field != sort.SortField) {
        sort.SortField = field;
        sort.SortDirection = kAsc;
    } else {
        sort.SortDirection = sort.SortDirection == kAsc ? kDesc : kAsc;
    }
    return true;
}

QStringList browseTables(BrowseList mode)
{
    switch (mode) {
    case BrowseList::Teams:
        return {QStringLiteral("MUZSTVA")};
    case BrowseList::Competitions:
        return {QStringLiteral("SUTAZ")};
    case BrowseList::Matches:
        return {QStringLiteral("VYSLEDKY"), QStringLiteral("MUZSTVA")};
    case BrowseList::Corrections:
        return {QStringLiteral("SUTAZ_MUZSTVA"), QStringLiteral("MUZSTVA")};
    default:
        return {};
    }
}

void positionOnKey(Query& query, const QString& keyFieldName, const QString& key)
{
    if (key == QLatin1String("0"))
        return;
    // The same result as walking the cursor from the top, without moving it row by row:
    // a grid bound to the query would follow every step.
    const int column = query.fieldIndex(keyFieldName);
    const int rows = query.recordCount();
    // A field the query does not have is treated like a key that is not found.
    if (column >= 0) {
        for (int row = 0; row < rows; ++row) {
            if (query.cellText(row, column) == key) {
                query.setRecNo(row);
                return;
            }
        }
    }
    // Stepping on from the last row raises the end flag, by which the caller can tell a missing
    // key from a found one.
    query.last();
    query.next();
}

qint64 parseRecordKey(const QString& key)
{
    // Eighteen digits always fit a qint64, whose largest value has nineteen, so the conversion
    // below cannot overflow.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,18}$"));
    if (!decimal.match(key).hasMatch())
        throw AppError(QStringLiteral("Neplatný kľúč záznamu: '%1'").arg(key.left(30)));
    return key.toLongLong();
}

QString deleteQuestion(BrowseList mode, const Query& list)
{
    switch (mode) {
    case BrowseList::Teams:
        return QStringLiteral("Naozaj vymazať mužstvo ") + list.asString(QStringLiteral("NAZOV")) +
               QStringLiteral(" ?");
    case BrowseList::Competitions:
        return QStringLiteral("Naozaj vymazať súťaž ") + list.asString(QStringLiteral("NAZOV")) +
               QStringLiteral(" ?\r\nPozor, budú vymazané aj všetky zápasy pre túto súťaž !!!");
    case BrowseList::Matches:
        return QStringLiteral("Naozaj vymazať zápas ") + list.asString(QStringLiteral("DOMACI")) +
               QStringLiteral(" - ") + list.asString(QStringLiteral("HOSTIA")) + QStringLiteral(" ?");
    default:
        return {};
    }
}

// The first statement must be the one for the record itself: deleteRecord replaces it with a
// version-checked delete and runs only those after it. The key is parsed before the list is looked
// at, so a malformed one throws for every list, and the number is written anew: "007" becomes 7.
QStringList deleteStatements(BrowseList mode, const QString& key)
{
    const QString id = QString::number(parseRecordKey(key));
    switch (mode) {
    case BrowseList::Teams:
        return {QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO=") + id};
    case BrowseList::Competitions:
        return {QStringLiteral("DELETE FROM SUTAZ WHERE ID_SUTAZ=") + id,
                QStringLiteral("DELETE FROM VYSLEDKY WHERE ID_SUTAZ=") + id,
                QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ=") + id};
    case BrowseList::Matches:
        return {QStringLiteral("DELETE FROM VYSLEDKY WHERE ID=") + id};
    default:
        return {};
    }
}

QString matchCountText(qint64 n)
{
    return countText(n, QStringLiteral("zápas"), QStringLiteral("zápasy"), QStringLiteral("zápasov"));
}

QString teamDeleteRefusal(Query& q, qint64 team)
{
    // A competition counts when the team is its member or played in it: a match kept after the
    // team left the competition would otherwise lose its name.
    q.close();
    // All five placeholders stand for the same team. The subquery counts its matches at home or
    // away in each competition; a member that has not played yet still brings its competition in,
    // with a count of 0.
    q.setSql(QStringLiteral("SELECT S.NAZOV AS NAZOV, "
                            "(SELECT COUNT(*) FROM VYSLEDKY V WHERE V.ID_SUTAZ = S.ID_SUTAZ AND "
                            "(V.HOME = ? OR V.AWAY = ?)) AS POCET "
                            "FROM SUTAZ S WHERE S.ID_SUTAZ IN (SELECT ID_SUTAZ FROM SUTAZ_MUZSTVA WHERE "
                            "ID_MUZSTVO = ?) OR S.ID_SUTAZ IN (SELECT ID_SUTAZ FROM VYSLEDKY WHERE HOME = ? "
                            "OR AWAY = ?) ORDER BY S.NAZOV COLLATE %1 ASC, S.ID_SUTAZ")
                 .arg(QLatin1String(kSlovakCollation)));
    q.setParams({team, team, team, team, team});
    q.open();
    QStringList competitions;
    for (q.first(); !q.eof(); q.next())
        competitions << QStringLiteral("%1 (%2)").arg(q.asString(QStringLiteral("NAZOV")),
                                                      matchCountText(q.asInteger(QStringLiteral("POCET"))));
    q.close();
    if (competitions.isEmpty())
        return {};
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA WHERE ID_MUZSTVO = ?"));
    q.setParams({team});
    q.open();
    // The team's own row may be gone while memberships or matches remain; the refusal then carries
    // an empty name.
    const QString name = q.isEmpty() ? QString() : q.asString(QStringLiteral("NAZOV"));
    q.close();
    // For teams in two competitions the text reads "... hrá v súťažiach A (3 zápasy), B (1 zápas).
    // Najprv ho odstráňte zo súťaží."; with one, both nouns are singular. The texts go in with a
    // single arg call, so a percent sign in a name is not taken for a placeholder.
    return QStringLiteral("Mužstvo %1 hrá %2 %3. Najprv ho odstráňte zo %4.")
        .arg(name, competitions.size() == 1 ? QStringLiteral("v súťaži") : QStringLiteral("v súťažiach"),
             competitions.join(QStringLiteral(", ")),
             competitions.size() == 1 ? QStringLiteral("súťaže") : QStringLiteral("súťaží"));
}

void deleteRecord(Query& command, BrowseList mode, const QString& key, qint64 version)
{
    // A malformed key throws here, before the transaction begins.
    const QStringList statements = deleteStatements(mode, key);
    // The deductions have no delete statements: the call ends without an error and without a
    // change.
    if (statements.isEmpty())
        return;
    // A competition goes with its matches and memberships or not at all.
    Transaction transaction(command.connection());
    // A team that plays stays: deleting it would leave its matches and memberships nameless
    // while the opponents keep their points.
    if (mode == BrowseList::Teams) {
        const QString refusal = teamDeleteRefusal(command, parseRecordKey(key));
        if (!refusal.isEmpty())
            throw AppError(refusal);
    }
    // The record itself goes only as it was when the list showed it: a record another officer
    // changed or deleted since stays, and nothing of it goes.
    const qint64 id = parseRecordKey(key);
    command.close();
    // Stands in for the first of `statements`, adding the check of the version. The last branch
    // can only mean a match, since lists without statements have returned above.
    const SaveOutcome outcome = deleteChecked(command.connection(),
                                              mode == BrowseList::Teams          ? RecordKey::team(id)
                                              : mode == BrowseList::Competitions ? RecordKey::competition(id)
                                                                                 : RecordKey::match(id),
                                              version);
    // Thrown before the dependent rows are touched and before the commit.
    if (!outcome.saved())
        throw AppError(conflictText(outcome) + QStringLiteral(" Nič sa nevymazalo."));
    // Only a competition has more than one statement: its matches and memberships go here. For a
    // team or a match the loop does not run.
    for (const QString& sql : statements.mid(1)) {
        command.close();
        command.setSql(sql);
        command.execSql();
    }
    transaction.commit();
}

// The selected cell stands out only within the current row; on other rows selectedCell has no
// effect.
CellColours browseCellColours(bool currentRow, bool selectedCell)
{
    if (!currentRow)
        return {Qt::white, Qt::black};
    if (selectedCell)
        return {QColor(100, 100, 100), Qt::white};
    return {QColor(220, 220, 220), Qt::black};
}

// A missing date gives an empty cell and is caught before the conversion; text that cannot be read
// as a date comes back unchanged.
QString dateDisplayText(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    try {
        return ShortDateText(Query::variantDate(stored));
    } catch (const AppError&) {
        // A cell is painted, not edited: show what is stored rather than fail the paint.
        return stored.toString();
    }
}
