/*
 * Checks how pasted or imported text becomes stored pictures, and how additions, deletions and
 * exports keep each category file and its catalogue in step. The text cases call PictureFromText
 * and PicturesFromText directly and compare their output with the expected lines or error wording.
 * The Additions fixture builds a folder with category 1 holding two pictures and category 2
 * holding one, then opens its Data.mdb. Each change goes through a Catalogue and a LibraryFolder,
 * and expectAgreement then checks the file's picture count, the catalogue positions and that no
 * temporary files are left. Failure tests use hooks, a held lock, size limits or a tiny file
 * system, and then require file and rows to be byte-for-byte unchanged.
 */
#include "library/LibraryEdits.h"

#include "LibraryFixtures.h"
#include "core/Error.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryFolder.h"
#include "text/CodePage.h"
#include "library/LibraryTransaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using libraryfixtures::Positions;
using libraryfixtures::Rows;
using marquetrix::LibraryStep;
using marquetrix::PictureLines;

namespace {

// Uses lstat, so a symbolic link counts as present even when its target is missing; the callers
// only ask whether the name is taken.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Copied into a std::string so the case tables can build inputs with operator+.
const std::string Sep(marquetrix::PictureSeparator);

// --- New text as pictures -----------------------------------------------------------------------------------------

struct TextCase {
    const char* name;
    std::string bytes;
    PictureLines picture;
};

// Each case pairs raw input bytes with the lines expected in storage. Tabs advance to the next
// multiple of eight columns: "a\tb" pads seven spaces to column 8, and "abcdefgh\ti" is already at
// column 8, so it pads eight spaces to column 16. In the two-byte case, the character takes
// columns 0–1, so the tab adds six spaces.
const TextCase TextCases[] = {
    {"TabsToEightColumns", "a\tb\n\tc\nabcdefgh\ti\n", {"a       b", "        c", "abcdefgh        i"}},
    {"TrailingBlankLinesDropped", "x\n\n  \n\t\n", {"x"}},
    {"LeadingAndInnerBlankLinesKept", "\n x\n\ny\n", {"", " x", "", "y"}},
    {"Utf8StoredAsGb18030", "\xe7\xa4\xba\xe7\x88\xb1\r\n", {"\xca\xbe\xb0\xae"}},
    {"Utf8ByteOrderMarkDropped", "\xef\xbb\xbf\xe7\x88\xb1\n", {"\xb0\xae"}},
    {"Gb18030KeptAsItIs", "\xca\xbe\xb0\xae\n", {"\xca\xbe\xb0\xae"}},
    // The column after a Chinese character counts its two bytes, as a fixed-pitch box shows it.
    {"TabAfterChinese", "\xb0\xae\tx\n", {"\xb0\xae      x"}},
    {"LoneCrEndsALineAsLfAndCrLfDo", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
    {"CrOnlyLineEnds", "one\rtwo\r", {"one", "two"}},
    {"ALastEndMarkIsDropped", "x\n\x1a", {"x"}},
    {"AnEncodingNamedInTheFirstLineDecides", "encoding=UTF-8\n\xe7\x8c\xab\n", {"encoding=UTF-8", "\xc3\xa8"}},
};

class NewText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NewText, BecomesAStoredPicture)
{
    // Compares whole line vectors, so an extra trailing empty line or a changed byte fails the
    // case.
    EXPECT_EQ(marquetrix::PictureFromText(GetParam().bytes), GetParam().picture);
}

// The lambda names each instance after its case, so each name must be unique and a valid test
// identifier.
INSTANTIATE_TEST_SUITE_P(PictureFromText, NewText, ::testing::ValuesIn(TextCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* says;
};

// Each case gives the substring the FormatError message must contain. NulBytes passes an explicit
// length of 5; constructed from a plain literal, the string would stop at the NUL and the case
// would test "ab\n"-less input instead.
const RefusedCase RefusedCases[] = {
    {"Empty", "", "empty"},
    {"BlankOnly", " \n\t\n\r\n", "empty"},
    {"NulBytes", std::string("ab\0c\n", 5), "binary"},
    {"SeparatorInside", "a\n" + Sep + "\nb\n", "separator"},
    {"EndMarkInside", "a\nb\x1a\nc\n", "byte 26 (an end-of-file mark) in line 2"},
    {"MixedEncodings", "\xe6\x88\x91\n\xe7\x88\xb1\n\xb0\xae\xff\n", "line 3 is not valid UTF-8"},
    {"StrayBytes", "caf\xe9 au lait\n", "line 1 is not valid GB18030"},
    {"BytesAgainstTheNamedEncoding", "encoding=UTF-8\nok\n\xb0\xae\n",
     "line 3 is not valid UTF-8 as its first line says"},
};

class RefusedText : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedText, SaysWhy)
{
    // FAIL returns from the test body rather than throwing, so reaching it means the text was
    // accepted. Only FormatError is caught; any other exception escapes and gtest reports it as an
    // error.
    try {
        marquetrix::PictureFromText(GetParam().bytes);
        FAIL() << "accepted";
    } catch (const marquetrix::FormatError& error) {
        // Matches a substring rather than the whole message, and prints the full message when the
        // match fails.
        EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(PictureFromText, RefusedText, ::testing::ValuesIn(RefusedCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct ImportCase {
    const char* name;
    std::string bytes;
    std::vector<PictureLines> pictures;
};

// Pieces between separator lines become pictures, and text before the first separator is treated
// as a header and dropped. Blank pieces are skipped, and a separator followed by a space is
// ordinary text. The CRLF case yields two pictures because the piece between its second and third
// separators is blank.
const ImportCase ImportCases[] = {
    {"NoSeparatorIsOnePicture", "a\nb\n", {{"a", "b"}}},
    {"TextBeforeTheFirstSeparatorIsAHeader", "a\n" + Sep + "\nb\n" + Sep + "\nc\n", {{"b"}, {"c"}}},
    {"AnExportedCategoryReadsBack",
     std::string(marquetrix::ExportHeader) + "\n" + Sep + "\n\xe7\x8c\xab\n" + Sep + "\nq\n",
     {{"\xc3\xa8"}, {"q"}}},
    {"LeadingSeparatorAndBlankPiecesSkipped", Sep + "\r\na\r\n" + Sep + "\r\n\r\n" + Sep + "\r\nb\r\n", {{"a"}, {"b"}}},
    {"SeparatorWithBlankIsText", Sep + " \nx\n", {{Sep + " ", "x"}}},
};

class Imports : public ::testing::TestWithParam<ImportCase> {};

TEST_P(Imports, SplitAtSeparatorLines)
{
    EXPECT_EQ(marquetrix::PicturesFromText(GetParam().bytes), GetParam().pictures);
}

INSTANTIATE_TEST_SUITE_P(PicturesFromText, Imports, ::testing::ValuesIn(ImportCases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Additions -----------------------------------------------------------------------------------------------------

class Additions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Category 1 gets pictures "1-1" and "1-2", and category 2 gets "2-1". BuildCatalogue
        // writes Data.mdb before it is opened.
        libraryfixtures::MakeFolder(dir, {{1, 2}, {2, 1}});
        catalogue = std::make_unique<marquetrix::Catalogue>(dir.file("Data.mdb"));
    }

    // Reads each picture back through the category-file API, numbered from 1 up to CountPictures,
    // and records "" for an empty picture.
    std::vector<std::string> firstLines(int group)
    {
        std::vector<std::string> names;
        const std::string file = dir.file(std::to_string(group) + ".txt");
        for (int k = 1; k <= marquetrix::CountPictures(file); ++k) {
            const auto lines = marquetrix::ExtractPictureLines(file, k);
            names.push_back(lines.empty() ? std::string() : lines.front());
        }
        return names;
    }

    // The catalogue count must equal the file's picture count. Its rPosition values for the group
    // must run 1..count with no gaps, in ID order.
    void expectAgreement(int group)
    {
        const int count = catalogue->CountCategory(group);
        EXPECT_EQ(marquetrix::CountPictures(dir.file(std::to_string(group) + ".txt")), count);
        std::vector<int> expected;
        for (int k = 1; k <= count; ++k)
            expected.push_back(k);
        EXPECT_EQ(Positions(dir.file("Data.mdb"), group), expected);
        // These names are the temporary file, the kept original and the change note that a change
        // uses; any that remain mean a change did not finish cleaning up.
        for (const char* left : {"tttt.tmp", "tttt.tmp.old", "tttt.tmp.journal"})
            EXPECT_FALSE(exists(dir.file(left))) << left;
    }

    testsupport::TempDir dir;
    std::unique_ptr<marquetrix::Catalogue> catalogue;
};

TEST_F(Additions, TextAndImportAppendToFileAndCatalogue)
{
    const auto added = marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, "new\n");
    // Category 1 already held two pictures, so the first added one is number 3.
    EXPECT_EQ(added.First, 3);
    EXPECT_EQ(added.Count, 1);
    testsupport::WriteBytes(dir.file("in.txt"), Sep + "\np\n" + Sep + "\nq\n");
    const auto imported =
        marquetrix::ImportPictureFile(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, dir.file("in.txt"));
    // The import file has two non-blank pieces after separators, giving pictures 4 and 5.
    EXPECT_EQ(imported.First, 4);
    EXPECT_EQ(imported.Count, 2);
    EXPECT_EQ(firstLines(1), (std::vector<std::string>{"1-1", "1-2", "new", "p", "q"}));
    expectAgreement(1);
    // Category 2 must keep its single row at position 1.
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 2), (std::vector<int>{1}));
    // The file now names its encoding in a first line of its own; its own header stays as it was.
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")).substr(0, 55),
              "Marquetrix category file encoding=GB18030\r\ncategory 1\r\n");
}

TEST_F(Additions, ToACategoryWithoutFileCreateIt)
{
    // Category 7 has no file in the folder. The new file holds an encoding line, one separator
    // line and the picture, all with CRLF endings.
    marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 7, "seven\n");
    EXPECT_EQ(testsupport::ReadBytes(dir.file("7.txt")),
              "Marquetrix category file encoding=GB18030\r\n" + Sep + "\r\nseven\r\n");
    expectAgreement(7);
}

