#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

/// Moving and sizing a window that has no system frame, from a press on one of its pictures.
namespace WindowDrag {

/// What a press starts: moving the window, or sizing it from its top-left corner, top-right corner or top edge.
enum class Action { Move, SizeTopLeft, SizeTopRight, SizeTop };

/// The choice for a press at x, y (inside the pressed picture) on a window of the given width: x < 5 sizes from
/// the top-left corner, x > width - 5 from the top-right corner, y < 3 from the top edge, anything else moves.
Action Choose(int x, int y, int width) noexcept;

/// The edges the window system drags for a sizing action (none for Move).
Qt::Edges Edges(Action action) noexcept;

/// Arms a move or size of the window after a press of the left button. At the first mouse move with the button
/// still held, the window system's interactive move or size takes over and follows the mouse until the button is
/// released; where the window system cannot do it, the window follows the mouse itself until the release. A release
/// before any move (a tap) starts nothing. Returns false only for a window that is not shown.
bool Start(QWidget* window, Action action);

/// Tests see the actions handed over (at the first move) instead of the window system. An empty recorder restores it.
void SetRecorder(std::function<void(QWidget* window, Action action)> recorder);

} // namespace WindowDrag

/// A picture (or an invisible handle) that reports mouse presses at their position inside it.
class DragImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
public:
    explicit DragImage(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

Q_SIGNALS:
    /// The left mouse button went down at pos.
    void pressed(QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
};
