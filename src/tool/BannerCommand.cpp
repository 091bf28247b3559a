#include "tool/Commands.h"

#include "app/Common.h"
#include "banner/BannerComposer.h"
#include "text/CodePage.h"
#include "text/LineReader.h"
#include "tool/FigletCommands.h"
#include "banner/FigletFontFolders.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

using namespace marquetrix;

namespace {

constexpr char Usage[] = "usage: marquetrix-tool banner TEXT [--font N|NAME | --font-file FILE] [--raw]\n"
                         "                             [--width W] [--layout full|fit] [--align left|center|right]\n";

int usageError(const std::string& problem)
{
    std::fprintf(stderr, "marquetrix-tool banner: %s\n%s", problem.c_str(), Usage);
    return 2;
}

void tell(const std::string& message)
{
    std::fprintf(stderr, "marquetrix-tool: %s\n", message.c_str());
}

struct BannerOptions {
    std::optional<std::string> text;
    std::optional<int> font;
    std::optional<std::string> fontFile;
    bool raw = false;
    // A FIGlet font named by --font, and the choices only FIGlet fonts take.
    std::optional<std::string> figletFont;
    marquetrix::FigletSettings figlet;
    bool figletChoices = false;
};

/// Reads the arguments; gives the problem when they are not what the command takes.
std::optional<std::string> parse(const ToolArgs& args, BannerOptions& options)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--raw") {
            options.raw = true;
        } else if (!optionsEnded && arg == "--font") {
            if (++i == args.size())
                return "--font needs a number from 0 to 5";
            const std::string& number = args[i];
            if (number.size() == 1 && number[0] >= '0' && number[0] <= '5') {
                options.font = number[0] - '0';
            } else if (const auto path = FindFigletFont(number, FigletFontFolders())) {
                options.figletFont = *path;
            } else {
                return "--font needs a number from 0 to 5 or the name of a FIGlet font, not '" + number + "'";
            }
        } else if (!optionsEnded && arg == "--font-file") {
            if (++i == args.size())
                return "--font-file needs a file";
            options.fontFile = args[i];
        } else if (!optionsEnded && (arg == "--width" || arg == "--layout" || arg == "--align")) {
            if (++i == args.size())
                return arg + " needs a value";
            if (auto problem = ParseFigletOption(arg, args[i], options.figlet))
                return problem;
            options.figletChoices = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return "unknown option '" + arg + "'";
        } else if (options.text) {
            return "only one TEXT, please quote it";
        } else {
            options.text = arg;
        }
    }
    if (!options.text)
        return "TEXT is missing";
    if ((options.font || options.figletFont) && options.fontFile)
        return "--font and --font-file exclude each other";
    return std::nullopt;
}

void write(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

} // namespace

int RunBanner(const ToolArgs& args)
{
    BannerOptions options;
    if (const auto problem = parse(args, options))
        return usageError(*problem);

    if (options.fontFile && IsFigletFontFile(*options.fontFile))
        options.figletFont = options.fontFile;
    if (options.figletFont) {
        if (options.text->empty()) {
            tell(EmptyTextNotice);
            return 1;
        }
        // FIGlet fonts draw the argument's bytes, one character each, as figlet does.
        return DrawFigletBanner(*options.text, *options.figletFont, options.figlet);
    }
    if (options.figletChoices)
        return usageError("--width, --layout and --align are for FIGlet fonts only");

    std::string text =
        EncodeText(QString::fromUtf8(options.text->data(), static_cast<qsizetype>(options.text->size())));
    if (text.empty()) {
        tell(EmptyTextNotice);
        return 1;
    }
    try {
        std::string path;
        if (options.fontFile) {
            path = *options.fontFile;
        } else {
            // The program folder is where this executable lies, as for the program itself.
            int argc = 1;
            char name[] = "marquetrix-tool";
            char* argv[] = {name, nullptr};
            const QCoreApplication app(argc, argv);
            Common::AppPath = Common::ExecutableFolder();
            path = FontFileName(options.font.value_or(0));
        }
        const std::vector<std::string> lines = ReadAllLines(path);
        const FontHeader header = ReadFontHeader(lines);
        if (const auto notice = ApplyCaseRule(text, header.CaseRule))
            tell(*notice);
        const std::string banner = BannerText(ComposeBanner(text, lines, header.Height), header.Height);
        if (options.raw) {
            write(banner);
        } else {
            QString shown = DecodeText(banner);
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            write(shown.toStdString());
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        tell(e.what());
        return 1;
    }
}
