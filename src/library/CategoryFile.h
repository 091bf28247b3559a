#pragma once

#include "text/CodePage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// The line that opens every picture of a category file; a line is a separator only when it equals these 34 bytes.
inline constexpr std::string_view PictureSeparator = "/**********/**********/**********/";

/// The encoding a category file's first line names with the token "encoding=UTF-8" or "encoding=GB18030" (a blank
/// or the line's edge on either side), or nothing. The first line stands before the first separator when it is not a
/// separator itself, so no picture ever shows it.
std::optional<TextEncoding> EncodingMarker(std::string_view firstLine) noexcept;

/// The header line the library puts first into a category file that names no encoding yet.
std::string EncodingMarkerLine(TextEncoding encoding);

/// A category file's encoding: the one its first line names, otherwise the whole file's (UTF-8 only when all of it
/// is valid UTF-8 and holds a byte above 127). named tells whether the first line named it. Throws IoError.
TextEncoding CategoryFileEncoding(const std::string& path, bool* named = nullptr);

/// Reads picture n (1-based) of a category file and hands each of its lines to yield, in file order. Reading stops
/// at the separator after the picture. A number below 1 or beyond the last picture yields nothing. Throws IoError
/// (also for a folder, a pipe or a device, refused before it is opened).
void ExtractPicture(const std::string& path, std::int32_t n, const std::function<void(std::string_view)>& yield);

/// The same, and the file's encoding in the same pass: the one its first line names, otherwise the whole file's,
/// for which the rest of the file is read after the picture (not split into lines) so every byte takes part.
TextEncoding ExtractPictureAndEncoding(const std::string& path, std::int32_t n,
                                       const std::function<void(std::string_view)>& yield);

/// The pictures of a category file one after the other, in the file's encoding (see CategoryFileEncoding): each
/// picture's lines decoded. Throws IoError.
void ForEachPicture(const std::string& path, const std::function<void(const std::vector<QString>&)>& yield);

/// The lines of picture n, collected.
std::vector<std::string> ExtractPictureLines(const std::string& path, std::int32_t n);

/// How many pictures (separator lines) a category file holds. Throws IoError.
std::int32_t CountPictures(const std::string& path);

} // namespace marquetrix
