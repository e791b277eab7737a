#include "core/records/EditorData.h"

#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/util/Error.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace EditorData {

namespace {

// The teams as ORDER BY NAZOV COLLATE SLOVAK, ID_MUZSTVO gives them. In a file they are sorted
// here by each name's key looked up once: the statement would collate both names of every
// comparison, which on an archive of thousands of teams was most of what opening an editor
// cost. A server sorts them itself with its own collation.
QList<Team> teamsInSlovakOrder(Query& q, const QString& select, const QVariantList& params)
{
    const bool server = q.connection().server() != nullptr;
    q.close();
    // arg applies to the ORDER BY text alone, so a select the caller has already completed is left
    // as it is.
    q.setSql(server ? select + QStringLiteral(" ORDER BY NAZOV COLLATE %1 ASC, ID_MUZSTVO")
                                   .arg(QLatin1String(kSlovakCollation))
                    : select);
    q.setParams(params);
    q.open();
    const int nameColumn = q.fieldIndex(QStringLiteral("NAZOV"));
    const int idColumn = q.fieldIndex(QStringLiteral("ID_MUZSTVO"));
    QList<Team> teams;
    teams.reserve(q.recordCount());
    for (int r = 0; r < q.recordCount(); ++r)
        teams.append({q.cell(r, nameColumn).toString(), q.cell(r, idColumn).toLongLong()});
    q.close();
    if (server)
        return teams;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(teams.size()));
    for (const Team& t : std::as_const(teams))
        keys.push_back(q.connection().slovakKey(t.name));
    // Sorts positions instead of teams, because keys and teams belong together by index and moving
    // one list alone would break the pairing. Names B, A, A with ids 1, 9, 4 give the order 2, 1,
    // 0.
    std::vector<int> order(std::size_t(teams.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int byName = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
        // The id decides between equal names, as in the server's ORDER BY; std::sort alone would
        // leave their order open.
        return byName != 0 ? byName < 0 : teams.at(a).id < teams.at(b).id;
    });
    QList<Team> sorted;
    sorted.reserve(teams.size());
    for (int i : order)
        sorted.append(teams.at(i));
    return sorted;
}

// For statements that return no rows. It leaves the query closed, ready for the next statement.
void run(Query& q, const QString& sql, const QVariantList& params)
{
    q.close();
    q.setSql(sql);
    q.setParams(params);
    q.execSql();
    q.close();
}

} // namespace

QString withoutControlCharacters(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar ch : name) {
        switch (ch.category()) {
        // Invisible: a soft hyphen, a zero-width space or a direction mark would make a name
        // that looks like another one and is not, or hides what a printed name says.
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            break;
        default:
            out.append(ch);
        }
    }
    return out;
}

qint64 countSameName(Query& q, NameTable table, const QString& name, bool isNew, const QString& loadedName)
{
    // Only one of these two fixed names enters the SQL text; the names to compare are bound.
    const QString from = table == NameTable::Teams ? QStringLiteral("MUZSTVA") : QStringLiteral("SUTAZ");
    const QLatin1String slovak(kSlovakCollation);
    q.close();
    if (isNew) {
        q.setSql(
            QStringLiteral("SELECT COUNT(*) AS POCET FROM %1 WHERE NAZOV = ? COLLATE %2").arg(from, slovak));
        q.setParams({name});
    } else {
        // Both comparisons use the same collation. Changing "Nitra" to "NITRA" matches the stored
        // row, but the second condition drops it again and the count is 0; changing it to a name
        // another row carries counts that row.
        q.setSql(QStringLiteral(
                     "SELECT COUNT(*) AS POCET FROM %1 WHERE NAZOV = ? COLLATE %2 AND NAZOV <> ? COLLATE %2")
                     .arg(from, slovak));
        q.setParams({name, loadedName});
    }
    q.open();
    const qint64 n = q.asInteger(QStringLiteral("POCET"));
    q.close();
    return n;
}

