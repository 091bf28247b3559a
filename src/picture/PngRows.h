#pragma once

#include "picture/PictureFile.h"
#include "picture/Pixels.h"

#include <memory>

namespace marquetrix {

class PictureOpener;

/// How true-colour PNGs are decoded.
enum class PngDecoding {
    /// libdeflate inflates the picture in one go: well under half of libpng's time, holding the inflated picture in
    /// memory.
    Fastest,
    /// libpng a row at a time: the picture is never held whole.
    Rows,
};

/// The decoder behind a PngRows.
enum class PngDecoder { Libdeflate, Libpng };

/// The rows of a PNG file as the renderer asks for them, never holding the picture whole unless asked to be fastest.
/// Palettes, grey levels and a transparent colour or index are expanded to 8-bit red, green, blue and alpha, 16 bits a
/// channel rounded to 8. Two readers stand behind the opener's choice: 8-bit true-colour PNGs (the photographs) are
/// inflated whole by libdeflate when PngDecoding::Fastest asks for it and the file and its rows fit in
/// PictureMemoryLimit; everything else is decoded by libpng a row at a time (an interlaced PNG by one reading in each
/// of its seven passes).
class PngRows : public PixelSource {
public:
    /// Which decoder reads the rows.
    virtual PngDecoder Decoder() const noexcept = 0;

    // Row(y) decodes up to row y (starting again from the top for an earlier row, where the decoder needs it);
    // throws FormatError, naming the file, when the file is damaged or ends before that row.

private:
    friend class PictureOpener;
    /// The rows of the PNG the opener opened. Throws FormatError, naming the file, for a PNG whose header is damaged
    /// or whose picture is too large, FileRefused for a file larger than PictureFileLimit.
    static std::unique_ptr<PngRows> Open(std::shared_ptr<const PictureFile> file, PngDecoding decoding);
};

} // namespace marquetrix
