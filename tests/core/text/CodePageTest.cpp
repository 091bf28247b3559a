#include "text/CodePage.h"

#include <gtest/gtest.h>

using namespace marquetrix;

TEST(CodePage, DecodesUtf8AsUtf8AndAnythingElseAsGb18030)
{
    EXPECT_EQ(DecodeText("abc"), QStringLiteral("abc"));
    EXPECT_EQ(DecodeText("\xe4\xba\xba\xe7\x89\xa9"), QStringLiteral("人物"));
    EXPECT_EQ(DecodeText("\xc8\xcb\xce\xef"), QStringLiteral("人物"));
}

TEST(CodePage, EncodesTypedTextToGb18030Bytes)
{
    EXPECT_EQ(EncodeText(QStringLiteral("人物 A")), std::string("\xc8\xcb\xce\xef A"));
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
