/*
 * Checks how typed text becomes a banner. ApplyCaseRule rewrites the bytes in place and
 * MissingCharacters reports what a font cannot draw. ComposeBanner lays glyph rows side by side
 * into a BannerLines, BannerText joins the first height rows with CRLF, and MakeBanner does the
 * whole job from a font path, choosing an encoding and prefixing errors with the quoted path.
 * Fixture fonts are read into lines once and handed to the composer. A random test checks the
 * composer against a plain concatenation of FindGlyph results, and EncodeBannerText tests fix
 * which typed characters yield the bytes that glyphs are looked up by.
 */
#include "banner/BannerComposer.h"

#include "text/LineReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

using namespace marquetrix;

namespace {

// Reads a fixture from the test data folder and splits it into lines with the same reader the
// program uses.
std::vector<std::string> Fixture(std::string_view name)
{
    return ReadAllLines(testsupport::DataFile(name));
}

// One row of the case rule table: the input text, the rule, the text expected after the change in
// place, and the notice ApplyCaseRule returns, or nullopt when no byte changed.
struct CaseRuleCase {
    const char* name;
    std::string text;
    CaseRule rule;
    std::string changed;
    std::optional<std::string> notice;
};

class ApplyCaseRuleGives : public ::testing::TestWithParam<CaseRuleCase> {};

TEST_P(ApplyCaseRuleGives, TextAndNotice)
{
    const CaseRuleCase& c = GetParam();
    // ApplyCaseRule changes its argument, so it gets a copy, and the copy is compared after the
    // call.
    std::string text = c.text;
    EXPECT_EQ(ApplyCaseRule(text, c.rule), c.notice);
    EXPECT_EQ(text, c.changed);
}

// Small gives this notice only when at least one capital was lowered: "hello 42 [~]" has none and
// gets nullopt.
const std::string Lower = "This font is for lowercase. The text has been changed automatically.";

// The cases show the rules: ASCII bytes without glyphs are never reported, a multi-byte character
// counts as drawn when its first byte has a marker, each missing character is reported once in
// order of first appearance, a four-byte sequence is reported whole, and a lead byte at the end of
// the text is reported alone.
TEST(MissingCharacters, NamesEachCharacterBeyondAsciiWithoutAGlyphOnce)
{
    // A font with glyphs for "H" and for the first byte of "你" (C4 E3) only.
    const std::vector<std::string> font = {"Marquetrix", "fontheight=1", "[~H]", "H", "[~\xC4]", "<"};
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> missing;
    };
    const std::vector<Case> cases = {
        {"ascii without glyphs is no loss", "H?x", {}},
        {"a character with one drawn byte is drawn", "\xC4\xE3", {}},
        {"each lacking character once, in order", "\xD6\xD0H\xB9\xFA\xD6\xD0", {"\xD6\xD0", "\xB9\xFA"}},
        {"four-byte characters stay whole", "\x81\x30\x81\x30", {"\x81\x30\x81\x30"}},
        {"a lead byte at the end", "H\xD6", {"\xD6"}},
    };
    // A plain loop rather than a parameterised suite, so each failure carries the case name.
    for (const Case& c : cases)
        EXPECT_EQ(MissingCharacters(c.text, font), c.missing) << c.name;
}
// The notice for Big, given only when some small letter was raised.
const std::string Upper = "This font is for uppercase. The text has been changed automatically.";

// "@[`{" are the bytes just outside A–Z and a–z, so only those two ranges change. Bytes of 0x80
// and above are left alone while ASCII letters next to them are still changed. Each case is named
// by its name field.
INSTANTIATE_TEST_SUITE_P(
    Rules, ApplyCaseRuleGives,
    ::testing::Values(CaseRuleCase{"SmallLowersCapitals", "Hello WORLD 42!", CaseRule::Small, "hello world 42!", Lower},
                      CaseRuleCase{"SmallWithoutCapitals", "hello 42 [~]", CaseRule::Small, "hello 42 [~]",
                                   std::nullopt},
                      CaseRuleCase{"SmallCapitalAtTheEnd", "abcZ", CaseRule::Small, "abcz", Lower},
                      CaseRuleCase{"BigRaisesSmallLetters", "Hello world", CaseRule::Big, "HELLO WORLD", Upper},
                      CaseRuleCase{"BigWithoutSmallLetters", "HELLO @`{", CaseRule::Big, "HELLO @`{", std::nullopt},
                      CaseRuleCase{"SmallLeavesNeighboursOfTheRange", "@[`{", CaseRule::Small, "@[`{", std::nullopt},
                      CaseRuleCase{"NoneChangesNothing", "MiXeD", CaseRule::None, "MiXeD", std::nullopt},
                      CaseRuleCase{"EmptyText", "", CaseRule::Small, "", std::nullopt},
                      CaseRuleCase{"HighBytesStay",
                                   "\xc4\xe3\xba\xc3"
                                   "Ab",
                                   CaseRule::Small,
                                   "\xc4\xe3\xba\xc3"
                                   "ab",
                                   Lower},
                      // A trail byte that happens to be a letter is changed like any other byte.
                      CaseRuleCase{"TrailByteInDoubleByteCharacter", "\x81\x41", CaseRule::Small, "\x81\x61", Lower},
                      CaseRuleCase{"TrailByteRaised", "\x81\x61", CaseRule::Big, "\x81\x41", Upper}),
    [](const auto& test) { return std::string(test.param.name); });

