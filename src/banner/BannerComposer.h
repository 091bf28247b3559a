#pragma once

#include "banner/BannerFont.h"
#include "text/CodePage.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace marquetrix {

/// The rows of a banner, 0 to MaxBannerLines - 1; a font fills the first Height of them.
using BannerLines = std::array<std::string, MaxBannerLines>;

/// The notice for a conversion without text.
inline constexpr char EmptyTextNotice[] = "Please enter the characters that you want to convert.";

/// The notices a case rule gives when it changes the text.
inline constexpr char LowercaseNotice[] = "This font is for lowercase. The text has been changed automatically.";
inline constexpr char UppercaseNotice[] = "This font is for uppercase. The text has been changed automatically.";

/// The text as the font can draw it: a Small font lower-cases A-Z, a Big font upper-cases a-z, every other byte
/// stays. Gives the notice to show when a letter had to change.
std::optional<std::string> ApplyCaseRule(std::string& text, CaseRule rule);

/// Typed text as the code-page bytes a banner looks its glyphs up by (EncodeText), without the characters that the
/// double-byte code page cannot hold, which GB18030 writes in four bytes (an emoji, the stand-in for bytes that were
/// no UTF-8): no font of ours has them, and their bytes would otherwise be drawn as digits.
std::string EncodeBannerText(const QString& typed);

/// Lays the glyphs of the text's bytes side by side: row j is row j of every glyph in the text's order. A byte
/// without a glyph adds nothing. Rows from Height on stay empty; Height must not exceed MaxBannerLines. Throws
/// BannerTooLarge when the rows would hold more than MaxBannerBytes.
BannerLines ComposeBanner(std::string_view text, const std::vector<std::string>& lines, std::int32_t height);

/// The output text: rows 0 to height - 1, each followed by CR LF; empty when height is 0 or less.
std::string BannerText(const BannerLines& rows, std::int32_t height);

/// A banner and what the user is told about it.
struct Banner {
    /// The rows as bytes of the font's code page, each followed by CR LF.
    std::string Text;
    /// The case rule's notice when the text had to change for the font.
    std::optional<std::string> Notice;
    /// The font file's encoding (decided for the whole file), which Text is in.
    TextEncoding Encoding = TextEncoding::Gb18030;
    /// The characters beyond ASCII that the font cannot draw (none of their bytes has a glyph), each once, in the
    /// order of the text, as GB18030 bytes. They add nothing to the rows.
    std::vector<std::string> Missing;
};

/// The characters beyond ASCII of a GB18030 text whose bytes all lack a glyph in the font's lines, each once.
std::vector<std::string> MissingCharacters(std::string_view text, const std::vector<std::string>& lines);

/// The banner of a text (bytes of the code page; not empty) in the font file at fontPath: reads the font, applies
/// its case rule and lays out the glyphs. Throws FontRefused for a font the banner maker will not draw with, IoError
/// when the file cannot be read (FileRefused when it is no regular file or larger than MaxBannerFontSize),
/// FormatError for a height that is no number (both name the file in front of the reader's message: "\"path\": "),
/// BannerTooLarge for a banner beyond MaxBannerBytes.
Banner MakeBanner(std::string text, const std::string& fontPath);

} // namespace marquetrix
