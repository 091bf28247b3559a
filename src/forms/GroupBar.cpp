/*
 * Builds a side bar of foldable groups. Each GroupBarGroup owns one caption widget and one item
 * widget per string, and GroupBar stacks the groups top to bottom with Spacing gaps around them. A
 * left press on a caption calls toggleFolded. setFolded then hides or shows the items, repaints
 * the caption and emits foldChanged, and GroupBar answers by placing every group again at its
 * preferredHeight. A left release inside an item goes through GroupBarGroup::clickItem and comes
 * out as itemClicked with the item's index.
 */
#include "forms/GroupBar.h"

#include "forms/UiFonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Background of the whole bar, drawn as a horizontal gradient from a lighter shade at the left to
// this colour at the right.
const QColor kBar(0x6B, 0xBF, 0xF4);
// The desktop colour of the classic blue desktop, for the caption bars.
const QColor kCaption(0x3A, 0x6E, 0xA5);
const QColor kCaptionText(Qt::white);
// Caption text colour while the mouse is over the caption.
const QColor kCream(0xFF, 0xFB, 0xF0);
// Item text and bullet colours; kItemHot replaces both while the mouse is over the item.
const QColor kItemText(0x0E, 0x3F, 0x7E);
const QColor kItemHot(0x1F, 0x7C, 0xD8);
} // namespace

