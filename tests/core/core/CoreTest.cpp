// The helpers every layer shares: joining a folder and a name, and the table of picture categories.
#include "core/Categories.h"
#include "core/Paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A folder, a path relative to it, and what JoinPath must make of the two.
struct JoinCase {
    const char* folder;
    const char* relative;
    const char* expected;
};

class JoinPathTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, PutsExactlyOneSlashBetween)
{
    const JoinCase& c = GetParam();
    EXPECT_EQ(marquetrix::JoinPath(c.folder, c.relative), c.expected);
}

// Extra slashes on either side collapse to one: "/opt/art/" and "/Data/1.txt" give
// "/opt/art/Data/1.txt", "/" and "//Fonts" give "/Fonts", and an empty folder leaves the name
// alone.
INSTANTIATE_TEST_SUITE_P(Joins, JoinPathTest,
                         ::testing::Values(JoinCase{"/opt/art", "Data", "/opt/art/Data"},
                                           JoinCase{"/opt/art/", "/Data/1.txt", "/opt/art/Data/1.txt"},
                                           JoinCase{"/", "//Fonts", "/Fonts"}, JoinCase{"", "Data.mdb", "Data.mdb"},
                                           JoinCase{"rel/dir", "x", "rel/dir/x"}));

TEST(Categories, GroupBarOrderNumbersFilesAndCaptions)
{
    // In table order, not numeric: 4 comes before 3 and 5 is absent. Captions are compared byte
    // for byte.
    const std::pair<int, const char*> expected[] = {{1, "人物"}, {2, "动物"}, {4, "卡通"}, {3, "示爱"},
                                                    {6, "工具"}, {7, "象征"}, {8, "其他"}};
    const auto table = marquetrix::Categories();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Item is the position in the table, and FindCategory must return the address of the
        // table's own entry.
        EXPECT_EQ(table[i].Item, static_cast<int>(i));
        EXPECT_EQ(table[i].Number, expected[i].first);
        EXPECT_STREQ(table[i].Caption, expected[i].second);
        EXPECT_EQ(table[i].FileName, std::to_string(expected[i].first) + ".txt");
        EXPECT_EQ(marquetrix::FindCategory(table[i].Number), &table[i]);
    }
    // Every catalogue number has its entry, and nothing else does.
    EXPECT_EQ(std::set<int>(std::begin(marquetrix::CategoryNumbers), std::end(marquetrix::CategoryNumbers)).size(),
              table.size());
    // Numbers below, inside and above the range that have no entry: 5 is the gap between 4 and 6.
    for (const int missing : {0, 5, 9, -1})
        EXPECT_EQ(marquetrix::FindCategory(missing), nullptr) << missing;
    // The folder is joined with the number's file name, so 4 gives "4.txt".
    EXPECT_EQ(marquetrix::CategoryFile("/lib/Data", 4), "/lib/Data/4.txt");
}

} // namespace
