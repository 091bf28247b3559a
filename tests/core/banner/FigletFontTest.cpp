/*
 * Tests how flf2a and tlf2a fonts are read: header fields, the end marks on glyph rows,
 * code-tagged glyphs, fonts that end early, byte versus UTF-8 cells, zip-packed fonts and the
 * errors raised for bad bytes or files. Small helpers build a font's text from a header and glyph
 * rows (Font), widen bytes into cells (Cells), write a row back out (Shown) and wrap content in a
 * one-entry zip (Zip). Parameterised suites feed tables of inputs to ReadFigletFont or
 * LoadFigletFont and check either the parsed fields or the error text. Most tables match an error
 * by substring; a few compare whole messages.
 */
#include "banner/FigletFont.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace marquetrix;

namespace {

/// A font with the given header and glyph rows for the required characters from the space on, in order.
std::string Font(const std::string& header, const std::vector<std::string>& glyphLines)
{
    // Every line, the header included, gets a newline, so the last glyph row is complete; cases
    // that need a file without a final line end append their bytes by hand.
    std::string bytes = header + "\n";
    for (const std::string& line : glyphLines)
        bytes += line + "\n";
    return bytes;
}

// Each byte goes through unsigned char so that bytes from 0x80 up become cells 128 to 255 rather
// than sign-extended values; for example '\xff' becomes U+00FF.
std::u32string Cells(std::string_view bytes)
{
    std::u32string cells;
    for (const char c : bytes)
        cells.push_back(static_cast<unsigned char>(c));
    return cells;
}

// Writes one row through AppendFigletCells in the given encoding, so a parsed row can be compared
// with the bytes it came from.
std::string Shown(const FigletRow& row, FigletEncoding encoding)
{
    std::string out;
    AppendFigletCells(out, row, encoding);
    return out;
}

/// A zip archive holding one file, stored or deflated, as zip writes it.
std::string Zip(const std::string& content, bool deflated)
{
    // The content is stored as it is unless deflated is set, in which case it is replaced by a raw
    // deflate stream.
    std::string data = content;
    if (deflated) {
        z_stream stream{};
        // Negative window bits make zlib write raw deflate data with no zlib header or checksum,
        // which is the form a zip entry with method 8 holds.
        deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // deflateBound sizes the buffer so that one Z_FINISH call finishes the stream; total_out
        // then trims it to the bytes actually written.
        data.assign(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
        stream.avail_in = static_cast<uInt>(content.size());
        stream.next_out = reinterpret_cast<Bytef*>(data.data());
        stream.avail_out = static_cast<uInt>(data.size());
        deflate(&stream, Z_FINISH);
        data.resize(stream.total_out);
        deflateEnd(&stream);
    }
    // Appends the low `bytes` bytes of value, least significant first; for example 20 in two bytes
    // gives 0x14 0x00.
    auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Only a local file header and the data are written, with no central directory: signature,
    // version 20, flags 0, method (8 deflated, 0 stored), time and date 0, CRC 0, compressed and
    // unpacked sizes, name length, extra length 0, then the name.
    std::string zip = "PK\x03\x04";
    le(zip, 20, 2);
    le(zip, 0, 2);
    le(zip, deflated ? 8 : 0, 2);
    le(zip, 0, 4);
    le(zip, 0, 4);
    le(zip, static_cast<std::uint32_t>(data.size()), 4);
    le(zip, static_cast<std::uint32_t>(content.size()), 4);
    // The name length has to match the four bytes of "f.tf" appended below.
    le(zip, 4, 2);
    le(zip, 0, 2);
    zip += "f.tf";
    return zip + data;
}

TEST(ReadFigletFont, ReadsEveryHeaderField)
{
    // The header fields after the hardblank '#' are height 3, baseline 2, maximum length 12, old
    // layout -1, one comment line, print direction 1 (hence rightToLeft), full layout 16512 and 4
    // code tags.
    const FigletFont font = ReadFigletFont(Font("flf2a# 3 2 12 -1 1 1 16512 4", {"a comment"}));
    EXPECT_EQ(font.Encoding, FigletEncoding::Bytes);
    EXPECT_EQ(font.Hardblank, U'#');
    EXPECT_EQ(font.Height, 3);
    EXPECT_EQ(font.Baseline, 2);
    EXPECT_EQ(font.MaxLength, 12);
    EXPECT_EQ(font.OldLayout, -1);
    EXPECT_EQ(font.CommentLines, 1);
    EXPECT_TRUE(font.rightToLeft());
    EXPECT_EQ(font.FullLayout, 16512);
    EXPECT_EQ(font.CodetagCount, 4);
    // A comment is no glyph, and the file ends before the first glyph.
    EXPECT_TRUE(font.Glyphs.empty());
}

// header is the header line alone, and layout is the value defaultLayout must return for it.
struct LayoutCase {
    const char* name;
    const char* header;
    int layout;
};

class DefaultLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DefaultLayout, FollowsFullLayoutOrElseOldLayout)
{
    // The font has no glyph rows, because defaultLayout depends on the header alone.
    EXPECT_EQ(ReadFigletFont(Font(GetParam().header, {})).defaultLayout(), GetParam().layout);
}

// Old layout -1 is full width (0), 0 is kerning, and 1 to 63 become rules plus the smushing bit,
// for example 15 gives 15 | Smushing. A full layout replaces the old one and keeps only its low
// byte: 24463 & 255 = 143. A full layout of 0 replaces an old 15, and a direction field without a
// full layout leaves the old layout in force.
INSTANTIATE_TEST_SUITE_P(
    Headers, DefaultLayout,
    ::testing::Values(LayoutCase{"OldFullWidth", "flf2a$ 1 1 2 -1 0", 0},
                      LayoutCase{"OldKerning", "flf2a$ 1 1 2 0 0", FigletLayoutBits::Kerning},
                      LayoutCase{"OldRules", "flf2a$ 1 1 2 15 0", 15 | FigletLayoutBits::Smushing},
                      // The hardblank rule alone, given only as an old layout, leaves universal smushing.
                      LayoutCase{"OldHardblankRuleDropped", "flf2a$ 1 1 2 32 0", FigletLayoutBits::Smushing},
                      LayoutCase{"DirectionWithoutFullLayout", "flf2a$ 1 1 2 -1 0 1", 0},
                      LayoutCase{"FullLayoutWins", "flf2a$ 1 1 2 -1 0 0 24463", 24463 & 255},
                      LayoutCase{"FullLayoutZero", "flf2a$ 1 1 2 15 0 0 0", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// message is a fragment that the error text must contain, not the whole text.
struct BadFontCase {
    const char* name;
    std::string bytes;
    const char* message;
};

class ReadFigletFontRefuses : public ::testing::TestWithParam<BadFontCase> {};

TEST_P(ReadFigletFontRefuses, WithClearMessage)
{
    // FAIL is reached only if ReadFigletFont accepts the bytes. An exception of another type
    // escapes the catch, and gtest reports it as a failure.
    try {
        ReadFigletFont(GetParam().bytes);
        FAIL() << "no error";
    } catch (const FigletFontError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Empty input and a first line without the signature are refused alike. Four fields, or a field
// that is not a number, are reported as a missing height, and heights of 10000 or wider than 32
// bits are refused by size. DamagedZip stops 10 bytes into a local header, and ZipOfGarbage cuts a
// deflated entry after 40 bytes and then adds 0xff bytes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ReadFigletFontRefuses,
    ::testing::Values(BadFontCase{"Empty", "", "not a FIGlet font"},
                      BadFontCase{"OurOwnFont", "Marquetrix\r\nfontheight=3\r\n", "not a FIGlet font"},
                      BadFontCase{"SignatureOnly", "flf2a", "ends after its signature"},
                      BadFontCase{"FourFields", "flf2a$ 6 5 16 15\n", "lacks its height"},
                      BadFontCase{"FieldNotANumber", "flf2a$ 6 5 x 15 3\n", "lacks its height"},
                      BadFontCase{"HeightTenThousand", "flf2a$ 10000 5 16 15 0\n", "height of 10000 rows"},
                      // Glyphs of no rows would draw nothing at all.
                      BadFontCase{"HeightZero", Font("flf2a$ 0 0 4 0 0", {"$@", "!!@@"}),
                                  "The FIGlet font's height of 0 rows is 0 or less: it draws no rows."},
                      BadFontCase{"HeightNegative", Font("flf2a$ -3 0 4 0 0", {"$@", "!!@@"}),
                                  "The FIGlet font's height of -3 rows is 0 or less: it draws no rows."},
                      BadFontCase{"HeightBeyond32Bits", "flf2a$ 99999999999 5 16 15 0\n", "height of"},
                      BadFontCase{"DamagedZip", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10), "zip archive"},
                      BadFontCase{"ZipOfGarbage", Zip("flf2a$ 1 1 1 0 0\n", true).substr(0, 40) + "\xff\xff\xff",
                                  "zip archive"}),
    [](const auto& test) { return std::string(test.param.name); });

struct RowCase {
    const char* name;
    const char* line;
    const char32_t* row;
};

class GlyphRowEnds : public ::testing::TestWithParam<RowCase> {};

TEST_P(GlyphRowEnds, LoseBlanksAndTheirRunOfEndMarks)
{
    // With height 1 and a single glyph line, the line is the whole of the space's glyph, and no
    // other glyph exists.
    const FigletFont font = ReadFigletFont(Font("flf2a$ 1 1 9 0 0", {GetParam().line}));
    ASSERT_NE(font.glyph(' '), nullptr);
    EXPECT_EQ(font.glyph(' ')->Rows.front(), GetParam().row);
}

// The end mark is the last character left after trailing blanks, tabs and CRs are stripped, and
// every copy of it in the run at the end is dropped. In "a@#" the mark is '#', so '@' stays, and a
// blank before the mark stays too.
INSTANTIATE_TEST_SUITE_P(Lines, GlyphRowEnds,
                         ::testing::Values(RowCase{"OneMark", "ab@", U"ab"}, RowCase{"TwoMarks", "ab@@", U"ab"},
                                           RowCase{"OtherMark", "a@#", U"a@"},
                                           RowCase{"BlanksAfterMark", "a b@ \t\r", U"a b"},
                                           RowCase{"OnlyMarks", "@@", U""}, RowCase{"Empty", "", U""},
                                           RowCase{"BlankBeforeMark", " $ @", U" $ "},
                                           RowCase{"NulEndsTheLine", "x@\0y@", U"x"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Builds one-row glyphs for the 95 characters from space to '~', each drawn as the character
// twice, then the seven German letters in their required order (codes 196, 214, 220, 228, 246,
// 252, 223 as used below), spelled in ASCII: 102 glyphs in all.
std::vector<std::string> RequiredGlyphs()
{
    std::vector<std::string> lines;
    for (int c = ' '; c <= '~'; ++c)
        lines.push_back(std::string(2, static_cast<char>(c)) + "@@");
    for (const char* german : {"Ae@@", "Oe@@", "Ue@@", "ae@@", "oe@@", "ue@@", "ss@@"})
        lines.emplace_back(german);
    return lines;
}

TEST(ReadFigletFont, ReadsRequiredGermanAndCodeTaggedGlyphs)
{
    std::vector<std::string> lines = RequiredGlyphs();
    // Each code tag line is followed by its glyph row. The tags cover 0x100 = 256 in hexadecimal,
    // 0177 = 127 in octal and -0x2 = -2; the words after a number are ignored, and leading blanks
    // before 300 are skipped.
    for (const char* tagged : {"0x100 hexadecimal", "H@@", "0177 octal", "O@@", "-0x2 negative", "N@@",
                               "-1 cannot be asked for", "M@@", "65 again", "A2@@", "  300", "T@@"})
        lines.emplace_back(tagged);
    const FigletFont font = ReadFigletFont(Font("flf2a$ 1 1 4 0 0", lines));
    EXPECT_EQ(font.glyph('~')->Rows.front(), U"~~");
    EXPECT_EQ(font.glyph(196)->Rows.front(), U"Ae");
    EXPECT_EQ(font.glyph(223)->Rows.front(), U"ss");
    EXPECT_EQ(font.glyph(256)->Rows.front(), U"H");
    EXPECT_EQ(font.glyph(127)->Rows.front(), U"O");
    EXPECT_EQ(font.glyph(-2)->Rows.front(), U"N");
    // The glyph tagged -1 is read, but no lookup by -1 returns it.
    EXPECT_EQ(font.glyph(-1), nullptr);
    EXPECT_EQ(font.glyph('A')->Rows.front(), U"A2") << "the last glyph of a code wins";
    EXPECT_EQ(font.glyph(300)->Rows.front(), U"T");
}

TEST(ReadFigletFont, StopsAtALineThatIsNoCodeTag)
{
    std::vector<std::string> lines = RequiredGlyphs();
    // An empty line where a code tag is due ends the reading, so glyph 200 is kept and 201 and
    // 202, which come after the empty line, are not.
    for (const char* tagged : {"200", "X@@", "", "201", "Y@@", "202", "Z@@"})
        lines.emplace_back(tagged);
    const FigletFont font = ReadFigletFont(Font("flf2a$ 1 1 4 0 0", lines));
    EXPECT_NE(font.glyph(200), nullptr);
    EXPECT_EQ(font.glyph(201), nullptr);
    EXPECT_EQ(font.glyph(202), nullptr);
}

TEST(ReadFigletFont, TruncatedFontKeepsItsCompleteGlyphs)
{
    // Height 2: the space and "!" are whole, '"' has one row of two.
    const FigletFont font = ReadFigletFont("flf2a$ 2 2 4 0 0\n$@\n$@@\n!@\n!@@\n\"@");
    EXPECT_NE(font.glyph(' '), nullptr);
    EXPECT_NE(font.glyph('!'), nullptr);
    // Reading stops at the first glyph with fewer rows than the height, so every character after
    // '"' is absent as well.
    EXPECT_EQ(font.glyph('"'), nullptr);
    EXPECT_EQ(font.glyph('#'), nullptr);
}

struct FontEndCase {
    const char* name;
    std::string bytes;
    /// The file's last line and the first required character without a glyph; 0 for a whole font.
    std::size_t line;
    std::int64_t missing;
};

class FontThatEndsEarly : public ::testing::TestWithParam<FontEndCase> {};

TEST_P(FontThatEndsEarly, TellsItsLastLineAndFirstMissingCharacter)
{
    const FontEndCase& c = GetParam();
    // A line of 0 marks a font that is read whole, for which CutShort stays empty.
    const FigletFont font = ReadFigletFont(c.bytes);
    if (c.line == 0) {
        EXPECT_FALSE(font.CutShort.has_value());
        return;
    }
    ASSERT_TRUE(font.CutShort.has_value());
    EXPECT_EQ(font.CutShort->Line, c.line);
    EXPECT_EQ(font.CutShort->Missing, c.missing);
    EXPECT_EQ(font.glyph(c.missing), nullptr);
    EXPECT_NE(font.glyph(' '), nullptr) << "the glyphs before the end are kept";
}

// Keeps the first count required glyphs; with 33 these are space through '@', so 'A' is the first
// one missing.
std::vector<std::string> FirstGlyphs(std::size_t count)
{
    std::vector<std::string> lines = RequiredGlyphs();
    lines.resize(count);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontThatEndsEarly,
    ::testing::Values(FontEndCase{"Whole", Font("flf2a$ 1 1 4 0 0", RequiredGlyphs()), 0, 0},
                      FontEndCase{"WholeWithoutLastLineEnd", Font("flf2a$ 1 1 4 0 0", RequiredGlyphs()) + "65\nA@", 0,
                                  0},
                      FontEndCase{"EndsBeforeTheGermanLetters", Font("flf2a$ 1 1 4 0 0", FirstGlyphs(95)), 96, 196},
                      FontEndCase{"EndsAmongTheGermanLetters", Font("flf2a$ 1 1 4 0 0", FirstGlyphs(98)), 99, 228},
                      FontEndCase{"EndsAmongTheLetters", Font("flf2a$ 1 1 4 0 0", FirstGlyphs(33)), 34, 'A'},
                      // The comment lines are counted; the last line holds half of the glyph of '"'.
                      FontEndCase{"EndsInsideAGlyph", "flf2a$ 2 2 4 0 2\none\ntwo\n$@\n$@@\n!@\n!@@\n\"@", 8, '"'}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReadFigletFont, ToiletFontCountsCharactersNotBytes)
{
    // The hardblank and the row are multi-byte UTF-8, so the seven bytes before '@' make a row
    // three characters wide.
    const FigletFont font = ReadFigletFont(Font("tlf2a\xe2\x96\x91 1 1 4 0 0", {"\xe2\x96\x88\xe2\x96\x91x@"}));
    EXPECT_EQ(font.Encoding, FigletEncoding::Utf8);
    EXPECT_EQ(font.Hardblank, U'\u2591');
    ASSERT_NE(font.glyph(' '), nullptr);
    EXPECT_EQ(font.glyph(' ')->width(), 3u);
    EXPECT_EQ(font.glyph(' ')->Rows.front(), U"\u2588\u2591x");
}

TEST(ReadFigletFont, BytesThatAreNoUtf8ComeOutUnchanged)
{
    // The count of 8 comes from 0xff, e2 and 96, the space, the valid pair c3 a9, and ed, a0 and
    // 80, each counting as one character.
    const std::string row = "\xff\xe2\x96 \xc3\xa9\xed\xa0\x80";
    const FigletFont font = ReadFigletFont(Font("tlf2a$ 1 1 4 0 0", {row + "@"}));
    const FigletRow& cells = font.glyph(' ')->Rows.front();
    EXPECT_EQ(cells.size(), 8u) << "each stray byte is one character, the valid sequence one";
    // Written back as UTF-8, each stray byte becomes the byte it was read from, so the row comes
    // out byte for byte.
    EXPECT_EQ(Shown(cells, FigletEncoding::Utf8), row);
}

TEST(ReadFigletFont, FigletFontKeepsEveryByteAsACharacter)
{
    // In a flf2a font even a valid UTF-8 pair is two cells, one per byte.
    const FigletFont font = ReadFigletFont(Font("flf2a$ 1 1 4 0 0", {"\xc3\xa9\xff@"}));
    EXPECT_EQ(font.glyph(' ')->Rows.front(), Cells("\xc3\xa9\xff"));
    EXPECT_EQ(Shown(font.glyph(' ')->Rows.front(), FigletEncoding::Bytes), "\xc3\xa9\xff");
}

TEST(ReadFigletFont, UnpacksZipArchives)
{
    const std::string plain = Font("flf2a$ 1 1 4 0 0", RequiredGlyphs());
    for (const bool deflate : {false, true}) {
        // The font is read once from a stored entry and once from a deflated one, and both must
        // give the same 'Q' glyph.
        const FigletFont font = ReadFigletFont(Zip(plain, deflate));
        ASSERT_NE(font.glyph('Q'), nullptr) << deflate;
        EXPECT_EQ(font.glyph('Q')->Rows.front(), U"QQ");
    }
}

TEST(UnpackFirstZipEntry, RefusesArchivesUnpackingBeyondTheLimit)
{
    // 100000 bytes of 'x' pass under the default limit, but a 50000-byte limit refuses them
    // whether the entry is deflated or stored.
    const std::string zip = Zip(std::string(100000, 'x'), true);
    EXPECT_EQ(UnpackFirstZipEntry(zip).size(), 100000u);
    EXPECT_THROW(UnpackFirstZipEntry(zip, 50000), FigletFontError);
    EXPECT_THROW(UnpackFirstZipEntry(Zip(std::string(100000, 'x'), false), 50000), FigletFontError);
}

TEST(LoadFigletFont, ReadsFixtureAndReportsMissingFile)
{
    const FigletFont font = LoadFigletFont(testsupport::DataFile("good/banner/blocks.flf"));
    EXPECT_EQ(font.Height, 3);
    EXPECT_NE(font.glyph('M'), nullptr);
    // A missing file raises IoError, not FigletFontError.
    EXPECT_THROW(LoadFigletFont(testsupport::DataFile("good/banner/no-such-font.flf")), IoError);
}

TEST(LoadFigletFont, FontThatEndsEarlyDrawsWhatItHasAndSaysWhereItEnds)
{
    // The truncated fixture still draws up to '`', and its notice names the path, the line and the
    // first missing character with its U+ code.
    const std::string path = testsupport::DataFile("bad/banner/figlet-truncated.flf");
    const FigletFont font = LoadFigletFont(path);
    ASSERT_TRUE(font.CutShort.has_value());
    EXPECT_NE(font.glyph('`'), nullptr);
    EXPECT_EQ(FigletFontEndNotice(path, *font.CutShort).Text(),
              "The FIGlet font \"" + path +
                  "\" ends at line 132, before its glyph for 'a' (U+0061): the characters from there on draw nothing.");
    EXPECT_EQ(FigletFontEndNotice("x.flf", FigletFontEnd{99, 228}).Text(),
              "The FIGlet font \"x.flf\" ends at line 99, before its glyph for '\u00e4' (U+00E4): the characters from "
              "there on draw nothing.");
}

TEST(LoadFigletFont, NamesTheFileInFrontOfTheReadersMessage)
{
    // Each case overwrites the same file, and the expected text is the quoted path, then ": ",
    // then the reader's whole message.
    const testsupport::TempDir dir;
    struct Case {
        const char* bytes;
        const char* message;
    };
    const Case cases[] = {
        {"flf2a$ 0 0 4 0 0\n$@\n", "The FIGlet font's height of 0 rows is 0 or less: it draws no rows."},
        {"flf2a$ -1 0 4 0 0\n$@\n", "The FIGlet font's height of -1 rows is 0 or less: it draws no rows."},
        {"Marquetrix\n", "This is not a FIGlet font: its first line does not start with flf2a or tlf2a."},
        {"flf2a$ 1\n", "The FIGlet font's header line lacks its height, baseline, maximum length, layout or comment "
                       "count."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = dir.file("font.flf");
        testsupport::WriteBytes(path, c.bytes);
        try {
            LoadFigletFont(path);
            ADD_FAILURE() << "font accepted";
        } catch (const FigletFontError& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + path + "\": " + c.message);
        }
    }
}

// make builds the file, or returns a fixture path, inside dir, which outlives the call to
// LoadFigletFont.
struct RefusedFontFile {
    const char* name;
    /// Makes the file in the folder; gives its path.
    std::string (*make)(const testsupport::TempDir& dir);
    /// What the message says.
    const char* message;
};

class LoadFigletFontRefuses : public ::testing::TestWithParam<RefusedFontFile> {};

// Each of these once hung, ran out of memory or drew nothing without a word.
TEST_P(LoadFigletFontRefuses, WithAMessageNamingTheFault)
{
    const testsupport::TempDir dir;
    const std::string path = GetParam().make(dir);
    // Catches Error rather than FigletFontError and checks that the message contains the expected
    // fragment.
    try {
        LoadFigletFont(path);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFigletFontRefuses,
    ::testing::Values(RefusedFontFile{"NamedPipe",
                                      [](const testsupport::TempDir& dir) {
                                          const std::string path = dir.file("pipe.flf");
                                          // Opening a named pipe for reading waits for a writer,
                                          // so the expected message shows that the loader refuses
                                          // the path by its file type.
                                          EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                          return path;
                                      },
                                      "a named pipe, not a file"},
                      RefusedFontFile{"ZipBomb",
                                      [](const testsupport::TempDir& dir) {
                                          const std::string path = dir.file("bomb.flf");
                                          // One zero byte more than MaxFigletFontSize deflates to
                                          // a small file that unpacks past the limit.
                                          testsupport::WriteBytes(path,
                                                                  Zip(std::string(MaxFigletFontSize + 1, '\0'), true));
                                          return path;
                                      },
                                      "unpacks to more than a font can hold"},
                      RefusedFontFile{"LargerThanAFont",
                                      [](const testsupport::TempDir& dir) {
                                          const std::string path = dir.file("huge.flf");
                                          testsupport::WriteBytes(path, "flf2a$ 1 1 4 0 0\n");
                                          // truncate extends the file with zeros to one byte over
                                          // MaxFigletFontSize without writing them, so the size
                                          // check refuses the file even though its header is
                                          // valid.
                                          EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(MaxFigletFontSize) + 1),
                                                    0);
                                          return path;
                                      },
                                      "too large to read"},
                      RefusedFontFile{"CutBeforeItsFirstGlyph",
                                      [](const testsupport::TempDir&) {
                                          return testsupport::DataFile("bad/banner/figlet-cut-before-first-glyph.flf");
                                      },
                                      "ends before its first glyph"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
