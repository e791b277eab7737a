/*
 * Turns a bracket into finished bytes or an image, with all drawing left to the shared painter.
 * Each path lays the bracket out as scenes in points, prepares a device, scales the painter so
 * that one scene unit is one point there, and paints. SVG and PNG take the whole bracket as one
 * scene, while the PDF takes a list of page scenes and adds a footer to each. bracketFile picks
 * the path by format name, and the two HTML formats go through the renderer's text instead.
 */
#include "core/publish/BracketFiles.h"

#include "core/publish/BracketPainter.h"
#include "core/publish/BracketRenderer.h"
#include "core/publish/BracketTexts.h"
#include "core/publish/PrintDocument.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Error.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

// As tall as the paged documents' footer: two and a half lines of its 8 points.
constexpr double kPageFooterBand = 8 * 2.5;
constexpr double kImageDpi = 96;

} // namespace

QByteArray bracketSvg(const Bracket& bracket)
{
    const BracketScene scene = bracketScene(bracket);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // At 72 dots per inch a point is one unit, so the scene needs no painter scale.
    svg.setResolution(72);
    // toSize rounds to the nearest pixel, so the extra one keeps the picture from being smaller
    // than the scene: 412.3 points give 413.
    svg.setSize(scene.size.toSize() + QSize(1, 1));
    svg.setViewBox(QRectF(QPointF(0, 0), scene.size));
    svg.setTitle(drawnText(bracket.title));
    svg.setDescription(QStringLiteral("Ligovka"));
    {
        // The generator writes its document when painting ends, so the painter must be gone before
        // the buffer closes.
        QPainter painter(&svg);
        paintBracketScene(painter, scene);
    }
    buffer.close();
    return bytes;
}

QImage bracketImage(const Bracket& bracket)
{
    const BracketScene scene = bracketScene(bracket);
    const double scale = kImageDpi / 72.0;
    // Rounded up so that no part of a pixel is lost: 301 points times 4/3 is 401.33, hence 402
    // pixels.
    QImage image(
        QSize(int(std::ceil(scene.size.width() * scale)), int(std::ceil(scene.size.height() * scale))),
        QImage::Format_ARGB32_Premultiplied);
    // Set before painting, because the painter's fonts are sized by the device's resolution; with
    // another value the texts would no longer match their boxes.
    image.setDotsPerMeterX(int(std::lround(kImageDpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(kImageDpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintBracketScene(painter, scene);
    return image;
}

QByteArray bracketPdf(const Bracket& bracket, const QDate& printed)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 8), QPageLayout::Millimeter));
        writer.setTitle(bracket.title);
        writer.setCreator(QStringLiteral("Ligovka"));
        const double perPoint = writer.logicalDpiX() / 72.0;
        const QRectF paper = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
        // In points, about 785 by 524 on this page once the margins and the footer's 20 points are
        // taken off.
        const QSizeF body(paper.width() / perPoint, paper.height() / perPoint - kPageFooterBand);
        const QList<BracketScene> scenes = bracketPageScenes(bracket, body);

        QPainter painter;
        if (!painter.begin(&writer))
            throw AppError(QStringLiteral("Tlač sa nepodarilo začať."));
        const int pages = int(scenes.size());
        for (int page = 0; page < pages; ++page) {
            // Beginning the painter already opens the first page, so only later ones are asked
            // for.
            if (page > 0 && !writer.newPage())
                throw AppError(QStringLiteral("Ďalšiu stranu sa nepodarilo začať."));
            const BracketScene& scene = scenes.at(page);
            // Never larger than drawn: a small bracket stays at the size of a large one's names.
            const double fit =
                std::min({1.0, body.width() / scene.size.width(), body.height() / scene.size.height()});
            // The scale is undone before the footer, which is placed in device units and so keeps
            // its size however far the scene shrinks.
            painter.save();
            painter.scale(perPoint * fit, perPoint * fit);
            paintBracketScene(painter, scene);
            painter.restore();
            paintFooter(painter,
                        QRectF(0, body.height() * perPoint, paper.width(), kPageFooterBand * perPoint),
                        printed, page + 1, pages);
        }
        painter.end();
    }
    return bytes;
}

// Names are compared with case, so "PDF" throws; the printed day matters to the PDF alone.
QByteArray bracketFile(const Bracket& bracket, const QString& format, const QDate& printed)
{
    if (format == QLatin1String("fragment"))
        return crlfUtf8(bracketFragment(bracket).split(QLatin1Char('\n')));
    if (format == QLatin1String("page"))
        return crlfUtf8(bracketPage(bracket).split(QLatin1Char('\n')));
    if (format == QLatin1String("pdf"))
        return bracketPdf(bracket, printed);
    if (format == QLatin1String("svg"))
        return bracketSvg(bracket);
    if (format == QLatin1String("png")) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        bracketImage(bracket).save(&buffer, "PNG");
        return bytes;
    }
    throw AppError(
        QStringLiteral("Neznámy formát pavúka %1: použite fragment, page, pdf, svg alebo png.").arg(format));
}
