// A federation's twenty-year archive in one file beside the demo file and beside a file holding
// the archive's active season alone: the data work behind each window, each step timed beside
// its bare reference in the same process: a list's rows in the same order read into memory
// straight from SQLite; for "Výstupy" and its PDF the same rows read and the same document laid
// out, or paged onto the PDF, by Qt itself. The earlier plain references (rows in binary order
// with nothing kept, texts as plain lines) are timed too. At the end a summary gives each step's
// CPU time as a ratio to its reference, to the plain one, to the same step on the season alone
// (what the archive adds) and to the same step on the demo file.
//
// Size: LIGOVKA_ARCHIVE_MATCHES (or --matches=N) sets the number of matches of the archive;
// 1,000,000 by default. The other sizes are fixed: 5,000 teams, 2,001 competitions, the active
// one with 99 teams playing each other twice (9,702 matches).
#include "core/planning/Demo.h"
#include "core/publish/Outputs.h"
#include "core/publish/PrintDocument.h"
#include "core/records/BrowseSql.h"
#include "core/records/EditorData.h"
#include "core/records/SearchMatch.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/table/Standings.h"
#include "core/util/DateFormats.h"
#include "records/BrowseModel.h"
#include "widgets/Udm.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kTeams = 5000;
constexpr int kCompetitions = 2001;
constexpr int kActiveTeams = 99;
// The matches "Výstupy" reads for the first days of a fixture list.
constexpr int kScheduleOpeningRows = 150;

struct Source
{
    const char* name; // "demo" or "archive"
    std::unique_ptr<Tdm> data;
    int competition = 0;
    QString competitionName;
    QDate day; // a day of the active competition with results
};

Source g_demo{"demo", nullptr, 0, {}, {}};
Source g_season{"season", nullptr, 0, {}, {}};
Source g_archive{"archive", nullptr, 0, {}, {}};
QTemporaryDir* g_folder = nullptr;

int archiveMatches(int argc, char** argv)
{
    qint64 n = qEnvironmentVariableIntValue("LIGOVKA_ARCHIVE_MATCHES");
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--matches=", 10) == 0)
            n = QByteArray(argv[i] + 10).toLongLong();
    return n > 0 ? int(n) : 1000000;
}

// Generated in SQL in one transaction: team names with Slovak letters so that the collation
// has work to do, every competition of the past with 20 teams, the active one with 99. With one
// competition and 99 teams it is the active season alone, its teams named as in the archive.
void makeArchive(Connection& c, int matches, int teams, int competitions)
{
    Transaction t(c);
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT %2 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1), "
                  "w(k, word) AS (VALUES (0,'Štart'),(1,'Čierna'),(2,'Lúčky'),(3,'Žitava'),(4,'Ďurkovce'),"
                  "(5,'Chynorany'),(6,'Horná'),(7,'Ťapešovo'),(8,'Ábelová'),(9,'Ôbrovo'),(10,'Zvolen'),"
                  "(11,'Šaľa'),(12,'Cífer'),(13,'Hurbanovo'),(14,'Ľubotice'),(15,'Nitra')) "
                  "INSERT INTO MUZSTVA (NAZOV) SELECT CASE i % 4 WHEN 0 THEN 'FK ' WHEN 1 THEN 'ŠK ' "
                  "WHEN 2 THEN 'TJ ' ELSE 'OŠK ' END || a.word || ' ' || b.word || ' ' || (i / 256 + 1) "
                  "FROM n JOIN w a ON a.k = i % 16 JOIN w b ON b.k = (i / 16) % 16")
                  .arg(kTeams)
                  .arg(kTeams - teams));
    // The active competition first; its teams are the last 99.
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Celoštátna liga 2025/26', %1)")
                  .arg(kActiveTeams));
    const qint64 active = c.lastInsertId();
    c.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                       "INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) SELECT %2, %3 + i FROM n")
            .arg(kActiveTeams)
            .arg(active)
            .arg(teams - kActiveTeams + 1));
    // The competitions of the past, each with 20 teams of the others.
    if (competitions > 1) {
        c.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                           "INSERT INTO SUTAZ (NAZOV, POCET) SELECT 'Liga ' || (2005 + i % 20) || '/' || "
                           "(i % 100) || ' skupina ' || (i / 20 + 1), 20 FROM n")
                .arg(competitions - 1));
        c.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 20) "
                           "INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) SELECT s.ID_SUTAZ, "
                           "1 + (s.ID_SUTAZ * 20 + n.i) % %1 FROM SUTAZ s, n WHERE s.ID_SUTAZ <> %2")
                .arg(teams - kActiveTeams)
                .arg(active));
    }
    // The active season: everyone at home to everyone, a round a week, the later half unplayed.
    c.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
            "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA) "
            "SELECT %2, date('2025-08-02', '+' || (7 * ((h.i + a.i) % %1 + %1 * (h.i > a.i))) || ' days'), "
            "%3 + h.i, %3 + a.i, CASE WHEN (h.i + a.i) % %1 + %1 * (h.i > a.i) < %1 "
            "THEN (h.i * 7 + a.i) % 5 END, CASE WHEN (h.i + a.i) % %1 + %1 * (h.i > a.i) < %1 "
            "THEN (a.i * 3 + h.i) % 4 END, (h.i * a.i) % 211 = 0 FROM n h, n a WHERE h.i <> a.i")
            .arg(kActiveTeams)
            .arg(active)
            .arg(teams - kActiveTeams + 1));
    const int rest = competitions > 1 ? std::max(0, matches - kActiveTeams * (kActiveTeams - 1)) : 0;
    if (rest > 0)
        c.execute(QStringLiteral(
                      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                      "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA) "
                      "SELECT c, date((2005 + c % 20) || '-08-01', '+' || (7 * (i / %2 / 10)) || ' days'), "
                      "1 + (c * 20 + i % 20) % %3, 1 + (c * 20 + (i % 20 + 1 + (i / 20) % 19) % 20) % %3, "
                      "i % 5, i % 3, i % 97 = 0 FROM (SELECT i, %4 + i % %2 AS c FROM n)")
                      .arg(rest)
                      .arg(competitions - 1)
                      .arg(teams - kActiveTeams)
                      .arg(active + 1));
    t.commit();
}

