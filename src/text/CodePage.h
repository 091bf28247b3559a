#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace marquetrix {

/// The line end that text put on the clipboard uses after every line, the last one too.
inline constexpr char PlatformLineEnd[] = "\n";

/// True when the bytes are well-formed UTF-8 (plain ASCII is).
bool IsValidUtf8(std::string_view bytes) noexcept;

/// Text to show or to put on the clipboard: valid UTF-8 is read as UTF-8, anything else as GB18030.
QString DecodeText(std::string_view bytes);

/// Typed text as the GB18030 byte string that the program's byte rules work on.
std::string EncodeText(const QString& text);

} // namespace marquetrix
