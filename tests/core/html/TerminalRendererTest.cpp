/*
 * Tests the terminal renderer against the page's worked example. It takes the same characters and
 * colour runs as the HTML page but writes lines of ANSI colour sequences or bare text, with
 * progress reported per row. Each ANSI line sets the background unreduced, names the foreground of
 * every run shown on it, and ends with a reset.
 */
#include "html/TerminalRenderer.h"

#include "core/html/HtmlTestPages.h"
#include "html/RandomSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marquetrix;
using Lines = std::vector<std::string>;

namespace {

// The worked example of the page: red, nearly red; nearly red, blue.
const GridSource Example(2, 2, {{255, 0, 0}, {253, 2, 1}, {254, 3, 3}, {0, 128, 255}});

// Built whole rather than assigned field by field, which trips a false -Wrestrict of GCC 12 here.
HtmlPageSettings settingsFor(CharMode mode, const std::string& text, Rgb back)
{
    // The values are positional: title, font size, background, character mode, then user text; any
    // later fields keep their defaults.
    return HtmlPageSettings{"ASCII Art - By Marquetrix", "6", back, mode, text};
}

RenderedPage renderTerminal(const PixelSource& source, const HtmlPageSettings& settings, TerminalFormat format)
{
    RenderedPage page;
    // Collects the output the same way Render in the page helpers does, one entry per line and one
    // per progress call.
    RenderTerminalText(
        source, settings, format, [&](std::string_view line) { page.lines.emplace_back(line); },
        [&](int percent) { page.progress.push_back(percent); });
    return page;
}

} // namespace

struct TerminalCase {
    const char* name;
    TerminalFormat format;
    CharMode mode;
    std::string text;
    Rgb back;
    Lines lines;
};

class TerminalCases : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalCases, SameCharactersAndRunsAsThePage)
{
    const TerminalCase& c = GetParam();
    const RenderedPage page = renderTerminal(Example, settingsFor(c.mode, c.text, c.back), c.format);
    EXPECT_EQ(page.lines, c.lines);
    // Two rows give 50 then 100, as on the page.
    EXPECT_EQ(page.progress, (std::vector<int>{50, 100}));
}

// The foreground is reduced as on the page (255 becomes 252), while the background sequence
// carries the colour unchanged. Text format drops every sequence, and the random modes give the
// same characters as the page's random cases.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalCases,
    ::testing::Values(
        // The run of red goes on into the second line, so that line names it again after the reset.
        TerminalCase{"AnsiColoursEachRun",
                     TerminalFormat::Ansi,
                     CharMode::UserChars,
                     "ABRIGHTMOSAIC",
                     {0, 0, 0},
                     {"\x1b[48;2;0;0;0m\x1b[38;2;252;0;0mABRI\x1b[0m",
                      "\x1b[48;2;0;0;0m\x1b[38;2;252;0;0mGH\x1b[38;2;0;128;252mTM\x1b[0m"}},
        TerminalCase{"AnsiBackgroundIsUnreduced",
                     TerminalFormat::Ansi,
                     CharMode::UserChars,
                     "AB",
                     {255, 254, 3},
                     {"\x1b[48;2;255;254;3m\x1b[38;2;252;0;0mABAB\x1b[0m",
                      "\x1b[48;2;255;254;3m\x1b[38;2;252;0;0mAB\x1b[38;2;0;128;252mAB\x1b[0m"}},
        TerminalCase{"TextIsTheCharactersAlone",
                     TerminalFormat::Text,
                     CharMode::UserChars,
                     "ABRIGHTMOSAIC",
                     {},
                     {"ABRI", "GHTM"}},
        TerminalCase{
            "MarkupCharactersStayAsTheyAre", TerminalFormat::Text, CharMode::UserChars, "<&>", {}, {"<&><", "&><&"}},
        TerminalCase{
            "RandomLettersAsOnThePage", TerminalFormat::Text, CharMode::RandomLetters, "", {}, {"AIPA", "SSEQ"}},
        TerminalCase{"RandomDigitsAsOnThePage",
                     TerminalFormat::Ansi,
                     CharMode::RandomDigits,
                     "",
                     {},
                     {"\x1b[48;2;0;0;0m\x1b[38;2;252;0;0m0832\x1b[0m",
                      "\x1b[48;2;0;0;0m\x1b[38;2;252;0;0m04\x1b[38;2;0;128;252m22\x1b[0m"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RenderTerminalText, EmptyPicturesWriteNoColour)
{
    const RenderedPage none =
        renderTerminal(GridSource(4, 0), settingsFor(CharMode::UserChars, "AB", {}), TerminalFormat::Ansi);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.progress.empty());
    const RenderedPage blank =
        renderTerminal(GridSource(0, 2), settingsFor(CharMode::UserChars, "AB", {}), TerminalFormat::Ansi);
    // Zero columns still give one line per row, with no sequence in it.
    EXPECT_EQ(blank.lines, (Lines{"", ""}));
}

TEST(RenderTerminalText, ALineStartingWithANewColourNamesOnlyThatColour)
{
    // Red, red; blue, blue: the second line opens with blue, without naming the red run that ended.
    const GridSource source(2, 2, {{255, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 0, 255}});
    const RenderedPage page = renderTerminal(source, settingsFor(CharMode::UserChars, "AB", {}), TerminalFormat::Ansi);
    // Each line ends with a reset, so the next line sets its background again before any text.
    EXPECT_EQ(page.lines, (Lines{"\x1b[48;2;0;0;0m\x1b[38;2;252;0;0mABAB\x1b[0m",
                                 "\x1b[48;2;0;0;0m\x1b[38;2;0;0;252mABAB\x1b[0m"}));
}

// Every line of terminal text is whole UTF-8: a cell holds one wide character or two narrow ones.
TEST(RenderTerminalText, LinesNeverEndInsideACharacter)
{
    const GridSource source(5, 3);
    const RenderedPage page =
        renderTerminal(source, settingsFor(CharMode::UserChars, "中文字", {}), TerminalFormat::Text);
    // Each cell holds one three-byte character, and the text continues across lines, so the second
    // line starts with the sixth cell, 字.
    EXPECT_EQ(page.lines, (Lines{"中文字中文", "字中文字中", "文字中文字"}));
}