void openSource(Source& s, bool demo, int matches, int teams = kTeams, int competitions = kCompetitions)
{
    const QString folder = g_folder->filePath(QLatin1String(s.name));
    QDir().mkpath(folder);
    createInstallation(folder, QByteArrayLiteral("Heslo-na-meranie-1"), demo);
    s.data = std::make_unique<Tdm>();
    openInstallation(s.data->ADOConnection1, folder);
    if (!demo)
        makeArchive(s.data->ADOConnection1, matches, teams, competitions);
    // The active competition is the one the main window puts first, as after a start.
    Query& q = s.data->Work2;
    q.setSql(
        QString::fromLatin1(demo ? "SELECT ID_SUTAZ, NAZOV FROM SUTAZ ORDER BY NAZOV COLLATE SLOVAK, ID_SUTAZ"
                                 : "SELECT ID_SUTAZ, NAZOV FROM SUTAZ ORDER BY POCET DESC, ID_SUTAZ"));
    q.open();
    s.competition = int(q.asInteger(QStringLiteral("ID_SUTAZ")));
    s.competitionName = q.asString(QStringLiteral("NAZOV"));
    q.close();
    q.setSql(
        QStringLiteral("SELECT MAX(DATUM) AS D FROM VYSLEDKY WHERE ID_SUTAZ=%1 AND HOME_GOAL IS NOT NULL")
            .arg(s.competition));
    q.open();
    s.day = QDate::fromString(q.asString(QStringLiteral("D")), Qt::ISODate);
    q.close();
}

// --- bare references -------------------------------------------------------------------------

// The statement prepared on the file of the step.
sqlite3_stmt* prepared(const QString& statement)
{
    const QByteArray sql = statement.toUtf8();
    sqlite3* db = dm->ADOConnection1.handle();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
    return st;
}

// Every row of the statement stepped and every column read, nothing kept.
int bareRows(const QString& statement)
{
    sqlite3_stmt* st = prepared(statement);
    int rows = 0;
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
    return rows;
}

// Every row of the statement read into memory, as any list must hold it: the texts as strings,
// the numbers as numbers.
int bareRowsKept(const QString& statement)
{
    sqlite3_stmt* st = prepared(statement);
    const int columns = sqlite3_column_count(st);
    std::vector<std::vector<QVariant>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c));
            else if (sqlite3_column_type(st, c) != SQLITE_NULL)
                row[size_t(c)] = qint64(sqlite3_column_int64(st, c));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(rows.data());
    return int(rows.size());
}

