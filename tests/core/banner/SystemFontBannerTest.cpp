#include "banner/SystemFontBanner.h"
#include "fonts/FontFinder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace marquetrix;

namespace {

const std::string ZenHei = "WenQuanYi Zen Hei";
const std::string ZenHeiSharp = "WenQuanYi Zen Hei Sharp";

bool installed(const std::string& family)
{
    const std::vector<std::string> families = SystemFontFamilies();
    return std::find(families.begin(), families.end(), family) != families.end();
}

#define REQUIRE_ZEN_HEI()                                                                                              \
    if (!installed(ZenHei) || !installed(ZenHeiSharp))                                                                 \
    GTEST_SKIP() << "the WenQuanYi Zen Hei fonts (fonts-wqy-zenhei) are not installed"

SystemFontRequest request(const std::string& family, int size, const std::string& fill = "#", bool self = false,
                          bool square = false)
{
    SystemFontRequest r;
    r.Family = family;
    r.PixelSize = size;
    r.Fill = fill;
    r.FillSelf = self;
    r.Square = square;
    return r;
}

std::vector<std::string> draw(std::string_view text, const SystemFontRequest& r)
{
    return DrawSystemFontBanner(text, r).Rows;
}

std::string joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

/// Every '#' of a banner replaced by ink and every blank by blank.
std::vector<std::string> recoloured(const std::vector<std::string>& rows, const std::string& ink,
                                    const std::string& blank)
{
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        std::string& line = out.emplace_back();
        for (const char c : row)
            line += c == '#' ? ink : blank;
    }
    return out;
}

std::string errorOf(std::string_view text, const SystemFontRequest& r)
{
    try {
        DrawSystemFontBanner(text, r);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(SystemFontBanner, MatchesTheExpectedFilesForWenQuanYiZenHei)
{
    REQUIRE_ZEN_HEI();
    struct Case {
        const char* file;
        SystemFontRequest request;
        const char* text;
    };
    const Case cases[] = {
        {"zenhei-16-hash.txt", request(ZenHei, 16), "中文 Marquetrix"},
        {"zenhei-12-hash.txt", request(ZenHei, 12), "中文 Marquetrix"},
        {"zenhei-16-self.txt", request(ZenHei, 16, "", true), "福"},
        {"zenhei-12-self-lines.txt", request(ZenHei, 12, "", true), "福\n字符"},
        {"zenhei-12-square.txt", request(ZenHei, 12, "*", false, true), "Hi"},
        // The Sharp family of the same file holds the bitmap strikes of 12 to 16 pixels.
        {"zenhei-sharp-12-hash.txt", request(ZenHeiSharp, 12), "中文 Marquetrix"},
        {"zenhei-sharp-16-self.txt", request(ZenHeiSharp, 16, "", true), "福"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string expected =
            testsupport::ReadBytes(testsupport::DataFile(std::string("good/banner/system/") + c.file));
        EXPECT_EQ(joined(draw(c.text, c.request)), expected);
    }
}

TEST(SystemFontBanner, FillDecidesTheCharactersAndColumnsOfEveryPixel)
{
    REQUIRE_ZEN_HEI();
    const std::vector<std::string> hashes = draw("中", request(ZenHei, 16));
    ASSERT_FALSE(hashes.empty());
    struct Case {
        const char* what;
        SystemFontRequest request;
        const char* ink;
        const char* blank;
    };
    const Case cases[] = {
        {"another one-column fill", request(ZenHei, 16, "@"), "@", " "},
        {"a one-column fill paired for square pixels", request(ZenHei, 16, "@", false, true), "@@", "  "},
        {"a wide fill takes two columns", request(ZenHei, 16, "福"), "福", "  "},
        {"a fullwidth fill takes two columns", request(ZenHei, 16, "＃"), "＃", "  "},
        {"a wide fill is never doubled", request(ZenHei, 16, "福", false, true), "福", "  "},
        {"an ambiguous fill takes one column", request(ZenHei, 16, "█"), "█", " "},
        {"a decomposed accent is one character", request(ZenHei, 16, "e\u0301"), "é", " "},
        {"the glyph's own character", request(ZenHei, 16, "", true), "中", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(draw("中", c.request), recoloured(hashes, c.ink, c.blank));
    }
}

TEST(SystemFontBanner, SelfFillPairsNarrowCharactersBesideWideOnes)
{
    REQUIRE_ZEN_HEI();
    // Each glyph's ink keeps its own character; the wide one makes every pixel of the banner two columns.
    const std::vector<std::string> mixed = draw("中H", request(ZenHei, 16, "", true));
    const std::vector<std::string> hashes = draw("中H", request(ZenHei, 16));
    const std::vector<std::string> zhong = draw("中", request(ZenHei, 16));
    ASSERT_EQ(hashes.size(), zhong.size());
    std::vector<std::string> expected;
    for (std::size_t y = 0; y < hashes.size(); ++y) {
        std::string& row = expected.emplace_back();
        for (std::size_t x = 0; x < hashes[y].size(); ++x) {
            if (hashes[y][x] == ' ')
                row += "  ";
            else
                row += x < zhong[y].size() && zhong[y][x] == '#' ? "中" : "HH";
        }
    }
    EXPECT_EQ(mixed, expected);
}

TEST(SystemFontBanner, RowsAreCutToTheInk)
{
    REQUIRE_ZEN_HEI();
    for (const char* text : {"中", "_", "-", "Marquetrix", "中文\n福"}) {
        SCOPED_TRACE(text);
        const std::vector<std::string> rows = draw(text, request(ZenHei, 16));
        ASSERT_FALSE(rows.empty());
        EXPECT_NE(rows.front().find('#'), std::string::npos) << "blank row above the ink";
        EXPECT_NE(rows.back().find('#'), std::string::npos) << "blank row below the ink";
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind('#', 0) == 0; }))
            << "blank columns left of the ink";
        for (const std::string& row : rows)
            EXPECT_TRUE(row.empty() || row.back() == '#') << "trailing blanks in '" << row << "'";
    }
}

TEST(SystemFontBanner, LinesStandOneUnderTheOtherWithOneEmptyRowBetween)
{
    REQUIRE_ZEN_HEI();
    const SystemFontRequest r = request(ZenHei, 16);
    const std::vector<std::string> zhong = draw("中", r);
    const auto stacked = [&zhong](int emptyRows) {
        std::vector<std::string> rows = zhong;
        rows.insert(rows.end(), static_cast<std::size_t>(emptyRows), "");
        rows.insert(rows.end(), zhong.begin(), zhong.end());
        return rows;
    };
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"中\n中", stacked(1)},
        {"中\r\n中", stacked(1)},
        {"中\r中", stacked(1)},
        {"中\n\n中", stacked(2)},
        {"中\n   \n中", stacked(2)},
        {"\n中\n", zhong},
        {"   ", {}},
        {"\n\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(draw(c.text, r), c.expected);
    }
}

