#include "tool/ToolCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// Where a command lives: in the tool itself, or in the module that loads the libraries it needs.
struct CommandPlace {
    const char* name;
    const ToolCommand* builtIn;
    const char* module;

    const ToolCommand& command() const { return builtIn ? *builtIn : ModuleCommand(module, name); }
};

constexpr CommandPlace Commands[] = {
    {"picture", &PictureCommand, nullptr},
    {"catalogue", nullptr, "library"},
    {"count", nullptr, "library"},
    {"delete", nullptr, "library"},
    {"add", nullptr, "library"},
    {"import", nullptr, "library"},
    {"export", nullptr, "library"},
    {"library", nullptr, "library"},
    {"html", nullptr, "html"},
    {"art", nullptr, "art"},
    {"banner", &BannerCommand, nullptr},
    {"fonts", &FontsCommand, nullptr},
};

std::string usage()
{
    std::string text = "Usage: marquetrix-tool COMMAND [ARGUMENTS]\n"
                       "       marquetrix-tool COMMAND --help\n"
                       "       marquetrix-tool --help | --version\n\nCommands:\n";
    for (const CommandPlace& place : Commands) {
        // A module that cannot be loaded takes its command away, not the help of the others.
        try {
            const ToolCommand& command = place.command();
            text += std::string("  ") + command.synopsis + "\n      " + command.summary + "\n";
        } catch (const std::exception& error) {
            text += std::string("  ") + place.name + "\n      (not available: " + error.what() + ")\n";
        }
    }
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
        PrintMessage(nullptr, error.what());
        return 1;
    }
}

/// Prints the usage to stderr after a call without a known command; gives the exit code 2.
int printUsageError()
{
    try {
        std::fputs(usage().c_str(), stderr);
    } catch (const std::exception& error) {
        PrintMessage(nullptr, error.what());
    }
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return printUsageError();
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0)
        return printOut(usage());
    if (std::strcmp(first, "--version") == 0)
        return printOut(std::string("marquetrix-tool ") + MARQUETRIX_VERSION + "\n");
    const auto* found = std::find_if(std::begin(Commands), std::end(Commands), [first](const CommandPlace& place) {
        return std::strcmp(first, place.name) == 0;
    });
    if (found == std::end(Commands)) {
        PrintMessage(nullptr, std::string("unknown command '") + first + "'");
        return printUsageError();
    }
    const ToolCommand* command = nullptr;
    try {
        command = &found->command();
    } catch (const std::exception& error) {
        PrintMessage(first, error.what());
        return 1;
    }
    return RunToolCommand(*command, argc - 2, argv + 2);
}
