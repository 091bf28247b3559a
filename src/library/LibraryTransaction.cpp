#include "library/LibraryTransaction.h"

#include "core/SystemIo.h"
#include "core/Categories.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "text/CodePage.h"
#include "text/LineReader.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

constexpr char JournalHeader[] = "marquetrix library change 1";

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
        : m_path(path), m_shownPath(path), m_limit(limit)
    {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw IoError(Message("Cannot create \"%1\": %2", path, SystemReason(errno)), path);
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
        writeBytes(line);
        writeBytes("\r\n");
    }

    /// Writes bytes as they are.
    void writeBytes(std::string_view bytes)
    {
        m_written += bytes.size();
        if (m_limit != 0 && m_written > m_limit)
            throw FormatError(Message("\"%1\" would grow past 1 GiB; the category file is full", m_shownPath),
                              m_shownPath);
        if (m_buffer.size() + bytes.size() > BufferSize)
            flushBuffer();
        if (bytes.size() > BufferSize) {
            writeAll(bytes.data(), bytes.size());
            return;
        }
        m_buffer += bytes;
    }

    /// The name a full category file is called by in messages.
    void showAs(const std::string& path) { m_shownPath = path; }

    /// Writes what is buffered, gives the file its mode, forces it to disk and closes it.
    void finish()
    {
        flushBuffer();
        if (::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0)
            throw IoError(Message("Cannot write \"%1\": %2", m_path, SystemReason(errno)), m_path);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throw IoError(Message("Cannot write \"%1\": %2", m_path, SystemReason(errno)), m_path);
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
        if (const int error = WriteAll(m_fd, data, size); error != 0)
            throw IoError(Message("Cannot write \"%1\": %2", m_path, SystemReason(error)), m_path);
    }

    std::string m_path;
    std::string m_shownPath;
    std::uint64_t m_limit;
    std::uint64_t m_written = 0;
    int m_fd = -1;
    mode_t m_mode = 0644;
    std::string m_buffer;
};

// Where a change finds what it keeps: the bytes of picture n (its separator line to the next separator line or the
// end of the data), how many pictures the file holds and whether a byte 26 cuts it short.
struct FileLayout {
    std::int32_t pictures = 0;
    bool found = false;        // picture n is there
    std::uint64_t begin = 0;   // picture n, from the start of its separator line
    std::uint64_t end = 0;     // to the start of the next separator line, or the end of the data
    std::uint64_t dataEnd = 0; // where the reader stopped: the end of the file or a byte 26
    bool cut = false;          // a byte 26 that more text follows stopped it
};

FileLayout scanLayout(const std::string& path, std::int32_t n)
{
    FileLayout layout;
    LineReader reader(path);
    constexpr std::int64_t All = std::numeric_limits<std::int32_t>::max();
    std::int64_t count = 0;
    if (n >= 1) {
        count = reader.skipPast(PictureSeparator, n);
        if (count == n) {
            layout.found = true;
            layout.begin = reader.lineStart();
            if (reader.skipPast(PictureSeparator, 1) == 1) {
                ++count;
                layout.end = reader.lineStart();
            } else {
                layout.end = reader.position();
            }
        }
    }
    if (count == n || n < 1)
        count += reader.skipPast(PictureSeparator, All - count);
    reader.skipToEnd();
    layout.pictures = static_cast<std::int32_t>(count);
    layout.dataEnd = reader.position();
    layout.cut = reader.stoppedAtEndMark();
    return layout;
}

// A file cut by a byte 26 that more text follows is refused: the reader never sees that text, and pictures numbered
// from what it read would not be the file's.
void refuseCut(const std::string& path)
{
    const std::optional<std::int64_t> line = EndMarkLine(path);
    throw FormatError(Message("\"%1\" holds a byte 26 (an end-of-file mark) in line %2 with more text after it; the "
                              "library reads the file only up to that byte, so it is left unchanged: remove the "
                              "byte first",
                              path, line.value_or(1)),
                      path);
}

