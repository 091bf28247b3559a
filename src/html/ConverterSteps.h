#pragma once

#include "html/HtmlRenderer.h"
#include "html/TerminalRenderer.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace marquetrix {

/// Size of the preview box on the converter panel.
inline constexpr std::int32_t PreviewBoxWidth = 201;
inline constexpr std::int32_t PreviewBoxHeight = 145;

/// Where the preview of a picture stands inside the preview box.
struct PreviewPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const PreviewPlace&, const PreviewPlace&) = default;
};

/// The preview of a w x h picture: its own shape, touching two opposite sides of the box, centred between the
/// other two. A picture without pixels gets an empty preview in the middle of the box.
PreviewPlace FitPreview(std::int32_t w, std::int32_t h) noexcept;

/// "Image Size: 640*480".
QString ImageSizeText(std::int32_t w, std::int32_t h);

/// The size text with the page's size in cells when a width is chosen: "Image Size: 4000*3000 → 200*150"; columns of
/// 0 or less (the original size) give the plain size text.
QString ImageSizeText(std::int32_t w, std::int32_t h, std::int32_t columns);

/// Writes the terminal text of a picture to path, lines ending with LF, all or nothing like WriteHtmlPage.
void WriteTerminalText(const PixelSource& source, const HtmlPageSettings& settings, TerminalFormat format,
                       const QString& path, const ReportProgressFn& reportProgress);

/// Writes the page of a picture to path, reporting progress per row. The file takes its name only when the whole
/// page is written; on any error an earlier file of that name stays untouched and the error passes on (unless its
/// folder takes no new files: then the file is written in place). A very wide row goes out in pieces.
void WriteHtmlPage(const PixelSource& source, const HtmlPageSettings& settings, const QString& path,
                   const ReportProgressFn& reportProgress);

} // namespace marquetrix
