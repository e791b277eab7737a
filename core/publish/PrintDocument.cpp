#include "core/publish/PrintDocument.h"

#include "core/data/Error.h"
#include "core/table/HtmlFragment.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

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

// 99 %: a table of the full width would stick out by its border and make the preview scroll.
QString sectionTable(const Publication& p, const PublishSection& s, bool withHeaders)
{
    const int columns = int(p.headers.size());
    int total = 0;
    for (int w : p.widths)
        total += w;
    const auto percent = [&](int c) { return total > 0 ? p.widths.value(c) * 100 / total : 0; };
    QString html = QStringLiteral(R"(<table border="1" cellspacing="0" cellpadding="3" width="99%" )"
                                  R"(style="border-collapse: collapse; border-color: #000000;">)");
    if (!s.heading.isEmpty())
        html +=
            QStringLiteral("<tr>") +
            cell("th", s.heading, true, QStringLiteral(R"( colspan="%1" bgcolor="#FFB871")").arg(columns)) +
            QStringLiteral("</tr>");
    if (withHeaders) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            html += cell(
                "th", p.headers.at(c), true,
                QStringLiteral(R"( width="%1%" bgcolor="#FFFF00" style="color: #000080; font-size: 8pt;")")
                    .arg(percent(c)));
        html += QStringLiteral("</tr>");
    }
    for (int i = 0; i < s.rows.size(); ++i) {
        const QString colour = (i + 1) % 2 == 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#D7D7D7");
        html += QStringLiteral(R"(<tr bgcolor="%1">)").arg(colour);
        for (int c = 0; c < columns; ++c)
            html += cell("td", s.rows.at(i).value(c), p.centred.value(c),
                         QStringLiteral(R"( width="%1%")").arg(percent(c)));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Moves every table that runs over a page boundary to the start of the next page, one at a
// time from the top, as each move shifts everything below it.
void keepTablesWhole(QTextDocument& doc)
{
    const qreal pageHeight = doc.pageSize().height();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        const QRectF r = layout->frameBoundingRect(table);
        const int firstPage = int(r.top() / pageHeight);
        const int lastPage = int((r.bottom() - 1) / pageHeight);
        // A section longer than a page has to be split anyway; the layout splits it between rows.
        if (firstPage == lastPage || r.height() > pageHeight * 0.9)
            continue;
        QTextTableFormat format = table->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(format);
    }
}

} // namespace

std::unique_ptr<QTextDocument> publicationDocument(const Publication& publication, QPaintDevice* device,
                                                   const QSizeF& pageSize)
{
    auto doc = std::make_unique<QTextDocument>();
    // Laid out with the printer's font metrics and page from the start, when it is for a
    // printer: the text is then laid out once, not again for the page.
    if (device)
        doc->documentLayout()->setPaintDevice(device);
    if (pageSize.isValid())
        doc->setPageSize(pageSize);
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
    for (int i = 0; i < publication.sections.size(); ++i) {
        if (i > 0)
            html += QStringLiteral(R"(<p style="font-size: 4pt;">&nbsp;</p>)");
        html += sectionTable(publication, publication.sections.at(i), i == 0);
    }
    if (publication.sections.isEmpty())
        html += QStringLiteral("<p>Súťaž nemá žiadny zápas.</p>");
    if (!publication.notes.isEmpty()) {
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

    const std::unique_ptr<QTextDocument> doc = publicationDocument(publication, &device, body);
    keepTablesWhole(*doc);
    const int pages = doc->pageCount();

    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage())
            throw AppError(QStringLiteral("Ďalšiu stranu sa nepodarilo začať."));
        painter.save();
        painter.translate(0, -page * body.height());
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(view);
        doc->drawContents(&painter, view);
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
