/*
 * Tests DeleteLibraryPicture, which removes picture n of a category both from its category file
 * and from the catalogue's positions. Successful runs must leave the file and the catalogue
 * agreeing. A failure at any listed DeletionStep, injected through DeletionHooks, must leave both
 * as they were and the open Catalogue still usable, and real file-system failures must do the
 * same. Numbers that name no picture, and files cut by a byte 26, are refused with FormatError and
 * nothing changes. The last tests check that a symbolic link and the file's permission bits
 * survive the rewrite.
 */
#include "library/LibraryTransaction.h"

#include "LibraryFixtures.h"
#include "core/Error.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using libraryfixtures::Positions;
using libraryfixtures::Rows;
using marquetrix::DeletionStep;

namespace {

// True when stat succeeds. stat follows symbolic links, so a dangling link counts as absent.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The first line of every picture of a category file, "G-k" for the fixture's pictures.
std::vector<std::string> pictureNames(const std::string& path, int count)
{
    // An empty picture gives an empty string, so count pictures always give count names.
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) {
        const auto lines = marquetrix::ExtractPictureLines(path, k);
        names.push_back(lines.empty() ? std::string() : lines.front());
    }
    return names;
}

// n is the picture deleted from category 1's four, and names are the first lines of the three
// pictures left.
struct Removal {
    int n;
    std::vector<std::string> names;
};

class DeletePictureRemovals : public ::testing::TestWithParam<Removal> {};

TEST_P(DeletePictureRemovals, FileAndCatalogueAgree)
{
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 4}, {2, 2}});
    const std::string otherBefore = testsupport::ReadBytes(dir.file("2.txt"));
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    int between = 0;
    marquetrix::DeletionHooks hooks;
    // Counts each call of the betweenStatements hook. One deletion must make exactly one call.
    hooks.betweenStatements = [&between] { ++between; };

    marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, GetParam().n, hooks);

    // Everything is checked against the catalogue's own count: the file's pictures, their names,
    // and positions 1 to count.
    const int count = catalogue.CountCategory(1);
    EXPECT_EQ(pictureNames(dir.file("1.txt"), count), GetParam().names);
    EXPECT_EQ(marquetrix::CountPictures(dir.file("1.txt")), count);
    std::vector<int> expected;
    for (int k = 1; k <= count; ++k)
        expected.push_back(k);
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), expected);
    // Category 2 is untouched in both the catalogue and its file.
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(testsupport::ReadBytes(dir.file("2.txt")), otherBefore);
    EXPECT_EQ(between, 1);
    // Neither tttt.tmp nor tttt.tmp.old may remain.
    EXPECT_FALSE(exists(dir.file("tttt.tmp")));
    EXPECT_FALSE(exists(dir.file("tttt.tmp.old")));
    // The preamble line before picture 1 survives.
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")).substr(0, 12), "category 1\r\n");
}

INSTANTIATE_TEST_SUITE_P(DeletePicture, DeletePictureRemovals,
                         ::testing::Values(Removal{1, {"1-2", "1-3", "1-4"}}, Removal{2, {"1-1", "1-3", "1-4"}},
                                           Removal{4, {"1-1", "1-2", "1-3"}}));

class DeletePictureFailures : public ::testing::TestWithParam<DeletionStep> {};

TEST_P(DeletePictureFailures, LeaveFileAndCatalogueAsTheyWere)
{
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 4}});
    // Snapshots of the file's bytes and of every catalogue row, compared after the failure.
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    const auto rowsBefore = Rows(dir.file("Data.mdb"));
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    marquetrix::DeletionHooks hooks;
    const DeletionStep failing = GetParam();
    // Throws IoError when the deletion reaches the step under test and lets every other step pass.
    hooks.beforeStep = [failing](DeletionStep step) {
        if (step == failing)
            throw marquetrix::IoError("injected failure");
    };

    EXPECT_THROW(marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, 2, hooks),
                 marquetrix::IoError);

    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before);
    EXPECT_EQ(Rows(dir.file("Data.mdb")), rowsBefore);
    // The open catalogue itself, and not just a fresh read of the file, must still see four
    // pictures.
    EXPECT_EQ(catalogue.CountCategory(1), 4) << "the open connection still sees a change";
    EXPECT_FALSE(exists(dir.file("tttt.tmp")));
    EXPECT_FALSE(exists(dir.file("tttt.tmp.old")));

    // The catalogue is usable again: a deletion afterwards works.
    marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, 2);
    EXPECT_EQ(pictureNames(dir.file("1.txt"), 3), (std::vector<std::string>{"1-1", "1-3", "1-4"}));
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2, 3}));
}

// One run for each DeletionStep value listed.
INSTANTIATE_TEST_SUITE_P(DeletePicture, DeletePictureFailures,
                         ::testing::Values(DeletionStep::WriteTemp, DeletionStep::Begin, DeletionStep::DeletePosition,
                                           DeletionStep::ShiftPositions, DeletionStep::KeepOriginal,
                                           DeletionStep::ReplaceFile, DeletionStep::Commit));

