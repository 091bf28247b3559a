#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

/// The open and save dialogs behind one small call, so that tests can answer them.
namespace FileDialogs {

/// What a dialog is asked to show.
struct Request {
    bool save = false;
    QString title;
    /// Name filters, the first one chosen at start, such as "Bitmap(*.bmp)".
    QStringList filters;
    /// Added to a typed name without one, without the dot: "bmp".
    QString defaultSuffix;
};

/// Shows the dialog with an empty file name; the chosen path, or nothing when the user cancelled. A save dialog
/// never warns about an existing file itself: the caller asks.
std::optional<QString> Ask(QWidget* parent, const Request& request);

/// Tests answer dialogs instead of showing them. An empty answerer shows the real dialogs again.
void SetAnswerer(std::function<std::optional<QString>(const Request&)> answerer);

} // namespace FileDialogs
