#pragma once

#include "html/RandomSource.h"
#include "picture/Pixels.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// How the two characters of a pixel are chosen, in the order of the panel's list.
enum class CharMode { UserChars, RandomLetters, RandomDigits };

/// The mode for a position of the panel's list: 0 user characters, 1 random letters, anything else random digits.
CharMode CharModeFromPosition(int position) noexcept;

/// How the user's text is cut into the two-byte cells of the pixels.
enum class TextCut {
    /// Two bytes at a time, whatever characters they belong to: a double-byte character can be split between two
    /// pixels (the page's own rule).
    Bytes,
    /// Whole characters of the code page (GB18030): a double-byte character that would start in the second byte of
    /// a cell leaves that cell ending with a blank and starts the next one. Texts that never split give the same
    /// cells as Bytes.
    CodePageCharacters,
    /// Whole UTF-8 characters, a cell two terminal columns wide: a wide character that would start in the second
    /// column leaves a blank there and starts the next cell, so no line ends inside a character.
    Utf8Characters,
};

/// What the page says besides its pixels. Byte strings are in the program's code page and are used as they stand.
struct HtmlPageSettings {
    std::string Title;
    std::string FontSize;
    Rgb BackColor;
    marquetrix::CharMode CharMode = marquetrix::CharMode::UserChars;
    std::string UserText;
    /// How UserText is cut into cells.
    TextCut Cut = TextCut::Bytes;
    /// The program's random source, which random letters and digits advance; without one a page starts a sequence of
    /// its own.
    RandomSource* Random = nullptr;
};

/// A channel with its two low bits cleared: 0..3 give 0, 252..255 give 252.
constexpr std::uint8_t ReduceChannel(std::uint8_t c) noexcept
{
    return static_cast<std::uint8_t>(c & 0xFC);
}

/// Six upper-case hex digits, red, green and blue: (255, 8, 0) gives "FF0800".
std::string ColorCode(Rgb color);

/// The two characters of each pixel in turn: the user's text taken two bytes at a time and rotated, or two random
/// capital letters or digits drawn from the process's random source. For a page the characters "&", "<" and ">"
/// come out as their HTML entities so that a user's text never turns into markup; elsewhere they stay as they are.
class PixelChars {
public:
    PixelChars(CharMode mode, std::string_view userText, bool htmlEntities = true, TextCut cut = TextCut::Bytes,
               RandomSource* random = nullptr);
    // The own source's address may be held: a PixelChars stays where it was made.
    PixelChars(const PixelChars&) = delete;
    PixelChars& operator=(const PixelChars&) = delete;

    /// The text of the next pixel as it stands in the page.
    std::string_view Next();

    /// Runs body(append) where append(out) writes the next pixel's text at out and returns the end of it, touching up
    /// to SlotSize bytes. The state lives in locals meanwhile, so that the many stores through char pointers of a row
    /// do not make the compiler reload it for every pixel.
    template <typename Body> void WithCursor(Body&& body)
    {
        if (m_mode == CharMode::UserChars) {
            const Slot* slots = m_slots.data();
            const std::size_t count = m_slots.size();
            const std::size_t loopStart = m_loopStart;
            std::size_t next = m_next;
            body([&](char* out) {
                const Slot& slot = slots[next];
                std::memcpy(out, slot.bytes, SlotSize);
                if (++next == count)
                    next = loopStart;
                return out + slot.size;
            });
            m_next = next;
        } else {
            std::uint32_t state = m_random->State;
            const bool letters = m_mode == CharMode::RandomLetters;
            body([&](char* out) {
                for (int i = 0; i < 2; ++i) {
                    const std::uint32_t n = RandomBelowFrom(state, 260);
                    out[i] = letters ? static_cast<char>('A' + n % 26) : static_cast<char>('0' + n % 10);
                }
                return out + 2;
            });
            m_random->State = state;
        }
    }

    /// Longest text of one pixel ("&amp;&amp;"), and the bytes one step of the cursor may touch.
    static constexpr std::size_t MaxPixelText = 10;
    static constexpr std::size_t SlotSize = 16;

private:
    struct Slot {
        char bytes[SlotSize];
        std::size_t size;
    };

    CharMode m_mode;
    RandomSource m_ownRandom;
    RandomSource* m_random;
    // The cells in turn: after the last the turn goes on at m_loopStart (0 but where whole characters leave a first
    // cell that never comes again).
    std::vector<Slot> m_slots;
    std::size_t m_loopStart = 0;
    std::size_t m_next = 0;
    std::string m_last;
};

using WriteLineFn = std::function<void(std::string_view)>;
using ReportProgressFn = std::function<void(int)>;
/// Where the line writer would like the next line built: room for at least the given number of bytes, or null.
using LineSpaceFn = std::function<char*(std::size_t)>;

/// Writes the start of a line, which later parts and a final WriteLineFn complete.
using WritePartFn = std::function<void(std::string_view)>;

/// Pixels of a row built at a time when the writer takes lines in parts: the memory of a row stays bounded (about
/// 2.5 MB) however wide the picture is.
inline constexpr std::int32_t RowPiecePixels = 1 << 16;

/// Writes the whole page of a picture: seven head lines, one line per pixel row, four closing lines. Progress (0 to
/// 100) is reported after every row. Errors of the writer or the source pass straight through. A writer that offers
/// line space gets each row built in its own memory, saving a copy per row; one that takes parts of a line
/// (writePart) gets a row wider than RowPiecePixels in pieces of that many pixels, the last through writeLine.
void RenderHtmlPage(const PixelSource& source, const HtmlPageSettings& settings, const WriteLineFn& writeLine,
                    const ReportProgressFn& reportProgress, const LineSpaceFn& lineSpace = {},
                    const WritePartFn& writePart = {});

} // namespace marquetrix
