// The library's subcommands: picture, catalogue, count, delete.
#include "tool/Commands.h"

#include "app/Error.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/Deletion.h"
#include "library/SpinModel.h"
#include "text/CodePage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

int usage(const char* text)
{
    std::fprintf(stderr, "Usage: marquetrix-tool %s\n", text);
    return 2;
}

bool parseNumber(const std::string& text, std::int32_t& number)
{
    std::int64_t value = 0;
    if (!marquetrix::ParseWholeNumber(text, value) || value < 1 || value > std::numeric_limits<std::int32_t>::max())
        return false;
    number = static_cast<std::int32_t>(value);
    return true;
}

bool isCategory(std::int32_t group)
{
    for (const std::int32_t known : marquetrix::CategoryNumbers) {
        if (known == group)
            return true;
    }
    return false;
}

std::string folderPath(const std::string& dir)
{
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

int report(const std::exception& error)
{
    std::fprintf(stderr, "marquetrix-tool: %s\n", error.what());
    return 1;
}

// The SQL driver plugins are found through the application object.
std::unique_ptr<QCoreApplication> makeApplication()
{
    static int argc = 1;
    static char name[] = "marquetrix-tool";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool writeOut(const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

} // namespace

int RunPicture(const ToolArgs& args)
{
    constexpr const char* Usage = "picture FILE N [--raw]";
    bool raw = false;
    std::vector<std::string> plain;
    for (const std::string& arg : args) {
        if (arg == "--raw")
            raw = true;
        else
            plain.push_back(arg);
    }
    std::int64_t wanted = 0;
    if (plain.size() != 2 || !marquetrix::ParseWholeNumber(plain[1], wanted) || wanted < 1)
        return usage(Usage);
    // No file holds 2^31 pictures: a larger number is simply beyond the last one.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::max()));
    try {
        std::string out;
        marquetrix::ExtractPicture(plain[0], n, [&out, raw](std::string_view line) {
            out += line;
            out += raw ? "\r\n" : "\n";
        });
        if (!raw && !out.empty())
            out = marquetrix::DecodeText(out).toStdString();
        if (!writeOut(out) || std::fflush(stdout) != 0) {
            std::fputs("marquetrix-tool: cannot write the picture\n", stderr);
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        return report(error);
    }
}

int RunCatalogue(const ToolArgs& args)
{
    if (args.size() != 1)
        return usage("catalogue DIR");
    const auto app = makeApplication();
    try {
        const std::int64_t rows = marquetrix::BuildCatalogue(args[0]);
        std::printf("%lld pictures catalogued in %sData.mdb\n", static_cast<long long>(rows),
                    folderPath(args[0]).c_str());
        return 0;
    } catch (const std::exception& error) {
        return report(error);
    }
}

int RunCount(const ToolArgs& args)
{
    std::int32_t group = 0;
    if (args.size() != 2 || !parseNumber(args[1], group) || !isCategory(group))
        return usage("count DIR G   (G: 1, 2, 3, 4, 6, 7 or 8)");
    const auto app = makeApplication();
    try {
        marquetrix::Catalogue catalogue(folderPath(args[0]) + "Data.mdb");
        std::printf("%d\n", catalogue.OpenCategory(group));
        return 0;
    } catch (const std::exception& error) {
        return report(error);
    }
}

int RunDelete(const ToolArgs& args)
{
    std::int32_t group = 0;
    std::int32_t n = 0;
    if (args.size() != 3 || !parseNumber(args[1], group) || !isCategory(group) || !parseNumber(args[2], n))
        return usage("delete DIR G N   (G: 1, 2, 3, 4, 6, 7 or 8; N: 1 or more)");
    const auto app = makeApplication();
    try {
        const std::string dir = folderPath(args[0]);
        marquetrix::Catalogue catalogue(dir + "Data.mdb");
        marquetrix::DeletePicture(catalogue, dir + std::to_string(group) + ".txt", group, n, dir + "tttt.tmp");
        return 0;
    } catch (const std::exception& error) {
        return report(error);
    }
}
