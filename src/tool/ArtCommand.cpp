#include "tool/ToolCommand.h"

#include "art/ArtGlyphs.h"
#include "art/SymbolMap.h"
#include "art/TextArt.h"
#include "core/Error.h"
#include "core/InputReader.h"
#include "core/RegularFile.h"
#include "core/SystemIo.h"
#include "html/PageFile.h"
#include "picture/PictureLimits.h"
#include "picture/PictureOpener.h"
#include "tool/ModuleImage.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace marquetrix;

namespace {

enum class ArtFormat { Text, Ansi, Html };

const OptionChoice<ArtColors> ColorChoices[] = {
    {"none", ArtColors::None}, {"16", ArtColors::Sixteen}, {"256", ArtColors::TwoFiftySix}, {"full", ArtColors::Full}};
const OptionChoice<ArtDither> DitherChoices[] = {
    {"none", ArtDither::None}, {"ordered", ArtDither::Ordered}, {"diffusion", ArtDither::Diffusion}};
const OptionChoice<ArtFormat> FormatChoices[] = {
    {"text", ArtFormat::Text}, {"ansi", ArtFormat::Ansi}, {"html", ArtFormat::Html}};

constexpr char PageTitle[] = "Text Art - By Marquetrix";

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
        "ascii is the default without colours, blocks with colours. Classes:";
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
        QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                           QStringLiteral("the file the art is written to (default and -: standard output); a file "
                                          "that holds a picture is never replaced"),
                           QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("width"),
                           QStringLiteral("characters a line, 1 to 4000, the rows following the picture's shape "
                                          "(default: the terminal's size, or 80 columns)"),
                           QStringLiteral("W")),
        QCommandLineOption(QStringLiteral("size"),
                           QStringLiteral("the picture's shape fitted within W columns and H rows (WxH, or Wx or xH "
                                          "for one bound; default on a terminal: its columns and its rows but one)"),
                           QStringLiteral("WxH")),
        QCommandLineOption(QStringLiteral("font-ratio"),
                           QStringLiteral("a character cell's width over its height, 0.1 to 10 (default 0.5)"),
                           QStringLiteral("R")),
        QCommandLineOption(QStringLiteral("stretch"),
                           QStringLiteral("fill both bounds of the size, whatever the picture's shape")),
        QCommandLineOption(QStringLiteral("symbols"), symbolsHelp(), QStringLiteral("CLASSES")),
        QCommandLineOption(QStringLiteral("colors"),
                           QStringLiteral("none (light on dark, default), 16, 256 or full (24-bit)"),
                           QString::fromStdString(ChoiceNames(ColorChoices, "|", "|"))),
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
                           QStringLiteral("how what a cell cannot show is handed on: none (default in 16 and 256 "
                                          "colours), ordered or diffusion (default otherwise)"),
                           QString::fromStdString(ChoiceNames(DitherChoices, "|", "|"))),
        QCommandLineOption(QStringLiteral("font-family"),
                           QStringLiteral("the monospace family whose glyph shapes are matched (default %1)")
                               .arg(QLatin1String(ArtDefaultFamily)),
                           QStringLiteral("F")),
        QCommandLineOption(QStringLiteral("format"),
                           QStringLiteral("text (default without colours), ansi (default with colours) or html"),
                           QString::fromStdString(ChoiceNames(FormatChoices, "|", "|"))),
        QCommandLineOption(QStringLiteral("frames"),
                           QStringLiteral("every frame of an animation, one after another (default: played on a "
                                          "terminal, the first frame elsewhere)")),
        QCommandLineOption(QStringLiteral("duration"),
                           QStringLiteral("play an animation for this long, looping as needed (default: as often "
                                          "as it says)"),
                           QStringLiteral("SECONDS")),
        QCommandLineOption(QStringLiteral("speed"),
                           QStringLiteral("play an animation this many times as fast, 0.01 to 100 (default 1)"),
                           QStringLiteral("FACTOR")),
    };
}

// A number in digits with at most one decimal point ("0.5", "2", ".5"), no sign or exponent; nothing otherwise.
std::optional<double> parseDecimal(const std::string& text)
{
    if (text.empty() || text.size() > 15 || text == ".")
        return std::nullopt;
    double value = 0;
    double scale = 0;
    for (const char c : text) {
        if (c == '.') {
            if (scale != 0)
                return std::nullopt;
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                scale /= 10;
                value += (c - '0') * scale;
            }
        } else {
            return std::nullopt;
        }
    }
    return value;
}

