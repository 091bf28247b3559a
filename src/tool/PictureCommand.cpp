// The picture command, built into the tool: reading a category file needs Qt Core alone, so it starts without the
// library module and Qt SQL, which it loads only to repair a change a killed process left behind.
#include "tool/ToolCommand.h"

#include "core/SpinModel.h"
#include "library/CategoryFile.h"
#include "library/LibraryFolder.h"
#include "text/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Repairs a change of the library that a killed process left in the file's folder, before the file is read, and
/// removes what a killed program left beside the catalogue; the library module (with Qt SQL) does it and is loaded
/// only when there is something to do.
void recover(const std::string& folder)
{
    const marquetrix::LibraryFolder library(folder);
    if (!marquetrix::LibraryNeedsRecovery(library) && !marquetrix::LibraryHasLeftovers(library))
        return;
    const auto repair = reinterpret_cast<RecoverLibraryFn>(ModuleFunction("library", "marquetrix_tool_recover"));
    repair(folder.c_str());
}

QList<QCommandLineOption> pictureOptions()
{
    return {QCommandLineOption(QStringLiteral("raw"),
                               QStringLiteral("print the file's bytes with CR LF line ends instead of decoded text"))};
}

void runPicture(const CommandLine& line)
{
    std::int64_t wanted = 0;
    if (!marquetrix::ParseWholeNumber(line.args()[1], wanted) || wanted < 1)
        throw UsageError("N must be a whole number, 1 or more");
    const bool raw = line.isSet("raw");
    // No file holds 2^31 pictures: a larger number is simply beyond the last one.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::max()));
    recover(folderOf(line.args()[0]));
    const std::string& file = line.args()[0];
    // Written as it is read, a piece at a time: a picture of any size costs no more memory than a block.
    constexpr std::size_t Flush = 1 << 20;
    std::string out;
    const auto flush = [&out](bool always) {
        if (always || out.size() >= Flush) {
            WriteOut(out);
            out.clear();
        }
    };
    if (raw) {
        marquetrix::ExtractPictureParts(file, n, [&](std::string_view part, bool lineEnds) {
            out += part;
            if (lineEnds)
                out += "\r\n";
            flush(false);
        });
    } else {
        // The encoding first (the first line names it, or the whole file decides), then the picture decoded.
        marquetrix::TextConverter toUtf8(marquetrix::CategoryFileEncoding(file), marquetrix::TextEncoding::Utf8);
        marquetrix::ExtractPictureParts(file, n, [&](std::string_view part, bool lineEnds) {
            toUtf8.convert(part, out);
            if (lineEnds)
                toUtf8.convert("\n", out);
            flush(false);
        });
    }
    flush(true);
}

} // namespace

const ToolCommand PictureCommand = {
    "picture", "picture FILE N [--raw]", "print picture N of a category file", pictureOptions, 2, 2, runPicture};
