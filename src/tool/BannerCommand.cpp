/*
 * Defines the banner subcommand, which prints the given text in big letters and chooses between
 * three ways of drawing it. runBanner first offers the command to the installed-font banner.
 * Otherwise it turns --font into a font number or a FIGlet font path, checks that the FIGlet-only
 * options come with a FIGlet font, and sends FIGlet fonts to DrawFigletBanner. Any other font goes
 * through EncodeBannerText and MakeBanner, and the result is printed either as the font's raw
 * bytes or decoded with LF line ends.
 */
#include "tool/ToolCommand.h"

#include "banner/BannerComposer.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "library/LibraryFolder.h"
#include "text/CodePage.h"
#include "tool/FigletCommands.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

using namespace marquetrix;

namespace {

// Builds the banner option list: its own six options followed by those of the installed-font
// banner, so that a single parser accepts all of them.
QList<QCommandLineOption> bannerOptions()
{
    const QList<QCommandLineOption> options = {
        QCommandLineOption(QStringLiteral("font"),
                           QStringLiteral("one of the six fonts, 0 to 5 (default 0), or a FIGlet font by name"),
                           QStringLiteral("FONT")),
        QCommandLineOption(QStringLiteral("font-file"), QStringLiteral("a font file of our format or a FIGlet font"),
                           QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("raw"),
                           QStringLiteral("print the font's bytes with CR LF line ends instead of decoded text")),
        QCommandLineOption(QStringLiteral("width"), QStringLiteral("FIGlet fonts: wrap at W columns (default 80)"),
                           QStringLiteral("W")),
        QCommandLineOption(QStringLiteral("layout"),
                           QStringLiteral("FIGlet fonts: full width or fitted glyphs instead of the font's own"),
                           QStringLiteral("MODE")),
        QCommandLineOption(QStringLiteral("align"), QStringLiteral("FIGlet fonts: where each row stands"),
                           QStringLiteral("SIDE")),
    };
    return options + SystemFontBannerOptions();
}

void runBanner(const CommandLine& line)
{
    // A true result means the installed-font banner has already handled the command, so none of
    // the checks below run.
    if (RunSystemFontBanner(line))
        return;
    int font = 0;
    std::optional<std::string> figletFont;
    if (line.isSet("font")) {
        const std::string name = line.value("font");
        // Exactly one character from 0 to 5 selects a font of ours; anything else is looked up as
        // a FIGlet font name, and a failed lookup is a usage error. For example '3' gives font 3,
        // while '05' has two characters and is searched for by name.
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '5')
            font = name[0] - '0';
        else if (!(figletFont = FindFigletFont(name, FigletFontFolders())))
            throw UsageError("--font needs a number from 0 to 5 or the name of a FIGlet font, not '" + name + "'");
    }
    // This check comes after the name lookup, so an unknown --font name is reported before any
    // conflict with --font-file.
    if (line.isSet("font") && line.isSet("font-file"))
        throw UsageError("--font and --font-file exclude each other");

    FigletSettings settings;
    bool figletChoices = false;
    // Each FIGlet option that is set marks figletChoices and is parsed into settings; the first
    // bad value stops the command.
    for (const char* option : {"width", "layout", "align"}) {
        if (!line.isSet(option))
            continue;
        figletChoices = true;
        if (const auto problem = ParseFigletOption(std::string("--") + option, line.value(option), settings))
            throw UsageError(*problem);
    }
    // A --font-file whose first bytes mark a FIGlet font switches to the FIGlet path; any other
    // file is read below as one of ours.
    if (line.isSet("font-file") && IsFigletFontFile(line.value("font-file")))
        figletFont = line.value("font-file");
    // The FIGlet-only options are rejected only after both --font and --font-file have had their
    // chance to name a FIGlet font.
    if (!figletFont && figletChoices)
        throw UsageError("--width, --layout and --align are for FIGlet fonts only");
    const std::string typed = BannerText(line);
    // Empty text is refused before any font is opened.
    if (typed.empty())
        throw Error(EmptyTextNotice);
    if (figletFont) {
        // FIGlet fonts draw each character by its Unicode code, as figlet -C utf8 does.
        DrawFigletBanner(typed, *figletFont, settings, line);
        return;
    }

    // Characters no font of ours can hold (an emoji, bytes that are no UTF-8) draw nothing.
    std::string text = EncodeBannerText(QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())));
    // Without a file, the fonts are those of the program folder, where this executable lies.
    const std::string path =
        line.isSet("font-file")
            ? line.value("font-file")
            : FontFileName(JoinPath(ExecutableFolder(), marquetrix::LibraryFolder::FontsFolderName), font);
    const Banner banner = MakeBanner(std::move(text), path);
    // The window shows nothing for a font without rows; a script is told.
    if (banner.Text.empty())
        throw FormatError("The font \"" + path + "\" has a height of 0 or less: it draws no rows.");
    if (banner.Notice)
        line.notice(*banner.Notice);
    // With --raw, the bytes are written exactly as the font produced them, CR LF included;
    // otherwise they are decoded from the banner's encoding and each CR LF pair becomes LF.
    if (line.isSet("raw")) {
        WriteOut(banner.Text);
    } else {
        QString shown = DecodeText(banner.Text, banner.Encoding);
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        WriteOut(shown.toStdString());
    }
}

} // namespace

const ToolCommand BannerCommand = {
    "banner",
    "banner TEXT [--font FONT | --font-file FILE [--width W] [--layout full|fit] [--align left|center|right] |"
    " --system-font FAMILY [--size PX] [--fill C | --fill-self] [--square]] [--raw]",
    "print TEXT (- for standard input) in big letters, in one of our fonts, a FIGlet font or an installed font",
    bannerOptions,
    1,
    1,
    runBanner};
