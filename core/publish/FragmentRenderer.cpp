/*
 * Turns a finished Publication into a list of HTML lines, choosing the builder by the
 * publication's layout. The builders put their tables together from small cell helpers. Header and
 * data cells escape their own text, so callers hand over plain text and must not escape it first.
 * Widths are looked up with value(), so a missing one becomes 0 instead of failing. Nothing is
 * kept between calls.
 */
#include "core/publish/FragmentRenderer.h"

#include "core/publish/StatsOutputs.h"
#include "core/table/HtmlFragment.h"

namespace {

// The look of the table's fragment, so that every output pastes into the same page style.
const QString kTableLine =
    QStringLiteral(R"(<table border="1" cellpadding="2" cellspacing="1" style="border-collapse: )"
                   R"(collapse; border-color:#000000;" width="556" height="37">)");

// Takes a row number counted from 1, so callers holding an index from 0 pass i + 1: index 0 gives
// white, index 1 grey. The number 0 is even and gives grey, which matchesFragment relies on.
QString rowColour(int i)
{
    // Row 1 white, then alternating with light grey, as in the grid.
    return i % 2 == 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#D7D7D7");
}

QString headerCell(int width, const QString& text)
{
    // The text goes in last: a "%1" or "%2" inside it would be taken for a place marker by any
    // later arg().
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

// Leaves the td and font elements open for dataCellWith to close. Nothing in it depends on the
// cell's text, so one opening can serve many cells.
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

QString dataCell(int width, bool centred, const QString& colour, const QString& text)
{
    return dataCellWith(dataCellOpening(width, centred, colour), text);
}

// Each note is escaped before the joining, so the line breaks between them stay markup. However
// many notes there are, they add one line, and an empty list adds none.
void appendNotes(QStringList& lines, const QStringList& notes)
{
    if (notes.isEmpty())
        return;
    QStringList escaped;
    for (const QString& n : notes)
        escaped.append(htmlCellText(n));
    lines.append(QStringLiteral(R"(<p><font face="Verdana" size="1">%1</font></p>)")
                     .arg(escaped.join(QStringLiteral("<br>"))));
}

QString formCell(int width, const QString& colour, const QString& form)
{
    QString marks;
    for (const QString& m : formMarks(form))
        marks += QStringLiteral(R"(<span style="background-color:%1;color:#FFFFFF;">&nbsp;%2&nbsp;</span> )")
                     .arg(formColour(m).name(), m);
    // One arg() call puts in all three values together, so nothing inside the marks can be taken
    // for a place marker.
    return QStringLiteral(R"(<td width="%1" height="3" align="center" bgcolor="%2"><b><font face="Verdana" )"
                          R"(size="1">%3</font></b></td>)")
        .arg(QString::number(width), colour, marks.trimmed());
}

// The table's own fragment; a mark column closes the header row and every team's row.
QStringList standingsFragment(const Publication& p)
{
    const QList<QStringList>& rows = p.sections.first().rows;
    Scoring scoring;
    scoring.sport = p.sport;
    scoring.PlusMinus = p.plusMinus;
    QStringList lines = htmlFragment(rows, tableColumns(scoring));
    if (p.markColumn >= 0) {
        const int width = p.screen.widths.value(0);
        // Counts the closing lines met so far: -1 is the header row, 0 the first team. At the
        // second closing line row is 0, so the cell takes the mark of rows.at(0) and the colour of
        // row 1, white. This needs one closing line for the header and one for each team, in the
        // order of rows.
        int row = -1;
        for (int l = 0; l < lines.size(); ++l) {
            if (lines.at(l) != QLatin1String("</tr>"))
                continue;
            const QString cell = row < 0
                                     ? headerCell(width, p.screen.headers.value(0))
                                     : formCell(width, rowColour(row + 1), rows.at(row).value(p.markColumn));
            // The insertion pushes the closing line to l + 1. The extra step lands on it and the
            // loop's own step passes it; otherwise the same line would be found again and get
            // another cell.
            lines.insert(l, cell);
            ++l;
            ++row;
        }
    }
    appendNotes(lines, p.notes);
    return lines;
}

// One header row, then each section with its heading row and its rows.
QStringList matchesFragment(const Publication& p)
{
    const int columns = int(p.screen.headers.size());
    qsizetype rows = 0;
    for (const PublishSection& s : p.sections)
        rows += s.rows.size();
    QStringList lines;
    lines.reserve(3 + columns + 3 * p.sections.size() + (columns + 2) * rows);
    lines << kTableLine << QStringLiteral("<tr>");
    for (int c = 0; c < columns; ++c)
        lines.append(headerCell(p.screen.widths.value(c), p.screen.headers.at(c)));
    lines.append(QStringLiteral("</tr>"));
    // Each cell's opening depends only on its column and its row's colour: made once each.
    QList<QStringList> openings(2);
    // Index 0 holds the grey openings and index 1 the white ones, following rowColour(0) and
    // rowColour(1).
    for (int odd = 0; odd < 2; ++odd)
        for (int c = 0; c < columns; ++c)
            openings[odd].append(
                dataCellOpening(p.screen.widths.value(c), p.centred.value(c), rowColour(odd)));
    const QString rowStart = QStringLiteral("<tr>");
    const QString rowEnd = QStringLiteral("</tr>");
    for (const PublishSection& s : p.sections) {
        lines << rowStart << spanningHeaderCell(columns, s.heading) << rowEnd;
        for (int i = 0; i < s.rows.size(); ++i) {
            // The first row of a section has i = 0 and takes openings 1, white, so the colours
            // start afresh under each heading.
            const QStringList& opening = openings.at((i + 1) % 2);
            const QStringList& row = s.rows.at(i);
            lines.append(rowStart);
            for (int c = 0; c < columns; ++c)
                lines.append(dataCellWith(opening.at(c), row.value(c)));
            lines.append(rowEnd);
        }
    }
    lines.append(QStringLiteral("</table>"));
    return lines;
}

QString chartImageLine(const ChartData& chart)
{
    // The picture travels inside the line as base64, so the pasted fragment needs no separate
    // image file. The size drawn must agree with the width and height written in the tag, or the
    // browser would scale it.
    const QByteArray png = chartFile(chart, QStringLiteral("png"), QSize(900, 560));
    return QStringLiteral(R"(<img src="data:image/png;base64,%1" width="900" height="560" alt="%2">)")
        .arg(QString::fromLatin1(png.toBase64()), htmlCellText(chart.title));
}

// Each section a table of its own: its heading over its columns, the first naming the row.
QStringList blocksFragment(const Publication& p)
{
    QStringList lines;
    for (const PublishSection& s : p.sections) {
        // Compares addresses, not contents, so a later section equal to the first still gets its
        // break. The loop must therefore go over references to the list's own elements.
        if (&s != &p.sections.first())
            lines.append(QStringLiteral("<br>"));
        const ScreenColumns& k = s.screen;
        const int columns = int(k.headers.size());
        lines << kTableLine << QStringLiteral("<tr>") << spanningHeaderCell(columns, s.heading)
              << QStringLiteral("</tr>") << QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            lines.append(headerCell(k.widths.value(c), k.headers.at(c)));
        lines.append(QStringLiteral("</tr>"));
        for (int i = 0; i < s.rows.size(); ++i) {
            lines.append(QStringLiteral("<tr>"));
            for (int c = 0; c < columns; ++c)
                lines.append(dataCell(k.widths.value(c), c > 0, rowColour(i + 1), s.rows.at(i).value(c)));
            lines.append(QStringLiteral("</tr>"));
        }
        lines.append(QStringLiteral("</table>"));
    }
    if (p.chart) {
        lines.append(QStringLiteral("<br>"));
        lines.append(chartImageLine(*p.chart));
    }
    return lines;
}

// The paper's first two columns, the position and the name, are one cell on a screen.
QStringList crossTableFragment(const Publication& p)
{
    const ScreenColumns& k = p.screen;
    QStringList lines{kTableLine, QStringLiteral("<tr>")};
    for (int c = 0; c < k.headers.size(); ++c)
        lines.append(headerCell(k.widths.value(c), k.headers.at(c)));
    lines.append(QStringLiteral("</tr>"));
    const QList<QStringList>& rows = p.sections.first().rows;
    for (int h = 0; h < rows.size(); ++h) {
        const QStringList& row = rows.at(h);
        const QString colour = rowColour(h + 1);
        lines << QStringLiteral("<tr>")
              << dataCell(k.widths.value(0), false, colour,
                          row.value(0) + QStringLiteral(". ") + row.value(1));
        // Position and name share the first cell, so value c of the row stands under heading c -
        // 1, and the opponent it belongs to is row c - 2. For the second team, h = 1, the cell at
        // c = 3 is the team against itself and is shaded darker.
        for (int c = 2; c < row.size(); ++c) {
            const bool itself = c - 2 == h;
            lines.append(dataCell(k.widths.value(c - 1), true, itself ? QStringLiteral("#A0A0A0") : colour,
                                  row.at(c)));
        }
        lines.append(QStringLiteral("</tr>"));
    }
    lines.append(QStringLiteral("</table>"));
    return lines;
}

} // namespace

QStringList htmlFragment(const Publication& p)
{
    switch (p.layout) {
    case Layout::Standings:
        return standingsFragment(p);
    case Layout::Matches:
        return matchesFragment(p);
    case Layout::Blocks:
        return blocksFragment(p);
    case Layout::CrossTable:
        return crossTableFragment(p);
    case Layout::Chart:
        // A chart layout without a chart gives an empty list, not an image line with nothing in
        // it.
        return p.chart ? QStringList{chartImageLine(*p.chart)} : QStringList();
    }
    return {};
}

QStringList tableFragment(const QList<QStringList>& rows, const Scoring& scoring, const QStringList& notes)
{
    // This call takes rows and columns, so it is the table's own htmlFragment and not the one
    // above for a Publication.
    QStringList lines = htmlFragment(rows, tableColumns(scoring));
    appendNotes(lines, notes);
    return lines;
}
