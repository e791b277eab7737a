#include "core/publish/PrintDocument.h"

#include "core/data/Error.h"
#include "core/publish/StatsOutputs.h"
#include "core/table/HtmlFragment.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace {

// Arial where it is, its metric twin Liberation Sans elsewhere.
const char* const kFontFamilies = "Arial, 'Liberation Sans', sans-serif";
constexpr double kFooterPoints = 8;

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
    for (QChar m : marks)
        html +=
            QStringLiteral(
                R"(<span style="background-color: %1; color: #FFFFFF; font-weight: bold;">&nbsp;%2&nbsp;</span> )")
                .arg(formColour(m).name(), QString(m).toHtmlEscaped());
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

// 99 %: a table of the full width would stick out by its border and make the preview scroll.
// The column headings open the first table of every page, above its round's heading, so that
// "1. kolo" stands in one place on the screen and on paper.
QString pieceTable(const Publication& p, const Piece& piece, bool withHeaders)
{
    const PublishSection& s = p.sections.at(piece.section);
    // A block with headers of its own has its own columns, the first one the widest.
    const bool own = !s.headers.isEmpty();
    const QStringList& headers = own ? s.headers : p.headers;
    const int columns = int(headers.size());
    QList<int> widths = p.widths;
    QList<bool> centred = p.centred;
    if (own) {
        widths = QList<int>(columns, 2);
        widths[0] = columns > 2 ? 4 : 2;
        centred = QList<bool>(columns, true);
        centred[0] = false;
        withHeaders = true;
    }
    int total = 0;
    for (int w : widths)
        total += w;
    const auto percent = [&](int c) { return total > 0 ? widths.value(c) * 100 / total : 0; };
    QString html = QStringLiteral(R"(<table border="1" cellspacing="0" cellpadding="3" width="99%" )"
                                  R"(style="border-collapse: collapse; border-color: #000000;">)");
    if (withHeaders) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            html += cell(
                "th", headers.at(c), true,
                QStringLiteral(R"( width="%1%" bgcolor="#FFFF00" style="color: #000080; font-size: 8pt;")")
                    .arg(percent(c)));
        html += QStringLiteral("</tr>");
    }
    if (!s.heading.isEmpty()) {
        const QString heading = piece.first > 0 ? s.heading + QStringLiteral(" (pokračovanie)") : s.heading;
        html += QStringLiteral("<tr>") +
                cell("th", heading, true, QStringLiteral(R"( colspan="%1" bgcolor="#FFB871")").arg(columns)) +
                QStringLiteral("</tr>");
    }
    for (int i = piece.first; i < piece.end; ++i) {
        const QString colour = (i + 1) % 2 == 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#D7D7D7");
        html += QStringLiteral(R"(<tr bgcolor="%1">)").arg(colour);
        for (int c = 0; c < columns; ++c) {
            const QString extra = QStringLiteral(R"( width="%1%")").arg(percent(c));
            html += !own && c == p.markColumn ? marksCell(s.rows.at(i).value(c), extra)
                                              : cell("td", s.rows.at(i).value(c), centred.value(c), extra);
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The title, then the pieces, each followed by the same gap.
std::unique_ptr<QTextDocument> piecesDocument(const Publication& publication, const QList<Piece>& pieces,
                                              QPaintDevice* device, bool withNotes)
{
    auto doc = std::make_unique<QTextDocument>();
    // Laid out with the printer's font metrics from the start, when it is for a printer.
    if (device)
        doc->documentLayout()->setPaintDevice(device);
    doc->setMetaInformation(QTextDocument::DocumentTitle, publication.title());
    QFont font(QStringLiteral("Arial"), 10);
    font.setStyleHint(QFont::SansSerif);
    doc->setDefaultFont(font);
    QString html = QStringLiteral(R"(<html><body style="font-family: %1; font-size: 10pt;">)")
                       .arg(QLatin1String(kFontFamilies));
    html += QStringLiteral(R"(<p style="font-size: 15pt; font-weight: bold; margin-bottom: 2pt;">%1</p>)")
                .arg(htmlCellText(publication.competition));
    html += QStringLiteral(R"(<p style="font-size: 12pt; margin-bottom: 8pt;">%1</p>)")
                .arg(htmlCellText(publication.what));
    for (int i = 0; i < pieces.size(); ++i) {
        html += pieceTable(publication, pieces.at(i), i == 0);
        html += QStringLiteral(R"(<p style="font-size: 4pt; margin: 0;">&nbsp;</p>)");
    }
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
        doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("ligovka:chart")), image);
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
    html += QStringLiteral("</body></html>");
    doc->setHtml(html);
    return doc;
}

QList<Piece> wholeSections(const Publication& publication)
{
    QList<Piece> pieces;
    for (int i = 0; i < publication.sections.size(); ++i)
        pieces.append({i, 0, int(publication.sections.at(i).rows.size())});
    return pieces;
}

} // namespace

std::unique_ptr<QTextDocument> publicationDocument(const Publication& publication, QPaintDevice* device,
                                                   const QSizeF& pageSize)
{
    auto doc = piecesDocument(publication, wholeSections(publication), device, true);
    if (pageSize.isValid())
        doc->setPageSize(pageSize);
    return doc;
}

std::vector<std::unique_ptr<QTextDocument>> publicationPages(const Publication& publication,
                                                             QPaintDevice* device, const QSizeF& body)
{
    const auto fits = [&](const QList<Piece>& pieces) {
        const auto doc = piecesDocument(publication, pieces, device, false);
        doc->setTextWidth(body.width());
        return doc->size().height() <= body.height();
    };
    std::vector<std::unique_ptr<QTextDocument>> pages;
    QList<Piece> page;
    const auto closePage = [&](bool last) {
        // The notes (why teams level on points stand as they do) close the last page.
        auto doc = piecesDocument(publication, page, device, last);
        doc->setTextWidth(body.width());
        pages.push_back(std::move(doc));
        page.clear();
    };
    // A section goes whole onto the page that has room for it; one that fills more than a
    // page on its own is split between rows, its heading repeated.
    for (const Piece& whole : wholeSections(publication)) {
        if (fits(page + QList<Piece>{whole})) {
            page.append(whole);
            continue;
        }
        if (!page.isEmpty()) {
            closePage(false);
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
                closePage(false);
        }
    }
    closePage(true);
    return pages;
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
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("Tlač sa nepodarilo začať."));
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    QFont footerFont(QStringLiteral("Arial"), 1);
    footerFont.setStyleHint(QFont::SansSerif);
    footerFont.setPointSizeF(kFooterPoints);
    painter.setFont(footerFont);
    const qreal footerHeight = painter.fontMetrics().height() * 2.5;
    const QSizeF body(paper.width(), paper.height() - footerHeight);

    const auto documents = publicationPages(publication, &device, body);
    const int pages = int(documents.size());
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage())
            throw AppError(QStringLiteral("Ďalšiu stranu sa nepodarilo začať."));
        painter.save();
        const QRectF view(QPointF(0, 0), body);
        painter.setClipRect(view);
        documents.at(std::size_t(page))->drawContents(&painter, view);
        painter.restore();
        const QRectF footer(0, body.height(), body.width(), footerHeight);
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawLine(QLineF(footer.topLeft(), footer.topRight()));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, footerDateText(printed));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, footerPageText(page + 1, pages));
    }
    painter.end();
    return pages;
}

QByteArray publicationPdf(const Publication& publication, const QDate& printed)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
        writer.setTitle(publication.title());
        writer.setCreator(QStringLiteral("Ligovka"));
        printPublication(publication, writer, printed);
    }
    return bytes;
}