struct TerminalSize {
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
};

// The size of the terminal that standard output is; 0 x 0 when it is none.
TerminalSize terminalSize() noexcept
{
    winsize size{};
    if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
        return {size.ws_col, size.ws_row};
    return {};
}

// The art's size from --width, --size, --font-ratio and --stretch, or the terminal's when none is given.
void chooseSize(const CommandLine& line, bool toTerminal, ArtSettings& settings)
{
    if (line.isSet("width") && line.isSet("size"))
        throw UsageError("give the width with --width or with --size, not both");
    if (line.isSet("font-ratio")) {
        const std::optional<double> ratio = parseDecimal(line.value("font-ratio"));
        if (!ratio || *ratio < 0.1 || *ratio > 10)
            throw UsageError("the font ratio is a cell's width over its height, a number from 0.1 to 10 (0.5 for "
                             "cells twice as tall as wide)");
        settings.CellRatio = *ratio;
    }
    bool bothBounds = false;
    settings.Columns = 80;
    if (line.isSet("width")) {
        const std::optional<std::int32_t> width = ParseCount(line.value("width"), MaxArtColumns);
        if (!width)
            throw UsageError("the width must be a number from 1 to 4000");
        settings.Columns = *width;
    } else if (line.isSet("size")) {
        const std::string size = line.value("size");
        const auto x = size.find_first_of("xX");
        const std::string columns = x == std::string::npos ? size : size.substr(0, x);
        const std::string rows = x == std::string::npos ? std::string() : size.substr(x + 1);
        const std::optional<std::int32_t> w = ParseCount(columns, MaxArtColumns);
        const std::optional<std::int32_t> h = ParseCount(rows, MaxArtRows);
        if (x == std::string::npos || (columns.empty() && rows.empty()) || (!columns.empty() && !w) ||
            (!rows.empty() && !h))
            throw UsageError("the size must be WxH, Wx or xH: a width from 1 to 4000 columns, a height from 1 to "
                             "4000 rows");
        settings.Columns = w ? *w : MaxArtColumns;
        settings.MaxRows = h ? *h : 0;
        bothBounds = w && h;
    } else if (toTerminal) {
        // The whole picture and the line the cursor is left on fit the terminal.
        const TerminalSize terminal = terminalSize();
        if (terminal.Columns > 0)
            settings.Columns = std::min(terminal.Columns, MaxArtColumns);
        if (terminal.Rows > 1)
            settings.MaxRows = terminal.Rows - 1;
        bothBounds = terminal.Columns > 0 && terminal.Rows > 1;
    }
    if (line.isSet("stretch")) {
        if (!bothBounds)
            throw UsageError("--stretch fills a width and a height: give both with --size WxH, or draw to a terminal");
        settings.Stretch = true;
    }
}