// A file whose bytes are not in the encoding its first line names would mix two encodings once changed.
void refuseBrokenEncoding(const std::string& path, const std::string& named)
{
    TextEncoding encoding = TextEncoding::Gb18030;
    if (const std::optional<std::int64_t> line = FirstLineBreakingNamedEncoding(path, &encoding))
        throw FormatError(Message("\"%1\": line %2 is not valid %3, the encoding its first line names; it is left "
                                  "unchanged",
                                  named, *line, EncodingName(encoding)),
                          named);
}

// Copies the bytes [from, to) of a file (to: the end of the file when 0) as they are.
void copyBytes(const std::string& path, std::uint64_t from, std::uint64_t to, BlockWriter& out,
               char* lastByte = nullptr)
{
    const int fd = OpenRegularFile(path);
    std::vector<char> buffer(1 << 20);
    std::uint64_t at = from;
    try {
        while (to == 0 || at < to) {
            std::size_t want = buffer.size();
            if (to != 0)
                want = static_cast<std::size_t>(std::min<std::uint64_t>(want, to - at));
            const ssize_t got = ReadSomeAt(fd, buffer.data(), want, static_cast<off_t>(at));
            if (got < 0)
                throw IoError(Message("Cannot read \"%1\": %2", path, SystemReason(errno)), path);
            if (got == 0)
                break;
            out.writeBytes(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            if (lastByte != nullptr)
                *lastByte = buffer[static_cast<std::size_t>(got) - 1];
            at += static_cast<std::uint64_t>(got);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

// Writes the file without picture n (when it has one); every other byte stays as it was.
void writeWithout(const std::string& path, const FileLayout& layout, BlockWriter& out)
{
    if (!layout.found) {
        copyBytes(path, 0, 0, out);
        return;
    }
    if (layout.begin > 0)
        copyBytes(path, 0, layout.begin, out);
    if (layout.end < layout.dataEnd || layout.cut)
        copyBytes(path, layout.end, 0, out);
}

void copyFile(const std::string& from, const std::string& to)
{
    if (const int error = CopyFileBytes(from, to, 0600); error != 0)
        throw IoError(Message("Cannot keep a copy of \"%1\": %2", from, SystemReason(error)), from);
}

// A second name for the original category file, so it can come back after the new file has taken its place. A
// hard link costs nothing; where the file system has none, a copy made under another name, flushed and then
// renamed, so that a copy cut short by a kill is never taken for the original.
void keepOriginal(const std::string& file, const std::string& backup, const std::string& part)
{
    ::unlink(backup.c_str());
    if (::link(file.c_str(), backup.c_str()) == 0)
        return;
    copyFile(file, part);
    if (std::rename(part.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        ::unlink(part.c_str());
        throw IoError(Message("Cannot keep a copy of \"%1\": %2", file, SystemReason(error)), file);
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
        throw IoError(Message("Cannot create \"%1\": %2", path, SystemReason(errno)), path);
    const bool ok = WriteAll(fd, bytes.data(), bytes.size()) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        throw IoError(Message("Cannot write \"%1\": %2", path, SystemReason(error)), path);
    }
    syncFolder(folderOf(path));
}

// The journal, or nothing when it was cut short (then no other step had started).
std::optional<Journal> readJournal(const std::string& path)
{
    // A journal is a few short lines; anything larger is not one of ours.
    constexpr std::uint64_t MaxJournalSize = 64 * 1024;
    std::istringstream in;
    try {
        in.str(ReadRegularFile(path, MaxJournalSize));
    } catch (const IoError&) {
        return std::nullopt;
    }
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
        // A number is all digits (with a sign); anything else is a journal cut short or not ours.
        const auto number = [&value](std::int32_t& out) {
            const char* end = value.data() + value.size();
            const auto [at, error] = std::from_chars(value.data(), end, out);
            return error == std::errc() && at == end;
        };
        if (key == "group" || key == "before" || key == "after") {
            if (!number(key == "group" ? journal.group : key == "before" ? journal.before : journal.after))
                return std::nullopt;
        } else if (key == "file") {
            journal.file = value;
        } else {
            continue;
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
        throw IoError(Message("Cannot open \"%1\": %2", file, SystemReason(errno)), file);
    std::string full(real);
    std::free(real);
    return full;
}

// Repairs a change left behind, with the lock already held.
bool recover(Catalogue& catalogue, const LibraryFolder& folder)
{
    RemoveLibraryLeftovers(folder, true);
    const std::string temp = folder.temporary();
    const std::string backup = folder.backup();
    const std::string note = folder.journal();
    if (!exists(note)) {
        // Without a note no change was under way: a temporary file is only a leftover.
        ::unlink(temp.c_str());
        return false;
    }
    const std::optional<Journal> journal = readJournal(note);
    if (journal) {
        // The catalogue's own journal has already undone a transaction that was cut short, so its count tells
        // whether the change was committed.
        catalogue.reopenIfReplaced();
        const std::int32_t count = catalogue.CountCategory(journal->group);
        const std::string file = journal->file.front() == '/' ? journal->file : JoinPath(folder.path(), journal->file);
        if (count == journal->before && exists(backup)) {
            if (std::rename(backup.c_str(), file.c_str()) != 0)
                throw IoError(Message("Cannot put \"%1\" back from \"%2\": %3", file, backup, SystemReason(errno)),
                              file);
        }
    }
    ::unlink(temp.c_str());
    ::unlink(backup.c_str());
    ::unlink(folder.backupPart().c_str());
    syncFolder(folder.path());
    ::unlink(note.c_str());
    syncFolder(folder.path());
    return true;
}

// The file a change rewrites: the category file, or the file it points to when it is a symbolic link, so the link
// stays and its target changes.
std::string changedFile(const std::string& file)
{
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return file;
    char* real = ::realpath(file.c_str(), nullptr);
    if (real == nullptr)
        throw IoError(Message("Cannot open \"%1\": %2", file, SystemReason(errno)), file);
    std::string target(real);
    std::free(real);
    return target;
}

// Runs one change: journal, new file, catalogue statements, keep the original, rename, commit, clean up.
void runChange(Catalogue& catalogue, const LibraryFolder& folder, const std::string& file, std::int32_t group,
               std::int32_t before, std::int32_t after, const LibraryHooks& hooks,
               const std::function<void(BlockWriter&)>& writeNew, const std::function<void()>& statements,
               std::uint64_t limit)
{
    const std::string temp = folder.temporary();
    const std::string backup = folder.backup();
    const std::string note = folder.journal();
    const Journal journal{journalName(file, temp), group, before, after};

    step(hooks, LibraryStep::Journal);
    writeJournal(note, journal);
    bool begun = false;
    bool replaced = false;
    try {
        step(hooks, LibraryStep::WriteTemp);
        try {
            BlockWriter out(temp, file, limit);
            writeNew(out);
            out.finish();
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
        step(hooks, LibraryStep::Begin);
        catalogue.begin();
        begun = true;
        statements();
        step(hooks, LibraryStep::KeepOriginal);
        keepOriginal(file, backup, folder.backupPart());
        step(hooks, LibraryStep::ReplaceFile);
        ReplaceFile(temp, file);
        replaced = true;
        step(hooks, LibraryStep::Commit);
        catalogue.commit();
    } catch (...) {
        if (begun)
            catalogue.rollback();
        // The catalogue kept its rows, so the file gets its picture back; if even that fails, the journal stays
        // and the next start repairs it.
        if (replaced)
            ReplaceFile(backup, file);
        ::unlink(temp.c_str());
        ::unlink(backup.c_str());
        ::unlink(note.c_str());
        throw;
    }
    step(hooks, LibraryStep::CleanUp);
    ::unlink(backup.c_str());
    syncFolder(folderOf(file));
    ::unlink(note.c_str());
}

std::string categoryFileOf(const LibraryFolder& folder, std::int32_t group)
{
    if (FindCategory(group) == nullptr)
        throw FormatError(Message("There is no category %1", group));
    return folder.categoryFile(group);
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

namespace {

// Opens the lock file and tries to lock it once: the descriptor, -1 when another process holds the lock, or throws
// when the folder cannot be written.
int tryLock(const LibraryFolder& folder, bool& busy, int& error)
{
    busy = false;
    const std::string path = folder.lock();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == EACCES) {
        // A lock file made by another user can be locked through a descriptor for reading; when there is none, the
        // folder itself refused it, and that is what to say.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT)
            errno = EACCES;
    }
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // The holder before may have removed the file as it let go: a lock on a file that no longer has the name
        // locks nothing, so it counts as busy and the next try opens the file that has it.
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::lstat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino)
            return fd;
        error = EWOULDBLOCK;
    } else {
        error = errno;
    }
    busy = error == EWOULDBLOCK;
    ::close(fd);
    return -1;
}

} // namespace

LibraryLock::LibraryLock(const LibraryFolder& folder, int waitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        bool busy = false;
        int error = 0;
        m_fd = tryLock(folder, busy, error);
        if (m_fd >= 0) {
            m_path = folder.lock();
            return;
        }
        if (!busy)
            throw IoError(Message("Cannot change the library in \"%1\": cannot create \"%2\": %3", folder.path(),
                                  folder.lock(), SystemReason(error)),
                          folder.lock());
        if (std::chrono::steady_clock::now() >= until)
            throw LibraryBusy(
                Message("Another Marquetrix is changing the library at the moment; try again in a moment."));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

LibraryLock::~LibraryLock()
{
    // The file goes while it is still locked, so the library holds no lock file between changes; a waiting process
    // then finds its lock on a file without the name and tries again.
    if (m_fd >= 0) {
        ::unlink(m_path.c_str());
        ::close(m_fd);
    }
}

std::unique_ptr<LibraryLock> LibraryLock::TryTake(const LibraryFolder& folder)
{
    bool busy = false;
    int error = 0;
    const int fd = tryLock(folder, busy, error);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<LibraryLock> lock(new LibraryLock());
    lock->m_fd = fd;
    lock->m_path = folder.lock();
    return lock;
}

void WriteWithoutPicture(const std::string& path, std::int32_t n, const std::string& tempPath)
{
    try {
        BlockWriter out(tempPath, path);
        writeWithout(path, scanLayout(path, n), out);
        out.finish();
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

void ReplaceFile(const std::string& tempPath, const std::string& path)
{
    if (std::rename(tempPath.c_str(), path.c_str()) != 0)
        throw IoError(Message("Cannot rename \"%1\" to \"%2\": %3", tempPath, path, SystemReason(errno)), path);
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

void DeleteLibraryPicture(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group, std::int32_t n,
                          const LibraryHooks& hooks)
{
    const std::string named = categoryFileOf(folder, group);
    const LibraryLock lock(folder);
    catalogue.reopenIfReplaced();
    recover(catalogue, folder);
    // Checked under the lock, so a second deletion of the same last picture finds it gone.
    const std::int32_t before = catalogue.CountCategory(group);
    if (before == 0)
        throw FormatError(Message("Category %1 has no pictures: there is nothing to delete", group));
    if (n < 1 || n > before)
        throw FormatError(before == 1
                              ? Message("Category %1 has %2 picture: there is no picture %3", group, before, n)
                              : Message("Category %1 has %2 pictures: there is no picture %3", group, before, n));
    const std::string file = changedFile(named);
    refuseBrokenEncoding(file, named);
    const FileLayout layout = scanLayout(file, n);
    if (layout.cut)
        refuseCut(named);
    if (n > layout.pictures)
        throw FormatError(
            Message("\"%1\" holds only %2 pictures, fewer than the catalogue counts; rebuild the catalogue", named,
                    layout.pictures),
            named);
    runChange(
        catalogue, folder, file, group, before, before - 1, hooks,
        [&](BlockWriter& out) { writeWithout(file, layout, out); },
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

std::int32_t AddPictures(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                         const std::vector<std::vector<std::string>>& pictures, const LibraryHooks& hooks)
{
    std::vector<PictureText> texts;
    texts.reserve(pictures.size());
    for (const auto& picture : pictures) {
        PictureText text;
        for (const std::string& line : picture) {
            text.Lines += line;
            text.Lines += '\n';
        }
        texts.push_back(std::move(text));
    }
    return AddPictures(catalogue, folder, group, texts, hooks);
}

std::int32_t AddPictures(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                         const std::vector<PictureText>& pictures, const LibraryHooks& hooks)
{
    if (pictures.empty())
        throw FormatError(Message("There is no picture to add"));
    const std::string named = categoryFileOf(folder, group);
    const LibraryLock lock(folder);
    catalogue.reopenIfReplaced();
    recover(catalogue, folder);

    const std::string file = changedFile(named);
    RequireRegularFile(file);
    struct stat info {};
    const bool fileExists = ::stat(file.c_str(), &info) == 0;
    if (!fileExists) {
        // A category without a file holds no pictures; an empty file says the same and can keep a second name.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
            throw IoError(Message("Cannot create \"%1\": %2", file, SystemReason(errno)), file);
        syncFolder(folderOf(file));
    }
    bool marked = false;
    const TextEncoding encoding = CategoryFileEncoding(file, &marked);
    if (marked)
        refuseBrokenEncoding(file, named);
    const FileLayout layout = scanLayout(file, 0);
    if (layout.cut)
        refuseCut(named);

    // The pictures come as GB18030; a UTF-8 file takes them converted as they are written. The size counted here
    // is the GB18030 one; the writer stops at the limit whatever the conversion adds.
    std::uint64_t added = marked ? 0 : EncodingMarkerLine(encoding).size() + 2;
    for (const PictureText& picture : pictures) {
        const auto lines = static_cast<std::uint64_t>(std::count(picture.Lines.begin(), picture.Lines.end(), '\n'));
        added += PictureSeparator.size() + 2 + picture.Lines.size() + lines;
    }
    if ((fileExists ? static_cast<std::uint64_t>(info.st_size) : 0) + added > MaxCategoryFileSize)
        throw FormatError(Message("\"%1\" would grow past 1 GiB; the category file is full", named), named);

    // Pictures numbered from a catalogue that counts another number than the file holds would not be the file's.
    const std::int32_t before = catalogue.CountCategory(group);
    if (before != layout.pictures)
        throw FormatError(layout.pictures == 1
                              ? Message("\"%1\" holds %2 picture, but the catalogue counts %3; rebuild the catalogue",
                                        named, layout.pictures, before)
                              : Message("\"%1\" holds %2 pictures, but the catalogue counts %3; rebuild the catalogue",
                                        named, layout.pictures, before),
                          named);
    const auto count = static_cast<std::int32_t>(pictures.size());
    runChange(
        catalogue, folder, file, group, before, before + count, hooks,
        [&](BlockWriter& out) {
            out.showAs(named);
            if (!marked)
                out.writeLine(EncodingMarkerLine(encoding));
            // The file's own bytes stay as they are, up to a last byte 26 that would hide what follows it.
            char last = '\n';
            if (layout.dataEnd > 0)
                copyBytes(file, 0, layout.dataEnd, out, &last);
            if (last != '\n' && last != '\r')
                out.writeBytes("\r\n");
            std::string converted;
            TextConverter toUtf8(TextEncoding::Gb18030, TextEncoding::Utf8);
            for (const PictureText& picture : pictures) {
                out.writeLine(PictureSeparator);
                std::string_view lines = picture.Lines;
                while (!lines.empty()) {
                    const std::size_t lf = lines.find('\n');
                    const std::string_view line = lines.substr(0, lf);
                    lines.remove_prefix(lf == std::string_view::npos ? lines.size() : lf + 1);
                    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
                    if (encoding == TextEncoding::Gb18030 || ascii) {
                        out.writeLine(line);
                        continue;
                    }
                    converted.clear();
                    toUtf8.convert(line, converted);
                    out.writeLine(converted);
                }
            }
        },
        [&] {
            step(hooks, LibraryStep::AddPositions);
            catalogue.AddPositions(group, before + 1, count);
        },
        MaxCategoryFileSize);
    return before + 1;
}

bool RecoverLocked(Catalogue& catalogue, const LibraryFolder& folder)
{
    return recover(catalogue, folder);
}

bool RecoverLibrary(Catalogue& catalogue, const LibraryFolder& folder)
{
    if (!LibraryNeedsRecovery(folder))
        return false;
    const std::unique_ptr<LibraryLock> lock = LibraryLock::TryTake(folder);
    if (!lock)
        return false;
    return recover(catalogue, folder);
}

} // namespace marquetrix
