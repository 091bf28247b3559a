#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace marquetrix {

/// What the core tells the user, kept apart from its words: the English wording it is known by (its id, with %1, %2,
/// ... where the message varies) and the values that fill it. A value is itself a message, so the reason after a
/// file name is translated with the wording around it. A message without an id is text shown as it is: a file
/// name, a number, or the words of a library or the system.
struct Message {
    /// The English wording, with %1 to %9 for the arguments; null for text shown as it is.
    const char* Id = nullptr;
    std::vector<Message> Args;
    /// The text itself, for a message without an id.
    std::string Literal;

    Message() = default;

    /// The wording id filled with args: each is a Message, a string (shown as it is) or a whole number.
    template <typename... Values>
    explicit Message(const char* id, Values&&... args) : Id(id), Args{Value(std::forward<Values>(args))...}
    {
    }

    /// Text shown as it is.
    static Message Plain(std::string text);

    /// The English text: the wording with every placeholder filled in one pass.
    std::string Text() const;

private:
    static Message Value(Message m) { return m; }
    static Message Value(std::string_view text) { return Plain(std::string(text)); }
    static Message Value(const std::string& text) { return Plain(text); }
    static Message Value(const char* text) { return Plain(text); }
    template <typename Number,
              typename = std::enable_if_t<std::is_integral_v<Number> && !std::is_same_v<Number, char> &&
                                          !std::is_same_v<Number, bool>>>
    static Message Value(Number n)
    {
        return Plain(std::to_string(n));
    }
};

/// The system's reason for an error number: a known wording where the system's words are those English ones, its
/// own words otherwise (another language, a reason the window has no translation for).
Message SystemReason(int error);

/// The system's reason as a file object gave it in words (Qt's file classes tell only the words): the known wording
/// where the words are the system's for one of the known reasons, the words as they are otherwise.
Message SystemReasonText(const std::string& words);

} // namespace marquetrix
