/*
 * Reads and writes competitions, teams, matches, ranking rules and points through SQL, mostly on
 * one query object that the store's methods share. A method closes and refills that query before
 * it runs, so values must be copied out before the next call, and a row callback must not call
 * back into the store while rows are being read. A Scope narrows a read to a competition, stage or
 * group; 0 for stage or group means no narrowing, and two filter helpers turn the scope into SQL
 * conditions. The points of a competition are built in layers: the sport's defaults, for sports
 * with draws based on this computer's settings file or a row on the server, then the competition's
 * own text on top.
 */
#include "core/store/LeagueStore.h"

#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"

#include <algorithm>
#include <utility>

// The folder is joined to the file name as it stands, so it must end with a separator. A missing
// key takes its default: 3 points for a win, 1 for a draw, 0 for a loss, with "+/-" shown.
Scoring readScoring(const QString& folder)
{
    const IniFile ini(folder + kSettingsFile);
    // An unreadable file stops here; otherwise the defaults below would pass for the user's own
    // points and the table would be computed from them.
    if (!ini.readError().isEmpty())
        throw AppError(ini.readError());
    const QString section = QStringLiteral("Body");
    Scoring s;
    s.W = ini.readInteger(section, QStringLiteral("W"), 3);
    s.T = ini.readInteger(section, QStringLiteral("T"), 1);
    s.L = ini.readInteger(section, QStringLiteral("L"), 0);
    s.PlusMinus = ini.readBool(section, QStringLiteral("PlusMinus"), true);
    return s;
}

// Uses the same section and key names as readScoring. A key renamed in one of them only would make
// the next read fall back to its default.
void writeScoring(const QString& folder, const Scoring& points)
{
    IniFile ini(folder + kSettingsFile);
    const QString section = QStringLiteral("Body");
    ini.writeInteger(section, QStringLiteral("W"), points.W);
    ini.writeInteger(section, QStringLiteral("T"), points.T);
    ini.writeInteger(section, QStringLiteral("L"), points.L);
    ini.writeBool(section, QStringLiteral("PlusMinus"), points.PlusMinus);
}

// Inverse of decidedText for the ROZHODNUTIE column. Text other than "pp" and "sn", empty
// included, reads as Regulation.
Decided storedDecided(const QString& text)
{
    if (text == QLatin1String("pp"))
        return Decided::Overtime;
    if (text == QLatin1String("sn"))
        return Decided::Shootout;
    return Decided::Regulation;
}

// Regulation and Forfeit both give an empty text, so a forfeit does not survive a round trip
// through this column: storedDecided reads it back as Regulation. Match rows carry the forfeit
// separately, in KONTUMACIA.
QString decidedText(Decided decided)
{
    switch (decided) {
    case Decided::Overtime:
        return QStringLiteral("pp");
    case Decided::Shootout:
        return QStringLiteral("sn");
    case Decided::Regulation:
    case Decided::Forfeit:
        break;
    }
    return {};
}

// First cell of the first row, or a null QVariant when the query finds no row. The value is taken
// before the query closes. It replaces whatever m_q held, so a caller must finish with its own
// rows first.
QVariant LeagueStore::scalar(const QString& sql, const QVariantList& params)
{
    m_q.close();
    m_q.setSql(sql);
    m_q.setParams(params);
    m_q.open();
    QVariant v = m_q.isEmpty() ? QVariant() : m_q.cell(0, 0);
    m_q.close();
    return v;
}

// First column of each row, in the order of the statement; an empty list when nothing matches.
QList<qint64> LeagueStore::integers(const QString& sql, const QVariantList& params)
{
    m_q.close();
    m_q.setSql(sql);
    m_q.setParams(params);
    QList<qint64> out;
    m_q.forEachRow([&out](QVector<QVariant>& row) { out.append(Query::variantInteger(row.at(0))); });
    m_q.close();
    return out;
}

