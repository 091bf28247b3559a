/*
 * Tests how DrawFiglet lays out text: how neighbouring glyphs smush, where lines wrap, how they
 * are aligned and ordered right to left, how characters are found by Unicode code or fall back to
 * glyph 0, and when a banner is refused as too large. Most cases use PairFont, a one-row font
 * whose glyph edges are plain, so each expected string shows exactly how two glyphs joined. Table
 * cases pair layout fields, text and FigletSettings with the rows DrawFiglet returns, each ending
 * in a newline. MissingFigletCharacters is checked to list the characters lacking glyphs.
 */
#include "banner/FigletLayout.h"

#include "banner/BannerFont.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace marquetrix;

namespace {

/// A font one row high whose glyphs show their edges plainly: most characters are drawn twice ("XX"), the blank is
/// one hardblank, "!" is one column, "#" has a blank after it and "%" one before it.
std::string PairFontBytes(const std::string& layoutFields)
{
    // The fixed part gives hardblank $, height 1, baseline 1 and maximum length 4. layoutFields
    // supplies the old layout, the comment count and, optionally, the direction and full layout;
    // for example "0 0 0 191" is old 0, no comments, left to right, full 191.
    std::string bytes = "flf2a$ 1 1 4 " + layoutFields + "\n";
    auto glyph = [](int c) -> std::string {
        switch (c) {
        case ' ':
            return "$";
        case '!':
            return "!";
        case '#':
            return "# ";
        case '%':
            return " %";
        default:
            // Codes from 127 up, which here are only the German letters, draw as "UU", and every
            // other character draws as itself twice, for example 'a' as "aa".
            return std::string(2, static_cast<char>(c < 127 ? c : 'U'));
        }
    };
    for (int c = ' '; c <= '~'; ++c)
        bytes += glyph(c) + "@@\n";
    for (const int german : {196, 214, 220, 228, 246, 252, 223})
        bytes += glyph(german) + "@@\n";
    return bytes;
}

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

FigletFont PairFont(const std::string& layoutFields)
{
    return ReadFigletFont(PairFontBytes(layoutFields));
}

struct SmushCase {
    const char* name;
    int fullLayout;
    const char* text;
    const char* drawn;
};

class Smushing : public ::testing::TestWithParam<SmushCase> {};

TEST_P(Smushing, JoinsTouchingEdgesByTheFontsRules)
{
    const SmushCase& c = GetParam();
    // Every case is one row in full layout c.fullLayout; the old layout and direction are both 0.
    EXPECT_EQ(DrawFiglet(PairFont("0 0 0 " + std::to_string(c.fullLayout)), c.text), std::string(c.drawn) + "\n");
}

// 128 is the smushing bit alone; 129, 130, 132, 136, 144 and 160 add one rule each (1, 2, 4, 8,
// 16, 32), 191 adds all six, 64 is kerning and 0 is full width. For example, under 129 "$$" keeps
// all four hardblanks of its two "$$" glyphs, while 160 merges one pair into three blanks.
INSTANTIATE_TEST_SUITE_P(
    Rules, Smushing,
    ::testing::Values(
        // Universal smushing: the later glyph wins, a hardblank never wins, glyphs of one column never smush.
        SmushCase{"UniversalLaterWins", 128, "XY", "XYY"}, SmushCase{"UniversalIntoGap", 128, "X%", "X%"},
        SmushCase{"UniversalNarrowGlyphAfter", 128, "X ", "XX "},
        SmushCase{"UniversalNarrowGlyphBefore", 128, " X", " XX"}, SmushCase{"EqualSmushes", 129, "||", "|||"},
        SmushCase{"EqualOnlyTouches", 129, "XY", "XXYY"}, SmushCase{"EqualLeavesHardblanks", 129, "$$", "    "},
        SmushCase{"UnderscoreGivesWay", 130, "_|", "_||"}, SmushCase{"UnderscoreOnRight", 130, "]_", "]]_"},
        SmushCase{"UnderscoreNotForLetters", 130, "_X", "__XX"}, SmushCase{"HierarchyLaterClassWins", 132, "|/", "|//"},
        SmushCase{"HierarchyEitherSide", 132, "{|", "{{|"}, SmushCase{"HierarchyAngleAboveRound", 132, "<(", "<<("},
        SmushCase{"HierarchySameClass", 132, "//", "////"}, SmushCase{"OppositeBrackets", 136, "[]", "[|]"},
        SmushCase{"OppositeParensReversed", 136, ")(", ")|("}, SmushCase{"OppositeBracesReversed", 136, "}{", "}|{"},
        SmushCase{"NoOppositeAngles", 136, "<>", "<<>>"}, SmushCase{"BigXBar", 144, "/\\", "/|\\"},
        SmushCase{"BigXY", 144, "\\/", "\\Y/"}, SmushCase{"BigXX", 144, "><", ">X<"},
        SmushCase{"BigXNotAngles", 144, "<>", "<<>>"}, SmushCase{"HardblankRule", 160, "$$", "   "},
        SmushCase{"HardblankRuleNeedsTwo", 160, "X$", "XX  "}, SmushCase{"AllRulesNarrowGlyph", 191, "X!", "XX!"},
        SmushCase{"AllRulesGap", 191, "XX%", "XXX%"}, SmushCase{"KerningOnly", 64, "XY", "XXYY"},
        SmushCase{"KerningIntoGap", 64, "X%", "XX%"}, SmushCase{"FullWidth", 0, "X%", "XX %"}),
    [](const auto& test) { return std::string(test.param.name); });

struct DrawCase {
    const char* name;
    const char* layoutFields;
    std::string text;
    FigletSettings settings;
    std::string drawn;
};

class Drawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Drawing, WrapsAlignsAndOrdersAsFigletDoes)
{
    const DrawCase& c = GetParam();
    EXPECT_EQ(DrawFiglet(PairFont(c.layoutFields), c.text, c.settings), c.drawn);
}

