#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

/// What a banner from an installed font is drawn with, as the user chose it.
struct SystemFontChoice {
    QString family;
    int pixelSize = 16;
    /// The character of every ink pixel; unused when fillSelf is set.
    QString fill = QStringLiteral("#");
    bool fillSelf = false;
    bool square = false;
};

/// The chooser of an installed font family, its pixel height and the fill, behind one small call so that tests can
/// answer it.
namespace SystemFontDialog {

/// Shows the chooser set to the current choice; the new choice, or nothing when the user cancelled. A fill that is
/// not one visible character is refused in the dialog itself.
std::optional<SystemFontChoice> Ask(QWidget* parent, const SystemFontChoice& current);

/// Tests answer the chooser instead of showing it. An empty answerer shows the real dialog again.
void SetAnswerer(std::function<std::optional<SystemFontChoice>(const SystemFontChoice&)> answerer);

} // namespace SystemFontDialog
