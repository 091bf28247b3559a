/*
 * Tests the catalogue Data.mdb of a library folder. BuildCatalogue reads the numbered category
 * files such as 1.txt and writes one row per picture, and Catalogue opens the file to count,
 * delete and shift positions. Most tests build a folder with libraryfixtures::MakeFolder, which
 * also leaves a Data.mdb there, act through the marquetrix calls, and then read the database back
 * with the fixtures' Rows and Positions. A rebuild that fails, or that meets a lock or another
 * connection's open write, must leave the old catalogue byte for byte as it was. Connections
 * opened here directly through QSqlDatabase are closed and removed by name before anything else
 * reads the file.
 */
#include "library/Catalogue.h"
#include "library/LibraryTransaction.h"

#include "LibraryFixtures.h"
#include "core/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using libraryfixtures::Positions;
using libraryfixtures::Row;
using libraryfixtures::Rows;
using marquetrix::Catalogue;

namespace {

// Each test gets a fresh temporary folder, used as the library folder, and the fixtures'
// application setup runs before any catalogue is opened.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { libraryfixtures::EnsureApplication(); }
    testsupport::TempDir dir;
};

TEST_F(CatalogueTest, BuilderWritesOneRowPerPictureInCategoryOrder)
{
    // Files written out of order; the catalogue goes 1, 2, 3, 4, 6, 7, 8 and skips the missing ones.
    libraryfixtures::MakeFolder(dir, {{8, 1}, {3, 2}, {1, 2}, {6, 0}});
    // Worked through: category 1 has two pictures and gives rows 1 and 2, category 3 gives rows 3
    // and 4, category 6 has none and gives no row, and category 8 gives row 5. The first field
    // runs 1 to 5 across categories, and the last is the position within a category.
    const std::vector<Row> expected = {{1, "1", 1}, {2, "1", 2}, {3, "3", 1}, {4, "3", 2}, {5, "8", 1}};
    EXPECT_EQ(Rows(dir.file("Data.mdb")), expected);
}

TEST_F(CatalogueTest, BuilderReplacesAnOldCatalogue)
{
    // The folder starts with four pictures in 1.txt and a catalogue for them. 1.txt is then
    // rewritten with two, so the rebuild must drop positions 3 and 4.
    libraryfixtures::MakeFolder(dir, {{1, 4}});
    testsupport::WriteBytes(dir.file("1.txt"), libraryfixtures::CategoryBytes(1, 2));
    EXPECT_EQ(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path())), 2);
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2}));
    // The rebuild's working file Data.mdb.new must be gone once it returns.
    struct stat info {};
    EXPECT_NE(::stat(dir.file("Data.mdb.new").c_str(), &info), 0);
}

TEST_F(CatalogueTest, BuilderErrorsKeepTheOldCatalogue)
{
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    // Snapshot to prove that the failed rebuild leaves every byte of the catalogue unchanged.
    const std::string before = testsupport::ReadBytes(dir.file("Data.mdb"));
    // A category "file" that exists but cannot be read as a file.
    testsupport::WriteBytes(dir.file("2.txt/inside"), "x");
    // 2.txt is a folder here, so reading it fails with IoError. A library folder that does not
    // exist fails the same way.
    EXPECT_THROW(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path())), marquetrix::IoError);
    EXPECT_EQ(testsupport::ReadBytes(dir.file("Data.mdb")), before);
    EXPECT_THROW(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.file("no-such-folder"))),
                 marquetrix::IoError);
}

TEST_F(CatalogueTest, BuilderWaitsForTheLibrarysLock)
{
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    const std::string before = testsupport::ReadBytes(dir.file("Data.mdb"));
    {
        // The library's own lock is held for this block, so the rebuild throws LibraryBusy instead
        // of writing. The lock ends with the block, and the same rebuild then succeeds.
        const marquetrix::LibraryLock held{marquetrix::LibraryFolder(dir.path())};
        EXPECT_THROW(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path())), marquetrix::LibraryBusy);
    }
    EXPECT_EQ(testsupport::ReadBytes(dir.file("Data.mdb")), before);
    EXPECT_EQ(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path())), 3);
}

