#include "banner/FigletLayout.h"

#include "banner/BannerFont.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace marquetrix {

namespace {

using namespace FigletLayoutBits;

bool oneOf(std::u32string_view set, FigletCell c) noexcept
{
    return set.find(c) != std::u32string_view::npos;
}

/// The rank of a sub-character in the hierarchy rule, 0 when it has none.
int hierarchyClass(FigletCell c) noexcept
{
    constexpr std::u32string_view Classes[] = {U"|", U"/\\", U"[]", U"{}", U"()", U"<>"};
    for (int i = 0; i < 6; ++i) {
        if (oneOf(Classes[i], c))
            return i + 1;
    }
    return 0;
}

/// One output line under construction: its rows, the characters drawn on it, and how to join the next glyph.
class LineBuilder {
public:
    LineBuilder(const FigletFont& font, const FigletSettings& settings, std::string& out)
        : m_font(font), m_out(out), m_rows(static_cast<std::size_t>(font.Height)), m_rightToLeft(font.rightToLeft())
    {
        // Characters the font lacks, when it has no glyph 0 either, are drawn as nothing at all.
        m_nothing.Rows.resize(m_rows.size());
        m_lastVisible.assign(m_rows.size(), None);
        m_width = settings.Width >= 1 ? settings.Width : DefaultFigletWidth;
        m_limit = static_cast<std::size_t>(m_width - 1);
        // Even glyphs without width count against a line, so a text of them cannot grow one without end.
        m_inputLimit = static_cast<std::size_t>(m_width) * 4 + 100;
        switch (settings.Spacing) {
        case FigletSpacing::FontDefault:
            m_layout = font.defaultLayout();
            break;
        case FigletSpacing::FullWidth:
            m_layout = 0;
            break;
        case FigletSpacing::Fitting:
            m_layout = Kerning;
            break;
        }
        m_alignment = settings.Alignment;
        if (m_alignment == FigletAlignment::FontDefault)
            m_alignment = m_rightToLeft ? FigletAlignment::Right : FigletAlignment::Left;
    }

    /// The characters on the line, in the order they were added.
    const std::u32string& input() const noexcept { return m_input; }

    /// Whether the line has nothing to show: its first row is empty.
    bool empty() const noexcept { return m_rows.front().empty(); }

    /// Adds the glyph of c; false, changing nothing, when it would make the line too wide.
    bool add(char32_t c)
    {
        const FigletGlyph& glyph = glyphOf(c);
        m_previousWidth = m_currentWidth;
        m_currentWidth = glyph.width();
        const std::size_t overlap = overlapWith(glyph);
        if (m_rows.front().size() + m_currentWidth - overlap > m_limit || m_input.size() + 1 > m_inputLimit)
            return false;
        const std::size_t lineLength = m_rows.front().size();
        // Each sub-character takes four bytes while the line is built.
        if ((lineLength + m_currentWidth) * m_rows.size() > MaxBannerBytes / sizeof(FigletCell))
            throw BannerTooLarge();
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            join(m_rows[r], glyph.Rows[r], overlap, lineLength);
        m_input.push_back(c);
        return true;
    }

    /// Prints the rows of a glyph too wide for any line on their own, cut to the width.
    void printAlone(char32_t c)
    {
        for (const FigletRow& row : glyphOf(c).Rows) {
            if (m_rightToLeft && m_width > 1 && row.size() > m_limit)
                printRow(row.substr(row.size() - m_limit));
            else
                printRow(row);
        }
    }

    /// Prints the line and starts an empty one.
    void print()
    {
        for (const FigletRow& row : m_rows)
            printRow(m_rightToLeft ? FigletRow(row.rbegin(), row.rend()) : row);
        clear();
    }

