#include "tool/Commands.h"

#include <cstdio>

static int notYet()
{
    std::fputs("marquetrix-tool: this command is not available yet\n", stderr);
    return 1;
}

int RunBanner(const ToolArgs&) { return notYet(); }
