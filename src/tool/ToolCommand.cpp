#include "tool/ToolCommand.h"

#include <QCoreApplication>

#include <cstdio>

CommandLine::CommandLine(const QCommandLineParser& parser, const char* name, const char* synopsis)
    : m_parser(parser), m_name(name), m_synopsis(synopsis)
{
    for (const QString& arg : parser.positionalArguments())
        m_args.push_back(arg.toStdString());
}

bool CommandLine::isSet(const char* option) const
{
    return m_parser.isSet(QString::fromLatin1(option));
}

std::string CommandLine::value(const char* option) const
{
    return m_parser.value(QString::fromLatin1(option)).toStdString();
}

int CommandLine::usageError(const std::string& problem) const
{
    return UsageError(m_name, m_synopsis, problem);
}

int UsageError(const char* name, const char* synopsis, const std::string& problem)
{
    std::fprintf(stderr, "marquetrix-tool %s: %s\nusage: marquetrix-tool %s\n", name, problem.c_str(), synopsis);
    return 2;
}

int CommandLine::failure(const std::string& message) const
{
    std::fprintf(stderr, "marquetrix-tool: %s\n", message.c_str());
    return 1;
}

ToolApplication::ToolApplication()
{
    static int argc = 1;
    static char name[] = "marquetrix-tool";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        m_app = std::make_unique<QCoreApplication>(argc, argv);
}

ToolApplication::~ToolApplication() = default;
