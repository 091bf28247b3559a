/*
 * Runs one command of the tool and holds the helpers its commands share. RunToolCommand hands argv
 * to runParsed, which adds -h/--help to the command's options. parserArguments swaps each argument
 * Qt could not carry intact for a "\x01" key, and CommandLine later maps each key back to the
 * original bytes. Commands read their input only through CommandLine and write through WriteOut,
 * FinishOut or KeptOutput, which turn write failures into OutputClosed or IoError. RunToolCommand
 * then turns each kind of exception into a message on stderr and an exit code of 0, 1 or 2.
 */
#include "tool/ToolCommand.h"

#include "core/Error.h"
#include "core/InputReader.h"
#include "core/Paths.h"
#include "text/CodePage.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

/// Whether an argument would not reach the command as it was given through the parser: bytes that are not UTF-8
/// (Qt decodes the arguments as UTF-8), a negative number (the parser would take "-1" for options), or text that looks
/// like one of the stand-ins put in their place.
bool needsStandIn(std::string_view bytes)
{
    // A leading \x01 could clash with the keys parserArguments makes, so such an argument is
    // swapped out too, and its bytes come back from the map instead of being taken for a key it
    // only resembles.
    if (!bytes.empty() && bytes[0] == '\x01')
        return true;
    // "-5" and "-42" match because only digits follow the '-', while "-x1" does not; the size
    // check keeps a bare "-" (standard input) as ordinary text.
    if (bytes.size() >= 2 && bytes[0] == '-' && bytes.find_first_not_of("0123456789", 1) == std::string_view::npos)
        return true;
    const QByteArray given(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Qt replaces invalid UTF-8 with U+FFFD when decoding, so the round trip differs exactly when
    // the bytes were not valid UTF-8.
    return QString::fromUtf8(given).toUtf8() != given;
}

/// The arguments as the parser reads them, with a stand-in for each argument (or an option's value after '=') that
/// needsStandIn; raw receives each stand-in's bytes.
QStringList parserArguments(const char* name, int argc, char* argv[], std::map<QString, std::string>& raw)
{
    QStringList arguments{QString::fromLatin1(name)};
    const auto standIn = [&raw](std::string_view bytes) {
        // Each key is \x01 followed by the map's size before the insert, giving "\x01" "0", then
        // "\x01" "1" and so on, so each key is unique within one call.
        QString key = QChar(u'\x01') + QString::number(raw.size());
        raw.emplace(key, std::string(bytes));
        return key;
    };
    bool optionsEnd = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        const auto equals = arg.find('=');
        // For "--name=<bytes>" only the part after '=' is swapped, so the parser still sees the
        // option name; after "--" this split is skipped and the whole argument is swapped instead.
        if (!optionsEnd && arg.starts_with("--") && equals != std::string_view::npos &&
            needsStandIn(arg.substr(equals + 1))) {
            arguments << QString::fromUtf8(arg.substr(0, equals + 1)) + standIn(arg.substr(equals + 1));
        } else if (needsStandIn(arg) && (optionsEnd || !arg.starts_with("--"))) {
            arguments << standIn(arg);
        } else {
            arguments << QString::fromUtf8(arg);
        }
        // This is set only after the current argument is handled, so "--" itself reaches the
        // parser, which treats everything after it as positional.
        optionsEnd = optionsEnd || arg == "--";
    }
    return arguments;
}

