/*
 * Turns a season's matches into the form table, the cross table, the team card and the charts of
 * positions and points, each as a Publication. statsPublication is the entry: loadSeasonData reads
 * the store, seasonData computes the standings and the day-by-day progress from it, and a builder
 * for the wanted output lays the result out. The builders work only on what they are given and
 * never touch the store. In a Publication the headers, widths, alignments and row cells are
 * parallel lists, so a new column has to be added to all of them.
 */
#include "core/publish/StatsOutputs.h"

#include "core/table/TableColumns.h"
#include "core/util/Error.h"

namespace {

// A line of a team's record, its cells those of the record's columns in a table row.
QStringList recordRow(const QString& what, const TeamRecord& r, const TableColumns& columns)
{
    // The columns can only read a team of a table, so the record is copied into a temporary one.
    // Only these five values are filled in; a column that reads another field would show that
    // field's initial value.
    Tmuzstva row;
    row.zapasy = r.played;
    row.vysledky = r.results;
    row.strelene = int(r.scored);
    row.obdrzane = int(r.conceded);
    row.body = r.points;
    QStringList cells{what};
    for (const TableColumn& c : columns)
        cells.append(c.text(row, kOverall, QString()));
    return cells;
}

// The match as seen by the card's team: if team 7 plays at home to team 9, the name is that of 9,
// followed by "doma". An opponent missing from `names` gives an empty name, and no match at all
// gives a dash.
QString matchText(const TeamCard& card, const std::optional<PlayedMatch>& m,
                  const QHash<qint64, QString>& names)
{
    if (!m)
        return QStringLiteral("–");
    const bool home = m->home == card.team;
    return QStringLiteral("%1 (%2, %3) %4")
        .arg(scoreText(*m), names.value(home ? m->away : m->home),
             home ? QStringLiteral("doma") : QStringLiteral("vonku"), publishDate(m->date));
}

} // namespace

// A space decides how the form is read: "VP PP V" gives three marks, while "VRP" without one is
// cut into its single letters.
QStringList formMarks(const QString& form)
{
    if (form.contains(QLatin1Char(' ')))
        return form.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList marks;
    for (QChar m : form)
        marks.append(QString(m));
    return marks;
}

// The first letter alone decides, so VP is green like V and PP red like P; everything else, an
// empty mark included, is grey.
QColor formColour(const QString& mark)
{
    if (mark.startsWith(QLatin1Char('V')))
        return QColor(0x2E, 0x9E, 0x3E);
    if (mark.startsWith(QLatin1Char('P')))
        return QColor(0xD0, 0x30, 0x30);
    return QColor(0x8C, 0x8C, 0x8C);
}

Publication formTablePublication(const Standings& table, const QHash<qint64, QString>& form,
                                 const QString& competition)
{
    Publication p = tablePublication(table, kOverall, competition);
    p.what = outputName(Output::FormTable);
    p.headers.append(QStringLiteral("FORMA"));
    // Marks of two letters (VP, PP) want room for five of them on a line, which the team's
    // column gives up.
    const bool longMarks = playsOn(table.scoring.sport);
    // The 10 added here (26 against 16) are the 10 taken from column 1 below, so the table's total
    // width stays the same.
    p.widths.append(longMarks ? 26 : 16);
    if (longMarks)
        p.widths[1] -= 10;
    p.centred.append(true);
    // Read after the form's header was appended, so it is the index of that last column.
    p.markColumn = int(p.headers.size()) - 1;
    p.screen = {{QStringLiteral("Forma")}, {90}};
    QList<QStringList>& rows = p.sections.first().rows;
    // Rows and teams are matched by position: row i must be team i of `table`. A team without form
    // gets an empty cell.
    for (int i = 0; i < rows.size(); ++i)
        rows[i].append(form.value(table.muzstva.at(i).id_muzstvo));
    return p;
}

