/*
 * Turns publications, charts and brackets into HTML and the colour options into a stylesheet.
 * siteBlock picks a writer by layout; the writers return lines that the caller gathers in a page's
 * body, and sitePage wraps these in the common frame without escaping them again. Text is
 * therefore escaped where it enters a line. Element ids grow from the id the caller gives, so that
 * id must be unique on its page. Class names written here are the ones siteStylesheet styles, and
 * siteLook must come before it, since it settles colours that can be read on one another.
 */
#include "core/publish/SiteRenderer.h"

#include "core/publish/BracketData.h"
#include "core/publish/BracketFiles.h"

#include "core/publish/StatsOutputs.h"
#include "core/table/HtmlFragment.h"
#include "core/table/TableColumns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve, turning a stored 0 to 255 into linear light from 0 to 1. The curve is not
// a straight line: 128, half the range, gives about 0.22.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance as WCAG defines it. The weights add up to 1, so black gives 0 and white 1;
// green counts most, as the eye sees it brightest.
double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// t runs from 0 (all `from`) to 1 (all `to`); outside that range a part could leave 0 to 255 and
// make the colour invalid. Parts are rounded: black to white at 0.5 is 127.5, so 128.
QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto part = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(part(from.red(), to.red()), part(from.green(), to.green()), part(from.blue(), to.blue()));
}

// An option's colour, opaque; `fallback` when it is not one.
QColor optionColour(const QString& text, const QColor& fallback)
{
    // Accepts whatever Qt reads as a colour, names such as "red" included.
    const QColor c = QColor::fromString(text.trimmed());
    if (text.trimmed().isEmpty() || !c.isValid())
        return fallback;
    // Built anew from the three parts, which drops any transparency: the contrast sums know
    // nothing of what would shine through.
    return QColor(c.red(), c.green(), c.blue());
}

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Black or white, whichever stands out more.
QColor plainOn(const QColor& behind)
{
    // The two ratios multiply to 21 for any colour, so the larger is at least the root of 21,
    // about 4.58. Plain text chosen here thus passes 4.5 on any background. A tie goes to black.
    return contrastRatio(kBlack, behind) >= contrastRatio(kWhite, behind) ? kBlack : kWhite;
}

// Used for attribute values as well as for text between tags.
QString esc(const QString& text)
{
    return htmlCellText(text);
}

// A table in a box of its own that scrolls sideways on a narrow screen, reachable by the
// keyboard so that it scrolls without a mouse too.
QString boxOpening(const QString& captionId)
{
    // The caller must close the div and give some element inside the id passed here, since the
    // region takes its spoken name from it.
    return QStringLiteral(R"(<div class="rolovat" tabindex="0" role="region" aria-labelledby="%1">)")
        .arg(captionId);
}

// Links go by the name as shown; a name without an entry is written as plain text. The name and
// the address are both escaped.
QString linked(const QString& name, const QHash<QString, QString>& links)
{
    const auto it = links.constFind(name);
    if (it == links.constEnd())
        return esc(name);
    return QStringLiteral(R"(<a href="%1">%2</a>)").arg(esc(*it), esc(name));
}

// A column heading; a short one carries its whole name.
QString columnHeading(const QString& text, const QString& whole, bool centred)
{
    // `whole` may be empty when there is no longer form. An abbreviation is written just when it
    // would tell more than the heading itself.
    const QString cls = centred ? QStringLiteral(R"( class="c")") : QString();
    // A blank heading becomes an ordinary cell, since an empty th would announce a heading that
    // says nothing.
    if (text.isEmpty())
        return QStringLiteral("<td></td>");
    if (whole.isEmpty() || whole == text)
        return QStringLiteral(R"(<th scope="col"%1>%2</th>)").arg(cls, esc(text));
    return QStringLiteral(R"(<th scope="col"%1><abbr title="%2">%3</abbr></th>)")
        .arg(cls, esc(whole), esc(text));
}

// What a short heading stands for.
QString wholeHeading(const TableColumn& c)
{
    switch (c.kind) {
    case TableColumnKind::Place:
        return QStringLiteral("Poradie");
    case TableColumnKind::ExtraWins:
        return QStringLiteral("Výhry po predĺžení alebo nájazdoch");
    case TableColumnKind::ExtraLosses:
        return QStringLiteral("Prehry po predĺžení alebo nájazdoch");
    default:
        // A single export heading can be taken as the column's whole name; with several it is not
        // clear which applies, so an empty text is returned and columnHeading writes no
        // abbreviation.
        return c.exportHeadings.size() == 1 ? c.exportHeadings.first() : QString();
    }
}