namespace {

// The rest of a condition on VYSLEDKY that keeps the matches of the scope's stage or group
// (" AND ..."); empty for a whole competition. Keys only, never a user's text.
QString matchFilter(Scope s)
{
    // The parts add up: stage 2 with group 7 gives " AND ID_FAZA=2 AND ID_SKUPINA=7". The leading
    // AND means the caller's statement must already have a condition before it.
    QString where;
    if (s.stage != 0)
        where += QStringLiteral(" AND ID_FAZA=%1").arg(s.stage);
    if (s.group != 0)
        where += QStringLiteral(" AND ID_SKUPINA=%1").arg(s.group);
    return where;
}

} // namespace

QString LeagueStore::memberFilter(Scope s)
{
    // A group decides alone, whatever the stage says, because its members are listed by the
    // group's key. The text holds no "?" of its own, so callers can append it without shifting
    // their bound parameters.
    if (s.group != 0)
        return QStringLiteral(
                   " AND SUTAZ_MUZSTVA.ID_MUZSTVO IN (SELECT ID_MUZSTVO FROM SKUPINA_MUZSTVA WHERE "
                   "ID_SKUPINA=%1)")
            .arg(s.group);
    if (s.stage == 0)
        return {};
    // A round-robin stage is played by every member; the others by those of their groups or ties.
    return QStringLiteral(
               " AND (EXISTS (SELECT 1 FROM FAZA WHERE FAZA.ID_FAZA=%1 AND FAZA.DRUH='liga')"
               " OR SUTAZ_MUZSTVA.ID_MUZSTVO IN (SELECT ID_MUZSTVO FROM SKUPINA_MUZSTVA WHERE ID_FAZA=%1)"
               " OR SUTAZ_MUZSTVA.ID_MUZSTVO IN (SELECT PRVE FROM DVOJICA WHERE ID_FAZA=%1 AND PRVE IS "
               "NOT NULL)"
               " OR SUTAZ_MUZSTVA.ID_MUZSTVO IN (SELECT DRUHE FROM DVOJICA WHERE ID_FAZA=%1 AND DRUHE IS "
               "NOT NULL))")
        .arg(s.stage);
}

// The store works on the caller's query and does not own it: the query must outlive the store, and
// whatever it held is lost at the next call that uses it.
LeagueStore::LeagueStore(Query& q, QString settingsFolder)
    : m_q(q), m_settingsFolder(std::move(settingsFolder))
{
}

// Comes out in the order of team keys, not names. KOREKCIA belongs to the membership row, so one
// team can carry a different correction in each competition.
QList<MemberRecord> LeagueStore::members(Scope s)
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT SUTAZ_MUZSTVA.*,MUZSTVA.NAZOV FROM SUTAZ_MUZSTVA,MUZSTVA WHERE "
                              "(SUTAZ_MUZSTVA.ID_SUTAZ=%1 AND MUZSTVA.ID_MUZSTVO=SUTAZ_MUZSTVA.ID_MUZSTVO%2) "
                              "ORDER BY SUTAZ_MUZSTVA.ID_MUZSTVO ASC")
                   .arg(s.competition)
                   .arg(memberFilter(s)));
    m_q.open();
    QList<MemberRecord> out;
    out.reserve(m_q.recordCount());
    for (m_q.first(); !m_q.eof(); m_q.next())
        out.append({m_q.asInteger(QStringLiteral("ID_MUZSTVO")), m_q.asString(QStringLiteral("NAZOV")),
                    m_q.asInteger(QStringLiteral("KOREKCIA"))});
    m_q.close();
    return out;
}

QList<MatchRecord> LeagueStore::matches(Scope s)
{
    return readMatches(s, true);
}

QList<MatchRecord> LeagueStore::results(Scope s)
{
    return readMatches(s, false);
}