// Combines the fixture's folder with a LibraryStep parameter, the step at which the hook throws.
class AdditionFailures : public Additions, public ::testing::WithParamInterface<LibraryStep> {};

TEST_P(AdditionFailures, LeaveFileAndCatalogueAsTheyWere)
{
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    const auto rowsBefore = Rows(dir.file("Data.mdb"));
    marquetrix::LibraryHooks hooks;
    // The init-capture copies the parameter into the hook, which throws IoError only when the
    // change reaches that step.
    hooks.beforeStep = [failing = GetParam()](LibraryStep step) {
        if (step == failing)
            throw marquetrix::IoError("injected failure");
    };
    EXPECT_THROW(marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, "new\n", hooks),
                 marquetrix::IoError);
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before);
    EXPECT_EQ(Rows(dir.file("Data.mdb")), rowsBefore);
    expectAgreement(1);
}

// Covers each listed step of a change, from writing the note to the commit; the test requires the
// same rollback after every one.
INSTANTIATE_TEST_SUITE_P(AddPictures, AdditionFailures,
                         ::testing::Values(LibraryStep::Journal, LibraryStep::WriteTemp, LibraryStep::Begin,
                                           LibraryStep::AddPositions, LibraryStep::KeepOriginal,
                                           LibraryStep::ReplaceFile, LibraryStep::Commit));