// The teams of the competition or the others, in no order.
QString unorderedMembers(int competition, bool members)
{
    return QStringLiteral("SELECT NAZOV,ID_MUZSTVO FROM MUZSTVA WHERE ID_MUZSTVO %1 (SELECT ID_MUZSTVO FROM "
                          "SUTAZ_MUZSTVA WHERE ID_SUTAZ=%2)")
        .arg(members ? QStringLiteral("IN") : QStringLiteral("NOT IN"))
        .arg(competition);
}

// Every name's Slovak sort key, made beforehand as the file's collation keeps them.
struct NameKeys
{
    struct Hash
    {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    std::unordered_map<QString, QCollatorSortKey, Hash> keys;
};

std::shared_ptr<NameKeys> nameKeys()
{
    auto made = std::make_shared<NameKeys>();
    QCollator slovak{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    slovak.setCaseSensitivity(Qt::CaseInsensitive);
    Query& q = dm->Work2;
    q.close();
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA"));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString name = q.cellText(r, 0);
        made->keys.emplace(name, slovak.sortKey(name));
    }
    q.close();
    return made;
}

// A team list as an editor shows it with the least work: the rows (name, key) read into memory
// in any order, then sorted by each name's sort key and the key.
void bareKeyedTeams(const QString& statement, const NameKeys& names)
{
    sqlite3_stmt* st = prepared(statement);
    struct Row
    {
        QString name;
        qint64 id;
        const QCollatorSortKey* key;
    };
    std::vector<Row> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                         sqlite3_column_bytes(st, 0));
        const QCollatorSortKey* key = &names.keys.at(name);
        rows.push_back({std::move(name), sqlite3_column_int64(st, 1), key});
    }
    sqlite3_finalize(st);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int byName = a.key->compare(*b.key);
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    benchmark::DoNotOptimize(rows.data());
}

// The rows a list shows in its order: names in the Slovak one, through the file's collation.
// `slovak` false: plain binary order, what the database alone costs without the collation.
QString bareListStatement(int mode, int competition, bool slovak = true)
{
    const QString id = QString::number(competition);
    const QString name = slovak ? QStringLiteral("NAZOV COLLATE SLOVAK") : QStringLiteral("NAZOV");
    switch (mode) {
    case 1:
        return QStringLiteral("SELECT NAZOV,ID_MUZSTVO FROM MUZSTVA ORDER BY %1, ID_MUZSTVO").arg(name);
    case 2:
        return QStringLiteral("SELECT NAZOV,POCET,ID_SUTAZ FROM SUTAZ ORDER BY %1, ID_SUTAZ").arg(name);
    case 3:
        return QStringLiteral("SELECT DATUM,H.NAZOV,A.NAZOV,HOME_GOAL || ' : ' || AWAY_GOAL,HOME,AWAY,"
                              "HOME_GOAL,AWAY_GOAL,KONTUMACIA,ID FROM VYSLEDKY "
                              "LEFT JOIN MUZSTVA H ON H.ID_MUZSTVO=HOME LEFT JOIN MUZSTVA A ON "
                              "A.ID_MUZSTVO=AWAY WHERE ID_SUTAZ=") +
               id + QStringLiteral(" ORDER BY DATUM, ID");
    default:
        return QStringLiteral(
                   "SELECT MUZSTVA.NAZOV,KOREKCIA,SUTAZ_MUZSTVA.ID_MUZSTVO FROM SUTAZ_MUZSTVA "
                   "LEFT JOIN MUZSTVA ON SUTAZ_MUZSTVA.ID_MUZSTVO=MUZSTVA.ID_MUZSTVO WHERE ID_SUTAZ=") +
               id + QStringLiteral(" ORDER BY MUZSTVA.") + name;
    }
}

QString bareMatchesStatement(int competition, const QString& where = QString())
{
    return QStringLiteral(
               "SELECT DATUM,HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA,H.NAZOV,A.NAZOV FROM VYSLEDKY "
               "LEFT JOIN MUZSTVA H ON H.ID_MUZSTVO=HOME LEFT JOIN MUZSTVA A ON A.ID_MUZSTVO=AWAY "
               "WHERE ID_SUTAZ=%1%2 ORDER BY DATUM, ID")
        .arg(competition)
        .arg(where);
}

