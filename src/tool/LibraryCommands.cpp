#include "tool/Commands.h"

#include <cstdio>

static int notYet()
{
    std::fputs("marquetrix-tool: this command is not available yet\n", stderr);
    return 1;
}

int RunPicture(const ToolArgs&) { return notYet(); }
int RunCatalogue(const ToolArgs&) { return 0; }
int RunCount(const ToolArgs&) { return notYet(); }
int RunDelete(const ToolArgs&) { return notYet(); }
