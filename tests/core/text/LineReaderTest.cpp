/*
 * Tests LineReader against the line rule: CR LF, LF and a lone CR each end a line, a final
 * terminator starts no new line, and a Ctrl-Z byte ends the file. Every rule case also goes
 * through SplitTextLines, which must agree with the reader. Further tests cover line start
 * offsets, long lines handed out in pieces or whole, terminators split at block boundaries, and
 * skipPast counting separator lines in bounded memory. They also cover the refusal of folders,
 * pipes and devices, and the encoding decided over the whole file.
 */
#include "text/LineReader.h"

#include "core/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using marquetrix::LineReader;
using Lines = std::vector<std::string>;

namespace {

// Writes the bytes to a temporary file and collects every line. Each view is copied into a string
// so that the list outlives the reader.
Lines readThrough(const std::string& bytes)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("f.txt");
    testsupport::WriteBytes(path, bytes);
    LineReader reader(path);
    Lines lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
};

// A CR before CR LF gives an empty line in between. Bytes from the Ctrl-Z on are dropped even when
// lines follow, and an empty file gives no lines at all.
const Case Cases[] = {
    {"Empty", "", {}},
    {"OneLineNoTerminator", "abc", {"abc"}},
    {"FinalTerminatorStartsNoLine", "abc\r\n", {"abc"}},
    {"LfAlone", "a\nb\n", {"a", "b"}},
    {"MixedTerminators", "a\r\nb\nc", {"a", "b", "c"}},
    {"LoneCrEndsALine", "a\rb\r\nc\r", {"a", "b", "c"}},
    {"CrOnlyLineEnds", "a\rb\r\rc", {"a", "b", "", "c"}},
    {"OnlyCr", "\r", {""}},
    {"EmptyLinesKept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
    {"CtrlZEndsFile",
     "a\r\nb\x1a"
     "c\r\nd\r\n",
     {"a", "b"}},
    {"CtrlZAtStart",
     "\x1a"
     "abc",
     {}},
    {"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
    {"HighBytesKept", "\xc8\xcb\xce\xef\r\n", {"\xc8\xcb\xce\xef"}},
};

class LineReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(LineReaderCases, ReadsLinesByTheRule)
{
    EXPECT_EQ(readThrough(GetParam().bytes), GetParam().lines);
    EXPECT_EQ(marquetrix::SplitTextLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Rule, LineReaderCases, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The font files keep their own rule: a CR that no LF follows is dropped.
TEST(SplitLines, DropsLoneCarriageReturnsAsTheFontFilesRuleSays)
{
    // Here a lone CR joins its neighbours: a\rb gives ab, and in a\r\r\nb the first CR disappears.
    EXPECT_EQ(marquetrix::SplitLines("a\rb\r\nc\r"), (Lines{"ab", "c"}));
    EXPECT_EQ(marquetrix::SplitLines("a\r\r\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(marquetrix::SplitLines("a\r\nb\x1a"
                                     "c"),
              (Lines{"a", "b"}));
}

// Every way of reading a line tells where it starts in the file, so a change can copy the bytes around it.
TEST(LineReader, KnowsWhereEachLineStarts)
{
    testsupport::TempDir dir;
    // The separator is 34 bytes long. Lines start at 0 (head, ended by CR) and at 5 (the
    // separator, ended by CR LF, so 5+34+2=41). They then start at 41 (x\n, so the next starts at
    // 43), at 43 (separator plus CR, 43+34+1=78) and at 78 (y, unterminated, file size 79).
    const std::string sep = "/**********/**********/**********/";
    const std::string bytes = "head\r" + sep + "\r\nx\n" + sep + "\ry";
    testsupport::WriteBytes(dir.file("f.txt"), bytes);
    {
        LineReader reader(dir.file("f.txt"));
        std::vector<std::uint64_t> starts;
        std::string_view line;
        while (reader.next(line))
            starts.push_back(reader.lineStart());
        EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 5, 41, 43, 78}));
        EXPECT_EQ(reader.position(), bytes.size());
        EXPECT_FALSE(reader.lastLineTerminated());
    }
    LineReader reader(dir.file("f.txt"));
    // skipPast leaves lineStart() on the separator line it stopped at and position() just past
    // that line's terminator, so the second call begins with line x.
    ASSERT_EQ(reader.skipPast(sep, 1), 1);
    EXPECT_EQ(reader.lineStart(), 5u);
    EXPECT_EQ(reader.position(), 41u);
    ASSERT_EQ(reader.skipPast(sep, 1), 1);
    EXPECT_EQ(reader.lineStart(), 43u);
    EXPECT_EQ(reader.position(), 78u);
}

// A line longer than the reader's block comes in pieces that add up to it; shorter lines come whole.
TEST(LineReader, HandsOutLongLinesInPieces)
{
    testsupport::TempDir dir;
    // The CR at the end of the long line and the LF after it form one CR LF.
    const std::string longLine = std::string(1u << 20, 'x') + "\r";
    const std::string bytes = "a\r" + longLine + "\nb\r\n" + std::string(300000, 'y');
    testsupport::WriteBytes(dir.file("f.txt"), bytes);
    LineReader reader(dir.file("f.txt"));
    // Starts with one open entry; each piece is appended to the last entry, and a line end opens a
    // new one. The unterminated y line also reports its end, so the entry opened after it is empty
    // and gets dropped.
    Lines lines(1);
    std::size_t largest = 0;
    std::string_view part;
    bool lineEnds = false;
    while (reader.nextPart(part, lineEnds)) {
        lines.back() += part;
        largest = std::max(largest, part.size());
        if (lineEnds)
            lines.emplace_back();
    }
    lines.pop_back();
    EXPECT_EQ(lines, (Lines{"a", std::string(1u << 20, 'x'), "b", std::string(300000, 'y')}));
    // No piece and not the reader's buffer may exceed 128 KiB, although one line is 1 MiB long.
    EXPECT_LE(largest, std::size_t{128} << 10);
    EXPECT_LE(reader.bufferSize(), std::size_t{128} << 10);
}

TEST(LineReader, LinesLongerThanTheBlockArriveWhole)
{
    // The line is 3 MiB plus 17 bytes, and next(), unlike nextPart(), hands it over whole.
    const std::string longLine(3 * (1 << 20) + 17, 'x');
    const Lines lines = readThrough("a\r\n" + longLine + "\r\nb");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], "b");
}