// Shared by matches and results, which differ only in whether DATUM is selected. Rows are ordered
// by day and then key in both cases, so the two lists line up. The helper queries run first
// because they use m_q themselves.
QList<MatchRecord> LeagueStore::readMatches(Scope s, bool withDates)
{
    // A large league's list grown a match at a time is copied over and over, each time into pages
    // fresh from the system; counting its matches first (from the index) costs a fraction of that.
    QList<MatchRecord> out;
    out.reserve(qsizetype(matchCount(s)));
    // The table of a whole competition never counts the matches of its knockout stages: a playoff
    // after the regular season leaves the season's table as it was.
    QString filter = matchFilter(s);
    // Runs only for a scope without a stage; a knockout stage asked for by its key still gives its
    // matches. The IS NULL part is needed because NULL NOT IN (...) is not true in SQL: without
    // it, matches that belong to no stage would vanish as soon as the competition had a knockout
    // stage.
    if (s.stage == 0 &&
        Query::variantInteger(scalar(QStringLiteral("SELECT COUNT(*) FROM FAZA WHERE ID_SUTAZ = ? "
                                                    "AND DRUH = 'vyradovacia'"),
                                     {s.competition})) > 0)
        filter += QStringLiteral(" AND (ID_FAZA IS NULL OR ID_FAZA NOT IN (SELECT ID_FAZA FROM FAZA WHERE "
                                 "DRUH = 'vyradovacia'))");
    m_q.close();
    m_q.setSql(
        QStringLiteral("SELECT HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA,ROZHODNUTIE,SETY%1 FROM VYSLEDKY "
                       "WHERE ID_SUTAZ=%2%3 ORDER BY DATUM ASC, ID ASC")
            .arg(withDates ? QStringLiteral(",DATUM") : QString())
            .arg(s.competition)
            .arg(filter));
    m_q.forEachRow([&out, withDates](QVector<QVariant>& row) {
        // Positions in the SELECT above. Date must stay last: without dates the row has only seven
        // cells, and index 7 is not touched.
        enum { Home, Away, HomeGoal, AwayGoal, Forfeit, HowDecided, Sets, Date };
        out.append({withDates ? std::move(row[Date]) : QVariant(), Query::variantInteger(row.at(Home)),
                    Query::variantInteger(row.at(Away)), std::move(row[HomeGoal]), std::move(row[AwayGoal]),
                    Query::variantBoolean(row.at(Forfeit)),
                    storedDecided(Query::variantText(row.at(HowDecided))), Query::variantText(row.at(Sets))});
    });
    m_q.close();
    return out;
}

namespace {

// The match list's statement, with the rows' names from one join; `where` narrows it further,
// `limit` (when not negative) takes only the first ones.
QString matchLinesStatement(Scope s, const QString& where = QString(), int limit = -1)
{
    // Readers such as firstMatchNotFitting take the cells by position, so a new column belongs at
    // the end. The LEFT JOINs keep a match whose team row is missing, with a null name.
    // VYRADOVACIA is the stage's name for a knockout match and null for others. Text passed as
    // `where` must begin with " AND".
    return QStringLiteral(
               "SELECT DATUM,HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA,"
               "DOMACI_M.NAZOV AS DOMACI,HOSTIA_M.NAZOV AS HOSTIA,ROZHODNUTIE,SETY,ID,"
               "HOME_GOAL_PP,AWAY_GOAL_PP,HOME_PK,AWAY_PK,"
               "(SELECT NAZOV FROM FAZA WHERE FAZA.ID_FAZA=VYSLEDKY.ID_FAZA AND FAZA.DRUH='vyradovacia') "
               "AS VYRADOVACIA FROM VYSLEDKY "
               "LEFT JOIN MUZSTVA AS DOMACI_M ON DOMACI_M.ID_MUZSTVO=VYSLEDKY.HOME "
               "LEFT JOIN MUZSTVA AS HOSTIA_M ON HOSTIA_M.ID_MUZSTVO=VYSLEDKY.AWAY "
               "WHERE ID_SUTAZ=%1%2 ORDER BY DATUM ASC, ID ASC%3")
        .arg(s.competition)
        .arg(matchFilter(s) + where, limit < 0 ? QString() : QStringLiteral(" LIMIT %1").arg(limit));
}

} // namespace

