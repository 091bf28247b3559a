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
    GroupBarCaption* m_captionBar = nullptr;
    std::vector<GroupBarItem*> m_items;
};

/// A bar of groups in the style of a category view: groups fold independently; no item is ever marked as chosen.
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

    static constexpr int Spacing = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeGroups();

    std::vector<GroupBarGroup*> m_groups;
};
