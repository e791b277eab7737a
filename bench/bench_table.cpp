// The overall league table of a 99-team double round-robin (9,702 matches), against one SQL
// aggregate query that computes each team's overall points from the same file; with the default
// order and with the UEFA rule for teams level on points, and the same season played as ice
// hockey, every match decided in regulation time, after overtime or after a shootout (the goal:
// within 1.5 times the aggregate).
#include "core/planning/Demo.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/table/HtmlFragment.h"
#include "core/table/Standings.h"
#include "core/table/TableColumns.h"
#include "core/table/TieRule.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kTeams = 99;

struct Season
{
    QTemporaryDir dir;
    QString folder; // with a trailing separator
    Connection connection;
    int competition = 0;
    int hockey = 0; // the same teams and pairs, as an ice hockey competition
};

Season& season()
{
    static std::unique_ptr<Season> instance = [] {
        auto s = std::make_unique<Season>();
        if (!s->dir.isValid())
            std::abort();
        s->folder = QDir(s->dir.path()).absolutePath() + QLatin1Char('/');
        createInstallation(s->dir.path(), QByteArrayLiteral("Heslo-na-meranie-1"), false);
        openInstallation(s->connection, s->dir.path());
        Connection& c = s->connection;
        Transaction t(c);
        QList<qint64> teams;
        for (int i = 0; i < kTeams; ++i) {
            c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"),
                      {QStringLiteral("Mužstvo č. %1").arg(i + 1)});
            teams.append(c.lastInsertId());
        }
        c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, ?)"),
                  {QStringLiteral("Veľká liga"), kTeams});
        s->competition = int(c.lastInsertId());
        for (int i = 0; i < kTeams; ++i)
            c.execute(
                QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO, KOREKCIA) VALUES (?, ?, ?)"),
                {s->competition, teams[i], i % 7 == 0 ? 3 : 0});
        quint32 seed = 12345;
        auto goals = [&seed](int bound) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % quint32(bound));
        };
        int day = 0;
        for (int h = 0; h < kTeams; ++h)
            for (int a = 0; a < kTeams; ++a)
                if (h != a)
                    c.execute(QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, "
                                             "AWAY_GOAL) VALUES (?, ?, ?, ?, ?, ?)"),
                              {s->competition, QDate(2026, 7, 1).addDays(day++ % 300), teams[h], teams[a],
                               goals(5), goals(4)});
        // The hockey season: a level game goes on, and the winner after overtime or a shootout
        // has one goal more; some one-goal wins came after overtime or a shootout too.
        c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET, SPORT) VALUES (?, ?, 'hokej')"),
                  {QStringLiteral("Veľká hokejová liga"), kTeams});
        s->hockey = int(c.lastInsertId());
        for (int i = 0; i < kTeams; ++i)
            c.execute(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"),
                      {s->hockey, teams[i]});
        day = 0;
        for (int h = 0; h < kTeams; ++h)
            for (int a = 0; a < kTeams; ++a) {
                if (h == a)
                    continue;
                int home = goals(5), away = goals(5);
                QString decided;
                if (home == away) {
                    decided = goals(2) == 0 ? QStringLiteral("pp") : QStringLiteral("sn");
                    (goals(2) == 0 ? home : away) += 1;
                } else if (std::abs(home - away) == 1 && goals(4) == 0) {
                    decided = QStringLiteral("pp");
                }
                c.execute(QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, "
                                         "AWAY_GOAL, ROZHODNUTIE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {s->hockey, QDate(2026, 9, 1).addDays(day++ % 200), teams[h], teams[a], home, away,
                           decided});
            }
        t.commit();
        return s;
    }();
    return *instance;
}

// What the window does on opening: members, settings, the overall view, the HTML fragment.
void overallTable(benchmark::State& state, int competition, const TieRule& rule)
{
    Season& s = season();
    Query members(s.connection);
    Query matches(s.connection);
    const Scope scope{competition};
    for (auto _ : state) {
        Standings t;
        loadMembers(t, LeagueStore(members), scope);
        t.rule = rule;
        t.scoring = LeagueStore(members, s.folder).scoring(scope);
        t.computeView(LeagueStore(matches).results(scope), kOverall);
        const QStringList lines = htmlFragment(t.gridTexts(kOverall), tableColumns(t.scoring));
        benchmark::DoNotOptimize(lines.size());
        benchmark::DoNotOptimize(t.tie.notes.size());
    }
}

