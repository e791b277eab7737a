/*
 * Shows a bracket scene at a chosen zoom and lets the keys zoom and scroll it. setBracket turns
 * the bracket into m_scene once; widget size, painting and tooltip lookup then all go through
 * scale(), which turns points of the scene into pixels. The widget is fixed at the full scaled
 * size of the scene, so moving about is left to the scroll bars of a surrounding QScrollArea.
 * Without such an area zooming still works, and the scrolling keys are passed on.
 */
#include "publish/BracketView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 3.0;
constexpr double kZoomStep = 1.25;

} // namespace

BracketView::BracketView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    // Qt no longer clears the widget before painting, so paintEvent has to cover its whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BracketView::setBracket(const Bracket& bracket)
{
    m_scene = bracketScene(bracket);
    setFixedSize(sizeHint());
    update();
}

void BracketView::setZoom(double zoom)
{
    const double z = std::clamp(zoom, kMinZoom, kMaxZoom);
    // At a limit, another key press ends here: 3.0 × 1.25 = 3.75 is clamped back to 3.0, the zoom
    // already set.
    if (std::abs(z - m_zoom) < 1e-9)
        return;
    // The point in the middle of the view stays in the middle.
    QScrollArea* area = scrollArea();
    QPointF middle;
    if (area)
        middle = QPointF(area->horizontalScrollBar()->value() + area->viewport()->width() / 2.0,
                         area->verticalScrollBar()->value() + area->viewport()->height() / 2.0) /
                 scale();
    // scale() reads m_zoom, so the middle had to be worked out in scene points before this line.
    m_zoom = z;
    // Resized before the scroll bars are set, because setValue clamps to the range that follows
    // from the widget's size.
    setFixedSize(sizeHint());
    if (area) {
        area->horizontalScrollBar()->setValue(int(middle.x() * scale() - area->viewport()->width() / 2.0));
        area->verticalScrollBar()->setValue(int(middle.y() * scale() - area->viewport()->height() / 2.0));
    }
    update();
}

double BracketView::scale() const
{
    // A point is 1/72 inch: 96 dpi at zoom 1.5 gives 2 pixels a point.
    return logicalDpiX() / 72.0 * m_zoom;
}

QScrollArea* BracketView::scrollArea() const
{
    // The scroll area's viewport is the parent; the area is its parent.
    return parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
}

QSize BracketView::sizeHint() const
{
    // Rounded up, so that a last fraction of a pixel is not cut off.
    return QSize(int(std::ceil(m_scene.size.width() * scale())),
                 int(std::ceil(m_scene.size.height() * scale())));
}

void BracketView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled before scaling, as rect() is in widget pixels and not in scene points.
    painter.fillRect(rect(), Qt::white);
    painter.scale(scale(), scale());
    paintBracketScene(painter, m_scene);
}

void BracketView::keyPressEvent(QKeyEvent* event)
{
    QScrollArea* area = scrollArea();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
        setZoom(m_zoom * kZoomStep);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / kZoomStep);
        return;
    case Qt::Key_0:
        setZoom(1.0);
        return;
    default:
        break;
    }
    if (!area) {
        QWidget::keyPressEvent(event);
        return;
    }
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Left:
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        (ctrl ? h : v)->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        (ctrl ? h : v)->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        // The base class ignores the key, so it travels on to the parents; Escape reaches a
        // surrounding dialog this way.
        QWidget::keyPressEvent(event);
    }
}

bool BracketView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The mouse position is in widget pixels and the scene in points: at scale 2, pixel (300,
        // 100) looks up point (150, 50).
        const QString whole = bracketElidedTextAt(m_scene, QPointF(help->pos()) / scale(), this);
        if (whole.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), whole, this);
        }
        return true;
    }
    return QWidget::event(event);
}