// The picture on standard input, held in a file in memory so that the readers read it as they read any file.
class StandardInputPicture {
public:
    StandardInputPicture()
    {
        if (isatty(STDIN_FILENO) == 1)
            throw UsageError("standard input is a terminal, which holds no picture: pipe one in (art - < picture)");
        m_fd = ::memfd_create("standard input", MFD_CLOEXEC);
        if (m_fd < 0)
            throw IoError(std::string("Cannot keep the standard input: ") + std::strerror(errno));
        std::uint64_t total = 0;
        try {
            // Read by the one reader of standard input with a picture's limit, a piece at a time into the file.
            InputReader input(STDIN_FILENO, PictureMemoryLimit, "the standard input",
                              Message::Plain("The standard input holds more than " +
                                             std::to_string(PictureMemoryLimit >> 20) +
                                             " MB, more than a picture may"));
            char buffer[1 << 16];
            while (const std::size_t got = input.read(buffer, sizeof buffer)) {
                if (const int error = WriteAll(m_fd, buffer, got); error != 0)
                    throw IoError(std::string("Cannot keep the standard input: ") + std::strerror(error));
            }
            total = input.position();
        } catch (...) {
            ::close(m_fd);
            throw;
        }
        if (total == 0)
            fail(FormatError("The standard input is empty: it holds no picture"));
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    StandardInputPicture(const StandardInputPicture&) = delete;
    StandardInputPicture& operator=(const StandardInputPicture&) = delete;
    ~StandardInputPicture() { ::close(m_fd); }

    const std::string& Path() const noexcept { return m_path; }

private:
    template <typename E> [[noreturn]] void fail(const E& error)
    {
        ::close(m_fd);
        throw error;
    }

    int m_fd = -1;
    std::string m_path;
};

// A message with every value that names the file in memory naming the standard input instead (in a library's own
// words too).
Message namingStandardInput(Message message, const std::string& path)
{
    if (message.Id != nullptr) {
        for (Message& value : message.Args)
            value = namingStandardInput(std::move(value), path);
        return message;
    }
    for (const std::string& from : {"\"" + path + "\"", path}) {
        for (auto at = message.Literal.find(from); at != std::string::npos; at = message.Literal.find(from))
            message.Literal.replace(at, from.size(), "the standard input");
    }
    return message;
}

// Runs `draw`; its errors name the picture on standard input so rather than by the file in memory that holds it,
// and keep their kind.
void namingStandardInput(const std::string& path, const std::function<void()>& draw)
{
    try {
        draw();
    } catch (Error& e) {
        if (path.empty())
            throw;
        e.reword(namingStandardInput(e.message(), path), e.file() == path ? std::string("-") : e.file());
        throw;
    }
}

using Write = std::function<void(std::string_view)>;

// What every picture of one call is drawn with.
struct Drawing {
    ArtSettings Settings;
    ArtFormat Format = ArtFormat::Text;
    PictureReaders Readers;
    bool Frames = false;
    // Standard output is a terminal the art goes to: animations are played there.
    bool Play = false;
    std::optional<double> Duration;
    double Speed = 1;
    // Several pictures: one that loops for ever is played once, so the next one comes.
    bool Several = false;
    // The HTML page has begun (with the first band of the first picture).
    bool PageStarted = false;
    // The symbols every picture is matched with, made for the first.
    std::unique_ptr<const SymbolMap> Symbols;
};

// The symbols of the drawing, made once for all its pictures.
const SymbolMap& symbolsOf(Drawing& drawing)
{
    if (!drawing.Symbols)
        drawing.Symbols = std::make_unique<const SymbolMap>(drawing.Settings.Symbols, drawing.Settings.FontFamily);
    return *drawing.Symbols;
}

// A receiver of bands writing them in the drawing's format.
ArtBandFn bandWriter(Drawing& drawing, const Write& write)
{
    return [&drawing, &write](const ArtPicture& band) {
        if (drawing.Format == ArtFormat::Html) {
            if (!drawing.PageStarted)
                write(ArtHtmlStart(band, PageTitle));
            drawing.PageStarted = true;
            write(ArtHtmlRows(band));
        } else if (drawing.Format == ArtFormat::Ansi) {
            write(ArtAnsi(band, drawing.Settings.Colors));
        } else {
            write(ArtText(band));
        }
    };
}

// The most bytes of art an animation's frames keep for its later rounds.
constexpr std::size_t MaxKeptPlayBytes = std::size_t{32} << 20;

// The signal that stopped a play (Ctrl+C, a hangup, a termination), or 0.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void stopPlaying(int signal)
{
    stopSignal = signal;
}

// While an animation plays: the cursor hidden, and the signals that end the program caught so that it is given back
// and the frame shown stays.
class PlayingTerminal {
public:
    PlayingTerminal()
    {
        stopSignal = 0;
        for (std::size_t i = 0; i < std::size(Signals); ++i) {
            struct sigaction action {};
            action.sa_handler = stopPlaying;
            action.sa_flags = SA_RESTART;
            sigemptyset(&action.sa_mask);
            sigaction(Signals[i], nullptr, &m_old[i]);
            // A signal ignored when the tool started (a job run with nohup) stays ignored.
            if (m_old[i].sa_handler != SIG_IGN)
                sigaction(Signals[i], &action, nullptr);
        }
        WriteOut("\x1b[?25l");
        FinishOut();
    }
    PlayingTerminal(const PlayingTerminal&) = delete;
    PlayingTerminal& operator=(const PlayingTerminal&) = delete;
    ~PlayingTerminal()
    {
        std::fflush(stdout);
        constexpr char show[] = "\x1b[?25h";
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, show, sizeof show - 1);
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            sigaction(Signals[i], &m_old[i], nullptr);
    }

