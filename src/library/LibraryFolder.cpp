/*
 * Derives every path of a library folder from its one stored path and fixed names, each working
 * file being a suffix of another (temporary() + ".old" + ".part" gives "tttt.tmp.old.part").
 * IsWorkingFile and IsLibraryName judge bare entry names. holds joins those name tests with device
 * and inode checks to tell whether a path is one of the library's files. The free functions make
 * cheap lstat checks for a killed change's leftovers and build the user's data folders from
 * XDG_DATA_HOME or the home folder.
 */
#include "library/LibraryFolder.h"

#include "core/Categories.h"
#include "core/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

namespace marquetrix {

namespace {

constexpr char CatalogueName[] = "Data.mdb";
constexpr char TemporaryName[] = "tttt.tmp";
constexpr char LockName[] = "library.lock";
constexpr char NewSuffix[] = ".new";
// The files SQLite keeps beside a database while it is changed or open.
constexpr const char* SqliteSideFiles[] = {"-journal", "-wal", "-shm"};
constexpr char SqliteJournal[] = "-journal";

// Only an absolute dataHome is used, so a relative "share" falls through to home. With neither,
// the result is empty, and both callers then give empty too.
std::string dataHomeFor(std::string_view dataHome, std::string_view home)
{
    if (dataHome.starts_with('/'))
        return std::string(dataHome);
    if (!home.empty())
        return std::string(home) + "/.local/share";
    return {};
}

} // namespace

bool LibraryNeedsRecovery(const LibraryFolder& folder)
{
    struct stat info {};
    // lstat rather than stat, so a journal that is a dangling symbolic link still counts as
    // present.
    return ::lstat(folder.journal().c_str(), &info) == 0;
}

bool LibraryHasLeftovers(const LibraryFolder& folder)
{
    struct stat info {};
    if (::lstat(folder.newCatalogue().c_str(), &info) == 0 ||
        ::lstat((folder.newCatalogue() + SqliteJournal).c_str(), &info) == 0)
        return true;
    // A database journal counts as a leftover only when it is a regular file of zero bytes; one
    // that holds data is not reported here.
    return ::lstat(folder.catalogueJournal().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

std::string LibraryFolder::categoryFile(std::int32_t group) const
{
    return CategoryFile(m_path, group);
}

std::string LibraryFolder::catalogue() const
{
    return JoinPath(m_path, CatalogueName);
}

std::string LibraryFolder::newCatalogue() const
{
    return catalogue() + NewSuffix;
}

std::string LibraryFolder::catalogueJournal() const
{
    return catalogue() + SqliteJournal;
}

std::string LibraryFolder::temporary() const
{
    return JoinPath(m_path, TemporaryName);
}

std::string LibraryFolder::backup() const
{
    return temporary() + ".old";
}

std::string LibraryFolder::backupPart() const
{
    return backup() + ".part";
}

std::string LibraryFolder::journal() const
{
    return temporary() + ".journal";
}

std::string LibraryFolder::lock() const
{
    return JoinPath(m_path, LockName);
}

bool LibraryFolder::IsWorkingFile(std::string_view name) noexcept
{
    // The prefix test covers every name built on the temporary: ".old", ".old.part" and
    // ".journal".
    return name.starts_with(TemporaryName) || name == LockName ||
           name.starts_with(std::string(CatalogueName) + NewSuffix);
}

bool LibraryFolder::IsLibraryName(std::string_view name) noexcept
{
    if (IsWorkingFile(name) || name == CatalogueName)
        return true;
    for (const char* side : SqliteSideFiles) {
        if (name == std::string(CatalogueName) + side)
            return true;
    }
    // Category file names come from the category table, so a name outside it is not the library's.
    for (const Category& category : Categories()) {
        if (name == category.FileName)
            return true;
    }
    return false;
}

bool LibraryFolder::holds(const std::string& path) const
{
    struct stat folder {};
    if (::stat(m_path.c_str(), &folder) != 0)
        return false;
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        // A file not made yet is still the library's when its name is one the library uses in its own folder.
        const auto slash = path.rfind('/');
        // "/a/b.txt" splits into parent "/a" and name "b.txt"; "x" gives parent "."; "/x" gives
        // parent "/".
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        struct stat parentInfo {};
        // The parent is matched by device and inode, so another spelling or a link to the library
        // folder still counts.
        if (::stat(parent.c_str(), &parentInfo) != 0 || parentInfo.st_dev != folder.st_dev ||
            parentInfo.st_ino != folder.st_ino)
            return false;
        return IsLibraryName(name);
    }
    // A file of the folder by whatever name: the folder's entries are compared by device and inode.
    DIR* dir = ::opendir(m_path.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        // Only regular files can match; an entry whose stat fails is skipped rather than ending
        // the search.
        if (::stat(JoinPath(m_path, name).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_dev == target.st_dev && info.st_ino == target.st_ino) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string UserDataFolderFor(std::string_view dataHome, std::string_view home)
{
    const std::string data = dataHomeFor(dataHome, home);
    // An empty base stays empty rather than becoming the relative "/marquetrix".
    return data.empty() ? data : data + "/marquetrix";
}

std::string OldUserDataFolderFor(std::string_view dataHome, std::string_view home)
{
    const std::string data = dataHomeFor(dataHome, home);
    return data.empty() ? data : data + "/Marquetrix";
}

} // namespace marquetrix
