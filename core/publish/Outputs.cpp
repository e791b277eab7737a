#include "core/publish/Outputs.h"

#include "core/store/Database.h"
#include "core/table/TableColumns.h"
#include "core/util/Error.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

// Home, away, score.
Publication matchColumns(const QString& competition, const QString& what, QList<PublishSection> sections)
{
    Publication p;
    p.competition = competition;
    p.what = what;
    p.layout = Layout::Matches;
    p.headers = {QStringLiteral("DOMÁCI"), QStringLiteral("HOSTIA"), QStringLiteral("SKÓRE")};
    p.centred = {false, false, true};
    p.widths = {40, 40, 20};
    p.screen = {{QStringLiteral("Domáci"), QStringLiteral("Hostia"), QStringLiteral("Skóre")},
                {250, 250, 56}};
    // Volleyball's set scores beside the sets ("3 : 1 (25:19, 21:25, 25:23, 25:15)") want the
    // room of a team's name.
    const bool setScores = std::any_of(sections.cbegin(), sections.cend(), [](const PublishSection& s) {
        return std::any_of(s.rows.cbegin(), s.rows.cend(),
                           [](const QStringList& row) { return row.value(2).contains(QLatin1Char('(')); });
    });
    if (setScores) {
        p.widths = {30, 30, 40};
        p.screen.widths = {200, 200, 250};
    }
    p.sections = std::move(sections);
    return p;
}

QStringList matchRow(const MatchLine& m)
{
    return {m.home, m.away, m.score};
}

// A row of the store's match list (columns by position, as it names them) as a line.
MatchLine matchLineOf(const QVector<QVariant>& row)
{
    enum {
        Date,
        Home,
        Away,
        HomeGoal,
        AwayGoal,
        Forfeit,
        HomeName,
        AwayName,
        HowDecided,
        Sets,
        Id,
        HomeEt,
        AwayEt,
        HomePens,
        AwayPens,
        KnockoutStage
    };
    MatchLine m;
    m.id = Query::variantInteger(row.at(Id));
    m.date = Query::variantDate(row.at(Date));
    // Most days are stored without a time: only a longer text is read for one.
    if (Query::variantText(row.at(Date)).size() > 10) {
        const QTime time = Query::variantDateTime(row.at(Date)).time();
        if (time != QTime(0, 0))
            m.time = time;
    }
    m.homeId = Query::variantInteger(row.at(Home));
    m.awayId = Query::variantInteger(row.at(Away));
    m.home = Query::variantText(row.at(HomeName));
    m.away = Query::variantText(row.at(AwayName));
    m.stage = Query::variantText(row.value(KnockoutStage));
    // As the match list shows it: no score while either goal count is missing.
    const QVariant& homeGoals = row.at(HomeGoal);
    const QVariant& awayGoals = row.at(AwayGoal);
    if (!homeGoals.isNull() && !awayGoals.isNull()) {
        m.score = Query::variantText(homeGoals) + QStringLiteral(" : ") + Query::variantText(awayGoals);
        if (Query::variantBoolean(row.at(Forfeit)))
            m.score += QStringLiteral(" K");
        // "pp" or "sn" after overtime or a shootout; a match in regulation time has no mark.
        if (const QString decided = Query::variantText(row.at(HowDecided)); !decided.isEmpty())
            m.score += QLatin1Char(' ') + decided;
        // A knockout match after extra time, on penalties: "2 : 2 pp, 4 : 3 pk", as the bracket says.
        const auto pair = [&row](int a, int b) {
            return row.value(a).isNull() || row.value(b).isNull()
                       ? QString()
                       : Query::variantText(row.at(a)) + QStringLiteral(" : ") +
                             Query::variantText(row.at(b));
        };
        if (const QString et = pair(HomeEt, AwayEt); !et.isEmpty())
            m.score = et + QStringLiteral(" pp");
        if (const QString pens = pair(HomePens, AwayPens); !pens.isEmpty())
            m.score += QStringLiteral(", ") + pens + QStringLiteral(" pk");
        // Volleyball's set scores, where they are known: "3 : 1 (25:19, 21:25, 25:23, 25:15)".
        if (const QString sets = Query::variantText(row.value(Sets)); !sets.isEmpty())
            m.score += QStringLiteral(" (%1)").arg(sets);
    }
    return m;
}

// Reads match lines through one of the store's walks over them.
template <typename Walk> QList<MatchLine> readMatchLines(Walk walk)
{
    QList<MatchLine> lines;
    walk([&lines](QVector<QVariant>& row) { lines.append(matchLineOf(row)); });
    return lines;
}

} // namespace

QList<MatchLine> loadMatchLines(LeagueStore store, Scope scope)
{
    return readMatchLines([&](const LeagueStore::RowSink& row) { store.forEachMatchLine(scope, row); });
}

QList<MatchLine> loadMatchLinesOn(LeagueStore store, Scope scope, const QDate& date)
{
    if (!date.isValid())
        return matchesOn(loadMatchLines(store, scope), date);
    const QList<MatchLine> near =
        readMatchLines([&](const LeagueStore::RowSink& row) { store.forEachMatchLineOn(scope, date, row); });
    return matchesOn(near, date);
}

QDate defaultPublishDate(LeagueStore store, Scope scope, const QDate& today)
{
    const QDate latest = store.latestPlayedDay(scope);
    if (latest.isValid())
        return latest;
    const QDate first = store.firstMatchDay(scope);
    return first.isValid() ? first : today;
}

QDate latestResultDate(const QList<MatchLine>& matches)
{
    QDate latest;
    // Looks at the whole list, so its order does not matter. Matches without a score or a valid
    // date are passed over.
    for (const MatchLine& m : matches)
        if (!m.score.isEmpty() && m.date.isValid() && (!latest.isValid() || m.date > latest))
            latest = m.date;
    return latest;
}