    /// Waits until `until`; false when a signal came to stop the play.
    static bool waitUntil(std::chrono::steady_clock::time_point until)
    {
        while (stopSignal == 0) {
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                return true;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timespec pause{static_cast<std::time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            ::nanosleep(&pause, nullptr);
        }
        return false;
    }

private:
    static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_old[std::size(Signals)]{};
};

// A frame's delay as browsers show it: a delay of 10 ms or less (many GIFs say 0) is a tenth of a second.
std::chrono::steady_clock::duration frameDelay(std::int32_t delayMs, double speed)
{
    const double ms = delayMs <= 10 ? 100.0 : delayMs;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(ms / speed));
}

// Ends the program as the signal that stopped a play asks, now that the terminal has been given back.
void endIfStopped()
{
    const int signal = stopSignal;
    if (signal == 0)
        return;
    std::fflush(stdout);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

// Plays an animation on the terminal, each frame drawn over the one before, at its delays and as often as it loops
// (or for --duration); returns after the last frame, which stays.
void play(const std::string& path, std::unique_ptr<ModuleAnimation> animation, Drawing& drawing,
          const CommandLine& line)
{
    using Clock = std::chrono::steady_clock;
    const std::int32_t loops = animation->LoopCount() < 0 && drawing.Several ? 0 : animation->LoopCount();
    const Clock::time_point start = Clock::now();
    // Without --duration, the play ends when the loops do.
    const bool timed = drawing.Duration.has_value();
    const Clock::time_point end =
        timed ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*drawing.Duration))
              : Clock::time_point::max();
    const std::int32_t terminalRows = terminalSize().Rows;
    std::optional<PlayingTerminal> playing;
    std::int32_t shownRows = 0;
    Clock::time_point due = start;
    // Shows a frame's art when its time has come; false when the play is over (its time is up, a signal stopped it,
    // or the frame is too tall to play).
    const auto show = [&](const std::string& text, std::int32_t rows, Clock::duration delay) {
        if (shownRows == 0) {
            // A frame taller than the terminal cannot be drawn over: its top has scrolled away.
            if (terminalRows > 0 && rows >= terminalRows) {
                WriteOut(text);
                FinishOut();
                line.notice("the animation is taller than the terminal (" + std::to_string(rows) + " rows for " +
                            std::to_string(terminalRows) + "): its first frame is drawn; a smaller --size plays it");
                return false;
            }
            playing.emplace();
            WriteOut(text);
        } else {
            const bool inTime = due < end && Clock::now() < end;
            if (!PlayingTerminal::waitUntil(inTime ? due : end) || !inTime)
                return false;
            WriteOut("\x1b[" + std::to_string(shownRows) + "A" + text);
        }
        FinishOut();
        shownRows = rows;
        due += delay;
        return stopSignal == 0;
    };
    // The frames' art is kept from the first round for the rounds after it, so that they play at their pace however
    // long the art takes to make; past MaxKeptPlayBytes each round reads the frames again.
    struct Frame {
        std::string Text;
        std::int32_t Rows = 0;
        Clock::duration Delay{};
    };
    std::vector<Frame> kept;
    std::size_t keptBytes = 0;
    bool keeping = true;
    for (std::int32_t round = 0;; ++round) {
        if (round > 0 && keeping) {
            for (const Frame& frame : kept) {
                if (!show(frame.Text, frame.Rows, frame.Delay))
                    return;
            }
        } else {
            if (round > 0)
                animation = std::make_unique<ModuleAnimation>(path);
            std::int32_t delayMs = 0;
            bool any = false;
            while (const std::unique_ptr<PixelSource> pixels = animation->Next(delayMs)) {
                any = true;
                Frame frame{{}, 0, frameDelay(delayMs, drawing.Speed)};
                // A frame whose time is over before its art could be made is left out, its time given to the frame
                // before it, so that a slow terminal or a large art keeps the animation's pace.
                if (shownRows > 0 && Clock::now() >= due + frame.Delay) {
                    due += frame.Delay;
                    if (!kept.empty())
                        kept.back().Delay += frame.Delay;
                    continue;
                }
                const Write collect = [&frame](std::string_view part) { frame.Text += part; };
                MakeArt(*pixels, drawing.Settings, symbolsOf(drawing), [&](const ArtPicture& band) {
                    frame.Rows += band.Rows;
                    bandWriter(drawing, collect)(band);
                });
                if (!show(frame.Text, frame.Rows, frame.Delay))
                    return;
                if (round == 0 && keeping) {
                    keptBytes += frame.Text.size();
                    keeping = keptBytes <= MaxKeptPlayBytes;
                    if (keeping)
                        kept.push_back(std::move(frame));
                    else
                        kept.clear();
                }
            }
            if (!any)
                return;
        }
        if (timed ? Clock::now() >= end : loops >= 0 && round >= loops)
            return;
    }
}

