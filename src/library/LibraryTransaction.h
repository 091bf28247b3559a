#pragma once

#include "library/LibraryFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

class Catalogue;

/// The steps of a change of the library (a deletion or an addition), in the order they run.
enum class LibraryStep {
    /// The note of what is being done is written beside the category file and forced to disk.
    Journal,
    /// The new category file is written to the temporary file and forced to disk.
    WriteTemp,
    /// The catalogue's transaction starts.
    Begin,
    /// A deletion removes the picture's row.
    DeletePosition,
    /// A deletion moves the later rows one number up.
    ShiftPositions,
    /// An addition adds the new rows.
    AddPositions,
    /// The original category file gets a second name, so it can come back.
    KeepOriginal,
    /// The temporary file takes the category file's name.
    ReplaceFile,
    /// The catalogue's transaction is committed.
    Commit,
    /// The second name and the note go.
    CleanUp,
};

/// The name of a step as written in the test hook of the tool ("journal", "write-temp", ... "clean-up").
const char* StepName(LibraryStep step) noexcept;

/// What a change of the library may call out to while it runs.
struct LibraryHooks {
    /// Runs between removing the picture's row and renumbering the later rows (the window repaints there).
    std::function<void()> betweenStatements;
    /// Runs right before each step; a test throws from it (or ends the process) to make that step fail.
    std::function<void(LibraryStep)> beforeStep;
};

using DeletionStep = LibraryStep;
using DeletionHooks = LibraryHooks;

/// The largest a category file may grow to by an addition.
inline constexpr std::uint64_t MaxCategoryFileSize = std::uint64_t{1} << 30;

/// The library's write lock: an flock(2) on "library.lock" in the library folder, so that two programs never change
/// the library at once. The kernel lets go of it when its holder ends, however it ends, so a lock is never stale; the
/// file is removed when the lock is let go, and one a killed holder left behind locks nothing.
class LibraryLock {
public:
    /// Waits up to waitMs for the lock; throws LibraryBusy when another process holds it and IoError when the folder
    /// cannot be written.
    explicit LibraryLock(const LibraryFolder& folder, int waitMs = 3000);
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    /// The lock if it is free now, or nullptr (held by another process, or the folder cannot be written).
    static std::unique_ptr<LibraryLock> TryTake(const LibraryFolder& folder);

private:
    LibraryLock() = default;
    int m_fd = -1;
    std::string m_path;
};

/// The message for a library that another process is changing.
inline constexpr char LibraryBusyMessage[] =
    "Another Marquetrix is changing the library at the moment; try again in a moment.";

/// Writes the category file without picture n and the separator before it to tempPath (overwritten), every other
/// byte as it was (line ends too), with the category file's mode (and owner where allowed), and flushes it to disk.
/// Without a picture n the copy is the whole file. The category file itself is not touched. Throws IoError; a failed
/// write leaves no temporary file behind.
void WriteWithoutPicture(const std::string& path, std::int32_t n, const std::string& tempPath);

/// Puts the file tempPath in the place of path in one atomic step, so path never goes missing. Throws IoError.
void ReplaceFile(const std::string& tempPath, const std::string& path);

/// Rewrites a category file without picture n through the temporary file tempPath: write, flush, atomic rename.
/// The catalogue is not touched.
void RemovePicture(const std::string& path, std::int32_t n, const std::string& tempPath);

/// Removes picture n of category group from its file and from the catalogue, keeping the two in agreement. Takes
/// the library's lock, first repairs a change that a killed process left behind and then checks n against the
/// catalogue's count and the file, so that of two deletions of the same last picture the second is refused. A note
/// of the change (the folder's journal) is forced to disk before anything is changed; the new file is written to the
/// temporary file and flushed, the two catalogue statements run in one transaction, the original file keeps a second
/// name, the new file replaces the category file atomically (the file a symbolic link points to), then the
/// transaction is committed and the second name and the note go. On any failure both stay as they were; after a
/// kill at any instant, RecoverLibrary brings them back into agreement. Only the picture's bytes go: every other
/// byte of the file stays as it was. Throws FormatError (nothing changed) for a number beyond the last picture, an
/// empty category, a file cut by a byte 26 that more text follows or one whose bytes break the encoding its first
/// line names; LibraryBusy; otherwise the failing step's error.
void DeleteLibraryPicture(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group, std::int32_t n,
                          const LibraryHooks& hooks = {});

/// A picture to add as one block of bytes: its lines in GB18030, each followed by LF (no line holds a CR or an LF).
/// A picture of many short lines costs little more than its text this way.
struct PictureText {
    std::string Lines;
    bool operator==(const PictureText&) const = default;
};

/// Appends pictures (GB18030 bytes as PictureFromText gives them) to the end of category group's file and adds their
/// rows to the catalogue, in one change as careful as DeleteLibraryPicture. The pictures are stored in the file's own
/// encoding (CategoryFileEncoding) with CR LF line ends; a file that names none gets a first line naming it. The
/// file's own bytes stay as they are (a line end is added after a last line without one). Refuses (FormatError,
/// nothing changed) when the file would grow past MaxCategoryFileSize, is cut by a byte 26 that more text follows,
/// breaks the encoding its first line names or holds another number of pictures than the catalogue counts. Gives the
/// number of the first picture added.
std::int32_t AddPictures(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                         const std::vector<PictureText>& pictures, const LibraryHooks& hooks = {});

/// The same with each picture as a list of lines.
std::int32_t AddPictures(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                         const std::vector<std::vector<std::string>>& pictures, const LibraryHooks& hooks = {});

/// Finishes or undoes a change of the library that a killed process left behind, so that the category file and
/// the catalogue agree (both as before or both as after the change) and no temporary file remains. Does nothing
/// when there is nothing to repair or another process holds the lock (it is changing the library right now).
/// Gives true when something was repaired. Throws DatabaseError when the catalogue cannot be read.
bool RecoverLibrary(Catalogue& catalogue, const LibraryFolder& folder);

/// RecoverLibrary with the lock already held by the caller.
bool RecoverLocked(Catalogue& catalogue, const LibraryFolder& folder);

} // namespace marquetrix
