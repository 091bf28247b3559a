#include "forms/widgets/FocusRing.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

namespace FocusRing {

namespace {

// Lies over the box's viewport without taking the mouse; drawn only while the box has the focus. It is a child of
// the box, not of the viewport, so scrolling the text does not move it.
class Ring : public QWidget {
public:
    explicit Ring(QAbstractScrollArea* box) : QWidget(box), m_box(box)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        box->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            follow();
            break;
        case QEvent::PaletteChange:
            update();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The box's text colour on its own background: seen on a light box and on the art preview's dark one.
        p.setPen(QPen(m_box->palette().color(QPalette::Text), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }

private:
    void follow()
    {
        setGeometry(m_box->viewport()->geometry());
        setVisible(m_box->hasFocus());
        raise();
    }

    QAbstractScrollArea* m_box;
};

} // namespace

void Attach(QAbstractScrollArea* box)
{
    new Ring(box);
}

} // namespace FocusRing
