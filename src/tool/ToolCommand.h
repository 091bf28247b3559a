#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

class QCoreApplication;

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// What a command of marquetrix-tool receives: its options as parsed and its other arguments as UTF-8.
class CommandLine {
public:
    /// A parser that has parsed the command's arguments.
    CommandLine(const QCommandLineParser& parser, const char* name, const char* synopsis);

    /// The arguments that are not options, in order.
    const std::vector<std::string>& args() const noexcept { return m_args; }
    bool isSet(const char* option) const;
    /// The value of an option as UTF-8 (its last one when given more than once).
    std::string value(const char* option) const;

    /// Prints "marquetrix-tool NAME: problem" and the command's usage line to stderr; gives the exit code 2.
    int usageError(const std::string& problem) const;
    /// Prints "marquetrix-tool: message" to stderr; gives the exit code 1.
    int failure(const std::string& message) const;

private:
    const QCommandLineParser& m_parser;
    const char* m_name;
    const char* m_synopsis;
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
    /// Runs the command; gives the process's exit code.
    int (*run)(const CommandLine& line);
};

/// Prints "marquetrix-tool NAME: problem" and the usage line to stderr; gives the exit code 2.
int UsageError(const char* name, const char* synopsis, const std::string& problem);

extern const ToolCommand PictureCommand;
extern const ToolCommand CatalogueCommand;
extern const ToolCommand CountCommand;
extern const ToolCommand DeleteCommand;
extern const ToolCommand AddCommand;
extern const ToolCommand ImportCommand;
extern const ToolCommand ExportCommand;
extern const ToolCommand LibraryCommand;
extern const ToolCommand HtmlCommand;
extern const ToolCommand ArtCommand;
extern const ToolCommand BannerCommand;
extern const ToolCommand FontsCommand;

/// The banner options that draw with an installed font.
QList<QCommandLineOption> SystemFontBannerOptions();
/// Prints the banner of an installed font when --system-font is given and gives the exit code; nothing otherwise.
std::optional<int> RunSystemFontBanner(const CommandLine& line);
/// Prints the installed font families, one a line; gives the exit code.
int ListSystemFonts();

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
