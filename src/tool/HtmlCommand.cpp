#include "tool/ToolCommand.h"

#include "core/Error.h"
#include "core/Paths.h"
#include "html/BitmapRows.h"
#include "html/ConverterSteps.h"
#include "html/imagereader/ImageReaderModule.h"
#include "text/CodePage.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include <dlfcn.h>
#include <unistd.h>

using namespace marquetrix;

namespace {

std::optional<Rgb> parseColor(const std::string& text)
{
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
    if (text.empty() || text.size() > 2 || text[0] == '0')
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    const int size = std::stoi(text);
    return size >= 1 && size <= 16;
}

// A bar of 50 cells on stderr, redrawn only when the percentage changes.
class TerminalProgress {
public:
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
        std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
        std::fflush(stderr);
    }
    void finish() const
    {
        if (m_shown >= 0)
            std::fputc('\n', stderr);
    }

private:
    int m_shown = -1;
};

// A picture read by the image reader module, which brings the GUI library along; plain bitmaps never need it.
class ModuleImage : public PixelSource {
public:
    explicit ModuleImage(const QString& path)
    {
        const std::string module = JoinPath(ExecutableFolder(), ImageReaderModuleName);
        void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            throw Error(std::string("Cannot load the image reader: ") + dlerror());
        const auto open = reinterpret_cast<MarquetrixImageOpenFn>(dlsym(library, "marquetrix_image_open"));
        m_width = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_width"));
        m_height = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_height"));
        m_row = reinterpret_cast<MarquetrixImageRowFn>(dlsym(library, "marquetrix_image_row"));
        m_close = reinterpret_cast<MarquetrixImageCloseFn>(dlsym(library, "marquetrix_image_close"));
        if (!open || !m_width || !m_height || !m_row || !m_close)
            throw Error("The image reader " + module + " is incomplete");
        char error[512] = {};
        m_image = open(path.toUtf8().constData(), error, sizeof error);
        if (m_image == nullptr)
            throw FormatError(error);
    }
    ModuleImage(const ModuleImage&) = delete;
    ModuleImage& operator=(const ModuleImage&) = delete;
    ~ModuleImage() override { m_close(m_image); }

    std::int32_t Width() const override { return m_width(m_image); }
    std::int32_t Height() const override { return m_height(m_image); }
    const std::uint32_t* Row(std::int32_t y) const override { return m_row(m_image, y); }

private:
    MarquetrixImage* m_image = nullptr;
    MarquetrixImageSizeFn m_width = nullptr;
    MarquetrixImageSizeFn m_height = nullptr;
    MarquetrixImageRowFn m_row = nullptr;
    MarquetrixImageCloseFn m_close = nullptr;
};

std::unique_ptr<PixelSource> openImage(const QString& path)
{
    if (std::unique_ptr<BitmapRows> rows = BitmapRows::Open(path))
        return rows;
    return std::make_unique<ModuleImage>(path);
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
    };
}

int runHtml(const CommandLine& line)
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
            return line.usageError("the font size must be a number from 1 to 16");
        settings.FontSize = line.value("font-size");
    }
    if (line.isSet("back-color")) {
        const std::optional<Rgb> color = parseColor(line.value("back-color"));
        if (!color)
            return line.usageError("the background colour must be six hex digits RRGGBB");
        settings.BackColor = *color;
    }
    if (line.isSet("mode")) {
        const std::string mode = line.value("mode");
        if (mode == "user")
            settings.CharMode = CharMode::UserChars;
        else if (mode == "letters")
            settings.CharMode = CharMode::RandomLetters;
        else if (mode == "digits")
            settings.CharMode = CharMode::RandomDigits;
        else
            return line.usageError("the mode must be user, letters or digits");
    }
    settings.Title = EncodeText(title);
    settings.UserText = EncodeText(text);

    const QString imagePath = QString::fromStdString(line.args()[0]);
    const QString outPath = QString::fromStdString(line.args()[1]);
    TerminalProgress bar;
    const bool showBar = isatty(STDERR_FILENO) == 1;
    try {
        const std::unique_ptr<PixelSource> source = openImage(imagePath);
        WriteHtmlPage(*source, settings, outPath, [&](int percent) {
            if (showBar)
                bar(percent);
        });
        bar.finish();
    } catch (const std::exception& e) {
        bar.finish();
        std::fprintf(stderr, "marquetrix-tool html: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

const ToolCommand HtmlCommand = {
    "html",
    "html IMAGE OUT [--title T] [--font-size S] [--back-color RRGGBB] [--mode user|letters|digits] [--text T]",
    "write the HTML page of an image",
    htmlOptions,
    2,
    2,
    runHtml};
