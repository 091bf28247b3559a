#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// The line that opens every picture of a category file; a line is a separator only when it equals these 34 bytes.
inline constexpr std::string_view PictureSeparator = "/**********/**********/**********/";

/// Reads picture n (1-based) of a category file and hands each of its lines to yield, in file order. Reading stops
/// at the separator after the picture. A number below 1 or beyond the last picture yields nothing. Throws IoError.
void ExtractPicture(const std::string& path, std::int32_t n, const std::function<void(std::string_view)>& yield);

/// The lines of picture n, collected.
std::vector<std::string> ExtractPictureLines(const std::string& path, std::int32_t n);

/// How many pictures (separator lines) a category file holds. Throws IoError.
std::int32_t CountPictures(const std::string& path);

/// Writes the category file without picture n and the separator before it to tempPath (overwritten), every line
/// ending with CR LF, and flushes it to disk. The category file itself is not touched. Throws IoError; a failed
/// write leaves no temporary file behind.
void WriteWithoutPicture(const std::string& path, std::int32_t n, const std::string& tempPath);

/// Puts the file tempPath in the place of path in one atomic step, so path never goes missing. Throws IoError.
void ReplaceFile(const std::string& tempPath, const std::string& path);

/// Rewrites a category file without picture n through the temporary file tempPath: write, flush, atomic rename.
void RemovePicture(const std::string& path, std::int32_t n, const std::string& tempPath);

} // namespace marquetrix
