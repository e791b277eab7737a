#include "core/table/Standings.h"

#include "core/store/Database.h"
#include "core/table/TableColumns.h"
#include "core/util/Error.h"

#include <utility>

namespace {

// The largest numbers the editors let a user enter.
constexpr qint64 kMaxCorrection = 99;
constexpr qint64 kMaxGoals = 999;

// A number the editors could not have written was changed outside the program: the record is
// damaged, and a wrapped or clipped number would show a table that is wrong without a word.
qint64 storedNumber(qint64 value, qint64 max, const QString& what)
{
    if (value < 0 || value > max)
        throw AppError(QStringLiteral("Záznam v databáze je poškodený: %1 je %2, program dovoľuje 0 až %3. "
                                      "Opravte záznam alebo obnovte databázu zo zálohy.")
                           .arg(what, QString::number(value), QString::number(max)));
    return value;
}

} // namespace

QList<SetScore> storedSets(const QString& text)
{
    QString why;
    const auto sets = parseSetScores(text, &why);
    if (!sets)
        throw AppError(QStringLiteral("Záznam v databáze je poškodený: skóre setov „%1“ (%2). "
                                      "Opravte záznam alebo obnovte databázu zo zálohy.")
                           .arg(text, why));
    return *sets;
}

QStringList standingsTables()
{
    return {QStringLiteral("VYSLEDKY"), QStringLiteral("SUTAZ_MUZSTVA"), QStringLiteral("SUTAZ"),
            QStringLiteral("MUZSTVA"), QStringLiteral("NASTAVENIE")};
}

void Standings::setMembers(const QList<MemberRecord>& members)
{
    // One row per member record, whatever the competition's declared team count: a row
    // never survives from an earlier competition or a deleted team.
    muzstva.clear();
    muzstva.reserve(members.size());
    for (const MemberRecord& m : members) {
        Tmuzstva row;
        row.id_muzstvo = int(m.team);
        row.nazov = m.name;
        row.korekcia = int(storedNumber(m.deduction, kMaxCorrection,
                                        QStringLiteral("odpočet bodov mužstva %1").arg(row.nazov)));
        muzstva.append(row);
    }
}

TieRule loadTieRule(LeagueStore store, Scope scope)
{
    return tieRuleFromText(store.ruleText(scope));
}

TieRule loadTieRule(Query& q, int competitionId)
{
    LeagueStore store(q);
    return loadTieRule(store, {competitionId});
}

void saveTieRule(Query& q, int competitionId, const TieRule& rule)
{
    LeagueStore store(q);
    saveTieRule(store, {competitionId}, rule);
}

void loadMembers(Standings& table, LeagueStore store, Scope scope)
{
    table.setMembers(store.members(scope));
    table.rule = loadTieRule(store, scope);
}

void saveTieRule(LeagueStore store, Scope scope, const TieRule& rule)
{
    store.saveRuleText(scope, tieRuleText(rule));
}

void Standings::vycisti()
{
    for (Tmuzstva& r : muzstva) {
        r.zapasy = r.strelene = r.obdrzane = 0;
        r.vysledky = {};
        r.body = r.plus_minus = 0;
        r.lopty_vyhrane = r.lopty_prehrane = 0;
        r.zapasy_s_loptami = 0;
    }
    tie = TieOutcome{};
}

int Standings::rowOf(qint64 teamId) const
{
    if (!m_rowOfTeam.isEmpty())
        return m_rowOfTeam.value(teamId, -1);
    for (int i = 0; i < muzstva.size(); ++i)
        if (muzstva.at(i).id_muzstvo == teamId)
            return i;
    return -1;
}

void Standings::applyMatches(const QList<MatchRecord>& played, TableView view)
{
    // The rows do not move while matches are applied, so each team's row is looked up once:
    // the first row with that id, as a search from row 1 upward finds it.
    m_rowOfTeam.clear();
    for (int i = int(muzstva.size()) - 1; i >= 0; --i)
        m_rowOfTeam.insert(muzstva.at(i).id_muzstvo, i);
    const bool sets = playsSets(scoring.sport);
    const QString goals =
        sets ? QStringLiteral("počet setov v zápase") : QStringLiteral("počet gólov v zápase");
    matches.clear();
    matches.reserve(played.size());
    for (const MatchRecord& r : played) {
        const QVariant& hg = r.homeGoals;
        const QVariant& ag = r.awayGoals;
        const MatchResult result{hg.isNull() ? 0 : storedNumber(Query::variantInteger(hg), kMaxGoals, goals),
                                 ag.isNull() ? 0 : storedNumber(Query::variantInteger(ag), kMaxGoals, goals),
                                 r.forfeit                ? Decided::Forfeit
                                 : playsOn(scoring.sport) ? r.decided
                                                          : Decided::Regulation,
                                 sets ? storedSets(r.sets) : QList<SetScore>{}};
        const TieMatch m{r.home, r.away, result, !hg.isNull() && !ag.isNull()};
        // A match counts only with both goal counts.
        if (m.played)
            applyMatch(m.home, m.away, m.result, view);
        matches.append(m);
    }
    m_rowOfTeam.clear();
}