InsertOutcome insertTeam(Query& q, const QString& name, SaveKey* key)
{
    // The row and its key as one: a server lost between the two keeps no row the editor could
    // not name, so that saving again after the failure never stores the team twice.
    return insertOnce(q.connection(), key, {name}, [&] {
        run(q, QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
        return q.connection().lastInsertId();
    });
}

SaveOutcome updateTeam(Query& q, qint64 id, const QString& name, qint64 version)
{
    q.close();
    return updateChecked(q.connection(), RecordKey::team(id), version, QStringLiteral("NAZOV = ?"), {name});
}

QList<Team> allTeams(Query& q)
{
    return teamsInSlovakOrder(q, QStringLiteral("SELECT NAZOV,ID_MUZSTVO FROM MUZSTVA"), {});
}

QList<Team> competitionTeams(Query& q, qint64 competition, bool members)
{
    // Only IN or NOT IN differs between the two calls, so together they split the teams into
    // members and the rest.
    return teamsInSlovakOrder(q,
                              QStringLiteral("SELECT NAZOV,ID_MUZSTVO FROM MUZSTVA WHERE ID_MUZSTVO %1 "
                                             "(SELECT ID_MUZSTVO FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?)")
                                  .arg(members ? QStringLiteral("IN") : QStringLiteral("NOT IN")),
                              {competition});
}

qint64 teamIdByName(Query& q, const QString& name)
{
    q.close();
    // Should several teams carry the name, the one with the lowest key is taken.
    q.setSql(QStringLiteral("SELECT ID_MUZSTVO FROM MUZSTVA WHERE NAZOV = ? ORDER BY ID_MUZSTVO"));
    q.setParams({name});
    q.open();
    if (q.isEmpty())
        throw AppError(QStringLiteral("Mužstvo %1 sa nenašlo.").arg(name));
    const qint64 id = q.asInteger(QStringLiteral("ID_MUZSTVO"));
    q.close();
    return id;
}

CompetitionSave saveCompetition(Query& work2, Query& work3, bool isNew, qint64 id, qint64 version,
                                const QString& name, int count, const QList<qint64>& members,
                                const QString& tieRule, const CompetitionSport* sport)
{
    Transaction transaction(work2.connection());
    QSet<qint64> stored;
    CompetitionSave out;
    if (isNew) {
        if (sport)
            run(work2,
                QStringLiteral("INSERT INTO SUTAZ (NAZOV,POCET,SPORT,BODY,NAJVIAC_SETOV) VALUES (?,?,?,?,?)"),
                {name, count, sportKey(sport->sport), sport->points, sport->bestOf});
        else
            run(work2, QStringLiteral("INSERT INTO SUTAZ (NAZOV,POCET) VALUES (?,?)"), {name, count});
        id = work2.connection().lastInsertId();
        out.outcome.version = 1;
    } else {
        work2.close();
        const CompetitionSport before = sport ? competitionSport(work2, id) : CompetitionSport{};
        if (sport &&
            (before.sport != sport->sport || (playsSets(sport->sport) && before.bestOf != sport->bestOf))) {
            // Read in the save's transaction, so that no result stored since the check is missed.
            LeagueStore store(work3);
            if (const QString match = store.firstMatchNotFitting(Scope{int(id)}, sport->sport, sport->bestOf);
                !match.isEmpty())
                throw SportChangeRefused(
                    before.sport != sport->sport
                        ? QStringLiteral("Šport súťaže nemožno zmeniť na %1: zápas %2.")
                              .arg(sportName(sport->sport), match)
                        : QStringLiteral("Súťaž nemožno zmeniť na zápasy na %1 víťazné sety: zápas %2.")
                              .arg(sport->bestOf / 2 + 1)
                              .arg(match));
        }
        // The rule, the sport and the points go in the same statement, so that the version rises
        // once a save.
        QString assignments = QStringLiteral("NAZOV = ?, POCET = ?");
        QVariantList values{name, count};
        if (!tieRule.isEmpty()) {
            assignments += QStringLiteral(", PORADIE = ?");
            values.append(tieRule);
        }
        if (sport) {
            assignments += QStringLiteral(", SPORT = ?, BODY = ?, NAJVIAC_SETOV = ?");
            values << sportKey(sport->sport) << sport->points << sport->bestOf;
        }
        out.outcome =
            updateChecked(work2.connection(), RecordKey::competition(id), version, assignments, values);
        out.id = id;
        if (!out.outcome.saved())
            return out; // nothing written: the transaction rolls back

        work2.setSql(QStringLiteral("SELECT DISTINCT ID_MUZSTVO FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?"));
        work2.setParams({id});
        work2.open();
        for (work2.first(); !work2.eof(); work2.next())
            stored.insert(work2.asInteger(QStringLiteral("ID_MUZSTVO")));
        work2.close();
        const QSet<qint64> chosen(members.cbegin(), members.cend());
        for (qint64 team : std::as_const(stored)) {
            if (!chosen.contains(team))
                run(work2, QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
                    {id, team});
        }
    }
    for (qint64 team : members) {
        if (stored.contains(team))
            continue;
        run(work3, QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ,ID_MUZSTVO) VALUES (?,?)"),
            {id, team});
        stored.insert(team);
    }
    if (isNew && !tieRule.isEmpty())
        run(work2, QStringLiteral("UPDATE SUTAZ SET PORADIE = ? WHERE ID_SUTAZ = ?"), {tieRule, id});
    transaction.commit();
    out.id = id;
    return out;
}

