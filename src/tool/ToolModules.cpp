// The tool's modules: the commands that need more than Qt Core are loaded with the libraries they need, from the
// tool's own folder, only when they run.
#include "tool/ToolCommand.h"

#include <string>

void* ModuleFunction(const char* module, const char* symbol)
{
    return LoadedFunction(std::string("marquetrix-tool-") + module + ".so", symbol);
}

const ToolCommand& ModuleCommand(const char* module, const char* name)
{
    const auto find = reinterpret_cast<FindModuleCommandFn>(ModuleFunction(module, "marquetrix_tool_find_command"));
    const ToolCommand* command = find(name);
    if (command == nullptr)
        throw marquetrix::Error(std::string("The module marquetrix-tool-") + module + ".so lacks the command " + name);
    return *command;
}
