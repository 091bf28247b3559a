/*
 * Holds the shared process-wide values and builds file names under the program's folder; AppFile
 * reads AppPath, so until AppPath is set its names come out relative.
 */
#include "app/Common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Common {

std::string AppPath;
std::string GroupFile;
std::int32_t GroupId = 0;
std::int32_t PicIndex = 0;

std::string AppFile(std::string_view relative)
{
    std::string name = AppPath;
    if (!name.empty() && name.back() != '/')
        name += '/';
    // Leading slashes are dropped so AppPath "/opt/m" with "/Data/1.txt" gives
    // "/opt/m/Data/1.txt"; an empty AppPath leaves "Data/1.txt".
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    name += relative;
    return name;
}

std::string ExecutableFolder()
{
    // applicationDirPath() follows /proc/self/exe, so a start through a link in bin/ still finds the real folder.
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    // canonicalFilePath() is empty for a folder that does not exist, so the uncanonical name is
    // kept then.
    std::string path = QDir::cleanPath(QFileInfo(dir).canonicalFilePath().isEmpty()
                                           ? dir
                                           : QFileInfo(dir).canonicalFilePath())
                           .toStdString();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

void Reset()
{
    AppPath.clear();
    GroupFile.clear();
    GroupId = 0;
    PicIndex = 0;
}

} // namespace Common