// Another program's write transaction (its journal hot on disk) is waited for and then refused, never replaced by a
// new file that the journal would be rolled back into.
TEST_F(CatalogueTest, TheRebuildIsRefusedWhileAnotherConnectionWritesTheCatalogue)
{
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    {
        // A second connection named "holder" takes the write lock with BEGIN IMMEDIATE and deletes
        // every row. This leaves the journal of an uncommitted change on disk.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(QString::fromStdString(dir.file("Data.mdb")));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM ASCII")));
        // 1.txt now holds five pictures, so a rebuild that went through would show in the counts.
        testsupport::WriteBytes(dir.file("1.txt"), libraryfixtures::CategoryBytes(1, 5));
        try {
            marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path()));
            ADD_FAILURE() << "rebuilt under another program's transaction";
        } catch (const marquetrix::LibraryBusy& error) {
            // The error must name the catalogue's path.
            EXPECT_NE(std::string(error.what()).find(dir.file("Data.mdb")), std::string::npos) << error.what();
        }
        // Rolling back restores the three rows. The connection is closed, and its QSqlDatabase
        // leaves scope before removeDatabase, which Qt needs for a named connection.
        ASSERT_TRUE(query.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // The three positions show that nothing of the refused rebuild reached the file. The rebuild
    // now goes through and counts five.
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path())), 5);
}

TEST_F(CatalogueTest, TheRebuildChangesTheCatalogueInPlace)
{
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    struct stat before {};
    ASSERT_EQ(::stat(dir.file("Data.mdb").c_str(), &before), 0);
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path()));
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("Data.mdb").c_str(), &after), 0);
    // The same inode before and after shows that the rebuild rewrote Data.mdb itself rather than
    // putting another file in its place.
    EXPECT_EQ(before.st_ino, after.st_ino);
    // A file that is no database at all is what the rebuild repairs.
    testsupport::WriteBytes(dir.file("Data.mdb"),
                            testsupport::ReadBytes(testsupport::DataFile("bad/library/not-a-database.mdb")));
    // Even over bytes that are no database the rebuild succeeds, and the positions can be read
    // again.
    EXPECT_EQ(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path())), 3);
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2, 3}));
}

TEST_F(CatalogueTest, LeftoversOfKilledProgramsAreRemoved)
{
    libraryfixtures::MakeFolder(dir, {{1, 2}});
    // An empty journal and a Data.mdb.new are what a killed program leaves. Both count as
    // leftovers, and both are removed.
    testsupport::WriteBytes(dir.file("Data.mdb-journal"), "");
    testsupport::WriteBytes(dir.file("Data.mdb.new"), "partial");
    EXPECT_TRUE(marquetrix::LibraryHasLeftovers(marquetrix::LibraryFolder(dir.path())));
    marquetrix::RemoveLibraryLeftovers(marquetrix::LibraryFolder(dir.path()));
    struct stat info {};
    EXPECT_NE(::stat(dir.file("Data.mdb-journal").c_str(), &info), 0);
    EXPECT_NE(::stat(dir.file("Data.mdb.new").c_str(), &info), 0);
    // A journal with content belongs to a change SQLite itself undoes: it stays for SQLite.
    testsupport::WriteBytes(dir.file("Data.mdb-journal"), "x");
    // With content, the journal is no longer a leftover, and the catalogue still reads as before.
    EXPECT_FALSE(marquetrix::LibraryHasLeftovers(marquetrix::LibraryFolder(dir.path())));
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2}));
}

TEST_F(CatalogueTest, AnOpenCatalogueFollowsARebuild)
{
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    // Opened before the rebuild, so reopenIfReplaced must make it see the rebuilt file's five
    // rows.
    marquetrix::Catalogue catalogue(dir.file("Data.mdb"));
    testsupport::WriteBytes(dir.file("1.txt"), libraryfixtures::CategoryBytes(1, 5));
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path()));
    catalogue.reopenIfReplaced();
    EXPECT_EQ(catalogue.CountCategory(1), 5);
}

// The catalogue is reached by the folder's own bytes: a name that is not UTF-8, or that holds what a URI means
// otherwise, is catalogued and counted like any other.
TEST_F(CatalogueTest, FoldersOfAnyNameAreCatalogued)
{
    // One name holds bytes that are not UTF-8. The other holds a percent sign, a space, a question
    // mark and a hash. Each name gets its own subfolder of dir.
    for (const std::string& name : {std::string("lib\xff\xfe"), std::string("a%41 b?mode=ro#c")}) {
        SCOPED_TRACE(name);
        const std::string folder = dir.file(name);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        testsupport::WriteBytes(folder + "/2.txt", libraryfixtures::CategoryBytes(2, 3));
        EXPECT_EQ(marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder)), 3);
        marquetrix::Catalogue catalogue(folder + "/Data.mdb");
        EXPECT_EQ(catalogue.CountCategory(2), 3);
    }
}

