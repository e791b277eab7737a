#include "core/publish/PrintDocument.h"

#include "core/publish/StatsOutputs.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr double kFooterPoints = 8;

// A PDF made ahead of need and no longer wanted stops between two pages.
using Stop = const std::atomic<bool>*;
struct Stopped
{
};

void stopIfAsked(Stop stop)
{
    if (stop && stop->load(std::memory_order_relaxed))
        throw Stopped{};
}

QString cell(const char* tag, const QString& text, bool centred, const QString& extra = QString())
{
    return QStringLiteral("<%1%2%3>%4</%1>")
        .arg(QLatin1String(tag), centred ? QStringLiteral(R"( align="center")") : QString(), extra,
             htmlCellText(text));
}

// The form marks of a cell, each on its colour.
QString marksCell(const QString& marks, const QString& extra)
{
    QString html;
    for (const QString& m : formMarks(marks))
        html +=
            QStringLiteral(
                R"(<span style="background-color: %1; color: #FFFFFF; font-weight: bold;">&nbsp;%2&nbsp;</span> )")
                .arg(formColour(m).name(), m.toHtmlEscaped());
    return QStringLiteral(R"(<td align="center"%1>%2</td>)").arg(extra, html.trimmed());
}

// A piece of a section on one page: rows [first, end) of it, the heading marked as going on
// when the section began on an earlier page.
struct Piece
{
    int section = 0;
    int first = 0;
    int end = 0;
};

// The columns a section's table has: the publication's, or a block's own, the first one the
// widest, all but the first centred.
struct Columns
{
    QStringList headers;
    QList<int> widths;
    QList<bool> centred;
    bool own = false;
    int total = 0;

    int count() const { return int(headers.size()); }
    int percent(int c) const { return total > 0 ? widths.value(c) * 100 / total : 0; }
};

Columns columnsOf(const Publication& p, const PublishSection& s)
{
    Columns k;
    k.own = !s.headers.isEmpty();
    k.headers = k.own ? s.headers : p.headers;
    k.widths = p.widths;
    k.centred = p.centred;
    if (k.own) {
        const int columns = k.count();
        k.widths = QList<int>(columns, 2);
        k.widths[0] = columns > 2 ? 4 : 2;
        k.centred = QList<bool>(columns, true);
        k.centred[0] = false;
    }
    for (int w : k.widths)
        k.total += w;
    return k;
}

// 99 %: a table of the full width would stick out by its border and make the preview scroll.
// The grid is the black table showing through a pixel between its cells, every one of which has
// a background of its own; the margin keeps the grid where a collapsed border of one pixel would
// draw it. Qt lays out and draws collapsed borders several times slower, looking up each cell's
// neighbours for every edge, which a league of a hundred teams feels on screen and on paper.
QString tableOpening()
{
    return QStringLiteral(
        R"(<table border="0" cellspacing="1" cellpadding="3" width="99%" bgcolor="#000000" )"
        R"(style="margin: 1px;">)");
}

QString headersRow(const Columns& k)
{
    QString html = QStringLiteral("<tr>");
    for (int c = 0; c < k.count(); ++c)
        html +=
            cell("th", k.headers.at(c), true,
                 QStringLiteral(R"( width="%1%" bgcolor="#FFFF00" style="color: #000080; font-size: 8pt;")")
                     .arg(k.percent(c)));
    return html + QStringLiteral("</tr>");
}

// Empty when the section has no heading.
QString headingRow(const PublishSection& s, const Columns& k, bool continued)
{
    if (s.heading.isEmpty())
        return QString();
    const QString heading = continued ? s.heading + QStringLiteral(" (pokračovanie)") : s.heading;
    return QStringLiteral("<tr>") +
           cell("th", heading, true, QStringLiteral(R"( colspan="%1" bgcolor="#FFB871")").arg(k.count())) +
           QStringLiteral("</tr>");
}

QString dataCell(const Publication& p, const Columns& k, int c, const QString& text)
{
    const QString extra = QStringLiteral(R"( width="%1%")").arg(k.percent(c));
    return !k.own && c == p.markColumn ? marksCell(text, extra) : cell("td", text, k.centred.value(c), extra);
}

QString dataRow(const Publication& p, const PublishSection& s, const Columns& k, int i)
{
    const QString colour = (i + 1) % 2 == 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#D7D7D7");
    QString html = QStringLiteral(R"(<tr bgcolor="%1">)").arg(colour);
    for (int c = 0; c < k.count(); ++c)
        html += dataCell(p, k, c, s.rows.at(i).value(c));
    return html + QStringLiteral("</tr>");
}

// A row with the texts given, one a column; an empty text leaves its cell empty.
QString measuringRow(const Publication& p, const Columns& k, const QStringList& texts)
{
    QString html = QStringLiteral("<tr>");
    for (int c = 0; c < k.count(); ++c)
        html += dataCell(p, k, c, texts.value(c));
    return html + QStringLiteral("</tr>");
}

// The column headings open the first table of every page, above its round's heading, so that
// "1. kolo" stands in one place on the screen and on paper. A block with headers of its own
// always shows them.
QString pieceTable(const Publication& p, const Piece& piece, bool withHeaders)
{
    const PublishSection& s = p.sections.at(piece.section);
    const Columns k = columnsOf(p, s);
    QString html = tableOpening();
    if (withHeaders || k.own)
        html += headersRow(k);
    html += headingRow(s, k, piece.first > 0);
    for (int i = piece.first; i < piece.end; ++i)
        html += dataRow(p, s, k, i);
    return html + QStringLiteral("</table>");
}

// A document set up as every page is: the printer's font metrics, when it is for a printer,
// from the start, the title as its metadata, the default font.
std::unique_ptr<QTextDocument> newDocument(const Publication& publication, QPaintDevice* device)
{
    auto doc = std::make_unique<QTextDocument>();
    // No layout before the width is known: each caller gives it once the text is in, and a
    // table laid out at no width first would be laid out twice.
    doc->setPageSize(QSizeF(0, 0));
    if (device)
        doc->documentLayout()->setPaintDevice(device);
    doc->setMetaInformation(QTextDocument::DocumentTitle, publication.title());
    // Arial where it is, its metric twin Liberation Sans elsewhere. The families go into the
    // default font, not into the body's style: there every cell's format would carry a copy of
    // the list, and Qt copies a cell's format many times over while laying out and drawing.
    QFont font(QStringLiteral("Arial"), 10);
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    doc->setDefaultFont(font);
    return doc;
}

// The body up to the first table: the competition and what is shown.
QString documentOpening(const Publication& publication)
{
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral(R"(<p style="font-size: 15pt; font-weight: bold; margin-bottom: 2pt;">%1</p>)")
                .arg(htmlCellText(publication.competition));
    html += QStringLiteral(R"(<p style="font-size: 12pt; margin-bottom: 8pt;">%1</p>)")
                .arg(htmlCellText(publication.what));
    return html;
}

QString endOfBody()
{
    return QStringLiteral("</body></html>");
}

const QString& gapParagraph()
{
    static const QString gap = QStringLiteral(R"(<p style="font-size: 4pt; margin: 0;">&nbsp;</p>)");
    return gap;
}

// The pieces, each followed by the same gap; the first of them the first of its page.
QString piecesHtml(const Publication& publication, const QList<Piece>& pieces, bool firstOnPage)
{
    QString html;
    for (int i = 0; i < pieces.size(); ++i) {
        html += pieceTable(publication, pieces.at(i), firstOnPage && i == 0);
        html += gapParagraph();
    }
    return html;
}

// What closes the whole publication: its chart, the note when there is nothing to show, and the
// notes. A chart's picture goes into the document's resources.
QString closingHtml(const Publication& publication, QTextDocument& doc, QPaintDevice* device, bool withNotes)
{
    QString html;
    // A chart stands alone on its output, so the last page, the only one, carries it.
    if (publication.chart && withNotes) {
        // Drawn as on a screen 720 points wide, in the pixels of the device: the width of the
        // text, about 17 cm, on paper; on screen 960 pixels, sharp on a screen of double density.
        const int width = device ? device->logicalDpiX() * 67 / 10 : 960;
        const int height = width * 5 / 8;
        const double pixels = device ? width / 720.0 : 2 * 960 / 720.0;
        QImage image(QSize(int(720 * pixels), int(450 * pixels)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(pixels, pixels);
            paintChart(painter, QRectF(0, 0, 720, 450), *publication.chart);
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("ligovka:chart")), image);
        html += QStringLiteral(R"(<p><img src="ligovka:chart" width="%1" height="%2"></p>)")
                    .arg(width)
                    .arg(height);
    }
    if (publication.sections.isEmpty() && !publication.chart)
        html += QStringLiteral("<p>Súťaž nemá žiadny zápas.</p>");
    if (withNotes && !publication.notes.isEmpty()) {
        QStringList lines;
        for (const QString& n : publication.notes)
            lines.append(htmlCellText(n));
        html += QStringLiteral(R"(<p style="font-size: 9pt; margin-top: 8pt;">%1</p>)")
                    .arg(lines.join(QStringLiteral("<br>")));
    }
    return html;
}

// The title, then the pieces, each followed by the same gap.
std::unique_ptr<QTextDocument> piecesDocument(const Publication& publication, const QList<Piece>& pieces,
                                              QPaintDevice* device, bool withNotes, bool closed = true)
{
    auto doc = newDocument(publication, device);
    QString html = documentOpening(publication) + piecesHtml(publication, pieces, true);
    if (closed)
        html += closingHtml(publication, *doc, device, withNotes);
    doc->setHtml(html + endOfBody());
    return doc;
}

QList<Piece> wholeSections(const Publication& publication)
{
    QList<Piece> pieces;
    for (int i = 0; i < publication.sections.size(); ++i)
        pieces.append({i, 0, int(publication.sections.at(i).rows.size())});
    return pieces;
}

// The greedy cut every way of paging shares: a section goes whole onto the page that has room
// for it; one that fills more than a page on its own is split between rows, its heading
// repeated. `fits` tells whether pieces make a page no higher than the body.
template <typename Fits> QList<QList<Piece>> cutPages(const Publication& publication, const Fits& fits)
{
    QList<QList<Piece>> pages;
    QList<Piece> page;
    const auto closePage = [&] {
        pages.append(page);
        page.clear();
    };
    for (const Piece& whole : wholeSections(publication)) {
        if (fits(page + QList<Piece>{whole})) {
            page.append(whole);
            continue;
        }
        if (!page.isEmpty()) {
            closePage();
            if (fits({whole})) {
                page.append(whole);
                continue;
            }
        }
        Piece rest = whole;
        while (rest.first < rest.end) {
            // The most rows that fit, at least one, so that a page always moves on.
            int lo = rest.first + 1;
            int hi = rest.end;
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (fits(page + QList<Piece>{{rest.section, rest.first, mid}}))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            page.append({rest.section, rest.first, lo});
            rest.first = lo;
            if (rest.first < rest.end)
                closePage();
        }
    }
    closePage();
    return pages;
}

// The heights a page is made of, read from one layout of every section whole: the height above
// the first table and below the last, the space between two tables, a table's frame, and the
// height each row adds to its table.
struct SectionHeights
{
    qreal headers = 0;
    qreal heading = 0;
    qreal continued = 0; // the heading marked "(pokračovanie)"
    QList<qreal> upTo;   // upTo[i]: the height of the rows before row i; one more than rows
};

struct Measures
{
    qreal above = 0;
    qreal between = 0;
    qreal below = 0;
    qreal frame = 0;
    QList<SectionHeights> sections;

    qreal pieceHeight(const Publication& publication, const Piece& piece, bool firstOnPage) const
    {
        const PublishSection& s = publication.sections.at(piece.section);
        const SectionHeights& h = sections.at(piece.section);
        qreal height = frame + h.upTo.at(piece.end) - h.upTo.at(piece.first);
        if (firstOnPage || !s.headers.isEmpty())
            height += h.headers;
        if (!s.heading.isEmpty())
            height += piece.first > 0 ? h.continued : h.heading;
        return height;
    }

    qreal pageHeight(const Publication& publication, const QList<Piece>& pieces) const
    {
        qreal height = above + below + between * qreal(std::max<qsizetype>(0, pieces.size() - 1));
        for (int i = 0; i < pieces.size(); ++i)
            height += pieceHeight(publication, pieces.at(i), i == 0);
        return height;
    }
};

QList<QTextTable*> topTables(QTextDocument& doc)
{
    QList<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables.append(t);
    return tables;
}

// The top of a row: that of its highest cell's text, whatever the cells' vertical alignment.
qreal rowTop(QAbstractTextDocumentLayout& layout, QTextTable& table, int row)
{
    qreal top = std::numeric_limits<qreal>::max();
    for (int c = 0; c < table.columns(); ++c)
        top =
            std::min(top, layout.blockBoundingRect(table.cellAt(row, c).firstCursorPosition().block()).top());
    return top;
}

// Where the columns of the table's row begin, and how wide the table is.
QList<qreal> columnEdges(QAbstractTextDocumentLayout& layout, QTextTable& table, int row)
{
    QList<qreal> edges;
    for (int c = 0; c < table.columns(); ++c)
        edges.append(layout.blockBoundingRect(table.cellAt(row, c).firstCursorPosition().block()).left());
    edges.append(layout.frameBoundingRect(&table).width());
    return edges;
}

QList<qreal> rowTops(QAbstractTextDocumentLayout& layout, QTextTable& table)
{
    QList<qreal> tops;
    tops.reserve(table.rows());
    for (int r = 0; r < table.rows(); ++r)
        tops.append(rowTop(layout, table, r));
    return tops;
}

// The sections that share their columns: all but the blocks with headers of their own.
struct ColumnGroup
{
    Columns columns;
    QList<int> sections;
    QList<QStringList> texts;            // per column, every text once
    QList<QHash<QString, qreal>> height; // per column, the height a row with the text has at least
};

// The texts of a group packed into as few rows as there are texts in its fullest column, the
// k-th row holding each column's k-th text: a row no higher than one with empty cells has no
// text in it that makes a row higher. Opens with the group's column headings and every
// heading, so that the table holds whatever any piece of its sections can hold.
QString packedTable(const Publication& p, const ColumnGroup& g)
{
    const QString empty = measuringRow(p, g.columns, {});
    QString html = tableOpening() + headersRow(g.columns);
    for (int i : g.sections) {
        const PublishSection& s = p.sections.at(i);
        html += headingRow(s, g.columns, false) + headingRow(s, g.columns, true);
    }
    html += empty;
    qsizetype rows = 0;
    for (const QStringList& t : g.texts)
        rows = std::max(rows, t.size());
    for (qsizetype r = 0; r < rows; ++r) {
        QStringList texts;
        for (const QStringList& t : g.texts)
            texts.append(t.value(r));
        html += measuringRow(p, g.columns, texts);
    }
    return html + empty + QStringLiteral("</table>") + gapParagraph();
}

// The same columns with nothing in them: each exactly as wide as asked.
QString emptyTable(const Columns& k)
{
    QString html = tableOpening() + QStringLiteral("<tr>");
    for (int c = 0; c < k.count(); ++c)
        html += QStringLiteral(R"(<td width="%1%"></td>)").arg(k.percent(c));
    return html + QStringLiteral("</tr></table>") + gapParagraph();
}

// How high a row with each distinct text of each column is, at least; empty when a text too
// long for its column widens it: then the widths depend on which rows share a table, and only
// laying out each page tells.
bool measureTexts(const Publication& p, QList<ColumnGroup>& groups, QPaintDevice* device, qreal width)
{
    // The columns empty: how wide each is, and in which font its cells write.
    const auto empties = newDocument(p, device);
    QString html = documentOpening(p);
    for (const ColumnGroup& g : groups)
        html += emptyTable(g.columns);
    empties->setHtml(html + endOfBody());
    empties->setTextWidth(width);
    QAbstractTextDocumentLayout& emptyLayout = *empties->documentLayout();
    const QList<QTextTable*> emptyTables = topTables(*empties);
    if (emptyTables.size() != groups.size())
        return false;
    // A text that takes less than its column's width, with a little to spare, in a font that has all its
    // letters is one line as high as an empty cell; only the others need laying out. Checked all the same by
    // the pages' heights.
    QList<QList<QStringList>> oneLine(groups.size());
    for (int gi = 0; gi < groups.size(); ++gi) {
        ColumnGroup& g = groups[gi];
        QTextTable& table = *emptyTables.at(gi);
        oneLine[gi] = QList<QStringList>(g.columns.count());
        for (int c = 0; c < g.columns.count(); ++c) {
            if (!g.columns.own && c == p.markColumn)
                continue;
            const QTextBlock block = table.cellAt(0, c).firstCursorPosition().block();
            const qreal room = emptyLayout.blockBoundingRect(block).width() * 0.98;
            const QFontMetricsF metrics(block.charFormat().font(), device);
            QStringList rest;
            for (const QString& text : std::as_const(g.texts[c])) {
                bool plain = metrics.horizontalAdvance(text) < room;
                for (qsizetype i = 0; plain && i < text.size(); ++i) {
                    const QChar ch = text.at(i);
                    plain = ch.unicode() >= 0x20 && ch.unicode() < 0xD800 && ch != QChar::Nbsp &&
                            (ch == QLatin1Char(' ') || metrics.inFont(ch));
                }
                (plain ? oneLine[gi][c] : rest).append(text);
            }
            g.texts[c] = rest;
        }
    }

    const auto doc = newDocument(p, device);
    html = documentOpening(p);
    for (const ColumnGroup& g : groups)
        html += packedTable(p, g);
    doc->setHtml(html + endOfBody());
    doc->setTextWidth(width);
    QAbstractTextDocumentLayout& layout = *doc->documentLayout();
    const QList<QTextTable*> tables = topTables(*doc);
    if (tables.size() != groups.size())
        return false;

    // The texts in a row higher than an empty one: each alone in a row of its own.
    struct Tall
    {
        int group;
        int column;
        QString text;
    };
    QList<Tall> tall;
    for (int gi = 0; gi < groups.size(); ++gi) {
        ColumnGroup& g = groups[gi];
        QTextTable& packed = *tables.at(gi);
        if (columnEdges(layout, packed, 0) != columnEdges(emptyLayout, *emptyTables.at(gi), 0))
            return false;
        const QList<qreal> tops = rowTops(layout, packed);
        int r = 1;
        for (int i : g.sections)
            r += p.sections.at(i).heading.isEmpty() ? 0 : 2;
        // Then the row of empty cells, the rows of texts and the empty row again.
        const qreal empty = tops.at(r + 1) - tops.at(r);
        const int first = r + 1;
        for (int c = 0; c < g.columns.count(); ++c) {
            g.height.append(QHash<QString, qreal>());
            for (const QString& text : std::as_const(oneLine.at(gi).at(c)))
                g.height[c].insert(text, empty);
        }
        for (int row = first; row + 1 < tops.size(); ++row) {
            const qreal step = tops.at(row + 1) - tops.at(row);
            for (int c = 0; c < g.columns.count(); ++c) {
                const QString text = g.texts.at(c).value(row - first);
                if (row - first >= g.texts.at(c).size())
                    continue;
                if (step == empty)
                    g.height[c].insert(text, empty);
                else
                    tall.append({gi, c, text});
            }
        }
    }
    if (tall.isEmpty())
        return true;

    const auto alone = newDocument(p, device);
    html = documentOpening(p);
    for (const Tall& t : tall) {
        const ColumnGroup& g = groups.at(t.group);
        QStringList texts(g.columns.count());
        texts[t.column] = t.text;
        html += tableOpening() + measuringRow(p, g.columns, texts) + measuringRow(p, g.columns, {}) +
                QStringLiteral("</table>") + gapParagraph();
    }
    alone->setHtml(html + endOfBody());
    alone->setTextWidth(width);
    const QList<QTextTable*> single = topTables(*alone);
    if (single.size() != tall.size())
        return false;
    for (int i = 0; i < tall.size(); ++i) {
        const Tall& t = tall.at(i);
        QAbstractTextDocumentLayout& l = *alone->documentLayout();
        groups[t.group].height[t.column].insert(t.text,
                                                rowTop(l, *single.at(i), 1) - rowTop(l, *single.at(i), 0));
    }
    return true;
}

// The heights a page is made of: every section's table laid out once with the rows any piece
// of it can have besides its own (the column headings, the heading, the heading going on, and
// the headings again so that the last has a row below it), and every distinct text of the rows
// once (a row is as high as its highest cell).
std::optional<Measures> measure(const Publication& publication, QPaintDevice* device, qreal width)
{
    QList<ColumnGroup> groups;
    QHash<QString, int> groupOf;
    QList<int> sectionGroup;
    for (int i = 0; i < publication.sections.size(); ++i) {
        const PublishSection& s = publication.sections.at(i);
        const Columns k = columnsOf(publication, s);
        const QString key = (k.own ? QStringLiteral("1") : QStringLiteral("0")) + k.headers.join(QChar(0x1f));
        auto it = groupOf.find(key);
        if (it == groupOf.end()) {
            it = groupOf.insert(key, int(groups.size()));
            ColumnGroup g;
            g.columns = k;
            for (int c = 0; c < k.count(); ++c)
                g.texts.append(QStringList());
            groups.append(g);
        }
        ColumnGroup& g = groups[*it];
        g.sections.append(i);
        sectionGroup.append(*it);
    }
    {
        QList<QList<QSet<QString>>> seen(groups.size());
        for (int gi = 0; gi < groups.size(); ++gi)
            seen[gi] = QList<QSet<QString>>(groups.at(gi).columns.count());
        for (int i = 0; i < publication.sections.size(); ++i) {
            const int gi = sectionGroup.at(i);
            ColumnGroup& g = groups[gi];
            for (const QStringList& row : publication.sections.at(i).rows)
                for (int c = 0; c < g.columns.count(); ++c) {
                    const QString text = row.value(c);
                    if (!seen[gi][c].contains(text)) {
                        seen[gi][c].insert(text);
                        g.texts[c].append(text);
                    }
                }
        }
    }
    if (!measureTexts(publication, groups, device, width))
        return std::nullopt;

    const auto doc = newDocument(publication, device);
    QString html = documentOpening(publication);
    for (int i = 0; i < publication.sections.size(); ++i) {
        const PublishSection& s = publication.sections.at(i);
        const Columns& k = groups.at(sectionGroup.at(i)).columns;
        html += tableOpening() + headersRow(k) + headingRow(s, k, false) + headingRow(s, k, true) +
                headersRow(k) + QStringLiteral("</table>") + gapParagraph();
    }
    doc->setHtml(html + endOfBody());
    doc->setTextWidth(width);
    QAbstractTextDocumentLayout& layout = *doc->documentLayout();
    const QList<QTextTable*> tables = topTables(*doc);
    if (tables.size() != publication.sections.size())
        return std::nullopt;

    Measures m;
    for (int t = 0; t < tables.size(); ++t) {
        QTextTable& table = *tables.at(t);
        const PublishSection& s = publication.sections.at(t);
        const ColumnGroup& g = groups.at(sectionGroup.at(t));
        const QList<qreal> tops = rowTops(layout, table);
        SectionHeights h;
        h.headers = tops.at(1) - tops.at(0);
        if (!s.heading.isEmpty()) {
            h.heading = tops.at(2) - tops.at(1);
            h.continued = tops.at(3) - tops.at(2);
        }
        h.upTo.reserve(s.rows.size() + 1);
        h.upTo.append(0);
        for (const QStringList& row : s.rows) {
            qreal height = 0;
            for (int c = 0; c < g.columns.count(); ++c)
                height = std::max(height, g.height.at(c).value(row.value(c)));
            h.upTo.append(h.upTo.last() + height);
        }
        // The last row is the headings again, as high as the first.
        const QRectF frame = layout.frameBoundingRect(&table);
        const qreal tableFrame = frame.height() - (tops.last() - tops.first() + h.headers);
        if (t == 0) {
            m.frame = tableFrame;
            m.above = frame.top();
        } else if (tableFrame != m.frame) {
            return std::nullopt;
        }
        if (t == 1)
            m.between = frame.top() - layout.frameBoundingRect(tables.at(0)).bottom();
        if (t == tables.size() - 1)
            m.below = doc->size().height() - frame.bottom();
        m.sections.append(h);
    }
    return m;
}

std::vector<std::unique_ptr<QTextDocument>> pageDocuments(const Publication& publication,
                                                          const QList<QList<Piece>>& pages,
                                                          QPaintDevice* device, qreal width, Stop stop)
{
    std::vector<std::unique_ptr<QTextDocument>> documents;
    for (int i = 0; i < pages.size(); ++i) {
        stopIfAsked(stop);
        // The notes (why teams level on points stand as they do) close the last page.
        auto doc = piecesDocument(publication, pages.at(i), device, i == pages.size() - 1);
        doc->setTextWidth(width);
        documents.push_back(std::move(doc));
    }
    return documents;
}

std::vector<std::unique_ptr<QTextDocument>> probedPages(const Publication& publication, QPaintDevice* device,
                                                        const QSizeF& body, Stop stop)
{
    const auto fits = [&](const QList<Piece>& pieces) {
        stopIfAsked(stop);
        const auto doc = piecesDocument(publication, pieces, device, false);
        doc->setTextWidth(body.width());
        return doc->size().height() <= body.height();
    };
    return pageDocuments(publication, cutPages(publication, fits), device, body.width(), stop);
}

std::vector<std::unique_ptr<QTextDocument>> pagesOf(const Publication& publication, QPaintDevice* device,
                                                    const QSizeF& body, Paging* paging, Stop stop)
{
    if (paging)
        *paging = Paging::Measured;
    if (const std::optional<Measures> m = measure(publication, device, body.width())) {
        const auto fits = [&](const QList<Piece>& pieces) {
            return m->pageHeight(publication, pieces) <= body.height();
        };
        const QList<QList<Piece>> pages = cutPages(publication, fits);
        auto documents = pageDocuments(publication, pages, device, body.width(), stop);
        // Every page as laid out must be as high as it was reckoned; the last one without the
        // notes and the chart below it, which no cut counts.
        bool same = true;
        for (int i = 0; same && i < pages.size(); ++i) {
            if (pages.at(i).isEmpty())
                continue;
            const bool last = i == pages.size() - 1;
            qreal height = documents.at(std::size_t(i))->size().height();
            if (last && (publication.chart || !publication.notes.isEmpty())) {
                const auto bare = piecesDocument(publication, pages.at(i), device, false);
                bare->setTextWidth(body.width());
                height = bare->size().height();
            }
            same = height == m->pageHeight(publication, pages.at(i));
        }
        if (same)
            return documents;
    }
    if (paging)
        *paging = Paging::Probed;
    return probedPages(publication, device, body, stop);
}

int printPages(const Publication& publication, QPagedPaintDevice& device, const QDate& printed, Stop stop)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("Tlač sa nepodarilo začať."));
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    painter.setFont(footerFont());
    const qreal footerHeight = painter.fontMetrics().height() * 2.5;
    const QSizeF body(paper.width(), paper.height() - footerHeight);

    const auto documents = pagesOf(publication, &device, body, nullptr, stop);
    const int pages = int(documents.size());
    for (int page = 0; page < pages; ++page) {
        stopIfAsked(stop);
        if (page > 0 && !device.newPage())
            throw AppError(QStringLiteral("Ďalšiu stranu sa nepodarilo začať."));
        painter.save();
        const QRectF view(QPointF(0, 0), body);
        painter.setClipRect(view);
        documents.at(std::size_t(page))->drawContents(&painter, view);
        painter.restore();
        paintFooter(painter, QRectF(0, body.height(), body.width(), footerHeight), printed, page + 1, pages);
    }
    painter.end();
    return pages;
}

QByteArray pdfOf(const Publication& publication, const QDate& printed, Stop stop)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        setUpA4(writer);
        writer.setTitle(publication.title());
        writer.setCreator(QStringLiteral("Ligovka"));
        printPages(publication, writer, printed, stop);
    }
    return bytes;
}

} // namespace

