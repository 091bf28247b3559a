#pragma once

#include <QColor>
#include <QComboBox>

#include <functional>

/// A drop-down of plain colours, each with a swatch, and a last entry that opens the colour dialog for any other
/// colour. It always holds a plain red, green and blue colour: no system colours, no "no colour".
class ColorBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit ColorBox(QWidget* parent = nullptr);

    QColor color() const;
    /// Chooses the palette entry of that colour, or shows it as the custom colour.
    void setColor(const QColor& color);

    /// Position of the entry that opens the colour dialog.
    int customEntry() const { return count() - 1; }

    /// Tests answer the colour dialog: the picker gets the current colour and returns the new one, or an invalid
    /// colour for a cancel. An empty picker shows the real dialog again.
    void setCustomPicker(std::function<QColor(const QColor&)> picker) { m_picker = std::move(picker); }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void entryActivated(int index);
    // Runs a wheel turn or key of the closed box, which may step onto an entry but never opens the dialog.
    template <typename Step> void stepClosed(Step step);
    void showCustom(const QColor& color);

    std::function<QColor(const QColor&)> m_picker;
    int m_lastIndex = 0;
    int m_customIndex = -1;
    bool m_stepping = false;
};
