#include "core/Language.h"

namespace marquetrix {

Language ChooseLanguage(std::string_view chosen, std::string_view lcAll, std::string_view lcMessages,
                        std::string_view lang) noexcept
{
    if (chosen == "en")
        return Language::English;
    if (chosen == "zh")
        return Language::Chinese;
    std::string_view system = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // "zh_CN.UTF-8@variant" and "C.UTF-8" are named by what comes before the first '_', '.' or '@'.
    system = system.substr(0, system.find_first_of("_.@"));
    if (system.empty() || system == "C" || system == "POSIX" || system == "zh")
        return Language::Chinese;
    return Language::English;
}

} // namespace marquetrix
