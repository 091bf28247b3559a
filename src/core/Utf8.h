#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marquetrix {

/// What the first byte of a UTF-8 sequence says: the sequence's length (0: no first byte of a well-formed sequence)
/// and the range its second byte must lie in, which keeps out overlong forms, surrogates and code points past
/// U+10FFFF. The one table of first bytes that every UTF-8 reader here goes by.
struct Utf8Lead {
    std::size_t Length = 0;
    unsigned char Low = 0x80;
    unsigned char High = 0xBF;
};

constexpr Utf8Lead Utf8LeadOf(unsigned char first) noexcept
{
    if (first < 0x80)
        return {1, 0, 0};
    if (first >= 0xC2 && first <= 0xDF)
        return {2, 0x80, 0xBF};
    if (first >= 0xE0 && first <= 0xEF)
        return {3, static_cast<unsigned char>(first == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(first == 0xED ? 0x9F : 0xBF)};
    if (first >= 0xF0 && first <= 0xF4)
        return {4, static_cast<unsigned char>(first == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(first == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

/// Decodes the well-formed UTF-8 sequence at the start of bytes into code: its length (1 to 4), or 0 when bytes
/// start no such sequence.
constexpr std::size_t DecodeUtf8(std::string_view bytes, char32_t& code) noexcept
{
    if (bytes.empty())
        return 0;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const Utf8Lead lead = Utf8LeadOf(at(0));
    if (lead.Length == 0 || bytes.size() < lead.Length)
        return 0;
    if (lead.Length == 1) {
        code = at(0);
        return 1;
    }
    if (at(1) < lead.Low || at(1) > lead.High)
        return 0;
    char32_t value = at(0) & (0x7F >> lead.Length);
    for (std::size_t i = 1; i < lead.Length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
        value = value << 6 | (at(i) & 0x3F);
    }
    code = value;
    return lead.Length;
}

/// The length of the well-formed UTF-8 sequence at the start of bytes (1 to 4), or 0 when it starts no such sequence.
constexpr std::size_t Utf8SequenceLength(std::string_view bytes) noexcept
{
    char32_t code = 0;
    return DecodeUtf8(bytes, code);
}

/// Appends a code point (at most U+10FFFF) as UTF-8.
inline void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace marquetrix
