// The one reader of outside files: only regular files, never more than their limit, the file named in every error.
#include "core/Error.h"
#include "core/RegularFile.h"

#include "support/TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

using marquetrix::FileRefused;
using marquetrix::IoError;
using marquetrix::ReadRegularFile;

// The message of the error a call throws, or "" when it throws none of ours.
template <typename Error, typename Call> std::string messageOf(Call call)
{
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

TEST(ReadRegularFile, ReadsEveryByteOfASmallFile)
{
    testsupport::TempDir dir;
    const std::string bytes("a\0b\x1a\xff\r\n", 7);
    testsupport::WriteBytes(dir.file("f"), bytes);
    EXPECT_EQ(ReadRegularFile(dir.file("f"), 7), bytes);
}

TEST(ReadRegularFile, RefusesPipesDevicesFoldersAndLargeFilesNamingThem)
{
    testsupport::TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    testsupport::WriteBytes(dir.file("big"), std::string(11, 'x'));
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {fifo, "a named pipe, not a file"},
        {"/dev/zero", "a device, not a file"},
        {dir.path(), "a folder, not a file"},
        {dir.file("big"), "is larger than 10 bytes"},
    };
    for (const auto& c : cases) {
        const std::string message = messageOf<FileRefused>([&] { ReadRegularFile(c.path, 10); });
        EXPECT_NE(message.find(c.says), std::string::npos) << c.path << ": " << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
}

TEST(ReadRegularFile, AMissingFileIsAnIoErrorNamingIt)
{
    const std::string message = messageOf<IoError>([] { ReadRegularFile("/nonexistent/x.txt", 10); });
    EXPECT_NE(message.find("\"/nonexistent/x.txt\""), std::string::npos) << message;
}

TEST(LocalPath, AFileNameThatIsNotUtf8IsFoundAsItIs)
{
    testsupport::TempDir dir;
    const std::string latin1 = dir.file("caf\xe9.txt");
    testsupport::WriteBytes(latin1, "x");
    const QString shown = marquetrix::DisplayPath(latin1);
    EXPECT_EQ(marquetrix::LocalPath(shown), latin1);
    EXPECT_EQ(ReadRegularFile(marquetrix::LocalPath(shown), 10), "x");
}

} // namespace