namespace {

// How a match was decided as it is stored: an awarded match counts as decided in regulation
// time, whatever the field said before "Kontumácia" was ticked.
QString storedDecision(const Match& m, const QString& decided)
{
    return m.forfeit || decided.isNull() ? QStringLiteral("") : decided;
}

} // namespace

InsertOutcome insertMatch(Query& q, qint64 competition, const Match& m, SaveKey* key, const QString& given)
{
    const QString decided = storedDecision(m, given);
    // As for a team: the match is stored once, with its key, or not at all.
    const QVariantList values{m.date, m.home, m.away, m.homeGoals, m.awayGoals, m.forfeit, decided, m.sets};
    return insertOnce(q.connection(), key, values, [&] {
        run(q,
            QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ,DATUM,HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA,"
                           "ROZHODNUTIE,SETY) VALUES (?,?,?,?,?,?,?,?,?)"),
            {competition, m.date, m.home, m.away, m.homeGoals, m.awayGoals, m.forfeit ? 1 : 0, decided,
             m.sets});
        return q.connection().lastInsertId();
    });
}

SaveOutcome updateMatch(Query& q, qint64 id, const Match& m, qint64 version, const QString& given)
{
    const QString decided = storedDecision(m, given);
    q.close();
    return updateChecked(
        q.connection(), RecordKey::match(id), version,
        QStringLiteral("DATUM = ?, HOME = ?, AWAY = ?, HOME_GOAL = ?, AWAY_GOAL = ?, KONTUMACIA = ?, "
                       "ROZHODNUTIE = ?, SETY = ?"),
        {m.date, m.home, m.away, m.homeGoals, m.awayGoals, m.forfeit ? 1 : 0, decided, m.sets});
}

SaveOutcome updateCorrection(Query& q, qint64 team, qint64 competition, int points, qint64 version)
{
    q.close();
    // membership takes the competition first, the reverse of this function's own parameters. Both
    // are qint64, so swapping them would compile and address a different row.
    return updateChecked(q.connection(), RecordKey::membership(competition, team), version,
                         QStringLiteral("KOREKCIA = ?"), {points});
}

// ---- The sport of a competition and how its matches were decided ----

CompetitionSport competitionSport(Query& q, qint64 competition)
{
    q.close();
    q.setSql(QStringLiteral("SELECT SPORT, BODY, NAJVIAC_SETOV FROM SUTAZ WHERE ID_SUTAZ = ?"));
    q.setParams({competition});
    q.open();
    CompetitionSport out;
    if (!q.isEmpty()) {
        out.sport = sportFromKey(q.asString(QStringLiteral("SPORT"))).value_or(Sport::Futbal);
        out.points = q.cell(0, 1);
        out.bestOf = q.asInteger(QStringLiteral("NAJVIAC_SETOV")) == 3 ? 3 : 5;
    }
    q.close();
    return out;
}

QString matchDecided(Query& q, qint64 match)
{
    q.close();
    q.setSql(QStringLiteral("SELECT ROZHODNUTIE FROM VYSLEDKY WHERE ID = ?"));
    q.setParams({match});
    q.open();
    QString out = q.isEmpty() ? QString() : q.asString(QStringLiteral("ROZHODNUTIE"));
    q.close();
    return out;
}

QString matchSetScores(Query& q, qint64 match)
{
    q.close();
    q.setSql(QStringLiteral("SELECT SETY FROM VYSLEDKY WHERE ID = ?"));
    q.setParams({match});
    q.open();
    QString out = q.isEmpty() ? QString() : q.asString(QStringLiteral("SETY"));
    q.close();
    return out;
}

} // namespace EditorData
