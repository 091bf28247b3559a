/*
 * Tests how a category file is read and rewritten. The file is split into lines; the lines before
 * the first separator line form a preamble, and each separator line starts a picture that runs to
 * the next separator or to the end. ExtractPictureLines returns picture n's lines as raw bytes,
 * CountPictures counts separator lines, and RemovePicture writes the file without one picture
 * through a caller-named temporary file. Table-driven cases fix the rules for CR, LF and CRLF line
 * ends, for a byte 26, and for lines that only resemble a separator. Large generated files are
 * checked against SplitTextLines, and a last group checks how the first line names the file's
 * encoding.
 */
#include "library/CategoryFile.h"

#include "core/Error.h"
#include "library/LibraryTransaction.h"
#include "support/TestSupport.h"
#include "text/LineReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

using marquetrix::ExtractPictureLines;
using Lines = std::vector<std::string>;

namespace {

// Only a line equal to this whole string separates pictures.
const std::string Sep = std::string(marquetrix::PictureSeparator);

// Puts CRLF after every line, the last one included, so crlf({"a"}) is "a\r\n".
std::string crlf(const Lines& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// bytes is the file's content, n is the picture asked for, and lines is what ExtractPictureLines
// must return.
struct ExtractCase {
    const char* name;
    std::string bytes;
    int n;
    Lines lines;
};

// Among the rules: a picture ends at the next separator line or at the end of the file; CR alone,
// LF alone and CRLF each end a line; a separator with a trailing blank, or only its first 33
// characters, is an ordinary picture line; and a byte 26 ends the file, so in CtrlZEndsFile the
// second separator is never read and picture 2 is empty.
const ExtractCase ExtractCases[] = {
    {"NoSeparatorNoPicture", "a\r\nb\r\n", 1, {}},
    {"PreambleIsNoPicture", "head\r\n" + Sep + "\r\nx\r\n", 1, {"x"}},
    {"NumberZeroShowsNothing", "head\r\n" + Sep + "\r\nx\r\n", 0, {}},
    {"NegativeNumberShowsNothing", "head\r\n" + Sep + "\r\nx\r\n", -3, {}},
    {"FirstStopsAtSecondSeparator", Sep + "\r\na\r\nb\r\n" + Sep + "\r\nc\r\n", 1, {"a", "b"}},
    {"LastReadsToEnd", Sep + "\r\na\r\n" + Sep + "\r\nc\r\nd", 2, {"c", "d"}},
    {"BeyondLastIsEmpty", Sep + "\r\na\r\n", 2, {}},
    {"TwoSeparatorsMakeEmptyPicture", Sep + "\r\n" + Sep + "\r\nz\r\n", 1, {}},
    {"SeparatorAsLastLineIsEmptyPicture", Sep + "\r\na\r\n" + Sep + "\r\n", 2, {}},
    {"TrailingEmptyLinesBelong", Sep + "\r\na\r\n\r\n\r\n" + Sep + "\r\n", 1, {"a", "", ""}},
    {"SeparatorWithBlankIsArt", Sep + "\r\n" + Sep + " \r\nq\r\n", 1, {Sep + " ", "q"}},
    {"SeparatorPrefixIsArt", Sep + "\r\n" + Sep.substr(0, 33) + "\r\n", 1, {Sep.substr(0, 33)}},
    {"LfOnlySeparators", Sep + "\na\n" + Sep + "\nb\n", 2, {"b"}},
    {"LoneCrSplitsASeparatorLine",
     Sep + "\r\na\r\n/*****\r*****/**********/**********/\r\nb",
     1,
     {"a", "/*****", "*****/**********/**********/", "b"}},
    {"CrOnlyLineEnds", "head\r" + Sep + "\ra\r\rb\r" + Sep + "\rc\r", 1, {"a", "", "b"}},
    {"CtrlZEndsFile",
     Sep +
         "\r\na\x1a"
         "b\r\n" +
         Sep + "\r\nc\r\n",
     2,
     {}},
    {"BytesStayBytes", Sep + "\r\n\xc8\xcb\xff\r\n", 1, {"\xc8\xcb\xff"}},
};

class ExtractPictureCases : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractPictureCases, YieldsThePicturesLines)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("1.txt");
    testsupport::WriteBytes(path, GetParam().bytes);
    // The file is read from disk, so these cases also exercise the reader's own line splitting.
    EXPECT_EQ(ExtractPictureLines(path, GetParam().n), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(ExtractPicture, ExtractPictureCases, ::testing::ValuesIn(ExtractCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ExtractPicture, FixtureWithMixedLineEnds)
{
    const std::string path = testsupport::DataFile("good/library/mixed-endings.txt");
    // The fixture's pictures 1 and 2 are given here. Picture 3 exists, as the count of 3 shows,
    // but it has no lines.
    EXPECT_EQ(ExtractPictureLines(path, 1), (Lines{"  (o o)", "   \\_/"}));
    EXPECT_EQ(ExtractPictureLines(path, 2), (Lines{"\xd0\xa1\xc3\xa8", " /\\_/\\ ", ""}));
    EXPECT_EQ(ExtractPictureLines(path, 3), Lines{});
    EXPECT_EQ(marquetrix::CountPictures(path), 3);
}

TEST(ExtractPicture, VeryLongLinesAreRead)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("long.txt");
    // Five million bytes on one line. The line must come back whole, not cut at some buffer size.
    const std::string longLine(5'000'000, 'x');
    testsupport::WriteBytes(path, Sep + "\r\n" + longLine + "\r\n" + Sep + "\r\nshort");
    EXPECT_EQ(ExtractPictureLines(path, 1), Lines{longLine});
    EXPECT_EQ(ExtractPictureLines(path, 2), Lines{"short"});
}

TEST(ExtractPicture, RandomBytesNeverFail)
{
    const std::string path = testsupport::DataFile("bad/library/random-bytes.txt");
    // Any bytes give some lines or none, never an exception.
    for (int n = 1; n <= 3; ++n)
        EXPECT_NO_THROW(ExtractPictureLines(path, n));
}

TEST(ExtractPicture, MissingFileIsAnIoError)
{
    testsupport::TempDir dir;
    // A file that cannot be opened is an IoError, not an empty picture.
    EXPECT_THROW(ExtractPictureLines(dir.file("nope.txt"), 1), marquetrix::IoError);
}

// bytes is the file before, n is the picture removed, and after is the exact bytes expected.
struct RemoveCase {
    const char* name;
    std::string bytes;
    int n;
    std::string after;
};

// Removing a picture takes out its separator line and its lines. Removing the last picture leaves
// the file ending with the previous picture's last line end, and removing the only picture leaves
// just the preamble.
const RemoveCase RemoveCases[] = {
    {"MiddlePicture", crlf({"head", Sep, "a", Sep, "b", Sep, "c"}), 2, crlf({"head", Sep, "a", Sep, "c"})},
    {"FirstPictureKeepsPreamble", crlf({"head", Sep, "a", Sep, "b"}), 1, crlf({"head", Sep, "b"})},
    {"LastPictureEndsWithTheOneBefore", crlf({Sep, "a", "a2", Sep, "b"}), 2, crlf({Sep, "a", "a2"})},
    {"OnlyPictureLeavesPreamble", crlf({"head", Sep, "a"}), 1, crlf({"head"})},
    {"EmptyPictureRemovesOneSeparator", crlf({Sep, Sep, "b"}), 1, crlf({Sep, "b"})},
    // Only the picture's bytes go: every other byte and line end stays as it was.
    {"BeyondLastKeepsTheFileByteForByte", "x\ny\r\n" + Sep + "\nz", 5, "x\ny\r\n" + Sep + "\nz"},
    {"OtherLineEndsKept", Sep + "\na\rb\n" + Sep + "\nc", 2, Sep + "\na\rb\n"},
    {"CrOnlyFileKeepsItsPictures", "head\r" + Sep + "\ra\r" + Sep + "\rb\r" + Sep + "\rc", 2,
     "head\r" + Sep + "\ra\r" + Sep + "\rc"},
    {"LastLineWithoutEndKept", crlf({Sep, "a"}) + Sep + "\nb", 1, Sep + "\nb"},
    {"BytesAfterCtrlZKept",
     crlf({Sep, "a", Sep, "b"}) + "\x1a"
                                  "tail",
     1,
     crlf({Sep, "b"}) + "\x1a"
                        "tail"},
    {"EmptyLinesKept", crlf({Sep, "", "a", "", Sep, "b"}), 2, crlf({Sep, "", "a", ""})},
    {"BytesKept", crlf({Sep, "\xc8\xcb", Sep, "\xff"}), 2, crlf({Sep, "\xc8\xcb"})},
};

class RemovePictureCases : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemovePictureCases, RewritesWithoutThePicture)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("1.txt");
    testsupport::WriteBytes(path, GetParam().bytes);
    // The caller names the temporary file, and it must not remain after success.
    marquetrix::RemovePicture(path, GetParam().n, dir.file("tttt.tmp"));
    EXPECT_EQ(testsupport::ReadBytes(path), GetParam().after);
    struct stat info {};
    EXPECT_NE(::stat(dir.file("tttt.tmp").c_str(), &info), 0) << "the temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(RemovePicture, RemovePictureCases, ::testing::ValuesIn(RemoveCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RemovePicture, OverwritesAStaleTemporaryFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("1.txt");
    testsupport::WriteBytes(path, crlf({Sep, "a", Sep, "b"}));
    // The stale temporary file is longer than the result, so none of its 10000 bytes may survive
    // into 1.txt.
    testsupport::WriteBytes(dir.file("tttt.tmp"), std::string(10000, 'z'));
    marquetrix::RemovePicture(path, 1, dir.file("tttt.tmp"));
    EXPECT_EQ(testsupport::ReadBytes(path), crlf({Sep, "b"}));
}

