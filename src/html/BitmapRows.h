#pragma once

#include "html/HtmlRenderer.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

/// The rows of an uncompressed 24- or 32-bit Windows bitmap, read straight from the file one row at a time when the
/// renderer asks for it: the picture is never held whole in memory. Other kinds of file go to the image reader.
class BitmapRows : public PixelSource {
public:
    /// The rows of the file, or nothing when it is not a bitmap of that plain kind. Throws FormatError for a bitmap
    /// of that kind that is too large or ends before its last row.
    static std::unique_ptr<BitmapRows> Open(const QString& path);

    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    /// Throws IoError when the file cannot be read any more.
    const std::uint32_t* Row(std::int32_t y) const override;

    ~BitmapRows() override;
    BitmapRows(const BitmapRows&) = delete;
    BitmapRows& operator=(const BitmapRows&) = delete;

private:
    BitmapRows() = default;
    void readChunk() const;

    std::string m_path;
    int m_fd = -1;
    qint64 m_fileSize = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    int m_bytesPerPixel = 3;
    bool m_topDown = false;
    qint64 m_pixelOffset = 0;
    qint64 m_stride = 0;
    // Several stored rows read with one system call; rows of a bottom-up file are taken from its end backwards.
    mutable std::vector<unsigned char> m_chunk;
    mutable qint64 m_chunkFirst = 0;
    mutable qint64 m_chunkRows = 0;
    qint64 m_rowsPerChunk = 1;
    mutable std::vector<std::uint32_t> m_row;
};

} // namespace marquetrix