TEST(LineReader, CrLfSplitAcrossBlocksIsOneTerminator)
{
    // The CR is the last of the first 1 MiB of bytes and the LF the first byte after it. They must
    // make one terminator, not a line end followed by an empty line.
    std::string bytes(1 << 20, 'y');
    bytes[(1 << 20) - 1] = '\r';
    bytes += "\nz";
    const Lines lines = readThrough(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), (1u << 20) - 1);
    EXPECT_EQ(lines[1], "z");
}

struct EndMarkCase {
    const char* name;
    std::string bytes;
    bool cut;
};

// A Ctrl-Z counts as cutting the file short only when some byte follows it, even a lone LF.
const EndMarkCase EndMarkCases[] = {
    {"None", "a\r\nb\r\n", false},
    {"LastByte", "a\r\nb\x1a", false},
    {"TextFollows",
     "a\r\n\x1a"
     "b\r\n",
     true},
    {"OneByteFollows", "a\x1a\n", true},
};

class EndMarks : public ::testing::TestWithParam<EndMarkCase> {};

TEST_P(EndMarks, SayWhetherTheyCutTheFileShort)
{
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.file("f.txt"), GetParam().bytes);
    marquetrix::LineReader reader(dir.file("f.txt"));
    std::string_view line;
    while (reader.next(line)) {
    }
    EXPECT_EQ(reader.stoppedAtEndMark(), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(LineReader, EndMarks, ::testing::ValuesIn(EndMarkCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LineReader, MissingFileIsAnIoErrorNamingIt)
{
    try {
        LineReader reader("/nonexistent/folder/1.txt");
        FAIL() << "no error";
    } catch (const marquetrix::IoError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/1.txt"), std::string::npos);
    }
}

} // namespace

namespace {

// skipPast must agree with reading every line by the rule, whatever CRs hide in or beside the separator lines.
TEST(LineReader, SkipPastAgreesWithReadingLineByLine)
{
    const std::string sep = "/**********/**********/**********/";
    // These pieces are, or only look like, the separator. A CR inside or beside one splits its
    // line, so by the rule some pieces give a separator line plus an empty or partial line.
    const std::vector<std::string> pieces = {sep,       sep + "\r", "\r" + sep,
                                             sep + " ", " " + sep,  sep.substr(0, 12) + "\r" + sep.substr(12),
                                             "",        "x/*",      sep + sep};
    // The \r\r\n ending adds an empty line after its piece.
    const std::vector<std::string> ends = {"\n", "\r\n", "\r\r\n", "\r"};
    std::uint32_t seed = 7;
    // A linear congruential generator with a fixed seed, so every run builds the same 300 files;
    // the low 8 bits are dropped before the modulo.
    const auto random = [&seed](std::uint32_t limit) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % limit;
    };
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // From 0 to 39 lines per file, so some files are empty.
        const std::uint32_t lines = random(40);
        for (std::uint32_t i = 0; i < lines; ++i)
            bytes += pieces[random(static_cast<std::uint32_t>(pieces.size()))] +
                     ends[random(static_cast<std::uint32_t>(ends.size()))];
        // Every third round ends with up to 2999 y bytes and a separator with no line end. With
        // zero y bytes, that tail is itself a final separator line.
        if (round % 3 == 0)
            bytes += std::string(static_cast<std::size_t>(random(3000)), 'y') + sep; // long and unterminated
        const Lines all = marquetrix::SplitTextLines(bytes);
        testsupport::TempDir dir;
        const std::string path = dir.file("f.txt");
        testsupport::WriteBytes(path, bytes);
        for (std::int64_t wanted = 1; wanted <= 4; ++wanted) {
            // What a plain reader sees: the line after the wanted-th separator line.
            std::int64_t seen = 0;
            std::size_t at = 0;
            // at stops just past the wanted-th separator line or at the end of the file, and seen
            // counts the separators passed. With two separator lines and wanted 4, seen is 2 and
            // rest is empty.
            while (at < all.size() && seen < wanted)
                seen += all[at++] == sep ? 1 : 0;
            LineReader reader(path);
            // skipPast must report the same count and leave the reader on the line after, so the
            // lines read next equal rest.
            ASSERT_EQ(reader.skipPast(sep, wanted), seen) << "round " << round;
            std::string_view line;
            const Lines rest(all.begin() + static_cast<std::ptrdiff_t>(at), all.end());
            Lines got;
            while (reader.next(line))
                got.emplace_back(line);
            ASSERT_EQ(got, rest) << "round " << round << ", separator " << wanted;
        }
    }
}

} // namespace