TEST(DeletePicture, RealFailuresLeaveBothAsTheyWere)
{
    libraryfixtures::EnsureApplication();
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 3}, {2, 1}});
    // 2.txt is removed while the catalogue still holds its row.
    ASSERT_EQ(::unlink(dir.file("2.txt").c_str()), 0);
    const auto rowsBefore = Rows(dir.file("Data.mdb"));
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));

    // The category file is missing.
    EXPECT_THROW(marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 2, 1),
                 marquetrix::IoError);
    // The temporary file cannot be created (a folder has its name).
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    // A folder named tttt.tmp makes the temporary file impossible to create. The rmdir succeeding
    // afterwards shows the folder was left empty.
    ASSERT_EQ(::mkdir(dir.file("tttt.tmp").c_str(), 0755), 0);
    EXPECT_THROW(marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, 1),
                 marquetrix::IoError);
    ASSERT_EQ(::rmdir(dir.file("tttt.tmp").c_str()), 0);
    // Neither failed attempt changed 1.txt or any row.
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before);
    EXPECT_EQ(Rows(dir.file("Data.mdb")), rowsBefore);
}

struct RefusedNumber {
    const char* name;
    int n;
};

class DeletePictureRefusals : public ::testing::TestWithParam<RefusedNumber> {};

TEST_P(DeletePictureRefusals, ChangeNothing)
{
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 2}});
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    const std::string before = testsupport::ReadBytes(dir.file("1.txt"));
    try {
        // With two pictures, the numbers 0, 3 and 65537 name none.
        marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, GetParam().n);
        FAIL() << "deleted picture " << GetParam().n;
    } catch (const marquetrix::FormatError& error) {
        // The message must name the refused number.
        EXPECT_NE(std::string(error.what()).find("there is no picture " + std::to_string(GetParam().n)),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(testsupport::ReadBytes(dir.file("1.txt")), before);
    EXPECT_EQ(catalogue.CountCategory(1), 2);
}

// Picture 0 would drop the lines before the first picture; 65537 cut to 16 bits would be 1.
INSTANTIATE_TEST_SUITE_P(DeletePicture, DeletePictureRefusals,
                         ::testing::Values(RefusedNumber{"Zero", 0}, RefusedNumber{"BeyondTheLast", 3},
                                           RefusedNumber{"Above65535NotCutToSixteenBits", 65537}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DeletePicture, TheSecondOfTwoDeletionsOfTheLastPictureIsRefused)
{
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    // Two windows opened on the same library, each counting 3 pictures before either deletes.
    marquetrix::Catalogue first(dir.file("Data.mdb"));
    // Both catalogues count before either deletes, so second's count of 3 is out of date once
    // first deletes picture 3. The refusal shows the number is checked against the library as it
    // now is.
    marquetrix::Catalogue second(dir.file("Data.mdb"));
    ASSERT_EQ(second.CountCategory(1), 3);
    marquetrix::DeleteLibraryPicture(first, marquetrix::LibraryFolder(dir.path()), 1, 3);
    EXPECT_THROW(marquetrix::DeleteLibraryPicture(second, marquetrix::LibraryFolder(dir.path()), 1, 3),
                 marquetrix::FormatError);
    EXPECT_EQ(pictureNames(dir.file("1.txt"), 2), (std::vector<std::string>{"1-1", "1-2"}));
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2}));
}

TEST(DeletePicture, ACategoryFileCutByAnEndMarkIsRefusedWhole)
{
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    const std::string file = dir.file("1.txt");
    const std::string bytes = testsupport::ReadBytes(file);
    // A byte 26 is spliced in at the middle of the file, and the whole deletion must be refused
    // before the file is touched.
    const std::string cut = bytes.substr(0, bytes.size() / 2) + "\x1a" + bytes.substr(bytes.size() / 2);
    testsupport::WriteBytes(file, cut);
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    try {
        marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, 1);
        FAIL() << "a file cut by a byte 26 was rewritten";
    } catch (const marquetrix::FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("byte 26"), std::string::npos) << error.what();
    }
    EXPECT_EQ(testsupport::ReadBytes(file), cut);
    EXPECT_EQ(catalogue.CountCategory(1), 3);
    // No tttt.tmp.journal may be left either.
    EXPECT_FALSE(exists(dir.file("tttt.tmp.journal")));
}

TEST(DeletePicture, ASymbolicLinkKeepsPointingAtTheChangedFile)
{
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    // 1.txt becomes a relative symbolic link to people.txt.
    ASSERT_EQ(::rename(dir.file("1.txt").c_str(), dir.file("people.txt").c_str()), 0);
    ASSERT_EQ(::symlink("people.txt", dir.file("1.txt").c_str()), 0);
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, 2);
    struct stat info {};
    // lstat looks at the link itself, which must still be a link, while its target loses picture
    // 2.
    ASSERT_EQ(::lstat(dir.file("1.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(pictureNames(dir.file("people.txt"), 2), (std::vector<std::string>{"1-1", "1-3"}));
}

} // namespace

namespace {

class DeletionKeepsMode : public ::testing::TestWithParam<mode_t> {};

TEST_P(DeletionKeepsMode, OfTheCategoryFile)
{
    testsupport::TempDir dir;
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    // The modes include read-only 0444, and each must stay on 1.txt after the rewrite.
    ASSERT_EQ(::chmod(dir.file("1.txt").c_str(), GetParam()), 0);
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    marquetrix::DeleteLibraryPicture(catalogue, marquetrix::LibraryFolder(dir.path()), 1, 2);
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("1.txt").c_str(), &info), 0);
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits of st_mode and drops the
    // file type.
    EXPECT_EQ(info.st_mode & 07777, GetParam());
    EXPECT_EQ(catalogue.CountCategory(1), 2);
}

INSTANTIATE_TEST_SUITE_P(DeletePicture, DeletionKeepsMode, ::testing::Values(0444, 0640, 0600, 0664));

} // namespace