std::unique_ptr<QTextDocument> publicationDocument(const Publication& publication, QPaintDevice* device,
                                                   const QSizeF& pageSize, int sections)
{
    const QList<Piece> whole = wholeSections(publication);
    const bool all = sections < 0 || sections >= whole.size();
    auto doc = piecesDocument(publication, all ? whole : whole.first(sections), device, true, all);
    doc->setPageSize(pageSize.isValid() ? pageSize : QSizeF(-1, -1));
    return doc;
}

void appendPublicationSections(QTextDocument& doc, const Publication& publication, int from, int to)
{
    const QList<Piece> whole = wholeSections(publication);
    // A document that holds the last section is already closed.
    if (from < 0 || from >= whole.size())
        return;
    to = std::clamp(to, from, int(whole.size()));
    QString html = piecesHtml(publication, whole.mid(from, to - from), from == 0);
    if (to == whole.size())
        html += closingHtml(publication, doc, doc.documentLayout()->paintDevice(), true);
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    end.insertHtml(html);
}

std::vector<std::unique_ptr<QTextDocument>> probedPublicationPages(const Publication& publication,
                                                                   QPaintDevice* device, const QSizeF& body)
{
    return probedPages(publication, device, body, nullptr);
}

std::vector<std::unique_ptr<QTextDocument>>
publicationPages(const Publication& publication, QPaintDevice* device, const QSizeF& body, Paging* paging)
{
    return pagesOf(publication, device, body, paging, nullptr);
}

