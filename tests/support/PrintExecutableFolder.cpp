// Prints the folder that the program takes as its own, for ExecutableFolderTest to start through links.
#include "core/Paths.h"

#include <cstdio>

int main()
{
    std::printf("FOLDER=%s\n", marquetrix::ExecutableFolder().c_str());
    return 0;
}
