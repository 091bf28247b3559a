#pragma once

// A loadable module around the image reader, so that marquetrix-tool starts without the GUI library and loads it
// only for pictures that are not plain bitmaps. Plain C functions: nothing of C++ crosses the module's edge.

#include <cstddef>
#include <cstdint>

extern "C" {

struct MarquetrixImage;

/// Reads an image file (UTF-8 path); null with the message in error when it is no readable image.
using MarquetrixImageOpenFn = MarquetrixImage* (*)(const char* path, char* error, std::size_t errorSize);
using MarquetrixImageSizeFn = std::int32_t (*)(const MarquetrixImage* image);
/// Row y from the top as 0xAARRGGBB values.
using MarquetrixImageRowFn = const std::uint32_t* (*)(const MarquetrixImage* image, std::int32_t y);
using MarquetrixImageCloseFn = void (*)(MarquetrixImage* image);
}

/// The module's file name beside the tool.
inline constexpr char ImageReaderModuleName[] = "marquetrix-imagereader.so";
