/*
 * Builds a league table as lines of HTML and joins such lines into text with CR LF endings.
 * htmlFragment takes the fixed markup of each column from kColumns and puts the row colour and the
 * cell text, passed through htmlCellText, between its pieces. Because htmlCellText removes line
 * breaks, a cell stays on one line of the list, which crlfText and crlfUtf8 then end uniformly.
 */
#include "core/table/HtmlFragment.h"

#include <algorithm>

namespace {

// The markup of one table column. A data cell is opening, colour, middle, text and closing in that
// order, so the quotes around the colour are split between opening and middle.
struct Column
{
    const char* header;  // header cell line
    const char* opening; // data cell up to the colour
    const char* middle;  // after the colour, up to the text
    const char* closing;
};

// clang-format off
const Column kColumns[] = {
    {R"(<td width="46" height="2" align="center" bgcolor="#FFB871"><b><font size="1" face="Verdana">Poradie</font></b></td>)",
     R"(<td width="46" height="3" align="center" bgcolor=")", R"("><b><font face="Verdana" size="1">)", R"(.</font></b></td>)"},
    {R"(<td width="250" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Mužstvo</font></b></td>)",
     R"(<td width="250" height="3" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
    {R"(<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Zápasy</font></b></td>)",
     R"(<td width="49" height="3" align="center" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
    {R"(<td width="33" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">V</font></b></td>)",
     R"(<td width="33" height="3" align="center" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
    {R"(<td width="33" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">R</font></b></td>)",
     R"(<td width="33" height="3" align="center" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
    {R"(<td width="31" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">P</font></b></td>)",
     R"(<td width="31" height="3" align="center" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
    {R"(<td width="65" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Skóre</font></b></td>)",
     R"(<td width="65" height="3" align="center" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
    {R"(<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Body</font></b></td>)",
     R"(<td width="49" height="3" align="center" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
    {R"(<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">+/- Body</font></b></td>)",
     R"(<td width="49" height="3" align="center" bgcolor=")", R"("><font face="Verdana" size="1">)", R"(</font></td>)"},
};
// clang-format on

} // namespace

QStringList htmlFragment(const QList<QStringList>& rows, bool plusMinus)
{
    // The "+/- Body" column is the last entry of kColumns, so a count one lower leaves it out.
    const int columns = plusMinus ? 9 : 8;
    QStringList lines;
    // Room for the table and row tags as well as the cells: with 8 columns and 2 rows this
    // reserves 33, and 32 lines are appended.
    lines.reserve(5 + columns + rows.size() * (columns + 2));
    lines.append(
        QStringLiteral(R"(<table border="1" cellpadding="2" cellspacing="1" style="border-collapse: )"
                       R"(collapse; border-color:#000000;" width="556" height="37">)"));
    lines.append(QStringLiteral("<tr>"));
    // The headers hold accented letters, as in "Skóre", and are decoded as UTF-8; the pieces of
    // the data cells are plain ASCII, for which QLatin1String is enough.
    for (int c = 0; c < columns; ++c)
        lines.append(QString::fromUtf8(kColumns[c].header));
    lines.append(QStringLiteral("</tr>"));
    for (int i = 0; i < rows.size(); ++i) {
        // Row 1 white, then alternating with light grey, as in the grid.
        const QString colour = (i + 1) % 2 == 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#D7D7D7");
        const QStringList& cells = rows.at(i);
        lines.append(QStringLiteral("<tr>"));
        // value(c) gives an empty text for a cell the row lacks, so a short row still fills its
        // columns, and surplus cells are ignored. The first column's closing piece adds the full
        // stop, turning position "1" into "1.".
        for (int c = 0; c < columns; ++c)
            lines.append(QLatin1String(kColumns[c].opening) + colour + QLatin1String(kColumns[c].middle) +
                         htmlCellText(cells.value(c)) + QLatin1String(kColumns[c].closing));
        lines.append(QStringLiteral("</tr>"));
    }
    lines.append(QStringLiteral("</table>"));
    return lines;
}

QString htmlCellText(QString text)
{
    // Most names need nothing done: they go out as they are, without a copy.
    const auto needsWork = [](QChar ch) {
        // The four characters are those toHtmlEscaped replaces. Control characters all lie below
        // 0xA0, so the bound spares other letters the category lookup.
        const char16_t u = ch.unicode();
        return u == '<' || u == '>' || u == '&' || u == '"' ||
               (u < 0xA0 && ch.category() == QChar::Other_Control);
    };
    if (std::none_of(text.cbegin(), text.cend(), needsWork))
        return text;
    // A line break in a name would split a line of the fragment in two, and other control
    // characters have no place in a web page: each becomes a blank.
    for (QChar& ch : text) {
        // Replaced one for one, so a CR LF inside a name leaves two blanks.
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    }
    return text.toHtmlEscaped();
}

// Ends lines rather than separating them: two lines give two CR LF pairs, and an empty list gives
// an empty text.
QString crlfText(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

QByteArray crlfUtf8(const QStringList& lines)
{
    return crlfText(lines).toUtf8();
}
