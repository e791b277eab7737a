// The server store beside the file: the overall table of a 99-team double round-robin (9,702
// matches) against the same aggregate statement sent bare, and the match list of a competition
// with 100,000 matches against its statement sent bare (goals on the server: 1.5× and 2×).
// Real time, since on the server most of the work is the server's. The server comes from
// LIGOVKA_TEST_SERVER, as scripts/with-server.sh sets it:
//   scripts/with-server.sh build-rel/bench_server
#include "core/planning/Demo.h"
#include "core/records/BrowseSql.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/table/HtmlFragment.h"
#include "core/table/Standings.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Times the overall table and the match list, each through the program's classes and as a bare
// statement through the driver, on an SQLite file and on a PostgreSQL server. The benchmark
// argument picks the store; store() builds it on first use, and later benchmarks share it. The
// same fill writes both stores from a fixed seed, so the two hold matching records. The benchmarks
// only read, so their order does not change the data.
constexpr int kTeams = 99;
constexpr int kListMatches = 100000;

// Each match gives two rows, one for either team: 2:1 yields 3 for HOME and 0 for AWAY, 1:1 yields
// 1 for both. Both halves leave out matches without a result, and both placeholders take the same
// competition.
const QString kAggregate = QStringLiteral(
    "SELECT T, SUM(P) AS BODY FROM ("
    " SELECT HOME AS T, CASE WHEN HOME_GOAL > AWAY_GOAL THEN 3 WHEN HOME_GOAL = AWAY_GOAL THEN 1 ELSE 0 END "
    "AS P"
    "  FROM VYSLEDKY WHERE ID_SUTAZ = ? AND HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL"
    " UNION ALL"
    " SELECT AWAY, CASE WHEN AWAY_GOAL > HOME_GOAL THEN 3 WHEN HOME_GOAL = AWAY_GOAL THEN 1 ELSE 0 END"
    "  FROM VYSLEDKY WHERE ID_SUTAZ = ? AND HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL"
    ") AS R GROUP BY T");

// Members are destroyed in reverse order, so c goes before dir removes the folder its file lies
// in.
struct Store
{
    QTemporaryDir dir;
    QString folder;
    Connection c;
    int league = 0;  // 99 teams, every pair twice
    int archive = 0; // 100,000 matches among 40 teams
};

// The same records in either store, written through the program's own statements.
void fill(Connection& c, Store& s)
{
    Transaction t(c);
    QList<qint64> teams;
    for (int i = 0; i < kTeams; ++i) {
        c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"),
                  {QStringLiteral("Mužstvo č. %1").arg(i + 1)});
        teams.append(c.lastInsertId());
    }
    // Enters the first so many teams as members, so teams must be filled already and hold at least
    // that number. Members 0, 7, 14 and so on get a KOREKCIA of 3, the others 0.
    auto competition = [&c, &teams](const QString& name, int members) {
        c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, ?)"), {name, members});
        const int id = int(c.lastInsertId());
        for (int i = 0; i < members; ++i)
            c.execute(
                QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO, KOREKCIA) VALUES (?, ?, ?)"),
                {id, teams[i], i % 7 == 0 ? 3 : 0});
        return id;
    };
    s.league = competition(QStringLiteral("Veľká liga"), kTeams);
    s.archive = competition(QStringLiteral("Archív"), 40);
    quint32 seed = 12345;
    // A small generator whose unsigned arithmetic wraps by definition, so the series is the same
    // on each run. The upper bits are used because the low ones repeat quickly. The first call
    // turns the seed into 3554416254, shifted 54236, so goals(5) gives 1.
    auto goals = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    const QString insert = QStringLiteral(
        "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL) VALUES (?, ?, ?, ?, ?, ?)");
    int day = 0;
    // All ordered pairs of different teams: 99 × 98 = 9,702 matches. The dates start again after
    // 300 days. Values in braces are evaluated left to right, so the home goals are drawn before
    // the away goals.
    for (int h = 0; h < kTeams; ++h)
        for (int a = 0; a < kTeams; ++a)
            if (h != a)
                c.execute(insert, {s.league, QDate(2026, 7, 1).addDays(day++ % 300), teams[h], teams[a],
                                   goals(5), goals(4)});
    for (int i = 0; i < kListMatches; ++i) {
        // Each block of 40 matches gives every team one home match and shifts the opponent by one:
        // match 0 is 0 against 1, match 40 is 0 against 2. In block 39 the shift comes full circle
        // and a equals h (match 1560: 0 against 0), so the next team is taken instead.
        const int h = i % 40, a = (i / 40 + h + 1) % 40;
        c.execute(insert, {s.archive, QDate(2000, 1, 1).addDays(i / 20), teams[h],
                           teams[a == h ? (a + 1) % 40 : a], goals(5), goals(4)});
    }
    t.commit();
}

