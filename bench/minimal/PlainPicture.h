#pragma once

// One 100 by 100 picture that follows the mouse while the button is held,
// as plainly as Qt allows: the yardstick for dragging a piece, shared by the
// one-picture program and the game benchmark.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

class PlainPicture : public QWidget {
public:
    explicit PlainPicture(QWidget* parent)
        : QWidget(parent)
        , m_image(100, 100, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(QColor(200, 30, 90));
        setGeometry(220, 220, 100, 100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }
    void mousePressEvent(QMouseEvent* event) override { m_offset = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override { move(mapToParent(event->position().toPoint()) - m_offset); }

private:
    QImage m_image;
    QPoint m_offset;
};
