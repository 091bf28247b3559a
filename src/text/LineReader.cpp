#include "text/LineReader.h"

#include "core/SystemIo.h"
#include "core/Error.h"
#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unistd.h>

namespace marquetrix {

namespace {

// Small enough to stay in the processor's cache and to cost few page faults when first written, large enough that
// reading costs few system calls.
constexpr std::size_t BlockSize = 128 << 10;
constexpr char EndOfFileByte = 26;

bool isLineEnd(char c) noexcept
{
    return c == '\n' || c == '\r';
}

// The first CR or LF in [from, end), or end.
std::size_t findLineEnd(const char* base, std::size_t from, std::size_t end) noexcept
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= end; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf))); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < end; ++i) {
        if (isLineEnd(base[i]))
            return i;
    }
    return end;
}

// nextCandidate looks at 16 bytes at a time with SSE2 (every x86-64 processor has it) and at 32 with AVX2 where the
// processor has that, chosen once at the first call. Both give the same answer as the plain loop that ends them.
#if defined(__x86_64__) && defined(__GNUC__)
#define MARQUETRIX_SCAN_AVX2 1
#include <immintrin.h>
#endif

// The rest of a scan one byte at a time (the whole scan where no vector unit is used).
std::size_t nextCandidateBytes(const char* base, std::size_t i, std::size_t end, std::string_view needle) noexcept
{
    const std::size_t last = needle.size() - 1;
    for (; i + last < end; ++i) {
        if (base[i] == needle[0] && base[i + 1] == needle[1] && base[i + last] == needle[last])
            return i;
    }
    return end;
}

// The first position in [from, end) that may start `needle` (its first, second and last bytes match there); end when
// there is none. The byte at end - 1 is a line end and needle holds none.
std::size_t nextCandidateSse2(const char* base, std::size_t from, std::size_t end, std::string_view needle) noexcept
{
    std::size_t i = from;
#if defined(__SSE2__)
    const std::size_t last = needle.size() - 1;
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[1]);
    const __m128i final = _mm_set1_epi8(needle[last]);
    for (; i + 16 + last <= end; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + last));
        const __m128i match =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second)), _mm_cmpeq_epi8(c, final));
        if (const int mask = _mm_movemask_epi8(match); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    return nextCandidateBytes(base, i, end, needle);
}

#if defined(MARQUETRIX_SCAN_AVX2)
__attribute__((target("avx2"))) std::size_t nextCandidateAvx2(const char* base, std::size_t from, std::size_t end,
                                                              std::string_view needle) noexcept
{
    const std::size_t last = needle.size() - 1;
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i second = _mm256_set1_epi8(needle[1]);
    const __m256i final = _mm256_set1_epi8(needle[last]);
    std::size_t i = from;
    for (; i + 32 + last <= end; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i + 1));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i + last));
        const __m256i match = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, second)), _mm256_cmpeq_epi8(c, final));
        if (const int mask = _mm256_movemask_epi8(match); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return nextCandidateSse2(base, i, end, needle);
}
#endif

using NextCandidateFn = std::size_t (*)(const char*, std::size_t, std::size_t, std::string_view) noexcept;

NextCandidateFn chooseNextCandidate() noexcept
{
#if defined(MARQUETRIX_SCAN_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return nextCandidateAvx2;
#endif
    return nextCandidateSse2;
}

std::size_t nextCandidate(const char* base, std::size_t from, std::size_t end, std::string_view needle) noexcept
{
    static const NextCandidateFn scan = chooseNextCandidate();
    return scan(base, from, end, needle);
}

} // namespace

LineReader::LineReader(const std::string& path) : m_path(path)
{
    m_fd = OpenRegularFile(path);
    struct stat info {};
    if (::fstat(m_fd, &info) == 0 && info.st_size > 0)
        m_fileSize = static_cast<std::uint64_t>(info.st_size);
    m_buf = static_cast<char*>(std::malloc(BlockSize));
    if (m_buf == nullptr) {
        ::close(m_fd);
        throw std::bad_alloc();
    }
    m_capacity = BlockSize;
}

