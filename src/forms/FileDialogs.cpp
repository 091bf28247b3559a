/*
 * Wraps QFileDialog behind Ask, which fills a dialog from a Request and returns the chosen path,
 * or nothing on cancel. When a test answerer is set in the function-local static, it answers
 * instead. DroppedFile gives the path of a drop that carries exactly one local file.
 */
#include "forms/FileDialogs.h"

#include "forms/CoreMessages.h"

#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

namespace FileDialogs {

namespace {
std::function<std::optional<QString>(const Request&)>& answerer()
{
    static std::function<std::optional<QString>(const Request&)> a;
    return a;
}
} // namespace

void Prepare(QFileDialog& dialog, const Request& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const QString& filter : request.filters)
        filters << CoreMessages::Shown(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.value(request.selectedFilter, filters.first()));
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.fileName);
}

std::optional<QString> Ask(QWidget* parent, const Request& request)
{
    if (answerer())
        return answerer()(request);
    QFileDialog dialog(parent);
    Prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // value(0) gives an empty string when nothing is selected, so callers also test for an empty
    // path.
    return dialog.selectedFiles().value(0);
}

void SetAnswerer(std::function<std::optional<QString>(const Request&)> a)
{
    answerer() = std::move(a);
}

QString DroppedFile(const QMimeData* mime)
{
    // No data, no URLs, more than one URL, or a non-local URL all give an empty string.
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return QString();
    return mime->urls().first().toLocalFile();
}

} // namespace FileDialogs