TEST(RemovePicture, FailuresLeaveTheFileIntact)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("1.txt");
    const std::string bytes = crlf({Sep, "a", Sep, "b"});
    testsupport::WriteBytes(path, bytes);

    // The temporary file cannot be created: its folder does not exist.
    EXPECT_THROW(marquetrix::RemovePicture(path, 1, dir.file("missing/tttt.tmp")), marquetrix::IoError);
    // The failure to create the temporary file left the source as it was.
    EXPECT_EQ(testsupport::ReadBytes(path), bytes);

    // The source does not exist: nothing is created.
    EXPECT_THROW(marquetrix::RemovePicture(dir.file("2.txt"), 1, dir.file("tttt.tmp")), marquetrix::IoError);
    struct stat info {};
    // Neither the temporary file nor the missing source is created.
    EXPECT_NE(::stat(dir.file("tttt.tmp").c_str(), &info), 0);
    EXPECT_NE(::stat(dir.file("2.txt").c_str(), &info), 0);
}

TEST(RemovePicture, RenameFailureKeepsTheOriginal)
{
    testsupport::TempDir dir;
    // The category "file" is a non-empty folder: rename cannot replace it.
    const std::string source = dir.file("src.txt");
    testsupport::WriteBytes(source, crlf({Sep, "a"}));
    // blocked is a folder with a file inside, which rename cannot replace with a file.
    testsupport::WriteBytes(dir.file("blocked/inside"), "x");
    // The write and the replace are called one at a time, so that the replace can target blocked.
    // The folder and its file must survive the failed replace.
    marquetrix::WriteWithoutPicture(source, 1, dir.file("tttt.tmp"));
    EXPECT_THROW(marquetrix::ReplaceFile(dir.file("tttt.tmp"), dir.file("blocked")), marquetrix::IoError);
    EXPECT_EQ(testsupport::ReadBytes(dir.file("blocked/inside")), "x");
}