// `inner` is markup and goes in as it is; callers escape their text first.
QString cell(const QString& inner, bool centred)
{
    return centred ? QStringLiteral(R"(<td class="c">%1</td>)").arg(inner)
                   : QStringLiteral("<td>%1</td>").arg(inner);
}

void appendSiteNotes(QStringList& lines, const QStringList& notes)
{
    if (notes.isEmpty())
        return;
    QStringList escaped;
    // Escaped one by one before joining, or the line breaks between them would be escaped as well.
    for (const QString& n : notes)
        escaped.append(esc(n));
    lines.append(QStringLiteral(R"(<p class="poznamka">%1</p>)").arg(escaped.join(QStringLiteral("<br>"))));
}

// Looks at the first letter alone, so a win after overtime, "VP", shares the colour of "V", and
// "PP" that of "P". Any other mark takes the colour of a draw.
QString markClass(const QString& mark)
{
    if (mark.startsWith(QLatin1Char('V')))
        return QStringLiteral("f-v");
    if (mark.startsWith(QLatin1Char('P')))
        return QStringLiteral("f-p");
    return QStringLiteral("f-r");
}

// formMarks does the splitting, as a mark can have two letters. The letter stays in the cell, so
// the result can be read without seeing the colour.
QString formCell(const QString& form)
{
    QStringList marks;
    for (const QString& m : formMarks(form))
        marks.append(QStringLiteral(R"(<span class="f %1">%2</span>)").arg(markClass(m), esc(m)));
    return QStringLiteral(R"(<td class="forma">%1</td>)").arg(marks.join(QLatin1Char(' ')));
}

// Besides the caption and rows it needs the publication's sport and plus-minus setting, from which
// the columns are worked out again.
QStringList standingsBlock(const Publication& p, const QHash<QString, QString>& links, const QString& id)
{
    Scoring scoring;
    scoring.sport = p.sport;
    scoring.PlusMinus = p.plusMinus;
    // Rows are read by column position, so they must have been written in the order tableColumns
    // gives for the same sport and setting.
    const TableColumns columns = tableColumns(scoring);
    const QString caption = id + QStringLiteral("-nazov");
    QStringList lines{boxOpening(caption), QStringLiteral("<table>"),
                      QStringLiteral(R"(<caption id="%1">%2</caption>)").arg(caption, esc(p.what)),
                      QStringLiteral("<thead>"), QStringLiteral("<tr>")};
    for (const TableColumn& c : columns)
        lines.append(
            columnHeading(c.kind == TableColumnKind::Place ? QStringLiteral("Por.") : c.fragmentHeading,
                          wholeHeading(c), c.centred));
    // A negative markColumn means a table without form. The form column is not among the table's
    // columns, so its heading is added after them, matching the cell added at the end of the row.
    if (p.markColumn >= 0)
        lines.append(columnHeading(p.screen.headers.value(0), QString(), true));
    lines << QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    // The publication must have at least one section; first() may not be called on an empty list.
    const QList<QStringList>& rows = p.sections.first().rows;
    for (const QStringList& row : rows) {
        QString line = QStringLiteral("<tr>");
        for (int c = 0; c < columns.size(); ++c) {
            const TableColumn& col = columns.at(c);
            // The place is shown as an ordinal: "3" becomes "3.".
            if (col.kind == TableColumnKind::Place)
                line += cell(esc(row.value(c)) + QLatin1Char('.'), true);
            else if (col.kind == TableColumnKind::Team)
                line += QStringLiteral(R"(<th scope="row">%1</th>)").arg(linked(row.value(c), links));
            else
                line += cell(esc(row.value(c)), col.centred);
        }
        if (p.markColumn >= 0)
            line += formCell(row.value(p.markColumn));
        lines.append(line + QStringLiteral("</tr>"));
    }
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</div>");
    if (p.markColumn >= 0)
        lines.append(
            QStringLiteral(R"(<p class="poznamka">Forma: posledných päť výsledkov, najnovší vpravo. )"
                           R"(V – výhra, R – remíza, P – prehra, VP a PP – výhra a prehra po )"
                           R"(predĺžení alebo nájazdoch.</p>)"));
    // Notes come after the closing div, so they do not scroll sideways with the table.
    appendSiteNotes(lines, p.notes);
    return lines;
}

