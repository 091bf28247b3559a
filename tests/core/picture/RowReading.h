#pragma once

#include "core/Error.h"
#include "picture/PictureOpener.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The row readers are read as the window and the tool read them: through the picture opener, which chooses the reader
// by the file's first bytes. It is given no whole decoder here, so a file that no row reader takes is an error too.

// The reader the opener chose for a file, which must be the row reader Rows; nothing (and a failure of the test) when
// the opener chose another.
template <class Rows>
std::unique_ptr<Rows> OpenRows(const std::string& path, std::int32_t columns = 0,
                               marquetrix::PngDecoding png = marquetrix::PngDecoding::Fastest)
{
    marquetrix::PicturePixels picture =
        marquetrix::OpenPicturePixels(QString::fromStdString(path), columns, marquetrix::PictureReaders{nullptr, png});
    auto* rows = dynamic_cast<Rows*>(picture.Pixels.get());
    EXPECT_NE(rows, nullptr) << path << ": the opener chose another reader";
    if (rows == nullptr)
        return nullptr;
    picture.Pixels.release();
    return std::unique_ptr<Rows>(rows);
}

// The pixels the opener's row reader gives for a whole file, or the error that opening or reading gave, which must
// name the file.
struct RowReading {
    std::vector<std::uint32_t> pixels;
    std::string error;
};

// pixelsOf() reads every row of the opener's reader.
template <class PixelsOf> RowReading ReadRows(const std::string& path, const PixelsOf& pixelsOf)
{
    RowReading reading;
    try {
        const marquetrix::PicturePixels picture =
            marquetrix::OpenPicturePixels(QString::fromStdString(path), 0, marquetrix::PictureReaders{});
        reading.pixels = pixelsOf(*picture.Pixels);
    } catch (const marquetrix::FormatError& e) {
        reading.error = e.what();
        EXPECT_NE(reading.error.find(path), std::string::npos) << "the message does not name the file: " << e.what();
    }
    return reading;
}
