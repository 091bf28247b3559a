/*
 * Checks the East Asian Width class and column count of single code points, and separately the
 * columns a terminal gives them. The first table walks the edges of runs in the Unicode table,
 * from U+0000 to past U+10FFFF. The second sets zero-width marks, format characters and controls
 * against wide ideographs and emoji. Each row runs inside a SCOPED_TRACE so that a failure names
 * its row.
 */
#include "text/EastAsianWidth.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace marquetrix;

namespace {

// One row holds a description, the code point, the expected class, and the columns ColumnsOf must
// give.
struct WidthCase {
    const char* what;
    char32_t c;
    EastAsianWidth width;
    int columns;
};

// Formats a code point as U+ and at least four upper-case hex digits: 0x1F600 gives U+1F600 and
// 0x41 gives U+0041. Sixteen bytes hold the longest value here, U+110000, with room to spare.
std::string name(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

TEST(EastAsianWidth, ClassesAndColumnsFollowTheUnicodeTable)
{
    // In this table W and F take 2 columns and every other class takes 1, ambiguous A included.
    // Unassigned points in the two ideograph planes still count as wide, while 0x40000 beyond them
    // does not.
    const WidthCase cases[] = {
        {"NUL, first code point", 0x0000, EastAsianWidth::N, 1},
        {"control character", 0x0010, EastAsianWidth::N, 1},
        {"ASCII letter", U'A', EastAsianWidth::Na, 1},
        {"ASCII tilde, end of the narrow run", U'~', EastAsianWidth::Na, 1},
        {"Latin small e with acute", 0x00E9, EastAsianWidth::A, 1},
        {"degree sign", 0x00B0, EastAsianWidth::A, 1},
        {"combining acute accent", 0x0301, EastAsianWidth::A, 1},
        {"box drawing line", 0x2500, EastAsianWidth::A, 1},
        {"private use", 0xE000, EastAsianWidth::A, 1},
        {"Hangul choseong, first wide jamo", 0x1100, EastAsianWidth::W, 2},
        {"Hangul jungseong filler, after the wide jamo", 0x1160, EastAsianWidth::N, 1},
        {"watch", 0x231A, EastAsianWidth::W, 2},
        {"left-pointing angle bracket", 0x2329, EastAsianWidth::W, 2},
        {"ideographic space", 0x3000, EastAsianWidth::F, 2},
        {"ideographic variation indicator", 0x303E, EastAsianWidth::W, 2},
        {"ideographic half fill space, between wide runs", 0x303F, EastAsianWidth::N, 1},
        {"first CJK extension A ideograph", 0x3400, EastAsianWidth::W, 2},
        {"zhong", 0x4E2D, EastAsianWidth::W, 2},
        {"fu", 0x798F, EastAsianWidth::W, 2},
        {"Hangul syllable ga", 0xAC00, EastAsianWidth::W, 2},
        {"Lisu letter, outside CJK", 0xA4D0, EastAsianWidth::N, 1},
        {"presentation form of a comma", 0xFE10, EastAsianWidth::W, 2},
        {"fullwidth number sign", 0xFF03, EastAsianWidth::F, 2},
        {"halfwidth ideographic full stop", 0xFF61, EastAsianWidth::H, 1},
        {"won sign", 0x20A9, EastAsianWidth::H, 1},
        {"fullwidth cent sign", 0xFFE0, EastAsianWidth::F, 2},
        {"unassigned after the halfwidth forms", 0xFFEF, EastAsianWidth::N, 1},
        {"grinning face", 0x1F600, EastAsianWidth::W, 2},
        {"first CJK extension B ideograph", 0x20000, EastAsianWidth::W, 2},
        {"unassigned in the ideograph plane", 0x2FFFD, EastAsianWidth::W, 2},
        {"unassigned in the third ideograph plane", 0x3FFFD, EastAsianWidth::W, 2},
        {"unassigned beyond the ideograph planes", 0x40000, EastAsianWidth::N, 1},
        {"supplementary private use", 0x100000, EastAsianWidth::A, 1},
        {"last code point, a noncharacter", 0x10FFFF, EastAsianWidth::N, 1},
        {"beyond Unicode", 0x110000, EastAsianWidth::N, 1},
    };
    for (const WidthCase& c : cases) {
        // All rows share one assertion line, so the trace adds the description and the U+ form to
        // every failure in the loop.
        SCOPED_TRACE(std::string(c.what) + " " + name(c.c));
        EXPECT_EQ(EastAsianWidthOf(c.c), c.width);
        EXPECT_EQ(ColumnsOf(c.c), c.columns);
    }
}

// The columns a terminal gives each code point, as glibc's wcwidth counts them in a UTF-8 locale; a control, which
// wcwidth calls unprintable, takes none.
TEST(DisplayColumns, CountAsATerminalDoes)
{
    struct Case {
        const char* what;
        char32_t c;
        int columns;
    };
    // Unlike ColumnsOf, DisplayColumns gives 0 to combining marks, joiners, selectors and
    // controls. 0x1161 takes 0 because it joins the syllable before, while the spacing marks and
    // the soft hyphen take 1.
    const Case cases[] = {
        {"ASCII letter", U'A', 1},
        {"Latin small e with acute", 0x00E9, 1},
        {"combining acute accent", 0x0301, 0},
        {"enclosing circle", 0x20DD, 0},
        {"Devanagari ka", 0x0915, 1},
        {"Devanagari vowel sign i, a spacing mark", 0x093F, 1},
        {"Devanagari virama", 0x094D, 0},
        {"Arabic lam", 0x0644, 1},
        {"Arabic fatha", 0x064E, 0},
        {"Arabic number sign, a format character shown", 0x0600, 1},
        {"soft hyphen", 0x00AD, 1},
        {"zero width space", 0x200B, 0},
        {"zero width joiner", 0x200D, 0},
        {"left-to-right mark", 0x200E, 0},
        {"word joiner", 0x2060, 0},
        {"variation selector 16", 0xFE0F, 0},
        {"Thai vowel sign i above", 0x0E34, 0},
        {"Thai sara am, a spacing vowel", 0x0E33, 1},
        {"Hangul jungseong a, joined to the syllable before", 0x1161, 0},
        {"Hangul choseong kiyeok", 0x1100, 2},
        {"dotted circle", 0x25CC, 1},
        {"fu", 0x798F, 2},
        {"ideographic space", 0x3000, 2},
        {"grinning face", 0x1F600, 2},
        {"skin tone modifier", 0x1F3FB, 2},
        {"tag letter a", 0xE0061, 0},
        {"line feed", 0x000A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + name(c.c));
        EXPECT_EQ(DisplayColumns(c.c), c.columns);
    }
}
