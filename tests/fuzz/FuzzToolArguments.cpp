// Any bytes as a command line of marquetrix-tool, split at NUL bytes into arguments, parsed as every command parses
// its own: the parse never crashes, and after "--" every argument reaches the command as the bytes given (a file name
// that is not UTF-8, a negative number, text that looks like a stand-in).
#include "tool/ToolCommand.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Given;
bool AfterDashes = false;

QList<QCommandLineOption> options()
{
    return {QCommandLineOption({QStringLiteral("w"), QStringLiteral("width")}, QStringLiteral("a value"),
                               QStringLiteral("N")),
            QCommandLineOption(QStringLiteral("raw"), QStringLiteral("a flag"))};
}

void run(const CommandLine& line)
{
    // Every value the command asks for is the bytes of one argument.
    (void)line.value("width");
    (void)line.isSet("raw");
    if (AfterDashes && line.args() != Given)
        std::abort();
}

const ToolCommand Command{"fuzz", "fuzz [ARG...]", "parses its arguments", options, 0, 64, run};

int parse(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return RunToolCommand(Command, static_cast<int>(args.size()), argv.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && args.size() < 64) {
        const std::size_t end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    // A command line keeps no state between calls; the parser's own usage and help go to stderr and stdout.
    std::fflush(stdout);

    Given.clear();
    AfterDashes = false;
    const int code = parse(args);
    if (code != 0 && code != 1 && code != 2)
        std::abort();

    // Behind "--" nothing is an option: the command must see exactly what was given.
    Given = args;
    AfterDashes = true;
    std::vector<std::string> quoted{"--"};
    quoted.insert(quoted.end(), args.begin(), args.end());
    if (parse(quoted) != 0)
        std::abort();
    return 0;
}
