#include "forms/dialogs/FileDialogs.h"

#include "forms/shell/CoreMessages.h"
#include "picture/ImageFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace FileDialogs {

namespace {
std::function<std::optional<QString>(const Request&)>& answerer()
{
    static std::function<std::optional<QString>(const Request&)> a;
    return a;
}

// Qt's file dialog names the kinds of entries in a context that Qt's own Chinese translation does not carry; the
// program's translation does.
[[maybe_unused]] const char* const QtFolderKind[2] =
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms");
[[maybe_unused]] const char* const QtOtherKinds[] = {QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"),
                                                     QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Unknown")};

// The folder of the last file chosen in any of the dialogs; the home folder until one is chosen.
QString& lastFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString StartFolder()
{
    return lastFolder().isEmpty() ? QDir::homePath() : lastFolder();
}

void Remember(const QString& chosen)
{
    if (!chosen.isEmpty())
        lastFolder() = QFileInfo(chosen).absolutePath();
}

void Prepare(QFileDialog& dialog, const Request& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    // The image filters are the core's, shown in the window's language; any other filter is shown as it is.
    const std::vector<marquetrix::Message> imageFilters = marquetrix::ImageFileFilterMessages();
    for (const QString& filter : request.filters) {
        const auto image = std::find_if(imageFilters.begin(), imageFilters.end(), [&filter](const auto& m) {
            return QString::fromStdString(m.Text()) == filter;
        });
        filters << (image != imageFilters.end() ? CoreMessages::Shown(*image) : filter);
    }
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.value(request.selectedFilter, filters.first()));
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setDirectory(StartFolder());
    dialog.selectFile(request.fileName);
}

std::optional<QString> Ask(QWidget* parent, const Request& request)
{
    std::optional<QString> chosen;
    if (answerer()) {
        chosen = answerer()(request);
    } else {
        QFileDialog dialog(parent);
        Prepare(dialog, request);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles().value(0);
    }
    if (chosen)
        Remember(*chosen);
    return chosen;
}

void SetAnswerer(std::function<std::optional<QString>(const Request&)> a)
{
    answerer() = std::move(a);
}

QString DroppedFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return QString();
    return mime->urls().first().toLocalFile();
}

} // namespace FileDialogs