// A negative limit gives the whole list, while 0 gives no rows. The rows are still being read from
// m_q while the callback runs, so it must not use the store.
void LeagueStore::forEachMatchLine(Scope s, const RowSink& row, int limit)
{
    m_q.close();
    m_q.setSql(matchLinesStatement(s, QString(), limit));
    m_q.forEachRow(row);
    m_q.close();
}

void LeagueStore::forEachMatchLineOn(Scope s, const QDate& day, const RowSink& row)
{
    // Stored days are ISO text, some perhaps with a time of day after them: the range takes
    // them all from the index; the reader compares the day itself as every other list reads it.
    m_q.close();
    // For the 5th of a month the range runs from "-05" up to but not including "-06". A stored
    // "-05T18:00" is longer than "-05", so it sorts after it and still before "-06"; comparing for
    // equality would miss it.
    m_q.setSql(matchLinesStatement(s, QStringLiteral(" AND DATUM >= ? AND DATUM < ?")));
    m_q.setParams({day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)});
    m_q.forEachRow(row);
    m_q.close();
}

// Only sets the statement on the caller's query; opening, reading and closing it are left to the
// caller. With a query of its own, a caller can keep the list open while the store goes on using
// m_q.
void LeagueStore::prepareMatchLines(Query& q, Scope s)
{
    q.close();
    q.setSql(matchLinesStatement(s));
}

// Played means that both goals are stored. When there is no such match, MAX gives a single null
// row rather than none, and that null is what gets converted.
QDate LeagueStore::latestPlayedDay(Scope s)
{
    return Query::variantDate(scalar(QStringLiteral("SELECT MAX(DATUM) FROM VYSLEDKY WHERE ID_SUTAZ=%1 AND "
                                                    "HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL%2")
                                         .arg(s.competition)
                                         .arg(matchFilter(s))));
}

// Counts planned matches as well as played ones, unlike latestPlayedDay. A competition without
// matches has no entry in the hash, so look it up with that in mind.
QHash<int, QDate> LeagueStore::lastMatchDays()
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT ID_SUTAZ, MAX(DATUM) FROM VYSLEDKY GROUP BY ID_SUTAZ"));
    QHash<int, QDate> days;
    m_q.forEachRow([&days](QVector<QVariant>& row) {
        days.insert(int(Query::variantInteger(row.at(0))), Query::variantDate(row.at(1)));
    });
    m_q.close();
    return days;
}

QDate LeagueStore::firstMatchDay(Scope s)
{
    return Query::variantDate(scalar(
        QStringLiteral("SELECT DATUM FROM VYSLEDKY WHERE ID_SUTAZ=%1%2 ORDER BY DATUM ASC, ID ASC LIMIT 1")
            .arg(s.competition)
            .arg(matchFilter(s))));
}

// Sorted by the Slovak collation, with the key settling equal names so that the order stays the
// same between calls. Teams that share a name each keep their own entry.
QStringList LeagueStore::teamNames()
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA ORDER BY NAZOV COLLATE %1, ID_MUZSTVO")
                   .arg(QLatin1String(kSlovakCollation)));
    m_q.open();
    QStringList names;
    names.reserve(m_q.recordCount());
    for (int r = 0; r < m_q.recordCount(); ++r)
        names.append(m_q.cellText(r, 0));
    m_q.close();
    return names;
}

QHash<qint64, QString> LeagueStore::teamNamesByKey()
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT ID_MUZSTVO,NAZOV FROM MUZSTVA"));
    m_q.open();
    QHash<qint64, QString> names;
    for (m_q.first(); !m_q.eof(); m_q.next())
        names.insert(m_q.asInteger(QStringLiteral("ID_MUZSTVO")), m_q.asString(QStringLiteral("NAZOV")));
    m_q.close();
    return names;
}