namespace {

struct NonRegularCase {
    const char* name;
    std::function<std::string(const testsupport::TempDir&)> make; // gives the path
    const char* reason;
};

// Each case makes its path in or at the temporary folder and names the word the error must
// contain.
const NonRegularCase NonRegularCases[] = {
    {"Folder", [](const testsupport::TempDir& dir) { return dir.path(); }, "a folder"},
    {"Fifo",
     [](const testsupport::TempDir& dir) {
         const std::string path = dir.file("fifo");
         // mkfifo creates a named pipe that only the owner may read and write.
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "a named pipe"},
    {"Zero", [](const testsupport::TempDir&) { return std::string("/dev/zero"); }, "a device"},
    {"Null", [](const testsupport::TempDir&) { return std::string("/dev/null"); }, "a device"},
};

class NonRegularFiles : public ::testing::TestWithParam<NonRegularCase> {};

// A pipe would block in open() and a device would be read without end: both are refused before opening.
TEST_P(NonRegularFiles, AreRefusedBeforeOpening)
{
    testsupport::TempDir dir;
    const std::string path = GetParam().make(dir);
    try {
        LineReader reader(path);
        FAIL() << "no error for " << path;
    } catch (const marquetrix::IoError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(LineReader, NonRegularFiles, ::testing::ValuesIn(NonRegularCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The same 34-byte separator as above, kept as a string_view for skipPast.
constexpr std::string_view Sep = "/**********/**********/**********/";

struct LongLineCase {
    const char* name;
    std::string longLine; // a line that is only skipped
    std::int64_t passed;  // separators passed when the long line is followed by one
};

// Each file is Sep, the long line, Sep and kept, each followed by LF. So only two separator lines
// exist unless the long line ends in one, and Plain's 48 MiB line gives 2.
const LongLineCase LongLineCases[] = {
    {"Plain", std::string(48u << 20, 'x'), 2},
    // Every CR ends a line: after the empty lines comes the separator, so it counts.
    {"CarriageReturnsBeforeASeparator", std::string(3u << 20, '\r') + std::string(Sep), 3},
    // A file of CR line ends alone: each CR LF cut between two blocks and each lone CR is one line end.
    {"CrOnlyLines",
     [] {
         std::string lines;
         for (int k = 0; k < 100000; ++k)
             lines += "line " + std::to_string(k) + "\r";
         return lines + std::string(Sep);
     }(),
     3},
    {"SeparatorFollowedByMore", std::string(Sep) + std::string(3u << 20, 'y'), 2},
};

class SkippedLongLines : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(SkippedLongLines, AreScannedNotStored)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("long.txt");
    testsupport::WriteBytes(path, std::string(Sep) + "\n" + GetParam().longLine + "\n" + std::string(Sep) + "\nkept\n");
    LineReader reader(path);
    // skipPast is asked for 3 separators, and the buffer must stay within 4 MiB while it scans
    // lines of up to 48 MiB.
    EXPECT_EQ(reader.skipPast(Sep, 3), GetParam().passed);
    EXPECT_LE(reader.bufferSize(), std::size_t{4} << 20);
    // After three separators the reader stands just before the kept line.
    if (GetParam().passed == 3) {
        std::string_view line;
        ASSERT_TRUE(reader.next(line));
        EXPECT_EQ(line, "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(LineReader, SkippedLongLines, ::testing::ValuesIn(LongLineCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LineReader, AFileWithoutLineEndsIsSkippedInBoundedMemory)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("flat.txt");
    {
        // 64 MB without a single line end (a hole reads as NUL bytes).
        testsupport::WriteBytes(path, "x");
        // truncate grows the one-byte file to 64 MiB. The added bytes read as NUL, so the whole
        // file is a single line.
        ASSERT_EQ(::truncate(path.c_str(), 64 << 20), 0);
    }
    LineReader reader(path);
    // No separator is anywhere in the file: none is passed, and the buffer still stays within 4
    // MiB.
    EXPECT_EQ(reader.skipPast(Sep, 1), 0);
    EXPECT_LE(reader.bufferSize(), std::size_t{4} << 20);
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    marquetrix::TextEncoding encoding;
};

// 1 MiB of 'a', used to push the following bytes past the 1 MiB mark.
const std::string Block(1u << 20, 'a');

// Utf8SplitBetweenBlocks puts the first of its three high bytes at the last place of the first 1
// MiB. GbFarAfterUtf8LookingBytes puts the deciding bytes after more than 1 MiB. Bytes after a
// Ctrl-Z must not count.
const EncodingCase EncodingCases[] = {
    {"AsciiIsGb18030", "abc\r\n", marquetrix::TextEncoding::Gb18030},
    {"Utf8SplitBetweenBlocks", Block.substr(1) + "\xe7\xa4\xba\n", marquetrix::TextEncoding::Utf8},
    {"GbFarAfterUtf8LookingBytes", "\xcf\xb2\xcf\xb2\n" + Block + "\xb0\xae\n", marquetrix::TextEncoding::Gb18030},
    {"BytesAfterCtrlZDoNotCount", "\xe7\xa4\xba\x1a\xb0\xae", marquetrix::TextEncoding::Utf8},
};

class FileEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FileEncodings, AreDecidedFromTheWholeFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("f.txt");
    testsupport::WriteBytes(path, GetParam().bytes);
    LineReader reader(path);
    // checkEncoding() is called before any line is read. After one line, skipToEnd() scans the
    // rest, and encoding() must then reflect the whole file, skipped bytes included.
    reader.checkEncoding();
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    reader.skipToEnd();
    EXPECT_EQ(reader.encoding(), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(LineReader, FileEncodings, ::testing::ValuesIn(EncodingCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
