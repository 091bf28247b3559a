/*
 * Checks the HTML page renderer against exact expected output. The page is a fixed head, then one
 * line per picture row in which a font element opens only when the reduced colour changes, then a
 * fixed tail, with progress reported once per row. Helpers build expected pages from Head and
 * Tail, render one-row grids, and cut a one-colour row back into its per-pixel character pairs so
 * that character tests can skip the markup. Further tests pin the character sources: user text
 * taken in turn, random letters and digits from a RandomSource whose state carries between
 * renderings, and cutting text into cells by bytes or by whole characters.
 */
#include "html/HtmlRenderer.h"

#include "core/html/HtmlTestPages.h"
#include "core/Error.h"
#include "html/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace marquetrix;
using Lines = std::vector<std::string>;

namespace {

const Lines Head = {
    "<html><head>",
    "<meta name=\"Generator\" content=\"Microsoft FrontPage 4.0\" >",
    "<title>ASCII Art - By Marquetrix</title>",
    "<style type=\"text/css\">",
    "BODY {FONT-SIZE:6pt;}",
    "</style></head>",
    "<body bgcolor=\"#000000\"><center><pre><font face=\"Arial\">",
};
// Tail follows the last row even when there are no rows at all; its second line also ends the pre
// and center elements opened in Head.
const Lines Tail = {"</font>", "</font></pre></center>", "</body>", "</html>"};

// Expected page for the given rows: Head, then the rows in order, then Tail.
Lines pageOf(const Lines& rows)
{
    Lines page = Head;
    page.insert(page.end(), rows.begin(), rows.end());
    page.insert(page.end(), Tail.begin(), Tail.end());
    return page;
}

// The two characters of each pixel of a one-row rendering of a single colour.
std::vector<std::string> pairsOf(const RenderedPage& page)
{
    // Works only for a row that is one run of one colour: everything after the first '>' is then
    // pixel text at two bytes a pixel, and a second element or an escaped character would misalign
    // the pairs.
    std::string row = page.lines.at(Head.size());
    row = row.substr(row.find('>') + 1);
    std::vector<std::string> pairs;
    // The i + 1 < size test drops a trailing odd byte rather than making a one-byte pair.
    for (std::size_t i = 0; i + 1 < row.size(); i += 2)
        pairs.push_back(row.substr(i, 2));
    return pairs;
}

// Renders a grid of the given width and a single row; the random pointer goes into the settings as
// given, null by default.
RenderedPage renderRow(std::int32_t pixels, CharMode mode, const std::string& text = "ABRIGHTMOSAIC",
                       RandomSource* random = nullptr)
{
    HtmlPageSettings settings = DefaultSettings(mode, text);
    settings.Random = random;
    return Render(GridSource(pixels, 1), settings);
}

} // namespace

// Every channel is reduced to a multiple of 4: 255, 253 and 254 become 252 (FC), and 2, 1 and 3
// become 0. So the third pixel continues the red run into row two, and only the blue pixel (0,
// 128, 252) closes it and opens a new element. The pairs AB, RI, GH, TM come from the text in
// turn.
TEST(RenderHtmlPage, WritesTheWorkedExampleByteForByte)
{
    const GridSource source(2, 2, {{255, 0, 0}, {253, 2, 1}, {254, 3, 3}, {0, 128, 255}});
    const RenderedPage page = Render(source, DefaultSettings());
    EXPECT_EQ(page.lines, pageOf({"<font color=#FC0000>ABRI", "GH</font><font color=#0080FC>TM"}));
    // Progress is the per cent of rows done, so 1 row of 2 gives 50.
    EXPECT_EQ(page.progress, (std::vector<int>{50, 100}));
}

// The title is inserted unescaped, the font size goes into the BODY rule, and the background is
// written as given while the pixel colour is reduced.
TEST(RenderHtmlPage, HeadCarriesTitleFontSizeAndUnreducedBackground)
{
    HtmlPageSettings settings = DefaultSettings();
    settings.Title = "<b>Mine</b> & \"yours\"";
    settings.FontSize = "12";
    settings.BackColor = {255, 255, 255};
    const RenderedPage page = Render(GridSource(1, 1, {{255, 255, 255}}), settings);
    // Seven head lines, one row and four tail lines.
    ASSERT_EQ(page.lines.size(), 12u);
    EXPECT_EQ(page.lines[2], "<title><b>Mine</b> & \"yours\"</title>");
    EXPECT_EQ(page.lines[4], "BODY {FONT-SIZE:12pt;}");
    EXPECT_EQ(page.lines[6], "<body bgcolor=\"#FFFFFF\"><center><pre><font face=\"Arial\">");
    EXPECT_EQ(page.lines[7], "<font color=#FCFCFC>AB");
}