// Rows are the home teams and columns the away teams, both in the order of `t.teams`. Two teams
// give four paper columns (position, name, 1, 2) but three on a screen.
Publication crossTablePublication(const CrossTable& t, const QString& competition)
{
    Publication p;
    p.competition = competition;
    p.what = outputName(Output::CrossTable);
    p.layout = Layout::CrossTable;
    const int n = int(t.teams.size());
    p.headers = {QString(), QStringLiteral("DOMÁCI \\ HOSTIA")};
    p.widths = {3, 22};
    p.centred = {true, false};
    // On a screen the position and the name share the first column.
    p.screen = {{QStringLiteral("Domáci \\ Hostia")}, {180}};
    for (int c = 0; c < n; ++c) {
        p.headers.append(QString::number(c + 1));
        p.widths.append(6);
        p.centred.append(true);
        p.screen.headers.append(QString::number(c + 1));
        p.screen.widths.append(40);
    }
    PublishSection s;
    for (int h = 0; h < n; ++h) {
        QStringList row{QString::number(h + 1), t.names.at(h)};
        // The diagonal is crossed out; when a pair met more than once at the same ground, the
        // results share a cell, separated by commas.
        for (int a = 0; a < n; ++a)
            row.append(h == a ? QStringLiteral("×") : t.cells.at(h).at(a).join(QStringLiteral(", ")));
        s.rows.append(row);
    }
    p.sections = {s};
    return p;
}

Publication teamCardPublication(const TeamCard& card, const ChartData& position, const QString& competition)
{
    Publication p;
    p.competition = competition;
    p.what = outputName(Output::TeamCard) + QStringLiteral(" – ") + card.name;
    p.layout = Layout::Blocks;
    // The competition's sport gives the columns; a record counts no "+/-" points.
    const TableColumns columns = recordColumns(tableColumns(card.scoring));
    QStringList recordHeads{QString()};
    ScreenColumns recordScreen{{QString()}, {90}};
    p.widths = {16};
    p.centred = {false};
    PublishSection records{QStringLiteral("Bilancia"),
                           {recordRow(QStringLiteral("Doma"), card.home, columns),
                            recordRow(QStringLiteral("Vonku"), card.away, columns),
                            recordRow(QStringLiteral("Spolu"), card.all, columns)},
                           {}};
    // Built in the same loop as the headings, so it has a cell for each column: a deduction of 3
    // puts "-3" under the points and leaves the others empty. It joins the section only when
    // something was deducted.
    QStringList deduction{QStringLiteral("Odpočet bodov")};
    for (const TableColumn& c : columns) {
        recordHeads.append(c.heading);
        recordScreen.headers.append(c.fragmentHeading);
        recordScreen.widths.append(c.fragmentWidth);
        p.widths.append(c.recordPaperWidth);
        p.centred.append(true);
        deduction.append(c.kind == TableColumnKind::Points ? QString::number(-card.deduction) : QString());
    }
    p.headers = recordHeads;
    records.headers = recordHeads;
    records.screen = recordScreen;
    if (card.deduction != 0)
        records.rows.append(deduction);
    // matchText needs the opponents' names by id, so this has to be filled before the runs section
    // is built.
    QHash<qint64, QString> names;
    for (const TeamCard::Opponent& o : card.opponents)
        names.insert(o.team, o.name);
    const QStringList pairHeads{QString(), QString()};
    PublishSection runs{
        QStringLiteral("Série a najvyššie výsledky"),
        {{QStringLiteral("Najdlhšia séria výhier"), QString::number(card.longestWins)},
         {QStringLiteral("Najdlhšia séria bez prehry"), QString::number(card.longestUnbeaten)},
         {QStringLiteral("Najvyššia výhra"), matchText(card, card.biggestWin, names)},
         {QStringLiteral("Najvyššia prehra"), matchText(card, card.biggestDefeat, names)}},
        {QStringLiteral("ČO"), QStringLiteral("HODNOTA")},
        {{QStringLiteral("Čo"), QStringLiteral("Hodnota")}, {200, 300}}};
    PublishSection against{
        QStringLiteral("Výsledky so súpermi"),
        {},
        {QStringLiteral("SÚPER"), QStringLiteral("DOMA"), QStringLiteral("VONKU")},
        {{QStringLiteral("Súper"), QStringLiteral("Doma"), QStringLiteral("Vonku")}, {250, 120, 120}}};
    for (const TeamCard::Opponent& o : card.opponents)
        against.rows.append({o.name, o.home.join(QStringLiteral(", ")), o.away.join(QStringLiteral(", "))});
    p.sections = {records, runs, against};
    // Without lines the publication keeps its initial chart.
    if (!position.lines.isEmpty())
        p.chart = position;
    return p;
}

