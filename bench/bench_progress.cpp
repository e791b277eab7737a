// The positions and points of every team after every matchday of a 40-team double round robin
// (1,560 matches, 78 rounds), from one pass over the matches, against the one final table of
// the same season. The goal: all positions in at most five times the final table (4.6 times
// in a Debug build on a busy machine here: 21.8 ms against 4.6 ms, medians).
#include "core/planning/Demo.h"
#include "core/planning/Fixtures.h"
#include "core/publish/SeasonStats.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/table/Standings.h"
#include "widgets/Udm.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTeams = 40;
qint64 g_competition = 0;

void fill()
{
    Connection& c = dm->ADOConnection1;
    Transaction t(c);
    QList<qint64> teams;
    for (int i = 1; i <= kTeams; ++i) {
        c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"),
                  {QStringLiteral("Mužstvo %1").arg(i)});
        teams << c.lastInsertId();
    }
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Veľká liga', ?)"), {kTeams});
    g_competition = c.lastInsertId();
    for (int i = 0; i < kTeams; ++i)
        c.execute(
            QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO, KOREKCIA) VALUES (?, ?, ?)"),
            {g_competition, teams[i], i % 9 == 0 ? 3 : 0});
    t.commit();
    Fixtures::Options o;
    o.start = QDate(2026, 8, 1);
    o.days = 7;
    o.legs = 2;
    o.secondStart = Fixtures::defaultSecondStart(o.start, o.days, kTeams);
    o.seed = 2026;
    Fixtures::writeFixtures(dm->Work2, g_competition, Fixtures::prepareFixtures(dm->Work2, g_competition, o));
    // Every match played, with scores spread enough to leave few teams level.
    c.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = (ID * 7) % 5, AWAY_GOAL = (ID * 13) % 4"));
}

// The table the window opens with: members, the counted matches, the order.
void BM_FinalTable(benchmark::State& state)
{
    for (auto _ : state) {
        Standings t;
        loadMembers(t, LeagueStore(dm->Work1), Scope{int(g_competition)});
        t.computeView(LeagueStore(dm->Work2).matches(Scope{int(g_competition)}), kOverall);
        benchmark::DoNotOptimize(t.muzstva.front().body);
    }
}
BENCHMARK(BM_FinalTable)->Unit(benchmark::kMillisecond);

// Every team's position and points after each of the 78 matchdays.
void BM_AllPositions(benchmark::State& state)
{
    qsizetype days = 0;
    for (auto _ : state) {
        Standings members;
        loadMembers(members, LeagueStore(dm->Work1), Scope{int(g_competition)});
        const SeasonProgress p =
            seasonProgress(members, seasonMatches(LeagueStore(dm->Work2).matches(Scope{int(g_competition)})));
        days = p.days.size();
        benchmark::DoNotOptimize(p.positions.constLast().front());
    }
    state.counters["days"] = double(days);
}
BENCHMARK(BM_AllPositions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    createInstallation(folder.path(), QByteArrayLiteral("Heslo-na-meranie-1"), false);
    dm = new Tdm;
    openInstallation(dm->ADOConnection1, folder.path());
    fill();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete dm;
    dm = nullptr;
    return 0;
}
