#include "forms/shell/UiFonts.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace UiFonts {

QFont Window(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont Fixed()
{
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                      QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

QFont Terminal()
{
    // Block elements, box drawing and the other characters of ambiguous East Asian width take one column in DejaVu
    // Sans Mono, as in a terminal; a CJK font draws them two columns wide. Chinese falls back to the CJK font.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("WenQuanYi Zen Hei Mono"),
                      QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

QColor TextColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

void ApplyPanelLook(QWidget* panel)
{
    panel->setFont(Window());
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, QColor(0xF1, 0xFA, 0xFF));
    colours.setColor(QPalette::WindowText, TextColor());
    panel->setPalette(colours);
}

} // namespace UiFonts
