#include "library/LibraryTransaction.h"

#include "core/Error.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "text/LineReader.h"

#include <QLockFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

constexpr char JournalHeader[] = "marquetrix library change 1";

std::string systemMessage(int error)
{
    return std::strerror(error);
}

bool isSeparator(std::string_view line) noexcept
{
    return line == PictureSeparator;
}

bool exists(const std::string& path) noexcept
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& folder) noexcept
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void step(const LibraryHooks& hooks, LibraryStep which)
{
    if (hooks.beforeStep)
        hooks.beforeStep(which);
}

// A file written in large blocks with write(2) that takes the mode (and, where allowed, the owner) of the file it
// will replace; finish() forces it to disk and reports a failed flush.
class BlockWriter {
public:
    BlockWriter(const std::string& path, const std::string& modelFile, std::uint64_t limit = 0)
        : m_path(path), m_limit(limit)
    {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw IoError("Cannot create \"" + path + "\": " + systemMessage(errno));
        struct stat model {};
        if (::stat(modelFile.c_str(), &model) == 0) {
            m_mode = model.st_mode & 07777;
            // Only root may give a file away; for anyone else this keeps the own user and fails harmlessly.
            if (::fchown(m_fd, model.st_uid, model.st_gid) != 0)
                (void)::fchown(m_fd, static_cast<uid_t>(-1), model.st_gid);
        }
        m_buffer.reserve(BufferSize);
    }
    ~BlockWriter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    void writeLine(std::string_view line)
    {
        m_written += line.size() + 2;
        if (m_limit != 0 && m_written > m_limit)
            throw FormatError("\"" + m_path + "\" would grow past 1 GiB; the category file is full");
        if (m_buffer.size() + line.size() + 2 > BufferSize)
            flushBuffer();
        if (line.size() + 2 > BufferSize) {
            writeAll(line.data(), line.size());
            m_buffer += "\r\n";
            return;
        }
        m_buffer += line;
        m_buffer += "\r\n";
    }

    /// Writes what is buffered, gives the file its mode, forces it to disk and closes it.
    void finish()
    {
        flushBuffer();
        if (::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0)
            throw IoError("Cannot write \"" + m_path + "\": " + systemMessage(errno));
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throw IoError("Cannot write \"" + m_path + "\": " + systemMessage(errno));
    }

private:
    static constexpr std::size_t BufferSize = 1 << 20;

    void flushBuffer()
    {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void writeAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t done = ::write(m_fd, data, size);
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                throw IoError("Cannot write \"" + m_path + "\": " + systemMessage(errno));
            }
            data += done;
            size -= static_cast<std::size_t>(done);
        }
    }

    std::string m_path;
    std::uint64_t m_limit;
    std::uint64_t m_written = 0;
    int m_fd = -1;
    mode_t m_mode = 0644;
    std::string m_buffer;
};

// Copies the category file's lines to out, leaving out picture skip (0: none).
void copyLines(const std::string& path, std::int32_t skip, BlockWriter& out)
{
    LineReader reader(path);
    std::int32_t count = 0;
    std::string_view line;
    while (reader.next(line)) {
        if (isSeparator(line)) {
            if (++count != skip)
                out.writeLine(line);
        } else if (skip == 0 || count != skip) {
            out.writeLine(line);
        }
    }
}

void copyFile(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw IoError("Cannot keep a copy of \"" + from + "\": " + systemMessage(errno));
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        throw IoError("Cannot keep a copy of \"" + from + "\": " + systemMessage(errno));
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR)
                ok = false;
            else if (put > 0)
                done += put;
        }
        if (!ok)
            break;
    }
    const int error = errno;
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (!ok) {
        ::unlink(to.c_str());
        throw IoError("Cannot keep a copy of \"" + from + "\": " + systemMessage(error));
    }
}

