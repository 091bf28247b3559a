#include "library/Deletion.h"

#include "core/Error.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>

#include <unistd.h>

namespace marquetrix {

namespace {

void step(const DeletionHooks& hooks, DeletionStep which)
{
    if (hooks.beforeStep)
        hooks.beforeStep(which);
}

// A second name for the original category file, so it can come back after the new file has taken its place. A
// hard link costs nothing; where the file system has none, a copy flushed to disk does the same.
void keepOriginal(const std::string& file, const std::string& backup)
{
    ::unlink(backup.c_str());
    if (::link(file.c_str(), backup.c_str()) == 0)
        return;
    try {
        std::ifstream in(file, std::ios::binary);
        std::ofstream out(backup, std::ios::binary | std::ios::trunc);
        if (!in || !out)
            throw IoError("Cannot keep a copy of \"" + file + "\": " + std::strerror(errno));
        if (in.peek() != std::ifstream::traits_type::eof())
            out << in.rdbuf(); // an empty source would set the stream's failure flag
        out.flush();
        if (!out)
            throw IoError("Cannot keep a copy of \"" + file + "\"");
        out.close();
        const int fd = ::open(backup.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            if (fd >= 0)
                ::close(fd);
            throw IoError("Cannot keep a copy of \"" + file + "\": " + std::strerror(errno));
        }
        ::close(fd);
    } catch (...) {
        ::unlink(backup.c_str());
        throw;
    }
}

} // namespace

void DeletePicture(Catalogue& catalogue, const std::string& file, std::int32_t group, std::int32_t n,
                   const std::string& tempPath, const DeletionHooks& hooks)
{
    if (n < 1)
        throw FormatError("There is no picture " + std::to_string(n) + " to delete");

    step(hooks, DeletionStep::WriteTemp);
    WriteWithoutPicture(file, n, tempPath);

    const std::string backup = tempPath + ".old";
    bool replaced = false;
    bool begun = false;
    try {
        step(hooks, DeletionStep::Begin);
        catalogue.begin();
        begun = true;
        step(hooks, DeletionStep::DeletePosition);
        catalogue.DeletePosition(group, n);
        if (hooks.betweenStatements)
            hooks.betweenStatements();
        step(hooks, DeletionStep::ShiftPositions);
        catalogue.ShiftPositions(group, n);
        step(hooks, DeletionStep::KeepOriginal);
        keepOriginal(file, backup);
        step(hooks, DeletionStep::ReplaceFile);
        ReplaceFile(tempPath, file);
        replaced = true;
        step(hooks, DeletionStep::Commit);
        catalogue.commit();
    } catch (...) {
        if (begun)
            catalogue.rollback();
        if (replaced) {
            // The catalogue kept its rows, so the file gets its picture back.
            ReplaceFile(backup, file);
        } else {
            ::unlink(tempPath.c_str());
            ::unlink(backup.c_str());
        }
        throw;
    }
    ::unlink(backup.c_str());
}

} // namespace marquetrix