TEST(RenderHtmlPage, EmptyPicturesStillGetHeadAndClosingLines)
{
    const RenderedPage noRows = Render(GridSource(5, 0), DefaultSettings());
    EXPECT_EQ(noRows.lines, pageOf({}));
    EXPECT_TRUE(noRows.progress.empty());

    // Zero columns still give one empty line per row, and progress rounds down: 1 row of 3 gives
    // 33.
    const RenderedPage noColumns = Render(GridSource(0, 3), DefaultSettings());
    EXPECT_EQ(noColumns.lines, pageOf({"", "", ""}));
    EXPECT_EQ(noColumns.progress, (std::vector<int>{33, 66, 100}));
}

TEST(RenderHtmlPage, RunsCarryAcrossRowsAndOpenOnlyOnChange)
{
    // One colour: only the very first pixel opens an element.
    const RenderedPage plain = Render(GridSource(3, 2, std::vector<Rgb>(6, Rgb{10, 20, 30})), DefaultSettings());
    // Six pixels take six pairs of the text, three per row. The channels 10, 20 and 30 reduce to
    // 8, 20 and 28, which is #08141C.
    EXPECT_EQ(plain.lines, pageOf({"<font color=#08141C>ABRIGH", "TMOSAI"}));

    // A row that starts with another colour than the last one closes the element at its start.
    const RenderedPage change =
        Render(GridSource(2, 2, {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}}), DefaultSettings());
    // Each row takes the next pairs of the text, so the second row starts at GH, not at AB.
    EXPECT_EQ(change.lines, pageOf({"<font color=#000000>ABRI", "</font><font color=#FCFCFC>GHTM"}));

    // Colours that differ only in the two low bits of each channel form one run.
    const RenderedPage reduced = Render(GridSource(2, 1, {{8, 8, 8}, {11, 9, 10}}), DefaultSettings());
    // The channels 8, 9, 10 and 11 all reduce to 8, so both pixels share #080808 and no second
    // element opens.
    EXPECT_EQ(reduced.lines[7], "<font color=#080808>ABRI");
}

TEST(RenderHtmlPage, ReportsProgressOncePerRowRoundingDown)
{
    // With 300 rows, row 1 gives 100 × 1 / 300 rounded down to 0, row 2 also gives 0, and row 3
    // gives 1.
    const RenderedPage page = Render(GridSource(1, 300), DefaultSettings());
    ASSERT_EQ(page.progress.size(), 300u);
    EXPECT_EQ(page.progress[0], 0);
    EXPECT_EQ(page.progress[1], 0);
    EXPECT_EQ(page.progress[2], 1);
    EXPECT_EQ(page.progress.back(), 100);
}

TEST(RenderHtmlPage, EscapesMarkupCharactersOfThePixelsOnly)
{
    // Three pixels take the pairs <b, >& and "x. The characters <, > and & become entities, while
    // the double quote is written as it is.
    const RenderedPage page = Render(GridSource(3, 1), DefaultSettings(CharMode::UserChars, "<b>&\"x"));
    EXPECT_EQ(page.lines[7], "<font color=#000000>&lt;b&gt;&amp;\"x");
}

TEST(RenderHtmlPage, WriterErrorEndsTheRenderingAtOnce)
{
    int written = 0;
    // The head is seven lines and the first row is the eighth, so the ninth line written is the
    // second row. A count that stays at 9 shows that no line is written after the throw.
    const auto failOnSecondRow = [&](std::string_view) {
        if (++written == 9)
            throw IoError("Disk full");
    };
    EXPECT_THROW(RenderHtmlPage(GridSource(2, 5), DefaultSettings(), failOnSecondRow, [](int) {}), IoError);
    EXPECT_EQ(written, 9);
}

struct UserTextCase {
    const char* name;
    std::string text;
    std::vector<std::string> pairs;
};

