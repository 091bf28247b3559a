#include "html/ConverterSteps.h"

#include "picture/CellReduction.h"
#include "picture/ImageFile.h"
#include "html/PageFile.h"

namespace marquetrix {

PreviewPlace FitPreview(std::int32_t w, std::int32_t h) noexcept
{
    if (w <= 0 && h <= 0)
        return {PreviewBoxWidth / 2, PreviewBoxHeight / 2, 0, 0};
    // 64-bit products: the rule's 32-bit ones would overflow for pictures of many million pixels per side.
    const std::int64_t wide = static_cast<std::int64_t>(w) * PreviewBoxHeight;
    const std::int64_t tall = static_cast<std::int64_t>(h) * PreviewBoxWidth;
    PreviewPlace place;
    if (wide > tall) {
        place.Width = PreviewBoxWidth;
        place.Height = static_cast<std::int32_t>(tall / w);
        place.Top = (PreviewBoxHeight - place.Height) / 2;
    } else {
        place.Height = PreviewBoxHeight;
        place.Width = static_cast<std::int32_t>(wide / h);
        place.Left = (PreviewBoxWidth - place.Width) / 2;
    }
    return place;
}

QString ImageSizeText(std::int32_t w, std::int32_t h)
{
    return QStringLiteral("Image Size: %1*%2").arg(w).arg(h);
}

QString ImageSizeText(std::int32_t w, std::int32_t h, std::int32_t columns)
{
    if (columns <= 0)
        return ImageSizeText(w, h);
    const CellSize cells = CellsFor(w, h, columns);
    return ImageSizeText(w, h) + QStringLiteral(" → %1*%2").arg(cells.Columns).arg(cells.Rows);
}

namespace {

// What is written in place cannot be taken back: there the whole picture is read before the file is opened, so that
// a damaged picture leaves the earlier file as it was.
void readFirstWhereWrittenInPlace(const PixelSource& source, const QString& path)
{
    if (!PageFile::WritesInPlace(path))
        return;
    for (std::int32_t y = 0; y < source.Height(); ++y)
        source.Row(y);
}

} // namespace

void WriteHtmlPage(const PixelSource& source, const HtmlPageSettings& settings, const QString& path,
                   const ReportProgressFn& reportProgress)
{
    readFirstWhereWrittenInPlace(source, path);
    PageFile page(path);
    RenderHtmlPage(
        source, settings, [&page](std::string_view line) { page.WriteLine(line); }, reportProgress,
        [&page](std::size_t capacity) { return page.LineSpace(capacity); },
        [&page](std::string_view part) { page.WritePart(part); });
    page.Commit();
}

void WriteTerminalText(const PixelSource& source, const HtmlPageSettings& settings, TerminalFormat format,
                       const QString& path, const ReportProgressFn& reportProgress)
{
    readFirstWhereWrittenInPlace(source, path);
    PageFile file(path, "\n");
    RenderTerminalText(
        source, settings, format, [&file](std::string_view line) { file.WriteLine(line); }, reportProgress);
    file.Commit();
}

} // namespace marquetrix
