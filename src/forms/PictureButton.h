#pragma once

#include <QPushButton>

/// A button drawn from pictures of its own size (normal, pressed, hot, focused, held down, disabled) with a white
/// bold caption. Its modal result is what the message box's rules read when it is pressed.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QString& caption, QSize size, QWidget* parent);

    /// Caption height in pixels: 12 by default, 11 on the converter's two small buttons.
    void setCaptionPixelSize(int pixels);

    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

private:
    int m_modalResult = 0;
};
