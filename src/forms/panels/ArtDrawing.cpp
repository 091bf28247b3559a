/*
 * Draws text art onto any QPainter as a grid of monospace cells, and renders whole art into an
 * image. LookOf picks the font and colours, CellSize turns the font into one cell in whole pixels,
 * and Draw walks each row in runs of equal colours, drawing a run as one text only when every
 * glyph fills exactly one cell. Image sizes the art with ImageSize, refuses sizes that are empty
 * or too large, and paints through Draw.
 */
#include "forms/panels/ArtDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <string>
#include <unordered_map>

using namespace marquetrix;

namespace ArtDrawing {

namespace {

QColor qcolor(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// Whether every character of a run takes exactly one cell of the font, so that the run may be drawn as one text;
// a character the font lacks comes from another font whose advance may differ, and is drawn in its own cell.
class Advances {
public:
    Advances(const QFont& font, int cellWidth) : m_metrics(font), m_cell(cellWidth) {}

    // Results are cached per character because Draw asks about every cell; the first query
    // measures and later ones look up. The cache lives as long as the Advances object, which is
    // one Draw call.
    bool fits(char32_t c)
    {
        const auto found = m_known.find(c);
        if (found != m_known.end())
            return found->second;
        const bool fits = m_metrics.horizontalAdvance(QString::fromUcs4(&c, 1)) == m_cell;
        m_known.emplace(c, fits);
        return fits;
    }

private:
    QFontMetrics m_metrics;
    int m_cell;
    std::unordered_map<char32_t, bool> m_known;
};

} // namespace

Look LookOf(const ArtSettings& settings, int pixelSize)
{
    Look look;
    look.font = QFont(QString::fromStdString(settings.FontFamily));
    look.font.setStyleHint(QFont::Monospace);
    look.font.setFixedPitch(true);
    // A pixel size below 1 is raised to 1, since a font needs a positive pixel size.
    look.font.setPixelSize(std::max(1, pixelSize));
    // Whole-pixel advances and rows of exactly the font's height.
    look.font.setHintingPreference(QFont::PreferFullHinting);
    look.ground = settings.Invert ? QColor(Qt::white) : QColor(Qt::black);
    look.ink = settings.Invert ? QColor(Qt::black) : QColor(0xD0, 0xD0, 0xD0);
    // The ink stays as the art was made for (light, or dark when inverted), so that its tones stay right on any
    // ground.
    if (settings.Background)
        look.ground = qcolor(*settings.Background);
    return look;
}

QSize CellSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The cell is as wide as the advance of 'M' and as high as the font's line height, each at
    // least 1, so even a degenerate font gives a non-empty grid.
    return QSize(std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))), std::max(1, metrics.height()));
}

void Draw(QPainter& painter, const ArtPicture& art, std::int32_t rows, const Look& look)
{
    const QSize cell = CellSize(look.font);
    // A negative row count draws nothing; one beyond art.Rows draws every row.
    rows = std::clamp(rows, 0, art.Rows);
    // Saved and restored so the font and pens set here do not leak into the caller's painter.
    painter.save();
    painter.setFont(look.font);
    // The ground is filled once under the whole drawn area; coloured runs then fill their own
    // backgrounds over it.
    painter.fillRect(QRect(0, 0, art.Columns * cell.width(), rows * cell.height()), look.ground);
    const int ascent = QFontMetrics(look.font).ascent();
    Advances advances(look.font, cell.width());
    for (std::int32_t y = 0; y < rows; ++y) {
        std::int32_t x = 0;
        while (x < art.Columns) {
            const ArtCell& first = art.At(x, y);
            std::int32_t end = x;
            bool whole = true;
            // A run grows while the colours match its first cell; art without colours makes each
            // row one run. For colours A A B, the runs are columns 0 to 2 and column 2 alone.
            while (end < art.Columns && (!art.Coloured || (art.At(end, y).Foreground == first.Foreground &&
                                                           art.At(end, y).Background == first.Background))) {
                whole = whole && advances.fits(art.At(end, y).Symbol);
                ++end;
            }
            const QRect cells(x * cell.width(), y * cell.height(), (end - x) * cell.width(), cell.height());
            if (art.Coloured)
                painter.fillRect(cells, qcolor(first.Background));
            painter.setPen(art.Coloured ? qcolor(first.Foreground) : look.ink);
            const int baseline = cells.top() + ascent;
            // A whole run is drawn as one text from its left edge; otherwise each character goes
            // at its own cell's x, and spaces are skipped because the ground is already filled.
            if (whole) {
                std::u32string run;
                for (std::int32_t i = x; i < end; ++i)
                    run += art.At(i, y).Symbol;
                painter.drawText(QPoint(cells.left(), baseline),
                                 QString::fromUcs4(run.data(), static_cast<qsizetype>(run.size())));
            } else {
                for (std::int32_t i = x; i < end; ++i) {
                    const char32_t c = art.At(i, y).Symbol;
                    if (c != U' ')
                        painter.drawText(QPoint(i * cell.width(), baseline), QString::fromUcs4(&c, 1));
                }
            }
            x = end;
        }
    }
    painter.restore();
}

QSize ImageSize(const ArtPicture& art, const QFont& font)
{
    const QSize cell = CellSize(font);
    return QSize(art.Columns * cell.width(), art.Rows * cell.height());
}

QImage Image(const ArtPicture& art, const Look& look)
{
    const QSize size = ImageSize(art, look.font);
    // The product is taken in 64 bits so that it cannot overflow: 10000 by 10000 pixels is 100
    // million, above MaxImagePixels, and gives a null image. Art with no columns or rows gives an
    // empty size, and a null image as well.
    if (size.isEmpty() || static_cast<std::int64_t>(size.width()) * size.height() > MaxImagePixels)
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    // The allocation can fail for lack of memory, which leaves the image null.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Draw(painter, art, art.Rows, look);
    // The painter is ended before the image is returned, so painting into it is finished.
    painter.end();
    return image;
}

} // namespace ArtDrawing