// Pairs cycle through the text: after AI, the thirteenth character C pairs with the first, A. An
// empty text gives YY for every pixel, a one-byte text repeats itself, and an odd length shifts
// each later pair by one.
const UserTextCase UserTextCases[] = {
    {"Thirteen", "ABRIGHTMOSAIC", {"AB", "RI", "GH", "TM", "OS", "AI", "CA", "BR"}},
    {"Empty", "", {"YY", "YY", "YY"}},
    {"OneByte", "Q", {"QQ", "QQ", "QQ"}},
    {"TwoBytes", "HI", {"HI", "HI", "HI"}},
    {"ThreeBytes", "ABC", {"AB", "CA", "BC", "AB"}},
    // A two-byte character of the code page is split between two pixels.
    {"SplitsDoubleByte",
     "A\xb0\xa1",
     {"A\xb0",
      "\xa1"
      "A",
      "\xb0\xa1"}},
};

class UserTextRotation : public ::testing::TestWithParam<UserTextCase> {};

// One pixel per expected pair in a single row, so the pairs come out in order.
TEST_P(UserTextRotation, GivesPairsInTurn)
{
    const auto& c = GetParam();
    const RenderedPage page = renderRow(static_cast<std::int32_t>(c.pairs.size()), CharMode::UserChars, c.text);
    EXPECT_EQ(pairsOf(page), c.pairs);
}

