#include "core/table/HtmlFragment.h"

#include <algorithm>

namespace {

// The cells as the league's page has always had them: the place bold and followed by a dot,
// and its heading with the font's attributes in their own order.
QString headerLine(const TableColumn& c)
{
    const QString font = c.kind == TableColumnKind::Place ? QStringLiteral(R"(size="1" face="Verdana")")
                                                          : QStringLiteral(R"(face="Verdana" size="1")");
    return QStringLiteral(
               R"(<td width="%1" height="2" align="center" bgcolor="#FFB871"><b><font %2>%3</font></b></td>)")
        .arg(QString::number(c.fragmentWidth), font, c.fragmentHeading);
}

QString dataOpening(const TableColumn& c)
{
    return QStringLiteral(R"(<td width="%1" height="3"%2 bgcolor=")")
        .arg(QString::number(c.fragmentWidth), c.centred ? QStringLiteral(R"( align="center")") : QString());
}

} // namespace

QStringList htmlFragment(const QList<QStringList>& rows, bool plusMinus)
{
    Scoring scoring;
    scoring.PlusMinus = plusMinus;
    return htmlFragment(rows, tableColumns(scoring));
}

QStringList htmlFragment(const QList<QStringList>& rows, const TableColumns& columns)
{
    const qsizetype n = columns.size();
    QStringList openings;
    QStringList middles;
    QStringList closings;
    for (const TableColumn& c : columns) {
        const bool place = c.kind == TableColumnKind::Place;
        openings.append(dataOpening(c));
        middles.append(place ? QStringLiteral(R"("><b><font face="Verdana" size="1">)")
                             : QStringLiteral(R"("><font face="Verdana" size="1">)"));
        closings.append(place ? QStringLiteral(".</font></b></td>") : QStringLiteral("</font></td>"));
    }
    QStringList lines;
    lines.reserve(5 + n + rows.size() * (n + 2));
    lines.append(
        QStringLiteral(R"(<table border="1" cellpadding="2" cellspacing="1" style="border-collapse: )"
                       R"(collapse; border-color:#000000;" width="556" height="37">)"));
    lines.append(QStringLiteral("<tr>"));
    for (const TableColumn& c : columns)
        lines.append(headerLine(c));
    lines.append(QStringLiteral("</tr>"));
    for (int i = 0; i < rows.size(); ++i) {
        // Row 1 white, then alternating with light grey, as in the grid.
        const QString colour = (i + 1) % 2 == 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#D7D7D7");
        const QStringList& cells = rows.at(i);
        lines.append(QStringLiteral("<tr>"));
        for (int c = 0; c < n; ++c)
            lines.append(openings.at(c) + colour + middles.at(c) + htmlCellText(cells.value(c)) +
                         closings.at(c));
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