// Gives a list because several competitions can bear names the collation holds equal; the lowest
// key comes first and an empty list means there is none.
QList<int> LeagueStore::competitionsNamed(const QString& name)
{
    QList<int> keys;
    for (qint64 key :
         integers(QStringLiteral("SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV = ? COLLATE %1 ORDER BY ID_SUTAZ")
                      .arg(QLatin1String(kSlovakCollation)),
                  {name}))
        keys.append(int(key));
    return keys;
}

QString LeagueStore::competitionName(Scope s)
{
    return Query::variantText(
        scalar(QStringLiteral("SELECT NAZOV FROM SUTAZ WHERE ID_SUTAZ = ?"), {s.competition}));
}

// The scope narrows the search, so a team of the competition that does not play in the given stage
// or group is not found. More than one key means the name is ambiguous there.
QList<qint64> LeagueStore::membersNamed(Scope s, const QString& name)
{
    return integers(
        QStringLiteral("SELECT MUZSTVA.ID_MUZSTVO FROM MUZSTVA, SUTAZ_MUZSTVA WHERE "
                       "SUTAZ_MUZSTVA.ID_SUTAZ = ? AND SUTAZ_MUZSTVA.ID_MUZSTVO = MUZSTVA.ID_MUZSTVO "
                       "AND MUZSTVA.NAZOV = ? COLLATE %1%2")
            .arg(QLatin1String(kSlovakCollation), memberFilter(s)),
        {s.competition, name});
}

bool LeagueStore::exists(Scope s)
{
    return Query::variantInteger(scalar(
               QStringLiteral("SELECT COUNT(*) AS POCET FROM SUTAZ WHERE ID_SUTAZ = ?"), {s.competition})) >
           0;
}

// The join leaves out a membership whose team row is gone, which keeps these keys in step with
// what members returns.
QList<qint64> LeagueStore::memberKeys(Scope s)
{
    return integers(
        QStringLiteral("SELECT DISTINCT SUTAZ_MUZSTVA.ID_MUZSTVO FROM SUTAZ_MUZSTVA JOIN MUZSTVA ON "
                       "MUZSTVA.ID_MUZSTVO = SUTAZ_MUZSTVA.ID_MUZSTVO WHERE SUTAZ_MUZSTVA.ID_SUTAZ = ?%1 "
                       "ORDER BY SUTAZ_MUZSTVA.ID_MUZSTVO")
            .arg(memberFilter(s)),
        {s.competition});
}

qint64 LeagueStore::matchCount(Scope s)
{
    return Query::variantInteger(
        scalar(QStringLiteral("SELECT COUNT(*) AS POCET FROM VYSLEDKY WHERE ID_SUTAZ = ?") + matchFilter(s),
               {s.competition}));
}

// Stores new matches without goals and not forfeited. No transaction is opened here, so a list of
// more than one batch is all or nothing only inside the caller's transaction.
void LeagueStore::insertMatches(Scope s, const QList<NewMatch>& matches)
{
    // Many rows a statement: one statement a match would spend most of its time preparing.
    constexpr qsizetype kRowsPerStatement = 100;
    // The matches of a stage or a group are placed in it.
    const bool placed = s.stage != 0;
    const QString head =
        placed ? QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ,DATUM,HOME,AWAY,HOME_GOAL,AWAY_GOAL,"
                                "KONTUMACIA,ID_FAZA,ID_SKUPINA) VALUES ")
               : QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ,DATUM,HOME,AWAY,HOME_GOAL,AWAY_GOAL,"
                                "KONTUMACIA) VALUES ");
    const QString row =
        placed ? QStringLiteral("(?,?,?,?,NULL,NULL,0,?,?)") : QStringLiteral("(?,?,?,?,NULL,NULL,0)");
    // 250 matches make statements of 100, 100 and 50 rows; an empty list runs none. A full batch
    // binds 400 values, or 600 when placed, and databases limit the parameters of one statement,
    // so mind that when raising the row count.
    for (qsizetype from = 0; from < matches.size(); from += kRowsPerStatement) {
        const qsizetype count = std::min(kRowsPerStatement, matches.size() - from);
        QString sql = head;
        QVariantList params;
        params.reserve(count * 4);
        for (qsizetype i = from; i < from + count; ++i) {
            const NewMatch& m = matches.at(i);
            if (i > from)
                sql += QLatin1Char(',');
            sql += row;
            params << qint64(s.competition) << m.date << m.home << m.away;
            // The order must follow the column list in head. A stage without groups stores NULL in
            // ID_SKUPINA, not 0, which would name a group that does not exist.
            if (placed)
                params << s.stage << (s.group != 0 ? QVariant(s.group) : QVariant());
        }
        m_q.close();
        m_q.setSql(sql);
        m_q.setParams(params);
        m_q.execSql();
        m_q.close();
    }
}

