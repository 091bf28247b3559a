// Runs a fuzz target without libFuzzer: every file of its corpus folder, then a fixed batch of generated inputs
// (mutations of the corpus files, byte noise, long lines), so the target is exercised in every test run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target this file is linked with; run and main call it only through this
// declaration.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
void run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}
} // namespace

// Each argument names a corpus folder. A folder that cannot be opened sets the error code and
// leaves the iterator at its end, so it is skipped; only regular files are read, each one whole.
int main(int argc, char* argv[])
{
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const std::string& input : corpus)
        run(input);

    // The fixed seed makes the generated inputs the same in every run, so a failure recurs.
    std::mt19937 random(20261212);
    const char alphabet[] = "\r\n\x1a /*[~]=-+0123456789abcfhilmnostAZ\xb0\xa1\xff";
    for (int round = 0; round < 3000; ++round) {
        // With an empty corpus each round starts empty; at is then 0, so only insertions change
        // it.
        std::string input = corpus.empty() ? std::string() : corpus[random() % corpus.size()];
        const int edits = 1 + static_cast<int>(random() % 16);
        for (int e = 0; e < edits; ++e) {
            const char byte =
                (random() % 2) ? alphabet[random() % (sizeof alphabet - 1)] : static_cast<char>(random() % 256);
            // at may equal the size, so an insertion can append, while a replacement or an erasure
            // at that place is skipped by its guard.
            const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
            switch (random() % 3) {
            case 0:
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), byte);
                break;
            case 1:
                if (at < input.size())
                    input[at] = byte;
                break;
            default:
                if (at < input.size())
                    input.erase(at, 1 + random() % 8);
                break;
            }
        }
        run(input);
    }
    run(std::string(200000, 'x'));
    std::printf("replayed %zu corpus files and 3001 generated inputs\n", corpus.size());
    return 0;
}