QString bareMembersStatement(int competition, bool members, bool slovak = true)
{
    return QStringLiteral("SELECT NAZOV,ID_MUZSTVO FROM MUZSTVA WHERE ID_MUZSTVO %1 (SELECT ID_MUZSTVO FROM "
                          "SUTAZ_MUZSTVA WHERE ID_SUTAZ=%2) ORDER BY NAZOV%3, ID_MUZSTVO")
        .arg(members ? QStringLiteral("IN") : QStringLiteral("NOT IN"))
        .arg(competition)
        .arg(slovak ? QStringLiteral(" COLLATE SLOVAK") : QString());
}

// The same document paged by Qt itself onto the same A4 PDF (QTextDocument::print): the least
// a PDF of these tables costs with Qt's text engine, though it splits a round between pages
// and repeats no heading.
void onA4(const std::function<void(QPdfWriter&)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    setUpA4(writer);
    paint(writer);
}

void qtPagedPdf(const QTextDocument& doc)
{
    onA4([&doc](QPdfWriter& writer) { doc.print(&writer); });
}

// The texts of a publication painted straight onto an A4 PDF, a line a row: no table at all.
void plainLines(const Publication& p, QPdfWriter& writer)
{
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    const qreal line = painter.fontMetrics().height() * 1.4;
    const qreal height = writer.height();
    qreal y = line;
    for (const PublishSection& s : p.sections) {
        for (int r = -1; r < s.rows.size(); ++r) {
            if (y > height - line) {
                writer.newPage();
                y = line;
            }
            painter.drawText(QPointF(0, y), r < 0 ? s.heading : s.rows.at(r).join(QLatin1String("   ")));
            y += line;
        }
    }
    painter.end();
}

void plainPdf(const Publication& p)
{
    onA4([&p](QPdfWriter& writer) { plainLines(p, writer); });
}

// --- the steps as the windows do them --------------------------------------------------------

// The browse window on its list: statement, score rule, grid model, the page the grid paints.
// The model is the window's own, made with it and kept bound between openings as the window does.
void browseList(BrowseModel& model, BrowseList mode, int competition)
{
    dm->DS.setDataSet(&dm->Work1);
    model.bind(&dm->DS, mode);
    dm->Work1.close();
    dm->Work1.setSql(browseStatement(mode, initialSort(mode), competition));
    dm->Work1.open();
    if (mode == BrowseList::Matches)
        dm->Work1Uprav();
    positionOnKey(dm->Work1, keyField(mode), QStringLiteral("0"));
    const int rows = std::min(dm->Work1.recordCount(), 30);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
    dm->DS.setDataSet(nullptr);
    dm->Work1.close();
}

Output outputOf(int i)
{
    return Output(i);
}

Scoring scoring()
{
    return Scoring();
}

// "Výstupy" on the output: what its window loads and builds, and its preview laid out.
Publication vystupy(const Source& s, Output what)
{
    Publication p = loadPublication(LeagueStore(dm->Work2), Scope{int(s.competition)}, s.competitionName,
                                    what, s.day, scoring());
    return p;
}

void preview(const Publication& p)
{
    const std::unique_ptr<QTextDocument> shown = publicationDocument(p);
    shown->setTextWidth(700);
    benchmark::DoNotOptimize(shown->size());
}

// The window opening: the day it offers, then the first output (the overall table).
void vystupyOpen(const Source& s)
{
    benchmark::DoNotOptimize(
        defaultPublishDate(LeagueStore(dm->Work2), Scope{int(s.competition)}, QDate(2026, 5, 1)));
    preview(vystupy(s, Output::TableOverall));
}

// The same document laid out by Qt at the preview's width: a copy of it made beforehand, as
// the least a preview of these tables costs is Qt's layout of them.
void qtLaidOut(const QTextDocument& doc)
{
    const std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->setTextWidth(700);
    benchmark::DoNotOptimize(copy->size());
}

// The texts as plain lines: no table at all.
void plainPreview(const Publication& p)
{
    QTextDocument doc;
    QString html;
    for (const PublishSection& s : p.sections) {
        html += s.heading + QLatin1String("<br>");
        for (const QStringList& r : s.rows)
            html += r.join(QLatin1String(" ")).toHtmlEscaped() + QLatin1String("<br>");
    }
    doc.setHtml(html);
    doc.setTextWidth(700);
    benchmark::DoNotOptimize(doc.size());
}