// The kinds of picture that may hold more than one frame.
bool mayBeAnimated(const std::string& path)
{
    const std::string kind = PictureKind(path);
    return kind == "GIF" || kind == "WebP" || kind == "MNG";
}

// Draws one picture: its art, or an animation's frames one after another (--frames), or played on the terminal.
// `separate` puts a blank line before it.
void drawPicture(const std::string& path, bool separate, Drawing& drawing, const CommandLine& line, const Write& write)
{
    const auto blankLine = [&] {
        if (separate)
            write("\n");
    };
    std::unique_ptr<ModuleAnimation> animation;
    if ((drawing.Frames || drawing.Play) && mayBeAnimated(path)) {
        // A picture Qt's reader cannot open as frames is read as a still one, whose reader says what is wrong.
        try {
            animation = std::make_unique<ModuleAnimation>(path);
        } catch (const FormatError&) {
        }
    }
    if (animation && animation->FrameCount() > 1) {
        if (!drawing.Frames) {
            // The play goes to the terminal as it is drawn, past the art kept for standard output.
            if (separate)
                WriteOut("\n");
            play(path, std::move(animation), drawing, line);
            endIfStopped();
            return;
        }
        std::int32_t delayMs = 0;
        for (bool first = true; const std::unique_ptr<PixelSource> frame = animation->Next(delayMs); first = false) {
            if (first)
                blankLine();
            else
                write("\n");
            MakeArt(*frame, drawing.Settings, symbolsOf(drawing), bandWriter(drawing, write));
        }
        return;
    }
    blankLine();
    MakeArtFromFile(path, drawing.Settings, symbolsOf(drawing), drawing.Readers, bandWriter(drawing, write));
}

