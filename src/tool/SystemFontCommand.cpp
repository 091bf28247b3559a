// The banner's options for installed fonts; the drawing lives in the systemfont module.
#include "tool/ToolCommand.h"

#include <string>

namespace {

/// The options that only go with --system-font.
constexpr const char* SystemFontOnly[] = {"size", "fill", "fill-self", "square"};

} // namespace

QList<QCommandLineOption> SystemFontBannerOptions()
{
    return {
        QCommandLineOption(QStringLiteral("system-font"), QStringLiteral("draw with an installed font family"),
                           QStringLiteral("FAMILY")),
        QCommandLineOption(QStringLiteral("size"), QStringLiteral("its height in pixels, 8 to 64 (default 16)"),
                           QStringLiteral("PX")),
        QCommandLineOption(QStringLiteral("fill"), QStringLiteral("the character of every ink pixel (default #)"),
                           QStringLiteral("C")),
        QCommandLineOption(QStringLiteral("fill-self"), QStringLiteral("draw each glyph with its own character")),
        QCommandLineOption(QStringLiteral("square"), QStringLiteral("write a one-column fill twice per pixel")),
    };
}

bool RunSystemFontBanner(const CommandLine& line)
{
    if (!line.isSet("system-font")) {
        for (const char* option : SystemFontOnly) {
            if (line.isSet(option))
                throw UsageError(std::string("--") + option + " goes with --system-font");
        }
        return false;
    }
    reinterpret_cast<void (*)(const CommandLine&)>(ModuleFunction("systemfont", "marquetrix_tool_system_font_banner"))(
        line);
    return true;
}

void ListSystemFonts(const CommandLine& line)
{
    reinterpret_cast<void (*)(const CommandLine&)>(ModuleFunction("systemfont", "marquetrix_tool_system_fonts"))(line);
}
