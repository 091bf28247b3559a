// The library's commands: picture, catalogue, count, delete.
#include "tool/ToolCommand.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/Deletion.h"
#include "library/SpinModel.h"
#include "text/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace {

/// A whole number from 1 to the largest 32-bit value.
std::optional<std::int32_t> positiveNumber(const std::string& text)
{
    std::int64_t value = 0;
    if (!marquetrix::ParseWholeNumber(text, value) || value < 1 || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

/// A category number that the library has.
std::optional<std::int32_t> categoryNumber(const std::string& text)
{
    const std::optional<std::int32_t> number = positiveNumber(text);
    if (!number || marquetrix::FindCategory(*number) == nullptr)
        return std::nullopt;
    return number;
}

constexpr char CategoryProblem[] = "G must be 1, 2, 3, 4, 6, 7 or 8";

bool writeOut(const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

QList<QCommandLineOption> pictureOptions()
{
    return {QCommandLineOption(QStringLiteral("raw"),
                               QStringLiteral("print the file's bytes with CR LF line ends instead of decoded text"))};
}

int runPicture(const CommandLine& line)
{
    std::int64_t wanted = 0;
    if (!marquetrix::ParseWholeNumber(line.args()[1], wanted) || wanted < 1)
        return line.usageError("N must be a whole number from 1 on");
    const bool raw = line.isSet("raw");
    // No file holds 2^31 pictures: a larger number is simply beyond the last one.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::max()));
    try {
        std::string out;
        marquetrix::ExtractPicture(line.args()[0], n, [&out, raw](std::string_view row) {
            out += row;
            out += raw ? "\r\n" : "\n";
        });
        if (!raw && !out.empty())
            out = marquetrix::DecodeText(out).toStdString();
        if (!writeOut(out) || std::fflush(stdout) != 0)
            return line.failure("cannot write the picture");
        return 0;
    } catch (const std::exception& error) {
        return line.failure(error.what());
    }
}

int runCatalogue(const CommandLine& line)
{
    const ToolApplication app;
    try {
        const std::int64_t rows = marquetrix::BuildCatalogue(line.args()[0]);
        std::printf("%lld pictures catalogued in %s\n", static_cast<long long>(rows),
                    marquetrix::JoinPath(line.args()[0], "Data.mdb").c_str());
        return 0;
    } catch (const std::exception& error) {
        return line.failure(error.what());
    }
}

int runCount(const CommandLine& line)
{
    const std::optional<std::int32_t> group = categoryNumber(line.args()[1]);
    if (!group)
        return line.usageError(CategoryProblem);
    const ToolApplication app;
    try {
        marquetrix::Catalogue catalogue(marquetrix::JoinPath(line.args()[0], "Data.mdb"));
        std::printf("%d\n", catalogue.OpenCategory(*group));
        return 0;
    } catch (const std::exception& error) {
        return line.failure(error.what());
    }
}

int runDelete(const CommandLine& line)
{
    const std::optional<std::int32_t> group = categoryNumber(line.args()[1]);
    if (!group)
        return line.usageError(CategoryProblem);
    const std::optional<std::int32_t> n = positiveNumber(line.args()[2]);
    if (!n)
        return line.usageError("N must be a whole number from 1 on");
    const ToolApplication app;
    try {
        const std::string& dir = line.args()[0];
        marquetrix::Catalogue catalogue(marquetrix::JoinPath(dir, "Data.mdb"));
        marquetrix::DeletePicture(catalogue, marquetrix::CategoryFile(dir, *group), *group, *n,
                                  marquetrix::JoinPath(dir, "tttt.tmp"));
        return 0;
    } catch (const std::exception& error) {
        return line.failure(error.what());
    }
}

} // namespace

const ToolCommand PictureCommand = {
    "picture", "picture FILE N [--raw]", "print picture N of a category file", pictureOptions, 2, 2, runPicture};
const ToolCommand CatalogueCommand = {
    "catalogue", "catalogue DIR", "rebuild DIR/Data.mdb from the category files in DIR", nullptr, 1, 1, runCatalogue};
const ToolCommand CountCommand = {
    "count", "count DIR G", "print the picture count of category G (1, 2, 3, 4, 6, 7, 8)", nullptr, 2, 2, runCount};
const ToolCommand DeleteCommand = {
    "delete", "delete DIR G N", "remove picture N of category G from its file and the catalogue", nullptr, 3,
    3,        runDelete};