// On PostgreSQL this waits until no other transaction holds the lock for this competition, then
// keeps it until the current transaction ends, so it must be called inside one and before the
// reads that the writes depend on. The lock is advisory: it holds back only writers that ask for
// it too. For a local file nothing is done.
void LeagueStore::lockForWriting(Scope s)
{
    Connection& c = m_q.connection();
    if (c.server())
        c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {qint64(s.competition)});
}

// COALESCE passes over NULL only: a stage with an empty but non-null PORADIE has its own, empty
// rule and does not fall back.
QString LeagueStore::ruleText(Scope s)
{
    // A stage without a rule of its own follows the competition's.
    if (s.stage != 0)
        return Query::variantText(
            scalar(QStringLiteral("SELECT COALESCE(FAZA.PORADIE, SUTAZ.PORADIE) FROM FAZA "
                                  "JOIN SUTAZ ON SUTAZ.ID_SUTAZ = FAZA.ID_SUTAZ WHERE "
                                  "FAZA.ID_FAZA = ?"),
                   {s.stage}));
    return Query::variantText(
        scalar(QStringLiteral("SELECT PORADIE FROM SUTAZ WHERE ID_SUTAZ = ?"), {s.competition}));
}

// A stage in the scope takes the text itself and the competition's rule stays as it was. VERZIA
// rises in the same statement, so the rule cannot change without its version changing too.
void LeagueStore::saveRuleText(Scope s, const QString& text)
{
    m_q.close();
    if (s.stage != 0) {
        m_q.setSql(QStringLiteral("UPDATE FAZA SET PORADIE = ?, VERZIA = VERZIA + 1 WHERE ID_FAZA = ?"));
        m_q.setParams({text, s.stage});
        m_q.execSql();
        return;
    }
    m_q.setSql(QStringLiteral("UPDATE SUTAZ SET PORADIE = ?, VERZIA = VERZIA + 1 WHERE ID_SUTAZ = ?"));
    m_q.setParams({text, s.competition});
    m_q.execSql();
}

// Starts from the sport's defaults, then lets the competition's own BODY change them. A sport key
// that is not recognised counts as Futbal.
Scoring LeagueStore::scoring(Scope s)
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT SPORT, BODY, NAJVIAC_SETOV FROM SUTAZ WHERE ID_SUTAZ = ?"));
    m_q.setParams({s.competition});
    m_q.open();
    const QString key = m_q.isEmpty() ? QString() : m_q.asString(QStringLiteral("SPORT"));
    const QVariant own = m_q.isEmpty() ? QVariant() : m_q.cell(0, 1);
    const int sets = m_q.isEmpty() ? 5 : int(m_q.asInteger(QStringLiteral("NAJVIAC_SETOV")));
    // The three values are copied out by now. The query has to be finished with here, because
    // sportDefaults may read the server's points through the same m_q.
    m_q.close();
    Scoring scoring = sportDefaults(sportFromKey(key).value_or(Sport::Futbal));
    scoring.bestOf = sets == 3 ? 3 : 5;
    // A null BODY means the competition follows the defaults. applyPoints changes scoring in place
    // and returns the reason when the text is bad; the result is then dropped and the error
    // thrown, rather than a table computed from half-applied points.
    if (!own.isNull()) {
        const QString why = applyPoints(Query::variantText(own), scoring);
        if (!why.isEmpty())
            throw AppError(QStringLiteral("Body súťaže %1 sú poškodené: %2").arg(competitionName(s), why));
    }
    return scoring;
}

