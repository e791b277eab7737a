#pragma once

#include "core/publish/BracketPainter.h"

#include <QWidget>

class QScrollArea;

// The bracket on screen, drawn by the painter of its files at a zoom, one point of the drawing
// being a point of the screen at 100 %. Inside a scroll area, its keys move the view: arrows,
// Page Up and Down, Home and End (with Ctrl: to the left and right end), "+" and "-" zoom, "0"
// back to 100 %. A name cut short shows whole as the tip under the mouse.
class BracketView : public QWidget
{
    Q_OBJECT
public:
    explicit BracketView(QWidget* parent = nullptr);

    void setBracket(const Bracket& bracket);
    const BracketScene& scene() const { return m_scene; }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    double scale() const;
    QScrollArea* scrollArea() const;

    BracketScene m_scene;
    double m_zoom = 1.0;
};
