/*
 * Draws a framed bar of equal segments and lights the first litSegments() of them. setValue is the
 * only way the value changes. Example: 50 percent lights 50 * 25 / 100 = 12 segments.
 */
#include "forms/widgets/SegmentedProgress.h"

#include <QPainter>

#include <algorithm>

SegmentedProgress::SegmentedProgress(QWidget* parent) : QWidget(parent)
{
}

void SegmentedProgress::setValue(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_value)
        return;
    m_value = percent;
    // repaint(), not update(): the conversion runs inside a click handler and the event loop waits until it ends.
    repaint();
}

void SegmentedProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), QColor(0xF1, 0xFA, 0xFF));
    painter.setPen(QColor(0x7F, 0x9D, 0xB9));
    painter.drawRect(frame);
    const QRect inner = frame.adjusted(2, 2, -1, -1);
    const int lit = litSegments();
    for (int i = 0; i < Segments; ++i) {
        // Segment bounds come from integer division of the inner width, so rounding is spread over
        // all segments. Each segment ends 2 pixels before the next starts, which leaves a gap.
        const int left = inner.left() + inner.width() * i / Segments;
        const int right = inner.left() + inner.width() * (i + 1) / Segments - 2;
        const QRect segment(QPoint(left, inner.top()), QPoint(right, inner.bottom() - 1));
        painter.fillRect(segment, i < lit ? QColor(0x2E, 0x7D, 0xD1) : QColor(0xDD, 0xE6, 0xEE));
    }
}
