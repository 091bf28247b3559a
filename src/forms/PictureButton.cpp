/*
 * Starts the picture button with its caption at the given size, and sets the caption height in
 * pixels.
 */
#include "forms/PictureButton.h"

PictureButton::PictureButton(const QString& caption, QSize size, QWidget* parent) : QPushButton(caption, parent)
{
    resize(size);
}

void PictureButton::setCaptionPixelSize(int pixels)
{
    // Works on a copy of the current font so that only the pixel size changes.
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}
