/*
 * Turns a bracket into table-only HTML. Both public functions go through fragmentLines, which
 * gathers the groups, the rounds and the placement matches, in that order, in one list of lines;
 * bracketFragment joins that list, bracketPage first has standalonePage wrap it. The append
 * functions add lines to the list, while sideRow, tieTable and groupTable return markup to be
 * nested in a cell. Names, scores and results pass through htmlCellText exactly once, just before
 * they enter the markup.
 */
#include "core/publish/BracketRenderer.h"

#include "core/publish/BracketTexts.h"
#include "core/publish/PageRenderer.h"
#include "core/table/HtmlFragment.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace {

// Repeated inline on the outer tables, as there is no style sheet to hold it. It lands inside a
// double-quoted attribute, so it must hold no double quote itself.
const QString kTieFont = QStringLiteral("font-family: Verdana, sans-serif; font-size: 11px;");
const QString kWinnerColour = QStringLiteral("#DFF0D8");

// One side as a row of one cell, or of two when the aggregate splits into two scores. tieTable
// makes the same test to know how many columns its last row has to span.
QString sideRow(const BracketTie& tie, int side)
{
    const bool won = sideGoesThrough(tie, side);
    const QString& name = side == 1 ? tie.first : tie.second;
    const QString text = name.isEmpty() ? QStringLiteral(R"(<i style="color: #555555;">%1</i>)")
                                              .arg(htmlCellText(missingSideText(tie, side)))
                                        : htmlCellText(name);
    const QString fill = won ? QStringLiteral(R"( bgcolor="%1")").arg(kWinnerColour) : QString();
    // Both values go in by a single arg() call, so a team name that happens to contain "%2" stays
    // as typed; chained calls would substitute inside it.
    QString row =
        QStringLiteral(R"(<tr><td%1>%2</td>)").arg(fill, won ? QStringLiteral("<b>%1</b>").arg(text) : text);
    // With "3 : 2" the first side's row gets 3 and the second's 2. Any other text adds no cell
    // here and shows among the tie's results instead.
    if (const auto both = aggregateSides(tie.aggregate)) {
        const QString score = htmlCellText(side == 1 ? both->first : both->second);
        row += QStringLiteral(R"(<td%1 align="right" width="24">%2</td>)")
                   .arg(fill, won ? QStringLiteral("<b>%1</b>").arg(score) : score);
    }
    return row + QStringLiteral("</tr>");
}

// A tie's own small table: both sides, then its label and results.
QString tieTable(const BracketTie& tie)
{
    const bool scores = aggregateSides(tie.aggregate).has_value();
    QString html = QStringLiteral(R"(<table border="1" cellspacing="0" cellpadding="3" width="100%" )"
                                  R"(style="border-collapse: collapse; border-color: #808080; %1">)")
                       .arg(kTieFont);
    html += sideRow(tie, 1) + sideRow(tie, 2);
    QStringList small;
    if (!tie.label.isEmpty())
        small.append(htmlCellText(tie.label));
    // The matches' results form one entry of the small line, joined by commas, so that the wider
    // gap stands only between them and the label.
    QStringList results;
    for (const QString& r : tieResults(tie))
        results.append(htmlCellText(r));
    if (!results.isEmpty())
        small.append(results.join(QStringLiteral(", ")));
    // The last row is left out when there is neither a label nor a result. The separator is
    // markup, hence joined in after the escaping.
    if (!small.isEmpty())
        html += QStringLiteral(R"(<tr><td%1 style="font-size: 9px; color: #555555;">%2</td></tr>)")
                    .arg(scores ? QStringLiteral(R"( colspan="2")") : QString(),
                         small.join(QStringLiteral(" &nbsp; ")));
    return html + QStringLiteral("</table>");
}

// The rounds as columns of one table: a tie of the first round takes a row, a later tie the
// rows of the two it follows from, so that it stands between them.
void appendRounds(QStringList& lines, const QList<BracketRound>& rounds)
{
    // Per column, the first row and the number of rows of each tie.
    QList<QList<std::pair<int, int>>> spans;
    int rows = 0;
    for (int c = 0; c < rounds.size(); ++c) {
        QList<std::pair<int, int>> here;
        // First row of this column not yet taken. Ties are placed downwards from it, so their
        // spans stay in order, never overlap and are at least one row high.
        int next = 0;
        for (int i = 0; i < rounds.at(c).ties.size(); ++i) {
            int from = -1;
            int to = -1;
            if (c > 0)
                for (int f : {2 * i, 2 * i + 1})
                    if (f < spans.at(c - 1).size()) {
                        // Four first-round ties take rows 0, 1, 2 and 3, one each. Tie 0 of the
                        // next round joins the first two as {0, 2}, tie 1 the others as {2, 2},
                        // and the final spans {0, 4}.
                        const auto [start, span] = spans.at(c - 1).at(f);
                        from = from < 0 ? start : std::min(from, start);
                        to = std::max(to, start + span);
                    }
            if (from < next) { // no feeder, or an earlier tie of the column already took its rows
                from = next;
                to = std::max(to, from + 1);
            }
            here.append({from, to - from});
            next = to;
        }
        // The tallest column sets the height of the table, and it need not be the first one.
        rows = std::max(rows, next);
        spans.append(here);
    }
    lines.append(
        QStringLiteral(R"(<table border="0" cellspacing="0" cellpadding="4" style="%1">)").arg(kTieFont));
    QString heads = QStringLiteral("<tr>");
    for (const BracketRound& r : rounds)
        heads += QStringLiteral(R"(<th align="center">%1</th>)").arg(htmlCellText(r.name));
    lines.append(heads + QStringLiteral("</tr>"));
    // The empty cells that fill a column's rows between its ties (an uneven bracket's).
    QList<QMap<int, std::pair<int, int>>> cells(rounds.size()); // first row -> (tie or -1, rows)
    // Cuts each column into cells that cover every row exactly once, which the rowspans below rely
    // on. With four ties in the first round and one in the second, the second column holds the tie
    // at row 0 for two rows and an empty cell at row 2 for two.
    for (int c = 0; c < rounds.size(); ++c) {
        int at = 0;
        for (int i = 0; i < spans.at(c).size(); ++i) {
            const auto [start, span] = spans.at(c).at(i);
            if (start > at)
                cells[c].insert(at, {-1, start - at});
            cells[c].insert(start, {i, span});
            at = start + span;
        }
        if (at < rows)
            cells[c].insert(at, {-1, rows - at});
    }
    for (int r = 0; r < rows; ++r) {
        QString row = QStringLiteral("<tr>");
        for (int c = 0; c < rounds.size(); ++c) {
            // No entry means that a cell begun higher up still spans this row. Writing a cell here
            // would push the columns after it to the right.
            const auto it = cells.at(c).constFind(r);
            if (it == cells.at(c).constEnd())
                continue;
            const QString span =
                it->second > 1 ? QStringLiteral(R"( rowspan="%1")").arg(it->second) : QString();
            row += it->first < 0 ? QStringLiteral("<td%1></td>").arg(span)
                                 : QStringLiteral(R"(<td%1 valign="middle" width="200">%2</td>)")
                                       .arg(span, tieTable(rounds.at(c).ties.at(it->first)));
        }
        lines.append(row + QStringLiteral("</tr>"));
    }
    lines.append(QStringLiteral("</table>"));
}

// Placement rounds do not follow from one another, so nothing is lined up: one row, a column per
// round, its ties stacked under the name.
void appendPlacement(QStringList& lines, const QList<BracketRound>& placement)
{
    lines.append(
        QStringLiteral(R"(<table border="0" cellspacing="0" cellpadding="4" style="%1"><tr>)").arg(kTieFont));
    for (const BracketRound& r : placement) {
        QString cell = QStringLiteral(R"(<td valign="top" width="200"><b>%1</b>)").arg(htmlCellText(r.name));
        for (const BracketTie& t : r.ties)
            cell += QStringLiteral(R"(<div style="margin-top: 4px;">%1</div>)").arg(tieTable(t));
        lines.append(cell + QStringLiteral("</td>"));
    }
    lines.append(QStringLiteral("</tr></table>"));
}

QString groupTable(const BracketGroup& g)
{
    QString html = QStringLiteral(R"(<b>%1</b>)").arg(htmlCellText(g.name));
    html += QStringLiteral(R"(<table border="1" cellspacing="0" cellpadding="3" )"
                           R"(style="border-collapse: collapse; border-color: #808080; %1">)")
                .arg(kTieFont);
    html += QStringLiteral(R"(<tr bgcolor="#E8E8E8">)");
    for (const QString& h : g.headers)
        html += QStringLiteral(R"(<th align="center">%1</th>)").arg(htmlCellText(h));
    html += QStringLiteral("</tr>");
    for (int i = 0; i < g.rows.size(); ++i) {
        // goesThrough runs parallel to rows; value() gives false past its end, so rows without a
        // flag are simply not marked.
        const bool through = g.goesThrough.value(i);
        html += through ? QStringLiteral(R"(<tr bgcolor="%1" style="font-weight: bold;">)").arg(kWinnerColour)
                        : QStringLiteral("<tr>");
        // isFigure judges the cell as typed, before escaping brings in characters of its own.
        for (const QString& cell : g.rows.at(i))
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(isFigure(cell) ? QStringLiteral(R"( align="center")") : QString(),
                             htmlCellText(cell));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void appendGroups(QStringList& lines, const QList<BracketGroup>& groups)
{
    lines.append(
        QStringLiteral(R"(<table border="0" cellspacing="0" cellpadding="6" style="%1"><tr>)").arg(kTieFont));
    for (const BracketGroup& g : groups)
        lines.append(QStringLiteral(R"(<td valign="top">%1</td>)").arg(groupTable(g)));
    lines.append(QStringLiteral("</tr></table>"));
    // One note serves all the groups, and it is written only when some team is marked.
    bool marked = false;
    for (const BracketGroup& g : groups)
        marked = marked || g.goesThrough.contains(true);
    if (marked)
        lines.append(QStringLiteral(R"(<p style="%1">%2</p>)").arg(kTieFont, goesThroughNote()));
}

QStringList fragmentLines(const Bracket& bracket)
{
    QStringList lines;
    if (!bracket.groups.isEmpty())
        appendGroups(lines, bracket.groups);
    if (!bracket.rounds.isEmpty())
        appendRounds(lines, bracket.rounds);
    if (!bracket.placement.isEmpty())
        appendPlacement(lines, bracket.placement);
    // Each append function adds at least its table's opening and closing lines, so an empty list
    // means that the bracket has no section at all.
    if (lines.isEmpty())
        lines.append(QStringLiteral(R"(<p style="%1">%2</p>)").arg(kTieFont, emptyBracketText()));
    return lines;
}

} // namespace

QString bracketFragment(const Bracket& bracket)
{
    return fragmentLines(bracket).join(QLatin1Char('\n'));
}

QString bracketPage(const Bracket& bracket)
{
    return standalonePage(bracket.title, fragmentLines(bracket)).join(QLatin1Char('\n'));
}
