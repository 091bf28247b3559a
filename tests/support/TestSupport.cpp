/*
 * Small file helpers for tests: a temporary folder that QTemporaryDir removes with the object,
 * byte-exact writes and reads, and paths under the folder MARQUETRIX_TEST_DATA names at build
 * time. Failures are reported with EXPECT, so the test is marked failed but goes on.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace testsupport {

TempDir::TempDir()
{
    EXPECT_TRUE(m_dir.isValid());
}

std::string TempDir::path() const
{
    return m_dir.path().toStdString() + "/";
}

std::string TempDir::file(std::string_view name) const
{
    return path() + std::string(name);
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    // mkpath makes every missing folder above the file, so a path deep inside a TempDir can be
    // written at once.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string DataFile(std::string_view relative)
{
    return std::string(MARQUETRIX_TEST_DATA) + "/" + std::string(relative);
}

} // namespace testsupport
