#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QInputDialog;
class QWidget;

/// A question with one answer out of a list, behind one small call so that tests can answer it.
namespace ItemDialog {

/// What the dialog is asked to show.
struct Request {
    QString title;
    QString label;
    QStringList items;
    /// The entry chosen at start.
    int current = 0;
};

/// Sets the dialog up as the request asks, in the window's language: a dialog that cannot be maximised, wide enough
/// for its whole title beside the window system's buttons.
void Prepare(QInputDialog& dialog, const Request& request);

/// Shows the list modally; the position of the chosen entry, or nothing when the user cancelled.
std::optional<int> Ask(QWidget* parent, const Request& request);

/// Tests answer the dialog instead of showing it. An empty answerer shows the real dialog again.
void SetAnswerer(std::function<std::optional<int>(const Request&)> answerer);

} // namespace ItemDialog