// The screen headers set the number of columns; a row with fewer values gets empty cells, and a
// centring flag that is missing counts as false.
QStringList matchesBlock(const Publication& p, const QHash<QString, QString>& links, const QString& id)
{
    const QString caption = id + QStringLiteral("-nazov");
    const int columns = int(p.screen.headers.size());
    QStringList lines{boxOpening(caption), QStringLiteral(R"(<table class="zapasy">)"),
                      QStringLiteral(R"(<caption id="%1">%2</caption>)").arg(caption, esc(p.what)),
                      QStringLiteral("<thead>"), QStringLiteral("<tr>")};
    for (int c = 0; c < columns; ++c)
        lines.append(columnHeading(p.screen.headers.at(c), QString(), p.centred.value(c)));
    lines << QStringLiteral("</tr>") << QStringLiteral("</thead>");
    // Sections get a tbody of their own so that a rowgroup heading covers its own round and not
    // the rest of the table. A section without a heading starts straight with its matches.
    for (const PublishSection& s : p.sections) {
        lines.append(QStringLiteral("<tbody>"));
        if (!s.heading.isEmpty())
            lines.append(QStringLiteral(R"(<tr><th scope="rowgroup" colspan="%1">%2</th></tr>)")
                             .arg(columns)
                             .arg(esc(s.heading)));
        for (const QStringList& row : s.rows) {
            QString line = QStringLiteral("<tr>");
            // The first two columns are the teams.
            for (int c = 0; c < columns; ++c)
                line += cell(c < 2 ? linked(row.value(c), links) : esc(row.value(c)), p.centred.value(c));
            lines.append(line + QStringLiteral("</tr>"));
        }
        lines.append(QStringLiteral("</tbody>"));
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</div>");
    appendSiteNotes(lines, p.notes);
    return lines;
}

// Writes a table per section, then the notes, then the chart if the publication carries one.
QStringList blocksBlock(const Publication& p, const QHash<QString, QString>& links, const QString& id)
{
    QStringList lines;
    for (int i = 0; i < p.sections.size(); ++i) {
        const PublishSection& s = p.sections.at(i);
        // A section may bring its own columns; without any headers it uses those of the whole
        // publication.
        const ScreenColumns& k = s.screen.headers.isEmpty() ? p.screen : s.screen;
        // Counted from 1: for id "karta" the captions are karta-1, karta-2 and so on, and the
        // chart uses karta-graf, so none of them clash.
        const QString caption = QStringLiteral("%1-%2").arg(id).arg(i + 1);
        lines << boxOpening(caption) << QStringLiteral("<table>")
              << QStringLiteral(R"(<caption id="%1">%2</caption>)").arg(caption, esc(s.heading))
              << QStringLiteral("<thead>") << QStringLiteral("<tr>");
        // The first column names the row and stays on the left; the others are centred, headings
        // and values alike.
        for (int c = 0; c < k.headers.size(); ++c)
            lines.append(columnHeading(k.headers.at(c), QString(), c > 0));
        lines << QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
        for (const QStringList& row : s.rows) {
            // The first value becomes the row's heading, linked when it is a team's name and plain
            // text otherwise.
            QString line = QStringLiteral(R"(<tr><th scope="row">%1</th>)").arg(linked(row.value(0), links));
            for (int c = 1; c < k.headers.size(); ++c)
                line += cell(esc(row.value(c)), true);
            lines.append(line + QStringLiteral("</tr>"));
        }
        lines << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</div>");
    }
    appendSiteNotes(lines, p.notes);
    if (p.chart)
        lines << siteChart(*p.chart, id + QStringLiteral("-graf"));
    return lines;
}

// The paper's position and name are one heading cell of the row; a column's number carries
// its team's name.
QStringList crossTableBlock(const Publication& p, const QHash<QString, QString>& links, const QString& id)
{
    // A row holds the place, the name and then a result cell per team. The screen headers are one
    // shorter, as place and name share a heading.
    const QString caption = id + QStringLiteral("-nazov");
    const QList<QStringList>& rows = p.sections.first().rows;
    QStringList lines{boxOpening(caption),
                      QStringLiteral(R"(<table class="krizova">)"),
                      QStringLiteral(R"(<caption id="%1">%2</caption>)").arg(caption, esc(p.what)),
                      QStringLiteral("<thead>"),
                      QStringLiteral("<tr>"),
                      columnHeading(p.screen.headers.value(0), QString(), false)};
    // Header c belongs to the team in row c - 1: header 1 is explained by the name in the first
    // row. value() leaves the explanation out if that row does not exist.
    for (int c = 1; c < p.screen.headers.size(); ++c)
        lines.append(columnHeading(p.screen.headers.at(c), rows.value(c - 1).value(1), true));
    lines << QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    for (int h = 0; h < rows.size(); ++h) {
        const QStringList& row = rows.at(h);
        QString line = QStringLiteral(R"(<tr><th scope="row">%1. %2</th>)")
                           .arg(esc(row.value(0)), linked(row.value(1), links));
        // Results start at column 2, so column c belongs to team c - 2. Where that equals the row,
        // a team meets itself and the cell gets the class for the diagonal: in row 0 it is column
        // 2, in row 1 column 3.
        for (int c = 2; c < row.size(); ++c)
            line += c - 2 == h ? QStringLiteral(R"(<td class="c sam">%1</td>)").arg(esc(row.at(c)))
                               : cell(esc(row.at(c)), true);
        lines.append(line + QStringLiteral("</tr>"));
    }
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</div>");
    return lines;
}

// Qt's SVG document as an element of the page: its own prologue and naming give way to the
// page's, and it scales to the width it has.
// An SVG file as an element of the page: its drawing without the file's prolog, title and
// description, named by a title of the page's own.
QString inlineSvgOf(const QString& svg, const QSize& size, const QSize& shown, const QString& titleId,
                    const QString& title)
{
    // Whatever precedes the svg tag is dropped, because an XML prolog has no place inside an HTML
    // page. Without a complete opening tag the result is empty and the page simply lacks the
    // drawing.
    const qsizetype start = svg.indexOf(QLatin1String("<svg"));
    const qsizetype openEnd = start < 0 ? -1 : svg.indexOf(QLatin1Char('>'), start);
    if (openEnd < 0)
        return {};
    // The text after the opening tag still ends with the closing svg tag, which is why none is
    // added below.
    QString body = svg.mid(openEnd + 1);
    // Removed so that the title written below is the drawing's only name. The first of each is
    // taken, and just in its bare form without attributes; an element that is never closed is left
    // alone.
    for (const QLatin1String element : {QLatin1String("title"), QLatin1String("desc")}) {
        const qsizetype from = body.indexOf(QLatin1Char('<') + element + QLatin1Char('>'));
        const QString closing = QStringLiteral("</") + element + QLatin1Char('>');
        const qsizetype to = from < 0 ? -1 : body.indexOf(closing, from);
        // Cuts from the start of the opening tag to the end of the closing one: with `from` 10,
        // `to` 30 and a closing tag of 8 characters, 28 characters go.
        if (to >= 0)
            body.remove(from, to + closing.size() - from);
    }
    // Qt writes a line per element; blank lines are dropped.
    QStringList kept;
    for (const QString& l : body.split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            kept.append(t);
    }
    // `size` is the drawing's own coordinate range and `shown` the pixels it takes on the page;
    // the browser scales one to the other. The id and the title are filled in last and by one
    // call, so a "%1" inside a title stays as it is.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %1 %2" width="%3" )"
                          R"(height="%4" role="img" aria-labelledby="%5"><title id="%5">%6</title>)")
               .arg(size.width())
               .arg(size.height())
               .arg(shown.width())
               .arg(shown.height())
               .arg(titleId, esc(title)) +
           QLatin1Char('\n') + kept.join(QLatin1Char('\n'));
}

