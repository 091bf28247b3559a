#pragma once

// One function per subcommand of marquetrix-tool. Each gets the arguments after the subcommand's name, as UTF-8,
// prints to stdout and stderr itself and returns the process's exit code.

#include <string>
#include <vector>

using ToolArgs = std::vector<std::string>;

int RunPicture(const ToolArgs& args);
int RunCatalogue(const ToolArgs& args);
int RunCount(const ToolArgs& args);
int RunDelete(const ToolArgs& args);
int RunHtml(const ToolArgs& args);
int RunBanner(const ToolArgs& args);
int RunFonts(const ToolArgs& args);