TEST(CountPictures, CountsSeparatorLines)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("1.txt");
    // Of the five lines after head, the one with a trailing blank is no separator, which leaves 3.
    testsupport::WriteBytes(path, crlf({"head", Sep, Sep, "a", Sep + " ", Sep}));
    EXPECT_EQ(marquetrix::CountPictures(path), 3);
}

} // namespace

namespace {

// Large files cross the reader's block boundaries; every way of writing the lines must give the pictures that a
// plain split of the bytes gives.
struct LargeFile {
    // lineEnd is written after every line. loneCarriageReturns adds stray CRs, both inside some
    // separators and at the end of some lines. ctrlZ puts a byte 26 after picture 30000.
    const char* name;
    const char* lineEnd;
    bool loneCarriageReturns;
    bool ctrlZ;
};

class LargeCategoryFiles : public ::testing::TestWithParam<LargeFile> {};

TEST_P(LargeCategoryFiles, AgreeWithAPlainSplit)
{
    const LargeFile& kind = GetParam();
    // A preamble line, then 40000 pictures. The fixed seed makes the generator give the same bytes
    // on every run.
    std::string bytes = "preamble\r\n";
    unsigned seed = 7;
    // A linear congruential step, whose upper bits give a number below limit.
    const auto random = [&seed](unsigned limit) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % limit;
    };
    for (int k = 1; k <= 40000; ++k) {
        std::string separator = Sep;
        // When lone CRs are tested, every 97th separator gets a CR after its fifth character.
        if (kind.loneCarriageReturns && k % 97 == 0)
            separator.insert(5, "\r"); // two lines now, neither a separator
        if (k % 101 == 0)
            separator += " "; // no longer a separator
        bytes += separator + kind.lineEnd;
        // Each picture has zero to three lines, each made of up to 69 copies of one letter. With
        // lone CRs, about one line in ten ends in an extra CR.
        const unsigned lines = random(4);
        for (unsigned l = 0; l < lines; ++l) {
            std::string line(random(70), static_cast<char>('a' + random(26)));
            if (kind.loneCarriageReturns && random(10) == 0)
                line += '\r';
            bytes += line + kind.lineEnd;
        }
        // The byte 26 follows the lines of picture 30000.
        if (k == 30000 && kind.ctrlZ)
            bytes += "\x1a";
    }
    testsupport::TempDir dir;
    const std::string path = dir.file("big.txt");
    testsupport::WriteBytes(path, bytes);

