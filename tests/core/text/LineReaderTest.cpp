#include "text/LineReader.h"

#include "app/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using marquetrix::LineReader;
using Lines = std::vector<std::string>;

namespace {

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

const Case Cases[] = {
    {"Empty", "", {}},
    {"OneLineNoTerminator", "abc", {"abc"}},
    {"FinalTerminatorStartsNoLine", "abc\r\n", {"abc"}},
    {"LfAlone", "a\nb\n", {"a", "b"}},
    {"MixedTerminators", "a\r\nb\nc", {"a", "b", "c"}},
    {"LoneCrDropped", "a\rb\r\nc\r", {"ab", "c"}},
    {"OnlyCr", "\r", {""}},
    {"EmptyLinesKept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
    {"CtrlZEndsFile", "a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
    {"CtrlZAtStart", "\x1a" "abc", {}},
    {"CrBeforeCrLf", "a\r\r\nb", {"a", "b"}},
    {"HighBytesKept", "\xc8\xcb\xce\xef\r\n", {"\xc8\xcb\xce\xef"}},
};

class LineReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(LineReaderCases, ReadsLinesByTheRule)
{
    EXPECT_EQ(readThrough(GetParam().bytes), GetParam().lines);
    EXPECT_EQ(marquetrix::SplitLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Rule, LineReaderCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineReader, LinesLongerThanTheBlockArriveWhole)
{
    const std::string longLine(3 * (1 << 20) + 17, 'x');
    const Lines lines = readThrough("a\r\n" + longLine + "\r\nb");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], "b");
}

TEST(LineReader, CrLfSplitAcrossBlocksIsOneTerminator)
{
    std::string bytes(1 << 20, 'y');
    bytes[(1 << 20) - 1] = '\r';
    bytes += "\nz";
    const Lines lines = readThrough(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), (1u << 20) - 1);
    EXPECT_EQ(lines[1], "z");
}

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