QString footerDateText(const QDate& printed)
{
    return QStringLiteral("Vytlačené %1").arg(publishDate(printed));
}

QString footerPageText(int page, int pages)
{
    return QStringLiteral("Strana %1 z %2").arg(page).arg(pages);
}

int printPublication(const Publication& publication, QPagedPaintDevice& device, const QDate& printed)
{
    return printPages(publication, device, printed, nullptr);
}

QFont footerFont()
{
    QFont font(QStringLiteral("Arial"), 1);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kFooterPoints);
    return font;
}

void paintFooter(QPainter& painter, const QRectF& band, const QDate& printed, int page, int pages)
{
    painter.setFont(footerFont());
    painter.setPen(Qt::black);
    painter.drawLine(QLineF(band.topLeft(), band.topRight()));
    painter.drawText(band, Qt::AlignLeft | Qt::AlignBottom, footerDateText(printed));
    painter.drawText(band, Qt::AlignRight | Qt::AlignBottom, footerPageText(page, pages));
}

void setUpA4(QPdfWriter& writer)
{
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
}

QByteArray publicationPdf(const Publication& publication, const QDate& printed)
{
    return pdfOf(publication, printed, nullptr);
}

PdfInMaking::PdfInMaking(Publication publication, const QDate& printed)
    : m_publication(std::move(publication)), m_printed(printed)
{
    // The thread reads its own copy: the texts are shared with the caller's until either
    // changes them, which Qt's containers do safely across threads.
    m_thread.reset(QThread::create([this, copy = m_publication] {
        try {
            m_pdf = pdfOf(copy, m_printed, &m_stop);
        } catch (const Stopped&) {
            // Not wanted any more: nothing to keep.
        } catch (...) {
            m_failure = std::current_exception();
        }
    }));
    m_thread->start();
}

PdfInMaking::~PdfInMaking()
{
    m_stop = true;
    m_thread->wait();
}

QByteArray PdfInMaking::take()
{
    m_thread->wait();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return std::exchange(m_pdf, QByteArray());
}