TEST_F(Additions, ASecondWriterIsToldToTryAgain)
{
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    // The lock is held for the whole test body and released when held is destroyed at the end.
    const marquetrix::LibraryLock held{marquetrix::LibraryFolder(dir.path())};
    try {
        marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, "new\n");
        FAIL() << "added while the library was locked";
    } catch (const marquetrix::LibraryBusy& error) {
        // The message must equal LibraryBusyMessage exactly, not just contain it.
        EXPECT_STREQ(error.what(), marquetrix::LibraryBusyMessage);
    }
    // Deletion is refused by the same lock as addition.
    EXPECT_THROW(marquetrix::DeleteLibraryPicture(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, 1),
                 marquetrix::LibraryBusy);
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before);
    EXPECT_EQ(catalogue->CountCategory(1), 2);
}

TEST_F(Additions, AFileThatWouldPassOneGibIsRefused)
{
    // A sparse file just under the limit: the refusal comes before anything is read or written.
    const std::string file = dir.file("2.txt");
    // truncate extends the file sparsely, so no gigabyte is written. The size is ten bytes under
    // MaxCategoryFileSize, so any addition that would pass the limit is refused.
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(marquetrix::MaxCategoryFileSize) - 10), 0);
    try {
        marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 2, "new\n");
        FAIL() << "accepted";
    } catch (const marquetrix::FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("1 GiB"), std::string::npos) << error.what();
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The file keeps its size, which shows that the refused addition neither appended nor rewrote
    // it.
    EXPECT_EQ(static_cast<std::uint64_t>(info.st_size), marquetrix::MaxCategoryFileSize - 10);
    EXPECT_EQ(catalogue->CountCategory(2), 1);
}

