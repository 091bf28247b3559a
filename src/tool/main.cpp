#include "tool/ToolCommand.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const ToolCommand* Commands[] = {&PictureCommand, &CatalogueCommand, &CountCommand,  &DeleteCommand,
                                           &AddCommand,     &ImportCommand,    &ExportCommand, &LibraryCommand,
                                           &HtmlCommand,    &ArtCommand,       &BannerCommand, &FontsCommand};

void printUsage(std::FILE* out)
{
    std::fputs("Usage: marquetrix-tool COMMAND [ARGUMENTS]\n"
               "       marquetrix-tool COMMAND --help\n"
               "       marquetrix-tool --help | --version\n\nCommands:\n",
               out);
    for (const ToolCommand* command : Commands)
        std::fprintf(out, "  %s\n      %s\n", command->synopsis, command->summary);
}

std::string optionNames(const QCommandLineOption& option)
{
    std::string names;
    for (const QString& name : option.names()) {
        if (!names.empty())
            names += ", ";
        names += name.size() == 1 ? "-" : "--";
        names += name.toStdString();
    }
    if (!option.valueName().isEmpty()) {
        names += ' ';
        names += option.valueName().toStdString();
    }
    return names;
}

void printHelp(const ToolCommand& command, const QList<QCommandLineOption>& options)
{
    std::printf("usage: marquetrix-tool %s\n%s\n", command.synopsis, command.summary);
    if (options.isEmpty())
        return;
    std::puts("\nOptions:");
    for (const QCommandLineOption& option : options)
        std::printf("  %-24s %s\n", optionNames(option).c_str(), option.description().toStdString().c_str());
}

int runCommand(const ToolCommand& command, int argc, char* argv[])
{
    QList<QCommandLineOption> options = command.options ? command.options() : QList<QCommandLineOption>();
    options.append(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help")));

    QCommandLineParser parser;
    parser.addOptions(options);
    QStringList arguments{QString::fromLatin1(command.name)};
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (!parser.parse(arguments))
        return UsageError(command.name, command.synopsis, parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help"))) {
        printHelp(command, options);
        return 0;
    }
    const CommandLine parsed(parser, command.name, command.synopsis);
    const auto count = static_cast<int>(parsed.args().size());
    if (count < command.minArgs)
        return parsed.usageError("an argument is missing");
    if (count > command.maxArgs)
        return parsed.usageError("too many arguments");
    return command.run(parsed);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        printUsage(stdout);
        return 0;
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("marquetrix-tool %s\n", MARQUETRIX_VERSION);
        return 0;
    }
    const auto* found = std::find_if(std::begin(Commands), std::end(Commands), [first](const ToolCommand* command) {
        return std::strcmp(first, command->name) == 0;
    });
    if (found == std::end(Commands)) {
        std::fprintf(stderr, "marquetrix-tool: unknown command '%s'\n", first);
        printUsage(stderr);
        return 2;
    }
    return runCommand(**found, argc - 2, argv + 2);
}
