#pragma once

#include "core/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The pixels a row reader gives for a whole file, or the error that reading gave, which must name the file.
struct RowReading {
    std::vector<std::uint32_t> pixels;
    std::string error;
};

// open() gives the reader, or nothing for a file of another kind (then the error is `none`); pixelsOf() reads every
// row of it.
template <class Open, class PixelsOf>
RowReading ReadRows(const std::string& path, const Open& open, const PixelsOf& pixelsOf, const char* none)
{
    RowReading reading;
    try {
        const auto rows = open();
        if (rows == nullptr) {
            reading.error = none;
            return reading;
        }
        reading.pixels = pixelsOf(*rows);
    } catch (const marquetrix::FormatError& e) {
        reading.error = e.what();
        EXPECT_NE(reading.error.find(path), std::string::npos) << "the message does not name the file: " << e.what();
    }
    return reading;
}
