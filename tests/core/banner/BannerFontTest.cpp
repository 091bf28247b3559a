/*
 * Checks how a font file is read. ReadFontHeader takes the first line containing "fontheight=",
 * reads the rest of the line after its first eleven bytes as a 32-bit integer, and takes the case
 * rule from the line right after it. It throws FormatError for a value that is no integer and
 * FontRefused for a font it cannot draw. FindGlyph returns height rows after the first line that
 * contains a character's marker anywhere, and GlyphIndex must find that same line for every byte,
 * since the composer relies on it. The shipped fonts are checked for complete, equally wide
 * blocks.
 */
#include "banner/BannerFont.h"

#include "text/LineReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace marquetrix;

namespace {

// Splits raw bytes the way the reader splits a file, so inline strings behave like files.
std::vector<std::string> Lines(std::string_view bytes)
{
    return SplitLines(bytes);
}

std::vector<std::string> Fixture(std::string_view name)
{
    return ReadAllLines(testsupport::DataFile(name));
}

// Font bytes, with the height and case rule ReadFontHeader should return.
struct HeaderCase {
    const char* name;
    const char* bytes;
    std::int32_t height;
    CaseRule rule;
};

class ReadFontHeaderReads : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReadFontHeaderReads, HeightAndCaseRule)
{
    const HeaderCase& c = GetParam();
    const FontHeader header = ReadFontHeader(Lines(c.bytes));
    EXPECT_EQ(header.Height, c.height);
    EXPECT_EQ(header.CaseRule, c.rule);
}

// The case rule comes from the line right after the height line and must equal "font=small" or
// "font=big" exactly, else None. In FirstHeightLineWins the line after the first height line is
// "fontheight=9", so the rule is None. Leading blanks, a plus sign, leading zeros, zero and
// negative values are accepted. A lone CR before the CRLF is dropped when the lines are split, so
// "font=big" still matches.
INSTANTIATE_TEST_SUITE_P(
    Headers, ReadFontHeaderReads,
    ::testing::Values(HeaderCase{"Small", "Marquetrix\r\nfontheight=7\r\nfont=small\r\n", 7, CaseRule::Small},
                      HeaderCase{"Big", "Marquetrix\r\nfontheight=9\r\nfont=big\r\n", 9, CaseRule::Big},
                      HeaderCase{"OtherCaseLine", "Marquetrix\nfontheight=3\nfont=both\n", 3, CaseRule::None},
                      HeaderCase{"NoHeaderLine", "fontheight=2\nfont=small\n", 2, CaseRule::Small},
                      HeaderCase{"AnyHeaderLine", "Not the usual first line\nfontheight=2\nfont=big\n", 2,
                                 CaseRule::Big},
                      HeaderCase{"LinesBeforeHeight", "Marquetrix\nabc\n\nfontheight=15\nfont=big", 15, CaseRule::Big},
                      HeaderCase{"BlanksBeforeNumber", "fontheight=   5\nfont=small", 5, CaseRule::Small},
                      HeaderCase{"PlusSign", "fontheight=+4\nfont=small", 4, CaseRule::Small},
                      HeaderCase{"BlanksThenSign", "fontheight= -4\nfont=small", -4, CaseRule::Small},
                      HeaderCase{"Zero", "fontheight=0\nfont=big", 0, CaseRule::Big},
                      HeaderCase{"SmallestInteger", "fontheight=-2147483648\n", -2147483648LL, CaseRule::None},
                      HeaderCase{"LeadingZeros", "fontheight=0003\n", 3, CaseRule::None},
                      HeaderCase{"NoCaseLine", "Marquetrix\nfontheight=3", 3, CaseRule::None},
                      HeaderCase{"CaseLineWithTrailingBlank", "fontheight=3\nfont=small \n", 3, CaseRule::None},
                      HeaderCase{"CaseLineInOtherCase", "fontheight=3\nfont=Small\n", 3, CaseRule::None},
                      HeaderCase{"LoneCarriageReturnDropped", "fontheight=3\r\nfont=big\r\r\n", 3, CaseRule::Big},
                      HeaderCase{"FirstHeightLineWins", "fontheight=3\nfontheight=9\nfont=big", 3, CaseRule::None}),
    [](const auto& test) { return std::string(test.param.name); });

