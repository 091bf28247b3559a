#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;
class QMimeData;
class QWidget;

/// The open and save dialogs behind one small call, so that tests can answer them.
namespace FileDialogs {

/// What a dialog is asked to show.
struct Request {
    bool save = false;
    QString title;
    /// Name filters, such as "Bitmap(*.bmp)".
    QStringList filters;
    /// The position of the filter chosen at start.
    int selectedFilter = 0;
    /// Added to a typed name without one, without the dot: "bmp".
    QString defaultSuffix;
    /// The file name the dialog suggests; empty by default.
    QString fileName = {};
};

/// Sets a dialog up as the request asks: its mode, filters (the selected one chosen, in the window's language),
/// suffix and the suggested name (empty unless the request gives one), in the start folder.
void Prepare(QFileDialog& dialog, const Request& request);

/// Shows the dialog with the suggested file name, empty by default; the chosen path, or nothing when the user
/// cancelled. A save dialog never warns about an existing file itself: the caller asks.
std::optional<QString> Ask(QWidget* parent, const Request& request);

/// Where the dialogs open: the folder of the file last chosen in any of them while the program runs, the home folder
/// before that.
QString StartFolder();

/// Keeps the folder of a chosen file for the next dialog (Ask does it for every choice).
void Remember(const QString& chosen);

/// Tests answer dialogs instead of showing them. An empty answerer shows the real dialogs again.
void SetAnswerer(std::function<std::optional<QString>(const Request&)> answerer);

/// The one local file a drag carries, or an empty text (no file, several, or not a local one).
QString DroppedFile(const QMimeData* mime);

} // namespace FileDialogs
