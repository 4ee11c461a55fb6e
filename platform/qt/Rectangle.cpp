/*
 * Draws a rectangle control: a solid fill with an optional two-colour border. Each setter stores
 * its value and calls Refresh, and the RectangleWidget made by CreateImpl reads the shape's
 * current colours and width every time it paints.
 */
#include "platform/Rectangle.h"

#include <QPainter>
#include <QWidget>

#include "platform/qt/RectControlImpl.h"

namespace fw {

namespace {

QColor ToQColor(Color c)
{
    return QColor(c.Red, c.Green, c.Blue);
}

class RectangleWidget : public PaintedWidget<Rectangle> {
public:
    RectangleWidget(QWidget* parent, const std::shared_ptr<Rectangle>& shape)
        : PaintedWidget(parent, shape)
    {
        // It fills the whole of itself with opaque colours, so nothing that
        // lies under it needs drawing first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void Paint(QPainter& painter, Rectangle& shape) override
    {
        int w = width();
        int h = height();
        painter.fillRect(rect(), ToQColor(shape.FillColor()));
        // The border is capped at half of each side plus one, so on a 10x6 widget a border of 8
        // becomes min(8, 6, 4) = 4.
        int b = std::min({ shape.BorderWidth(), w / 2 + 1, h / 2 + 1 });
        if (b <= 0)
            return;
        QColor topLeft = ToQColor(shape.TopLeftColor());
        QColor bottomRight = ToQColor(shape.BottomRightColor());
        painter.fillRect(0, 0, w, b, topLeft);
        painter.fillRect(0, 0, b, h, topLeft);
        // Bottom and right strips are drawn last, so the bottom-right colour covers the two
        // corners where the colours meet.
        painter.fillRect(0, h - b, w, b, bottomRight);
        painter.fillRect(w - b, 0, b, h, bottomRight);
    }
};

} // namespace

void Rectangle::SetFillColor(Color value)
{
    m_fill = value;
    Refresh();
}

void Rectangle::SetBorderWidth(int32_t value)
{
    // A negative width is stored as 0, which makes Paint skip the border.
    m_borderWidth = value < 0 ? 0 : value;
    Refresh();
}

void Rectangle::SetTopLeftColor(Color value)
{
    m_topLeft = value;
    Refresh();
}

void Rectangle::SetBottomRightColor(Color value)
{
    m_bottomRight = value;
    Refresh();
}

std::unique_ptr<RectControlImpl> Rectangle::CreateImpl()
{
    return PaintedImpl<RectangleWidget>(*this);
}

} // namespace fw
