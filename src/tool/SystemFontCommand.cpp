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
    if (line.isSet("font") || line.isSet("font-file"))
        throw UsageError("--system-font excludes --font and --font-file");
    if (line.isSet("fill") && line.isSet("fill-self"))
        throw UsageError("--fill and --fill-self exclude each other");

    SystemFontRequest request;
    request.Family = line.value("system-font");
    if (line.isSet("size")) {
        const std::string size = line.value("size");
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), request.PixelSize);
        if (error != std::errc() || end != size.data() + size.size())
            throw UsageError("--size needs a number of pixels, not '" + size + "'");
    }
    if (line.isSet("fill"))
        request.Fill = line.value("fill");
    request.FillSelf = line.isSet("fill-self");
    request.Square = line.isSet("square");

    const std::string& text = line.args()[0];
    if (text.empty())
        throw Error(EmptyTextNotice);
    const SystemFontBanner banner = DrawSystemFontBanner(text, request);
    if (!banner.Missing.empty())
        line.notice(MissingCharactersNotice(request.Family, banner.Missing));
    // Raw output is what the shipped fonts give: code-page bytes, every row ended by CR LF.
    const bool raw = line.isSet("raw");
    for (const std::string& row : banner.Rows)
        WriteOut(raw ? EncodeText(QString::fromStdString(row)) + "\r\n" : row + "\n");
    return true;
}

void ListSystemFonts()
{
    for (const std::string& family : SystemFontFamilies())
        WriteOut(family + "\n");
}