    std::vector<Lines> pictures;
    // Builds the expected pictures: each exact separator line opens one, later lines join it, and
    // lines before the first separator are skipped. SplitTextLines over the same bytes sets the
    // rule for lone CRs and byte 26 that the file reader must match.
    for (const std::string& line : marquetrix::SplitTextLines(bytes)) {
        if (line == Sep)
            pictures.emplace_back();
        else if (!pictures.empty())
            pictures.back().push_back(line);
    }
    // The file must pass 3 MiB, so that reading crosses block boundaries.
    ASSERT_GT(bytes.size(), std::size_t(3) << 20);
    EXPECT_EQ(marquetrix::CountPictures(path), static_cast<int>(pictures.size()));
    // Picture numbers tried: the first two, a third of the way, halfway, the last two, and one
    // beyond the last, which must be empty.
    for (const std::size_t n : {std::size_t(1), std::size_t(2), pictures.size() / 3, pictures.size() / 2,
                                pictures.size() - 1, pictures.size(), pictures.size() + 1}) {
        const Lines expected = n <= pictures.size() ? pictures[n - 1] : Lines{};
        EXPECT_EQ(ExtractPictureLines(path, static_cast<int>(n)), expected) << "picture " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(ExtractPicture, LargeCategoryFiles,
                         ::testing::Values(LargeFile{"CrLf", "\r\n", false, false}, LargeFile{"Lf", "\n", false, false},
                                           LargeFile{"LoneCrs", "\r\n", true, false},
                                           LargeFile{"CrOnly", "\r", false, false},
                                           LargeFile{"CtrlZInTheMiddle", "\r\n", false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// firstLine is the file's first line, and named is the encoding it names, or none.
struct MarkerCase {
    const char* name;
    std::string firstLine;
    std::optional<marquetrix::TextEncoding> named;
};

// The marker is encoding= followed by a known name, with no letter glued on before it. An unknown
// name, or a known one with more characters after it, names nothing.
const MarkerCase MarkerCases[] = {
    {"Utf8", "Marquetrix encoding=UTF-8", marquetrix::TextEncoding::Utf8},
    {"Gb18030AtTheStart", "encoding=GB18030 pictures", marquetrix::TextEncoding::Gb18030},
    {"None", "people", std::nullopt},
    {"GluedToAWord", "xencoding=UTF-8", std::nullopt},
    {"UnknownName", "encoding=latin1", std::nullopt},
    {"LongerName", "encoding=UTF-88", std::nullopt},
};

class EncodingMarkers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(EncodingMarkers, NameTheEncodingInTheFirstLine)
{
    EXPECT_EQ(marquetrix::EncodingMarker(GetParam().firstLine), GetParam().named);
}

INSTANTIATE_TEST_SUITE_P(CategoryFile, EncodingMarkers, ::testing::ValuesIn(MarkerCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ExtractPictureAndEncoding, AFirstLineNamingTheEncodingDecides)
{
    testsupport::TempDir dir;
    // 猫 in GB18030 is valid UTF-8 by chance: without the first line the file would read as UTF-8.
    testsupport::WriteBytes(dir.file("1.txt"), "x encoding=GB18030\r\n" + Sep + "\r\n\xc3\xa8\r\n" + Sep + "\r\nb\r\n");
    Lines shown;
    // Each line of picture 1 reaches the callback, and the call returns the file's encoding.
    const auto encoding =
        marquetrix::ExtractPictureAndEncoding(dir.file("1.txt"), 1, [&](std::string_view l) { shown.emplace_back(l); });
    EXPECT_EQ(encoding, marquetrix::TextEncoding::Gb18030);
    EXPECT_EQ(shown, (Lines{"\xc3\xa8"}));
    // CategoryFileEncoding must find the same marker in the same first line.
    EXPECT_EQ(marquetrix::CategoryFileEncoding(dir.file("1.txt")), marquetrix::TextEncoding::Gb18030);
    // A file that names UTF-8 stays UTF-8 whatever bytes follow: once named, its bytes are no longer looked at.
    testsupport::WriteBytes(dir.file("3.txt"), "encoding=UTF-8\r\n" + Sep + "\r\na\r\n" + Sep + "\r\n\xff\xfe\r\n");
    shown.clear();
    EXPECT_EQ(
        marquetrix::ExtractPictureAndEncoding(dir.file("3.txt"), 1, [&](std::string_view l) { shown.emplace_back(l); }),
        marquetrix::TextEncoding::Utf8);
    EXPECT_EQ(shown, (Lines{"a"}));
    // A file that begins with its first separator still counts it.
    testsupport::WriteBytes(dir.file("2.txt"), Sep + "\r\na\r\n" + Sep + "\r\nb\r\n");
    shown.clear();
    // Here the first line is the separator itself, so picture 2 is "b".
    marquetrix::ExtractPictureAndEncoding(dir.file("2.txt"), 2, [&](std::string_view l) { shown.emplace_back(l); });
    EXPECT_EQ(shown, (Lines{"b"}));
}

} // namespace