// A second name for the original category file, so it can come back after the new file has taken its place. A
// hard link costs nothing; where the file system has none, a copy made under another name, flushed and then
// renamed, so that a copy cut short by a kill is never taken for the original.
void keepOriginal(const std::string& file, const std::string& backup)
{
    ::unlink(backup.c_str());
    if (::link(file.c_str(), backup.c_str()) == 0)
        return;
    const std::string part = backup + ".part";
    copyFile(file, part);
    if (std::rename(part.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        ::unlink(part.c_str());
        throw IoError("Cannot keep a copy of \"" + file + "\": " + systemMessage(error));
    }
}

// What a change is about to do, written before anything else changes so that a later run can finish or undo it.
struct Journal {
    std::string file;
    std::int32_t group = 0;
    std::int32_t before = 0; // the category's catalogue count before the change
    std::int32_t after = 0;  // and after it
};

void writeJournal(const std::string& path, const Journal& journal)
{
    std::ostringstream text;
    text << JournalHeader << "\ngroup=" << journal.group << "\nbefore=" << journal.before << "\nafter=" << journal.after
         << "\nfile=" << journal.file << "\nend\n";
    const std::string bytes = text.str();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw IoError("Cannot create \"" + path + "\": " + systemMessage(errno));
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        throw IoError("Cannot write \"" + path + "\": " + systemMessage(error));
    }
    syncFolder(folderOf(path));
}

// The journal, or nothing when it was cut short (then no other step had started).
std::optional<Journal> readJournal(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != JournalHeader)
        return std::nullopt;
    Journal journal;
    bool ended = false;
    int fields = 0;
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "group")
                journal.group = std::stoi(value);
            else if (key == "before")
                journal.before = std::stoi(value);
            else if (key == "after")
                journal.after = std::stoi(value);
            else if (key == "file")
                journal.file = value;
            else
                continue;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        ++fields;
    }
    if (!ended || fields != 4 || journal.file.empty())
        return std::nullopt;
    return journal;
}

// The category file as the journal names it: its bare name when it lies in the temporary file's folder (so a moved
// library still finds it), its full path otherwise.
std::string journalName(const std::string& file, const std::string& tempPath)
{
    struct stat fileFolder {};
    struct stat tempFolder {};
    if (::stat(folderOf(file).c_str(), &fileFolder) == 0 && ::stat(folderOf(tempPath).c_str(), &tempFolder) == 0 &&
        fileFolder.st_dev == tempFolder.st_dev && fileFolder.st_ino == tempFolder.st_ino)
        return file.substr(file.rfind('/') + 1);
    char* real = ::realpath(file.c_str(), nullptr);
    if (real == nullptr)
        throw IoError("Cannot open \"" + file + "\": " + systemMessage(errno));
    std::string full(real);
    std::free(real);
    return full;
}

struct Names {
    std::string temp, backup, journal;
    explicit Names(const std::string& tempPath)
        : temp(tempPath), backup(tempPath + ".old"), journal(tempPath + ".journal")
    {
    }
};

// Repairs a change left behind, with the lock already held.
bool recover(Catalogue& catalogue, const std::string& tempPath)
{
    const Names names(tempPath);
    const std::string folder = folderOf(tempPath);
    if (!exists(names.journal)) {
        // Without a note no change was under way: a temporary file is only a leftover.
        ::unlink(names.temp.c_str());
        return false;
    }
    const std::optional<Journal> journal = readJournal(names.journal);
    if (journal) {
        // The catalogue's own journal has already undone a transaction that was cut short, so its count tells
        // whether the change was committed.
        const std::int32_t count = catalogue.OpenCategory(journal->group);
        const std::string file = journal->file.front() == '/' ? journal->file : JoinPath(folder, journal->file);
        if (count == journal->before && exists(names.backup)) {
            if (std::rename(names.backup.c_str(), file.c_str()) != 0)
                throw IoError("Cannot put \"" + file + "\" back from \"" + names.backup +
                              "\": " + systemMessage(errno));
        }
    }
    ::unlink(names.temp.c_str());
    ::unlink(names.backup.c_str());
    ::unlink((names.backup + ".part").c_str());
    syncFolder(folder);
    ::unlink(names.journal.c_str());
    syncFolder(folder);
    return true;
}

