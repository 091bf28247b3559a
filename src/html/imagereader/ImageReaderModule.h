#pragma once

// A loadable module around the image reader, so that marquetrix-tool starts without the GUI library and loads it
// only for pictures that are not plain bitmaps. Plain C functions: nothing of C++ crosses the module's edge.

#include <cstddef>
#include <cstdint>

extern "C" {

struct MarquetrixImage;

/// Reads an image file (its path in the system's bytes) with the image reader of the window; null with the message in
/// error when it is no readable image. With columns above 0 a JPEG may be decoded at a smaller scale that still covers
/// a page of that many cells across.
using MarquetrixImageOpenFn = MarquetrixImage* (*)(const char* path, std::int32_t columns, char* error,
                                                   std::size_t errorSize);
/// Width and height of the decoded pixels; the full size is the picture's own, before any smaller scale.
using MarquetrixImageSizeFn = std::int32_t (*)(const MarquetrixImage* image);
/// 1 when the pixels' alpha bytes hold their opacity.
using MarquetrixImageHasAlphaFn = int (*)(const MarquetrixImage* image);
/// Row y from the top as 0xAARRGGBB values.
using MarquetrixImageRowFn = const std::uint32_t* (*)(const MarquetrixImage* image, std::int32_t y);
using MarquetrixImageCloseFn = void (*)(MarquetrixImage* image);
}

/// The module's file name beside the tool.
inline constexpr char ImageReaderModuleName[] = "marquetrix-imagereader.so";