    /// Breaks the line at its last blank: prints what comes before the blanks and keeps the word after them.
    void splitAtLastBlank()
    {
        const std::u32string input = m_input;
        if (input.empty()) {
            print();
            return;
        }
        std::size_t lastBlank = input.size();
        std::size_t firstEnd = 0;
        for (std::size_t i = input.size(); i-- > 0;) {
            if (lastBlank == input.size()) {
                if (input[i] == ' ')
                    lastBlank = i;
            } else if (input[i] != ' ') {
                firstEnd = i + 1;
                break;
            }
        }
        if (lastBlank == input.size())
            lastBlank = input.size() - 1;
        clear();
        for (std::size_t i = 0; i < firstEnd; ++i)
            add(input[i]);
        print();
        for (std::size_t i = lastBlank + 1; i < input.size(); ++i)
            add(input[i]);
    }

private:
    const FigletGlyph& glyphOf(char32_t c) const
    {
        if (const FigletGlyph* glyph = m_font.glyph(c))
            return *glyph;
        if (const FigletGlyph* missing = m_font.glyph(0))
            return *missing;
        return m_nothing;
    }

    void clear()
    {
        for (FigletRow& row : m_rows)
            row.clear();
        std::fill(m_lastVisible.begin(), m_lastVisible.end(), None);
        m_input.clear();
    }

    /// What two touching sub-characters become when smushed, 0 when they do not smush.
    FigletCell smush(FigletCell left, FigletCell right) const noexcept
    {
        if (left == ' ')
            return right;
        if (right == ' ')
            return left;
        // Glyphs narrower than two columns are never smushed into their neighbours.
        if (m_previousWidth < 2 || m_currentWidth < 2)
            return 0;
        if (!(m_layout & Smushing))
            return 0;
        const FigletCell hard = m_font.Hardblank;
        if (!(m_layout & Rules)) {
            // Universal smushing: the later glyph wins, except that a hardblank never hides anything.
            if (left == hard)
                return right;
            if (right == hard)
                return left;
            return m_rightToLeft ? left : right;
        }
        if ((m_layout & Hardblank) && left == hard && right == hard)
            return left;
        if (left == hard || right == hard)
            return 0;
        if ((m_layout & Equal) && left == right)
            return left;
        if (m_layout & Underscore) {
            constexpr std::u32string_view Edges = U"|/\\[]{}()<>";
            if (left == '_' && oneOf(Edges, right))
                return right;
            if (right == '_' && oneOf(Edges, left))
                return left;
        }
        if (m_layout & Hierarchy) {
            const int l = hierarchyClass(left);
            const int r = hierarchyClass(right);
            if (l && r && l != r)
                return l > r ? left : right;
        }
        if (m_layout & OppositePair) {
            const std::u32string pair{left, right};
            if (pair == U"[]" || pair == U"][" || pair == U"{}" || pair == U"}{" || pair == U"()" || pair == U")(")
                return '|';
        }
        if (m_layout & BigX) {
            const std::u32string pair{left, right};
            if (pair == U"/\\")
                return '|';
            if (pair == U"\\/")
                return 'Y';
            if (pair == U"><")
                return 'X';
        }
        return 0;
    }

    static FigletCell at(const FigletRow& row, std::size_t i) noexcept { return i < row.size() ? row[i] : 0; }

    /// How many columns the glyph may move into the line: the least over all rows of the blank gap between them,
    /// plus one where the touching sub-characters smush.
    std::size_t overlapWith(const FigletGlyph& glyph) const
    {
        if (!(m_layout & (Smushing | Kerning)))
            return 0;
        const std::size_t lineLength = m_rows.front().size();
        std::ptrdiff_t most = static_cast<std::ptrdiff_t>(m_currentWidth);
        for (std::size_t r = 0; r < m_rows.size() && most > 0; ++r) {
            const FigletRow& line = m_rows[r];
            const FigletRow& row = glyph.Rows[r];
            FigletCell left = 0;
            FigletCell right = 0;
            std::ptrdiff_t amount = 0;
            if (m_rightToLeft) {
                // The new glyph goes to the left: its last sub-character meets the line's first.
                std::size_t glyphEnd = row.size();
                while (glyphEnd > 0 && (glyphEnd >= row.size() || row[glyphEnd] == ' '))
                    --glyphEnd;
                // A right-to-left line is kept reversed, so its first sub-character that is no blank is the
                // reversed row's last.
                const std::size_t last = m_lastVisible[r];
                const std::size_t lineStart = last == None ? line.size() : line.size() - 1 - last;
                left = at(row, glyphEnd);
                right = last == None ? 0 : line[last];
                amount =
                    static_cast<std::ptrdiff_t>(lineStart + m_currentWidth) - 1 - static_cast<std::ptrdiff_t>(glyphEnd);
            } else {
                const std::size_t lineEnd = m_lastVisible[r] == None ? 0 : m_lastVisible[r];
                std::size_t glyphStart = 0;
                while (glyphStart < row.size() && row[glyphStart] == ' ')
                    ++glyphStart;
                left = at(line, lineEnd);
                right = at(row, glyphStart);
                amount =
                    static_cast<std::ptrdiff_t>(glyphStart + lineLength) - 1 - static_cast<std::ptrdiff_t>(lineEnd);
            }
            if (left == 0 || left == ' ')
                ++amount;
            else if (right != 0 && smush(left, right) != 0)
                ++amount;
            most = std::min(most, amount);
        }
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(most, 0));
    }

