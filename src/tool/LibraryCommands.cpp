// The library's commands: catalogue, count, delete, add, import, export, library. They make the library
// module, marquetrix-tool-library.so, with Qt SQL.
#include "tool/ToolCommand.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/OutputFile.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "core/SpinModel.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryEdits.h"
#include "library/LibraryFolder.h"
#include "library/LibraryTransaction.h"
#include "text/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
constexpr char NumberProblem[] = "N must be a whole number, 1 or more";

/// The category number an argument gives; throws UsageError for any other.
std::int32_t categoryArgument(const std::string& text)
{
    const std::optional<std::int32_t> group = categoryNumber(text);
    if (!group)
        throw UsageError(CategoryProblem);
    return *group;
}

/// Removes what a killed program left beside the catalogue, which needs no catalogue to be read.
void removeLeftovers(const marquetrix::LibraryFolder& library)
{
    if (marquetrix::LibraryHasLeftovers(library))
        marquetrix::RemoveLibraryLeftovers(library);
}

/// Repairs a change of the library that a killed process left in folder, before the library is read.
void recover(const std::string& folder)
{
    const marquetrix::LibraryFolder library(folder);
    if (!marquetrix::LibraryNeedsRecovery(library) && !marquetrix::LibraryHasLeftovers(library))
        return;
    const ToolApplication app;
    removeLeftovers(library);
    if (!marquetrix::LibraryNeedsRecovery(library))
        return;
    marquetrix::Catalogue catalogue(library.catalogue());
    marquetrix::RecoverLibrary(catalogue, library);
}

/// Prints a warning of the core (a category file cut short) as the command's own line on standard error.
std::function<void(const std::string&)> warnings(const char* command)
{
    return [command](const std::string& text) { PrintMessage(command, "warning: " + text); };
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

void runCatalogue(const CommandLine& line)
{
    const ToolApplication app;
    const marquetrix::LibraryFolder library(line.args()[0]);
    const std::int64_t rows = marquetrix::BuildCatalogue(library, warnings("catalogue"));
    WriteOut(std::to_string(rows) + " pictures catalogued in " + library.catalogue() + "\n");
}

void runCount(const CommandLine& line)
{
    const std::int32_t group = categoryArgument(line.args()[1]);
    const ToolApplication app;
    const marquetrix::LibraryFolder library(line.args()[0]);
    removeLeftovers(library);
    marquetrix::Catalogue catalogue(library.catalogue());
    marquetrix::RecoverLibrary(catalogue, library);
    WriteOut(std::to_string(catalogue.CountCategory(group)) + "\n");
}

void runDelete(const CommandLine& line)
{
    const std::int32_t group = categoryArgument(line.args()[1]);
    const std::optional<std::int32_t> n = positiveNumber(line.args()[2]);
    if (!n)
        throw UsageError(NumberProblem);
    const ToolApplication app;
    const marquetrix::LibraryFolder library(line.args()[0]);
    removeLeftovers(library);
    marquetrix::Catalogue catalogue(library.catalogue());
    marquetrix::DeleteLibraryPicture(catalogue, library, group, *n, killHooks());
}

/// Reports what was added on standard error: standard output carries only data, so a reader that has gone or a full
/// disk there can never make a change that was made look failed (and be made again).
void reportAdded(const marquetrix::AddedPictures& added, std::int32_t group)
{
    const std::string category = " to category " + std::to_string(group);
    if (added.Count == 1)
        std::fprintf(stderr, "added picture %d%s\n", added.First, category.c_str());
    else
        std::fprintf(stderr, "added pictures %d to %d%s\n", added.First, added.First + added.Count - 1,
                     category.c_str());
}

void runAddOrImport(const CommandLine& line, bool import)
{
    const std::int32_t group = categoryArgument(line.args()[1]);
    const ToolApplication app;
    const marquetrix::LibraryFolder dir(line.args()[0]);
    const std::string& source = line.args()[2];
    removeLeftovers(dir);
    marquetrix::Catalogue catalogue(dir.catalogue());
    marquetrix::RecoverLibrary(catalogue, dir);
    const marquetrix::LibraryHooks hooks = killHooks();
    marquetrix::AddedPictures added;
    if (source == "-") {
        // The text goes once it is pictures, before the change copies the category file.
        std::vector<marquetrix::PictureText> pictures;
        {
            const marquetrix::TextBytes bytes = marquetrix::ReadTextInput(0, "the standard input");
            if (import)
                pictures = marquetrix::PictureTextsFromText(bytes.view());
            else
                pictures.push_back(marquetrix::PictureTextFromText(bytes.view()));
        }
        const auto count = static_cast<std::int32_t>(pictures.size());
        added = {marquetrix::AddPictures(catalogue, dir, group, pictures, hooks), count};
    } else {
        added = import ? marquetrix::ImportPictureFile(catalogue, dir, group, source, hooks)
                       : marquetrix::AddPictureFile(catalogue, dir, group, source, hooks);
    }
    reportAdded(added, group);
}

void runAdd(const CommandLine& line)
{
    runAddOrImport(line, false);
}

void runImport(const CommandLine& line)
{
    runAddOrImport(line, true);
}

/// Writes the pictures of a category file into a device or a named pipe; gives their number.
std::int32_t exportToDevice(const std::string& file, const std::string& out,
                            const std::function<void(const std::string&)>& warn)
{
    try {
        marquetrix::OutputFile device(out);
        const std::int32_t count = marquetrix::ExportCategory(
            file, [&device](std::string_view text) { device.write(text); }, warn);
        device.commit();
        return count;
    } catch (const marquetrix::ReaderClosed&) {
        throw OutputClosed("\"" + out + "\" is closed");
    }
}

void runExport(const CommandLine& line)
{
    const std::int32_t group = categoryArgument(line.args()[1]);
    const ToolApplication app;
    const marquetrix::LibraryFolder dir(line.args()[0]);
    const std::string& out = line.args()[2];
    recover(dir.path());
    const std::string file = dir.categoryFile(group);
    const auto warn = warnings("export");
    if (out == "-") {
        marquetrix::ExportCategory(
            file, [](std::string_view text) { WriteOut(text); }, warn);
        return;
    }
    struct stat info {};
    const bool exists = ::stat(out.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        throw marquetrix::FileRefused("Cannot export to \"" + out + "\": it is a folder");
    // A device or a named pipe is written as standard output is, never replaced by a file.
    const std::int32_t count = S_ISREG(info.st_mode) || !exists ? marquetrix::ExportCategoryFile(dir, group, out, warn)
                                                                : exportToDevice(file, out, warn);
    std::fprintf(stderr, "exported %d pictures of category %d to %s\n", count, group, out.c_str());
}

void runLibrary(const CommandLine&)
{
    const ToolApplication app;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    WriteOut(marquetrix::UserLibraryFolder(marquetrix::ExecutableFolder(), dataHome != nullptr ? dataHome : "",
                                           home != nullptr ? home : "") +
             "\n");
}

} // namespace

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

extern "C" const ToolCommand* marquetrix_tool_find_command(const char* name)
{
    static constexpr const ToolCommand* Commands[] = {&CatalogueCommand, &CountCommand,  &DeleteCommand, &AddCommand,
                                                      &ImportCommand,    &ExportCommand, &LibraryCommand};
    return FindCommand(Commands, std::size(Commands), name);
}

/// The repair the picture command (built into the tool) asks for when a killed change left its note.
extern "C" void marquetrix_tool_recover(const char* folder)
{
    recover(folder);
}
