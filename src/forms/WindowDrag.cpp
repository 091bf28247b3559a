/*
 * Maps a press position to a move, or to a size from a top corner or the top edge, and hands it
 * straight to the window system. A recorder set by tests receives the action instead. DragImage
 * draws its picture at its top-left corner and emits pressed with the local position of every
 * press.
 */
#include "forms/WindowDrag.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace WindowDrag {

namespace {
std::function<void(QWidget*, Action)>& recorder()
{
    static std::function<void(QWidget*, Action)> r;
    return r;
}
} // namespace

// Corners are checked before the top edge. With width 200, x = 2 gives SizeTopLeft even at y = 1,
// x = 196 gives SizeTopRight, and x = 100, y = 1 gives SizeTop.
Action Choose(int x, int y, int width) noexcept
{
    if (x < 5)
        return Action::SizeTopLeft;
    if (x > width - 5)
        return Action::SizeTopRight;
    if (y < 3)
        return Action::SizeTop;
    return Action::Move;
}

Qt::Edges Edges(Action action) noexcept
{
    switch (action) {
    case Action::SizeTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case Action::SizeTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case Action::SizeTop:
        return Qt::TopEdge;
    case Action::Move:
        break;
    }
    return {};
}

bool Start(QWidget* window, Action action)
{
    if (recorder()) {
        recorder()(window, action);
        return true;
    }
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (handle == nullptr)
        return false;
    // Returns the window system's answer on whether the move or size began.
    return action == Action::Move ? handle->startSystemMove() : handle->startSystemResize(Edges(action));
}

void SetRecorder(std::function<void(QWidget*, Action)> r)
{
    recorder() = std::move(r);
}

} // namespace WindowDrag

DragImage::DragImage(QWidget* parent) : QWidget(parent)
{
}

void DragImage::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void DragImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

// Every mouse button is accepted and reported here.
void DragImage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT pressed(event->position().toPoint());
}