    /// Puts one glyph row onto one line row, overlapping by the given number of columns; lineLength is the first
    /// row's length before the glyph came.
    void join(FigletRow& line, const FigletRow& row, std::size_t overlap, std::size_t lineLength)
    {
        if (m_rightToLeft) {
            // The line is kept reversed: the glyph, smushed into the line's first columns, goes on at its end.
            const std::size_t length = line.size();
            FigletRow joined = row;
            for (std::size_t k = 0; k < overlap; ++k) {
                const std::size_t i = m_currentWidth - overlap + k;
                if (i >= joined.size())
                    continue;
                joined[i] = smush(joined[i], k < length ? line[length - 1 - k] : 0);
                if (joined[i] == 0)
                    joined.resize(i);
            }
            line.resize(overlap < length ? length - overlap : 0);
            const std::size_t kept = line.size();
            line.append(joined.rbegin(), joined.rend());
            updateLastVisible(line, kept);
            return;
        }
        const std::size_t changedFrom = std::min(lineLength > overlap ? lineLength - overlap : 0, line.size());
        for (std::size_t k = 0; k < overlap; ++k) {
            const std::size_t column = lineLength > overlap - k ? lineLength - overlap + k : 0;
            if (column >= line.size())
                continue;
            line[column] = smush(line[column], at(row, k));
            if (line[column] == 0)
                line.resize(column);
        }
        if (overlap < row.size())
            line.append(row, overlap, FigletRow::npos);
        updateLastVisible(line, changedFrom);
    }

    /// Keeps the last visible column of a line row up to date after the columns from changedFrom on changed.
    void updateLastVisible(const FigletRow& line, std::size_t changedFrom)
    {
        // Only the columns from changedFrom on are new, so the search for the last visible one stops there unless
        // the row was cut below the remembered one.
        std::size_t& last = m_lastVisible[static_cast<std::size_t>(&line - m_rows.data())];
        const std::size_t from = std::min(changedFrom, line.size());
        std::size_t found = None;
        for (std::size_t i = line.size(); i-- > from;) {
            if (line[i] != ' ') {
                found = i;
                break;
            }
        }
        if (found == None && last != None && last >= from)
            found = lastVisibleIn(line, from);
        if (found != None || last == None || last >= from)
            last = found;
    }

    static std::size_t lastVisibleIn(const FigletRow& line, std::size_t end) noexcept
    {
        for (std::size_t i = std::min(end, line.size()); i-- > 0;) {
            if (line[i] != ' ')
                return i;
        }
        return None;
    }

    void printRow(const FigletRow& row)
    {
        std::size_t length = row.size();
        if (m_width > 1 && length > m_limit)
            length = m_limit;
        std::size_t pad = 0;
        if (m_width > 1 && m_limit > length) {
            // Centring counts the whole width, although a row holds one column less.
            if (m_alignment == FigletAlignment::Center)
                pad = (m_limit + 1 - length) / 2;
            else if (m_alignment == FigletAlignment::Right)
                pad = m_limit - length;
        }
        const std::size_t bytesPerCell = m_font.Encoding == FigletEncoding::Bytes ? 2 : 4;
        if (m_out.size() + pad + length * bytesPerCell > MaxBannerBytes)
            throw BannerTooLarge();
        m_out.append(pad, ' ');
        m_shown.assign(row, 0, length);
        std::replace(m_shown.begin(), m_shown.end(), m_font.Hardblank, FigletCell{' '});
        // The banner is UTF-8 text: a byte of a FIGlet font beyond ASCII is the Latin-1 character FIGlet fonts are
        // written in (ä in a font's own glyph for ä), and a TOIlet font's bytes that are no UTF-8 stay as they are.
        AppendFigletCells(m_out, m_shown, FigletEncoding::Utf8);
        m_out.push_back('\n');
    }