TEST(SystemFontBanner, TextIsDrawnAsTheUserSeesIt)
{
    REQUIRE_ZEN_HEI();
    const SystemFontRequest r = request(ZenHei, 16);
    struct Case {
        const char* what;
        const char* text;
        const char* same;
    };
    const Case cases[] = {
        {"a decomposed accent is composed first", "e\u0301", "é"},
        {"a tab is a blank", "中\t文", "中 文"},
        {"a format character takes no room", "中\u200b文", "中文"},
        // A character the font lacks leaves a gap of its width: one em for a wide one.
        {"a missing emoji leaves a blank em", "中😀文", "中　文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(draw(c.text, r), draw(c.same, r));
    }
}

TEST(SystemFontBanner, NamesTheCharactersTheFontLacks)
{
    REQUIRE_ZEN_HEI();
    const SystemFontBanner banner = DrawSystemFontBanner("😀中😀🎉", request(ZenHei, 16));
    EXPECT_EQ(banner.Missing, (std::vector<std::string>{"😀", "🎉"}));
    EXPECT_EQ(banner.Rows, draw("中", request(ZenHei, 16)));
    EXPECT_TRUE(DrawSystemFontBanner("中文", request(ZenHei, 16)).Missing.empty());
}

TEST(SystemFontBanner, LongTextsAreDrawnWhole)
{
    REQUIRE_ZEN_HEI();
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "中";
    const std::vector<std::string> rows = draw(text, request(ZenHei, 16));
    const std::vector<std::string> two = draw("中中", request(ZenHei, 16));
    ASSERT_EQ(rows.size(), two.size());
    for (std::size_t y = 0; y < rows.size(); ++y)
        EXPECT_EQ(rows[y].substr(0, 16), two[y].substr(0, 16)) << "row " << y;
    // The same text at the largest size is beyond the pixel budget: refused, not drawn into a giant raster.
    EXPECT_NE(errorOf(text, request(ZenHei, 64)).find("larger than"), std::string::npos);
}

TEST(SystemFontBanner, BadRequestsAreRefusedWithTheReason)
{
    REQUIRE_ZEN_HEI();
    struct Case {
        const char* what;
        SystemFontRequest request;
        const char* message;
    };
    const Case cases[] = {
        {"size below the range", request(ZenHei, 7), "The size must be from 8 to 64 pixels, not 7."},
        {"size above the range", request(ZenHei, 65), "The size must be from 8 to 64 pixels, not 65."},
        {"unknown family", request("No Such Family", 16), "The font family 'No Such Family' is not installed."},
        {"a generic name is no family", request("monospace", 16), "The font family 'monospace' is not installed."},
        {"fill of two characters", request(ZenHei, 16, "ab"), "The fill must be one character, not 2 ('ab')."},
        {"empty fill", request(ZenHei, 16, ""), "The fill is empty: give one character."},
        {"tab fill", request(ZenHei, 16, "\t"), "The fill cannot be a control character (U+0009)."},
        {"newline fill", request(ZenHei, 16, "\n"), "The fill cannot be a control character (U+000A)."},
        {"blank fill", request(ZenHei, 16, " "), "The fill must be a visible character, not U+0020."},
        {"no-break space fill", request(ZenHei, 16, "\u00a0"), "The fill must be a visible character, not U+00A0."},
        {"ideographic space fill", request(ZenHei, 16, "　"), "The fill must be a visible character, not U+3000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf("中", c.request), c.message);
    }
}

TEST(SystemFontBanner, FamiliesAreFoundByAnyOfTheirNames)
{
    REQUIRE_ZEN_HEI();
    const std::vector<std::string> expected = draw("中", request(ZenHei, 16));
    for (const char* name : {"WenQuanYi Zen Hei", "wenquanyi zen hei", "文泉驿正黑"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(draw("中", request(name, 16)), expected);
    }
}

TEST(SystemFontBanner, FillsOfOneVisibleCharacterAreTaken)
{
    for (const char* fill : {"#", "福", "＃", "😀", "❤️", "e\u0301", "█"}) {
        SCOPED_TRACE(fill);
        EXPECT_NO_THROW(CheckFill(fill));
    }
}

namespace {

const std::string DejaVu = "DejaVu Sans";
const std::string NotoDevanagari = "Noto Sans Devanagari";
const std::string NotoThai = "Noto Sans Thai";

#define REQUIRE_SCRIPT_FONTS()                                                                                         \
    if (!installed(DejaVu) || !installed(NotoDevanagari) || !installed(NotoThai))                                      \
    GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) or the Noto Sans fonts (fonts-noto-core) are not installed"

/// The rows of a banner that hold the given text, one ink pixel after another, row by row.
std::vector<std::string> inkOf(const std::vector<std::string>& rows, const std::string& fill)
{
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        std::string& line = out.emplace_back();
        for (std::size_t at = 0; at < row.size();) {
            if (row.compare(at, fill.size(), fill) == 0) {
                line += '#';
                at += fill.size();
            } else {
                line += row[at] == ' ' ? ' ' : '?';
                ++at;
            }
        }
    }
    return out;
}

/// The rows without the left-to-right marks that keep right-to-left fills in place.
std::vector<std::string> withoutMarks(std::vector<std::string> rows)
{
    const std::string mark = "\u200e";
    for (std::string& row : rows) {
        for (auto at = row.find(mark); at != std::string::npos; at = row.find(mark, at))
            row.erase(at, mark.size());
    }
    return rows;
}

std::size_t widthOf(const std::vector<std::string>& rows)
{
    std::size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    return width;
}

} // namespace

TEST(SystemFontBanner, EveryScriptMatchesItsExpectedFile)
{
    REQUIRE_SCRIPT_FONTS();
    // Each file was held beside the same word drawn by pango-view: letters in reading order, Arabic joined,
    // Devanagari's vowel sign before its consonant and its conjunct formed, Thai marks stacked.
    struct Case {
        const char* file;
        SystemFontRequest request;
        const char* text;
    };
    const Case cases[] = {
        {"dejavu-16-hebrew.txt", request(DejaVu, 16), "שלום"},
        {"dejavu-24-arabic.txt", request(DejaVu, 24), "سلام"},
        {"noto-devanagari-24.txt", request(NotoDevanagari, 24), "हिन्दी"},
        {"noto-thai-24.txt", request(NotoThai, 24), "สวัสดี"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string expected =
            testsupport::ReadBytes(testsupport::DataFile(std::string("good/banner/system/") + c.file));
        EXPECT_EQ(joined(draw(c.text, c.request)), expected);
    }
}

TEST(SystemFontBanner, RightToLeftRunsAreLaidOutInVisualOrder)
{
    REQUIRE_SCRIPT_FONTS();
    const SystemFontRequest r = request(DejaVu, 16);
    // Each text is drawn as the same letters forced into left-to-right order with LRO ... PDF.
    struct Case {
        const char* what;
        const char* text;
        const char* same;
    };
    const Case cases[] = {
        {"a Hebrew word", "שלום", "\u202dםולש\u202c"},
        {"Hebrew inside a left-to-right line", "abc שלום def", "abc \u202dםולש\u202c def"},
        // Numbers after a right-to-left word belong to its run and stand to its left.
        {"numbers after Hebrew in a left-to-right line", "abc שלום 123", "abc \u202d123 םולש\u202c"},
        {"Latin inside a right-to-left line", "שלום abc", "\u202dabc םולש\u202c"},
        {"two Hebrew words", "שלום עולם", "\u202dםלוע םולש\u202c"},
        {"numbers keep their order", "שלום 123", "\u202d123 םולש\u202c"},
        {"an unpaired override turns what follows", "\u202eabc", "cba"},
        {"an unpaired pop is nothing", "\u202cabc\u2069", "abc"},
        {"an unpaired isolate ends with the line", "abc \u2067שלום", "abc \u202dםולש\u202c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(draw(c.text, r), draw(c.same, r));
    }
}

TEST(SystemFontBanner, RightToLeftLinesEndAtTheRightEdgeOfTheWidestLine)
{
    REQUIRE_SCRIPT_FONTS();
    const SystemFontRequest r = request(DejaVu, 12);
    const std::vector<std::string> hebrew = draw("שלום", r);
    const std::vector<std::string> latin = draw("Marquetrix Marquetrix", r);
    const std::vector<std::string> both = draw("Marquetrix Marquetrix\nשלום\nabc", r);
    ASSERT_GT(widthOf(latin), widthOf(hebrew));
    // The Latin line starts at the left edge; the Hebrew rows, below it and one empty row, are pushed right.
    ASSERT_GT(both.size(), latin.size() + 1 + hebrew.size());
    const std::vector<std::string> latinRows(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(latin.size()));
    EXPECT_EQ(latinRows, latin);
    const auto hebrewStart = both.begin() + static_cast<std::ptrdiff_t>(latin.size() + 1);
    const std::vector<std::string> hebrewRows(hebrewStart, hebrewStart + static_cast<std::ptrdiff_t>(hebrew.size()));
    EXPECT_EQ(widthOf(hebrewRows), widthOf(latin));
    const std::size_t shift = widthOf(latin) - widthOf(hebrew);
    for (std::size_t y = 0; y < hebrew.size(); ++y)
        EXPECT_EQ(hebrewRows[y], hebrew[y].empty() ? "" : std::string(shift, ' ') + hebrew[y]) << "row " << y;
    // A right-to-left line alone, or the widest one, stands at the left edge like any other.
    EXPECT_EQ(draw("שלום\nש", r).front(), hebrew.front());
}

TEST(SystemFontBanner, ArabicLettersJoin)
{
    REQUIRE_SCRIPT_FONTS();
    const SystemFontRequest r = request(DejaVu, 24);
    // A zero-width non-joiner keeps each letter in its isolated form, as the banner drew them before shaping.
    const std::vector<std::string> joinedForms = draw("ببب", r);
    const std::vector<std::string> isolated = draw("ب\u200cب\u200cب", r);
    EXPECT_NE(joinedForms, isolated);
    EXPECT_LT(widthOf(joinedForms), widthOf(isolated));
    // Lam and alef become one ligature, narrower than the two letters kept apart.
    EXPECT_LT(widthOf(draw("لا", r)), widthOf(draw("ل\u200cا", r)));
}

TEST(SystemFontBanner, DevanagariVowelSignStandsBeforeItsConsonant)
{
    REQUIRE_SCRIPT_FONTS();
    const SystemFontRequest r = request(NotoDevanagari, 24);
    const std::vector<std::string> ki = draw("कि", r);
    const std::vector<std::string> ka = draw("क", r);
    // Below the headline the consonant stands whole at the right end of each row, the sign's stem left of it.
    ASSERT_GT(ki.size(), ka.size());
    for (std::size_t y = 1; y <= ka.size() / 2; ++y) {
        const std::string& kiRow = ki[ki.size() - y];
        const std::string& kaRow = ka[ka.size() - y];
        SCOPED_TRACE("row " + std::to_string(y) + " from the bottom");
        const std::string consonant = kaRow.substr(kaRow.find('#'));
        ASSERT_GE(kiRow.size(), consonant.size());
        EXPECT_EQ(kiRow.substr(kiRow.size() - consonant.size()), consonant);
        EXPECT_LT(kiRow.find('#'), kiRow.size() - consonant.size() - 1);
    }
}

TEST(SystemFontBanner, SelfFillUsesTheTextOfEachShapedClusterThatFitsItsCell)
{
    REQUIRE_SCRIPT_FONTS();
    struct Case {
        const char* what;
        SystemFontRequest request;
        const char* text;
        const char* fill;
    };
    const Case cases[] = {
        {"a consonant", request(NotoDevanagari, 24, "", true), "क", "क"},
        {"an Arabic letter with its vowel mark", request(DejaVu, 24, "", true), "بَ", "بَ"},
        {"a Thai consonant and its marks", request(NotoThai, 24, "", true), "กิ่", "กิ่"},
        // A mark without a base is drawn on the font's dotted circle and fills with one.
        {"a lone Thai mark", request(NotoThai, 24, "", true), "ิ", "◌ิ"},
        // Text that a terminal shows in two columns would put a one-column banner out of line: the plain fill stands
        // in.
        {"a Devanagari conjunct", request(NotoDevanagari, 24, "", true), "क्ष", "#"},
        {"a consonant and its vowel sign", request(NotoDevanagari, 24, "", true), "कि", "#"},
        {"an Arabic ligature", request(DejaVu, 24, "", true), "لا", "#"},
        {"a lone spacing mark on its dotted circle", request(NotoDevanagari, 24, "", true), "ि", "#"},
        // In a banner of two-column pixels the two-column text fits, and one-column text is written twice.
        {"a consonant and its vowel sign, square", request(NotoDevanagari, 24, "", true, true), "कि", "कि"},
        {"a consonant, square", request(NotoDevanagari, 24, "", true, true), "क", "कक"},
        {"an Arabic ligature, square", request(DejaVu, 24, "", true, true), "لا", "لا"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> self = draw(c.text, c.request);
        SystemFontRequest hashes = c.request;
        hashes.FillSelf = false;
        hashes.Fill = "#";
        ASSERT_FALSE(self.empty());
        // Every pixel shows the fill, as wide as every other pixel: two columns in a square banner.
        const std::string pixel = c.request.Square ? "##" : "#";
        EXPECT_EQ(inkOf(withoutMarks(self), std::string(c.fill) == "#" ? pixel : c.fill),
                  inkOf(draw(c.text, hashes), pixel));
    }
    // A fill the user gives that a terminal shows in two columns makes every pixel two columns wide.
    EXPECT_EQ(inkOf(draw("क", request(NotoDevanagari, 24, "कि")), "कि"),
              inkOf(draw("क", request(NotoDevanagari, 24, "#", false, true)), "##"));
}

TEST(SystemFontBanner, RightToLeftFillsKeepTheirPlaceInTextThatIsOrderedByDirection)
{
    REQUIRE_SCRIPT_FONTS();
    // Every Hebrew pixel is followed by a left-to-right mark and so is the start of its row: a bidirectional editor or
    // terminal then has no run of right-to-left letters to turn round.
    const std::string mark = "\u200e";
    const std::vector<std::string> hashes = draw("שלום", request(DejaVu, 16));
    const std::vector<std::string> self = draw("שלום", request(DejaVu, 16, "", true));
    const std::vector<std::string> filled = draw("שלום", request(DejaVu, 16, "א"));
    ASSERT_EQ(self.size(), hashes.size());
    for (std::size_t y = 0; y < hashes.size(); ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_EQ(filled[y], mark + recoloured({hashes[y]}, "א" + mark, " ").front());
        ASSERT_EQ(self[y].rfind(mark, 0), 0u);
        for (const std::string letter : {"ש", "ל", "ו", "ם"}) {
            for (auto at = self[y].find(letter); at != std::string::npos; at = self[y].find(letter, at + 1))
                EXPECT_EQ(self[y].compare(at + letter.size(), mark.size(), mark), 0) << letter << " without a mark";
        }
    }
}

TEST(SystemFontBanner, ThaiMarksStack)
{
    REQUIRE_SCRIPT_FONTS();
    const SystemFontRequest r = request(NotoThai, 24);
    // A tone mark sits low on a bare consonant and rises above a vowel sign over it.
    const std::size_t bare = draw("ก่", r).size();
    const std::size_t vowel = draw("กิ", r).size();
    const std::size_t stacked = draw("กิ่", r).size();
    EXPECT_GT(stacked, vowel);
    EXPECT_GT(stacked, bare);
}

TEST(SystemFontBanner, BadTextIsDrawnOrRefusedWithoutHarm)
{
    REQUIRE_SCRIPT_FONTS();
    // Devanagari in a font without it: the notice names the characters and the Hebrew is still drawn.
    const SystemFontBanner mixed = DrawSystemFontBanner("שלום नम", request(DejaVu, 16));
    EXPECT_EQ(mixed.Missing, (std::vector<std::string>{"न", "म"}));
    EXPECT_FALSE(mixed.Rows.empty());
    // Missing right-to-left letters are named in the order they were typed, not the order they are drawn in.
    EXPECT_EQ(DrawSystemFontBanner("אב\nג", request(NotoThai, 16)).Missing, (std::vector<std::string>{"א", "ב", "ג"}));
    for (const char* text : {"\u0301", "\u0301\u0301\u0301abc", "\u202b\u202b\u202d\u2066", "\u200f\u200e\u061c"}) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(DrawSystemFontBanner(text, request(DejaVu, 16)));
    }
    // 100,000 Arabic letters: drawn at the smallest size, beyond the pixel budget at the largest one.
    std::string arabic;
    for (int i = 0; i < 100000; ++i)
        arabic += i % 7 == 6 ? " " : "ب";
    EXPECT_EQ(draw(arabic, request(DejaVu, 8)).size(), draw("بب", request(DejaVu, 8)).size());
    EXPECT_NE(errorOf(arabic, request(DejaVu, 64)).find("larger than"), std::string::npos);
}

TEST(SystemFontBanner, ACharacterCarriesAtMost31CombiningCharacters)
{
    REQUIRE_SCRIPT_FONTS();
    const auto carrying = [](const std::string& base, std::size_t marks) {
        std::string text = base;
        for (std::size_t i = 0; i < marks; ++i)
            text += i % 2 == 0 ? "\u0301" : "\u0316";
        return text;
    };
    // 31 marks are drawn, with the letter's own text as the fill of every pixel.
    EXPECT_FALSE(draw(carrying("a", 31), request(DejaVu, 16)).empty());
    EXPECT_FALSE(draw("x" + carrying("a", 31) + "\n" + carrying("", 31), request(DejaVu, 16, "", true)).empty());
    EXPECT_NO_THROW(CheckFill(carrying("a", 31)));
    // More are refused before the text is shaped, even before the family is looked up.
    struct Case {
        const char* what;
        std::string text;
        SystemFontRequest request;
        const char* message;
    };
    const Case cases[] = {
        {"32 marks", "x" + carrying("a", 32), request(DejaVu, 16),
         "The character U+0061 carries 32 combining characters; a banner takes at most 31 on one character."},
        {"marks at the start of a line", "x\n" + carrying("", 40), request(DejaVu, 16, "", true),
         "The character U+0301 carries 39 combining characters; a banner takes at most 31 on one character."},
        {"a letter beyond the first plane", carrying("😀", 100000), request("No Such Family", 16),
         "The character U+1F600 carries 100000 combining characters; a banner takes at most 31 on one character."},
        {"a fill", "x", request(DejaVu, 16, carrying("#", 32)),
         "The character U+0023 carries 32 combining characters; a banner takes at most 31 on one character."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.text, c.request), c.message);
    }
}
