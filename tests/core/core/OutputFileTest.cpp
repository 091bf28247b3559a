// The one writer of output files: a file is replaced whole or not at all, a device or a pipe is written into, and
// nothing is left behind by a file that fails or is dropped.
#include "core/Error.h"
#include "core/OutputFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using marquetrix::OutputFile;
using marquetrix::OutputRules;

// The names in a folder, sorted, so that a file left beside is seen.
QStringList namesIn(const testsupport::TempDir& dir)
{
    return QDir(QString::fromStdString(dir.path())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

// The message of the IoError a call throws, or "" when it throws none.
template <typename Call> std::string ioErrorOf(Call call)
{
    try {
        call();
    } catch (const marquetrix::IoError& error) {
        return error.what();
    }
    return "";
}

TEST(OutputFile, ReplacesAFileWholeOnlyWhenCommitted)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("out.txt");
    testsupport::WriteBytes(path, "old");
    {
        OutputFile out(path);
        EXPECT_FALSE(out.direct());
        out.write("new ");
        out.write(std::string(3 << 20, 'x'));
        // Until the commit, the earlier file is there as it was.
        EXPECT_EQ(testsupport::ReadBytes(path), "old");
        out.commit();
    }
    EXPECT_EQ(testsupport::ReadBytes(path), "new " + std::string(3 << 20, 'x'));
    EXPECT_EQ(namesIn(dir), QStringList{"out.txt"});
}

// The file replaced is the one the path's own bytes name, with its permissions; a link at the path stays a link and
// the file it leads to is replaced.
TEST(OutputFile, ReplacesTheFileThePathNamesKeepingItsPermissionsAndLinks)
{
    testsupport::TempDir dir;
    const std::string latin1 = dir.file("caf\xe9.txt");
    {
        OutputFile out(latin1);
        out.write("bytes");
        out.commit();
    }
    EXPECT_EQ(testsupport::ReadBytes(latin1), "bytes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    ::unlink(latin1.c_str());

    const std::string target = dir.file("target.txt");
    const std::string link = dir.file("link.txt");
    testsupport::WriteBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("target.txt", link.c_str()), 0);
    {
        OutputFile out(link);
        out.write("new");
        out.commit();
    }
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(testsupport::ReadBytes(target), "new");
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir), (QStringList{"link.txt", "target.txt"}));
}

TEST(OutputFile, LeavesNothingBehindWhenDroppedOrWhenAWriteFails)
{
    testsupport::TempDir dir;
    const std::string kept = dir.file("kept.txt");
    testsupport::WriteBytes(kept, "old");
    {
        OutputFile dropped(kept);
        dropped.write("half a file");
        OutputFile fresh(dir.file("fresh.txt"));
        fresh.write("half a file");
    }
    EXPECT_EQ(testsupport::ReadBytes(kept), "old");
    EXPECT_EQ(namesIn(dir), QStringList{"kept.txt"});

    // A file system that takes no more: the limit on a file's size fails the write as a full disk would.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = ioErrorOf([&] {
        OutputFile out(kept);
        out.write(std::string(10000, 'x'));
        out.commit();
    });
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, "Cannot write \"" + kept + "\": File too large");
    EXPECT_EQ(testsupport::ReadBytes(kept), "old");
    EXPECT_EQ(namesIn(dir), QStringList{"kept.txt"});
}

TEST(OutputFile, WritesIntoPipesDevicesAndStandardOutputAsTheyAre)
{
    testsupport::TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string heard;
    std::thread reader([&] { heard = testsupport::ReadBytes(fifo); });
    {
        OutputFile out(fifo);
        EXPECT_TRUE(out.direct());
        out.write("through ");
        out.write("the pipe");
        out.commit();
    }
    reader.join();
    EXPECT_EQ(heard, "through the pipe");
    struct stat info {};
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced by a file";
    EXPECT_EQ(namesIn(dir), QStringList{"pipe"});

    // A full device says so, naming itself.
    EXPECT_EQ(ioErrorOf([] {
                  OutputFile full("/dev/full");
                  full.write("x");
              }),
              "Cannot write \"/dev/full\": No space left on device");

    // "-" is standard output where the caller allows it, which stays open after the commit.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int standardOutput = ::dup(STDOUT_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    {
        OutputFile out("-", OutputRules{.StandardOutput = true});
        out.write("to standard output");
        out.commit();
    }
    const bool stillOpen = ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
    ::dup2(standardOutput, STDOUT_FILENO);
    ::close(standardOutput);
    ::close(fds[1]);
    char got[64] = {};
    EXPECT_EQ(::read(fds[0], got, sizeof got), 18);
    ::close(fds[0]);
    EXPECT_EQ(std::string(got), "to standard output");
    EXPECT_TRUE(stillOpen);
}

TEST(OutputFile, RefusesAFolder)
{
    testsupport::TempDir dir;
    EXPECT_THROW(OutputFile out(dir.file("")), marquetrix::FileRefused);
}

// In a folder that takes no new files, a file is replaced in place only where the caller allows it. Run in a child
// under a user without rights to the folder, as a superuser may write anywhere.
TEST(OutputFile, WritesInPlaceOnlyWhereAllowedInAFolderThatTakesNoNewFiles)
{
    testsupport::TempDir dir;
    const std::string folder = dir.file("locked");
    const std::string path = folder + "/page.htm";
    testsupport::WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const auto inChild = [&](bool inPlace) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            try {
                const OutputRules rules{.StandardOutput = false, .InPlace = inPlace};
                if (OutputFile::WritesInPlace(path, rules) != inPlace)
                    ::_exit(4);
                OutputFile out(path, rules);
                out.write("new");
                out.commit();
                ::_exit(0);
            } catch (const marquetrix::IoError&) {
                ::_exit(1);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(inChild(false), 1);
    EXPECT_EQ(testsupport::ReadBytes(path), "old");
    EXPECT_EQ(inChild(true), 0);
    EXPECT_EQ(testsupport::ReadBytes(path), "new");
    ::chmod(folder.c_str(), 0755);
}

} // namespace
