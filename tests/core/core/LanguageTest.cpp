// Which language the windows speak, from MARQUETRIX_LANG and the system's locale variables.
#include "core/Language.h"

#include <gtest/gtest.h>

namespace {

using marquetrix::Language;

struct LanguageCase {
    const char* chosen;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
};

class ChooseLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ChooseLanguageTest, FollowsTheChoiceThenTheSystem)
{
    const LanguageCase& c = GetParam();
    EXPECT_EQ(marquetrix::ChooseLanguage(c.chosen, c.lcAll, c.lcMessages, c.lang), c.expected)
        << "MARQUETRIX_LANG=" << c.chosen << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
        << " LANG=" << c.lang;
}

constexpr Language Zh = Language::Chinese;
constexpr Language En = Language::English;

INSTANTIATE_TEST_SUITE_P(Cases, ChooseLanguageTest,
                         ::testing::Values(
                             // Nothing set, C and POSIX keep the program's own texts.
                             LanguageCase{"", "", "", "", Zh}, LanguageCase{"", "", "", "C", Zh},
                             LanguageCase{"", "", "", "C.UTF-8", Zh}, LanguageCase{"", "", "", "POSIX", Zh},
                             // Chinese in any region or encoding.
                             LanguageCase{"", "", "", "zh_CN.UTF-8", Zh}, LanguageCase{"", "", "", "zh_TW.Big5", Zh},
                             LanguageCase{"", "", "", "zh", Zh}, LanguageCase{"", "", "", "zh_CN.GB18030@stroke", Zh},
                             // Any other language is English.
                             LanguageCase{"", "", "", "en_US.UTF-8", En}, LanguageCase{"", "", "", "de_DE.UTF-8", En},
                             LanguageCase{"", "", "", "ja_JP", En}, LanguageCase{"", "", "", "zu_ZA", En},
                             // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
                             LanguageCase{"", "de_DE", "zh_CN", "zh_CN", En},
                             LanguageCase{"", "C", "de_DE", "de_DE", Zh}, LanguageCase{"", "", "fr_FR", "zh_CN", En},
                             LanguageCase{"", "", "zh_CN", "fr_FR", Zh},
                             // The choice wins over the system; an unknown choice is ignored.
                             LanguageCase{"en", "zh_CN.UTF-8", "", "", En}, LanguageCase{"en", "", "", "", En},
                             LanguageCase{"zh", "de_DE.UTF-8", "", "en_US", Zh},
                             LanguageCase{"fr", "", "", "zh_CN", Zh}, LanguageCase{"EN", "", "", "", Zh},
                             LanguageCase{"english", "", "", "de_DE", En}));

} // namespace
