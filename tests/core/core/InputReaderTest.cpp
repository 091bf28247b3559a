// The one reader of standard input: everything up to its limit, refused beyond it, whatever pieces a pipe delivers.
#include "core/Error.h"
#include "core/InputReader.h"
#include "core/SystemIo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using marquetrix::ReadInput;

// A pipe whose writer runs in a thread of its own: it writes `bytes` in pieces of `piece`, waiting a moment between
// them, and closes its end; while `endless` it repeats them until the reader goes.
class Feeder {
public:
    Feeder(std::string bytes, std::size_t piece, bool endless = false)
    {
        if (::pipe(m_fds) != 0)
            throw std::runtime_error("no pipe");
        m_thread = std::thread([this, bytes = std::move(bytes), piece, endless] {
            // The signals are the reader's.
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, nullptr);
            bool open = true;
            do {
                for (std::size_t at = 0; open && at < bytes.size(); at += piece) {
                    open = marquetrix::WriteAll(m_fds[1], bytes.data() + at, std::min(piece, bytes.size() - at)) == 0;
                    if (!endless)
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
            } while (open && endless);
            ::close(m_fds[1]);
        });
    }
    ~Feeder()
    {
        ::close(m_fds[0]);
        m_thread.join();
    }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    int reader() const { return m_fds[0]; }

private:
    int m_fds[2] = {-1, -1};
    std::thread m_thread;
};

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

TEST(ReadInput, TakesEverythingUpToItsLimitAndRefusesMoreAsItComes)
{
    std::signal(SIGPIPE, SIG_IGN);
    constexpr std::size_t Limit = 200000;
    for (const std::size_t size : {std::size_t{0}, Limit - 1, Limit}) {
        Feeder feeder(pattern(size), 1 << 16);
        EXPECT_EQ(ReadInput(feeder.reader(), Limit, "the standard input"), pattern(size)) << size;
    }
    // One byte more is refused in the caller's words, or the file reader's when it gives none; a writer that never
    // stops is refused as well rather than read for ever.
    const struct {
        bool endless;
        marquetrix::Message tooLarge;
        const char* says;
    } cases[] = {
        {false, {}, "\"the standard input\" is larger than 200000 bytes: too large to read"},
        {false, marquetrix::Message::Plain("too long for a banner"), "too long for a banner"},
        {true, marquetrix::Message::Plain("endless"), "endless"},
    };
    for (const auto& c : cases) {
        Feeder feeder(pattern(Limit + 1), 1 << 16, c.endless);
        try {
            ReadInput(feeder.reader(), Limit, "the standard input", c.tooLarge);
            ADD_FAILURE() << "more than the limit was read: " << c.says;
        } catch (const marquetrix::FileRefused& error) {
            EXPECT_STREQ(error.what(), c.says);
        }
    }
}

std::atomic<int> interruptions{0};

// A pipe that delivers a few bytes at a time, waited on or left non-blocking, is read whole while signals interrupt.
TEST(ReadInput, ReadsAPipeThatDeliversSmallPiecesWhileSignalsInterrupt)
{
    struct sigaction action {};
    action.sa_handler = [](int) { interruptions.fetch_add(1); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a read the signal interrupts fails with EINTR
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGALRM, &action, &before), 0);
    itimerval every{{0, 500}, {0, 500}};
    ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);

    // A read that waits is interrupted by the signals; a pipe left non-blocking has nothing yet between pieces.
    const std::string bytes = pattern(3000);
    for (const bool nonBlocking : {false, true}) {
        Feeder feeder(bytes, 3);
        if (nonBlocking) {
            EXPECT_EQ(::fcntl(feeder.reader(), F_SETFL, ::fcntl(feeder.reader(), F_GETFL) | O_NONBLOCK), 0);
        }
        std::string got;
        try {
            got = ReadInput(feeder.reader(), bytes.size(), "the standard input");
        } catch (const marquetrix::Error& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_TRUE(got == bytes) << nonBlocking << ": " << got.size() << " bytes";
    }

    itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &before, nullptr);
    EXPECT_GT(interruptions.load(), 0);
}

} // namespace
