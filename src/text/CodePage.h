#pragma once

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <string>
#include <string_view>

namespace marquetrix {

/// The line end that text put on the clipboard uses after every line, the last one too.
inline constexpr char PlatformLineEnd[] = "\n";

/// True when the bytes are well-formed UTF-8 (plain ASCII is).
bool IsValidUtf8(std::string_view bytes) noexcept;

/// True when the bytes are well-formed GB18030: ASCII, two-byte pairs (lead 0x81-0xFE, trail 0x40-0x7E or
/// 0x80-0xFE) and four-byte sequences (lead, digit, lead, digit); a lone 0x80 or 0xFF or a cut sequence is not.
bool IsValidGb18030(std::string_view bytes) noexcept;

/// The code page a whole text file is read in.
enum class TextEncoding { Gb18030, Utf8 };

/// Checks bytes handed over piece by piece (a sequence may be split between pieces) for well-formed UTF-8 and
/// notes whether any byte is above 127; it decides a whole file's encoding in the pass that reads the file.
class Utf8Check {
public:
    /// Checks the next piece of the text.
    void feed(std::string_view bytes) noexcept;
    /// UTF-8 only when everything fed so far is well-formed UTF-8 and holds a byte above 127; GB18030 otherwise.
    TextEncoding encoding() const noexcept;
    /// True when everything fed so far is well-formed UTF-8 and ends with a whole character.
    bool valid() const noexcept { return m_valid && m_follow == 0; }

private:
    bool m_valid = true;
    bool m_sawHigh = false;
    int m_follow = 0;          // continuation bytes still expected
    unsigned char m_lo = 0x80; // bounds of the next continuation byte
    unsigned char m_hi = 0xBF;
};

/// Checks bytes handed over piece by piece for well-formed text in one encoding (a character may be split between
/// pieces), as IsValidUtf8 and IsValidGb18030 check a whole text.
class EncodingCheck {
public:
    explicit EncodingCheck(TextEncoding encoding) noexcept : m_encoding(encoding) {}
    void feed(std::string_view bytes) noexcept;
    /// True when everything fed since the start (or the last restart) is well-formed and ends with a whole character.
    bool valid() const noexcept;
    /// Starts again, for the next line.
    void restart() noexcept;

private:
    TextEncoding m_encoding;
    Utf8Check m_utf8;
    bool m_gbValid = true;
    int m_gbState = 0; // GB18030: 0 between characters, 1 after a lead byte, 2 after lead and digit, 3 after three
};

/// Converts text from one encoding to another in pieces (a character may be split between two calls), a bounded
/// piece at a time, so that a long text is never held whole as UTF-16. Bytes that are not valid in the source
/// encoding become U+FFFD (in GB18030 its four-byte form).
class TextConverter {
public:
    TextConverter(TextEncoding from, TextEncoding to);
    /// Appends the next piece of the text, converted, to out.
    void convert(std::string_view bytes, std::string& out);

private:
    void append(const QString& text, std::string& out);

    QStringDecoder m_decoder;
    QStringEncoder m_encoder;
};

/// The encoding of a whole text by the same rule as Utf8Check.
TextEncoding ChooseEncoding(std::string_view bytes) noexcept;

/// Text to show or to put on the clipboard: valid UTF-8 is read as UTF-8, anything else as GB18030.
QString DecodeText(std::string_view bytes);

/// Bytes of a file whose encoding has been decided for the whole file.
QString DecodeText(std::string_view bytes, TextEncoding encoding);

/// Typed text as the GB18030 byte string that the program's byte rules work on.
std::string EncodeText(const QString& text);

} // namespace marquetrix