// Font bytes whose height value must fail with exactly this message.
struct BadNumberCase {
    const char* name;
    const char* bytes;
    const char* message;
};

class ReadFontHeaderStops : public ::testing::TestWithParam<BadNumberCase> {};

TEST_P(ReadFontHeaderStops, OnAHeightThatIsNoNumber)
{
    const BadNumberCase& c = GetParam();
    try {
        ReadFontHeader(Lines(c.bytes));
        // A bad height must throw; returning normally fails the case.
        FAIL() << "no error for " << c.bytes;
    } catch (const FontRefused&) {
        // The value must give FormatError, not FontRefused, so a refusal here is a failure.
        FAIL() << "refused instead of a bad number";
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

// The quoted value is everything after the first eleven bytes of the line. " fontheight=3" gives
// "=3" and "xx fontheight=3" gives "ht=3". Blanks after the digits, a tab, two signs and values
// outside int32 are all errors.
INSTANTIATE_TEST_SUITE_P(
    BadNumbers, ReadFontHeaderStops,
    ::testing::Values(
        BadNumberCase{"NothingAfterKey", "Marquetrix\nfontheight=\nfont=big", "'' is not a valid integer value."},
        BadNumberCase{"BlankAfterDigits", "fontheight=12 \n", "'12 ' is not a valid integer value."},
        BadNumberCase{"LetterAfterDigits", "fontheight=7px\n", "'7px' is not a valid integer value."},
        BadNumberCase{"SignOnly", "fontheight=-\n", "'-' is not a valid integer value."},
        BadNumberCase{"TwoSigns", "fontheight=+-3\n", "'+-3' is not a valid integer value."},
        BadNumberCase{"BlanksOnly", "fontheight=   \n", "'   ' is not a valid integer value."},
        BadNumberCase{"TabBeforeDigits", "fontheight=\t3\n", "'\t3' is not a valid integer value."},
        BadNumberCase{"KeyNotAtStart", " fontheight=3\n", "'=3' is not a valid integer value."},
        BadNumberCase{"KeyLateInLine", "xx fontheight=3\n", "'ht=3' is not a valid integer value."},
        BadNumberCase{"KeyTwiceInLine", "fontheight=4 and fontheight=5\n",
                      "'4 and fontheight=5' is not a valid integer value."},
        BadNumberCase{"AboveInt32", "fontheight=2147483648\n", "'2147483648' is not a valid integer value."},
        BadNumberCase{"BelowInt32", "fontheight=-2147483649\n", "'-2147483649' is not a valid integer value."},
        BadNumberCase{"HugeNumber", "fontheight=99999999999999999999999\n",
                      "'99999999999999999999999' is not a valid integer value."}),
    [](const auto& test) { return std::string(test.param.name); });

struct RefusedCase {
    const char* name;
    const char* bytes;
};

// Fonts that must be refused with the fixed message rather than give a format error.
class ReadFontHeaderRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ReadFontHeaderRefuses, FontsItCannotDraw)
{
    try {
        ReadFontHeader(Lines(GetParam().bytes));
        FAIL() << "font accepted";
    } catch (const FontRefused& e) {
        EXPECT_STREQ(e.what(), "There is something wrong in the extended file.");
    }
}

// The key match is case-sensitive and needs the '='. After the 0x1A byte the height line is not
// read at all: the result is a refusal, not a format error. Any height above 15 is refused, up to
// the largest int32.
INSTANTIATE_TEST_SUITE_P(Refused, ReadFontHeaderRefuses,
                         ::testing::Values(RefusedCase{"EmptyFile", ""}, RefusedCase{"HeaderOnly", "Marquetrix\r\n"},
                                           RefusedCase{"KeyWithoutEquals", "Marquetrix\nfontheight 3\nfont=big\n"},
                                           RefusedCase{"KeyInOtherCase", "Marquetrix\nFONTHEIGHT=3\nfont=big\n"},
                                           RefusedCase{"KeyAfterEndOfFileByte", "Marquetrix\n\x1a"
                                                                                "fontheight=3\n"},
                                           RefusedCase{"HeightSixteen", "Marquetrix\nfontheight=16\nfont=big\n"},
                                           RefusedCase{"LargestInteger", "fontheight=2147483647\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The fixture files must behave like the inline cases: missing, too large, empty or garbage
// headers are refused, while the blank and 32-bit cases are format errors.
TEST(ReadFontHeader, FixtureFilesGiveTheSameAnswers)
{
    EXPECT_EQ(ReadFontHeader(Fixture("good/banner/no-header-line.txt")).CaseRule, CaseRule::Small);
    EXPECT_EQ(ReadFontHeader(Fixture("good/banner/sample.txt")).Height, 3);
    EXPECT_THROW(ReadFontHeader(Fixture("bad/banner/no-height-line.txt")), FontRefused);
    EXPECT_THROW(ReadFontHeader(Fixture("bad/banner/height-above-fifteen.txt")), FontRefused);
    EXPECT_THROW(ReadFontHeader(Fixture("bad/banner/empty.txt")), FontRefused);
    EXPECT_THROW(ReadFontHeader(Fixture("bad/banner/binary-garbage.txt")), FontRefused);
    for (const char* name : {"bad/banner/height-with-trailing-blank.txt", "bad/banner/height-beyond-32-bits.txt"}) {
        try {
            ReadFontHeader(Fixture(name));
            ADD_FAILURE() << name;
        } catch (const FontRefused&) {
            ADD_FAILURE() << name << " refused instead of a bad number";
        } catch (const FormatError&) {
        }
    }
}

// A byte to look up, the requested height and the exact rows expected.
struct GlyphCase {
    const char* name;
    const char* font;
    unsigned char c;
    std::int32_t height;
    std::vector<std::string> rows;
};

class FindGlyphFinds : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(FindGlyphFinds, TheRowsAfterTheFirstMarkerLine)
{
    const GlyphCase& c = GetParam();
    const std::vector<std::string> lines = Fixture(c.font);
    EXPECT_EQ(FindGlyph(lines, c.c, c.height), c.rows);

    // The index that the composer builds once must point at the same block.
    const GlyphIndex index(lines);
    // Rebuilds FindGlyph's answer from the index: height rows after the marker line, with rows
    // past the end of the file left empty.
    std::vector<std::string> viaIndex(static_cast<std::size_t>(std::max(c.height, 0)));
    if (const auto at = index.markerLine(c.c)) {
        for (std::size_t j = 0; j < viaIndex.size() && *at + 1 + j < lines.size(); ++j)
            viaIndex[j] = lines[*at + 1 + j];
    }
    EXPECT_EQ(viaIndex, c.rows);
}

const char* const Sample = "good/banner/sample.txt";
const char* const Hazard = "good/banner/marker-inside-rows.txt";

// A marker counts anywhere in a line, so '[' is found mid-line and 'q' even in the header. Rows
// keep their length. A missing character gives height empty strings, and a height above the block
// runs into the next marker line. A height of zero or less gives no rows.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, FindGlyphFinds,
    ::testing::Values(GlyphCase{"Capital", Sample, 'A', 3, {"/\\ ", "|-|", "| |"}},
                      GlyphCase{"SmallLetterIsItsOwnBlock", Sample, 'a', 3, {" _ ", "(_|", "   "}},
                      GlyphCase{"Blank", Sample, ' ', 3, {"  ", "  ", "  "}},
                      GlyphCase{"OpeningBracketMarkerMidLine", Sample, '[', 3, {"[ ", "[ ", "[_"}},
                      GlyphCase{"ClosingBracket", Sample, ']', 3, {" ]", " ]", "_]"}},
                      GlyphCase{"Tilde", Sample, '~', 3, {"/\\/", "   ", "   "}},
                      GlyphCase{"RowsKeptAsTheyStand", Sample, 'r', 3, {"r1", "r2-long", "r3"}},
                      GlyphCase{"BlockCutShortByEndOfFile", Sample, 'z', 3, {"z", "", ""}},
                      GlyphCase{"MissingCharacter", Sample, 'Q', 3, {"", "", ""}},
                      GlyphCase{"FewerRowsThanTheBlock", Sample, 'A', 1, {"/\\ "}},
                      GlyphCase{"MoreRowsRunIntoNextBlock", Sample, 'A', 5, {"/\\ ", "|-|", "| |", "[~a]", " _ "}},
                      GlyphCase{"ZeroHeight", Sample, 'A', 0, {}}, GlyphCase{"NegativeHeight", Sample, 'A', -3, {}},
                      GlyphCase{"MarkerInGlyphRowWins", Hazard, 'b', 2, {"aa", "[~b]"}},
                      GlyphCase{"MarkerInHeaderLine", Hazard, 'q', 2, {"fontheight=2", "font=both"}},
                      GlyphCase{"HighByteMarker", "good/banner/high-byte-markers.txt", 0xb0, 3, {"B0", "B0", "B0"}},
                      GlyphCase{
                          "OtherHighByteMarker", "good/banner/high-byte-markers.txt", 0xa1, 3, {"A1", "A1", "A1"}}),
    [](const auto& test) { return std::string(test.param.name); });

// For every fixture and every byte, the index must equal a plain scan for the first line
// containing the marker, or nullopt.
TEST(GlyphIndex, AgreesWithTheSearchForEveryByteOfEveryFixture)
{
    for (const char* name : {Sample, Hazard, "good/banner/high-byte-markers.txt", "good/banner/no-header-line.txt",
                             "bad/banner/binary-garbage.txt"}) {
        const std::vector<std::string> lines = Fixture(name);
        const GlyphIndex index(lines);
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            std::optional<std::size_t> searched;
            for (std::size_t at = 0; at < lines.size() && !searched; ++at) {
                if (lines[at].find(GlyphMarker(byte)) != std::string::npos)
                    searched = at;
            }
            EXPECT_EQ(index.markerLine(byte), searched) << name << " byte " << c;
        }
    }
}

TEST(GlyphIndex, MarkersSharingBytesInOneLine)
{
    // "[~[~a]]" holds the marker of 'a' only; "[~]]" the marker of ']'; the first of two markers in a line counts for
    // each of them.
    const std::vector<std::string> lines = {"[~[~a]]", "x", "[~]][~b]", "y"};
    const GlyphIndex index(lines);
    EXPECT_EQ(index.markerLine('a'), std::optional<std::size_t>(0));
    EXPECT_EQ(index.markerLine('['), std::nullopt);
    EXPECT_EQ(index.markerLine(']'), std::optional<std::size_t>(2));
    EXPECT_EQ(index.markerLine('b'), std::optional<std::size_t>(2));
}

TEST(FontFileName, NamesTheFileInTheFontsFolder)
{
    // A trailing slash on the folder does not double the separator.
    EXPECT_EQ(FontFileName("/opt/marquetrix/Fonts", 0), "/opt/marquetrix/Fonts/0yuan.txt");
    EXPECT_EQ(FontFileName("/opt/marquetrix/Fonts/", 5), "/opt/marquetrix/Fonts/5yuan.txt");
}

TEST(GlyphMarker, IsBracketTildeCharacterBracket)
{
    EXPECT_EQ(GlyphMarker(' '), "[~ ]");
    EXPECT_EQ(GlyphMarker(']'), "[~]]");
    // The byte goes between "[~" and "]" unchanged, high bytes included.
    EXPECT_EQ(GlyphMarker(0xb0), std::string("[~\xb0]"));
}

// The fonts that come with the program: every character their case rule allows has a block of exactly Height rows,
// all rows of a font are equally wide and no wider than the font's limit (so that a line of text fits the panel),
// and no row could be taken for a marker.
struct ShippedFont {
    int index;
    CaseRule rule;
    std::size_t maxWidth;
};

class ShippedFonts : public ::testing::TestWithParam<ShippedFont> {};

TEST_P(ShippedFonts, DrawEveryCharacterTheirRuleAllows)
{
    // Each shipped font is named by its index under data/Fonts.
    const ShippedFont& font = GetParam();
    const std::string path =
        std::string(MARQUETRIX_SOURCE_DIR "/data/Fonts/") + std::to_string(font.index) + "yuan.txt";
    const std::vector<std::string> lines = ReadAllLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Marquetrix");
    const FontHeader header = ReadFontHeader(lines);
    EXPECT_EQ(header.CaseRule, font.rule);
    EXPECT_GE(header.Height, 3);
    EXPECT_LE(header.Height, MaxBannerLines);

    // Space, punctuation and digits are required in every font. Letters are added by rule: small
    // ones unless the rule is Big, capitals unless it is Small.
    std::string allowed = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~0123456789";
    const std::string small = "abcdefghijklmnopqrstuvwxyz";
    const std::string big = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (font.rule != CaseRule::Big)
        allowed += small;
    if (font.rule != CaseRule::Small)
        allowed += big;

    const GlyphIndex index(lines);
    std::size_t width = 0;
    for (const char c : allowed) {
        const auto at = index.markerLine(static_cast<unsigned char>(c));
        ASSERT_TRUE(at.has_value()) << "font " << font.index << " lacks '" << c << "'";
        // In a shipped font the marker must be the whole line, not just part of one.
        EXPECT_EQ(lines[*at], GlyphMarker(static_cast<unsigned char>(c))) << "font " << font.index;
        // Exactly Height rows: the next line is the next marker or the end of the file.
        const std::size_t next = *at + 1 + static_cast<std::size_t>(header.Height);
        ASSERT_LE(next, lines.size()) << "font " << font.index << " '" << c << "' is cut short";
        if (next < lines.size()) {
            // A later line must start with "[~", so a longer block would show up here.
            EXPECT_EQ(lines[next].rfind("[~", 0), 0U) << "font " << font.index << " '" << c << "' has extra rows";
        }
        for (std::size_t j = *at + 1; j < next; ++j) {
            EXPECT_EQ(lines[j].find("[~"), std::string::npos) << "font " << font.index << " '" << c << "'";
            // The first row seen sets the width that every later row of every glyph must match.
            if (width == 0)
                width = lines[j].size();
            EXPECT_EQ(lines[j].size(), width) << "font " << font.index << " '" << c << "' row " << j - *at;
        }
    }
    EXPECT_GT(width, 0U) << "font " << font.index;
    EXPECT_LE(width, font.maxWidth) << "font " << font.index;
    // A one-case font carries no glyphs of the other case, so its rule is what draws those letters.
    if (font.rule == CaseRule::Small) {
        for (const char c : big)
            EXPECT_FALSE(index.markerLine(static_cast<unsigned char>(c)).has_value()) << c;
    }
    if (font.rule == CaseRule::Big) {
        for (const char c : small)
            EXPECT_FALSE(index.markerLine(static_cast<unsigned char>(c)).has_value()) << c;
    }
}

// Font 0 is limited to 6 columns, and fonts 1 to 5 to 8.
INSTANTIATE_TEST_SUITE_P(Fonts, ShippedFonts,
                         ::testing::Values(ShippedFont{0, CaseRule::Small, 6}, ShippedFont{1, CaseRule::None, 8},
                                           ShippedFont{2, CaseRule::Big, 8}, ShippedFont{3, CaseRule::None, 8},
                                           ShippedFont{4, CaseRule::Big, 8}, ShippedFont{5, CaseRule::None, 8}),
                         [](const auto& test) { return "Font" + std::to_string(test.param.index); });

} // namespace
