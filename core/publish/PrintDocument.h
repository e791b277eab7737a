#pragma once

#include "core/publish/Outputs.h"

#include <QByteArray>
#include <QDate>
#include <QSizeF>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QTextDocument;

// The document the preview shows and the printer and the PDF writer page: the title (the
// competition and what is shown), then one table per section. Every name is plain text.
// With a device it is laid out in that device's units, as the printer needs it, and with a
// page size on pages of that size.
std::unique_ptr<QTextDocument> publicationDocument(const Publication& publication,
                                                   QPaintDevice* device = nullptr,
                                                   const QSizeF& pageSize = {});

// The footer of a printed page: the date of printing and "Strana 1 z 2".
QString footerDateText(const QDate& printed);
QString footerPageText(int page, int pages);

// Pages the document onto the device, which already has its page size and margins: a
// section that fits on one page is never split, a page ends with the footer. Returns the
// number of pages.
int printPublication(const Publication& publication, QPagedPaintDevice& device, const QDate& printed);

// The publication as an A4 portrait PDF.
QByteArray publicationPdf(const Publication& publication, const QDate& printed);