// Drawn and shown at the same size; the stylesheet lets it shrink with the page but not grow past
// this width.
QString inlineSvg(const ChartData& chart, const QString& titleId)
{
    const QSize size(900, 560);
    return inlineSvgOf(QString::fromUtf8(chartFile(chart, QStringLiteral("svg"), size)), size, size, titleId,
                       chart.title);
}

// Without decimals, as the chart's table shows places and points.
QString valueText(double v)
{
    return QString::number(v, 'f', 0);
}

} // namespace

// From 1 for equal colours to 21 for black on white, 1.05 / 0.05. The order of the arguments does
// not matter, and the added 0.05 keeps black from causing a division by zero.
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Changes a colour no more than needed: one that already reaches the ratio comes back untouched,
// otherwise it moves towards black or white.
QColor withContrast(const QColor& colour, const QColor& behind, double ratio)
{
    if (contrastRatio(colour, behind) >= ratio)
        return colour;
    const QColor target = plainOn(behind);
    // Steps of 5 percent, and the first that reaches the ratio is taken, which keeps the hue as
    // close to the given one as the steps allow. Step 20 is the target itself.
    for (int step = 1; step <= 20; ++step) {
        const QColor c = mixed(colour, target, step / 20.0);
        if (contrastRatio(c, behind) >= ratio)
            return c;
    }
    // Reached when even pure black or white falls short, as can happen with a high ratio on a
    // medium grey; the target is then the best there is.
    return target;
}

