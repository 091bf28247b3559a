/*
 * Builds a foldable category bar. GroupBar stacks GroupBarGroup widgets, and each group owns one
 * GroupBarCaption and one GroupBarItem per text as child widgets at fixed heights. Clicks travel
 * upward. An item click goes through GroupBarGroup::clickItem to itemClicked, and a caption click
 * goes through toggleFolded to foldChanged. The bar listens to both signals to re-stack the groups
 * and to move its keyboard entry. Only the bar takes the focus: it keeps the current Entry, walks
 * the list from shownEntries with the keys, and hands the framed entry to each group through
 * setFocusEntry, which the children read back when they paint.
 */
#include "forms/widgets/GroupBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace {
const QColor kBar(0x6B, 0xBF, 0xF4);
// The desktop colour of the classic blue desktop, for the caption bars.
const QColor kCaption(0x3A, 0x6E, 0xA5);
const QColor kCaptionText(Qt::white);
const QColor kCream(0xFF, 0xFB, 0xF0);
const QColor kItemText(0x0E, 0x3F, 0x7E);
const QColor kItemHot(0x1F, 0x7C, 0xD8);
// The frame around the entry the keyboard is on: dotted, in the colour of the entry's text.
void drawFocusFrame(QPainter& p, const QRect& area, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1, Qt::DotLine));
    p.drawRect(area.adjusted(2, 2, -3, -3));
    p.restore();
}
} // namespace