// Keeps the font's own spacing and sets only the width and the alignment.
FigletSettings Width(int width, FigletAlignment alignment = FigletAlignment::FontDefault)
{
    return FigletSettings{width, FigletSpacing::FontDefault, alignment};
}

// With 2-column letters and a 1-column blank, width 10 fits "aabb ccdd" (9 columns) and
// right-aligns "aabb" after 5 blanks, so a line holds at most width minus one columns. A tab draws
// as a blank and a CR starts a new line, while the C1, DEL and \x01 controls draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, Drawing,
    ::testing::Values(
        DrawCase{"WrapsAtLastBlank", "-1 0", "ab cd ef", Width(10), "aabb ccdd\neeff\n"},
        DrawCase{"LongWordBrokenAnywhere", "-1 0", "abcdefgh ij", Width(8), "aabbcc\nddeeff\ngghh\niijj\n"},
        DrawCase{"LongWordStartsOnItsOwnLine", "-1 0", "ab abcdefgh", Width(8), "aabb\naabbcc\nddeeff\ngghh\n"},
        DrawCase{"LeadingBlanksKeptTrailingKept", "-1 0", "  ab   cd  ", Width(8), "  aabb\nccdd  \n"},
        DrawCase{"BlanksAtWrapDropped", "-1 0", "ab    cd", Width(7), "aabb\nccdd\n"},
        DrawCase{"NewlineStartsLine", "-1 0", "ab\ncd", {}, "aabb\nccdd\n"},
        DrawCase{"EmptyLineKept", "-1 0", "ab\n\ncd", {}, "aabb\n\nccdd\n"},
        DrawCase{"NewlineAfterWrapDropped", "-1 0", "ab cd\nef", Width(6), "aabb\nccdd\neeff\n"},
        DrawCase{"Centred", "-1 0", "ab", Width(10, FigletAlignment::Center), "   aabb\n"},
        DrawCase{"RightAligned", "-1 0", "ab", Width(10, FigletAlignment::Right), "     aabb\n"},
        DrawCase{"CentredOddWidth", "-1 0", "ab", Width(11, FigletAlignment::Center), "   aabb\n"},
        DrawCase{"RightAlignedTrailingBlank", "-1 0", "ab ", Width(10, FigletAlignment::Right), "    aabb \n"},
        DrawCase{"RightToLeftAlignsRight", "-1 0 1", "abc", Width(10), "   ccbbaa\n"},
        DrawCase{"RightToLeftWraps", "-1 0 1", "ab cd ef", Width(10), "ddcc bbaa\n     ffee\n"},
        DrawCase{"RightToLeftLongWord", "-1 0 1", "abcdefgh", Width(6), " bbaa\n ddcc\n ffee\n hhgg\n"},
        DrawCase{"RightToLeftLeftAligned", "-1 0 1", "ab", Width(10, FigletAlignment::Left), "bbaa\n"},
        DrawCase{"RightToLeftUniversal", "0 0 1 128", "abc", {}, std::string(75, ' ') + "ccba\n"},
        DrawCase{"RightToLeftKerning", "0 0 1 64", "a%b", {}, std::string(74, ' ') + "bb%aa\n"},
        DrawCase{"ControlsTabAndCarriageReturn",
                 "-1 0",
                 "a\u0080"
                 "b\x7f"
                 "c\x01"
                 "d\te\rf",
                 {},
                 "aabbccdd ee\nff\n"},
        // Characters are looked up by their Unicode codes: Ä is the font's glyph 196.
        DrawCase{"LettersBeyondAsciiByTheirCodes",
                 "-1 0",
                 "a\u0080\u00c4\u4e2d"
                 "b",
                 {},
                 "aaUUbb\n"},
        // Bytes that are no UTF-8 are no characters; the letters after them are drawn.
        DrawCase{"BytesThatAreNoUtf8",
                 "-1 0",
                 "a\xc4\xe4"
                 "b\xff\xe2\x82"
                 "c",
                 {},
                 "aabbcc\n"},
        DrawCase{"WidthOneDrawsEachGlyphWhole", "-1 0", "abc", Width(1), "aa\nbb\ncc\n"},
        DrawCase{"WidthTwoCutsGlyphs", "-1 0", "abc", Width(2), "a\nb\nc\n"},
        DrawCase{"WidthZeroIsDefault", "-1 0", "abc", Width(0), "aabbcc\n"},
        DrawCase{"WidthNegativeIsDefault", "-1 0", "abc", Width(-7), "aabbcc\n"},
        DrawCase{"GlyphlessCharactersStillCountAgainstALine", "-1 0", Repeated("\u0080", 150) + "a", Width(10),
                 "\n\n\n\n\n\n\n\n\n\naa\n"},
        DrawCase{"EmptyText", "-1 0", "", {}, ""},
        DrawCase{"OnlyGlyphlessCharacters", "-1 0", "\u0080\u4e2d\x80\x81", {}, ""},
        DrawCase{"FitOverridesFont", "-1 0", "X%", FigletSettings{80, FigletSpacing::Fitting, {}}, "XX%\n"},
        DrawCase{"FullOverridesFont", "0 0 0 128", "XY", FigletSettings{80, FigletSpacing::FullWidth, {}}, "XXYY\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DrawFiglet, MissingCharactersUseGlyphZero)
{
    const FigletFont font = ReadFigletFont(PairFontBytes("-1 0") + "0 missing\n?@@\n");
    EXPECT_EQ(DrawFiglet(font, "a\u0080\u4e2d"
                               "b"),
              "aa??bb\n");
    // Bytes that are no UTF-8 are no characters at all.
    EXPECT_EQ(DrawFiglet(font, "a\x80\xc4"
                               "b"),
              "aabb\n");
}

TEST(DrawFiglet, CodeTaggedCharactersAreLookedUpByTheirUnicodeCodes)
{
    // The tags 0x4E2D and 0x1F600 give those characters glyphs; U+6587 has none, and with no glyph
    // 0 it draws nothing.
    const FigletFont font = ReadFigletFont(PairFontBytes("-1 0") + "0x4E2D CJK\nZZ@@\n0x1F600\nSS@@\n");
    EXPECT_EQ(DrawFiglet(font, "a\u4e2d\U0001f600\u6587"
                               "b"),
              "aaZZSSbb\n");
}

TEST(MissingFigletCharacters, NamesEachCharacterWithoutAGlyphOnceInTheOrderOfTheText)
{
    const FigletFont font = PairFont("-1 0");
    // The text's ä and ß have glyphs among the required German letters, so nothing is missing.
    EXPECT_TRUE(MissingFigletCharacters(font, "K\u00e4se \u00df!").empty());
    // Controls (C0, DEL, C1), tabs and line ends and bytes that are no UTF-8 are no characters to name.
    EXPECT_EQ(MissingFigletCharacters(font, "Hi \u4e2d\u6587 \u4e2d \u00e9\t\r\n\x7f\u0085\x80\U0001f600"),
              (std::vector<std::string>{"\u4e2d", "\u6587", "\u00e9", "\U0001f600"}));
    // A font with a glyph 0 draws every character it lacks with that glyph.
    EXPECT_TRUE(MissingFigletCharacters(ReadFigletFont(PairFontBytes("-1 0") + "0 missing\n?@@\n"), "\u4e2d").empty());
}

TEST(DrawFiglet, ToiletFontWidthsCountCharacters)
{
    // Two-column glyphs of three-byte characters: a 7-column line holds three of them.
    std::string bytes = "tlf2a$ 1 1 4 -1 0\n";
    // Every printable character shares one glyph of two three-byte characters, so it is two
    // columns wide but six bytes long.
    for (int c = ' '; c <= '~'; ++c)
        bytes += "\xe2\x96\x88\xe2\x96\x91@@\n";
    const FigletFont font = ReadFigletFont(bytes);
    const std::string block = "\xe2\x96\x88\xe2\x96\x91";
    // Width 7 holds three two-column glyphs (6 columns), so the fourth wraps onto a row of its
    // own.
    EXPECT_EQ(DrawFiglet(font, "abcd", Width(7)), block + block + block + "\n" + block + "\n");
    EXPECT_EQ(DrawFiglet(font, "a", Width(10, FigletAlignment::Center)), "    " + block + "\n");
}

TEST(DrawFiglet, FixtureFontDrawsWordsSideBySide)
{
    const FigletFont font = LoadFigletFont(testsupport::DataFile("good/banner/blocks.flf"));
    EXPECT_EQ(DrawFiglet(font, "HI"), testsupport::ReadBytes(testsupport::DataFile("good/banner/blocks-HI.txt")));
}

struct BadFontCase {
    const char* file;
    const char* drawn;
};

class FaultyFont : public ::testing::TestWithParam<BadFontCase> {};

TEST_P(FaultyFont, DrawsAsFigletDoesWithoutCrashing)
{
    const FigletFont font = LoadFigletFont(testsupport::DataFile(std::string("bad/banner/") + GetParam().file));
    EXPECT_EQ(DrawFiglet(font, "ab a"), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Files, FaultyFont,
                         ::testing::Values(
                             // Without end marks the last sub-character of every row is taken for one.
                             BadFontCase{"figlet-no-end-marks.flf", "ab a\nab a\n"},
                             // A letter as hardblank is drawn as a blank wherever it stands.
                             BadFontCase{"figlet-hardblank-is-letter.flf", "  bb$$  \n  bb$$  \n"},
                             // Glyph rows are cut or run on where a glyph's rows differ in width.
                             BadFontCase{"figlet-unequal-widths.flf", "abbba\naab aa\n"},
                             // Glyphs the file ends before are left out.
                             BadFontCase{"figlet-truncated.flf", "  \n  \n"}),
                         [](const auto& test) {
                             // Strips "figlet-" (7 characters) and ".flf" (4; 7 + 4 = 11) and
                             // turns dashes into underscores, since gtest names allow only
                             // letters, digits and '_'; for example "figlet-no-end-marks.flf"
                             // becomes "no_end_marks".
                             std::string name = test.param.file;
                             name = name.substr(7, name.size() - 11);
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

TEST(DrawFiglet, HundredThousandCharactersWrapInTime)
{
    // The text uses all six rules over 10000 copies of "word%|/x " (90000 characters) plus 10000
    // 'y', giving 100000 characters in all.
    const FigletFont font = PairFont("0 0 0 191");
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "word%|/x ";
    const std::string drawn = DrawFiglet(font, text + std::string(10000, 'y'));
    std::size_t rows = 0;
    // Each row must end in a newline and span at most 79 columns; rows counts them.
    for (std::size_t start = 0; start < drawn.size(); ++rows) {
        const std::size_t end = drawn.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 79u) << "row " << rows;
        start = end + 1;
    }
    EXPECT_GT(rows, 2000u) << "every word and the long run of y are drawn";
}

/// A font whose one glyph, "H", is rows × columns sub-characters of "#".
FigletFont WideGlyphFont(std::int32_t rows, std::size_t columns)
{
    // Builds the FigletFont directly, skipping the reader and its height checks; only 'H' has a
    // glyph.
    FigletFont font;
    font.Height = rows;
    font.Glyphs['H'].Rows.assign(static_cast<std::size_t>(rows), FigletRow(columns, U'#'));
    return font;
}

struct HugeBannerCase {
    const char* name;
    std::int32_t rows;
    std::size_t columns;
    std::size_t textLength;
    FigletSettings settings;
};

class HugeBanner : public ::testing::TestWithParam<HugeBannerCase> {};

// Glyphs of 1000 rows or of a megabyte across once ended in std::bad_alloc.
TEST_P(HugeBanner, IsRefusedWithAMessage)
{
    const HugeBannerCase& c = GetParam();
    const FigletFont font = WideGlyphFont(c.rows, c.columns);
    EXPECT_THROW(DrawFiglet(font, std::string(c.textLength, 'H'), c.settings), BannerTooLarge);
}

// One line of 20 glyphs of 1000 rows by 10000 columns would be 200 million cells, and 40 glyphs of
// 2 rows by 1 << 20 columns about 84 million. At width 2000, two 1000-column glyphs exceed the
// 1999 usable columns, so 20000 glyphs of 1000 rows would stack 20 million rows.
INSTANTIATE_TEST_SUITE_P(
    Fonts, HugeBanner,
    ::testing::Values(
        HugeBannerCase{"TallAndWideOnOneLine", 1000, 10000, 20, {2147483647}},
        HugeBannerCase{"MegabyteWideGlyphs", 2, 1 << 20, 40, {2147483647}},
        // Each glyph is printed alone, cut to the width: the rows add up instead.
        HugeBannerCase{"ManyLinesOfTallGlyphs", 1000, 1000, 20000, {2000}},
        HugeBannerCase{
            "PaddedToAHugeWidth", 1, 2, 1, {2147483647, FigletSpacing::FontDefault, FigletAlignment::Right}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HugeBanner, BelowTheLimitIsDrawn)
{
    // 100 rows, each of 50 glyphs × 1000 columns plus a newline, give exactly 5000100 bytes, so no
    // padding is added.
    const std::string drawn = DrawFiglet(WideGlyphFont(100, 1000), std::string(50, 'H'), {2147483647});
    EXPECT_EQ(drawn.size(), 100u * (50u * 1000u + 1u));
}

} // namespace
