// The HTML fragment for any cell texts: every line is one whole element line, the texts are
// escaped (no markup, no control character), and unescaped they give back the cell text.
#include "core/table/HtmlFragment.h"
#include "fuzz/FuzzInput.h"

#include <QRegularExpression>

namespace {

QString unescape(QString t)
{
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t;
}

QString blanked(QString t)
{
    for (QChar& ch : t) {
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    }
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool plusMinus = data[0] & 1;
    const int columns = plusMinus ? 9 : 8;
    // Rows end at byte 0x1e, cells at byte 0x1f; a grid has at most a few dozen teams.
    QList<QStringList> rows;
    for (const QByteArray& row : fuzzParts(data + 1, size - 1, '\x1e', 0).mid(0, 40)) {
        QStringList cells;
        for (const QByteArray& cell : row.split('\x1f'))
            cells.append(QString::fromUtf8(cell));
        rows.append(cells);
    }
    const QStringList lines = htmlFragment(rows, plusMinus);
    FUZZ_CHECK(lines.size() == 4 + columns + rows.size() * (columns + 2));
    FUZZ_CHECK(lines.first().startsWith(QStringLiteral("<table ")) &&
               lines.last() == QStringLiteral("</table>"));

    static const QRegularExpression cellLine(QStringLiteral(
        R"re(^<td width="\d+" height="3"( align="center")? bgcolor="#(FFFFFF|D7D7D7)">(<b>)?)re"
        R"re(<font face="Verdana" size="1">(?<text>[^<>"]*)(\.</font></b>|</font>)</td>$)re"));
    for (int r = 0; r < rows.size(); ++r) {
        const int first = 3 + columns + r * (columns + 2);
        FUZZ_CHECK(lines.at(first) == QStringLiteral("<tr>"));
        FUZZ_CHECK(lines.at(first + columns + 1) == QStringLiteral("</tr>"));
        for (int c = 0; c < columns; ++c) {
            const auto m = cellLine.match(lines.at(first + 1 + c));
            FUZZ_CHECK(m.hasMatch());
            const QString text = m.captured(QStringLiteral("text"));
            for (const QChar ch : text)
                FUZZ_CHECK(ch.category() != QChar::Other_Control);
            FUZZ_CHECK(unescape(text) == blanked(rows.at(r).value(c)));
        }
    }
    // CR LF ends every line and appears nowhere else.
    const QString text = crlfText(lines);
    FUZZ_CHECK(text.count(QStringLiteral("\r\n")) == lines.size());
    FUZZ_CHECK(text.count(QLatin1Char('\r')) == lines.size() &&
               text.count(QLatin1Char('\n')) == lines.size());
    return 0;
}