TEST(AddPictures, AFullDiskNamesTheReasonAndChangesNothing)
{
    testsupport::TempDir outer;
    const std::string folder = outer.file("tiny");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // Mounting a 96 KiB tmpfs needs root; without it the test is skipped rather than failed.
    if (::geteuid() != 0 || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=96k") != 0)
        GTEST_SKIP() << "a small file system needs root";
    {
        libraryfixtures::EnsureApplication();
        testsupport::WriteBytes(folder + "/1.txt", libraryfixtures::CategoryBytes(1, 2));
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder));
        const std::string before = testsupport::ReadBytes(folder + "/1.txt");
        const auto rowsBefore = Rows(folder + "/Data.mdb");
        marquetrix::Catalogue catalogue(folder + "/Data.mdb");
        // A 200 KiB picture cannot fit on the 96 KiB file system, so writing the temporary file
        // fails.
        const std::string big(200 * 1024, 'x');
        try {
            marquetrix::AddPictureText(catalogue, marquetrix::LibraryFolder(folder), 1, big + "\n");
            ADD_FAILURE() << "a picture larger than the disk was added";
        } catch (const marquetrix::IoError& error) {
            // The IoError text must carry the system's reason for the failed write.
            EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
        }
        EXPECT_EQ(testsupport::ReadBytes(folder + "/1.txt"), before);
        EXPECT_EQ(Rows(folder + "/Data.mdb"), rowsBefore);
        EXPECT_FALSE(exists(folder + "/tttt.tmp"));
    }
    ::umount(folder.c_str());
}

// --- Export and checked deletion ----------------------------------------------------------------------------------

TEST_F(Additions, ExportWritesUtf8LaidOutAsACategoryFile)
{
    // Category 3 has a header, a first picture ending in an empty line, an empty second picture
    // and "last". The count is 3, because each separator starts a picture even when nothing
    // follows it.
    testsupport::WriteBytes(dir.file("3.txt"),
                            "head\r\n" + Sep + "\r\n\xb0\xae\r\n\r\n" + Sep + "\r\n" + Sep + "\r\nlast\r\n");
    const std::string out = dir.file("out.txt");
    EXPECT_EQ(marquetrix::ExportCategoryFile(marquetrix::LibraryFolder(dir.path()), 3, out), 3);
    // The output replaces the file's own header with ExportHeader, uses LF line ends, and keeps
    // the empty line and the empty picture.
    EXPECT_EQ(testsupport::ReadBytes(out), std::string(marquetrix::ExportHeader) + "\n" + Sep + "\n\xe7\x88\xb1\n\n" +
                                               Sep + "\n" + Sep + "\nlast\n");
    // Exporting only reads the category file, so it still holds three pictures.
    EXPECT_EQ(marquetrix::CountPictures(dir.file("3.txt")), 3);
}

