#pragma once

#include "core/Error.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

class QCoreApplication;

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A problem with how a command was called: runCommand prints it with the command's usage line and exits 2.
class UsageError : public marquetrix::Error {
public:
    using Error::Error;
};

/// Standard output's reader has gone (a pipe into head): the command ends without a message.
class OutputClosed : public marquetrix::IoError {
public:
    using IoError::IoError;
};

/// What a command of marquetrix-tool receives: its options as parsed and its other arguments as the bytes given.
class CommandLine {
public:
    /// A parser that has parsed the command's arguments; raw maps each stand-in the parser saw to the argument's bytes.
    CommandLine(const QCommandLineParser& parser, const char* name, std::map<QString, std::string> raw);

    /// The arguments that are not options, in order, as the bytes given (a file name that is not UTF-8 stays as it is).
    const std::vector<std::string>& args() const noexcept { return m_args; }
    bool isSet(const char* option) const;
    /// The value of an option as the bytes given (its last one when given more than once).
    std::string value(const char* option) const;
    /// Prints "marquetrix-tool NAME: message" to stderr, for a notice that does not stop the command.
    void notice(const std::string& message) const;

private:
    std::string bytesOf(const QString& parsed) const;

    const QCommandLineParser& m_parser;
    const char* m_name;
    std::map<QString, std::string> m_raw;
    std::vector<std::string> m_args;
};

/// One command of marquetrix-tool: its name, its usage, its options and the function that runs it.
struct ToolCommand {
    const char* name;
    /// The usage line after "marquetrix-tool ".
    const char* synopsis;
    /// One line on what the command does.
    const char* summary;
    /// The command's options (each shown by --help with its description).
    QList<QCommandLineOption> (*options)();
    /// How many other arguments the command takes.
    int minArgs;
    int maxArgs;
    /// Runs the command; throws UsageError for a wrong call and marquetrix::Error when it fails.
    void (*run)(const CommandLine& line);
};

/// One name an enumerated option takes and the value it stands for; an option's table of them parses it, lists its
/// names in the help and says them in its usage error.
template <typename T> struct OptionChoice {
    const char* Name;
    T Value;
};

/// The names of a table joined for a message ("a, b or c", with `last` " or ") or for the help ("a|b|c", with both
/// separators "|").
template <typename T, std::size_t N>
std::string ChoiceNames(const OptionChoice<T> (&choices)[N], std::string_view between = ", ",
                        std::string_view last = " or ")
{
    std::string names;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            names += i + 1 == N ? last : between;
        names += choices[i].Name;
    }
    return names;
}

/// The value a name stands for in a table, or nothing.
template <typename T, std::size_t N>
std::optional<T> FindChoice(const OptionChoice<T> (&choices)[N], std::string_view name)
{
    for (const OptionChoice<T>& choice : choices) {
        if (name == choice.Name)
            return choice.Value;
    }
    return std::nullopt;
}

/// Prints "marquetrix-tool COMMAND: message" (or "marquetrix-tool: message" without a command) to stderr: the one
/// form of every message the tool gives.
void PrintMessage(const char* command, std::string_view message);

/// The value of an enumerated option by its table, `fallback` when it is not given. Throws UsageError "the WHAT
/// must be a, b or c" for a name the table lacks.
template <typename T, std::size_t N>
T ChoiceOption(const CommandLine& line, const char* option, const char* what, const OptionChoice<T> (&choices)[N],
               T fallback)
{
    if (!line.isSet(option))
        return fallback;
    if (const std::optional<T> chosen = FindChoice(choices, line.value(option)))
        return *chosen;
    throw UsageError(std::string("the ") + what + " must be " + ChoiceNames(choices));
}

/// Writes bytes to standard output. Throws OutputClosed when its reader has gone and IoError when the write fails
/// ("Cannot write to standard output: No space left on device").
void WriteOut(std::string_view bytes);
/// Flushes standard output, throwing as WriteOut does; every command's output ends with it.
void FinishOut();

