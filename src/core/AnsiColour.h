#pragma once

#include <cstdint>
#include <string>

namespace marquetrix {

/// The one writer of a terminal's colour escapes (SGR, "ESC [ ... m"). `base` is 30 for the foreground and 40 for
/// the background.

/// The parameters of a 24-bit colour: "38;2;R;G;B" or "48;2;R;G;B".
inline void AppendRgbParameters(std::string& out, int base, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    out += std::to_string(base + 8);
    out += ";2;";
    out += std::to_string(red);
    out += ';';
    out += std::to_string(green);
    out += ';';
    out += std::to_string(blue);
}

/// The parameters of one of xterm's 256 colours: "38;5;N" or "48;5;N".
inline void AppendIndexedParameters(std::string& out, int base, int index)
{
    out += std::to_string(base + 8);
    out += ";5;";
    out += std::to_string(index);
}

/// The parameter of one of the 16 terminal colours: 30-37 (40-47) for the first eight, 90-97 (100-107) for the
/// bright ones.
inline void AppendBasicParameter(std::string& out, int base, int index)
{
    out += std::to_string(index < 8 ? base + index : base + 60 + index - 8);
}

/// A 24-bit colour as a whole escape.
inline void AppendRgbEscape(std::string& out, int base, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    out += "\x1b[";
    AppendRgbParameters(out, base, red, green, blue);
    out += 'm';
}

/// The escape that puts every colour back.
inline constexpr char AnsiReset[] = "\x1b[0m";

} // namespace marquetrix
