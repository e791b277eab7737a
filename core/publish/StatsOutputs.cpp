#include "core/publish/StatsOutputs.h"

#include "core/publish/FragmentCells.h"
#include "core/table/HtmlFragment.h"
#include "core/table/TableColumns.h"
#include "core/util/Error.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

QString formCell(const QString& colour, const QString& form)
{
    QString marks;
    for (QChar m : form)
        marks += QStringLiteral(R"(<span style="background-color:%1;color:#FFFFFF;">&nbsp;%2&nbsp;</span> )")
                     .arg(formColour(m).name(), m);
    return QStringLiteral(R"(<td width="90" height="3" align="center" bgcolor="%1"><b><font face="Verdana" )"
                          R"(size="1">%2</font></b></td>)")
        .arg(colour, marks.trimmed());
}

// A line of a team's record, its cells those of the record's columns in a table row.
QStringList recordRow(const QString& what, const TeamRecord& r, const TableColumns& columns)
{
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

// A fragment table for one block of rows with its own heading and headers.
void appendBlock(QStringList& lines, const QString& heading, const QStringList& headers,
                 const QList<int>& widths, const QList<QStringList>& rows)
{
    lines << kTableLine << QStringLiteral("<tr>") << spanningHeaderCell(int(headers.size()), heading)
          << QStringLiteral("</tr>") << QStringLiteral("<tr>");
    for (int c = 0; c < headers.size(); ++c)
        lines.append(headerCell(widths.value(c), headers.at(c)));
    lines.append(QStringLiteral("</tr>"));
    for (int i = 0; i < rows.size(); ++i) {
        lines.append(QStringLiteral("<tr>"));
        for (int c = 0; c < headers.size(); ++c)
            lines.append(dataCell(widths.value(c), c > 0, rowColour(i + 1), rows.at(i).value(c)));
        lines.append(QStringLiteral("</tr>"));
    }
    lines.append(QStringLiteral("</table>"));
}

QString chartImageLine(const ChartData& chart)
{
    const QByteArray png = chartFile(chart, QStringLiteral("png"), QSize(900, 560));
    return QStringLiteral(R"(<img src="data:image/png;base64,%1" width="900" height="560" alt="%2">)")
        .arg(QString::fromLatin1(png.toBase64()), htmlCellText(chart.title));
}

} // namespace

QColor formColour(QChar mark)
{
    if (mark == QLatin1Char('V'))
        return QColor(0x2E, 0x9E, 0x3E);
    if (mark == QLatin1Char('P'))
        return QColor(0xD0, 0x30, 0x30);
    return QColor(0x8C, 0x8C, 0x8C);
}

Publication formTablePublication(const Standings& table, const QHash<qint64, QString>& form,
                                 const QString& competition)
{
    Publication p = tablePublication(table, kOverall, competition);
    p.what = outputName(Output::FormTable);
    p.headers.append(QStringLiteral("FORMA"));
    p.widths.append(16);
    p.centred.append(true);
    p.markColumn = int(p.headers.size()) - 1;
    QList<QStringList>& rows = p.sections.first().rows;
    for (int i = 0; i < rows.size(); ++i)
        rows[i].append(form.value(table.muzstva.at(i).id_muzstvo));
    // The table's own fragment, with the form cell closing the header row and every team's row.
    int row = -1;
    for (int l = 0; l < p.fragment.size(); ++l) {
        if (p.fragment.at(l) != QLatin1String("</tr>"))
            continue;
        const QString cell = row < 0
                                 ? headerCell(90, QStringLiteral("Forma"))
                                 : formCell(rowColour(row + 1), form.value(table.muzstva.at(row).id_muzstvo));
        p.fragment.insert(l, cell);
        ++l;
        ++row;
    }
    return p;
}

Publication crossTablePublication(const CrossTable& t, const QString& competition)
{
    Publication p;
    p.competition = competition;
    p.what = outputName(Output::CrossTable);
    const int n = int(t.teams.size());
    p.headers = {QString(), QStringLiteral("DOMÁCI \\ HOSTIA")};
    p.widths = {3, 22};
    p.centred = {true, false};
    for (int c = 0; c < n; ++c) {
        p.headers.append(QString::number(c + 1));
        p.widths.append(6);
        p.centred.append(true);
    }
    PublishSection s;
    QStringList lines{kTableLine, QStringLiteral("<tr>"),
                      headerCell(180, QStringLiteral("Domáci \\ Hostia"))};
    for (int c = 0; c < n; ++c)
        lines.append(headerCell(40, QString::number(c + 1)));
    lines.append(QStringLiteral("</tr>"));
    for (int h = 0; h < n; ++h) {
        QStringList row{QString::number(h + 1), t.names.at(h)};
        lines << QStringLiteral("<tr>")
              << dataCell(180, false, rowColour(h + 1),
                          QString::number(h + 1) + QStringLiteral(". ") + t.names.at(h));
        for (int a = 0; a < n; ++a) {
            const QString text =
                h == a ? QStringLiteral("×") : t.cells.at(h).at(a).join(QStringLiteral(", "));
            row.append(text);
            lines.append(dataCell(40, true, h == a ? QStringLiteral("#A0A0A0") : rowColour(h + 1), text));
        }
        lines.append(QStringLiteral("</tr>"));
        s.rows.append(row);
    }
    lines.append(QStringLiteral("</table>"));
    p.sections = {s};
    p.fragment = lines;
    return p;
}

Publication teamCardPublication(const TeamCard& card, const ChartData& position, const QString& competition)
{
    Publication p;
    p.competition = competition;
    p.what = outputName(Output::TeamCard) + QStringLiteral(" – ") + card.name;
    // A record counts no "+/-" points, so the scoring's choice of them does not matter here.
    const TableColumns columns = recordColumns(tableColumns(Scoring{}));
    QStringList recordHeads{QString()};
    QStringList recordFragmentHeads{QString()};
    p.widths = {16};
    QList<int> fragmentWidths{90};
    p.centred = {false};
    PublishSection records{QStringLiteral("Bilancia"),
                           {recordRow(QStringLiteral("Doma"), card.home, columns),
                            recordRow(QStringLiteral("Vonku"), card.away, columns),
                            recordRow(QStringLiteral("Spolu"), card.all, columns)},
                           {}};
    QStringList deduction{QStringLiteral("Odpočet bodov")};
    for (const TableColumn& c : columns) {
        recordHeads.append(c.heading);
        recordFragmentHeads.append(c.fragmentHeading);
        p.widths.append(c.recordPaperWidth);
        fragmentWidths.append(c.fragmentWidth);
        p.centred.append(true);
        deduction.append(c.kind == TableColumnKind::Points ? QString::number(-card.deduction) : QString());
    }
    p.headers = recordHeads;
    records.headers = recordHeads;
    if (card.deduction != 0)
        records.rows.append(deduction);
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
        {QStringLiteral("ČO"), QStringLiteral("HODNOTA")}};
    PublishSection against{QStringLiteral("Výsledky so súpermi"),
                           {},
                           {QStringLiteral("SÚPER"), QStringLiteral("DOMA"), QStringLiteral("VONKU")}};
    for (const TeamCard::Opponent& o : card.opponents)
        against.rows.append({o.name, o.home.join(QStringLiteral(", ")), o.away.join(QStringLiteral(", "))});
    p.sections = {records, runs, against};

    QStringList lines;
    appendBlock(lines, records.heading, recordFragmentHeads, fragmentWidths, records.rows);
    lines.append(QStringLiteral("<br>"));
    appendBlock(lines, runs.heading, {QStringLiteral("Čo"), QStringLiteral("Hodnota")}, {200, 300},
                runs.rows);
    lines.append(QStringLiteral("<br>"));
    appendBlock(lines, against.heading,
                {QStringLiteral("Súper"), QStringLiteral("Doma"), QStringLiteral("Vonku")}, {250, 120, 120},
                against.rows);
    if (!position.lines.isEmpty()) {
        lines.append(QStringLiteral("<br>"));
        lines.append(chartImageLine(position));
    }
    p.fragment = lines;
    if (!position.lines.isEmpty())
        p.chart = position;
    return p;
}

Publication chartPublication(const ChartData& chart, const QString& what, const QString& competition)
{
    Publication p;
    p.competition = competition;
    p.what = what;
    p.chart = chart;
    p.fragment = {chartImageLine(chart)};
    return p;
}

SeasonData loadSeasonData(LeagueStore store, Scope scope, const Scoring& scoring, const TieRule* rule)
{
    SeasonData d;
    d.members.scoring = scoring;
    d.members.setMembers(store.members(scope));
    d.members.rule = rule ? *rule : loadTieRule(store, scope);
    d.matches = seasonMatches(store.matches(scope));
    d.table = d.members;
    d.table.vycisti();
    for (const PlayedMatch& m : d.matches)
        if (m.played)
            d.table.applyMatch(m.home, m.away, m.result(), kOverall);
    orderTable(d.table, d.matches, QDate());
    d.progress = seasonProgress(d.members, d.matches);
    // Rounds as the fixture list counts them: from every match, played or not.
    d.rounds = datesAreRounds(loadMatchLines(store, scope));
    return d;
}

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
        int index = -1;
        for (int i = 0; i < d.progress.teams.size(); ++i)
            if (d.progress.teams.at(i).id_muzstvo == team)
                index = i;
        ChartData chart;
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
