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

/// The first line (1-based) of a category file that is not valid in the encoding its first line names, or nothing
/// when it names none or every line is valid. Lines are checked in pieces, so none is held whole. Throws IoError.
std::optional<std::int64_t> FirstLineBreakingNamedEncoding(const std::string& path, TextEncoding* named = nullptr);

/// The message for such a file: "\"path\": line N is not valid UTF-8, the encoding its first line names".
const char* EncodingName(TextEncoding encoding) noexcept;

/// The line (1-based) in which a byte 26 cuts a category file short (more text follows it), or nothing when none
/// does. Throws IoError.
std::optional<std::int64_t> EndMarkLine(const std::string& path);

/// The warning for such a file: which line holds the byte and what is read.
std::string EndMarkWarning(const std::string& path, std::int64_t line);

/// Reads picture n (1-based) of a category file and hands each of its lines to yield, in file order. Reading stops
/// at the separator after the picture. A number below 1 or beyond the last picture yields nothing. Throws IoError
/// (also for a folder, a pipe or a device, refused before it is opened).
void ExtractPicture(const std::string& path, std::int32_t n, const std::function<void(std::string_view)>& yield);

/// The same in pieces: each line of the picture as one or more parts (a line longer than the reader's block comes
/// in several), lineEnds set on a line's last part. Memory stays bounded however long a line is.
void ExtractPictureParts(const std::string& path, std::int32_t n,
                         const std::function<void(std::string_view part, bool lineEnds)>& yield);

/// The same, and the file's encoding in the same pass: the one its first line names, otherwise the whole file's,
/// for which the rest of the file is read after the picture (not split into lines) so every byte takes part.
TextEncoding ExtractPictureAndEncoding(const std::string& path, std::int32_t n,
                                       const std::function<void(std::string_view)>& yield);

/// The pictures of a category file one after the other, in the file's encoding (see CategoryFileEncoding): each
/// picture's lines decoded. Throws IoError.
void ForEachPicture(const std::string& path, const std::function<void(const std::vector<QString>&)>& yield);

/// The lines of picture n, collected.
std::vector<std::string> ExtractPictureLines(const std::string& path, std::int32_t n);

/// How many pictures (separator lines) a category file holds. cut, when given, tells whether a byte 26 that more
/// text follows stopped the count. Throws IoError.
std::int32_t CountPictures(const std::string& path, bool* cut = nullptr);

} // namespace marquetrix