TEST_F(CatalogueTest, StatementsCountDeleteAndShift)
{
    // Categories 1 and 2 have four and three pictures. A category with no rows counts 0.
    libraryfixtures::MakeFolder(dir, {{1, 4}, {2, 3}});
    Catalogue catalogue(dir.file("Data.mdb"));
    EXPECT_EQ(catalogue.CountCategory(1), 4);
    EXPECT_EQ(catalogue.CountCategory(2), 3);
    EXPECT_EQ(catalogue.CountCategory(5), 0);

    // Deleting position 2 leaves a gap: 1, 3, 4.
    catalogue.DeletePosition(1, 2);
    EXPECT_EQ(catalogue.CountCategory(1), 3);
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 3, 4}));
    // ShiftPositions(1, 2) closes the gap. Each position above 2 in category 1 moves down by one,
    // so 3 becomes 2 and 4 becomes 3, while category 2 keeps 1, 2, 3.
    catalogue.ShiftPositions(1, 2);
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 2), (std::vector<int>{1, 2, 3})) << "another category changed";
}

TEST_F(CatalogueTest, GroupNameIsComparedAsText)
{
    libraryfixtures::MakeFolder(dir, {{1, 2}});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(QString::fromStdString(dir.file("Data.mdb")));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The rows '01' and '1 ' differ from "1" only as text. The count staying at the fixture's
        // 2 shows that neither is taken for category 1.
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO ASCII (groupname, rPosition) VALUES ('01', 1)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO ASCII (groupname, rPosition) VALUES ('1 ', 1)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    Catalogue catalogue(dir.file("Data.mdb"));
    EXPECT_EQ(catalogue.CountCategory(1), 2);
}

TEST_F(CatalogueTest, RollbackUndoesBothStatements)
{
    libraryfixtures::MakeFolder(dir, {{1, 3}});
    Catalogue catalogue(dir.file("Data.mdb"));
    // Both statements run inside one begin, so rollback must undo the deletion and the shift
    // together and leave 1, 2, 3.
    catalogue.begin();
    catalogue.DeletePosition(1, 1);
    catalogue.ShiftPositions(1, 1);
    catalogue.rollback();
    EXPECT_EQ(Positions(dir.file("Data.mdb"), 1), (std::vector<int>{1, 2, 3}));
}

// One broken-catalogue case: the test's name and the fixture copied to Data.mdb.
struct BadCatalogue {
    const char* name;
    const char* fixture; // under tests/data, or nullptr for a file that does not exist
};

// Four cases: no file at all, random bytes, a database without the ASCII table, and a file cut off
// after its header.
const BadCatalogue BadCatalogues[] = {
    {"Missing", nullptr},
    {"RandomBytes", "bad/library/not-a-database.mdb"},
    {"NoAsciiTable", "bad/library/no-ascii-table.mdb"},
    {"TruncatedAfterHeader", "bad/library/truncated-header.mdb"},
};

class BadCatalogueCases : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogueCases, IsADatabaseErrorAndNeverCreatesAFile)
{
    // This is not a fixture test, so the setup and the temporary folder are made here.
    libraryfixtures::EnsureApplication();
    testsupport::TempDir dir;
    const std::string path = dir.file("Data.mdb");
    std::string before;
    // The Missing case writes nothing, so no Data.mdb exists when the catalogue is opened.
    if (GetParam().fixture != nullptr) {
        before = testsupport::ReadBytes(testsupport::DataFile(GetParam().fixture));
        testsupport::WriteBytes(path, before);
    }
    // Either the constructor or the first count may throw, and both sit inside the checked block.
    EXPECT_THROW(
        {
            Catalogue catalogue(path);
            catalogue.CountCategory(1);
        },
        marquetrix::DatabaseError);
    struct stat info {};
    // Opening must never create a file where none was, nor change the bytes of a file that was
    // there.
    if (GetParam().fixture == nullptr)
        EXPECT_NE(::stat(path.c_str(), &info), 0) << "a new catalogue was created";
    else
        EXPECT_EQ(testsupport::ReadBytes(path), before);
}

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Catalogue, BadCatalogueCases, ::testing::ValuesIn(BadCatalogues),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CatalogueTest, PathsWithUriCharactersOpen)
{
    // The trailing slash lets file names be appended directly. The folder itself comes into being
    // by writing 1.txt into it.
    const std::string folder = dir.file("a b?c#d%e/");
    testsupport::WriteBytes(folder + "1.txt", libraryfixtures::CategoryBytes(1, 2));
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder));
    Catalogue catalogue(folder + "Data.mdb");
    EXPECT_EQ(catalogue.CountCategory(1), 2);
}

TEST_F(CatalogueTest, TwoCataloguesAtOnceHaveTheirOwnConnections)
{
    libraryfixtures::MakeFolder(dir, {{1, 2}});
    testsupport::TempDir other;
    libraryfixtures::MakeFolder(other, {{1, 5}});
    // Both catalogues are open at once, and each count must come from its own folder's Data.mdb.
    Catalogue first(dir.file("Data.mdb"));
    Catalogue second(other.file("Data.mdb"));
    EXPECT_EQ(first.CountCategory(1), 2);
    EXPECT_EQ(second.CountCategory(1), 5);
}

} // namespace
