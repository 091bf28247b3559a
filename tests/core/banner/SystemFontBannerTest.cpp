#include "banner/SystemFontBanner.h"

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
