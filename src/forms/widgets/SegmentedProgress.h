#pragma once

#include <QWidget>

/// A progress bar of 25 segments without a percentage text. A new value is painted at once, also while a long
/// handler runs, without letting any other input in.
class SegmentedProgress : public QWidget {
    Q_OBJECT
public:
    static constexpr int Segments = 25;

    explicit SegmentedProgress(QWidget* parent);

    int value() const { return m_value; }
    /// Sets the percentage (clamped to 0..100) and repaints when it changed.
    void setValue(int percent);
    /// How many segments the value lights.
    int litSegments() const { return m_value * Segments / 100; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
};