INSTANTIATE_TEST_SUITE_P(Text, UserTextRotation, ::testing::ValuesIn(UserTextCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Two renderings one after the other give the same pairs, so the position in the text is not kept
// from one rendering to the next.
TEST(UserTextRotation, EveryRenderingStartsFromTheWholeText)
{
    const std::vector<std::string> first = pairsOf(renderRow(3, CharMode::UserChars));
    const std::vector<std::string> second = pairsOf(renderRow(3, CharMode::UserChars));
    EXPECT_EQ(first, (std::vector<std::string>{"AB", "RI", "GH"}));
    EXPECT_EQ(second, first);
}

struct RandomCase {
    const char* name;
    CharMode mode;
    std::vector<std::string> firstFour;
};

// The first four pairs from a rendering whose RandomSource starts from its default state.
const RandomCase RandomCases[] = {
    {"Letters", CharMode::RandomLetters, {"AI", "PA", "SS", "EQ"}},
    {"Digits", CharMode::RandomDigits, {"08", "32", "04", "22"}},
};

// Each test gets its own RandomSource, so every case starts from the default state.
class RandomChars : public ::testing::TestWithParam<RandomCase> {
protected:
    RandomSource random;
};

TEST_P(RandomChars, FirstRenderingOfTheProcessGivesTheKnownSequence)
{
    EXPECT_EQ(pairsOf(renderRow(4, GetParam().mode, "ABRIGHTMOSAIC", &random)), GetParam().firstFour);
}

TEST_P(RandomChars, SecondRenderingContinuesTheSequence)
{
    // The eight-pixel rendering, made without the fixture's source, is the reference. The two
    // four-pixel renderings share one source, so matching its two halves shows the second
    // rendering picks up where the first stopped.
    const std::vector<std::string> eight = pairsOf(renderRow(8, GetParam().mode));
    const std::vector<std::string> first = pairsOf(renderRow(4, GetParam().mode, "ABRIGHTMOSAIC", &random));
    const std::vector<std::string> second = pairsOf(renderRow(4, GetParam().mode, "ABRIGHTMOSAIC", &random));
    EXPECT_EQ(first, std::vector<std::string>(eight.begin(), eight.begin() + 4));
    EXPECT_EQ(second, std::vector<std::string>(eight.begin() + 4, eight.end()));
    EXPECT_NE(second, first);
}

TEST_P(RandomChars, UserTextDrawsNothing)
{
    // A user-text rendering leaves State at 0, and the next random rendering still starts the
    // known sequence.
    renderRow(4, CharMode::UserChars, "ABRIGHTMOSAIC", &random);
    EXPECT_EQ(random.State, 0u);
    EXPECT_EQ(pairsOf(renderRow(4, GetParam().mode, "ABRIGHTMOSAIC", &random)), GetParam().firstFour);
}

INSTANTIATE_TEST_SUITE_P(Mode, RandomChars, ::testing::ValuesIn(RandomCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RandomSource, StepsTheGeneratorBeforeScaling)
{
    RandomSource random;
    // From State 0, one step gives 0 × 134775813 + 1 = 1, and the next step gives 134775814. The
    // expected results match State × 260 / 2^32 rounded down: 134775814 × 260 / 2^32 ≈ 8.16 gives
    // 8, and 4160191484 × 260 / 2^32 ≈ 251.8 gives 251.
    EXPECT_EQ(random.Below(260), 0u); // state 1
    EXPECT_EQ(random.State, 1u);
    EXPECT_EQ(random.Below(260), 8u); // state 134775814
    EXPECT_EQ(random.State, 134775814u);
    random.State = 0xFFFFFFFFu;
    // The state wraps at 32 bits: 0xFFFFFFFF * 134775813 + 1 is 4160191484 modulo 2^32.
    EXPECT_EQ(random.Below(260), 251u);
    EXPECT_EQ(random.State, 4160191484u);
}

struct CodeCase {
    Rgb color;
    const char* code;
};

TEST(ColorCode, TwoUpperCaseDigitsPerChannel)
{
    // Each channel becomes two zero-padded upper-case hex digits: 10 gives 0A and 8 gives 08.
    const CodeCase cases[] = {
        {{255, 8, 0}, "FF0800"}, {{0, 0, 0}, "000000"}, {{255, 255, 255}, "FFFFFF"}, {{10, 171, 205}, "0AABCD"}};
    for (const CodeCase& c : cases)
        EXPECT_EQ(ColorCode(c.color), c.code);
}

TEST(ReduceChannel, ClearsTheTwoLowBits)
{
    // Clearing the two low bits rounds down to a multiple of 4: 7 gives 4, 131 gives 128 and 255
    // gives 252.
    const std::pair<int, int> cases[] = {{0, 0},     {3, 0},     {4, 4},     {7, 4},
                                         {128, 128}, {131, 128}, {252, 252}, {255, 252}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ReduceChannel(static_cast<std::uint8_t>(in)), out) << in;
}

TEST(CharModeFromPosition, ZeroUserOneLettersElseDigits)
{
    EXPECT_EQ(CharModeFromPosition(0), CharMode::UserChars);
    EXPECT_EQ(CharModeFromPosition(1), CharMode::RandomLetters);
    EXPECT_EQ(CharModeFromPosition(2), CharMode::RandomDigits);
    EXPECT_EQ(CharModeFromPosition(7), CharMode::RandomDigits);
    // Any position other than 0 and 1, negative ones included, selects digits.
    EXPECT_EQ(CharModeFromPosition(-1), CharMode::RandomDigits);
}

// A writer that takes parts of a line gets a wide row in pieces of bounded size (the memory of a row must not grow
// with the picture's width), and the pieces put together make the page rendered in whole lines. The widths sit around
// the piece size; a colour change at every pixel and a user text with entities give the longest text per pixel.
TEST(RenderHtmlPage, WideRowsGoOutInBoundedPiecesThatMakeTheSamePage)
{
    // One pixel here can write at most </font> (7 bytes), <font color=#RRGGBB> (20 bytes) and a
    // cell of two escaped characters such as &lt;&amp; (9 bytes). That is 36 bytes, within the 37
    // per pixel plus 16 allowed for a piece.
    const std::size_t bound = static_cast<std::size_t>(RowPiecePixels) * 37 + 16;
    for (const std::int32_t width : {RowPiecePixels, RowPiecePixels + 1, 2 * RowPiecePixels, 3 * RowPiecePixels + 7}) {
        std::vector<Rgb> pixels;
        // Red steps by 4, which survives the reduction to multiples of 4, so neighbouring pixels
        // never share a colour and every pixel opens an element.
        for (std::int32_t i = 0; i < width * 2; ++i)
            pixels.push_back(Rgb{static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(i % 3 * 8), 0});
        const GridSource source(width, 2, pixels);
        HtmlPageSettings settings = DefaultSettings();
        settings.UserText = "<&>&";

        // The reference text: the same page written in whole lines only.
        std::string whole;
        RenderHtmlPage(
            source, settings, [&](std::string_view line) { (whole += line) += '\n'; }, [](int) {});

        std::string pieced;
        std::size_t largest = 0;
        bool sawPart = false;
        // The part writer gets row pieces with no newline, and the line writer still ends each
        // row. Appending pieces and lines in the order they arrive must therefore rebuild the
        // whole text exactly.
        RenderHtmlPage(
            source, settings,
            [&](std::string_view line) {
                largest = std::max(largest, line.size());
                (pieced += line) += '\n';
            },
            [](int) {}, {},
            [&](std::string_view part) {
                largest = std::max(largest, part.size());
                sawPart = true;
                pieced += part;
            });
        EXPECT_TRUE(pieced == whole) << "width " << width;
        EXPECT_LE(largest, bound) << "width " << width;
        // A row of exactly RowPiecePixels pixels still goes out as one line; only wider rows are
        // split.
        EXPECT_EQ(sawPart, width > RowPiecePixels) << "width " << width;
    }
}

struct TextCutCase {
    const char* name;
    std::string text;
    TextCut cut;
    std::vector<std::string> cells;
};

// Cut by characters, a cell never holds part of one: a double-byte character that would start in the second byte of
// a cell waits for the next, a blank ending the cell. Texts that never split come out as the byte pairs do.
const TextCutCase TextCutCases[] = {
    {"MixedCodePage",
     "<3 & \xd6\xd0\xce\xc4",
     TextCut::CodePageCharacters,
     {"<3", " &", "  ", "\xd6\xd0", "\xce\xc4", "<3"}},
    {"DoubleByteAfterOneByte", "A\xb0\xa1", TextCut::CodePageCharacters, {"A ", "\xb0\xa1", "A ", "\xb0\xa1"}},
    {"OnlyDoubleByteAsBytes",
     "\xb0\xa1\xb0\xa2\xb0\xa3",
     TextCut::CodePageCharacters,
     {"\xb0\xa1", "\xb0\xa2", "\xb0\xa3", "\xb0\xa1"}},
    {"OnlyOneByteAsBytes", "ABC", TextCut::CodePageCharacters, {"AB", "CA", "BC", "AB"}},
    // The first cell never comes again: the turn goes on from the second.
    {"RepeatsFromTheSecondCell",
     "A\xd6\xd0"
     "B",
     TextCut::CodePageCharacters,
     {"A ", "\xd6\xd0", "BA", "\xd6\xd0", "BA"}},
    {"FourByteCharacterStaysWhole", "A\x81\x30\x81\x30", TextCut::CodePageCharacters, {"A ", "\x81\x30\x81\x30", "A "}},
    {"Utf8WideCharacters", "中文字", TextCut::Utf8Characters, {"中", "文", "字", "中"}},
    {"Utf8MixedWidths", "a中é", TextCut::Utf8Characters, {"a ", "中", "éa", "中"}},
    {"BytesSplitAsThePageAlwaysDid",
     "A\xb0\xa1",
     TextCut::Bytes,
     {"A\xb0",
      "\xa1"
      "A",
      "\xb0\xa1"}},
};

class TextCuts : public ::testing::TestWithParam<TextCutCase> {};

TEST_P(TextCuts, CellsHoldWholeCharacters)
{
    const TextCutCase& c = GetParam();
    // The third argument is false, so markup characters stay unescaped and cells are compared as
    // raw bytes.
    PixelChars chars(CharMode::UserChars, c.text, false, c.cut);
    std::vector<std::string> got;
    // Next is called once per expected cell, past the end of the text, so each table also shows
    // where the turn starts again.
    for (std::size_t i = 0; i < c.cells.size(); ++i)
        got.emplace_back(chars.Next());
    EXPECT_EQ(got, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Table, TextCuts, ::testing::ValuesIn(TextCutCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The page's markup characters are escaped whole cells at a time, in the cut by characters too.
TEST(TextCuts, PageEscapesCellsCutByCharacters)
{
    // The cell <3 becomes &lt;3 and the cell " &" becomes " &amp;", so a cell grows by whole
    // entities; the blank-padded cell and the double-byte cell pass through unchanged.
    PixelChars chars(CharMode::UserChars, "<3 & \xd6\xd0", true, TextCut::CodePageCharacters);
    const std::vector<std::string> expected = {"&lt;3", " &amp;", "  ", "\xd6\xd0"};
    for (const std::string& cell : expected)
        EXPECT_EQ(chars.Next(), cell);
}
