/*
 * Checks conversion between bytes and QString: valid UTF-8 is decoded as UTF-8 and anything else
 * as GB18030, and typed text is encoded to GB18030. It also checks that the UTF-8 and GB18030
 * validity checks follow their standards. Each encoding choice is checked twice, once by feeding
 * Utf8Check the pieces one after another and once by ChooseEncoding on the joined text, and both
 * must agree.
 */
#include "text/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marquetrix;

TEST(CodePage, DecodesUtf8AsUtf8AndAnythingElseAsGb18030)
{
    EXPECT_EQ(DecodeText("abc"), QStringLiteral("abc"));
    EXPECT_EQ(DecodeText("\xe4\xba\xba\xe7\x89\xa9"), QStringLiteral("人物"));
    // The same two characters as GB18030 bytes, which are not valid UTF-8, must decode to the same
    // text.
    EXPECT_EQ(DecodeText("\xc8\xcb\xce\xef"), QStringLiteral("人物"));
}

TEST(CodePage, EncodesTypedTextToGb18030Bytes)
{
    EXPECT_EQ(EncodeText(QStringLiteral("人物 A")), std::string("\xc8\xcb\xce\xef A"));
    // An empty string encodes to no bytes.
    EXPECT_EQ(EncodeText(QString()), std::string());
}

TEST(CodePage, Utf8ValidityFollowsTheStandard)
{
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("\xf0\x9f\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));         // overlong
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));     // surrogate
    EXPECT_FALSE(IsValidUtf8("\xe4\xba"));         // cut short
    EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80")); // beyond U+10FFFF
}

namespace {

struct ChoiceCase {
    const char* name;
    std::vector<std::string> pieces; // fed one after the other
    marquetrix::TextEncoding encoding;
};

// In these cases UTF-8 is chosen when the text has high bytes and all of it is valid UTF-8; plain
// ASCII alone stays GB18030.
const ChoiceCase ChoiceCases[] = {
    {"PlainAsciiIsGb18030", {"abc"}, marquetrix::TextEncoding::Gb18030},
    {"ValidUtf8WithChinese", {"\xe7\xa4\xba\xe7\x88\xb1"}, marquetrix::TextEncoding::Utf8},
    // 喜喜 in GB18030 alone cannot be told from UTF-8 "ϲϲ"; the rest of the file decides.
    {"GbLookingLikeUtf8Alone", {"\xcf\xb2\xcf\xb2"}, marquetrix::TextEncoding::Utf8},
    {"GbLookingLikeUtf8WithOtherGb", {"\xcf\xb2\xcf\xb2", "\xb0\xae"}, marquetrix::TextEncoding::Gb18030},
    {"SequenceSplitBetweenPieces", {"a\xe7", "\xa4", "\xba\x62"}, marquetrix::TextEncoding::Utf8},
    {"BadContinuationInTheNextPiece", {"a\xe7", "b"}, marquetrix::TextEncoding::Gb18030},
    {"CutShortAtTheEnd", {"abc\xe7\xa4"}, marquetrix::TextEncoding::Gb18030},
    {"SurrogateSplit", {"\xed", "\xa0\x80"}, marquetrix::TextEncoding::Gb18030},
    {"LongAsciiThenHigh", {std::string(37, 'x') + "\xc3\xa8"}, marquetrix::TextEncoding::Utf8},
};

class EncodingChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EncodingChoices, FollowTheWholeText)
{
    // Utf8Check keeps its state between feed() calls, so a sequence cut across pieces must be
    // judged as if it were whole.
    marquetrix::Utf8Check check;
    std::string whole;
    for (const std::string& piece : GetParam().pieces) {
        check.feed(piece);
        whole += piece;
    }
    EXPECT_EQ(check.encoding(), GetParam().encoding);
    EXPECT_EQ(marquetrix::ChooseEncoding(whole), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(CodePage, EncodingChoices, ::testing::ValuesIn(ChoiceCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct Gb18030Case {
    const char* name;
    std::string bytes;
    bool valid;
};

// The case names give each point: bytes that stop before a pair or a four-byte sequence is
// complete are invalid, and so is a high byte followed directly by ASCII.
const Gb18030Case Gb18030Cases[] = {
    {"Ascii", "abc", true},
    {"TwoByte", "\xb0\xae x", true},
    {"FourByte", "\x81\x30\x81\x30", true},
    {"LoneHighByteBeforeAscii", "caf\xe9 au lait", false},
    {"Utf8OddRunBeforeAscii", "\xe6\x88\x91 x", false},
    {"ByteFf", "\xff\xa1", false},
    {"CutPair", "ab\xb0", false},
    {"CutFourByte", "\x81\x30\x81", false},
};

class Gb18030Checks : public ::testing::TestWithParam<Gb18030Case> {};

TEST_P(Gb18030Checks, TellWellFormedText)
{
    EXPECT_EQ(marquetrix::IsValidGb18030(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(CodePage, Gb18030Checks, ::testing::ValuesIn(Gb18030Cases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
