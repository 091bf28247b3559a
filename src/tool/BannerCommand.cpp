#include "tool/ToolCommand.h"

#include "banner/BannerComposer.h"
#include "core/Paths.h"
#include "text/CodePage.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <string>

using namespace marquetrix;

namespace {

QList<QCommandLineOption> bannerOptions()
{
    return {
        QCommandLineOption(QStringLiteral("font"), QStringLiteral("one of the six fonts, 0 to 5 (default 0)"),
                           QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("font-file"), QStringLiteral("a font file of our format"),
                           QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("raw"),
                           QStringLiteral("print the font's bytes with CR LF line ends instead of decoded text")),
    };
}

void write(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int runBanner(const CommandLine& line)
{
    int font = 0;
    if (line.isSet("font")) {
        const std::string number = line.value("font");
        if (number.size() != 1 || number[0] < '0' || number[0] > '5')
            return line.usageError("--font needs a number from 0 to 5, not '" + number + "'");
        font = number[0] - '0';
    }
    if (line.isSet("font") && line.isSet("font-file"))
        return line.usageError("--font and --font-file exclude each other");

    const std::string& typed = line.args()[0];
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

const ToolCommand BannerCommand = {
    "banner", "banner TEXT [--font N | --font-file FILE] [--raw]", "print TEXT in big letters", bannerOptions, 1, 1,
    runBanner};
