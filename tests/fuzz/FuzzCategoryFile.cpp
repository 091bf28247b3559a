// Category files from outside: the line reader, ExtractPicture and RemovePicture on arbitrary bytes. Checks that
// the lines read agree with the in-memory split, that the pictures add up to the file, and that a rewrite keeps
// every other picture.
#include "library/CategoryFile.h"
#include "library/LibraryTransaction.h"
#include "text/LineReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

std::string scratchFolder()
{
    // TMPDIR may point to a memory file system: the rewrite waits for the disk on every input otherwise.
    static std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fuzz-category-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (made == nullptr)
            std::abort();
        return std::string(made) + "/";
    }();
    return folder;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = scratchFolder() + "1.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr);
    require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    require(std::fclose(file) == 0);

    const std::vector<std::string> lines = marquetrix::ReadAllLines(path);
    require(lines == marquetrix::SplitTextLines(bytes));

    // Split the lines into the pictures by hand and compare with ExtractPicture.
    std::vector<std::vector<std::string>> pictures;
    for (const std::string& line : lines) {
        if (line == marquetrix::PictureSeparator)
            pictures.emplace_back();
        else if (!pictures.empty())
            pictures.back().push_back(line);
    }
    require(marquetrix::CountPictures(path) == static_cast<std::int32_t>(pictures.size()));
    const auto count = static_cast<std::int32_t>(pictures.size());
    for (std::int32_t n = 1; n <= count + 1 && n <= 8; ++n) {
        const auto got = marquetrix::ExtractPictureLines(path, n);
        require(n <= count ? got == pictures[static_cast<std::size_t>(n - 1)] : got.empty());
    }

    // A rewrite flushes to disk, so only every eighth input takes that road.
    if (count >= 1 && size % 8 == 0) {
        marquetrix::RemovePicture(path, 1, scratchFolder() + "tttt.tmp");
        require(marquetrix::CountPictures(path) == count - 1);
        for (std::int32_t n = 1; n < count && n <= 4; ++n)
            require(marquetrix::ExtractPictureLines(path, n) == pictures[static_cast<std::size_t>(n)]);
    }
    ::unlink(path.c_str());
    return 0;
}