/// The caption bar of a group: a click folds or unfolds it; the text turns cream under the mouse.
class GroupBarCaption : public QWidget {
public:
    explicit GroupBarCaption(GroupBarGroup* group) : QWidget(group), m_group(group)
    {
        // WA_Hover makes Qt repaint the caption when the mouse enters or leaves it, so the
        // underMouse() test in paintEvent stays current.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The left, top and right sides move in half a pixel so the 1-pixel outline falls on whole
        // pixels; the bottom moves half a pixel down instead.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0.5);
        QPainterPath shape;
        shape.addRoundedRect(r, 4, 4);
        if (!m_group->isFolded()) // square lower corners where the item area joins
            shape.addRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
        // WindingFill lets the rounded rectangle and the lower rectangle fill as one area, and
        // simplified() merges them into one outline so the border does not trace the inner
        // rectangle.
        shape.setFillRule(Qt::WindingFill);
        QLinearGradient fill(0, 0, width(), 0);
        fill.setColorAt(0, kCaption.lighter(118));
        fill.setColorAt(1, kCaption);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(shape.simplified());
        p.setPen(QPen(kCaption.darker(125), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape.simplified());

        const bool hot = underMouse();
        const QColor text = hot ? kCream : kCaptionText;
        p.setFont(UiFonts::Window(12, true));
        p.setPen(text);
        // The text leaves 10 px on the left and 28 px on the right; the knob centred 14.5 px from
        // the right with radius 7.5 reaches to about 22 px from the right edge.
        p.drawText(rect().adjusted(10, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft, m_group->caption());

        // The fold button: a round knob with a chevron pointing where the group will go.
        const QPointF c(width() - 14.5, height() / 2.0 + 0.5);
        p.setPen(QPen(QColor(255, 255, 255, 170), 1));
        p.setBrush(QColor(255, 255, 255, hot ? 70 : 40));
        p.drawEllipse(c, 7.5, 7.5);
        p.setPen(QPen(text, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal dir = m_group->isFolded() ? 1.0 : -1.0; // +1 points down: the group opens downwards
        // Draws two chevrons 4 px apart. On each one the middle point is 1.4 px past the outer
        // points in direction dir, so a folded group (dir = +1) gets outer points at y - 1.4 and a
        // tip at y + 1.4, a V pointing down.
        for (qreal off : {-2.0, 2.0}) {
            const qreal y = c.y() + off;
            p.drawPolyline(QPolygonF({QPointF(c.x() - 3.0, y - dir * 1.4), QPointF(c.x(), y + dir * 1.4),
                                      QPointF(c.x() + 3.0, y - dir * 1.4)}));
        }
    }

    // Folding happens on the press, not the release. The event is accepted so the press does not
    // pass on to the group or the bar.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_group->toggleFolded();
        event->accept();
    }

private:
    GroupBarGroup* m_group;
};

/// One text item of a group; underlined under the mouse, never marked as chosen.
class GroupBarItem : public QWidget {
public:
    // index is the value itemClicked reports; the group's placeChildren sets the geometry.
    GroupBarItem(GroupBarGroup* group, int index, const QString& text)
        : QWidget(group), m_group(group), m_index(index), m_text(text)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font = UiFonts::Window(12);
        const bool hot = underMouse();
        font.setUnderline(hot);
        p.setFont(font);
        // A small bullet in the group's caption colour before the text.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(hot ? kItemHot : kCaption.lighter(130));
        p.drawEllipse(QPointF(16.5, height() / 2.0), 2.5, 2.5);
        p.setPen(hot ? kItemHot : kItemText);
        p.drawText(rect().adjusted(26, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a release inside the item counts, so pressing and then dragging off the item
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_group->clickItem(m_index);
        event->accept();
    }

    // Accepting the press makes this item, and not its parent, receive the matching release.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    GroupBarGroup* m_group;
    int m_index;
    QString m_text;
};

// The items start visible because a group starts unfolded. They are placed at the current width,
// and resizeEvent places them again once the bar gives the group its geometry.
GroupBarGroup::GroupBarGroup(const QString& caption, const QColor& itemColour, const QStringList& items,
                             QWidget* parent)
    : QWidget(parent), m_caption(caption), m_itemColour(itemColour)
{
    m_captionBar = new GroupBarCaption(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new GroupBarItem(this, i, items[i]);
        m_items.push_back(item);
    }
    placeChildren();
}

QString GroupBarGroup::itemText(int index) const
{
    // An index out of range gives an empty string rather than failing.
    return index >= 0 && index < itemCount() ? m_items[static_cast<size_t>(index)]->text() : QString();
}

QWidget* GroupBarGroup::item(int index) const
{
    return index >= 0 && index < itemCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

QWidget* GroupBarGroup::captionBar() const
{
    return m_captionBar;
}

void GroupBarGroup::setFolded(bool folded)
{
    // An unchanged state returns early, so foldChanged is emitted only on a real change and the
    // bar does not lay out again for nothing.
    if (folded == m_folded)
        return;
    m_folded = folded;
    for (GroupBarItem* item : m_items)
        item->setVisible(!folded);
    // The caption is repainted because its lower corners and its chevron depend on the fold state.
    m_captionBar->update();
    Q_EMIT foldChanged(folded);
}

void GroupBarGroup::clickItem(int index)
{
    if (index >= 0 && index < itemCount())
        Q_EMIT itemClicked(index);
}

int GroupBarGroup::preferredHeight() const
{
    if (m_folded)
        return CaptionHeight;
    // For example, 3 items unfolded give 25 + 2 * 6 + 3 * 20 = 97 px; folded, the group takes 25
    // px whatever its item count.
    return CaptionHeight + 2 * ItemPadding + itemCount() * ItemHeight;
}

void GroupBarGroup::placeChildren()
{
    m_captionBar->setGeometry(0, 0, width(), CaptionHeight);
    for (int i = 0; i < itemCount(); ++i)
        m_items[static_cast<size_t>(i)]->setGeometry(0, CaptionHeight + ItemPadding + i * ItemHeight, width(),
                                                     ItemHeight);
}

void GroupBarGroup::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

void GroupBarGroup::paintEvent(QPaintEvent*)
{
    // A folded group is only as tall as its caption, which covers it fully, so there is nothing to
    // paint.
    if (m_folded)
        return;
    QPainter p(this);
    const QRect area(0, CaptionHeight, width(), height() - CaptionHeight);
    QLinearGradient fill(0, area.top(), 0, area.bottom());
    fill.setColorAt(0, m_itemColour.lighter(104));
    fill.setColorAt(1, m_itemColour);
    p.fillRect(area, fill);
    p.setPen(kCaption.darker(110));
    // Borders on the left, right and bottom of the item area; its top edge is the caption's lower
    // side.
    p.drawLine(area.left(), area.top(), area.left(), area.bottom());
    p.drawLine(area.right(), area.top(), area.right(), area.bottom());
    p.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

GroupBar::GroupBar(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every pixel, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

GroupBarGroup* GroupBar::addGroup(const QString& objectName, const QString& caption, const QColor& itemColour,
                                  const QStringList& items)
{
    auto* group = new GroupBarGroup(caption, itemColour, items, this);
    group->setObjectName(objectName);
    // Every fold change places all groups again, because the groups below the folded one move.
    connect(group, &GroupBarGroup::foldChanged, this, [this] { placeGroups(); });
    m_groups.push_back(group);
    placeGroups();
    // A child added after its parent is shown stays hidden until it is shown explicitly.
    group->show();
    return group;
}

GroupBarGroup* GroupBar::group(int index) const
{
    return index >= 0 && index < groupCount() ? m_groups[static_cast<size_t>(index)] : nullptr;
}

void GroupBar::clickItem(int groupIndex, int index)
{
    if (GroupBarGroup* g = group(groupIndex))
        g->clickItem(index);
}

void GroupBar::placeGroups()
{
    int y = Spacing;
    for (GroupBarGroup* g : m_groups) {
        // Example: with Spacing 6 and groups of height 97 and 25, the first is placed at y = 6 and
        // the second at 6 + 97 + 6 = 109. Each group is inset 6 px on both sides; the bar's own
        // height is not changed.
        g->setGeometry(Spacing, y, width() - 2 * Spacing, g->preferredHeight());
        y += g->preferredHeight() + Spacing;
    }
}

void GroupBar::resizeEvent(QResizeEvent*)
{
    placeGroups();
}

void GroupBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, kBar.lighter(112));
    fill.setColorAt(1, kBar);
    p.fillRect(rect(), fill);
}