TEST_F(Additions, ExportRefusesEveryFileOfTheLibrary)
{
    // A hard link shares 2.txt's file, so writing through it would change the library even though
    // its name is new.
    ASSERT_EQ(::link(dir.file("2.txt").c_str(), dir.file("hard-link.txt").c_str()), 0);
    // Names that exist are compared with their previous contents. Names that do not exist
    // ("tttt.tmp", "4.txt") must still not exist, or be empty, afterwards.
    for (const char* own : {"1.txt", "2.txt", "Data.mdb", "hard-link.txt", "tttt.tmp", "4.txt"}) {
        const std::string before = exists(dir.file(own)) ? testsupport::ReadBytes(dir.file(own)) : std::string();
        EXPECT_THROW(marquetrix::ExportCategoryFile(marquetrix::LibraryFolder(dir.path()), 1, dir.file(own)),
                     marquetrix::FileRefused)
            << own;
        EXPECT_EQ(exists(dir.file(own)) ? testsupport::ReadBytes(dir.file(own)) : std::string(), before) << own;
    }
    EXPECT_EQ(catalogue->CountCategory(2), 1);
}

TEST_F(Additions, ExportThenImportGivesBackThePictures)
{
    // After this, category 1 holds three pictures, and the added one has a line starting with two
    // spaces.
    marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 1,
                               "\xe7\x8c\xab\n  \xe4\xb8\x80\xe4\xb8\x9a\n");
    const std::string out = dir.file("out.txt");
    marquetrix::ExportCategoryFile(marquetrix::LibraryFolder(dir.path()), 1, out);
    // Category 2 held one picture, so the three imported ones become pictures 2 to 4 and must
    // match pictures 1 to 3 of category 1.
    const auto imported = marquetrix::ImportPictureFile(*catalogue, marquetrix::LibraryFolder(dir.path()), 2, out);
    EXPECT_EQ(imported.Count, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(marquetrix::ExtractPictureLines(dir.file("2.txt"), 1 + k),
                  marquetrix::ExtractPictureLines(dir.file("1.txt"), k))
            << k;
    expectAgreement(2);
}

// Each case gives a category file, the text added to it, and the expected stored bytes of the new
// and the first picture.
struct EncodingCase {
    const char* name;
    std::string file;                 // the category file before the addition
    std::string text;                 // the text added (UTF-8)
    std::string first;                // the new picture's first line as stored
    std::vector<std::string> earlier; // the first picture's lines afterwards, unchanged
};

const EncodingCase EncodingCases[] = {
    // 我爱你 in UTF-8 stays UTF-8, and the new picture joins it in UTF-8.
    {"Utf8FileStaysUtf8",
     Sep + "\r\n\xe6\x88\x91\xe7\x88\xb1\xe4\xbd\xa0\r\n",
     "\xe7\x8c\xab\n",
     "\xe7\x8c\xab",
     {"\xe6\x88\x91\xe7\x88\xb1\xe4\xbd\xa0"}},
    // 猫 in GB18030 (C3 A8) is valid UTF-8 by chance; the file's marker keeps it 猫.
    {"AsciiFileNamesGb18030", Sep + "\r\nascii\r\n", "\xe7\x8c\xab\n", "\xc3\xa8", {"ascii"}},
    {"Gb18030FileStaysGb18030", Sep + "\r\n\xb0\xae\r\n", "\xe7\x8c\xab\n", "\xc3\xa8", {"\xb0\xae"}},
    {"AMarkerDecides", "x encoding=UTF-8\r\n" + Sep + "\r\nascii\r\n", "\xe7\x8c\xab\n", "\xe7\x8c\xab", {"ascii"}},
};