// The reference: each team's overall points in one aggregate statement, `home` and `away` the
// points of a match for each side.
void aggregate(benchmark::State& state, int competition, const char* home, const char* away)
{
    Season& s = season();
    Query q(s.connection);
    q.setSql(QStringLiteral(
                 "SELECT T, SUM(P) AS BODY FROM ("
                 " SELECT HOME AS T, %1 AS P"
                 "  FROM VYSLEDKY WHERE ID_SUTAZ = ? AND HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL"
                 " UNION ALL"
                 " SELECT AWAY, %2"
                 "  FROM VYSLEDKY WHERE ID_SUTAZ = ? AND HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL"
                 ") GROUP BY T")
                 .arg(QLatin1String(home), QLatin1String(away)));
    q.setParams({competition, competition});
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_OverallTable(benchmark::State& state)
{
    overallTable(state, season().competition, TieRule{});
}
BENCHMARK(BM_OverallTable)->Unit(benchmark::kMillisecond);

// Mini-leagues of every group level on points, applied again to the subsets still level.
void BM_OverallTableUefa(benchmark::State& state)
{
    overallTable(state, season().competition, *tiePreset(QStringLiteral("uefa")));
}
BENCHMARK(BM_OverallTableUefa)->Unit(benchmark::kMillisecond);

void BM_AggregateQuery(benchmark::State& state)
{
    aggregate(state, season().competition,
              "CASE WHEN HOME_GOAL > AWAY_GOAL THEN 3 WHEN HOME_GOAL = AWAY_GOAL THEN 1 ELSE 0 END",
              "CASE WHEN AWAY_GOAL > HOME_GOAL THEN 3 WHEN HOME_GOAL = AWAY_GOAL THEN 1 ELSE 0 END");
}
BENCHMARK(BM_AggregateQuery)->Unit(benchmark::kMillisecond);

// The hockey season's table: its points (3, 2, 1, 0) from the competition's sport, its columns
// of wins and losses after overtime and shootouts.
void BM_HockeyTable(benchmark::State& state)
{
    overallTable(state, season().hockey, TieRule{});
}
BENCHMARK(BM_HockeyTable)->Unit(benchmark::kMillisecond);

// Its reference, by how each match was decided.
void BM_HockeyAggregate(benchmark::State& state)
{
    aggregate(state, season().hockey,
              "CASE WHEN HOME_GOAL > AWAY_GOAL THEN (CASE WHEN ROZHODNUTIE = '' THEN 3 ELSE 2 END) "
              "ELSE (CASE WHEN ROZHODNUTIE = '' THEN 0 ELSE 1 END) END",
              "CASE WHEN AWAY_GOAL > HOME_GOAL THEN (CASE WHEN ROZHODNUTIE = '' THEN 3 ELSE 2 END) "
              "ELSE (CASE WHEN ROZHODNUTIE = '' THEN 0 ELSE 1 END) END");
}
BENCHMARK(BM_HockeyAggregate)->Unit(benchmark::kMillisecond);

// The parts of the table: loading the members and the matches ...
void BM_LoadOnly(benchmark::State& state)
{
    Season& s = season();
    Query members(s.connection);
    Query matches(s.connection);
    Standings t;
    for (auto _ : state) {
        loadMembers(t, LeagueStore(members), Scope{int(s.competition)});
        benchmark::DoNotOptimize(LeagueStore(matches).results(Scope{int(s.competition)}).size());
    }
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond);

// ... computing and ordering the loaded rows ...
void BM_ComputeAndOrder(benchmark::State& state)
{
    Season& s = season();
    Query members(s.connection);
    Query matches(s.connection);
    Standings t;
    loadMembers(t, LeagueStore(members), Scope{int(s.competition)});
    const QList<MatchRecord> played = LeagueStore(matches).results(Scope{int(s.competition)});
    for (auto _ : state) {
        t.vycisti();
        t.applyMatches(played, kOverall);
        t.utried(kOverall);
        benchmark::DoNotOptimize(t.muzstva.front().body);
    }
}
BENCHMARK(BM_ComputeAndOrder)->Unit(benchmark::kMillisecond);

// ... and the grid texts with the HTML fragment.
void BM_Fragment(benchmark::State& state)
{
    Season& s = season();
    Query members(s.connection);
    Query matches(s.connection);
    Standings t;
    loadMembers(t, LeagueStore(members), Scope{int(s.competition)});
    t.computeView(LeagueStore(matches).results(Scope{int(s.competition)}), kOverall);
    for (auto _ : state) {
        const QByteArray out = crlfUtf8(htmlFragment(t.gridTexts(kOverall), t.scoring.PlusMinus));
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_Fragment)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