// The order matters: text depends on the background, the link on accent and background, and the
// stripe on background and text. Missing or unreadable options fall back to white and a dark blue.
SiteLook siteLook(const QString& accent, const QString& background)
{
    SiteLook look;
    look.background = optionColour(background, kWhite);
    // Softer than pure black or white where that is enough: #1b1b1b on white has a ratio of about
    // 17. On a background where the soft shade misses 7 it moves towards the plain one.
    look.text =
        withContrast(plainOn(look.background) == kBlack ? QColor(0x1b, 0x1b, 0x1b) : QColor(0xf4, 0xf4, 0xf4),
                     look.background, 7.0);
    look.accent = optionColour(accent, QColor(0x1a, 0x52, 0x76));
    // The accent lies behind the header and the column headings and is kept as given; it is the
    // text on it that adapts.
    look.onAccent = plainOn(look.accent);
    // The link starts from the accent but has to be readable on the page's background, so it can
    // end up darker or lighter than the header.
    look.link = withContrast(look.accent, look.background);
    // Just 6 percent of the way to the text colour: white with #1b1b1b text gives #f1f1f1.
    look.stripe = mixed(look.background, look.text, 0.06);
    // A row's text and a link in it keep their contrast on the stripe as well.
    if (contrastRatio(look.text, look.stripe) < 4.5 || contrastRatio(look.link, look.stripe) < 4.5)
        look.stripe = look.background;
    return look;
}

// Expects a finished look; apart from borders and form marks, which are worked out here, it writes
// the colours as they come.
QByteArray siteStylesheet(const SiteLook& look)
{
    // A border is a blend of 35 percent text into background, so it shows on light and dark pages
    // alike: #afafaf for the default colours.
    const QString border = mixed(look.background, look.text, 0.35).name();
    // Form marks are white on their colour, darkened where the colour is too light for that.
    const QString win = withContrast(formColour(QStringLiteral("V")), kWhite).name();
    const QString draw = withContrast(formColour(QStringLiteral("R")), kWhite).name();
    const QString loss = withContrast(formColour(QStringLiteral("P")), kWhite).name();
    // A more specific rule wins over a general one, so some rules set less than they could: header
    // children are centred by automatic side margins, and the site's name and the picture set just
    // top or bottom margins, as a full "margin" would undo the centring. A chart shrinks to the
    // page's width, while a bracket keeps its size and scrolls in its box. Form marks have fixed
    // white text, which the three colours above were adjusted for.
    const QStringList css{
        QStringLiteral("*,*::before,*::after{box-sizing:border-box}"),
        QStringLiteral("html{-webkit-text-size-adjust:100%;text-size-adjust:100%}"),
        QStringLiteral("body{margin:0;background:%1;color:%2;font-family:system-ui,\"Segoe UI\",Roboto,"
                       "\"DejaVu Sans\",Arial,sans-serif;line-height:1.5;overflow-wrap:anywhere}")
            .arg(look.background.name(), look.text.name()),
        QStringLiteral("a{color:%1}").arg(look.link.name()),
        QStringLiteral("a:focus-visible,.rolovat:focus-visible{outline:3px solid %1;outline-offset:2px}")
            .arg(look.link.name()),
        QStringLiteral("header{background:%1;color:%2;padding:.75rem 0}")
            .arg(look.accent.name(), look.onAccent.name()),
        QStringLiteral("header a{color:%1}").arg(look.onAccent.name()),
        QStringLiteral("header a:focus-visible{outline-color:%1}").arg(look.onAccent.name()),
        QStringLiteral("header>*{max-width:72rem;margin-left:auto;margin-right:auto;padding:0 1rem}"),
        QStringLiteral("header img{display:block;max-width:100%;height:auto;margin-bottom:.5rem}"),
        QStringLiteral(".nazov-stranky{margin-top:0;margin-bottom:0;font-size:1.3rem;font-weight:bold}"),
        QStringLiteral("header .skok{position:absolute;left:-9999px;padding:0}"),
        QStringLiteral("header .skok:focus{position:static;display:block;margin-bottom:.5rem}"),
        QStringLiteral("nav{padding:.5rem 0;border-bottom:1px solid %1}").arg(border),
        QStringLiteral("nav ul{list-style:none;margin:0 auto;padding:0 1rem;max-width:72rem;display:flex;"
                       "flex-wrap:wrap;gap:.25rem 1.25rem}"),
        QStringLiteral("nav a[aria-current]{font-weight:bold;text-decoration:none}"),
        QStringLiteral("main{display:block;max-width:72rem;margin:0 auto;padding:.5rem 1rem 1rem}"),
        QStringLiteral("h1{font-size:1.5rem;line-height:1.25;margin:.75rem 0 1rem}"),
        QStringLiteral("h2{font-size:1.2rem;line-height:1.3;margin:1.5rem 0 .5rem}"),
        QStringLiteral(".rolovat{max-width:100%;overflow-x:auto;margin:0 0 1rem}"),
        QStringLiteral("table{border-collapse:collapse;font-size:.9rem}"),
        QStringLiteral("caption{text-align:left;font-weight:bold;padding:.25rem 0}"),
        QStringLiteral("th,td{border:1px solid %1;padding:.3rem .5rem;text-align:left;white-space:nowrap;"
                       "overflow-wrap:normal}")
            .arg(border),
        QStringLiteral("thead th,thead td{background:%1;color:%2}")
            .arg(look.accent.name(), look.onAccent.name()),
        // A team's name wraps rather than push the table's numbers out of a phone's view.
        QStringLiteral("tbody th{font-weight:normal;white-space:normal;min-width:8rem}"),
        QStringLiteral("tbody th[scope=rowgroup]{font-weight:bold}"),
        QStringLiteral("tbody tr:nth-child(even){background:%1}").arg(look.stripe.name()),
        QStringLiteral(".c{text-align:center}"),
        // A phone shows a match's score beside its teams: their names wrap.
        QStringLiteral(".zapasy td,.zapasy th{white-space:normal;min-width:6rem}"),
        QStringLiteral(".zapasy td.c{white-space:nowrap;min-width:0}"),
        QStringLiteral(".sam{font-weight:bold}"),
        QStringLiteral(
            ".f{display:inline-block;min-width:1.7em;padding:0 .2em;border-radius:3px;color:#ffffff;"
            "text-align:center;font-weight:bold}"),
        QStringLiteral(".f-v{background:%1}.f-r{background:%2}.f-p{background:%3}").arg(win, draw, loss),
        QStringLiteral(".poznamka{font-size:.9rem}"),
        QStringLiteral("figure.graf{margin:0 0 1rem}"),
        QStringLiteral(".graf svg{display:block;width:100%;max-width:900px;height:auto;background:#ffffff}"),
        QStringLiteral("figure.pavuk{margin:0 0 1rem}"),
        QStringLiteral(".pavuk svg{display:block;background:#ffffff}"),
        QStringLiteral("ul.zoznam{padding-left:1.25rem}"),
        QStringLiteral("footer{border-top:1px solid %1;padding:.75rem 0;font-size:.85rem}").arg(border),
        QStringLiteral("footer p{max-width:72rem;margin:0 auto;padding:0 1rem}"),
    };
    return crlfUtf8(css);
}

