#include "forms/desktop/WindowDrag.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace WindowDrag {

namespace {
std::function<void(QWidget*, Action)>& recorder()
{
    static std::function<void(QWidget*, Action)> r;
    return r;
}

// A press only arms a drag: the window system is handed the move or size at the first mouse move with the left
// button still held. A tap (press and release without a move) starts nothing; handing it to the window system at the
// press would leave a window manager that sees the release first following the pointer until the next click.
// Where the window system cannot move or size a window itself, the window follows the mouse until the left button
// is released: every mouse move of the application is read while the drag lasts.
class Drag : public QObject {
public:
    Drag(QWidget* window, Action action, QPoint start)
        : QObject(qApp), m_window(window), m_action(action), m_start(start), m_geometry(window->geometry())
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton))
                return end();
            if (!m_following)
                return handOver(mouse->globalPosition().toPoint());
            follow(mouse->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            return end();
        return false;
    }

    /// Ends the drag; also when a new press arms another.
    bool end()
    {
        qApp->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    bool handOver(QPoint global)
    {
        if (m_window == nullptr)
            return end();
        if (recorder()) {
            recorder()(m_window, m_action);
            return end();
        }
        QWindow* handle = m_window->windowHandle();
        if (handle == nullptr)
            return end();
        if (m_action == Action::Move ? handle->startSystemMove() : handle->startSystemResize(Edges(m_action)))
            return end();
        m_following = true;
        follow(global);
        return true;
    }

    void follow(QPoint global)
    {
        if (m_window == nullptr)
            return;
        const QPoint delta = global - m_start;
        QRect target = m_geometry;
        const QSize least = m_window->minimumSizeHint().expandedTo(m_window->minimumSize()).expandedTo(QSize(1, 1));
        switch (m_action) {
        case Action::Move:
            target.translate(delta);
            break;
        case Action::SizeTopLeft:
            target.setTopLeft(m_geometry.topLeft() + delta);
            break;
        case Action::SizeTopRight:
            target.setTopRight(m_geometry.topRight() + delta);
            break;
        case Action::SizeTop:
            target.setTop(m_geometry.top() + delta.y());
            break;
        }
        // A size never goes below the window's least size; the edge that is not dragged stays where it is.
        if (target.height() < least.height())
            target.setTop(target.bottom() - least.height() + 1);
        if (target.width() < least.width()) {
            if (m_action == Action::SizeTopLeft)
                target.setLeft(target.right() - least.width() + 1);
            else
                target.setRight(target.left() + least.width() - 1);
        }
        m_window->setGeometry(target);
    }

    QPointer<QWidget> m_window;
    Action m_action;
    QPoint m_start;
    QRect m_geometry;
    bool m_following = false;
};
} // namespace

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
    if (window == nullptr || (!recorder() && window->windowHandle() == nullptr))
        return false;
    // One drag at a time: a new press replaces one still armed.
    static QPointer<Drag> current;
    if (current != nullptr)
        current->end();
    current = new Drag(window, action, QCursor::pos());
    return true;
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

void DragImage::mousePressEvent(QMouseEvent* event)
{
    // Only the left button moves or sizes; the others leave the window where it is.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT pressed(event->position().toPoint());
}
