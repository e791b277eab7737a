// The match list of a competition with 100,000 matches: opened as the browse window opens it
// (statement, score rule, grid model, positioning on the last key), beside the same
// statement stepped bare through SQLite on the same file.
#include "core/planning/Demo.h"
#include "core/records/BrowseSql.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "records/BrowseModel.h"
#include "widgets/Udm.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kMatches = 100000;
constexpr int kTeams = 20;
int g_competition = 0;

void fill()
{
    Connection& c = dm->ADOConnection1;
    Transaction t(c);
    QList<QVariant> teams;
    for (int i = 1; i <= kTeams; ++i) {
        c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"),
                  {QStringLiteral("Mužstvo %1").arg(i)});
        teams << c.lastInsertId();
    }
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Veľká liga', ?)"), {kTeams});
    g_competition = int(c.lastInsertId());
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Iná liga', 2)"));
    const int other = int(c.lastInsertId());
    // Ten matches a day; every 50th without a result, every 97th a forfeit.
    const QString insert = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
        "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA) "
        "SELECT ?, date('2026-08-01', '+' || (i / 10) || ' days'), 1 + i % %1, 1 + (i + 7) % %1, "
        "CASE WHEN i % 50 = 0 THEN NULL ELSE i % 5 END, CASE WHEN i % 50 = 0 THEN NULL ELSE i % 3 END, "
        "i % 97 = 0 FROM n");
    c.execute(insert.arg(kTeams), {kMatches, g_competition});
    c.execute(insert.arg(kTeams), {1000, other});
    t.commit();
}

// What the browse window does on "Zápasy" and after an editor saved the last match.
void BM_BrowseMatchList(benchmark::State& state)
{
    BrowseModel model;
    dm->DS.setDataSet(&dm->Work1);
    model.bind(&dm->DS, BrowseList::Matches);
    const QString sql = browseStatement(BrowseList::Matches, initialSort(BrowseList::Matches), g_competition);
    dm->Work1.setSql(sql);
    dm->Work1.open();
    dm->Work1.last();
    const QString lastKey = dm->Work1.asString(QStringLiteral("ID"));
    for (auto _ : state) {
        dm->Work1.close();
        dm->Work1.setSql(sql);
        dm->Work1.open();
        dm->Work1Uprav();
        positionOnKey(dm->Work1, keyField(BrowseList::Matches), lastKey);
        // The page the grid paints around the current row.
        const int top = std::max(0, dm->Work1.recNo() - 15);
        for (int r = top; r <= dm->Work1.recNo(); ++r)
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
        if (dm->Work1.asString(QStringLiteral("ID")) != lastKey)
            state.SkipWithError("not positioned on the last key");
    }
    state.counters["rows"] = dm->Work1.recordCount();
    dm->Work1.close();
    model.bind(nullptr, BrowseList::Matches);
    dm->DS.setDataSet(nullptr);
}

// The same statement, every row stepped and every column read, nothing kept.
void BM_BareStatement(benchmark::State& state)
{
    const QByteArray sql =
        browseStatement(BrowseList::Matches, initialSort(BrowseList::Matches), g_competition).toUtf8();
    sqlite3* db = dm->ADOConnection1.handle();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        rows = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
            }
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_BareStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseMatchList)->Unit(benchmark::kMillisecond);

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