/// The caption bar of a group: a click folds or unfolds it; the text turns cream under the mouse.
class GroupBarCaption : public QWidget {
public:
    explicit GroupBarCaption(GroupBarGroup* group) : QWidget(group), m_group(group)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0.5);
        QPainterPath shape;
        shape.addRoundedRect(r, 4, 4);
        if (!m_group->isFolded()) // square lower corners where the item area joins
            shape.addRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
        // The extra rectangle overlaps the rounded one; winding fill and simplified() merge them
        // into one outline, so the stroke below traces only the outer edge and draws no seam
        // across the middle.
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

        // WA_Hover makes Qt repaint when the pointer enters or leaves, so underMouse() is current
        // here.
        const bool hot = underMouse();
        const QColor text = hot ? kCream : kCaptionText;
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(text);
        // The 28-pixel right inset keeps the caption clear of the knob, whose left edge lies at
        // width - 22.
        p.drawText(rect().adjusted(10, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft, m_group->caption());

        // The fold button: a round knob with a chevron pointing where the group will go.
        const QPointF c(width() - 14.5, height() / 2.0 + 0.5);
        p.setPen(QPen(QColor(255, 255, 255, 170), 1));
        p.setBrush(QColor(255, 255, 255, hot ? 70 : 40));
        p.drawEllipse(c, 7.5, 7.5);
        p.setPen(QPen(text, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Example: folded, a 25-pixel bar puts c.y at 13, so the upper chevron runs (x-3, 9.6),
        // (x, 12.4), (x+3, 9.6), a V pointing down; the second chevron is the same shape 4 pixels
        // lower.
        const qreal dir = m_group->isFolded() ? 1.0 : -1.0; // +1 points down: the group opens downwards
        for (qreal off : {-2.0, 2.0}) {
            const qreal y = c.y() + off;
            p.drawPolyline(QPolygonF({QPointF(c.x() - 3.0, y - dir * 1.4), QPointF(c.x(), y + dir * 1.4),
                                      QPointF(c.x() + 3.0, y - dir * 1.4)}));
        }
        // markCurrent gives a real entry to the current group only, and NoEntry to every other
        // group, so the bar shows at most one frame.
        if (m_group->focusEntry() == GroupBarGroup::CaptionEntry)
            drawFocusFrame(p, rect(), kCaptionText);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a left click folds, but every press is accepted so it does not travel on to the
        // group or the bar.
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
        QFont font = this->font();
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
        // The frame starts 8 pixels in, around the bullet and text, clear of the group's left
        // border line.
        if (m_group->focusEntry() == m_index)
            drawFocusFrame(p, rect().adjusted(8, 0, 0, 0), kItemText);
    }

    // A click is a press and a release on the item. A release alone is not: when a file dialog closes on the press
    // of a double click, the window below gets the release, and an item under the pointer would open its panel.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // exchange reads and clears the flag in one step, so one press allows at most one click.
        const bool pressed = std::exchange(m_pressed, false);
        if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_group->clickItem(m_index);
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Any other button clears the flag, so a right press followed by a left release is no
        // click.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }

private:
    GroupBarGroup* m_group;
    int m_index;
    QString m_text;
    bool m_pressed = false;
};

GroupBarGroup::GroupBarGroup(const QString& caption, const QColor& itemColour, const QStringList& items,
                             QWidget* parent)
    : QWidget(parent), m_caption(caption), m_itemColour(itemColour)
{
    m_captionBar = new GroupBarCaption(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new GroupBarItem(this, i, items[i]);
        m_items.push_back(item);
    }
    // Placed once here; resizeEvent places the children again once the group has its real width.
    placeChildren();
}

QString GroupBarGroup::itemText(int index) const
{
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
    // The early return makes foldChanged fire only on a real change, so the bar does not re-stack
    // or move its keys for nothing.
    if (folded == m_folded)
        return;
    m_folded = folded;
    for (GroupBarItem* item : m_items)
        item->setVisible(!folded);
    // The caption repaints because its lower corners and chevron depend on the folded state.
    m_captionBar->update();
    Q_EMIT foldChanged(folded);
}

void GroupBarGroup::setFocusEntry(int entry)
{
    if (entry == m_focusEntry)
        return;
    m_focusEntry = entry;
    // The caption and every item repaint because each compares focusEntry with its own index while
    // painting.
    m_captionBar->update();
    for (GroupBarItem* item : m_items)
        item->update();
}

void GroupBarGroup::clickItem(int index)
{
    // Same range check as itemText, so callers may forward any index unchecked.
    if (index >= 0 && index < itemCount())
        Q_EMIT itemClicked(index);
}

int GroupBarGroup::preferredHeight() const
{
    if (m_folded)
        return CaptionHeight;
    // Example: three items give 25 + 2 * 6 + 3 * 20 = 97 pixels; folded, 25.
    return CaptionHeight + 2 * ItemPadding + itemCount() * ItemHeight;
}

void GroupBarGroup::placeChildren()
{
    m_captionBar->setGeometry(0, 0, width(), CaptionHeight);
    // Item i sits at 31 + 20i, so three items end at 91, and the last 6 pixels of padding complete
    // the 97 of preferredHeight. Items of a folded group keep their place and are only hidden.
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
    // A folded group is no higher than its caption, which covers it, so nothing is left to paint.
    if (m_folded)
        return;
    QPainter p(this);
    const QRect area(0, CaptionHeight, width(), height() - CaptionHeight);
    QLinearGradient fill(0, area.top(), 0, area.bottom());
    fill.setColorAt(0, m_itemColour.lighter(104));
    fill.setColorAt(1, m_itemColour);
    p.fillRect(area, fill);
    // Left, right and bottom edges only: the caption bar forms the top.
    p.setPen(kCaption.darker(110));
    p.drawLine(area.left(), area.top(), area.left(), area.bottom());
    p.drawLine(area.right(), area.top(), area.right(), area.bottom());
    p.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

GroupBar::GroupBar(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the bar; a mouse click chooses without moving the focus, as before.
    setFocusPolicy(Qt::TabFocus);
}

GroupBarGroup* GroupBar::addGroup(const QString& objectName, const QString& caption, const QColor& itemColour,
                                  const QStringList& items)
{
    auto* group = new GroupBarGroup(caption, itemColour, items, this);
    group->setObjectName(objectName);
    // Every group below this one moves when it folds or unfolds, because each y depends on the
    // preferredHeight of the groups above.
    connect(group, &GroupBarGroup::foldChanged, this, [this] { placeGroups(); });
    // A click on an item or a caption moves the keys there too.
    const int index = groupCount();
    // index is read before push_back, so it is this group's position in m_groups.
    connect(group, &GroupBarGroup::itemClicked, this, [this, index](int item) { setCurrentEntry({index, item}); });
    // Folding while the keys are on one of this group's items would leave them on an entry that no
    // longer shows, so they move to the caption. A caption click or Enter on a caption also ends
    // here.
    connect(group, &GroupBarGroup::foldChanged, this, [this, index] {
        setCurrentEntry({index, GroupBarGroup::CaptionEntry});
    });
    m_groups.push_back(group);
    placeGroups();
    // A child added to a widget that is already visible stays hidden until shown.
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

std::vector<GroupBar::Entry> GroupBar::shownEntries() const
{
    std::vector<Entry> entries;
    // Example: group 0 unfolded with two items and group 1 folded give {0,Caption}, {0,0}, {0,1},
    // {1,Caption}.
    for (int g = 0; g < groupCount(); ++g) {
        entries.push_back({g, GroupBarGroup::CaptionEntry});
        if (!m_groups[static_cast<size_t>(g)]->isFolded())
            for (int i = 0; i < m_groups[static_cast<size_t>(g)]->itemCount(); ++i)
                entries.push_back({g, i});
    }
    return entries;
}

void GroupBar::setCurrentEntry(Entry entry)
{
    const std::vector<Entry> entries = shownEntries();
    // An entry outside the list, such as an item of a folded group or a group out of range, leaves
    // m_current and the frames as they were.
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        return;
    m_current = entry;
    markCurrent();
}

void GroupBar::markCurrent()
{
    for (int g = 0; g < groupCount(); ++g)
        m_groups[static_cast<size_t>(g)]->setFocusEntry(hasFocus() && m_current.group == g ? m_current.entry
                                                                                           : GroupBarGroup::NoEntry);
}

void GroupBar::keyPressEvent(QKeyEvent* event)
{
    const std::vector<Entry> entries = shownEntries();
    // Keys held with Ctrl, Alt or Meta are left to QWidget so shortcuts still reach the window;
    // Shift alone does not stop navigation. An empty list would make the indexing below go out of
    // range.
    if (entries.empty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto at = std::find(entries.begin(), entries.end(), m_current);
    // A current entry that no longer shows counts as the first one. Example: with {cap0, item0,
    // item1, cap1} and the keys on cap0, Up wraps to cap1 at index 3, and Down goes to item0.
    const std::ptrdiff_t here = at == entries.end() ? 0 : at - entries.begin();
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(entries.size()) - 1;
    std::ptrdiff_t next = here;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        next = here > 0 ? here - 1 : last;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        next = here < last ? here + 1 : 0;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // The group's signal then calls setCurrentEntry, so the keys end on the chosen entry even
        // when here fell back to 0.
        const Entry chosen = entries[static_cast<size_t>(here)];
        GroupBarGroup* g = group(chosen.group);
        if (chosen.entry == GroupBarGroup::CaptionEntry)
            g->toggleFolded();
        else
            g->clickItem(chosen.entry);
        event->accept();
        return;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Tab and every other key returned from the default branch, so only the moving keys reach this
    // line.
    setCurrentEntry(entries[static_cast<size_t>(next)]);
    event->accept();
}

void GroupBar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The base call runs first and hasFocus() already reports the new state, so markCurrent shows
    // or hides the frame correctly.
    markCurrent();
}

void GroupBar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    markCurrent();
}

void GroupBar::placeGroups()
{
    int y = Spacing;
    for (GroupBarGroup* g : m_groups) {
        // Example: two unfolded groups of three items start at y 6 and 6 + 97 + 6 = 109, each as
        // wide as the bar less 6 on each side. The bar's own height is left unchanged.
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
