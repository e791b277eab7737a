#include "core/publish/BracketPainter.h"

#include "core/publish/BracketTexts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// Sizes in points. A column of sixteen first-round ties with one line of results under each
// fits the height of an A4 landscape page at no less than kBracketMinScale.
constexpr double kMargin = 6;
constexpr double kTitleBand = 20;
constexpr double kHeadBand = 14;
constexpr double kBoxWidth = 132;
constexpr double kScoreWidth = 20;
constexpr double kConnector = 16;
constexpr double kColumn = kBoxWidth + kConnector;
constexpr double kRow = 10.5;
constexpr double kSmallLine = 8;
constexpr double kPad = 1.5;
constexpr double kSlotGap = 3;
constexpr double kTextPad = 3;
constexpr double kGroupGap = 14;
constexpr double kGroupCellMax = 130;
constexpr double kGroupsMinWidth = 800;

const QColor kWinnerFill(0xDF, 0xF0, 0xD8);
const QColor kBoxBorder(0x80, 0x80, 0x80);
const QColor kLine(0x60, 0x60, 0x60);
const QColor kQuietGrey(0x55, 0x55, 0x55);
const QColor kHeaderFill(0xE8, 0xE8, 0xE8);

double fontUnits(BracketFont f)
{
    switch (f) {
    case BracketFont::Title:
        return 13;
    case BracketFont::Heading:
    case BracketFont::Name:
        return 8.5;
    case BracketFont::Small:
        return 7;
    }
    return 8.5;
}

// A font whose size in the painter's units (points) is the same on every device: Qt sizes a
// point size by the device's resolution, and the painter's scale already maps points to it.
QFont fontFor(BracketFont f, bool bold, bool italic, const QPaintDevice* device)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    const double dpi = device ? device->logicalDpiY() : 72.0;
    font.setPointSizeF(fontUnits(f) * 72.0 / dpi);
    font.setBold(bold || f == BracketFont::Title || f == BracketFont::Heading);
    font.setItalic(italic);
    return font;
}

// Where the layout measures texts: a device of 72 dots per inch, on which a point is a pixel.
const QPaintDevice* measuringDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return &image;
}

double widthOf(const QString& text, BracketFont f, bool bold = false)
{
    return QFontMetricsF(fontFor(f, bold, false, measuringDevice()), measuringDevice())
        .horizontalAdvance(text);
}

