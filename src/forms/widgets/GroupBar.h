#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <vector>

class GroupBarItem;
class GroupBarCaption;

/// One group of the group bar: a caption bar that folds and unfolds it, and below it a list of text items.
class GroupBarGroup : public QWidget {
    Q_OBJECT
public:
    GroupBarGroup(const QString& caption, const QColor& itemColour, const QStringList& items, QWidget* parent);

    QString caption() const { return m_caption; }
    QColor itemColour() const { return m_itemColour; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    QString itemText(int index) const;
    /// The item's own widget (for clicks and tests); nullptr when the index is out of range.
    QWidget* item(int index) const;
    QWidget* captionBar() const;

    bool isFolded() const { return m_folded; }
    void setFolded(bool folded);
    /// What a click on the caption bar does.
    void toggleFolded() { setFolded(!m_folded); }
    /// What a left click on an item does; an index out of range does nothing.
    void clickItem(int index);

    /// The height the group takes: only its caption bar when folded.
    int preferredHeight() const;

    /// The entry the bar's keyboard focus is on: CaptionEntry, an item's index, or NoEntry.
    int focusEntry() const { return m_focusEntry; }
    void setFocusEntry(int entry);

    static constexpr int CaptionEntry = -1;
    static constexpr int NoEntry = -2;

    static constexpr int CaptionHeight = 25;
    static constexpr int ItemHeight = 20;
    static constexpr int ItemPadding = 6;

Q_SIGNALS:
    void itemClicked(int index);
    void foldChanged(bool folded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChildren();

    QString m_caption;
    QColor m_itemColour;
    bool m_folded = false;
    int m_focusEntry = NoEntry;
    GroupBarCaption* m_captionBar = nullptr;
    std::vector<GroupBarItem*> m_items;
};

/// A bar of groups in the style of a category view: groups fold independently; no item is ever marked as chosen.
/// Captions are drawn in the bar's font made bold, items in the bar's font.
/// By keyboard the bar is one stop of the Tab order: the arrow keys move between the captions and the items that
/// show, Enter or Space chooses an item or folds and unfolds a caption, and the entry the keys are on is framed.
class GroupBar : public QWidget {
    Q_OBJECT
public:
    explicit GroupBar(QWidget* parent);

    /// Adds a group below the others, unfolded.
    GroupBarGroup* addGroup(const QString& objectName, const QString& caption, const QColor& itemColour,
                            const QStringList& items);
    int groupCount() const { return static_cast<int>(m_groups.size()); }
    GroupBarGroup* group(int index) const;
    /// A left click on item index of group groupIndex (both from 0).
    void clickItem(int groupIndex, int index);

    /// The entry the keys are on: a group's index and CaptionEntry or an item's index.
    struct Entry {
        int group = 0;
        int entry = GroupBarGroup::CaptionEntry;
        bool operator==(const Entry&) const = default;
    };
    Entry currentEntry() const { return m_current; }
    /// Moves the keys to an entry; an entry that does not show is ignored.
    void setCurrentEntry(Entry entry);

    static constexpr int Spacing = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeGroups();
    /// Every entry that shows, top to bottom: each caption, then its items when the group is unfolded.
    std::vector<Entry> shownEntries() const;
    /// Draws the frame on the current entry while the bar has the focus, and on no entry otherwise.
    void markCurrent();

    std::vector<GroupBarGroup*> m_groups;
    Entry m_current;
};
