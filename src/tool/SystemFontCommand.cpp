/*
 * Lets a banner be drawn with an installed font family instead of the shipped fonts, and prints
 * the installed families. RunSystemFontBanner returns nullopt when --system-font is absent, so the
 * caller takes another banner path. Otherwise it returns an exit code after checking conflicting
 * options, building a SystemFontRequest, drawing, and writing the rows to standard output.
 */
#include "tool/ToolCommand.h"

#include "banner/BannerComposer.h"
#include "banner/SystemFontBanner.h"
#include "text/CodePage.h"

#include <QString>

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

using namespace marquetrix;

namespace {

void write(const std::string& bytes)
{
    // Writes the bytes unchanged with no terminator, so code-page bytes in raw rows pass through
    // as they are.
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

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

std::optional<int> RunSystemFontBanner(const CommandLine& line)
{
    // Without --system-font, any of its companion options is a usage error rather than being
    // silently ignored.
    if (!line.isSet("system-font")) {
        for (const char* option : SystemFontOnly) {
            if (line.isSet(option))
                return line.usageError(std::string("--") + option + " goes with --system-font");
        }
        return std::nullopt;
    }
    if (line.isSet("font") || line.isSet("font-file"))
        return line.usageError("--system-font excludes --font and --font-file");
    if (line.isSet("fill") && line.isSet("fill-self"))
        return line.usageError("--fill and --fill-self exclude each other");

    SystemFontRequest request;
    request.Family = line.value("system-font");
    if (line.isSet("size")) {
        const std::string size = line.value("size");
        // The whole value must parse as a decimal number. "16px" fails because end stops before
        // "px", and an empty value fails with an error code.
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), request.PixelSize);
        if (error != std::errc() || end != size.data() + size.size())
            return line.usageError("--size needs a number of pixels, not '" + size + "'");
    }
    // Without --fill, request.Fill keeps the default that SystemFontRequest gives it.
    if (line.isSet("fill"))
        request.Fill = line.value("fill");
    request.FillSelf = line.isSet("fill-self");
    request.Square = line.isSet("square");

    // Any exception from reading the text or drawing becomes a failure carrying its message.
    try {
        const std::string text = BannerText(line);
        if (text.empty())
            return line.failure(EmptyTextNotice);
        const SystemFontBanner banner = DrawSystemFontBanner(text, request);
        // Missing characters only produce a warning: the banner is still written and the exit code
        // is not affected.
        if (!banner.Missing.empty())
            std::fprintf(stderr, "marquetrix-tool: %s\n",
                         MissingCharactersNotice(request.Family, banner.Missing).c_str());
        // Raw output is what the shipped fonts give: code-page bytes, every row ended by CR LF.
        const bool raw = line.isSet("raw");
        for (const std::string& row : banner.Rows)
            write(raw ? EncodeText(QString::fromStdString(row)) + "\r\n" : row + "\n");
        // Exit code 1 when flushing standard output fails, such as on a full disk or a closed
        // reader.
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        return line.failure(e.what());
    }
}

int ListSystemFonts()
{
    for (const std::string& family : SystemFontFamilies())
        std::printf("%s\n", family.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
