/*
 * Fills a combo box with sixteen named plain colours shown as swatches, followed by a "..." entry
 * that asks for any other colour through the colour dialog or a test picker. A colour outside the
 * palette goes into a single custom entry, inserted just before "..." and reused after that.
 * m_lastIndex remembers the last entry that holds a colour, so that a cancelled dialog, or a wheel
 * turn or arrow key landing on "...", returns to it. m_stepping keeps such steps from opening the
 * dialog.
 */
#include "forms/widgets/ColorBox.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

struct PlainColor {
    QRgb rgb;
    const char* name;
};

constexpr PlainColor Palette[] = {
    {0x000000, "Black"},  {0x800000, "Maroon"},  {0x008000, "Green"}, {0x808000, "Olive"},
    {0x000080, "Navy"},   {0x800080, "Purple"},  {0x008080, "Teal"},  {0x808080, "Gray"},
    {0xC0C0C0, "Silver"}, {0xFF0000, "Red"},     {0x00FF00, "Lime"},  {0xFFFF00, "Yellow"},
    {0x0000FF, "Blue"},   {0xFF00FF, "Fuchsia"}, {0x00FFFF, "Aqua"},  {0xFFFFFF, "White"},
};

QIcon swatch(const QColor& color)
{
    // The same 30 by 12 size as the icon size set in the constructor, with a grey border drawn
    // just inside.
    QPixmap pixmap(30, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    for (const PlainColor& c : Palette) {
        const QColor color = QColor::fromRgb(c.rgb);
        // The box is narrow: the swatch speaks, the name is the tooltip.
        addItem(swatch(color), QString(), color);
        setItemData(count() - 1, QString::fromLatin1(c.name), Qt::ToolTipRole);
    }
    addItem(QStringLiteral("..."));
    setItemData(count() - 1, tr("Custom colour"), Qt::ToolTipRole);
    setIconSize(QSize(30, 12));
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &ColorBox::entryActivated);
}

QColor ColorBox::color() const
{
    return currentData().value<QColor>();
}

void ColorBox::setColor(const QColor& color)
{
    // Alpha is dropped: a half-transparent red 0x80FF0000 becomes opaque 0xFF0000 and selects Red.
    const QColor plain = QColor::fromRgb(color.rgb() & 0xFFFFFF);
    for (int i = 0; i < customEntry(); ++i) {
        // The custom entry is skipped, so a colour found in the palette always selects its palette
        // entry and not the custom one.
        if (i != m_customIndex && itemData(i).value<QColor>() == plain) {
            setCurrentIndex(i);
            m_lastIndex = i;
            return;
        }
    }
    showCustom(plain);
}

template <typename Step> void ColorBox::stepClosed(Step step)
{
    m_stepping = true;
    step();
    m_stepping = false;
    // The wheel or an arrow key may reach "...": it stays on the last colour instead.
    if (currentIndex() == customEntry())
        setCurrentIndex(m_lastIndex);
}

void ColorBox::wheelEvent(QWheelEvent* event)
{
    stepClosed([this, event] { QComboBox::wheelEvent(event); });
}

void ColorBox::keyPressEvent(QKeyEvent* event)
{
    stepClosed([this, event] { QComboBox::keyPressEvent(event); });
}

void ColorBox::entryActivated(int index)
{
    if (index != customEntry()) {
        m_lastIndex = index;
        return;
    }
    // Only a deliberate choice of "..." in the open list asks for a colour.
    if (m_stepping)
        return;
    // The dialog starts from the last entry that holds a colour, because "..." carries no colour
    // data.
    const QColor current = itemData(m_lastIndex).value<QColor>();
    const QColor chosen = m_picker ? m_picker(current) : QColorDialog::getColor(current, this);
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid()) {
        setCurrentIndex(m_lastIndex);
        return;
    }
    setColor(chosen);
}

void ColorBox::showCustom(const QColor& color)
{
    const QString name = color.name(QColor::HexRgb).toUpper();
    // The first custom colour inserts an entry at count() - 1, which moves "..." down one place;
    // later ones reuse that entry by changing its icon, its tooltip (for example "#1A2B3C") and
    // its data.
    if (m_customIndex < 0) {
        m_customIndex = customEntry();
        insertItem(m_customIndex, swatch(color), QString(), color);
        setItemData(m_customIndex, name, Qt::ToolTipRole);
    } else {
        setItemIcon(m_customIndex, swatch(color));
        setItemData(m_customIndex, name, Qt::ToolTipRole);
        setItemData(m_customIndex, color);
    }
    setCurrentIndex(m_customIndex);
    m_lastIndex = m_customIndex;
}
