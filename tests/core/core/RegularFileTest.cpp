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

TEST(LocalPath, EveryFileNameIsFoundAsItIsThroughItsText)
{
    testsupport::TempDir dir;
    // Latin-1, a cut UTF-8 sequence, an encoded surrogate, Chinese in UTF-8 and in GB18030.
    const char* const names[] = {"caf\xe9.txt", "a\xe4\xb8", "\xed\xa0\x80x", "\xe4\xb8\xad\xe6\x96\x87",
                                 "\xd6\xd0\xce\xc4"};
    for (const char* name : names) {
        const std::string path = dir.file(name);
        testsupport::WriteBytes(path, name);
        const QString shown = marquetrix::DisplayPath(path);
        EXPECT_EQ(marquetrix::LocalPath(shown), path);
        EXPECT_EQ(ReadRegularFile(marquetrix::LocalPath(shown), 100), name);
    }
    EXPECT_EQ(marquetrix::DisplayPath("\xe4\xb8\xad"), QString::fromUtf8("\xe4\xb8\xad"));
}

} // namespace
