/*
 * Keeps the stages, groups and ties of competitions, and the knockout columns of their matches, in
 * the database. The reads share the one query object m_q: each closes it, sets text and
 * parameters, copies the rows into plain records and closes it again, so a read must be finished
 * before the next begins. Plain writes go through the connection behind m_q instead. Zero keys and
 * empty texts mostly stand for "none" in the records and become NULL in the tables, and updates
 * raise VERZIA on the row they touch, except where addStage moves matches into a stage.
 */
#include "core/store/StageStore.h"

#include "core/store/Database.h"

// These keys are what the rows hold, so a changed spelling makes stored stages unrecognised, and
// readStages then takes them for round robin. RoundRobin leaves the switch by break to share the
// final return, which also serves a value outside the enum.
QString stageKindKey(StageKind kind)
{
    switch (kind) {
    case StageKind::Groups:
        return QStringLiteral("skupiny");
    case StageKind::Knockout:
        return QStringLiteral("vyradovacia");
    case StageKind::RoundRobin:
        break;
    }
    return QStringLiteral("liga");
}

// Tries every kind through stageKindKey, so the spellings exist in one place only. A new kind has
// to be added to this list too, or its key is never recognised. The comparison is exact: "Liga"
// gives nullopt.
std::optional<StageKind> stageKindFromKey(const QString& key)
{
    for (StageKind k : {StageKind::RoundRobin, StageKind::Groups, StageKind::Knockout})
        if (stageKindKey(k) == key)
            return k;
    return std::nullopt;
}

namespace {

// The column order is a contract with readStages, which reads by position 0 to 10; a new column
// belongs at the end or the numbers there must move. The blank after FAZA separates the WHERE
// appended to it.
const QString kStageColumns = QStringLiteral(
    "SELECT ID_FAZA, ID_SUTAZ, NAZOV, DRUH, PORADIE_FAZY, PORADIE, ZAPASY, VONKU, NAJVIAC, DOMA, PRESADIT "
    "FROM FAZA ");

} // namespace

// The condition becomes part of the SQL text, so it has to be fixed text with a ? for each value,
// and params must follow the order of those marks.
QList<StageRecord> StageStore::readStages(const QString& where, const QVariantList& params)
{
    m_q.close();
    m_q.setSql(kStageColumns + where + QStringLiteral(" ORDER BY PORADIE_FAZY, ID_FAZA"));
    m_q.setParams(params);
    QList<StageRecord> out;
    m_q.forEachRow([&out](QVector<QVariant>& row) {
        StageRecord s;
        s.id = int(Query::variantInteger(row.at(0)));
        s.competition = int(Query::variantInteger(row.at(1)));
        s.name = Query::variantText(row.at(2));
        // An unknown key does not fail the read: the stage comes back as round robin.
        s.kind = stageKindFromKey(Query::variantText(row.at(3))).value_or(StageKind::RoundRobin);
        s.order = int(Query::variantInteger(row.at(4)));
        s.ruleText = Query::variantText(row.at(5));
        s.legs = int(Query::variantInteger(row.at(6)));
        s.awayGoals = int(Query::variantInteger(row.at(7)));
        s.bestOf = int(Query::variantInteger(row.at(8)));
        s.homeGames = Query::variantText(row.at(9));
        s.reseed = Query::variantBoolean(row.at(10));
        out.append(s);
    });
    m_q.close();
    return out;
}

// The result is never empty. For competition 9 with nothing stored it holds one record with
// competition 9, the implicit name and the defaults of StageRecord; nothing is written to the
// database.
QList<StageRecord> StageStore::stages(int competition, const QString& implicitName)
{
    QList<StageRecord> out = readStages(QStringLiteral("WHERE ID_SUTAZ = ?"), {competition});
    if (out.isEmpty()) {
        StageRecord whole;
        whole.competition = competition;
        whole.name = implicitName;
        out.append(whole);
    }
    return out;
}

