// Importing a 2,000-line season file into an empty competition, new teams included: read,
// checked line by line and stored in one transaction.
#include "core/records/MatchImport.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QByteArray seasonFile(int lines)
{
    QByteArray out = "Dátum;Domáci;Hostia;Góly domácich;Góly hostí\r\n";
    const QDate start(2026, 8, 1);
    for (int i = 0; i < lines; ++i) {
        const int home = i % 40;
        const int away = (i / 40 + home + 1) % 40;
        out += start.addDays(i / 20).toString(QStringLiteral("d.M.yyyy")).toUtf8() + ";ŠK Mužstvo č. " +
               QByteArray::number(home) + ";FK Súper č. " + QByteArray::number(away) + ";" +
               QByteArray::number(i % 5) + ";" + QByteArray::number(i % 3) + "\r\n";
    }
    return out;
}

void BM_Import2000(benchmark::State& state)
{
    const QByteArray file = seasonFile(2000);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        createInstallation(dir.path(), QByteArrayLiteral("Heslo-na-meranie-1"), false);
        Connection c;
        openInstallation(c, dir.path());
        c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Sezóna', 0)"));
        const int id = int(c.lastInsertId());
        state.ResumeTiming();
        const ImportPlan plan = importMatches(c, id, file, true);
        if (plan.matches.size() != 2000)
            std::abort();
    }
}
BENCHMARK(BM_Import2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