    const FigletFont& m_font;
    std::string& m_out;
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    std::vector<FigletRow> m_rows;
    // Per row, the index of its last sub-character that is no blank (rows of right-to-left lines are kept reversed).
    std::vector<std::size_t> m_lastVisible;
    FigletGlyph m_nothing;
    std::u32string m_input;
    FigletRow m_shown;
    bool m_rightToLeft;
    int m_width = DefaultFigletWidth;
    std::size_t m_limit = 0;
    std::size_t m_inputLimit = 0;
    int m_layout = 0;
    FigletAlignment m_alignment = FigletAlignment::Left;
    std::size_t m_previousWidth = 0;
    std::size_t m_currentWidth = 0;
};

/// Where the line stands with respect to words, which decides how a character that does not fit breaks it.
enum class WordState {
    SkipBlanks, ///< just wrapped: blanks are dropped until the next character
    Start,      ///< nothing but leading blanks yet
    FirstWord,  ///< inside a word that no blank precedes on this line
    AfterWord,  ///< at blanks that follow a word
    LaterWord,  ///< inside a word after such blanks
};

/// Whether a character of the text is no character to draw: a control, a byte that was no UTF-8.
bool isControl(char32_t c) noexcept
{
    return c < ' ' || c == 127;
}

} // namespace

std::u32string FigletCharacters(std::string_view text)
{
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const FigletCell c = DecodeFigletUtf8(text, pos);
        if (c < FigletRawByte || c > FigletRawByte + 0xFF)
            characters.push_back(c);
    }
    return characters;
}

std::vector<std::string> MissingFigletCharacters(const FigletFont& font, std::string_view text)
{
    std::vector<std::string> missing;
    // A font's glyph 0 stands in for every character it lacks.
    if (font.glyph(0))
        return missing;
    std::unordered_set<char32_t> named;
    for (const char32_t c : FigletCharacters(text)) {
        if (isControl(c) || (c >= 0x80 && c < 0xA0) || font.glyph(c) || !named.insert(c).second)
            continue;
        AppendFigletCells(missing.emplace_back(), FigletRow(1, c), FigletEncoding::Utf8);
    }
    return missing;
}

std::string DrawFiglet(const FigletFont& font, std::string_view text, const FigletSettings& settings)
{
    std::string out;
    LineBuilder line(font, settings, out);
    WordState state = WordState::Start;
    for (char32_t c : FigletCharacters(text)) {
        if (c == '\t')
            c = ' ';
        else if (c == '\r' || c == '\v' || c == '\f')
            c = '\n';
        if (c != '\n' && isControl(c))
            continue;
        bool retry = true;
        while (retry) {
            retry = false;
            if (state == WordState::SkipBlanks) {
                if (c == ' ')
                    break;
                state = WordState::Start;
                if (c == '\n')
                    break;
            }
            const bool afterWord = state == WordState::AfterWord || state == WordState::LaterWord;
            if (c == '\n') {
                line.print();
                state = WordState::Start;
            } else if (line.add(c)) {
                if (c != ' ')
                    state = afterWord ? WordState::LaterWord : WordState::FirstWord;
                else if (state != WordState::Start)
                    state = WordState::AfterWord;
            } else if (line.empty()) {
                line.printAlone(c);
                state = WordState::SkipBlanks;
            } else if (c == ' ') {
                if (state == WordState::AfterWord)
                    line.splitAtLastBlank();
                else
                    line.print();
                state = WordState::SkipBlanks;
            } else {
                if (afterWord)
                    line.splitAtLastBlank();
                else
                    line.print();
                state = state == WordState::LaterWord ? WordState::FirstWord : WordState::Start;
                retry = true;
            }
        }
    }
    if (!line.empty())
        line.print();
    return out;
}

} // namespace marquetrix
