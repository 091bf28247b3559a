/*
 * Joins a folder and a relative name, and finds the executable's folder from /proc/self/exe,
 * falling back to Qt's application folder or the current folder when that link cannot be read.
 */
#include "core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace marquetrix {

std::string JoinPath(std::string_view folder, std::string_view relative)
{
    // Dropping the leading slashes keeps the result inside the folder: "x" and "/a" give "x/a".
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    std::string name(folder);
    if (!name.empty() && name.back() != '/')
        name += '/';
    name += relative;
    return name;
}

std::string ExecutableFolder()
{
    // /proc/self/exe needs no application object, so the tool can ask before it makes one.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string path;
    if (!error) {
        path = exe.parent_path().string();
    } else {
        const QString dir =
            QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        // canonicalFilePath is empty for a folder that does not exist, so the folder is then kept
        // as given.
        const QString canonical = QFileInfo(dir).canonicalFilePath();
        path = QDir::cleanPath(canonical.isEmpty() ? dir : canonical).toStdString();
    }
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace marquetrix