std::optional<StageRecord> StageStore::stageNamed(int competition, const QString& name)
{
    // A collation name cannot be a bound parameter, so it is put into the text, while the
    // competition and the name stay bound. Should several stages match, the first in stage order
    // is returned.
    const QList<StageRecord> found = readStages(
        QStringLiteral("WHERE ID_SUTAZ = ? AND NAZOV = ? COLLATE %1").arg(QLatin1String(kSlovakCollation)),
        {competition, name});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<StageRecord> StageStore::stage(int id)
{
    const QList<StageRecord> found = readStages(QStringLiteral("WHERE ID_FAZA = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// When the first stored stage is groups or knockout, matches already entered would be left without
// a stage, so a round-robin stage is stored for them first. It must come first because the insert
// numbers by what is already there: the implicit stage gets 1 and the new one 2.
int StageStore::addStage(const StageRecord& stage)
{
    Connection& c = m_q.connection();
    if (readStages(QStringLiteral("WHERE ID_SUTAZ = ?"), {stage.competition}).isEmpty() &&
        stage.kind != StageKind::RoundRobin) {
        StageRecord whole;
        whole.competition = stage.competition;
        whole.name = QStringLiteral("Základná časť");
        // Only a competition that has matches keeps them in a stage of their own.
        m_q.setSql(QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ID_SUTAZ = ?"));
        m_q.setParams({stage.competition});
        m_q.open();
        // COUNT without grouping yields one row even when nothing matches, so the cell exists for
        // a competition without matches.
        const bool hasMatches = Query::variantInteger(m_q.cell(0, 0)) > 0;
        m_q.close();
        if (hasMatches) {
            // The recursion goes one level deep at most: the stage passed here is round robin,
            // which fails the condition above. The query was closed before, as the inner call uses
            // it again.
            const int id = addStage(whole);
            c.execute(
                QStringLiteral("UPDATE VYSLEDKY SET ID_FAZA = ? WHERE ID_SUTAZ = ? AND ID_FAZA IS NULL"),
                {id, stage.competition});
        }
    }
    // The stage's own order field is ignored: the subselect takes the highest number of the
    // competition plus one, and COALESCE turns the NULL of an empty competition into 0, so the
    // first stage gets 1. With 1 and 3 stored the next is 4. The competition is bound twice, once
    // for its column and once for the subselect.
    c.execute(QStringLiteral(
                  "INSERT INTO FAZA (ID_SUTAZ, NAZOV, DRUH, PORADIE_FAZY, PORADIE, ZAPASY, VONKU, "
                  "NAJVIAC, DOMA, PRESADIT) VALUES (?, ?, ?, (SELECT COALESCE(MAX(PORADIE_FAZY), 0) + 1 FROM "
                  "FAZA WHERE ID_SUTAZ = ?), ?, ?, ?, ?, ?, ?)"),
              {stage.competition, stage.name, stageKindKey(stage.kind), stage.competition,
               stage.ruleText.isEmpty() ? QVariant() : QVariant(stage.ruleText), stage.legs, stage.awayGoals,
               stage.bestOf, stage.homeGames.isEmpty() ? QVariant() : QVariant(stage.homeGames),
               stage.reseed ? 1 : 0});
    return int(c.lastInsertId());
}

// Competition and order are not written, so changing them in the record has no effect here. The
// rule and the home games go back to NULL when emptied.
void StageStore::changeStage(const StageRecord& stage)
{
    m_q.connection().execute(
        QStringLiteral(
            "UPDATE FAZA SET NAZOV = ?, DRUH = ?, PORADIE = ?, ZAPASY = ?, VONKU = ?, NAJVIAC = ?, "
            "DOMA = ?, PRESADIT = ?, VERZIA = VERZIA + 1 WHERE ID_FAZA = ?"),
        {stage.name, stageKindKey(stage.kind),
         stage.ruleText.isEmpty() ? QVariant() : QVariant(stage.ruleText), stage.legs, stage.awayGoals,
         stage.bestOf, stage.homeGames.isEmpty() ? QVariant() : QVariant(stage.homeGames),
         stage.reseed ? 1 : 0, stage.id});
}

// The join gives a row for each team, and rows of one group are folded together as long as they
// follow each other. Rows (3, A, 10), (3, A, 12), (5, B, null) become A with teams 10 and 12 and B
// with none. Sorting by ID_SKUPINA after the name keeps two groups of equal name from mixing.
QList<GroupRecord> StageStore::groups(int stage)
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT G.ID_SKUPINA, G.NAZOV, M.ID_MUZSTVO FROM SKUPINA G LEFT JOIN "
                              "SKUPINA_MUZSTVA M ON M.ID_SKUPINA = G.ID_SKUPINA WHERE G.ID_FAZA = ? "
                              "ORDER BY G.NAZOV COLLATE %1, G.ID_SKUPINA, M.ID_MUZSTVO")
                   .arg(QLatin1String(kSlovakCollation)));
    m_q.setParams({stage});
    QList<GroupRecord> out;
    m_q.forEachRow([&out, stage](QVector<QVariant>& row) {
        const int id = int(Query::variantInteger(row.at(0)));
        if (out.isEmpty() || out.last().id != id)
            out.append(GroupRecord{id, stage, Query::variantText(row.at(1)), {}});
        // The left join keeps a group without teams as one row with a null team, which must not
        // become a team 0.
        if (!row.at(2).isNull())
            out.last().teams.append(Query::variantInteger(row.at(2)));
    });
    m_q.close();
    return out;
}

int StageStore::addGroup(int competition, int stage, const QString& name)
{
    Connection& c = m_q.connection();
    c.execute(QStringLiteral("INSERT INTO SKUPINA (ID_SUTAZ, ID_FAZA, NAZOV) VALUES (?, ?, ?)"),
              {competition, stage, name});
    return int(c.lastInsertId());
}

// The values are bound in the order of the column list, group first, which differs from the order
// of the parameters.
void StageStore::addGroupMember(int competition, int stage, int group, qint64 team)
{
    m_q.connection().execute(
        QStringLiteral(
            "INSERT INTO SKUPINA_MUZSTVA (ID_SKUPINA, ID_SUTAZ, ID_FAZA, ID_MUZSTVO) VALUES (?, ?, ?, ?)"),
        {group, competition, stage, team});
}

QList<TieRecord> StageStore::ties(int stage)
{
    m_q.close();
    m_q.setSql(QStringLiteral(
        "SELECT ID_DVOJICA, KOLO, PORADIE, NAZOV, PRVE, DRUHE, PRVE_ZDROJ, DRUHE_ZDROJ, VOLNO, "
        "PRVE_NASADENIE, DRUHE_NASADENIE FROM DVOJICA WHERE ID_FAZA = ? ORDER BY KOLO, PORADIE, ID_DVOJICA"));
    m_q.setParams({stage});
    QList<TieRecord> out;
    m_q.forEachRow([&out, stage](QVector<QVariant>& row) {
        TieRecord t;
        t.id = int(Query::variantInteger(row.at(0)));
        t.stage = stage;
        t.round = int(Query::variantInteger(row.at(1)));
        t.index = int(Query::variantInteger(row.at(2)));
        t.label = Query::variantText(row.at(3));
        // A side not yet known has to stay null, as converting it would turn it into a number that
        // reads like a team key. The seeds below are treated the same way.
        t.first = row.at(4).isNull() ? QVariant() : QVariant(Query::variantInteger(row.at(4)));
        t.second = row.at(5).isNull() ? QVariant() : QVariant(Query::variantInteger(row.at(5)));
        t.firstSource = Query::variantText(row.at(6));
        t.secondSource = Query::variantText(row.at(7));
        t.bye = Query::variantBoolean(row.at(8));
        const auto seed = [](const QVariant& v) {
            return v.isNull() ? QVariant() : QVariant(int(Query::variantInteger(v)));
        };
        t.firstSeed = seed(row.at(9));
        t.secondSeed = seed(row.at(10));
        out.append(t);
    });
    m_q.close();
    return out;
}

// The id in the record is ignored and the new key returned. Empty texts are stored as NULL, while
// sides and seeds are bound as they come, so a null variant means not known.
int StageStore::addTie(int competition, const TieRecord& tie)
{
    Connection& c = m_q.connection();
    const auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    c.execute(QStringLiteral(
                  "INSERT INTO DVOJICA (ID_SUTAZ, ID_FAZA, KOLO, PORADIE, NAZOV, PRVE, DRUHE, PRVE_ZDROJ, "
                  "DRUHE_ZDROJ, VOLNO, PRVE_NASADENIE, DRUHE_NASADENIE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?)"),
              {competition, tie.stage, tie.round, tie.index, text(tie.label), tie.first, tie.second,
               text(tie.firstSource), text(tie.secondSource), tie.bye ? 1 : 0, tie.firstSeed,
               tie.secondSeed});
    return int(c.lastInsertId());
}

// All four columns are overwritten, so a call that leaves out the seeds clears those stored. The
// source texts stay as they were.
void StageStore::setTieSides(int tie, const QVariant& first, const QVariant& second,
                             const QVariant& firstSeed, const QVariant& secondSeed)
{
    m_q.connection().execute(
        QStringLiteral("UPDATE DVOJICA SET PRVE = ?, DRUHE = ?, PRVE_NASADENIE = ?, DRUHE_NASADENIE = ?, "
                       "VERZIA = VERZIA + 1 WHERE ID_DVOJICA = ?"),
        {first, second, firstSeed, secondSeed, tie});
}

// Goals, extra time and penalties stay variants, since knockoutMatch tells an unplayed match from
// 0 : 0 by their being null. The braces fill TieMatchRecord by position, so its fields and the
// selected columns must keep the same order.
QList<TieMatchRecord> StageStore::tieMatches(int tie)
{
    m_q.close();
    m_q.setSql(QStringLiteral(
        "SELECT ID, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, HOME_GOAL_PP, AWAY_GOAL_PP, "
        "HOME_PK, AWAY_PK, ROZHODNUTIE FROM VYSLEDKY WHERE ID_DVOJICA = ? ORDER BY DATUM, ID"));
    m_q.setParams({tie});
    QList<TieMatchRecord> out;
    m_q.forEachRow([&out](QVector<QVariant>& row) {
        out.append({Query::variantInteger(row.at(0)), row.at(1), Query::variantInteger(row.at(2)),
                    Query::variantInteger(row.at(3)), row.at(4), row.at(5), row.at(6), row.at(7), row.at(8),
                    row.at(9), Query::variantText(row.at(10))});
    });
    m_q.close();
    return out;
}

// A missing match and a match without a tie both give {0, 0}; the stage of a match that has a
// stage but no tie is therefore not reported.
std::pair<int, int> StageStore::matchTie(qint64 match)
{
    m_q.close();
    m_q.setSql(QStringLiteral("SELECT ID_DVOJICA, ID_FAZA FROM VYSLEDKY WHERE ID = ?"));
    m_q.setParams({match});
    m_q.open();
    std::pair<int, int> out;
    if (!m_q.isEmpty() && !m_q.cell(0, 0).isNull())
        out = {int(Query::variantInteger(m_q.cell(0, 0))), int(Query::variantInteger(m_q.cell(0, 1)))};
    m_q.close();
    return out;
}

// All three places are replaced, so passing 0 takes the match out of a group or tie it was in. The
// 0 is stored as NULL because addStage and matchTie test for NULL.
void StageStore::placeMatch(qint64 match, int stage, int group, int tie)
{
    const auto key = [](int k) { return k == 0 ? QVariant() : QVariant(k); };
    m_q.connection().execute(
        QStringLiteral("UPDATE VYSLEDKY SET ID_FAZA = ?, ID_SKUPINA = ?, ID_DVOJICA = ?, VERZIA = VERZIA + 1 "
                       "WHERE ID = ?"),
        {key(stage), key(group), key(tie), match});
}

// Keys are stored as given, without the change of 0 to NULL that placeMatch makes. The goals are
// left out of the insert.
qint64 StageStore::addTieMatch(int competition, int stage, int tie, const QVariant& date, qint64 home,
                               qint64 away)
{
    Connection& c = m_q.connection();
    c.execute(
        QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, KONTUMACIA, ID_FAZA, ID_DVOJICA) "
                       "VALUES (?, ?, ?, ?, 0, ?, ?)"),
        {competition, date, home, away, stage, tie});
    return c.lastInsertId();
}

