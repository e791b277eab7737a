// The league's web site made from the records: every page, the stylesheet and the calendar feeds
// of the demo, and of a large archive's active competition (99 teams, a double round of 9,702
// matches, the later half still to play) beside 200 past competitions of 20 teams, which the
// default site leaves out. The goal: the demo's whole site in well under a second.
#include "core/planning/Demo.h"
#include "core/publish/Site.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "net/FolderUploader.h"
#include "net/SiteSync.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QHash>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kActiveTeams = 99;
constexpr int kPastCompetitions = 200;

struct League
{
    QTemporaryDir dir;
    QString folder; // with a trailing separator
    Connection connection;
};

std::unique_ptr<League> openLeague(bool demo)
{
    auto l = std::make_unique<League>();
    if (!l->dir.isValid())
        std::abort();
    l->folder = QDir(l->dir.path()).absolutePath() + QLatin1Char('/');
    createInstallation(l->dir.path(), QByteArrayLiteral("Heslo-na-meranie-1"), demo);
    openInstallation(l->connection, l->dir.path());
    return l;
}

// Made in SQL in one transaction: the active competition's teams are the first 99, each past
// competition plays 20 of the others twice, a season a year from 2005.
void fillArchive(Connection& c)
{
    Transaction t(c);
    const int teams = kActiveTeams + 400;
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO MUZSTVA (NAZOV) SELECT 'TJ Družstevník Ľubotice ' || i FROM n")
                  .arg(teams));
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Celoštátna liga 2025/26', %1)")
                  .arg(kActiveTeams));
    const qint64 active = c.lastInsertId();
    c.execute(
        QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) SELECT %1, ID_MUZSTVO FROM MUZSTVA "
                       "WHERE ID_MUZSTVO <= %2")
            .arg(active)
            .arg(kActiveTeams));
    // Everyone at home to everyone, a round a week, the later half unplayed.
    c.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
            "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA) "
            "SELECT %2, date('2025-08-02', '+' || (7 * ((h.i + a.i) % %1 + %1 * (h.i > a.i))) || ' days'), "
            "1 + h.i, 1 + a.i, CASE WHEN (h.i + a.i) % %1 + %1 * (h.i > a.i) < %1 "
            "THEN (h.i * 7 + a.i) % 5 END, CASE WHEN (h.i + a.i) % %1 + %1 * (h.i > a.i) < %1 "
            "THEN (a.i * 3 + h.i) % 4 END, 0 FROM n h, n a WHERE h.i <> a.i")
            .arg(kActiveTeams)
            .arg(active));
    for (int p = 0; p < kPastCompetitions; ++p) {
        c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, 20)"),
                  {QStringLiteral("Liga %1/%2 skupina %3").arg(2005 + p % 20).arg(p % 100).arg(p / 20 + 1)});
        const qint64 id = c.lastInsertId();
        const int first = kActiveTeams + 1 + (p * 20) % 400;
        c.execute(
            QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) SELECT %1, ID_MUZSTVO FROM "
                           "MUZSTVA WHERE ID_MUZSTVO >= %2 AND ID_MUZSTVO < %3")
                .arg(id)
                .arg(first)
                .arg(first + 20));
        c.execute(
            QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, "
                           "KONTUMACIA) SELECT %1, date('%2-08-01', '+' || (7 * ((h.ID_MUZSTVO + "
                           "a.ID_MUZSTVO) % 19)) || ' days'), h.ID_MUZSTVO, a.ID_MUZSTVO, "
                           "h.ID_MUZSTVO % 4, a.ID_MUZSTVO % 3, 0 FROM SUTAZ_MUZSTVA h, SUTAZ_MUZSTVA a "
                           "WHERE h.ID_SUTAZ = %1 AND a.ID_SUTAZ = %1 AND h.ID_MUZSTVO <> a.ID_MUZSTVO")
                .arg(id)
                .arg(2005 + p % 20));
    }
    t.commit();
}

League& demo()
{
    static std::unique_ptr<League> instance = openLeague(true);
    return *instance;
}

League& archive()
{
    static std::unique_ptr<League> instance = [] {
        auto l = openLeague(false);
        fillArchive(l->connection);
        return l;
    }();
    return *instance;
}

void siteOf(benchmark::State& state, League& league)
{
    Query q(league.connection);
    qint64 bytes = 0;
    qint64 files = 0;
    for (auto _ : state) {
        const QList<SiteFile> site = buildSite(LeagueStore(q, league.folder), SiteOptions());
        files = site.size();
        bytes = 0;
        for (const SiteFile& f : site)
            bytes += f.content.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = double(files);
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_SiteDemo(benchmark::State& state)
{
    siteOf(state, demo());
}
BENCHMARK(BM_SiteDemo)->Unit(benchmark::kMillisecond);

void BM_SiteArchiveActive(benchmark::State& state)
{
    siteOf(state, archive());
}
BENCHMARK(BM_SiteArchiveActive)->Unit(benchmark::kMillisecond)->Iterations(2);

// A republish after one result of the archive's active competition: the site made again and
// brought to a folder. What is sent must be exactly the files whose content changed: "sent MB"
// equal to "changed MB". "team pages" counts the teams' files that changed: the two teams' pages
// and feeds, and the pages of those whose place in the position chart moved.
void BM_RepublishAfterOneResult(benchmark::State& state)
{
    League& league = archive();
    Query q(league.connection);
    QTemporaryDir host;
    FolderUploader uploader(host.path());
    QList<SiteFile> before = buildSite(LeagueStore(q, league.folder), SiteOptions());
    syncSite(uploader, before);
    const qint64 match = [&] {
        Query m(league.connection);
        m.setSql(QStringLiteral(
            "SELECT min(ID) AS ID FROM VYSLEDKY WHERE ID_SUTAZ = 1 AND HOME_GOAL IS NOT NULL"));
        m.open();
        return m.asInteger(QStringLiteral("ID"));
    }();
    int goals = 0;
    double sent = 0, changed = 0, teamPages = 0, files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        league.connection.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = ? WHERE ID = ?"),
                                  {10 + (goals++ % 2), match});
        state.ResumeTiming();
        const QList<SiteFile> after = buildSite(LeagueStore(q, league.folder), SiteOptions());
        const SyncReport report = syncSite(uploader, after);
        state.PauseTiming();
        QHash<QString, QByteArray> old;
        for (const SiteFile& f : before)
            old.insert(f.path, f.content);
        sent = changed = teamPages = 0;
        for (const SiteFile& f : after) {
            if (report.sent.contains(f.path))
                sent += double(f.content.size());
            if (old.value(f.path) != f.content) {
                changed += double(f.content.size());
                if (f.path.contains(QLatin1String("/muzstva/")))
                    ++teamPages;
            }
        }
        files = double(report.sent.size());
        before = after;
        state.ResumeTiming();
    }
    state.counters["files sent"] = files;
    state.counters["sent MB"] = sent / 1e6;
    state.counters["changed MB"] = changed / 1e6;
    state.counters["team pages"] = teamPages;
    if (sent > changed)
        state.SkipWithError("more was sent than changed");
}
BENCHMARK(BM_RepublishAfterOneResult)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // The charts are drawn with fonts, which want a GUI application; it shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