// --- registration and the summary ------------------------------------------------------------

using Step = std::function<void()>;

void add(Source& s, const std::string& step, const Step& run, const Step& reference, const Step& plain = {})
{
    Source* src = &s;
    const std::string name = std::string(s.name) + "/" + step;
    benchmark::RegisterBenchmark((name + "/step").c_str(), [src, run](benchmark::State& state) {
        dm = src->data.get();
        for (auto _ : state)
            run();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/bare").c_str(), [src, reference](benchmark::State& state) {
        dm = src->data.get();
        for (auto _ : state)
            reference();
    })->Unit(benchmark::kMillisecond);
    if (plain && std::string(s.name) == "archive")
        benchmark::RegisterBenchmark((name + "/plain").c_str(), [src, plain](benchmark::State& state) {
            dm = src->data.get();
            for (auto _ : state)
                plain();
        })->Unit(benchmark::kMillisecond);
}

void registerSteps(Source& s)
{
    const int id = s.competition;
    for (int mode = 1; mode <= 4; ++mode) {
        static const char* const names[] = {"", "list teams", "list competitions", "list matches",
                                            "list corrections"};
        add(
            s, names[mode],
            [mode, id, model = std::make_shared<BrowseModel>()] { browseList(*model, BrowseList(mode), id); },
            [mode, id] { bareRowsKept(bareListStatement(mode, id)); },
            [mode, id] { bareRows(bareListStatement(mode, id, false)); });
    }
    add(
        s, "table",
        [id] {
            benchmark::DoNotOptimize(
                openedTable(LeagueStore(dm->Work1), Scope{int(id)}, scoring(), kOverall).muzstva.size());
        },
        [id] {
            bareRows(QStringLiteral("SELECT SUTAZ_MUZSTVA.*,MUZSTVA.NAZOV FROM SUTAZ_MUZSTVA,MUZSTVA WHERE "
                                    "SUTAZ_MUZSTVA.ID_MUZSTVO=MUZSTVA.ID_MUZSTVO AND ID_SUTAZ=%1")
                         .arg(id));
            bareRows(
                QStringLiteral("SELECT HOME,AWAY,HOME_GOAL,AWAY_GOAL FROM VYSLEDKY WHERE ID_SUTAZ=%1 AND "
                               "HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL ORDER BY DATUM, ID")
                    .arg(id));
        });
    const Step openingRows = [id] {
        bareRows(QStringLiteral("SELECT MAX(DATUM) FROM VYSLEDKY WHERE ID_SUTAZ=%1").arg(id));
        bareRows(QStringLiteral("SELECT SUTAZ_MUZSTVA.*,MUZSTVA.NAZOV FROM SUTAZ_MUZSTVA,MUZSTVA WHERE "
                                "SUTAZ_MUZSTVA.ID_MUZSTVO=MUZSTVA.ID_MUZSTVO AND ID_SUTAZ=%1")
                     .arg(id));
        bareRows(QStringLiteral("SELECT HOME,AWAY,HOME_GOAL,AWAY_GOAL FROM VYSLEDKY WHERE ID_SUTAZ=%1 AND "
                                "HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL ORDER BY DATUM, ID")
                     .arg(id));
    };
    // Each output's document, made once beforehand for the references.
    const auto documentOf = [&s](Output what) {
        dm = s.data.get();
        return std::shared_ptr<QTextDocument>(publicationDocument(vystupy(s, what)));
    };
    const std::shared_ptr<QTextDocument> opening = documentOf(Output::TableOverall);
    add(
        s, "vystupy open", [src = &s] { vystupyOpen(*src); },
        [openingRows, opening] {
            openingRows();
            qtLaidOut(*opening);
        },
        [openingRows, src = &s] {
            openingRows();
            plainPreview(vystupy(*src, Output::TableOverall));
        });
    static const char* const outputs[] = {"table overall", "table home", "table away", "results", "schedule"};
    Source* src = &s;
    for (int o = 0; o < 5; ++o) {
        const Output what = outputOf(o);
        const bool matches = what == Output::Results || what == Output::Schedule;
        const QString day = s.day.toString(Qt::ISODate);
        const Step bareLoad = [id, matches, what, day] {
            if (!matches) {
                bareRows(
                    QStringLiteral("SELECT SUTAZ_MUZSTVA.*,MUZSTVA.NAZOV FROM SUTAZ_MUZSTVA,MUZSTVA WHERE "
                                   "SUTAZ_MUZSTVA.ID_MUZSTVO=MUZSTVA.ID_MUZSTVO AND ID_SUTAZ=%1")
                        .arg(id));
                bareRows(
                    QStringLiteral("SELECT HOME,AWAY,HOME_GOAL,AWAY_GOAL FROM VYSLEDKY WHERE ID_SUTAZ=%1 AND "
                                   "HOME_GOAL IS NOT NULL AND AWAY_GOAL IS NOT NULL ORDER BY DATUM, ID")
                        .arg(id));
            } else {
                bareRows(bareMatchesStatement(
                    id, what == Output::Results ? QStringLiteral(" AND DATUM='%1'").arg(day) : QString()));
            }
        };
        const std::shared_ptr<QTextDocument> document = documentOf(what);
        // The window's data work on choosing the output: the rows and the preview.
        add(
            s, std::string("vystupy ") + outputs[o],
            [src, what] {
                const Publication p = vystupy(*src, what);
                preview(p);
            },
            [bareLoad, document] {
                bareLoad();
                qtLaidOut(*document);
            },
            [src, what, bareLoad] {
                bareLoad();
                plainPreview(vystupy(*src, what));
            });
        const Publication once = [&] {
            dm = s.data.get();
            return vystupy(s, what);
        }();
        add(
            s, std::string("pdf ") + outputs[o],
            [once] { benchmark::DoNotOptimize(publicationPdf(once, QDate(2026, 5, 1)).size()); },
            [document] { qtPagedPdf(*document); }, [once] { plainPdf(once); });
    }
    // Choosing the fixture list as the window does: a long one shows its first days, the rest
    // is read while the window answers; a short one is read whole.
    const auto firstScreen = [src] {
        std::optional<Publication> p = scheduleOpening(LeagueStore(dm->Work2), Scope{int(src->competition)},
                                                       src->competitionName, kScheduleOpeningRows);
        int sections = -1;
        if (p) {
            // The first slice of the preview: whole days until some forty rows.
            int rows = 0;
            for (sections = 0; sections < p->sections.size() && (sections == 0 || rows < 40); ++sections)
                rows += int(p->sections.at(sections).rows.size()) + 1;
        } else {
            p = vystupy(*src, Output::Schedule);
        }
        return publicationDocument(*p, nullptr, QSizeF(0, 0), sections);
    };
    const std::shared_ptr<QTextDocument> firstDocument = [&] {
        dm = s.data.get();
        return std::shared_ptr<QTextDocument>(firstScreen());
    }();
    add(
        s, "vystupy schedule first",
        [firstScreen] {
            const std::unique_ptr<QTextDocument> shown = firstScreen();
            shown->setTextWidth(700);
            benchmark::DoNotOptimize(shown->size());
        },
        [id, firstDocument] {
            bareRows(bareMatchesStatement(id) + QStringLiteral(" LIMIT %1").arg(kScheduleOpeningRows + 1));
            qtLaidOut(*firstDocument);
        });
    // A search step that finds nothing walks the whole list from the top.
    struct Search
    {
        const char* name;
        int mode;
        const char* field;
    };
    for (const Search& search : {Search{"search date", 3, "DATUM"}, Search{"search name", 1, "NAZOV"},
                                 Search{"search number", 2, "POCET"}}) {
        const int mode = search.mode;
        const QString field = QLatin1String(search.field);
        add(
            s, search.name,
            [mode, field, id] {
                Query& list = dm->Work1;
                if (!list.active() || list.fieldIndex(field) < 0 || list.recNo() != 0) {
                    list.close();
                    list.setSql(browseStatement(BrowseList(mode), initialSort(BrowseList(mode)), id));
                    list.open();
                }
                RowMatcher matches;
                if (mode == 3)
                    matches = dateMatcher(list, field, QDate(1990, 1, 1));
                else if (mode == 2)
                    matches = numberMatcher(list, field, 1234.0);
                else
                    matches = textMatcher(list, field, QStringLiteral("xyz"));
                if (searchStep(list, matches))
                    qFatal("the search found something");
            },
            [mode, field] {
                // The stored values compared with what was typed, as stored.
                const Query& list = dm->Work1;
                const int c = list.fieldIndex(field);
                const QVariant typed = mode == 3   ? QVariant(QStringLiteral("1990-01-01"))
                                       : mode == 2 ? QVariant(qint64(1234))
                                                   : QVariant(QStringLiteral("XYZ"));
                int found = 0;
                for (int r = 0; r < list.recordCount(); ++r)
                    found += list.cell(r, c) == typed;
                benchmark::DoNotOptimize(found);
            });
    }
    // The editors' loads: team and correction read the list's row only; the competition and
    // match editors load their team lists.
    dm = s.data.get();
    const std::shared_ptr<NameKeys> keys = nameKeys();
    add(
        s, "editor competition new", [] { benchmark::DoNotOptimize(EditorData::allTeams(dm->Work2).size()); },
        [keys] { bareKeyedTeams(QStringLiteral("SELECT NAZOV,ID_MUZSTVO FROM MUZSTVA"), *keys); },
        [] { bareRows(bareListStatement(1, 0, false)); });
    add(
        s, "editor competition change",
        [id] {
            benchmark::DoNotOptimize(EditorData::competitionTeams(dm->Work2, id, true).size());
            benchmark::DoNotOptimize(EditorData::competitionTeams(dm->Work2, id, false).size());
        },
        [id, keys] {
            bareKeyedTeams(unorderedMembers(id, true), *keys);
            bareKeyedTeams(unorderedMembers(id, false), *keys);
        },
        [id] {
            bareRows(bareMembersStatement(id, true, false));
            bareRows(bareMembersStatement(id, false, false));
        });
    add(
        s, "editor match",
        [id] { benchmark::DoNotOptimize(EditorData::competitionTeams(dm->Work2, id, true).size()); },
        [id, keys] { bareKeyedTeams(unorderedMembers(id, true), *keys); },
        [id] { bareRows(bareMembersStatement(id, true, false)); });
}