// Returns the store for the file or the server, building it only on the first call. Benchmarks
// call it before their timing loop, so the filling is not measured.
Store& store(bool server)
{
    static std::unique_ptr<Store> stores[2];
    std::unique_ptr<Store>& s = stores[server ? 1 : 0];
    if (s)
        return *s;
    s = std::make_unique<Store>();
    if (!s->dir.isValid())
        std::abort();
    s->folder = QDir(s->dir.path()).absolutePath() + QLatin1Char('/');
    if (server) {
        const QString base = qEnvironmentVariable("LIGOVKA_TEST_SERVER");
        if (base.isEmpty()) {
            std::fputs("LIGOVKA_TEST_SERVER is not set: run through scripts/with-server.sh\n", stderr);
            std::exit(1);
        }
        Connection admin;
        admin.connectServer(base);
        // Starts from an empty schema on every run: CASCADE also drops the tables an earlier run
        // left in meranie.
        admin.execute(QStringLiteral("DROP SCHEMA IF EXISTS meranie CASCADE; CREATE SCHEMA meranie"));
        // With this search path, unqualified table names resolve to meranie and nowhere else in
        // the database. The option is appended as text, so the variable has to hold the key=value
        // form of a connection string, not a URI.
        const QString conninfo = base + QStringLiteral(" options='-csearch_path=meranie'");
        s->c.connectServer(conninfo);
        initServerDatabase(s->c, false);
        s->c.close();
        s->c.openServer(conninfo);
        fill(s->c, *s);
        // Refreshes the planner's statistics after the bulk load, so that the timed statements are
        // not planned on missing ones.
        s->c.execute(QStringLiteral("ANALYZE"));
    } else {
        createInstallation(s->dir.path(), QByteArrayLiteral("Heslo-na-meranie-1"), false);
        openInstallation(s->c, s->dir.path());
        fill(s->c, *s);
    }
    return *s;
}

void BM_Table(benchmark::State& state)
{
    Store& s = store(state.range(0) != 0);
    Query members(s.c);
    Query matches(s.c);
    for (auto _ : state) {
        // The whole way from the records to the HTML text. Members and scoring are put into t
        // before computeView works the matches in, and gridTexts then reads the result.
        Standings t;
        loadMembers(t, LeagueStore(members), Scope{int(s.league)});
        t.scoring = LeagueStore(members, s.folder).scoring(Scope{int(s.league)});
        t.computeView(LeagueStore(matches).matches(Scope{int(s.league)}), kOverall);
        benchmark::DoNotOptimize(htmlFragment(t.gridTexts(kOverall), t.scoring.PlusMinus).size());
    }
}

// The reference: the aggregate through the store's own driver, nothing else.
void BM_AggregateBare(benchmark::State& state)
{
    const bool server = state.range(0) != 0;
    Store& s = store(server);
    if (server) {
        // PostgreSQL expects $1 and $2 where the shared text has question marks, hence the
        // conversion, done once outside the timing.
        const QByteArray text = ServerStore::serverText(kAggregate);
        const QByteArray id = QByteArray::number(s.league);
        const char* values[] = {id.constData(), id.constData()};
        for (auto _ : state) {
            // Parameters go as text, so no lengths are needed, and the server infers their types.
            // The call returns when the whole result has arrived, so the transfer is timed too.
            PGresult* r = PQexecParams(s.c.server()->handle(), text.constData(), 2, nullptr, values, nullptr,
                                       nullptr, 0);
            benchmark::DoNotOptimize(PQntuples(r));
            PQclear(r);
        }
        return;
    }
    const QByteArray text = kAggregate.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.c.handle(), text.constData(), -1, &st, nullptr);
        sqlite3_bind_int(st, 1, s.league);
        sqlite3_bind_int(st, 2, s.league);
        int n = 0;
        // SQLite produces rows only as they are stepped, so the loop has to run to the end for the
        // statement to be fully timed.
        while (sqlite3_step(st) == SQLITE_ROW)
            n += sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
}

QString listStatement(const Store& s)
{
    // The competition is passed to browseStatement and not bound later; the callers run the text
    // without parameters.
    return browseStatement(BrowseList::Matches, initialSort(BrowseList::Matches), s.archive);
}

void BM_MatchList(benchmark::State& state)
{
    Store& s = store(state.range(0) != 0);
    Query q(s.c);
    const QString sql = listStatement(s);
    for (auto _ : state) {
        q.close();
        q.setSql(sql);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

// The reference: the list's statement through the driver, every value read once as text.
void BM_MatchListBare(benchmark::State& state)
{
    const bool server = state.range(0) != 0;
    Store& s = store(server);
    const QByteArray text = listStatement(s).toUtf8();
    if (server) {
        for (auto _ : state) {
            PGresult* r = PQexec(s.c.server()->handle(), text.constData());
            qsizetype bytes = 0;
            // Lengths are read from the result already held in memory, which touches each value
            // without converting it.
            for (int i = 0, rows = PQntuples(r), cols = PQnfields(r); i < rows; ++i)
                for (int k = 0; k < cols; ++k)
                    bytes += PQgetlength(r, i, k);
            benchmark::DoNotOptimize(bytes);
            PQclear(r);
        }
        return;
    }
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.c.handle(), text.constData(), -1, &st, nullptr);
        qsizetype bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int k = 0, cols = sqlite3_column_count(st); k < cols; ++k) {
                // The text is asked for first, so that the byte count that follows is that of the
                // converted text; a NULL counts as 0.
                sqlite3_column_text(st, k);
                bytes += sqlite3_column_bytes(st, k);
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
}

// Argument 0: the file, 1: the server.
BENCHMARK(BM_Table)->ArgName("server")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AggregateBare)->ArgName("server")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchList)->ArgName("server")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchListBare)->ArgName("server")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

// Stores are built on demand, so a run filtered to the file benchmarks needs no server variable.
BENCHMARK_MAIN();