void StageStore::saveExtraTime(qint64 match, const QVariant& homeEt, const QVariant& awayEt,
                               const QVariant& homePens, const QVariant& awayPens)
{
    m_q.connection().execute(
        QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL_PP = ?, AWAY_GOAL_PP = ?, HOME_PK = ?, AWAY_PK = ?, "
                       "VERZIA = VERZIA + 1 WHERE ID = ?"),
        {homeEt, awayEt, homePens, awayPens, match});
}

// The left joins keep matches that have no stage, group or tie, so the entries can be matched by
// position with a match list in the same order.
QList<MatchStageColumns> StageStore::matchStageColumns(int competition)
{
    m_q.close();
    m_q.setSql(QStringLiteral(
        "SELECT F.NAZOV, G.NAZOV, D.NAZOV, V.HOME_GOAL_PP, V.AWAY_GOAL_PP, V.HOME_PK, V.AWAY_PK "
        "FROM VYSLEDKY V LEFT JOIN FAZA F ON F.ID_FAZA = V.ID_FAZA LEFT JOIN SKUPINA G ON "
        "G.ID_SKUPINA = V.ID_SKUPINA LEFT JOIN DVOJICA D ON D.ID_DVOJICA = V.ID_DVOJICA "
        "WHERE V.ID_SUTAZ = ? ORDER BY V.DATUM ASC, V.ID ASC"));
    m_q.setParams({competition});
    QList<MatchStageColumns> out;
    m_q.forEachRow([&out](QVector<QVariant>& row) {
        out.append({Query::variantText(row.at(0)), Query::variantText(row.at(1)),
                    Query::variantText(row.at(2)), row.at(3), row.at(4), row.at(5), row.at(6)});
    });
    m_q.close();
    return out;
}
