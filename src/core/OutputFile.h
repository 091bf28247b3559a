#pragma once

#include "core/Message.h"

#include <string>
#include <string_view>

namespace marquetrix {

/// Where an OutputFile may write into the file itself rather than into a new file that takes the path's name.
struct OutputRules {
    /// "-" stands for standard output, written into as a device is and left open.
    bool StandardOutput = false;
    /// An existing file in a folder that takes no new files is written in place, where a failure half-way cannot be
    /// taken back; without it such a file cannot be replaced.
    bool InPlace = false;
};

/// A file being written as a whole. A path that names a file (or nothing yet) is written into a new file beside it
/// that takes the path's name only when commit() succeeds: until then an earlier file of that name stays as it was,
/// and one that fails or is dropped before commit() leaves nothing behind. A device or a named pipe is never replaced
/// by a file but written into as it is, as is standard output where the rules allow "-".
class OutputFile {
public:
    /// Opens the new file beside path, or the device or pipe itself (which waits for a pipe's reader). Throws
    /// FileRefused when path is a folder, IoError when the file cannot be made or opened.
    explicit OutputFile(const std::string& path, OutputRules rules = {});
    /// Without commit(), the new file is removed and the earlier one stays.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Writes every byte. Throws IoError naming the file and the system's reason (ReaderClosed when a pipe's reader
    /// has gone); the new file is dropped then.
    void write(std::string_view bytes);

    /// Puts the new file on the disk and gives it the path's name, or closes the device or pipe. Throws IoError when
    /// that fails, leaving the earlier file as it was.
    void commit();

    /// True when the bytes go into the file itself (a device, a pipe, standard output, or a file written in place).
    bool direct() const noexcept;

    const std::string& path() const noexcept { return m_path; }

    /// True when an OutputFile with these rules would write into the file at path itself, where a failure half-way
    /// cannot be taken back: a device or a named pipe, standard output, or with InPlace an existing file in a folder
    /// that takes no new files.
    static bool WritesInPlace(const std::string& path, OutputRules rules = {});

private:
    [[noreturn]] void fail(Message what, int error);
    void drop() noexcept;

    std::string m_path;
    // The file the new one replaces: the path, or the file a link at the path leads to.
    std::string m_target;
    // The new file, the device, the pipe, the file written in place or standard output.
    int m_fd = -1;
    bool m_ownsFd = false;
    bool m_direct = false;
    // A new file without a name yet (given one only on commit), or the name of one made beside the target.
    bool m_unnamed = false;
    std::string m_beside;
    long long m_written = 0;
};

} // namespace marquetrix
