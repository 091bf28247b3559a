/*
 * Builds errors from a message and file, caching the message's English text for what().
 */
#include "core/Error.h"

#include <utility>

namespace marquetrix {

// The base text stays empty because what() returns m_text instead.
Error::Error(Message message, std::string file)
    : std::runtime_error(std::string()), m_message(std::move(message)), m_file(std::move(file)),
      m_text(m_message.Text())
{
}

Error::Error(const std::string& text) : Error(Message::Plain(text))
{
}

Error::Error(const char* text) : Error(Message::Plain(text))
{
}

void Error::reword(Message message, std::string file)
{
    m_message = std::move(message);
    m_file = std::move(file);
    // Recomputed so what() matches the new message.
    m_text = m_message.Text();
}

} // namespace marquetrix