LineReader::~LineReader()
{
    std::free(m_buf);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LineReader::moreFollows()
{
    char byte;
    return ReadSome(m_fd, &byte, 1) > 0;
}

void LineReader::grow()
{
    // Grow by as much again, but never far past what the file still holds. realloc moves a large buffer by
    // remapping its pages, so a long line is never held twice while it grows.
    std::uint64_t extra = m_capacity;
    const std::uint64_t left = m_fileSize > m_consumed ? m_fileSize - m_consumed : 0;
    extra = std::min<std::uint64_t>(extra, std::max<std::uint64_t>(left + 1, BlockSize));
    const std::size_t capacity = m_capacity + static_cast<std::size_t>(extra);
    char* bigger = static_cast<char*>(std::realloc(m_buf, capacity));
    if (bigger == nullptr)
        throw std::bad_alloc();
    m_buf = bigger;
    m_capacity = capacity;
}

bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_begin > 0) {
        std::memmove(m_buf, m_buf + m_begin, m_end - m_begin);
        m_scan -= m_begin;
        m_end -= m_begin;
        m_base += m_begin;
        m_begin = 0;
    }
    if (m_end == m_capacity)
        grow();
    const ssize_t got = ReadSome(m_fd, m_buf + m_end, m_capacity - m_end);
    if (got < 0)
        throw IoError(Message("Cannot read \"%1\": %2", m_path, SystemReason(errno)), m_path);
    if (got == 0) {
        m_atEnd = true;
        return false;
    }
    auto fresh = static_cast<std::size_t>(got);
    m_consumed += fresh;
    if (const void* stop = std::memchr(m_buf + m_end, EndOfFileByte, fresh)) {
        const auto kept = static_cast<std::size_t>(static_cast<const char*>(stop) - (m_buf + m_end));
        m_stoppedAtMark = kept + 1 < fresh || m_consumed < m_fileSize || moreFollows();
        fresh = kept;
        m_atEnd = true;
    }
    if (m_checking)
        m_check.feed(std::string_view(m_buf + m_end, fresh));
    m_end += fresh;
    return true;
}

std::size_t LineReader::terminatorLength(std::size_t at) const noexcept
{
    return m_buf[at] == '\r' && at + 1 < m_end && m_buf[at + 1] == '\n' ? 2 : 1;
}

bool LineReader::next(std::string_view& line)
{
    for (;;) {
        const std::size_t stop = findLineEnd(m_buf, m_scan, m_end);
        if (stop < m_end) {
            if (m_buf[stop] == '\r' && stop + 1 == m_end && !m_atEnd) {
                // A CR LF may be cut between two reads: the byte after the CR decides.
                m_scan = stop;
                fill();
                continue;
            }
            line = std::string_view(m_buf + m_begin, stop - m_begin);
            m_lineStart = m_base + m_begin;
            m_begin = m_scan = stop + terminatorLength(stop);
            m_lastTerminated = true;
            m_inLine = false;
            return true;
        }
        m_scan = m_end;
        if (!fill() && m_atEnd) {
            if (m_begin == m_end)
                return false;
            line = std::string_view(m_buf + m_begin, m_end - m_begin);
            m_lineStart = m_base + m_begin;
            m_begin = m_scan = m_end;
            m_lastTerminated = false;
            m_inLine = false;
            return true;
        }
    }
}

bool LineReader::nextPart(std::string_view& part, bool& lineEnds)
{
    if (!m_inLine)
        m_lineStart = m_base + m_begin;
    for (;;) {
        const std::size_t stop = findLineEnd(m_buf, m_scan, m_end);
        const bool cutCrLf = stop < m_end && m_buf[stop] == '\r' && stop + 1 == m_end && !m_atEnd;
        if (stop < m_end && !cutCrLf) {
            part = std::string_view(m_buf + m_begin, stop - m_begin);
            m_begin = m_scan = stop + terminatorLength(stop);
            lineEnds = true;
            m_lastTerminated = true;
            m_inLine = false;
            return true;
        }
        m_scan = cutCrLf ? stop : m_end;
        if (m_begin == 0 && m_end == m_capacity) {
            // The buffer is full of one line: hand out what it holds (all but a CR whose LF may follow).
            const std::size_t size = m_scan;
            part = std::string_view(m_buf, size);
            m_begin = size;
            lineEnds = false;
            m_inLine = true;
            return true;
        }
        if (fill() || findLineEnd(m_buf, m_scan, m_end) < m_end)
            continue; // more bytes, or a last CR that is a line end now that nothing follows
        if (m_atEnd) {
            if (m_begin == m_end && !m_inLine)
                return false;
            part = std::string_view(m_buf + m_begin, m_end - m_begin);
            m_begin = m_scan = m_end;
            lineEnds = true;
            m_lastTerminated = false;
            m_inLine = false;
            return true;
        }
    }
}

