#include "tool/Commands.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

struct Command {
    const char* name;
    int (*run)(const ToolArgs&);
    const char* usage;
};

constexpr Command Commands[] = {
    {"picture", RunPicture, "picture FILE N [--raw]        print picture N of a category file"},
    {"catalogue", RunCatalogue, "catalogue DIR                 rebuild DIR/Data.mdb from the category files in DIR"},
    {"count", RunCount, "count DIR G                   print the picture count of category G"},
    {"delete", RunDelete,
     "delete DIR G N                remove picture N of category G from its file and the catalogue"},
    {"html", RunHtml,
     "html IMAGE OUT [--title T] [--font-size S] [--back-color RRGGBB] [--mode user|letters|digits] [--text T]\n"
     "                                write the HTML page of an image"},
    {"banner", RunBanner,
     "banner TEXT [--font N|NAME | --font-file FILE] [--raw] [--width W] [--layout full|fit]\n"
     "       [--align left|center|right]\n"
     "                                print TEXT in big letters, in one of our fonts or a FIGlet font"},
    {"fonts", RunFonts, "fonts                         list the banner fonts found, each with its folder"},
};

void printUsage(std::FILE* out)
{
    std::fputs("Usage: marquetrix-tool COMMAND [ARGUMENTS]\n"
               "       marquetrix-tool --help | --version\n\nCommands:\n",
               out);
    for (const Command& command : Commands)
        std::fprintf(out, "  %s\n", command.usage);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        printUsage(stdout);
        return 0;
    }
    if (first == "--version") {
        std::printf("marquetrix-tool %s\n", MARQUETRIX_VERSION);
        return 0;
    }
    for (const Command& command : Commands) {
        if (first == command.name)
            return command.run(ToolArgs(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "marquetrix-tool: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