// Titles, headings and navigation are escaped here; root, body and jsonLd go in as they are and
// must arrive ready for HTML.
QByteArray sitePage(const SitePage& page)
{
    QStringList lines{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral(R"(<html lang="sk">)"),
        QStringLiteral("<head>"),
        QStringLiteral(R"(<meta charset="utf-8">)"),
        QStringLiteral(R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"),
        QStringLiteral("<title>%1</title>").arg(esc(page.title)),
        QStringLiteral(R"(<link rel="stylesheet" href="%1styl.css">)").arg(page.root),
    };
    // Escaping as HTML would spoil this text, because a browser does not decode entities inside a
    // script element; matchesJsonLd makes it fit beforehand.
    if (!page.jsonLd.isEmpty())
        lines.append(QStringLiteral(R"(<script type="application/ld+json">%1</script>)").arg(page.jsonLd));
    // The first link on the page lets a keyboard user jump over the navigation; it stays off
    // screen until focused, and its target is the id of the main element below.
    lines << QStringLiteral("</head>") << QStringLiteral("<body>") << QStringLiteral("<header>")
          << QStringLiteral(R"(<a class="skok" href="#obsah">Preskočiť na obsah</a>)");
    // The empty alt marks the picture as decoration, since the site's name follows as text.
    if (!page.headerImage.isEmpty())
        lines.append(QStringLiteral(R"(<img src="%1%2" alt="">)").arg(page.root, esc(page.headerImage)));
    // Root leads back to the site's folder, so on a team's page this becomes "../../index.html".
    // The site therefore works from any folder of a host.
    lines << QStringLiteral(R"(<p class="nazov-stranky"><a href="%1index.html">%2</a></p>)")
                 .arg(page.root, esc(page.siteTitle))
          << QStringLiteral("</header>");
    // The front page has no navigation, and an empty list would leave an empty landmark on the
    // page.
    if (!page.nav.isEmpty()) {
        lines << QStringLiteral(R"(<nav aria-label="Stránky súťaže">)") << QStringLiteral("<ul>");
        // aria-current tells a screen reader which page is open, and the stylesheet uses the same
        // attribute to show it in bold.
        for (const SiteLink& l : page.nav)
            lines.append(QStringLiteral(R"(<li><a href="%1"%2>%3</a></li>)")
                             .arg(esc(l.href),
                                  l.current ? QStringLiteral(R"( aria-current="page")") : QString(),
                                  esc(l.text)));
        lines << QStringLiteral("</ul>") << QStringLiteral("</nav>");
    }
    lines << QStringLiteral(R"(<main id="obsah">)") << QStringLiteral("<h1>%1</h1>").arg(esc(page.heading))
          << page.body << QStringLiteral("</main>") << QStringLiteral("<footer>")
          << QStringLiteral("<p>Stránky vytvoril program Ligovka.</p>") << QStringLiteral("</footer>")
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return crlfUtf8(lines);
}

// The one way from a publication to HTML for callers outside; the id is passed on as the stem for
// the ids inside the block.
QStringList siteBlock(const Publication& p, const QHash<QString, QString>& teamLinks, const QString& id)
{
    switch (p.layout) {
    case Layout::Standings:
        return standingsBlock(p, teamLinks, id);
    case Layout::Matches:
        return matchesBlock(p, teamLinks, id);
    case Layout::Blocks:
        return blocksBlock(p, teamLinks, id);
    case Layout::CrossTable:
        return crossTableBlock(p, teamLinks, id);
    case Layout::Chart:
        // A chart layout may come without a chart, and the block is then empty instead of an
        // error.
        return p.chart ? siteChart(*p.chart, id) : QStringList();
    }
    return {};
}

// Gives the drawing and, folded under it, the same data as a table, so the values can be read
// without seeing the picture. The two parts take different suffixes of the id, one for the
// drawing's title and one for the table's caption.
QStringList siteChart(const ChartData& chart, const QString& id)
{
    const QString caption = id + QStringLiteral("-udaje");
    QStringList lines{QStringLiteral(R"(<figure class="graf">)"),
                      inlineSvg(chart, id + QStringLiteral("-nazov")),
                      QStringLiteral("</figure>"),
                      QStringLiteral("<details>"),
                      QStringLiteral("<summary>Údaje grafu v tabuľke</summary>"),
                      boxOpening(caption),
                      QStringLiteral("<table>"),
                      QStringLiteral(R"(<caption id="%1">%2</caption>)").arg(caption, esc(chart.title)),
                      QStringLiteral("<thead>")};
    QString head = QStringLiteral(R"(<tr><th scope="col">Mužstvo</th>)");
    for (const QString& label : chart.labels)
        head += QStringLiteral(R"(<th scope="col" class="c">%1</th>)").arg(esc(label));
    lines << head + QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    for (const ChartLine& l : chart.lines) {
        QString row = QStringLiteral(R"(<tr><th scope="row">%1</th>)").arg(esc(l.name));
        // A cell per value under a heading per label: a line must have as many values as there are
        // labels for the columns to match.
        for (double v : l.values)
            row += QStringLiteral(R"(<td class="c">%1</td>)").arg(valueText(v));
        lines.append(row + QStringLiteral("</tr>"));
    }
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</div>")
          << QStringLiteral("</details>");
    return lines;
}

// Writes the drawing in a scrolling box and then its pairs as a table, which gives the same
// matches as text.
QStringList siteBracket(const Bracket& bracket, const QString& id)
{
    const QByteArray svg = bracketSvg(bracket);
    // The drawing's own size in points, from its view box (its width and height are in mm); a
    // point is 4/3 of a pixel, so the page shows it at that size.
    static const QRegularExpression viewBox(QStringLiteral(R"re(viewBox="0 0 ([0-9.]+) ([0-9.]+)")re"));
    const QRegularExpressionMatch m = viewBox.match(QString::fromUtf8(svg));
    // Rounded up so that the edge of the drawing is not cut: 595.3 becomes 596. If the view box
    // cannot be read, 900 by 560 is assumed.
    const QSize size(m.hasMatch() ? qCeil(m.captured(1).toDouble()) : 900,
                     m.hasMatch() ? qCeil(m.captured(2).toDouble()) : 560);
    const QString caption = id + QStringLiteral("-dvojice");
    const QString drawing = id + QStringLiteral("-nazov");
    // A drawing of 600 by 300 points is shown at 800 by 400 pixels. The multiplication comes
    // first, so the size is rounded once, at the division.
    QStringList lines{QStringLiteral(R"(<figure class="pavuk">)"), boxOpening(drawing),
                      inlineSvgOf(QString::fromUtf8(svg), size, size * 4 / 3, drawing,
                                  QStringLiteral("Pavúk – ") + bracket.title),
                      QStringLiteral("</div>"), QStringLiteral("</figure>")};
    const ExportSheet sheet = bracketSheet(bracket);
    // A bracket without pairs leaves just the drawing, with no empty table under it.
    if (sheet.rows.isEmpty())
        return lines;
    lines << boxOpening(caption) << QStringLiteral("<table>")
          << QStringLiteral(R"(<caption id="%1">Dvojice</caption>)").arg(caption)
          << QStringLiteral("<thead>");
    QString head = QStringLiteral("<tr>");
    for (const QString& h : sheet.header)
        head += QStringLiteral(R"(<th scope="col">%1</th>)").arg(esc(h));
    lines << head + QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    for (const QVariantList& row : sheet.rows) {
        QString r = QStringLiteral("<tr>");
        // The second column is the row's heading, the rest are plain cells. Values are variants
        // turned into text, so an empty one gives an empty cell.
        for (int i = 0; i < row.size(); ++i)
            r += (i == 1 ? QStringLiteral(R"(<th scope="row">%1</th>)") : QStringLiteral("<td>%1</td>"))
                     .arg(esc(row.at(i).toString()));
        lines.append(r + QStringLiteral("</tr>"));
    }
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</div>");
    return lines;
}

// Describes matches in schema.org terms for search engines. The result is ready to stand in a
// script element and must not be escaped again.
QString matchesJsonLd(const QList<MatchLine>& matches, const QString& competition)
{
    QJsonArray events;
    for (const MatchLine& m : matches) {
        // An event needs a start, so a match without a date is left out.
        if (!m.date.isValid())
            continue;
        // With a known time the start reads like 2025-03-15T17:30, in local time with no zone
        // given; without one it is the date alone, not midnight.
        const QString start = m.time.isValid() ? m.date.toString(Qt::ISODate) + QLatin1Char('T') +
                                                     m.time.toString(QStringLiteral("HH:mm"))
                                               : m.date.toString(Qt::ISODate);
        QJsonObject event{
            {QStringLiteral("@type"), QStringLiteral("SportsEvent")},
            {QStringLiteral("name"), m.home + QStringLiteral(" – ") + m.away},
            {QStringLiteral("startDate"), start},
            {QStringLiteral("homeTeam"), QJsonObject{{QStringLiteral("@type"), QStringLiteral("SportsTeam")},
                                                     {QStringLiteral("name"), m.home}}},
            {QStringLiteral("awayTeam"), QJsonObject{{QStringLiteral("@type"), QStringLiteral("SportsTeam")},
                                                     {QStringLiteral("name"), m.away}}},
            {QStringLiteral("eventStatus"), QStringLiteral("https://schema.org/EventScheduled")},
            {QStringLiteral("superEvent"),
             QJsonObject{{QStringLiteral("@type"), QStringLiteral("SportsEvent")},
                         {QStringLiteral("name"), competition}}},
        };
        // A pending match has no score and gets no description.
        if (!m.score.isEmpty())
            event.insert(QStringLiteral("description"), QStringLiteral("Výsledok ") + m.score);
        events.append(event);
    }
    const QJsonObject data{{QStringLiteral("@context"), QStringLiteral("https://schema.org")},
                           {QStringLiteral("@graph"), events}};
    // Compact form keeps the data on one line of the page.
    QString json = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    // A name holding "</script>" must not end the element: markup characters go as escapes,
    // which JSON reads as the same text.
    json.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
    // In JSON these characters occur just inside strings, so replacing them across the whole text
    // leaves the structure as it was.
    json.replace(QLatin1Char('>'), QLatin1String("\\u003e"));
    json.replace(QLatin1Char('&'), QLatin1String("\\u0026"));
    return json;
}

// Makes a name fit for a path: lower-case ASCII letters, digits and single hyphens. Different
// names can give the same slug, above all long ones that differ near the end; uniqueSlugs tells
// those apart.
QString siteSlug(const QString& name, const QString& fallback)
{
    constexpr int kMaxSlug = 60;
    QString slug;
    bool hyphen = false;
    // Decomposition splits "č" into "c" and a separate accent, so the letter survives. A letter
    // that does not decompose, such as "Ł", counts as a separator: "Łódź" becomes "odz".
    for (const QChar ch : name.normalized(QString::NormalizationForm_KD)) {
        const char16_t u = ch.toLower().unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            // The hyphen waits until another plain character follows, so a slug neither starts nor
            // ends with one and a run of separators gives a single one: "Žilina – B" becomes
            // "zilina-b".
            if (hyphen && !slug.isEmpty())
                slug += QLatin1Char('-');
            hyphen = false;
            slug += QChar(u);
        } else if (ch.category() != QChar::Mark_NonSpacing) {
            // Accents are passed over without this, otherwise "čaj" would become "c-aj".
            hyphen = true;
        }
        // A long name is cut where it stands, perhaps inside a word, but never just after a
        // hyphen, since a hyphen is written together with the character after it.
        if (slug.size() >= kMaxSlug)
            break;
    }
    // A name with nothing usable in it, for example one all in Cyrillic, takes the fallback, so a
    // path part is never empty as long as the fallback is not.
    return slug.isEmpty() ? fallback : slug;
}
