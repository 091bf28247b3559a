/*
 * Defines the html subcommand, which turns a picture into an HTML page or into coloured ANSI text.
 * runHtml starts from the panel's defaults and overrides them from the options. It refuses an
 * output that is the picture itself, opens the picture reduced to the chosen number of cells, and
 * passes the cells to writeOutput. writeOutput either writes a named file or streams to standard
 * output through a KeptOutput that is committed after rendering returns. While a file is written
 * and stderr is a terminal, a progress bar on stderr follows the rendering. The command is also
 * exported by name to the module loader.
 */
#include "tool/ToolCommand.h"

#include "tool/ModuleImage.h"

#include "core/Error.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "picture/CellReduction.h"
#include "html/ConverterSteps.h"
#include "html/PageFile.h"
#include "picture/PictureOpener.h"
#include "html/TerminalRenderer.h"
#include "text/CodePage.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace marquetrix;

namespace {

std::optional<Rgb> parseColor(const std::string& text)
{
    // Only exactly six hex digits, in either case, are accepted. They are packed into one number
    // and then split into bytes: 'FF8000' gives 0xFF8000, that is red 255, green 128 and blue 0.
    if (text.size() != 6)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
}

bool isFontSize(const std::string& text)
{
    // The value must be one or two digits with no leading zero, and its number must then lie from
    // 1 to 16. So '6' and '16' pass, while '0', '06', '17' and '100' fail.
    if (text.empty() || text.size() > 2 || text[0] == '0')
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    int size = 0;
    // The digits have already been checked, so only the range test below can still refuse the
    // value.
    std::from_chars(text.data(), text.data() + text.size(), size);
    return size >= 1 && size <= 16;
}

// A bar of 50 cells on stderr, redrawn only when the percentage changes.
class TerminalProgress {
public:
    // Each two percent fills one of the 50 cells, so 37 fills 18 cells and 100 fills all of them.
    // A call with the value already shown prints nothing.
    void operator()(int percent)
    {
        if (percent == m_shown)
            return;
        m_shown = percent;
        char bar[51];
        const int filled = percent / 2;
        for (int i = 0; i < 50; ++i)
            bar[i] = i < filled ? '#' : '.';
        bar[50] = '\0';
        // The carriage return moves back to the start of the line, so each redraw overwrites the
        // previous bar.
        std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
        std::fflush(stderr);
    }
    void finish() const
    {
        // The newline is written only if the bar was drawn at least once, so later messages start
        // on their own line.
        if (m_shown >= 0)
            std::fputc('\n', stderr);
    }

private:
    // Starting at -1 means the first call always draws, even when it reports 0.
    int m_shown = -1;
};

enum class OutputFormat { Html, Ansi };

const OptionChoice<CharMode> ModeChoices[] = {
    {"user", CharMode::UserChars}, {"letters", CharMode::RandomLetters}, {"digits", CharMode::RandomDigits}};
const OptionChoice<OutputFormat> FormatChoices[] = {{"html", OutputFormat::Html}, {"ansi", OutputFormat::Ansi}};

// Cells across for a terminal when no width is given: half its width (a cell is two characters), or 80 when the
// output is no terminal.
std::int32_t terminalColumns()
{
    const std::int32_t columns = TerminalColumns();
    // A terminal of 120 columns gives 60 cells, capped at MaxColumns. Any result below 2 gives 80.
    return columns >= 2 ? std::min<std::int32_t>(columns / 2, MaxColumns) : 80;
}

void writeOutput(const PixelSource& cells, const HtmlPageSettings& settings, OutputFormat format,
                 const QString& outPath, const ReportProgressFn& progress)
{
    const TerminalFormat terminal = TerminalFormat::Ansi;
    // A named file goes to the writers that take the path; only '-' streams to standard output.
    if (outPath != QLatin1String("-")) {
        if (format == OutputFormat::Html)
            WriteHtmlPage(cells, settings, outPath, progress);
        else
            WriteTerminalText(cells, settings, terminal, outPath, progress);
        return;
    }
    // HTML lines end in CR LF and ANSI lines in LF. The lines collect in out, and Commit runs only
    // after rendering has returned without throwing.
    KeptOutput out(format == OutputFormat::Html ? "\r\n" : "\n");
    const auto writeLine = [&out](std::string_view line) { out.WriteLine(line); };
    if (format == OutputFormat::Html)
        RenderHtmlPage(cells, settings, writeLine, progress, {},
                       [&out](std::string_view part) { out.WritePart(part); });
    else
        RenderTerminalText(cells, settings, terminal, writeLine, progress);
    out.Commit();
}

// The image libraries' warnings (a colour profile they dislike, an odd chunk) are for developers, not for users of
// the tool: its own messages say what went wrong.
void dropLibraryChatter(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Only critical and fatal messages reach stderr; warnings and lower are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// An error about the picture names its file, unless it concerns a file already.
void nameFile(marquetrix::Error& error, const std::string& path)
{
    // An error that already names a file keeps its wording. Any other error gets the picture's
    // path in front, as in 'cat.png: ' followed by the message.
    if (error.file().empty())
        error.reword(marquetrix::Message("%1: %2", path, error.message()), path);
}

QList<QCommandLineOption> htmlOptions()
{
    return {
        QCommandLineOption(QStringLiteral("title"), QStringLiteral("the page's title"), QStringLiteral("T")),
        QCommandLineOption(QStringLiteral("font-size"), QStringLiteral("the font size in points, 1 to 16 (default 6)"),
                           QStringLiteral("S")),
        QCommandLineOption(QStringLiteral("back-color"),
                           QStringLiteral("the page's background colour (default 000000)"), QStringLiteral("RRGGBB")),
        QCommandLineOption(QStringLiteral("mode"),
                           QStringLiteral("the characters: user (the --text, default), letters or digits"),
                           QStringLiteral("MODE")),
        QCommandLineOption(QStringLiteral("text"), QStringLiteral("the characters of the user mode"),
                           QStringLiteral("T")),
        QCommandLineOption(QStringLiteral("columns"),
                           QStringLiteral("reduce the picture to N cells across, 1 to 4000 (default: its own width; "
                                          "for ansi half the terminal's width, or 80)"),
                           QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("whole-characters"),
                           QStringLiteral("never split a double-byte character of the text between two pixels of "
                                          "the page: a blank fills the cell before it (ansi always does)")),
        QCommandLineOption(QStringLiteral("format"),
                           QStringLiteral("html (the page, default) or ansi (coloured terminal text); for text art "
                                          "whose characters show the picture, see the art command"),
                           QStringLiteral("FORMAT")),
    };
}

void runHtml(const CommandLine& line)
{
    // The panel's defaults.
    HtmlPageSettings settings;
    QString title = QStringLiteral("ASCII Art - By Marquetrix");
    QString text = QStringLiteral("ABRIGHTMOSAIC");
    settings.FontSize = "6";
    if (line.isSet("title"))
        title = QString::fromStdString(line.value("title"));
    if (line.isSet("text"))
        text = QString::fromStdString(line.value("text"));
    if (line.isSet("font-size")) {
        if (!isFontSize(line.value("font-size")))
            throw UsageError("the font size must be a number from 1 to 16");
        settings.FontSize = line.value("font-size");
    }
    if (line.isSet("back-color")) {
        const std::optional<Rgb> color = parseColor(line.value("back-color"));
        if (!color)
            throw UsageError("the background colour must be six hex digits RRGGBB");
        settings.BackColor = *color;
    }
    settings.CharMode = ChoiceOption(line, "mode", "mode", ModeChoices, settings.CharMode);
    // The old format name 'text' gets its own message, pointing to the art command, before the
    // general choice check could reject it.
    if (line.isSet("format") && line.value("format") == "text")
        throw UsageError("the format text is gone: for text art of a picture use marquetrix-tool art");
    const OutputFormat format = ChoiceOption(line, "format", "format", FormatChoices, OutputFormat::Html);
    // Zero columns keeps the picture's own width. Only ANSI output without --columns takes the
    // terminal's width.
    std::int32_t columns = 0;
    if (line.isSet("columns")) {
        const std::optional<std::int32_t> given = ParseCount(line.value("columns"), MaxColumns);
        if (!given)
            throw UsageError("the columns must be a number from 1 to 4000");
        columns = *given;
    } else if (format != OutputFormat::Html) {
        columns = terminalColumns();
    }
    // The page's text is in the program's code page; a terminal reads UTF-8.
    settings.Title = EncodeText(title);
    // ANSI output keeps the user's text in UTF-8, while the title, and the text of an HTML page,
    // are converted to the code page.
    settings.UserText = format == OutputFormat::Html ? EncodeText(text) : text.toStdString();
    if (line.isSet("whole-characters"))
        settings.Cut = TextCut::CodePageCharacters;

    const QString imagePath = DisplayPath(line.args()[0]);
    const QString outPath = DisplayPath(line.args()[1]);
    // The output must not be the picture itself; '-' is exempt because standard output is not a
    // file.
    if (outPath != QLatin1String("-") && IsSameFile(imagePath, outPath))
        throw FileRefused("\"" + line.args()[1] + "\" is the picture \"" + line.args()[0] +
                          "\" itself; choose another file for the page");
    if (outPath != QLatin1String("-"))
        RefuseReplacingPicture(line.args()[1], "page");
    // The handler is installed before the picture is opened, so warnings raised while decoding are
    // already filtered.
    qInstallMessageHandler(dropLibraryChatter);
    TerminalProgress bar;
    // The bar would land among the text when that goes to the terminal.
    const bool showBar = isatty(STDERR_FILENO) == 1 && outPath != QLatin1String("-");
    const auto progress = [&](int percent) {
        if (showBar)
            bar(percent);
    };
    // The opener names the file in its errors, and throws the kind of error the window would.
    const std::unique_ptr<PixelSource> cells =
        OpenPicture(imagePath, columns, settings.BackColor, {DecodeWithModule, PngDecoding::Fastest}).Cells;
    // finish runs on every path, so the error message or the next output starts on a fresh line
    // after the bar.
    try {
        writeOutput(*cells, settings, format, outPath, progress);
        bar.finish();
    } catch (FormatError& e) {
        bar.finish();
        // Only format errors get the picture's name added; all other errors pass on unchanged.
        nameFile(e, line.args()[0]);
        throw;
    } catch (...) {
        bar.finish();
        throw;
    }
}

} // namespace

const ToolCommand HtmlCommand = {
    "html",
    "html IMAGE OUT [--title T] [--font-size S] [--back-color RRGGBB] [--mode user|letters|digits] [--text T] "
    "[--columns N] [--whole-characters] [--format html|ansi]",
    "write the HTML page of an image, or its coloured text for a terminal (OUT - is standard output); text art: art",
    htmlOptions,
    2,
    2,
    runHtml};

// The html module, marquetrix-tool-html.so, holds this one command with libpng and libjpeg.
extern "C" const ToolCommand* marquetrix_tool_find_command(const char* name)
{
    // The module's table holds this single command, which FindCommand looks up by name.
    static constexpr const ToolCommand* Commands[] = {&HtmlCommand};
    return FindCommand(Commands, std::size(Commands), name);
}