std::string optionNames(const QCommandLineOption& option)
{
    std::string names;
    for (const QString& name : option.names()) {
        if (!names.empty())
            names += ", ";
        // One-letter names print with one dash and longer names with two, as in "-h, --help"; a
        // value name follows after a space.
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
    WriteOut(std::string("usage: marquetrix-tool ") + command.synopsis + "\n" + command.summary + "\n");
    if (options.isEmpty())
        return;
    WriteOut("\nOptions:\n");
    for (const QCommandLineOption& option : options) {
        std::string names = optionNames(option);
        // The names are padded to 24 columns so the descriptions line up; longer names are kept
        // whole, and their description follows after one space.
        names.resize(std::max<std::size_t>(names.size(), 24), ' ');
        WriteOut("  " + names + " " + option.description().toStdString() + "\n");
    }
}

void runParsed(const ToolCommand& command, int argc, char* argv[])
{
    QList<QCommandLineOption> options = command.options ? command.options() : QList<QCommandLineOption>();
    // This is appended to every command's option list, so --help is always accepted and printHelp
    // lists it last.
    options.append(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help")));

    QCommandLineParser parser;
    parser.addOptions(options);
    std::map<QString, std::string> raw;
    // A parse failure, such as an unknown option or a missing value, becomes a UsageError, so
    // RunToolCommand adds the usage line and exits 2.
    if (!parser.parse(parserArguments(command.name, argc, argv, raw)))
        throw UsageError(parser.errorText().toStdString());
    // --help is checked before the argument counts, so "COMMAND --help" works even when required
    // arguments are missing.
    if (parser.isSet(QStringLiteral("help"))) {
        printHelp(command, options);
        return;
    }
    // The CommandLine keeps a reference to parser, so it must not outlive this function;
    // command.run uses it while parser is still alive.
    const CommandLine parsed(parser, command.name, std::move(raw));
    const auto count = static_cast<int>(parsed.args().size());
    if (count < command.minArgs)
        throw UsageError("an argument is missing");
    if (count > command.maxArgs)
        throw UsageError("too many arguments");
    command.run(parsed);
}

} // namespace

CommandLine::CommandLine(const QCommandLineParser& parser, const char* name, std::map<QString, std::string> raw)
    : m_parser(parser), m_name(name), m_raw(std::move(raw))
{
    // Each positional argument is converted once here, and any key from raw is turned back into
    // the bytes it replaced.
    for (const QString& arg : parser.positionalArguments())
        m_args.push_back(bytesOf(arg));
}

std::string CommandLine::bytesOf(const QString& parsed) const
{
    const auto found = m_raw.find(parsed);
    // The lookup matches only a whole value, so a value that merely contains a key is not changed;
    // a value that is no key is returned as UTF-8.
    return found == m_raw.end() ? parsed.toStdString() : found->second;
}

bool CommandLine::isSet(const char* option) const
{
    return m_parser.isSet(QString::fromLatin1(option));
}

std::string CommandLine::value(const char* option) const
{
    return bytesOf(m_parser.value(QString::fromLatin1(option)));
}

void CommandLine::notice(const std::string& message) const
{
    PrintMessage(m_name, message);
}

namespace {

[[noreturn]] void outputFailed()
{
    // errno is read at once, before anything can change it; WriteOut and FinishOut clear it before
    // their call so that an old value is not reported.
    const int error = errno;
    // EPIPE means the reader closed the pipe; OutputClosed makes RunToolCommand exit 1 without
    // printing a message.
    if (error == EPIPE)
        throw OutputClosed("Standard output is closed");
    throw marquetrix::IoError(std::string("Cannot write to standard output: ") +
                              (error != 0 ? std::strerror(error) : "write error"));
}

} // namespace

void PrintMessage(const char* command, std::string_view message)
{
    std::string line = "marquetrix-tool";
    if (command != nullptr)
        line.append(" ").append(command);
    line.append(": ").append(message).append("\n");
    std::fputs(line.c_str(), stderr);
}

void WriteOut(std::string_view bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        outputFailed();
}

void FinishOut()
{
    errno = 0;
    // ferror also catches an error left by an earlier write, which fflush alone might not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        outputFailed();
}

namespace {
// 64 << 20 is 67,108,864 bytes, which is 64 MiB.
constexpr std::size_t KeptBytes = std::size_t{64} << 20;
} // namespace

void KeptOutput::WriteLine(std::string_view line)
{
    m_text += line;
    m_text += m_lineEnd;
    // Once more than 64 MiB is kept, everything so far is written and flushed, so that part stays
    // printed even if the command fails afterwards.
    if (m_text.size() > KeptBytes)
        Commit();
}

void KeptOutput::WritePart(std::string_view part)
{
    m_text += part;
    if (m_text.size() > KeptBytes)
        Commit();
}

void KeptOutput::Commit()
{
    WriteOut(m_text);
    // Flushing right after the write makes a failure surface here as an exception rather than
    // being lost at exit.
    FinishOut();
    m_text.clear();
}

int RunToolCommand(const ToolCommand& command, int argc, char* argv[])
{
    try {
        runParsed(command, argc, argv);
        // FinishOut is inside the try, so a failed flush of the last output is reported like any
        // other failure.
        FinishOut();
        return 0;
    } catch (const UsageError& error) {
        PrintMessage(command.name, error.what());
        std::fprintf(stderr, "usage: marquetrix-tool %s\n", command.synopsis);
        return 2;
    } catch (const OutputClosed&) {
        return 1;
    } catch (const std::bad_alloc&) {
        PrintMessage(command.name, "out of memory");
        return 1;
    } catch (const std::exception& error) {
        PrintMessage(command.name, error.what());
        return 1;
    }
}

const ToolCommand* FindCommand(const ToolCommand* const* commands, std::size_t count, const char* name)
{
    for (std::size_t i = 0; i < count; ++i) {
        // This is a linear, case-sensitive search for the exact name; if a name appears twice, the
        // first entry wins.
        if (std::strcmp(commands[i]->name, name) == 0)
            return commands[i];
    }
    return nullptr;
}

ToolApplication::ToolApplication()
{
    // These are static because QCoreApplication keeps the argc and argv it is given, and both must
    // outlive it.
    static int argc = 1;
    static char name[] = "marquetrix-tool";
    static char* argv[] = {name, nullptr};
    // When an application already exists, none is made and m_app stays empty, so destroying this
    // object leaves the existing one alone.
    if (QCoreApplication::instance() == nullptr)
        m_app = std::make_unique<QCoreApplication>(argc, argv);
}

ToolApplication::~ToolApplication() = default;

std::string BannerText(const CommandLine& line)
{
    // args()[0] needs minArgs of at least 1, which runParsed checks before it calls run.
    const std::string& argument = line.args()[0];
    if (argument != "-")
        return argument;
    std::string bytes = marquetrix::ReadInput(
        STDIN_FILENO, MaxBannerInputBytes, "the standard input",
        marquetrix::Message::Plain("The standard input is larger than 1 MiB: too long for a banner."));
    // As the shell's $(...) does, the line ends that close the text are not part of it.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    // With --raw the input is decoded from GB18030 and returned as UTF-8; without it the bytes
    // must already be UTF-8 and pass through unchanged.
    if (line.isSet("raw"))
        return marquetrix::DecodeText(bytes, marquetrix::TextEncoding::Gb18030).toStdString();
    if (!marquetrix::IsValidUtf8(bytes))
        throw marquetrix::FormatError("The standard input is not UTF-8 text; give --raw for GB18030 text.");
    return bytes;
}

std::optional<std::int32_t> ParseCount(const std::string& text, std::int32_t max)
{
    // Nine digits at most keep the value below 10^9, under INT32_MAX, so from_chars cannot
    // overflow; the leading-'0' test refuses both "0" and "007", so the result is at least 1. With
    // max 10, "10" gives 10 and "12" gives nothing.
    if (text.empty() || text.size() > 9 || text[0] == '0')
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > max)
        return std::nullopt;
    return value;
}

std::int32_t TerminalColumns() noexcept
{
    winsize size{};
    // Standard output must be a terminal and the ioctl must succeed; a pipe or redirect gives 0.
    if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
        return size.ws_col;
    return 0;
}

void* LoadedFunction(const std::string& fileName, const char* symbol)
{
    static std::map<std::string, void*> loaded;
    // operator[] inserts a null entry on first use, which the check below reads as not yet loaded;
    // a failed dlopen leaves the entry null, so a later call tries again.
    void*& handle = loaded[fileName];
    const std::string path = marquetrix::JoinPath(marquetrix::ExecutableFolder(), fileName);
    if (handle == nullptr) {
        // Never closed: the module's code and data stay in use until the tool ends.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw marquetrix::Error(std::string("Cannot load the module ") + dlerror());
    }
    // dlsym runs on every call; only the handle is cached.
    void* function = dlsym(handle, symbol);
    if (function == nullptr)
        throw marquetrix::Error("The module " + path + " lacks " + symbol);
    return function;
}