// Runs one change: journal, new file, catalogue statements, keep the original, rename, commit, clean up.
void runChange(Catalogue& catalogue, const std::string& file, std::int32_t group, std::int32_t after,
               const std::string& tempPath, const LibraryHooks& hooks,
               const std::function<void(BlockWriter&)>& writeNew, const std::function<void()>& statements,
               std::uint64_t limit)
{
    const Names names(tempPath);
    const Journal journal{journalName(file, tempPath), group, catalogue.OpenCategory(group), after};

    step(hooks, LibraryStep::Journal);
    writeJournal(names.journal, journal);
    bool begun = false;
    bool replaced = false;
    try {
        step(hooks, LibraryStep::WriteTemp);
        try {
            BlockWriter out(names.temp, file, limit);
            writeNew(out);
            out.finish();
        } catch (...) {
            ::unlink(names.temp.c_str());
            throw;
        }
        step(hooks, LibraryStep::Begin);
        catalogue.begin();
        begun = true;
        statements();
        step(hooks, LibraryStep::KeepOriginal);
        keepOriginal(file, names.backup);
        step(hooks, LibraryStep::ReplaceFile);
        ReplaceFile(names.temp, file);
        replaced = true;
        step(hooks, LibraryStep::Commit);
        catalogue.commit();
    } catch (...) {
        if (begun)
            catalogue.rollback();
        // The catalogue kept its rows, so the file gets its picture back; if even that fails, the journal stays
        // and the next start repairs it.
        if (replaced)
            ReplaceFile(names.backup, file);
        ::unlink(names.temp.c_str());
        ::unlink(names.backup.c_str());
        ::unlink(names.journal.c_str());
        throw;
    }
    step(hooks, LibraryStep::CleanUp);
    ::unlink(names.backup.c_str());
    syncFolder(folderOf(file));
    ::unlink(names.journal.c_str());
}

} // namespace

const char* StepName(LibraryStep step) noexcept
{
    switch (step) {
    case LibraryStep::Journal:
        return "journal";
    case LibraryStep::WriteTemp:
        return "write-temp";
    case LibraryStep::Begin:
        return "begin";
    case LibraryStep::DeletePosition:
        return "delete-position";
    case LibraryStep::ShiftPositions:
        return "shift-positions";
    case LibraryStep::AddPositions:
        return "add-positions";
    case LibraryStep::KeepOriginal:
        return "keep-original";
    case LibraryStep::ReplaceFile:
        return "replace-file";
    case LibraryStep::Commit:
        return "commit";
    case LibraryStep::CleanUp:
        return "clean-up";
    }
    return "";
}

struct LibraryLock::Private {
    explicit Private(const std::string& folder) : lock(QString::fromStdString(JoinPath(folder, "library.lock")))
    {
        // A change of a large file may take long: only a dead holder makes the lock stale, never its age.
        lock.setStaleLockTime(0);
    }
    QLockFile lock;
};

LibraryLock::LibraryLock(std::unique_ptr<Private> lock) : m_lock(std::move(lock))
{
}

LibraryLock::LibraryLock(const std::string& folder, int waitMs) : m_lock(std::make_unique<Private>(folder))
{
    if (m_lock->lock.tryLock(waitMs))
        return;
    if (m_lock->lock.error() == QLockFile::LockFailedError)
        throw IoError(LibraryBusyMessage);
    throw IoError("Cannot change the library in \"" + folder + "\": the folder cannot be written");
}

LibraryLock::~LibraryLock() = default;

std::unique_ptr<LibraryLock> LibraryLock::TryTake(const std::string& folder)
{
    auto lock = std::make_unique<Private>(folder);
    if (!lock->lock.tryLock(0))
        return nullptr;
    return std::unique_ptr<LibraryLock>(new LibraryLock(std::move(lock)));
}