class AdditionEncodings : public Additions, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(AdditionEncodings, NewPicturesAreStoredInTheFilesOwnEncoding)
{
    // The fixture's 1.txt is replaced, so BuildCatalogue must run again; reopenIfReplaced makes
    // the open catalogue see the rebuilt Data.mdb.
    testsupport::WriteBytes(dir.file("1.txt"), GetParam().file);
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path()));
    catalogue->reopenIfReplaced();
    marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, GetParam().text);
    const std::string file = dir.file("1.txt");
    EXPECT_EQ(marquetrix::ExtractPictureLines(file, 2), (std::vector<std::string>{GetParam().first}));
    EXPECT_EQ(marquetrix::ExtractPictureLines(file, 1), GetParam().earlier);
    std::vector<std::string> shown;
    // The line callback ignores the lines, because only the encoding the file was read with is
    // needed.
    const auto encoding = marquetrix::ExtractPictureAndEncoding(file, 2, [&](std::string_view) {});
    // Decoding the stored bytes with that encoding must give back the UTF-8 text that was added.
    EXPECT_EQ(marquetrix::DecodeText(GetParam().first, encoding), QString::fromUtf8("\xe7\x8c\xab"));
    expectAgreement(1);
}

INSTANTIATE_TEST_SUITE_P(AddPictures, AdditionEncodings, ::testing::ValuesIn(EncodingCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Additions, AFileCutByAnEndMarkIsNeverShortened)
{
    // Appends a byte 26 and another picture after it, so a reader that stops at the mark sees only
    // the first two pictures.
    const std::string cut = testsupport::ReadBytes(dir.file("1.txt")) + "\x1a" + Sep + "\r\nhidden\r\n";
    testsupport::WriteBytes(dir.file("1.txt"), cut);
    // The addition is refused, so rewriting the file cannot drop the picture after the mark.
    EXPECT_THROW(marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, "new\n"),
                 marquetrix::FormatError);
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), cut);
    EXPECT_EQ(catalogue->CountCategory(1), 2);
}

// A change rewrites only what it must: the pictures it does not touch keep every byte, their line ends too.
TEST_F(Additions, ChangesKeepTheBytesOfEveryOtherPicture)
{
    // Three pictures with CR, LF and CRLF line ends and no final line end. Picture 1 is "a", an
    // empty line and "b"; picture 2 is "c"; picture 3 is "d".
    const std::string original = "mixed encoding=GB18030\r" + Sep + "\ra\r\rb\r" + Sep + "\nc\r\n" + Sep + "\r\nd";
    testsupport::WriteBytes(dir.file("3.txt"), original);
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path()));
    catalogue->reopenIfReplaced();
    EXPECT_EQ(catalogue->CountCategory(3), 3);
    marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 3, "new\n");
    // The file lacked a final line end, so the addition first appends CRLF, then a separator line
    // and "new".
    EXPECT_EQ(testsupport::ReadBytes(dir.file("3.txt")), original + "\r\n" + Sep + "\r\nnew\r\n");
    marquetrix::DeleteLibraryPicture(*catalogue, marquetrix::LibraryFolder(dir.path()), 3, 2);
    // Deleting picture 2 removes exactly the separator line and the line of "c"; every other byte
    // stays, including picture 1's lone CRs.
    EXPECT_EQ(testsupport::ReadBytes(dir.file("3.txt")),
              "mixed encoding=GB18030\r" + Sep + "\ra\r\rb\r" + Sep + "\r\nd\r\n" + Sep + "\r\nnew\r\n");
    expectAgreement(3);
}

// Pictures numbered from a catalogue that counts another number than the file holds would not be the file's.
TEST_F(Additions, AStaleCatalogueIsNotAddedTo)
{
    // The file now holds four pictures while the catalogue counts two, so numbering from the
    // catalogue would point at the wrong pictures.
    testsupport::WriteBytes(dir.file("1.txt"), libraryfixtures::CategoryBytes(1, 4));
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    try {
        marquetrix::AddPictureText(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, "new\n");
        ADD_FAILURE() << "added to a stale catalogue";
    } catch (const marquetrix::FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("rebuild the catalogue"), std::string::npos) << error.what();
    }
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before);
}