/// Standard output kept until the command has done its work, so that a picture that fails half-way prints nothing.
/// Only an output larger than any terminal shows (a page of a huge picture at its own size, wide art in colour) goes
/// out in parts past 64 MB.
class KeptOutput {
public:
    explicit KeptOutput(std::string_view lineEnd = "\n") : m_lineEnd(lineEnd) {}
    /// Appends one line and its line end.
    void WriteLine(std::string_view line);
    /// Appends bytes as they are.
    void WritePart(std::string_view part);
    /// Writes what is kept and flushes standard output.
    void Commit();

private:
    std::string m_lineEnd;
    std::string m_text;
};

/// Runs a command with its arguments (those after its name): parses them, runs it, prints its failure as
/// "marquetrix-tool NAME: message"; gives the process's exit code (0, 1, or 2 for a wrong call).
int RunToolCommand(const ToolCommand& command, int argc, char* argv[]);

/// The command of that name in a list of commands, or null.
const ToolCommand* FindCommand(const ToolCommand* const* commands, std::size_t count, const char* name);

/// What every command module exports as "marquetrix_tool_find_command": the command of that name it holds, or null.
using FindModuleCommandFn = const ToolCommand* (*)(const char* name);

/// Loads the shared object `fileName` from the tool's own folder (once) and gives the address of a function it
/// exports: the one loader of the tool's modules and of the image reader. Throws marquetrix::Error naming the file
/// when it cannot be loaded or lacks the function.
void* LoadedFunction(const std::string& fileName, const char* symbol);

/// The function `symbol` of the command module marquetrix-tool-MODULE.so (LoadedFunction).
void* ModuleFunction(const char* module, const char* symbol);

/// What the library module exports as "marquetrix_tool_recover": repairs a change of the library that a killed
/// process left in a folder (see RecoverLibrary). Throws marquetrix::Error when the catalogue cannot be read.
using RecoverLibraryFn = void (*)(const char* folder);

/// The command of that name in a module.
const ToolCommand& ModuleCommand(const char* module, const char* name);

// The commands of the library module (marquetrix-tool-library.so).
extern const ToolCommand CatalogueCommand;
extern const ToolCommand CountCommand;
extern const ToolCommand DeleteCommand;
extern const ToolCommand AddCommand;
extern const ToolCommand ImportCommand;
extern const ToolCommand ExportCommand;
extern const ToolCommand LibraryCommand;
// The command of the html module (marquetrix-tool-html.so).
extern const ToolCommand HtmlCommand;
// The command of the art module (marquetrix-tool-art.so).
extern const ToolCommand ArtCommand;
// The commands of the tool itself.
extern const ToolCommand PictureCommand;
extern const ToolCommand BannerCommand;
extern const ToolCommand FontsCommand;

/// A whole number from 1 to max written in digits alone (no sign, no leading zero), or nothing.
std::optional<std::int32_t> ParseCount(const std::string& text, std::int32_t max);

/// The columns of the terminal that standard output is, or 0 when it is no terminal.
std::int32_t TerminalColumns() noexcept;

/// The most bytes of text a banner reads from standard input.
inline constexpr std::size_t MaxBannerInputBytes = std::size_t{1} << 20;
/// The text a banner command draws, as UTF-8: its argument, or for "-" the text on standard input (UTF-8, GB18030
/// with --raw) without its final line ends. Throws Error for input that is too large or not in its encoding.
std::string BannerText(const CommandLine& line);

/// The banner options that draw with an installed font.
QList<QCommandLineOption> SystemFontBannerOptions();
/// Prints the banner of an installed font (through the systemfont module) when --system-font is given and gives
/// true; false otherwise.
bool RunSystemFontBanner(const CommandLine& line);
/// Prints the installed font families, one a line (through the systemfont module).
void ListSystemFonts(const CommandLine& line);

/// A QCoreApplication for the commands that need one (the SQL driver plugins are found through it); none when one
/// exists already.
class ToolApplication {
public:
    ToolApplication();
    ~ToolApplication();
    ToolApplication(const ToolApplication&) = delete;
    ToolApplication& operator=(const ToolApplication&) = delete;

private:
    std::unique_ptr<QCoreApplication> m_app;
};