Scoring LeagueStore::sportDefaults(Sport sport) const
{
    // Only the sports scored as football read this computer's file (its points, or whether
    // "+/-" is shown): the others' tables are the same everywhere.
    return sportScoring(sport, hasDraws(sport) ? footballPoints() : Scoring{});
}

// On a server the points come from one row that each computer reads, so tables agree whatever the
// local settings file says.
Scoring LeagueStore::footballPoints() const
{
    if (!m_q.connection().isServer())
        return readScoring(m_settingsFolder);
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT W, T, L, PLUSMINUS FROM NASTAVENIE WHERE ID = 1"));
    m_q.open();
    // No built-in 3/1/0 here, unlike the local file: with the row missing, falling back would
    // quietly change the tables for everyone on the server.
    if (m_q.isEmpty())
        throw AppError(
            QStringLiteral("Na serveri chýbajú body za výhru, remízu a prehru (tabuľka NASTAVENIE). "
                           "Obnovte databázu zo zálohy."));
    Scoring s;
    s.W = int(Query::variantInteger(m_q.cell(0, 0)));
    s.T = int(Query::variantInteger(m_q.cell(0, 1)));
    s.L = int(Query::variantInteger(m_q.cell(0, 2)));
    s.PlusMinus = Query::variantBoolean(m_q.cell(0, 3));
    m_q.close();
    return s;
}

// The flag is bound as 1 or 0 and compared in SQL, so the column receives a boolean without a
// boolean being bound. Being an UPDATE, it relies on the row with ID 1 already existing.
void LeagueStore::saveServerPoints(const Scoring& points)
{
    m_q.close();
    m_q.setSql(
        QStringLiteral("UPDATE NASTAVENIE SET W = ?, T = ?, L = ?, PLUSMINUS = (? <> 0) WHERE ID = 1"));
    m_q.setParams({points.W, points.T, points.L, points.PlusMinus ? 1 : 0});
    m_q.execSql();
    m_q.close();
}

Sport LeagueStore::sport(Scope s)
{
    return sportFromKey(Query::variantText(scalar(
                            QStringLiteral("SELECT SPORT FROM SUTAZ WHERE ID_SUTAZ = ?"), {s.competition})))
        .value_or(Sport::Futbal);
}

// The counts are separate subqueries because joining both tables at once would multiply them: 10
// members and 90 matches would count as 900. A competition with neither is still listed, with
// zeros.
QList<CompetitionSummary> LeagueStore::competitions()
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT ID_SUTAZ, NAZOV, SPORT,"
                              " (SELECT COUNT(*) FROM SUTAZ_MUZSTVA M WHERE M.ID_SUTAZ = SUTAZ.ID_SUTAZ),"
                              " (SELECT COUNT(*) FROM VYSLEDKY V WHERE V.ID_SUTAZ = SUTAZ.ID_SUTAZ)"
                              " FROM SUTAZ ORDER BY NAZOV COLLATE %1, ID_SUTAZ")
                   .arg(QLatin1String(kSlovakCollation)));
    QList<CompetitionSummary> out;
    m_q.forEachRow([&out](QVector<QVariant>& row) {
        out.append({int(Query::variantInteger(row.at(0))), Query::variantText(row.at(1)),
                    sportFromKey(Query::variantText(row.at(2))).value_or(Sport::Futbal),
                    Query::variantInteger(row.at(3)), Query::variantInteger(row.at(4))});
    });
    m_q.close();
    return out;
}