void WriteWithoutPicture(const std::string& path, std::int32_t n, const std::string& tempPath)
{
    try {
        BlockWriter out(tempPath, path);
        copyLines(path, n, out);
        out.finish();
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

void ReplaceFile(const std::string& tempPath, const std::string& path)
{
    if (std::rename(tempPath.c_str(), path.c_str()) != 0)
        throw IoError("Cannot rename \"" + tempPath + "\" to \"" + path + "\": " + systemMessage(errno));
    syncFolder(folderOf(path));
}

void RemovePicture(const std::string& path, std::int32_t n, const std::string& tempPath)
{
    WriteWithoutPicture(path, n, tempPath);
    try {
        ReplaceFile(tempPath, path);
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

void DeletePicture(Catalogue& catalogue, const std::string& file, std::int32_t group, std::int32_t n,
                   const std::string& tempPath, const LibraryHooks& hooks)
{
    if (n < 1)
        throw FormatError("There is no picture " + std::to_string(n) + " to delete");
    const std::string folder = folderOf(tempPath);
    const LibraryLock lock(folder);
    recover(catalogue, tempPath);
    // The file is opened before anything is written, so a missing or unreadable file changes nothing.
    {
        const LineReader probe(file);
    }

    const std::int32_t before = catalogue.OpenCategory(group);
    const std::int32_t after = n <= before ? before - 1 : before;
    runChange(
        catalogue, file, group, after, tempPath, hooks, [&](BlockWriter& out) { copyLines(file, n, out); },
        [&] {
            step(hooks, LibraryStep::DeletePosition);
            catalogue.DeletePosition(group, n);
            if (hooks.betweenStatements)
                hooks.betweenStatements();
            step(hooks, LibraryStep::ShiftPositions);
            catalogue.ShiftPositions(group, n);
        },
        0);
}

std::int32_t AddPictures(Catalogue& catalogue, const std::string& file, std::int32_t group,
                         const std::vector<std::vector<std::string>>& pictures, const std::string& tempPath,
                         const LibraryHooks& hooks)
{
    if (pictures.empty())
        throw FormatError("There is no picture to add");
    const std::string folder = folderOf(tempPath);
    const LibraryLock lock(folder);
    recover(catalogue, tempPath);

    std::uint64_t added = 0;
    for (const auto& picture : pictures) {
        added += PictureSeparator.size() + 2;
        for (const std::string& line : picture)
            added += line.size() + 2;
    }
    RequireRegularFile(file);
    struct stat info {};
    const bool fileExists = ::stat(file.c_str(), &info) == 0;
    if ((fileExists ? static_cast<std::uint64_t>(info.st_size) : 0) + added > MaxCategoryFileSize)
        throw FormatError("\"" + file + "\" would grow past 1 GiB; the category file is full");
    if (!fileExists) {
        // A category without a file holds no pictures; an empty file says the same and can keep a second name.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
            throw IoError("Cannot create \"" + file + "\": " + systemMessage(errno));
        syncFolder(folderOf(file));
    }

    const std::int32_t before = catalogue.OpenCategory(group);
    const auto count = static_cast<std::int32_t>(pictures.size());
    runChange(
        catalogue, file, group, before + count, tempPath, hooks,
        [&](BlockWriter& out) {
            copyLines(file, 0, out);
            for (const auto& picture : pictures) {
                out.writeLine(PictureSeparator);
                for (const std::string& line : picture)
                    out.writeLine(line);
            }
        },
        [&] {
            step(hooks, LibraryStep::AddPositions);
            catalogue.AddPositions(group, before + 1, count);
        },
        MaxCategoryFileSize);
    return before + 1;
}

bool LibraryNeedsRecovery(const std::string& folder)
{
    return exists(JoinPath(folder, "tttt.tmp.journal"));
}

bool RecoverLibrary(Catalogue& catalogue, const std::string& folder)
{
    if (!LibraryNeedsRecovery(folder))
        return false;
    const std::unique_ptr<LibraryLock> lock = LibraryLock::TryTake(folder);
    if (!lock)
        return false;
    return recover(catalogue, JoinPath(folder, "tttt.tmp"));
}

} // namespace marquetrix
