/*
 * Checks the static program state in Common. AppFile joins the program folder held in AppPath to a
 * relative name with exactly one separator, whether or not either side brings its own slash. Reset
 * returns AppPath, GroupFile, GroupId and PicIndex to their empty or zero start values. Each
 * joining case writes AppPath directly, so TearDown resets it to keep the value from reaching
 * later tests.
 */
#include "forms/shell/Common.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct JoinCase {
    const char* appPath;
    const char* relative;
    const char* expected;
};

class CommonAppFile : public ::testing::TestWithParam<JoinCase> {
protected:
    void TearDown() override { Common::Reset(); }
};

TEST_P(CommonAppFile, NamesTheFileUnderTheProgramFolder)
{
    // Example: with AppPath "/" and relative "/Data/1.txt", the two slashes collapse into one,
    // giving "/Data/1.txt".
    const JoinCase& c = GetParam();
    Common::AppPath = c.appPath;
    EXPECT_EQ(Common::AppFile(c.relative), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Joins, CommonAppFile,
    ::testing::Values(JoinCase{"/opt/art/", "Data/1.txt", "/opt/art/Data/1.txt"},
                      JoinCase{"/opt/art/", "/Data/8.txt", "/opt/art/Data/8.txt"},
                      // A program directly in the root still names the file under the root, with one separator.
                      JoinCase{"/", "Data/1.txt", "/Data/1.txt"}, JoinCase{"/", "/Data/1.txt", "/Data/1.txt"},
                      JoinCase{"/opt/art", "Fonts/0yuan.txt", "/opt/art/Fonts/0yuan.txt"},
                      JoinCase{"/opt/art/", "Marquetrix.html", "/opt/art/Marquetrix.html"}));

// Passes only if every earlier test that touched Common reset it, as the joining suite's TearDown
// does.
TEST(CommonState, StartsEmptyAndResetRestoresTheStartValues)
{
    EXPECT_TRUE(Common::AppPath.empty());
    EXPECT_TRUE(Common::GroupFile.empty());
    EXPECT_EQ(Common::GroupId, 0);
    EXPECT_EQ(Common::PicIndex, 0);
    Common::AppPath = "/x/";
    Common::GroupFile = "/x/Data/4.txt";
    Common::GroupId = 4;
    Common::PicIndex = 9;
    Common::Reset();
    EXPECT_TRUE(Common::AppPath.empty());
    EXPECT_TRUE(Common::GroupFile.empty());
    EXPECT_EQ(Common::GroupId, 0);
    EXPECT_EQ(Common::PicIndex, 0);
}

} // namespace
