#include "forms/widgets/PictureButton.h"

#include <QBitmap>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Q_INIT_RESOURCE declares a function, so it cannot be used inside a namespace.
static void initButtonPictures()
{
    Q_INIT_RESOURCE(buttons);
}

namespace {

// A picture of one look from a set ("54x26", "minimise", "close"), with its olive pixels (#808000) made transparent;
// an empty pixmap for a set without pictures.
QPixmap buttonPicture(const QString& set, const QString& look)
{
    // The pictures (resources/buttons.qrc, drawn by tools/artwork) live in this static library: they are registered
    // by name before the first use.
    static const bool registered = [] {
        initButtonPictures();
        return true;
    }();
    (void)registered;
    static QHash<QString, QPixmap> cache;
    const QString key = set + QLatin1Char('/') + look;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QPixmap picture(QStringLiteral(":/buttons/%1.png").arg(key));
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(QColor(0x80, 0x80, 0x00), Qt::MaskInColor));
    cache.insert(key, picture);
    return picture;
}

QString lookName(PictureButton::Look look)
{
    switch (look) {
    case PictureButton::Look::Pressed:
        return QStringLiteral("pressed");
    case PictureButton::Look::Hot:
        return QStringLiteral("hot");
    case PictureButton::Look::Focused:
        return QStringLiteral("focused");
    case PictureButton::Look::Down:
        return QStringLiteral("down");
    case PictureButton::Look::Disabled:
        return QStringLiteral("disabled");
    case PictureButton::Look::Normal:
        break;
    }
    return QStringLiteral("normal");
}
} // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    // The caption is the font the button inherits (the window's), bold and 12 pixels high.
    QFont caption = font();
    caption.setPixelSize(12);
    caption.setBold(true);
    setFont(caption);
}

void PictureButton::setGlyph(Glyph glyph)
{
    m_glyph = glyph;
    update();
}

void PictureButton::setCaptionPixelSize(int pixels)
{
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}

PictureButton::Look PictureButton::look() const
{
    if (!isEnabled())
        return Look::Disabled;
    if (isDown())
        return Look::Pressed;
    if (isChecked())
        return Look::Down;
    if (underMouse())
        return Look::Hot;
    if (hasFocus())
        return Look::Focused;
    return Look::Normal;
}

QString PictureButton::pictureSet() const
{
    switch (m_glyph) {
    case Glyph::Minimise:
        return QStringLiteral("minimise");
    case Glyph::Close:
        return QStringLiteral("close");
    case Glyph::None:
        break;
    }
    return QStringLiteral("%1x%2").arg(width()).arg(height());
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Look current = look();
    QPixmap picture = buttonPicture(pictureSet(), lookName(current));
    if (picture.isNull()) // a size without its own pictures borrows the nearest look and stretches it
        picture = buttonPicture(QStringLiteral("54x26"), lookName(current)).scaled(size());
    painter.drawPixmap(0, 0, picture);
    if (m_glyph != Glyph::None || text().isEmpty())
        return;
    const bool sunk = current == Look::Pressed || current == Look::Down;
    const QRect area = rect().translated(sunk ? 1 : 0, sunk ? 1 : 0);
    painter.setFont(font());
    painter.setPen(current == Look::Disabled ? QColor(0xF4, 0xF7, 0xFA) : QColor(Qt::white));
    painter.drawText(area, Qt::AlignCenter, text());
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button on key down; Space keeps the usual press-on-release.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    // A button pressed with the mouse takes the focus, also when the press comes from the program itself.
    if (event->button() == Qt::LeftButton && (focusPolicy() & Qt::ClickFocus))
        setFocus(Qt::MouseFocusReason);
    QPushButton::mousePressEvent(event);
}
