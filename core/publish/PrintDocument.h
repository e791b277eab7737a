#pragma once

#include "core/publish/Outputs.h"

#include <QByteArray>
#include <QDate>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

class QFont;
class QPagedPaintDevice;
class QPainter;
class QRectF;
class QThread;
class QPdfWriter;
class QPaintDevice;
class QTextDocument;

// The document the preview shows: the title (the competition and what is shown), then one
// table per section, the first opening with the column headings, each followed by the same
// gap. Every name is plain text. With a device it is laid out in that device's units. A null
// page size leaves it unlaid until a width is given. With a number of sections it holds only
// the first ones, and appendPublicationSections adds the others.
std::unique_ptr<QTextDocument> publicationDocument(const Publication& publication,
                                                   QPaintDevice* device = nullptr,
                                                   const QSizeF& pageSize = {}, int sections = -1);

// Adds the sections [from, to) to a document made by publicationDocument with the sections
// before `from`; the last of them closes it as the whole document is closed. A document made a
// slice at a time is the document made whole.
void appendPublicationSections(QTextDocument& doc, const Publication& publication, int from, int to);

// How the pages were cut: from one layout of every section whole, each row measured once, or,
// where a text too long for its column widens the column by the rows it shares a page with, by
// laying out every candidate page.
enum class Paging { Measured, Probed };

// The same cut into pages of the body's size for the device: every page opens with the title
// and the column headings; a section that fits on a page is never split, a longer one goes on
// with its heading marked "(pokračovanie)".
std::vector<std::unique_ptr<QTextDocument>> publicationPages(const Publication& publication,
                                                             QPaintDevice* device, const QSizeF& body,
                                                             Paging* paging = nullptr);
// The same pages, each candidate page laid out to see whether it fits: what the measured cut
// must always give.
std::vector<std::unique_ptr<QTextDocument>> probedPublicationPages(const Publication& publication,
                                                                   QPaintDevice* device, const QSizeF& body);

// The footer of a printed page: the date of printing and "Strana 1 z 2".
QString footerDateText(const QDate& printed);
QString footerPageText(int page, int pages);

// The footer's font, and the footer drawn in its band at the foot of a page: a line, the date
// of printing on the left, "Strana 1 z 2" on the right.
QFont footerFont();
void paintFooter(QPainter& painter, const QRectF& band, const QDate& printed, int page, int pages);

// Prints the pages onto the device, which already has its page size and margins; a page ends
// with the footer. Returns the number of pages.
int printPublication(const Publication& publication, QPagedPaintDevice& device, const QDate& printed);

// The program's paper: A4 portrait at 300 dpi, with its margins.
void setUpA4(QPdfWriter& writer);

// The publication as an A4 portrait PDF.
QByteArray publicationPdf(const Publication& publication, const QDate& printed);

// The same PDF made on a thread of its own from a copy of the publication, begun at once: the
// window goes on (its file dialog open) while the pages are laid out and drawn. Let go unused, it
// stops after the page in hand.
class PdfInMaking
{
public:
    PdfInMaking(Publication publication, const QDate& printed);
    PdfInMaking(const PdfInMaking&) = delete;
    PdfInMaking& operator=(const PdfInMaking&) = delete;
    ~PdfInMaking();

    // Whether the PDF being made is the one of this publication printed on this day.
    bool isOf(const Publication& publication, const QDate& printed) const
    {
        return printed == m_printed && publication == m_publication;
    }
    // Waits for the PDF; throws what making it threw. Once only.
    QByteArray take();

private:
    Publication m_publication;
    QDate m_printed;
    std::atomic<bool> m_stop = false;
    // Written by the thread, read once it has ended.
    QByteArray m_pdf;
    std::exception_ptr m_failure;
    // A thread of Qt's: the text layout starts timers of its own, which only such a thread has.
    std::unique_ptr<QThread> m_thread;
};