Publication chartPublication(const ChartData& chart, const QString& what, const QString& competition)
{
    Publication p;
    p.competition = competition;
    p.what = what;
    p.layout = Layout::Chart;
    p.chart = chart;
    return p;
}

// `rule` may be null, in which case the tie rule stored for the scope is used; a given one
// replaces it for this calculation only.
SeasonData loadSeasonData(LeagueStore store, Scope scope, const Scoring& scoring, const TieRule* rule)
{
    return seasonData(store.members(scope), rule ? *rule : loadTieRule(store, scope), scoring,
                      store.matches(scope), loadMatchLines(store, scope));
}

SeasonData seasonData(const QList<MemberRecord>& members, const TieRule& rule, const Scoring& scoring,
                      const QList<MatchRecord>& matches, const QList<MatchLine>& lines)
{
    SeasonData d;
    d.members.scoring = scoring;
    d.members.setMembers(members);
    d.members.rule = rule;
    d.matches = seasonMatches(matches);
    // The table starts as a copy, so it takes over the scoring, members and rule set above, while
    // `d.members` stays free of match results for seasonProgress below.
    d.table = d.members;
    d.table.vycisti();
    // Unplayed matches stay in `d.matches` but add nothing to the table.
    for (const PlayedMatch& m : d.matches)
        if (m.played)
            d.table.applyMatch(m.home, m.away, m.result(), kOverall);
    // Must follow the loop, as the order depends on the results counted there.
    orderTable(d.table, d.matches, QDate());
    d.progress = seasonProgress(d.members, d.matches);
    // Rounds as the fixture list counts them: from every match, played or not.
    d.rounds = datesAreRounds(lines);
    return d;
}

// `team` matters only for the team card. Throws AppError for a chart of a season with no day
// played and for an output not handled here.
Publication statsPublication(LeagueStore store, Scope scope, const QString& competition, Output what,
                             const Scoring& scoring, qint64 team, const TieRule* rule)
{
    const SeasonData d = loadSeasonData(std::move(store), scope, scoring, rule);
    switch (what) {
    case Output::FormTable:
        return formTablePublication(d.table, teamForm(d.matches), competition);
    case Output::CrossTable:
        return crossTablePublication(crossTable(d.table, d.matches), competition);
    case Output::TeamCard: {
        const TeamCard card = teamCard(d.table, d.matches, team);
        // The index is looked up in the progress's own list of teams, as that is what
        // progressChart is given; it stays -1 when the team isn't there.
        int index = -1;
        for (int i = 0; i < d.progress.teams.size(); ++i)
            if (d.progress.teams.at(i).id_muzstvo == team)
                index = i;
        ChartData chart;
        // Before the first day played the card is still made, just without a chart, whereas the
        // chart outputs below have nothing else to show and throw.
        if (!d.progress.days.isEmpty())
            chart = progressChart(d.progress, ChartKind::Positions, d.rounds, index);
        return teamCardPublication(card, chart, competition);
    }
    case Output::PositionsChart:
    case Output::PointsChart:
        if (d.progress.days.isEmpty())
            throw AppError(QStringLiteral("V súťaži %1 sa ešte nehral žiadny zápas.").arg(competition));
        return chartPublication(
            progressChart(d.progress,
                          what == Output::PositionsChart ? ChartKind::Positions : ChartKind::Points,
                          d.rounds),
            outputName(what), competition);
    default:
        break;
    }
    throw AppError(QStringLiteral("Neznámy výstup"));
}
