#include "tool/ToolCommand.h"

#include "banner/BannerComposer.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "text/CodePage.h"
#include "tool/FigletCommands.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

using namespace marquetrix;

namespace {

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

void write(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int runBanner(const CommandLine& line)
{
    if (const std::optional<int> code = RunSystemFontBanner(line))
        return *code;
    int font = 0;
    std::optional<std::string> figletFont;
    if (line.isSet("font")) {
        const std::string name = line.value("font");
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '5')
            font = name[0] - '0';
        else if (!(figletFont = FindFigletFont(name, FigletFontFolders())))
            return line.usageError("--font needs a number from 0 to 5 or the name of a FIGlet font, not '" + name +
                                   "'");
    }
    if (line.isSet("font") && line.isSet("font-file"))
        return line.usageError("--font and --font-file exclude each other");

    FigletSettings settings;
    bool figletChoices = false;
    for (const char* option : {"width", "layout", "align"}) {
        if (!line.isSet(option))
            continue;
        figletChoices = true;
        if (const auto problem = ParseFigletOption(std::string("--") + option, line.value(option), settings))
            return line.usageError(*problem);
    }
    if (line.isSet("font-file") && IsFigletFontFile(line.value("font-file")))
        figletFont = line.value("font-file");
    if (!figletFont && figletChoices)
        return line.usageError("--width, --layout and --align are for FIGlet fonts only");
    std::string typed;
    try {
        typed = BannerText(line);
    } catch (const std::exception& e) {
        return line.failure(e.what());
    }
    if (figletFont) {
        // FIGlet fonts draw the argument's bytes, one character each, as figlet does.
        if (typed.empty())
            return line.failure(EmptyTextNotice);
        return DrawFigletBanner(typed, *figletFont, settings);
    }

    std::string text = EncodeText(QString::fromStdString(typed));
    if (text.empty())
        return line.failure(EmptyTextNotice);
    try {
        // Without a file, the fonts are those of the program folder, where this executable lies.
        const std::string path = line.isSet("font-file") ? line.value("font-file")
                                                         : FontFileName(JoinPath(ExecutableFolder(), "Fonts"), font);
        const Banner banner = MakeBanner(std::move(text), path);
        if (banner.Notice)
            std::fprintf(stderr, "marquetrix-tool: %s\n", banner.Notice->c_str());
        if (line.isSet("raw")) {
            write(banner.Text);
        } else {
            QString shown = DecodeText(banner.Text, banner.Encoding);
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            write(shown.toStdString());
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        return line.failure(e.what());
    }
}

} // namespace

std::string ReadStandardInput(std::size_t limit, const std::string& tooLarge)
{
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        if (got > limit - bytes.size())
            throw FormatError(tooLarge);
        bytes.append(buffer, got);
    }
    if (std::ferror(stdin))
        throw IoError("Cannot read the standard input");
    return bytes;
}

std::string BannerText(const CommandLine& line)
{
    const std::string& argument = line.args()[0];
    if (argument != "-")
        return argument;
    std::string bytes = ReadStandardInput(MaxBannerInputBytes, "The standard input is larger than 1 MiB: too long "
                                                               "for a banner.");
    // As the shell's $(...) does, the line ends that close the text are not part of it.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    if (line.isSet("raw"))
        return DecodeText(bytes, TextEncoding::Gb18030).toStdString();
    if (!IsValidUtf8(bytes))
        throw FormatError("The standard input is not UTF-8 text; give --raw for GB18030 text.");
    return bytes;
}

const ToolCommand BannerCommand = {
    "banner",
    "banner TEXT [--font FONT | --font-file FILE [--width W] [--layout full|fit] [--align left|center|right] |"
    " --system-font FAMILY [--size PX] [--fill C | --fill-self] [--square]] [--raw]",
    "print TEXT (- for standard input) in big letters, in one of our fonts, a FIGlet font or an installed font",
    bannerOptions,
    1,
    1,
    runBanner};
