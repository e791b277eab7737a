// Opening the database file, as the program does at its start, while another copy writes to
// it flat out (a match result at a time, each in its own transaction). The goal: well under a
// second for each open.
#include "core/planning/Demo.h"
#include "core/records/EditorData.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/Error.h"

#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

void BM_OpenWhileAnotherWrites(benchmark::State& state)
{
    QTemporaryDir folder;
    createInstallation(folder.path(), QByteArrayLiteral("Heslo-na-meranie-1"), true);
    std::atomic<bool> stop{false};
    std::atomic<qint64> writes{0};
    std::atomic<qint64> failures{0};
    std::thread writer([&] {
        Connection c;
        try {
            openInstallation(c, folder.path());
        } catch (const AppError&) {
            return;
        }
        Query q(c);
        EditorData::Match m;
        m.date = QDate(2027, 3, 1);
        m.home = 1;
        m.away = 2;
        while (!stop) {
            try {
                EditorData::insertMatch(q, 1, m);
                ++writes;
            } catch (const std::exception&) {
                ++failures;
            }
        }
    });
    for (auto _ : state) {
        Connection c;
        try {
            openInstallation(c, folder.path());
        } catch (const AppError&) {
            state.SkipWithError("the file did not open");
        }
        Query q(c);
        q.setSql(QStringLiteral("SELECT count(*) AS N FROM VYSLEDKY"));
        q.open();
        benchmark::DoNotOptimize(q.asInteger(QStringLiteral("N")));
    }
    stop = true;
    writer.join();
    state.counters["writes"] = double(writes);
    state.counters["failed_writes"] = double(failures);
}
BENCHMARK(BM_OpenWhileAnotherWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

} // namespace

BENCHMARK_MAIN();
