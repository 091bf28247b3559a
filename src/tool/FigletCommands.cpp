/*
 * Implements the FIGlet side of the tool: it finds the font folders from the environment, tells
 * FIGlet font files from ours by their first bytes, draws banners, parses the three FIGlet
 * options, and runs the fonts command that lists what it finds. The banner command uses
 * ParseFigletOption, IsFigletFontFile and DrawFigletBanner in that order. FigletFontFolders feeds
 * both the lookup by name and the fonts listing.
 */
#include "tool/FigletCommands.h"

#include "banner/BannerFont.h"
#include "banner/FigletFont.h"
#include "banner/FigletFontFolders.h"
#include "library/LibraryFolder.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "tool/ToolCommand.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

using namespace marquetrix;

// An unset XDG_DATA_HOME or HOME becomes an empty string, so FigletFontFoldersFor never receives a
// null pointer.
std::vector<std::string> FigletFontFolders()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return FigletFontFoldersFor(data ? data : "", home ? home : "");
}

bool IsFigletFontFile(const std::string& path)
{
    // Only the first bytes are looked at; a zip archive is always a FIGlet font, as ours are plain text.
    RegularFileReader file(path, MaxFigletFontSize);
    char start[5] = {};
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so the loop keeps reading until it has five. A
    // file shorter than five bytes gives a shorter head, and an empty file gives an empty one.
    while (got < sizeof start) {
        const std::size_t piece = file.read(start + got, sizeof start - got);
        if (piece == 0)
            break;
        got += piece;
    }
    const std::string_view head(start, got);
    return IsFigletSignature(head) || IsZipArchive(head);
}

void DrawFigletBanner(const std::string& text, const std::string& path, const FigletSettings& settings,
                      const CommandLine& line)
{
    const FigletFont font = LoadFigletFont(path);
    // A font that ends before its required characters still draws the banner; the notice only
    // reports where it ended.
    if (font.CutShort)
        line.notice(FigletFontEndNotice(path, *font.CutShort).Text());
    WriteOut(DrawFiglet(font, text, settings));
}

namespace {

const OptionChoice<FigletSpacing> LayoutChoices[] = {{"full", FigletSpacing::FullWidth},
                                                     {"fit", FigletSpacing::Fitting}};
const OptionChoice<FigletAlignment> AlignChoices[] = {
    {"left", FigletAlignment::Left}, {"center", FigletAlignment::Center}, {"right", FigletAlignment::Right}};

} // namespace

// An unknown option name falls through every branch and returns no problem, leaving settings
// unchanged.
std::optional<std::string> ParseFigletOption(const std::string& option, const std::string& value,
                                             FigletSettings& settings)
{
    if (option == "--width") {
        int width = 0;
        // from_chars must consume the whole value: '80' passes, while '80x', an empty value or a
        // number too large for int is refused.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
        if (error != std::errc() || end != value.data() + value.size())
            return "--width needs a number of columns, not '" + value + "'";
        settings.Width = width;
    } else if (option == "--layout") {
        const std::optional<FigletSpacing> chosen = FindChoice(LayoutChoices, value);
        if (!chosen)
            return "--layout needs " + ChoiceNames(LayoutChoices) + ", not '" + value + "'";
        settings.Spacing = *chosen;
    } else if (option == "--align") {
        const std::optional<FigletAlignment> chosen = FindChoice(AlignChoices, value);
        if (!chosen)
            return "--align needs " + ChoiceNames(AlignChoices) + ", not '" + value + "'";
        settings.Alignment = *chosen;
    }
    return std::nullopt;
}

namespace {

QList<QCommandLineOption> fontsOptions()
{
    return {QCommandLineOption(QStringLiteral("system"),
                               QStringLiteral("list the installed font families instead (for --system-font)"))};
}

void runFonts(const CommandLine& line)
{
    if (line.isSet("system")) {
        ListSystemFonts(line);
        return;
    }
    // Our own six lie in the Fonts folder beside this executable, as for the program itself.
    const std::string ours = JoinPath(ExecutableFolder(), marquetrix::LibraryFolder::FontsFolderName);
    // A line with its number and folder is written for each of the six numbered fonts that exists
    // as a regular file. A missing font is skipped, and a failed check counts as absent.
    for (int n = 0; n <= 5; ++n) {
        std::error_code error;
        if (std::filesystem::is_regular_file(FontFileName(ours, n), error))
            WriteOut(std::to_string(n) + "\t" + ours + "\n");
    }
    // The FIGlet fonts follow, each as its name and folder separated by a tab, in the same shape
    // as ours.
    for (const FigletFontFile& font : ListFigletFonts(FigletFontFolders()))
        WriteOut(font.Name + "\t" + font.Folder + "\n");
}

} // namespace

const ToolCommand FontsCommand = {
    "fonts",
    "fonts [--system]",
    "list the banner fonts found: our six, then FIGlet fonts by name, each with its folder; or installed families",
    fontsOptions,
    0,
    0,
    runFonts};
