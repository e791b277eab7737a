#include "core/publish/Outputs.h"

#include "core/publish/FragmentCells.h"
#include "core/publish/StatsOutputs.h"
#include "core/store/Database.h"
#include "core/table/HtmlFragment.h"
#include "core/table/TableColumns.h"
#include "core/util/Error.h"

#include <QHash>
#include <QLocale>
#include <QSet>

// The look of the table's fragment, so that every output pastes into the same page style.
const QString kTableLine =
    QStringLiteral(R"(<table border="1" cellpadding="2" cellspacing="1" style="border-collapse: )"
                   R"(collapse; border-color:#000000;" width="556" height="37">)");

QString rowColour(int i)
{
    // Row 1 white, then alternating with light grey, as in the grid.
    return i % 2 == 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#D7D7D7");
}

QString headerCell(int width, const QString& text)
{
    return QStringLiteral(
               R"(<td width="%1" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" )"
               R"(size="1">%2</font></b></td>)")
        .arg(width)
        .arg(htmlCellText(text));
}

QString spanningHeaderCell(int columns, const QString& text)
{
    return QStringLiteral(R"(<td colspan="%1" height="2" align="center" bgcolor="#FFB871"><b><font )"
                          R"(face="Verdana" size="1">%2</font></b></td>)")
        .arg(columns)
        .arg(htmlCellText(text));
}

namespace {

QString dataCellOpening(int width, bool centred, const QString& colour)
{
    return QStringLiteral(R"(<td width="%1" height="3"%2 bgcolor="%3"><font face="Verdana" size="1">)")
        .arg(width)
        .arg(centred ? QStringLiteral(R"( align="center")") : QString())
        .arg(colour);
}

QString dataCellWith(const QString& opening, const QString& text)
{
    const QString escaped = htmlCellText(text);
    const QLatin1String closing("</font></td>");
    QString cell;
    cell.reserve(opening.size() + escaped.size() + closing.size());
    cell.append(opening).append(escaped).append(closing);
    return cell;
}

} // namespace

QString dataCell(int width, bool centred, const QString& colour, const QString& text)
{
    return dataCellWith(dataCellOpening(width, centred, colour), text);
}

namespace {

const int kMatchWidths[] = {250, 250, 56};

// Home, away, score: one header row, then each section with its heading row and its matches.
QStringList matchFragment(const QList<PublishSection>& sections)
{
    qsizetype rows = 0;
    for (const PublishSection& s : sections)
        rows += s.rows.size();
    QStringList lines;
    lines.reserve(6 + 3 * sections.size() + 5 * rows);
    lines << kTableLine << QStringLiteral("<tr>");
    const QStringList heads{QStringLiteral("Domáci"), QStringLiteral("Hostia"), QStringLiteral("Skóre")};
    for (int c = 0; c < 3; ++c)
        lines.append(headerCell(kMatchWidths[c], heads.at(c)));
    lines.append(QStringLiteral("</tr>"));
    // Each cell's opening depends only on its column and its row's colour: made once each.
    QString openings[2][3];
    for (int odd = 0; odd < 2; ++odd)
        for (int c = 0; c < 3; ++c)
            openings[odd][c] = dataCellOpening(kMatchWidths[c], c == 2, rowColour(odd));
    const QString rowStart = QStringLiteral("<tr>");
    const QString rowEnd = QStringLiteral("</tr>");
    for (const PublishSection& s : sections) {
        lines << rowStart << spanningHeaderCell(3, s.heading) << rowEnd;
        for (int i = 0; i < s.rows.size(); ++i) {
            const QString(&opening)[3] = openings[(i + 1) % 2];
            const QStringList& row = s.rows.at(i);
            lines.append(rowStart);
            for (int c = 0; c < 3; ++c)
                lines.append(dataCellWith(opening[c], row.value(c)));
            lines.append(rowEnd);
        }
    }
    lines.append(QStringLiteral("</table>"));
    return lines;
}

// Home, away, score on paper; without the fragment, which only a whole output has.
Publication matchColumns(const QString& competition, const QString& what, QList<PublishSection> sections)
{
    Publication p;
    p.competition = competition;
    p.what = what;
    p.headers = {QStringLiteral("DOMÁCI"), QStringLiteral("HOSTIA"), QStringLiteral("SKÓRE")};
    p.centred = {false, false, true};
    p.widths = {40, 40, 20};
    p.sections = std::move(sections);
    return p;
}

Publication matchPublication(const QString& competition, const QString& what, QList<PublishSection> sections)
{
    Publication p = matchColumns(competition, what, std::move(sections));
    addMatchFragment(p);
    return p;
}

QStringList matchRow(const MatchLine& m)
{
    return {m.home, m.away, m.score};
}

} // namespace

QString outputName(Output what)
{
    switch (what) {
    case Output::TableOverall:
        return QStringLiteral("Tabuľka – celkom");
    case Output::TableHome:
        return QStringLiteral("Tabuľka – doma");
    case Output::TableAway:
        return QStringLiteral("Tabuľka – vonku");
    case Output::Results:
        return QStringLiteral("Výsledky dňa");
    case Output::Schedule:
        return QStringLiteral("Rozpis súťaže");
    case Output::FormTable:
        return QStringLiteral("Tabuľka s formou");
    case Output::CrossTable:
        return QStringLiteral("Krížová tabuľka");
    case Output::TeamCard:
        return QStringLiteral("Karta mužstva");
    case Output::PositionsChart:
        return QStringLiteral("Graf poradia po kolách");
    case Output::PointsChart:
        return QStringLiteral("Graf bodov po kolách");
    }
    return {};
}

