#include "tool/ToolCommand.h"

#include "art/ArtGlyphs.h"
#include "art/TextArt.h"
#include "core/Error.h"
#include "core/RegularFile.h"
#include "html/PageFile.h"
#include "picture/PictureOpener.h"
#include "tool/ModuleImage.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>

using namespace marquetrix;

namespace {

enum class ArtFormat { Text, Ansi, Html };

// The terminal's width when standard output is one, 80 otherwise.
std::int32_t terminalWidth()
{
    const std::int32_t columns = TerminalColumns();
    return columns >= 1 ? std::min<std::int32_t>(columns, MaxArtColumns) : 80;
}

// The image libraries' warnings are for developers; the tool's own messages say what went wrong.
void dropLibraryChatter(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The help of --symbols, every class named with what it holds.
QString symbolsHelp()
{
    std::string text =
        "the characters: a class, then classes added with + or taken away with - (blocks+braille-shade); "
        "ascii is the default. Classes:";
    for (const ArtSymbolClass& c : ArtSymbolClasses()) {
        text += " ";
        text += c.Name;
        text += " (";
        text += c.Description;
        text += ")";
        text += &c == &ArtSymbolClasses().back() ? "" : ",";
    }
    return QString::fromStdString(text);
}

// A colour as #rrggbb or by name (black, white); nothing for anything else.
std::optional<Rgb> parseArtColour(const std::string& text)
{
    if (text == "black")
        return Rgb{0, 0, 0};
    if (text == "white")
        return Rgb{255, 255, 255};
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + 1, end, value, 16);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
}

QList<QCommandLineOption> artOptions()
{
    return {
        QCommandLineOption(QStringLiteral("width"),
                           QStringLiteral("characters a line, 1 to 4000 (default: the terminal's width, or 80)"),
                           QStringLiteral("W")),
        QCommandLineOption(QStringLiteral("symbols"), symbolsHelp(), QStringLiteral("CLASSES")),
        QCommandLineOption(QStringLiteral("colors"),
                           QStringLiteral("none (light on dark, default), 16, 256 or full (24-bit)"),
                           QStringLiteral("none|16|256|full")),
        QCommandLineOption(QStringLiteral("invert"),
                           QStringLiteral("dark characters on a light ground (in colour: a white ground)")),
        QCommandLineOption(QStringLiteral("bg"),
                           QStringLiteral("in colour, the ground: #rrggbb, black or white; transparent parts are "
                                          "blended onto it (default black, white with --invert)"),
                           QStringLiteral("COLOR")),
        QCommandLineOption(QStringLiteral("fg-only"),
                           QStringLiteral("in colour, write foreground colours only, for a terminal that keeps its "
                                          "own background (the ground of --bg, else black, is assumed)")),
        QCommandLineOption(QStringLiteral("dither"),
                           QStringLiteral("how what a cell cannot show is handed on: none, ordered or diffusion "
                                          "(default)"),
                           QStringLiteral("none|ordered|diffusion")),
        QCommandLineOption(QStringLiteral("font-family"),
                           QStringLiteral("the monospace family whose glyph shapes are matched (default DejaVu Sans "
                                          "Mono)"),
                           QStringLiteral("F")),
        QCommandLineOption(QStringLiteral("format"),
                           QStringLiteral("text (default without colours), ansi (default with colours) or html"),
                           QStringLiteral("text|ansi|html")),
    };
}

void runArt(const CommandLine& line)
{
    ArtSettings settings;
    settings.Columns = 80;
    if (line.isSet("width")) {
        const std::optional<std::int32_t> width = ParseCount(line.value("width"), MaxArtColumns);
        if (!width)
            throw UsageError("the width must be a number from 1 to 4000");
        settings.Columns = *width;
    } else {
        settings.Columns = terminalWidth();
    }
    if (line.isSet("symbols")) {
        const std::optional<ArtSymbols> symbols = ParseArtSymbols(line.value("symbols"));
        if (!symbols)
            throw UsageError("the symbols must be a class of " + ArtSymbolClassNames() +
                             ", then classes added with + or taken away with -, leaving some symbols");
        settings.Symbols = *symbols;
    }
    if (line.isSet("colors")) {
        const std::string name = line.value("colors");
        if (name == "none")
            settings.Colors = ArtColors::None;
        else if (name == "16")
            settings.Colors = ArtColors::Sixteen;
        else if (name == "256")
            settings.Colors = ArtColors::TwoFiftySix;
        else if (name == "full")
            settings.Colors = ArtColors::Full;
        else
            throw UsageError("the colors must be none, 16, 256 or full");
    }
    if (line.isSet("dither")) {
        const std::string name = line.value("dither");
        if (name == "none")
            settings.Dither = ArtDither::None;
        else if (name == "ordered")
            settings.Dither = ArtDither::Ordered;
        else if (name == "diffusion")
            settings.Dither = ArtDither::Diffusion;
        else
            throw UsageError("the dither must be none, ordered or diffusion");
    }
    settings.Invert = line.isSet("invert");
    if (line.isSet("bg")) {
        const std::optional<Rgb> ground = parseArtColour(line.value("bg"));
        if (!ground)
            throw UsageError("the bg must be a colour #rrggbb, black or white");
        settings.Background = ground;
    }
    settings.ForegroundOnly = line.isSet("fg-only");
    if (line.isSet("font-family")) {
        settings.FontFamily = line.value("font-family");
        if (settings.FontFamily.empty())
            throw UsageError("the font family must not be empty");
    }
    ArtFormat format = settings.Colors == ArtColors::None ? ArtFormat::Text : ArtFormat::Ansi;
    if (line.isSet("format")) {
        const std::string name = line.value("format");
        if (name == "text")
            format = ArtFormat::Text;
        else if (name == "ansi")
            format = ArtFormat::Ansi;
        else if (name == "html")
            format = ArtFormat::Html;
        else
            throw UsageError("the format must be text, ansi or html");
    }
    // Plain text drops the colours: its characters are chosen to draw the picture by their shapes alone, as without
    // colours, instead of for colours that never show.
    if (format == ArtFormat::Text)
        settings.Colors = ArtColors::None;

    const std::string& imagePath = line.args()[0];
    const std::string outPath = line.args().size() > 1 ? line.args()[1] : std::string("-");
    const bool toStandardOutput = outPath == "-";
    if (!toStandardOutput && IsSameFile(DisplayPath(imagePath), DisplayPath(outPath)))
        throw FileRefused("\"" + outPath + "\" is the picture \"" + imagePath +
                          "\" itself; choose another file for the art");
    if (!toStandardOutput)
        RefuseReplacingPicture(outPath, "art");
    qInstallMessageHandler(dropLibraryChatter);

    // The art goes out a band of rows at a time as it is made, never held whole; the picture opener names the file
    // in its errors.
    const PictureReaders readers{DecodeWithModule, PngDecoding::Rows};
    const auto drawInto = [&](const std::function<void(std::string_view)>& write) {
        bool first = true;
        MakeArtFromFile(imagePath, settings, readers, [&](const ArtPicture& band) {
            if (format == ArtFormat::Html && first)
                write(ArtHtmlStart(band, "Text Art - By Marquetrix"));
            first = false;
            if (format == ArtFormat::Text)
                write(ArtText(band));
            else if (format == ArtFormat::Ansi)
                write(ArtAnsi(band, settings.Colors));
            else
                write(ArtHtmlRows(band));
        });
        if (format == ArtFormat::Html)
            write(ArtHtmlEnd());
    };
    if (toStandardOutput) {
        KeptOutput out;
        drawInto([&out](std::string_view text) { out.WritePart(text); });
        out.Commit();
        return;
    }
    // What is written in place cannot be taken back: there the whole picture is made into art first, unwritten.
    if (PageFile::WritesInPlace(DisplayPath(outPath)))
        drawInto([](std::string_view) {});
    PageFile file(DisplayPath(outPath), "\n");
    drawInto([&file](std::string_view text) { file.WritePart(text); });
    file.Commit();
}

} // namespace

const ToolCommand ArtCommand = {
    "art",
    "art IMAGE [OUT] [--width W] [--symbols CLASSES] [--colors none|16|256|full] [--invert] "
    "[--bg COLOR] [--fg-only] [--dither none|ordered|diffusion] [--font-family F] [--format text|ansi|html]",
    "text art of a picture: characters chosen by shape and tone (OUT missing or - is standard output)",
    artOptions,
    1,
    2,
    runArt};

extern "C" const ToolCommand* marquetrix_tool_find_command(const char* name)
{
    static constexpr const ToolCommand* Commands[] = {&ArtCommand};
    return FindCommand(Commands, std::size(Commands), name);
}