struct LyingCase {
    const char* name;
    const char* fixture;
    const char* encoding;
};

const LyingCase LyingCases[] = {
    {"Gb18030MarkedUtf8", "bad/library/gb18030-bytes-marked-utf8.txt", "UTF-8"},
    {"Utf8MarkedGb18030", "bad/library/utf8-bytes-marked-gb18030.txt", "GB18030"},
};

class LyingFiles : public ::testing::TestWithParam<LyingCase> {};

// Bytes that break the encoding the first line names are refused by export and by every change, naming file and line.
TEST_P(LyingFiles, AreRefusedNamingTheLine)
{
    testsupport::TempDir dir;
    // The file is written before MakeFolder so that the catalogue it builds includes category 1;
    // the empty map adds no files of its own.
    testsupport::WriteBytes(dir.file("1.txt"), testsupport::ReadBytes(testsupport::DataFile(GetParam().fixture)));
    libraryfixtures::MakeFolder(dir, {});
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    const std::string expected =
        "\"" + dir.file("1.txt") + "\": line 5 is not valid " + GetParam().encoding + ", the encoding its first line";
    std::string written;
    // Export, addition and deletion each must fail with the same file-and-line message.
    const std::vector<std::function<void()>> attempts = {
        [&] { marquetrix::ExportCategory(dir.file("1.txt"), [&](std::string_view t) { written += t; }); },
        [&] { marquetrix::AddPictureText(catalogue, marquetrix::LibraryFolder(dir.path()), 1, "new\n"); },
        [&] { marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, 1); },
    };
    for (const auto& attempt : attempts) {
        try {
            attempt();
            ADD_FAILURE() << "not refused";
        } catch (const marquetrix::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
    // The export callback must not have been called, so nothing from the file was passed on before
    // the refusal.
    EXPECT_EQ(written, "");
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before);
}

INSTANTIATE_TEST_SUITE_P(CategoryFile, LyingFiles, ::testing::ValuesIn(LyingCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ExportCategory, WarnsOfAByte26ThatCutsTheFileShort)
{
    const std::string file = testsupport::DataFile("bad/library/end-mark-in-category.txt");
    std::vector<std::string> warnings;
    std::string written;
    // ExportCategory returns 1, the number of pictures exported, and reports the mark through the
    // warning callback instead of throwing.
    EXPECT_EQ(marquetrix::ExportCategory(
                  file, [&](std::string_view t) { written += t; },
                  [&](const std::string& warning) { warnings.push_back(warning); }),
              1);
    EXPECT_EQ(warnings, (std::vector<std::string>{marquetrix::EndMarkWarning(file, 4)}));
    EXPECT_EQ(written, std::string(marquetrix::ExportHeader) + "\n" + Sep + "\nA\n");
}

TEST(LibraryFolder, TheNamesSqliteUsesBesideTheCatalogueAreTheLibrarys)
{
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.file("1.txt"), Sep + "\r\n");
    const marquetrix::LibraryFolder folder(dir.path());
    // holds must be true for the catalogue's SQLite side files, Data.mdb.new and tttt.tmp, and
    // false for 5.txt.
    for (const char* name : {"Data.mdb-journal", "Data.mdb-wal", "Data.mdb-shm", "Data.mdb.new", "tttt.tmp", "5.txt"})
        EXPECT_EQ(folder.holds(dir.file(name)), std::string(name) != "5.txt") << name;
}