// One composition case: the fixture path, the text, the requested height and the exact BannerText
// output.
struct ComposeCase {
    const char* name;
    const char* font;
    std::string text;
    std::int32_t height;
    std::string output;
};

class ComposeBannerDraws : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeBannerDraws, TheOutputText)
{
    const ComposeCase& c = GetParam();
    // The rows are compared through BannerText, so the CRLF after each of the first height rows is
    // part of what is checked.
    const BannerLines rows = ComposeBanner(c.text, Fixture(c.font), c.height);
    EXPECT_EQ(BannerText(rows, c.height), c.output);
    // Rows at or beyond the height must stay empty. A negative height is clamped to zero, so then
    // every row is checked.
    for (std::size_t j = static_cast<std::size_t>(std::max(c.height, 0)); j < rows.size(); ++j)
        EXPECT_EQ(rows[j], "") << "row " << j;
}

// The sample font declares a height of 3.
const char* const Sample = "good/banner/sample.txt";

INSTANTIATE_TEST_SUITE_P(
    Banners, ComposeBannerDraws,
    ::testing::Values(ComposeCase{"GlyphsSideBySide", Sample, "Aa", 3, "/\\  _ \r\n|-|(_|\r\n| |   \r\n"},
                      ComposeCase{"FirstBlockOfTwoCounts", Sample, "A", 3, "/\\ \r\n|-|\r\n| |\r\n"},
                      ComposeCase{"MissingCharactersAddNothing", Sample, "AqA", 3, "/\\ /\\ \r\n|-||-|\r\n| || |\r\n"},
                      ComposeCase{"OnlyMissingCharacters", Sample, "qqq", 3, "\r\n\r\n\r\n"},
                      ComposeCase{"BlanksOnly", Sample, "  ", 3, "    \r\n    \r\n    \r\n"},
                      ComposeCase{"RaggedRowsJoinDirectly", Sample, "rA", 3, "r1/\\ \r\nr2-long|-|\r\nr3| |\r\n"},
                      ComposeCase{"BlockCutShort", Sample, "zA", 3, "z/\\ \r\n|-|\r\n| |\r\n"},
                      ComposeCase{"Brackets", Sample, "[~]", 3, "[ /\\/ ]\r\n[     ]\r\n[_   _]\r\n"},
                      ComposeCase{"ZeroHeight", Sample, "Aa", 0, ""},
                      ComposeCase{"NegativeHeight", Sample, "Aa", -1, ""},
                      ComposeCase{"LowerHeightThanTheFont", Sample, "Aa", 2, "/\\  _ \r\n|-|(_|\r\n"},
                      ComposeCase{"MarkerInsideAGlyphRow", "good/banner/marker-inside-rows.txt", "ab", 2,
                                  "a[~b]aaa\r\naa[~b]\r\n"},
                      // A double-byte character is two lookups: here both bytes have glyphs of their own.
                      ComposeCase{"DoubleByteCharacterByteByByte", "good/banner/high-byte-markers.txt", "\xb0\xa1", 3,
                                  "B0A1\r\nB0A1\r\nB0A1\r\n"},
                      ComposeCase{"EmptyText", Sample, "", 3, "\r\n\r\n\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// Differential test: for every byte, drawable or not, ComposeBanner must equal appending each
// FindGlyph row to the matching row. The fixed seed 5 makes any failure repeat.
TEST(ComposeBanner, MatchesGlyphByGlyphSearchOnRandomTexts)
{
    std::mt19937 random(5);
    // Characters the fixtures draw, mixed with any byte at all.
    const std::string drawn = "Aaqrz []~b\xb0\xa1";
    for (const char* name : {Sample, "good/banner/marker-inside-rows.txt", "good/banner/high-byte-markers.txt",
                             "bad/banner/binary-garbage.txt"}) {
        const std::vector<std::string> lines = Fixture(name);
        for (std::int32_t height : {1, 3, 7, 15}) {
            std::string text;
            for (int i = 0; i < 200; ++i)
                text += static_cast<char>(random() % 2 ? drawn[random() % drawn.size()] : random() % 256);
            BannerLines expected;
            for (const char c : text) {
                // The cast to unsigned char keeps bytes of 0x80 and above as 128–255 instead of
                // negative values.
                const std::vector<std::string> glyph = FindGlyph(lines, static_cast<unsigned char>(c), height);
                for (std::size_t j = 0; j < glyph.size(); ++j)
                    expected[j] += glyph[j];
            }
            // Heights 7 and 15 exceed the fixtures' heights, so blocks run on into later lines
            // exactly as FindGlyph reads them. The garbage fixture covers a font with no usable
            // blocks.
            EXPECT_EQ(ComposeBanner(text, lines, height), expected) << name << " height " << height;
        }
    }
}

// 100000 'W's in a shipped font: each row must be the W row repeated, checked by its length and
// its last copy.
TEST(ComposeBanner, LongTextInAShippedFont)
{
    const std::vector<std::string> lines = ReadAllLines(MARQUETRIX_SOURCE_DIR "/data/Fonts/1yuan.txt");
    const FontHeader header = ReadFontHeader(lines);
    const std::string text(100000, 'W');
    const BannerLines rows = ComposeBanner(text, lines, header.Height);
    const std::vector<std::string> glyph = FindGlyph(lines, 'W', header.Height);
    for (std::size_t j = 0; j < glyph.size(); ++j) {
        // ASSERT ends the test on a wrong length, so the substr below only runs on a row of the
        // expected size.
        ASSERT_EQ(rows[j].size(), glyph[j].size() * text.size());
        EXPECT_EQ(rows[j].substr(rows[j].size() - glyph[j].size()), glyph[j]);
    }
}

// BannerText writes exactly height rows, each ending in CRLF. Rows past the height, like row 3,
// are ignored, and zero or negative heights give "".
TEST(BannerText, EveryRowEndsWithCrLf)
{
    BannerLines rows;
    rows[0] = "ab";
    rows[1] = "";
    rows[2] = "c ";
    rows[3] = "not shown";
    EXPECT_EQ(BannerText(rows, 3), "ab\r\n\r\nc \r\n");
    EXPECT_EQ(BannerText(rows, 0), "");
    EXPECT_EQ(BannerText(rows, -5), "");
    std::string fifteen;
    for (int j = 0; j < MaxBannerLines; ++j)
        fifteen += "\r\n";
    // An empty BannerLines at full height gives MaxBannerLines bare CRLFs.
    EXPECT_EQ(BannerText(BannerLines{}, MaxBannerLines), fifteen);
}

} // namespace

namespace {

// The bytes of the one drawn row, another line that is never drawn, and the encoding MakeBanner
// should report.
struct FontEncodingCase {
    const char* name;
    std::string glyphRow;  // the one row of the glyph of "a"
    std::string elsewhere; // a line after the glyphs
    marquetrix::TextEncoding encoding;
};

class FontEncodings : public ::testing::TestWithParam<FontEncodingCase> {};

// The whole font file decides: GB18030 bytes that look like UTF-8 (喜喜) stay GB18030 when any other line is GB18030.
TEST_P(FontEncodings, AreDecidedFromTheWholeFontFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("font.txt");
    // The font uses CRLF line ends and height 1. 'a' is drawn from glyphRow, while elsewhere sits
    // in the block of 'z' and is never drawn, yet it still counts when the encoding is chosen.
    testsupport::WriteBytes(path, "Marquetrix\r\nfontheight=1\r\nfont=none\r\n[~a]\r\n" + GetParam().glyphRow +
                                      "\r\n[~z]\r\n" + GetParam().elsewhere + "\r\n");
    const marquetrix::Banner banner = marquetrix::MakeBanner("a", path);
    // With height 1 the banner is the glyph row and one CRLF.
    EXPECT_EQ(banner.Text, GetParam().glyphRow + "\r\n");
    EXPECT_EQ(banner.Encoding, GetParam().encoding);
}

// The Ascii case shows that text with no byte above 0x7F is reported as Gb18030, while UTF-8 is
// chosen only when the lines beyond ASCII are valid UTF-8 throughout.
INSTANTIATE_TEST_SUITE_P(MakeBanner, FontEncodings,
                         ::testing::Values(FontEncodingCase{"GbLookingLikeUtf8", "\xcf\xb2\xcf\xb2", "\xb0\xae",
                                                            marquetrix::TextEncoding::Gb18030},
                                           FontEncodingCase{"Utf8Throughout", "\xe5\x96\x9c", "\xe7\x88\xb1",
                                                            marquetrix::TextEncoding::Utf8},
                                           FontEncodingCase{"Ascii", "#", "z", marquetrix::TextEncoding::Gb18030}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace

namespace {

// The text as typed, and the exact bytes EncodeBannerText must produce.
struct BannerTextCase {
    const char* name;
    QString typed;
    std::string bytes;
};

class EncodeBannerTextGives : public ::testing::TestWithParam<BannerTextCase> {};

// An emoji or a byte that is no UTF-8 once drew the digits of its four GB18030 bytes ("17", "96").
TEST_P(EncodeBannerTextGives, TheBytesGlyphsAreLookedUpBy)
{
    // The cases show that characters with a two-byte form are kept as those two bytes. Characters
    // that need four bytes, such as the emoji and the rare ideograph, are dropped entirely, and so
    // is what the invalid byte turns into.
    EXPECT_EQ(marquetrix::EncodeBannerText(GetParam().typed), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, EncodeBannerTextGives,
                         ::testing::Values(BannerTextCase{"Ascii", QStringLiteral("Hi 2027!"), "Hi 2027!"},
                                           BannerTextCase{"DoubleByteKept", QStringLiteral("A\u7231B"),
                                                          "A\xb0\xae"
                                                          "B"},
                                           BannerTextCase{"EmojiLeftOut", QStringLiteral("A\U0001F600B"), "AB"},
                                           BannerTextCase{"NotUtf8LeftOut", QString::fromUtf8("\xff"), ""},
                                           BannerTextCase{"RareIdeographLeftOut", QStringLiteral("\U00020000\u7231"),
                                                          "\xb0\xae"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Each row of the 'W' glyph is 1 MiB. Two Ws give rows of 2 MiB, which are still built, while
// forty Ws must throw BannerTooLarge.
TEST(ComposeBanner, RefusesABannerBeyondTheLimit)
{
    const std::vector<std::string> lines = {
        "Marquetrix", "fontheight=2", "font=none", "[~W]", std::string(1 << 20, '#'), std::string(1 << 20, '#')};
    EXPECT_EQ(ComposeBanner("WW", lines, 2)[1].size(), 2u << 20);
    EXPECT_THROW(ComposeBanner(std::string(40, 'W'), lines, 2), marquetrix::BannerTooLarge);
}

TEST(MakeBanner, RefusesAFontThatIsNoRegularFile)
{
    testsupport::TempDir dir;
    const std::string pipe = dir.file("font.txt");
    // The path exists but is a named pipe, so MakeBanner must refuse it with FileRefused.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(marquetrix::MakeBanner("a", pipe), marquetrix::FileRefused);
}

} // namespace

namespace {

// refused selects the expected type: true expects FontRefused, false expects FormatError. Either
// message must be the quoted path, ": ", and then the reason.
struct NamedFaultCase {
    const char* name;
    const char* font;
    const char* reason;
    bool refused;
};

class MakeBannerNamesTheFile : public ::testing::TestWithParam<NamedFaultCase> {};

TEST_P(MakeBannerNamesTheFile, InFrontOfTheReadersMessage)
{
    const NamedFaultCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string path = dir.file("3yuan.txt");
    testsupport::WriteBytes(path, c.font);
    try {
        // Reaching the next line means no exception was thrown, which fails the case.
        marquetrix::MakeBanner("a", path);
        FAIL() << "font accepted";
    } catch (const marquetrix::FontRefused& e) {
        EXPECT_TRUE(c.refused);
        EXPECT_EQ(std::string(e.what()), "\"" + path + "\": " + c.reason);
    } catch (const marquetrix::FormatError& e) {
        EXPECT_FALSE(c.refused);
        EXPECT_EQ(std::string(e.what()), "\"" + path + "\": " + c.reason);
    }
}

// A missing height line, a height above 15 and an empty zip archive are refused. A height that is
// no 32-bit integer, or that has a trailing blank, is a format error that quotes the raw value.
INSTANTIATE_TEST_SUITE_P(Faults, MakeBannerNamesTheFile,
                         ::testing::Values(NamedFaultCase{"NoHeightLine", "Marquetrix\r\nfont=big\r\n",
                                                          "There is something wrong in the extended file.", true},
                                           NamedFaultCase{"HeightAboveFifteen", "Marquetrix\r\nfontheight=16\r\n",
                                                          "There is something wrong in the extended file.", true},
                                           // An empty zip archive holds no font of any kind.
                                           NamedFaultCase{"EmptyZipArchive", "PK\x05\x06",
                                                          "There is something wrong in the extended file.", true},
                                           NamedFaultCase{"HugeHeight", "Marquetrix\r\nfontheight=99999999999\r\n",
                                                          "'99999999999' is not a valid integer value.", false},
                                           NamedFaultCase{"HeightWithBlank", "Marquetrix\r\nfontheight=12 \r\n",
                                                          "'12 ' is not a valid integer value.", false}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
