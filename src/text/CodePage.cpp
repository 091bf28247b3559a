/*
 * Tells whether bytes are well-formed UTF-8 or GB18030, either for a whole text at once or for
 * pieces fed one after another, and converts or decodes text between those encodings through Qt's
 * codecs. Utf8Check keeps, across feed calls, the continuation bytes still owed and the allowed
 * range of the next one. EncodingCheck hands UTF-8 to it and runs its own four-state GB18030
 * machine, which restart clears between lines. Where a GB18030 codec cannot be created, decoding
 * falls back to Latin-1 and encoding falls back to UTF-8.
 */
#include "text/CodePage.h"

#include "core/Utf8.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace marquetrix {

bool IsValidUtf8(std::string_view bytes) noexcept
{
    while (!bytes.empty()) {
        // Runs of ASCII, the bulk of most text, are passed over without the sequence check.
        std::size_t ascii = 0;
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
            ++ascii;
        bytes.remove_prefix(ascii);
        if (bytes.empty())
            break;
        // A length of 0 marks a sequence that is rejected, which ends the check; otherwise the
        // whole sequence is skipped.
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

bool IsValidGb18030(std::string_view bytes) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
    auto digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
    while (p != end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // Each length test comes before the bytes it guards are read, so a sequence cut off by the
        // end of the text is rejected without reading past it.
        if (!lead(*p) || end - p < 2)
            return false;
        if ((p[1] >= 0x40 && p[1] <= 0x7E) || (p[1] >= 0x80 && p[1] <= 0xFE)) {
            p += 2;
            continue;
        }
        // For example, 81 30 81 30 passes as lead, digit, lead, digit and moves on four bytes,
        // while 81 30 at the text's end fails the length test.
        if (!digit(p[1]) || end - p < 4 || !lead(p[2]) || !digit(p[3]))
            return false;
        p += 4;
    }
    return true;
}

void Utf8Check::feed(std::string_view bytes) noexcept
{
    // Once a fault has been seen the result is settled, so later pieces are ignored.
    if (!m_valid)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p != end) {
        if (m_follow > 0) {
            // The first continuation byte is checked against the lead's own range, m_lo to m_hi.
            // Each later one is checked only against 0x80 to 0xBF, which the next two lines
            // restore.
            if (*p < m_lo || *p > m_hi) {
                m_valid = false;
                return;
            }
            m_lo = 0x80;
            m_hi = 0xBF;
            --m_follow;
            ++p;
            continue;
        }
        // Runs of ASCII eight bytes at a time: most of a picture file is ASCII.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // A byte above 127 anywhere in the eight stops the fast loop, and the byte loop below
            // then handles it. memcpy reads the word without assuming alignment.
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        m_sawHigh = true;
        const Utf8Lead lead = Utf8LeadOf(c);
        if (lead.Length == 0) {
            m_valid = false;
            return;
        }
        // The lead's bounds are kept in members, so a sequence split between two feed calls is
        // finished in the next call.
        m_follow = static_cast<int>(lead.Length) - 1;
        m_lo = lead.Low;
        m_hi = lead.High;
    }
}

TextEncoding Utf8Check::encoding() const noexcept
{
    // Pure ASCII has no byte above 127 and so counts as GB18030: "abc" gives GB18030. Text that
    // ends inside a sequence also gives GB18030.
    return m_valid && m_follow == 0 && m_sawHigh ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

void EncodingCheck::feed(std::string_view bytes) noexcept
{
    if (m_encoding == TextEncoding::Utf8) {
        m_utf8.feed(bytes);
        return;
    }
    // After a GB18030 fault, later pieces change nothing.
    if (!m_gbValid)
        return;
    auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
    auto digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p != end) {
        const unsigned char c = *p++;
        // m_gbState carries a character split between pieces. A lead 81 at the end of one piece
        // leaves state 1, and a trail 40 at the start of the next returns it to 0.
        switch (m_gbState) {
        case 0:
            if (c >= 0x80) {
                if (!lead(c)) {
                    m_gbValid = false;
                    return;
                }
                m_gbState = 1;
            }
            break;
        case 1:
            if ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE)) {
                m_gbState = 0;
            } else if (digit(c)) {
                m_gbState = 2;
            } else {
                m_gbValid = false;
                return;
            }
            break;
        case 2:
            if (!lead(c)) {
                m_gbValid = false;
                return;
            }
            m_gbState = 3;
            break;
        default:
            if (!digit(c)) {
                m_gbValid = false;
                return;
            }
            m_gbState = 0;
            break;
        }
    }
}

bool EncodingCheck::valid() const noexcept
{
    // A GB18030 text that stops in state 1, 2 or 3 ends inside a character, so it is invalid.
    return m_encoding == TextEncoding::Utf8 ? m_utf8.valid() : m_gbValid && m_gbState == 0;
}

void EncodingCheck::restart() noexcept
{
    // The encoding chosen at construction is kept, and only the checking state starts over.
    m_utf8 = Utf8Check();
    m_gbValid = true;
    m_gbState = 0;
}

namespace {

QStringDecoder decoderFor(TextEncoding encoding)
{
    // A codec made from a name is invalid where Qt has no such codec, so every user tests isValid
    // before relying on it.
    return encoding == TextEncoding::Utf8 ? QStringDecoder(QStringDecoder::Utf8) : QStringDecoder("GB18030");
}

QStringEncoder encoderFor(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? QStringEncoder(QStringEncoder::Utf8) : QStringEncoder("GB18030");
}

} // namespace

TextConverter::TextConverter(TextEncoding from, TextEncoding to)
    : m_decoder(decoderFor(from)), m_encoder(encoderFor(to))
{
}

void TextConverter::append(const QString& text, std::string& out)
{
    // Without a GB18030 encoder, the text is appended as UTF-8.
    if (!m_encoder.isValid()) {
        out += text.toStdString();
        return;
    }
    const QByteArray bytes = m_encoder.encode(text);
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void TextConverter::convert(std::string_view bytes, std::string& out)
{
    // Decoding 1 MiB at a time bounds the UTF-16 held at once: a 3 MiB input is decoded in three
    // pieces. The decoder keeps a character cut at a piece's edge, or between two convert calls,
    // and finishes it with the next bytes.
    constexpr std::size_t Piece = 1 << 20;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, Piece);
        bytes.remove_prefix(piece.size());
        const QByteArrayView view(piece.data(), static_cast<qsizetype>(piece.size()));
        // Without a source decoder, each byte becomes the code point of the same value.
        append(m_decoder.isValid() ? m_decoder.decode(view) : QString::fromLatin1(view), out);
    }
}

TextEncoding ChooseEncoding(std::string_view bytes) noexcept
{
    Utf8Check check;
    check.feed(bytes);
    return check.encoding();
}

QString DecodeText(std::string_view bytes, TextEncoding encoding)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(view);
    // A fresh decoder is made for each call, so no state from an earlier text carries over.
    QStringDecoder decoder("GB18030");
    if (!decoder.isValid())
        return QString::fromLatin1(view);
    return decoder.decode(view);
}

QString DecodeText(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Unlike ChooseEncoding, plain ASCII passes as UTF-8 here, and both readings give the same
    // characters for it.
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(view);
    QStringDecoder decoder("GB18030");
    if (!decoder.isValid())
        return QString::fromLatin1(view);
    return decoder.decode(view);
}

std::string EncodeText(const QString& text)
{
    // Without GB18030 support, the bytes come back as UTF-8.
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return text.toStdString();
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace marquetrix