std::size_t LineReader::completeLinesEnd() const noexcept
{
    for (std::size_t end = m_end; end > m_begin; --end) {
        const char c = m_buf[end - 1];
        // A CR as the last byte read may be the first half of a CR LF: it ends a line only at the end of the file.
        if (c == '\n' || (c == '\r' && (end < m_end || m_atEnd)))
            return end;
    }
    return m_begin;
}

void LineReader::cutLongPartialLine(std::size_t keep) noexcept
{
    // The partial line holds no line end (but perhaps a last CR whose LF is still to come); once it is longer than
    // keep, it can no longer equal the line searched for and its rest does not matter.
    constexpr std::size_t CutFrom = 64 * 1024;
    if (m_end - m_begin < CutFrom)
        return;
    const bool crLast = m_buf[m_end - 1] == '\r';
    std::size_t end = m_begin + keep;
    if (crLast)
        m_buf[end++] = '\r';
    m_base += m_end - end; // the bytes read next stand where they stand in the file
    m_end = end;
    m_scan = crLast ? m_end - 1 : m_end;
}

void LineReader::skipToEnd()
{
    do {
        m_begin = m_scan = m_end;
    } while (fill());
    m_begin = m_scan = m_end;
}

std::int64_t LineReader::skipPast(std::string_view line, std::int64_t count)
{
    std::int64_t passed = 0;
    std::string_view current;
    if (line.size() < 2 || line.find_first_of("\r\n") != std::string_view::npos) {
        while (passed < count && next(current)) {
            if (current == line)
                ++passed;
        }
        return passed;
    }
    while (passed < count) {
        const std::size_t end = completeLinesEnd();
        if (end == m_begin) {
            // No complete line in the buffer: read more, or take the last line without terminator.
            m_scan = m_end > m_begin && m_buf[m_end - 1] == '\r' ? m_end - 1 : m_end;
            cutLongPartialLine(line.size() + 1);
            if (fill())
                continue;
            if (!next(current))
                return passed;
            if (current == line)
                ++passed;
            continue;
        }
        // Lines before a candidate hold no match, so after each candidate the scan goes on from it or past its line.
        std::size_t from = m_begin;
        while (passed < count) {
            const char* base = m_buf;
            const std::size_t at = nextCandidate(base, from, end, line);
            if (at == end) {
                m_begin = m_scan = end;
                break;
            }
            const std::size_t after = at + line.size(); // before end: end - 1 is a line end, line holds none
            if ((at != m_begin && !isLineEnd(base[at - 1])) || !isLineEnd(base[after]) ||
                std::memcmp(base + at, line.data(), line.size()) != 0) {
                from = at + 1;
                continue;
            }
            ++passed;
            m_lineStart = m_base + at;
            m_begin = m_scan = after + terminatorLength(after);
            m_lastTerminated = true;
            from = m_begin;
        }
    }
    return passed;
}

std::vector<std::string> ReadAllLines(const std::string& path)
{
    LineReader reader(path);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

std::vector<std::string> SplitTextLines(std::string_view bytes)
{
    if (const auto stop = bytes.find(EndOfFileByte); stop != std::string_view::npos)
        bytes = bytes.substr(0, stop);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find_first_of("\r\n");
        lines.emplace_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1);
    }
    return lines;
}

std::vector<std::string> SplitLines(std::string_view bytes)
{
    if (const auto stop = bytes.find(EndOfFileByte); stop != std::string_view::npos)
        bytes = bytes.substr(0, stop);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        std::string line(bytes.substr(0, lf));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
    }
    return lines;
}

} // namespace marquetrix
