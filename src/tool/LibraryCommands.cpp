// The library's commands: picture, catalogue, count, delete, add, import, export, library.
#include "tool/ToolCommand.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryEdits.h"
#include "library/LibraryFolder.h"
#include "library/LibraryTransaction.h"
#include "library/SpinModel.h"
#include "text/CodePage.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Repairs a change of the library that a killed process left in folder, before the library is read.
void recover(const std::string& folder)
{
    if (!marquetrix::LibraryNeedsRecovery(folder))
        return;
    const ToolApplication app;
    const marquetrix::LibraryFolder library(folder);
    marquetrix::Catalogue catalogue(library.catalogue());
    marquetrix::RecoverLibrary(catalogue, library);
}

/// For the tests of the library's recovery: MARQUETRIX_TEST_KILL_AT=<step> (a step name such as "commit") ends the
/// process with SIGKILL right before that step of a change, as a power cut would.
marquetrix::LibraryHooks killHooks()
{
    marquetrix::LibraryHooks hooks;
    const char* at = std::getenv("MARQUETRIX_TEST_KILL_AT");
    if (at == nullptr || *at == '\0')
        return hooks;
    hooks.beforeStep = [at = std::string(at)](marquetrix::LibraryStep step) {
        if (at == marquetrix::StepName(step))
            std::raise(SIGKILL);
    };
    return hooks;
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
        recover(folderOf(line.args()[0]));
        std::string out;
        const auto collect = [&out, raw](std::string_view row) {
            out += row;
            out += raw ? "\r\n" : "\n";
        };
        if (raw) {
            marquetrix::ExtractPicture(line.args()[0], n, collect);
        } else {
            const marquetrix::TextEncoding encoding = marquetrix::ExtractPictureAndEncoding(line.args()[0], n, collect);
            if (!out.empty())
                out = marquetrix::DecodeText(out, encoding).toStdString();
        }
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
        const marquetrix::LibraryFolder library(line.args()[0]);
        const std::int64_t rows = marquetrix::BuildCatalogue(library);
        std::printf("%lld pictures catalogued in %s\n", static_cast<long long>(rows), library.catalogue().c_str());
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
        const marquetrix::LibraryFolder library(line.args()[0]);
        marquetrix::Catalogue catalogue(library.catalogue());
        marquetrix::RecoverLibrary(catalogue, library);
        std::printf("%d\n", catalogue.CountCategory(*group));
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
        const marquetrix::LibraryFolder library(line.args()[0]);
        marquetrix::Catalogue catalogue(library.catalogue());
        marquetrix::DeleteLibraryPicture(catalogue, library, *group, *n, killHooks());
        return 0;
    } catch (const std::exception& error) {
        return line.failure(error.what());
    }
}

void reportAdded(const marquetrix::AddedPictures& added, std::int32_t group)
{
    if (added.Count == 1)
        std::printf("added picture %d to category %d\n", added.First, group);
    else
        std::printf("added pictures %d to %d to category %d\n", added.First, added.First + added.Count - 1, group);
}

int runAddOrImport(const CommandLine& line, bool import)
{
    const std::optional<std::int32_t> group = categoryNumber(line.args()[1]);
    if (!group)
        return line.usageError(CategoryProblem);
    const ToolApplication app;
    try {
        const marquetrix::LibraryFolder dir(line.args()[0]);
        const std::string& source = line.args()[2];
        marquetrix::Catalogue catalogue(dir.catalogue());
        marquetrix::RecoverLibrary(catalogue, dir);
        const marquetrix::LibraryHooks hooks = killHooks();
        marquetrix::AddedPictures added;
        if (source == "-") {
            const std::string bytes = marquetrix::ReadTextInput(0, "the standard input");
            added = import ? marquetrix::ImportPictureText(catalogue, dir, *group, bytes, hooks)
                           : marquetrix::AddPictureText(catalogue, dir, *group, bytes, hooks);
        } else {
            added = import ? marquetrix::ImportPictureFile(catalogue, dir, *group, source, hooks)
                           : marquetrix::AddPictureFile(catalogue, dir, *group, source, hooks);
        }
        reportAdded(added, *group);
        return 0;
    } catch (const std::exception& error) {
        return line.failure(error.what());
    }
}

int runAdd(const CommandLine& line)
{
    return runAddOrImport(line, false);
}

int runImport(const CommandLine& line)
{
    return runAddOrImport(line, true);
}

int runExport(const CommandLine& line)
{
    const std::optional<std::int32_t> group = categoryNumber(line.args()[1]);
    if (!group)
        return line.usageError(CategoryProblem);
    const ToolApplication app;
    try {
        const marquetrix::LibraryFolder dir(line.args()[0]);
        const std::string& out = line.args()[2];
        recover(dir.path());
        const std::string file = dir.categoryFile(*group);
        if (out == "-") {
            marquetrix::ExportCategory(file, [](std::string_view text) {
                if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
                    throw marquetrix::IoError("Cannot write the standard output");
            });
            if (std::fflush(stdout) != 0)
                return line.failure("cannot write the standard output");
            return 0;
        }
        const std::int32_t count = marquetrix::ExportCategoryFile(dir, *group, out);
        std::fprintf(stderr, "exported %d pictures of category %d to %s\n", count, *group, out.c_str());
        return 0;
    } catch (const std::exception& error) {
        return line.failure(error.what());
    }
}

int runLibrary(const CommandLine& line)
{
    const ToolApplication app;
    try {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        std::printf("%s\n",
                    marquetrix::UserLibraryFolder(marquetrix::ExecutableFolder(), dataHome != nullptr ? dataHome : "",
                                                  home != nullptr ? home : "")
                        .c_str());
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
const ToolCommand AddCommand = {"add",
                                "add DIR G FILE",
                                "add the text of FILE (- for standard input) as the last picture of category G",
                                nullptr,
                                3,
                                3,
                                runAdd};
const ToolCommand ImportCommand = {
    "import",
    "import DIR G FILE",
    "add the pictures of FILE (split at separator lines; otherwise one picture) to category G",
    nullptr,
    3,
    3,
    runImport};
const ToolCommand ExportCommand = {"export",
                                   "export DIR G OUT",
                                   "write category G's pictures to OUT (- for standard output) as UTF-8 text",
                                   nullptr,
                                   3,
                                   3,
                                   runExport};
const ToolCommand LibraryCommand = {"library", "library", "print the library folder the window uses", nullptr, 0,
                                    0,         runLibrary};