// The line under a tie's teams: its label and the results of its matches, wrapped to the box.
QStringList smallLines(const BracketTie& tie)
{
    const QStringList parts = tieResults(tie);
    QStringList lines;
    QString line = tie.label;
    const double room = kBoxWidth - 2 * kTextPad;
    for (int i = 0; i < parts.size(); ++i) {
        const QString joint =
            line.isEmpty() ? QString() : (i == 0 ? QStringLiteral("   ") : QStringLiteral(", "));
        const QString longer = line + joint + parts.at(i);
        if (!line.isEmpty() && widthOf(longer, BracketFont::Small) > room) {
            lines.append(line + (i == 0 ? QString() : QStringLiteral(",")));
            line = parts.at(i);
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

double boxHeight(int lines)
{
    return 2 * kRow + 2 * kPad + lines * kSmallLine;
}

void addText(BracketScene& s, const QRectF& r, const QString& text, BracketFont f, int align,
             const QColor& colour = Qt::black, bool bold = false, bool italic = false, bool elide = false)
{
    s.texts.append({r, drawnText(text), f, align, colour, bold, italic, elide});
}

// One side of a tie: its team, or where the team will come from, or the bye.
void addSide(BracketScene& s, const QRectF& row, const BracketTie& tie, int side)
{
    const bool won = sideGoesThrough(tie, side);
    if (won)
        s.shapes.append({row, kWinnerFill, QColor()});
    const QString& name = side == 1 ? tie.first : tie.second;
    const QRectF nameRect(row.left() + kTextPad, row.top(), row.width() - kScoreWidth - kTextPad,
                          row.height());
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    if (!name.isEmpty())
        addText(s, nameRect, name, BracketFont::Name, left, Qt::black, won, false, true);
    else
        addText(s, nameRect, missingSideText(tie, side), BracketFont::Name, left, kQuietGrey, false, true,
                true);
    if (const auto both = aggregateSides(tie.aggregate))
        addText(s, QRectF(row.right() - kScoreWidth, row.top(), kScoreWidth - kTextPad, row.height()),
                side == 1 ? both->first : both->second, BracketFont::Name, Qt::AlignRight | Qt::AlignVCenter,
                Qt::black, won);
}

// The tie's box with its top left at `at`; returns its height.
double addTie(BracketScene& s, const QPointF& at, const BracketTie& tie, int lineRoom)
{
    const QStringList lines = smallLines(tie);
    const QRectF box(at, QSizeF(kBoxWidth, boxHeight(std::max(lineRoom, int(lines.size())))));
    s.shapes.append({box, Qt::white, QColor()});
    const QRectF first(box.left(), box.top() + kPad, box.width(), kRow);
    addSide(s, first, tie, 1);
    addSide(s, first.translated(0, kRow), tie, 2);
    for (int i = 0; i < lines.size(); ++i)
        addText(s,
                QRectF(box.left() + kTextPad, first.bottom() + kRow + i * kSmallLine,
                       kBoxWidth - 2 * kTextPad, kSmallLine),
                lines.at(i), BracketFont::Small, Qt::AlignLeft | Qt::AlignVCenter, kQuietGrey, false, false,
                true);
    s.shapes.append({box, QColor(), kBoxBorder});
    s.lines.append(QLineF(first.bottomLeft(), first.bottomRight()));
    return box.height();
}

// A part of the bracket: for each round drawn, its ties with their places in the whole round,
// by which a tie finds the two that feed it.
struct Column
{
    QString name;
    QList<std::pair<int, const BracketTie*>> ties;
};

QList<Column> wholeColumns(const QList<BracketRound>& rounds)
{
    QList<Column> columns;
    for (const BracketRound& r : rounds) {
        Column c{r.name, {}};
        for (int i = 0; i < r.ties.size(); ++i)
            c.ties.append({i, &r.ties.at(i)});
        columns.append(c);
    }
    return columns;
}

// Draws the rounds as columns from (left, top), the round names above them, and below the last
// column the placement rounds. Returns the bottom right of what it drew.
QPointF addRounds(BracketScene& s, const QList<Column>& columns, const QList<BracketRound>& placement,
                  double left, double top)
{
    int lineRoom = 0;
    for (const Column& c : columns)
        for (const auto& t : c.ties)
            lineRoom = std::max(lineRoom, int(smallLines(*t.second).size()));
    const double boxH = boxHeight(lineRoom);
    const double slot = boxH + kSlotGap;
    // Where the middle of a tie's two rows is: the connectors meet there.
    const double anchorOffset = kPad + kRow;
    const double bodyTop = top + (columns.isEmpty() ? 0 : kHeadBand);
    double right = left;
    double bottom = top;
    QHash<int, double> previous; // a tie's place in its round -> its anchor
    double previousX = left;
    double lastBottom = bodyTop;
    for (int c = 0; c < columns.size(); ++c) {
        const double x = left + c * kColumn;
        addText(s, QRectF(x, top, kBoxWidth, kHeadBand), columns.at(c).name, BracketFont::Heading,
                Qt::AlignHCenter | Qt::AlignVCenter, Qt::black, false, false, true);
        QHash<int, double> here;
        double last = -1;
        for (const auto& [index, tie] : columns.at(c).ties) {
            QList<double> feeders;
            for (int f : {2 * index, 2 * index + 1})
                if (c > 0 && previous.contains(f))
                    feeders.append(previous.value(f));
            double anchor = feeders.isEmpty() ? (last < 0 ? bodyTop + anchorOffset : last + slot)
                                              : (feeders.first() + feeders.last()) / 2;
            if (last >= 0)
                anchor = std::max(anchor, last + slot);
            addTie(s, QPointF(x, anchor - anchorOffset), *tie, lineRoom);
            const double mid = previousX + kBoxWidth + kConnector / 2;
            for (double f : feeders) {
                s.lines.append(QLineF(previousX + kBoxWidth, f, mid, f));
                s.lines.append(QLineF(mid, f, mid, anchor));
            }
            if (!feeders.isEmpty())
                s.lines.append(QLineF(mid, anchor, x, anchor));
            here.insert(index, anchor);
            last = anchor;
            bottom = std::max(bottom, anchor - anchorOffset + boxH);
        }
        if (c == int(columns.size()) - 1)
            lastBottom = last < 0 ? bodyTop : last - anchorOffset + boxH;
        previous = here;
        previousX = x;
        right = x + kBoxWidth;
    }

    // The third place and the placement matches, under the final.
    const double x = columns.isEmpty() ? left : left + double(columns.size() - 1) * kColumn;
    double y = columns.isEmpty() ? top : lastBottom + kHeadBand / 2;
    for (const BracketRound& r : placement) {
        addText(s, QRectF(x, y, kBoxWidth, kHeadBand), r.name, BracketFont::Heading,
                Qt::AlignHCenter | Qt::AlignVCenter, Qt::black, false, false, true);
        y += kHeadBand;
        for (const BracketTie& t : r.ties)
            y += addTie(s, QPointF(x, y), t, 0) + kSlotGap;
        right = std::max(right, x + kBoxWidth);
        bottom = std::max(bottom, y);
    }
    return {right, bottom};
}

// One group's table at (left, top); returns its size.
QSizeF addGroup(BracketScene& s, const BracketGroup& g, double left, double top)
{
    int columns = int(g.headers.size());
    for (const QStringList& r : g.rows)
        columns = std::max(columns, int(r.size()));
    QList<double> widths(columns, 0);
    QList<bool> numeric(columns, true);
    for (int c = 0; c < columns; ++c) {
        widths[c] = widthOf(g.headers.value(c), BracketFont::Small, true);
        for (const QStringList& r : g.rows) {
            widths[c] = std::max(widths[c], widthOf(r.value(c), BracketFont::Name, true));
            numeric[c] = numeric[c] && isFigure(r.value(c));
        }
        widths[c] = std::min(widths[c] + 2 * kTextPad, kGroupCellMax);
    }
    double width = 0;
    for (double w : widths)
        width += w;
    width = std::max(width, widthOf(g.name, BracketFont::Heading) + 2 * kTextPad);
    addText(s, QRectF(left, top, width, kHeadBand), g.name, BracketFont::Heading,
            Qt::AlignLeft | Qt::AlignVCenter);
    double y = top + kHeadBand;
    const auto addRow = [&](const QStringList& cells, bool header, bool through) {
        const QRectF row(left, y, width, kRow);
        if (header)
            s.shapes.append({row, kHeaderFill, QColor()});
        else if (through)
            s.shapes.append({row, kWinnerFill, QColor()});
        double x = left;
        for (int c = 0; c < columns; ++c) {
            const int align =
                int(numeric.at(c) || header ? Qt::AlignHCenter : Qt::AlignLeft) | int(Qt::AlignVCenter);
            addText(s, QRectF(x + kTextPad, y, widths.at(c) - 2 * kTextPad, kRow), cells.value(c),
                    header ? BracketFont::Small : BracketFont::Name, align, Qt::black, header || through,
                    false, !header);
            x += widths.at(c);
        }
        s.lines.append(QLineF(row.bottomLeft(), row.bottomRight()));
        y += kRow;
    };
    addRow(g.headers, true, false);
    for (int i = 0; i < g.rows.size(); ++i)
        addRow(g.rows.at(i), false, g.goesThrough.value(i));
    s.shapes.append({QRectF(left, top + kHeadBand, width, y - top - kHeadBand), QColor(), kBoxBorder});
    return {width, y - top};
}

// The groups side by side from (left, top), a new row of them where the next would pass
// maxWidth, and the note on the marked teams. Returns the bottom right.
QPointF addGroups(BracketScene& s, const QList<BracketGroup>& groups, double left, double top,
                  double maxWidth)
{
    double x = left;
    double y = top;
    double rowHeight = 0;
    double right = left;
    bool marked = false;
    for (const BracketGroup& g : groups) {
        BracketScene probe;
        const QSizeF size = addGroup(probe, g, 0, 0);
        if (x > left && x + size.width() > left + maxWidth) {
            x = left;
            y += rowHeight + kGroupGap;
            rowHeight = 0;
        }
        addGroup(s, g, x, y);
        x += size.width() + kGroupGap;
        right = std::max(right, x - kGroupGap);
        rowHeight = std::max(rowHeight, size.height());
        marked = marked || g.goesThrough.contains(true);
    }
    y += rowHeight;
    if (marked) {
        addText(s, QRectF(left, y + kPad, std::max(right - left, 200.0), kSmallLine * 1.5), goesThroughNote(),
                BracketFont::Small, Qt::AlignLeft | Qt::AlignVCenter, kQuietGrey);
        y += kPad + kSmallLine * 1.5;
    }
    return {right, y};
}

void addTitle(BracketScene& s, const QString& title, double width)
{
    addText(s, QRectF(kMargin, kMargin, width, kTitleBand), title, BracketFont::Title,
            Qt::AlignLeft | Qt::AlignVCenter);
}

double bracketWidth(const QList<Column>& columns, const QList<BracketRound>& placement)
{
    const qsizetype n = std::max<qsizetype>(columns.size(), placement.isEmpty() ? 0 : 1);
    return n == 0 ? 0 : double(n) * kColumn - kConnector;
}

BracketScene roundsScene(const QString& title, const QList<Column>& columns,
                         const QList<BracketRound>& placement, const QString& note = {})
{
    BracketScene s;
    const QPointF end = addRounds(s, columns, placement, kMargin, kMargin + kTitleBand);
    addTitle(s, title, std::max(end.x() - kMargin, widthOf(title, BracketFont::Title)));
    // Right of the title, where the rounds a part leads to are.
    if (!note.isEmpty()) {
        const double width = widthOf(note, BracketFont::Small) + kTextPad;
        addText(s, QRectF(end.x() - width, kMargin, width, kTitleBand), note, BracketFont::Small,
                Qt::AlignRight | Qt::AlignVCenter, kQuietGrey);
    }
    s.size =
        QSizeF(std::max(end.x(), kMargin + widthOf(title, BracketFont::Title)) + kMargin, end.y() + kMargin);
    return s;
}

BracketScene groupsScene(const QString& title, const QList<BracketGroup>& groups, double maxWidth)
{
    BracketScene s;
    const QPointF end = addGroups(s, groups, kMargin, kMargin + kTitleBand, maxWidth);
    addTitle(s, title, std::max(end.x() - kMargin, widthOf(title, BracketFont::Title)));
    s.size =
        QSizeF(std::max(end.x(), kMargin + widthOf(title, BracketFont::Title)) + kMargin, end.y() + kMargin);
    return s;
}

double fitScale(const QSizeF& scene, const QSizeF& page)
{
    return std::min(page.width() / scene.width(), page.height() / scene.height());
}

// The part `part` of `parts` of the bracket: a round of at least as many ties as there are
// parts gives each part its share in order; the rounds after, where the parts meet, and the
// placement matches go on the last part.
BracketScene partScene(const Bracket& b, int part, int parts, const QString& note)
{
    QList<Column> columns;
    const bool last = part == parts - 1;
    for (const Column& whole : wholeColumns(b.rounds)) {
        const qsizetype n = whole.ties.size();
        if (n >= parts)
            columns.append(
                {whole.name, whole.ties.mid(part * n / parts, (part + 1) * n / parts - part * n / parts)});
        else if (last)
            columns.append(whole);
    }
    return roundsScene(b.title, columns, last ? b.placement : QList<BracketRound>(), note);
}

} // namespace

BracketScene bracketScene(const Bracket& bracket)
{
    BracketScene s;
    const QList<Column> columns = wholeColumns(bracket.rounds);
    const double titleWidth = widthOf(bracket.title, BracketFont::Title);
    double top = kMargin + kTitleBand;
    double right = kMargin + titleWidth;
    if (!bracket.groups.isEmpty()) {
        const QPointF end = addGroups(s, bracket.groups, kMargin, top,
                                      std::max(kGroupsMinWidth, bracketWidth(columns, bracket.placement)));
        right = std::max(right, end.x());
        top = end.y() + kGroupGap;
    }
    QPointF end(right, top);
    if (!columns.isEmpty() || !bracket.placement.isEmpty()) {
        end = addRounds(s, columns, bracket.placement, kMargin, top);
    } else if (bracket.groups.isEmpty()) {
        const double width = widthOf(emptyBracketText(), BracketFont::Name) + 2 * kTextPad;
        addText(s, QRectF(kMargin, top, width, kRow), emptyBracketText(), BracketFont::Name,
                Qt::AlignLeft | Qt::AlignVCenter);
        end = QPointF(kMargin + width, top + kRow);
    }
    right = std::max(right, end.x());
    addTitle(s, bracket.title, right - kMargin);
    s.size = QSizeF(right + kMargin, std::max(end.y(), top) + kMargin);
    return s;
}

QList<BracketScene> bracketPageScenes(const Bracket& bracket, const QSizeF& page)
{
    // All on one page when it reads well there.
    if (const BracketScene whole = bracketScene(bracket); fitScale(whole.size, page) >= kBracketMinScale)
        return {whole};
    QList<BracketScene> pages;
    // The groups, as many to a page as fit it at a readable size.
    QList<BracketGroup> onPage;
    const double groupsWidth = page.width() / kBracketMinScale - 2 * kMargin;
    for (const BracketGroup& g : bracket.groups) {
        QList<BracketGroup> more = onPage;
        more.append(g);
        if (!onPage.isEmpty() &&
            fitScale(groupsScene(bracket.title, more, groupsWidth).size, page) < kBracketMinScale) {
            pages.append(groupsScene(bracket.title, onPage, groupsWidth));
            more = {g};
        }
        onPage = more;
    }
    if (!onPage.isEmpty())
        pages.append(groupsScene(bracket.title, onPage, groupsWidth));

    if (bracket.rounds.isEmpty() && bracket.placement.isEmpty())
        return pages.isEmpty() ? QList<BracketScene>{bracketScene(bracket)} : pages;
    // Halves, then quarters..., until every part is low enough for the page at a readable size or
    // a part is one tie. Only the height decides: the last part also holds the rounds where the
    // parts meet, whose width (seven columns from 128 teams on) may shrink its page a little more.
    const qsizetype first = bracket.rounds.isEmpty() ? 1 : bracket.rounds.first().ties.size();
    for (int parts = 1;; parts *= 2) {
        QList<BracketScene> part;
        bool fits = true;
        const QString note = QStringLiteral("Pokračovanie na strane %1").arg(pages.size() + parts);
        for (int p = 0; p < parts; ++p) {
            part.append(partScene(bracket, p, parts, p < parts - 1 ? note : QString()));
            fits = fits && page.height() / part.last().size.height() >= kBracketMinScale;
        }
        if (fits || qsizetype(parts) * 2 > first) {
            pages.append(part);
            return pages;
        }
    }
}

void paintBracketScene(QPainter& painter, const BracketScene& scene)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), scene.size), Qt::white);
    for (const BracketShape& sh : scene.shapes) {
        painter.setPen(sh.border.isValid() ? QPen(sh.border, 0.8) : QPen(Qt::NoPen));
        painter.setBrush(sh.fill.isValid() ? QBrush(sh.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(sh.rect);
    }
    painter.setPen(QPen(kLine, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(scene.lines);
    const QPaintDevice* device = painter.device();
    for (const BracketText& t : scene.texts) {
        const QFont font = fontFor(t.font, t.bold, t.italic, device);
        painter.setFont(font);
        painter.setPen(t.colour);
        const QString text =
            t.elide ? QFontMetricsF(font, device).elidedText(t.text, Qt::ElideRight, t.rect.width()) : t.text;
        painter.drawText(t.rect, t.align | Qt::TextSingleLine, text);
    }
    painter.restore();
}

QString bracketElidedTextAt(const BracketScene& scene, const QPointF& at, const QPaintDevice* device)
{
    for (const BracketText& t : scene.texts) {
        if (!t.elide || !t.rect.contains(at))
            continue;
        const QFontMetricsF m(fontFor(t.font, t.bold, t.italic, device), device);
        if (m.elidedText(t.text, Qt::ElideRight, t.rect.width()) != t.text)
            return t.text;
    }
    return {};
}
