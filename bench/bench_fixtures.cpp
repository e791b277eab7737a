// A 40-team double round robin (1,560 matches): planned and written as the "Rozpis" window does
// after "Áno", beside the same rows inserted with the bare SQLite API in one transaction on the
// same file. The goal: at most three times the bare insert.
#include "core/planning/Demo.h"
#include "core/planning/Fixtures.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "widgets/Udm.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times the planning and storing of one 40-team season against a bare SQLite insert of the same
// number of rows. The main function builds a temporary installation, sets the global dm and calls
// fill, which leaves the competition's key in g_competition; both benchmarks read these, so fill
// has to come first. Both take their plan from options(), and each iteration ends with
// clearMatches, so that the next one inserts into an empty VYSLEDKY again.
constexpr int kTeams = 40;
qint64 g_competition = 0;

// Fixed dates and a fixed seed give each call the same input. With 40 teams a leg has 39 rounds of
// 20 matches, 780 in all, so two legs make the 1,560. The second start is derived from start and
// days, which must be set before it.
Fixtures::Options options()
{
    Fixtures::Options o;
    o.start = QDate(2026, 8, 1);
    o.days = 7;
    o.legs = 2;
    o.secondStart = Fixtures::defaultSecondStart(o.start, o.days, kTeams);
    o.seed = 2026;
    return o;
}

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
    for (qint64 team : teams)
        c.execute(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"),
                  {g_competition, team});
    t.commit();
}

// The delete runs with the clock stopped. It has no WHERE, which is enough here because fill
// creates a single competition.
void clearMatches(benchmark::State& state)
{
    state.PauseTiming();
    dm->ADOConnection1.execute(QStringLiteral("DELETE FROM VYSLEDKY"));
    state.ResumeTiming();
}

// From "Áno": the members read, the checks, the list planned and written.
void BM_FixturesFromYes(benchmark::State& state)
{
    qsizetype written = 0;
    for (auto _ : state) {
        const QList<Fixtures::Fixture> list = Fixtures::prepareFixtures(dm->Work2, g_competition, options());
        Fixtures::writeFixtures(dm->Work2, g_competition, list);
        written = list.size();
        clearMatches(state);
    }
    state.counters["matches"] = double(written);
}

// The same rows: one prepared statement stepped 1,560 times in one transaction.
void BM_BareInsert(benchmark::State& state)
{
    // Planned once before the loop, so that only the inserting is timed.
    const QList<Fixtures::Fixture> list = Fixtures::prepareFixtures(dm->Work2, g_competition, options());
    QList<QByteArray> dates;
    for (const Fixtures::Fixture& f : list)
        dates.append(f.date.toString(Qt::ISODate).toUtf8());
    sqlite3* db = dm->ADOConnection1.handle();
    const char* sql = "INSERT INTO VYSLEDKY (ID_SUTAZ,DATUM,HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA) "
                      "VALUES (?,?,?,?,NULL,NULL,0)";
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            sqlite3_bind_int64(st, 1, g_competition);
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so dates
            // has to stay unchanged until the statement is finished with it.
            sqlite3_bind_text(st, 2, dates[i].constData(), int(dates[i].size()), SQLITE_STATIC);
            sqlite3_bind_int64(st, 3, list[i].home);
            sqlite3_bind_int64(st, 4, list[i].away);
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        clearMatches(state);
    }
    state.counters["matches"] = double(list.size());
}

BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixturesFromYes)->Unit(benchmark::kMillisecond);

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
    // The connection goes with dm while the folder still exists; folder is removed only when main
    // returns.
    delete dm;
    dm = nullptr;
    return 0;
}