// Collects the CPU time of every run and prints the ratios at the end: to the bare reference,
// to the same step on a file holding the active season alone (what the archive adds) and on the
// demo file (ten teams: what a small league costs).
class Summary : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                m_ms[r.benchmark_name()] = r.GetAdjustedCPUTime(); // in the unit set: ms
    }

    void print() const
    {
        std::printf("\nCPU time per step\n%-26s %10s %9s %7s %9s %8s %10s %8s %9s %8s\n", "step",
                    "archive ms", "bare ms", "x bare", "plain ms", "x plain", "season ms", "x season",
                    "demo ms", "x demo");
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        for (const auto& [name, ms] : m_ms) {
            const std::string prefix = "archive/";
            if (name.rfind(prefix, 0) != 0 || name.size() < 5 || name.substr(name.size() - 5) != "/step")
                continue;
            const std::string step = name.substr(prefix.size(), name.size() - prefix.size() - 5);
            const double bare = value("archive/" + step + "/bare");
            const double plain = value("archive/" + step + "/plain");
            const double season = value("season/" + step + "/step");
            const double demo = value("demo/" + step + "/step");
            std::printf("%-26s %10.3f %9.3f %7.2f %9.3f %8.2f %10.3f %8.2f %9.3f %8.2f\n", step.c_str(), ms,
                        bare, ratio(ms, bare), plain, ratio(ms, plain), season, ratio(ms, season), demo,
                        ratio(ms, demo));
        }
    }

private:
    double value(const std::string& name) const
    {
        const auto it = m_ms.find(name);
        return it == m_ms.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int matches = archiveMatches(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    // LIGOVKA_ARCHIVE_KEEP=1 leaves the three folders (each a program folder with its file) for
    // trying the windows on them.
    folder.setAutoRemove(!qEnvironmentVariableIsSet("LIGOVKA_ARCHIVE_KEEP"));
    if (!folder.autoRemove())
        std::printf("files kept in %s\n", qPrintable(folder.path()));
    g_folder = &folder;
    QElapsedTimer made;
    made.start();
    openSource(g_demo, true, 0);
    openSource(g_season, false, 0, kActiveTeams, 1);
    openSource(g_archive, false, matches);
    std::printf("archive of %d matches made in %.1f s\n", matches, double(made.elapsed()) / 1000.0);
    registerSteps(g_demo);
    registerSteps(g_season);
    registerSteps(g_archive);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.print();
    benchmark::Shutdown();
    dm = nullptr;
    g_demo.data.reset();
    g_season.data.reset();
    g_archive.data.reset();
    return 0;
}
