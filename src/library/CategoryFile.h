#pragma once

#include "text/CodePage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// The line that opens every picture of a category file; a line is a separator only when it equals these 34 bytes.
inline constexpr std::string_view PictureSeparator = "/**********/**********/**********/";

/// Reads picture n (1-based) of a category file and hands each of its lines to yield, in file order. Reading stops
/// at the separator after the picture. A number below 1 or beyond the last picture yields nothing. Throws IoError
/// (also for a folder, a pipe or a device, refused before it is opened).
void ExtractPicture(const std::string& path, std::int32_t n, const std::function<void(std::string_view)>& yield);

/// The same, and the encoding of the whole file in the same pass: after the picture the rest of the file is read
/// (not split into lines) so that every byte takes part in the choice.
TextEncoding ExtractPictureAndEncoding(const std::string& path, std::int32_t n,
                                       const std::function<void(std::string_view)>& yield);

/// The pictures of a category file one after the other, in the file's encoding: each picture's lines decoded.
/// Reads the file twice (the encoding first). Throws IoError.
void ForEachPicture(const std::string& path, const std::function<void(const std::vector<QString>&)>& yield);

/// The lines of picture n, collected.
std::vector<std::string> ExtractPictureLines(const std::string& path, std::int32_t n);

/// How many pictures (separator lines) a category file holds. Throws IoError.
std::int32_t CountPictures(const std::string& path);

} // namespace marquetrix