void runArt(const CommandLine& line)
{
    Drawing drawing;
    ArtSettings& settings = drawing.Settings;
    if (line.isSet("symbols")) {
        const std::optional<ArtSymbols> symbols = ParseArtSymbols(line.value("symbols"));
        if (!symbols)
            throw UsageError("the symbols must be a class of " + ArtSymbolClassNames() +
                             ", then classes added with + or taken away with -, leaving some symbols");
        settings.Symbols = *symbols;
    }
    settings.Colors = ChoiceOption(line, "colors", "colors", ColorChoices, settings.Colors);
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
    drawing.Format = ChoiceOption(line, "format", "format", FormatChoices,
                                  settings.Colors == ArtColors::None ? ArtFormat::Text : ArtFormat::Ansi);
    // Plain text drops the colours: its characters are chosen to draw the picture by their shapes alone, as without
    // colours, instead of for colours that never show.
    if (drawing.Format == ArtFormat::Text)
        settings.Colors = ArtColors::None;
    // A palette's colours side by side draw a pattern the picture does not have: in 16 and 256 colours nothing is
    // diffused unless asked for. Without colours, diffusion gives the characters their tones.
    const bool palette = settings.Colors == ArtColors::Sixteen || settings.Colors == ArtColors::TwoFiftySix;
    settings.Dither =
        ChoiceOption(line, "dither", "dither", DitherChoices, palette ? ArtDither::None : settings.Dither);
    // In colour the blocks draw by colours; letters among them read as noise. Without colours, shapes are all there
    // is, and the letters' shapes draw finest.
    if (!line.isSet("symbols") && settings.Colors != ArtColors::None)
        settings.Symbols = ArtSymbols::Blocks;
    drawing.Frames = line.isSet("frames");
    if (line.isSet("duration")) {
        const std::optional<double> seconds = parseDecimal(line.value("duration"));
        if (!seconds || *seconds <= 0 || *seconds > 1e6)
            throw UsageError("the duration must be a number of seconds above 0");
        drawing.Duration = seconds;
    }
    if (line.isSet("speed")) {
        const std::optional<double> speed = parseDecimal(line.value("speed"));
        if (!speed || *speed < 0.01 || *speed > 100)
            throw UsageError("the speed must be a number from 0.01 to 100");
        drawing.Speed = *speed;
    }

    const std::string outPath = line.isSet("output") ? line.value("output") : std::string("-");
    if (outPath.empty())
        throw UsageError("the output file must not be empty");
    const bool toStandardOutput = outPath == "-";
    const bool toTerminal = toStandardOutput && isatty(STDOUT_FILENO) == 1;
    chooseSize(line, toTerminal, settings);
    drawing.Play = toTerminal && drawing.Format != ArtFormat::Html;

    // Every argument is a picture. Before anything is drawn, each must be there: a second argument that is not was
    // most likely meant as the file for the art, as it once was.
    const std::vector<std::string>& inputs = line.args();
    drawing.Several = inputs.size() > 1;
    if (std::count(inputs.begin(), inputs.end(), "-") > 1)
        throw UsageError("standard input can be read once: give - once");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == "-")
            continue;
        struct stat status {};
        if (i > 0 && ::stat(inputs[i].c_str(), &status) != 0 && errno == ENOENT)
            throw UsageError("\"" + inputs[i] +
                             "\" does not exist: every argument is a picture to draw; the art is "
                             "written to a file with -o FILE");
        RequireOpenablePicture(inputs[i]);
        if (!toStandardOutput && IsSameFile(DisplayPath(inputs[i]), DisplayPath(outPath)))
            throw FileRefused("\"" + outPath + "\" is the picture \"" + inputs[i] +
                              "\" itself; choose another file for the art");
    }
    if (!toStandardOutput)
        RefuseReplacingPicture(outPath, "art");
    std::optional<StandardInputPicture> standardInput;
    if (std::find(inputs.begin(), inputs.end(), "-") != inputs.end())
        standardInput.emplace();
    qInstallMessageHandler(dropLibraryChatter);

    // The art goes out a band of rows at a time as it is made, never held whole; the picture opener names the file
    // in its errors. A blank line comes between pictures, and one page holds them all.
    drawing.Readers = {DecodeWithModule, PngDecoding::Rows};
    const auto drawAll = [&](const std::function<void(const std::function<void(const Write&)>&)>& eachPicture) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const bool fromStandardInput = inputs[i] == "-";
            const std::string path = fromStandardInput ? standardInput->Path() : inputs[i];
            eachPicture([&](const Write& write) {
                namingStandardInput(fromStandardInput ? path : std::string(), [&] {
                    try {
                        drawPicture(path, i > 0, drawing, line, write);
                    } catch (const FormatError& e) {
                        // A file given after the first that is no picture at all was most likely meant for the art.
                        if (i == 0 || fromStandardInput || !PictureKind(path).empty())
                            throw;
                        throw FormatError(std::string(e.what()) + " (the art is written to a file with -o FILE)");
                    }
                });
            });
        }
    };
    if (toStandardOutput) {
        // Each picture's art is kept until it is whole, so that a picture that fails half-way prints nothing.
        drawAll([&](const std::function<void(const Write&)>& draw) {
            KeptOutput out;
            draw([&out](std::string_view text) { out.WritePart(text); });
            out.Commit();
        });
        if (drawing.Format == ArtFormat::Html) {
            WriteOut(ArtHtmlEnd());
            FinishOut();
        }
        return;
    }
    const auto drawInto = [&](const Write& write) {
        drawing.PageStarted = false;
        drawAll([&](const std::function<void(const Write&)>& draw) { draw(write); });
        if (drawing.Format == ArtFormat::Html)
            write(ArtHtmlEnd());
    };
    // What is written in place cannot be taken back: there every picture is made into art first, unwritten.
    if (PageFile::WritesInPlace(DisplayPath(outPath)))
        drawInto([](std::string_view) {});
    PageFile file(DisplayPath(outPath), "\n");
    drawInto([&file](std::string_view text) { file.WritePart(text); });
    file.Commit();
}

} // namespace

const ToolCommand ArtCommand = {
    "art",
    "art PICTURE... [-o FILE] [--width W | --size WxH] [--font-ratio R] [--stretch] [--symbols CLASSES] "
    "[--colors none|16|256|full] [--invert] [--bg COLOR] [--fg-only] [--dither none|ordered|diffusion] "
    "[--font-family F] [--format text|ansi|html] [--frames] [--duration SECONDS] [--speed FACTOR]",
    "text art of pictures: characters chosen by shape and tone, one picture after another with a blank line between "
    "(- reads a picture from standard input; the art goes to standard output unless -o FILE; an animation plays on "
    "a terminal)",
    artOptions,
    1,
    INT_MAX,
    runArt};

extern "C" const ToolCommand* marquetrix_tool_find_command(const char* name)
{
    static constexpr const ToolCommand* Commands[] = {&ArtCommand};
    return FindCommand(Commands, std::size(Commands), name);
}
