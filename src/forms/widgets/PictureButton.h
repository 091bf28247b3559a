#pragma once

#include <QPushButton>

/// A button drawn from pictures of its own size (normal, pressed, hot, focused, held down, disabled) with a white
/// bold caption in the font it inherits. Its modal result is what the message box's rules read when it is pressed.
class PictureButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(Glyph glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int captionPixelSize READ captionPixelSize WRITE setCaptionPixelSize)
    Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)
public:
    /// The pictures the button chooses between.
    enum class Look { Normal, Pressed, Hot, Focused, Down, Disabled };
    /// A title-strip glyph that the button shows instead of a caption and of its size's pictures.
    enum class Glyph { None, Minimise, Close };
    Q_ENUM(Glyph)

    /// A captioned button; its pictures are those of its size ("54x26" for a 54 x 26 button).
    explicit PictureButton(QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);

    /// Caption height in pixels: 12 by default, 11 on the converter's two small buttons.
    int captionPixelSize() const { return font().pixelSize(); }
    void setCaptionPixelSize(int pixels);

    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    /// The look the button shows now.
    Look look() const;
    /// The picture set in use: "54x26", "minimise", "close", ...
    QString pictureSet() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_modalResult = 0;
    Glyph m_glyph = Glyph::None;
};