void Standings::applyMatch(qint64 home, qint64 away, const MatchResult& result, TableView view)
{
    const RowOutcome ho = rowOutcome(result, true);
    const RowOutcome ao = rowOutcome(result, false);
    // Every match is measured against a home win: the home side falls short of W by what
    // the away side gains over it.
    const qint64 h = matchPoints(scoring, result, true);
    const qint64 a = matchPoints(scoring, result, false);
    if (view == kHome || view == kOverall)
        applySide(rowOf(home), result, true, ho, h, h - scoring.W);
    if (view == kAway || view == kOverall)
        applySide(rowOf(away), result, false, ao, a, scoring.W - h);
}

void Standings::applySide(int row, const MatchResult& result, bool home, RowOutcome outcome, qint64 gained,
                          qint64 plusMinus)
{
    if (row < 0)
        return;
    Tmuzstva& t = muzstva[row];
    t.zapasy += 1;
    t.strelene += int(home ? result.home : result.away);
    t.obdrzane += int(home ? result.away : result.home);
    if (!result.sets.isEmpty()) {
        for (const SetScore& s : result.sets) {
            t.lopty_vyhrane += home ? s.home : s.away;
            t.lopty_prehrane += home ? s.away : s.home;
        }
        ++t.zapasy_s_loptami;
    }
    t.vysledky.add(outcome);
    t.body += gained;
    if (scoring.PlusMinus)
        t.plus_minus += plusMinus;
}

qint64 Standings::points(const Tmuzstva& row, TableView view)
{
    return view == kOverall ? row.body - row.korekcia : row.body;
}

namespace {

// Whether row b ranks before row a.
bool ranksBefore(const Tmuzstva& b, const Tmuzstva& a, TableView view)
{
    const qint64 kb = Standings::points(b, view);
    const qint64 ka = Standings::points(a, view);
    if (kb != ka)
        return kb > ka;
    const qint64 db = qint64(b.strelene) - b.obdrzane;
    const qint64 da = qint64(a.strelene) - a.obdrzane;
    if (db != da)
        return db > da;
    return b.strelene > a.strelene;
}

} // namespace

void Standings::utried(TableView view)
{
    // An exchange sort on purpose: rows tied in every criterion end in the order this sort
    // leaves them, which is the order the league has always published.
    const int n = int(muzstva.size());
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (ranksBefore(muzstva.at(j), muzstva.at(i), view))
                std::swap(muzstva[i], muzstva[j]);
}

void Standings::order(TableView view)
{
    utried(view);
    tie = view == kOverall ? applyTieRule(muzstva, matches, rule, scoring) : TieOutcome{};
}

QList<QStringList> Standings::gridTexts(TableView view) const
{
    const TableColumns columns = tableColumns(scoring);
    QList<QStringList> rows;
    rows.reserve(muzstva.size());
    for (int i = 0; i < muzstva.size(); ++i) {
        const Tmuzstva& t = muzstva.at(i);
        const QString shared = view == kOverall ? tie.places.value(i) : QString();
        const QString place = shared.isEmpty() ? QString::number(i + 1) : shared;
        QStringList cells;
        cells.reserve(columns.size());
        for (const TableColumn& c : columns)
            cells.append(c.text(t, view, place));
        rows.append(cells);
    }
    return rows;
}

void Standings::computeView(const QList<MatchRecord>& played, TableView view)
{
    vycisti();
    applyMatches(played, view);
    order(view);
}

Standings openedTable(const QList<MemberRecord>& members, const TieRule& storedRule,
                      const QList<MatchRecord>& matches, const Scoring& scoring, TableView view,
                      const TieRule* rule)
{
    Standings t;
    t.scoring = scoring;
    t.setMembers(members);
    t.rule = rule ? *rule : storedRule;
    t.computeView(matches, kOverall);
    if (view != kOverall)
        t.computeView(matches, view);
    return t;
}

Standings openedTable(LeagueStore store, Scope scope, const Scoring& scoring, TableView view,
                      const TieRule* rule)
{
    return openedTable(store.members(scope), loadTieRule(store, scope), store.results(scope), scoring, view,
                       rule);
}
