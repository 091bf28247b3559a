// The category files that come with the program: each must read in the gallery as drawn, in the code page the
// program works in, and every picture must fit the picture box.
#include "support/TestSupport.h"
#include "text/CodePage.h"
#include "text/LineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Separator = "/**********/**********/**********/";
constexpr int MinPictures = 50;
constexpr int MaxColumns = 79;
constexpr int MaxRows = 60;

struct Category {
    int group;
    const char* name;
};

const Category Categories[] = {
    {1, "People"}, {2, "Animals"}, {4, "Cartoons"}, {3, "Love"}, {6, "Tools"}, {7, "Symbols"}, {8, "Others"},
};

void PrintTo(const Category& category, std::ostream* out)
{
    *out << category.name << " (Data/" << category.group << ".txt)";
}

std::string CategoryPath(int group)
{
    return std::string(MARQUETRIX_SOURCE_DIR) + "/data/Data/" + std::to_string(group) + ".txt";
}

/// Display columns of a line as the fixed-pitch box shows it: one per ASCII character, two per Chinese one.
int Columns(const std::string& line)
{
    int columns = 0;
    for (const QChar ch : marquetrix::DecodeText(line))
        columns += ch.unicode() < 0x80 ? 1 : 2;
    return columns;
}

/// The pictures of a file, each as its lines, by the separator rule of the gallery.
std::vector<std::vector<std::string>> Pictures(const std::string& bytes)
{
    std::vector<std::vector<std::string>> pictures;
    for (std::string& line : marquetrix::SplitLines(bytes)) {
        if (line == Separator)
            pictures.emplace_back();
        else if (!pictures.empty())
            pictures.back().push_back(std::move(line));
    }
    return pictures;
}

class ShippedPictures : public testing::TestWithParam<Category> {
protected:
    void SetUp() override { m_bytes = testsupport::ReadBytes(CategoryPath(GetParam().group)); }

    std::string m_bytes;
};

TEST_P(ShippedPictures, LinesEndWithCrLfAndHoldNoControlBytes)
{
    ASSERT_FALSE(m_bytes.empty());
    EXPECT_NE(m_bytes.substr(0, 3), "\xEF\xBB\xBF") << "byte-order mark";
    EXPECT_EQ(m_bytes.substr(m_bytes.size() - 2), "\r\n") << "the last line needs its CR LF";
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(m_bytes[i]);
        if (byte == '\n') {
            ASSERT_TRUE(i > 0 && m_bytes[i - 1] == '\r') << "LF without CR at byte " << i;
        } else if (byte == '\r') {
            ASSERT_TRUE(i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n') << "CR without LF at byte " << i;
        } else {
            // A tab would break the picture's columns, byte 26 would end the file early.
            ASSERT_GE(byte, 0x20) << "control byte " << int(byte) << " at byte " << i;
        }
    }
}

TEST_P(ShippedPictures, IsGb18030ThatDecodesWithoutLoss)
{
    const QString text = marquetrix::DecodeText(m_bytes);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(marquetrix::EncodeText(text), m_bytes) << "the bytes do not survive a round trip through GB18030";
    bool hasWide = false;
    for (const char c : m_bytes)
        hasWide = hasWide || static_cast<unsigned char>(c) >= 0x80;
    if (hasWide) {
        // UTF-8 bytes would be shown right but count three bytes a character where the program counts two.
        EXPECT_FALSE(marquetrix::IsValidUtf8(m_bytes)) << "the Chinese characters are stored as UTF-8";
    }
}

TEST_P(ShippedPictures, HoldsEnoughPicturesThatFitTheBox)
{
    const auto pictures = Pictures(m_bytes);
    EXPECT_GE(static_cast<int>(pictures.size()), MinPictures);
    // A gallery worth browsing: at least one picture in four is a tall one, and a few are large pieces.
    const auto rowsAtLeast = [&pictures](std::size_t rows) {
        return std::count_if(pictures.begin(), pictures.end(), [rows](const auto& p) { return p.size() >= rows; });
    };
    EXPECT_GE(rowsAtLeast(12) * 4, static_cast<std::ptrdiff_t>(pictures.size()));
    EXPECT_GE(rowsAtLeast(30), 2);
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        const auto& lines = pictures[p];
        SCOPED_TRACE("picture " + std::to_string(p + 1));
        bool drawn = false;
        for (const auto& line : lines)
            drawn = drawn || line.find_first_not_of(' ') != std::string::npos;
        EXPECT_TRUE(drawn) << "empty picture";
        EXPECT_LE(static_cast<int>(lines.size()), MaxRows);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const int columns = Columns(lines[l]);
            EXPECT_LE(columns, MaxColumns) << "line " << l + 1;
            // Every Chinese character takes two bytes, as many as the columns it fills.
            EXPECT_EQ(static_cast<std::size_t>(columns), lines[l].size()) << "line " << l + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Categories, ShippedPictures, testing::ValuesIn(Categories),
                         [](const testing::TestParamInfo<Category>& test) {
                             return std::string(test.param.name) + std::to_string(test.param.group);
                         });

} // namespace