TEST(ReadTextInput, StopsAtTheFirstNulByte)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Five text bytes followed by 1000 NULs.
    const std::string bytes = std::string("text\n") + std::string(1000, '\0');
    // The pipe buffer on Linux holds these 1005 bytes, so the write completes before anything
    // reads.
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The writer stays open: a reader that went on to the end would wait for ever.
    try {
        marquetrix::ReadTextInput(fds[0], "the standard input");
        ADD_FAILURE() << "binary input read as text";
    } catch (const marquetrix::FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("binary"), std::string::npos) << error.what();
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(Additions, CheckedDeletionRefusesMissingPicturesByteForByte)
{
    testsupport::WriteBytes(dir.file("1.txt"), "lf only\n" + Sep + "\na\n" + Sep + "\nb\n");
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    // Category 1 now holds two pictures, so 3 and 99 are past the end; each refusal must leave the
    // file byte-for-byte unchanged.
    for (const std::int32_t n : {3, 99}) {
        EXPECT_THROW(marquetrix::DeleteLibraryPicture(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, n),
                     marquetrix::FormatError)
            << n;
        EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before) << n;
    }
    // Category 4 has neither a file nor rows, so deleting its picture 1 is refused as well.
    EXPECT_THROW(marquetrix::DeleteLibraryPicture(*catalogue, marquetrix::LibraryFolder(dir.path()), 4, 1),
                 marquetrix::FormatError);
    EXPECT_EQ(catalogue->CountCategory(1), 2);
    // A valid deletion still works afterwards, with file and catalogue in step.
    marquetrix::DeleteLibraryPicture(*catalogue, marquetrix::LibraryFolder(dir.path()), 1, 2);
    expectAgreement(1);
}

TEST(ChooseLibraryFolder, AWritableProgramFolderIsTheLibrary)
{
    testsupport::TempDir program;
    testsupport::TempDir user;
    testsupport::WriteBytes(program.file("Data/1.txt"), "x");
    // The program folder is writable here and already holds a library, so its Data folder is
    // chosen and nothing is created under the user folder.
    EXPECT_EQ(marquetrix::ChooseLibraryFolder(program.path(), user.path()), program.file("Data"));
    EXPECT_FALSE(exists(user.file("Data")));
}

TEST(ChooseLibraryFolder, ALibraryAtTheOldPlaceMovesToTheUserFolder)
{
    // Root can write even a 0555 folder, so the read-only program folder would not be skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every folder, so the program folder would be the library";
    testsupport::TempDir program;
    testsupport::TempDir data;
    testsupport::WriteBytes(program.file("Data/1.txt"), "shipped");
    // Makes the program's Data folder read-only, so it cannot be the library; the mode is restored
    // before the checks so the temporary folder can be removed.
    ASSERT_EQ(::chmod(program.file("Data").c_str(), 0555), 0);
    testsupport::WriteBytes(data.file("Marquetrix/Data/1.txt"), "mine");
    const std::string chosen =
        marquetrix::ChooseLibraryFolder(program.path(), data.file("marquetrix"), data.file("Marquetrix"));
    ::chmod(program.file("Data").c_str(), 0755);
    // The library found in the capitalised old folder is moved to the lower-case new one, keeping
    // its contents, and the old Data folder is gone.
    EXPECT_EQ(chosen, data.file("marquetrix/Data"));
    EXPECT_EQ(testsupport::ReadBytes(data.file("marquetrix/Data/1.txt")), "mine");
    EXPECT_FALSE(exists(data.file("Marquetrix/Data")));
}

TEST(UserDataFolder, IsLowerCaseUnderTheDataHome)
{
    // An absolute data home gets "marquetrix" appended. An empty one falls back to home plus
    // ".local/share", and a relative one with no home gives "".
    EXPECT_EQ(marquetrix::UserDataFolderFor("/x/data", "/home/u"), "/x/data/marquetrix");
    EXPECT_EQ(marquetrix::UserDataFolderFor("", "/home/u"), "/home/u/.local/share/marquetrix");
    EXPECT_EQ(marquetrix::UserDataFolderFor("relative", ""), "");
    EXPECT_EQ(marquetrix::OldUserDataFolderFor("", "/home/u"), "/home/u/.local/share/Marquetrix");
}

} // namespace
