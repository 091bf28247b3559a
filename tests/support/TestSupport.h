#pragma once

#include <QTemporaryDir>

#include <string>
#include <string_view>

namespace testsupport {

/// A fresh folder that is removed with the object.
class TempDir {
public:
    TempDir();
    /// The folder's path, ending with "/".
    std::string path() const;
    /// The path of a file inside the folder.
    std::string file(std::string_view name) const;

private:
    QTemporaryDir m_dir;
};

/// Writes bytes to a file exactly as given (creating folders on the way).
void WriteBytes(const std::string& path, std::string_view bytes);

/// The exact bytes of a file; fails the test when it cannot be read.
std::string ReadBytes(const std::string& path);

/// The path of a fixture under tests/data.
std::string DataFile(std::string_view relative);

} // namespace testsupport