namespace {

// A row of the store's match list (columns by position, as it names them) as a line.
MatchLine matchLineOf(const QVector<QVariant>& row)
{
    enum { Date, Home, Away, HomeGoal, AwayGoal, Forfeit, HomeName, AwayName };
    MatchLine m;
    m.date = Query::variantDate(row.at(Date));
    m.homeId = Query::variantInteger(row.at(Home));
    m.awayId = Query::variantInteger(row.at(Away));
    m.home = Query::variantText(row.at(HomeName));
    m.away = Query::variantText(row.at(AwayName));
    // As the match list shows it: no score while either goal count is missing.
    const QVariant& homeGoals = row.at(HomeGoal);
    const QVariant& awayGoals = row.at(AwayGoal);
    if (!homeGoals.isNull() && !awayGoals.isNull()) {
        m.score = Query::variantText(homeGoals) + QStringLiteral(" : ") + Query::variantText(awayGoals);
        if (Query::variantBoolean(row.at(Forfeit)))
            m.score += QStringLiteral(" K");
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
        QSet<qint64>& teams = playing[m.date];
        if (teams.contains(m.homeId) || teams.contains(m.awayId) || m.homeId == m.awayId)
            return false;
        teams << m.homeId << m.awayId;
    }
    return true;
}

QString publishDate(const QDate& date)
{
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
    p.fragment = tableFragment(rows, table.scoring.PlusMinus, p.notes);
    return p;
}

QStringList tieNotes(const Standings& table, TableView view)
{
    if (view != kOverall || !table.tie.applied)
        return {};
    return QStringList{tieHeading(table.rule, table.tie)} + table.tie.notes;
}

QStringList tableFragment(const QList<QStringList>& rows, bool plusMinus, const QStringList& notes)
{
    QStringList lines = htmlFragment(rows, plusMinus);
    if (!notes.isEmpty()) {
        QStringList escaped;
        for (const QString& n : notes)
            escaped.append(htmlCellText(n));
        lines.append(QStringLiteral(R"(<p><font face="Verdana" size="1">%1</font></p>)")
                         .arg(escaped.join(QStringLiteral("<br>"))));
    }
    return lines;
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
    return matchPublication(competition, outputName(Output::Results) + QLatin1Char(' ') + publishDate(date),
                            {s});
}

namespace {

// A section a date, headed by its round when the dates are rounds.
QList<PublishSection> scheduleSections(const QList<MatchLine>& matches, bool rounds)
{
    QList<PublishSection> sections;
    for (int i = 0; i < matches.size(); ++i) {
        const MatchLine& m = matches.at(i);
        if (i == 0 || m.date != matches.at(i - 1).date) {
            const QString date = publishDate(m.date);
            const int round = int(sections.size()) + 1;
            sections.append(
                PublishSection{rounds ? QStringLiteral("%1. kolo – %2").arg(round).arg(date) : date, {}, {}});
        }
        sections.last().rows.append(matchRow(m));
    }
    return sections;
}

// The fixture list of these matches without its fragment.
Publication scheduleColumns(const QList<MatchLine>& matches, const QString& competition)
{
    return matchColumns(competition, outputName(Output::Schedule),
                        scheduleSections(matches, datesAreRounds(matches)));
}

} // namespace

Publication schedulePublication(const QList<MatchLine>& matches, const QString& competition)
{
    Publication p = scheduleColumns(matches, competition);
    addMatchFragment(p);
    return p;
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
    return scheduleColumns(first, competition);
}

ScheduleReading::ScheduleReading(Connection& connection, Scope scope, QString competition)
    : m_query(std::make_unique<Query>(connection)), m_competition(std::move(competition))
{
    LeagueStore::prepareMatchLines(*m_query, scope);
}

ScheduleReading::~ScheduleReading() = default;

bool ScheduleReading::read(int rows)
{
    // The statement runs with the first read, not before: on a server that is when the rows
    // come, all at once.
    if (!m_started) {
        m_query->openStream();
        m_started = true;
    }
    return m_query->readRows(rows, [this](QVector<QVariant>& row) { m_lines.append(matchLineOf(row)); });
}

Publication ScheduleReading::publication() const
{
    return scheduleColumns(m_lines, m_competition);
}

void addMatchFragment(Publication& publication)
{
    publication.fragment = matchFragment(publication.sections);
}

Publication loadPublication(const LeagueStore& store, Scope scope, const QString& competition, Output what,
                            const QDate& date, const Scoring& scoring, const TieRule* rule, qint64 team)
{
    switch (what) {
    case Output::TableOverall:
    case Output::TableHome:
    case Output::TableAway: {
        const TableView view = what == Output::TableHome   ? kHome
                               : what == Output::TableAway ? kAway
                                                           : kOverall;
        const Standings table = openedTable(store, scope, scoring, view, rule);
        return tablePublication(table, view, competition);
    }
    case Output::Results:
        return resultsPublication(loadMatchLinesOn(store, scope, date), date, competition);
    case Output::Schedule:
        return schedulePublication(loadMatchLines(store, scope), competition);
    case Output::FormTable:
    case Output::CrossTable:
    case Output::TeamCard:
    case Output::PositionsChart:
    case Output::PointsChart:
        return statsPublication(store, scope, competition, what, scoring, team, rule);
    }
    throw AppError(QStringLiteral("Neznámy výstup"));
}

QStringList standalonePage(const QString& title, const QStringList& fragment)
{
    const QString t = htmlCellText(title);
    QStringList page{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral(R"(<html lang="sk">)"),
        QStringLiteral("<head>"),
        QStringLiteral(R"(<meta charset="utf-8">)"),
        QStringLiteral(R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"),
        QStringLiteral("<title>%1</title>").arg(t),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral(R"(<h1 style="font-family: Verdana, sans-serif; font-size: 16px;">%1</h1>)").arg(t)};
    page << fragment << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}