QList<MatchLine> matchesOn(const QList<MatchLine>& matches, const QDate& date)
{
    QList<MatchLine> day;
    for (const MatchLine& m : matches)
        if (m.date == date)
            day.append(m);
    return day;
}

bool datesAreRounds(const QList<MatchLine>& matches)
{
    QHash<QDate, QSet<qint64>> playing;
    for (const MatchLine& m : matches) {
        if (!m.stage.isEmpty())
            continue;
        QSet<qint64>& teams = playing[m.date];
        if (teams.contains(m.homeId) || teams.contains(m.awayId) || m.homeId == m.awayId)
            return false;
        teams << m.homeId << m.awayId;
    }
    return true;
}

QString publishDate(const QDate& date)
{
    // Made once, on the first call. The language guards that first call across threads, which
    // matters because PdfInMaking writes its footer dates from a thread of its own.
    static const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
    return slovak.toString(date, QLocale::ShortFormat);
}

QString Publication::title() const
{
    return competition + QStringLiteral(" – ") + what;
}

Publication tablePublication(const Standings& table, TableView view, const QString& competition)
{
    Publication p;
    p.competition = competition;
    p.what = outputName(view == kHome   ? Output::TableHome
                        : view == kAway ? Output::TableAway
                                        : Output::TableOverall);
    for (const TableColumn& c : tableColumns(table.scoring)) {
        p.headers.append(c.heading);
        p.widths.append(c.paperWidth);
        p.centred.append(c.centred);
    }
    const QList<QStringList> rows = table.gridTexts(view);
    p.sections = {PublishSection{QString(), rows, {}}};
    p.notes = tieNotes(table, view);
    p.layout = Layout::Standings;
    p.plusMinus = table.scoring.PlusMinus;
    p.sport = table.scoring.sport;
    return p;
}

QStringList tieNotes(const Standings& table, TableView view)
{
    if (view != kOverall || !table.tie.applied)
        return {};
    return QStringList{tieHeading(table.rule, table.tie)} + table.tie.notes;
}

Publication resultsPublication(const QList<MatchLine>& matches, const QDate& date, const QString& competition)
{
    const QList<MatchLine> day = matchesOn(matches, date);
    if (day.isEmpty())
        throw AppError(
            QStringLiteral("Dňa %1 sa v súťaži %2 nehrá žiadny zápas.")
                .arg(date.isValid() ? publishDate(date) : QStringLiteral("(bez dátumu)"), competition));
    PublishSection s{publishDate(date), {}, {}};
    for (const MatchLine& m : day)
        s.rows.append(matchRow(m));
    return matchColumns(competition, outputName(Output::Results) + QLatin1Char(' ') + publishDate(date), {s});
}

namespace {

// A section a date, headed by its round when the dates are rounds; a knockout stage's day by the
// stage ("Play-off – 5. 12. 2026"), counting as no round.
QList<PublishSection> scheduleSections(const QList<MatchLine>& matches, bool rounds)
{
    QList<PublishSection> sections;
    int round = 0;
    for (int i = 0; i < matches.size(); ++i) {
        const MatchLine& m = matches.at(i);
        if (i == 0 || m.date != matches.at(i - 1).date || m.stage != matches.at(i - 1).stage) {
            const QString date = publishDate(m.date);
            if (!m.stage.isEmpty())
                sections.append(PublishSection{m.stage + QStringLiteral(" – ") + date, {}, {}});
            else
                sections.append(PublishSection{
                    rounds ? QStringLiteral("%1. kolo – %2").arg(++round).arg(date) : date, {}, {}});
        }
        sections.last().rows.append(matchRow(m));
    }
    return sections;
}

} // namespace

Publication schedulePublication(const QList<MatchLine>& matches, const QString& competition)
{
    return matchColumns(competition, outputName(Output::Schedule),
                        scheduleSections(matches, datesAreRounds(matches)));
}

std::optional<Publication> scheduleOpening(LeagueStore store, Scope scope, const QString& competition,
                                           int rows)
{
    QList<MatchLine> first = readMatchLines(
        [&](const LeagueStore::RowSink& row) { store.forEachMatchLine(scope, row, rows + 1); });
    if (first.size() <= rows)
        return std::nullopt; // that is every match
    // The last day read may go on beyond what was read: only whole days are kept.
    const QDate cut = first.constLast().date;
    while (!first.isEmpty() && first.constLast().date == cut)
        first.removeLast();
    if (first.isEmpty())
        return std::nullopt;
    // Whether the dates are rounds is a question about every match: these are headed as if
    // what was read were all, which it is unless a team plays twice on a later day.
    return schedulePublication(first, competition);
}

ScheduleReading::ScheduleReading(Connection& connection, Scope scope, QString competition)
    : m_query(std::make_unique<Query>(connection)), m_competition(std::move(competition))
{
    LeagueStore::prepareMatchLines(*m_query, scope);
}

// Defined here and not in the header, because unique_ptr needs the complete Query type to delete
// it.
ScheduleReading::~ScheduleReading() = default;

bool ScheduleReading::read(int rows)
{
    // The statement runs with the first read, not before: on a server that is when the rows
    // come, all at once.
    if (!m_started) {
        m_query->openStream();
        m_started = true;
    }
    // The lines pile up in m_lines in the statement's order, so a day split between two reads
    // still ends up in one section.
    return m_query->readRows(rows, [this](QVector<QVariant>& row) { m_lines.append(matchLineOf(row)); });
}

Publication ScheduleReading::publication() const
{
    return schedulePublication(m_lines, m_competition);
}
