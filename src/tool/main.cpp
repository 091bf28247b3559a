#include "tool/ToolCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const ToolCommand* Commands[] = {&PictureCommand, &CatalogueCommand, &CountCommand,  &DeleteCommand,
                                           &AddCommand,     &ImportCommand,    &ExportCommand, &LibraryCommand,
                                           &HtmlCommand,    &BannerCommand,    &FontsCommand};

std::string usage()
{
    std::string text = "Usage: marquetrix-tool COMMAND [ARGUMENTS]\n"
                       "       marquetrix-tool COMMAND --help\n"
                       "       marquetrix-tool --help | --version\n\nCommands:\n";
    for (const ToolCommand* command : Commands)
        text += std::string("  ") + command->synopsis + "\n      " + command->summary + "\n";
    return text;
}

/// Prints what the tool prints without a command; gives the exit code.
int printOut(const std::string& text)
{
    try {
        WriteOut(text);
        FinishOut();
        return 0;
    } catch (const OutputClosed&) {
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "marquetrix-tool: %s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0)
        return printOut(usage());
    if (std::strcmp(first, "--version") == 0)
        return printOut(std::string("marquetrix-tool ") + MARQUETRIX_VERSION + "\n");
    const auto* found = std::find_if(std::begin(Commands), std::end(Commands), [first](const ToolCommand* command) {
        return std::strcmp(first, command->name) == 0;
    });
    if (found == std::end(Commands)) {
        std::fprintf(stderr, "marquetrix-tool: unknown command '%s'\n", first);
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
    return RunToolCommand(**found, argc - 2, argv + 2);
}
