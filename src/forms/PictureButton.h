#pragma once

#include <QPushButton>

/// The two title-strip glyphs that picture buttons can show instead of a caption.
enum class ButtonGlyph { Minimise, Close };

/// A button drawn from pictures of its own size (normal, pressed, hot, focused, held down, disabled) with a white
/// bold caption. Its modal result is what the message box's rules read when it is pressed.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    /// The pictures the button chooses between.
    enum class Look { Normal, Pressed, Hot, Focused, Down, Disabled };

    PictureButton(const QString& caption, QSize size, QWidget* parent);
    /// A 16 x 16 glyph button of the title strip.
    PictureButton(ButtonGlyph glyph, QWidget* parent);

    /// Caption height in pixels: 12 by default, 11 on the converter's two small buttons.
    void setCaptionPixelSize(int pixels);

    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    /// The look the button shows now.
    Look look() const;
    /// The picture set in use: "54x26", "minimise", "close", ...
    const QString& pictureSet() const { return m_set; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseSet();

    int m_modalResult = 0;
    bool m_glyph = false;
    QString m_set;
};
