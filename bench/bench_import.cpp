// Importing season files of 4,000 and 32,000 lines: the time grows with the lines, not with
// their square. Two measures: the whole import of a season of 40 teams into an empty
// competition (read, checked line by line, teams created, stored in one transaction), and the
// plan of a file whose every line names two teams the database does not know yet, the case
// where each new name used to be compared with every other one. Linear means about 8 times the
// time for 8 times the lines (Google Benchmark's fitted O(N) and its RMS say how well it fits).
#include "core/planning/Demo.h"
#include "core/records/MatchImport.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kTeams = 40;

// A season of 40 teams, 20 matches a day: every pair of a day plays once, no team itself.
QByteArray seasonFile(int lines)
{
    QByteArray out = "Dátum;Domáci;Hostia;Góly domácich;Góly hostí\r\n";
    const QDate start(2026, 8, 1);
    for (int i = 0; i < lines; ++i) {
        const int day = i / (kTeams / 2);
        const int home = i % (kTeams / 2);
        const int away = kTeams / 2 + (home + day) % (kTeams / 2);
        out += start.addDays(day).toString(QStringLiteral("d.M.yyyy")).toUtf8() + ";ŠK Mužstvo č. " +
               QByteArray::number(home) + ";FK Súper č. " + QByteArray::number(away) + ";" +
               QByteArray::number(i % 5) + ";" + QByteArray::number(i % 3) + "\r\n";
    }
    return out;
}

// Every line with two names of its own, none of them stored.
QByteArray newNamesFile(int lines)
{
    QByteArray out = "Dátum;Domáci;Hostia;Góly domácich;Góly hostí\r\n";
    for (int i = 0; i < lines; ++i) {
        out += "1.8.2026;Nové mužstvo Ľubovňa " + QByteArray::number(i) + ";Hostia zo Žiliny " +
               QByteArray::number(i) + ";1;0\r\n";
    }
    return out;
}

struct Competition
{
    QTemporaryDir dir;
    Connection c;
    int id = 0;

    Competition()
    {
        createInstallation(dir.path(), QByteArrayLiteral("Heslo-na-meranie-1"), false);
        openInstallation(c, dir.path());
        c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Sezóna', 0)"));
        id = int(c.lastInsertId());
    }
};

void BM_ImportSeason(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const QByteArray file = seasonFile(lines);
    for (auto _ : state) {
        state.PauseTiming();
        auto competition = std::make_unique<Competition>();
        state.ResumeTiming();
        const ImportPlan plan = importMatches(competition->c, competition->id, file, true);
        if (plan.matches.size() != lines || plan.newTeams.size() != kTeams)
            std::abort();
        state.PauseTiming();
        competition.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(lines);
}
BENCHMARK(BM_ImportSeason)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PlanNewNames(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const QByteArray file = newNamesFile(lines);
    Competition competition;
    for (auto _ : state) {
        const ImportPlan plan = planImport(competition.c, competition.id, file);
        if (plan.matches.size() != lines || plan.newTeams.size() != 2 * lines)
            std::abort();
    }
    state.SetComplexityN(lines);
}
BENCHMARK(BM_PlanNewNames)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
