#pragma once

#include "core/publish/Bracket.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPaintDevice;
class QPainter;

// The bracket drawn once for every device: the screen, SVG, PNG and the PDF's pages. A scene is
// laid out in points (1/72 inch at a zoom of 1) from the plain data alone, and painted by one
// function, so that what the user sees is what the files hold.

enum class BracketFont { Title, Heading, Name, Small };

struct BracketText
{
    QRectF rect;
    QString text;
    BracketFont font = BracketFont::Name;
    int align = 0; // Qt::Alignment
    QColor colour = Qt::black;
    bool bold = false;
    bool italic = false;
    bool elide = false; // cut with "…" where it does not fit its box, shown whole on hover

    bool operator==(const BracketText&) const = default;
};

struct BracketShape
{
    QRectF rect;
    QColor fill;   // invalid: none
    QColor border; // invalid: none

    bool operator==(const BracketShape&) const = default;
};

struct BracketScene
{
    QSizeF size; // in points
    QList<BracketShape> shapes;
    QList<QLineF> lines; // the connectors from a tie to the tie its winner goes on to
    QList<BracketText> texts;
};

// One scene of the whole: the group tables side by side, the bracket, the third-place and
// placement matches below the final.
BracketScene bracketScene(const Bracket& bracket);

// The scenes of the PDF's pages: the whole scene where it fits one page at a readable size;
// else the groups on pages of their own, then the bracket on as few
// pages as keep every name at a readable size, each page holding a part of the first round with
// the rounds it feeds and the page where they go on; the rounds where the parts meet, and the
// placement matches, on the last.
// The page's size, in points, is what a scene is fitted to.
QList<BracketScene> bracketPageScenes(const Bracket& bracket, const QSizeF& page);

// The smallest share of its drawn size a scene may be shrunk to on paper: below it a name of
// the first round would no longer read well.
inline constexpr double kBracketMinScale = 0.8;

// Paints the scene with its top left corner at the painter's origin, one point being one unit
// of the painter's coordinates (the caller scales for its device and zoom).
void paintBracketScene(QPainter& painter, const BracketScene& scene);

// The whole name under a point of the scene where the drawing cut it short on this device;
// empty elsewhere.
QString bracketElidedTextAt(const BracketScene& scene, const QPointF& at, const QPaintDevice* device);