// A null points value leaves the competition on its sport's defaults, as scoring reads it.
int LeagueStore::addCompetition(const QString& name, Sport sport, const QVariant& points)
{
    m_q.close();
    m_q.setSql(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET, SPORT, BODY) VALUES (?, 0, ?, ?)"));
    m_q.setParams({name, sportKey(sport), points});
    m_q.execSql();
    m_q.close();
    // The new key is asked of the connection, so no other insert may run on it between the
    // statement and this line.
    return int(m_q.connection().lastInsertId());
}

// Replaces name, sport and points together: passing null points removes the competition's own and
// returns it to the defaults. Stored results are not looked at here; firstMatchNotFitting can tell
// whether they suit a new sport.
void LeagueStore::changeCompetition(Scope s, const QString& name, Sport sport, const QVariant& points)
{
    m_q.close();
    m_q.setSql(QStringLiteral(
        "UPDATE SUTAZ SET NAZOV = ?, SPORT = ?, BODY = ?, VERZIA = VERZIA + 1 WHERE ID_SUTAZ = ?"));
    m_q.setParams({name, sportKey(sport), points, s.competition});
    m_q.execSql();
    m_q.close();
}

QVariant LeagueStore::ownPoints(Scope s)
{
    return scalar(QStringLiteral("SELECT BODY FROM SUTAZ WHERE ID_SUTAZ = ?"), {s.competition});
}

// Only a stored 3 gives 3; other values, or a missing competition, give 5. scoring applies the
// same rule, so the two must change together.
int LeagueStore::bestOf(Scope s)
{
    return Query::variantInteger(scalar(QStringLiteral("SELECT NAJVIAC_SETOV FROM SUTAZ WHERE ID_SUTAZ = ?"),
                                        {s.competition})) == 3
               ? 3
               : 5;
}

// Stores the number as given, without a check. A 7 would be saved but read back as 5 by bestOf and
// scoring.
void LeagueStore::setBestOf(Scope s, int bestOf)
{
    m_q.close();
    m_q.setSql(QStringLiteral("UPDATE SUTAZ SET NAJVIAC_SETOV = ?, VERZIA = VERZIA + 1 WHERE ID_SUTAZ = ?"));
    m_q.setParams({bestOf, s.competition});
    m_q.execSql();
    m_q.close();
}

// Tests stored results against a sport and set count that need not be the competition's current
// ones, and describes the earliest one that fails; empty when they fit. Nothing is changed.
QString LeagueStore::firstMatchNotFitting(Scope s, Sport sport, int bestOf)
{
    QString found;
    forEachMatchLine(s, [&found, sport, bestOf](QVector<QVariant>& row) {
        // Must follow the column order of matchLinesStatement, which is why the unused positions
        // are named as well.
        enum { Date, Home, Away, HomeGoal, AwayGoal, Forfeit, HomeName, AwayName, HowDecided, Sets };
        // The callback cannot stop the reading, so once a match is found the later rows are just
        // passed over. Matches without both goals have no result to test.
        if (!found.isEmpty() || row.at(HomeGoal).isNull() || row.at(AwayGoal).isNull())
            return;
        const qint64 home = Query::variantInteger(row.at(HomeGoal));
        const qint64 away = Query::variantInteger(row.at(AwayGoal));
        QString why;
        // Set scores that cannot be parsed already fill why, and the result is then not tested
        // further. Only parsed sets go on to resultProblem, whose empty answer means that the
        // match fits.
        const auto sets = parseSetScores(Query::variantText(row.at(Sets)), &why);
        if (sets)
            why = resultProblem(sport, home, away, storedDecided(Query::variantText(row.at(HowDecided))),
                                bestOf, *sets);
        if (!why.isEmpty())
            found = QStringLiteral("%1 %2 – %3 %4:%5 (%6)")
                        .arg(Query::variantDate(row.at(Date)).toString(Qt::ISODate),
                             Query::variantText(row.at(HomeName)), Query::variantText(row.at(AwayName)))
                        .arg(home)
                        .arg(away)
                        .arg(why);
    });
    return found;
}
