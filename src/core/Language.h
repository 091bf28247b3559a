#pragma once

#include <string_view>

namespace marquetrix {

/// The languages the windows speak: Chinese is the texts as written in the program, English their translation.
enum class Language { Chinese, English };

/// The windows' language. A chosen value "en" or "zh" wins; otherwise the system's language, from the first
/// non-empty of LC_ALL, LC_MESSAGES and LANG, gives Chinese when it is Chinese (zh...), C, POSIX or not set, and
/// English for any other language.
Language ChooseLanguage(std::string_view chosen, std::string_view lcAll, std::string_view lcMessages,
                        std::string_view lang) noexcept;

} // namespace marquetrix
