// The tool's modules: the commands that need more than Qt Core are loaded with the libraries they need, from the
// tool's own folder, only when they run.
#include "tool/ToolCommand.h"

#include "core/Paths.h"

#include <map>
#include <string>

#include <dlfcn.h>

void* ModuleFunction(const char* module, const char* symbol)
{
    static std::map<std::string, void*> loaded;
    void*& handle = loaded[module];
    const std::string path =
        marquetrix::JoinPath(marquetrix::ExecutableFolder(), std::string("marquetrix-tool-") + module + ".so");
    if (handle == nullptr) {
        // Never closed: the commands' code and data stay in use until the tool ends.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw marquetrix::Error(std::string("Cannot load the module ") + dlerror());
    }
    void* function = dlsym(handle, symbol);
    if (function == nullptr)
        throw marquetrix::Error("The module " + path + " lacks " + symbol);
    return function;
}

const ToolCommand& ModuleCommand(const char* module, const char* name)
{
    const auto find = reinterpret_cast<FindModuleCommandFn>(ModuleFunction(module, "marquetrix_tool_find_command"));
    const ToolCommand* command = find(name);
    if (command == nullptr)
        throw marquetrix::Error(std::string("The module marquetrix-tool-") + module + ".so lacks the command " + name);
    return *command;
}
